/*
 * Turns raw input axes into camera drags, limits which geometry may push the camera in, and
 * switches two render passes when the view of the local character is blocked. Input flows from a
 * CameraInput through the updater into the binding's Rotate once per frame. The wall and occlusion
 * components begin later and read the binding, the first through its static instance and the
 * second from its own object. A missing partner makes these components do nothing.
 */
#include "ui/camera/CameraPieces.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraCollider.h"
#include "engine/math/Mathf.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Shader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Input.h"
#include "engine/time/Time.h"
#include "player/character/CharacterServices.h"
#include "player/character/PlayerBase.h"
#include "ui/camera/CameraBinding.h"

#include <cmath>
#include <span>

namespace Wobbly
{

// The dead zone cuts without rescaling: 0.19 reads 0 while 0.2 passes as 0.2, so the output starts
// with a jump instead of growing from 0.
float CameraJoystickInput::GetHorizontalCameraInput()
{
    const float raw = Engine::Input::GetAxis("Joystick X");
    return Horizontal(std::fabs(raw) < kDeadZone ? 0.0f : raw);
}

float CameraJoystickInput::GetVerticalCameraInput()
{
    const float raw = Engine::Input::GetAxis("Joystick Y");
    return Vertical(std::fabs(raw) < kDeadZone ? 0.0f : raw);
}

void CameraJoystickInput::Fields(Engine::FieldVisitor& f)
{
    f.Field("invertX", invertX);
    f.Field("invertY", invertY);
}

// The -1 marks a press that no frame has stamped yet; Skip gives 0 until OnFrame replaces it. A
// second press without a release starts the skipping again.
void CameraMouseInput::onPress()
{
    pressed_ = true;
    pressFrame_ = -1;
}

void CameraMouseInput::onRelease()
{
    pressed_ = false;
}

void CameraMouseInput::OnFrame()
{
    // The first frame of a press is the one the updater reads first: its jump of the first touch sample
    // is dropped.
    if (pressed_ && pressFrame_ < 0)
        pressFrame_ = Engine::Time::FrameCount();
}

// Holds in either order of components within a frame: before OnFrame the stamp is negative, after
// it the stamp equals the current frame. A press stamped in frame 100 gives its first value in
// frame 101.
bool CameraMouseInput::Skip() const
{
    return !pressed_ || pressFrame_ < 0 || pressFrame_ == Engine::Time::FrameCount();
}

float CameraMouseInput::GetHorizontalCameraInput()
{
    return Skip() ? 0.0f : Horizontal(Engine::Input::GetAxis("Mouse X") * sensitivity);
}

float CameraMouseInput::GetVerticalCameraInput()
{
    return Skip() ? 0.0f : Vertical(Engine::Input::GetAxis("Mouse Y") * sensitivity);
}

void CameraMouseInput::Fields(Engine::FieldVisitor& f)
{
    f.Field("invertX", invertX);
    f.Field("invertY", invertY);
    f.Field("sensitivity", sensitivity);
}

// Both are looked up once, so they must already be on the object when this component is created,
// or be assigned later.
void CameraJoystickUpdater::OnCreated()
{
    input = GetComponent<CameraInput>();
    cameraBinding = GetComponent<CameraBinding>();
}

void CameraJoystickUpdater::OnFrame()
{
    CameraInput* source = input.Get();
    CameraBinding* binding = cameraBinding.Get();
    if (source == nullptr || binding == nullptr)
        return;
    // Zero input is passed on too, because the binding counts idle calls to decide when to check
    // its dead zone.
    binding->Rotate(source->GetHorizontalCameraInput(), source->GetVerticalCameraInput());
}

void CameraMoveForwardWall::OnBegin()
{
    StartRoutine(WaitForCamera());
}

namespace
{
bool HasFollowCamera()
{
    return CameraBinding::Instance() != nullptr;
}
} // namespace

// The mask is set once. If the binding has no rig at that moment, the routine ends without trying
// again.
Engine::Routine CameraMoveForwardWall::WaitForCamera()
{
    co_await Engine::WaitUntil(&HasFollowCamera);
    CameraBinding* binding = CameraBinding::Instance();
    Engine::FreeLookCamera* rig = binding != nullptr ? binding->FollowVcam.Get() : nullptr;
    if (rig == nullptr)
        co_return;
    if (Engine::CameraCollider* collider = rig->GetComponent<Engine::CameraCollider>())
    {
        const int floor = Engine::LayerMask::NameToLayer("Floor");
        // A set bit lets that layer through. With "Floor" at 3 the mask is ~8, so bit 3 alone
        // blocks; an unknown name gives -1, and no layer blocks.
        collider->transparentLayers = floor >= 0 ? ~(int32_t(1) << floor) : -1;
    }
}

// Copies the camera once; if the binding has none yet, the field stays as it was.
void CameraOcclude::OnBegin()
{
    if (CameraBinding* binding = GetComponent<CameraBinding>())
        camera = binding->Camera();
}

void CameraOcclude::OnFrame()
{
    ICharacterMatch* match = ICharacterMatch::Current();
    PlayerBase* local = match != nullptr ? match->LocalPlayer() : nullptr;
    Engine::Camera* cam = camera.Get();
    // Returning here leaves both passes in their last state.
    if (local == nullptr || cam == nullptr)
        return;
    const Engine::Vector3 from = cam->GetTransform()->Position();
    dir = local->GetTransform()->Position() - from;
    const float length = dir.Magnitude();
    // The length check avoids dividing by zero when both positions coincide. The ray ends at the
    // character, so things behind it do not count, and one hit slot is enough since only the
    // presence of a hit matters.
    const bool blocked =
        length > 0.0f && Engine::Physics::RaycastNonAlloc(from, dir / length, std::span(hit), length, layerMask) > 0;
    if (m_PassOcclude)
        m_PassOcclude->SetActive(blocked);
    if (m_PassTransparent)
        m_PassTransparent->SetActive(blocked);
}

void CameraOcclude::Fields(Engine::FieldVisitor& f)
{
    Engine::RenderPassField(f, "m_PassOcclude", m_PassOcclude);
    Engine::RenderPassField(f, "m_PassTransparent", m_PassTransparent);
    f.Field("layerMask", layerMask);
}

} // namespace Wobbly

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/TouchGestures.h"
#include "ui/camera/CameraStacking.h"
#include "ui/camera/LevelVCamTrack.h"
#include "ui/camera/LobbyCameras.h"

namespace Wobbly
{

// The Engine:: prefix on the inner call is needed: without it this function would call itself.
void RegisterCameraComponents()
{
    using Engine::ComponentRegistry;
    // The level camera template's rig, brain and touch area.
    Engine::RegisterCameraComponents();
    ComponentRegistry::Register<Engine::ScreenDragGesture>("ScreenDragGesture");
    ComponentRegistry::Register<CameraBinding>("CameraBinding");
    ComponentRegistry::Register<CameraJoystickInput>("CameraJoystickInput");
    ComponentRegistry::Register<CameraMouseInput>("CameraMouseInput");
    ComponentRegistry::Register<CameraJoystickUpdater>("CameraJoystickUpdater");
    ComponentRegistry::Register<CameraMoveForwardWall>("CameraMoveForwardWall");
    ComponentRegistry::Register<CameraOcclude>("CameraOcclude");
    ComponentRegistry::Register<FrameWork::Controller::LobbyCameraManager>("LobbyCameraManager");
    ComponentRegistry::Register<CameraAnimationManager>("CameraAnimationManager");
    ComponentRegistry::Register<SkyboxFollow>("SkyboxFollow");
    ComponentRegistry::Register<SimpleBillboard>("SimpleBillboard");
    ComponentRegistry::Register<SetUpLight>("SetUpLight");
    RegisterCameraStackComponents();
    LevelVCamTrack::Register();
}

} // namespace Wobbly
