#include "apps/client/ScriptedPilot.h"

#include "bots/navigation/PathSection.h"
#include "engine/animation/WaypointPath.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Input.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    _horizontal = 0.0f;
    _vertical = 1.0f;
    if (on)
        ReadCourse();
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

void ScriptedPilot::ReadCourse()
{
    _course.clear();
    for (PathSection* section : Engine::Object::FindObjectsOfType<PathSection>(true))
    {
        const Engine::WaypointPath* path = section->getPath();
        if (path == nullptr)
            continue;
        for (size_t i = 0; i < path->waypoints.size(); ++i)
            _course.push_back(path->EvaluatePosition(static_cast<float>(i)));
    }
}

void ScriptedPilot::Steer(const Engine::Vector3& at)
{
    if (!_driving)
        return;
    float best = std::numeric_limits<float>::max();
    float dx = 0.0f;
    float dz = 1.0f;
    for (const Engine::Vector3& point : _course)
    {
        if (point.z < at.z + kLookAhead)
            continue;
        const float x = point.x - at.x;
        const float z = point.z - at.z;
        if (const float distance = x * x + z * z; distance < best)
        {
            best = distance;
            dx = x;
            dz = z;
        }
    }
    // A far waypoint still pulls hard sideways: the character is on the route's line well before it
    // narrows, not only as it arrives.
    dz = std::min(dz, kSideHorizon);
    const float length = std::sqrt(dx * dx + dz * dz);
    _horizontal = dx / length;
    _vertical = dz / length;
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
