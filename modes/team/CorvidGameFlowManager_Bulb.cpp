/*
 * Runs a level in which teams collect points, from grouping to settlement. On the server
 * SetPlayerGroup fills the team lists, DoCameraAnimation places the characters, the AddGroupPoint
 * overloads raise the scores during play, Flow decides the end, and DoGameOver gives medals and
 * sorts winners from losers. Clients follow through calls sent with ClientRpc, whose handlers
 * stand near the end, and through intro events that lock and release the local character. Scores
 * and member lists are looked up by a team's position in teamProperties.
 */
#include "modes/team/CorvidGameFlowManager_Bulb.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "gear/modes/StartPointRegister.h"
#include "gear/modes/capture/BulbManager.h"
#include "match/GameFlowController.h"
#include "match/GameModeController.h"
#include "match/IAIProvider.h"
#include "match/MatchCalls.h"
#include "match/logs/AcLogConvert.h"
#include "match/logs/Aclogger.h"
#include "modes/LevelFlowHelpers.h"
#include "net/objects/facade/SceneManagerHelper.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Player.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/respawn/ResetBehaviourBase.h"
#include "player/respawn/SavePoint.h"
#include "player/roster/PlayerAppraises.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerMedal.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>
#include <numeric>

namespace Wobbly
{
namespace
{
using LevelFlow::Playing;
using LevelFlow::ProfileOf;
using Profile = LevelFlow::Profile;

// Not owned: SetCurrent only stores the pointer, so whoever installs a presentation must clear it
// before destroying it.
IBulbPresentation* g_presentation = nullptr;

// Zeroes the walker's velocity so that speed from before a placement does not carry the character
// off its point.
void StopMoving(PlayerBase& character)
{
    if (character.controller != nullptr)
        character.controller->SetVelocity(Engine::Vector3::Zero());
}

} // namespace

IBulbPresentation* IBulbPresentation::Current()
{
    return g_presentation;
}

void IBulbPresentation::SetCurrent(IBulbPresentation* presentation)
{
    g_presentation = presentation;
}

// ---------------- level start and end ----------------

void CorvidGameFlowManager_Bulb::Init()
{
    // The team flow's intro handlers are not this level's: its own four replace them.
    CorvidGameFlowManager::Init();
    // Personal scores start from nothing at each Init, or points from an earlier run would count
    // in TopScorer and the appraisals.
    playerInfoRelateScoreDict.clear();
    // Dropped before subscribing, so a second Init does not leave two copies of each handler.
    _clientEvents.Clear();
    _clientEvents.Once(GameEventAdapter::OnClientCameraAnimation, [this] { OnClientCameraAnimation(); });
    _clientEvents.Once(GameEventAdapter::OnClientCount, [this] { OnClientCount(); });
    _clientEvents.Once(GameEventAdapter::OnClientGameStart, [this] { OnClientGameStart(); });
    _clientEvents.Once(GameEventAdapter::OnClientLevelCompleted,
                       [this](const std::string&) { OnClientLevelCompleted(); });
}

// The handlers hold this flow's pointer, so they are removed before the rest is taken down.
void CorvidGameFlowManager_Bulb::Deinit()
{
    _clientEvents.Clear();
    CorvidGameFlowManager_Team::Deinit();
}

// Locks the local character for the intro. OnClientCount gives the camera back and
// OnClientGameStart the movement; a peer without a local character does nothing.
void CorvidGameFlowManager_Bulb::OnClientCameraAnimation()
{
    PlayerBase* local = localPlayer();
    if (local == nullptr)
        return;
    local->EnableControl(false);
    local->EnableCameraControl(false);
    // A group without a registered point leaves the character where it stands.
    if (const Engine::Transform* start = StartPointRegister_Pearl::GetPoint(local->GetGroupId()))
        local->SetPosition(start->Position(), start->Rotation());
}

void CorvidGameFlowManager_Bulb::OnClientCount()
{
    PlayerBase* local = localPlayer();
    if (local == nullptr)
        return;
    // Only the camera is released during the countdown; movement stays locked until the start of
    // play.
    local->EnableCameraControl(true);
    local->ResetCamera();
    // Levels that allow jumping stop here; in the others the block below lasts through play until
    // OnClientLevelCompleted lifts it.
    if (playerCanJump)
        return;
    if (AdvancedWalkerController* walker = local->controller)
    {
        // These three settings and the buttons form a set that OnClientLevelCompleted puts to the
        // opposite values, so a change to one side needs the same change on the other.
        walker->SetJumpOnly(false);
        walker->BlockAttack(true);
        walker->SetEnableBlockJumpResume(false);
    }
    if (IBulbPresentation* presentation = IBulbPresentation::Current())
        presentation->SetJumpAndAttackButtons(false);
}

void CorvidGameFlowManager_Bulb::OnClientGameStart()
{
    if (PlayerBase* local = localPlayer())
    {
        local->EnableControl(true);
        local->EnableCameraControl(true);
    }
    // Each peer lowers its own border: clients here, the server in DoGameStart.
    if (Engine::SceneObject* border = startBorder.Get())
        border->SetActive(false);
    StartVibrations(kHapticWarning);
    if (IBulbPresentation* presentation = IBulbPresentation::Current())
        presentation->ShowLevelTimer();
}

// Does not look at playerCanJump, so it also runs where nothing was blocked. The buttons come back
// even when there is no local character.
void CorvidGameFlowManager_Bulb::OnClientLevelCompleted()
{
    if (IBulbPresentation* presentation = IBulbPresentation::Current())
        presentation->SetJumpAndAttackButtons(true);
    PlayerBase* local = localPlayer();
    if (AdvancedWalkerController* walker = local != nullptr ? local->controller : nullptr)
    {
        walker->SetEnableBlockJumpResume(true);
        walker->BlockAttack(false);
        walker->SetJumpOnly(true);
    }
}

// ---------------- teams (server, while waiting) ----------------

int32_t CorvidGameFlowManager_Bulb::TeamCount() const
{
    // Loops and index checks go by this count, so team assets beyond GROUP_NUM get neither
    // characters nor points.
    return std::min(static_cast<int32_t>(teamProperties.size()), GROUP_NUM);
}

// Builds the grouping from nothing, so it can run again while players still arrive. Old members
// and scores are cleared before the test for missing team assets, so they do not linger when it
// returns early.
void CorvidGameFlowManager_Bulb::SetPlayerGroup(GameMode gameMode)
{
    (void)gameMode;
    for (const std::shared_ptr<TeamProperty>& team : teamProperties)
        team->ResetTeam();
    for (TeamInfo& team : teamInfos)
        team = TeamInfo({}, 0);
    TeamMemberDic.clear();
    const int32_t teams = TeamCount();
    if (teams == 0)
    {
        Engine::Log::Error("bulb level: the level has no team assets; nobody is grouped");
        return;
    }
    for (PlayerBase* character : Playing(Roster()))
    {
        const std::shared_ptr<PlayerWrapper>& record = character->PlayerWrap();
        // A character without a record counts as group -1 and so takes the invalid path below.
        int32_t index = record ? record->BattleGroupId() : -1;
        if (index < 0 || index >= teams)
        {
            ++invalidGroupIds;
            Engine::Log::Warning("------------------- gourpIndex is invail check!!!");
            // Every playing character must end up in some team. With four teams, a group of 4 or
            // -1 is counted as invalid and put into the team at position 0.
            index = 0;
        }
        TeamProperty& team = *teamProperties[static_cast<size_t>(index)];
        SetupTeamMember(*character, team);
        // Clients receive the team's teamIndex, not its position in the array.
        character->ClientRpc("RPCSetGroupId",
                             MatchCalls::Args(record ? record->BattleTeamId() : -1, team.teamIndex));
        // Membership is written to three places that must agree: the team asset, teamInfos, which
        // GetGroupBelong searches, and TeamMemberDic, which also keeps the profile.
        team.teamPlayerList.emplace_back(character);
        teamInfos[static_cast<size_t>(index)].teamPlayerList.emplace_back(character);
        TeamMemberDic.push_back({Engine::Ref<PlayerBase>(character), record ? record->BasicInfo() : nullptr,
                                 TeamMemberInfo(index, 0)});
    }
}

void CorvidGameFlowManager_Bulb::SetupTeamMember(PlayerBase& character, TeamProperty& team)
{
    // A team without a material name leaves the character's look alone.
    if (!team.teamSkinMatName.empty())
        character.SetMat(team.teamSkinMatName);
    CorvidGameFlowManager_Team::SetupTeamMember(character, team);
}

// Finds the position of the team whose list holds this very character, or -1 if none does.
// PlayerLeftRoomServer and DoGameOver rely on it to tell the sides apart.
int32_t CorvidGameFlowManager_Bulb::GetGroupBelong(const PlayerBase& character) const
{
    for (int32_t g = 0; g < TeamCount(); ++g)
        for (const Engine::Ref<PlayerBase>& member : teamInfos[static_cast<size_t>(g)].teamPlayerList)
            if (member.Get() == &character)
                return g;
    return -1;
}

int32_t CorvidGameFlowManager_Bulb::GetPlayerTeamIndex(const PlayerBase& character) const
{
    // Takes the id stored on the character, unlike GetGroupBelong, which searches the member
    // lists.
    return character.GetGroupId();
}

Engine::Color CorvidGameFlowManager_Bulb::GetEmissionColor(int32_t teamIndex) const
{
    // An unknown team gets fully transparent black and no error.
    if (teamIndex < 0 || teamIndex >= static_cast<int32_t>(teamProperties.size()))
        return Engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    return teamProperties[static_cast<size_t>(teamIndex)]->teamColor;
}

// ---------------- intro and start of play (server) ----------------

void CorvidGameFlowManager_Bulb::SendReviveTime(PlayerBase& character, float seconds, bool clearReseting)
{
    auto* reset = character.GetComponent<ResetBehaviourBase>();
    const int32_t viewId = character.ViewId();
    // Without a view no client could find the character, so the server's own delay is left alone
    // too and the two sides do not drift apart.
    if (reset == nullptr || character.View() == nullptr)
        return;
    // The argument governs this peer's copy only; the receiving handler clears the mark on each
    // call.
    if (clearReseting)
        reset->reseting = false;
    reset->resetDelay = seconds;
    ClientRpc("SetReviveTime", MatchCalls::Args(viewId, seconds));
}

void CorvidGameFlowManager_Bulb::DoCameraAnimation()
{
    CorvidGameFlowManager::DoCameraAnimation();
    // Bots are stopped before anyone is placed, so that none walks off its start point during the
    // intro.
    FormatNpcState(NpcState::Stop);
    // Runs to GROUP_NUM and not TeamCount; lists past the last team were emptied by SetPlayerGroup
    // and cost nothing.
    for (int32_t g = 0; g < GROUP_NUM; ++g)
    {
        for (const Engine::Ref<PlayerBase>& member : teamInfos[static_cast<size_t>(g)].teamPlayerList)
        {
            PlayerBase* character = member.Get();
            if (character == nullptr)
                continue;
            const Engine::Transform* point = StartPointRegister_Pearl::GetPoint(g);
            if (point != nullptr)
            {
                auto* reset = character->GetComponent<ResetBehaviourBase>();
                SavePoint* save = point->GetSceneObject()->GetComponent<SavePoint>();
                const Engine::Vector3 position = point->Position();
                const Engine::Quaternion rotation = point->Rotation();
                // Bots are placed directly by the server. For humans the save point is set here
                // and also sent out, and the position goes to the one participant who plays the
                // character.
                if (!LevelFlow::IsHuman(*character))
                {
                    // A missing save point only skips the respawn place; the bot is still moved to
                    // the start.
                    if (save != nullptr && reset != nullptr)
                        reset->SetSavePoint(save);
                    character->SetPosition(position, rotation);
                    // Territory bots hold still until the start of play clears the flag.
                    if (ITerritoryBotInput* input = character->GetComponent<ITerritoryBotInput>())
                        input->SetStop(true);
                }
                else
                {
                    auto* pointView =
                        point->GetSceneObject()->GetComponent<Corvid::Network::CorvidNetworkView>();
                    // The point's own view is needed because the client finds the save point by
                    // that id; without it neither side is given the save point.
                    if (save != nullptr && reset != nullptr && pointView != nullptr &&
                        character->View() != nullptr)
                    {
                        reset->SetSavePoint(save);
                        ClientRpc("RpcSetStartPoint",
                                  MatchCalls::Args(character->ViewId(), pointView->ViewID()));
                    }
                    // A host's own character is on this peer, so it is moved directly and no call
                    // is needed.
                    if (character->isLocalPlayer())
                        character->SetPosition(position, rotation);
                    else if (Corvid::Network::Player* participant = Participant(*character))
                        character->TargetRpc(
                            "TargetRpcSetPosition", participant,
                            MatchCalls::Args(
                                Corvid::Network::CorvidVector3{position.x, position.y, position.z},
                                Corvid::Network::CorvidQuaternion{rotation.x, rotation.y, rotation.z,
                                                                  rotation.w}));
                }
            }
            // Comes after the placement, and also applies where the group has no start point.
            StopMoving(*character);
        }
    }
    // A second walk, over the roster this time, so that the revive time reaches playing characters
    // whether or not a team list holds them.
    for (PlayerBase* character : Playing(Roster()))
    {
        StopMoving(*character);
        // The false leaves a respawn already under way marked on the server; DoGameOver passes
        // true to end it.
        SendReviveTime(*character, playerReviveTime, false);
    }
}

void CorvidGameFlowManager_Bulb::DoGameStart()
{
    CorvidGameFlowManager::DoGameStart();
    if (Engine::SceneObject* border = startBorder.Get())
        border->SetActive(false);
    // The bots' input clears its stop flag with FindPath here; territory bots go idle without attacks.
    FormatNpcState(NpcState::FindPath);
}

// ---------------- scoring ----------------

void CorvidGameFlowManager_Bulb::AddGroupPoint(int32_t point, int32_t index)
{
    // Points arriving before or after play, or on a client, are dropped, so the scores cannot move
    // once the end has been decided.
    if (!IsGaming() || !isServer())
        return;
    if (index < 0 || index >= TeamCount())
    {
        Engine::Log::Warning("bulb level: points for team " + std::to_string(index) + " dropped");
        return;
    }
    TeamInfo& team = teamInfos[static_cast<size_t>(index)];
    team.teamScore += point;
    // The two calls carry different numbers. If a team at 5 gains 2, clients of a four-team level
    // receive the new total 7, and those of a two-team level receive the gain 2.
    if (TeamCount() == 4)
        ClientRpc("RpcUpdatePercentPoint", MatchCalls::Args(team.teamScore, index));
    else if (TeamCount() == 2)
        ClientRpc("RpcSyncPoint", MatchCalls::Args(point, index));
}

// Counts cells up to maxCount and sends the team's share in percent instead of its points.
void CorvidGameFlowManager_Bulb::AddGroupPoint(int32_t point, int32_t index, int32_t maxCount)
{
    if (!IsGaming() || !isServer())
        return;
    if (index < 0 || index >= TeamCount())
    {
        Engine::Log::Warning("bulb level: cells for team " + std::to_string(index) + " dropped");
        return;
    }
    TeamInfo& team = teamInfos[static_cast<size_t>(index)];
    // A gain that would pass the limit is refused whole, not cut: with a maxCount of 10, a team at
    // 9 offered 2 stays at 9 and no client is told.
    if (team.teamScore + point > maxCount)
        return;
    team.teamScore += point;
    int32_t sum = 0;
    for (int32_t g = 0; g < GROUP_NUM; ++g)
        sum += TeamPoints(g);
    // The share is of maxCount until all teams together hold more. With a maxCount of 10, a team
    // at 8 has 80 percent while the others have 2 or less, and 50 percent once they have 8, as 8
    // of 16.
    const int32_t denominator = std::max(maxCount, sum);
    // No cells to share yet: an empty share, not a division by zero.
    int32_t value = 0;
    // Divided as floats, because whole numbers would give 0 for each share below one. The cast
    // then drops the fraction, so 1 of 3 is sent as 33.
    if (denominator != 0)
        value = static_cast<int32_t>(static_cast<float>(team.teamScore) / static_cast<float>(denominator) *
                                     100.0f);
    ClientRpc("RpcUpdatePercentPoint", MatchCalls::Args(value, index));
}

void CorvidGameFlowManager_Bulb::AddRelatePlayerScore(int32_t playerNr, int32_t score)
{
    // Only positive numbers get an entry, so TopScorer passes over any other character.
    if (playerNr <= 0)
        return;
    playerInfoRelateScoreDict[playerNr] += score;
}

void CorvidGameFlowManager_Bulb::ReportGoal(int32_t teamIndex, int32_t viewId)
{
    if (!isServer())
        return;
    if (SceneId() == 21 && isFirstArrived)
        isFirstArrived = false;
    // The character may be gone by now; the team still gets its points at the end of the method.
    if (PlayerBase* character = PlayerBase::FindByViewId(viewId))
    {
        // Medal and personal score do not depend on the game state here, while AddGroupPoint tests
        // for itself that play is running.
        if (const Profile profile = ProfileOf(*character))
            profile->Medals.AddMedal(kGateArrivalMedal, LevelFlow::ActiveSceneName());
        AddRelatePlayerScore(character->GetPlayerNr(), AddScore);
        if (Aclogger* log = Aclogger::instance)
        {
            const Profile profile = ProfileOf(*character);
            const AcLogProfile record = profile ? ToAcLogProfile(*profile) : AcLogProfile();
            // The log receives the address of a local record, valid only for the length of this
            // call, or null without a profile.
            log->AcLogLevel21Score(profile ? &record : nullptr);
        }
    }
    AddGroupPoint(AddScore, teamIndex);
}

// The pointer leads into playerMedalRelase itself, and adding an entry may move the elements, so
// it must be used before the next insertion.
float* CorvidGameFlowManager_Bulb::FindRelese(const PlayerBase& character)
{
    for (auto& [who, value] : playerMedalRelase)
        if (who.Get() == &character)
            return &value;
    return nullptr;
}

// Gives 0 both for a stored 0 and for a character without an entry.
float CorvidGameFlowManager_Bulb::MedalRelese(const PlayerBase& character) const
{
    for (const auto& [who, value] : playerMedalRelase)
        if (who.Get() == &character)
            return value;
    return 0.0f;
}

// Here the stored value is the time of the last arrival, and a lap is the time since then. With
// minTime at 60, arrivals at 20 s and 35 s make laps of 20 and 15, so minTime falls to 20 and then
// 15.
void CorvidGameFlowManager_Bulb::AddRelese(PlayerBase& character)
{
    const float now = gameTimeTick;
    if (float* entry = FindRelese(character))
    {
        // Strictly faster: an equal lap leaves the earlier record holder in place. The lap has to
        // be measured before the entry takes the new time.
        if (now - *entry < minTime)
        {
            minTime = now - *entry;
            fastPlayer = Engine::Ref<PlayerBase>(&character);
        }
        *entry = now;
        return;
    }
    // A first arrival's lap runs from the start of play.
    if (now < minTime)
    {
        // minTime begins as a level field, so a lap no faster than the level's value makes nobody
        // the fastest player.
        minTime = now;
        fastPlayer = Engine::Ref<PlayerBase>(&character);
    }
    playerMedalRelase.emplace_back(Engine::Ref<PlayerBase>(&character), now);
}

// Uses the same list as the lap overload but as a running sum: calls with 1, 1 and -1 leave 1.
// Mixing both overloads in one level would add counts to times.
void CorvidGameFlowManager_Bulb::AddRelese(PlayerBase& character, int32_t delta)
{
    if (float* entry = FindRelese(character))
        *entry += static_cast<float>(delta);
    else
        playerMedalRelase.emplace_back(Engine::Ref<PlayerBase>(&character), static_cast<float>(delta));
}

void CorvidGameFlowManager_Bulb::ShowDeathCountDown()
{
    Engine::SceneObject* countGo = UiCountGo.Get();
    if (countGo == nullptr || last10S)
        return;
    countGo->SetActive(true);
    // The delayed step holds an engine reference instead of the bare pointer, so it can notice
    // that the object went away in the meantime.
    Engine::Ref<Engine::SceneObject> shown(countGo);
    // A very short revive time would make the display flash by, so it stays up for at least
    // kMinDeathCountDown.
    Invoke("ShowCountGO", std::max(playerReviveTime, kMinDeathCountDown),
           [shown]
           {
               if (Engine::SceneObject* hide = shown.Get())
                   hide->SetActive(false);
           });
}

// ---------------- end test and settlement ----------------

bool CorvidGameFlowManager_Bulb::Flow()
{
    // Strictly more than WinScore is needed: with 10, a team at 10 plays on and one at 11 ends the
    // level.
    for (int32_t g = 0; g < TeamCount(); ++g)
        if (TeamPoints(g) > WinScore)
            return true;
    // Only running out of time sends the banner call. The score test comes first, so a win on
    // points in the last tick ends without it.
    if (gameTimeTick >= static_cast<float>(gameDuration))
    {
        ClientRpc("RPCSetBannerFalse");
        return true;
    }
    return CorvidGameFlowManager::Flow();
}

// Compares strictly, so a tie goes to the earliest position: scores 5, 7, 7 pick position 1. What
// is returned is that team's teamIndex, or 0 when there are no teams.
int32_t CorvidGameFlowManager_Bulb::WinGroup() const
{
    int32_t best = 0;
    for (int32_t g = 1; g < TeamCount(); ++g)
        if (TeamPoints(g) > TeamPoints(best))
            best = g;
    return TeamCount() > 0 ? teamProperties[static_cast<size_t>(best)]->teamIndex : 0;
}

std::vector<int32_t> CorvidGameFlowManager_Bulb::WinIndexGroup()
{
    std::vector<int32_t> order(static_cast<size_t>(TeamCount()));
    std::iota(order.begin(), order.end(), 0);
    // Stable, so tied teams keep their order of position. Scores 4, 9, 9, 2 rank the positions 1,
    // 2, 0, 3, and two qualifying places go to 1 and 2.
    std::stable_sort(order.begin(), order.end(),
                     [this](int32_t a, int32_t b) { return TeamPoints(a) > TeamPoints(b); });
    // At least one team has to drop out, so a setting that would let all through becomes 1, such
    // as 2 in a two-team level. The member itself is changed, and later calls see the new value.
    if (winnerTeamCountInEliminateMode >= TeamCount())
        winnerTeamCountInEliminateMode = 1;
    std::vector<int32_t> qualified;
    if (winnerTeamCountInEliminateMode < 1)
        return qualified;
    for (int32_t rank = 0; rank < winnerTeamCountInEliminateMode; ++rank)
        qualified.push_back(teamProperties[static_cast<size_t>(order[static_cast<size_t>(rank)])]->teamIndex);
    return qualified;
}

// Places only those who left during play. The characters still present are placed by DoGameOver,
// which skips early leavers so that no profile is listed twice.
void CorvidGameFlowManager_Bulb::SettlementPlayers()
{
    GameModeController* mode = ModeController();
    if (mode == nullptr)
        return;
    const int32_t winner = WinGroup();
    for (const auto& [team, leavers] : earlyLeavePlayers)
        for (const Profile& profile : leavers)
            (team == winner ? mode->WinnersInfo : mode->LosersInfo).push_back(profile);
}

void CorvidGameFlowManager_Bulb::PlayerLeftRoomServer(Corvid::Network::Player* player)
{
    // Looked up before the base handles the departure, while the roster can still lead from the
    // actor number to the character.
    PlayerManager* roster = Roster();
    PlayerBase* character =
        player != nullptr && roster != nullptr ? roster->GetPlayingPlayer(player->ActorNumber()) : nullptr;
    const GameState state = State();
    // Leaving while players are still gathering, or once the ending has begun, does not make an
    // early leaver.
    if (isServer() && character != nullptr && state > GameState::Waiting && state < GameState::Ending)
    {
        const Profile profile = ProfileOf(*character);
        if (profile && profile->State == PlayerState::Playing)
        {
            // This time stands, because DoGameOver passes over early leavers before it writes its
            // own quit time.
            profile->QuitTime = Engine::Time::UnixTimeMs();
            // The list shares ownership of the profile, so it is still there at settlement. A
            // character in no team is filed under -1.
            earlyLeavePlayers[GetGroupBelong(*character)].push_back(profile);
        }
    }
    // The team flow's own leaver list is not this flow's: the base's handling only.
    CorvidGameFlowManager::PlayerLeftRoomServer(player);
}

// Compares addresses, not user ids, so it recognises only the same profile object that was stored
// on leaving.
bool CorvidGameFlowManager_Bulb::HasLeftEarly(const PlayerBasicInfo& profile) const
{
    for (const auto& [team, leavers] : earlyLeavePlayers)
        for (const Profile& leaver : leavers)
            if (leaver.get() == &profile)
                return true;
    return false;
}

// Returns null when no playing character has a personal score.
PlayerBase* CorvidGameFlowManager_Bulb::TopScorer() const
{
    PlayerBase* top = nullptr;
    int32_t highest = 0;
    for (PlayerBase* character : Playing(Roster()))
    {
        const auto found = playerInfoRelateScoreDict.find(character->GetPlayerNr());
        if (found == playerInfoRelateScoreDict.end())
            continue;
        // Ties go to the later one in roster order, the reverse of WinGroup: two characters at 6
        // give the second. The null test lets a first score below zero count as well.
        if (top == nullptr || found->second >= highest)
        {
            top = character;
            highest = found->second;
        }
    }
    return top;
}

void CorvidGameFlowManager_Bulb::DoAppraises(GameScene scene)
{
    (void)scene;
    const int32_t sceneId = SceneId();
    // Other scenes leave the appraisals untouched.
    if (sceneId != 14 && sceneId != 21 && sceneId != 25)
        return;
    const GameFlowController* controller = Controller();
    // The step in a multi-level match selects the appraisal slot; without a controller it is 0.
    // Each write below first tests that the profile has that slot.
    const auto step = static_cast<size_t>(controller != nullptr ? controller->GetMultiLevelSteps() : 0);
    const std::string sceneName = LevelFlow::ActiveSceneName();
    for (PlayerBase* character : Playing(Roster()))
    {
        const Profile profile = ProfileOf(*character);
        if (!profile)
            continue;
        const auto found = playerInfoRelateScoreDict.find(character->GetPlayerNr());
        if (sceneId == 25)
        {
            // In scene 25 a player without a personal score keeps the slot as it was, whereas the
            // other two scenes appraise such a player with 0 points.
            if (found != playerInfoRelateScoreDict.end() && step < profile->GameAppraises.size())
                profile->GameAppraises[step] = BulbLevelAppraises::GetAppraise(found->second, sceneName);
            continue;
        }
        const int32_t points = found != playerInfoRelateScoreDict.end() ? found->second : 0;
        if (step < profile->GameAppraises.size())
            profile->GameAppraises[step] = CumulativeScoreLevelAppraises::GetAppraise(points, sceneName);
        RefreshGameAppraise(*profile);
    }
    if (sceneId == 25)
        if (PlayerBase* top = TopScorer())
            if (const Profile profile = ProfileOf(*top))
                profile->Medals.AddMedal(kScene25TopMedal, sceneName);
}

void CorvidGameFlowManager_Bulb::AwardSceneMedals()
{
    const std::string sceneName = LevelFlow::ActiveSceneName();
    const auto award = [&sceneName](PlayerBase* character, uint32_t medal)
    {
        // Accepts null, so the results of TopScorer and fastPlayer can be passed in untested.
        if (const Profile profile = character != nullptr ? ProfileOf(*character) : nullptr)
            profile->Medals.AddMedal(medal, sceneName);
    };
    const int32_t sceneId = SceneId();
    if (sceneId == 21)
        award(fastPlayer.Get(), kFastestLapMedal);
    if (sceneId == 27)
    {
        award(TopScorer(), kScene27TopMedal);
        // Starting at 1 sets the least that earns the medal: if all sums are below 1, none equals
        // the largest and nobody gets it. With sums 3, 3 and 1 both leaders do.
        float largest = 1.0f;
        for (const auto& [who, value] : playerMedalRelase)
            largest = std::max(largest, value);
        for (const auto& [who, value] : playerMedalRelase)
            if (value == largest)
                award(who.Get(), kScene27RetakeMedal);
    }
    // Depends on the level having this manager and not on a scene number.
    if (const BulbMgr_Level14* level14 = BulbMgr_Level14::Instance())
    {
        award(TopScorer(), kLevel14TopMedal);
        const std::vector<int32_t> top = level14->TopOccupyPlayer();
        for (PlayerBase* character : Playing(Roster()))
            if (std::find(top.begin(), top.end(), character->GetPlayerNr()) != top.end())
                award(character, kLevel14TopOccupierMedal);
    }
}

void CorvidGameFlowManager_Bulb::DoGameOver()
{
    if (!isServer())
        return;
    DoAppraises(GameScene::DonotCare);
    AwardSceneMedals();
    // The log call takes exactly four scores, so levels with another number of teams are not
    // logged.
    if (Aclogger* log = Aclogger::instance; log != nullptr && TeamCount() == 4)
        log->AcLogPearLevelFinish(TeamPoints(0), TeamPoints(1), TeamPoints(2), TeamPoints(3));
    const int32_t winner = WinGroup();
    GameModeController* mode = ModeController();
    const bool elimination = mode != nullptr && mode->GameMode == GameMode::Elimination;
    // Elimination may let several teams through; the other modes have the single winner found
    // above.
    const std::vector<int32_t> qualified = elimination ? WinIndexGroup() : std::vector<int32_t>();
    const int64_t now = Engine::Time::UnixTimeMs();
    for (PlayerBase* character : Playing(Roster()))
    {
        // Goes to each playing character before the tests below, so those left out of the
        // settlement are released from a respawn too.
        SendReviveTime(*character, kGameOverReviveTime, true);
        const Profile profile = ProfileOf(*character);
        if (!profile || mode == nullptr || HasLeftEarly(*profile))
            continue;
        profile->QuitTime = now;
        // Elimination goes by the group id in the profile, the other modes by the member lists.
        const bool win = elimination ? std::find(qualified.begin(), qualified.end(),
                                                 profile->BattleGroupId) != qualified.end()
                                     : GetGroupBelong(*character) == winner;
        (win ? mode->WinnersInfo : mode->LosersInfo).push_back(profile);
    }
    // Both lists have received the present players by the time the base's own game-over step runs.
    CorvidGameFlowManager::DoGameOver();
    FormatNpcState(NpcState::Stop);
}

// Joins the scores in team order, such as 5:7 for two teams. Fewer than two teams, or more than
// GROUP_NUM, give no text.
std::optional<std::string> CorvidGameFlowManager_Bulb::GetBattleResultStr()
{
    const int32_t teams = static_cast<int32_t>(teamProperties.size());
    if (teams < 2 || teams > GROUP_NUM)
        return std::nullopt;
    std::string text;
    for (int32_t g = 0; g < teams; ++g)
    {
        if (g > 0)
            text += ":";
        text += std::to_string(TeamPoints(g));
    }
    return text;
}

std::optional<std::string>
CorvidGameFlowManager_Bulb::GetPlayerRelateResultStr(const PlayerBasicInfo& profile)
{
    // A profile whose group names no team here has no result, instead of being shown the score of
    // team 0.
    if (profile.BattleGroupId < 0 || profile.BattleGroupId >= TeamCount())
        return std::nullopt;
    return std::to_string(TeamPoints(profile.BattleGroupId));
}

// ---------------- party-preserving split ----------------

int32_t CorvidGameFlowManager_Bulb::GetMinLengthIndex(const std::vector<std::vector<int32_t>>& slots)
{
    // Becomes the first of the shortest slots, and stays -1 only if there are no slots.
    // GenerateTeamSplit has at least one when it asks, so it uses the result as an index directly.
    int32_t best = -1;
    for (size_t i = 0; i < slots.size(); ++i)
        if (best < 0 || slots[i].size() < slots[static_cast<size_t>(best)].size())
            best = static_cast<int32_t>(i);
    return best;
}

// Splits the playing roster, not the list passed in, and maps each player number to a team while
// keeping lobby parties whole. For two teams with parties of 3 and 2 and three solos, the parties
// take a slot each, and the solos go to the second, the first and the second, giving 4 and 4.
std::map<int32_t, int32_t>
CorvidGameFlowManager_Bulb::GenerateTeamSplit(const std::vector<PlayerBase*>& players, int32_t teamCount)
{
    (void)players;
    std::map<int32_t, int32_t> split;
    if (teamCount <= 0)
        return split;
    std::vector<std::vector<int32_t>> slots(static_cast<size_t>(teamCount));
    std::vector<int32_t> solos;
    std::vector<std::pair<uint64_t, std::vector<int32_t>>> parties;
    for (PlayerBase* character : Playing(Roster()))
    {
        const Profile profile = ProfileOf(*character);
        const uint64_t lobbyTeam = profile ? profile->LobbyTeamId : 0;
        // A lobby team of 0, or no profile at all, means the player came alone.
        if (lobbyTeam == 0)
        {
            solos.push_back(character->GetPlayerNr());
            continue;
        }
        auto party = std::find_if(parties.begin(), parties.end(),
                                  [lobbyTeam](const auto& each) { return each.first == lobbyTeam; });
        if (party == parties.end())
            party = parties.insert(parties.end(), {lobbyTeam, {}});
        party->second.push_back(character->GetPlayerNr());
    }
    // Largest first, so that the smaller parties and then the solos can even out the slots. Equal
    // sizes keep roster order.
    std::stable_sort(parties.begin(), parties.end(),
                     [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
    for (const auto& [lobbyTeam, members] : parties)
    {
        // The whole party goes into one slot, even when that makes it longer than the others.
        std::vector<int32_t>& slot = slots[static_cast<size_t>(GetMinLengthIndex(slots))];
        slot.insert(slot.end(), members.begin(), members.end());
    }
    for (const int32_t solo : solos)
        slots[static_cast<size_t>(GetMinLengthIndex(slots))].push_back(solo);
    std::vector<int32_t> teams(static_cast<size_t>(teamCount));
    std::iota(teams.begin(), teams.end(), 0);
    // Shuffles which team each slot becomes, so the largest party is not always in team 0. Each
    // step swaps with a position from i on, which relies on Range leaving out its upper bound.
    for (int32_t i = 0; i < teamCount; ++i)
        std::swap(teams[static_cast<size_t>(i)],
                  teams[static_cast<size_t>(Engine::Random::Range(i, teamCount))]);
    for (size_t slot = 0; slot < slots.size(); ++slot)
        for (const int32_t playerNr : slots[slot])
            split[playerNr] = teams[slot];
    return split;
}

// ---------------- client handlers ----------------

void CorvidGameFlowManager_Bulb::SetReviveTime(int32_t viewId, float seconds)
{
    PlayerBase* character = PlayerBase::FindByViewId(viewId);
    auto* reset = character != nullptr ? character->GetComponent<ResetBehaviourBase>() : nullptr;
    if (reset == nullptr)
        return;
    // Cleared on each call, so a character waiting to respawn on this peer is no longer marked as
    // doing so.
    reset->reseting = false;
    reset->resetDelay = seconds;
}

void CorvidGameFlowManager_Bulb::RpcSetStartPoint(int32_t viewId, int32_t pointViewId)
{
    PlayerBase* character = PlayerBase::FindByViewId(viewId);
    // The call reaches all clients, but only the one playing this character takes the save point.
    if (character == nullptr || !character->isLocalPlayer())
        return;
    Corvid::Network::CorvidNetworkView* point = Corvid::Network::CorvidNetwork::GetNetworkView(pointViewId);
    auto* save = point != nullptr ? point->GetComponent<SavePoint>() : nullptr;
    if (auto* reset = character->GetComponent<ResetBehaviourBase>(); reset != nullptr && save != nullptr)
        reset->SetSavePoint(save);
}

// Passes on the points just gained. RpcUpdatePercentPoint raises the same event with a total or a
// percentage, so a listener must know which kind its level sends.
void CorvidGameFlowManager_Bulb::RpcSyncPoint(int32_t points, int32_t index)
{
    if (!GameEventAdapter::OnClientSyncPoint.Empty())
        GameEventAdapter::OnClientSyncPoint.Invoke(points, index);
}

void CorvidGameFlowManager_Bulb::RpcUpdatePercentPoint(int32_t value, int32_t index)
{
    if (!GameEventAdapter::OnClientSyncPoint.Empty())
        GameEventAdapter::OnClientSyncPoint.Invoke(value, index);
}

// Arrives when time has run out: the buttons blocked for play come back and the view returns to
// the local character.
void CorvidGameFlowManager_Bulb::RPCSetBannerFalse()
{
    if (IBulbPresentation* presentation = IBulbPresentation::Current())
    {
        presentation->SetJumpAndAttackButtons(true);
        presentation->FollowLocalCharacter();
    }
}

void CorvidGameFlowManager_Bulb::Fields(Engine::FieldVisitor& f)
{
    // The team flow's fields are read as well, so its level data keeps working here.
    CorvidGameFlowManager_Team::Fields(f);
    // These strings are the keys in the level data, and some differ from the member names;
    // changing one would cut existing levels off from their value.
    f.Field("teamGroups", teamPropertyAddresses);
    f.Field("AddScore", AddScore);
    f.Field("WinScore", WinScore);
    f.Field("PlayerReviveTime", playerReviveTime);
    f.Field("UiCountGo", UiCountGo);
    f.Field("playerCanJump", playerCanJump);
    f.Field("minTime", minTime);
}

} // namespace Wobbly
