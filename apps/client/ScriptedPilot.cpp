#include "apps/client/ScriptedPilot.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Input.h"

namespace Wobbly
{

namespace
{
constexpr const char* kJumpButton = "Jump";
}

ScriptedPilot::ScriptedPilot()
{
    IWalkerPresentation::SetCurrent(this);
}

ScriptedPilot::~ScriptedPilot()
{
    if (IWalkerPresentation::Current() == this)
        IWalkerPresentation::SetCurrent(nullptr);
    if (_jumpHeld)
        Engine::Input::SetButton(kJumpButton, false);
    if (Engine::SceneObject* camera = _camera.Get())
        Engine::Object::Destroy(camera);
}

void ScriptedPilot::Drive(bool on)
{
    if (on == _driving)
        return;
    _driving = on;
    _nextJump = 0.0;
    if (!on && _jumpHeld)
    {
        _jumpHeld = false;
        Engine::Input::SetButton(kJumpButton, false);
    }
}

void ScriptedPilot::Frame(double now)
{
    if (_jumpHeld)
    {
        _jumpHeld = false;
        Engine::Input::SetButton(kJumpButton, false);
        return;
    }
    if (!_driving)
        return;
    if (_nextJump == 0.0)
        _nextJump = now + kJumpInterval;
    if (now < _nextJump)
        return;
    _nextJump = now + kJumpInterval;
    _jumpHeld = true;
    ++_jumps;
    Engine::Input::SetButton(kJumpButton, true);
}

Engine::Transform* ScriptedPilot::MainCameraTransform()
{
    // A camera of its own, at rest and looking along +z, that outlives the level scenes.
    if (_camera.Get() == nullptr)
    {
        Engine::SceneObject* camera = Engine::SceneObject::Create("PilotCamera");
        Engine::Object::KeepAcrossLoads(camera);
        _camera = camera;
    }
    return _camera.Get()->GetTransform();
}

} // namespace Wobbly
