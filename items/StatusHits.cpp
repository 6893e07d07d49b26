/*
 * Blocks a victim's input, keeps the server's records of frozen and shocked walkers, and limits
 * and places aimed items. HoldWalker acts on the walker it is given, while ServerShare does the
 * server's bookkeeping and starts ReleaseOnServer to undo it later. For a placed item,
 * ServerAimPoint limits the point through ClampAim, which reports bad points to Refuse, and Place
 * then spawns the object and uses up the item. The functions are static, and the only state kept
 * here is the process-wide tally behind TheRefusals.
 */
#include "items/StatusHits.h"

#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "framework/text/StringFormat.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/GearCommon.h"
#include "gear/core/GearFactory.h"
#include "gear/hazards/ElectricStone.h"
#include "items/ItemBase.h"
#include "items/ItemObjectBase.h"
#include "net/objects/commands/RateLimitedLog.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/PlayerBase.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/walker/AdvancedWalkerController.h"

#include <array>
#include <cmath>

namespace Wobbly
{

namespace
{
// Indexed by the enum's value and sized by Count, so a new reason must be added before Count.
struct Refusals
{
    std::array<uint32_t, static_cast<size_t>(StatusItemRefusal::Count)> counts{};
    Corvid::Network::RateLimitedLog log;
};
Refusals& TheRefusals()
{
    // Built on the first call and then shared by the whole process, so counts carry over until
    // ResetRefusals.
    static Refusals refusals;
    return refusals;
}

const char* RefusalName(StatusItemRefusal reason)
{
    switch (reason)
    {
    case StatusItemRefusal::AimNotFinite:
        return "aim point not finite";
    case StatusItemRefusal::AimClamped:
        return "aim point out of the item's reach";
    case StatusItemRefusal::NotFlightOwner:
        return "not the flight's user";
    case StatusItemRefusal::InkFromPhone:
        return "ink hit reported by a phone";
    case StatusItemRefusal::Count:
        break;
    }
    return "?";
}

// Character bodies (layer 8), and how many a scan takes at most.
constexpr int32_t kCharacterMask = 1 << 8;
constexpr size_t kMaxFound = 64;
// The ground snap's rays start this far above the aim point: the reach of a phone's point above and
// below its owner.
constexpr float kSnapReach = 10.0f;

bool Finite(Engine::Vector3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

bool StatusHits::SimulatedOnServer(const AdvancedWalkerController& walker)
{
    return GearCommon::IsServer() && (GearCommon::CarriesBot(walker) || GearCommon::IsCommandEnabled(walker));
}

bool StatusHits::SimulatedHere(AdvancedWalkerController& walker)
{
    // Covers bots and command-driven characters on a server or host. A host's own player falls
    // through to the client test below, and on a server that is no client everyone else gives
    // false.
    if (SimulatedOnServer(walker))
        return true;
    // A host simulates its own player; a phone its own character unless the server drives it.
    return GearCommon::IsClient() && GearCommon::IsLocalPlayer(walker) == 1 &&
           !GearCommon::IsCommandEnabled(walker);
}

void StatusHits::HoldWalker(AdvancedWalkerController& walker, Hold hold, float seconds)
{
    if (hold == Hold::Ice)
        walker.resetSpeed();
    // Input and animation stop for both kinds of hold, even when the character has no rigidbody;
    // only the body settings below are skipped then.
    walker.DisableInputButNotAnimation();
    walker.ApplyAnimationSpeedScale(0.0f);
    Engine::Rigidbody* body = walker.GetSceneObject()->GetComponent<Engine::Rigidbody>();
    if (hold == Hold::Ice)
    {
        walker.Frozen(true);
        if (body != nullptr)
        {
            // Only rotation is locked, so an iced body can still slide or fall; the shock branch
            // below pins position as well.
            body->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
            body->SetCollisionDetectionMode(Engine::CollisionDetectionMode::ContinuousSpeculative);
        }
    }
    else if (body != nullptr)
    {
        body->SetConstraints(Engine::RigidbodyConstraints::FreezeAll);
        body->SetCollisionDetectionMode(Engine::CollisionDetectionMode::ContinuousSpeculative);
        body->SetIsKinematic(true);
    }
    // Nothing here waits: the end of the hold is handed to the walker's own restore, so this
    // function returns at once.
    walker.RestoreInput(seconds, 0.0f);
}

void StatusHits::ServerShare(PlayerBase& victim, float seconds, bool shocked)
{
    // Does nothing without a walker or off the server, so a caller need not check which peer it
    // runs on.
    AdvancedWalkerController* walker = victim.GetComponent<AdvancedWalkerController>();
    if (walker == nullptr || !GearCommon::IsServer())
        return;
    if (shocked)
        ElectricStonePlain::AddShocked(*walker);
    if (PlayerItemBehaviour* slot = victim.GetComponent<PlayerItemBehaviour>())
        slot->DisableAllBuff();
    // A phone that ignores the hit still counts as frozen here; every victim leaves the list on time
    // (the walker's restore does it too where it runs).
    const bool held = !SimulatedHere(*walker);
    if (held)
        walker->SetFrozenFlag(true);
    // The timer undoes only what was set here. A shocked bot has held false and shocked true, so
    // it only leaves the list; a phone's iced character has the reverse, so only its flag is
    // cleared. A bot that is iced needs no timer.
    if (held || shocked)
        walker->StartRoutine(
            ReleaseOnServer(Engine::Ref<AdvancedWalkerController>(walker), seconds, held, shocked));
}

// The arguments are taken by value because the routine resumes after ServerShare has returned,
// when references to its locals would be dead.
Engine::Routine StatusHits::ReleaseOnServer(Engine::Ref<AdvancedWalkerController> walker, float seconds,
                                            bool held, bool shocked)
{
    co_await Engine::WaitForSeconds(seconds);
    // The walker may be destroyed during the wait, so it is looked up again through the Ref and
    // nothing happens if it is gone.
    if (AdvancedWalkerController* w = walker.Get())
    {
        if (held)
            w->SetFrozenFlag(false);
        if (shocked)
            ElectricStonePlain::RemoveShocked(*w);
    }
}

bool StatusHits::IsShocked(const AdvancedWalkerController& walker)
{
    return ElectricStonePlain::IsShocked(walker);
}

Engine::Vector3 StatusHits::SnapToGround(Engine::Vector3 point, float radius, int32_t mask, float raise,
                                         float length, float floor)
{
    // The sphere is centred on the unraised point and only picks candidates; the vertical ray
    // below decides whether one really lies under or over the point.
    std::array<Engine::Collider*, kMaxFound> found{};
    const int n = Engine::Physics::OverlapSphereNonAlloc(point, radius, found, mask,
                                                         Engine::QueryTriggerInteraction::Ignore);
    float best = floor;
    bool hit = false;
    // With point.y 2, raise 10 and length 15, the ray runs from height 12 down to -3.
    const Engine::Ray ray(point + Engine::Vector3::Up() * raise, Engine::Vector3::Down());
    for (int i = 0; i < n; ++i)
    {
        Engine::Collider* collider = found[static_cast<size_t>(i)];
        Engine::RaycastHit info;
        // Each collider is tested alone and the highest hit wins, whatever order the scan returns.
        // With floor 0 and hits at 1.5 and 3, the point ends at 3; a hit exactly at the floor is
        // not taken.
        if (collider != nullptr && collider->Raycast(ray, info, length) && info.point.y > best)
        {
            best = info.point.y;
            hit = true;
        }
    }
    // Only the height changes. Without an accepted hit the point is returned as it came, even if
    // it lies below the floor.
    if (hit)
        point.y = best;
    return point;
}

Engine::Vector3 StatusHits::ClampAim(Engine::Vector3 point, Engine::Vector3 owner, float horizontal,
                                     float vertical, bool count)
{
    // This must come before the range checks: comparisons with NaN are false, so a NaN distance
    // would pass the horizontal limit unnoticed.
    if (!Finite(point))
    {
        if (count)
            Refuse(StatusItemRefusal::AimNotFinite, "CmdUseItemCommand");
        return owner;
    }
    // Ground distance and height are limited separately. With horizontal 5, an offset of 6 and 8
    // has length 10 and shrinks to 3 and 4, keeping its direction.
    Engine::Vector3 flat(point.x - owner.x, 0.0f, point.z - owner.z);
    const float dy = point.y - owner.y;
    bool clamped = false;
    if (flat.Magnitude() > horizontal)
    {
        flat = flat.Normalized() * horizontal;
        clamped = true;
    }
    const float y = Engine::Mathf::Clamp(dy, -vertical, vertical);
    // The exact comparison works because Clamp hands back dy unchanged when it is within range. A
    // point too far both ways is still counted once.
    clamped = clamped || y != dy;
    if (clamped && count)
        Refuse(StatusItemRefusal::AimClamped, "CmdUseItemCommand");
    return Engine::Vector3(owner.x + flat.x, owner.y + y, owner.z + flat.z);
}

Engine::Vector3 StatusHits::ServerAimPoint(ItemBase& item, float maxDistance, float radius)
{
    AdvancedWalkerController* walker = item.OwnerWalker();
    if (walker == nullptr)
        return item.position;
    // A bot's point goes through the same limits, but going beyond them is not counted as a
    // refusal. With maxDistance 8 and radius 2 the ground limit is 10.
    const bool bot = GearCommon::CarriesBot(*walker);
    return ClampAim(item.position, walker->GetTransform()->Position(), maxDistance + radius, kSnapReach,
                    !bot);
}

ItemObjectBase* StatusHits::Place(ItemBase& item, const std::string& templateName, Engine::Vector3 at,
                                  float aimYaw)
{
    // The scope lasts until the return, so it spans the spawn and the destroy calls below.
    const Corvid::Network::ViewStateScope scope(item.corvidView());
    ItemObjectBase* placed = nullptr;
    if (AdvancedWalkerController* walker = item.OwnerWalker())
    {
        // The turn must come before Generate, which reads the walker's rotation for the new
        // object.
        walker->setRotation(Engine::Quaternion::Euler(0.0f, aimYaw, 0.0f));
        Engine::SceneObject* spawned =
            GearFactory::Instance()->Generate(templateName, at, walker->GetTransform()->Rotation());
        placed = spawned != nullptr ? spawned->GetComponent<ItemObjectBase>() : nullptr;
        if (placed != nullptr && item.OwnerPlayer)
            placed->SetOwnerId(item.OwnerPlayer->ViewID());
        else if (spawned != nullptr)
            Corvid::Network::CorvidNetwork::Destroy(spawned);
    }
    // The item is used up on every path, also when it has no walker or the template yields
    // nothing. It goes last because its owner is read above.
    Corvid::Network::CorvidNetwork::Destroy(item.GetSceneObject());
    return placed;
}

void StatusHits::EnterCharactersInside(CorvidGearBase& gear, Engine::Collider& area)
{
    std::array<Engine::Collider*, kMaxFound> found{};
    const Engine::Bounds bounds = area.GetBounds();
    // The box around the area is a coarse first pass: it can catch characters in corners that the
    // real shape does not reach, which the closest-point tests sort out.
    const int n = Engine::Physics::OverlapBoxNonAlloc(bounds.center, bounds.extents, found,
                                                      Engine::Quaternion::Identity(), kCharacterMask);
    for (int i = 0; i < n; ++i)
    {
        Engine::Collider* other = found[static_cast<size_t>(i)];
        if (other == nullptr || other == &area || other->IsTrigger())
            continue;
        const Engine::Vector3 centre = other->GetBounds().center;
        // For a centre inside the area the closest point is the centre itself, so the first test
        // sees distance zero. Otherwise the second asks whether the body reaches that point. The
        // limit is a squared distance: 1e-4 means 0.01 units.
        const Engine::Vector3 closest = area.ClosestPoint(centre);
        // Inside, or touching the area's surface with the body.
        if ((closest - centre).SqrMagnitude() <= 1e-4f ||
            (other->ClosestPoint(closest) - closest).SqrMagnitude() <= 1e-4f)
            gear.TriggerEnter(*other);
    }
}

void StatusHits::Refuse(StatusItemRefusal reason, const char* what)
{
    Refusals& refusals = TheRefusals();
    // Every refusal is counted, while the warning depends on the log. That log is shared by all
    // reasons, so the number printed is not the count of this reason alone.
    ++refusals.counts[static_cast<size_t>(reason)];
    if (refusals.log.Count())
        Engine::Log::Warning(FrameWork::Format("Refused {0}: {1} ({2} so far)", what, RefusalName(reason),
                                               refusals.log.Occurrences()));
}

uint32_t StatusHits::Refused(StatusItemRefusal reason)
{
    return TheRefusals().counts[static_cast<size_t>(reason)];
}

void StatusHits::ResetRefusals()
{
    TheRefusals() = Refusals{};
}

} // namespace Wobbly
