/*
 * Lays puddles that slow the characters standing in them and keeps count of who is stuck. On the
 * server a used transmitter runs a routine that spawns the puddles one by one and gives each its
 * owner and radius. A hit goes into the puddle's own list and raises a count shared by all
 * puddles, kept by view id. The slowing scales go on when that count reaches 1 and come off when
 * it falls back to 0. Leaving a puddle and the puddle's own end both pass through Release, so a
 * recorded hit gives its count back.
 */
#include "items/Sticky.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "framework/audio/GameSoundPlayer.h"
#include "gear/core/GearCommon.h"
#include "gear/core/GearFactory.h"
#include "gear/core/EffectPause.h"
#include "items/ThrownItemSupport.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/PlayerBase.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>
#include <array>

namespace Wobbly
{

namespace
{
struct StuckCounts
{
    // View id to the number of puddles holding that character. Release erases an entry that
    // reaches 0, so a missing one means not stuck.
    std::map<int32_t, int32_t> counts;
    uint64_t subscription = 0;
};
// Subscribes on first use to clear the counts before a scene loads. A count left over from the old
// scene would make the first hit in the new one read 2, and no slowing would be applied.
StuckCounts& Counts()
{
    static StuckCounts counts;
    if (counts.subscription == 0)
        counts.subscription =
            GameEventAdapter::OnBeforeLoadScene.Add([](const std::string&) { Counts().counts.clear(); });
    return counts;
}
// Gives 0 for a character without a view, the same value that GetCharacter reads in ownerId as no
// owner.
int32_t ViewIdOf(const AdvancedWalkerController& walker)
{
    const Corvid::Network::CorvidNetworkView* view = Corvid::Network::CorvidNetworkView::Get(walker);
    return view != nullptr ? view->ViewID() : 0;
}
} // namespace

void StickyTransmitter::Fields(Engine::FieldVisitor& f)
{
    ItemTransmitterBase::Fields(f);
    f.Field("sticky", sticky);
    f.Field("radius", radius);
    f.Field("throwDelta", throwDelta);
    f.Field("throwSum", throwSum);
}

void StickyTransmitter::OnUsed()
{
    if (isServer())
        StartRoutine(kThrowRoutine, Throw());
}

// Counts turns, not puddles: a turn without an owner spawns nothing but still takes its time. With
// throwSum 3 and throwDelta 0.5, puddles come at 0, 0.5 and 1 s, and the transmitter destroys
// itself at 1.5 s.
Engine::Routine StickyTransmitter::Throw()
{
    for (int32_t i = 0;; ++i)
    {
        const Corvid::Network::ViewStateScope scope(corvidView());
        if (i >= throwSum)
        {
            Corvid::Network::CorvidNetwork::Destroy(GetSceneObject());
            co_return;
        }
        AdvancedWalkerController* walker = OwnerWalker();
        if (walker != nullptr && OwnerPlayer)
        {
            const float yaw = Engine::Random::Range(0.0f, 360.0f);
            Engine::SceneObject* spawned = GearFactory::Instance()->Generate(
                sticky, SpawnPosition(), Engine::Quaternion::Euler(0.0f, yaw, 0.0f));
            Sticky* puddle = spawned != nullptr ? spawned->GetComponent<Sticky>() : nullptr;
            if (puddle != nullptr)
            {
                // Until this is set the puddle catches nobody, because GetCharacter turns everyone
                // away while ownerId is 0.
                puddle->SetOwnerId(OwnerPlayer->ViewID());
                puddle->radius = radius;
                GameSoundPlayer::Play(SoundType::Sticky, walker->GetTransform());
            }
            else if (spawned != nullptr)
            {
                // An object without a Sticky would get no owner, so it is taken off the network
                // again at once.
                Corvid::Network::CorvidNetwork::Destroy(spawned);
            }
        }
        co_await Engine::WaitForSeconds{throwDelta};
    }
}

void StickyTransmitter::ShowItemController(AdvancedWalkerController& owner)
{
    ThrownItems::ShowAtSpawn(*this, owner);
}

Sticky::Sticky()
{
    ItemType = static_cast<int32_t>(GearItemType::Sticky);
}

void Sticky::Fields(Engine::FieldVisitor& f)
{
    ItemObjectBase::Fields(f);
    f.Field("effectTime", effectTime);
    f.Field("slowDown", slowDown);
    f.Field("maxSpeed", maxSpeed);
    f.Field("jumpHeight", jumpHeight);
    f.Field("animationSpeed", animationSpeed);
}

int32_t Sticky::StuckCount(int32_t viewId)
{
    // Looked up with find, as indexing would add an entry of 0 for each id asked about.
    const auto& counts = Counts().counts;
    auto it = counts.find(viewId);
    return it != counts.end() ? it->second : 0;
}

void Sticky::ClearStuckCounts()
{
    Counts().counts.clear();
}

void Sticky::InitGearServer()
{
    ItemObjectBase::InitGearServer();
    // effectTime is how long the puddle lies there, not how long a victim is slowed. Whoever is
    // still in it at the end is released by OnDestroyed, which also cancels this call if the
    // puddle goes earlier.
    Invoke("EffectTimeOut", effectTime,
           [this]
           {
               const Corvid::Network::ViewStateScope scope(corvidView());
               Corvid::Network::CorvidNetwork::Destroy(GetSceneObject());
           });
    ItemType = static_cast<int32_t>(GearItemType::Sticky);
}

void Sticky::InitGearClient()
{
    ItemType = static_cast<int32_t>(GearItemType::Sticky);
    ItemObjectBase::InitGearClient();
    if (!PR_root)
        return;
    // One look variant stays.
    std::vector<Engine::SceneObject*> variants;
    for (EffectPause* look : PR_root->GetComponentsInChildren<EffectPause>(true))
    {
        // The root is left out: if it were a variant and not chosen, switching it off would hide
        // the chosen look below it.
        if (look->GetSceneObject() != PR_root.Get())
            variants.push_back(look->GetSceneObject());
    }
    if (variants.empty())
        return;
    // Works as an index because the upper bound is left out: three variants give 0, 1 or 2. The
    // choice isn't sent anywhere, so two phones may show different looks.
    const int32_t chosen = Engine::Random::Range(0, static_cast<int32_t>(variants.size()));
    for (size_t i = 0; i < variants.size(); ++i)
        variants[i]->SetActive(static_cast<int32_t>(i) == chosen);
}

void Sticky::UpdateGearOrientation(float)
{
    if (isSetRotation || !PY_root)
        return;
    Engine::Transform* root = PY_root->GetTransform();
    std::array<Engine::Collider*, 4> found{};
    const int n =
        Engine::Physics::OverlapSphereNonAlloc(root->Position(), kSurfaceReach, found, kSurfaceMask);
    // Leaves isSetRotation false, so the next update tries again until a surface is in reach.
    if (n <= 0 || found[0] == nullptr)
        return;
    // Points from the nearest surface point to the root: 0.1 above flat ground it is (0, 0.1, 0),
    // and the puddle stays level. If the root lies on that point the vector is zero and can't be
    // normalized, so the rotation is kept.
    const Engine::Vector3 normal = root->Position() - found[0]->ClosestPoint(root->Position());
    if (normal.SqrMagnitude() > 0.0f)
        root->SetRotation(Engine::Quaternion::FromToRotation(Engine::Vector3::Up(), normal.Normalized()) *
                          root->Rotation());
    isSetRotation = true;
}

void Sticky::UpdateGearPresentation(float)
{
    FollowPhysicsRoot();
}

AdvancedWalkerController* Sticky::GetCharacter(Engine::SceneObject& object)
{
    AdvancedWalkerController* walker = GearCommon::PlayerWalker(object);
    if (walker == nullptr || ownerId == 0)
        return nullptr;
    if (selfProtecting && ViewIdOf(*walker) == ownerId)
        return nullptr;
    return walker;
}

bool Sticky::IsHitTarget(PlayerBase& victim)
{
    const AdvancedWalkerController* walker = victim.GetComponent<AdvancedWalkerController>();
    return ItemObjectBase::IsHitTarget(victim) && walker != nullptr && !walker->IsInvincible();
}

void Sticky::ApplyHit(PlayerBase& victim, int32_t)
{
    AdvancedWalkerController* walker = victim.GetComponent<AdvancedWalkerController>();
    if (walker == nullptr || walker->IsInvincible())
        return;
    const int32_t viewId = ViewIdOf(*walker);
    // A repeated touch by the same puddle must not raise the count, as this puddle will give back
    // only one.
    for (const Stuck& stuck : hitPlayers)
    {
        if (stuck.viewId == viewId)
            return;
    }
    // Recorded even if another puddle already slows the character, since Release needs the entry
    // to lower the count again.
    hitPlayers.push_back({viewId, walker});
    // Only the first puddle applies the scales. With two overlapping puddles the count goes 1, 2;
    // leaving one brings it to 1 and changes nothing, and leaving the other brings it to 0 and
    // takes the scales off.
    if (++Counts().counts[viewId] != 1)
        return;
    if (PlayerItemBehaviour* slot = walker->GetComponent<PlayerItemBehaviour>())
        slot->DestroyStickyBuff();
    walker->resetSpeed();
    walker->ApplySpeedUpScale(slowDown);
    walker->ApplyMovementScale(maxSpeed);
    walker->ApplyJumpMovementScale(jumpHeight);
    walker->ApplyAnimationSpeedScale(animationSpeed);
}

void Sticky::Release(const Stuck& stuck)
{
    auto& counts = Counts().counts;
    auto it = counts.find(stuck.viewId);
    // The counts may have been cleared by a scene load or ClearStuckCounts while this puddle still
    // had its list; then there is nothing to give back.
    if (it == counts.end())
        return;
    if (--it->second > 0)
        return;
    counts.erase(it);
    // The character may be gone by now; its count has already been erased, so no stale entry stays
    // behind.
    AdvancedWalkerController* walker = stuck.walker.Get();
    if (walker == nullptr)
        return;
    walker->RevokeSpeedUpScale(slowDown);
    walker->RevokeMovementScale(maxSpeed);
    walker->RevokeJumpMovementScale(jumpHeight);
    walker->RevokeAnimationSpeedScale(animationSpeed);
    AddTriggerPlayer(walker->GetComponent<PlayerBase>());
}

void Sticky::Clean(AdvancedWalkerController& walker)
{
    auto it = std::find_if(hitPlayers.begin(), hitPlayers.end(),
                           [&](const Stuck& stuck) { return stuck.walker.Get() == &walker; });
    if (it == hitPlayers.end())
        return;
    // Copied first, because erasing makes the iterator invalid and Release still needs the entry.
    const Stuck stuck = *it;
    hitPlayers.erase(it);
    Release(stuck);
}

void Sticky::SelfExit(Engine::SceneObject& characterObject)
{
    AdvancedWalkerController* walker = characterObject.GetComponent<AdvancedWalkerController>();
    // An invincible character isn't released here; its entry stays until a later exit or the end
    // of the puddle.
    if (walker != nullptr && !walker->IsInvincible())
        Clean(*walker);
}

void Sticky::OnPlayerExitServer(PlayerBase& player)
{
    // A command-driven human is released by the server that stuck it (bots by their exit hook).
    AdvancedWalkerController* walker = player.GetComponent<AdvancedWalkerController>();
    if (walker != nullptr && GearCommon::IsCommandEnabled(*walker) && !walker->IsInvincible())
        Clean(*walker);
}

void Sticky::CharacterExit()
{
    if (!isServer())
        return;
    const Corvid::Network::ViewStateScope scope(corvidView());
    Corvid::Network::CorvidNetwork::Destroy(GetSceneObject());
}

void Sticky::OnDestroyed()
{
    CancelInvoke();
    // The list is moved out before the loop, so Release works while this puddle already holds
    // nobody. The clear makes sure of that, since a moved-from vector has no promised content.
    const std::vector<Stuck> left = std::move(hitPlayers);
    hitPlayers.clear();
    for (const Stuck& stuck : left)
        Release(stuck);
    ItemObjectBase::OnDestroyed();
}

} // namespace Wobbly
