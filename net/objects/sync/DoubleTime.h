#pragma once
// A double-precision mirror of the engine clocks for components that need more precision than the
// single-precision times; the tick engine only advances it.
namespace Corvid::Network
{

class DoubleTime
{
public:
    double time = 0;
    double prevFrameTime = 0;
    double prevFixedTime = 0;
    double deltaTime = 0;
    double timeSinceFixed = 0;
    double fixedTime = 0;
    double fixedDeltaTime = 0;
    float normTimeSinceFixed = 0;
    double frameTime = 0;
    float mixedDeltaTime = 0;
    bool isInFixed = false;
    bool isFirstFramePostFixed = false;

    void PhysicsStep(double platformPhysicsTime, double platformTime, double fixedDt);
    void RenderedFrame(double platformTime, double platformPhysicsTime, double frameDelta, double fixedDt);
};

} // namespace Corvid::Network
