/*
 * Lets level scenes hand their camera settings to one persistent set of cameras, and runs the
 * device camera onto a raw image. The manager lists the base camera's overlays by culling mask
 * when it is created; data components look it up in their own creation and push their values into
 * the matching overlay or the brain. Those pushes happen once, so the manager has to exist first,
 * and later changes to the data have no effect by themselves. The device camera controller works
 * apart from this, as a routine that waits for permission and a device.
 */
#include "ui/camera/CameraStacking.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/camera/Camera.h"
#include "engine/camera/DeviceCamera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Screen.h"
#include "engine/ui/RawImage.h"
#include "match/LevelCameraBlend.h"

namespace FrameWork
{

namespace
{
// A function-local static is built on first use, so it does not depend on the initialization order
// of other globals.
Engine::Ref<CameraStackingManager>& InstanceRef()
{
    static Engine::Ref<CameraStackingManager> instance;
    return instance;
}
} // namespace

CameraStackingManager* CameraStackingManager::Instance()
{
    return InstanceRef().Get();
}

// The manager created last becomes the instance. References already set in the fields are kept;
// empty ones fall back to components on the same object.
void CameraStackingManager::OnCreated()
{
    InstanceRef() = this;
    _stackingCameras.clear();
    _stackingCameras.reserve(8);
    if (BaseCamera.Get() == nullptr)
        BaseCamera = GetComponent<Engine::Camera>();
    if (BaseCameraBrain.Get() == nullptr)
        BaseCameraBrain = GetComponent<Engine::CameraBrain>();
    Engine::Camera* base = BaseCamera.Get();
    if (base == nullptr)
        return;
    // The first overlay with a given mask wins. Only equal masks count as duplicates: masks 4, 4
    // and 6 give two entries, 4 and 6. The masks are copied, so a later change to an overlay's
    // cullingMask is not seen by GetCamera.
    for (Engine::Camera* overlay : base->Overlays())
    {
        bool listed = false;
        for (const auto& entry : _stackingCameras)
            listed = listed || entry.first == overlay->cullingMask;
        if (!listed)
            _stackingCameras.emplace_back(overlay->cullingMask, Engine::Ref<Engine::Camera>(overlay));
    }
}

void CameraStackingManager::OnDestroyed()
{
    // An older manager destroyed after a newer one was created must not clear the newer one's
    // registration.
    if (InstanceRef().Get() == this)
        InstanceRef() = nullptr;
}

// One shared bit is enough, and list order decides: with entries 6 and 4, a request for 4 returns
// the camera listed under 6. Overlays that are gone are passed over, and a mask of 0 matches
// nothing.
Engine::Camera* CameraStackingManager::GetCamera(int32_t layerMask) const
{
    for (const auto& [mask, camera] : _stackingCameras)
        if ((mask & layerMask) != 0)
            if (Engine::Camera* c = camera.Get())
                return c;
    return nullptr;
}

// The overlay takes over the source's pose and projection but keeps its own culling mask. It is a
// single copy, so the overlay does not follow a source that moves later. Null means there is no
// source camera or no overlay sharing a layer with it.
Engine::Camera* CameraStackingManager::SetStackingData(Components::CameraStackingData& data)
{
    Engine::Camera* source = data.Camera.Get();
    if (source == nullptr)
        return nullptr;
    Engine::Camera* overlay = GetCamera(source->cullingMask);
    if (overlay == nullptr)
        return nullptr;
    overlay->SetEnabled(true);
    overlay->orthographic = source->orthographic;
    overlay->GetTransform()->SetPosition(source->GetTransform()->Position());
    overlay->GetTransform()->SetRotation(source->GetTransform()->Rotation());
    overlay->fieldOfView = source->fieldOfView;
    overlay->orthographicSize = source->orthographicSize;
    return overlay;
}

void CameraStackingManager::SetBrainData(const Components::CameraBrainData& data)
{
    Engine::CameraBrain* brain = BaseCameraBrain.Get();
    if (brain == nullptr)
        return;
    brain->blendUpdateMethod = data.BlendUpdateMethod;
    brain->customBlends = data.BlenderSettings;
    brain->updateMethod = data.UpdateMethod;
    brain->defaultBlend = {data.DefaultBlend, data.BlendTime};
}

// Replaces the default blend alone and leaves the custom blends and update methods that
// SetBrainData set.
void CameraStackingManager::SetBlendMethod(Engine::CameraBlendStyle style, float seconds)
{
    if (Engine::CameraBrain* brain = BaseCameraBrain.Get())
        brain->defaultBlend = {style, seconds};
}

void CameraStackingManager::Fields(Engine::FieldVisitor& f)
{
    f.Field("BaseCameraBrain", BaseCameraBrain);
    f.Field("BaseCamera", BaseCamera);
}

namespace Components
{

// The scene's own camera is a template for the overlay and is switched off so that it does not
// render as well. This happens even without a manager. The Camera reference must be settled before
// SetStackingData, which reads it.
void CameraStackingData::OnCreated()
{
    if (Camera.Get() == nullptr)
        Camera = GetComponent<Engine::Camera>();
    if (Engine::Camera* own = Camera.Get())
        own->SetEnabled(false);
    CameraStackingManager* manager = CameraStackingManager::Instance();
    _stackingCamera = manager != nullptr ? manager->SetStackingData(*this) : nullptr;
}

void CameraStackingData::ShowOverlay(bool show)
{
    // Switches the overlay's whole object, whereas SetStackingData enables just the camera
    // component. Without a matched overlay nothing happens.
    if (Engine::Camera* overlay = _stackingCamera.Get())
        overlay->GetSceneObject()->SetActive(show);
}

void CameraStackingData::OnActivated()
{
    ShowOverlay(true);
}

void CameraStackingData::OnDeactivated()
{
    ShowOverlay(false);
}

void CameraStackingData::Fields(Engine::FieldVisitor& f)
{
    f.Field("Camera", Camera);
}

void CameraBrainData::OnCreated()
{
    if (CameraStackingManager* manager = CameraStackingManager::Instance())
        manager->SetBrainData(*this);
}

void CameraBrainData::Fields(Engine::FieldVisitor& f)
{
    f.Field("UpdateMethod", UpdateMethod);
    f.Field("BlendUpdateMethod", BlendUpdateMethod);
    f.Field("DefaultBlend", DefaultBlend);
    f.Field("BlendTime", BlendTime);
    f.Field("BlenderSettings", BlenderSettings);
}

} // namespace Components
} // namespace FrameWork

// Nothing resets the mode on deactivation, so the camera goes on producing its depth texture.
void RenderDepth::OnActivated()
{
    if (Engine::Camera* camera = GetComponent<Engine::Camera>())
        camera->depthTextureMode = Engine::DepthTextureMode::Depth;
}

namespace Game
{

bool DeviceCameraController::CheckWebCamDeviceNum()
{
    return Engine::DeviceCamera::HasDevices();
}

void DeviceCameraController::StartCamCon()
{
    // Stops a start that is still waiting, so that two routines cannot both open the device.
    _startRoutine.Stop();
    _startRoutine = StartRoutine(StartCamera());
}

// A refused permission ends the routine with isPlay still false. The wait for a device has no time
// limit; it guarantees that the list is not empty when front() is taken.
Engine::Routine DeviceCameraController::StartCamera()
{
    Engine::DeviceCamera::RequestPermission();
    co_await Engine::WaitWhile(&Engine::DeviceCamera::PermissionPending);
    if (!Engine::DeviceCamera::HasPermission())
        co_return;
    co_await Engine::WaitUntil(&Engine::DeviceCamera::HasDevices);
    cameraTexture = std::make_shared<Engine::DeviceCameraTexture>(Engine::DeviceCamera::Devices().front(),
                                                                  Engine::Screen::Width(),
                                                                  Engine::Screen::Height(), kFramesPerSecond);
    cameraTexture->Play();
    // Set after the texture exists, because OnFrame hands the texture to the image as soon as this
    // is true.
    isPlay = true;
    if (Engine::RawImage* image = cameraRawImage.Get())
        image->SetTexture(cameraTexture);
}

void DeviceCameraController::StopWork()
{
    isPlay = false;
    // Stopping the routine matters when the permission or device wait is still pending: otherwise
    // the camera would start after work was stopped.
    _startRoutine.Stop();
    _startRoutine = {};
    if (cameraTexture)
        cameraTexture->Stop();
}

void DeviceCameraController::OnFrame()
{
    Engine::RawImage* image = cameraRawImage.Get();
    if (!isPlay || image == nullptr)
        return;
    Engine::SceneObject* object = image->GetSceneObject();
    // A hidden image is just activated in this frame; rotation and texture follow in the next one.
    if (!object->ActiveSelf())
    {
        object->SetActive(true);
        return;
    }
    // The image turns by 180 degrees between the two landscape orientations to keep the picture
    // upright. Other orientations leave the last rotation in place.
    const Engine::ScreenOrientation o = Engine::Screen::Orientation();
    if (o == Engine::ScreenOrientation::LandscapeLeft)
        image->GetTransform()->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    else if (o == Engine::ScreenOrientation::LandscapeRight)
        image->GetTransform()->SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
    image->SetTexture(cameraTexture);
}

void DeviceCameraController::Fields(Engine::FieldVisitor& f)
{
    f.Field("cameraRawImage", cameraRawImage);
}

} // namespace Game

namespace Wobbly
{
void RegisterCameraStackComponents()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<FrameWork::CameraStackingManager>("CameraStackingManager");
    ComponentRegistry::Register<FrameWork::Components::CameraStackingData>("CameraStackingData");
    ComponentRegistry::Register<FrameWork::Components::CameraBrainData>("CameraBrainData");
    ComponentRegistry::Register<RenderDepth>("RenderDepth");
    ComponentRegistry::Register<Game::DeviceCameraController>("DeviceCameraController");
    // The hook looks up the manager when it is called and captures nothing, so it can be installed
    // before a manager exists and keeps working when one replaces another.
    LevelCameraBlend::cutAtLevelStart = []
    {
        if (FrameWork::CameraStackingManager* stack = FrameWork::CameraStackingManager::Instance())
            stack->SetBlendMethod(Engine::CameraBlendStyle::Cut, 0.0f);
    };
}
} // namespace Wobbly
