#pragma once
// The knock-back that rolling logs run on a character they hit: a velocity change at once, then a
// steady push every physics step for the set-back time. The caller starts the routine.
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

namespace Wobbly
{

class AdvancedWalkerController;

class AwcExtend4WoodLog
{
public:
    // addVelocityChangeIgnoreMass(slopeDirection x setBackPower) at once; then, in this step and each
    // following physics step while the character exists and less than setBackTime has passed,
    // addMovement(slopeDirection x setBackSpeed x step length).
    static Engine::Routine AddContinuousSpeedToChar(Engine::Ref<AdvancedWalkerController> controller,
                                                    Engine::Vector3 slopeDirection, float setBackPower,
                                                    float setBackTime, float setBackSpeed);
};

} // namespace Wobbly
