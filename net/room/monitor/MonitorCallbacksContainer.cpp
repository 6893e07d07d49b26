#include "net/room/monitor/MonitorCallbacksContainer.h"

namespace Corvid::Network
{

void MonitorCallbacksContainer::OnMonitorMessageIn(const MonitorMessageInfo& info)
{
    Notify([&info](IMonitorCallbacks& t) { t.OnMonitorMessageIn(info); });
}

void MonitorCallbacksContainer::OnMonitorMessageOut(const MonitorMessageInfo& info)
{
    Notify([&info](IMonitorCallbacks& t) { t.OnMonitorMessageOut(info); });
}

} // namespace Corvid::Network
