#include "apps/common/StickFinger.h"

#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "ui/hud/Joystick.h"

namespace Wobbly
{

bool StickFinger::Steer(Joystick& stick, float horizontal, float vertical)
{
    Engine::RectTransform* base = stick.background.Get();
    if (base == nullptr)
        return false;
    if (_down && !stick.isPressing && stick.canPress)
    {
        Lift();
        return false;
    }
    if (!_down)
    {
        if (!stick.canPress)
            return false;
        const Engine::Vector3 at = base->GetTransform()->Position();
        _touches.Press(_finger, {at.x, at.y});
        _down = true;
        return false;
    }
    // The lean is taken from where the stick's base stands now: the stick moves its base under a landing
    // finger (into its area), and a base that moved after the landing would otherwise turn the lean.
    const Engine::Vector3 centre = base->GetTransform()->Position();
    const float reach = base->SizeDelta().x * 0.5f * _reachPart;
    _touches.Move(_finger, {centre.x + horizontal * reach, centre.y + vertical * reach});
    return true;
}

void StickFinger::Lift()
{
    if (!_down)
        return;
    _down = false;
    _touches.Release(_finger);
}

} // namespace Wobbly
