/*
 * Runs two dash items that wrap their user in an enlarged capsule shield and throw aside the
 * characters in the way. Dash2 runs along a straight line that the server fixes when the item is
 * used; the server casts along it once and times each knock to the moment the runner passes. Dash
 * pushes the user wherever it faces and knocks a character when the shield touches it. A peer that
 * does not drive a character itself can show its motion through DashReplay, which holds back the
 * synced transform meanwhile. The flag `effective` keeps the running routines alive, and DoClean
 * clears it before it takes the effects back.
 */
#include "items/Dash.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "framework/audio/GameSoundPlayer.h"
#include "gear/core/GearCommon.h"
#include "items/StatusHits.h"
#include "items/StatusItemPresentation.h"
#include "match/CorvidGameFlowManager.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/sync/SyncTransform.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/CorvidVectorConversion.h"
#include "net/room/model/Player.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/items/ItemSlotServices.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/Mover.h"
#include "player/walker/TurnTowardControllerVelocity.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;
using Engine::Vector3;

namespace
{
constexpr int32_t kCharacterLayer = 8;
// The trigger is a tenth larger than the solid capsule, so a touch is reported, and the pair can
// be set to ignore each other, before the solid one makes contact.
constexpr float kTriggerScale = 1.1f;
// Bounds both the hits one line cast can return and the room reserved for ignored colliders;
// characters beyond 64 hits of a cast are not set back.
constexpr size_t kMaxLineHits = 64;

float PhysicsStep()
{
    return Engine::Time::FixedDeltaTime();
}

// Sends a targeted call to the peer that owns a character's view; false when nobody can take it.
bool TellOwner(Corvid::Network::NetworkBehaviorAdapter& item, const char* method, CorvidNetworkView& view,
               const Value& arguments)
{
    Corvid::Network::Player* participant = view.Owner();
    if (participant == nullptr || view.IsMine())
        return false;
    item.TargetRpc(method, participant, arguments);
    return true;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Shield

void DashShield::Open(Engine::SceneObject& item, AdvancedWalkerController& user, float multiplier)
{
    // A set cc marks the shield as open. OnUsed and Use can both ask for it on one peer, and a
    // second pair of capsules must not be added.
    if (cc)
        return;
    // Touches arrive in the physics step's contact dispatch: no growth there.
    ignoreCC.reserve(kMaxLineHits);
    Engine::Rigidbody* body = item.GetOrAddComponent<Engine::Rigidbody>();
    body->SetUseGravity(false);
    // A kinematic body without gravity follows the transform it is parented to, instead of falling
    // or being pushed by contacts.
    body->SetIsKinematic(true);
    rigidbody = body;
    Engine::CapsuleCollider* own = user.GetComponent<Engine::CapsuleCollider>();
    charCC = own;
    Engine::CapsuleCollider* solid = item.AddComponent<Engine::CapsuleCollider>();
    Engine::CapsuleCollider* trigger = item.AddComponent<Engine::CapsuleCollider>();
    solid->SetIsTrigger(false);
    trigger->SetIsTrigger(true);
    // The shield takes its shape from the user's capsule: radius 0.5 with a multiplier of 2 gives
    // a solid radius of 1.0 and a trigger radius of 1.1. Without a capsule on the user, both keep
    // the size they were created with.
    if (own != nullptr)
    {
        solid->SetSharedMaterial(own->SharedMaterial());
        for (Engine::CapsuleCollider* c : {solid, trigger})
        {
            c->SetCenter(own->Center());
            c->SetDirection(own->Direction());
        }
        solid->SetRadius(own->Radius() * multiplier);
        solid->SetHeight(own->Height() * multiplier);
        trigger->SetRadius(own->Radius() * multiplier * kTriggerScale);
        trigger->SetHeight(own->Height() * multiplier * kTriggerScale);
        // The user's capsule lies inside both shield capsules; without these exceptions the solid
        // one would push its own user away and the trigger would report it.
        Engine::Physics::IgnoreCollision(*own, *trigger);
        Engine::Physics::IgnoreCollision(*own, *solid);
    }
    Engine::Physics::IgnoreCollision(*solid, *trigger);
    cc = solid;
    ccT = trigger;
    // Passing false keeps the item's local pose, not its world pose. The position is then zeroed
    // to centre the shield on the user, while the local rotation is left to the caller.
    item.GetTransform()->SetParent(user.GetTransform(), false);
    item.GetTransform()->SetLocalPosition(Vector3::Zero());
}

// Decides whether a touch counts as a character. The layer and the network view must be on the
// collider's own object, while the walker may sit on a parent; everything else gives null.
AdvancedWalkerController* DashShield::Toucher(Engine::Collider& collider)
{
    Engine::SceneObject* object = collider.GetSceneObject();
    if (object == nullptr || object->GetLayer() != kCharacterLayer ||
        object->GetComponent<CorvidNetworkView>() == nullptr)
        return nullptr;
    return object->GetComponentInParent<AdvancedWalkerController>();
}

// The touched collider stops colliding with both shield capsules whatever `through` says.
// `through` adds the user's own capsule to that, so the runner can pass the character bodily; with
// false the two bodies still block each other.
void DashShield::PassThrough(Engine::Collider& collider, bool through)
{
    if (Engine::CapsuleCollider* solid = cc.Get())
        Engine::Physics::IgnoreCollision(collider, *solid);
    if (Engine::CapsuleCollider* trigger = ccT.Get())
        Engine::Physics::IgnoreCollision(collider, *trigger);
    Engine::CapsuleCollider* own = charCC.Get();
    if (!through || own == nullptr)
        return;
    // A collider can enter the trigger more than once. Listing it a single time keeps the list
    // short and lets Close restore each pair once.
    const bool known =
        std::any_of(ignoreCC.begin(), ignoreCC.end(),
                    [&](const Engine::Ref<Engine::Collider>& c) { return c.Get() == &collider; });
    if (known)
        return;
    Engine::Physics::IgnoreCollision(collider, *own);
    ignoreCC.emplace_back(&collider);
}

void DashShield::Close()
{
    // Only pairs with the user's own capsule need restoring, because that capsule outlives the
    // shield; the other exceptions go with the destroyed capsules. Colliders destroyed in the
    // meantime come back as null and are skipped.
    if (Engine::CapsuleCollider* own = charCC.Get())
    {
        for (const Engine::Ref<Engine::Collider>& c : ignoreCC)
        {
            if (Engine::Collider* collider = c.Get())
                Engine::Physics::IgnoreCollision(*collider, *own, false);
        }
    }
    ignoreCC.clear();
    for (Engine::Component* c :
         {static_cast<Engine::Component*>(cc.Get()), static_cast<Engine::Component*>(ccT.Get()),
          static_cast<Engine::Component*>(rigidbody.Get())})
    {
        if (c != nullptr)
            Engine::Object::Destroy(c);
    }
    // Clearing the references is what closes the shield for the rest of the code: Open may build a
    // new one, and both OnTriggerEnter methods return when ccT is empty.
    cc = nullptr;
    ccT = nullptr;
    rigidbody = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Replay

Engine::Rigidbody* DashReplay::Begin(Engine::SceneObject& character, bool serverRole)
{
    // Any earlier replay is undone first. Otherwise syncWasOn would be read from a sync that the
    // replay itself had switched off, and End would leave it off for good.
    End();
    if (Corvid::Network::SyncTransform* transformSync =
            character.GetComponent<Corvid::Network::SyncTransform>())
    {
        sync = transformSync;
        syncWasOn = transformSync->Enabled();
        // Received transforms would pull the character back while this peer moves it, so they are
        // held off until End.
        transformSync->SetEnabled(false);
    }
    Engine::Rigidbody* own = character.GetComponent<Engine::Rigidbody>();
    // A body is added only outside the server role. On a server a character without one yields
    // null, and Running then stays false.
    if (own == nullptr && !serverRole)
    {
        own = character.AddComponent<Engine::Rigidbody>();
        if (own != nullptr)
        {
            SetUpFromBotTemplate(*own);
            // Remembers that the body belongs to this replay, so that End destroys it and leaves a
            // body the character already had.
            added = true;
        }
    }
    body = own;
    return own;
}

bool DashReplay::Running() const
{
    // Both are needed: a character without a SyncTransform does not count as running even if it
    // has a body, and End turns this false by clearing the two references.
    return sync && body;
}

void DashReplay::Move(AdvancedWalkerController& walker, Vector3 offset)
{
    walker.addMovement(offset);
    Engine::Rigidbody* moved = body.Get();
    const Mover* mover = walker.GetMover();
    // The body is moved directly only if the walker's mover does not drive that same body;
    // otherwise the offset would be applied twice in one step.
    if (moved != nullptr && (mover == nullptr || mover->GetRigidbody() != moved))
        moved->MovePosition(moved->Position() + offset);
}

void DashReplay::End()
{
    // The sync comes back only if it was on before Begin. As the references and flags are cleared
    // below, a repeated End, or one without a Begin, changes nothing.
    if (Corvid::Network::SyncTransform* transformSync = sync.Get(); transformSync != nullptr && syncWasOn)
        transformSync->SetEnabled(true);
    if (Engine::Rigidbody* own = body.Get(); own != nullptr && added)
        Engine::Object::Destroy(own);
    sync = nullptr;
    body = nullptr;
    syncWasOn = false;
    added = false;
}

void DashReplay::SetUpFromBotTemplate(Engine::Rigidbody& body)
{
    const CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
    const std::shared_ptr<const Engine::ObjectTemplate> bot = flow != nullptr ? flow->BotTemplate() : nullptr;
    const Engine::ComponentDescription* settings = nullptr;
    if (bot)
    {
        for (const Engine::ComponentDescription& c : bot->Root().components)
        {
            if (c.type == "Rigidbody")
            {
                settings = &c;
                break;
            }
        }
    }
    if (settings != nullptr)
    {
        // The template's fields are read into a throwaway body, from which just mass, drag,
        // angular drag and constraints are copied. Gravity and the kinematic flag are set below
        // for both branches, whatever the template says.
        Engine::Rigidbody probe;
        Engine::LoadErrors errors(bot->File());
        Engine::JsonFieldReader reader(settings->fields, settings->path, errors);
        probe.Fields(reader);
        body.SetMass(probe.Mass());
        body.SetDrag(probe.Drag());
        body.SetAngularDrag(probe.AngularDrag());
        body.SetConstraints(probe.Constraints());
    }
    else
    {
        // Upright like every character's body, with the engine's other defaults.
        static bool told = false;
        // The static flag limits the warning to one per process; later replays take the same
        // fallback silently.
        if (!told)
        {
            told = true;
            Engine::Log::Warning("dash replay: the level names no bot template with a rigid body");
        }
        body.SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
    }
    body.SetUseGravity(true);
    body.SetIsKinematic(false);
}

// ---------------------------------------------------------------------------------------------
// Line

float DashLine::Delay(Vector3 victimPosition) const
{
    // Time until the runner is level with the victim. runForce is the distance covered per physics
    // step: a victim 10 units along the line at runForce 0.5 is 20 steps away, which at a step of
    // 0.02 s adds 0.4 s to the two fixed times. With runForce at zero or below, only the fixed
    // times remain.
    const Vector3 proj = Vector3::Project(victimPosition - start, direction);
    const float steps = runForce > 0.0f ? proj.Magnitude() / runForce : 0.0f;
    return waitToRunTime + steps * PhysicsStep() + setbackDeltaTime;
}

Vector3 DashLine::Knock(Vector3 victimPosition) const
{
    // Removing the part along the line leaves the direction from the line to the victim. With
    // start at the origin, direction +z and a victim at (2, 0, 5), the side is (1, 0, 0);
    // setBackForce 6 and flyForce 3 then give (6, 3, 0).
    const Vector3 rel = victimPosition - start;
    const Vector3 side = (rel - Vector3::Project(rel, direction)).Normalized();
    const Vector3 flat = Vector3(side.x, 0.0f, side.z).Normalized();
    return flat * setBackForce + Vector3::Up() * flyForce;
}

// ---------------------------------------------------------------------------------------------
// Dash2

void Dash2::Fields(Engine::FieldVisitor& f)
{
    ItemBuffBase::Fields(f);
    f.Field("effectTime", effectTime);
    f.Field("waitToRunTime", waitToRunTime);
    f.Field("setbackDeltaTime", setbackDeltaTime);
    f.Field("runForce", runForce);
    f.Field("shieldMutiplier", shieldMutiplier);
    f.Field("setBackForce", setBackForce);
    f.Field("flyForce", flyForce);
    f.Field("animationSpeedUp", animationSpeedUp);
    f.Field("dashThrough", dashThrough);
    f.Field("groundLayerMask", groundLayerMask);
    f.Field("playerLayerMask", playerLayerMask);
}

DashLine Dash2::Line() const
{
    // The values are filled in by position, so they must keep the order of DashLine's members; two
    // swapped floats would still compile.
    return DashLine{spawnPosition,    spawnDirection, waitToRunTime, runForce,
                    setbackDeltaTime, setBackForce,   flyForce};
}

void Dash2::OnUsed()
{
    // The server's own hits spare a dasher, whoever simulates it.
    if (AdvancedWalkerController* walker = OwnerWalker())
        walker->isInvincible = true;
    ItemBuffBase::OnUsed();
    // The shield must be open before the detection, which takes the sizes of its casts from
    // shield.charCC.
    OpenShield();
    DetectBeSetBack();
}

void Dash2::OpenShield()
{
    if (AdvancedWalkerController* walker = OwnerWalker())
        shield.Open(*GetSceneObject(), *walker, shieldMutiplier);
}

float Dash2::LineReach() const
{
    const float step = PhysicsStep();
    // Length of the run without obstacles: runForce 0.4 for 1 s at a step of 0.02 s is 50 steps,
    // or 20 units. It rests on Run adding runForce once per physics step.
    float reach = step > 0.0f ? runForce * effectTime / step : 0.0f;
    const Engine::CapsuleCollider* own = shield.charCC.Get();
    const float radius = own != nullptr ? own->Radius() : 0.5f;
    const Vector3 origin = spawnPosition + Vector3::Up();
    Engine::RaycastHit hit;
    if (reach > 0.0f && Engine::Physics::SphereCast(origin, radius, spawnDirection, hit, reach,
                                                    groundLayerMask, Engine::QueryTriggerInteraction::Ignore))
        reach = Vector3::Dot(hit.point - origin, spawnDirection) - radius;
    return std::max(0.0f, reach);
}

void Dash2::DetectBeSetBack()
{
    AdvancedWalkerController* walker = OwnerWalker();
    if (!isServer() || walker == nullptr)
        return;
    // The line is fixed here, before anything reads it: LineReach casts from it, WaitToSetBack
    // refuses a zero direction, and PlaceOnLine later puts the user back on it.
    spawnPosition = walker->getPosition();
    spawnDirection = walker->getForward();
    const float reach = LineReach();
    const Engine::CapsuleCollider* own = shield.charCC.Get();
    // The sweep's radius comes from the capsule's height, so it reaches well to the sides: height
    // 2 with a multiplier of 1.5 sweeps a sphere of radius 3.
    const float radius = (own != nullptr ? own->Height() : 2.0f) * shieldMutiplier;
    std::array<Engine::RaycastHit, kMaxLineHits> hits{};
    const int n =
        Engine::Physics::SphereCastNonAlloc(spawnPosition + Vector3::Up(), radius, spawnDirection, hits,
                                            reach, playerLayerMask, Engine::QueryTriggerInteraction::Ignore);
    // A character with several colliders is hit several times but must be knocked once. The array
    // cannot overflow, since each hit adds at most one entry and there are at most 64 hits; the
    // search covers just the filled part.
    std::array<const AdvancedWalkerController*, kMaxLineHits> told{};
    size_t toldCount = 0;
    const CorvidNetworkView* userView = OwnerPlayer.Get();
    for (int i = 0; i < n; ++i)
    {
        Engine::Collider* collider = hits[static_cast<size_t>(i)].collider;
        Engine::SceneObject* object = collider != nullptr ? collider->GetSceneObject() : nullptr;
        CorvidNetworkView* view = object != nullptr ? object->GetComponent<CorvidNetworkView>() : nullptr;
        AdvancedWalkerController* victim =
            object != nullptr ? object->GetComponent<AdvancedWalkerController>() : nullptr;
        if (view == nullptr || victim == nullptr || view == userView)
            continue;
        if (std::find(told.begin(), told.begin() + static_cast<std::ptrdiff_t>(toldCount), victim) !=
            told.begin() + static_cast<std::ptrdiff_t>(toldCount))
            continue;
        told[toldCount++] = victim;
        // A character this server simulates is set back here; its phone would never run it.
        if (StatusHits::SimulatedHere(*victim))
            WaitToSetBack(*victim);
        else
            TellOwner(*this, "TargetRpcSetBackTarget", *view, Value(ObjectArray{{Value(view->ViewID())}}));
    }
}

void Dash2::TargetRpcSetBackTarget(int32_t playerViewId)
{
    // Runs on the peer asked to set its character back. Delay and knock are worked out there, from
    // that peer's copy of the line and of the victim's position.
    if (!isClient())
        return;
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(playerViewId);
    PlayerBase* victim = view != nullptr ? view->GetComponent<PlayerBase>() : nullptr;
    AdvancedWalkerController* walker =
        victim != nullptr ? victim->GetComponent<AdvancedWalkerController>() : nullptr;
    if (walker != nullptr)
        WaitToSetBack(*walker);
}

void Dash2::WaitToSetBack(AdvancedWalkerController& victim)
{
    // A zero direction means no line is known yet, and nothing could be projected onto it. The
    // second test matters for the remote call, which may name a character this peer does not
    // simulate.
    if (spawnDirection.SqrMagnitude() == 0.0f || !StatusHits::SimulatedHere(victim))
        return;
    const DashLine line = Line();
    // The routine runs on the victim and gets the line by value, so it needs nothing from the item
    // once the delay is over.
    victim.StartRoutine(
        SetBackAfter(Engine::Ref<AdvancedWalkerController>(&victim), line, line.Delay(victim.getPosition())));
}

Engine::Routine Dash2::SetBackAfter(Engine::Ref<AdvancedWalkerController> victim, DashLine line, float delay)
{
    if (delay > 0.0f)
        co_await Engine::WaitForSeconds(delay);
    // The side is worked out from where the victim stands now, not where it stood when the knock
    // was scheduled. The reference is empty if the victim was destroyed during the wait.
    if (AdvancedWalkerController* walker = victim.Get())
        walker->OutOfControl(line.Knock(walker->getPosition()), Engine::ForceMode::VelocityChange);
}

void Dash2::Use()
{
    AdvancedWalkerController* walker = OwnerWalker();
    if (walker == nullptr)
        return;
    effective = true;
    if (!isServer())
    {
        OpenShield();
        // Use may run again on the same item; the flag keeps a client from scheduling a second
        // Clean.
        if (!cleanScheduled)
        {
            cleanScheduled = true;
            Invoke("Clean", waitToRunTime + effectTime, [this] { Clean(); });
        }
    }
    if (!WalkerApplied() && !replayStarted)
    {
        // A host takes a phone's runner from that phone's transforms: it replays it like a phone would.
        if (!isServer() || StatusHits::SimulatedHere(*walker))
            ApplyWalkerHere();
        // Asked again on purpose: if the walker effects were not applied here, another peer drives
        // the runner and this one replays the run. replayStarted keeps a repeated Use from
        // starting a second replay.
        if (!WalkerApplied())
        {
            replayStarted = true;
            StartRoutine(AnalogPosition());
        }
    }
    walker->isInvincible = true;
    if (IStatusItemPresentation* presentation = IStatusItemPresentation::Current())
        presentation->SpawnDashEffect(*walker->GetSceneObject());
}

void Dash2::UseWalker(AdvancedWalkerController& walker)
{
    // Set before the two routines start, because both stop as soon as they find it false.
    effective = true;
    walker.isInvincible = true;
    StartRoutine(RagdollHold());
    walker.DisableInputButNotAnimation();
    walker.SetForceRun(true);
    walker.clampToRun = 0.0f;
    walker.ApplyAnimationSpeedScale(animationSpeedUp);
    StartRoutine(Run());
}

Engine::Routine Dash2::RagdollHold()
{
    while (effective)
    {
        // Repeated every frame, so that a ragdoll enabled by something else during the dash does
        // not last.
        if (AdvancedWalkerController* walker = Owner.Get())
            walker->DisableRagdoll(false);
        co_await Engine::NextFrame{};
    }
    if (AdvancedWalkerController* walker = Owner.Get())
    {
        walker->EnableRagdoll();
        walker->enableStayCheck = true;
    }
}

void Dash2::PlaceOnLine(AdvancedWalkerController& walker) const
{
    // A client that has not received the line yet leaves the user where it is.
    if (spawnDirection.SqrMagnitude() == 0.0f)
        return;
    // Puts the user back on the recorded start even if it drifted during the wait, so the run
    // matches the line from which the knock delays were computed.
    walker.setPosition(spawnPosition);
    walker.setRotation(Engine::Quaternion::LookRotation(spawnDirection));
}

Engine::Routine Dash2::Run()
{
    co_await Engine::WaitForSeconds(waitToRunTime);
    AdvancedWalkerController* walker = Owner.Get();
    if (walker == nullptr || !effective)
        co_return;
    PlaceOnLine(*walker);
    for (;;)
    {
        // The walker is fetched anew after each wait, since it may have been destroyed meanwhile.
        walker = Owner.Get();
        if (walker == nullptr || !effective)
            co_return;
        // One runForce per physics step is the pace that Delay and LineReach assume; a change here
        // shifts the knocks away from the moment the runner passes.
        walker->addMovement(spawnDirection * runForce);
        co_await Engine::WaitForPhysicsStep{};
    }
}

Engine::Routine Dash2::AnalogPosition()
{
    // Keeps the same timing and pace as Run, but moves the character through the replay. It also
    // ends when DoClean calls replay.End, because Running then turns false.
    co_await Engine::WaitForSeconds(waitToRunTime);
    AdvancedWalkerController* walker = Owner.Get();
    if (walker == nullptr || !effective)
        co_return;
    PlaceOnLine(*walker);
    replay.Begin(*walker->GetSceneObject(), isServer());
    for (;;)
    {
        walker = Owner.Get();
        if (walker == nullptr || !replay.Running() || !effective)
            co_return;
        replay.Move(*walker, spawnDirection * runForce);
        co_await Engine::WaitForPhysicsStep{};
    }
}

void Dash2::OnTriggerEnter(Engine::Collider& other)
{
    if (!shield.ccT || Cleaned())
        return;
    AdvancedWalkerController* walker = DashShield::Toucher(other);
    if (walker == nullptr)
        return;
    // A touch here only changes which colliders ignore each other; the knocks were scheduled when
    // the item was used. The user is left out of passing through, so its own capsule does not land
    // in the ignore list.
    const bool user = walker == Owner.Get();
    shield.PassThrough(other, dashThrough && !user);
}

void Dash2::CleanWalker(AdvancedWalkerController& walker)
{
    walker.SetForceRun(false);
    walker.clampToRun = walker.GetClampToRun();
    // Must get the same factor that UseWalker applied, so animationSpeedUp may not change during
    // the dash.
    walker.RevokeAnimationSpeedScale(animationSpeedUp);
    walker.EnableRagdoll();
    walker.enableStayCheck = true;
    walker.EnableInput();
}

void Dash2::DoClean()
{
    effective = false;
    AdvancedWalkerController* walker = Owner.Get();
    if (walker != nullptr)
    {
        RevokeWalkerHere();
        walker->isInvincible = false;
        if (IStatusItemPresentation* presentation = IStatusItemPresentation::Current())
            presentation->DestroyDashEffect(*walker->GetSceneObject());
    }
    // These two run even when the user is gone: the replay may still hold a disabled sync, and the
    // shield's components sit on the item itself.
    replay.End();
    shield.Close();
}

// ---------------------------------------------------------------------------------------------
// Dash

void Dash::Fields(Engine::FieldVisitor& f)
{
    ItemBuffBase::Fields(f);
    f.Field("effectTime", effectTime);
    f.Field("runSpeed", runSpeed);
    f.Field("runForce", runForce);
    f.Field("turnSpeed", turnSpeed);
    f.Field("shieldMutiplier", shieldMutiplier);
    f.Field("setBackForce", setBackForce);
    f.Field("flyForce", flyForce);
    f.Field("dashThrough", dashThrough);
    f.Field("analog", analog);
    f.Field("analogTime", analogTime);
    f.Field("bumpEffect", bumpEffect);
}

void Dash::OnBegin()
{
    // In place of the item start: the object takes the user's pose.
    ItemBuffBase::OnBegin();
    if (AdvancedWalkerController* walker = OwnerWalker())
        GetTransform()->SetPositionAndRotation(walker->GetTransform()->Position(),
                                               walker->GetTransform()->Rotation());
}

void Dash::OnUsed()
{
    if (AdvancedWalkerController* walker = OwnerWalker())
    {
        walker->SetInked(false);
        walker->isInvincible = true;
    }
    ItemBuffBase::OnUsed();
    OpenShield();
}

void Dash::OpenShield()
{
    AdvancedWalkerController* walker = OwnerWalker();
    // The shield test comes first, so a repeated call does not reset the ink debuff again.
    if (walker == nullptr || shield.cc)
        return;
    walker->ResetInkDebuff();
    shield.Open(*GetSceneObject(), *walker, shieldMutiplier);
    // OnBegin gave the item the user's world rotation, and parenting kept it as a local one. Left
    // so, it would count twice: a user turned 90 degrees would carry a shield turned 180.
    GetTransform()->SetLocalRotation(Engine::Quaternion::Identity());
}

void Dash::ShowBody(bool shown)
{
    AdvancedWalkerController* walker = Owner.Get();
    if (walker == nullptr)
        return;
    // The argument true includes inactive children, so a part that is switched on during the dash
    // does not appear with its renderer still enabled.
    for (Engine::SkinnedMeshRenderer* r :
         walker->GetSceneObject()->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
        r->SetEnabled(shown);
}

void Dash::Use()
{
    AdvancedWalkerController* walker = OwnerWalker();
    if (walker == nullptr)
        return;
    effective = true;
    walker->isInvincible = true;
    walker->clampToRun = 0.0f;
    if (IStatusItemPresentation* presentation = IStatusItemPresentation::Current())
        presentation->SpawnDashEffect(*walker->GetSceneObject());
    if (!isServer())
        OpenShield();
    ShowBody(false);
    if (TurnTowardControllerVelocity* turn =
            walker->GetSceneObject()->GetComponentInChildren<TurnTowardControllerVelocity>())
        turn->turnSpeed = turnSpeed;
    ApplyWalkerHere();
    // Every peer that gets here schedules its own Clean, the server included, while Dash2 does so
    // in Use only on clients.
    Invoke("Clean", effectTime, [this] { Clean(); });
    GameSoundPlayer::Play(SoundType::Missile, walker->GetTransform());
}

void Dash::UseWalker(AdvancedWalkerController& walker)
{
    effective = true;
    walker.isInvincible = true;
    walker.DisableRagdoll(false);
    StartRoutine(Run());
}

Engine::Routine Dash::Run()
{
    for (;;)
    {
        AdvancedWalkerController* walker = Owner.Get();
        Engine::Rigidbody* body =
            walker != nullptr ? walker->GetSceneObject()->GetComponent<Engine::Rigidbody>() : nullptr;
        if (!effective || body == nullptr)
            co_return;
        const Vector3 f = walker->getForward();
        // Only the speed along the facing counts, so sideways drift does not hold back the push.
        // The angle test catches backward motion: with runSpeed 12, moving back at 15 would pass
        // the speed test alone. At 11.9 a runForce of 2 still applies and gives 13.9, then no push
        // follows until the speed falls below 12.
        const Vector3 v = Vector3::Project(body->Velocity(), f);
        if (Vector3::Angle(v, f) > 90.0f || v.Magnitude() < runSpeed)
            walker->addVelocityChangeIgnoreMass(f * runForce);
        co_await Engine::WaitForPhysicsStep{};
    }
}

Vector3 Dash::KnockOf(Vector3 centre) const
{
    const AdvancedWalkerController* walker = Owner.Get();
    const Vector3 from = walker != nullptr ? walker->GetTransform()->Position() : GetTransform()->Position();
    // Points level from the user to the touched centre: from the origin to (3, 1, 4) it is (0.6,
    // 0, 0.8), and with setBackForce 10 and flyForce 5 the knock is (6, 5, 8). If the user is
    // gone, the item's own position stands in.
    const Vector3 d = Vector3(centre.x - from.x, 0.0f, centre.z - from.z).Normalized();
    return d * setBackForce + Vector3::Up() * flyForce;
}

void Dash::OnTriggerEnter(Engine::Collider& other)
{
    if (!shield.ccT || Cleaned())
        return;
    AdvancedWalkerController* walker = DashShield::Toucher(other);
    // An invincible character is left out entirely: its collisions with the shield stay on and it
    // gets no knock.
    if (walker == nullptr || walker->IsInvincible())
        return;
    if (walker == Owner.Get())
    {
        shield.PassThrough(other, false);
        return;
    }
    shield.PassThrough(other, dashThrough);
    // A resimulated step may report the same touch again. The ignored pairs are set before this
    // return, but the knock must not be repeated.
    if (CorvidNetwork::IsResimulating())
        return;
    const Vector3 knock = KnockOf(other.GetBounds().center);
    CorvidNetworkView* view = CorvidNetworkView::Get(*walker);
    // A client shows the knock of a character another peer controls until that peer's transforms
    // catch up.
    if (analog && isClient() && view != nullptr && !view->IsMine() && !StatusHits::SimulatedHere(*walker))
        walker->StartRoutine(
            AnalogPosition(Engine::Ref<AdvancedWalkerController>(walker), knock, analogTime, isServer()));
    // The knock is the server's; a phone's copy of the shield only lets the runner through.
    if (!isServer())
        return;
    PlayerBase* victim = walker->GetComponent<PlayerBase>();
    if (StatusHits::SimulatedHere(*walker))
        walker->OutOfControl(knock, Engine::ForceMode::VelocityChange);
    else if (view != nullptr)
        TellOwner(
            *this, "TargetRpcKnockTarget", *view,
            Value(ObjectArray{{Value(view->ViewID()), Value(Corvid::Network::ToCorvidVector3(knock))}}));
    AddTriggerPlayer(victim);
    // Reached only on the server, and an empty name means no effect. It appears at the point of
    // the touched collider nearest to the item.
    if (!bumpEffect.empty())
    {
        if (IItemSlotPresentation* presentation = IItemSlotPresentation::Current())
            presentation->SpawnEffect(bumpEffect, other.ClosestPoint(GetTransform()->Position()),
                                      Engine::Quaternion::Identity());
    }
}

Engine::Routine Dash::AnalogPosition(Engine::Ref<AdvancedWalkerController> victim, Vector3 knock,
                                     float seconds, bool serverRole)
{
    // Each knocked character gets a replay of its own, apart from the one Dash2 keeps as a member,
    // so several victims can be shown at once.
    DashReplay replay;
    if (AdvancedWalkerController* walker = victim.Get())
    {
        // VelocityChange ignores mass, so a body added for the replay starts at the same speed
        // whatever mass it was given.
        if (Engine::Rigidbody* body = replay.Begin(*walker->GetSceneObject(), serverRole))
            body->AddForce(knock, Engine::ForceMode::VelocityChange);
    }
    co_await Engine::WaitForSeconds(seconds);
    // Hands the character back to its received transforms and removes a body added by Begin. If
    // the victim was already gone, there is nothing to undo.
    replay.End();
}

void Dash::TargetRpcKnockTarget(int32_t playerViewId, Vector3 knock)
{
    // A NaN or infinite component would spread into the character's velocity, and clamping cannot
    // repair it. A host is excluded because it applies its knocks directly in OnTriggerEnter.
    if (!isClient() || isServer() || !std::isfinite(knock.x) || !std::isfinite(knock.y) ||
        !std::isfinite(knock.z))
        return;
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(playerViewId);
    AdvancedWalkerController* walker =
        view != nullptr ? view->GetComponent<AdvancedWalkerController>() : nullptr;
    if (walker == nullptr || !view->IsMine() || !StatusHits::SimulatedHere(*walker))
        return;
    // The limit is never below a real knock: 10 sideways and 5 up have a length of 11.18 against a
    // limit of 15. The absolute values keep it positive for negative settings.
    walker->OutOfControl(Vector3::ClampMagnitude(knock, std::fabs(setBackForce) + std::fabs(flyForce)),
                         Engine::ForceMode::VelocityChange);
}

void Dash::CleanWalker(AdvancedWalkerController& walker)
{
    walker.DisableRagdoll(true);
    walker.EnableRagdoll();
}

void Dash::DoClean()
{
    // Cleared first, so that Run adds no further push once the effects are being taken back.
    effective = false;
    if (AdvancedWalkerController* walker = Owner.Get())
    {
        walker->clampToRun = walker->GetClampToRun();
        if (IStatusItemPresentation* presentation = IStatusItemPresentation::Current())
            presentation->DestroyDashEffect(*walker->GetSceneObject());
        RevokeWalkerHere();
        walker->isInvincible = false;
        ShowBody(true);
        if (TurnTowardControllerVelocity* turn =
                walker->GetSceneObject()->GetComponentInChildren<TurnTowardControllerVelocity>())
            turn->Reset();
    }
    // Stands outside the test for the user, because the shield's capsules and body are on the item
    // and must go even when the user no longer exists.
    shield.Close();
}

} // namespace Wobbly
