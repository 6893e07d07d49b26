/*
 * Runs a knock-back as a routine: one velocity change up front, then a small movement per physics
 * step until the time is up or the character is gone.
 */
#include "gear/core/AwcExtend4WoodLog.h"

#include "engine/time/Time.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

Engine::Routine AwcExtend4WoodLog::AddContinuousSpeedToChar(Engine::Ref<AdvancedWalkerController> controller,
                                                            Engine::Vector3 slopeDirection,
                                                            float setBackPower, float setBackTime,
                                                            float setBackSpeed)
{
    if (AdvancedWalkerController* walker = controller.Get())
        walker->addVelocityChangeIgnoreMass(slopeDirection * setBackPower);
    float elapsed = 0.0f;
    while (true)
    {
        // Looked up again after each wait, since the character may vanish in between. With
        // setBackTime 0.05 and steps of 0.02 s, the pushes fall at 0, 0.02 and 0.04, three in all.
        AdvancedWalkerController* walker = controller.Get();
        if (walker == nullptr || elapsed >= setBackTime)
            co_return;
        const float step = Engine::Time::FixedDeltaTime();
        elapsed += step;
        walker->addMovement(slopeDirection * setBackSpeed * step);
        co_await Engine::WaitForPhysicsStep();
    }
}

} // namespace Wobbly
