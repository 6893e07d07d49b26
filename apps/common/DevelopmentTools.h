#pragma once
// The debug manager of the battle programs: in a development build (CORVID_DEV_TOOLS) the components of
// test scenes are registered and one object kept across scene loads carries the developer tools of the
// process's role; a build without the tools has no debug manager.
#include "framework/config/AppConfig.h"

namespace Engine
{
class SceneObject;
}

namespace Wobbly
{
// Clients and hosts get the traffic overlay (`MessageSpy`) and the idle way-point mover (`PlayerSpy`),
// servers and hosts the keyboard commands (`ServerCommand`). Called once, after the battle controller
// is added (its creation switches the network monitor off, the overlay's switches it on). Returns the
// debug manager's object, or null in a build without the tools.
Engine::SceneObject* StartDevelopmentTools(RuntimeType role);
} // namespace Wobbly
