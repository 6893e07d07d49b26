#include "gear/modes/capture/CaptureLinks.h"

#include "match/CorvidGameFlowManager.h"

namespace Wobbly
{

IBulbFlow* IBulbFlow::Current()
{
    return dynamic_cast<IBulbFlow*>(CorvidGameFlowManager::instance);
}

ITeamFlow* ITeamFlow::Current()
{
    CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
    // The bulb flow keeps team records too, but the gear must score it once, as the bulb flow.
    if (flow == nullptr || flow->IsBulbFlow())
        return nullptr;
    return dynamic_cast<ITeamFlow*>(flow);
}

INewbieFlow* INewbieFlow::Current()
{
    CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
    if (flow == nullptr || flow->FlowType != GameFlowType::Newbie)
        return nullptr;
    return dynamic_cast<INewbieFlow*>(flow);
}

namespace CaptureFlow
{
CorvidGameFlowManager* RuleObject()
{
    return CorvidGameFlowManager::instance;
}

bool IsGaming()
{
    const CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
    return flow != nullptr && flow->IsGaming();
}
} // namespace CaptureFlow

} // namespace Wobbly
