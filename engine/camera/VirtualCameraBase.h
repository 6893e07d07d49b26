#pragma once
// A virtual camera: a candidate pose for the real camera. Every enabled one on an active object
// competes by priority for the brain on the main camera (CameraBrain); the one it picks is live and
// drives that camera. A virtual camera writes the pose it computes into its own transform, and reads
// its last pose from there, so moving its transform places it (the damping starts from there).
#include "engine/camera/CameraState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace Engine
{

class FieldVisitor;
class Transform;

class VirtualCameraBase : public Component
{
public:
    LensSettings lens;
    // Raised by the brain each time this camera becomes the live one (once per activation).
    Event onCameraLive;

    int32_t Priority() const { return priority_; }
    // A changed priority counts as raised now: among equal priorities the one raised last wins.
    void SetPriority(int32_t priority);

    Transform* Follow() const { return follow_.Get(); }
    void SetFollow(Transform* target);
    Transform* LookAt() const { return lookAt_.Get(); }
    void SetLookAt(Transform* target) { lookAt_ = target; }

    // Picked by a brain in its last update.
    bool IsLive() const { return live_; }
    const CameraState& State() const { return state_; }

    // --- used by the brain ---
    // Computes the pose for this update. A negative delta means a cut: no damping.
    void UpdateCameraState(Vector3 worldUp, float deltaTime);
    uint64_t RaisedSequence() const { return raisedSequence_; }
    void SetLive(bool live) { live_ = live; }
    // The brain update that last computed this camera's pose.
    uint64_t UpdatedAt() const { return updatedAt_; }
    void SetUpdatedAt(uint64_t update) { updatedAt_ = update; }
    // The enabled virtual cameras of active objects (unordered).
    static const std::vector<Ref<VirtualCameraBase>>& Active();

    void OnActivated() override;
    void OnDeactivated() override;

    void BaseFields(FieldVisitor& f);

protected:
    // The follow target's rotation when it was assigned.
    Quaternion AssignedRotation() const { return assignedRotation_; }
    // The collision step of a collider on this object, when one is enabled.
    Vector3 ResolveCollision(Vector3 target, Vector3 camera) const;
    // The pose of this update, written into `state` (which holds the last pose and the lens).
    virtual void ComputeState(CameraState& state, Vector3 worldUp, float deltaTime) = 0;

private:
    void Raise();

    Ref<Transform> follow_;
    Ref<Transform> lookAt_;
    CameraState state_;
    Quaternion assignedRotation_ = Quaternion::Identity();
    int32_t priority_ = 10;
    uint64_t raisedSequence_ = 0;
    uint64_t updatedAt_ = 0;
    bool live_ = false;
};

} // namespace Engine
