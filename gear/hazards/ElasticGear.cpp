/*
 * Changes a walker's velocity, movement or speed factors while it touches a piece of gear. The
 * contact and trigger hooks do the work. The bouncing classes fetch the contact through
 * FindRecord, while the volumes take the walker straight from the character object. What has to
 * last between hooks is kept per gear: bounce times and factors, the segment flag, carried peels
 * and slowed walkers. Whatever an enter hook or a subscription sets up is undone by the matching
 * exit or by OnDestroyed, so the two sides have to stay in step.
 */
#include "gear/hazards/ElasticGear.h"

#include "gear/hazards/CarriedItems.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "framework/audio/GameSoundPlayer.h"
#include "gear/core/GearCommon.h"
#include "gear/core/MoveBehaviour.h"
#include "gear/hazards/HazardLog.h"
#include "gear/hazards/StatusGearLinks.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{

namespace
{
constexpr int32_t kRagdollLayer = 12;
} // namespace

AdvancedWalkerController* ElasticCharacter(Engine::SceneObject& object)
{
    // The tag is tested first, so a ragdoll body without the player tag is refused before its
    // layer is looked at.
    if (object.GetTag() != GearCommon::kPlayerTag)
        return nullptr;
    AdvancedWalkerController* walker = object.GetComponent<AdvancedWalkerController>();
    if (walker == nullptr && object.GetLayer() == kRagdollLayer)
    {
        // A ragdoll limb carries no walker itself. The way to it leads up to the top of the limb's
        // hierarchy, then across through the ragdoll's targetRoot to the object that has the
        // walker.
        Engine::Transform* top = object.GetTransform()->GetRoot();
        const Engine::RagdollMaster* ragdoll = top->GetSceneObject()->GetComponent<Engine::RagdollMaster>();
        if (ragdoll != nullptr && ragdoll->targetRoot.Get() != nullptr)
            walker = ragdoll->targetRoot->GetSceneObject()->GetComponent<AdvancedWalkerController>();
    }
    // A missing walker and an invincible one give the same null, so callers need a single test.
    if (walker == nullptr || walker->IsInvincible())
        return nullptr;
    return walker;
}

// ---------------- ElasticBehaviour ----------------

ElasticBehaviour::ElasticBehaviour()
{
    useAnimatorSyncRigid = false;
}

AdvancedWalkerController* ElasticBehaviour::GetCharacter(Engine::SceneObject& object)
{
    return ElasticCharacter(object);
}

bool ElasticBehaviour::IsReadyToTrigger(float)
{
    return true;
}

void ElasticBehaviour::SelfEnter(Engine::SceneObject& characterObject)
{
    // The record may be absent or hold no collision, and contacts[0] is read below, so at least
    // one contact is required.
    PlayerInfo* record = FindRecord(characterObject);
    if (record == nullptr || !record->collision || record->collision->contactCount < 1)
        return;
    AdvancedWalkerController* walker = record->awc.Get();
    if (walker == nullptr)
        return;
    // The contact normal is negated to get the push: a normal of (0, 0, 1) with power 8 gives (0,
    // 0, -8). Normalizing makes power alone decide the speed gained.
    const Engine::Vector3 n = (-record->collision->contacts[0].normal).Normalized();
    walker->addVelocityChangeIgnoreMass(n * power);
    HazardLog::ActedOnce(told, "ElasticBehaviour", *this, "bounced", characterObject);
    GameSoundPlayer::Play(SoundType::Collide, GetTransform()->Position());
}

void ElasticBehaviour::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("power", power);
}

// ---------------- _ElasticBehaviour ----------------

AdvancedWalkerController* _ElasticBehaviour::GetCharacter(Engine::SceneObject& object)
{
    // The hook may be unset, so it is tested before it is called. An object it accepts gets no
    // walker here and therefore never bounces.
    if (_CorvidGearBase::IsDuckNpc != nullptr && _CorvidGearBase::IsDuckNpc(object))
        return nullptr;
    return ElasticCharacter(object);
}

bool _ElasticBehaviour::IsReadyToTrigger(float)
{
    return true;
}

// Bounces come from stay reports. The first report of a walker throws it, and later ones do so
// only after a pause longer than kDebounceTime.
void _ElasticBehaviour::SelfStay(Engine::SceneObject& characterObject)
{
    PlayerInfo* record = FindRecord(characterObject);
    if (record == nullptr || !record->collision || record->collision->contactCount < 1)
        return;
    AdvancedWalkerController* walker = record->awc.Get();
    if (walker == nullptr)
        return;
    const float now = Engine::Time::TimeSinceStart();
    // The entry outlives the contact, which is how a tumbling walker's reduced factor reaches its
    // next bounce.
    const int32_t key = walker->GetInstanceId();
    auto it = lastTriggerTime.find(key);
    if (it != lastTriggerTime.end())
    {
        // The old time is read before it is overwritten, and it is overwritten even when the
        // bounce is refused. Reports 0.02 s apart therefore keep pushing the next bounce back,
        // while a pause of 0.16 s lets it through.
        const float previous = it->second.first;
        it->second.first = now;
        // Pressed against the surface: one bounce, then another only after a gap in the reports.
        if (now - previous <= kDebounceTime)
            return;
    }
    else
    {
        // A walker seen for the first time skips the time test and starts at factor 1, so its
        // first bounce has full strength.
        it = lastTriggerTime.emplace(key, std::make_pair(now, 1.0f)).first;
    }
    const GearContact::Point& point = record->collision->contacts[0];
    const Engine::Vector3 d = -point.normal;
    if (!LateralElasticity)
    {
        // Drops pushes that are nearly at right angles to the gear's forward axis. At 76 degrees
        // the difference from 90 is 14, below 15, so nothing happens; at 70 it is 20 and the
        // walker bounces. The report time is already stored by now, so a dropped contact counts
        // for the debounce too.
        const float angle = Engine::Vector3::Angle(d, GetTransform()->Forward());
        if (std::abs(angle - 90.0f) < kLateralHalfAngle)
            return;
    }
    // A reference into the map entry, so the changes below are kept for the next bounce.
    float& factor = it->second.second;
    HazardLog::ActedOnce(told, "_ElasticBehaviour", *this, "bounced", characterObject);
    if (walker->isPlayerOutOfControl)
    {
        walker->addVelocityChangeIgnoreMass(d * power * factor);
        // Reduced after use, so successive tumbling bounces have 1, 0.8, 0.64 and 0.512 of the
        // power.
        factor *= kTumbleLoss;
    }
    else
    {
        walker->addVelocityChangeIgnoreMass(d * power);
        // A bounce taken in control restores the full factor for the next tumble.
        factor = 1.0f;
    }
    GameSoundPlayer::Play(SoundType::Collide, point.point);
}

void _ElasticBehaviour::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("power", power);
    f.Field("LateralElasticity", LateralElasticity);
}

// ---------------- ElasticArea ----------------

void ElasticArea::OnBegin()
{
    _CorvidGearBase::OnBegin();
    StartRoutine(WaitForBorder());
}

// The border's mover may not be there when the gear begins, so this asks once a frame until it
// gets one, subscribes a single time and ends.
Engine::Routine ElasticArea::WaitForBorder()
{
    while (true)
    {
        IBorderMover* borders = IBorderMover::Current();
        if (MoveBehaviour* mover = borders != nullptr ? borders->BorderMover(*GetSceneObject()) : nullptr)
        {
            moveBehaviour = mover;
            subscription =
                mover->onStartMove.Add([this](int32_t index) { MoveBehaviour_onStartMove(index); });
            co_return;
        }
        co_await Engine::NextFrame();
    }
}

// The handler captures this gear, so it has to be removed before the gear goes. If the mover is
// already gone, the reference is null and there is nothing to remove.
void ElasticArea::OnDestroyed()
{
    if (MoveBehaviour* mover = moveBehaviour.Get())
        mover->onStartMove.Remove(subscription);
    moveBehaviour = nullptr;
    _CorvidGearBase::OnDestroyed();
}

void ElasticArea::MoveBehaviour_onStartMove(int32_t pointIndex)
{
    // Decided anew at each segment start: with startElasticIndex 1, segment 0 leaves it off, 1
    // turns it on and 2 turns it off again.
    startElastic = pointIndex == startElasticIndex;
}

void ElasticArea::SelfStay(Engine::SceneObject& characterObject)
{
    if (!startElastic)
        return;
    if (AdvancedWalkerController* walker = characterObject.GetComponent<AdvancedWalkerController>())
    {
        // Added on each stay report, so the speed builds up for as long as the walker stays
        // inside. dir is not normalized, so its length scales power.
        walker->addVelocityChangeIgnoreMass(dir * power);
        HazardLog::ActedOnce(told, "ElasticArea", *this, "launched", characterObject);
    }
}

// Stops the walker only if it leaves during the launching segment; at other times it keeps its
// speed.
void ElasticArea::SelfExit(Engine::SceneObject& characterObject)
{
    if (!startElastic)
        return;
    if (AdvancedWalkerController* walker = characterObject.GetComponent<AdvancedWalkerController>())
    {
        walker->StopAni();
        walker->SetVelocity(Engine::Vector3::Zero());
    }
}

void ElasticArea::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("startElasticIndex", startElasticIndex);
    f.Field("dir", dir);
    f.Field("power", power);
}

// ---------------- FountainGear ----------------

Engine::Vector3 FountainGear::Outward(Engine::Vector3 point) const
{
    Engine::Vector3 h = point - GetTransform()->Position();
    // Height is dropped before normalizing, so it can't weaken the push: an offset of (2, 5, 0)
    // gives (1, 0, 0).
    h.y = 0.0f;
    return h.Normalized();
}

void FountainGear::SelfStay(Engine::SceneObject& characterObject)
{
    if (!canTrigger)
        return;
    if (AdvancedWalkerController* walker = characterObject.GetComponent<AdvancedWalkerController>())
    {
        // The fixed step turns force into units per second: force 2 with a 0.02 s step moves the
        // walker 0.04 per report.
        walker->addMovement(Outward(characterObject.GetTransform()->Position()) * force *
                            Engine::Time::FixedDeltaTime());
        HazardLog::ActedOnce(told, "FountainGear", *this, "pushes", characterObject);
    }
}

// The per-step movement ends on leaving, so the walker gets one outward velocity of size force on
// top of what it has.
void FountainGear::SelfExit(Engine::SceneObject& characterObject)
{
    if (!canTrigger)
        return;
    if (AdvancedWalkerController* walker = characterObject.GetComponent<AdvancedWalkerController>())
        walker->SetVelocity(walker->GetVelocity() +
                            Outward(characterObject.GetTransform()->Position()) * force);
}

void FountainGear::OtherEnter(Engine::SceneObject& object)
{
    ICarriedItems* items = ICarriedItems::Current();
    if (!canTrigger || items == nullptr)
        return;
    Engine::SceneObject* peel = items->FindBananaPeel(object);
    if (peel == nullptr)
        return;
    // Several colliders can lead to the same peel, so a listed one is not added or attached again.
    const bool riding =
        std::any_of(bananaPeels.begin(), bananaPeels.end(),
                    [peel](const Engine::Ref<Engine::SceneObject>& e) { return e.Get() == peel; });
    if (riding)
        return;
    bananaPeels.emplace_back(peel);
    Engine::SceneObject* root = PY_root.Get() != nullptr ? PY_root.Get() : GetSceneObject();
    peel->GetTransform()->SetParent(root->GetTransform(), true);
}

void FountainGear::OtherExit(Engine::SceneObject& object)
{
    ICarriedItems* items = ICarriedItems::Current();
    if (!canTrigger || items == nullptr)
        return;
    Engine::SceneObject* peel = items->FindBananaPeel(object);
    if (peel == nullptr)
        return;
    const auto it =
        std::find_if(bananaPeels.begin(), bananaPeels.end(),
                     [peel](const Engine::Ref<Engine::SceneObject>& e) { return e.Get() == peel; });
    // A peel this fountain did not attach keeps whatever parent it has.
    if (it == bananaPeels.end())
        return;
    bananaPeels.erase(it);
    peel->GetTransform()->SetParent(nullptr, true);
}

void FountainGear::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("force", force);
    f.Field("canTrigger", canTrigger);
}

// ---------------- SpeedBump ----------------

bool SpeedBump::IsReadyToTrigger(float)
{
    return true;
}

// Applies the factors once per walker, however many of its colliders enter. The list entry is what
// entitles EffectEnd to revoke them.
void SpeedBump::SelfEnter(Engine::SceneObject& characterObject)
{
    AdvancedWalkerController* walker = characterObject.GetComponent<AdvancedWalkerController>();
    if (walker == nullptr)
        return;
    const bool listed =
        std::any_of(effectPlayers.begin(), effectPlayers.end(),
                    [walker](const Engine::Ref<AdvancedWalkerController>& e) { return e.Get() == walker; });
    if (listed)
        return;
    effectPlayers.emplace_back(walker);
    HazardLog::ActedOnce(told, "SpeedBump", *this, "slows", characterObject);
    // EffectEnd revokes with the current slowDown and jumpSlowDown, so these must not change while
    // a walker is listed.
    walker->ApplyAnimationSpeedScale(slowDown);
    walker->ApplyMovementScale(slowDown);
    walker->ApplyJumpMovementScale(jumpSlowDown);
}

void SpeedBump::SelfExit(Engine::SceneObject& characterObject)
{
    if (AdvancedWalkerController* walker = characterObject.GetComponent<AdvancedWalkerController>())
        EffectEnd(walker);
}

// Reached from both exit and destruction. The entry is erased along with the factors, so a second
// call for the same walker does nothing.
void SpeedBump::EffectEnd(AdvancedWalkerController* walker)
{
    if (walker == nullptr)
        return;
    const auto it =
        std::find_if(effectPlayers.begin(), effectPlayers.end(),
                     [walker](const Engine::Ref<AdvancedWalkerController>& e) { return e.Get() == walker; });
    // Only a walker this bump slowed gets factors revoked.
    if (it == effectPlayers.end())
        return;
    effectPlayers.erase(it);
    walker->RevokeAnimationSpeedScale(slowDown);
    walker->RevokeMovementScale(slowDown);
    walker->RevokeJumpMovementScale(jumpSlowDown);
}

void SpeedBump::OnDestroyed()
{
    // EffectEnd erases from effectPlayers, which would invalidate a loop running over that list,
    // so the loop runs over a copy.
    const std::vector<Engine::Ref<AdvancedWalkerController>> slowed = effectPlayers;
    for (const Engine::Ref<AdvancedWalkerController>& entry : slowed)
        EffectEnd(entry.Get());
    // Walkers that no longer exist come back as null and are skipped by EffectEnd, so their
    // entries are dropped here.
    effectPlayers.clear();
    CorvidGearBase::OnDestroyed();
}

void SpeedBump::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("slowDown", slowDown);
    f.Field("jumpSlowDown", jumpSlowDown);
}

// ---------------- AcceleratorBox ----------------

void AcceleratorBox::AddForceToChar(PlayerInfo& record, float)
{
    if (AdvancedWalkerController* walker = record.awc.Get())
    {
        // The delta time is left out of the product because an acceleration is already a rate per
        // second.
        walker->addAccelerationIgnoreMass(accDir * accelerator);
        if (Engine::SceneObject* character = record.character.Get())
            HazardLog::ActedOnce(told, "AcceleratorBox", *this, "boosts", *character);
    }
}

void AcceleratorBox::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("accDir", accDir);
    f.Field("accelerator", accelerator);
}

} // namespace Wobbly
