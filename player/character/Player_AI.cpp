/*
 * Carries out the attack steps that reach a bot through Call, and routes its hits, ragdoll and
 * avatar set-up to the installed IBotCharacterRules. All bots share one rules pointer, which is
 * read again at every use, so a change takes effect with the next call. With no rules installed,
 * set-up and received hits fall back to the base character, while a detected attack target and the
 * move locker are ignored. The two attack animations start as a server call and reach clients
 * through a broadcast that ends at animationControl.
 */
#include "player/character/Player_AI.h"

#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "player/character/AnimationControl.h"
#include "player/character/CharacterServices.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>

namespace Wobbly
{

using Engine::Vector3;

namespace
{
// Returns a reference so that SetCurrent writes the same pointer that Current reads. Nothing here
// owns or deletes the object: whoever installs it must keep it alive, or set null before
// destroying it.
IBotCharacterRules*& Rules()
{
    static IBotCharacterRules* rules = nullptr;
    return rules;
}
} // namespace

IBotCharacterRules* IBotCharacterRules::Current()
{
    return Rules();
}

void IBotCharacterRules::SetCurrent(IBotCharacterRules* rules)
{
    Rules() = rules;
}

Player_AI::Player_AI() = default;
Player_AI::~Player_AI() = default;

void Player_AI::Call(WalkerCall call, const WalkerCallArgs& args)
{
    // Drops the whole call in a replay, including those the base class would handle, so that a
    // tick run again opens no second attack window and sends no second broadcast.
    if (Corvid::Network::CorvidNetwork::IsResimulating())
        return;
    switch (call)
    {
    case WalkerCall::RpcOnAttackPushAI:
        return RpcOnAttackPushAI();
    case WalkerCall::RpcOnSpecialAttackAI:
        return RpcOnSpecialAttackAI();
    case WalkerCall::PushAttackAI:
        return PushAttack(args.number);
    case WalkerCall::SpecialAttackAI:
        return SpecialAttack();
    case WalkerCall::JumpAttackAI:
        return JumpAttack();
    default:
        return PlayerBase::Call(call, args);
    }
}

void Player_AI::JumpAttack()
{
    if (!isServer() || controller == nullptr || controller->isPlayerOutOfControl)
        return;
    const Vector3 origin = GetTransform()->Position();
    const int32_t playerMask = 1 << kPlayerLayer;
    // The cast has no travel, so it tests only the sphere around the bot, and the mask limits it
    // to the player layer.
    const auto hits = Engine::Physics::SphereCastAll(origin, controller->jumpAttackRadius, Vector3::Down(),
                                                     0.0f, playerMask);
    std::vector<PlayerBase*> struck;
    for (const Engine::RaycastHit& hit : hits)
    {
        PlayerBase* victim =
            hit.collider != nullptr ? hit.collider->GetSceneObject()->GetComponent<PlayerBase>() : nullptr;
        // The sphere is centred on the bot and so can find the bot itself. A character with
        // several colliders comes up once for each, and the list keeps it to one knock-back.
        if (victim == nullptr || victim == this ||
            std::find(struck.begin(), struck.end(), victim) != struck.end())
            continue;
        struck.push_back(victim);
        // Normalising first makes the push as strong at the rim of the sphere as close to the bot.
        const Vector3 away = (victim->GetTransform()->Position() - origin).Normalized();
        victim->BeJumpAttacked(*this, away * controller->jumpAttackPower);
    }
    // Runs after the hits are dealt, and also when nobody was struck.
    controller->AI_DoRealJumpAttack();
}

void Player_AI::SpecialAttack()
{
    if (controller != nullptr && !controller->isPlayerOutOfControl)
        StartPlayerAttackDetect();
}

void Player_AI::PushAttack(int32_t attackType)
{
    (void)attackType;
    if (controller != nullptr && !controller->isPlayerOutOfControl)
        StartPlayerAttackDetect();
}

void Player_AI::OnAttackPlayer(Engine::SceneObject& detected)
{
    if (IBotCharacterRules* rules = IBotCharacterRules::Current())
        rules->OnAttackPlayer(*this, detected);
}

void Player_AI::SetRandomMoveLocker(bool locked)
{
    if (IBotCharacterRules* rules = IBotCharacterRules::Current())
        rules->SetRandomMoveLocker(*this, locked);
}

void Player_AI::SetRagdollMaster()
{
    if (IBotCharacterRules* rules = IBotCharacterRules::Current())
        rules->SetRagdollMaster(*this);
    else
        PlayerBase::SetRagdollMaster();
}

void Player_AI::CreateAvatarOnServer()
{
    if (IBotCharacterRules* rules = IBotCharacterRules::Current())
        rules->CreateAvatarOnServer(*this);
    else
        CreateAvatar();
}

void Player_AI::BeCommonAttacked(PlayerBase& attacker, AdvancedWalkerController& attackerWalker)
{
    if (IBotCharacterRules* rules = IBotCharacterRules::Current())
        rules->BeCommonAttacked(*this, attacker, attackerWalker);
    else
        PlayerBase::BeCommonAttacked(attacker, attackerWalker);
}

void Player_AI::BeJumpAttacked(PlayerBase& attacker, Vector3 knockBack)
{
    if (IBotCharacterRules* rules = IBotCharacterRules::Current())
        rules->BeJumpAttacked(*this, attacker, knockBack);
    else
        PlayerBase::BeJumpAttacked(attacker, knockBack);
}

void Player_AI::RpcOnAttackPushAI()
{
    // The text must equal the name of the method registered in CORVID_RPC_CLASS, so rename both
    // together.
    ClientRpc("RpcOnAttackPushClientAI");
}

void Player_AI::RpcOnSpecialAttackAI()
{
    ClientRpc("RpcOnSpecialAttackClientAI");
}

void Player_AI::RpcOnAttackPushClientAI()
{
    if (animationControl != nullptr)
        animationControl->OnAttackPush();
}

void Player_AI::RpcOnSpecialAttackClientAI()
{
    if (animationControl != nullptr)
        animationControl->OnSpecialAttack();
}

} // namespace Wobbly
