/*
 * Places a magnet that drags characters in front of it towards its spot. The transmitter releases
 * it on the server and hands over radius and angle. A hit goes through IsHitTarget to Capture,
 * which records a Pull; OnPhysicsStep moves the captured walkers until they leave the radius or
 * the time is up, and Release undoes the capture. The process-wide list of pulled characters keeps
 * two magnets from taking the same one.
 */
#include "items/Magnet.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/rendering/LineRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/core/GearCommon.h"
#include "gear/core/GearFactory.h"
#include "items/ThrownItemSupport.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/PlayerBase.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>

namespace Wobbly
{

namespace
{
// The characters pulled by any magnet of this process, by object instance id.
std::vector<int32_t>& PulledCharacters()
{
    // Shared by all magnets, so an entry outlives the magnet that made it unless Release removes
    // it.
    static std::vector<int32_t> pulled;
    return pulled;
}
int32_t KeyOf(const AdvancedWalkerController& walker)
{
    return walker.GetSceneObject()->GetInstanceId();
}
} // namespace

void MagnetTransmitter::Fields(Engine::FieldVisitor& f)
{
    ItemTransmitterBase::Fields(f);
    f.Field("magnet", magnet);
    f.Field("radius", radius);
    f.Field("angle", angle);
}

void MagnetTransmitter::OnUsed()
{
    if (!isServer())
        return;
    AdvancedWalkerController* walker = OwnerWalker();
    const Engine::Quaternion rotation =
        walker != nullptr ? walker->getRotation() : Engine::Quaternion::Identity();
    // The cast gives null both when nothing was released and when the template holds another kind
    // of item. The transmitter's values replace those the magnet's template came with.
    if (Magnet* placed = dynamic_cast<Magnet*>(Release(magnet, rotation)))
    {
        placed->radius = radius;
        placed->angle = angle;
    }
}

void MagnetTransmitter::ShowItemController(AdvancedWalkerController& owner)
{
    ThrownItems::ShowAtSpawn(*this, owner);
}

Magnet::Magnet()
{
    ItemType = static_cast<int32_t>(GearItemType::Magnet);
}

void Magnet::Fields(Engine::FieldVisitor& f)
{
    ItemObjectBase::Fields(f);
    f.Field("charMaxSpeed", charMaxSpeed);
    f.Field("charMaxJump", charMaxJump);
    f.Field("magnetPower", magnetPower);
    f.Field("effectTime", effectTime);
    f.Field("radius", radius);
    f.Field("angle", angle);
}

bool Magnet::IsPulled(const AdvancedWalkerController& walker)
{
    const std::vector<int32_t>& pulled = PulledCharacters();
    return std::find(pulled.begin(), pulled.end(), KeyOf(walker)) != pulled.end();
}

void Magnet::InitGearServer()
{
    ItemObjectBase::InitGearServer();
    if (PY_root)
        orig = PY_root->GetTransform()->LocalPosition();
}

// `effectTime` limits new captures only; a character already caught is pulled until `liveTime`.
bool Magnet::IsReadyToTrigger(float)
{
    return tickTime < effectTime;
}

void Magnet::UpdateGearOrientation(float deltaTime)
{
    tickTime += deltaTime;
    // Pulling stops at `liveTime`, while the object itself stays for another `kRemoveAfter`.
    if (tickTime > liveTime + kRemoveAfter)
        GearFactory::Instance()->Destroy(GetSceneObject());
}

void Magnet::UpdateGearPresentation(float deltaTime)
{
    // Each peer counts the clock itself; a host counts it in its server step.
    if (isClientOnly())
        tickTime += deltaTime;
}

// `angle` is the full opening: 90 accepts up to 45 degrees to either side of forward. Height is
// ignored.
bool Magnet::InCone(Engine::Vector3 position) const
{
    Engine::Vector3 offset = position - GetTransform()->Position();
    offset.y = 0.0f;
    const float half = static_cast<float>(angle / 2);
    return Engine::Vector3::Angle(GetTransform()->Forward(), offset) <= half;
}

// Returns the walker only if it may be caught: enabled, not invincible, in the cone and not the
// owner. A magnet without an owner catches nobody. Distance isn't tested here; PullOf does that.
AdvancedWalkerController* Magnet::GetCharacter(Engine::SceneObject& object)
{
    AdvancedWalkerController* walker = GearCommon::PlayerWalker(object);
    if (walker == nullptr || !walker->Enabled() || ownerId == 0 || walker->IsInvincible())
        return nullptr;
    if (!InCone(walker->GetTransform()->Position()))
        return nullptr;
    const Corvid::Network::CorvidNetworkView* view = Corvid::Network::CorvidNetworkView::Get(*walker);
    if (view != nullptr && view->ViewID() == ownerId)
        return nullptr;
    return walker;
}

bool Magnet::IsHitTarget(PlayerBase& victim)
{
    AdvancedWalkerController* walker = victim.GetComponent<AdvancedWalkerController>();
    return walker != nullptr && victim.ViewId() != ownerId &&
           GetCharacter(*victim.GetSceneObject()) != nullptr && !IsPulled(*walker);
}

void Magnet::ApplyHit(PlayerBase& victim, int32_t)
{
    if (AdvancedWalkerController* walker = victim.GetComponent<AdvancedWalkerController>())
        Capture(*walker, true);
}

// The base class decides whether the entry counts as a hit, and a longer HitPlayers list shows
// that it did. If that hit was already applied in this process, IsPulled is true and no second
// capture is made.
void Magnet::OnPlayerEnterServer(PlayerBase& player)
{
    const size_t before = HitPlayers().size();
    ItemObjectBase::OnPlayerEnterServer(player);
    AdvancedWalkerController* walker = player.GetComponent<AdvancedWalkerController>();
    // A phone pulls its own character; the server follows the capture to its end all the same.
    if (HitPlayers().size() > before && walker != nullptr && !IsPulled(*walker))
        Capture(*walker, false);
}

// With `apply` false the capture is only tracked: it blocks other magnets and ends by the same
// rules, but the walker's speed, jump and position are left alone.
void Magnet::Capture(AdvancedWalkerController& walker, bool apply)
{
    if (!walker.Enabled() || IsPulled(walker))
        return;
    PulledCharacters().push_back(KeyOf(walker));
    pulls.push_back({&walker, apply});
    if (!apply)
        return;
    walker.SetForceRun(true);
    walker.clampToRun = 0.0f;
    walker.ApplyAnimationSpeedScale(charMaxSpeed);
    walker.ApplyMovementScale(charMaxSpeed);
    walker.ApplyJumpMovementScale(charMaxJump);
    if (PlayerItemBehaviour* slot = walker.GetComponent<PlayerItemBehaviour>())
        slot->SpawnMagnetLineEffectAll(GetTransform()->Position());
}

// Undoes Capture step by step. The scales are revoked with the same values that were applied, so
// `charMaxSpeed` and `charMaxJump` must not change during a pull. The caller takes the pull off
// the list.
void Magnet::Release(Pull& pull)
{
    AdvancedWalkerController* walker = pull.walker.Get();
    if (walker == nullptr)
        return;
    std::erase(PulledCharacters(), KeyOf(*walker));
    if (!pull.apply)
        return;
    walker->SetForceRun(false);
    walker->clampToRun = walker->GetClampToRun();
    walker->RevokeAnimationSpeedScale(charMaxSpeed);
    walker->RevokeMovementScale(charMaxSpeed);
    walker->RevokeJumpMovementScale(charMaxJump);
    if (PlayerItemBehaviour* slot = walker->GetComponent<PlayerItemBehaviour>())
        slot->DestroyMagnetLineEffectAll();
}

// The pull weakens with the square of the distance. With radius 10 and magnetPower 0.4, a
// character 5 away gets s = 1 - 25 / 100 = 0.75 and a step of 0.3 towards the magnet. At 0.2 away
// the step would be nearly 0.4, so it is cut to 0.2. A radius of 0 or less puts everyone outside.
Engine::Vector3 Magnet::PullOf(Engine::Vector3 position, bool& inside) const
{
    Engine::Vector3 rel = position - GetTransform()->Position();
    rel.y = 0.0f;
    const float s = radius > 0.0f ? 1.0f - rel.SqrMagnitude() / (radius * radius) : 0.0f;
    inside = s > 0.0f;
    // Exactly on the spot there is no direction to normalise; `inside` stays true, so the capture
    // goes on without movement.
    if (!inside || rel.SqrMagnitude() == 0.0f)
        return Engine::Vector3::Zero();
    Engine::Vector3 m = -rel.Normalized() * (magnetPower * s);
    // Never past the magnet's spot.
    if (m.SqrMagnitude() > rel.SqrMagnitude())
        m = -rel;
    return m;
}

void Magnet::OnPhysicsStep()
{
    ItemObjectBase::OnPhysicsStep();
    for (size_t i = 0; i < pulls.size();)
    {
        Pull& pull = pulls[i];
        AdvancedWalkerController* walker = pull.walker.Get();
        bool inside = false;
        const Engine::Vector3 m = walker != nullptr && tickTime < liveTime
                                      ? PullOf(walker->getPosition(), inside)
                                      : Engine::Vector3::Zero();
        // Also true when the walker is gone or `liveTime` has passed. The cone isn't tested again:
        // once caught, a character can only get out by distance.
        if (!inside)
        {
            // Release comes before the erase, which ends the life of the element `pull` refers to.
            // The index stays put, as the next pull has moved into this place.
            Release(pull);
            pulls.erase(pulls.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (pull.apply)
            walker->addMovement(m);
        ++i;
    }
}

void Magnet::OnDestroyed()
{
    // A magnet removed early would otherwise leave its captives slowed and still marked as pulled.
    for (Pull& pull : pulls)
        Release(pull);
    pulls.clear();
    ItemObjectBase::OnDestroyed();
}

void MagnetLine::OnBegin()
{
    line = GetComponent<Engine::LineRenderer>();
}

void MagnetLine::OnFrame()
{
    Engine::LineRenderer* drawn = line.Get();
    // Only the first point follows this object; the other points stay as they were set. An empty
    // line has no index 0 to write.
    if (drawn != nullptr && drawn->PositionCount() > 0)
        drawn->SetPosition(0, GetTransform()->Position());
}

} // namespace Wobbly
