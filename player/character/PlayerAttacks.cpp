// Player: the human attacker's hits on the server, the victim's and attacker's handlers, attack relays.
#include "player/character/Player.h"

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "player/character/AnimationControl.h"
#include "player/character/CharacterArgs.h"
#include "player/character/CharacterServices.h"
#include "player/character/PlayerInternal.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>

namespace Wobbly
{

using Engine::Vector3;

// ---------------------------------------------------------------------------------------------
// Attacks of the human attacker (server copy)

void Player::OnAttackPlayer(Engine::SceneObject& detected)
{
    if (controller == nullptr)
        return;
    if (controller->GetAttackType() == AdvancedWalkerController::AttackType::CatchAttack)
        BeAttackedByCatch(detected);
    else
        BeAttackedBySpecial(detected);
}

namespace
{
// The character of the touched object itself (not of a child such as a ragdoll part), with a walker
// that is not invincible.
PlayerBase* VictimOf(Engine::SceneObject& detected, const PlayerBase& attacker)
{
    PlayerBase* victim = detected.GetComponent<PlayerBase>();
    if (victim == nullptr || victim == &attacker)
        return nullptr;
    AdvancedWalkerController* walker = detected.GetComponent<AdvancedWalkerController>();
    if (walker == nullptr || walker->IsInvincible())
        return nullptr;
    return victim;
}
} // namespace

void Player::BeAttackedByCatch(Engine::SceneObject& detected)
{
    if (PlayerBase* victim = VictimOf(detected, *this))
    {
        ICharacterMatch* match = ICharacterMatch::Current();
        if ((match != nullptr && match->IsSameGroup(*this, *victim)) || !PassesRepeatGuard(*victim))
        {
            TargetRpcPushPlayer(BasePlayer());
            return;
        }
        BeHitterSet record;
        record.bhsList.push_back(victim->GetTransform()->Position());
        victim->InteruptAttack();
        ClientRpc("AttackedByCatch_All", Args(victim->ViewId()));
        victim->BeCatchAttacked(*this, *controller);
        TargetRpcPushPlayerWithPos(BasePlayer(), record.ToText());
        return;
    }
    if (ICharacterGear* gear = ICharacterGear::Current())
        gear->AttackBreakable(detected, *this);
    TargetRpcPushPlayer(BasePlayer());
}

void Player::BeAttackedBySpecial(Engine::SceneObject& detected)
{
    PlayerBase* victim = VictimOf(detected, *this);
    if (victim == nullptr)
    {
        if (ICharacterGear* gear = ICharacterGear::Current())
            gear->AttackBreakable(detected, *this);
        return;
    }
    ICharacterMatch* match = ICharacterMatch::Current();
    if ((match != nullptr && match->IsSameGroup(*this, *victim)) || !PassesRepeatGuard(*victim))
        return;
    if (ICharacterGear* gear = ICharacterGear::Current();
        gear != nullptr && victim->GetController() != nullptr && gear->IsShocked(*victim->GetController()))
        GetElectricBuff();
    const float clock = match != nullptr ? match->GameTime() : Engine::Time::TimeSinceStart();
    if (const auto& record = victim->PlayerWrap())
    {
        ++record->CharacterBeAttackCount;
        record->CharacterBeAttackTimer = clock;
    }
    if (const auto& record = PlayerWrap())
    {
        ++record->CharacterAttackCount;
        record->CharacterAttackTimer = clock;
    }
    BeHitterSet hits;
    hits.bhsList.push_back(victim->GetTransform()->Position());
    victim->InteruptAttack();
    victim->BeCommonAttacked(*this, *controller);
    TargetRpcBumpedIntoPlayer(BasePlayer(), hits.ToText());
    ClientRpc("AttackedBySpecial_All", Args(victim->ViewId()));
}

void Player::JumpAttackOnServer()
{
    if (controller == nullptr)
        return;
    const Vector3 origin = GetTransform()->Position();
    const auto hits = Engine::Physics::SphereCastAll(origin, controller->jumpAttackRadius, Vector3::Down(),
                                                     0.0f, AttackMask());
    // Each character once, however many of its colliders lie in the sphere.
    std::vector<PlayerBase*> struck;
    for (const Engine::RaycastHit& hit : hits)
    {
        if (hit.collider == nullptr)
            continue;
        Engine::SceneObject* object = hit.collider->GetSceneObject();
        if (PlayerBase* victim = object->GetComponent<PlayerBase>())
        {
            if (victim == this || std::find(struck.begin(), struck.end(), victim) != struck.end())
                continue;
            struck.push_back(victim);
            const Vector3 away = (victim->GetTransform()->Position() - origin).Normalized();
            victim->BeJumpAttacked(*this, away * controller->jumpAttackPower);
        }
        else if (ICharacterGear* gear = ICharacterGear::Current())
        {
            gear->AttackBreakable(*object, *this);
        }
    }
    TargetRpcJumpAttack(BasePlayer());
}

void Player::TargetRpcPushPlayer(Corvid::Network::Player* participant)
{
    TargetRpc("TargetRpcPushPlayerTarget", participant);
}
void Player::TargetRpcPushPlayerWithPos(Corvid::Network::Player* participant, const std::string& hitText)
{
    TargetRpc("TargetRpcPushPlayerWithPosTarget", participant, Args(hitText));
}
void Player::TargetRpcBumpedIntoPlayer(Corvid::Network::Player* participant, const std::string& hitText)
{
    TargetRpc("TargetRpcBumpedIntoPlayerTarget", participant, Args(hitText));
}
void Player::TargetRpcJumpAttack(Corvid::Network::Player* participant)
{
    TargetRpc("TargetRpcJumpAttackTarget", participant);
}

// ---------------------------------------------------------------------------------------------
// Victim side

void Player::BeJumpAttacked(PlayerBase& attacker, Vector3 knockBack)
{
    PlayerBase::BeJumpAttacked(attacker, knockBack);
    if (IsCommandEnabled())
        ApplyBeJumpAttacked(knockBack);
    TargetRpc("TargetRpcBeJumpAttacked", BasePlayer(), Args(knockBack));
}

void Player::BeCommonAttacked(PlayerBase& attacker, AdvancedWalkerController& attackerWalker)
{
    PlayerBase::BeCommonAttacked(attacker, attackerWalker);
    const Vector3 forward = attackerWalker.getForward();
    if (IsCommandEnabled())
        ApplyBePushed(forward);
    TargetRpc("TargetRpcBePushedTarget", BasePlayer(), Args(forward));
}

void Player::BeCatchAttacked(PlayerBase& attacker, AdvancedWalkerController& attackerWalker)
{
    PlayerBase::BeCatchAttacked(attacker, attackerWalker);
    const Vector3 forward = attackerWalker.getForward();
    if (IsCommandEnabled())
        ApplyBePushed(forward);
    TargetRpc("TargetRpcBePushedTarget", BasePlayer(), Args(forward));
}

void Player::ApplyBePushed(Vector3 attackerForward)
{
    if (controller == nullptr || controller->isPlayerOutOfControl || controller->IsInvincible())
        return;
    controller->ClearSpeedStatus();
    controller->StartCharacterFlash();
    controller->OutOfControlAndFallDown(attackerForward * controller->pushPower,
                                        Engine::ForceMode::Acceleration);
    controller->SpawnAttackEffect(controller->getPosition());
}

void Player::ApplyBeJumpAttacked(Vector3 knockBack)
{
    if (controller == nullptr || controller->isPlayerOutOfControl || controller->IsInvincible())
        return;
    controller->StartCharacterFlash();
    controller->addVelocityChangeIgnoreMass(knockBack);
    controller->OutOfControlAndFallDown(knockBack, Engine::ForceMode::VelocityChange);
}

void Player::TargetRpcBePushedTarget(Vector3 attackerForward)
{
    if (PlayerInternal::Finite(attackerForward))
        ApplyBePushed(attackerForward);
}

void Player::TargetRpcBeJumpAttacked(Vector3 knockBack)
{
    if (PlayerInternal::Finite(knockBack))
        ApplyBeJumpAttacked(knockBack);
}

// ---------------------------------------------------------------------------------------------
// Attacker's owner

void Player::TargetRpcPushPlayerTarget()
{
    if (controller != nullptr)
        controller->DoStopGhostAttack();
}

void Player::TargetRpcPushPlayerWithPosTarget(const std::string& hitText)
{
    if (controller == nullptr)
        return;
    controller->DoStopGhostAttack();
    if (const std::optional<BeHitterSet> hits = BeHitterSet::FromText(hitText))
        for (const Vector3& p : hits->bhsList)
            controller->SpawnAttackEffect(p);
}

void Player::TargetRpcBumpedIntoPlayerTarget(const std::string& hitText)
{
    if (controller == nullptr)
        return;
    if (const std::optional<BeHitterSet> hits = BeHitterSet::FromText(hitText))
        for (const Vector3& p : hits->bhsList)
            controller->SpawnAttackEffect(p);
}

void Player::TargetRpcJumpAttackTarget()
{
    if (controller != nullptr)
        controller->DoStopJumpAttack();
}

// ---------------------------------------------------------------------------------------------
// Relays held by the human character

void Player::RpcOnJumpAttack()
{
    ClientRpc("RpcOnJumpAttackClient");
}
void Player::RpcOnSpecialAttack()
{
    ClientRpc("RpcOnSpecialAttackClient");
}
void Player::RpcOnJumpAttackEnd()
{
    ClientRpc("RpcOnJumpAttackEndClient");
}
void Player::RpcOnJumpAttackClient()
{
    if (!Skips(SkipRule::Local) && animationControl != nullptr)
        animationControl->OnJumpAttack();
}
void Player::RpcOnSpecialAttackClient()
{
    if (!Skips(SkipRule::Local) && animationControl != nullptr)
        animationControl->OnSpecialAttack();
}
void Player::RpcOnJumpAttackEndClient()
{
    if (!Skips(SkipRule::Local) && animationControl != nullptr)
        animationControl->OnJumpAttackEnd();
}

} // namespace Wobbly
