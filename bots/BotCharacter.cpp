/*
 * Gives a bot its own start-up, ragdoll set-up, hit taking and attacks. Two paths lead in: the
 * network start callbacks run the server or client start-up, and the character's overrides arrive
 * through one stateless rules object that forwards to the same static functions. Server start-up
 * fills the bot's record, decides whether the bot may stay, and only then announces and registers
 * it. An attack passes the victim filter, the side check and the repeat window before it lands;
 * the window's timestamps live on the bot itself, so each bot has its own.
 */
#include "bots/BotCharacter.h"

#include "bots/inputs/NpcCharacterInput.h"

#include "bots/AIProvider.h"
#include "bots/BotServices.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ragdoll/RagdollBehaviour.h"
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "match/CorvidGameFlowManager.h"
#include "match/PlayerInfoGen.h"
#include "match/common/IGameFlowController.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/room/wire/Value.h"
#include "player/character/CharacterServices.h"
#include "player/character/PlayerBase.h"
#include "player/character/Player_AI.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

using Engine::Vector3;

namespace
{

// The pointer stored on the character spares a component search. The result may still be null, so
// each caller tests it before use.
AdvancedWalkerController* WalkerOf(PlayerBase& character)
{
    if (character.controller != nullptr)
        return character.controller;
    return character.GetComponent<AdvancedWalkerController>();
}

// Remote calls take their arguments as an array, so even a single value has to be wrapped in one.
Corvid::Network::Value OneArgument(Corvid::Network::Value value)
{
    Corvid::Network::ObjectArray arguments;
    arguments.items.push_back(std::move(value));
    return Corvid::Network::Value(std::move(arguments));
}

// The repeat guard of catch and special hits, keyed by the victim's uid (its object's instance id without
// a roster record): true when the hit counts. A repeat inside the bot's push-attack duration does not
// count but still restarts the victim's window.
bool PassesRepeatWindow(Player_AI& bot, PlayerBase& victim, float window)
{
    const std::shared_ptr<PlayerWrapper>& record = victim.PlayerWrap();
    // A record can exist before it has a profile, hence the test of both. The cast through 32
    // unsigned bits keeps a negative instance id from being sign-extended: -2 becomes 4294967294,
    // not a number near the top of the 64-bit range.
    const uint64_t key =
        record && record->BasicInfo()
            ? record->UID()
            : static_cast<uint64_t>(static_cast<uint32_t>(victim.GetSceneObject()->GetInstanceId()));
    const float now = Engine::Time::TimeSinceStart();
    // On a known key `try_emplace` leaves the stored time alone, so the previous touch can still
    // be read below.
    auto [entry, first] = bot.alreadyAttackedPlayer.try_emplace(key, now);
    if (first)
        return true;
    // Must be read before the overwrite, or the difference would be zero. With a window of 0.2 and
    // touches at 1.00, 1.10 and 1.26, the last is refused: it is 0.26 after the hit that counted
    // but only 0.16 after the touch before it.
    const float previous = entry->second;
    entry->second = now;
    return now - previous >= window;
}

// The character on the detected object that a bot attack may hit: not the bot, with a walker that is
// not invincible.
PlayerBase* Victim(Player_AI& bot, Engine::SceneObject* detected)
{
    if (detected == nullptr)
        return nullptr;
    PlayerBase* victim = detected->GetComponent<PlayerBase>();
    if (victim == nullptr || victim == &bot)
        return nullptr;
    // Null stands for an invincible character as well as for a plain object, so the callers hand
    // both to the breakable path.
    AdvancedWalkerController* walker = WalkerOf(*victim);
    if (walker == nullptr || walker->IsInvincible())
        return nullptr;
    return victim;
}

// Without a current match nobody is a team mate, and every victim counts as an opponent.
bool SameSide(Player_AI& bot, PlayerBase& victim)
{
    ICharacterMatch* match = ICharacterMatch::Current();
    return match != nullptr && match->IsSameGroup(bot, victim);
}

void AttackBreakable(Player_AI& bot, Engine::SceneObject* detected)
{
    if (detected == nullptr)
        return;
    if (ICharacterGear* gear = ICharacterGear::Current())
        gear->AttackBreakable(*detected, bot);
}

// Reads 0 when no match is current, so hit times are still written, just without a meaningful
// clock.
float GameClock()
{
    const ICharacterMatch* match = ICharacterMatch::Current();
    return match != nullptr ? match->GameTime() : 0.0f;
}

// Holds no state: each override forwards to a static function with the bot passed in, so one
// instance serves all bots.
class BotRules final : public IBotCharacterRules
{
public:
    void SetRagdollMaster(Player_AI& bot) override { BotCharacter::SetRagdollMaster(bot); }
    void CreateAvatarOnServer(Player_AI& bot) override { BotCharacter::CreateAvatarOnServer(bot); }
    void BeCommonAttacked(Player_AI& bot, PlayerBase& attacker,
                          AdvancedWalkerController& attackerWalker) override
    {
        BotCharacter::BeCommonAttacked(bot, attacker, attackerWalker);
    }
    void BeJumpAttacked(Player_AI& bot, PlayerBase& attacker, Vector3 push) override
    {
        BotCharacter::BeJumpAttacked(bot, attacker, push);
    }
    void OnAttackPlayer(Player_AI& bot, Engine::SceneObject& detected) override
    {
        // The interface guarantees an object, while the static function takes a pointer because
        // null has a meaning there: the attack touched nothing.
        BotCharacter::OnAttackPlayer(bot, &detected);
    }
    void SetRandomMoveLocker(Player_AI& bot, bool locked) override
    {
        // The lock is kept on the input component; a bot without this kind of input ignores the
        // request.
        if (NpcCharacterInput* input = bot.GetComponent<NpcCharacterInput>())
            input->randomMoveLocker = locked;
    }
};

} // namespace

IBotCharacterRules& BotCharacter::Rules()
{
    // Built at the first call and kept until the program ends, so the address stays valid for
    // whoever installs it.
    static BotRules rules;
    return rules;
}

void BotCharacter::Fields(Engine::FieldVisitor& f)
{
    f.Field("LocalPlayerOnly", LocalPlayerOnly);
}

Player_AI* BotCharacter::Character() const
{
    return GetComponent<Player_AI>();
}

void BotCharacter::OnStartServer()
{
    if (Player_AI* bot = Character())
        StartServer(*bot);
}

void BotCharacter::OnStartClient()
{
    Player_AI* bot = Character();
    // A process that is also the server must keep the parts of the object it simulates, and a
    // locally controlled character needs them.
    if (bot != nullptr && !isServer() && !bot->isLocalPlayer())
        StartClient(*bot, LocalPlayerOnly);
}

// ---------------------------------------------------------------------------------------------
// Start-up

void BotCharacter::StartServer(Player_AI& bot)
{
    const std::shared_ptr<PlayerWrapper>& record = bot.PlayerWrap();
    // Without a record there is nowhere to put the profile, so none of the start-up steps run.
    if (!record)
        return;
    AIProvider* provider = AIProvider::instance;
    const IBotMatch* match = IBotMatch::Current();
    // The tutorial makes its guide and guards itself while it plays: they keep generated profiles of
    // the tutorial's role and stay although waiting has ended.
    const CorvidGameFlowManager* level = CorvidGameFlowManager::instance;
    const bool tutorial = level != nullptr && level->FlowType == GameFlowType::Newbie;
    // The backend is asked only when all four conditions hold; a missing match or provider falls
    // back to a generated profile, as the tutorial does.
    std::shared_ptr<PlayerBasicInfo> profile =
        !tutorial && match != nullptr && match->IsLobbyServiceAvailable() && provider != nullptr
            ? provider->FetchLobbyAiInfo()
            : AIProvider::GenerateAiInfo();
    if (tutorial)
        profile->RoleId = kTutorialRole;
    // A backend bot whose name a participant already has takes a generated one for this battle.
    if (profile->NickName && PlayerInfoGen::NickHeldInBattle(*profile->NickName))
        profile->NickName = PlayerInfoGen::UniqueNickName();
    // Role and name are settled before this point, so that the record and the clients receive the
    // same ones.
    record->UpdateUserPlayerInfo(profile, nullptr);

    PlayerManager* roster = PlayerManager::Instance();
    const IGameFlowController* controller = IGameFlowController::Instance();
    // Has to be asked before the bot is registered below, since afterwards its own entry would
    // make it look like a duplicate.
    const bool duplicate = roster != nullptr && roster->HasPlayerByUid(profile->UID);
    // The tutorial is excused only from the waiting test. A duplicate uid or a missing flow
    // controller removes its bots too.
    if (duplicate || controller == nullptr || (!tutorial && !controller->IsWaiting()))
    {
        AIProvider::Remove(bot);
        return;
    }
    // A server that is also a client does not build the avatar here.
    if (bot.isServerOnly())
        CreateAvatarOnServer(bot);
    bot.ClientRpc("RpcSetPlayerInfoClient",
                  OneArgument(Corvid::Network::Value(Corvid::Network::CustomObject{*profile})));
    // The bot's player number: the low 32 bits of its uid, under which the roster keys it.
    bot.AINr = static_cast<int32_t>(static_cast<uint32_t>(profile->UID));
    // Comes after the player number is set, because the roster keys the bot by it. A uid of
    // 4294967301, for example, gives the number 5.
    if (roster != nullptr)
        roster->OnScenePlayerStart(bot);
}

void BotCharacter::StartClient(Player_AI& bot,
                               const std::vector<Engine::Ref<Engine::Object>>& localPlayerOnly)
{
    (void)bot;
    // Going backwards reaches a part while the objects listed before it still exist. Forwards,
    // destroying an object would take its listed components along before their own turn.
    for (auto it = localPlayerOnly.rbegin(); it != localPlayerOnly.rend(); ++it)
    {
        Engine::Object* entry = it->Get();
        // An entry is null when it was never filled or when an earlier step of this loop destroyed
        // it.
        if (entry == nullptr)
            continue;
        // The order of the casts matters: a rigid body is a component too, and the last case would
        // merely switch it off.
        if (auto* object = dynamic_cast<Engine::SceneObject*>(entry))
            Engine::Object::DestroyImmediate(object);
        else if (auto* body = dynamic_cast<Engine::Rigidbody*>(entry))
            Engine::Object::DestroyImmediate(body);
        else if (auto* component = dynamic_cast<Engine::Component*>(entry))
            component->SetEnabled(false);
    }
}

void BotCharacter::CreateAvatarOnServer(Player_AI& bot)
{
    bot.CreateAvatar();
    SetRagdollMaster(bot);
}

void BotCharacter::SetRagdollMaster(Player_AI& bot)
{
    // May run more than once for a bot. A missing walker skips everything except the base set-up
    // at the end.
    AdvancedWalkerController* walker = WalkerOf(bot);
    const int32_t layer = bot.GetSkinLayerByTeam();
    if (walker != nullptr)
    {
        Engine::RagdollBehaviour* behaviour = walker->GetRagdollBehaviour();
        if (bot.isServer())
        {
            BotCharacter* self = bot.GetComponent<BotCharacter>();
            // The listener ids are stored on the component, so a bot without it gets no relays.
            if (behaviour != nullptr && self != nullptr)
            {
                // Without these two removals a second set-up would send each balance event to the
                // clients twice.
                behaviour->onLoseBalance.Remove(self->loseBalanceListener);
                behaviour->onRegainBalance.Remove(self->regainBalanceListener);
                // The listeners keep this plain pointer, so the bot has to live as long as they
                // can be called.
                Player_AI* relay = &bot;
                self->loseBalanceListener =
                    behaviour->onLoseBalance.Add([relay] { relay->RpconLoseBalance(); });
                self->regainBalanceListener =
                    behaviour->onRegainBalance.Add([relay] { relay->RpconRegainBalance(); });
            }
        }
        else
        {
            // The server's state decides: the copy never drives its target and never gets up alone.
            walker->isOnRemoteClient = true;
            if (Engine::RagdollMaster* master = walker->GetRagdollMaster())
            {
                master->isRemoteCopy = true;
                master->SetMode(Engine::RagdollMode::Disabled);
            }
            if (behaviour != nullptr)
            {
                behaviour->canMoveTarget = false;
                behaviour->isRemoteCopy = true;
                behaviour->canGetUp = false;
            }
        }
        for (const Engine::Ref<Engine::Component>& mesh : walker->skinnedMeshList())
        {
            if (Engine::Component* renderer = mesh.Get())
                renderer->GetSceneObject()->SetLayer(layer);
        }
    }
    // The qualified call is essential: an unqualified one would reach the override in `Player_AI`,
    // which leads back here through the rules and would never end.
    bot.PlayerBase::SetRagdollMaster();
}

// ---------------------------------------------------------------------------------------------
// Being hit

void BotCharacter::BeCommonAttacked(Player_AI& bot, PlayerBase& attacker,
                                    AdvancedWalkerController& attackerWalker)
{
    AdvancedWalkerController* walker = WalkerOf(bot);
    if (walker == nullptr || walker->isPlayerOutOfControl || walker->IsInvincible())
        return;
    // Qualified for the same reason as in `SetRagdollMaster`: the override would call this
    // function again.
    bot.PlayerBase::BeCommonAttacked(attacker, attackerWalker);
    // The direction is the attacker's, the strength the victim's. A forward of (0, 0, 1) and a
    // push power of 8 give (0, 0, 8), which `VelocityChange` applies as speed regardless of mass.
    const Vector3 push = attackerWalker.getForward() * walker->pushPower;
    walker->ClearSpeedStatus();
    walker->StartCharacterFlash();
    walker->OutOfControlAndFallDown(push, Engine::ForceMode::VelocityChange);
    walker->SpawnAttackEffect(bot.GetTransform()->Position());
}

// Differs from a common hit in that the caller supplies the finished push and no attack effect is
// spawned.
void BotCharacter::BeJumpAttacked(Player_AI& bot, PlayerBase& attacker, Vector3 push)
{
    AdvancedWalkerController* walker = WalkerOf(bot);
    if (walker == nullptr || walker->isPlayerOutOfControl || walker->IsInvincible())
        return;
    bot.PlayerBase::BeJumpAttacked(attacker, push);
    walker->ClearSpeedStatus();
    walker->StartCharacterFlash();
    walker->OutOfControlAndFallDown(push, Engine::ForceMode::VelocityChange);
}

// ---------------------------------------------------------------------------------------------
// Attacking

void BotCharacter::OnAttackPlayer(Player_AI& bot, Engine::SceneObject* detected)
{
    AdvancedWalkerController* walker = WalkerOf(bot);
    if (walker == nullptr || walker->isPlayerOutOfControl)
        return;
    // Any other attack type matches no case, and the touch has no effect.
    switch (walker->GetAttackType())
    {
    case AdvancedWalkerController::AttackType::CatchAttack:
        if (PlayerBase* victim = Victim(bot, detected))
        {
            // The side check comes first so that touching a team mate neither opens nor restarts a
            // repeat window.
            if (!SameSide(bot, *victim) && PassesRepeatWindow(bot, *victim, walker->pushAttackDuration))
            {
                victim->InteruptAttack();
                bot.ClientRpc("AttackedByCatch_All", OneArgument(Corvid::Network::Value(victim->ViewId())));
                victim->BeCatchAttacked(bot, *walker);
            }
        }
        else
        {
            AttackBreakable(bot, detected);
        }
        // Reached on every path of a catch, whether it hit, was refused or touched nothing, so the
        // push attack always ends.
        walker->DoStopGhostAttack();
        break;
    case AdvancedWalkerController::AttackType::SpecialAttack:
        if (detected == nullptr)
            return;
        if (PlayerBase* victim = Victim(bot, detected))
        {
            if (SameSide(bot, *victim) || !PassesRepeatWindow(bot, *victim, walker->pushAttackDuration))
                return;
            // Read once, so that both records carry the same time for this hit.
            const float clock = GameClock();
            // Each side is counted on its own; a character without a record is still hit.
            if (const std::shared_ptr<PlayerWrapper>& record = victim->PlayerWrap())
            {
                ++record->CharacterBeAttackCount;
                record->CharacterBeAttackTimer = clock;
            }
            if (const std::shared_ptr<PlayerWrapper>& own = bot.PlayerWrap())
            {
                ++own->CharacterAttackCount;
                own->CharacterAttackTimer = clock;
            }
            victim->InteruptAttack();
            // A virtual call: if the victim is a bot too, its own rules apply, including its own
            // push power.
            victim->BeCommonAttacked(bot, *walker);
            bot.ClientRpc("AttackedBySpecial_All", OneArgument(Corvid::Network::Value(victim->ViewId())));
        }
        else
        {
            AttackBreakable(bot, detected);
        }
        break;
    }
}

void BotCharacter::BumpedIntoPlayer(Player_AI& bot, const std::string& hitterSetJson)
{
    // Text that yields no set ends the call without an effect. Otherwise there is one effect per
    // position, and no hit is dealt.
    const std::optional<PlayerBase::BeHitterSet> set = PlayerBase::BeHitterSet::FromText(hitterSetJson);
    AdvancedWalkerController* walker = WalkerOf(bot);
    if (!set || walker == nullptr)
        return;
    for (const Vector3& position : set->bhsList)
        walker->SpawnAttackEffect(position);
}

} // namespace Wobbly
