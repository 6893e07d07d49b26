// The thumbs of the headless client: the on-screen joystick and the jump and attack buttons of a phone,
// played by a script. While it drives, the joystick is pushed fully toward the course ahead, the jump
// button is pressed for one frame every `jumpInterval` seconds, and the attack button when another
// character stands within reach ahead (at most every `kAttackInterval`). The race courses run along +z to
// their goal, but not straight (a narrow bridge, a funnel): the stick points at the nearest waypoint of the
// bots' route sections that lies ahead of the character, and straight along +z past the last one or on a
// level without routes. The pilot's own camera looks along +z, and the walker turns the joystick by
// the camera, so the stick's axes are world x and z.
//
// It is the process's walker presentation. Once the battle screen is up, the thumbs are fingers: the
// stick is a finger held on the screen's stick and moved toward the course, the jump and the attack
// taps on their buttons, all played as touches that the interface's event dispatcher hands to the stick and
// the buttons; the walker then reads the screen's stick. Without the screen they stay the stand-in axes and
// the jump and attack keys. Main thread only.
#pragma once

#include "apps/common/StickFinger.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/ui/TouchScript.h"
#include "player/walker/WalkerHooks.h"

#include <vector>

namespace Engine
{
class SceneObject;
}

namespace Wobbly
{

class PlayerBase;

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
    // Another character between kAttackNear and kAttackReach ahead along the stick, and at most
    // kAttackWidth aside, is within reach of an attack (nearer, it stands on the same spot); between two
    // attacks at least kAttackInterval passes, and the pilot looks for one every kAttackLook.
    static constexpr float kAttackNear = 0.5f;
    static constexpr float kAttackReach = 2.0f;
    static constexpr float kAttackWidth = 1.0f;
    static constexpr float kAttackInterval = 2.0f;
    static constexpr float kAttackLook = 0.25f;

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
    // Once a frame while driving, after Steer: the attack button's press when another character than
    // `self` stands within reach ahead.
    void Attack(double now, const PlayerBase& self);
    bool Driving() const { return _driving; }
    // Once a frame, before the engine frame: the jump and attack buttons' presses and releases.
    void Frame(double now);
    int32_t Jumps() const { return _jumps; }
    int32_t Attacks() const { return _attacks; }
    // The battle screen's stick and jump button take the thumbs (the screen is up).
    bool OnScreen() const;
    // Frames the stick finger was moved on the screen, and taps on the screen's jump button.
    int32_t StickTouches() const { return _stickTouches; }
    int32_t JumpTaps() const { return _jumpTaps; }

    // ---- IJoystick ----
    float Horizontal() const override { return _driving ? _horizontal : 0.0f; }
    float Vertical() const override { return _driving ? _vertical : 0.0f; }
    float GetHorizontalAxisRaw() const override { return Horizontal(); }
    float GetVerticalAxisRaw() const override { return Vertical(); }

    // ---- the walker's presentation ----
    Engine::Transform* MainCameraTransform() override;
    IJoystick* Joystick() override;
    // The cool-downs and the ink overlay show on the battle screen while it is up.
    void SetAttackCD(float seconds) override;
    void PlayJumpAttackCD(float seconds) override;
    void HideInkOverlay() override;

private:
    // The finger on the stick and the taps on the jump and attack buttons for the next engine frame.
    static constexpr int kStickFinger = 0;
    static constexpr int kJumpFinger = 1;
    static constexpr int kAttackFinger = 2;
    // How far the stick finger goes from where it landed, in parts of the stick's radius.
    static constexpr float kStickReach = 0.9f;

    void ReadCourse();
    void Jump();
    void PressAttack();
    void ReleaseKeys();
    void TouchStick();
    void LiftStick();

    Engine::Ref<Engine::SceneObject> _camera;
    // The route waypoints of the level, in world space.
    std::vector<Engine::Vector3> _course;
    float _horizontal = 0.0f;
    float _vertical = 1.0f;
    bool _driving = false;
    bool _jumpHeld = false;
    bool _attackHeld = false;
    double _nextJump = 0.0;
    double _nextAttack = 0.0;
    double _nextLook = 0.0;
    int32_t _jumps = 0;
    int32_t _attacks = 0;
    Engine::TouchScript _touches;
    StickFinger _stick{_touches, kStickFinger, kStickReach};
    int32_t _stickTouches = 0;
    int32_t _jumpTaps = 0;
};

} // namespace Wobbly
