/*
 * Looks up the egg's rigid body on first use and keeps the reference, searching again while it is
 * empty.
 */
#include "player/character/Grabable.h"

#include "engine/physics/Rigidbody.h"

namespace Wobbly
{

Engine::Rigidbody* GrabableEgg::rigidbody()
{
    if (!_rigidbody)
        _rigidbody = GetComponent<Engine::Rigidbody>();
    return _rigidbody.Get();
}

} // namespace Wobbly
