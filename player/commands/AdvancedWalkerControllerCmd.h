#pragma once
// The walker of a human character as the predicted-command layer steps it: one walker step per
// executed tick (SimulateWalker), replays of ticks during a correction with every one-off event held
// back, and a restore from a command result (forces, grounded state). While the character is not
// command-driven (`Player::IsCommandEnabled` false) every override runs the plain walker.
#include "player/walker/AdvancedWalkerController.h"

#include <optional>

namespace Wobbly
{

class Player;

class AdvancedWalkerControllerCmd : public AdvancedWalkerController
{
public:
    // Velocity change a developer key gives along the ground.
    static constexpr float kDeveloperPush = 50.0f;

    void OnCreated() override;
    void OnContactEnter(const Engine::Contact& contact) override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnPhysicsStep() override;

    Engine::Vector3 InputForce() override;
    void SetInputForce(Engine::Vector3 force) override;
    Engine::Vector3 GetCameraTransformRight() override;
    Engine::Vector3 GetCameraTransformForward() override;
    void ApplyForceOnPlayer(bool isResimulate) override;
    // A phone predicting its character takes displacements only inside its ticks: gear and items
    // move a character from their own hooks on the peer they consider its owner, which under
    // prediction the battle server never does for a human, so a phone's push from outside a tick
    // (a fan volume, a belt) is absent from the server's results and from the phone's own replays.
    bool TakesMovement() const override;
    Engine::Routine TriggerGhostAttackAfterAWhile() override;
    void JumpAttackStart() override;
    void JumpAttacking() override;
    void StopJumpAttack() override;
    void SpecialAttackStart() override;
    Engine::Routine InvokeSpecialAttack() override;

    // One walker step of a tick: ground check with the fixed step, forces, ragdoll limits.
    void SimulateWalker(bool isResimulate);
    void SetInstantInputForce(Engine::Vector3 force);
    void UnsetInstantInputForce();
    Engine::Vector3 GetForce(Engine::ForceMode mode) const
    {
        return AdvancedWalkerController::GetForce(mode);
    }
    void ResetForce(Engine::Vector3 force, Engine::ForceMode mode)
    {
        AdvancedWalkerController::ResetForce(force, mode);
    }
    float GetInSkyTime() const;
    void ResetGroundedState(float inSkyTime);
    // Keeps the ragdoll's remote-copy flag in line with who simulates the character.
    void CheckRagdollMasterState();
    // The remote-copy flag this process needs now; none where it is left alone.
    std::optional<bool> RequiredRemoteFlag();

    bool CommandDriven() const;
    Player* GetPlayer() const { return player; }
    void SetCameraVectors(Engine::Vector3 right, Engine::Vector3 forward);
    Engine::Vector3 SpecialAttackPosition() const { return specialAttackPosition; }

    Engine::Vector3 CameraTransformRight;
    Engine::Vector3 CameraTransformForward;

private:
    Engine::Routine CommandGhostAttack();
    Engine::Routine CommandSpecialAttack();
    Engine::Vector3 GroundForward() const;
    void Lunge(Engine::Vector3 velocityChange);
    bool OnBattleServer() const;

    Player* player = nullptr;
    Engine::Vector3 instantInputForce;
    bool instantInputForceSet = false;
    bool inTick = false;
    Engine::Vector3 specialAttackPosition;
};

} // namespace Wobbly
