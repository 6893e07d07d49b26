/*
 * Passes physics touches on to the gear's hooks and pushes the touching characters while the gear
 * is switched on. The server decides the on/off state each frame and sends only its changes; the
 * physics step then applies the effect. The work is split by character: the server moves bots and
 * command-driven characters, a client its own. Both loops stay idle until start-up has set
 * isInited, and hasTriggerWhenEnabled keeps the step applied on switching on from being applied
 * twice.
 */
#include "gear/core/CorvidGearBase.h"

#include "engine/animation/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "gear/core/GearCommon.h"
#include "gear/core/GearMessageRelay.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;

CorvidGearBase::CorvidGearBase() = default;
CorvidGearBase::~CorvidGearBase() = default;

// ---------------- hooks of this base (empty here) ----------------

void CorvidGearBase::UpdateGearOrientation(float) {}
void CorvidGearBase::UpdateGearPresentation(float) {}
void CorvidGearBase::OtherStay(Engine::SceneObject&) {}
void CorvidGearBase::GearTriggerStay(Engine::SceneObject&) {}
void CorvidGearBase::OnPlayerEnterServer(PlayerBase&) {}
void CorvidGearBase::OnPlayerExitServer(PlayerBase&) {}

// Sends the current state again without changing it, which brings client copies back in line with
// the server.
void CorvidGearBase::ResetGear()
{
    if (!isServer())
        return;
    ClientRpc(canBeTriggered ? "RpcEnableTriggerClient" : "RpcDisableTriggerClient");
}

// ---------------- start-up, enable and disable ----------------

void CorvidGearBase::OnActivated()
{
    NetworkBehaviorAdapter::OnActivated();
    // Gear can be switched off and on again, so each activation starts with an empty list and
    // reports only the players affected since then.
    _EffectPlayerList.clear();
}

void CorvidGearBase::OnDeactivated()
{
    NetworkBehaviorAdapter::OnDeactivated();
    SendAffectedPlayers();
}

// Sends the collected players as one message in the name of the owner's character. With no owner,
// or with no relay, nothing is sent; the list is left as it is until the next activation clears
// it.
void CorvidGearBase::SendAffectedPlayers()
{
    // The server alone reports: a phone switching its copy off could otherwise forge or double it.
    if (!isServer() || _EffectPlayerList.empty())
        return;
    AdvancedWalkerController* owner = Owner();
    PlayerBase* ownerCharacter = owner != nullptr ? owner->GetComponent<PlayerBase>() : nullptr;
    IGearMessageRelay* relay = IGearMessageRelay::Current();
    if (ownerCharacter == nullptr || relay == nullptr)
        return;
    GearEffectMessage message;
    message.TriggerPlayerInfo = ownerCharacter->ClientPlayerInfo();
    message.TargetPlayerInfoList = _EffectPlayerList;
    message.EffectValue = ItemType;
    relay->ClientRPCGameMessage(message);
}

void CorvidGearBase::OnStartInit()
{
    NetworkBehaviorAdapter::OnStartInit();
    if (!isInited)
        ResolveRoots();
}

void CorvidGearBase::OnStartServer()
{
    // A host also starts as a client and is initialised there, so leaving here keeps
    // InitOnConnected from running twice.
    if (!isServerOnly())
        return;
    InitOnConnected();
    isInited = true;
}

void CorvidGearBase::OnStartClient()
{
    InitOnConnected();
    // Set last, because OnFrame and OnPhysicsStep begin work as soon as they see it.
    isInited = true;
}

// ---------------- touch routing ----------------

void CorvidGearBase::RouteSelf(AdvancedWalkerController& controller, bool enter, bool serverFirst)
{
    Engine::SceneObject& character = *controller.GetSceneObject();
    const auto self = [&]
    {
        if (enter)
            SelfEnter(character);
        else
            SelfExit(character);
    };
    // The self hook runs for a bot on the server and for the local player on that player's client;
    // another player's character matches neither test on this peer. The serverFirst flag only
    // decides which of the two tests comes first: collisions pass true, triggers false.
    const bool bot = isServer() && GearCommon::IsAI(controller);
    if (serverFirst && bot)
        self();
    if (isClient() && GearCommon::IsLocalPlayer(controller) == 1)
        self();
    if (!serverFirst && bot)
        self();
}

void CorvidGearBase::TriggerEnter(Engine::Collider& collider)
{
    AdvancedWalkerController* controller = TriggerEntered(collider);
    if (controller == nullptr)
        return;
    RouteSelf(*controller, true, false);
    if (!isServer())
        return;
    // Unlike the self hook, this one runs on the server for remote players too, and after the self
    // hook.
    if (PlayerBase* player = controller->GetComponent<PlayerBase>())
        OnPlayerEnterServer(*player);
}

void CorvidGearBase::TriggerExit(Engine::Collider& collider)
{
    AdvancedWalkerController* controller = TriggerExited(collider);
    if (controller == nullptr)
        return;
    RouteSelf(*controller, false, false);
    if (!isServer())
        return;
    if (PlayerBase* player = controller->GetComponent<PlayerBase>())
        OnPlayerExitServer(*player);
}

// The two tests are independent: an object on the gear layer that is no character reaches both
// hooks. Characters get neither, as their effect comes from the physics step.
void CorvidGearBase::TriggerStay(Engine::Collider& collider)
{
    Engine::SceneObject& object = *collider.GetSceneObject();
    if (object.GetLayer() == gearLayer)
        GearTriggerStay(GearCommon::GearObjectOf(object));
    if (GetCharacter(object) == nullptr)
        OtherStay(object);
}

void CorvidGearBase::CollisionEnter(const Engine::Contact& contact)
{
    AdvancedWalkerController* controller = ContactEntered(contact);
    if (controller == nullptr)
        return;
    // Runs on each peer that registers the contact, whoever the character belongs to; only the
    // routing below is selective.
    CharacterEnter();
    RouteSelf(*controller, true, true);
}

void CorvidGearBase::CollisionExit(const Engine::Contact& contact)
{
    AdvancedWalkerController* controller = ContactExited(contact);
    if (controller == nullptr)
        return;
    CharacterExit();
    RouteSelf(*controller, false, true);
}

// ---------------- trigger loop ----------------

void CorvidGearBase::OnFrame()
{
    if (!isInited)
        return;
    const float deltaTime = Engine::Time::DeltaTime();
    if (isServer())
    {
        UpdateGearOrientation(deltaTime);
        const bool wanted = IsReadyToTrigger(deltaTime);
        // Only a change of state is sent, so a gear that stays on or off causes no traffic.
        if (wanted != canBeTriggered)
        {
            canBeTriggered = wanted;
            if (wanted)
            {
                // The effect is applied now, with one fixed step, instead of waiting for the next
                // physics step; the flag makes that step skip its turn.
                hasTriggerWhenEnabled = true;
                ApplyToServerDriven(Engine::Time::FixedDeltaTime());
                ClientRpc("RpcEnableTriggerClient");
            }
            else
            {
                ClientRpc("RpcDisableTriggerClient");
            }
        }
    }
    if (isClient())
    {
        UpdateGearPresentation(deltaTime);
        if (enableKinematicSpeedCalculation && PR_root)
        {
            const Engine::Vector3 position = PR_root->GetTransform()->Position();
            // A paused frame measures nothing rather than dividing by zero.
            if (deltaTime > 0.0f)
                PR_Velocity = (position - lastPRRootPos) / deltaTime;
            // Updated in a paused frame too, so a move made during the pause does not show up as
            // speed afterwards. In a normal frame, 0.1 units in 0.02 s gives 5 units per second.
            lastPRRootPos = position;
        }
    }
    animationEvents.clear();
}

void CorvidGearBase::OnPhysicsStep()
{
    if (!isInited)
        return;
    const float step = Engine::Time::FixedDeltaTime();
    if (isServer() && canBeTriggered)
    {
        if (hasTriggerWhenEnabled)
        {
            // The enabling edge applied this step's effect already (a host skips its client part too).
            hasTriggerWhenEnabled = false;
            return;
        }
        ApplyToServerDriven(step);
    }
    if (!isClient())
        return;
    // The rigid body follows the animator's object or, without an animator, the physics root, so
    // the physics shape keeps up with the animated motion.
    if (useAnimatorSyncRigid)
    {
        if (Engine::Rigidbody* body = syncRigid.Get())
        {
            Engine::SceneObject* source = animator ? animator->GetSceneObject() : PY_root.Get();
            if (source != nullptr)
            {
                body->MovePosition(source->GetTransform()->Position());
                body->MoveRotation(source->GetTransform()->Rotation());
            }
        }
    }
    // This call and the attack check below come before the canBeTriggered test, so they also run
    // while the gear is off.
    SyncAnimMovement(LocalCharactor(), step);
    ForEachRecord(
        [this](PlayerInfo& record)
        {
            const AdvancedWalkerController* controller = record.awc.Get();
            if (controller != nullptr && controller->isAttacking)
                BeAttackedByChar(record);
        });
    if (!canBeTriggered)
    {
        hasTriggerWhenEnabled = false;
        return;
    }
    PlayerInfo* own = LocalCharactor();
    if (own == nullptr)
        return;
    if (hasTriggerWhenEnabled)
    {
        // The enabling call applied it already.
        hasTriggerWhenEnabled = false;
        return;
    }
    // The opposite of the test in ApplyToServerDriven: a command-driven character is moved by the
    // server, and moving it here as well would double the effect.
    if (own->awc && !GearCommon::IsCommandEnabled(*own->awc))
        ProcessGearEffectToChar(*own, step);
}

void CorvidGearBase::ApplyToServerDriven(float deltaTime)
{
    ForEachRecord(
        [this, deltaTime](PlayerInfo& record)
        {
            const AdvancedWalkerController* controller = record.awc.Get();
            if (controller != nullptr &&
                (GearCommon::CarriesBot(*controller) || GearCommon::IsCommandEnabled(*controller)))
                ProcessGearEffectToChar(record, deltaTime);
        });
}

void CorvidGearBase::ProcessGearEffectToChar(PlayerInfo& record, float deltaTime)
{
    // Replayed steps must not push again or advance forceTimer, which would count the same time
    // twice.
    if (CorvidNetwork::IsResimulating())
        return;
    AddMovementToChar(record, deltaTime);
    // Movement is applied on each call, force only once the timer has reached the interval. With
    // an interval of 0.25 and steps of 0.125, a timer at 0 is raised by two calls and the third
    // one pushes and resets it. An interval of 0 pushes on every call.
    if (record.forceTimer < forceInterval)
    {
        record.forceTimer += deltaTime;
        return;
    }
    AddForceToChar(record, deltaTime);
    if (AdvancedWalkerController* controller = record.awc.Get())
    {
        if (OutofControl)
            controller->OutOfControl(Engine::Vector3::Zero(), Engine::ForceMode::Force);
        // One random draw per push, not per step, so a shorter forceInterval also means more
        // chances to lose balance.
        if (OutofBalance && Engine::Random::Value() < OutofBalanceRate)
            controller->EnterUpperBodyLooseBalanceState();
    }
    record.forceTimer = 0.0f;
}

// Only sends the call; canBeTriggered changes where the handler runs.
void CorvidGearBase::EnableTrigger()
{
    ClientRpc("RpcEnableTriggerClient");
}

void CorvidGearBase::DisableTrigger()
{
    ClientRpc("RpcDisableTriggerClient");
}

void CorvidGearBase::RpcEnableTriggerClient()
{
    canBeTriggered = true;
    PlayerInfo* own = LocalCharactor();
    if (own == nullptr)
        return;
    // Raised only when there is a local character, whose next physics step then skips the effect
    // applied just below.
    hasTriggerWhenEnabled = true;
    if (own->awc && !GearCommon::IsCommandEnabled(*own->awc))
        ProcessGearEffectToChar(*own, Engine::Time::FixedDeltaTime());
}

void CorvidGearBase::RpcDisableTriggerClient()
{
    canBeTriggered = false;
}

// ---------------- owner, affected players, animation ----------------

void CorvidGearBase::SetOwnerId(int32_t id)
{
    if (!isServer())
        return;
    // Has to come before the assignment, because it recognises the first owner by ownerId still
    // being 0. The call then goes to the other peers only, as this one is already up to date.
    ShowOnFirstOwner(id);
    ownerId = id;
    if (Corvid::Network::CorvidNetworkView* view = corvidView())
        view->RPC("RpcSetOwnerId", Corvid::Network::RpcTarget::Others,
                  Corvid::Network::Value(Corvid::Network::ObjectArray{{Corvid::Network::Value(id)}}));
}

void CorvidGearBase::RpcSetOwnerId(int32_t id)
{
    // A phone's copy that started before the id arrived hid its roots until now.
    ShowOnFirstOwner(id);
    ownerId = id;
}

void CorvidGearBase::ShowOnFirstOwner(int32_t id)
{
    // Acts only on the change from no owner to an owner; a later change of owner leaves the roots
    // as they are.
    if (id == 0 || ownerId != 0)
        return;
    // Item gear is often given its owner right after the spawn, before it started.
    ResolveRoots();
    if (PY_root)
        PY_root->SetActive(true);
    if (PR_root)
        PR_root->SetActive(true);
}

AdvancedWalkerController* CorvidGearBase::Owner() const
{
    // The id is that of a network view, with 0 for no owner. The result is also null when no view
    // has that id or the view has no walker, so callers must check it.
    if (ownerId == 0)
        return nullptr;
    Corvid::Network::CorvidNetworkView* view = CorvidNetwork::GetNetworkView(ownerId);
    return view != nullptr ? view->GetComponent<AdvancedWalkerController>() : nullptr;
}

void CorvidGearBase::AddTriggerPlayer(PlayerBase* player)
{
    if (player == nullptr)
        return;
    GamePlayerInfoStruct info = player->ClientPlayerInfo();
    // The roster entry's UID is preferred, with the one in the player info as fallback. A UID
    // already listed is not added again, however often the player touches the gear.
    const uint64_t uid = player->PlayerWrap() ? player->PlayerWrap()->UID() : info.UID;
    for (const GamePlayerInfoStruct& entry : _EffectPlayerList)
    {
        if (entry.UID == uid)
            return;
    }
    _EffectPlayerList.push_back(std::move(info));
}

void CorvidGearBase::Fields(Engine::FieldVisitor& f)
{
    // The strings are the keys under which level data stores these values, so renaming a member
    // must leave its key unchanged.
    f.Field("canBeTriggered", canBeTriggered);
    f.Field("disableColliderList", disableColliderList);
    f.Field("OutofControl", OutofControl);
    f.Field("OutofBalance", OutofBalance);
    f.Field("OutofBalanceRate", OutofBalanceRate);
    f.Field("enablePRroot", enablePRroot);
    f.Field("liveTime", liveTime);
    f.Field("useAnimatorSyncRigid", useAnimatorSyncRigid);
    f.Field("enableKinematicSpeedCalculation", enableKinematicSpeedCalculation);
}

} // namespace Wobbly
