/*
 * Looks up the current rule object afresh on each call, so no pointer is kept across a change of
 * level.
 */
#include "gear/modes/ball/BallLinks.h"

#include "match/CorvidGameFlowManager.h"

namespace Wobbly
{

IBallFlow* IBallFlow::Current()
{
    return dynamic_cast<IBallFlow*>(CorvidGameFlowManager::instance);
}

namespace BallFlow
{
bool IsGaming()
{
    const CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
    // No rule object counts as not playing.
    return flow != nullptr && flow->IsGaming();
}
} // namespace BallFlow

} // namespace Wobbly
