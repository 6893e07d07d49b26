#pragma once
// A single virtual camera: with a follow target it keeps `followOffset` from it in the binding frame
// (damped per axis); without one it stays where its transform is. With a look-at target it aims by
// its aim mode; without one it keeps its transform's rotation.
#include "engine/camera/CameraPipeline.h"
#include "engine/camera/VirtualCameraBase.h"

namespace Engine
{

class VirtualCamera final : public VirtualCameraBase
{
public:
    Vector3 followOffset{0.0f, 0.0f, -10.0f};
    CameraBindingMode bindingMode = CameraBindingMode::LockToTargetWithWorldUp;
    CameraDamping damping;
    CameraAimMode aimMode = CameraAimMode::Composer;
    CameraComposer composer;

    void Fields(FieldVisitor& f);

protected:
    void ComputeState(CameraState& state, Vector3 worldUp, float deltaTime) override;
};

} // namespace Engine
