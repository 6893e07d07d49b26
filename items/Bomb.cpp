/*
 * Throws a bomb along a curve, lets physics take over on contact or when the flight time ends, and
 * replaces it with a blast area when its life runs out. BombTransmitter settles the pitch and
 * releases the bomb after a delay. Step moves the bomb, and the body's gravity flag is the flight
 * state: off on the curve, on once UsePhysics has run. The server spawns the blast and sends the
 * bomb's motion to the other peers. BoomArea wakes its colliders after a delay and pushes the
 * characters it reaches away from its centre.
 */
#include "items/Bomb.h"

#include "engine/animation/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/audio/GameSoundPlayer.h"
#include "gear/core/GearCommon.h"
#include "gear/core/GearFactory.h"
#include "items/ThrownItemSupport.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/CorvidVectorConversion.h"
#include "player/character/PlayerBase.h"
#include "player/items/ItemSlotServices.h"
#include "player/walker/AdvancedWalkerController.h"

#include <array>
#include <cmath>

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::ObjectArray;
using Corvid::Network::ToCorvidVector3;
using Corvid::Network::Value;

// ---------------------------------------------------------------------------------------------
// Transmitter

void BombTransmitter::Fields(Engine::FieldVisitor& f)
{
    ItemTransmitterBase::Fields(f);
    f.Field("bombTemplate", bombTemplate);
    f.Field("MinAngle", MinAngle);
    f.Field("MaxAngle", MaxAngle);
    f.Field("delayTime", delayTime);
}

void BombTransmitter::OnUsed()
{
    if (!isServer())
        return;
    // A phone's pitch can only be what its aim gives.
    const AdvancedWalkerController* walker = OwnerWalker();
    const bool bot = walker != nullptr && GearCommon::CarriesBot(*walker);
    shootAngle = ThrownItems::ClampPitch(shootAngle, MinAngle, MaxAngle, !bot);
    // The clamped pitch stays in shootAngle until the delayed call reads it, so the clamp has to
    // come first.
    Invoke(kGenerateBomb, delayTime, [this] { GenerateBomb(); });
}

float BombTransmitter::GetItemAngle(float ratio)
{
    return ThrownItems::ThrowPitch(MinAngle, MaxAngle, ratio);
}

void BombTransmitter::ShowItemController(AdvancedWalkerController& owner)
{
    ThrownItems::AimYaw(*this, owner, true, MinAngle, MaxAngle);
}

void BombTransmitter::GenerateBomb()
{
    AdvancedWalkerController* walker = OwnerWalker();
    if (walker != nullptr)
    {
        // The owner turns to the aim at the moment of the throw, not when the item was used.
        walker->setRotation(Engine::Quaternion::Euler(itemControllerEuler));
        GameSoundPlayer::Play(SoundType::Bomb_Throw, walker->GetTransform());
    }
    // Outside the walker check, so a bomb whose owner has gone during the delay is still released.
    Release(bombTemplate, Engine::Quaternion::Euler(shootAngle, itemControllerEulerY, 0.0f));
}

// ---------------------------------------------------------------------------------------------
// Bomb

Bomb::Bomb()
{
    ItemType = static_cast<int32_t>(GearItemType::Bomb);
}

void Bomb::Fields(Engine::FieldVisitor& f)
{
    ItemObjectBase::Fields(f);
    f.Field("flyTime", flyTime);
    f.Field("BoomAreaTemplate", BoomAreaTemplate);
}

void Bomb::OnCreated()
{
    ItemObjectBase::OnCreated();
    anim = GetSceneObject()->GetComponentInChildren<Engine::Animator>(true);
}

void Bomb::OnActivated()
{
    ItemObjectBase::OnActivated();
    GameSoundPlayer::Play(SoundType::Bomb_Throw, GetTransform()->Position());
}

void Bomb::InitGearServer()
{
    ItemObjectBase::InitGearServer();
    // The curve's points are offsets, and Step adds them to this local start position.
    if (PY_root)
        orig = PY_root->GetTransform()->LocalPosition();
}

// Never ready by the base class's measure: the bomb ends through the liveTime check in Step.
bool Bomb::IsReadyToTrigger(float)
{
    return false;
}

// A bomb without a body counts as not flying, so Step leaves its position alone and only its life
// runs on.
bool Bomb::InScriptedFlight() const
{
    const Engine::Rigidbody* body = rigid.Get();
    return body != nullptr && !body->UseGravity();
}

void Bomb::UpdateGearOrientation(float deltaTime)
{
    Step(deltaTime);
}

void Bomb::UpdateGearPresentation(float deltaTime)
{
    // A host steps in its server part already.
    if (isClientOnly())
        Step(deltaTime);
    FollowPhysicsRoot();
}

// One tick of the bomb's life. The life check comes first and applies in the air as well as on the
// ground; the curve is followed only while the body has no gravity and all three control points
// are there.
void Bomb::Step(float deltaTime)
{
    if (exploded || !PY_root)
        return;
    tickTime += deltaTime;
    if (tickTime > liveTime)
    {
        Explode();
        return;
    }
    if (!InScriptedFlight() || controlPoint.size() < 3)
        return;
    if (tickTime > flyTime)
    {
        // The last leg of the curve gives the direction in which the bomb leaves it, so the fall
        // continues the flight.
        DropWith(controlPoint[2] - controlPoint[1]);
        // Every peer that steps the bomb makes this drop itself; the server then sends its own
        // result to bring them together.
        if (isServer())
            StartRoutine(SyncAfterSteps());
        return;
    }
    const float u = ThrownItems::BombCurveParameter(tickTime, flyTime);
    PY_root->GetTransform()->SetLocalPosition(orig + ThrownItems::CurvePoint(controlPoint, u));
}

void Bomb::Explode()
{
    // Set before anything else, so neither a later step nor a contact acts on a bomb that has gone
    // off.
    exploded = true;
    const Engine::Vector3 at = PY_root->GetTransform()->Position();
    GameSoundPlayer::Play(SoundType::Bomb_Explode, at);
    // The other peers play the sound and stop here; removing the bomb and creating the blast is
    // the server's part.
    if (!isServer())
        return;
    GearFactory* factory = GearFactory::Instance();
    // Owner and template are copied out before the bomb is destroyed, because its fields must not
    // be read afterwards.
    const int32_t owner = ownerId;
    const std::string blast = BoomAreaTemplate;
    factory->Destroy(GetSceneObject());
    if (Engine::SceneObject* area = factory->Generate(blast, at, Engine::Quaternion::Identity()))
    {
        if (BoomArea* boom = area->GetComponent<BoomArea>())
            boom->SetOwnerId(owner);
    }
}

// Ends the curve flight for good: nothing here switches gravity off again. The animator stops so
// that it no longer moves the bomb against the physics.
void Bomb::UsePhysics()
{
    if (Engine::Animator* spin = anim.Get())
        spin->SetEnabled(false);
    if (Engine::Rigidbody* body = rigid.Get())
    {
        body->SetAngularVelocity(Engine::Vector3::Zero());
        body->SetUseGravity(true);
        body->SetIsKinematic(false);
    }
    // The colliders are triggers in flight and become solid now; left as triggers they would let
    // the bomb fall through the floor.
    for (Engine::Collider* collider : GetSceneObject()->GetComponentsInChildren<Engine::Collider>(true))
    {
        if (collider->IsTrigger())
            collider->SetIsTrigger(false);
    }
}

void Bomb::DropWith(Engine::Vector3 localDelta)
{
    // Has to come before the launch, since a kinematic body does not respond to forces.
    UsePhysics();
    Engine::Rigidbody* body = rigid.Get();
    // A flyTime of 0 would divide by zero below; such a bomb just falls from where it is.
    if (body == nullptr || flyTime <= 0.0f)
        return;
    // The scripted motion leaves no velocity of its own: the hand-over is the leg's alone.
    body->SetVelocity(Engine::Vector3::Zero());
    // The curve's points are in the body's frame: the launch is turned with it.
    body->AddForce(body->GetTransform()->TransformDirection(localDelta) / flyTime,
                   Engine::ForceMode::VelocityChange);
}

// Accepts nobody while no owner is set, and leaves the thrower out while the protection lasts.
AdvancedWalkerController* Bomb::GetCharacter(Engine::SceneObject& object)
{
    AdvancedWalkerController* walker = GearCommon::PlayerWalker(object);
    if (walker == nullptr || ownerId == 0)
        return nullptr;
    if (selfProtecting)
    {
        const Corvid::Network::CorvidNetworkView* view = Corvid::Network::CorvidNetworkView::Get(*walker);
        if (view != nullptr && view->ViewID() == ownerId)
            return nullptr;
    }
    return walker;
}

bool Bomb::IsHitTarget(PlayerBase&)
{
    // The bomb hurts only through its blast.
    return false;
}

void Bomb::OtherEnter(Engine::SceneObject& object)
{
    // Replayed physics steps would report the same contact again and start a second drop or sync.
    if (exploded || CorvidNetwork::IsResimulating())
        return;
    if (const Engine::Collider* collider = object.GetComponent<Engine::Collider>())
    {
        // Other triggers are zones without a surface, so they do not stop the flight.
        if (collider->IsTrigger())
            return;
    }
    const int32_t layer = object.GetLayer();
    if (isServer())
    {
        if (InScriptedFlight())
        {
            // A contact in flight launches the bomb along the first leg of the curve, wherever on
            // the curve it happened.
            if (controlPoint.size() >= 3)
                DropWith(controlPoint[1] - controlPoint[0]);
            StartRoutine(SyncAfterSteps());
        }
        else if (layer != 0)
        {
            // A bomb already under physics syncs again only for contacts outside layer 0; touching
            // layer 0 sends nothing more.
            StartRoutine(SyncAfterSteps());
        }
        return;
    }
    // A phone predicts the drop on the floor layers until the server's state arrives.
    if ((layer == 0 || layer == 10) && InScriptedFlight())
        UsePhysics();
}

Engine::Routine Bomb::SyncAfterSteps()
{
    // Waiting a few physics steps lets the contact take effect, so the state sent is the motion
    // after the bounce.
    for (int i = 0; i < kSyncSteps; ++i)
        co_await Engine::WaitForPhysicsStep{};
    // Read after the wait, because body and root may have gone in the meantime.
    const Engine::Rigidbody* body = rigid.Get();
    if (body == nullptr || !PY_root)
        co_return;
    RpcSetCollision(PY_root->GetTransform()->Position(), body->Velocity(), body->AngularVelocity());
}

void Bomb::RpcSetCollision(Engine::Vector3 position, Engine::Vector3 velocity,
                           Engine::Vector3 angularVelocity)
{
    ClientRpc("RpcSetCollisionClient",
              Value(ObjectArray{{Value(ToCorvidVector3(position)), Value(ToCorvidVector3(velocity)),
                                 Value(ToCorvidVector3(angularVelocity))}}));
}

void Bomb::RpcSetCollisionClient(Engine::Vector3 position, Engine::Vector3 velocity,
                                 Engine::Vector3 angularVelocity)
{
    // The server's own motion is the source of these values and must not be set back to an older
    // state.
    if (isServer())
        return;
    StartRoutine(ApplySync(position, velocity, angularVelocity));
}

Engine::Routine Bomb::ApplySync(Engine::Vector3 position, Engine::Vector3 velocity, Engine::Vector3 angular)
{
    co_await Engine::WaitForPhysicsStep{};
    // The flight has to end before the position is set, or the next Step would put the bomb back
    // on its curve. It also makes the body non-kinematic, so that it takes the velocities below.
    if (InScriptedFlight())
        UsePhysics();
    if (PY_root)
        PY_root->GetTransform()->SetPosition(position);
    if (Engine::Rigidbody* body = rigid.Get())
    {
        // Body and transform get the same position, so the two do not disagree until the next
        // physics step.
        body->SetPosition(position);
        body->SetVelocity(velocity);
        body->SetAngularVelocity(angular);
    }
}

// ---------------------------------------------------------------------------------------------
// Blast area

BoomArea::BoomArea()
{
    ItemType = static_cast<int32_t>(GearItemType::Bomb);
}

void BoomArea::Fields(Engine::FieldVisitor& f)
{
    ItemObjectBase::Fields(f);
    f.Field("Radius", Radius);
    f.Field("HorizonForceMax", HorizonForceMax);
    f.Field("HorizonForceMin", HorizonForceMin);
    f.Field("VerticalForce", VerticalForce);
    f.Field("startDelay", startDelay);
    f.Field("effectTime", effectTime);
    f.Field("boomEffectTemplate", boomEffectTemplate);
}

// Runs once even where both the server and the client initialise the blast; a second run could
// switch off colliders that are already awake.
void BoomArea::Init()
{
    if (inited)
        return;
    inited = true;
    ItemType = static_cast<int32_t>(GearItemType::Bomb);
    if (PY_root)
        PY_root->GetTransform()->SetLocalScale(Engine::Vector3(Radius, Radius, Radius));
    colliders.clear();
    for (Engine::Collider* collider : GetSceneObject()->GetComponentsInChildren<Engine::Collider>(true))
    {
        // The colliders sleep until EnableColliders wakes them from this list, so nobody is hit
        // during the delay.
        collider->SetEnabled(false);
        colliders.emplace_back(collider);
    }
}

void BoomArea::InitGearServer()
{
    ItemObjectBase::InitGearServer();
    Init();
    // The call goes to all peers, the server included, so they share one delay; without a network
    // view the wait starts locally.
    if (Corvid::Network::CorvidNetworkView* view = corvidView())
        view->RPC("StartWaitToEffect", Corvid::Network::RpcTarget::All,
                  Value(ObjectArray{{Value(startDelay)}}));
    else
        StartWaitToEffect(startDelay);
}

void BoomArea::InitGearClient()
{
    ItemObjectBase::InitGearClient();
    Init();
    // A shell's blast has no owner; it shows all the same.
    if (PY_root)
        PY_root->SetActive(true);
    if (PR_root)
        PR_root->SetActive(true);
}

void BoomArea::StartWaitToEffect(float delay)
{
    // The delay arrives over the network, and an infinite or NaN value would spoil both the timer
    // and the window checks.
    if (!std::isfinite(delay))
        return;
    // Stored even when the object is inactive and no timer starts, because the readiness and hit
    // checks use it.
    startDelay = delay;
    if (!IsActiveAndEnabled())
        return;
    Invoke("EnableColliders", delay, [this] { EnableColliders(); });
}

void BoomArea::EnableColliders()
{
    // Set before the characters inside are entered, since IsHitTarget refuses every hit without
    // it.
    effecting = true;
    for (const Engine::Ref<Engine::Collider>& collider : colliders)
    {
        if (Engine::Collider* c = collider.Get())
            c->SetEnabled(true);
    }
    if (isServer())
        EnterCharactersInside();
}

void BoomArea::EnterCharactersInside()
{
    // A character standing still inside when the colliders wake is reported by no contact of its own.
    std::array<Engine::Collider*, kMaxInside> found{};
    for (const Engine::Ref<Engine::Collider>& collider : colliders)
    {
        Engine::Collider* area = collider.Get();
        if (area == nullptr || !area->IsActiveAndEnabled())
            continue;
        // The box around the collider is only a coarse first search; its corners can reach beyond
        // the real shape.
        const Engine::Bounds bounds = area->GetBounds();
        const int n = Engine::Physics::OverlapBoxNonAlloc(bounds.center, bounds.extents, found,
                                                          Engine::Quaternion::Identity(), kCharacterMask);
        for (int i = 0; i < n; ++i)
        {
            Engine::Collider* other = found[static_cast<size_t>(i)];
            if (other == nullptr || other == area)
                continue;
            const Engine::Vector3 centre = other->GetBounds().center;
            // A point inside a collider is its own closest point, so a distance near 0 means the
            // character's centre is inside. The limit is a squared distance: 0.005 units off gives
            // 0.000025 and passes, 0.02 gives 0.0004 and does not.
            if ((area->ClosestPoint(centre) - centre).SqrMagnitude() < 1e-4f)
                TriggerEnter(*other);
        }
    }
}

void BoomArea::UpdateGearOrientation(float deltaTime)
{
    // This clock drives the removal and also the time checks in IsReadyToTrigger and IsHitTarget.
    tickTime += deltaTime;
    if (tickTime > liveTime)
    {
        const Corvid::Network::ViewStateScope scope(corvidView());
        CorvidNetwork::Destroy(GetSceneObject());
    }
}

// Not ready before the delay has passed; after that either the effect time or ActsUntilRemoved
// keeps the blast ready.
bool BoomArea::IsReadyToTrigger(float)
{
    if (tickTime < startDelay)
        return false;
    return tickTime < startDelay + effectTime || ActsUntilRemoved();
}

bool BoomArea::ActsUntilRemoved() const
{
    return static_cast<double>(startDelay + effectTime) - static_cast<double>(liveTime) < 0.01;
}

// Unlike the bomb, the blast does not look at the owner, so it can catch the thrower and also
// works with no owner at all.
AdvancedWalkerController* BoomArea::GetCharacter(Engine::SceneObject& object)
{
    AdvancedWalkerController* walker = GearCommon::PlayerWalker(object);
    if (walker == nullptr || !walker->Enabled() || walker->IsInvincible())
        return nullptr;
    return walker;
}

bool BoomArea::IsHitTarget(PlayerBase& victim)
{
    const AdvancedWalkerController* walker = victim.GetComponent<AdvancedWalkerController>();
    // The colliders wake at the delay; the window ends as the readiness says.
    const bool over = tickTime >= startDelay + effectTime && !ActsUntilRemoved();
    return effecting && !over && walker != nullptr && walker->Enabled() && !walker->IsInvincible();
}

// The push weakens from the centre to the rim. With Radius 4, forces 10 and 4 and VerticalForce 3,
// a character 2 units away has a reach of 0.5, so 7 outwards and 3 up, doubled to 14 and 6.
Engine::Vector3 BoomArea::PushOf(Engine::Vector3 characterPosition) const
{
    Engine::Vector3 d = characterPosition - GetTransform()->Position();
    d.y = 0.0f;
    // A Radius of 0 counts as the rim and gives the weakest push instead of dividing by zero.
    const float reach = Radius > 0.0f ? d.Magnitude() / Radius : 1.0f;
    const float h = Engine::Mathf::Lerp(HorizonForceMax, HorizonForceMin, reach);
    // A character exactly above the centre has no outward direction and is only thrown upwards.
    const Engine::Vector3 direction = d.SqrMagnitude() > 0.0f ? d.Normalized() : Engine::Vector3::Zero();
    return (direction * h + Engine::Vector3::Up() * VerticalForce) * 2.0f;
}

void BoomArea::ApplyHit(PlayerBase& victim, int32_t)
{
    AdvancedWalkerController* walker = victim.GetComponent<AdvancedWalkerController>();
    if (walker == nullptr)
        return;
    // Cancels the present motion first, so a character running into the blast flies as far as one
    // standing still.
    walker->addVelocityChangeIgnoreMass(-walker->GetVelocity());
    walker->OutOfControl(PushOf(walker->getPosition()), Engine::ForceMode::VelocityChange);
}

void BoomArea::UpdateGearPresentation(float deltaTime)
{
    pr_tickTimer += deltaTime;
    if (PR_root && PY_root)
        PR_root->GetTransform()->SetLocalScale(PY_root->GetTransform()->LocalScale());
    if (pr_tickTimer > startDelay && !boomEffectTemplate.empty())
    {
        if (IItemSlotPresentation* presentation = IItemSlotPresentation::Current())
            presentation->SpawnEffect(boomEffectTemplate, GetTransform()->Position(),
                                      GetTransform()->Rotation());
        // The empty name marks the effect as done, so it appears once; it is cleared even where no
        // presentation exists.
        boomEffectTemplate.clear();
    }
}

void BoomArea::OnDestroyed()
{
    // A pending EnableColliders call holds this object and must not fire after its destruction.
    CancelInvoke();
    StopAllRoutines();
    ItemObjectBase::OnDestroyed();
}

} // namespace Wobbly
