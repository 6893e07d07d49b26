#pragma once

#include "net/room/monitor/MonitorMessageInfo.h"

namespace Corvid::Network
{

class IMonitorCallbacks
{
public:
    virtual ~IMonitorCallbacks() = default;
    virtual void OnMonitorMessageIn(const MonitorMessageInfo& info) = 0;
    virtual void OnMonitorMessageOut(const MonitorMessageInfo& info) = 0;
};

} // namespace Corvid::Network
