// The thumbs of the headless client: the on-screen joystick and the jump button of a phone, played by
// a script. While it drives, the joystick is pushed fully forward and the jump button is pressed for
// one frame every `jumpInterval` seconds. Forward is world +z (the race courses run along +z to their
// goal): the pilot's own camera looks along +z, and the walker turns the joystick by the camera.
//
// It is the process's walker presentation; everything else a presentation does (follow camera,
// interface, sounds) is absent in a headless process. Main thread only.
#pragma once

#include "engine/scene/Ref.h"
#include "player/walker/WalkerHooks.h"

namespace Engine
{
class SceneObject;
}

namespace Wobbly
{

class ScriptedPilot final : public IJoystick, public IWalkerPresentation
{
public:
    static constexpr float kJumpInterval = 1.5f;

    // Becomes the current presentation.
    ScriptedPilot();
    ~ScriptedPilot() override;
    ScriptedPilot(const ScriptedPilot&) = delete;
    ScriptedPilot& operator=(const ScriptedPilot&) = delete;

    // Starts or stops the run; stopping releases the stick and the button.
    void Drive(bool on);
    bool Driving() const { return _driving; }
    // Once a frame, before the engine frame: the jump button's press and release.
    void Frame(double now);
    int32_t Jumps() const { return _jumps; }

    // ---- IJoystick ----
    float Horizontal() const override { return 0.0f; }
    float Vertical() const override { return _driving ? 1.0f : 0.0f; }
    float GetHorizontalAxisRaw() const override { return Horizontal(); }
    float GetVerticalAxisRaw() const override { return Vertical(); }

    // ---- IWalkerPresentation ----
    Engine::Transform* MainCameraTransform() override;
    IJoystick* Joystick() override { return this; }
    bool HasFollowCamera() override { return false; }
    void SetCameraControllable(bool) override {}
    void EnableFollowCamera() override {}
    void FollowWithWorldUp() override {}
    void DeadZoneOut() override {}
    void DeadZoneIn() override {}
    void SetAttackCD(float) override {}
    void PlayJumpAttackCD(float) override {}
    void HideInkOverlay() override {}
    void PlaySound(WalkerSound, Engine::Transform*) override {}
    void PlaySoundAt(WalkerSound, Engine::Vector3) override {}
    void PlaySound(std::string_view, Engine::Transform*) override {}

private:
    Engine::Ref<Engine::SceneObject> _camera;
    bool _driving = false;
    bool _jumpHeld = false;
    double _nextJump = 0.0;
    int32_t _jumps = 0;
};

} // namespace Wobbly
