#pragma once

#include <type_traits>

#include "net/room/callbacks/IConnectionCallbacks.h"
#include "net/room/callbacks/IInRoomCallbacks.h"
#include "net/room/callbacks/ILobbyCallbacks.h"
#include "net/room/callbacks/IMatchmakingCallbacks.h"
#include "net/room/callbacks/IOnCustomEventCallback.h"
#include "net/room/monitor/IMonitorCallbacks.h"

namespace Corvid::Network
{

// A queued registration request. The interfaces the target implements are found when the request
// is made; the target is identified by its complete object, whichever interface it came through.
struct CallbackTargetChange
{
    const void* Target = nullptr;
    bool AddTarget = true;
    IMatchmakingCallbacks* matchmaking = nullptr;
    IInRoomCallbacks* inRoom = nullptr;
    ILobbyCallbacks* lobby = nullptr;
    IConnectionCallbacks* connection = nullptr;
    IMonitorCallbacks* monitor = nullptr;
    IOnCustomEventCallback* customEvent = nullptr;
    // A removal known only by the target's address: it also drops a custom-event handler it added.
    bool removeCustomEventHandler = false;

    template <class T> static CallbackTargetChange For(T* target, bool addTarget)
    {
        static_assert(std::is_polymorphic_v<T>,
                      "a callback target implements at least one callback interface");
        CallbackTargetChange change;
        change.Target = dynamic_cast<const void*>(target);
        change.AddTarget = addTarget;
        change.matchmaking = dynamic_cast<IMatchmakingCallbacks*>(target);
        change.inRoom = dynamic_cast<IInRoomCallbacks*>(target);
        change.lobby = dynamic_cast<ILobbyCallbacks*>(target);
        change.connection = dynamic_cast<IConnectionCallbacks*>(target);
        change.monitor = dynamic_cast<IMonitorCallbacks*>(target);
        change.customEvent = dynamic_cast<IOnCustomEventCallback*>(target);
        return change;
    }
};

} // namespace Corvid::Network
