#pragma once
// The hunt levels: the smaller side plays ghosts who catch, the larger side humans who hide and run.
// A catch comes from the server's hit test of a ghost's catch attack on a human; the caught human
// leaves the level at once. The level ends when no human is free or the clock runs out: a free human
// left makes the whole human side win, else the ghosts win. The sides come from the competition
// groups. The server decides sides, catches and results; the phones get the sides' looks (colour id,
// skin layers, the ghost's light and material), the caught humans and the count of free humans by
// remote calls, and set the local player's attack and camera in four intro handlers. Leavers are
// settled with their side. Main thread only.
#include "engine/math/Color.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "gear/modes/StartPointRegister.h"
#include "match/CorvidGameFlowManager.h"
#include "match/common/GameEventAdapter.h"
#include "modes/team/TeamRecords.h"
#include "player/roster/Appraise.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace Wobbly
{

// The hunt's attack button on a phone, through the battle presentation, which installs it; absent on a
// dedicated server.
class IHuntPresentation
{
public:
    virtual ~IHuntPresentation() = default;
    virtual void SetAttackEnable(bool enabled) = 0;

    static IHuntPresentation* Current() { return current; }
    static void SetCurrent(IHuntPresentation* presentation) { current = presentation; }

private:
    static inline IHuntPresentation* current = nullptr;
};

class CorvidGameFlowManager_Hunt : public CorvidGameFlowManager
{
public:
    static constexpr const char* TypeName = "CorvidGameFlowManager_Hunt";
    static constexpr const char* kGhostMaterial = "GhostCatcher";
    static constexpr uint32_t kBestCatcherMedal = 11;
    static constexpr uint32_t kSurvivorMedal = 12;
    static constexpr uint32_t kNearGhostMedal = 13;
    static constexpr int32_t kRadiusLockHumans = 6;
    static constexpr float kHumanRadiusGrowth = 1.5f;
    static constexpr float kGhostRadiusGrowth = 1.2f;
    static constexpr float kGhostBotSpeed = 7.7f;
    static constexpr int32_t kRagdollFreeScene = 28;

    ~CorvidGameFlowManager_Hunt() override;

    // ---------------- virtual steps ----------------
    // The side assets, the base's creation and the colour type of the ghost's light.
    void OnCreate() override;
    void Init() override;
    void Deinit() override;
    // False with friendly fire on; true when both are humans or both ghosts.
    bool IsSameGroup(PlayerBase& a, PlayerBase& b) override;
    void SetPlayerGroup(GameMode gameMode) override;
    void SettlementPlayers() override;
    void DoCameraAnimation() override;
    void DoGameStart() override;
    void DoGameOver() override;
    // Server: the near-ghost times; the clock, or no human free, ends the level.
    bool Flow() override;
    // Server: the leaver leaves its side and is settled with it.
    void PlayerLeftRoomServer(Corvid::Network::Player* player) override;

    // ---------------- catches (server) ----------------
    // Counted only while Gaming, by a ghost, of a human.
    void OnAttacking(PlayerBase& attacker, PlayerBase& caught);

    // ---------------- lookups ----------------
    std::optional<HuntTeam> getPlayerTeam(const PlayerBase& character) const;
    int32_t HumanCount() const { return humanCount; }
    int32_t FreeHumans() const;
    std::vector<PlayerBase*> Ghosts() const;
    std::vector<PlayerBase*> Humans() const;
    // The ghosts that earn the best-catcher medal: the most catches (at least one), of those the
    // earliest last catch.
    static std::vector<size_t> BestCatchers(const std::vector<std::pair<int32_t, float>>& catchesAndTimes);

    // ---------------- client handlers ----------------
    void RpcPlayerCaught(int32_t viewId);
    void RpcClientsUIUpdateHumanNum(int32_t count);
    void ChangeSkinMeshLayer(int32_t viewId, int32_t teamIndex);
    void DisableRagdoll(int32_t viewId);

    void Fields(Engine::FieldVisitor& f);

    // ---------------- fields ----------------
    std::string ghostGroupAddress;
    std::string humanGroupAddress;
    std::shared_ptr<TeamProperty> ghostGroup;
    std::shared_ptr<TeamProperty> humanGroup;
    Engine::Color lightColor = Engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    float Intensity = 50.0f;
    float Range = 10.0f;
    float _observingDelayTime = 3.0f;
    float _GhostAttackInterval = 6.0f;
    int32_t _innerScore = 0;
    bool _resizeAiWarningAreaLock = false;
    int32_t _failPlayerCount = 0;
    std::vector<std::shared_ptr<PlayerWrapper>> humanPlayerWrapperList;
    Engine::Ref<Engine::SceneObject> role;
    bool friendlyFire = false;
    // Leavers' profiles by side (human, ghost).
    std::array<std::vector<std::shared_ptr<PlayerBasicInfo>>, 2> leavers;
    // Catches not counted (outside Gaming, not a ghost, not a free human).
    int32_t ignoredCatches = 0;
    // Spectator views started on this phone.
    int32_t observingStarts = 0;

    CORVID_RPC_CLASS(CorvidGameFlowManager_Hunt, CorvidGameFlowManager,
                     CORVID_RPC_SERVER_ONLY(RpcPlayerCaught),
                     CORVID_RPC_SERVER_ONLY(RpcClientsUIUpdateHumanNum),
                     CORVID_RPC_SERVER_ONLY(ChangeSkinMeshLayer), CORVID_RPC_SERVER_ONLY(DisableRagdoll))

private:
    void OnClientCameraAnimation();
    void OnClientCount();
    void OnClientGameStart();
    void OnClientLevelCompleted();
    void AttackSwitch(bool enable);
    void PlaceHuman(PlayerBase& character);
    void PlaceGhost(PlayerBase& character);
    void EnlargeWarningRadii();
    void RefreshGameAppraise(PlayerBasicInfo& profile) const;
    void SetAppraise(PlayerBasicInfo& profile, Appraise grade) const;
    Engine::Routine ObserveLater();

    EventSubscriptions _clientEvents;
    Engine::RoutineHandle _observing;
    // Instance ids of the characters whose catch event this flow hears.
    std::unordered_set<int32_t> _catchSubscribed;
    int32_t humanCount = 0;
    float _nearGhostDistance = 10.0f;
};

} // namespace Wobbly
