#pragma once
// What the red-light race asks of the red-light level's gear, which comes with that level: the doll
// (`WoodenMan`) names the character it saw move furthest forward while it was watching, and each racer's
// flying companion (`UFOLevel32`) binds itself to its character on every peer. The gear classes derive
// from these; the race flow finds them on the level's objects.
#include <cstdint>

namespace Wobbly
{

class PlayerBase;

class IWoodenManDoll
{
public:
    virtual ~IWoodenManDoll() = default;
    // The character recorded as having moved furthest forward while frozen; null when none.
    virtual PlayerBase* MaxDistancePlayer() const = 0;
};

class IUFOCompanion
{
public:
    virtual ~IUFOCompanion() = default;
    // Server: binds the companion to the character of the view id on every peer ("RpcInit").
    virtual void Init(int32_t viewId) = 0;
};

} // namespace Wobbly
