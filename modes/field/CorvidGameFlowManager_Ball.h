#pragma once
// The two-team ball game: balls of three kinds are emitted onto the pitch and pushed into the goals; a
// goal credits the team that owns the goal gate and the player the ball credits. The flow keeps the
// team scores, asks the emitters for medium balls whenever fewer than `minimumBallCount` are in play,
// gives the goal medals, and at time-up makes the team with more points the winners (a draw goes to
// team 0). Bots are split into attackers and goalkeepers per team; the bot director references it for
// the balls in play. The battle server decides everything; the phones hear every goal ("RpcSyncPoint")
// and switch jumping and attacking off during play. Main thread only.
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "gear/modes/ball/BallLinks.h"
#include "match/common/GameEventAdapter.h"
#include "modes/team/CorvidGameFlowManager_Team.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Wobbly
{

class IBallBotDirector;

class CorvidGameFlowManager_Ball : public CorvidGameFlowManager_Team, public IBallFlow
{
public:
    static constexpr const char* TypeName = "CorvidGameFlowManager_Ball";
    static constexpr int32_t kBallTeams = 2;
    // The timed speed item every character gets at the start of play.
    static constexpr int32_t kSpeedItem = 1021;
    static constexpr float kSpeedItemDelay = 0.5f;
    // Goals of one player (the count configured for the medal), a gold goal, the best scorer.
    static constexpr uint32_t kGoalsMedal = 8;
    static constexpr uint32_t kGoldGoalMedal = 9;
    static constexpr uint32_t kBestScorerMedal = 10;

    ~CorvidGameFlowManager_Ball() override;

    // ---------------- virtual steps ----------------
    void Init() override;
    void Deinit() override;
    // "{0}:{1}" of the two team scores.
    std::optional<std::string> GetBattleResultStr() override;
    std::optional<std::string> GetPlayerRelateResultStr(const PlayerBasicInfo& profile) override;
    // Team scores stay the players' own: no team share into the inner scores.
    void SetLevelScore() override;
    // Each playing character joins its battle group's team; a group outside the teams plays in team 0.
    void SetPlayerGroup(GameMode gameMode) override;
    void SettlementPlayers() override;
    void DoCameraAnimation() override;
    void DoGameStart() override;
    void DoGameOver() override;
    // Server: the refill check of every playing frame, then the clock; "GameOver" when it ends.
    bool Flow() override;
    void PlayerLeftRoomServer(Corvid::Network::Player* player) override;
    // The team test (false with friendly fire on).
    using CorvidGameFlowManager_Team::IsSameGroup;
    bool IsSameGroup(PlayerBase& a, PlayerBase& b) override;
    // The team's skin material by name, then the team flow's colour, arrow and group id.
    void SetupTeamMember(PlayerBase& character, TeamProperty& team) override;
    // The base's appraisals are replaced by the score appraisal at game over.
    void DoAppraises(GameScene scene) override { (void)scene; }

    // ---------------- scoring (server gear) ----------------
    void ReportGoal(BallType ballType, int32_t groupIndex, uint64_t ownerUid) override;
    // The team flow's forms (team gear's points by index, personal points by player number) stay.
    using CorvidGameFlowManager_Team::AddGroupPoint;
    using CorvidGameFlowManager_Team::AddRelatePlayerScore;
    // Ignored outside Gaming or for a team outside the two; the clients hear the goal.
    void AddGroupPoint(uint64_t ownerUid, int32_t points, int32_t index);
    // The owner's profile inner score.
    void AddRelatePlayerScore(uint64_t ownerUid, int32_t points);
    // The team index of the best team: a later team wins only with strictly more points.
    int32_t WinGroup() const;
    // The team position holding the character, -1 when none.
    int32_t GetGroupBelong(const PlayerBase& character) const { return GetPlayerTeamIndex(character); }

    // ---------------- the ball link ----------------
    int32_t smallBallPoint() const override { return smallBallPoint_; }
    int32_t mediumBallPoint() const override { return mediumBallPoint_; }
    int32_t goldBallPoint() const override { return goldBallPoint_; }
    int32_t MediumBallCount() const override { return mediumBallCount; }
    void AddMediumBallCount(int32_t count) override;
    int32_t SubscribeEmitBalls(EmitBallsHandler handler) override;
    void UnsubscribeEmitBalls(int32_t handle) override;
    void AddBotBall(Engine::SceneObject& ball) override;
    // The bot director has a ball in play.
    bool DirectorHasBall() const;

    // ---------------- refill ----------------
    // The three conditions of a refill: short of medium balls, an emitter listens, none asked yet.
    bool NeedNewBall() const;
    void EmitNewBall();
    bool NewBallEmitted() const { return newBallEmitted; }
    bool WaitingToEmit() const { return waitingToEmit; }

    // ---------------- client handlers ----------------
    void RpcSyncPoint(const std::string& ownerUid, int32_t points, int32_t index);
    void GameOver();
    void RpcSetStartPoint(int32_t characterViewId, int32_t startPointViewId);
    // Phone: the local walker's jump, jump resume and attack.
    void SetJumpAndAttackEnable(bool enable);

    void Fields(Engine::FieldVisitor& f);

    // ---------------- fields ----------------
    int32_t smallBallPoint_ = 0;
    int32_t mediumBallPoint_ = 0;
    int32_t goldBallPoint_ = 0;
    int32_t minimumBallCount = 2;
    float newBallEmitDelay = 2.0f;
    int32_t goaltenderNum = 3;
    Engine::Ref<Engine::Component> npcReviseTarget;
    float cameraRadius = 15.0f;
    float cameraHeights = 24.0f;
    bool cameraRotate = false;
    // Goals that arrived with an unknown ball type (logged and dropped).
    int32_t unknownBallTypes = 0;

    CORVID_RPC_CLASS(CorvidGameFlowManager_Ball, CorvidGameFlowManager_Team,
                     CORVID_RPC_SERVER_ONLY(RpcSyncPoint), CORVID_RPC_SERVER_ONLY(GameOver),
                     CORVID_RPC_SERVER_ONLY(RpcSetStartPoint))

private:
    Engine::Routine WaitToEmit();
    Engine::Routine GiveSpeedItems();
    void OnClientCount();
    void OnClientLevelCompleted();
    IBallBotDirector* Director() const;
    // A leaver still in the roster is settled once, with the early leavers.
    bool IsEarlyLeaver(const PlayerBasicInfo& profile) const;

    int32_t mediumBallCount = 0;
    bool newBallEmitted = false;
    bool waitingToEmit = false;
    int32_t _nextEmitHandle = 1;
    std::map<int32_t, EmitBallsHandler> _onEmitBalls;
    // Playing leavers by team position.
    std::array<std::vector<std::shared_ptr<PlayerBasicInfo>>, kBallTeams> earlyLeavePlayers;
    // The count-down and level-completed handlers of the phones, each once per level.
    EventSubscriptions _ballClientEvents;
};

} // namespace Wobbly
