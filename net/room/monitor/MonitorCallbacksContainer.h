#pragma once

#include "net/room/callbacks/CallbackContainer.h"
#include "net/room/monitor/IMonitorCallbacks.h"

namespace Corvid::Network
{

// Listeners enter and leave through the room client's callback-target registration.
class MonitorCallbacksContainer final : public CallbackContainer<IMonitorCallbacks>, public IMonitorCallbacks
{
public:
    using CallbackContainer::CallbackContainer;

    void OnMonitorMessageIn(const MonitorMessageInfo& info) override;
    void OnMonitorMessageOut(const MonitorMessageInfo& info) override;
};

} // namespace Corvid::Network
