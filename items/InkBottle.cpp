/*
 * Throws a bottle that bursts into a splash, which inks the characters it catches. The transmitter
 * waits `delayTime` on the server, then releases the bottle, which follows a scripted curve and
 * passes to physics after `flyTime`. A contact or the end of `liveTime` leads the server to
 * TriggerEffect, which replaces the bottle with an InkBottleArea carrying the same owner id. The
 * area accepts hits while `canTrigger` holds and stays until its own `liveTime` ends.
 */
#include "items/InkBottle.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/core/GearCommon.h"
#include "gear/core/GearFactory.h"
#include "gear/hazards/ElectricStone.h"
#include "items/StatusHits.h"
#include "items/ThrownItemSupport.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/PlayerBase.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;

namespace
{
constexpr float kSpawnForward = 4.0f;
constexpr float kSpawnUp = 2.0f;
} // namespace

// ---------------------------------------------------------------------------------------------
// Transmitter

InkBottleTransmitter::InkBottleTransmitter()
{
    spawnForward = kSpawnForward;
    spawnUp = kSpawnUp;
}

void InkBottleTransmitter::Fields(Engine::FieldVisitor& f)
{
    ItemTransmitterBase::Fields(f);
    f.Field("inkBottleTemplate", inkBottleTemplate);
    f.Field("MinAngle", MinAngle);
    f.Field("MaxAngle", MaxAngle);
    f.Field("delayTime", delayTime);
}

void InkBottleTransmitter::OnUsed()
{
    if (!isServer())
        return;
    const AdvancedWalkerController* walker = OwnerWalker();
    const bool bot = walker != nullptr && GearCommon::CarriesBot(*walker);
    // The pitch is clamped before the delayed release reads it. An owner without a walker is
    // treated as not being a bot.
    shootAngle = ThrownItems::ClampPitch(shootAngle, MinAngle, MaxAngle, !bot);
    Invoke(kGenerateInkBottle, delayTime, [this] { GenerateInkBottle(); });
}

float InkBottleTransmitter::GetItemAngle(float ratio)
{
    return ThrownItems::ThrowPitch(MinAngle, MaxAngle, ratio);
}

void InkBottleTransmitter::ShowItemController(AdvancedWalkerController& owner)
{
    ThrownItems::AimYaw(*this, owner, true, MinAngle, MaxAngle);
}

// Runs `delayTime` after the use, so the owner is looked up afresh; if its walker is gone, the
// turn is skipped. The bottle takes its pitch from `shootAngle` and its yaw from the aim, with no
// roll.
void InkBottleTransmitter::GenerateInkBottle()
{
    if (AdvancedWalkerController* walker = OwnerWalker())
        walker->setRotation(Engine::Quaternion::Euler(itemControllerEuler));
    Release(inkBottleTemplate, Engine::Quaternion::Euler(shootAngle, itemControllerEulerY, 0.0f));
}

// ---------------------------------------------------------------------------------------------
// Bottle

InkBottle::InkBottle()
{
    ItemType = static_cast<int32_t>(GearItemType::InkBottle);
}

void InkBottle::Fields(Engine::FieldVisitor& f)
{
    ItemObjectBase::Fields(f);
    f.Field("flyTime", flyTime);
    f.Field("InkBottleAreaTemplate", InkBottleAreaTemplate);
}

void InkBottle::InitGearServer()
{
    ItemObjectBase::InitGearServer();
    // Step adds the curve's points to this start position, so it has to be taken before the first
    // step moves PY_root.
    if (PY_root)
        orig = PY_root->GetTransform()->LocalPosition();
}

bool InkBottle::IsReadyToTrigger(float)
{
    return false;
}

void InkBottle::UpdateGearOrientation(float deltaTime)
{
    Step(deltaTime);
}

void InkBottle::UpdateGearPresentation(float deltaTime)
{
    // A peer that is also the server steps in UpdateGearOrientation; stepping here too would count
    // the time twice.
    if (isClientOnly())
        Step(deltaTime);
    // Copied after the step, so the visible root shows the pose of this frame, not the one before.
    if (PR_root && PY_root)
        PR_root->GetTransform()->SetPositionAndRotation(PY_root->GetTransform()->Position(),
                                                        PY_root->GetTransform()->Rotation());
}

// Advances one clock through the curve, the handover to physics and the end of life. With
// `flyTime` 1 and `liveTime` 5 the curve drives the bottle for the first second, physics takes
// over, and the server bursts it just after 5 s if nothing was touched.
void InkBottle::Step(float deltaTime)
{
    if (burst || !PY_root)
        return;
    tickTime += deltaTime;
    // Tested ahead of `flying`, so a bottle whose flight has been stopped still bursts when its
    // life ends.
    if (isServer() && tickTime > liveTime)
    {
        TriggerEffect(nullptr);
        return;
    }
    // The handover reads points 1 and 2, so fewer than three points leave the bottle where it is.
    if (!flying || controlPoint.size() < 3)
        return;
    if (tickTime > flyTime)
    {
        if (exited)
            return;
        // Makes the handover happen once; otherwise every later step would add the launch velocity
        // again.
        exited = true;
        if (Engine::Rigidbody* body = rigid.Get())
        {
            body->SetUseGravity(true);
            body->SetIsKinematic(false);
            // The bottle leaves the curve along its last leg, turned from local to world space. A
            // leg 6 long with `flyTime` 2 gives a speed of 3; a zero `flyTime` gets no push, which
            // avoids the division.
            const Engine::Vector3 leg = controlPoint[2] - controlPoint[1];
            if (flyTime > 0.0f)
                body->AddForce(PY_root->GetTransform()->TransformDirection(leg.Normalized()) *
                                   (leg.Magnitude() / flyTime),
                               Engine::ForceMode::VelocityChange);
        }
        return;
    }
    const float u = ThrownItems::BombCurveParameter(tickTime, flyTime);
    PY_root->GetTransform()->SetLocalPosition(orig + ThrownItems::CurvePoint(controlPoint, u));
}

AdvancedWalkerController* InkBottle::GetCharacter(Engine::SceneObject& object)
{
    AdvancedWalkerController* walker = GearCommon::PlayerWalker(object);
    if (walker == nullptr || ownerId == 0)
        return nullptr;
    const Corvid::Network::CorvidNetworkView* view = Corvid::Network::CorvidNetworkView::Get(*walker);
    // The owner is spared just while `selfProtecting` holds; after that its own bottle can burst
    // on it.
    if (selfProtecting && view != nullptr && view->ViewID() == ownerId)
        return nullptr;
    return walker;
}

bool InkBottle::IsHitTarget(PlayerBase&)
{
    // The bottle inks only through its splash.
    return false;
}

// Stops the curve without a burst. The clock keeps running, so the burst at the end of life can
// still come.
void InkBottle::SelfEnter(Engine::SceneObject&)
{
    flying = false;
}

void InkBottle::OnPlayerEnterServer(PlayerBase& player)
{
    flying = false;
    TriggerEffect(player.GetSceneObject());
}

void InkBottle::OtherEnter(Engine::SceneObject& object)
{
    // Trigger volumes do not stop the bottle. An object with no collider of its own counts as a
    // solid contact.
    if (const Engine::Collider* collider = object.GetComponent<Engine::Collider>();
        collider && collider->IsTrigger())
        return;
    flying = false;
    if (isServer())
        TriggerEffect(&object);
}

void InkBottle::TriggerEffect(Engine::SceneObject* touched)
{
    if (!isServer() || burst || CorvidNetwork::IsResimulating())
        return;
    if (!PY_root)
    {
        Engine::Transform* found = GetTransform()->Find("PY_root");
        if (found == nullptr)
            return;
        PY_root = found->GetSceneObject();
    }
    // Set before anything is spawned, so a second contact or the end of life cannot make another
    // splash. The return above, for a PY_root that is not found, leaves it false and a later call
    // may try again.
    burst = true;
    GearFactory* factory = GearFactory::Instance();
    const Engine::Vector3 at = PY_root->GetTransform()->Position();
    const int32_t owner = ownerId;
    if (Engine::SceneObject* splash =
            factory->Generate(InkBottleAreaTemplate, at, Engine::Quaternion::Identity()))
    {
        const Engine::Collider* collider =
            touched != nullptr ? touched->GetComponent<Engine::Collider>() : nullptr;
        if (collider != nullptr)
        {
            // Points from the touched surface to the bottle. Over a floor it is straight up and
            // the splash lies level; beside a wall it points away from the wall and the splash
            // tilts onto it. With the bottle's centre inside the collider the vector is about zero
            // and gives no direction, so the splash stays level.
            const Engine::Vector3 up = at - collider->ClosestPoint(at);
            if (up.SqrMagnitude() > 1e-8f)
                splash->GetTransform()->SetRotation(
                    Engine::Quaternion::FromToRotation(Engine::Vector3::Up(), up));
        }
        // The id lets the splash spare the thrower. A spawned object without the area component
        // would have nothing here to end it, so it is removed at once.
        if (InkBottleArea* area = splash->GetComponent<InkBottleArea>())
            area->SetOwnerId(owner);
        else
            CorvidNetwork::Destroy(splash);
    }
    factory->Destroy(GetSceneObject());
}

// ---------------------------------------------------------------------------------------------
// Splash

InkBottleArea::InkBottleArea()
{
    ItemType = static_cast<int32_t>(GearItemType::InkBottle);
}

void InkBottleArea::Fields(Engine::FieldVisitor& f)
{
    ItemObjectBase::Fields(f);
    f.Field("radius", radius);
    f.Field("effectTime", effectTime);
    f.Field("darkTime", darkTime);
    f.Field("cleanTime", cleanTime);
}

void InkBottleArea::Init()
{
    // Server and client setup both come here; a peer that is both must not start the EndTrigger
    // timer twice.
    if (inited)
        return;
    inited = true;
    ItemType = static_cast<int32_t>(GearItemType::InkBottle);
    // The scale is the diameter: `radius` 1.5 gives 3 on each axis.
    if (PY_root)
        PY_root->GetTransform()->SetLocalScale(Engine::Vector3(2.0f * radius, 2.0f * radius, 2.0f * radius));
    colliders.clear();
    for (Engine::Collider* collider : GetSceneObject()->GetComponentsInChildren<Engine::Collider>(true))
    {
        collider->SetEnabled(true);
        colliders.emplace_back(collider);
    }
    // Ends the catching, not the splash: with `effectTime` 0.1 it inks for a tenth of a second and
    // then just lies there until `liveTime`.
    Invoke("EndTrigger", effectTime, [this] { canTrigger = false; });
}

void InkBottleArea::InitGearServer()
{
    ItemObjectBase::InitGearServer();
    // Has to come before the loop, which reads the collider list that Init fills.
    Init();
    // Characters already standing where the splash lands.
    for (const Engine::Ref<Engine::Collider>& collider : colliders)
    {
        if (Engine::Collider* c = collider.Get(); c != nullptr && c->IsTrigger())
            StatusHits::EnterCharactersInside(*this, *c);
    }
    Invoke("WaitToDestroy", liveTime, [this] { GearFactory::Instance()->Destroy(GetSceneObject()); });
}

void InkBottleArea::InitGearClient()
{
    ItemObjectBase::InitGearClient();
    Init();
    if (PR_root && PY_root)
        PR_root->GetTransform()->SetLocalScale(PY_root->GetTransform()->LocalScale());
}

bool InkBottleArea::IsReadyToTrigger(float)
{
    return canTrigger;
}

// More than a query: passing every test also clears the walker's hide flag. Once `canTrigger` is
// false it returns before touching anyone.
AdvancedWalkerController* InkBottleArea::GetCharacter(Engine::SceneObject& object)
{
    if (!canTrigger)
        return nullptr;
    AdvancedWalkerController* walker = GearCommon::PlayerWalker(object);
    const Corvid::Network::CorvidNetworkView* view =
        walker != nullptr ? Corvid::Network::CorvidNetworkView::Get(*walker) : nullptr;
    // The view is tested first because a null walker also gives a null view, and the later tests
    // dereference both.
    if (view == nullptr || ElectricStonePlain::IsShocked(*walker) || view->ViewID() == ownerId ||
        walker->IsInvincible() || walker->IsFrozen())
        return nullptr;
    // A live splash reveals whom it reaches on every peer that sees the touch.
    walker->isHide = false;
    return walker;
}

bool InkBottleArea::IsHitTarget(PlayerBase& victim)
{
    // GetCharacter runs before the ink test, so a character that is already inked still loses its
    // hide flag, though it is not hit again.
    AdvancedWalkerController* walker = victim.GetComponent<AdvancedWalkerController>();
    // Already showing ink: not inked again until it is clean.
    return walker != nullptr && GetCharacter(*walker->GetSceneObject()) != nullptr && !walker->IsInked();
}

void InkBottleArea::OnPlayerEnterServer(PlayerBase& player)
{
    // A longer hit list after the base call means a new hit; without one, neither ink nor buffs
    // are touched.
    const size_t before = HitPlayers().size();
    ItemObjectBase::OnPlayerEnterServer(player);
    if (HitPlayers().size() == before)
        return;
    // The server inks with the splash's own times and ends the buffs ink forbids.
    player.HitByInkBottle(darkTime, cleanTime);
    if (PlayerItemBehaviour* slot = player.GetComponent<PlayerItemBehaviour>())
    {
        slot->DisableSeeThroughBuff();
        slot->DisableHideBuff();
    }
}

void InkBottleArea::ApplyHit(PlayerBase&, int32_t)
{
    // The ink reaches every peer by the character's own call.
}

} // namespace Wobbly
