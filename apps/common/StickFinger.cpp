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
        _at = base->GetTransform()->Position();
        _touches.Press(_finger, {_at.x, _at.y});
        _down = true;
        return false;
    }
    const float reach = base->SizeDelta().x * 0.5f * _reachPart;
    _touches.Move(_finger, {_at.x + horizontal * reach, _at.y + vertical * reach});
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
