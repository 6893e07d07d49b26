/*
 * Computes the kick, knock-back and timing rules of the balls and keeps the record of who kicked
 * last for each group. On the server, `KickFromCommand` is the entry for a phone's kick: it checks
 * the values and the distance, limits the force, then applies it and records the owner.
 * `KickVector` and `KnockBack` only compute, while `ApplyKnockBack` decides whether the result may
 * act in this process. At start, `FindParts` must run before `ReadInstantiationData`, which picks
 * among the clips it found.
 */
#include "gear/modes/ball/SpeedBallBase.h"

#include "engine/animation/ClipAnimation.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/RefSlot.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/PlayerBase.h"
#include "player/respawn/RespawnServices.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{
namespace
{
using Engine::Vector3;

bool Finite(Vector3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

Engine::Rigidbody* SpeedBallBase::Body() const
{
    return ballRigidbody.Get();
}

void SpeedBallBase::UpdateKickOwner(int32_t playerGroupId, uint64_t playerUid)
{
    // Group 0 is a valid group. A uid of 0 is stored like any other, and `GetScoreOwnerId` then
    // gives the same answer as for a group without a kick.
    if (playerGroupId < 0)
        return;
    kickOwner[playerGroupId] = playerUid;
    latestPlayerGroupId = playerGroupId;
    latestPlayerUID = playerUid;
}

uint64_t SpeedBallBase::GetScoreOwnerId(int32_t scoreGroupId) const
{
    if (!hasKickOwner)
        return 0;
    const auto it = kickOwner.find(scoreGroupId);
    return it != kickOwner.end() ? it->second : 0;
}

void SpeedBallBase::AttackByChar(Vector3, Vector3 force)
{
    if (!isServer())
        return;
    // The position plays no part and neither does the ball's mass: a force of 10 adds 0.2 units
    // per second over a 0.02 s step.
    if (Engine::Rigidbody* body = Body())
        body->AddForce(force, Engine::ForceMode::Acceleration);
}

bool SpeedBallBase::RefuseKick(const char*, const PlayerBase&)
{
    ++refusedKicks;
    return false;
}

bool SpeedBallBase::KickFromCommand(PlayerBase& kicker, Vector3 gearPosition, Vector3 force)
{
    // `true` means not refused, not that the ball moved: a call off the server, or without a body
    // or walker, also ends with it.
    if (!isServer())
        return true;
    // Must come before the limits: a comparison with NaN is false, so a NaN force would pass the
    // length check below.
    if (!Finite(gearPosition) || !Finite(force))
        return RefuseKick("unsound", kicker);
    Engine::Rigidbody* body = Body();
    AdvancedWalkerController* walker = WalkerOf(kicker);
    if (body == nullptr || walker == nullptr)
        return true;
    // The ball the server has, not the position the phone sent.
    const float reach = ContactReach(walker->GetVelocity().Magnitude());
    if (Vector3::Distance(body->Position(), kicker.GetTransform()->Position()) > reach)
        return RefuseKick("far", kicker);
    // With a scale of 2 and a top speed of 5 the limit is 10, so a force of length 14 is cut to 10
    // in the same direction and the kick still counts.
    const float limit = speedScale * TopSpeed(*walker);
    if (force.Magnitude() > limit)
    {
        force = Vector3::ClampMagnitude(force, limit);
        ++clampedKicks;
    }
    AttackByChar(gearPosition, force);
    UpdateKickOwner(kicker.GetGroupId(), UidOf(kicker));
    return true;
}

Vector3 SpeedBallBase::KickDirection(Vector3 ballPosition, Vector3 from)
{
    Vector3 d = ballPosition - from;
    d.y = 0.0f;
    return d.Normalized();
}

Vector3 SpeedBallBase::KickVector(Vector3 direction, Vector3 velocity) const
{
    // For v = (3, 0, 0), d = (0.6, 0, 0.8) and a scale of 2, v · d is 1.8, so the kick is d × 3.6
    // = (2.16, 0, 2.88). Motion across the direction adds nothing.
    return direction * (speedScale * Vector3::Dot(velocity, direction));
}

Vector3 SpeedBallBase::KnockBack(Vector3 direction, Vector3 velocity, float ballSpeed) const
{
    const float speed = velocity.Magnitude();
    if (speed >= charMaxHitSpeed || charMaxHitSpeed <= 0.0f)
        return Vector3::Zero();
    const float s =
        Engine::Mathf::Lerp(charHitForceMin, charHitForceMax, maxSpeed > 0.0f ? ballSpeed / maxSpeed : 0.0f);
    // At the defaults, a character at speed 2 and a ball at 25 give s = 35 and a push of 3/5 × 35
    // = 21; a slower character or a faster ball makes it stronger.
    return -direction * ((charMaxHitSpeed - speed) / charMaxHitSpeed * s);
}

float SpeedBallBase::PingSeconds()
{
    return static_cast<float>(std::max(Corvid::Network::CorvidNetwork::GetPing(), 0)) * 0.001f;
}

float SpeedBallBase::ContactReach(float characterSpeed) const
{
    const Engine::Rigidbody* body = Body();
    const float ballSpeed = body != nullptr ? body->Speed() : 0.0f;
    // The phone's round trip through the room: its link and the server's, taken alike.
    const float roundTrip = 2.0f * PingSeconds();
    // Radius 0.5, speeds 5 and 10 and 50 ms of latency give 0.5 + 1 + 15 × 0.2 + 1 = 5.5.
    return Radius() + 1.0f + (characterSpeed + ballSpeed) * (roundTrip + 0.1f) + kReachSlack;
}

float SpeedBallBase::BlockingTime() const
{
    // At 50 ms of latency and the default interval this is 0.1 + 0.1 + 0.1 = 0.3 s.
    return collisionInterval + 2.0f * PingSeconds() + 0.1f;
}

bool SpeedBallBase::SimulatesCharacter(PlayerBase& character) const
{
    Engine::SceneObject* object = character.GetSceneObject();
    const bool bot = object != nullptr && CarriesBotCharacter(*object);
    if (isServer())
        return bot || character.IsCommandEnabled();
    return !bot && character.isLocalPlayer() && !character.IsCommandEnabled();
}

float SpeedBallBase::TopSpeed(const AdvancedWalkerController& walker)
{
    return walker.moveSpeed * walker.movementScale;
}

uint64_t SpeedBallBase::UidOf(const PlayerBase& character)
{
    const auto& wrap = character.PlayerWrap();
    return wrap ? wrap->UID() : 0;
}

float SpeedBallBase::Radius() const
{
    const Engine::SphereCollider* sphere = ballCollider.Get();
    if (sphere == nullptr)
        return 0.5f;
    // The saved radius wins because a phone widens the collider during play; where none was saved,
    // as on the server, the collider's own radius is used.
    const float r = originRadius > 0.0f ? originRadius : sphere->Radius();
    return r;
}

AdvancedWalkerController* SpeedBallBase::WalkerOf(const PlayerBase& character)
{
    if (AdvancedWalkerController* walker = character.GetController())
        return walker;
    return character.GetSceneObject()->GetComponent<AdvancedWalkerController>();
}

AdvancedWalkerController* SpeedBallBase::CharacterWalker(Engine::SceneObject& object)
{
    if (object.GetTag() != "Player")
        return nullptr;
    return object.GetComponent<AdvancedWalkerController>();
}

void SpeedBallBase::ShowHitEffect()
{
    if (hitEffect)
        Engine::Object::Destroy(hitEffect.Get());
    // Loaded on the first hit and kept; a load that gave nothing is tried again on the next one.
    if (!hitTemplate && !hitEffectTemplate.empty())
        hitTemplate = Engine::AssetStore::Main().LoadTemplate(hitEffectTemplate);
    if (hitTemplate)
        hitEffect = hitTemplate->Instantiate(GetTransform());
    Engine::Log::Info("Generate Effect");
}

void SpeedBallBase::ApplyKnockBack(PlayerBase* character, AdvancedWalkerController& walker, Vector3 direction,
                                   Vector3 velocity)
{
    if (character != nullptr && !SimulatesCharacter(*character))
        return;
    const Engine::Rigidbody* body = Body();
    const Vector3 change = KnockBack(direction, velocity, body != nullptr ? body->Speed() : 0.0f);
    if (change.SqrMagnitude() > 0.0f)
        walker.addVelocityChangeIgnoreMass(change);
}

void SpeedBallBase::FindParts()
{
    Engine::SceneObject* object = GetSceneObject();
    if (!ballRigidbody)
        ballRigidbody = object->GetComponent<Engine::Rigidbody>();
    if (!ballCollider)
        ballCollider = object->GetComponent<Engine::SphereCollider>();
    if (!animation)
        animation = object->GetComponent<Engine::ClipAnimation>();
    // Clips the player already holds win; the addresses are loaded only into an empty one. Each
    // clip is added under its own name, the key `ReadInstantiationData` searches by.
    if (Engine::ClipAnimation* clips = animation.Get())
        if (clips->GetClipCount() == 0)
            for (const std::string& address : emissionClips)
                if (auto clip = Engine::AnimationClip::Load(address))
                    clips->AddClip(clip, clip->name);
}

void SpeedBallBase::ReadInstantiationData(bool typeAndVelocity)
{
    const auto* view = GetSceneObject()->GetComponent<Corvid::Network::CorvidNetworkView>();
    const auto* data =
        view != nullptr ? view->InstantiationData().Get<Corvid::Network::ObjectArray>() : nullptr;
    if (data == nullptr)
        return;
    const auto& items = data->items;
    // An item of another type, or a byte above 2, leaves `ballType` as it was: 2 is taken, 3 is
    // not.
    if (typeAndVelocity && !items.empty())
        if (const auto* type = items[0].Get<uint8_t>(); type != nullptr && *type <= 2)
            ballType = static_cast<BallType>(*type);
    if (typeAndVelocity && items.size() > 1)
        if (const auto* v = items[1].Get<Corvid::Network::CorvidVector3>())
            startVelocity = {v->x, v->y, v->z};
    if (items.size() > 2)
        if (const auto* name = items[2].Get<std::string>(); name != nullptr && *name != "null")
            if (Engine::ClipAnimation* clips = animation.Get())
            {
                // A clip that the ball does not carry leaves none to play.
                Engine::ClipAnimationState* state = clips->GetState(*name);
                clips->clip = state != nullptr ? state->clip : nullptr;
            }
}

void SpeedBallBase::Fields(Engine::FieldVisitor& f)
{
    // Only the body reference and the tuning pass through here; the kick records and counters are
    // state of the running ball.
    f.Field("ballRigidbody", ballRigidbody);
    f.Field("ballType", ballType);
    f.Field("speedScale", speedScale);
    f.Field("maxSpeed", maxSpeed);
    f.Field("charMaxHitSpeed", charMaxHitSpeed);
    f.Field("charHitForceMin", charHitForceMin);
    f.Field("charHitForceMax", charHitForceMax);
    f.Field("collisionInterval", collisionInterval);
    f.Field("emitAnimationSpeed", emitAnimationSpeed);
    f.Field("startVelocity", startVelocity);
    f.Field("hitEffectTemplate", hitEffectTemplate);
    f.Field("emissionClips", emissionClips);
}

} // namespace Wobbly
