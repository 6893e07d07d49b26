// PlayerBase: the attacks and hits every character shares.
#include "player/character/PlayerBase.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "framework/routine/RoutineManager.h"
#include "framework/text/StringFormat.h"
#include "player/character/CharacterArgs.h"
#include "player/character/CharacterServices.h"
#include "player/character/PlayerBaseInternal.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/TriggerArea.h"

namespace Wobbly
{

using Engine::Vector3;

// ---------------------------------------------------------------------------------------------
// Attacks and hits, the parts every character shares

bool PlayerBase::AttackWindowOpen() const
{
    return attackWindowOpen;
}

// Hands a fresh detection routine to the shared runner. An earlier one is stopped first, since its
// closing steps would otherwise end the new window too: with a 0.2 s window and a second attack at
// 0.15 s, the old routine would switch the triggers off 0.05 s into the new attack.
void PlayerBase::StartPlayerAttackDetect()
{
    FrameWork::RoutineManager* runner = FrameWork::RoutineManager::Instance();
    if (attackTriggerRoutine && runner != nullptr)
        runner->StopRoutine(attackTriggerRoutine);
    // Without a runner the handle is replaced by a default one and no detection starts.
    attackTriggerRoutine =
        runner != nullptr ? runner->StartRoutine(EnableAttackTriggerThenResume()) : Engine::RoutineHandle();
}

// Switches on one set of triggers, waits out the attack, logs what the triggers caught and then
// closes everything. InteruptAttack repeats the closing steps, so a change to them belongs in both
// places.
Engine::Routine PlayerBase::EnableAttackTriggerThenResume()
{
    // Runs on the shared runner: the character may be gone at any wait.
    const Engine::Ref<PlayerBase> self(this);
    // Without a controller the attack counts as a push and uses playerAttackTrigger.
    const bool catchAttack = controller != nullptr &&
                             controller->GetAttackType() == AdvancedWalkerController::AttackType::CatchAttack;
    for (const auto& trigger : catchAttack ? playerCatchTrigger : playerAttackTrigger)
        if (Engine::SceneObject* o = trigger.Get())
            o->SetActive(true);
    attackWindowOpen = true;
    // The duration is read once, when the wait begins, so changing pushAttackDuration does not
    // stretch or shorten a window that is already open.
    co_await Engine::WaitForSeconds(controller != nullptr ? controller->pushAttackDuration : 0.2f);
    // This check has to come before any member is touched, because the wait may outlive the
    // character.
    if (!self)
        co_return;
    // Logging needs a running match and a human character with roster data; the triggers are
    // closed below in any case.
    if (ICharacterMatch* match = ICharacterMatch::Current();
        match != nullptr && Kind() == CharacterKind::Human && _playerWrap && _playerWrap->BasicInfo())
    {
        const bool nowCatch = controller != nullptr && controller->GetAttackType() ==
                                                           AdvancedWalkerController::AttackType::CatchAttack;
        const Vector3 p = GetTransform()->Position();
        const std::string position = FrameWork::Format("({0:F2}, {1:F2}, {2:F2})", p.x, p.y, p.z);
        for (const auto& trigger : nowCatch ? playerCatchTrigger : playerAttackTrigger)
        {
            Engine::SceneObject* o = trigger.Get();
            TriggerArea* area = o != nullptr ? o->GetComponent<TriggerArea>() : nullptr;
            if (area == nullptr)
                continue;
            // One entry is written per trigger, hit or miss: two triggers of which one touched
            // somebody give one true and one false entry.
            match->LogPlayerAttack(*_playerWrap->BasicInfo(), position, area->IsHit());
            // Cleared after logging, so that the next window does not report this hit again.
            area->SetIsHit(false);
        }
    }
    // Both lists are closed whatever the attack type is now, because it may have changed during
    // the wait and the list opened at the start must not stay on.
    for (const auto* list : {&playerCatchTrigger, &playerAttackTrigger})
        for (const auto& trigger : *list)
            if (Engine::SceneObject* o = trigger.Get())
                o->SetActive(false);
    attackWindowOpen = false;
}

// Cuts a window short. A routine stopped during its wait never reaches its logging, so an
// interrupted attack leaves no entry in the match log.
void PlayerBase::InteruptAttack()
{
    if (!attackTriggerRoutine)
        return;
    if (FrameWork::RoutineManager* runner = FrameWork::RoutineManager::Instance())
        runner->StopRoutine(attackTriggerRoutine);
    // A stopped routine does not run its closing steps, so they are done here.
    for (const auto* list : {&playerCatchTrigger, &playerAttackTrigger})
        for (const auto& trigger : *list)
            if (Engine::SceneObject* o = trigger.Get())
                o->SetActive(false);
    attackWindowOpen = false;
}

// Runs the handlers on the calling side first, then relays the attacker's view id so that
// BeAttackedByJump_All can raise the battle message on the clients. The knock-back is not passed
// on to either.
void PlayerBase::BeJumpAttacked(PlayerBase& attacker, Vector3 knockBack)
{
    (void)knockBack;
    for (const OnBeAttacked& handler : onBeJumpAttacked)
        if (handler)
            handler(attacker);
    ClientRpc("BeAttackedByJump_All", Args(attacker.ViewId()));
}

// Runs the local handlers and sends no relay, unlike BeJumpAttacked.
void PlayerBase::BeCommonAttacked(PlayerBase& attacker, AdvancedWalkerController& attackerWalker)
{
    (void)attackerWalker;
    for (const OnBeAttacked& handler : onBeCommonAttacked)
        if (handler)
            handler(attacker);
}

// Also local handlers alone; the battle message for a catch is raised by AttackedByCatch_All,
// which runs on the attacker's character.
void PlayerBase::BeCatchAttacked(PlayerBase& attacker, AdvancedWalkerController& attackerWalker)
{
    (void)attackerWalker;
    for (const OnBeAttacked& handler : onBeCatchAttacked)
        if (handler)
            handler(attacker);
}

// Freezes the character, ends its item effects and replaces its visible meshes with the shock
// effect. Nothing in this method thaws the body or shows the meshes again.
void PlayerBase::GetElectricBuff()
{
    ICharacterGear* gear = ICharacterGear::Current();
    // An invincible character is immune, and one already registered as shocked is not shocked
    // twice. Without the gear service that second test drops out.
    if (controller == nullptr || controller->IsInvincible() ||
        (gear != nullptr && gear->IsShocked(*controller)))
        return;
    if (gear != nullptr)
        gear->AddShocked(*controller);
    controller->DisableInputButNotAnimation();
    controller->ApplyAnimationSpeedScale(0.0f);
    if (Engine::Rigidbody* body = GetComponent<Engine::Rigidbody>())
    {
        body->SetConstraints(Engine::RigidbodyConstraints::FreezeAll);
        body->SetCollisionDetectionMode(Engine::CollisionDetectionMode::ContinuousSpeculative);
        body->SetIsKinematic(true);
    }
    if (ICharacterItemSlot* slot = GetComponent<ICharacterItemSlot>())
        slot->EndAllItemEffects();
    controller->RestoreInput(1.0f, 0.0f);
    for (const auto& mesh : controller->skinnedMeshList())
        if (Engine::Component* c = mesh.Get())
            c->SetEnabled(false);
    if (ICharacterPresentation* presentation = ICharacterPresentation::Current())
        presentation->SpawnElectricShockEffect(*this, PlayerBaseInternal::SkinOfRole(RoleId()));
}

// Tests a box in front of the character once and sends the characters found there into ragdoll,
// sparing itself, the invincible and its own group.
void PlayerBase::LocalSpecialAttackDetect()
{
    if (controller == nullptr || controller->isPlayerOutOfControl)
        return;
    const Vector3 forward = controller->getForward();
    float halfHeight = 1.0f;
    // The box is centred at half the capsule's height, taking the position as the character's
    // foot: a 1.8 high capsule puts it 0.9 up and 2 ahead. Without a capsule it sits 1 up.
    if (const auto* capsule = GetComponent<Engine::CapsuleCollider>())
        halfHeight = capsule->Height() * 0.5f;
    const Vector3 center = GetTransform()->Position() + forward * 2.0f + Vector3::Up() * halfHeight;
    // The cast distance is 0, so this is a test at one spot and not a sweep. The identity rotation
    // keeps the box aligned to the world axes whichever way the character faces.
    const auto hits = Engine::Physics::BoxCastAll(center, {0.7f, 0.7f, 0.7f}, forward,
                                                  Engine::Quaternion::Identity(), 0.0f, AttackMask());
    ICharacterMatch* match = ICharacterMatch::Current();
    for (const Engine::RaycastHit& hit : hits)
    {
        if (hit.collider == nullptr)
            continue;
        PlayerBase* other = hit.collider->GetSceneObject()->GetComponent<PlayerBase>();
        if (other == nullptr || other == this || other->controller == nullptr ||
            other->controller->IsInvincible())
            continue;
        // With no match there are no groups to compare, so nobody is spared here.
        if (match != nullptr && match->IsSameGroup(*this, *other))
            continue;
        other->controller->NotifyEnterRagdoll(false, forward * 2.0f);
    }
}

// Gives loose objects a shove along the facing direction. Bodies that carry a PlayerBase are left
// out, so characters are not moved by this path.
void PlayerBase::PushObject(const std::vector<Engine::Rigidbody*>& bodies)
{
    if (controller == nullptr)
        return;
    const Vector3 impulse = controller->getForward() * controller->pushPower;
    // The same impulse goes to each body, so heavier ones gain less speed.
    for (Engine::Rigidbody* body : bodies)
        if (body != nullptr && body->GetComponent<PlayerBase>() == nullptr)
            body->AddForce(impulse, Engine::ForceMode::Impulse);
}

void PlayerBase::RpcFlyPlayerBySeesaw(int32_t seesawViewId, float rotateSpeed)
{
    ClientRpc("RpcFlyPlayerBySeesawClient", Args(seesawViewId, rotateSpeed));
}

void PlayerBase::RpcFlyPlayerBySeesawClient(int32_t seesawViewId, float rotateSpeed)
{
    if (ICharacterGear* gear = ICharacterGear::Current())
        gear->FlyLocalPlayerBySeesaw(seesawViewId, rotateSpeed);
}

// Builds the message after checking for listeners, so an attack nobody listens to costs no more
// than that check.
void PlayerBase::RaiseAttackMessage(PlayerBase& attacker, PlayerBase& victim)
{
    ICharacterEvents* events = ICharacterEvents::Current();
    if (events == nullptr || !events->HasBattleMessageListeners())
        return;
    CharacterBattleMessage message;
    message.type = CharacterMessageType::Attack;
    message.trigger = attacker.ClientPlayerInfo();
    message.targets.push_back(victim.ClientPlayerInfo());
    message.effectValue = -1;
    message.triggerTime = Engine::Time::TimeSinceStart();
    events->RaiseBattleMessage(message);
}

// This character is the attacker and the id names the victim. An id that finds no character raises
// nothing.
void PlayerBase::AttackedByCatch_All(int32_t victimViewId)
{
    if (PlayerBase* victim = FindByViewId(victimViewId))
        RaiseAttackMessage(*this, *victim);
}

void PlayerBase::AttackedBySpecial_All(int32_t victimViewId)
{
    if (PlayerBase* victim = FindByViewId(victimViewId))
        RaiseAttackMessage(*this, *victim);
}

// The roles are reversed here: this character is the victim and the id names the attacker,
// matching what BeJumpAttacked sends.
void PlayerBase::BeAttackedByJump_All(int32_t attackerViewId)
{
    if (PlayerBase* attacker = FindByViewId(attackerViewId))
        RaiseAttackMessage(*attacker, *this);
}

} // namespace Wobbly
