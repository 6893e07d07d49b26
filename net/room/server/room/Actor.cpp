#include "net/room/server/room/Actor.h"

#include <algorithm>

#include "net/room/server/room/GroupManager.h"

namespace Corvid::Network::Server
{

void Actor::AddGroup(ActorGroup& group)
{
    if (std::find(groups.begin(), groups.end(), &group) == groups.end())
    {
        groups.push_back(&group);
    }
}

void Actor::RemoveGroup(std::uint8_t groupId)
{
    auto it = std::find_if(groups.begin(), groups.end(),
                           [groupId](const ActorGroup* g) { return g->GroupId == groupId; });
    if (it != groups.end())
    {
        (*it)->RemoveMember(this);
        groups.erase(it);
    }
}

void Actor::RemoveGroups(const std::optional<std::vector<std::uint8_t>>& groupIds)
{
    if (!groupIds)
    {
        return;
    }
    if (groupIds->empty())
    {
        RemoveAllGroups();
        return;
    }
    for (const std::uint8_t id : *groupIds)
    {
        RemoveGroup(id);
    }
}

void Actor::RemoveAllGroups()
{
    for (ActorGroup* g : groups)
    {
        g->RemoveMember(this);
    }
    groups.clear();
}

void Actor::Deactivate()
{
    for (ActorGroup* g : groups)
    {
        g->RemoveMember(this);
    }
    IsActive = false;
    Client.reset();
}

void Actor::Reactivate(std::shared_ptr<ServerClient> client)
{
    Client = std::move(client);
    IsActive = true;
    for (ActorGroup* g : groups)
    {
        g->AddMember(this);
    }
    KillInActiveActorCleanUpTimer();
}

void Actor::KillInActiveActorCleanUpTimer()
{
    if (CleanUpTimer)
    {
        CleanUpTimer->Cancel();
        CleanUpTimer.reset();
    }
}

} // namespace Corvid::Network::Server
