/*
 * Runs a ball from emission to play, on the server as a moving body and on phones as a trigger
 * that detects the local character's touches. `Init` readies the parts and holds the ball
 * kinematic; `OnAnimationFinished` then releases it and opens `isCollisionAble`, the flag that
 * gates the kicks decided in `SelfEnter`. Contacts and triggers meet in `Route`, which sends
 * character touches to `SelfEnter` and other objects to `OtherEnter`. A human's kick leaves as a
 * command and is checked by the base class on the server, while bots and pushing objects apply
 * their force there directly.
 */
#include "gear/modes/ball/SpeedBall.h"

#include "engine/animation/ClipAnimation.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/hazards/ExplosionLinks.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/CharacterServices.h"
#include "player/character/Player.h"
#include "player/character/Player_AI.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/TriggerArea.h"

namespace Wobbly
{
namespace
{
using Engine::RigidbodyConstraints;
using Engine::Vector3;

constexpr RigidbodyConstraints kInPlay =
    RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;

int32_t ViewIdOf(const Engine::Component& component)
{
    const auto* view = component.GetSceneObject()->GetComponent<Corvid::Network::CorvidNetworkView>();
    return view != nullptr ? view->ViewID() : 0;
}

void SetMeshShown(Engine::SceneObject& object, bool shown)
{
    if (auto* renderer = object.GetComponentInChildren<Engine::Renderer>(true))
        renderer->SetEnabled(shown);
}
} // namespace

void SpeedBall::OnStartServer()
{
    Init();
}

void SpeedBall::OnStartClient()
{
    Init();
}

void SpeedBall::Init()
{
    // A process that is both server and client gets both start hooks; the second call ends here,
    // so a running ball is not put back into emission.
    if (isInited)
        return;
    // The parts come first, because the instantiation data picks its clip from the clip player
    // found here.
    FindParts();
    if (Engine::ClipAnimation* clips = animation.Get())
        clips->playAutomatically = false;
    // With `false` the type and start velocity keep their field values and only the clip name is
    // read.
    ReadInstantiationData(false);
    if (isServer())
    {
        isInited = true;
        EmissionSetUp();
        kickOwner.clear();
        hasKickOwner = true;
    }
    else if (isClientOnly())
    {
        isInited = true;
        EmissionSetUp();
        SetMeshShown(*GetSceneObject(), false);
        // As a trigger the sphere reports overlaps without pushing bodies, so the server's
        // simulation alone decides the motion.
        if (Engine::SphereCollider* sphere = ballCollider.Get())
            sphere->SetIsTrigger(true);
        Invoke("ShowMesh", kMeshHiddenTime, [this] { SetMeshShown(*GetSceneObject(), true); });
    }
}

void SpeedBall::EmissionSetUp()
{
    isCollisionAble = false;
    if (Engine::Rigidbody* body = Body())
    {
        // Kinematic while the clip moves it, so forces have no effect; `OnAnimationFinished` puts
        // the constraints on.
        body->SetIsKinematic(true);
        body->SetConstraints(RigidbodyConstraints::None);
    }
    Engine::ClipAnimation* clips = animation.Get();
    if (clips == nullptr)
    {
        // Nothing to play: the ball is in play at once.
        if (isServer())
            OnAnimationFinished();
        else
            Invoke("OnAnimationFinished", kMeshHiddenTime, [this] { OnAnimationFinished(); });
        return;
    }
    for (Engine::ClipAnimationState& state : clips->States())
        state.speed = emitAnimationSpeed;
    if (isServer())
    {
        // The server waits for the clip's own event, which arrives in `OnAnimationEvent`; phones
        // use the timer below instead.
        clips->Play();
        return;
    }
    // The stored length, not the length at the play speed.
    const float length = clips->clip ? clips->clip->length : 0.0f;
    // A 1.5 s clip ends here after 1.7 s, and a missing clip after 0.2 s.
    Invoke("OnAnimationFinished", length + kMeshHiddenTime, [this] { OnAnimationFinished(); });
}

bool SpeedBall::OnAnimationEvent(std::string_view functionName, const Engine::AnimationEvent&)
{
    if (functionName != "OnAnimationFinished")
        return false;
    // A phone accepts the event but does nothing with it, since its own timer ends the emission.
    if (isServer())
        OnAnimationFinished();
    return true;
}

void SpeedBall::OnAnimationFinished()
{
    Engine::Rigidbody* body = Body();
    if (body == nullptr || isCollisionAble)
        return;
    isCollisionAble = true;
    if (isServer())
    {
        if (Engine::ClipAnimation* clips = animation.Get())
            clips->Stop();
        body->SetUseGravity(true);
        body->SetIsKinematic(false);
        body->SetConstraints(kInPlay);
        FloorGear::ClientRpc(*this, "RpcLockRotationAndYOnClient");
        StartRoutine("CapSpeed", CapSpeed());
    }
    else if (isClientOnly())
    {
        Vector3 p = body->Position();
        p.y = 0.0f;
        body->SetPosition(p);
        GetTransform()->SetPosition(p);
        body->SetConstraints(kInPlay);
        body->SetUseGravity(false);
        if (Engine::SphereCollider* sphere = ballCollider.Get())
        {
            sphere->SetIsTrigger(true);
            // Saved before `isClientAnimationEnd` lets `ClientContactWidening` run, because that
            // method overwrites the collider's radius.
            originRadius = sphere->Radius();
        }
        body->SetIsKinematic(true);
        isClientAnimationEnd = true;
    }
    body->SetVelocity(startVelocity);
}

void SpeedBall::RpcLockRotationAndYOnClient()
{
    if (Engine::Rigidbody* body = Body())
        body->SetConstraints(kInPlay);
}

Engine::Routine SpeedBall::CapSpeed()
{
    for (;;)
    {
        co_await Engine::WaitForPhysicsStep();
        ApplySpeedConstraint();
    }
}

void SpeedBall::ApplySpeedConstraint()
{
    Engine::Rigidbody* body = Body();
    if (body == nullptr || body->IsKinematic())
        return;
    const Vector3 v = body->Velocity();
    // Keeps the direction: (60, 0, 80) has length 100 and becomes (30, 0, 40) at the default cap
    // of 50.
    if (v.Magnitude() > maxSpeed)
        body->SetVelocity(v.Normalized() * maxSpeed);
}

void SpeedBall::CmdBeAttacked(Player& player, Vector3 gearPos, Vector3 force)
{
    player.CmdAttackSpeedBall(player.ViewId(), ViewIdOf(*this), gearPos, force);
}

void SpeedBall::OnContactEnter(const Engine::Contact& contact)
{
    if (contact.collider != nullptr)
        Route(*contact.collider->GetSceneObject());
}

void SpeedBall::OnTriggerEnter(Engine::Collider& other)
{
    Route(*other.GetSceneObject());
}

void SpeedBall::Route(Engine::SceneObject& object)
{
    if (CharacterWalker(object) != nullptr)
    {
        const auto* view = object.GetComponent<Corvid::Network::CorvidNetworkView>();
        // The order of these tests matters: the client that owns the character decides its kick, a
        // bot's touch otherwise counts only on the server, and another human's touch ends here
        // without a push.
        if (isClient() && view != nullptr && view->IsMine())
            return SelfEnter(object);
        if (object.GetComponent<Player_AI>() != nullptr && view != nullptr)
        {
            if (isServer())
                SelfEnter(object);
            return;
        }
        // The server takes a human's kicks from its phone's commands.
        if (object.GetComponent<Player>() != nullptr)
            return;
    }
    OtherEnter(object);
}

void SpeedBall::SelfEnter(Engine::SceneObject& characterObject)
{
    if (!isCollisionAble)
        return;
    AdvancedWalkerController* walker = CharacterWalker(characterObject);
    Engine::Rigidbody* body = Body();
    if (walker == nullptr || body == nullptr)
        return;
    const Vector3 ballPosition = body->Position();
    Vector3 v;
    Vector3 d;
    PlayerBase* character = characterObject.GetComponent<PlayerBase>();
    Player* human = characterObject.GetComponent<Player>();
    if (human != nullptr && isClient())
    {
        if (human->isLocalPlayer())
            ShowHitEffect();
        v = walker->GetVelocity();
        v.y = 0.0f;
        // Where the server will have the character when the kick arrives.
        const Vector3 ahead = walker->getPosition() + v * PingSeconds();
        // At 6 units per second and 50 ms of latency, the direction is taken from 0.3 units ahead
        // of the character.
        d = KickDirection(ballPosition, ahead);
        CmdBeAttacked(*human, ballPosition, KickVector(d, v));
        // No force is applied here; the ball changes course once the server has accepted the
        // command. Closing contacts stops one touch from sending a command on every physics step
        // until the timer reopens them.
        isCollisionAble = false;
        Invoke("EnableCollison", BlockingTime(), [this] { EnableCollison(); });
    }
    else if (character != nullptr && characterObject.GetComponent<Player_AI>() != nullptr && isServer())
    {
        v = walker->GetVelocity();
        d = KickDirection(ballPosition, walker->getPosition());
        // A bot's kick does not pass through `KickFromCommand`, so neither the reach nor the force
        // limit applies and the owner is recorded here.
        body->AddForce(KickVector(d, v), Engine::ForceMode::Acceleration);
        UpdateKickOwner(character->GetGroupId(), UidOf(*character));
    }
    ApplyKnockBack(character, *walker, d, v);
}

void SpeedBall::OtherEnter(Engine::SceneObject& object)
{
    if (!isServer())
        return;
    Engine::Rigidbody* body = Body();
    if (body == nullptr)
        return;
    const Vector3 ballPosition = body->Position();
    // The push acts as an acceleration over one step, so 1000 adds 20 units per second at a 0.02 s
    // step.
    if (object.GetComponent<TriggerArea>() != nullptr)
        body->AddForce(KickDirection(ballPosition, object.GetTransform()->Position()) * kAttackAreaPush,
                       Engine::ForceMode::Acceleration);
    Engine::Transform* parent = object.GetTransform()->GetParent();
    if (object.GetLayer() == Engine::PhysicsLayers::NameToLayer("Item") && parent != nullptr &&
        parent->GetSceneObject()->GetComponent<IBoomerang>() != nullptr)
        body->AddForce(KickDirection(ballPosition, parent->Position()) * kBoomerangPush,
                       Engine::ForceMode::Acceleration);
}

void SpeedBall::OnPhysicsStep()
{
    if (isClientOnly() && isClientAnimationEnd)
        ClientContactWidening();
}

void SpeedBall::ClientContactWidening()
{
    ICharacterMatch* match = ICharacterMatch::Current();
    PlayerBase* local = match != nullptr ? match->LocalPlayer() : nullptr;
    Engine::SphereCollider* sphere = ballCollider.Get();
    Engine::Rigidbody* body = Body();
    if (local == nullptr || sphere == nullptr || body == nullptr)
        return;
    AdvancedWalkerController* walker = local->GetController();
    auto* capsule = local->GetSceneObject()->GetComponent<Engine::CapsuleCollider>();
    if (walker == nullptr || capsule == nullptr)
        return;
    const Vector3 v = walker->GetVelocity();
    const float lead = PingSeconds() + 0.1f;
    if (v.Magnitude() > 0.1f)
    {
        // At 50 ms of latency the lead is 0.15 s; a character at 6 units per second with a capsule
        // radius of 0.5 gives 0.9 - 0.5 = 0.4, so a ball of radius 0.5 listens at 0.9.
        float a = v.Magnitude() * lead - capsule->Radius();
        const Vector3 ballVelocity = body->Velocity();
        if (Vector3::Dot(v, ballVelocity) < 0.0f)
            a += (ballVelocity + v).Magnitude() * lead;
        sphere->SetRadius(a + originRadius);
    }
    else
    {
        sphere->SetRadius(originRadius);
    }
    // Covers a character already inside the sphere, for whom no new enter event comes; the range
    // uses the saved radius, not the widened one.
    if (isCollisionAble &&
        Vector3::Distance(local->GetTransform()->Position(), body->Position()) < originRadius + 1.0f)
        SelfEnter(*local->GetSceneObject());
}

void SpeedBall::Fields(Engine::FieldVisitor& f)
{
    SpeedBallBase::Fields(f);
}

} // namespace Wobbly
