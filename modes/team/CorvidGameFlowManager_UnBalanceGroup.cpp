/*
 * Forms two unequal teams on the battle server, follows who is still in them and tells when the
 * level is over. OnCreate has to run first, because grouping and PutOut use both team objects
 * without a null check. SetPlayerGroup empties and refills them; PutOut and PlayerLeftRoomServer
 * then take members out, and Flow sees the result through TwelveCount at its next tick. Profiles
 * of those taken out go to the mode's loser list or to leavers, from which SettlementPlayers
 * completes the result. The client hooks only switch the local player's controls during the intro.
 */
#include "modes/team/CorvidGameFlowManager_UnBalanceGroup.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/services/Log.h"
#include "match/GameModeController.h"
#include "modes/LevelFlowHelpers.h"
#include "modes/team/SideFlowSupport.h"
#include "net/room/model/Player.h"
#include "player/roster/PlayerManager.h"
#include "player/walker/AdvancedWalkerController.h"

#include <chrono>
#include <optional>

namespace Wobbly
{
namespace
{
using LevelFlow::Playing;

// Kept apart from the generator, so that a seed given before the first shuffle is there when Rng
// builds it. Empty means that no seed was given.
std::optional<uint32_t>& GivenSeed()
{
    static std::optional<uint32_t> seed;
    return seed;
}

// Never returns null. An empty address quietly gives an empty team, while an address that fails to
// load is logged first. The index is applied only to the substitute; a loaded asset keeps its own.
std::shared_ptr<TeamProperty> LoadSide(const std::string& address, int32_t index)
{
    std::shared_ptr<TeamProperty> side = address.empty() ? nullptr : TeamProperty::Load(address);
    if (!side)
    {
        if (!address.empty())
            Engine::Log::Error("uneven groups: no team asset \"" + address + "\"");
        side = std::make_shared<TeamProperty>();
        side->teamIndex = index;
    }
    return side;
}
} // namespace

CorvidGameFlowManager_UnBalanceGroup::~CorvidGameFlowManager_UnBalanceGroup()
{
    // The handlers capture this, so none may stay subscribed once the object is gone.
    _clientEvents.Clear();
}

Engine::RandomGenerator& CorvidGameFlowManager_UnBalanceGroup::Rng()
{
    // The initializer runs once, at the first call, so a given seed is read here only then; later
    // ones have to go through SetSeed.
    static Engine::RandomGenerator random(GivenSeed().value_or(
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())));
    return random;
}

void CorvidGameFlowManager_UnBalanceGroup::SeedShuffle(uint32_t seed)
{
    // Stored before Rng() is called: if that call builds the generator, it starts from this seed,
    // and if the generator already exists, SetSeed restarts it.
    GivenSeed() = seed;
    Rng().SetSeed(seed);
}

// ---------------- level start and end ----------------

void CorvidGameFlowManager_UnBalanceGroup::OnCreate()
{
    // A team that is already set is kept. The indexes 1 and 0 equal the TeamType values of the two
    // teams.
    if (!fourPeopleTeamGroup)
        fourPeopleTeamGroup = LoadSide(fourPeopleTeamAddress, 1);
    if (!twelvePeopleTeamGroup)
        twelvePeopleTeamGroup = LoadSide(twelvePeopleTeamAddress, 0);
    CorvidGameFlowManager::OnCreate();
}

void CorvidGameFlowManager_UnBalanceGroup::Init()
{
    CorvidGameFlowManager::Init();
    // A second Init would otherwise leave each hook subscribed twice.
    _clientEvents.Clear();
    // Through the virtual hooks, so that a variant's own is what runs.
    _clientEvents.Once(GameEventAdapter::OnClientCameraAnimation, [this] { OnClientCameraAnimation(); });
    _clientEvents.Once(GameEventAdapter::OnClientCount, [this] { OnClientCount(); });
    _clientEvents.Once(GameEventAdapter::OnClientGameStart, [this] { OnClientGameStart(); });
}

void CorvidGameFlowManager_UnBalanceGroup::Deinit()
{
    _clientEvents.Clear();
}

void CorvidGameFlowManager_UnBalanceGroup::OnClientCameraAnimation()
{
    // There may be no local player, in which case the hooks do nothing. Control and camera are
    // both locked here; OnClientCount gives back the camera, OnClientGameStart both.
    if (PlayerBase* local = localPlayer())
    {
        local->EnableControl(false);
        local->EnableCameraControl(false);
    }
}

void CorvidGameFlowManager_UnBalanceGroup::OnClientCount()
{
    if (PlayerBase* local = localPlayer())
        local->EnableCameraControl(true);
}

void CorvidGameFlowManager_UnBalanceGroup::OnClientGameStart()
{
    if (PlayerBase* local = localPlayer())
    {
        local->EnableControl(true);
        local->EnableCameraControl(true);
    }
}

void CorvidGameFlowManager_UnBalanceGroup::RpcClientsUIUpdateHumanNum(int32_t count)
{
    // Stored even when nobody listens, so HumanCount() can be asked later by a screen that missed
    // the event.
    humanCount = count;
    if (!GameEventAdapter::OnUpdateHumanNum.Empty())
        GameEventAdapter::OnUpdateHumanNum.Invoke(count);
}

// ---------------- grouping (server, while waiting) ----------------

std::vector<CorvidGameFlowManager_UnBalanceGroup::TeamType>
CorvidGameFlowManager_UnBalanceGroup::Split(const std::vector<bool>& isUser, TeamType select,
                                            int32_t fourTotal, int32_t twelveTotal)
{
    // The result has one entry per input position, in the same order; callers index both lists
    // together.
    std::vector<TeamType> teams;
    teams.reserve(isUser.size());
    int32_t four = 0;
    int32_t twelve = 0;
    const auto join = [&](TeamType team)
    {
        teams.push_back(team);
        (team == TeamType::fourPeopleTeam ? four : twelve) += 1;
    };
    // One small-team place per step positions: totals of 4 and 12 give (12 + 4) / 4 = 4. A small
    // total of 0 gives step 0, which the default case must test before its modulo.
    const int32_t step = fourTotal > 0 ? (twelveTotal + fourTotal) / fourTotal : 0;
    for (size_t i = 0; i < isUser.size(); ++i)
    {
        switch (select)
        {
        case TeamType::fourPeopleTeam:
            // Users get the selected team while it has room; everybody else fills the other team
            // first. Once both are full, the surplus lands in the selected team, so that one can
            // exceed its total.
            if (isUser[i] && four < fourTotal)
                join(TeamType::fourPeopleTeam);
            else
                join(twelve < twelveTotal ? TeamType::twelvePeopleTeam : TeamType::fourPeopleTeam);
            break;
        case TeamType::twelvePeopleTeam:
            if (isUser[i] && twelve < twelveTotal)
                join(TeamType::twelvePeopleTeam);
            else
                join(four < fourTotal ? TeamType::fourPeopleTeam : TeamType::twelvePeopleTeam);
            break;
        default:
            // With step 4, positions 0, 4, 8 and 12 go small. Position 16 would match too, but the
            // small team is full by then, so the large team takes it and all further ones.
            join(step > 0 && static_cast<int32_t>(i) % step == 0 && four < fourTotal
                     ? TeamType::fourPeopleTeam
                     : TeamType::twelvePeopleTeam);
            break;
        }
    }
    return teams;
}

void CorvidGameFlowManager_UnBalanceGroup::SetPlayerGroup(GameMode gameMode)
{
    // Grouping appends to the lists, so a repeated call must start from empty teams, and leavers
    // of an earlier grouping must not be settled with the new one.
    fourPeopleTeamGroup->ResetTeam();
    twelvePeopleTeamGroup->ResetTeam();
    for (auto& side : leavers)
        side.clear();
    switch (gameMode)
    {
    case GameMode::GroupCompetition:
        CompetitionGrouping();
        break;
    case GameMode::Relax:
    // Grouped as in a relaxed battle: with no teams the first tick would end the level for nobody.
    case GameMode::Elimination:
        RelaxedGrouping();
        break;
    default:
        break;
    }
    // Sent for every mode, also when no grouping ran; the count is then 0.
    SendHumanNum();
}

void CorvidGameFlowManager_UnBalanceGroup::CompetitionGrouping()
{
    PlayerManager* roster = Roster();
    if (roster == nullptr || roster->CompetitionPlayers.empty())
        return;
    std::vector<PlayerBase*> a;
    std::vector<PlayerBase*> b;
    // The first group's battle group id defines side A; every other id counts as side B. Members
    // without a character are skipped.
    const int32_t sideA = roster->CompetitionPlayers.front().TeamData.BattleGroupId;
    for (const CompetitionPlayers& group : roster->CompetitionPlayers)
        for (const std::shared_ptr<PlayerWrapper>& member : group.Players)
            if (PlayerBase* character = member ? member->InnerPlayer() : nullptr)
                (group.TeamData.BattleGroupId == sideA ? a : b).push_back(character);
    // Strictly larger, so on a tie side B becomes the twelve-people team: 8 against 8 gives false
    // and b fills it. The configured totals play no part here.
    const bool aLarger = a.size() > b.size();
    for (PlayerBase* character : aLarger ? a : b)
        twelvePeopleTeamGroup->teamPlayerList.emplace_back(character);
    for (PlayerBase* character : aLarger ? b : a)
        fourPeopleTeamGroup->teamPlayerList.emplace_back(character);
}

void CorvidGameFlowManager_UnBalanceGroup::RelaxedGrouping()
{
    std::vector<PlayerBase*> players = Playing(Roster());
    Shuffle(players);
    // Built after the shuffle, because users[i] has to describe players[i]; Split sees only these
    // flags and answers by position.
    std::vector<bool> users;
    users.reserve(players.size());
    for (PlayerBase* character : players)
        users.push_back(LevelFlow::IsHuman(*character));
    const std::vector<TeamType> teams =
        Split(users, selectTeam, fourPeopleTeamTotalNum, twelvePeopleTeamTotalNum);
    for (size_t i = 0; i < players.size(); ++i)
        (teams[i] == TeamType::fourPeopleTeam ? fourPeopleTeamGroup : twelvePeopleTeamGroup)
            ->teamPlayerList.emplace_back(players[i]);
}

void CorvidGameFlowManager_UnBalanceGroup::SendHumanNum()
{
    // The call is found by its name, which has to match the method registered in CORVID_RPC_CLASS.
    ClientRpc("RpcClientsUIUpdateHumanNum", MatchCalls::Args(TwelveCount()));
}

// ---------------- lookups ----------------

CorvidGameFlowManager_UnBalanceGroup::TeamType
CorvidGameFlowManager_UnBalanceGroup::TeamOf(const PlayerBase& character) const
{
    if (twelvePeopleTeamGroup && SideFlow::Holds(*twelvePeopleTeamGroup, character))
        return TeamType::twelvePeopleTeam;
    if (fourPeopleTeamGroup && SideFlow::Holds(*fourPeopleTeamGroup, character))
        return TeamType::fourPeopleTeam;
    return TeamType::none;
}

int32_t CorvidGameFlowManager_UnBalanceGroup::TwelveCount() const
{
    return twelvePeopleTeamGroup ? SideFlow::LiveCount(*twelvePeopleTeamGroup) : 0;
}

std::vector<PlayerBase*> CorvidGameFlowManager_UnBalanceGroup::FourMembers() const
{
    return fourPeopleTeamGroup ? SideFlow::Members(*fourPeopleTeamGroup) : std::vector<PlayerBase*>();
}

std::vector<PlayerBase*> CorvidGameFlowManager_UnBalanceGroup::TwelveMembers() const
{
    return twelvePeopleTeamGroup ? SideFlow::Members(*twelvePeopleTeamGroup) : std::vector<PlayerBase*>();
}

bool CorvidGameFlowManager_UnBalanceGroup::IsSameGroup(PlayerBase& a, PlayerBase& b)
{
    // Friendly fire is expressed by denying that anybody shares a team.
    if (!IsGaming() || friendlyFire)
        return false;
    const TeamType team = TeamOf(a);
    // Two characters without a team both give none, which must not make them teammates.
    return team != TeamType::none && team == TeamOf(b);
}

// ---------------- intro, play and the end ----------------

void CorvidGameFlowManager_UnBalanceGroup::DoCameraAnimation()
{
    CorvidGameFlowManager::DoCameraAnimation();
    FormatNpcState(NpcState::Stop);
}

void CorvidGameFlowManager_UnBalanceGroup::DoGameStart()
{
    for (PlayerBase* character : Playing(Roster()))
        if (character->controller != nullptr)
            character->controller->EnableInput();
    CorvidGameFlowManager::DoGameStart();
    FormatNpcState(NpcState::FindPath);
}

bool CorvidGameFlowManager_UnBalanceGroup::Flow()
{
    if (!isServer())
        return false;
    // The base runs before the team is counted and regardless of the count, so its own tick work
    // is not skipped when the large team is empty.
    const bool timeUp = CorvidGameFlowManager::Flow();
    return timeUp || TwelveCount() == 0;
}

void CorvidGameFlowManager_UnBalanceGroup::PutOut(PlayerBase& member)
{
    role = Engine::Ref<Engine::SceneObject>(member.GetSceneObject());
    // Removal comes before the early return below, so the member is out of play even when there is
    // no mode or profile to record. Listed keeps a profile from entering the losers twice.
    SideFlow::Remove(*twelvePeopleTeamGroup, member);
    GameModeController* mode = ModeController();
    const std::shared_ptr<PlayerBasicInfo> profile = LevelFlow::ProfileOf(member);
    if (mode == nullptr || !profile || SideFlow::Listed(mode->LosersInfo, profile))
        return;
    // Counts up in the order of going out: the first member out gets 0, the next 1.
    profile->InnerScore = _innerScore++;
    profile->QuitTime = Engine::Time::UnixTimeMs();
    mode->LosersInfo.push_back(profile);
}

void CorvidGameFlowManager_UnBalanceGroup::SettlementPlayers()
{
    if (GameModeController* mode = ModeController())
        SideFlow::SettleSides(*mode, FourMembers(), TwelveMembers(), leavers, _innerScore);
}

void CorvidGameFlowManager_UnBalanceGroup::DoGameOver()
{
    CorvidGameFlowManager::DoGameOver();
}

void CorvidGameFlowManager_UnBalanceGroup::PlayerLeftRoomServer(Corvid::Network::Player* player)
{
    // Stays null on a client, for a null player or for an actor who isn't playing; then only the
    // base handles the leaving.
    PlayerManager* roster = Roster();
    PlayerBase* character = isServer() && player != nullptr && roster != nullptr
                                ? roster->GetPlayingPlayer(player->ActorNumber())
                                : nullptr;
    if (character != nullptr)
    {
        const TeamType team = TeamOf(*character);
        // leavers has two slots, indexed by TeamType; none is 2 and would index past the end.
        if (team != TeamType::none)
        {
            SideFlow::Remove(team == TeamType::fourPeopleTeam ? *fourPeopleTeamGroup : *twelvePeopleTeamGroup,
                             *character);
            if (const std::shared_ptr<PlayerBasicInfo> profile = LevelFlow::ProfileOf(*character))
                leavers[static_cast<size_t>(team)].push_back(profile);
        }
    }
    CorvidGameFlowManager::PlayerLeftRoomServer(player);
}

void CorvidGameFlowManager_UnBalanceGroup::Fields(Engine::FieldVisitor& f)
{
    CorvidGameFlowManager::Fields(f);
    f.Field("fourPeopleTeamTotalNum", fourPeopleTeamTotalNum);
    f.Field("twelvePeopleTeamTotalNum", twelvePeopleTeamTotalNum);
    // The key is named after the group but fills the address, which OnCreate turns into the team.
    // The values therefore have to be read before OnCreate.
    f.Field("fourPeopleTeamGroup", fourPeopleTeamAddress);
    f.Field("twelvePeopleTeamGroup", twelvePeopleTeamAddress);
    f.Field("selectTeam", selectTeam);
    f.Field("friendlyFire", friendlyFire);
}

} // namespace Wobbly
