// PlayerBase: the relays, the server's senders and every client's handlers.
#include "player/character/PlayerBase.h"

#include "engine/ragdoll/RagdollMaster.h"
#include "engine/scene/SceneObject.h"
#include "player/character/AnimationControl.h"
#include "player/character/CharacterArgs.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

using Engine::Vector3;

// ---------------------------------------------------------------------------------------------
// Relays: the server's senders and every client's handlers

void PlayerBase::RpconLoseBalance()
{
    // The handler is named by a string, so renaming RpconLoseBalanceClient without changing this
    // text still compiles but breaks the relay. The same holds for the senders that follow.
    ClientRpc("RpconLoseBalanceClient");
}
void PlayerBase::RpconRegainBalance()
{
    ClientRpc("RpconRegainBalanceClient");
}
void PlayerBase::RpconUpperBodyLoseBalance()
{
    ClientRpc("RpconUpperBodyLoseBalanceClient");
}
void PlayerBase::RpcSetAnimatorSpeed(float value)
{
    // The packed arguments must fit the handler's parameters in number, order and type; the
    // compiler cannot compare the two sides.
    ClientRpc("RpcSetAnimatorSpeedClient", Args(value));
}
void PlayerBase::RpcSetRagdollMasterEnable(bool enable)
{
    ClientRpc("RpcSetRagdollMasterEnableClient", Args(enable));
}
void PlayerBase::RpcFrozen(bool enable)
{
    ClientRpc("RpcFrozenClient", Args(enable));
}
void PlayerBase::RpcSetAttackSpeed(float value)
{
    ClientRpc("RpcSetAttackSpeedClient", Args(value));
}
void PlayerBase::RpcOnAttack(Vector3 value)
{
    // The vector travels with the call although the handler ignores it, so dropping it means
    // changing both ends together.
    ClientRpc("RpcOnAttackClient", Args(value));
}
void PlayerBase::RpcOnUserInput(bool hasInput)
{
    ClientRpc("RpcOnUserInputClient", Args(hasInput));
}
void PlayerBase::RpcSetForceRun(bool forceRun)
{
    ClientRpc("RpcSetForceRunClient", Args(forceRun));
}
void PlayerBase::RpcOnFirstJump()
{
    ClientRpc("RpcOnFirstJumpClient");
}
void PlayerBase::RpcOnDoubleJump()
{
    ClientRpc("RpcOnDoubleJumpClient");
}
void PlayerBase::RpcOnLand(Vector3 value)
{
    ClientRpc("RpcOnLandClient", Args(value));
}
void PlayerBase::RpcOnAttackEnd(Vector3 value)
{
    ClientRpc("RpcOnAttackEndClient", Args(value));
}
void PlayerBase::RpcOnAttackPush()
{
    ClientRpc("RpcOnAttackPushClient");
}
void PlayerBase::RpcOnThrow()
{
    ClientRpc("RpcOnThrowClient");
}
void PlayerBase::RpcSetInRagdollMode(bool mode)
{
    ClientRpc("RpcSetInRagdollModeClient", Args(mode));
}
void PlayerBase::RpcOnBlowState()
{
    ClientRpc("RpcOnBlowStateClient");
}
void PlayerBase::RpcSetTurnDegree(float degree)
{
    ClientRpc("RpcSetTurnDegreeClient", Args(degree));
}

// Skips decides whether this client ignores the relay. The two full-balance handlers share one
// rule, so a client that ignores the fall ignores the recovery too and cannot end up with half of
// the pair.
void PlayerBase::RpconLoseBalanceClient()
{
    // Enters ragdoll with no push, since the force is zero; LocalSpecialAttackDetect passes a real
    // one.
    if (!Skips(SkipRule::LocalUnlessRemote) && controller != nullptr)
        controller->NotifyEnterRagdoll(true, Vector3::Zero());
}
void PlayerBase::RpconRegainBalanceClient()
{
    if (!Skips(SkipRule::LocalUnlessRemote) && controller != nullptr)
        controller->NotifyExitRagdoll();
}
void PlayerBase::RpconUpperBodyLoseBalanceClient()
{
    // Uses a different rule from the full-body handlers and goes straight to the ragdoll master,
    // without telling the controller.
    if (Skips(SkipRule::Local))
        return;
    if (Engine::RagdollMaster* master = RagdollMaster())
        master->EnterUpperBodyLooseBalanceState();
}
void PlayerBase::RpcSetAnimatorSpeedClient(float value)
{
    // The authority rule is the usual one from here on. The null check covers a character whose
    // animation control is not set, in which case the relay is dropped and not kept for later.
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->SetAnimatorSpeed(value);
}
void PlayerBase::RpcSetRagdollMasterEnableClient(bool enable)
{
    if (Skips(SkipRule::Authority))
        return;
    if (Engine::RagdollMaster* master = RagdollMaster())
        master->GetSceneObject()->SetActive(enable);
}
void PlayerBase::RpcFrozenClient(bool enable)
{
    if (Skips(SkipRule::Authority))
        return;
    // Freezes the ragdoll alone; the controller's input and movement are not touched here.
    if (Engine::RagdollMaster* master = RagdollMaster())
        master->Frozen(enable);
}
void PlayerBase::RpcSetAttackSpeedClient(float value)
{
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->SetAttackParam(value);
}
void PlayerBase::RpcOnAttackClient(Vector3 value)
{
    (void)value;
    // Plays the animation and nothing more. Hit detection is started separately by
    // StartPlayerAttackDetect, so this handler does not open an attack window.
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->OnAttack();
}
void PlayerBase::RpcOnUserInputClient(bool hasInput)
{
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->OnUserInput(hasInput);
}
void PlayerBase::RpcSetForceRunClient(bool forceRun)
{
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->SetForceRun(forceRun);
}
void PlayerBase::RpcOnFirstJumpClient()
{
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->OnFirstJump();
}
void PlayerBase::RpcOnDoubleJumpClient()
{
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->OnDoubleJump();
}
void PlayerBase::RpcOnLandClient(Vector3 value)
{
    (void)value;
    // The landing vector is not used, so a hard and a soft landing look the same through this
    // relay.
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->OnLand();
}
void PlayerBase::RpcOnAttackEndClient(Vector3 value)
{
    (void)value;
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->OnAttackEnd();
}
void PlayerBase::RpcOnAttackPushClient()
{
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->OnAttackPush();
}
void PlayerBase::RpcOnThrowClient()
{
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->OnThrow();
}
void PlayerBase::RpcSetInRagdollModeClient(bool mode)
{
    // Tells the animation about the mode without entering or leaving ragdoll; the balance handlers
    // above do that through the controller.
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->PureSetInRagdollMode(mode);
}
void PlayerBase::RpcOnBlowStateClient()
{
    // There is no Skips test here, unlike in the other handlers, so the blow state is applied on
    // any client that receives the call, the authority included. A caller that also sets it
    // locally would apply it twice there.
    if (animationControl != nullptr)
        animationControl->OnBlowState();
}
void PlayerBase::RpcSetTurnDegreeClient(float degree)
{
    // The degree is handed on as received, with no clamping or wrapping here.
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->SetTurnDegree(degree);
}

} // namespace Wobbly
