#pragma once
// The balance behaviour of an active ragdoll: pinned (the muscles follow the animated targets),
// unpinned (knocked down: the body falls freely) and getting up (the muscles are pulled back to their
// targets at the regain-pin speed until pinned again). It sits on a child of its RagdollMaster's object.
#include "engine/ragdoll/RagdollEvent.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Engine
{

class RagdollMaster;

enum class RagdollPinState : int32_t
{
    Pinned = 0,
    Unpinned = 1,
    GetUp = 2,
};

class RagdollBehaviour : public Component
{
public:
    // Seconds lying unpinned before getting up.
    float getUpDelay = 2.0f;
    // Pin weight regained per second while getting up.
    float regainPinSpeed = 1.0f;
    // On getting up, move the target root (the character) to where the body lies.
    bool canMoveTarget = true;
    bool canGetUp = true;
    bool canRegainPinSpeed = true;
    // Get up where the target is instead of where the body lies (raises the fixed-position event).
    bool getUpAtFixedPosition = false;
    // While pinned: a velocity change of at least knockOutVelocity on the body (a hit or a push) makes it
    // lose balance. Off while the ragdoll is held off.
    bool enableVelocityCheck = true;
    float knockOutVelocity = 4.0f;
    // Getting up waits until the hips move slower than this (or twice the delay has passed).
    float maxGetUpVelocity = 0.5f;
    bool hasRecover = false;
    bool isRemoteCopy = false;
    bool raiseClientEvents = true;

    RagdollEvent onLoseBalance;
    RagdollEvent onRegainBalance;
    RagdollEvent onGetUpProne;
    RagdollEvent onGetUpSupine;
    RagdollEvent onGetUpFixedPosition;
    RagdollEvent onClientRecover;

    RagdollPinState State() const { return state; }
    void SetState(RagdollPinState next);
    void ResumeRecover() { hasRecover = true; }
    RagdollMaster* Master() const;
    // 0 while unpinned, rising to 1 while getting up, 1 while pinned.
    float PinBlend() const { return pinBlend; }
    float UnpinnedTime() const { return unpinnedTimer; }

    // Run by the master in each physics step while it is active; the master passes itself, so the step
    // does not search the parents for it.
    void Step(float deltaTime, RagdollMaster* master);

private:
    RagdollPinState state = RagdollPinState::Pinned;
    float unpinnedTimer = 0.0f;
    float getUpTimer = 0.0f;
    float pinBlend = 1.0f;
    float lastPelvisVelocity = 1000.0f;
    bool collidedSinceGetUp = false;
    bool targetFixed = false;
};

} // namespace Engine
