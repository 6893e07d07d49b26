#include "net/objects/adaptor/CorvidTeamsManager.h"

#include "engine/scene/SceneObject.h"
#include "framework/log/LogUtils.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/room/model/Player.h"
#include "net/room/model/Room.h"

#include <algorithm>

namespace Corvid::Network
{

using FrameWork::LogUtils;

TeamEvent CorvidTeamsManager::PlayerJoinedTeam;
TeamEvent CorvidTeamsManager::PlayerLeftTeam;
CorvidTeamsManager* CorvidTeamsManager::instance = nullptr;

namespace
{

std::string PlayerText(const Player* player)
{
    if (player == nullptr)
    {
        return "none";
    }
    std::string text = "#";
    text += std::to_string(player->ActorNumber());
    text += " '";
    text += player->NickName();
    text += '\'';
    return text;
}

const Value* TeamProperty(const Utilities::Hashtable& properties)
{
    return properties.Find(Value(CorvidTeamsManager::TeamPlayerProp));
}

} // namespace

std::string CorvidTeam::ToString() const
{
    return Name + " [" + std::to_string(Code) + "]";
}

int TeamEvent::Add(Listener listener)
{
    _listeners.emplace_back(_nextId, std::move(listener));
    return _nextId++;
}

void TeamEvent::Remove(int id)
{
    std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
}

void TeamEvent::Invoke(Player* player, const CorvidTeam& team) const
{
    const auto listeners = _listeners; // a listener may remove itself
    for (const auto& [id, listener] : listeners)
    {
        if (listener)
        {
            listener(player, team);
        }
    }
}

CorvidTeamsManager* CorvidTeamsManager::Instance()
{
    if (instance != nullptr)
    {
        return instance;
    }
    CorvidTeamsManager* found = Engine::Object::FindObjectOfType<CorvidTeamsManager>(true);
    if (found == nullptr)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create(TypeName);
        found = object->AddComponent<CorvidTeamsManager>();
    }
    instance = found;
    found->UpdateTeams();
    return found;
}

void CorvidTeamsManager::OnCreated()
{
    if (instance != nullptr && instance != this)
    {
        Engine::Object::Destroy(this);
        return;
    }
    UpdateTeams();
    instance = this;
}

void CorvidTeamsManager::OnDeactivated()
{
    NetworkViewBehaviourCallbacks::OnDeactivated();
    ClearSets();
}

// A runtime torn down frees its objects without their destroy hooks.
CorvidTeamsManager::~CorvidTeamsManager()
{
    if (instance == this)
        instance = nullptr;
}

void CorvidTeamsManager::OnDestroyed()
{
    if (instance == this)
    {
        instance = nullptr;
    }
}

void CorvidTeamsManager::UpdateTeams()
{
    teamsByCode.clear();
    teamsByName.clear();
    playersPerTeam.clear();
    for (const CorvidTeam& team : teamsList)
    {
        teamsByCode[team.Code] = team;
        teamsByName[team.Name] = team;
        playersPerTeam[team.Code].clear();
    }
}

void CorvidTeamsManager::ClearSets()
{
    for (auto& [code, members] : playersPerTeam)
    {
        members.clear();
    }
}

const Room* CorvidTeamsManager::RoomOf(const Player* player) const
{
    if (player != nullptr && player->RoomReference != nullptr)
    {
        return player->RoomReference;
    }
    return CorvidNetwork::CurrentRoom();
}

void CorvidTeamsManager::RefillTeams(const Room* room)
{
    ClearSets();
    if (room == nullptr)
    {
        return;
    }
    for (const auto& [actorNr, player] : room->Players())
    {
        const std::optional<CorvidTeam> team = CorvidTeamExtensions::GetCorvidTeam(*player);
        if (team)
        {
            playersPerTeam[team->Code].push_back(player.get());
        }
    }
}

std::optional<std::uint8_t> CorvidTeamsManager::SetHolding(const Player* player) const
{
    for (const auto& [code, members] : playersPerTeam)
    {
        if (std::find(members.begin(), members.end(), player) != members.end())
        {
            return code;
        }
    }
    return std::nullopt;
}

void CorvidTeamsManager::OnJoinedRoom()
{
    RefillTeams(CorvidNetwork::CurrentRoom());
}

void CorvidTeamsManager::OnLeftRoom()
{
    ClearSets();
}

void CorvidTeamsManager::OnPlayerPropertiesUpdate(Player* player,
                                                  const Utilities::Hashtable& changedProperties)
{
    const Value* value = player != nullptr ? TeamProperty(changedProperties) : nullptr;
    if (value == nullptr)
    {
        return;
    }
    const auto leaveCurrent = [&](std::optional<std::uint8_t> except)
    {
        for (auto& [code, members] : playersPerTeam)
        {
            if (except && code == *except)
            {
                continue;
            }
            const auto it = std::find(members.begin(), members.end(), player);
            if (it != members.end())
            {
                members.erase(it);
                PlayerLeftTeam.Invoke(player, teamsByCode[code]);
                return;
            }
        }
    };
    if (value->IsNull())
    {
        leaveCurrent(std::nullopt);
        return;
    }
    const std::uint8_t* code = value->Get<std::uint8_t>();
    if (code == nullptr)
    {
        LogUtils::Error(
            "Unexpected: custom property key {0} should have of type byte, instead we got {1} of type "
            "{2}. Player: {3}",
            TeamPlayerProp, Utilities::ValueToString(*value), KindName(value->Kind()), PlayerText(player));
        return;
    }
    const auto team = teamsByCode.find(*code);
    if (team == teamsByCode.end())
    {
        // A code that names no configured team counts as no team.
        LogUtils::Warning("Player {0} set the unknown team code {1}; it is in no team now",
                          PlayerText(player), static_cast<int>(*code));
        leaveCurrent(std::nullopt);
        return;
    }
    leaveCurrent(*code);
    Members& members = playersPerTeam[*code];
    if (std::find(members.begin(), members.end(), player) != members.end())
    {
        LogUtils::Warning(
            "Unexpected situation while setting team {0} for player {1}, updating teams for all",
            team->second.ToString(), PlayerText(player));
        RefillTeams(RoomOf(player));
    }
    else
    {
        members.push_back(player);
    }
    PlayerJoinedTeam.Invoke(player, team->second);
}

void CorvidTeamsManager::OnPlayerEnteredRoom(Player* player)
{
    if (player == nullptr)
    {
        return;
    }
    const std::optional<CorvidTeam> team = CorvidTeamExtensions::GetCorvidTeam(*player);
    if (!team)
    {
        return;
    }
    Members& target = playersPerTeam[team->Code];
    if (std::find(target.begin(), target.end(), player) != target.end())
    {
        return;
    }
    if (const std::optional<std::uint8_t> held = SetHolding(player))
    {
        Members& old = playersPerTeam[*held];
        old.erase(std::find(old.begin(), old.end(), player));
    }
    target.push_back(player);
}

void CorvidTeamsManager::OnPlayerLeftRoom(Player* player)
{
    if (player == nullptr || player->IsInactive())
    {
        return;
    }
    const std::optional<CorvidTeam> team = CorvidTeamExtensions::GetCorvidTeam(*player);
    if (team)
    {
        Members& members = playersPerTeam[team->Code];
        const auto it = std::find(members.begin(), members.end(), player);
        if (it == members.end())
        {
            LogUtils::Warning(
                "Unexpected situation while removing player {0} who left from team {1}, updating teams "
                "for all",
                PlayerText(player), team->ToString());
            RefillTeams(RoomOf(player));
        }
        else
        {
            members.erase(it);
        }
    }
    // Whatever it held, a player who left is in no set any more.
    for (auto& [code, members] : playersPerTeam)
    {
        std::erase(members, player);
    }
}

const CorvidTeam* CorvidTeamsManager::TryGetTeamByCode(std::uint8_t code) const
{
    const auto it = teamsByCode.find(code);
    return it != teamsByCode.end() ? &it->second : nullptr;
}

const CorvidTeam* CorvidTeamsManager::TryGetTeamByName(const std::string& teamName) const
{
    const auto it = teamsByName.find(teamName);
    return it != teamsByName.end() ? &it->second : nullptr;
}

bool CorvidTeamsManager::TryGetTeamMembers(std::uint8_t code, std::vector<Player*>& members) const
{
    members.clear();
    const auto it = playersPerTeam.find(code);
    if (it == playersPerTeam.end())
    {
        return false;
    }
    members = it->second;
    return true;
}

bool CorvidTeamsManager::TryGetTeamMembers(const std::string& teamName, std::vector<Player*>& members) const
{
    const CorvidTeam* team = TryGetTeamByName(teamName);
    if (team == nullptr)
    {
        members.clear();
        return false;
    }
    return TryGetTeamMembers(team->Code, members);
}

bool CorvidTeamsManager::TryGetTeamMembers(const CorvidTeam* team, std::vector<Player*>& members) const
{
    if (team == nullptr)
    {
        members.clear();
        return false;
    }
    return TryGetTeamMembers(team->Code, members);
}

bool CorvidTeamsManager::TryGetTeamMatesOfPlayer(Player* player, std::vector<Player*>& teamMates)
{
    teamMates.clear();
    if (player == nullptr)
    {
        return false;
    }
    const std::optional<CorvidTeam> team = CorvidTeamExtensions::GetCorvidTeam(*player);
    if (!team)
    {
        return false;
    }
    auto it = playersPerTeam.find(team->Code);
    if (it == playersPerTeam.end())
    {
        return false;
    }
    if (std::find(it->second.begin(), it->second.end(), player) == it->second.end())
    {
        LogUtils::Warning(
            "Unexpected situation while getting team mates of player {0} who is joined to team {1}, "
            "updating teams for all",
            PlayerText(player), team->ToString());
        RefillTeams(RoomOf(player));
        it = playersPerTeam.find(team->Code);
    }
    for (Player* member : it->second)
    {
        if (member != player)
        {
            teamMates.push_back(member);
        }
    }
    return true;
}

int CorvidTeamsManager::GetTeamMembersCount(std::uint8_t code) const
{
    const auto it = playersPerTeam.find(code);
    return it != playersPerTeam.end() ? static_cast<int>(it->second.size()) : 0;
}

int CorvidTeamsManager::GetTeamMembersCount(const std::string& teamName) const
{
    const CorvidTeam* team = TryGetTeamByName(teamName);
    return team != nullptr ? GetTeamMembersCount(team->Code) : 0;
}

int CorvidTeamsManager::GetTeamMembersCount(const CorvidTeam* team) const
{
    return team != nullptr ? GetTeamMembersCount(team->Code) : 0;
}

// --- extensions ---

std::optional<CorvidTeam> CorvidTeamExtensions::GetCorvidTeam(const Player& player)
{
    const Value* value = TeamProperty(player.CustomProperties());
    const std::uint8_t* code = value != nullptr ? value->Get<std::uint8_t>() : nullptr;
    if (code == nullptr)
    {
        return std::nullopt;
    }
    const CorvidTeam* team = CorvidTeamsManager::Instance()->TryGetTeamByCode(*code);
    return team != nullptr ? std::optional<CorvidTeam>(*team) : std::nullopt;
}

bool CorvidTeamExtensions::JoinTeam(Player& player, const CorvidTeam* team)
{
    if (team == nullptr)
    {
        LogUtils::Warning("JoinTeam failed: CorvidTeam provided is null");
        return false;
    }
    if (const std::optional<CorvidTeam> current = GetCorvidTeam(player))
    {
        LogUtils::Warning(
            "JoinTeam failed: player ({0}) is already joined to a team ({1}), call SwitchTeam instead",
            PlayerText(&player), current->ToString());
        return false;
    }
    Utilities::Hashtable properties;
    properties.Set(Value(CorvidTeamsManager::TeamPlayerProp), Value(team->Code));
    return player.SetCustomProperties(properties);
}

bool CorvidTeamExtensions::JoinTeam(Player& player, std::uint8_t teamCode)
{
    const CorvidTeam* team = CorvidTeamsManager::Instance()->TryGetTeamByCode(teamCode);
    return team != nullptr && JoinTeam(player, team);
}

bool CorvidTeamExtensions::JoinTeam(Player& player, const std::string& teamName)
{
    const CorvidTeam* team = CorvidTeamsManager::Instance()->TryGetTeamByName(teamName);
    return team != nullptr && JoinTeam(player, team);
}

bool CorvidTeamExtensions::SwitchTeam(Player& player, const CorvidTeam* team)
{
    if (team == nullptr)
    {
        LogUtils::Warning("SwitchTeam failed: CorvidTeam provided is null");
        return false;
    }
    const std::optional<CorvidTeam> current = GetCorvidTeam(player);
    if (!current)
    {
        LogUtils::Warning("SwitchTeam failed: player ({0}) was not joined to any team, call JoinTeam instead",
                          PlayerText(&player));
        return false;
    }
    if (current->Code == team->Code)
    {
        LogUtils::Warning("SwitchTeam failed: player ({0}) is already joined to the same team {1}",
                          PlayerText(&player), team->ToString());
        return false;
    }
    Utilities::Hashtable properties;
    properties.Set(Value(CorvidTeamsManager::TeamPlayerProp), Value(team->Code));
    Utilities::Hashtable expected;
    expected.Set(Value(CorvidTeamsManager::TeamPlayerProp), Value(current->Code));
    return player.SetCustomProperties(properties, &expected);
}

bool CorvidTeamExtensions::SwitchTeam(Player& player, std::uint8_t teamCode)
{
    const CorvidTeam* team = CorvidTeamsManager::Instance()->TryGetTeamByCode(teamCode);
    return team != nullptr && SwitchTeam(player, team);
}

bool CorvidTeamExtensions::SwitchTeam(Player& player, const std::string& teamName)
{
    const CorvidTeam* team = CorvidTeamsManager::Instance()->TryGetTeamByName(teamName);
    return team != nullptr && SwitchTeam(player, team);
}

bool CorvidTeamExtensions::LeaveCurrentTeam(Player& player)
{
    const std::optional<CorvidTeam> current = GetCorvidTeam(player);
    if (!current)
    {
        LogUtils::Warning("LeaveCurrentTeam failed: player ({0}) was not joined to any team",
                          PlayerText(&player));
        return false;
    }
    Utilities::Hashtable properties;
    properties.Set(Value(CorvidTeamsManager::TeamPlayerProp), Value());
    Utilities::Hashtable expected;
    expected.Set(Value(CorvidTeamsManager::TeamPlayerProp), Value(current->Code));
    return player.SetCustomProperties(properties, &expected);
}

bool CorvidTeamExtensions::TryGetTeamMates(Player& player, std::vector<Player*>& teamMates)
{
    return CorvidTeamsManager::Instance()->TryGetTeamMatesOfPlayer(&player, teamMates);
}

} // namespace Corvid::Network
