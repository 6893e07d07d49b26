#pragma once
// What shells, bomb spawners and launchers ask of the explosion area and the boomerang, which the item
// system brings. Each is a component of the spawned template's root; spawners look it up by interface
// right after `GearFactory::Generate`, before the object's server start.

namespace Wobbly
{

// The explosion area (`BoomArea`): pushes characters in its radius from `startDelay` for `effectTime`
// and removes itself when the gear base's `liveTime` has passed.
class IBoomArea
{
public:
    virtual ~IBoomArea() = default;
    virtual float EffectTime() const = 0;
    virtual void SetStartDelay(float seconds) = 0;
};

// The thrown boomerang; a launcher marks one thrown by no player with the gear base's owner id -1.
class IBoomerang
{
public:
    virtual ~IBoomerang() = default;
};

} // namespace Wobbly
