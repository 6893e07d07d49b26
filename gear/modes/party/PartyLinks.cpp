#include "gear/modes/party/PartyLinks.h"

#include "match/CorvidGameFlowManager.h"

namespace Wobbly
{

ISurviveFlow* ISurviveFlow::Current()
{
    return dynamic_cast<ISurviveFlow*>(CorvidGameFlowManager::instance);
}

ISnowFlow* ISnowFlow::Current()
{
    return dynamic_cast<ISnowFlow*>(CorvidGameFlowManager::instance);
}

} // namespace Wobbly
