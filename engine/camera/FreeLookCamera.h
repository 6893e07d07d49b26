#pragma once
// The three-orbit follow rig. Around the follow target stand a top, a middle and a bottom orbit (a
// height above the target and a radius); the vertical axis (0 bottom, 0.5 middle, 1 top) slides the
// camera between them and the horizontal axis (degrees) turns it about the target's up. Each orbit
// carries a rig of its own: the body's per-axis damping and the aim (a composer with dead and soft
// zones); between orbits the values blend like the heights and radii. The binding mode sets the frame
// the orbits are read in. A CameraCollider on the same object adds the collision step.
#include "engine/camera/CameraPipeline.h"
#include "engine/camera/VirtualCameraBase.h"

#include <array>

namespace Engine
{

class FreeLookCamera final : public VirtualCameraBase
{
public:
    struct Orbit
    {
        float height = 0.0f;
        float radius = 0.0f;
        void Fields(FieldVisitor& f);
    };
    struct Rig
    {
        CameraDamping body;
        CameraAimMode aimMode = CameraAimMode::Composer;
        CameraComposer composer;
        void Fields(FieldVisitor& f);
    };
    static constexpr int kTop = 0;
    static constexpr int kMiddle = 1;
    static constexpr int kBottom = 2;

    // Top, middle, bottom.
    std::array<Orbit, 3> orbits{{{4.5f, 1.75f}, {2.5f, 3.0f}, {0.4f, 1.3f}}};
    std::array<Rig, 3> rigs;
    CameraAxis xAxis{0.0f, -180.0f, 180.0f, true};
    CameraAxis yAxis{0.5f, 0.0f, 1.0f, false};
    // In the simple follow the horizontal axis is a turn that each update consumes.
    CameraBindingMode bindingMode = CameraBindingMode::SimpleFollowWithWorldUp;
    CameraHeadingDefinition headingDefinition = CameraHeadingDefinition::TargetForward;

    // Rig 0 top, 1 middle, 2 bottom; null outside.
    Rig* GetRig(int index);
    // The rig's composer, or null when its aim is not a composer.
    CameraComposer* GetComposer(int index);

    // Height and radius at a vertical value (linear between neighbouring orbits).
    Orbit OrbitAt(float vertical) const;

    void Fields(FieldVisitor& f);

protected:
    void ComputeState(CameraState& state, Vector3 worldUp, float deltaTime) override;

private:
    // The neighbouring rigs of a vertical value and the weight of the upper one.
    void RigsAt(float vertical, int& lower, int& upper, float& weight) const;
};

} // namespace Engine
