// The thumbs of the headless client: the on-screen joystick and the jump button of a phone, played by
// a script. While it drives, the joystick is pushed fully toward the course ahead and the jump button
// is pressed for one frame every `jumpInterval` seconds. The race courses run along +z to their goal,
// but not straight (a narrow bridge, a funnel): the stick points at the nearest waypoint of the bots'
// route sections that lies ahead of the character, and straight along +z past the last one or on a
// level without routes. The pilot's own camera looks along +z, and the walker turns the joystick by
// the camera, so the stick's axes are world x and z.
//
// It is the process's walker presentation; everything else a presentation does (follow camera,
// interface, sounds) is absent in a headless process. Main thread only.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "player/walker/WalkerHooks.h"

#include <vector>

namespace Engine
{
class SceneObject;
}

namespace Wobbly
{

class ScriptedPilot final : public IJoystick, public HeadlessWalkerPresentation
{
public:
    // Now and then a jump, so the run exercises it; each landing costs the walker a moment, so a
    // jump every second step would leave the phone's runner far behind the bots.
    static constexpr float kJumpInterval = 6.0f;
    // A waypoint counts as ahead once it is this far beyond the character along z.
    static constexpr float kLookAhead = 1.5f;
    // The stick steers as if the waypoint were at most this far ahead along z.
    static constexpr float kSideHorizon = 8.0f;

    // Becomes the current presentation.
    ScriptedPilot();
    ~ScriptedPilot() override;
    ScriptedPilot(const ScriptedPilot&) = delete;
    ScriptedPilot& operator=(const ScriptedPilot&) = delete;

    // Starts or stops the run; stopping releases the stick and the button. A start reads the route
    // waypoints of the level loaded then.
    void Drive(bool on);
    // Once a frame while driving: points the stick from the character's position along the course.
    void Steer(const Engine::Vector3& at);
    bool Driving() const { return _driving; }
    // Once a frame, before the engine frame: the jump button's press and release.
    void Frame(double now);
    int32_t Jumps() const { return _jumps; }

    // ---- IJoystick ----
    float Horizontal() const override { return _driving ? _horizontal : 0.0f; }
    float Vertical() const override { return _driving ? _vertical : 0.0f; }
    float GetHorizontalAxisRaw() const override { return Horizontal(); }
    float GetVerticalAxisRaw() const override { return Vertical(); }

    // ---- the walker's presentation ----
    Engine::Transform* MainCameraTransform() override;
    IJoystick* Joystick() override { return this; }

private:
    void ReadCourse();

    Engine::Ref<Engine::SceneObject> _camera;
    // The route waypoints of the level, in world space.
    std::vector<Engine::Vector3> _course;
    float _horizontal = 0.0f;
    float _vertical = 1.0f;
    bool _driving = false;
    bool _jumpHeld = false;
    double _nextJump = 0.0;
    int32_t _jumps = 0;
};

} // namespace Wobbly
