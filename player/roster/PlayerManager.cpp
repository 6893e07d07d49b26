/*
 * Keeps the participants of a match and answers lookups by number, uid, state and team. A
 * character's start adds an entry with its uid, number and shared wrapper; its stop marks or
 * removes that entry, and both report the new total to the flow controller. Grouping spreads the
 * wrappers over CompetitionPlayers, from which the battle groups are built. The entries, the
 * counts of humans and bots and the playing total are updated by separate statements, so a new way
 * into or out of the list has to keep them in step.
 */
#include "player/roster/PlayerManager.h"

#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "framework/config/AppConfig.h"
#include "match/common/IGameFlowController.h"
#include "player/character/PlayerBase.h"

#include <algorithm>

namespace Wobbly
{
namespace
{
// Returned by reference so that the constructor and destructor can set the pointer through it.
PlayerManager*& Current()
{
    static PlayerManager* current = nullptr;
    return current;
}

// Keeps the low 32 bits: uid 200 gives 200, and 4294967297 (2^32 + 1) gives 1. Different uids can
// therefore share a number, and a result may be negative.
int32_t BotNumber(uint64_t uid)
{
    return static_cast<int32_t>(static_cast<uint32_t>(uid));
}

bool IsPlaying(const PlayerWrapper& wrapper)
{
    return wrapper.BasicInfo() && wrapper.State() == PlayerState::Playing;
}

// The profile check comes first so that callers may use BasicInfo() of a match without testing it
// again.
bool IsPlayingOrFinished(const PlayerWrapper& wrapper)
{
    return wrapper.BasicInfo() &&
           (wrapper.State() == PlayerState::Playing || wrapper.State() == PlayerState::Finished);
}
} // namespace

PlayerManager::PlayerManager()
{
    CompetitionPlayers.reserve(4);
    _entries.reserve(64);
    _playingPlayers.reserve(64);
    // The newest manager becomes the current one, even while an older one still exists.
    Current() = this;
}

PlayerManager::~PlayerManager()
{
    // An older manager destroyed after its successor was built must not clear the successor's
    // registration.
    if (Current() == this)
        Current() = nullptr;
}

PlayerManager* PlayerManager::Instance()
{
    return Current();
}

// The result points into _entries, so adding or removing an entry can leave it dangling. Copy what
// is needed before changing the list.
const PlayerManager::Entry* PlayerManager::FindByNr(int32_t nr) const
{
    for (const Entry& entry : _entries)
    {
        if (entry.nr == nr)
            return &entry;
    }
    return nullptr;
}

const PlayerManager::Entry* PlayerManager::FindByUid(uint64_t uid) const
{
    for (const Entry& entry : _entries)
    {
        if (entry.uid == uid)
            return &entry;
    }
    return nullptr;
}

// Both callers adjust _totalPlaying first, so the controller gets the total after the change.
// Without a controller nothing happens.
void PlayerManager::TellController(const PlayerWrapper& record) const
{
    if (IGameFlowController* controller = IGameFlowController::Instance())
        controller->NotifyCurrentPlayers(_totalPlaying, record);
}

bool PlayerManager::OnScenePlayerStart(PlayerBase& character)
{
    const std::shared_ptr<PlayerWrapper>& wrapper = character.PlayerWrap();
    if (!wrapper || !wrapper->BasicInfo())
    {
        Engine::Log::Error("roster: a character started without a profile; not added");
        return false;
    }
    PlayerBasicInfo& profile = *wrapper->BasicInfo();
    const bool bot = profile.IsAI;
    const int32_t nr = bot ? BotNumber(profile.UID) : character.GetPlayerNr();
    // Uid and number must both be unique, because each serves as a key of its own. A bot whose low
    // uid bits equal a human's actor number is refused here, before the profile or a count
    // changes.
    if (FindByUid(profile.UID) != nullptr || FindByNr(nr) != nullptr)
    {
        Engine::Log::Error("roster: uid " + std::to_string(profile.UID) + " or player number " +
                           std::to_string(nr) + " is already in the roster; not added again");
        return false;
    }
    profile.EnterTime = Engine::Time::TimeSinceStartAsDouble();
    _entries.push_back({profile.UID, nr, wrapper});
    // Counted by kind here and lowered again by the removal methods; _totalPlaying is lowered by
    // OnScenePlayerStop instead.
    ++(bot ? _aiCount : _userCount);
    ++_totalPlaying;
    TellController(*wrapper);
    return true;
}

void PlayerManager::OnScenePlayerStop(PlayerBase& character)
{
    const Entry* entry = FindByNr(character.GetPlayerNr());
    // Only the record this character was added with: on clients, and for a character never added, none.
    if (entry == nullptr || entry->wrapper != character.PlayerWrap())
        return;
    // Copies, because removing the entry destroys what the pointer refers to, while the wrapper is
    // still needed for the report at the end.
    const std::shared_ptr<PlayerWrapper> wrapper = entry->wrapper;
    const int32_t nr = entry->nr;
    if (!wrapper->IsAI())
    {
        // Set before a possible removal, so others who share the profile see the disconnect in
        // either case.
        wrapper->UpdatePlayerState(PlayerState::Disconnect);
        const IGameFlowController* controller = IGameFlowController::Instance();
        // A human's entry goes only while no match is under way. During one it stays as
        // Disconnect: HasPlayerByUid still finds it, the playing lookups do not.
        if (controller == nullptr || controller->IsWaiting())
            RemovePlayerByNr(nr);
    }
    else
    {
        RemovePlayerByNr(nr);
    }
    // Lowered here for both kinds, also when the human's entry was kept, so the total can be below
    // the number of entries.
    --_totalPlaying;
    TellController(*wrapper);
}

void PlayerManager::OnScenePlayerFinish(PlayerBase& character)
{
    const std::shared_ptr<PlayerWrapper>& wrapper = character.PlayerWrap();
    if (!wrapper || !wrapper->BasicInfo())
        return;
    // The entry stays in the list and _totalPlaying is unchanged: finishing is not leaving. The
    // character drops out of the Playing lookups but remains in those that accept Finished.
    wrapper->UpdatePlayerState(PlayerState::Finished);
    character.GetSceneObject()->SetActive(false);
    if (OnEliminationModeScenePlayerFinish)
        OnEliminationModeScenePlayerFinish(wrapper->BasicInfo());
}

bool PlayerManager::RemovePlayerByNr(int32_t nr)
{
    const auto it =
        std::find_if(_entries.begin(), _entries.end(), [nr](const Entry& e) { return e.nr == nr; });
    if (it == _entries.end())
        return false;
    // Read before the erase, since the wrapper may go with the entry.
    const bool bot = it->wrapper->IsAI();
    _entries.erase(it);
    // The groups hold their own pointers to the wrapper, so erasing the entry alone would leave
    // the player in its group.
    for (Wobbly::CompetitionPlayers& group : CompetitionPlayers)
        group.RemovePlayer(nr);
    --(bot ? _aiCount : _userCount);
    return true;
}

bool PlayerManager::RemovePlayerByUid(uint64_t uid)
{
    const auto it =
        std::find_if(_entries.begin(), _entries.end(), [uid](const Entry& e) { return e.uid == uid; });
    if (it == _entries.end())
        return false;
    const bool bot = it->wrapper->IsAI();
    _entries.erase(it);
    --(bot ? _aiCount : _userCount);
    return true;
}

void PlayerManager::CalculateAverageScore()
{
    // Prevents a division by zero. With no human in the list the previous average stays.
    if (_userCount < 1)
        return;
    uint32_t sum = 0;
    for (const Entry& entry : _entries)
    {
        // Bots have no part in the sum or the divisor. Humans kept after a disconnect count in
        // both.
        if (!entry.wrapper->IsAI() && entry.wrapper->BasicInfo())
            sum += entry.wrapper->BasicInfo()->DanScore;
    }
    // Integer division: scores 1200 and 1301 give 2501 / 2 = 1250.
    _averageDanScore = static_cast<int32_t>(sum) / _userCount;
}

void PlayerManager::GroupUser(int32_t groupCount)
{
    std::vector<std::shared_ptr<PlayerWrapper>> members;
    members.reserve(_entries.size());
    for (const Entry& entry : _entries)
        members.push_back(entry.wrapper);
    // Capacity is rounded down, so 9 entries in 4 groups give 2 places each. The check avoids
    // dividing by a group count of zero.
    Group(members, groupCount, groupCount > 0 ? _entries.size() / static_cast<size_t>(groupCount) : 0);
}

void PlayerManager::GroupUserElimination(const std::vector<std::shared_ptr<PlayerBasicInfo>>& profiles,
                                         int32_t groupCount)
{
    std::vector<std::shared_ptr<PlayerWrapper>> members;
    members.reserve(profiles.size());
    for (const std::shared_ptr<PlayerBasicInfo>& profile : profiles)
    {
        if (!profile)
            continue;
        // A human's number is its actor number, which another participant's low uid bits may equal.
        const Entry* entry = FindByNr(BotNumber(profile->UID));
        // The number lookup is right away correct for bots. For a human it may find nobody or
        // somebody else, so the uid decides and the second search repairs a miss.
        if (entry == nullptr || entry->uid != profile->UID)
            entry = FindByUid(profile->UID);
        if (entry != nullptr)
            members.push_back(entry->wrapper);
    }
    // Capacity comes from the number of profiles passed in, including null ones and those no
    // longer in the list, not from the members found.
    Group(members, groupCount, groupCount > 0 ? profiles.size() / static_cast<size_t>(groupCount) : 0);
}

void PlayerManager::Group(const std::vector<std::shared_ptr<PlayerWrapper>>& members, int32_t groupCount,
                          size_t capacity)
{
    // Earlier groups are dropped before the new ones are made, so a group count of zero or less
    // leaves none.
    CompetitionPlayers.clear();
    if (groupCount > 0)
        CompetitionPlayers.resize(static_cast<size_t>(groupCount));

    // A vector of pairs, not a map, so teams keep the order in which their first member appeared
    // and the same input gives the same grouping.
    std::vector<std::pair<uint64_t, std::vector<std::shared_ptr<PlayerWrapper>>>> lobbyTeams;
    std::vector<std::shared_ptr<PlayerWrapper>> singles;
    std::vector<std::shared_ptr<PlayerWrapper>> bots;
    for (const std::shared_ptr<PlayerWrapper>& member : members)
    {
        // Team id 0 means no lobby team. A bot with a team id is placed with that team, not with
        // the bots.
        if (const uint64_t team = member->LobbyTeamId(); team != 0)
        {
            auto it = std::find_if(lobbyTeams.begin(), lobbyTeams.end(),
                                   [team](const auto& entry) { return entry.first == team; });
            if (it == lobbyTeams.end())
                it = lobbyTeams.insert(lobbyTeams.end(), {team, {}});
            it->second.push_back(member);
        }
        else
        {
            (member->IsAI() ? bots : singles).push_back(member);
        }
    }

    // Teams go first and are never split: each takes the first group with room for all its
    // members. With capacity 4, a team of 3 goes into group 0 and a team of 2 into group 1,
    // because 3 + 2 exceeds 4.
    for (const auto& [team, teamMembers] : lobbyTeams)
    {
        for (Wobbly::CompetitionPlayers& group : CompetitionPlayers)
        {
            if (static_cast<size_t>(group.Count()) + teamMembers.size() <= capacity)
            {
                group.AddRange(teamMembers);
                break;
            }
        }
    }
    // Singles fill the gaps before bots do. In the example above one single completes group 0 and
    // the next two complete group 1. next carries on from group to group, so nobody is added
    // twice.
    for (const std::vector<std::shared_ptr<PlayerWrapper>>* rest : {&singles, &bots})
    {
        size_t next = 0;
        for (Wobbly::CompetitionPlayers& group : CompetitionPlayers)
        {
            while (static_cast<size_t>(group.Count()) < capacity && next < rest->size())
                group.Add((*rest)[next++]);
        }
    }
    for (size_t i = 0; i < CompetitionPlayers.size(); ++i)
    {
        // The team id is the group's index, counted from 0; -1 stays the mark for no team.
        CompetitionPlayers[i].SetBattleTeamId(static_cast<int32_t>(i));
        CompetitionPlayers[i].SetTeamName();
    }
}

void PlayerManager::UnGroupCompetitionPlayers()
{
    for (Wobbly::CompetitionPlayers& group : CompetitionPlayers)
    {
        for (const std::shared_ptr<PlayerWrapper>& member : group.Players)
        {
            PlayerBase* character = member->InnerPlayer();
            // A player who left, or whose character is gone, has nothing to reset. The groups
            // themselves are kept.
            if (member->State() == PlayerState::Disconnect || character == nullptr)
                continue;
            character->SetGroupId(-1);
            character->SetBattleTeamId(-1);
        }
    }
}

bool PlayerManager::HasPlayerByUid(uint64_t uid) const
{
    return FindByUid(uid) != nullptr;
}

bool PlayerManager::HasPlayingPlayerByUid(uint64_t uid) const
{
    const Entry* entry = FindByUid(uid);
    return entry != nullptr && IsPlaying(*entry->wrapper);
}

bool PlayerManager::HasPlayingPlayerByNr(int32_t nr) const
{
    const Entry* entry = FindByNr(nr);
    return entry != nullptr && IsPlaying(*entry->wrapper);
}

std::shared_ptr<PlayerWrapper> PlayerManager::GetPlayerByUid(uint64_t uid) const
{
    const Entry* entry = FindByUid(uid);
    return entry ? entry->wrapper : nullptr;
}

// The out parameter is overwritten on a miss too, with null.
bool PlayerManager::TryGetWrapperByUid(uint64_t uid, std::shared_ptr<PlayerWrapper>& wrapper) const
{
    wrapper = GetPlayerByUid(uid);
    return wrapper != nullptr;
}

PlayerBase* PlayerManager::CharacterIn(int32_t nr, bool finishedToo) const
{
    const Entry* entry = FindByNr(nr);
    if (entry == nullptr)
        return nullptr;
    // A known number with the wrong state gives null just like an unknown number. Even a wanted
    // state can give null when the wrapper has no character.
    const bool wanted = finishedToo ? IsPlayingOrFinished(*entry->wrapper) : IsPlaying(*entry->wrapper);
    return wanted ? entry->wrapper->InnerPlayer() : nullptr;
}

PlayerBase* PlayerManager::GetPlayingPlayer(int32_t nr) const
{
    return CharacterIn(nr, false);
}

PlayerBase* PlayerManager::GetPlayingOrFinishPlayer(int32_t nr) const
{
    return CharacterIn(nr, true);
}

bool PlayerManager::TryGetPlayingPlayer(int32_t nr, PlayerBase*& player) const
{
    player = GetPlayingPlayer(nr);
    return player != nullptr;
}

std::vector<std::pair<int32_t, PlayerBase*>> PlayerManager::NrPlayingPlayerDict() const
{
    std::vector<std::pair<int32_t, PlayerBase*>> out;
    for (const Entry& entry : _entries)
    {
        if (IsPlaying(*entry.wrapper) && entry.wrapper->InnerPlayer() != nullptr)
            out.emplace_back(entry.nr, entry.wrapper->InnerPlayer());
    }
    return out;
}

std::vector<std::pair<uint64_t, PlayerBase*>> PlayerManager::UidPlayingPlayerDict() const
{
    std::vector<std::pair<uint64_t, PlayerBase*>> out;
    for (const Entry& entry : _entries)
    {
        if (IsPlaying(*entry.wrapper) && entry.wrapper->InnerPlayer() != nullptr)
            out.emplace_back(entry.uid, entry.wrapper->InnerPlayer());
    }
    return out;
}

// Takes entries in any state, and unlike the Playing variants also those without a character, so
// the pointers may be null.
std::vector<std::pair<uint64_t, PlayerBase*>> PlayerManager::UidPlayerDict() const
{
    std::vector<std::pair<uint64_t, PlayerBase*>> out;
    out.reserve(_entries.size());
    for (const Entry& entry : _entries)
        out.emplace_back(entry.uid, entry.wrapper->InnerPlayer());
    return out;
}

// Refills one shared buffer and returns a reference to it. A second call changes the list an
// earlier caller still holds, so do not call it while iterating over the result.
const std::vector<PlayerBase*>& PlayerManager::PlayingPlayerList()
{
    _playingPlayers.clear();
    for (const Entry& entry : _entries)
    {
        if (IsPlaying(*entry.wrapper) && entry.wrapper->InnerPlayer() != nullptr)
            _playingPlayers.push_back(entry.wrapper->InnerPlayer());
    }
    return _playingPlayers;
}

std::vector<std::shared_ptr<PlayerBasicInfo>> PlayerManager::PlayerInfosInScene() const
{
    std::vector<std::shared_ptr<PlayerBasicInfo>> out;
    for (const Entry& entry : _entries)
    {
        if (IsPlayingOrFinished(*entry.wrapper))
            out.push_back(entry.wrapper->BasicInfo());
    }
    return out;
}

std::vector<std::shared_ptr<PlayerWrapper>> PlayerManager::GetAllPlayerWrapperThroughUidPlayerDict() const
{
    std::vector<std::shared_ptr<PlayerWrapper>> out;
    out.reserve(_entries.size());
    for (const Entry& entry : _entries)
        out.push_back(entry.wrapper);
    return out;
}

PlayerBase* PlayerManager::FindOneAiPlayer() const
{
    if (_aiCount <= 0)
        return nullptr;
    // Takes the first bot in join order that has a character, whatever its state.
    for (const Entry& entry : _entries)
    {
        if (entry.wrapper->IsAI() && entry.wrapper->InnerPlayer() != nullptr)
            return entry.wrapper->InnerPlayer();
    }
    return nullptr;
}

std::vector<std::shared_ptr<PlayerBasicInfo>> PlayerManager::GetTeamMatesByLobbyTeamId(uint64_t lobbyTeamId,
                                                                                       uint64_t uid) const
{
    std::vector<std::shared_ptr<PlayerBasicInfo>> out;
    for (const Entry& entry : _entries)
    {
        const std::shared_ptr<PlayerBasicInfo>& profile = entry.wrapper->BasicInfo();
        // Leaves out the asking uid. Since 0 means no lobby team, asking for 0 returns the others
        // without a team.
        if (profile && profile->LobbyTeamId == lobbyTeamId && profile->UID != uid)
            out.push_back(profile);
    }
    return out;
}

std::vector<std::shared_ptr<PlayerBasicInfo>>
PlayerManager::GetTeamMatesByBattleGroupId(int32_t groupId) const
{
    std::vector<std::shared_ptr<PlayerBasicInfo>> out;
    for (const Entry& entry : _entries)
    {
        const std::shared_ptr<PlayerBasicInfo>& profile = entry.wrapper->BasicInfo();
        // Unlike the lobby variant this includes the asking player. Id -1 matches profiles that
        // have no group yet.
        if (profile && profile->BattleGroupId == groupId)
            out.push_back(profile);
    }
    return out;
}

std::optional<PlayerManager::TeamMates>
PlayerManager::GetTeamMatesByBattleGroupIdThroughCache(int32_t groupId) const
{
    for (const Wobbly::CompetitionPlayers& group : CompetitionPlayers)
    {
        // One member with the wanted id is enough to choose the group. The profile check matters
        // for -1, which a wrapper without a profile also reports.
        const bool member =
            std::any_of(group.Players.begin(), group.Players.end(),
                        [groupId](const std::shared_ptr<PlayerWrapper>& wrapper)
                        { return wrapper->BasicInfo() && wrapper->BattleGroupId() == groupId; });
        if (!member)
            continue;
        TeamMates mates;
        // Takes the whole group, without comparing each member's own id again.
        for (const std::shared_ptr<PlayerWrapper>& wrapper : group.Players)
        {
            if (wrapper->BasicInfo())
                mates.profiles.push_back(wrapper->BasicInfo());
        }
        mates.teamName = group.TeamData.TeamName.value_or(std::string());
        return mates;
    }
    return std::nullopt;
}

std::unique_ptr<IBattleGroup> PlayerManager::GetBattleGroup(GroupType groupType)
{
    const AppConfig* config = AppConfig::Instance();
    // Without a configuration the battle group gets an empty list of score tables.
    return GetBattleGroup(groupType, config ? config->Config().competitionConfig.ScoreConfig
                                            : std::vector<Framework::Controller::ScoreConfig>());
}

std::unique_ptr<IBattleGroup>
PlayerManager::GetBattleGroup(GroupType groupType,
                              std::vector<Framework::Controller::ScoreConfig> scoreTables)
{
    switch (groupType)
    {
    case GroupType::Four:
        return std::make_unique<FourGroup>(CompetitionPlayers, std::move(scoreTables));
    case GroupType::Binary:
        return std::make_unique<BinaryGroup>(CompetitionPlayers, std::move(scoreTables));
    case GroupType::UnBalance:
        return std::make_unique<UnBalanceGroup>(CompetitionPlayers, std::move(scoreTables));
    // ErrorType leaves the switch and ends, like a value without a case, in DefaultGroup, so
    // callers get an object and not null.
    case GroupType::ErrorType:
        break;
    }
    return std::make_unique<DefaultGroup>(CompetitionPlayers, std::move(scoreTables));
}

} // namespace Wobbly
