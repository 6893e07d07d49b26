#pragma once
// A double of the tank hunt's rule object for the cannon tests: it records every hit it is told of.
#include "items/HuntLinks.h"
#include "match/FlowDoubleTestSupport.h"

#include <utility>
#include <vector>

namespace Wobbly::Testing
{

class CannonHuntFlowDouble : public FlowDouble<ICannonHuntFlow>
{
public:
    void OnAttacking(PlayerBase& attacker, PlayerBase& hit) override
    {
        attacks.emplace_back(&attacker, &hit);
    }
    // The level's game clock as the cannon reads it.
    void SetGameTime(float seconds) { gameTimeTick = seconds; }

    std::vector<std::pair<PlayerBase*, PlayerBase*>> attacks;
};

} // namespace Wobbly::Testing
