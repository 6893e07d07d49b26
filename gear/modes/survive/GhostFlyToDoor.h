#pragma once
// A ghost of the survive levels that eases towards a point 10 units above a door, one step per call:
// each step covers the fraction `p` of the remaining way, and `p` grows by 0.001 per step, so the flight
// speeds up towards its end. Within 2 units of the point it has arrived: OpenDoor turns true and the
// ghost is removed from the network. Whoever drives it (the level) calls FlyToDoor once a frame.
#include "engine/scene/Component.h"

namespace Engine
{
class FieldVisitor;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class GhostFlyToDoor : public Engine::Component
{
public:
    static constexpr float kHeightAboveDoor = 10.0f;
    static constexpr float kArrivalDistance = 2.0f;
    static constexpr float kStepGrowth = 0.001f;

    // One step towards the door; nothing once arrived or without a door.
    void FlyToDoor(const Engine::SceneObject* door);
    bool OpenDoor() const { return _openDoor; }

    void Fields(Engine::FieldVisitor& f);

    // Fraction of the remaining way covered by the next step.
    float p = 0.05f;

private:
    bool _openDoor = false;
};

} // namespace Wobbly
