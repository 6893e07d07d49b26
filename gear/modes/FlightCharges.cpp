/*
 * Reaches the flight charges through a runtime cast of the current flow.
 */
#include "gear/modes/FlightCharges.h"

#include "match/CorvidGameFlowManager.h"

namespace Wobbly
{

IFlightCharges* IFlightCharges::Current()
{
    return dynamic_cast<IFlightCharges*>(CorvidGameFlowManager::instance);
}

} // namespace Wobbly
