/*
 * Aims a tank's cannon, checks the shot on the server and resolves what the laser hits. On the
 * user's own device ShowItemController turns the aim, picks a target close to the aim line and
 * sends both through the item slot. On use the cannon tests that aim and target against its own
 * scene with CheckLock, and Fire spawns the laser shot if they pass; UseAsBot finds a target
 * itself, fills the same fields and takes the same check. The shot tracks its target for
 * `aimingTime`, then the server casts once to find what is really in the way. The barrel must have
 * been found, by OnBegin or UseAsBot, before a lock can succeed.
 */
#include "items/TankCannon.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "framework/text/StringFormat.h"
#include "gear/core/GearFactory.h"
#include "gear/modes/tank/EnterTank.h"
#include "items/Hide.h"
#include "items/HuntLinks.h"
#include "items/ItemPresentation.h"
#include "items/ThrownItemSupport.h"
#include "match/CorvidGameFlowManager.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/wire/Value.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/character/Player_AI.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;
using Engine::Quaternion;
using Engine::Vector3;

namespace
{

// Refusal statistics for the whole process, shared by the cannons because a cannon is destroyed
// with its use and could not keep a total itself.
struct Refusals
{
    // `Count` is the last enumerator and doubles as the array size, so a reason added before it
    // gets its own slot.
    std::array<uint32_t, static_cast<size_t>(CannonRefusal::Count)> counts{};
    Corvid::Network::RateLimitedLog log;
};

Refusals& TheRefusals()
{
    static Refusals refusals;
    return refusals;
}

const char* RefusalName(CannonRefusal reason)
{
    switch (reason)
    {
    case CannonRefusal::NoTank:
        return "no tank";
    case CannonRefusal::NotFinite:
        return "no usable aim";
    case CannonRefusal::NotInVolume:
        return "target outside the aiming volume";
    case CannonRefusal::NotAnEnemy:
        return "target is no enemy";
    case CannonRefusal::Hidden:
        return "target is hidden";
    case CannonRefusal::OffAimLine:
        return "target off the aim line";
    case CannonRefusal::Occluded:
        return "target not first on the ray";
    // `Count` is what CheckLock returns for a valid lock, so it has no text and falls through to
    // the question mark.
    case CannonRefusal::Count:
        break;
    }
    return "?";
}

// One NaN is enough to defeat a later limit: a comparison such as NaN > limit is false, so an
// unusable aim would pass as being on the line.
bool Finite(Vector3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Value OneInt(int32_t value)
{
    return Value(ObjectArray{{Value(value)}});
}

// Squared distance from the point to the line through `origin` along the unit `direction`.
float SqrDistanceToLine(Vector3 origin, Vector3 direction, Vector3 point)
{
    // Taking away the part of `rel` that runs along the line leaves the perpendicular part. With
    // origin 0, direction (0, 0, 1) and point (3, 4, 10) that is (3, 4, 0), so the result is 25.
    // The line also runs backwards, so a point behind the origin can score as near.
    const Vector3 rel = point - origin;
    return (rel - direction * Vector3::Dot(rel, direction)).SqrMagnitude();
}

// The search goes up through the parents, so a hit on a collider attached below a character still
// counts as that character.
PlayerBase* CharacterOf(const Engine::Collider& collider)
{
    const Engine::SceneObject* object = collider.GetSceneObject();
    return object != nullptr ? object->GetComponentInParent<PlayerBase>() : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Cannon

UnLimitedCannonballTransmitter::UnLimitedCannonballTransmitter()
{
    // Both lists stay within kMaxCandidates, since the sort buffer is filled from the candidate
    // list. Reserving here spares allocations while aiming.
    playerEnterAutoAniming.reserve(kMaxCandidates);
    sortBuffer.reserve(kMaxCandidates);
}

void UnLimitedCannonballTransmitter::Fields(Engine::FieldVisitor& f)
{
    ItemTransmitterBase::Fields(f);
    f.Field("cannonballTemplate", cannonballTemplate);
    f.Field("MinAngle", MinAngle);
    f.Field("MaxAngle", MaxAngle);
    f.Field("AutoAnimingAreaMesh", AutoAnimingAreaMesh);
    f.Field("line", line);
    f.Field("sensitivity", sensitivity);
    f.Field("finalTime", finalTime);
    f.Field("finalCD", finalCD);
}

// Counts the refusal even when the log line is suppressed. The limiter is shared by the reasons,
// so the number in the message is the limiter's and not the count for this reason.
void UnLimitedCannonballTransmitter::Refuse(CannonRefusal reason)
{
    Refusals& refusals = TheRefusals();
    ++refusals.counts[static_cast<size_t>(reason)];
    if (refusals.log.Count())
        Engine::Log::Warning(FrameWork::Format("Refused the cannon's fire: {0} ({1} so far)",
                                               RefusalName(reason), refusals.log.Occurrences()));
}

uint32_t UnLimitedCannonballTransmitter::Refused(CannonRefusal reason)
{
    return TheRefusals().counts[static_cast<size_t>(reason)];
}

void UnLimitedCannonballTransmitter::ResetRefusals()
{
    // Assigning a fresh object resets the log limiter together with the counts.
    TheRefusals() = Refusals{};
}

// The angle has no direction, so the side is taken from the vertical part of the cross product.
// For a = (0, 0, 1) and b = (1, 0, 0) that part is 1, giving sign +1 and an angle of 90 degrees.
// Parallel and exactly opposite vectors give sign 0.
bool UnLimitedCannonballTransmitter::IsOutOfDegree(Vector3 a, Vector3 b, float limit, float& sign)
{
    const float y = Vector3::Cross(a, b).y;
    sign = y > 0.0f ? 1.0f : (y < 0.0f ? -1.0f : 0.0f);
    return Vector3::Angle(a, b) > limit;
}

// Falls back from the reported aim to the barrel and then to the cannon itself, so there is a
// direction even before the first report arrives.
Vector3 UnLimitedCannonballTransmitter::AimForward() const
{
    if (aimReceived)
        return Quaternion::Euler(itemControllerEuler) * Vector3::Forward();
    if (const Engine::Transform* barrel = selfTankTF.Get())
        return barrel->Forward();
    return GetTransform()->Forward();
}

// Measures from the indicator, which is the line the user sees; without one the cannon's own
// transform stands in. CheckLock does not use this, because it works from the barrel and the
// reported angles.
float UnLimitedCannonballTransmitter::SqrDistanceToAniming(Vector3 point) const
{
    const Engine::SceneObject* controller = itemController.Get();
    const Engine::Transform* indicator = controller != nullptr ? controller->GetTransform() : GetTransform();
    return SqrDistanceToLine(indicator->Position(), indicator->Forward(), point);
}

// The switch comes strictly after `finalTime`; at exactly that tick, or without a game flow, the
// normal `CD` still holds.
float UnLimitedCannonballTransmitter::CurrentCD() const
{
    const CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
    if (flow != nullptr && flow->GameTimeTick() > finalTime)
        return finalCD;
    return CD;
}

// The ratio is clamped before the interpolation and the result is negated: with MinAngle 10 and
// MaxAngle 50, a ratio of 0.5 gives -30 and a ratio of 2 gives -50.
float UnLimitedCannonballTransmitter::GetItemAngle(float ratio)
{
    return -Engine::Mathf::Lerp(MinAngle, MaxAngle, Engine::Mathf::Clamp01(ratio));
}

// Uses the cached character if there is one and otherwise looks it up through the owner's view.
// Without an owner the group is -1.
int32_t UnLimitedCannonballTransmitter::OwnerGroup() const
{
    const PlayerBase* owner = OwnerPlayerBase.Get();
    if (owner == nullptr && OwnerPlayer)
        owner = OwnerPlayer->GetComponent<PlayerBase>();
    return owner != nullptr ? owner->GetGroupId() : -1;
}

// Ties the cannon to its owner's tank. If there is no tank, `selfTankTF` stays empty, the aiming
// code returns early and CheckLock answers NoTank.
void UnLimitedCannonballTransmitter::OnBegin()
{
    ItemTransmitterBase::OnBegin();
    const PlayerBase* owner = OwnerPlayer ? OwnerPlayer->GetComponent<PlayerBase>() : nullptr;
    EnterTank* tank = owner != nullptr ? EnterTank::Of(*owner) : nullptr;
    if (tank == nullptr)
        return;
    Engine::Transform* barrel = tank->Barrel();
    GetTransform()->SetRotation(barrel->Rotation());
    GetTransform()->SetPosition(barrel->Position());
    selfTankTF = barrel;
    aimingTank = tank;
    if (!isClient())
        return;
    // The drag angle is later added to this starting direction, which is held within 45 degrees of
    // the owner's heading. For a level owner at yaw 90 and a barrel at yaw 170 the gap is 80
    // degrees with sign +1, so aiming starts at 135.
    const Engine::Transform* ownerTransform = owner->GetTransform();
    float sign = 0.0f;
    if (IsOutOfDegree(ownerTransform->Forward(), barrel->Forward(), 45.0f, sign))
        startBarrelV3 = ownerTransform->Rotation().EulerAngles() + Vector3{0.0f, 45.0f * sign, 0.0f};
    else
        startBarrelV3 = barrel->Rotation().EulerAngles();
}

bool UnLimitedCannonballTransmitter::SetItemControllerEuler(Vector3 euler, float yaw)
{
    ItemTransmitterBase::SetItemControllerEuler(euler, yaw);
    // A report that is not finite also cancels an earlier good one: AimForward then goes back to
    // the barrel's direction instead of turning NaN into a vector.
    aimReceived = Finite(euler);
    return true;
}

// Stores the reported target unchecked, since the decision belongs to CheckLock at the moment of
// use.
bool UnLimitedCannonballTransmitter::SetAutoAimTarget(Engine::Transform* target)
{
    autoAnimTF = target;
    return true;
}

PlayerBase* UnLimitedCannonballTransmitter::Target() const
{
    const Engine::Transform* target = autoAnimTF.Get();
    return target != nullptr ? target->GetComponent<PlayerBase>() : nullptr;
}

// Expired references yield null and so cannot match the address of a live character.
bool UnLimitedCannonballTransmitter::IsCandidate(const PlayerBase& character) const
{
    return std::any_of(playerEnterAutoAniming.begin(), playerEnterAutoAniming.end(),
                       [&character](const Engine::Ref<PlayerBase>& entry)
                       { return entry.Get() == &character; });
}

// Collects enemies as they enter the aiming volume. The duplicate test keeps a character to one
// entry, which OnTriggerExit relies on little but the capacity limit does: once the list is full,
// newcomers are left out until someone leaves.
void UnLimitedCannonballTransmitter::OnTriggerEnter(Engine::Collider& other)
{
    const Engine::SceneObject* object = other.GetSceneObject();
    if (object == nullptr || object->GetLayer() != kCharacterLayer)
        return;
    PlayerBase* character = object->GetComponent<PlayerBase>();
    if (character == nullptr || character->GetGroupId() == OwnerGroup() || IsCandidate(*character))
        return;
    if (playerEnterAutoAniming.size() < kMaxCandidates)
        playerEnterAutoAniming.emplace_back(character);
}

void UnLimitedCannonballTransmitter::OnTriggerExit(Engine::Collider& other)
{
    const Engine::SceneObject* object = other.GetSceneObject();
    if (object == nullptr || object->GetLayer() != kCharacterLayer)
        return;
    const PlayerBase* character = object->GetComponent<PlayerBase>();
    // Expired entries are swept out along with the leaver. If the object has no PlayerBase,
    // `character` is null and the sweep is all that happens.
    std::erase_if(playerEnterAutoAniming, [character](const Engine::Ref<PlayerBase>& entry)
                  { return !entry || entry.Get() == character; });
}

void UnLimitedCannonballTransmitter::OnDestroyed()
{
    // ShowItemController sets this flag and nothing else here clears it, so without this step the
    // tank would stay marked as aiming after its cannon is gone.
    if (EnterTank* tank = aimingTank.Get())
        tank->isAiming = false;
    ItemTransmitterBase::OnDestroyed();
}

void UnLimitedCannonballTransmitter::OnPhysicsStep()
{
    // The aiming volume rides on the barrel and turns with the aim, on every peer.
    const Engine::Transform* barrel = selfTankTF.Get();
    if (barrel == nullptr)
        return;
    // Moving the volume is what makes candidates enter and leave it. Until an aim is received, it
    // keeps the rotation OnBegin gave it.
    GetTransform()->SetPosition(barrel->Position());
    if (aimReceived)
        GetTransform()->SetRotation(Quaternion::Euler(itemControllerEuler));
}

// Ranks the candidates by how far their raised aim point lies from the aim line, and lets the
// first visible one decide. Needs the indicator to be turned already, since both the line and the
// ray start come from it.
PlayerBase* UnLimitedCannonballTransmitter::ChooseTarget()
{
    const Engine::SceneObject* controller = itemController.Get();
    const Engine::Transform* indicator = controller != nullptr ? controller->GetTransform() : GetTransform();
    const Vector3 from = indicator->Position();
    sortBuffer.clear();
    for (const Engine::Ref<PlayerBase>& entry : playerEnterAutoAniming)
        if (PlayerBase* candidate = entry.Get())
            sortBuffer.emplace_back(
                SqrDistanceToAniming(candidate->GetTransform()->Position() + Vector3::Up() * kAimHeight),
                candidate);
    // Comparing just the distances leaves the pointers in the pairs out of the order.
    std::sort(sortBuffer.begin(), sortBuffer.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, candidate] : sortBuffer)
    {
        (void)distance;
        if (!Visible(from, *candidate))
            continue;
        // The ranking uses the raised point, but the tolerance is measured from the character's
        // position, as in CheckLock. If the first visible candidate is outside it, the search ends
        // without a target and does not try the next.
        if (SqrDistanceToAniming(candidate->GetTransform()->Position()) <= kLockSqrDistance + kLockSlack)
            return candidate;
        return nullptr;
    }
    return nullptr;
}

// The first thing the ray meets must be the candidate's own object, so a hit on one of its child
// objects does not count here, unlike in ClearShot and CheckLock. A character without a walker
// counts as not visible.
bool UnLimitedCannonballTransmitter::Visible(Vector3 from, const PlayerBase& candidate) const
{
    const Vector3 aimAt = candidate.GetTransform()->Position() + Vector3::Up() * kAimHeight;
    // With both points in the same place there is no direction to normalise.
    if ((aimAt - from).SqrMagnitude() < 1e-8f)
        return false;
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(from, (aimAt - from).Normalized(), hit, Engine::Mathf::Infinity,
                                  kAimMask) ||
        hit.collider == nullptr || hit.collider->GetSceneObject() == nullptr)
        return false;
    const Engine::SceneObject* hitObject = hit.collider->GetSceneObject();
    if (hitObject->GetLayer() != kCharacterLayer || hitObject != candidate.GetSceneObject())
        return false;
    const AdvancedWalkerController* walker = candidate.GetComponent<AdvancedWalkerController>();
    return walker != nullptr && !Hide::IsHidden(*walker);
}

// A sphere needs more room than a ray: a gap wide enough for Visible can still stop the shot,
// which is itself cast as a sphere. BotTarget calls Visible first, and that rules out a zero
// direction.
bool UnLimitedCannonballTransmitter::ClearShot(Vector3 from, const PlayerBase& candidate) const
{
    const Vector3 aimAt = candidate.GetTransform()->Position() + Vector3::Up() * kAimHeight;
    Engine::RaycastHit hit;
    return Engine::Physics::SphereCast(from, kBotShotRadius, (aimAt - from).Normalized(), hit,
                                       Engine::Mathf::Infinity, kAimMask) &&
           hit.collider != nullptr && CharacterOf(*hit.collider) == &candidate;
}

// Asks physics for the characters in the volume instead of reading the candidate list, which
// depends on trigger events that a newly made cannon may not have had. Picks the visible,
// unobstructed enemy nearest to the barrel's line.
PlayerBase* UnLimitedCannonballTransmitter::BotTarget(const PlayerBase& owner,
                                                      const Engine::Transform& barrel)
{
    // The aiming volume as the cannon's template lays it out ahead of the barrel.
    const Engine::BoxCollider* volume = GetComponent<Engine::BoxCollider>();
    if (volume == nullptr)
        return nullptr;
    const Quaternion turn = barrel.Rotation();
    const Vector3 from = barrel.Position();
    const Vector3 forward = turn * Vector3::Forward();
    // The box is given by half its size, and its centre is turned with the barrel: a centre of (0,
    // 0, 10) under a barrel at yaw 90 lies 10 units along +x.
    const int found = Engine::Physics::OverlapBoxNonAlloc(
        from + turn * volume->Center(), volume->Size() * 0.5f, overlapBuffer, turn, 1 << kCharacterLayer,
        Engine::QueryTriggerInteraction::Ignore);
    PlayerBase* best = nullptr;
    float nearest = Engine::Mathf::Infinity;
    for (int i = 0; i < found; ++i)
    {
        const Engine::Collider* collider = overlapBuffer[static_cast<size_t>(i)];
        const Engine::SceneObject* object = collider != nullptr ? collider->GetSceneObject() : nullptr;
        PlayerBase* candidate = object != nullptr && object->GetLayer() == kCharacterLayer
                                    ? object->GetComponent<PlayerBase>()
                                    : nullptr;
        if (candidate == nullptr || candidate == &owner || candidate->GetGroupId() == owner.GetGroupId())
            continue;
        const float offLine = SqrDistanceToLine(
            from, forward, candidate->GetTransform()->Position() + Vector3::Up() * kAimHeight);
        // The distance comparison comes first, so the two casts are spent just on candidates that
        // would improve on the best so far.
        if (offLine < nearest && Visible(from, *candidate) && ClearShot(from, *candidate))
        {
            best = candidate;
            nearest = offLine;
        }
    }
    return best;
}

// Returns the first rule the lock breaks, or `Count` if it breaks none. It changes nothing and
// reports nothing, so CoolDown can ask the same question as OnUsed; callers pass a failure to
// Refuse themselves.
CannonRefusal UnLimitedCannonballTransmitter::CheckLock() const
{
    const Engine::Transform* barrel = selfTankTF.Get();
    if (barrel == nullptr)
        return CannonRefusal::NoTank;
    const Vector3 origin = barrel->Position();
    const Vector3 forward = AimForward();
    // A proper direction has a squared length of 1, so the 0.5 limit catches a collapsed vector
    // while tolerating rounding.
    if (!Finite(origin) || !Finite(forward) || forward.SqrMagnitude() < 0.5f)
        return CannonRefusal::NotFinite;
    PlayerBase* target = Target();
    // The candidate list is this peer's own, filled by its trigger events, so a reported target
    // must also be inside the volume as seen here.
    if (target == nullptr || !IsCandidate(*target))
        return CannonRefusal::NotInVolume;
    // The second test refuses the owner as its own target even if the group numbers differ.
    if (target->GetGroupId() == OwnerGroup() || OwnerPlayer.Get() == target->View())
        return CannonRefusal::NotAnEnemy;
    const AdvancedWalkerController* walker = target->GetComponent<AdvancedWalkerController>();
    if (walker == nullptr || Hide::IsHidden(*walker))
        return CannonRefusal::Hidden;
    // The phone saw the target up to a round trip ago: the nearest of its places since then counts.
    const Vector3 now = target->GetTransform()->Position();
    const Engine::Rigidbody* body = target->GetComponent<Engine::Rigidbody>();
    const Vector3 velocity = body != nullptr && Finite(body->Velocity()) ? body->Velocity() : Vector3::Zero();
    // `off` is the target's present offset from the aim line and `backOff` is how that offset
    // shifts over the latency window. Were kAimLatency 0.25, a target 2 to the side moving
    // outwards at 10 would have a shift of -2.5, so t = 5 / 6.25 = 0.8 and the nearest past offset
    // is 0: the lock holds.
    const Vector3 rel = now - origin;
    const Vector3 off = rel - forward * Vector3::Dot(rel, forward);
    const Vector3 back = -velocity * kAimLatency;
    const Vector3 backOff = back - forward * Vector3::Dot(back, forward);
    const float span = backOff.SqrMagnitude();
    // A target that stands still or moves along the line has no sideways shift; t is then 0, which
    // avoids dividing by zero and judges the present place. The clamp keeps t between now and the
    // full latency.
    const float t = span > 1e-8f ? Engine::Mathf::Clamp01(-Vector3::Dot(off, backOff) / span) : 0.0f;
    if ((off + backOff * t).SqrMagnitude() > kLockSqrDistance + kLockSlack)
        return CannonRefusal::OffAimLine;
    // The obstruction test uses the present position, not the rewound one: a target that has since
    // gone behind cover is refused.
    const Vector3 aimAt = now + Vector3::Up() * kAimHeight;
    const Vector3 toTarget = aimAt - origin;
    Engine::RaycastHit hit;
    if (toTarget.SqrMagnitude() < 1e-8f ||
        !Engine::Physics::Raycast(origin, toTarget.Normalized(), hit, Engine::Mathf::Infinity, kAimMask) ||
        hit.collider == nullptr || hit.collider->GetSceneObject() == nullptr ||
        hit.collider->GetSceneObject()->GetLayer() != kCharacterLayer || CharacterOf(*hit.collider) != target)
        return CannonRefusal::Occluded;
    return CannonRefusal::Count;
}

// Gives the same verdict as OnUsed as long as aim and target stay the same between the two calls.
// Other peers get 0, since the lock is judged on the server.
float UnLimitedCannonballTransmitter::CoolDown() const
{
    // Only a shot starts the cool-down: the slot keeps it from the use this answers for.
    if (!isServer() || !autoAnimTF || CheckLock() != CannonRefusal::Count)
        return 0.0f;
    return CurrentCD();
}

void UnLimitedCannonballTransmitter::OnUsed()
{
    const Corvid::Network::ViewStateScope scope(corvidView());
    PlayerBase* owner = OwnerPlayerBase.Get();
    // A missing owner is treated like a bot, and the null test further down then skips the firing,
    // so the cannon is just destroyed.
    const bool bot = owner == nullptr || owner->GetComponent<Player_AI>() != nullptr;
    if (!bot)
    {
        // The slot is set to the cannon again whatever becomes of the shot, because this object is
        // destroyed at the end of the use.
        if (PlayerItemBehaviour* slot = owner->GetComponent<PlayerItemBehaviour>())
            slot->SetItem(static_cast<int32_t>(GearItemType::UnLimitedCannonballTransmitter));
        PlayerBase* target = Target();
        // Using the cannon without a target is not a refusal: nothing is fired and nothing is
        // counted.
        if (target != nullptr && target->View() != nullptr && OwnerPlayer)
        {
            const CannonRefusal refusal = CheckLock();
            if (refusal != CannonRefusal::Count)
                Refuse(refusal);
            else
                Fire(*target, true);
        }
    }
    else if (owner != nullptr && isServer())
    {
        UseAsBot(*owner);
    }
    CorvidNetwork::Destroy(GetSceneObject());
}

// Expects a target that has a view and a valid OwnerPlayer, both of which the callers test
// beforehand.
void UnLimitedCannonballTransmitter::Fire(PlayerBase& target, bool ownerHasPhone)
{
    // The new cool-down is sent before RpcStartCD, because the receiver of that call shows its own
    // copy of `CD`. Comparing with `finalCD` keeps this cannon from sending it again.
    if (CorvidGameFlowManager::instance != nullptr &&
        CorvidGameFlowManager::instance->GameTimeTick() > finalTime && CD != finalCD)
    {
        CD = finalCD;
        ClientRpc("RpcResetCD", Value(ObjectArray{{Value(CD)}}));
    }
    if (ownerHasPhone)
        ClientRpc("RpcStartCD", OneInt(OwnerPlayer->ViewID()));
    GearFactory* factory = GearFactory::Instance();
    Engine::SceneObject* shot =
        factory != nullptr ? factory->Generate(cannonballTemplate, Vector3::Zero(), Quaternion::Identity())
                           : nullptr;
    // The shot is spawned at the origin because Init finds the barrel through the owner's view id.
    // An object without the bullet component could not be resolved and is removed again.
    if (LaserCannonBullet* bullet = shot != nullptr ? shot->GetComponent<LaserCannonBullet>() : nullptr)
        bullet->Init(OwnerPlayer->ViewID(), target.View()->ViewID());
    else if (shot != nullptr)
        CorvidNetwork::Destroy(shot);
}

// Finds a target, writes it into the fields a player's reports would fill, and goes through
// CheckLock and Fire. The cannon returns after the cool-down if it fired, and after kBotRetryDelay
// if there was no tank, no target or a refusal.
void UnLimitedCannonballTransmitter::UseAsBot(PlayerBase& owner)
{
    // The item slot lets go of a bot's item after its use: the cannon comes back by the slot's delay.
    float backIn = kBotRetryDelay;
    const EnterTank* tank = EnterTank::Of(owner);
    Engine::Transform* barrel = tank != nullptr ? tank->Barrel() : nullptr;
    if (barrel != nullptr && OwnerPlayer)
    {
        // The use comes in the frame the cannon was made, before its own start found the barrel.
        selfTankTF = barrel;
        if (PlayerBase* target = BotTarget(owner, *barrel); target != nullptr && target->View() != nullptr)
        {
            const Vector3 toTarget =
                target->GetTransform()->Position() + Vector3::Up() * kAimHeight - barrel->Position();
            const Vector3 aim = Quaternion::LookRotation(toTarget).EulerAngles();
            SetItemControllerEuler(aim, aim.y);
            autoAnimTF = target->GetTransform();
            // CheckLock accepts candidates from the list alone, so the target found by the overlap
            // is entered by hand. With a full list it stays out and the shot is refused as outside
            // the volume.
            if (!IsCandidate(*target) && playerEnterAutoAniming.size() < kMaxCandidates)
                playerEnterAutoAniming.emplace_back(target);
            const CannonRefusal refusal = CheckLock();
            if (refusal == CannonRefusal::Count)
            {
                Fire(*target, false);
                backIn = CurrentCD();
            }
            else
            {
                Refuse(refusal);
            }
        }
    }
    if (PlayerItemBehaviour* slot = owner.GetComponent<PlayerItemBehaviour>())
        slot->DelaySetItem(static_cast<int32_t>(GearItemType::UnLimitedCannonballTransmitter), backIn);
}

// Answers -1 for no target and also for a target that has left the volume, which makes the beam go
// out on the other phones.
int32_t UnLimitedCannonballTransmitter::ShownTargetId() const
{
    PlayerBase* target = Target();
    if (target == nullptr || target->View() == nullptr || !IsCandidate(*target))
        return -1;
    return target->View()->ViewID();
}

void UnLimitedCannonballTransmitter::OnFrame()
{
    ItemTransmitterBase::OnFrame();
    if (!isServer())
        return;
    // The other phones draw the beam from this; it goes out when the target changes.
    const int32_t shown = ShownTargetId();
    // With -1 sent last, targets 7, 7, 9, 9 and -1 over five frames cause three messages.
    if (shown == lastSentTarget)
        return;
    lastSentTarget = shown;
    ++targetUpdatesSent;
    ClientRpc("UpdateInOtherClient", OneInt(shown));
}

void UnLimitedCannonballTransmitter::ShowLine(Vector3 from, const Engine::Transform* target)
{
    Engine::LineRenderer* beam = line.Get();
    if (beam == nullptr)
        return;
    // A null target switches the beam off, and the positions then stay untouched.
    beam->SetEnabled(target != nullptr);
    if (target == nullptr)
        return;
    beam->SetPosition(0, from);
    beam->SetPosition(1, target->Position() + Vector3::Up() * kAimHeight);
}

void UnLimitedCannonballTransmitter::ColourArea(bool locked)
{
    Engine::Renderer* area = AutoAnimingAreaMesh.Get();
    if (area == nullptr)
        return;
    if (const std::shared_ptr<Engine::Material> material = area->GetMaterial())
        material->SetColor("_AimColor", locked ? Engine::Color{0.0f, 0.0f, 1.0f, 1.0f}
                                               : Engine::Color{1.0f, 0.0f, 0.0f, 1.0f});
}

// The owner is skipped because ShowItemController already draws that beam from the local aim. An
// id of -1 means no target and turns the beam off without a lookup.
void UnLimitedCannonballTransmitter::UpdateInOtherClient(int32_t viewId)
{
    if (!isClient() || OwnerIsLocalPlayer())
        return;
    CorvidNetworkView* view = viewId >= 0 ? CorvidNetwork::GetNetworkView(viewId) : nullptr;
    const Engine::Transform* barrel = selfTankTF.Get();
    if (view == nullptr || barrel == nullptr)
    {
        ShowLine(Vector3::Zero(), nullptr);
        return;
    }
    ShowLine(barrel->Position(), view->GetTransform());
}

void UnLimitedCannonballTransmitter::RpcStartCD(int32_t viewID)
{
    if (!isClient())
        return;
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(viewID);
    Player* human = view != nullptr ? view->GetComponent<Player>() : nullptr;
    // The call reaches clients in general, but the cool-down belongs on the screen of the human
    // who fired. A `CD` that is not finite would give the display nothing to count.
    if (human == nullptr || !human->isLocalPlayer() || !std::isfinite(CD))
        return;
    if (IItemPresentation* presentation = IItemPresentation::Current())
        presentation->SetItemCd(CD, true);
}

void UnLimitedCannonballTransmitter::RpcResetCD(float cd)
{
    // A NaN or negative value is ignored and the present cool-down stays.
    if (isClient() && std::isfinite(cd) && cd >= 0.0f)
        CD = cd;
}

// Runs one frame of aiming on the user's device: derive the wanted angle, turn the indicator part
// of the way, report that line, choose a target on it and turn the barrel to match. The order
// matters, since the target is measured from the indicator's new rotation.
void UnLimitedCannonballTransmitter::ShowItemController(AdvancedWalkerController& owner)
{
    Engine::Transform* barrel = selfTankTF.Get();
    if (barrel == nullptr)
        return;
    if (EnterTank* tank = aimingTank.Get())
        tank->isAiming = true;
    Engine::SceneObject* controller = itemController.Get();
    if (controller != nullptr)
        controller->SetActive(true);
    Engine::Transform* indicator = controller != nullptr ? controller->GetTransform() : GetTransform();

    const IItemAimInput* input = IItemAimInput::Current();
    Vector3 aim = startBarrelV3 + Vector3{0.0f, input != nullptr ? input->ItemDragAngle() : 0.0f, 0.0f};
    // Brings the yaw back into one turn: 380 becomes 20 and -10 becomes 350. One correction is
    // enough while the sum is less than a full turn outside the range.
    if (aim.y > 360.0f)
        aim.y -= 360.0f;
    else if (aim.y < 0.0f)
        aim.y += 360.0f;
    const Engine::Transform* ownerTransform = owner.GetTransform();
    const float ownerYaw = ownerTransform->Rotation().EulerAngles().y;
    // Holds the indicator where it is when it already points behind the owner and the wanted yaw
    // does too. With the owner at yaw 0 and an aim of 120 the cosine is -0.5. Both conditions are
    // needed, so that an aim towards the front can still bring it back.
    if (Vector3::Angle(indicator->Forward(), ownerTransform->Forward()) > 90.0f &&
        std::cos((ownerYaw - aim.y) * Engine::Mathf::Deg2Rad) < 0.0f)
        aim = indicator->Rotation().EulerAngles();
    itemControllerEulerY = aim.y;

    const float currentYaw = indicator->Rotation().EulerAngles().y;
    // Pitch and roll are taken over at once and the yaw closes about a tenth of the gap. From 0
    // towards 40 it reaches about 4; as the rest is more than 5 degrees, `sensitivity` degrees per
    // second are added on top, which keeps long turns from dragging.
    const Quaternion blended =
        Quaternion::Lerp(Quaternion::Euler(aim.x, currentYaw, aim.z), Quaternion::Euler(aim), 0.1f);
    float yaw = blended.EulerAngles().y;
    const float gap = Engine::Mathf::DeltaAngle(yaw, aim.y);
    if (std::fabs(gap) > 5.0f)
        yaw = Engine::Mathf::MoveTowardsAngle(yaw, aim.y, sensitivity * Engine::Time::DeltaTime());
    indicator->SetRotation(Quaternion::Euler(aim.x, yaw, aim.z));

    // The line the target is chosen on is the one reported, so the server checks the phone's own lock.
    const Vector3 reported = indicator->Rotation().EulerAngles();
    ItemTransmitterBase::SetItemControllerEuler(reported, aim.y);
    aimReceived = true;
    PlayerItemBehaviour* slot = owner.GetComponent<PlayerItemBehaviour>();
    const int32_t ownView = corvidView() != nullptr ? corvidView()->ViewID() : -1;
    // The smoothed rotation and the wanted yaw travel together, labelled with this cannon's view
    // id, or -1 if it has no view.
    if (slot != nullptr)
        slot->SyncVarTransform(ownView, reported, aim.y);

    PlayerBase* target = ChooseTarget();
    autoAnimTF = target != nullptr ? target->GetTransform() : nullptr;
    ShowLine(indicator->Position(), autoAnimTF.Get());
    ColourArea(target != nullptr);
    // Sent without a target too, as -1, so that a lock that was lost does not linger on the
    // receiving side.
    if (slot != nullptr)
        slot->SyncVarAimTransform(
            ownView, target != nullptr && target->View() != nullptr ? target->View()->ViewID() : -1);

    // The barrel takes over the smoothed line, and the indicator then returns to the barrel's
    // position, from which the next call measures and casts.
    barrel->SetRotation(indicator->Rotation());
    indicator->SetPosition(barrel->Position());
}

// ---------------------------------------------------------------------------------------------
// Laser shot

void LaserCannonBullet::Fields(Engine::FieldVisitor& f)
{
    ItemObjectBase::Fields(f);
    f.Field("beamLine", beamLine);
    f.Field("selectEffect", selectEffect);
    f.Field("aimingTime", aimingTime);
    f.Field("rayRadius", rayRadius);
}

// Depends on `ownerId`, so it returns null until the owner is set, and also when the view, the
// character or the tank is missing.
Engine::Transform* LaserCannonBullet::OwnerBarrel() const
{
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(ownerId);
    const PlayerBase* owner = view != nullptr ? view->GetComponent<PlayerBase>() : nullptr;
    EnterTank* tank = owner != nullptr ? EnterTank::Of(*owner) : nullptr;
    return tank != nullptr ? tank->Barrel() : nullptr;
}

void LaserCannonBullet::Init(int32_t ownerViewId, int32_t targetViewId)
{
    if (!isServer())
        return;
    // The owner must be set first because OwnerBarrel looks it up. The target goes to the clients
    // as a view id, which each peer resolves to its own object.
    SetOwnerId(ownerViewId);
    ownerPlayerTank = OwnerBarrel();
    CorvidNetworkView* target = CorvidNetwork::GetNetworkView(targetViewId);
    aimingPlayer = target != nullptr ? target->GetSceneObject() : nullptr;
    ClientRpc("RPCLaserCannonBulletInit", OneInt(targetViewId));
}

// The barrel is set even if the target's view is unknown here; tracking then stays idle, since
// OnFrame needs both.
void LaserCannonBullet::RPCLaserCannonBulletInit(int32_t targetViewId)
{
    if (!isClient())
        return;
    ownerPlayerTank = OwnerBarrel();
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(targetViewId);
    if (view == nullptr)
        return;
    aimingPlayer = view->GetSceneObject();
    if (selectEffect.empty())
        return;
    // The template is loaded on first need and kept for the life of the shot.
    if (!effectTemplate)
        effectTemplate = Engine::AssetStore::Main().LoadTemplate(selectEffect);
    GearFactory* factory = GearFactory::Instance();
    if (effectTemplate && factory != nullptr)
        factory->GenerateEffect(effectTemplate.get(), view->GetTransform()->Position(),
                                view->GetTransform()->Rotation(), view->GetTransform());
}

// Works in two phases split by `aimingTime`: before it, clients draw the beam and turn the barrel
// while the server just lets time pass; after it, the server resolves the hit once and clients
// show the discharge.
void LaserCannonBullet::OnFrame()
{
    timer += Engine::Time::DeltaTime();
    Engine::Transform* barrel = ownerPlayerTank.Get();
    const Engine::SceneObject* target = aimingPlayer.Get();
    if (timer < aimingTime)
    {
        if (!isClient() || barrel == nullptr || target == nullptr)
            return;
        const Vector3 from = barrel->Position();
        const Vector3 to = target->GetTransform()->Position() + Vector3::Up() * 1.0f;
        Engine::RaycastHit hit;
        // The beam ends at the first obstacle and not at the target, so a blocked shot is visible
        // beforehand. If the ray meets nothing, the beam keeps its previous end points.
        if (Engine::Physics::Raycast(from, (to - from).Normalized(), hit, Engine::Mathf::Infinity,
                                     UnLimitedCannonballTransmitter::kAimMask))
            if (Engine::LineRenderer* beam = beamLine.Get())
            {
                beam->SetPosition(0, from);
                beam->SetPosition(1, hit.point);
            }
        // Coinciding points would give no direction to face.
        if ((to - from).SqrMagnitude() > 1e-8f)
            barrel->SetForward(to - from);
        return;
    }
    if (isServer() && !hitDone)
    {
        // The flag is set before the hit is resolved, so later frames before the delayed
        // destruction cannot hit again.
        hitDone = true;
        timer = 100.0f;
        HitTest();
        // Once: the shot goes over the network a moment after its hit.
        Invoke("DestroyBullet", kDestroyDelay,
               [this]
               {
                   const Corvid::Network::ViewStateScope scope(corvidView());
                   if (GearFactory* factory = GearFactory::Instance())
                       factory->Destroy(GetSceneObject());
               });
    }
    if (isClient())
    {
        // Undoes the turning from the aiming phase by putting the barrel back to its rest pose
        // relative to its parent. This repeats harmlessly until the shot is destroyed.
        if (barrel != nullptr)
            barrel->SetLocalRotation(Quaternion::Identity());
        if (Engine::LineRenderer* beam = beamLine.Get())
        {
            beam->startWidth = 1.0f;
            beam->endWidth = 1.0f;
        }
    }
}

// Casts towards where the target is now, not where it was when the shot was fired, and deals with
// the first thing in the way. That may be another character or an obstacle instead of the target.
void LaserCannonBullet::HitTest()
{
    const Engine::Transform* barrel = ownerPlayerTank.Get();
    const Engine::SceneObject* target = aimingPlayer.Get();
    if (barrel == nullptr || target == nullptr)
        return;
    const Vector3 from = barrel->Position();
    const Vector3 to = target->GetTransform()->Position() + Vector3::Up() * 1.0f;
    if ((to - from).SqrMagnitude() < 1e-8f)
        return;
    Engine::RaycastHit hit;
    if (!Engine::Physics::SphereCast(from, rayRadius, (to - from).Normalized(), hit, Engine::Mathf::Infinity,
                                     UnLimitedCannonballTransmitter::kAimMask) ||
        hit.collider == nullptr || hit.collider->GetSceneObject() == nullptr)
        return;
    Engine::SceneObject* object = hit.collider->GetSceneObject();
    if (object->GetLayer() == UnLimitedCannonballTransmitter::kCharacterLayer)
    {
        PlayerBase* victim = CharacterOf(*hit.collider);
        const AdvancedWalkerController* walker =
            victim != nullptr ? victim->GetComponent<AdvancedWalkerController>() : nullptr;
        // An invincible character still stops the shot: nothing behind it is considered.
        if (walker == nullptr || walker->IsInvincible())
            return;
        CorvidNetworkView* ownerView = CorvidNetwork::GetNetworkView(ownerId);
        PlayerBase* attacker = ownerView != nullptr ? ownerView->GetComponent<PlayerBase>() : nullptr;
        ICannonHuntFlow* flow = ICannonHuntFlow::Current();
        // The hit itself is left to the hunt flow. Without a flow, or if the attacker's view has
        // gone, the hit has no effect.
        if (flow != nullptr && attacker != nullptr)
            flow->OnAttacking(*attacker, *victim);
        return;
    }
    // Both the layer and the name must match, and the name search is case-sensitive, so other
    // objects on the layer just stop the shot.
    if (object->GetLayer() != kDucklingLayer || object->GetName().find("duckling") == std::string::npos)
        return;
    CorvidNetworkView* view = object->GetComponentInParent<CorvidNetworkView>();
    // Without a view there is no id to send, so the object is left active here too and the peers
    // stay in agreement.
    if (view == nullptr)
        return;
    object->SetActive(false);
    ClientRpc("DestroyWall", OneInt(view->ViewID()));
}

void LaserCannonBullet::DestroyWall(int32_t viewId)
{
    if (!isClient())
        return;
    // A view that no longer exists on this client leaves nothing to hide.
    if (CorvidNetworkView* view = CorvidNetwork::GetNetworkView(viewId))
        view->GetSceneObject()->SetActive(false);
}

} // namespace Wobbly
