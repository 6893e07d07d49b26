#pragma once
// The level state machine: the base of every level flow, one per level scene. On the battle server (and
// a host) the battle controller calls DoUpdate once a frame: Waiting (3 s on a dedicated server; in the
// first round of a group competition the team-mate preview instead), the team formation, the camera
// introduction (1.5 s on a dedicated server), Ready (`animationDuration`), Counting (`countDuration`),
// Gaming until Flow reports the end, then Ending (the subclass's settlement and the level end) and
// Over, where the controller takes over. Every decision goes to the clients by a remote call whose
// client handler raises an event of the battle's event hub. The level end fills in the level scores,
// ranks, appraisals and medals, the battle event log's records and the backend's reports.
//
// A level flow is a subclass registered with the component registry under its own name, so that the
// level scene carries it (with a network view of the scene's own id); it supplies SetPlayerGroup,
// SettlementPlayers and Deinit, and may override every other virtual step. Its start calls Init, which
// registers it with the battle controller on every peer. While its scene lives it is the level of the
// walker (`IWalkerLevel`) and of the respawn code and the item slot (`IPlayerLevelFlow`). Main thread only.
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Ref.h"
#include "match/BaseGameFlow.h"
#include "match/IAIProvider.h"
#include "match/ObserveLinks.h"
#include "match/common/MatchEnums.h"
#include "player/respawn/RespawnServices.h"
#include "player/roster/BattleGroup.h"
#include "player/walker/WalkerHooks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class ObjectTemplate;
class SceneObject;
class Transform;
} // namespace Engine

namespace Corvid::Network
{
class Player;
class Value;
} // namespace Corvid::Network

namespace Wobbly
{

class GameFlowController;
class GameModeController;
class PlayerBase;
class PlayerConfigData;
class PlayerManager;
struct BattleLevelInitRsp;
struct PlayerBasicInfo;

class CorvidGameFlowManager : public BaseGameFlow, public IWalkerLevel, public IPlayerLevelFlow
{
public:
    static constexpr const char* kNoFlowTypeMessage = "ERROR: 需要指定GameFlowType";
    static constexpr float kServerWaitingSeconds = 3.0f;
    static constexpr float kIntroSeconds = 1.5f;
    static constexpr float kPreviewLoadingExtraSeconds = 3.0f;
    static constexpr float kLastSecondsOfPlay = 11.0f;
    static constexpr float kClockBroadcastInterval = 1.0f;

    // What the level flow and the battle controller ask of the level gear, which lies above the match
    // and installs them: reset every gear of both gear bases (at game start, on the server and on every
    // client), and empty the gear factory's pools with its sub-gear (at each level's end).
    static inline std::function<void()> ResetAllGear;
    static inline std::function<void()> ClearGearFactoryPool;
    // The battle's end on a client: the gear factory goes.
    static inline std::function<void()> DisposeGearFactory;

    CorvidGameFlowManager();
    ~CorvidGameFlowManager() override;

    // The level flow of the current level scene, or null.
    static CorvidGameFlowManager* instance;

    // ---------------- component hooks ----------------
    // OnCreate, then (when the component starts) Init; Deinit when it is destroyed.
    void OnCreated() override;
    void OnBegin() override;
    void OnDestroyed() override;

    // ---------------- IGameFlow ----------------
    void DoUpdate() override;
    void PlayerLeftRoom(Corvid::Network::Player* player) override;
    void PlayerLeftRoomServer(Corvid::Network::Player* player) override;
    void PostDataToLobbyServer(GameMode gameMode, std::function<void(bool delivered)> done) override;
    void Init() override;

    // ---------------- virtual steps, in the order subclasses meet them ----------------
    // When the component is created: the checks, the level's item manager and the prediction switch.
    virtual void OnCreate();
    // Spectating through the level's spectator component (clients only; nothing without one).
    virtual void StartObserving();
    void StopObserving();
    // The spectator component added on clients when the level starts, or null.
    IObserveControl* ObserveControl() const;
    // True once the level's start points are registered.
    virtual bool WaitUntilInit();
    // The level's result text for the event log; none in the base.
    virtual std::optional<std::string> GetBattleResultStr();
    virtual std::optional<std::string> GetPlayerRelateResultStr(const PlayerBasicInfo& profile);
    // Friend or foe for characters and items; false in the base.
    virtual bool IsSameGroup(PlayerBase& a, PlayerBase& b);
    // Each winner gains 1 plus the losers' level scores.
    virtual void SetLevelScore();
    // The flow's own team set-up after the groups are formed.
    virtual void SetPlayerGroup(GameMode gameMode) = 0;
    // Fills the match definition's winner and loser lists.
    virtual void SettlementPlayers() = 0;
    virtual void AccelerateAI();
    virtual void DoCameraAnimation();
    virtual void DoCount();
    virtual void DoGameStart();
    // The level end: scores, ranks, appraisals, medals, finish notices, event-log records.
    virtual void DoGameOver();
    // One frame of play; true when the level's time is up.
    virtual bool Flow();
    // The race-to-goal flow and the bulb flow answer true for themselves and their subclasses.
    virtual bool IsGoalFlow() const { return false; }
    virtual bool IsBulbFlow() const { return false; }

    // ---------------- operations for subclasses ----------------
    // To every client (Others on a dedicated server, All on a host); only from a server or host.
    void ClientRpc(std::string_view method, const Corvid::Network::Value& arguments);
    void ClientRpc(std::string_view method);
    void TargetRpc(std::string_view method, Corvid::Network::Player* target,
                   const Corvid::Network::Value& arguments);
    // The level is decided early: Ending at once.
    void EndGameImmediate();
    void RandomPlayerStartPosition();
    // Each element goes in at a position drawn from 0 to the new list's length − 1, so none is
    // appended behind the others (the first goes at 0).
    template <class T> static std::vector<T> RandomSort(const std::vector<T>& list);
    void FormatNpcState(NpcState state);
    // True turns off the collisions of the characters' layer with itself.
    static void IgnorePlayersCollision(bool ignore);
    void AddDebugInfo();
    // The start point of that index, or null (negative, missing, out of range or gone).
    static Engine::Transform* GetStartPosition(int32_t index);

    // ---------------- results, scoring and reports ----------------
    void SetGameScore();
    void SetGroupRank();
    void RecalculateAppraises();
    void CalculateGlobalMedal();
    void SetLevelConference();
    // "rank,s0,s1,s2,s3" of the battle teams 0 to 3; the rank of team t is 1 + the teams above it.
    static std::string TeamScoreText(int32_t battleTeamId, const std::vector<CompetitionPlayers>& groups);
    // "rank,a,b,..." of a ":"-separated score list, ranked by the score of group g (1 without one).
    static std::string LostBattleResultText(int32_t groupId, const std::string& result);
    // The list of playing characters' records that "RPCSetAllPlayerInfo" carries.
    static std::string PlayerInfoListText(const std::vector<PlayerBase*>& players);

    // ---------------- client handlers ----------------
    void RpcCameraAnimationClient();
    void RpcCountClient();
    void RpcGameStartClient();
    void ClientDisplayTeamMates(const std::string& data);
    void ClientHideTeamMatesPreviewAndShowLoading();
    void SetClientLast10S();
    void RpcSyncGameTimeClient(int32_t remaining);
    void RPCSetAllPlayerInfo(const std::string& list);
    void RpcSetPlayerSavePointClient(int32_t viewId, int32_t index);
    void TargetRpcOnPlayerFinish(bool isWin, bool gameover);

    // ---------------- derived values ----------------
    GameFlowController* Controller() const;
    GameModeController* ModeController() const;
    int32_t RoundCount() const;
    int32_t PlayerNum() const;
    int32_t WinnerNum() const;
    std::string CurrentScenceName() const;
    float TeammatesPreviewTime() const;
    float TeammatesPreviewLoadingTime() const;
    PlayerBase* localPlayer() const;
    bool IsGaming() const { return Wobbly::IsGaming(_state); }
    bool IsStartAndGaming() const { return Wobbly::IsStartAndGaming(_state); }
    float GameTimeTick() const override { return gameTimeTick; }
    int32_t UserCountAtStart() const { return realUserCountAtStart; }
    Wobbly::GroupType GetGroupType() const { return GroupType; }
    bool IsAccelerated() const { return _aiAccelerated; }
    bool isServer() const;
    bool isClient() const;
    bool isServerOnly() const;
    // The team rule of the level's group type, made on first use; null without a roster.
    IBattleGroup* BattleGroup();

    // ---------------- IPlayerLevelFlow ----------------
    // The wave-survival flows answer for themselves; every other flow is Other.
    RespawnFlowKind FlowKind() const override { return RespawnFlowKind::Other; }
    void PlayerEnterSavePoint(PlayerBase& character) override { (void)character; }

    // ---------------- IWalkerLevel ----------------
    GameState State() const override { return _state; }
    bool Is2DGame() const override { return is2DGame; }
    std::shared_ptr<const PlayerConfigData> FallbackPlayerConfigData() const override
    {
        return playerConfigData;
    }
    void StartVibrations(int32_t hapticType) override;
    int32_t SceneId() const override;
    void AddNumOfCollision(IWalkerCharacter& character) override { (void)character; }

    // The editor values of a level scene; a subclass's own Fields calls this first.
    void Fields(Engine::FieldVisitor& f);

    // ---------------- fields ----------------
    float tick = 0.0f;
    bool firtTimeDoWating = true;
    bool displayTeamMatesFinished = false;
    bool last10S = false;
    std::string levelName;
    std::string levelDesc;
    std::shared_ptr<const PlayerConfigData> playerConfigData;
    // The camps whose voice conferences the current level opened; closed at the level's end.
    std::shared_ptr<const BattleLevelInitRsp> _battleLevelInitRsp;
    bool is2DGame = false;
    bool hasTimeline = false;
    Engine::Ref<Engine::SceneObject> timeLine;
    GameFlowType FlowType = GameFlowType::ErrorType;
    Wobbly::GroupType GroupType = Wobbly::GroupType::ErrorType;
    bool ModifyRagdollBehaviour = false;
    float ragdollGetUpDelay = 0.15f;
    float ragdollGetUpSpeed = 3.0f;
    bool predictionEnabled = false;
    // Asset address of the level's item manager, instantiated once on creation.
    std::string itemManagerTemplate;
    // Asset address of the bot template for the bot spawner.
    std::string aiTemplate;
    // The bot template `aiTemplate` names (its rigid body is what items copy), or null.
    std::shared_ptr<const Engine::ObjectTemplate> BotTemplate() const;
    Engine::Ref<Engine::SceneObject> StartVCam;
    // Unix milliseconds: construction, game start, game over.
    int64_t StartTime = 0;
    int64_t FinishTime = 0;
    float animationDuration = 0.0f;
    float countDuration = 0.0f;
    int32_t gameDuration = 0;
    float gameTimeTick = 0.0f;
    float lastGameTimeTick = 0.0f;
    NPCType npcInputType = NPCType::Normal;
    float normalGameDuration = 0.0f;
    bool _aiAccelerated = false;
    int32_t realUserCountAtStart = 0;

    CORVID_RPC_CLASS(CorvidGameFlowManager, BaseGameFlow, CORVID_RPC(RpcCameraAnimationClient),
                     CORVID_RPC(RpcCountClient), CORVID_RPC(RpcGameStartClient),
                     CORVID_RPC_SERVER_ONLY(ClientDisplayTeamMates),
                     CORVID_RPC_SERVER_ONLY(ClientHideTeamMatesPreviewAndShowLoading),
                     CORVID_RPC_SERVER_ONLY(SetClientLast10S), CORVID_RPC(RpcSyncGameTimeClient),
                     CORVID_RPC_SERVER_ONLY(RPCSetAllPlayerInfo), CORVID_RPC(RpcSetPlayerSavePointClient),
                     CORVID_RPC_SERVER_ONLY(TargetRpcOnPlayerFinish))

protected:
    void DoWaiting(GameMode gameMode, int32_t roundCount);
    // Battle groups, the player-record list, the flow's team set-up, the level's conferences and each
    // character's group ids.
    void SetGroupID();
    // The finish notice of one profile: a loser is recorded as eliminated; a human's phone is told.
    void FinishPlayer(const std::shared_ptr<PlayerBasicInfo>& profile, bool isWin, bool gameover);
    // The last level of a group competition.
    bool IsLastCompetitionLevel() const;
    PlayerManager* Roster() const;
    // The room participant of a character, or null.
    static Corvid::Network::Player* Participant(const PlayerBase& character);

private:
    // The server start step at game start and the client handler's part on every character.
    void PrepareCharactersForPlay(bool server);
    void HideAllNamePanels();
    void SendTeamMatesPreview();
    // The level row's music at its volume times the player's music factor.
    void PlayLevelMusic();

    std::unique_ptr<IBattleGroup> _battleGroup;
    bool _created = false;
    Engine::Ref<Engine::Component> _observeControl;
    // The kept argument of the clock broadcast.
    std::unique_ptr<Corvid::Network::Value> _clockArguments;
};

} // namespace Wobbly

#include "engine/services/Random.h"
#include "engine/services/RandomGenerator.h"

namespace Wobbly
{

template <class T> std::vector<T> CorvidGameFlowManager::RandomSort(const std::vector<T>& list)
{
    Engine::RandomGenerator random(Engine::Random::NextUInt());
    std::vector<T> sorted;
    sorted.reserve(list.size());
    for (const T& item : list)
    {
        const int at = sorted.empty() ? 0 : random.Range(0, static_cast<int>(sorted.size()));
        sorted.insert(sorted.begin() + at, item);
    }
    return sorted;
}

} // namespace Wobbly
