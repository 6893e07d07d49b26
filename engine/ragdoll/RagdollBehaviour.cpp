#include "engine/ragdoll/RagdollBehaviour.h"

#include "engine/ragdoll/RagdollMaster.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine
{

RagdollMaster* RagdollBehaviour::Master() const
{
    return GetComponentInParent<RagdollMaster>(true);
}

void RagdollBehaviour::SetState(RagdollPinState next)
{
    if (next == state)
        return;
    const RagdollPinState from = state;
    state = next;
    RagdollMaster* master = Master();
    switch (next)
    {
    case RagdollPinState::GetUp:
    {
        unpinnedTimer = 0.0f;
        getUpTimer = 0.0f;
        collidedSinceGetUp = false;
        hasRecover = false;
        targetFixed = false;
        lastPelvisVelocity = 1000.0f; // nothing measured yet
        pinBlend = 0.0f;
        if (master)
            master->isInLooseBalanceRecovery = true;
        // Which way up the body lies decides the get-up.
        bool supine = false;
        if (master && !master->muscles.empty())
        {
            Transform* hips = master->muscles.front().GetTransform();
            supine = hips && hips->Forward().y > 0.0f;
        }
        if (master)
            master->OnPinStateChanged(from, next);
        if (getUpAtFixedPosition)
            onGetUpFixedPosition.Invoke();
        else if (supine)
            onGetUpSupine.Invoke();
        else
            onGetUpProne.Invoke();
        if (!isRemoteCopy && raiseClientEvents)
            onClientRecover.Invoke();
        break;
    }
    case RagdollPinState::Unpinned:
        unpinnedTimer = 0.0f;
        getUpTimer = 0.0f;
        hasRecover = false;
        pinBlend = 0.0f;
        if (master)
            master->OnPinStateChanged(from, next);
        onLoseBalance.Invoke();
        break;
    case RagdollPinState::Pinned:
        pinBlend = 1.0f;
        if (master)
        {
            if (from == RagdollPinState::Unpinned)
            {
                for (RagdollMuscle& m : master->muscles)
                    m.pinWeightMultiplier = 0.0f; // ramps back up while pinned
                if (!isRemoteCopy && raiseClientEvents)
                    onClientRecover.Invoke();
            }
            master->OnPinStateChanged(from, next);
        }
        onRegainBalance.Invoke();
        break;
    }
}

void RagdollBehaviour::Step(float dt, RagdollMaster* master)
{
    switch (state)
    {
    case RagdollPinState::Pinned:
        if (master)
        {
            for (RagdollMuscle& m : master->muscles)
                m.pinWeightMultiplier = m.pinWeightMultiplier + dt * regainPinSpeed >= 1.0f
                                            ? 1.0f
                                            : m.pinWeightMultiplier + dt * regainPinSpeed;
        }
        break;
    case RagdollPinState::Unpinned:
    {
        unpinnedTimer += dt;
        float pelvisSpeed = 0.0f;
        if (master && !master->muscles.empty())
        {
            if (Rigidbody* rb = master->muscles.front().rigidbody.Get())
                pelvisSpeed = rb->Velocity().Magnitude();
        }
        lastPelvisVelocity = pelvisSpeed;
        const bool still = pelvisSpeed < maxGetUpVelocity || unpinnedTimer >= 2.0f * getUpDelay;
        if (canGetUp && canRegainPinSpeed && unpinnedTimer >= getUpDelay && still)
            SetState(RagdollPinState::GetUp);
        break;
    }
    case RagdollPinState::GetUp:
        getUpTimer += dt;
        if (canRegainPinSpeed)
            pinBlend = pinBlend + regainPinSpeed * dt >= 1.0f ? 1.0f : pinBlend + regainPinSpeed * dt;
        if (master)
            master->PinMuscles(pinBlend, dt);
        if (pinBlend >= 1.0f)
            SetState(RagdollPinState::Pinned);
        break;
    }
}

} // namespace Engine
