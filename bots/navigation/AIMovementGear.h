#pragma once
// A pull gear: a bot walking in is dragged toward `endPoint` for at most 0.5 s, with a force that fades
// to nothing at `radius` and never carries it past the end point. Server only: on a pure client it
// switches its object off.
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine
{
class Collider;
class FieldVisitor;
class Transform;
} // namespace Engine

namespace Wobbly
{

class AdvancedWalkerController;

class AIMovementGear : public Engine::Component
{
public:
    static constexpr float kPullSeconds = 0.5f;

    Engine::Ref<Engine::Transform> endPoint;
    float force = 0.0f;
    float radius = 0.0f;

    // One step's movement for a walker at `offset` from the end point; zero outside the radius.
    static Engine::Vector3 Pull(Engine::Vector3 offset, float force, float radius);

    void OnCreated() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    void Fields(Engine::FieldVisitor& f);

private:
    static Engine::Routine PullRoutine(Engine::Ref<AdvancedWalkerController> walker,
                                       Engine::Ref<Engine::Transform> end, float force, float radius);
};

} // namespace Wobbly
