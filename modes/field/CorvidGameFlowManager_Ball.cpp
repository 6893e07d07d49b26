/*
 * Runs the rules of a ball game between teams. The server groups the roster by battle group id,
 * places each member at a start point, and on play start hands out bot roles. Goals reported by
 * the gear raise team and personal scores on the server, which then announces them to the clients;
 * RpcSyncPoint itself writes no score. Medium goals also lower a ball count, and Flow starts a
 * delayed refill through the subscribed emitters when it falls below the minimum. At the end, the
 * players still there and the recorded early leavers are sorted into winners and losers.
 */
#include "modes/field/CorvidGameFlowManager_Ball.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "framework/audio/GameSoundPlayer.h"
#include "gear/modes/StartPointRegister.h"
#include "match/GameFlowController.h"
#include "match/GameModeController.h"
#include "match/IAIProvider.h"
#include "match/MatchCalls.h"
#include "match/logs/Aclogger.h"
#include "modes/LevelFlowHelpers.h"
#include "modes/field/BallBotDirector.h"
#include "modes/race/EliminationServices.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/SceneManagerHelper.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Player.h"
#include "player/character/CharacterServices.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/respawn/ResetBehaviourBase.h"
#include "player/roster/AppraisesSummery.h"
#include "player/roster/PlayerAppraises.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerMedal.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

#include <charconv>

namespace Wobbly
{
namespace
{
using LevelFlow::ActiveSceneName;
using LevelFlow::Playing;
using LevelFlow::Profile;
using LevelFlow::ProfileOf;

// The battle message of a goal: the scorer as its target, the points as its effect value.
constexpr CharacterMessageType kPlayerAddScoreMessage = static_cast<CharacterMessageType>(6);

// Whatever is not a Player counts as a bot, so there is no third kind of character here.
bool IsBot(PlayerBase& character)
{
    return !LevelFlow::IsHuman(character);
}

void StopBody(PlayerBase& character)
{
    if (Engine::Rigidbody* body = character.GetComponent<Engine::Rigidbody>())
        body->SetVelocity(Engine::Vector3::Zero());
}
} // namespace

// The subscriptions capture `this`, so none may outlive the object, even if Deinit was not called.
CorvidGameFlowManager_Ball::~CorvidGameFlowManager_Ball()
{
    _ballClientEvents.Clear();
}

// ---------------- level start and end ----------------

void CorvidGameFlowManager_Ball::Init()
{
    CorvidGameFlowManager_Team::Init();
    // Drops subscriptions of an earlier Init, so that calling it again does not handle one event
    // twice.
    _ballClientEvents.Clear();
    _ballClientEvents.Once(GameEventAdapter::OnClientCount, [this] { OnClientCount(); });
    _ballClientEvents.Once(GameEventAdapter::OnClientLevelCompleted,
                           [this](const std::string&) { OnClientLevelCompleted(); });
}

void CorvidGameFlowManager_Ball::Deinit()
{
    CorvidGameFlowManager_Team::Deinit();
    _ballClientEvents.Clear();
}

// Locks jump and attack on this peer and sets the level's camera. OnClientLevelCompleted has to
// undo each of these, so a new restriction here needs its counterpart there.
void CorvidGameFlowManager_Ball::OnClientCount()
{
    SetJumpAndAttackEnable(false);
    if (IEliminationPresentation* presentation = IEliminationPresentation::Current())
        presentation->SetFollowCameraDistance(cameraRadius, cameraHeights);
    if (PlayerBase* local = localPlayer(); local != nullptr && !cameraRotate)
        local->EnableCameraControl(false);
}

void CorvidGameFlowManager_Ball::OnClientLevelCompleted()
{
    SetJumpAndAttackEnable(true);
    if (IEliminationPresentation* presentation = IEliminationPresentation::Current())
        presentation->RestoreFollowCameraDistance();
    // Given back even where cameraRotate left the control on; in that case nothing changes.
    if (PlayerBase* local = localPlayer())
        local->EnableCameraControl(true);
}

// Acts on this peer's own character and does nothing where there is none or it has no walker, as
// on a server without a local player.
void CorvidGameFlowManager_Ball::SetJumpAndAttackEnable(bool enable)
{
    PlayerBase* local = localPlayer();
    AdvancedWalkerController* walker = local != nullptr ? local->controller : nullptr;
    if (walker == nullptr)
        return;
    walker->SetEnableBlockJumpResume(enable);
    walker->SetJumpOnly(enable);
    walker->SetAttackOnly(enable);
}

// ---------------- grouping (server, while waiting) ----------------

void CorvidGameFlowManager_Ball::SetPlayerGroup(GameMode gameMode)
{
    (void)gameMode;
    // Starts from nothing on each call, so grouping again while waiting neither duplicates members
    // nor keeps scores or leavers of a former grouping.
    for (TeamInfo& team : teamInfos)
        team = TeamInfo({}, 0);
    TeamMemberDic.clear();
    for (auto& leavers : earlyLeavePlayers)
        leavers.clear();
    // Limits the index to teams that have both an asset and a slot in teamInfos, so the two
    // lookups below stay in range.
    const int32_t teams = std::min(static_cast<int32_t>(teamProperties.size()), kBallTeams);
    if (teams == 0)
    {
        Engine::Log::Error("ball level: the level has no team assets; nobody is grouped");
        return;
    }
    for (PlayerBase* character : Playing(Roster()))
    {
        const std::shared_ptr<PlayerWrapper>& record = character->PlayerWrap();
        // A character without a record gets -1 and so takes the fallback below. With two team
        // assets, ids 0 and 1 are kept, while -1 and 2 are counted as stray and land in team 0.
        int32_t index = record ? record->BattleGroupId() : -1;
        if (index < 0 || index >= teams)
        {
            ++strayGroupIds;
            Engine::Log::Warning("------------------- gourpIndex is invail check!!!");
            index = 0;
        }
        // The same index picks the asset, the team's list and the member entry; the three have to
        // agree, as scoring and settlement look teams up by it.
        SetupTeamMember(*character, *teamProperties[static_cast<size_t>(index)]);
        teamInfos[static_cast<size_t>(index)].teamPlayerList.emplace_back(character);
        TeamMemberDic.push_back({Engine::Ref<PlayerBase>(character), record ? record->BasicInfo() : nullptr,
                                 TeamMemberInfo(index, 0)});
    }
}

// A team without a material name keeps the character's present skin; the rest of the set-up is the
// base's.
void CorvidGameFlowManager_Ball::SetupTeamMember(PlayerBase& character, TeamProperty& team)
{
    if (!team.teamSkinMatName.empty())
        character.SetMat(team.teamSkinMatName);
    CorvidGameFlowManager_Team::SetupTeamMember(character, team);
}

bool CorvidGameFlowManager_Ball::IsSameGroup(PlayerBase& a, PlayerBase& b)
{
    // The casts to const select the base's comparison that takes const characters.
    return CorvidGameFlowManager_Team::IsSameGroup(static_cast<const PlayerBase&>(a),
                                                   static_cast<const PlayerBase&>(b));
}

// ---------------- intro and start of play (server) ----------------

void CorvidGameFlowManager_Ball::DoCameraAnimation()
{
    // Bots and inputs are halted before anyone is moved, so that nobody walks off the start point
    // during the intro. DoGameStart gives the input back.
    FormatNpcState(NpcState::Stop);
    for (PlayerBase* character : Playing(Roster()))
    {
        StopBody(*character);
        if (character->controller != nullptr)
            character->controller->DisableInput();
    }
    for (int32_t g = 0; g < kBallTeams; ++g)
    {
        for (const Engine::Ref<PlayerBase>& member : teamInfos[static_cast<size_t>(g)].teamPlayerList)
        {
            PlayerBase* character = member.Get();
            if (character == nullptr)
                continue;
            // Asked once per member, not once per team, so the register can hand each one a point
            // of its own. Without a point the character stays where it is.
            Engine::Transform* point = StartPointRegister_Pearl::GetPoint(g);
            if (point == nullptr)
                continue;
            const Engine::Vector3 position = point->Position();
            const Engine::Quaternion rotation = point->Rotation();
            // Bots are moved directly here and get neither a save point nor a client call, unlike
            // the humans below.
            if (IsBot(*character))
            {
                character->SetPosition(position, rotation);
                StopBody(*character);
                continue;
            }
            // The server moves a human itself if it is its local player, takes commands here or
            // has no participant to call; otherwise the owning phone is told to make the move.
            Corvid::Network::Player* participant = Participant(*character);
            if (character->isLocalPlayer() || character->IsCommandEnabled() || participant == nullptr)
                character->SetPosition(position, rotation);
            else
                character->TargetRpc(
                    "TargetRpcSetPosition", participant,
                    MatchCalls::Args(
                        Corvid::Network::CorvidVector3{position.x, position.y, position.z},
                        Corvid::Network::CorvidQuaternion{rotation.x, rotation.y, rotation.z, rotation.w}));
            // Sets the respawn point on the server's copy; the RpcSetStartPoint call below does
            // the same on the owner's phone, so both respawn the character at the same place.
            SavePoint* save = point->GetSceneObject()->GetComponent<SavePoint>();
            if (auto* reset = character->GetComponent<ResetBehaviourBase>();
                reset != nullptr && save != nullptr)
                reset->SetSavePoint(save);
            // A point without a network view is sent as id 0; the receiver gives up when an id
            // leads to no view.
            const Corvid::Network::CorvidNetworkView* pointView =
                Corvid::Network::CorvidNetworkView::Get(*point->GetSceneObject());
            ClientRpc("RpcSetStartPoint",
                      MatchCalls::Args(character->ViewId(), pointView != nullptr ? pointView->ViewID() : 0));
            StopBody(*character);
        }
    }
    // Names CorvidGameFlowManager directly, so an override in CorvidGameFlowManager_Team would not
    // run here.
    CorvidGameFlowManager::DoCameraAnimation();
}

void CorvidGameFlowManager_Ball::DoGameStart()
{
    for (PlayerBase* character : Playing(Roster()))
    {
        if (character->controller != nullptr)
            character->controller->EnableInput();
        // The goal medal counts kicks within one level, so the count starts again from zero.
        if (const std::shared_ptr<PlayerWrapper>& record = character->PlayerWrap())
            record->Level4PlayerKickCount = 0;
    }
    StartRoutine(GiveSpeedItems());
    // Has to come before the goalkeepers are chosen below, since a later general Chase would
    // replace their state.
    FormatNpcState(NpcState::Chase);
    if (IAIProvider* bots = IAIProvider::Current())
    {
        for (int32_t g = 0; g < kBallTeams; ++g)
        {
            // Counts bots given the keeper's role in this team. With goaltenderNum 1 and a team of
            // a human, bot A and bot B in that order, A keeps the goal and B goes on chasing.
            int32_t keepers = 0;
            const std::string tag = std::to_string(g);
            for (const Engine::Ref<PlayerBase>& member : teamInfos[static_cast<size_t>(g)].teamPlayerList)
            {
                PlayerBase* character = member.Get();
                if (character == nullptr || !IsBot(*character))
                    continue;
                // The tag is the team's index as text, such as "1", and is set for keepers and
                // chasers alike.
                bots->SetNpcTag(*character, tag);
                if (keepers < goaltenderNum)
                {
                    bots->SetNpcState(*character, NpcState::Goaltender, false);
                    ++keepers;
                }
            }
        }
    }
    CorvidGameFlowManager::DoGameStart();
    for (TeamInfo& team : teamInfos)
        team.teamScore = 0;
}

// Reads the roster after the delay, so whoever left meanwhile is skipped and no character pointer
// is held across the wait. It replaces whatever SetItem finds in the slot.
Engine::Routine CorvidGameFlowManager_Ball::GiveSpeedItems()
{
    co_await Engine::WaitForSeconds(kSpeedItemDelay);
    for (PlayerBase* character : Playing(Roster()))
        if (PlayerItemBehaviour* slot = character->GetComponent<PlayerItemBehaviour>())
            slot->SetItem(kSpeedItem);
}

// ---------------- scoring ----------------

void CorvidGameFlowManager_Ball::ReportGoal(BallType ballType, int32_t groupIndex, uint64_t ownerUid)
{
    int32_t points = 0;
    switch (ballType)
    {
    case BallType::Gold:
        points = goldBallPoint_;
        break;
    case BallType::Medium:
        points = mediumBallPoint_;
        // The floor of 0 keeps an uncounted ball from making the refill too large. With a minimum
        // of 3 and 3 balls in play, this goal leaves 2, so newBallEmitted is cleared and
        // NeedNewBall may ask for one ball.
        mediumBallCount = std::max(mediumBallCount - 1, 0);
        if (mediumBallCount < minimumBallCount)
            newBallEmitted = false;
        break;
    case BallType::Small:
        points = smallBallPoint_;
        break;
    default:
        // The gear reports only the three kinds; anything else is dropped, not thrown into the step.
        ++unknownBallTypes;
        Engine::Log::Error("ball level: goal with unknown ball type " +
                           std::to_string(static_cast<int32_t>(ballType)) + " ignored");
        return;
    }
    // A kind worth nothing in this level ends here, after the ball count was updated, and does not
    // count as a kick.
    if (points <= 0)
        return;
    AddGroupPoint(ownerUid, points, groupIndex);
    AddRelatePlayerScore(ownerUid, points);
    PlayerManager* roster = Roster();
    const std::shared_ptr<PlayerWrapper> record =
        roster != nullptr ? roster->GetPlayerByUid(ownerUid) : nullptr;
    if (!record)
        return;
    ++record->Level4PlayerKickCount;
    const std::vector<Template::MedalConfiguration>& medals = PlayerMedal::MedalConfigurations();
    // Medal ids start at 1 and rows at 0. Comparing for equality gives the medal once: with a
    // value of 3 the third goal earns it and the fourth does not.
    const size_t row = kGoalsMedal - 1;
    if (row < medals.size() && record->Level4PlayerKickCount == medals[row].Value())
    {
        if (const Profile profile = record->BasicInfo())
        {
            profile->Medals.AddMedal(kGoalsMedal, ActiveSceneName());
            if (ballType == BallType::Gold)
                profile->Medals.AddMedal(kGoldGoalMedal, ActiveSceneName());
        }
    }
}

void CorvidGameFlowManager_Ball::AddGroupPoint(uint64_t ownerUid, int32_t points, int32_t index)
{
    // Points count on the server during play; a ball that goes in before or after leaves the team
    // score alone.
    if (!IsGaming() || !isServer())
        return;
    if (index < 0 || index >= kBallTeams)
    {
        Engine::Log::Warning("ball level: points for team " + std::to_string(index) + " dropped");
        return;
    }
    teamInfos[static_cast<size_t>(index)].teamScore += points;
    // The uid travels as decimal text, which RpcSyncPoint parses back.
    ClientRpc("RpcSyncPoint", MatchCalls::Args(std::to_string(ownerUid), points, index));
}

void CorvidGameFlowManager_Ball::AddRelatePlayerScore(uint64_t ownerUid, int32_t points)
{
    PlayerManager* roster = Roster();
    const std::shared_ptr<PlayerWrapper> record =
        roster != nullptr ? roster->GetPlayerByUid(ownerUid) : nullptr;
    // InnerScore decides the level's appraisal and the best scorer in DoGameOver.
    if (const Profile profile = record ? record->BasicInfo() : nullptr)
        profile->InnerScore += points;
}

// A later team must score strictly more to win, so 3:3 goes to team 0 and 2:5 to team 1. The
// result is the asset's teamIndex where there is one; the callers compare it with positions in the
// team arrays, so the two numberings have to agree.
int32_t CorvidGameFlowManager_Ball::WinGroup() const
{
    int32_t best = 0;
    for (int32_t g = 1; g < kBallTeams; ++g)
        if (TeamPoints(g) > TeamPoints(best))
            best = g;
    return static_cast<size_t>(best) < teamProperties.size()
               ? teamProperties[static_cast<size_t>(best)]->teamIndex
               : best;
}

void CorvidGameFlowManager_Ball::RpcSyncPoint(const std::string& ownerUid, int32_t points, int32_t index)
{
    // Text that is no number leaves this at 0, and the sounds and the battle message are skipped.
    uint64_t uid = 0;
    std::from_chars(ownerUid.data(), ownerUid.data() + ownerUid.size(), uid);
    PlayerManager* roster = Roster();
    if (uid != 0 && roster != nullptr && roster->HasPlayerByUid(uid))
    {
        Engine::Transform* at = GetTransform();
        GameSoundPlayer::Play(SoundType::IceHockey_Goal, at);
        GameSoundPlayer::Play(SoundType::Salute, at);
        const std::shared_ptr<PlayerWrapper> record = roster->GetPlayerByUid(uid);
        const PlayerBase* scorer = record ? record->InnerPlayer() : nullptr;
        // The message is built just when someone listens and the scorer's character still exists.
        if (ICharacterEvents* events = ICharacterEvents::Current();
            scorer != nullptr && events != nullptr && events->HasBattleMessageListeners())
        {
            CharacterBattleMessage message;
            message.type = kPlayerAddScoreMessage;
            message.targets.push_back(scorer->ClientPlayerInfo());
            message.effectValue = points;
            message.triggerTime = Engine::Time::TimeSinceStart();
            events->RaiseBattleMessage(message);
        }
    }
    // Raised even when the scorer is unknown here, so that listeners hear of the team's points
    // after the scorer has left.
    if (!GameEventAdapter::OnClientSyncPoint.Empty())
        GameEventAdapter::OnClientSyncPoint.Invoke(points, index);
}

// Runs on the clients when Flow reports the end, and lifts the lock set in OnClientCount.
void CorvidGameFlowManager_Ball::GameOver()
{
    SetJumpAndAttackEnable(true);
}

// Sent to all clients, but acted on just by the one whose local player is the named character; the
// others return early.
void CorvidGameFlowManager_Ball::RpcSetStartPoint(int32_t characterViewId, int32_t startPointViewId)
{
    Corvid::Network::CorvidNetworkView* view =
        Corvid::Network::CorvidNetwork::GetNetworkView(characterViewId);
    Corvid::Network::CorvidNetworkView* pointView =
        Corvid::Network::CorvidNetwork::GetNetworkView(startPointViewId);
    if (view == nullptr || pointView == nullptr)
        return;
    PlayerBase* character = view->GetSceneObject()->GetComponent<PlayerBase>();
    if (character == nullptr || !character->isLocalPlayer())
        return;
    SavePoint* save = pointView->GetSceneObject()->GetComponent<SavePoint>();
    if (auto* reset = character->GetComponent<ResetBehaviourBase>(); reset != nullptr && save != nullptr)
        reset->SetSavePoint(save);
}

// ---------------- the ball link and the refill ----------------

void CorvidGameFlowManager_Ball::AddMediumBallCount(int32_t count)
{
    mediumBallCount += count;
}

// Handles count upwards and are not reused, so unsubscribing twice cannot remove someone else's
// handler.
int32_t CorvidGameFlowManager_Ball::SubscribeEmitBalls(EmitBallsHandler handler)
{
    const int32_t handle = _nextEmitHandle++;
    _onEmitBalls.emplace(handle, std::move(handler));
    return handle;
}

void CorvidGameFlowManager_Ball::UnsubscribeEmitBalls(int32_t handle)
{
    _onEmitBalls.erase(handle);
}

// Null when the reference is unset or its component does not implement the interface; then
// AddBotBall does nothing and DirectorHasBall says no.
IBallBotDirector* CorvidGameFlowManager_Ball::Director() const
{
    return dynamic_cast<IBallBotDirector*>(npcReviseTarget.Get());
}

void CorvidGameFlowManager_Ball::AddBotBall(Engine::SceneObject& ball)
{
    if (IBallBotDirector* director = Director())
        director->AddBall(ball);
}

bool CorvidGameFlowManager_Ball::DirectorHasBall() const
{
    const IBallBotDirector* director = Director();
    return director != nullptr && director->HasBall();
}

// Needs a shortage, at least one emitter to serve it and no refill already sent for it. ReportGoal
// clears newBallEmitted when a goal leaves too few balls.
bool CorvidGameFlowManager_Ball::NeedNewBall() const
{
    return mediumBallCount < minimumBallCount && !_onEmitBalls.empty() && !newBallEmitted;
}

void CorvidGameFlowManager_Ball::EmitNewBall()
{
    newBallEmitted = true;
    // The shortage is taken now, after the delay, so goals scored meanwhile are included: minimum
    // 3 with 1 in play asks for 2. Each handler is passed this same number.
    const int32_t count = minimumBallCount - mediumBallCount;
    // A handler may unsubscribe while it runs.
    const std::map<int32_t, EmitBallsHandler> handlers = _onEmitBalls;
    for (const auto& [handle, handler] : handlers)
    {
        (void)handle;
        // The emitter calls back when it has finished; until then waitingToEmit stays set and Flow
        // starts no further refill.
        handler(count,
                [this]
                {
                    newBallEmitted = true;
                    waitingToEmit = false;
                });
    }
}

Engine::Routine CorvidGameFlowManager_Ball::WaitToEmit()
{
    co_await Engine::WaitForSeconds(newBallEmitDelay);
    // The state is checked again, since balls may have been added or the last emitter may have
    // unsubscribed during the delay.
    if (NeedNewBall())
        EmitNewBall();
    else
        // No shortage any more: the next one may start a refill of its own.
        waitingToEmit = false;
}

bool CorvidGameFlowManager_Ball::Flow()
{
    if (!isServer())
        return false;
    // The flag is set before the routine starts, so the following calls of Flow do not start a
    // second one. The refill comes before the base's check, because that returns early while the
    // level goes on.
    if (!waitingToEmit && NeedNewBall())
    {
        waitingToEmit = true;
        StartRoutine(WaitToEmit());
    }
    if (!CorvidGameFlowManager::Flow())
        return false;
    ClientRpc("GameOver");
    return true;
}

// ---------------- settlement and level end ----------------

void CorvidGameFlowManager_Ball::PlayerLeftRoomServer(Corvid::Network::Player* player)
{
    // The range relies on the order of the GameState values; leaving outside it is not recorded as
    // an early leave.
    if (isServer() && player != nullptr && State() >= GameState::Waiting && State() <= GameState::Ending)
    {
        PlayerManager* roster = Roster();
        // Looked up before the base handles the leave, while the roster can still give the
        // character. The shared profile is what is kept, so it outlasts the character.
        PlayerBase* character = roster != nullptr ? roster->GetPlayingPlayer(player->ActorNumber()) : nullptr;
        const std::shared_ptr<PlayerWrapper> record =
            character != nullptr ? character->PlayerWrap() : nullptr;
        const int32_t team = character != nullptr ? GetPlayerTeamIndex(*character) : -1;
        if (record && record->BasicInfo() && record->State() == PlayerState::Playing && team >= 0 &&
            team < kBallTeams && !IsEarlyLeaver(*record->BasicInfo()))
        {
            record->BasicInfo()->QuitTime = Engine::Time::UnixTimeMs();
            earlyLeavePlayers[static_cast<size_t>(team)].push_back(record->BasicInfo());
        }
    }
    CorvidGameFlowManager_Team::PlayerLeftRoomServer(player);
}

// Adds the early leavers by their team's result. DoGameOver lists the players still present and
// skips these, so that nobody appears twice.
void CorvidGameFlowManager_Ball::SettlementPlayers()
{
    GameModeController* mode = ModeController();
    if (mode == nullptr)
        return;
    const int32_t winner = WinGroup();
    for (int32_t g = 0; g < kBallTeams; ++g)
        for (const Profile& profile : earlyLeavePlayers[static_cast<size_t>(g)])
            (g == winner ? mode->WinnersInfo : mode->LosersInfo).push_back(profile);
}

// Compares the profile objects themselves, not uids, so it relies on a player keeping the same
// profile object through the level.
bool CorvidGameFlowManager_Ball::IsEarlyLeaver(const PlayerBasicInfo& profile) const
{
    for (const auto& leavers : earlyLeavePlayers)
        for (const Profile& leaver : leavers)
            if (leaver.get() == &profile)
                return true;
    return false;
}

void CorvidGameFlowManager_Ball::SetLevelScore()
{
    CorvidGameFlowManager::SetLevelScore();
}

void CorvidGameFlowManager_Ball::DoGameOver()
{
    if (Aclogger* log = Aclogger::instance)
        log->AcLogPearLevelFinish(TeamPoints(0), TeamPoints(1), -1, -1);
    GameModeController* mode = ModeController();
    const GameFlowController* controller = Controller();
    // Index of this level in GameAppraises. A negative step would turn into a huge number here and
    // fail the size check below, as does a step past the end.
    const auto step = static_cast<size_t>(controller != nullptr ? controller->GetMultiLevelSteps() : 0);
    const std::string sceneName = ActiveSceneName();
    const int32_t winner = WinGroup();
    const int64_t now = Engine::Time::UnixTimeMs();
    // Holds the top scorers so far. Scores 2, 5, 5 put in the first, clear it for the second and
    // add the third.
    std::vector<Profile> best;
    int32_t highest = 0;
    for (PlayerBase* character : Playing(Roster()))
    {
        const Profile profile = ProfileOf(*character);
        if (!profile)
            continue;
        if (mode != nullptr && !IsEarlyLeaver(*profile))
        {
            profile->QuitTime = now;
            (GetPlayerTeamIndex(*character) == winner ? mode->WinnersInfo : mode->LosersInfo)
                .push_back(profile);
        }
        if (step < profile->GameAppraises.size())
            profile->GameAppraises[step] = ScoreLevelAppraises::GetAppraise(profile->InnerScore, sceneName);
        // Follows the level's entry, so that the refreshed appraisal includes this level.
        RefreshGameAppraise(*profile);
        // Equal scores all count, from 0: nobody scoring gives everyone the medal.
        if (profile->InnerScore > highest)
        {
            highest = profile->InnerScore;
            best.clear();
        }
        if (profile->InnerScore == highest)
            best.push_back(profile);
    }
    // Waits for the end of the loop, since until then a higher score may still empty the list.
    for (const Profile& profile : best)
        profile->Medals.AddMedal(kBestScorerMedal, sceneName);
    // Comes last, after the appraisals, medals and result lists have been filled in.
    CorvidGameFlowManager::DoGameOver();
}

// Gives "3:5" for two teams. A team without an asset leaves its side empty, so a single team with
// 3 points gives "3:".
std::optional<std::string> CorvidGameFlowManager_Ball::GetBattleResultStr()
{
    const auto field = [this](int32_t g) {
        return static_cast<size_t>(g) < teamProperties.size() ? std::to_string(TeamPoints(g)) : std::string();
    };
    return field(0) + ":" + field(1);
}

// Gives the points of the player's team, not the player's own; a group id outside the teams has no
// result.
std::optional<std::string>
CorvidGameFlowManager_Ball::GetPlayerRelateResultStr(const PlayerBasicInfo& profile)
{
    if (profile.BattleGroupId < 0 || profile.BattleGroupId >= kBallTeams)
        return std::nullopt;
    return std::to_string(TeamPoints(profile.BattleGroupId));
}

void CorvidGameFlowManager_Ball::Fields(Engine::FieldVisitor& f)
{
    CorvidGameFlowManager_Team::Fields(f);
    // The key differs from the member: stored data calls the team assets ballGroups. The texts
    // here are the names the data uses, so renaming a member must leave them as they are.
    f.Field("ballGroups", teamPropertyAddresses);
    f.Field("smallBallPoint", smallBallPoint_);
    f.Field("mediumBallPoint", mediumBallPoint_);
    f.Field("goldBallPoint", goldBallPoint_);
    f.Field("minimumBallCount", minimumBallCount);
    f.Field("newBallEmitDelay", newBallEmitDelay);
    f.Field("goaltenderNum", goaltenderNum);
    f.Field("npcReviseTarget", npcReviseTarget);
    f.Field("cameraRadius", cameraRadius);
    f.Field("cameraHeights", cameraHeights);
    f.Field("cameraRotate", cameraRotate);
}

} // namespace Wobbly
