#pragma once
// Companions of a commanded object's physics. CommandPhysicsController keeps its bodies simulated
// where the object is controlled or supervised (its owner, the battle server) and inert elsewhere;
// CommandCorrectionCallback freezes them (kinematic, colliders off) while a correction re-simulates.
#include "engine/scene/Ref.h"
#include "net/objects/sync/NetComponent.h"

#include <vector>

namespace Engine
{
class Collider;
class Rigidbody;
} // namespace Engine

namespace Corvid::Network
{

class CommandPhysicsControllerBase : public NetComponent
{
public:
    // Filled at the first enable with every body and collider on the object and below it, unless
    // set before.
    std::vector<Engine::Ref<Engine::Rigidbody>> observedRigidBodies;
    std::vector<Engine::Ref<Engine::Collider>> observedColliders;
    bool allowChange = true;

    void OnPostEnable() override;
    void OnPostDisable() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

    // Each refused with the error "Observed list is locked" while a correction runs.
    bool AddObservedRigidBody(Engine::Rigidbody& body);
    bool AddObservedCollider(Engine::Collider& collider);
    bool ClearObservedRigidBody();
    bool ClearObservedCollider();

protected:
    virtual void OnListsReady() {}

private:
    bool Unlocked() const;
    void RegisterCallbacks(bool on);

    bool bodiesSet = false;
    bool collidersSet = false;
    bool registered = false;
};

class CommandPhysicsController final : public CommandPhysicsControllerBase
{
public:
    bool AmControllerOrSupervisor() const { return amControllerOrSupervisor; }
    // A change makes every observed body kinematic exactly when false and every collider enabled
    // exactly when true.
    void SetAmControllerOrSupervisor(bool value);

    void OnPostEnable() override;
    void OnAuthorityChanged(bool isMine, bool controllerChanged) override;
    void OnServerChanged(int32_t newServerPlayer) override;

protected:
    void OnListsReady() override;

private:
    void Refresh();

    bool amControllerOrSupervisor = true;
};

class CommandCorrectionCallback : public CommandPhysicsControllerBase, public IOnCorrection
{
public:
    void OnCorrectionStart() override;
    void OnCorrectionEnd() override;

protected:
    void OnListsReady() override;

private:
    std::vector<bool> wasKinematic;
    std::vector<bool> wasEnabled;
};

} // namespace Corvid::Network
