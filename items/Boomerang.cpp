/*
 * Throws a boomerang along a scripted curve, knocks aside the characters it meets and lets it fall
 * when it touches something solid. The transmitter waits out its delay on the server and releases
 * the boomerang along the aimed yaw. From then on the body's kinematic flag is the shared state:
 * while it is set the boomerang is flying and can hit, and Drop clears it for good. The side on
 * which a victim was struck is drawn once and passed on to ApplyHit, which turns it into an
 * impulse. The drop area is a separate trigger that filters its contacts and then calls Drop on
 * the boomerang it refers to.
 */
#include "items/Boomerang.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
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
#include "net/room/model/Player.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;

// ---------------------------------------------------------------------------------------------
// Transmitter

void BoomerangTransmitter::Fields(Engine::FieldVisitor& f)
{
    ItemTransmitterBase::Fields(f);
    f.Field("boomerang", boomerang);
    f.Field("MinAngle", MinAngle);
    f.Field("MaxAngle", MaxAngle);
    f.Field("delayTime", delayTime);
}

void BoomerangTransmitter::OnUsed()
{
    if (!isServer())
        return;
    Invoke(kGenerateBoomerang, delayTime, [this] { GenerateBoomerang(); });
}

float BoomerangTransmitter::GetItemAngle(float ratio)
{
    return ThrownItems::ThrowPitch(MinAngle, MaxAngle, ratio);
}

void BoomerangTransmitter::ShowItemController(AdvancedWalkerController& owner)
{
    ThrownItems::AimYaw(*this, owner, false, MinAngle, MaxAngle);
}

// The owner is turned to the full aim if the walker can still be found, but Release is called
// either way. Only the yaw is handed to the boomerang, so the aimed pitch does not tilt its curve.
void BoomerangTransmitter::GenerateBoomerang()
{
    if (AdvancedWalkerController* walker = OwnerWalker())
        walker->setRotation(Engine::Quaternion::Euler(itemControllerEuler));
    Release(boomerang, Engine::Quaternion::Euler(0.0f, itemControllerEulerY, 0.0f));
}

// ---------------------------------------------------------------------------------------------
// Boomerang

Boomerang::Boomerang()
{
    ItemType = static_cast<int32_t>(GearItemType::Boomerang);
}

void Boomerang::Fields(Engine::FieldVisitor& f)
{
    ItemObjectBase::Fields(f);
    f.Field("power", power);
    f.Field("rotationSpeed", rotationSpeed);
    f.Field("angel", angel);
}

void Boomerang::OnActivated()
{
    ItemObjectBase::OnActivated();
    if (!isClient())
        return;
    GameSoundPlayer::Play(SoundType::Boomerang, GetTransform()->Position());
    StartRoutine(IgnoreOwnerColliders());
}

// The owner id can still be zero at activation, so the routine looks again every frame until it is
// set. The colliders are gathered after the last wait, so no raw pointer is held across frames.
// Every pair is excluded separately: two colliders here and three on the owner make six calls.
// Without a view for the id nothing is excluded.
Engine::Routine Boomerang::IgnoreOwnerColliders()
{
    while (ownerId == 0)
        co_await Engine::NextFrame{};
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(ownerId);
    if (view == nullptr)
        co_return;
    const auto own = GetSceneObject()->GetComponentsInChildren<Engine::Collider>(true);
    for (Engine::Collider* theirs : view->GetSceneObject()->GetComponentsInChildren<Engine::Collider>(true))
    {
        for (Engine::Collider* mine : own)
            Engine::Physics::IgnoreCollision(*mine, *theirs);
    }
}

void Boomerang::InitGearServer()
{
    ItemObjectBase::InitGearServer();
    if (PY_root)
    {
        orig = PY_root->GetTransform()->LocalPosition();
        // Starting lastPos at the current position makes the first displacement zero, which
        // Sideways recognises as not having moved yet.
        lastPos = PY_root->GetTransform()->Position();
    }
}

// Kinematic means still on the curve. A missing body counts as not flying, so it can neither
// trigger nor hit.
bool Boomerang::Flying() const
{
    const Engine::Rigidbody* body = rigid.Get();
    return body != nullptr && body->IsKinematic();
}

bool Boomerang::IsReadyToTrigger(float)
{
    return Flying();
}

void Boomerang::UpdateGearOrientation(float deltaTime)
{
    Step(deltaTime);
}

void Boomerang::UpdateGearPresentation(float deltaTime)
{
    // Where isClientOnly() is false the flight is advanced by UpdateGearOrientation; a second step
    // here would move and spin the boomerang twice in a tick.
    if (isClientOnly())
        Step(deltaTime);
    FollowPhysicsRoot();
}

void Boomerang::Step(float deltaTime)
{
    if (!StepCurveFlight(deltaTime, rigid.Get(), orig, lastPos))
        return;
    // The spin is about the world's vertical, so a tilted root still turns flat. At a
    // rotationSpeed of 720, a tick of 0.02 s turns it by 14.4 degrees.
    PY_root->GetTransform()->Rotate(Engine::Vector3::Up(), static_cast<float>(rotationSpeed) * deltaTime,
                                    Engine::Space::World);
}

AdvancedWalkerController* Boomerang::GetCharacter(Engine::SceneObject& object)
{
    AdvancedWalkerController* walker = GearCommon::PlayerWalker(object);
    // While the owner id is zero nobody is accepted, because the thrower could not yet be told
    // from the others.
    if (walker == nullptr || ownerId == 0 || walker->IsInvincible())
        return nullptr;
    const CorvidNetworkView* view = CorvidNetworkView::Get(*walker);
    if (view != nullptr && view->ViewID() == ownerId)
        return nullptr;
    return walker;
}

bool Boomerang::IsHitTarget(PlayerBase& victim)
{
    const AdvancedWalkerController* walker = victim.GetComponent<AdvancedWalkerController>();
    // Flight and invincibility are tested again for the hit itself, since a boomerang that has
    // dropped must not strike any more.
    return Flying() && walker != nullptr && !walker->IsInvincible() && victim.ViewId() != ownerId;
}

// The last displacement turned a quarter about the root's up: flying along (0, 0, 1) gives (1, 0,
// 0), the right-hand side. The length is not normalised, as FarSide needs only the angle and
// StrikeOf normalises its result.
Engine::Vector3 Boomerang::Sideways() const
{
    const Engine::Transform* root = PY_root->GetTransform();
    Engine::Vector3 v = root->Position() - lastPos;
    if (v.SqrMagnitude() < 1e-8f && controlPoint.size() >= 3)
    {
        // Before its first flight step (a character at the launch point) the path is the curve's
        // tangent there.
        const float u = liveTime > 0.0f ? Engine::Mathf::Clamp01(tickTime / liveTime) : 0.0f;
        // This is the derivative of a quadratic Bézier; at u = 0 it is 2(P1 − P0), the launch
        // direction. It is in the boomerang's local space, hence the TransformDirection below.
        const Engine::Vector3 tangent = (controlPoint[1] - controlPoint[0]) * (2.0f * (1.0f - u)) +
                                        (controlPoint[2] - controlPoint[1]) * (2.0f * u);
        v = GetTransform()->TransformDirection(tangent);
    }
    return Engine::Quaternion::AngleAxis(90.0f, root->Up()) * v;
}

// True for a character left of the path. Flying along z, one at (−1, 0, 0) from the boomerang
// makes 180 degrees with the right-hand side and is far; one straight ahead makes exactly 90 and
// counts as near.
bool Boomerang::FarSide(Engine::Vector3 characterPosition) const
{
    if (!PY_root)
        return false;
    const Engine::Vector3 toCharacter = characterPosition - PY_root->GetTransform()->Position();
    return Engine::Vector3::Angle(toCharacter, Sideways()) > 90.0f;
}

Engine::Vector3 Boomerang::StrikeOf(Engine::Vector3, bool farSide) const
{
    if (!PY_root)
        return Engine::Vector3::Zero();
    const Engine::Vector3 axis = PY_root->GetTransform()->Up();
    // Sideways already lies 90 degrees from the path, so the near strike ends up at angel degrees
    // from the flight direction and the far one at 360 − angel, its mirror image. With angel 30
    // the turns are −60 and 240, which give 30 degrees to the right and 30 to the left.
    const float turn = farSide ? 270.0f - static_cast<float>(angel) : static_cast<float>(angel) - 90.0f;
    const Engine::Vector3 v = Engine::Quaternion::AngleAxis(turn, axis) * Sideways();
    // A path of zero length has no direction, so it gives no impulse; otherwise the strength is
    // power whatever the flight speed.
    return v.SqrMagnitude() > 0.0f ? v.Normalized() * power : Engine::Vector3::Zero();
}

// The side is fixed here as 1 for far and 0 for near, so that ApplyHit need not measure it again
// from positions that may have changed since.
int32_t Boomerang::DrawHit(PlayerBase& victim)
{
    return FarSide(victim.GetTransform()->Position()) ? 1 : 0;
}

void Boomerang::ApplyHit(PlayerBase& victim, int32_t draw)
{
    AdvancedWalkerController* walker = victim.GetComponent<AdvancedWalkerController>();
    if (walker == nullptr)
        return;
    walker->OutOfControl(StrikeOf(walker->getPosition(), draw != 0), Engine::ForceMode::Impulse);
    const Engine::Vector3 at = GetTransform()->Position();
    if (isServer() && victim.GetComponent<Player>() != nullptr)
    {
        CorvidNetworkView* view = CorvidNetworkView::Get(victim);
        // A victim whose view belongs to this peer gets no message, because the Play at the end
        // already sounds here.
        if (view != nullptr && !view->IsMine() && view->Owner() != nullptr)
            TargetRpc("RPCPlaySound", view->Owner(),
                      Value(ObjectArray{{Value(Corvid::Network::ToCorvidVector3(at))}}));
    }
    GameSoundPlayer::Play(SoundType::Collide, at);
}

// Receiving end of the call in ApplyHit, which names this method by string; the two names must
// stay the same.
void Boomerang::RPCPlaySound(Engine::Vector3 position)
{
    GameSoundPlayer::Play(SoundType::Collide, position);
}

// Works once: a body that is no longer kinematic returns early, so later contacts do not reset its
// fall. The horizontal velocity is kept and the vertical one replaced, so (4, 1, 2) with a
// fallSpeed of 3 becomes (4, −3, 2). A positive fallSpeed therefore points down.
void Boomerang::Drop(float fallSpeed)
{
    Engine::Rigidbody* body = rigid.Get();
    if (body == nullptr || !body->IsKinematic())
        return;
    body->SetUseGravity(true);
    body->SetIsKinematic(false);
    Engine::Vector3 velocity = body->Velocity();
    // The velocity is changed only after the switch to a dynamic body, which is what lets physics
    // carry it on.
    velocity.y = -fallSpeed;
    body->SetVelocity(velocity);
}

// ---------------------------------------------------------------------------------------------
// Drop area

void BoomerangTriggerArea::Fields(Engine::FieldVisitor& f)
{
    f.Field("boomerang", boomerang);
    f.Field("fallSpeed", fallSpeed);
}

void BoomerangTriggerArea::OnCreated()
{
    rigid = GetComponent<Engine::Rigidbody>();
}

// Contacts that must not end the flight are sorted out first: other triggers, layers 8 and 12, the
// area's own direct children and anything below the owner's view. Until the owner id is known
// every contact is ignored, as the thrower's own colliders could not be recognised.
void BoomerangTriggerArea::OnTriggerEnter(Engine::Collider& other)
{
    Boomerang* owner = boomerang.Get();
    if (owner == nullptr || owner->ownerId == 0 || other.IsTrigger())
        return;
    Engine::SceneObject* object = other.GetSceneObject();
    const int32_t layer = object->GetLayer();
    if (layer == 8 || layer == 12)
        return;
    if (object->GetTransform()->GetParent() == GetTransform())
        return;
    // The search goes up through the parents, so a collider nested deep in the owner's hierarchy
    // is still recognised as the owner's.
    if (const CorvidNetworkView* view = object->GetComponentInParent<CorvidNetworkView>(true))
    {
        if (view->ViewID() == owner->ownerId)
            return;
    }
    if (!rigid)
        rigid = GetComponent<Engine::Rigidbody>();
    owner->Drop(static_cast<float>(fallSpeed));
    // Once made solid, this collider rests against surfaces it would otherwise pass through as a
    // trigger.
    if (Engine::Collider* own = GetComponent<Engine::Collider>(); own != nullptr && own->IsTrigger())
        own->SetIsTrigger(false);
}

} // namespace Wobbly
