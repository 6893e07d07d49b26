/*
 * Each flow is found by a dynamic_cast of the current rule object, giving null when that object
 * lacks the interface.
 */
#include "gear/modes/party/PartyLinks.h"

#include "match/CorvidGameFlowManager.h"

namespace Wobbly
{

ISnowFlow* ISnowFlow::Current()
{
    return dynamic_cast<ISnowFlow*>(CorvidGameFlowManager::instance);
}

IPearlBank* IPearlBank::Current()
{
    return dynamic_cast<IPearlBank*>(CorvidGameFlowManager::instance);
}

} // namespace Wobbly
