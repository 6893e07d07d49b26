#pragma once
// The base of the joints that level data places on a body: the joint ties this object's Rigidbody
// to `connectedBody` (or to the world without one) at `anchor`, given in this object's local space.
// It is built at the first step at which both bodies are in the world.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <memory>

namespace Engine
{

class FieldVisitor;
class PhysicsWorld;
class Rigidbody;
struct JointProxy;

class Joint : public Component
{
public:
    ~Joint() override;

    Rigidbody* ConnectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody* body);
    Vector3 Anchor() const { return anchor_; }
    void SetAnchor(Vector3 anchor);
    Vector3 Axis() const { return axis_; }
    void SetAxis(Vector3 axis);
    bool IsBuilt() const { return proxy_ != nullptr; }
    // Solver iterations for this joint; 0 uses the world's (Physics::DefaultSolverIterations).
    int32_t SolverIterations() const { return solverIterations_; }
    void SetSolverIterations(int32_t iterations);

    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

    void Fields(FieldVisitor& f);

    // Called by the world.
    void Build();
    void Unbuild();
    void Forget();
    bool Involves(const Rigidbody* body) const;
    // The length of the coming step, for settings Bullet takes per step (the hinge motor's impulse).
    void PrepareStep(float deltaTime);

protected:
    enum class Kind
    {
        Hinge,
        Fixed,
        Character,
    };
    explicit Joint(Kind kind);
    // Pushes limit and motor settings into the built joint.
    void Apply();
    JointProxy* Proxy() const { return proxy_.get(); }

private:
    Kind kind_;
    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_;
    Vector3 axis_{1.0f, 0.0f, 0.0f};
    int32_t solverIterations_ = 0;
    // The step the motor impulse was set for; 0 before the first step.
    float step_ = 0.0f;
    std::unique_ptr<JointProxy> proxy_;
    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;
    Rigidbody* connected_ = nullptr;
    // Registration order in the world: queued joints build in it, as a visit of every joint did.
    uint64_t sequence_ = 0;
    // Queued for a build attempt, or waiting for a body (in the world's lists).
    bool queued_ = false;
    bool waiting_ = false;

    friend class PhysicsWorld;
};

} // namespace Engine
