/*
 * Freezes the walker's ragdoll when a correction starts and releases it when the correction ends.
 * One flag links the two calls, so the end handler leaves alone a ragdoll that the start handler
 * did not freeze.
 */
#include "player/commands/RagdollMasterCorrectionCallback.h"

#include "engine/ragdoll/RagdollMaster.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "player/commands/AdvancedWalkerControllerCmd.h"

namespace Wobbly
{

void RagdollMasterCorrectionCallback::OnPostEnable()
{
    CommandCorrectionCallback::OnPostEnable();
    walker = GetComponent<AdvancedWalkerControllerCmd>();
    if (walker == nullptr)
        Engine::Log::Error("Could not find the walker on " + GetSceneObject()->GetName());
}

void RagdollMasterCorrectionCallback::OnCorrectionStart()
{
    Engine::RagdollMaster* master = walker != nullptr ? walker->GetRagdollMaster() : nullptr;
    if (master != nullptr && master->Mode() != Engine::RagdollMode::Disabled)
    {
        ragdollFrozen = true;
        master->FreezeMuscles();
    }
}

void RagdollMasterCorrectionCallback::OnCorrectionEnd()
{
    if (!ragdollFrozen)
        return;
    // Cleared before the master is looked up again, so the flag does not stay set if the master is
    // gone by now.
    ragdollFrozen = false;
    if (Engine::RagdollMaster* master = walker != nullptr ? walker->GetRagdollMaster() : nullptr)
    {
        master->UnfreezeMuscles();
        master->ReApplyForceOnMuscle();
    }
}

} // namespace Wobbly
