#pragma once
// Named teams of room players through one player property ("_pt", the team's byte code): joining,
// switching and leaving are property requests, and every peer keeps which players are in which team
// from the room's property updates. The battle forms its teams from its roster, not from this.
#include "net/objects/adaptor/NetworkViewBehaviourCallbacks.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Corvid::Network
{

class Room;

struct CorvidTeam
{
    std::string Name;
    std::uint8_t Code = 0;

    // "{name} [{code}]".
    std::string ToString() const;
    bool operator==(const CorvidTeam&) const = default;
};

// Listeners of team changes, removable by the id Add returned.
class TeamEvent
{
public:
    using Listener = std::function<void(Player* player, const CorvidTeam& team)>;
    int Add(Listener listener);
    void Remove(int id);
    void Clear() { _listeners.clear(); }
    void Invoke(Player* player, const CorvidTeam& team) const;

private:
    std::vector<std::pair<int, Listener>> _listeners;
    int _nextId = 1;
};

class CorvidTeamsManager : public NetworkViewBehaviourCallbacks
{
public:
    static constexpr const char* TypeName = "CorvidTeamsManager";
    static constexpr const char* TeamPlayerProp = "_pt";

    static TeamEvent PlayerJoinedTeam;
    static TeamEvent PlayerLeftTeam;

    // The registered manager; else the first in the loaded scenes; else a new scene object with one.
    static CorvidTeamsManager* Instance();

    ~CorvidTeamsManager() override;

    // The configured teams; "Blue" (1) and "Red" (2) unless content sets others.
    std::vector<CorvidTeam> teamsList{{"Blue", 1}, {"Red", 2}};

    const CorvidTeam* TryGetTeamByCode(std::uint8_t code) const;
    const CorvidTeam* TryGetTeamByName(const std::string& teamName) const;
    std::vector<CorvidTeam> GetAvailableTeams() const { return teamsList; }
    // False (members empty) when no set exists for the team.
    bool TryGetTeamMembers(std::uint8_t code, std::vector<Player*>& members) const;
    bool TryGetTeamMembers(const std::string& teamName, std::vector<Player*>& members) const;
    bool TryGetTeamMembers(const CorvidTeam* team, std::vector<Player*>& members) const;
    // False for no player, a player without team or a team without set; else every other member.
    bool TryGetTeamMatesOfPlayer(Player* player, std::vector<Player*>& teamMates);
    int GetTeamMembersCount(std::uint8_t code) const;
    int GetTeamMembersCount(const std::string& teamName) const;
    int GetTeamMembersCount(const CorvidTeam* team) const;

    // Engine and room hooks.
    void OnCreated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void OnJoinedRoom() override;
    void OnLeftRoom() override;
    void OnPlayerPropertiesUpdate(Player* player, const Utilities::Hashtable& changedProperties) override;
    void OnPlayerEnteredRoom(Player* player) override;
    void OnPlayerLeftRoom(Player* player) override;

    // The tables from `teamsList` (later entries with the same code or name win), empty sets.
    void UpdateTeams();
    // Every set refilled from the room's players (none: emptied).
    void RefillTeams(const Room* room);

private:
    using Members = std::vector<Player*>;

    // The code of the first set, in code order, that holds the player; none when none does.
    std::optional<std::uint8_t> SetHolding(const Player* player) const;
    void ClearSets();
    const Room* RoomOf(const Player* player) const;

    std::map<std::uint8_t, CorvidTeam> teamsByCode;
    std::map<std::string, CorvidTeam> teamsByName;
    std::map<std::uint8_t, Members> playersPerTeam;

    static CorvidTeamsManager* instance;
};

// Team operations on a room player; each returns the property request's result, or false with a
// warning when the player's state does not allow it.
class CorvidTeamExtensions
{
public:
    // The team whose code the player's "_pt" holds; none when absent or no configured team has it.
    static std::optional<CorvidTeam> GetCorvidTeam(const Player& player);
    static bool JoinTeam(Player& player, const CorvidTeam* team);
    static bool JoinTeam(Player& player, std::uint8_t teamCode);
    static bool JoinTeam(Player& player, const std::string& teamName);
    static bool SwitchTeam(Player& player, const CorvidTeam* team);
    static bool SwitchTeam(Player& player, std::uint8_t teamCode);
    static bool SwitchTeam(Player& player, const std::string& teamName);
    static bool LeaveCurrentTeam(Player& player);
    static bool TryGetTeamMates(Player& player, std::vector<Player*>& teamMates);
};

} // namespace Corvid::Network
