/*
 * Runs a team level from grouping to settlement around two shared stores: a table of members and
 * an array of team scores. SetPlayerGroup resets and fills both, the intro places characters from
 * the array, and the start of play gives control back. During play, level gear adds points on the
 * server, which sends each new total to the phones as an event. At the end the teams are ranked by
 * score and the profiles held in the table go into the mode's winner and loser lists. Grouping has
 * to come before any points, because it zeroes the scores.
 */
#include "modes/team/CorvidGameFlowManager_Team.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/rendering/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "gear/modes/StartPointRegister.h"
#include "gear/modes/capture/BulbManager.h"
#include "match/GameFlowController.h"
#include "match/GameModeController.h"
#include "match/IAIProvider.h"
#include "match/MatchCalls.h"
#include "match/logs/Aclogger.h"
#include "modes/LevelFlowHelpers.h"
#include "net/objects/facade/SceneManagerHelper.h"
#include "net/room/model/Player.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/roster/AppraisesSummery.h"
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
using Profile = std::shared_ptr<PlayerBasicInfo>;

// A character counts as a bot when it is not this namespace's Player; the network participant type
// is a different class, spelled Corvid::Network::Player throughout.
bool IsBot(PlayerBase& character)
{
    return dynamic_cast<Player*>(&character) == nullptr;
}

// Does nothing for human characters or when no AI provider is current, so callers can pass every
// playing character without sorting them first.
void SetBotAttacks(PlayerBase& character, bool enable)
{
    if (IAIProvider* bots = IAIProvider::Current(); bots != nullptr && IsBot(character))
        bots->SetAttackBehaviourEnabled(character, enable);
}

// Bounds the score array, which has four slots whatever the level loads. The material, colour and
// arrow lookups check against the number of loaded team assets instead.
bool InTeams(int32_t index)
{
    return index >= 0 && index < CorvidGameFlowManager_Team::GROUP_NUM;
}
} // namespace

CorvidGameFlowManager_Team::~CorvidGameFlowManager_Team()
{
    // The subscribed lambdas capture this, so they must not outlive the object, even if Deinit was
    // never called.
    Unsubscribe();
}

// ---------------- level start and end ----------------

void CorvidGameFlowManager_Team::OnCreate()
{
    // Outside a battle (a scene loaded by a gear test) the flow stays idle and needs no teams.
    if (teamProperties.empty() && Controller() != nullptr)
    {
        // Position in the address list becomes the team index. The emptiness test above keeps a
        // second call from appending the same teams again.
        for (size_t i = 0; i < teamPropertyAddresses.size(); ++i)
        {
            std::shared_ptr<TeamProperty> team = TeamProperty::Load(teamPropertyAddresses[i]);
            if (!team)
            {
                // The team still exists, uncoloured, so the other teams keep their indices.
                Engine::Log::Error("team level: no team asset \"" + teamPropertyAddresses[i] + "\"");
                team = std::make_shared<TeamProperty>();
                team->teamIndex = static_cast<int32_t>(i);
            }
            teamProperties.push_back(std::move(team));
        }
    }
    // The base runs last, so the team list is already filled for anything its creation step
    // triggers.
    CorvidGameFlowManager::OnCreate();
}

void CorvidGameFlowManager_Team::Init()
{
    CorvidGameFlowManager::Init();
    // Only personal points are emptied here; team scores and the member table are reset by
    // SetPlayerGroup.
    playerInfoRelateScoreDict.clear();
    Subscribe();
}

void CorvidGameFlowManager_Team::Deinit()
{
    Unsubscribe();
}

void CorvidGameFlowManager_Team::Subscribe()
{
    // Clearing first keeps a repeated Init from leaving two handlers on the same event.
    Unsubscribe();
    _clientEvents.Once(GameEventAdapter::OnClientCameraAnimation, [this] { OnClientCameraAnimation(); });
    _clientEvents.Once(GameEventAdapter::OnClientCount, [this] { OnClientCount(); });
    _clientEvents.Once(GameEventAdapter::OnClientGameStart, [this] { OnClientGameStart(); });
}

void CorvidGameFlowManager_Team::Unsubscribe()
{
    _clientEvents.Clear();
}

// First of three client steps: the intro locks movement and camera, the count returns the camera,
// and the game start returns movement. Each step skips a process that has no local character.
void CorvidGameFlowManager_Team::OnClientCameraAnimation()
{
    if (PlayerBase* local = localPlayer())
    {
        local->EnableControl(false);
        local->EnableCameraControl(false);
    }
}

void CorvidGameFlowManager_Team::OnClientCount()
{
    if (PlayerBase* local = localPlayer())
    {
        local->ResetCamera();
        local->EnableCameraControl(true);
    }
}

void CorvidGameFlowManager_Team::OnClientGameStart()
{
    if (PlayerBase* local = localPlayer())
        local->EnableControl(true);
    // The server drops its own border in DoGameStart; this covers the client side.
    if (Engine::SceneObject* border = startBorder.Get())
        border->SetActive(false);
}

// ---------------- grouping (server, while waiting) ----------------

void CorvidGameFlowManager_Team::SetPlayerGroup(GameMode gameMode)
{
    (void)gameMode;
    // Replacing the whole record clears the score along with the member list, so grouping again
    // starts every team from zero.
    for (TeamInfo& team : teamInfos)
        team = TeamInfo({}, 0);
    TeamMemberDic.clear();
    // The index chosen below is used in both teamProperties and teamInfos, so it must fit the
    // smaller one: six assets give 4 teams, two assets give 2.
    const int32_t teams = std::min(static_cast<int32_t>(teamProperties.size()), GROUP_NUM);
    // Also guards the modulo at the end of the loop against dividing by zero. Both tables are
    // already empty here, so later lookups find no members.
    if (teams == 0)
    {
        Engine::Log::Error("team level: the level has no team assets; nobody is grouped");
        return;
    }
    int32_t counter = 0;
    for (PlayerBase* character : Playing(Roster()))
    {
        const std::shared_ptr<PlayerWrapper>& record = character->PlayerWrap();
        if (character->controller != nullptr)
            character->controller->EnableInput();
        // A character without a record is treated like one without a group, and -1 sends it to the
        // rotation.
        const int32_t groupId = record ? record->BattleGroupId() : -1;
        int32_t index = groupId;
        if (groupId != -1 && (groupId < 0 || groupId >= teams))
        {
            // A group the level has no team for plays in the rotation, like an ungrouped player.
            ++strayGroupIds;
            Engine::Log::Warning("team level: battle group " + std::to_string(groupId) + " has no team of " +
                                 std::to_string(teams) + "; the rotation gives team " +
                                 std::to_string(counter));
            index = -1;
        }
        if (index == -1)
            index = counter;
        SetupTeamMember(*character, *teamProperties[static_cast<size_t>(index)]);
        teamInfos[static_cast<size_t>(index)].teamPlayerList.emplace_back(character);
        // The profile is stored beside the character reference because settlement, level scores
        // and leaver checks still need it once the reference no longer resolves.
        TeamMemberDic.push_back({Engine::Ref<PlayerBase>(character), record ? record->BasicInfo() : nullptr,
                                 TeamMemberInfo(index, 0)});
        // The rotation advances for every character, including those with a valid group. With four
        // teams and group ids -1, 2, -1, the characters get teams 0, 2 and 2.
        counter = (counter + 1) % teams;
    }
}

void CorvidGameFlowManager_Team::SetupTeamMember(PlayerBase& character, TeamProperty& team)
{
    character.SetTeamColorType(team.teamMatColor);
    character.ClientRpc("RpcGenerateGroupArrow",
                        MatchCalls::Args(team.teamArrowName, static_cast<int32_t>(team.teamMatColor)));
    // The id comes from the asset's own teamIndex, while the member table stores the list
    // position, so an asset's teamIndex has to match its place in the address list.
    character.SetGroupId(team.teamIndex);
}

// ---------------- intro and start of play (server) ----------------

void CorvidGameFlowManager_Team::DoCameraAnimation()
{
    // Input and bot attacks are switched off before the base starts the intro, so nobody acts
    // while being moved to a start point.
    const std::vector<PlayerBase*> playing = Playing(Roster());
    for (PlayerBase* character : playing)
    {
        if (character->controller != nullptr)
            character->controller->DisableInput();
        SetBotAttacks(*character, false);
    }
    CorvidGameFlowManager::DoCameraAnimation();
    FormatNpcState(NpcState::Stop);
    for (int32_t g = 0; g < GROUP_NUM; ++g)
    {
        for (const Engine::Ref<PlayerBase>& member : teamInfos[static_cast<size_t>(g)].teamPlayerList)
        {
            PlayerBase* character = member.Get();
            if (character == nullptr)
                continue;
            // The point is requested once per member, not once per team. Without one, the
            // character stays where it is.
            const Engine::Transform* point = StartPointRegister_Pearl::GetPoint(g);
            if (point == nullptr)
                continue;
            const Engine::Vector3 position = point->Position();
            const Engine::Quaternion rotation = point->Rotation();
            // The server moves bots and its own local character directly. Any other character is
            // moved by a message to its participant, and stays put if it has none.
            if (IsBot(*character) || character->isLocalPlayer())
            {
                character->SetPosition(position, rotation);
                continue;
            }
            // A phone moves its own character: only its own phone is told.
            if (Corvid::Network::Player* participant = Participant(*character))
                character->TargetRpc(
                    "TargetRpcSetPosition", participant,
                    MatchCalls::Args(
                        Corvid::Network::CorvidVector3{position.x, position.y, position.z},
                        Corvid::Network::CorvidQuaternion{rotation.x, rotation.y, rotation.z, rotation.w}));
        }
    }
}

// Undoes the locks set in DoCameraAnimation. The roster is read afresh, so the characters playing
// now are the ones released.
void CorvidGameFlowManager_Team::DoGameStart()
{
    for (PlayerBase* character : Playing(Roster()))
    {
        if (character->controller != nullptr)
            character->controller->EnableInput();
        SetBotAttacks(*character, true);
    }
    CorvidGameFlowManager::DoGameStart();
    FormatNpcState(NpcState::FindPath);
    if (Engine::SceneObject* border = startBorder.Get())
        border->SetActive(false);
}

// ---------------- points ----------------

void CorvidGameFlowManager_Team::AddGroupPoint(int32_t point, int32_t index)
{
    // These cases are expected and dropped silently: -1 is what GetPlayerTeamIndex returns for a
    // non-member. Any other bad index is logged below.
    if (index == -1 || !IsGaming() || !isServer())
        return;
    if (!InTeams(index))
    {
        Engine::Log::Warning("team level: points for team " + std::to_string(index) + " dropped");
        return;
    }
    TeamInfo& team = teamInfos[static_cast<size_t>(index)];
    team.teamScore += point;
    // Sends the new total, not the change: a team on 5 that gains 3 sends 8, so a listener can
    // show the value without keeping a sum.
    ClientRpc("RpcSyncPointClient", MatchCalls::Args(team.teamScore, index));
}

void CorvidGameFlowManager_Team::AddGroupPoint(int32_t point, PlayerBase& character)
{
    if (!IsGaming())
        return;
    // Phase and member are checked here; the server check is left to the index overload.
    if (const TeamMember* member = FindMember(character))
        AddGroupPoint(point, member->info.teamIndex);
}

void CorvidGameFlowManager_Team::AddRelatePlayerScore(int32_t ownerNr, int32_t score)
{
    if (ownerNr == 0)
        return;
    // The first score for a player creates its entry at zero before adding.
    playerInfoRelateScoreDict[ownerNr] += score;
}

// Only passes the total on to event listeners; teamInfos is not written here.
void CorvidGameFlowManager_Team::RpcSyncPointClient(int32_t score, int32_t index)
{
    if (!GameEventAdapter::OnClientSyncPoint.Empty())
        GameEventAdapter::OnClientSyncPoint.Invoke(score, index);
}

// ---------------- lookups ----------------

const CorvidGameFlowManager_Team::TeamMember*
CorvidGameFlowManager_Team::FindMember(const PlayerBase& character) const
{
    // Compares addresses, so a reference that no longer resolves matches nobody. The returned
    // pointer is valid only until the table changes, as when SetPlayerGroup refills it.
    for (const TeamMember& member : TeamMemberDic)
        if (member.character.Get() == &character)
            return &member;
    return nullptr;
}

int32_t CorvidGameFlowManager_Team::GetPlayerTeamIndex(const PlayerBase& character) const
{
    const TeamMember* member = FindMember(character);
    return member != nullptr ? member->info.teamIndex : -1;
}

std::shared_ptr<Engine::Material> CorvidGameFlowManager_Team::GetEmissionMateral(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= teamProperties.size())
        return nullptr;
    // Dereferenced without a null check because OnCreate puts a default team in place of an asset
    // that fails to load.
    return teamProperties[static_cast<size_t>(index)]->emissionMaterial;
}

std::shared_ptr<Engine::Material> CorvidGameFlowManager_Team::GetTeamMateral(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= teamProperties.size())
        return nullptr;
    return teamProperties[static_cast<size_t>(index)]->teamMaterial;
}

Engine::Color CorvidGameFlowManager_Team::GetTeamColor(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= teamProperties.size())
        return Engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    return teamProperties[static_cast<size_t>(index)]->teamColor;
}

std::string CorvidGameFlowManager_Team::GetTeamArrowName(int32_t battleGroupId) const
{
    if (battleGroupId < 0 || static_cast<size_t>(battleGroupId) >= teamProperties.size())
        return std::string();
    return teamProperties[static_cast<size_t>(battleGroupId)]->teamArrowName;
}

PlayerBase* CorvidGameFlowManager_Team::GetPlayerBaseInGroup(int32_t playerNr) const
{
    PlayerManager* roster = Roster();
    return roster != nullptr ? roster->GetPlayingPlayer(playerNr) : nullptr;
}

bool CorvidGameFlowManager_Team::IsSameGroup(const PlayerBase& a, const PlayerBase& b) const
{
    if (friendlyFire)
        return false;
    const TeamMember* first = FindMember(a);
    const TeamMember* second = FindMember(b);
    // Both entries must exist. Comparing GetPlayerTeamIndex results instead would make two
    // non-members team-mates, since both give -1.
    return first != nullptr && second != nullptr && first->info.teamIndex == second->info.teamIndex;
}

int32_t CorvidGameFlowManager_Team::TeamPoints(int32_t index) const
{
    return InTeams(index) ? teamInfos[static_cast<size_t>(index)].teamScore : 0;
}

int32_t CorvidGameFlowManager_Team::PersonalPoints(int32_t playerNr) const
{
    // Uses find rather than the index operator, so asking about a player without points adds no
    // entry.
    const auto found = playerInfoRelateScoreDict.find(playerNr);
    return found != playerInfoRelateScoreDict.end() ? found->second : 0;
}

// ---------------- settlement and level end ----------------

void CorvidGameFlowManager_Team::PlayerLeftRoomServer(Corvid::Network::Player* player)
{
    if (isServer() && player != nullptr)
    {
        // The UID is noted before the base handles the departure, while the roster can still turn
        // the actor number into a character.
        PlayerManager* roster = Roster();
        PlayerBase* character = roster != nullptr ? roster->GetPlayingPlayer(player->ActorNumber()) : nullptr;
        if (const TeamMember* member = character != nullptr ? FindMember(*character) : nullptr)
            if (member->profile)
                _leavers.insert(member->profile->UID);
    }
    CorvidGameFlowManager::PlayerLeftRoomServer(player);
}

bool CorvidGameFlowManager_Team::HasLeft(const TeamMember& member) const
{
    // Either sign is enough: the character is gone, or its UID was noted on leaving even though
    // the character still exists.
    return member.character.Get() == nullptr || (member.profile && _leavers.count(member.profile->UID) != 0);
}

std::vector<int32_t> CorvidGameFlowManager_Team::TeamsByPoints() const
{
    std::vector<int32_t> order(GROUP_NUM);
    std::iota(order.begin(), order.end(), 0);
    // The stable sort keeps equal scores in index order. Points 5, 9, 9, 2 give the order 1, 2, 0,
    // 3.
    std::stable_sort(order.begin(), order.end(),
                     [this](int32_t a, int32_t b) { return TeamPoints(a) > TeamPoints(b); });
    return order;
}

void CorvidGameFlowManager_Team::AppendTeam(int32_t index, bool win)
{
    GameModeController* mode = ModeController();
    if (mode == nullptr)
        return;
    const int64_t now = Engine::Time::UnixTimeMs();
    for (const TeamMember& member : TeamMemberDic)
    {
        // Leavers are skipped even in a winning team, so AppendLeavers can put them among the
        // losers and their quit time is not overwritten here.
        if (member.info.teamIndex != index || !member.profile || HasLeft(member))
            continue;
        member.profile->QuitTime = now;
        (win ? mode->WinnersInfo : mode->LosersInfo).push_back(member.profile);
    }
}

void CorvidGameFlowManager_Team::AppendLeavers()
{
    GameModeController* mode = ModeController();
    if (mode == nullptr)
        return;
    for (const TeamMember& member : TeamMemberDic)
    {
        if (!member.profile || !HasLeft(member))
            continue;
        const uint64_t uid = member.profile->UID;
        const auto listed = [uid](const std::vector<Profile>& list) {
            return std::any_of(list.begin(), list.end(),
                               [uid](const Profile& p) { return p && p->UID == uid; });
        };
        // Checking both lists by UID keeps a profile from being settled twice.
        if (!listed(mode->WinnersInfo) && !listed(mode->LosersInfo))
            mode->LosersInfo.push_back(member.profile);
    }
}

void CorvidGameFlowManager_Team::SettlementPlayers()
{
    GameModeController* mode = ModeController();
    if (mode == nullptr)
        return;
    // A negative setting is raised to 0 before the cast; as a size_t, -1 would be huge and every
    // team would win. With 2 and the order 1, 2, 0, 3, teams 1 and 2 win; outside elimination only
    // team 1 does.
    const size_t winners = mode->GameMode == GameMode::Elimination
                               ? static_cast<size_t>(std::max(winnerTeamCountInEliminateMode, 0))
                               : 1;
    const std::vector<int32_t> order = TeamsByPoints();
    for (size_t rank = 0; rank < order.size(); ++rank)
        AppendTeam(order[rank], rank < winners);
    AppendLeavers();
}

void CorvidGameFlowManager_Team::SetLevelScore()
{
    // Goes through the table rather than the roster, so members who left also receive their team's
    // points.
    for (const TeamMember& member : TeamMemberDic)
        if (member.profile)
            member.profile->InnerScore = TeamPoints(member.info.teamIndex);
    CorvidGameFlowManager::SetLevelScore();
}

void CorvidGameFlowManager_Team::RefreshGameAppraise(PlayerBasicInfo& profile) const
{
    const GameModeController* mode = ModeController();
    if (mode == nullptr)
        return;
    const Appraise grade = FinalAppraise(profile, mode->GameMode, RoundCount());
    profile.GameAppraise = grade == Appraise::SS ? std::string("SS") : AppraiseEnumExt::ToString(grade);
}

void CorvidGameFlowManager_Team::DoAppraises(GameScene scene)
{
    (void)scene;
    // The rule follows the current scene id; the scene argument is ignored.
    const int32_t sceneId = SceneId();
    if (sceneId != 11 && sceneId != 23)
        return;
    const GameFlowController* controller = Controller();
    // A negative step turns into a huge size_t, which the bounds check below rejects.
    const auto step = static_cast<size_t>(controller != nullptr ? controller->GetMultiLevelSteps() : 0);
    const std::string sceneName = Corvid::Network::SceneManagerHelper::ActiveSceneName();
    for (PlayerBase* character : Playing(Roster()))
    {
        const std::shared_ptr<PlayerWrapper>& record = character->PlayerWrap();
        const Profile profile = record ? record->BasicInfo() : nullptr;
        if (!profile)
            continue;
        const int32_t points = PersonalPoints(character->GetPlayerNr());
        const Appraise grade = sceneId == 23 ? CumulativeScoreLevelAppraises::GetAppraise(points, sceneName)
                                             : LightingLevelAppraises::GetAppraise(points, sceneName);
        if (step < profile->GameAppraises.size())
            profile->GameAppraises[step] = grade;
        // Must follow the write above, so that the displayed grade includes this level's result.
        RefreshGameAppraise(*profile);
    }
}

void CorvidGameFlowManager_Team::DoGameOver()
{
    DoAppraises(GameScene::DonotCare);
    if (const BulbManager* bulbs = BulbManager::Instance())
        if (const Profile best = bulbs->MostOccupyPlayer())
            best->Medals.AddMedal(kMostOccupyMedal, Corvid::Network::SceneManagerHelper::ActiveSceneName());
    if (Aclogger* log = Aclogger::instance; log != nullptr && WritesPearlLevelRecord())
        log->AcLogPearLevelFinish(TeamPoints(0), TeamPoints(1), TeamPoints(2), TeamPoints(3));
    CorvidGameFlowManager::DoGameOver();
}

std::optional<std::string> CorvidGameFlowManager_Team::GetBattleResultStr()
{
    // Teams appear in index order, not by rank: scores 3, 0, 7, 1 give "3:0:7:1", and a team
    // without members shows its 0.
    return std::to_string(TeamPoints(0)) + ":" + std::to_string(TeamPoints(1)) + ":" +
           std::to_string(TeamPoints(2)) + ":" + std::to_string(TeamPoints(3));
}

std::optional<std::string>
CorvidGameFlowManager_Team::GetPlayerRelateResultStr(const PlayerBasicInfo& profile)
{
    // Checked here because TeamPoints answers 0 for a bad index, which would read as a real score.
    if (!InTeams(profile.BattleGroupId))
        return std::nullopt;
    return std::to_string(TeamPoints(profile.BattleGroupId));
}

void CorvidGameFlowManager_Team::Fields(Engine::FieldVisitor& f)
{
    CorvidGameFlowManager::Fields(f);
    // The key "teamProperties" fills the address list, not the loaded teams, so fields must be
    // read before OnCreate loads from it.
    f.Field("teamProperties", teamPropertyAddresses);
    f.Field("startBorder", startBorder);
    f.Field("friendlyFire", friendlyFire);
    f.Field("winnerTeamCountInEliminateMode", winnerTeamCountInEliminateMode);
}

} // namespace Wobbly
