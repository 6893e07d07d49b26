#include "net/room/server/room/GroupManager.h"

#include <algorithm>

#include "net/room/server/room/Actor.h"

namespace Corvid::Network::Server
{

bool ActorGroup::Contains(const Actor* actor) const
{
    return std::find(_members.begin(), _members.end(), actor) != _members.end();
}

void ActorGroup::AddMember(Actor* actor)
{
    if (!Contains(actor))
    {
        _members.push_back(actor);
    }
}

void ActorGroup::RemoveMember(const Actor* actor)
{
    auto it = std::find(_members.begin(), _members.end(), actor);
    if (it != _members.end())
    {
        _members.erase(it);
    }
}

ActorGroup& GroupManager::GetActorGroup(std::uint8_t groupId)
{
    auto& slot = actorGroups[groupId];
    if (!slot)
    {
        slot = std::make_unique<ActorGroup>(groupId);
    }
    return *slot;
}

void GroupManager::AddActorToGroup(std::uint8_t groupId, Actor& actor)
{
    ActorGroup& group = GetActorGroup(groupId);
    if (!group.Contains(&actor))
    {
        group.AddMember(&actor);
        actor.AddGroup(group);
    }
}

void GroupManager::AddToAllGroups(Actor& actor)
{
    for (auto& [id, group] : actorGroups)
    {
        if (!group->Contains(&actor))
        {
            group->AddMember(&actor);
            actor.AddGroup(*group);
        }
    }
}

} // namespace Corvid::Network::Server
