#pragma once
// The follow camera's companions on the level camera object and in level scenes.
// - CameraInput: a camera input source; CameraJoystickInput reads the axes "Joystick X" / "Joystick Y"
//   (below 0.2 in magnitude reads 0), CameraMouseInput reads "Mouse X" / "Mouse Y" times its sensitivity
//   between onPress and onRelease, 0 on the first frame of each press. The vertical value is negated
//   unless invertY is set, the horizontal one only when invertX is set.
// - CameraJoystickUpdater: every frame turns the follow camera of its object by its object's source.
// - CameraMoveForwardWall: once the follow camera exists, only "Floor" geometry pushes it toward the
//   character.
// - CameraOcclude: both occlusion passes on while something stands between camera and character.
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Engine
{
class Camera;
class FieldVisitor;
class RenderPass;
} // namespace Engine

namespace Wobbly
{

class CameraBinding;

class CameraInput : public Engine::Component
{
public:
    bool invertX = false;
    bool invertY = false;
    virtual float GetHorizontalCameraInput() = 0;
    virtual float GetVerticalCameraInput() = 0;

protected:
    float Horizontal(float raw) const { return invertX ? -raw : raw; }
    float Vertical(float raw) const { return invertY ? raw : -raw; }
};

class CameraJoystickInput : public CameraInput
{
public:
    static constexpr float kDeadZone = 0.2f;
    float GetHorizontalCameraInput() override;
    float GetVerticalCameraInput() override;
    void Fields(Engine::FieldVisitor& f);
};

class CameraMouseInput : public CameraInput
{
public:
    float sensitivity = 1.0f;
    void onPress();
    void onRelease();
    float GetHorizontalCameraInput() override;
    float GetVerticalCameraInput() override;
    void OnFrame() override;
    void Fields(Engine::FieldVisitor& f);

private:
    bool Skip() const;
    bool pressed_ = false;
    int32_t pressFrame_ = -1;
};

class CameraJoystickUpdater : public Engine::Component
{
public:
    Engine::Ref<CameraInput> input;
    Engine::Ref<CameraBinding> cameraBinding;
    void OnCreated() override;
    void OnFrame() override;
};

class CameraMoveForwardWall : public Engine::Component
{
public:
    void OnBegin() override;

private:
    Engine::Routine WaitForCamera();
};

class CameraOcclude : public Engine::Component
{
public:
    std::shared_ptr<Engine::RenderPass> m_PassOcclude;
    std::shared_ptr<Engine::RenderPass> m_PassTransparent;
    int32_t layerMask = -1;
    Engine::Ref<Engine::Camera> camera;
    Engine::Vector3 dir;

    void OnBegin() override;
    void OnFrame() override;
    void Fields(Engine::FieldVisitor& f);

private:
    std::array<Engine::RaycastHit, 1> hit{};
};

} // namespace Wobbly

namespace Wobbly
{
// "CameraBinding", "CameraJoystickInput", "CameraMouseInput", "CameraJoystickUpdater",
// "CameraMoveForwardWall", "CameraOcclude" and the lobby's camera components.
void RegisterCameraComponents();
} // namespace Wobbly
