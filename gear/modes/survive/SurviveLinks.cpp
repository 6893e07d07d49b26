/*
 * Answers the survive gear's questions about the match from the flow manager's current instance,
 * read anew on each call so that no pointer is kept.
 */
#include "gear/modes/survive/SurviveLinks.h"

#include "match/CorvidGameFlowManager.h"

namespace Wobbly
{

namespace SurviveFlow
{
CorvidGameFlowManager* RuleObject()
{
    return CorvidGameFlowManager::instance;
}

int32_t State()
{
    const CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
    return flow != nullptr ? static_cast<int32_t>(flow->State()) : 0;
}

bool IsGaming()
{
    return State() == static_cast<int32_t>(GameState::Gaming);
}
} // namespace SurviveFlow

} // namespace Wobbly
