/*
 * Runs the perception steps of a bot's behaviour tree, which hand results to one another through
 * the tree's shared variables instead of calls. A typical path lists the bombs threatening the
 * bot, probes a grid of tiles round each listed bomb and writes the nearest reachable tile off the
 * bombs' crosses as the target. Both listing tasks share one threat test that goes from cheap to
 * costly: distance, then tile, then a sight ray. Overlap searches include trigger volumes, while
 * rays follow the tree's own trigger option, so that option has to be set before the rays that
 * depend on it.
 */
#include "bots/tree-tasks/PerceptionTasks.h"

#include "bots/inputs/NpcCharacterInput.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "framework/log/Log.h"
#include "items/ItemTriggerArea.h"
#include "items/PropBox.h"
#include "items/UnLtdBomb.h"
#include "player/character/PlayerBase.h"
#include "player/items/PlayerItemBehaviour.h"

#include <algorithm>
#include <span>
#include <string>

namespace Wobbly
{

using Engine::TaskStatus;
using Engine::Vector3;

namespace
{

// The bomb looks 2 units above the ground for walls between it and the bot.
constexpr float kSightHeight = 2.0f;

// Null passes through every step, so calls can be nested: a missing object, transform or parent
// gives null.
Engine::SceneObject* ParentObject(const Engine::SceneObject* object)
{
    const Engine::Transform* t = object != nullptr ? object->GetTransform() : nullptr;
    const Engine::Transform* parent = t != nullptr ? t->GetParent() : nullptr;
    return parent != nullptr ? parent->GetSceneObject() : nullptr;
}

// A bomb's colliders sit on children of the bomb's object.
UnLtdBomb* BombOnParent(const Engine::SceneObject* object)
{
    // Only the direct parent is asked, whereas BombOf also accepts the object itself.
    Engine::SceneObject* parent = ParentObject(object);
    return parent != nullptr ? parent->GetComponent<UnLtdBomb>() : nullptr;
}

Vector3 TilePosition(const Engine::Transform* tile)
{
    // A point over no tile counts as the tile at the origin.
    return tile != nullptr ? tile->Position() : Vector3::Zero();
}

// The tile under the viewpoint, looked up once for all the bombs one look weighs.
struct Viewpoint
{
    Vector3 p;
    // Needed beside the tile, because the origin is a valid result too and cannot stand for "not
    // looked up yet".
    bool known = false;
    Vector3 tile;
    Vector3 Tile(const BotTask& task)
    {
        // The lookup waits for the first bomb that passes the distance test. Callers hand the
        // viewpoint on by reference, so the result serves the later bombs as well.
        if (!known)
        {
            tile = TilePosition(task.TileUnder(p));
            known = true;
        }
        return tile;
    }
};

// Whether the bomb threatens the point (see the header). The cheap distance test goes first.
bool Threatens(BotTask& task, Viewpoint& view, UnLtdBomb& bomb)
{
    const Vector3 p = view.p;
    const Vector3 b = bomb.GetTransform()->Position();
    // The limit itself is outside: a bomb of power 1 threatens at 1.5 but no longer at 2.0.
    if (Vector3::Distance(p, b) >= static_cast<float>(bomb.Power()) + 1.0f)
        return false;
    const Vector3 t1 = view.Tile(task);
    const Vector3 t2 = TilePosition(task.TileUnder(b));
    // Height plays no part. Exact comparison works because two points over one tile read the
    // position of the same transform.
    if (t1.x != t2.x || t1.z != t2.z)
        return false;
    const Vector3 from = p + Vector3::Up() * kSightHeight;
    const Vector3 to = b + Vector3::Up() * kSightHeight;
    const Vector3 way = to - from;
    // A bomb on the very same spot leaves no direction to normalise, so the ray is skipped.
    if (way.SqrMagnitude() <= 0.0f)
        return true;
    // Just these two layers give cover; a collider on "Item" or "Player" does not hide a bomb.
    const int32_t mask = BotTask::LayerMask("Floor") | BotTask::LayerMask("Default");
    return !Engine::Physics::Raycast(from, way.Normalized(), Vector3::Distance(from, b), mask,
                                     task.Triggers());
}

// Appends the bomb's transform when it threatens the point.
void ListThreat(BotTask& task, Viewpoint& view, UnLtdBomb* bomb, Engine::TransformList& list)
{
    // The cheap checks on the bomb come first, since Threatens needs a valid reference.
    if (bomb != nullptr && !bomb->IsDestroyed() && Threatens(task, view, *bomb))
        list.emplace_back(bomb->GetTransform());
}

// Distance is a reach to either side, so the search is square and flat: with 10, a thing at (8, 8)
// on the same height is found although it is 11.3 away. Trigger volumes are found whatever the
// tree's trigger option says. The buffer's size bounds the number of results.
int OverlapAround(Vector3 center, float distance, int32_t layer, std::span<Engine::Collider*> buffer)
{
    return Engine::Physics::OverlapBoxNonAlloc(center, {distance, 0.5f, distance}, buffer,
                                               Engine::Quaternion::Identity(), layer,
                                               Engine::QueryTriggerInteraction::Collide);
}

} // namespace

UnLtdBomb* BombOf(Engine::SceneObject* object)
{
    return object != nullptr ? object->GetComponentInParent<UnLtdBomb>(true) : nullptr;
}

// A bomb with liveTime 3 and tickTime 1.25 has 1.75 left. Before the blast the difference is not
// clamped, so callers should test for "greater than 0" and not for equality with 0.
float BombLeftTime(UnLtdBomb& bomb)
{
    return bomb.Exploded() ? 0.0f : bomb.liveTime - bomb.tickTime;
}

// ---------------------------------------------------------------------------------------------
// CanSeeItems

void CanSeeItems::OwnFields(Engine::FieldVisitor& f)
{
    // These names are the keys that a tree asset uses, so renaming one breaks the assets that set
    // it. The shared fields give their names in their own initialisers and are not repeated here.
    f.Field("itemType", itemType);
    f.Field("Layer", Layer);
}

void CanSeeItems::Begin()
{
    BombList.Value().clear();
    posList.clear();
    // The largest float lets the first distance measured in the run win.
    min = FLT_MAX;
    _colliders.fill(nullptr);
}

// Collects matches by item type, then reports in one of two ways: threatening bombs go to BombList
// and leave Newtarget alone, while the other types fill posList, whose nearest entry goes to
// Newtarget.
TaskStatus CanSeeItems::Tick()
{
    // Each update lists what it sees now; the nearest distance holds for the run.
    Engine::TransformList& bombs = BombList.Value();
    bombs.clear();
    posList.clear();
    const Vector3 own = OwnPosition();
    const int count = OverlapAround(own, distance.Value(), Layer, _colliders);
    // The bot's own collider can lie in the searched box, so its character is kept at hand to be
    // left out of the enemies.
    PlayerBase* self = OwnCharacter();
    Viewpoint view{own, false, {}};
    for (int i = 0; i < count; ++i)
    {
        Engine::SceneObject* object = _colliders[static_cast<size_t>(i)]->GetSceneObject();
        switch (itemType)
        {
        case ItemType::Bomb:
            ListThreat(*this, view, BombOnParent(object), bombs);
            break;
        case ItemType::Skill:
        {
            // The box's template carries its collider on the box's own object.
            Engine::SceneObject* parent = ParentObject(object);
            BombChange* box = parent != nullptr ? parent->GetComponent<BombChange>() : nullptr;
            if (box == nullptr)
                box = object->GetComponent<BombChange>();
            if (box != nullptr)
                posList.push_back(box->GetTransform()->Position());
            break;
        }
        case ItemType::Enemy:
            if (PlayerBase* other = object->GetComponent<PlayerBase>(); other != nullptr && other != self)
                posList.push_back(other->GetTransform()->Position());
            break;
        case ItemType::BrokenWall:
            // The wall's type sits two levels above its collider. The inner call may give null,
            // which the outer one accepts.
            if (Engine::SceneObject* grand = ParentObject(ParentObject(object)))
            {
                const WallType* wall = grand->GetComponent<WallType>();
                if (wall != nullptr && wall->wallType == WallType::WallTypeEnum::BrokenWall)
                    posList.push_back(wall->GetTransform()->Position());
            }
            break;
        }
    }
    // A bomb search never fills posList, so without a threat it falls through to the Failure
    // below.
    if (itemType == ItemType::Bomb && !bombs.empty())
        return TaskStatus::Success;
    if (posList.empty())
        return TaskStatus::Failure;
    for (const Vector3& p : posList)
    {
        const float d = Vector3::Distance(p, own);
        // Being strict, the test keeps the first of two equally near things. An update that finds
        // nothing nearer than an earlier one of the same run still succeeds and leaves Newtarget
        // as it was.
        if (d < min)
        {
            min = d;
            Newtarget = p;
        }
    }
    return TaskStatus::Success;
}

// ---------------------------------------------------------------------------------------------
// CanSeeItems4Target

void CanSeeItems4Target::OwnFields(Engine::FieldVisitor& f)
{
    f.Field("Layer", Layer);
}

void CanSeeItems4Target::Begin()
{
    BombList.Value().clear();
    _colliders.fill(nullptr);
}

// Asks the same question as the bomb search of CanSeeItems, but for the target point and with the
// result turned round: Success means that no bomb threatens the target. On Failure BombList holds
// the bombs that do.
TaskStatus CanSeeItems4Target::Tick()
{
    Engine::TransformList& bombs = BombList.Value();
    bombs.clear();
    const Vector3 at = targetPosition.Value();
    const int count = OverlapAround(at, distance.Value(), Layer, _colliders);
    Viewpoint view{at, false, {}};
    for (int i = 0; i < count; ++i)
        ListThreat(*this, view, BombOnParent(_colliders[static_cast<size_t>(i)]->GetSceneObject()), bombs);
    return bombs.empty() ? TaskStatus::Success : TaskStatus::Failure;
}

// ---------------------------------------------------------------------------------------------
// CanSeeBomb

void CanSeeBomb::OwnFields(Engine::FieldVisitor& f)
{
    f.Field("fieldOfViewAngle", fieldOfViewAngle);
    f.Field("viewDistance", viewDistance);
}

// Succeeds at the first target strictly nearer than viewDistance, so the order of the targets
// decides how many are measured. Entries without a transform are passed over and do not advance
// the log's count.
TaskStatus CanSeeBomb::Tick()
{
    if (targets.empty())
        return TaskStatus::Failure;
    const Vector3 own = OwnPosition();
    for (const Engine::Ref<Engine::Transform>& target : targets)
    {
        const Engine::Transform* t = target.Get();
        if (t == nullptr)
            continue;
        const float d = Vector3::Distance(t->Position(), own);
        // A debugging aid only: the 1st, 2nd, 4th, 8th ... look of this bot is written.
        if (distanceLog.Count())
            Framework::Log::Debug("CanSeeBomb distance {0}", d);
        if (d < viewDistance)
            return TaskStatus::Success;
    }
    return TaskStatus::Failure;
}

// ---------------------------------------------------------------------------------------------
// GetSafePosition

void GetSafePosition::Clear()
{
    // The two floor lists hold plain pointers to tiles they do not own, so they are emptied before
    // each search and not carried into the next one.
    candiditatePositions.clear();
    Dangerfloors.clear();
    safefloors.clear();
}

void GetSafePosition::Begin()
{
    Clear();
}

// Sorts the reachable tiles round every bomb into dangerous and safe ones, strikes out those that
// any bomb endangers, then keeps the current target if it is still a candidate or else takes the
// nearest. A Failure leaves targetPosition untouched.
TaskStatus GetSafePosition::Tick()
{
    Clear();
    const Engine::TransformList& bombs = BombPositionsList.Value();
    if (bombs.empty())
        return TaskStatus::Failure;
    for (const Engine::Ref<Engine::Transform>& ref : bombs)
    {
        Engine::Transform* bombTransform = ref.Get();
        UnLtdBomb* bomb =
            bombTransform != nullptr ? bombTransform->GetSceneObject()->GetComponent<UnLtdBomb>() : nullptr;
        if (bomb == nullptr)
            continue;
        const int32_t power = bomb->Power();
        // At least two tiles each way are probed, so that a weak bomb still offers tiles beyond
        // its cross: power 1 and 2 both give a 5 by 5 grid, power 3 gives 7 by 7.
        const int32_t reach = power < 3 ? 2 : power;
        const Vector3 at = bombTransform->Position();
        // Rows run from back to front and, within a row, from left to right. This order settles
        // ties between equally near candidates later.
        for (int32_t i = -reach; i <= reach; ++i)
        {
            for (int32_t j = -reach; j <= reach; ++j)
            {
                const Vector3 probe = at + Vector3::Forward() * (kGridStep * static_cast<float>(i)) +
                                      Vector3::Right() * (kGridStep * static_cast<float>(j));
                Engine::Transform* tile = ReachableTileUnder(probe);
                if (tile == nullptr)
                    continue;
                // Squares compare sizes without regard to sign: for power 2, (0, -2) gives 4 <= 4
                // and is on the cross, while (1, 1) lies on neither arm.
                const bool onCross = (i == 0 && j * j <= power * power) || (j == 0 && i * i <= power * power);
                (onCross ? Dangerfloors : safefloors).push_back(tile);
            }
        }
    }
    // A tile dangerous for any bomb is no candidate.
    std::erase_if(safefloors,
                  [this](const Engine::Transform* tile) {
                      // This has to wait until all bombs are probed, because a later bomb can
                      // endanger a tile that an earlier one listed as safe.
                      return std::find(Dangerfloors.begin(), Dangerfloors.end(), tile) != Dangerfloors.end();
                  });
    // Every listed tile passed the reachability test above.
    for (const Engine::Transform* tile : safefloors)
        candiditatePositions.push_back(tile->Position());
    if (candiditatePositions.empty())
        return TaskStatus::Failure;
    // An earlier result was copied from a tile's position, so exact equality finds it again.
    // Keeping it stops the bot from switching between safe tiles as it moves.
    const Vector3 current = targetPosition.Value();
    if (std::find(candiditatePositions.begin(), candiditatePositions.end(), current) !=
        candiditatePositions.end())
        return TaskStatus::Success;
    const Vector3 own = OwnPosition();
    // Points into the candidate list, which must not change until the value is copied out below.
    const Vector3* nearest = &candiditatePositions.front();
    float best = Vector3::Distance(*nearest, own);
    for (const Vector3& p : candiditatePositions)
    {
        const float d = Vector3::Distance(p, own);
        if (d < best)
        {
            best = d;
            nearest = &p;
        }
    }
    targetPosition = *nearest;
    return TaskStatus::Success;
}

// ---------------------------------------------------------------------------------------------
// ReallyBombed

TaskStatus ReallyBombed::Tick()
{
    const Engine::Transform* own = OwnTransform();
    if (own == nullptr)
        return TaskStatus::Failure;
    const Vector3 origin = own->Position() + Vector3::Up() * 3.0f;
    // Forward and down in equal parts, a slope of 45 degrees. From 3 units up, a ray comes down to
    // the bot's own height 3 units away; its full length of 9 covers about 6.4 units across.
    const Vector3 slope = (own->Forward() * 3.0f - Vector3::Up() * 3.0f).Normalized();
    const int32_t mask = LayerMask("Item");
    for (int ray = 1; ray <= 6; ++ray)
    {
        // Turns of 60 to 360 degrees make a full circle, and the sixth ray points straight ahead.
        const Vector3 way =
            Engine::Quaternion::AngleAxis(60.0f * static_cast<float>(ray), Vector3::Up()) * slope;
        // The buffer is reused for each ray, so only the first "hits" entries belong to this one.
        const int hits = Engine::Physics::RaycastNonAlloc(origin, way, _hits, kRayLength, mask, Triggers());
        for (int h = 0; h < hits; ++h)
        {
            Engine::Collider* collider = _hits[static_cast<size_t>(h)].collider;
            if (collider != nullptr && BombOf(collider->GetSceneObject()) != nullptr)
            {
                // This is the transform of the collider that was hit, which may be a child of the
                // bomb. Readers have to go through BombOf, as Wait4Bombed does.
                MyBomb = Engine::TransformRef(collider->GetTransform());
                return TaskStatus::Success;
            }
        }
    }
    return TaskStatus::Failure;
}

// ---------------------------------------------------------------------------------------------
// IsCurrBombExplode

void IsCurrBombExplode::Begin()
{
    Engine::Transform* t = BombTransform.Value().Get();
    // The bomb is looked for on the named object itself and not on its parents, so the variable
    // must name the bomb's own transform, as the lists of CanSeeItems do.
    _bomb = t != nullptr ? t->GetSceneObject()->GetComponent<UnLtdBomb>() : nullptr;
    if (UnLtdBomb* bomb = _bomb.Get())
        liveTIme = bomb->liveTime;
}

// Counts frame time up to the bomb's liveTime, giving Failure until then and Success once. Each
// update ends the run, so Begin comes again before the next; _timer is therefore cleared here on
// Success and not in Begin, where the count would never get anywhere.
TaskStatus IsCurrBombExplode::Tick()
{
    if (_bomb.Get() == nullptr)
        return TaskStatus::Failure;
    if (_timer < liveTIme)
    {
        _timer += DeltaTime();
        return TaskStatus::Failure;
    }
    _timer = 0.0f;
    return TaskStatus::Success;
}

// ---------------------------------------------------------------------------------------------
// Wait4Bombed, PutBomb

TaskStatus Wait4Bombed::Tick()
{
    Engine::Transform* t = MyBomb.Value().Get();
    // A bomb that is no longer there has nothing left to wait for, so the tree moves on.
    if (t == nullptr)
        return TaskStatus::Success;
    UnLtdBomb* bomb = BombOf(t->GetSceneObject());
    return bomb != nullptr && BombLeftTime(*bomb) > 0.0f ? TaskStatus::Running : TaskStatus::Success;
}

TaskStatus PutBomb::Tick()
{
    PlayerItemBehaviour* slot = OwnItemSlot();
    return slot != nullptr && slot->NpcUseItem(0.0f) ? TaskStatus::Success : TaskStatus::Failure;
}

// ---------------------------------------------------------------------------------------------
// RandomTarget

RandomTarget::RandomTarget()
{
    // Fills all 121 places, 11 rows of 11, from the back row to the front one. The zero offset is
    // among them, so the bot's own spot can be drawn.
    size_t k = 0;
    for (int i = -kReach; i <= kReach; ++i)
    {
        for (int j = -kReach; j <= kReach; ++j)
            dirs[k++] = Vector3::Forward() * (kGridStep * static_cast<float>(i)) +
                        Vector3::Right() * (kGridStep * static_cast<float>(j));
    }
    posList.reserve(kOffsets);
}

TaskStatus RandomTarget::Tick()
{
    const Vector3 own = OwnPosition();
    // Written first so that the variable holds the bot's own position when nothing is reachable;
    // that case counts as Success too.
    RandomPos = own;
    // Each update draws from what is reachable now.
    posList.clear();
    for (const Vector3& offset : dirs)
    {
        const Vector3 candidate = own + offset;
        if (ReachableTileUnder(candidate) != nullptr)
            posList.push_back(candidate);
    }
    if (posList.empty())
        return TaskStatus::Success;
    // The last entry is drawn only when it is the only one.
    const int index = Engine::Random::Range(0, static_cast<int>(posList.size()) - 1);
    RandomPos = posList[static_cast<size_t>(index)];
    return TaskStatus::Success;
}

// ---------------------------------------------------------------------------------------------
// CanArriveNearby

void CanArriveNearby::Begin()
{
    // The variable outlives the run, so a true from an earlier item would otherwise remain when
    // this item is reachable itself.
    IsNearby = false;
}

TaskStatus CanArriveNearby::Tick()
{
    const Vector3 item = Item.Value();
    if (ReachableTileUnder(item) != nullptr)
    {
        target = item;
        return TaskStatus::Success;
    }
    for (const Vector3& way : dir)
    {
        // The neighbour keeps the item's height and offset within its tile; the target is this
        // point and not the tile's centre.
        const Vector3 p = item + way * kGridStep;
        if (ReachableTileUnder(p) != nullptr)
        {
            target = p;
            IsNearby = true;
            return TaskStatus::Success;
        }
    }
    return TaskStatus::Failure;
}

// ---------------------------------------------------------------------------------------------
// RayCastFromSelf, QueriesHitTriggers

void RayCastFromSelf::OwnFields(Engine::FieldVisitor& f)
{
    f.Field("layer", layer);
}

TaskStatus RayCastFromSelf::Tick()
{
    return Engine::Physics::Raycast(OwnPosition(), direction.Value(), hitInfo, distance.Value(), layer,
                                    Triggers())
               ? TaskStatus::Success
               : TaskStatus::Failure;
}

TaskStatus QueriesHitTriggers::Tick()
{
    // A tree without state has nowhere to keep the option, and the task still succeeds so that a
    // sequence goes on.
    if (BotTreeState* state = TreeState())
        state->triggers = HitTriggers.Value() ? Engine::QueryTriggerInteraction::Collide
                                              : Engine::QueryTriggerInteraction::Ignore;
    return TaskStatus::Success;
}

} // namespace Wobbly
