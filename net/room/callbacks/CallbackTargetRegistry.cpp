#include "net/room/callbacks/CallbackTargetRegistry.h"

#include <algorithm>

#include "net/room/protocol/CustomEvent.h"

namespace Corvid::Network
{

namespace CallbackNotification
{
void ApplyTargetChanges(CallbackTargetRegistry& client)
{
    client.UpdateCallbackTargets();
}

bool IsRemovalPending(const CallbackTargetRegistry& client, const void* target)
{
    return client.IsRemovalPending(target);
}

void Enter(CallbackTargetRegistry& client)
{
    ++client._notifying;
}

void Leave(CallbackTargetRegistry& client)
{
    --client._notifying;
}
} // namespace CallbackNotification

CallbackTargetRegistry::CallbackTargetRegistry()
    : MatchMakingCallbackTargets(*this), InRoomCallbackTargets(*this), LobbyCallbackTargets(*this),
      ConnectionCallbackTargets(*this), MonitorCallbacksTargets(*this)
{
}

void CallbackTargetRegistry::Enqueue(const CallbackTargetChange& change)
{
    if (change.Target)
    {
        callbackTargetChanges.push_back(change);
    }
}

bool CallbackTargetRegistry::IsRemovalPending(const void* target) const
{
    for (auto it = callbackTargetChanges.rbegin(); it != callbackTargetChanges.rend(); ++it)
    {
        if (it->Target == target)
        {
            return !it->AddTarget;
        }
    }
    return false;
}

std::vector<const void*> CallbackTargetRegistry::TargetsIncludingPending() const
{
    std::vector<const void*> targets(callbackTargets.begin(), callbackTargets.end());
    for (const CallbackTargetChange& change : callbackTargetChanges)
    {
        const bool listed = std::find(targets.begin(), targets.end(), change.Target) != targets.end();
        if (change.AddTarget && !listed)
        {
            targets.push_back(change.Target);
        }
        else if (!change.AddTarget && listed)
        {
            std::erase(targets, change.Target);
        }
    }
    return targets;
}

void CallbackTargetRegistry::UpdateCallbackTargets()
{
    if (_notifying > 0)
    {
        return;
    }
    while (!callbackTargetChanges.empty())
    {
        const CallbackTargetChange change = callbackTargetChanges.front();
        callbackTargetChanges.pop_front();
        Apply(change);
    }
}

void CallbackTargetRegistry::Apply(const CallbackTargetChange& change)
{
    const void* target = change.Target;
    if (change.AddTarget == IsRegistered(target))
    {
        return;
    }
    if (change.AddTarget)
    {
        callbackTargets.insert(target);
        if (change.matchmaking)
            MatchMakingCallbackTargets.Add(target, change.matchmaking);
        if (change.inRoom)
            InRoomCallbackTargets.Add(target, change.inRoom);
        if (change.lobby)
            LobbyCallbackTargets.Add(target, change.lobby);
        if (change.connection)
            ConnectionCallbackTargets.Add(target, change.connection);
        if (change.monitor)
            MonitorCallbacksTargets.Add(target, change.monitor);
        if (change.customEvent)
        {
            IOnCustomEventCallback* receiver = change.customEvent;
            AddCustomEventHandler(target, [receiver](const CustomEvent& e) { receiver->OnEvent(e); });
        }
        return;
    }
    callbackTargets.erase(target);
    MatchMakingCallbackTargets.Remove(target);
    InRoomCallbackTargets.Remove(target);
    LobbyCallbackTargets.Remove(target);
    ConnectionCallbackTargets.Remove(target);
    MonitorCallbacksTargets.Remove(target);
    if (change.customEvent || change.removeCustomEventHandler)
    {
        RemoveCustomEventHandler(target);
    }
}

void CallbackTargetRegistry::AddCustomEventHandler(const void* owner, CustomEventHandler handler)
{
    CustomEventReceived.emplace_back(owner, std::move(handler));
}

void CallbackTargetRegistry::RemoveCustomEventHandler(const void* owner)
{
    for (auto it = CustomEventReceived.begin(); it != CustomEventReceived.end(); ++it)
    {
        if (it->first == owner)
        {
            CustomEventReceived.erase(it);
            return;
        }
    }
}

void CallbackTargetRegistry::RaiseCustomEvent(const CustomEvent& customEvent)
{
    CallbackNotification::Enter(*this);
    struct Guard
    {
        CallbackTargetRegistry& r;
        ~Guard() { CallbackNotification::Leave(r); }
    } guard{*this};
    for (std::size_t i = 0; i < CustomEventReceived.size(); ++i)
    {
        CustomEventReceived[i].second(customEvent);
    }
}

} // namespace Corvid::Network
