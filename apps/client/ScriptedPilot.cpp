#include "apps/client/ScriptedPilot.h"

#include "bots/navigation/PathSection.h"
#include "engine/animation/WaypointPath.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "player/character/PlayerBase.h"
#include "ui/hud/BattlePresentation.h"
#include "ui/hud/GameUIManager.h"
#include "ui/hud/Joystick.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Wobbly
{

namespace
{
constexpr const char* kJumpButton = "Jump";
constexpr const char* kAttackButton = "Attack";
} // namespace

ScriptedPilot::ScriptedPilot()
{
    IWalkerPresentation::SetCurrent(this);
}

ScriptedPilot::~ScriptedPilot()
{
    // Another presentation may have become current since, and that one must stay.
    if (IWalkerPresentation::Current() == this)
        IWalkerPresentation::SetCurrent(nullptr);
    // Button states live in the engine's input, so a key still held would stay down after the
    // pilot is gone.
    ReleaseKeys();
    if (Engine::SceneObject* camera = _camera.Get())
        Engine::Object::Destroy(camera);
}

bool ScriptedPilot::OnScreen() const
{
    // Touches reach the screen's widgets only through the event dispatcher.
    GameUIManager* ui = GameUIManager::singleton();
    // All four are needed before touches take over; if one is missing, the pilot falls back to
    // axes and keys.
    return ui != nullptr && ::Joystick::Instance() != nullptr && ui->JumpButton.Get() != nullptr &&
           Engine::EventSystem::Current() != nullptr;
}

IJoystick* ScriptedPilot::Joystick()
{
    // Decided on every call, so a caller that asks again changes over when the screen comes up or
    // goes away.
    if (OnScreen())
        return ::Joystick::Instance();
    return this;
}

void ScriptedPilot::Drive(bool on)
{
    // A repeated call must not restart the timers or read the course again.
    if (on == _driving)
        return;
    if (!on)
        LiftStick();
    _driving = on;
    _nextJump = 0.0;
    _nextAttack = 0.0;
    _nextLook = 0.0;
    // Until the first Steer the stick points straight along +z.
    _horizontal = 0.0f;
    _vertical = 1.0f;
    if (on)
        ReadCourse();
    if (!on)
        ReleaseKeys();
}

void ScriptedPilot::ReleaseKeys()
{
    if (_jumpHeld)
        Engine::Input::SetButton(kJumpButton, false);
    if (_attackHeld)
        Engine::Input::SetButton(kAttackButton, false);
    _jumpHeld = false;
    _attackHeld = false;
}

void ScriptedPilot::Frame(double now)
{
    // A key pressed in one frame is let go in the next, and that frame starts no new jump.
    if (_jumpHeld || _attackHeld)
        ReleaseKeys();
    else if (_driving)
    {
        // Zero means not yet scheduled, so the first jump waits a whole interval: a run first
        // stepped at 10.0 jumps at the first frame from 16.0 on, and the following one is counted
        // from that frame.
        if (_nextJump == 0.0)
            _nextJump = now + kJumpInterval;
        if (now >= _nextJump)
        {
            _nextJump = now + kJumpInterval;
            ++_jumps;
            Jump();
        }
    }
    if (_driving && OnScreen())
        TouchStick();
    else
        LiftStick();
    // Comes after the jump and the stick, so this frame's touches are in the script before it
    // advances. It also runs while the pilot is not driving.
    _touches.Step();
}

void ScriptedPilot::Jump()
{
    if (OnScreen())
    {
        const Engine::Vector3 button = GameUIManager::singleton()->JumpBtnPos();
        _touches.Tap(kJumpFinger, {button.x, button.y});
        ++_jumpTaps;
        return;
    }
    _jumpHeld = true;
    Engine::Input::SetButton(kJumpButton, true);
}

void ScriptedPilot::Attack(double now, const PlayerBase& self)
{
    // Two clocks: one spaces the attacks, the other limits the search through all characters. A
    // search at 10.0 that finds nobody is repeated from 10.25; a hit then blocks the next attack
    // until 12.25.
    if (!_driving || now < _nextAttack || now < _nextLook)
        return;
    _nextLook = now + kAttackLook;
    const Engine::Vector3 at = self.GetTransform()->Position();
    // Ahead is where the stick points: the walker turns toward it.
    const float forwardX = _horizontal;
    const float forwardZ = _vertical;
    for (const PlayerBase* other : Engine::Object::FindObjectsOfType<PlayerBase>())
    {
        if (other == &self)
            continue;
        const Engine::Vector3 to = other->GetTransform()->Position() - at;
        // The direction has length 1, so these are distances ahead and to the side. With the stick
        // at (0, 1), a character offset by x 0.4 and z 1.5 is 1.5 ahead and 0.4 aside, within
        // reach; one behind gives a negative value and drops out.
        const float ahead = to.x * forwardX + to.z * forwardZ;
        const float aside = std::abs(to.x * forwardZ - to.z * forwardX);
        if (ahead >= kAttackNear && ahead <= kAttackReach && aside <= kAttackWidth && std::abs(to.y) <= kAttackWidth)
        {
            _nextAttack = now + kAttackInterval;
            ++_attacks;
            PressAttack();
            return;
        }
    }
}

void ScriptedPilot::PressAttack()
{
    if (OnScreen())
    {
        const Engine::Vector3 button = GameUIManager::singleton()->AttackBtnPos();
        _touches.Tap(kAttackFinger, {button.x, button.y});
        return;
    }
    _attackHeld = true;
    Engine::Input::SetButton(kAttackButton, true);
}

void ScriptedPilot::TouchStick()
{
    if (::Joystick* stick = ::Joystick::Instance())
        if (_stick.Steer(*stick, _horizontal, _vertical))
            ++_stickTouches;
}

void ScriptedPilot::LiftStick()
{
    _stick.Lift();
}

void ScriptedPilot::ReadCourse()
{
    // Points of an earlier level must not stay in the course. Their order does not matter, since
    // Steer searches for the nearest.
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
    // Without a point ahead, the starting values 0 and 1 remain and the stick points along +z.
    float best = std::numeric_limits<float>::max();
    float dx = 0.0f;
    float dz = 1.0f;
    for (const Engine::Vector3& point : _course)
    {
        // Points that pass are at least 1.5 ahead, so the length below cannot become zero.
        if (point.z < at.z + kLookAhead)
            continue;
        const float x = point.x - at.x;
        const float z = point.z - at.z;
        // Squared distances are enough to compare, and height is left out.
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
    // A waypoint 6 to the side and 20 ahead counts as 8 ahead: the length is 10 and the stick
    // (0.6, 0.8). Uncapped, the sideways part would be only about 0.29.
    const float length = std::sqrt(dx * dx + dz * dz);
    _horizontal = dx / length;
    _vertical = dz / length;
}

Engine::Transform* ScriptedPilot::MainCameraTransform()
{
    // A camera of its own, at rest and looking along +z, that outlives the level scenes.
    if (_camera.Get() == nullptr)
    {
        // Made on the first request, and again if the earlier one has gone.
        Engine::SceneObject* camera = Engine::SceneObject::Create("PilotCamera");
        Engine::Object::KeepAcrossLoads(camera);
        _camera = camera;
    }
    return _camera.Get()->GetTransform();
}

void ScriptedPilot::SetAttackCD(float seconds)
{
    // The screen is looked up on each call and may be absent; the cool-down then shows nowhere.
    // The two methods below work the same way.
    if (IWalkerPresentation* screen = GameUIManager::ScreenPresentation())
        screen->SetAttackCD(seconds);
}

void ScriptedPilot::PlayJumpAttackCD(float seconds)
{
    if (IWalkerPresentation* screen = GameUIManager::ScreenPresentation())
        screen->PlayJumpAttackCD(seconds);
}

void ScriptedPilot::HideInkOverlay()
{
    if (IWalkerPresentation* screen = GameUIManager::ScreenPresentation())
        screen->HideInkOverlay();
}

} // namespace Wobbly
