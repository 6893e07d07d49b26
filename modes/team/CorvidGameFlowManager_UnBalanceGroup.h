#pragma once
// The levels of a small team against a large one: the twelve-people team wins by keeping a member in
// play until the clock runs out, the four-people team by emptying it (variants put members out). The
// teams are formed while waiting: from the competition groups in a group competition, else by a
// shuffled split of the playing characters (an elimination battle splits the same way). The level ends
// at time-up or when the twelve-people team is empty. Leavers are settled with their own team. The
// battle server decides; the phones hear the large team's count ("RpcClientsUIUpdateHumanNum") and
// run three intro hooks, which variants extend. Main thread only.
#include "engine/scene/Ref.h"
#include "engine/services/RandomGenerator.h"
#include "match/CorvidGameFlowManager.h"
#include "match/common/GameEventAdapter.h"
#include "modes/team/TeamRecords.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Wobbly
{

class CorvidGameFlowManager_UnBalanceGroup : public CorvidGameFlowManager
{
public:
    static constexpr const char* TypeName = "CorvidGameFlowManager_UnBalanceGroup";

    enum class TeamType : int32_t
    {
        twelvePeopleTeam = 0,
        fourPeopleTeam = 1,
        none = 2,
    };

    ~CorvidGameFlowManager_UnBalanceGroup() override;

    // ---------------- virtual steps ----------------
    // Loads the two team assets (empty teams without them), then the base's creation.
    void OnCreate() override;
    void Init() override;
    void Deinit() override;
    // Only while Gaming and without friendly fire: both in the same team.
    bool IsSameGroup(PlayerBase& a, PlayerBase& b) override;
    void SetPlayerGroup(GameMode gameMode) override;
    void SettlementPlayers() override;
    void DoCameraAnimation() override;
    void DoGameStart() override;
    void DoGameOver() override;
    // Server: the clock, or the twelve-people team emptied, ends the level.
    bool Flow() override;
    // Server: the leaver leaves its team and is settled with it.
    void PlayerLeftRoomServer(Corvid::Network::Player* player) override;

    // ---------------- client hooks (once per level each) ----------------
    virtual void OnClientCameraAnimation();
    virtual void OnClientCount();
    virtual void OnClientGameStart();
    void RpcClientsUIUpdateHumanNum(int32_t count);

    // ---------------- grouping ----------------
    // The team of each shuffled position of relaxed grouping, from whether the character there is a user.
    static std::vector<TeamType> Split(const std::vector<bool>& isUser, TeamType select, int32_t fourTotal,
                                       int32_t twelveTotal);
    // The shuffle's generator; seeded from the clock at first use unless a seed was given.
    static void SeedShuffle(uint32_t seed);
    template <class T> static void Shuffle(std::vector<T>& list)
    {
        Engine::RandomGenerator& random = Rng();
        for (size_t n = list.size(); n >= 2; --n)
            std::swap(list[static_cast<size_t>(random.Range(0, static_cast<int>(n)))], list[n - 1]);
    }

    // ---------------- lookups ----------------
    TeamType TeamOf(const PlayerBase& character) const;
    int32_t TwelveCount() const;
    std::vector<PlayerBase*> FourMembers() const;
    std::vector<PlayerBase*> TwelveMembers() const;
    int32_t HumanCount() const { return humanCount; }

    void Fields(Engine::FieldVisitor& f);

    // ---------------- fields ----------------
    int32_t fourPeopleTeamTotalNum = 4;
    int32_t twelvePeopleTeamTotalNum = 12;
    std::string fourPeopleTeamAddress;
    std::string twelvePeopleTeamAddress;
    std::shared_ptr<TeamProperty> fourPeopleTeamGroup;
    std::shared_ptr<TeamProperty> twelvePeopleTeamGroup;
    TeamType selectTeam = TeamType::none;
    int32_t _innerScore = 0;
    Engine::Ref<Engine::SceneObject> role;
    bool friendlyFire = false;
    // Leavers' profiles by team (twelve, four).
    std::array<std::vector<std::shared_ptr<PlayerBasicInfo>>, 2> leavers;

    CORVID_RPC_CLASS(CorvidGameFlowManager_UnBalanceGroup, CorvidGameFlowManager,
                     CORVID_RPC_SERVER_ONLY(RpcClientsUIUpdateHumanNum))

protected:
    // The member leaves the twelve-people team and is settled as a loser with the next order number.
    void PutOut(PlayerBase& member);
    void SendHumanNum();

private:
    static Engine::RandomGenerator& Rng();
    void CompetitionGrouping();
    void RelaxedGrouping();

    EventSubscriptions _clientEvents;
    int32_t humanCount = 0;
};

} // namespace Wobbly
