#include "net/objects/sync/DoubleTime.h"

namespace Corvid::Network
{

void DoubleTime::PhysicsStep(double platformPhysicsTime, double platformTime, double fixedDt)
{
    prevFixedTime = fixedTime;
    fixedDeltaTime = fixedDt;
    if (fixedTime == 0)
    {
        fixedTime = platformPhysicsTime;
        time = platformTime;
    }
    else
    {
        fixedTime += fixedDeltaTime;
        mixedDeltaTime = static_cast<float>(fixedTime - time);
        time = fixedTime;
    }
    isInFixed = true;
    isFirstFramePostFixed = true;
}

void DoubleTime::RenderedFrame(double platformTime, double platformPhysicsTime, double frameDelta,
                               double fixedDt)
{
    prevFrameTime = frameTime;
    if (frameTime == 0)
    {
        frameTime = platformTime;
        fixedTime = platformPhysicsTime;
        time = fixedTime;
    }
    else
    {
        frameTime += frameDelta;
    }
    timeSinceFixed = frameTime - fixedTime;
    deltaTime = frameTime - prevFrameTime;
    normTimeSinceFixed = static_cast<float>(timeSinceFixed / fixedDt);
    mixedDeltaTime =
        isFirstFramePostFixed ? static_cast<float>(frameTime - time) : static_cast<float>(frameDelta);
    time = frameTime;
    isInFixed = false;
    isFirstFramePostFixed = false;
}

} // namespace Corvid::Network
