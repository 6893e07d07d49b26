/*
 * Hands out the children of a group as respawn points and reacts when a character crosses the
 * group's volume. The random picker asks IsFree about each draw and reserves the point it takes,
 * and a routine later lifts the reservation. The round-robin picker neither reads nor sets
 * reservations. A crossing has two separate effects: flags and sound in the process that owns the
 * character, and a log record where an event log is installed.
 */
#include "player/respawn/SavePointGroup.h"

#include "engine/animation/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "player/character/Player.h"
#include "player/respawn/RespawnServices.h"
#include "player/respawn/SavePoint.h"
#include "player/respawn/SavePointGroupWithTeam.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/WalkerHooks.h"

#include <array>

namespace Wobbly
{

SavePointGroup::~SavePointGroup() = default;

void SavePointGroup::Fields(Engine::FieldVisitor& f)
{
    f.Field("flagAnimators", flagAnimators);
    f.Field("index", index);
}

void SavePointGroupWithTeam::Fields(Engine::FieldVisitor& f)
{
    // The base fields go through the visitor as well, so a team group keeps its flags and index.
    SavePointGroup::Fields(f);
    f.Field("savePointGroupTeamNum", savePointGroupTeamNum);
}

void SavePointGroup::OnBegin()
{
    currentPointId = -1;
}

int32_t SavePointGroup::PointCount() const
{
    // Counts all children, including one that carries no SavePoint.
    return GetTransform()->ChildCount();
}

SavePoint* SavePointGroup::GetSavePoint(int32_t id) const
{
    // The range check lets callers pass on the -1 that both pickers return for an empty group;
    // they get null.
    if (id < 0 || id >= PointCount())
        return nullptr;
    Engine::Transform* child = GetTransform()->GetChild(id);
    return child != nullptr ? child->GetSceneObject()->GetComponent<SavePoint>() : nullptr;
}

int32_t SavePointGroup::GetNextPointId()
{
    const int32_t count = PointCount();
    if (count <= 0)
        return -1;
    // With 3 points the ids run 0, 1, 2, 0: after 2, 2 + 1 >= 3 wraps to 0. The start value -1
    // makes the first answer 0.
    currentPointId = currentPointId + 1 >= count ? 0 : currentPointId + 1;
    return currentPointId;
}

bool SavePointGroup::IsFree(int32_t child) const
{
    Engine::Transform* point = GetTransform()->GetChild(child);
    if (point == nullptr)
        return false;
    std::array<Engine::RaycastHit, 1> hit;
    // One hit slot is enough, since only the presence of a character matters. The mask 1 << 8
    // limits the sweep to the character layer.
    const int found = Engine::Physics::SphereCastNonAlloc(
        point->Position(), kFreeRadius, Engine::Vector3::Down(), hit, kFreeDepth, 1 << kCharacterLayer);
    if (found > 0)
        return false;
    const SavePoint* savePoint = point->GetSceneObject()->GetComponent<SavePoint>();
    return savePoint != nullptr && savePoint->isAvailable;
}

int32_t SavePointGroup::GetRandomAvailablePoint()
{
    const int32_t count = PointCount();
    // A group without points cannot hand one out (the level must give it some).
    if (count <= 0)
        return -1;
    const int32_t first = Engine::Random::Range(0, count);
    while (true)
    {
        const int32_t i = Engine::Random::Range(0, count);
        if (IsFree(i))
        {
            SavePoint* point = GetSavePoint(i);
            // IsFree has already required a SavePoint on this child, so the pointer is not null.
            point->isAvailable = false;
            StartRoutine(ResetSavePoint(point));
            return i;
        }
        // With 4 points and first = 2, a taken draw of 1 ends the search because (1 + 1) % 4 is 2;
        // taken draws of 0, 2 or 3 draw again. With a single taken point the search ends at once,
        // since (0 + 1) % 1 is 0.
        if ((i + 1) % count == first)
            return first;
    }
}

// Takes a Ref because the point may be destroyed during the wait; it is then null and nothing is
// done.
Engine::Routine SavePointGroup::ResetSavePoint(Engine::Ref<SavePoint> point)
{
    co_await Engine::WaitForSeconds(kReservationSeconds);
    if (SavePoint* p = point.Get())
        p->isAvailable = true;
}

void SavePointGroup::OnTriggerEnter(Engine::Collider& other)
{
    // Once the flags are up in this process, later crossings end here, before the log part too.
    if (flagTriggered)
        return;
    Engine::SceneObject& entering = *other.GetSceneObject();
    Player* human = entering.GetComponent<Player>();
    if (human != nullptr && human->isClient() && human->hasAuthority())
    {
        for (const Engine::Ref<Engine::Animator>& flag : flagAnimators)
        {
            if (Engine::Animator* animator = flag.Get())
                animator->SetTrigger("Start");
        }
        flagTriggered = true;
        if (IWalkerPresentation* presentation = IWalkerPresentation::Current())
            presentation->PlaySound(static_cast<WalkerSound>(kVictoryStageSound), GetTransform());
    }
    PlayerBase* character = entering.GetComponent<PlayerBase>();
    const IWalkerLevel* level = IWalkerLevel::Current();
    IPlayerEventLog* log = IPlayerEventLog::Current();
    // Bots, and crossings outside Gaming, leave no record.
    if (character == nullptr || level == nullptr || level->State() != GameState::Gaming || log == nullptr ||
        CarriesBotCharacter(entering))
        return;
    // A character without a profile has nothing to be logged under and is skipped.
    if (const auto& record = character->PlayerWrap(); record && record->BasicInfo())
        log->LogSavePoint(*record, index);
}

} // namespace Wobbly
