#pragma once
// Vector functions shared by the walkers, the animation driver and the body turner.
#include "engine/math/Vector3.h"

namespace Wobbly
{

class VectorMath
{
public:
    // Unsigned angle between a and b in degrees, negative when up . (a x b) < 0.
    static float GetAngle(Engine::Vector3 a, Engine::Vector3 b, Engine::Vector3 up);
    // v . d, with d normalised first unless its squared length is exactly 1.
    static float GetDotProduct(Engine::Vector3 v, Engine::Vector3 d);
    // v without its component along d.
    static Engine::Vector3 RemoveDotVector(Engine::Vector3 v, Engine::Vector3 d);
    // The component of v along d.
    static Engine::Vector3 ExtractDotVector(Engine::Vector3 v, Engine::Vector3 d);
    // v turned by the rotation that takes up onto planeNormal.
    static Engine::Vector3 RotateVectorOntoPlane(Engine::Vector3 v, Engine::Vector3 planeNormal,
                                                 Engine::Vector3 up);
    static Engine::Vector3 ProjectPointOntoLine(Engine::Vector3 start, Engine::Vector3 direction,
                                                Engine::Vector3 point);
    // value moved toward target by speed x frame time, never past it.
    static float IncrementValueTowardTarget(float value, float speed, float target);
    // v with its length moved toward targetLength the same way.
    static Engine::Vector3 IncrementVectorLengthTowardTargetLength(Engine::Vector3 v, float speed,
                                                                   float targetLength);
};

} // namespace Wobbly
