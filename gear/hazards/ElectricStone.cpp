/*
 * Freezes a walker that touches an electric stone, slides it a short way off and starts the
 * routine that gives its input back. ElectricShock holds the settings and the stone's footprint;
 * both stone classes fill in the footprint at start-up, before the first touch needs it for the
 * push. On a touch, control passes from the character filter to the repeat check, then to Freeze,
 * Push and WaitRestoreInput. Each class has one static list of shocked walkers shared by all its
 * stones, so a second stone of that class can't shock a walker still listed.
 */
#include "gear/hazards/ElectricStone.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "framework/text/StringFormat.h"
#include "gear/core/GearCommon.h"
#include "player/character/PlayerBase.h"
#include "player/character/Player_AI.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/Mover.h"

#include <algorithm>

namespace Wobbly
{

// ---------------- the shock both stones share ----------------

Engine::Vector3 ElectricShock::PushDistance(Engine::Vector3 o, float e) const
{
    // Gives the displacement that takes a walker off the stone, at most one horizontal axis plus a
    // lift. With the centre at 0, halfWidth 1 and halfLength 2, a walker at x 0.5, z 1.8 is pushed
    // along +z, and one at x 1.5, z 1 along +x. Beyond both ranges, as at a corner, there is no
    // horizontal part.
    Engine::Vector3 d = Engine::Vector3::Zero();
    // e is the walker's reach upward, so a walker whose origin lies below the centre is still
    // lifted if its top is above it.
    if (o.y - center.y + e > 0.0f)
        d.y = verticalMovement;
    const float dx = o.x - center.x;
    const float dz = o.z - center.z;
    // The x range is tested first, so a walker inside both ranges goes along z. An offset of
    // exactly 0 counts as the negative side.
    if (std::abs(dx) < halfWidth)
        d.z = (dz > 0.0f ? 1.0f : -1.0f) * horizontalMovement;
    else if (std::abs(dz) < halfLength)
        d.x = (dx > 0.0f ? 1.0f : -1.0f) * horizontalMovement;
    return d;
}

float ElectricShock::CapsuleReach(const AdvancedWalkerController& walker)
{
    const Engine::CapsuleCollider* capsule = walker.GetSceneObject()->GetComponent<Engine::CapsuleCollider>();
    if (capsule == nullptr)
        return 0.0f;
    // Radius 0.5, height 2 and a scale of 1 give a reach of 3. Without a capsule the reach is 0,
    // and the lift depends on the walker's position alone.
    return (2.0f * capsule->Radius() + capsule->Height()) * walker.GetTransform()->LossyScale().y;
}

// Nothing in this method is timed or undone; both stones start WaitRestoreInput on the walker
// after calling it.
void ElectricShock::Freeze(AdvancedWalkerController& walker) const
{
    walker.DisableInputButNotAnimation();
    walker.SetForceRun(true);
    walker.clampToRun = 0.0f;
    walker.ApplyAnimationSpeedScale(animationSpeed);
    if (Engine::Rigidbody* body = walker.GetSceneObject()->GetComponent<Engine::Rigidbody>())
    {
        // With the body fully constrained and kinematic, forces no longer move the walker, so Push
        // shifts its transform directly.
        body->SetConstraints(Engine::RigidbodyConstraints::FreezeAll);
        body->SetCollisionDetectionMode(Engine::CollisionDetectionMode::ContinuousSpeculative);
        body->SetIsKinematic(true);
    }
}

Engine::Routine ElectricShock::Push(Engine::Ref<AdvancedWalkerController> walker, Engine::Vector3 d,
                                    float moveSpeed)
{
    AdvancedWalkerController* start = walker.Get();
    if (start == nullptr)
        co_return;
    const Engine::Vector3 o = start->GetTransform()->Position();
    const Engine::Vector3 v = d.Normalized() * moveSpeed;
    // Kept squared to match the squared length in the loop: d = (0, 0.2, 0.5) gives 0.29, a way of
    // about 0.54 units.
    const float distance = d.SqrMagnitude();
    // The walker can be destroyed between frames, so the reference is resolved again on each pass
    // and the routine ends once it is null.
    while (AdvancedWalkerController* w = walker.Get())
    {
        Engine::Transform* t = w->GetTransform();
        // Tested before moving, so the last step may overshoot by up to one frame's movement. A
        // zero d ends here at once, since 0 >= 0.
        if ((o - t->Position()).SqrMagnitude() >= distance)
            break;
        t->Translate(v * Engine::Time::DeltaTime(), Engine::Space::World);
        co_await Engine::NextFrame();
    }
}

// ---------------- ElectricStone ----------------

std::vector<ElectricStone::Entry> ElectricStone::hitPlayers;

// Starting values that the fields visited in Fields can replace.
ElectricStone::ElectricStone()
{
    shock.animationSpeed = 2.0f;
    shock.horizontalMovement = 0.5f;
    shock.verticalMovement = 0.2f;
    shock.moveSpeed = 1.0f;
}

void ElectricStone::InitGearClient()
{
    const Engine::BoxCollider* box = GetSceneObject()->GetComponentInChildren<Engine::BoxCollider>(true);
    if (box == nullptr)
        return;
    const Engine::Transform* t = box->GetTransform();
    // The box size is local, so it is scaled to world size before halving: a width of 4 at scale
    // 0.5 gives a halfWidth of 1.
    const Engine::Vector3 size = Engine::Vector3::Scale(box->Size(), t->LossyScale());
    shock.halfWidth = size.x * 0.5f;
    shock.halfLength = size.z * 0.5f;
    // Converted to world space, because PushDistance compares it with the walker's world position.
    shock.center = t->TransformPoint(box->Center());
}

bool ElectricStone::IsReadyToTrigger(float)
{
    return true;
}

AdvancedWalkerController* ElectricStone::GetCharacter(Engine::SceneObject& object)
{
    AdvancedWalkerController* walker = GearCommon::PlayerWalker(object);
    // IsLocalPlayer is compared with 1, so any other result refuses the walker.
    if (walker == nullptr || !walker->Enabled() || walker->IsInvincible() ||
        GearCommon::IsLocalPlayer(*walker) != 1)
        return nullptr;
    return walker;
}

// Expired entries and those of destroyed walkers are removed before the search, so asking also
// keeps the shared list short.
bool ElectricStone::IsHit(const AdvancedWalkerController& walker)
{
    const double now = Engine::Time::TimeSinceStartAsDouble();
    std::erase_if(hitPlayers, [now](const Entry& e) { return e.walker.Get() == nullptr || e.freeAt <= now; });
    return std::any_of(hitPlayers.begin(), hitPlayers.end(),
                       [&walker](const Entry& e) { return e.walker.Get() == &walker; });
}

// IsReadyToTrigger is always true, so the list alone keeps a walker in contact from being shocked
// again on later calls.
void ElectricStone::AddMovementToChar(PlayerInfo& record, float)
{
    AdvancedWalkerController* walker = record.awc.Get();
    if (walker == nullptr || IsHit(*walker))
        return;
    // The walker is free again once its immune time is over, whether or not this stone still exists.
    hitPlayers.push_back({Engine::Ref<AdvancedWalkerController>(walker),
                          Engine::Time::TimeSinceStartAsDouble() + shock.effectTime + shock.immuneTime});
    shock.Freeze(*walker);
    _advancedWalker = walker;
    const Engine::Vector3 d =
        shock.PushDistance(walker->GetTransform()->Position(), ElectricShock::CapsuleReach(*walker));
    // The slide is this stone's routine, while the restore below is started on the walker and so
    // does not hang on the stone.
    StartRoutine(ElectricShock::Push(Engine::Ref<AdvancedWalkerController>(walker), d, shock.moveSpeed));
    walker->StartRoutine(walker->WaitRestoreInput(shock.effectTime, shock.immuneTime, shock.animationSpeed));
}

void ElectricStone::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("effectTime", shock.effectTime);
    f.Field("immuneTime", shock.immuneTime);
    f.Field("animationSpeed", shock.animationSpeed);
    f.Field("horizontalMovement", shock.horizontalMovement);
    f.Field("verticalMovement", shock.verticalMovement);
    f.Field("moveSpeed", shock.moveSpeed);
}

// ---------------- ElectricStonePlain ----------------

std::vector<Engine::Ref<AdvancedWalkerController>> ElectricStonePlain::hitPlayers;

// Pushes farther and much faster than ElectricStone: a diagonal of (0, 1, 1) is about 1.41 units
// and takes roughly 0.09 s at speed 15.
ElectricStonePlain::ElectricStonePlain()
{
    shock.animationSpeed = 3.0f;
    shock.horizontalMovement = 1.0f;
    shock.verticalMovement = 1.0f;
    shock.moveSpeed = 15.0f;
}

void ElectricStonePlain::OnBegin()
{
    const Engine::Collider* collider = GetSceneObject()->GetComponentInChildren<Engine::Collider>(true);
    if (collider == nullptr)
        return;
    // The bounds already give half sizes and a centre, so no halving or scaling is needed as it is
    // for the box of ElectricStone.
    const Engine::Bounds bounds = collider->GetBounds();
    shock.halfWidth = bounds.extents.x;
    shock.halfLength = bounds.extents.z;
    shock.center = bounds.center;
}

// Entries carry no time here. A walker stays listed until RemoveShocked is called for it or it is
// destroyed, and until then no stone of this class shocks it again.
bool ElectricStonePlain::IsShocked(const AdvancedWalkerController& walker)
{
    std::erase_if(hitPlayers,
                  [](const Engine::Ref<AdvancedWalkerController>& e) { return e.Get() == nullptr; });
    return std::any_of(hitPlayers.begin(), hitPlayers.end(),
                       [&walker](const Engine::Ref<AdvancedWalkerController>& e)
                       { return e.Get() == &walker; });
}

// Checks before adding, so a walker has one entry at most and ShockedCount counts each walker
// once.
void ElectricStonePlain::AddShocked(AdvancedWalkerController& walker)
{
    if (!IsShocked(walker))
        hitPlayers.emplace_back(&walker);
}

// Also sweeps out entries of destroyed walkers; removing a walker that is not listed is harmless.
void ElectricStonePlain::RemoveShocked(const AdvancedWalkerController& walker)
{
    std::erase_if(hitPlayers, [&walker](const Engine::Ref<AdvancedWalkerController>& e)
                  { return e.Get() == nullptr || e.Get() == &walker; });
}

size_t ElectricStonePlain::ShockedCount()
{
    std::erase_if(hitPlayers,
                  [](const Engine::Ref<AdvancedWalkerController>& e) { return e.Get() == nullptr; });
    return hitPlayers.size();
}

// Accepts a player on the peer that owns it and a bot on the server; for anyone else the touch has
// no effect on this peer.
AdvancedWalkerController* ElectricStonePlain::GetCharacter(Engine::SceneObject& object) const
{
    AdvancedWalkerController* walker = object.GetComponent<AdvancedWalkerController>();
    if (walker == nullptr || !walker->Enabled() || walker->IsInvincible() ||
        object.GetComponent<PlayerBase>() == nullptr)
        return nullptr;
    const bool own = GearCommon::IsOwnPlayer(object);
    const bool serverBot = GearCommon::IsServer() && object.GetComponent<Player_AI>() != nullptr;
    return own || serverBot ? walker : nullptr;
}

void ElectricStonePlain::OnContactEnter(const Engine::Contact& contact)
{
    Engine::SceneObject* other = GearCommon::ContactObject(contact);
    if (other == nullptr)
        return;
    if (AdvancedWalkerController* walker = GetCharacter(*other))
        AddMovementToChar(*walker);
}

void ElectricStonePlain::AddMovementToChar(AdvancedWalkerController& walker)
{
    if (IsShocked(walker))
        return;
    // Listed before anything else happens, so another contact during the shock stops at the check
    // above.
    AddShocked(walker);
    if (GearCommon::IsServer())
    {
        const PlayerBase* character = walker.GetSceneObject()->GetComponent<PlayerBase>();
        // The character or its record may be missing; the log line then falls back to the walker's
        // own name.
        const PlayerWrapper* record = character != nullptr ? character->PlayerWrap().get() : nullptr;
        Engine::Log::Info(FrameWork::Format("ElectricStone: {0} shocked by {1}",
                                            record != nullptr ? record->NickName() : walker.GetName(),
                                            GetName()));
    }
    shock.Freeze(walker);
    // The item slot is optional: without it the walker is still frozen and pushed, only the spawn
    // call is skipped.
    if (PlayerItemBehaviour* slot = walker.GetSceneObject()->GetComponent<PlayerItemBehaviour>())
        slot->SpawnElectricShockAll(shock.effectTime);
    _advancedWalker = &walker;
    // Measured from where the walker stands at the touch, since Push counts its way from that same
    // position.
    const Engine::Vector3 d =
        shock.PushDistance(walker.GetTransform()->Position(), ElectricShock::CapsuleReach(walker));
    StartRoutine(ElectricShock::Push(Engine::Ref<AdvancedWalkerController>(&walker), d, shock.moveSpeed));
    walker.StartRoutine(walker.WaitRestoreInput(shock.effectTime, shock.immuneTime, shock.animationSpeed));
}

void ElectricStonePlain::Fields(Engine::FieldVisitor& f)
{
    f.Field("effectTime", shock.effectTime);
    f.Field("immuneTime", shock.immuneTime);
    f.Field("animationSpeed", shock.animationSpeed);
    f.Field("horizontalMovement", shock.horizontalMovement);
    f.Field("verticalMovement", shock.verticalMovement);
    f.Field("moveSpeed", shock.moveSpeed);
    f.Field("rootLevel", rootLevel);
    f.Field("exitClean", exitClean);
}

} // namespace Wobbly
