#pragma once
// The director on a camera: each update it makes the virtual camera of highest priority live (among
// equal priorities the one raised last), blends to it from the one before, applies a weighted
// override between two cameras when one is set, and writes the result into the camera's transform
// and lens. Curves and timing: ARCHITECTURE.md, "Cameras".
#include "engine/camera/CameraState.h"
#include "engine/camera/VirtualCameraBase.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{

class Camera;
class FieldVisitor;
class Transform;

class CameraBrain final : public Component
{
public:
    // After the game's own late-frame and physics-step work, so targets have moved.
    static constexpr int kExecutionOrder = 10000;

    enum class UpdateMethod : int32_t
    {
        FixedUpdate = 0, // in every physics step
        LateUpdate = 1,  // late in every frame
        SmartUpdate = 2, // as LateUpdate
        ManualUpdate = 3,
    };
    enum class BlendUpdateMethod : int32_t
    {
        FixedUpdate = 0,
        LateUpdate = 1,
    };
    struct Blend
    {
        Ref<VirtualCameraBase> from; // none: blending from `fromState`
        CameraState fromState;
        Ref<VirtualCameraBase> to;
        CameraBlendStyle style = CameraBlendStyle::Cut;
        float duration = 0.0f;
        float timeInBlend = 0.0f;
    };

    UpdateMethod updateMethod = UpdateMethod::SmartUpdate;
    BlendUpdateMethod blendUpdateMethod = BlendUpdateMethod::LateUpdate;
    CameraBlendDefinition defaultBlend;
    // Address of the rig's custom-blend asset, carried as data (blends between named cameras are not
    // modelled).
    std::string customBlends;
    // Up is this transform's up when set, else world up.
    Ref<Transform> worldUpOverride;

    Vector3 DefaultWorldUp() const;
    Camera* OutputCamera() const;
    VirtualCameraBase* ActiveVirtualCamera() const { return live_.Get(); }
    bool IsLive(const VirtualCameraBase* camera) const;
    bool IsBlending() const { return blending_; }
    // The blend in progress, or null.
    const Blend* ActiveBlend() const { return blending_ ? &blend_ : nullptr; }
    const CameraState& CurrentState() const { return output_; }

    // A weighted override: the camera shows `cameraA` blended toward `cameraB` by `weightB` (a missing
    // camera stands for what the brain shows without the override). Pass -1 for a new override; the
    // id it returns updates it. The newest override applies. A negative delta updates both cameras
    // without damping.
    int SetCameraOverride(int overrideId, VirtualCameraBase* cameraA, VirtualCameraBase* cameraB,
                          float weightB, float deltaTime);
    void ReleaseCameraOverride(int overrideId);
    size_t OverrideCount() const { return overrides_.size(); }

    // One update now (for ManualUpdate, or tests).
    void ManualUpdate();

    void OnPhysicsStep() override;
    void OnLateFrame() override;

    void Fields(FieldVisitor& f);

private:
    struct Override
    {
        int id;
        Ref<VirtualCameraBase> a;
        Ref<VirtualCameraBase> b;
        float weight;
        float deltaTime;
    };

    void UpdateCameras(float deltaTime);
    void AdvanceBlend(float deltaTime);
    void Output();
    VirtualCameraBase* PickLive() const;
    void UpdateCamera(VirtualCameraBase& camera, Vector3 up, float deltaTime);

    Ref<VirtualCameraBase> live_;
    Blend blend_;
    bool blending_ = false;
    CameraState normal_;
    CameraState output_;
    bool hasOutput_ = false;
    std::vector<Override> overrides_;
    int nextOverrideId_ = 1;
    uint64_t updateCount_ = 0;
};

} // namespace Engine
