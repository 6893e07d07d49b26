#pragma once
// The camera stack of a client scene and its helpers:
// - FrameWork::CameraStackingManager: the base camera, its brain and its overlay cameras by culling mask
//   (the first listed camera of a mask wins; a lookup matches any shared bit).
// - FrameWork::Components::CameraStackingData: a scene's own camera stands down for the overlay camera
//   of its mask, which takes its lens and pose.
// - FrameWork::Components::CameraBrainData: brain settings handed to the base brain when created.
// - RenderDepth: asks its camera for a depth texture.
// - Game::DeviceCameraController: the lobby's preview of the device's camera.
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraState.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine
{
class Camera;
class DeviceCameraTexture;
class FieldVisitor;
class RawImage;
} // namespace Engine

namespace FrameWork
{

namespace Components
{
class CameraStackingData;
class CameraBrainData;
} // namespace Components

class CameraStackingManager : public Engine::Component
{
public:
    static CameraStackingManager* Instance();

    Engine::Ref<Engine::CameraBrain> BaseCameraBrain;
    Engine::Ref<Engine::Camera> BaseCamera;

    // The first overlay camera, in stack order, whose culling mask shares a bit with layerMask.
    Engine::Camera* GetCamera(int32_t layerMask) const;
    Engine::Camera* SetStackingData(Components::CameraStackingData& data);
    void SetBrainData(const Components::CameraBrainData& data);
    void SetBlendMethod(Engine::CameraBlendStyle style, float seconds);

    void OnCreated() override;
    void OnDestroyed() override;
    void Fields(Engine::FieldVisitor& f);

private:
    // Overlay cameras by culling mask, in the order the stack lists them.
    std::vector<std::pair<int32_t, Engine::Ref<Engine::Camera>>> _stackingCameras;
};

namespace Components
{

class CameraStackingData : public Engine::Component
{
public:
    Engine::Ref<Engine::Camera> Camera;
    Engine::Ref<Engine::Camera> _stackingCamera;

    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void Fields(Engine::FieldVisitor& f);

private:
    void ShowOverlay(bool show);
};

class CameraBrainData : public Engine::Component
{
public:
    Engine::CameraBrain::UpdateMethod UpdateMethod = Engine::CameraBrain::UpdateMethod::SmartUpdate;
    Engine::CameraBrain::BlendUpdateMethod BlendUpdateMethod =
        Engine::CameraBrain::BlendUpdateMethod::LateUpdate;
    Engine::CameraBlendStyle DefaultBlend = Engine::CameraBlendStyle::EaseInOut;
    float BlendTime = 2.0f;
    std::string BlenderSettings;

    void OnCreated() override;
    void Fields(Engine::FieldVisitor& f);
};

} // namespace Components
} // namespace FrameWork

class RenderDepth : public Engine::Component
{
public:
    void OnActivated() override;
};

namespace Game
{

class DeviceCameraController : public Engine::Component
{
public:
    static constexpr int32_t kFramesPerSecond = 60;

    std::shared_ptr<Engine::DeviceCameraTexture> cameraTexture;
    Engine::Ref<Engine::RawImage> cameraRawImage;
    bool isPlay = false;

    bool IsPlaying() const { return isPlay; }
    void StartCamCon();
    void StopWork();
    static bool CheckWebCamDeviceNum();

    void OnFrame() override;
    void Fields(Engine::FieldVisitor& f);

private:
    Engine::Routine StartCamera();
    Engine::RoutineHandle _startRoutine;
};

} // namespace Game

namespace Wobbly
{
void RegisterCameraStackComponents();
}
