#pragma once

#include <deque>
#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "net/room/callbacks/CallbackTargetChange.h"
#include "net/room/callbacks/ConnectionCallbacksContainer.h"
#include "net/room/callbacks/InRoomCallbacksContainer.h"
#include "net/room/callbacks/LobbyCallbacksContainer.h"
#include "net/room/callbacks/MatchMakingCallbacksContainer.h"
#include "net/room/monitor/MonitorCallbacksContainer.h"

namespace Corvid::Network
{

class CustomEvent;

// The room client's callback targets: the queue of registration changes, the registered set, the
// five containers and the custom-event handlers. Registration is deferred: a change is applied just
// before the next notification, and never while a notification is running, so a target may add or
// remove targets (itself included) from inside a callback. Main thread only.
class CallbackTargetRegistry
{
public:
    using CustomEventHandler = std::function<void(const CustomEvent&)>;

    CallbackTargetRegistry();
    CallbackTargetRegistry(const CallbackTargetRegistry&) = delete;
    CallbackTargetRegistry& operator=(const CallbackTargetRegistry&) = delete;

    // Queue a change and return; the target must stay alive until its removal has been applied.
    template <class T> void AddCallbackTarget(T* target) { Enqueue(CallbackTargetChange::For(target, true)); }
    template <class T> void RemoveCallbackTarget(T* target)
    {
        Enqueue(CallbackTargetChange::For(target, false));
    }
    void Enqueue(const CallbackTargetChange& change);

    // Applies the queued changes in order; does nothing while a notification is running.
    void UpdateCallbackTargets();

    bool IsRegistered(const void* target) const { return callbackTargets.count(target) != 0; }
    // The last queued change of the target removes it.
    bool IsRemovalPending(const void* target) const;
    std::size_t PendingChanges() const { return callbackTargetChanges.size(); }
    // The registered targets as they will be once the queued changes are applied.
    std::vector<const void*> TargetsIncludingPending() const;

    // Handlers added directly (not as a callback target) are keyed by their owner.
    void AddCustomEventHandler(const void* owner, CustomEventHandler handler);
    void RemoveCustomEventHandler(const void* owner);
    bool HasCustomEventHandlers() const { return !CustomEventReceived.empty(); }
    // Calls every handler in registration order; the caller applies the queued changes first.
    void RaiseCustomEvent(const CustomEvent& customEvent);

    MatchMakingCallbacksContainer MatchMakingCallbackTargets;
    InRoomCallbacksContainer InRoomCallbackTargets;
    LobbyCallbacksContainer LobbyCallbackTargets;
    ConnectionCallbacksContainer ConnectionCallbackTargets;
    MonitorCallbacksContainer MonitorCallbacksTargets;

private:
    friend void CallbackNotification::Enter(CallbackTargetRegistry&);
    friend void CallbackNotification::Leave(CallbackTargetRegistry&);

    void Apply(const CallbackTargetChange& change);

    std::deque<CallbackTargetChange> callbackTargetChanges;
    std::unordered_set<const void*> callbackTargets;
    std::vector<std::pair<const void*, CustomEventHandler>> CustomEventReceived;
    int _notifying = 0;
};

} // namespace Corvid::Network
