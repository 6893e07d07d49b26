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
    return dynamic_cast<ITeamFlow*>(CorvidGameFlowManager::instance);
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
