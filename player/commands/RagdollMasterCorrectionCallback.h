#pragma once
// A correction listener on a human character: while a correction re-simulates, the ragdoll's muscles are
// frozen (and their forces re-applied afterwards) instead of its bodies being made kinematic.
#include "net/objects/commands/CommandPhysicsController.h"

namespace Wobbly
{

class AdvancedWalkerControllerCmd;

// Freezes the ragdoll's muscles while a correction re-simulates (instead of making bodies kinematic).
class RagdollMasterCorrectionCallback final : public Corvid::Network::CommandCorrectionCallback
{
public:
    void OnPostEnable() override;
    void OnCorrectionStart() override;
    void OnCorrectionEnd() override;
    bool RagdollFrozen() const { return ragdollFrozen; }

private:
    AdvancedWalkerControllerCmd* walker = nullptr;
    bool ragdollFrozen = false;
};

} // namespace Wobbly
