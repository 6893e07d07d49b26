#pragma once
// What the tank cannon's shot asks of the tank hunt's rule object, which comes with the levels' flows:
// it is the current rule object (`CorvidGameFlowManager::instance`) when that implements this
// interface. Server calls; tests install doubles. Main thread only.
#include "match/CorvidGameFlowManager.h"

namespace Wobbly
{

class PlayerBase;

class ICannonHuntFlow
{
public:
    virtual ~ICannonHuntFlow() = default;

    // A laser shot of the attacker's cannon hit the character; the flow counts it only for a hunter
    // hitting a runner.
    virtual void OnAttacking(PlayerBase& attacker, PlayerBase& hit) = 0;

    // The current rule object when it runs the tank hunt, else null.
    static ICannonHuntFlow* Current()
    {
        return dynamic_cast<ICannonHuntFlow*>(CorvidGameFlowManager::instance);
    }
};

} // namespace Wobbly
