#pragma once
// One finger on the on-screen joystick, held as a person holds it: it lands where the stick rests once
// the stick takes touches, then leans by the stick's axes. A finger that landed while the stick was still
// closed (its show animation) does not hold it, so it lifts and lands again later.
#include "engine/math/Vector3.h"
#include "engine/ui/TouchScript.h"

class Joystick;

namespace Wobbly
{

class StickFinger
{
public:
    StickFinger(Engine::TouchScript& touches, int finger, float reachPart)
        : _touches(touches), _finger(finger), _reachPart(reachPart)
    {
    }

    // True when the finger leaned by (horizontal, vertical) this frame; false while it lands or lifts.
    bool Steer(Joystick& stick, float horizontal, float vertical);
    void Lift();
    bool Down() const { return _down; }

private:
    Engine::TouchScript& _touches;
    int _finger;
    float _reachPart;
    bool _down = false;
};

} // namespace Wobbly
