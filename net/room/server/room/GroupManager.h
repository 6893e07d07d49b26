#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Corvid::Network::Server
{

class Actor;

// An interest group: its members in the order they joined. It lists actors without owning them.
class ActorGroup
{
public:
    explicit ActorGroup(std::uint8_t groupId) : GroupId(groupId) {}

    const std::vector<Actor*>& Members() const { return _members; }
    bool Contains(const Actor* actor) const;
    void AddMember(Actor* actor);
    void RemoveMember(const Actor* actor);

    const std::uint8_t GroupId;

private:
    std::vector<Actor*> _members;
};

// The interest groups of a room. Groups are made on first use and never deleted.
class GroupManager
{
public:
    // The group, made empty and kept on first use.
    ActorGroup& GetActorGroup(std::uint8_t groupId);
    void AddActorToGroup(std::uint8_t groupId, Actor& actor);
    // Every group that exists; none is made.
    void AddToAllGroups(Actor& actor);
    bool HasGroup(std::uint8_t groupId) const { return actorGroups.count(groupId) != 0; }
    std::size_t Count() const { return actorGroups.size(); }

private:
    std::map<std::uint8_t, std::unique_ptr<ActorGroup>> actorGroups;
};

} // namespace Corvid::Network::Server
