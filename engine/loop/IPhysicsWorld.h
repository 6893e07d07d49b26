#pragma once
// The physics world as the frame loop sees it. engine/physics implements this and plugs it in with
// Runtime::SetPhysicsWorld, so that the core does not depend on the physics library.
namespace Engine
{

class IPhysicsWorld
{
public:
    virtual ~IPhysicsWorld() = default;
    // Advances the simulation by one fixed step (seconds of game time).
    virtual void Step(float deltaTime) = 0;
    // Raises the contact and trigger hooks found by the last step (SceneObject::SendContact and
    // SendTrigger catch exceptions per component).
    virtual void DispatchContacts() = 0;
};

} // namespace Engine
