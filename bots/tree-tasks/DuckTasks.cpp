/*
 * Gives a bot's behaviour tree the steps for herding a duck to its team's gate. One task stores
 * the gate in a shared variable, another picks a duck by its distance to that gate, and a third
 * turns both positions into a point to run to; the others attack, check arrival, drop the duck or
 * roam. The tasks do not call each other but pass results through the tree's shared variables, so
 * the gate must be stored before a free duck or a pursuit point can be found. Clearing the duck
 * variable is how a duck is given up.
 */
#include "bots/tree-tasks/DuckTasks.h"

#include "bots/Duck_AI.h"
#include "bots/inputs/NpcCharacterInputDuck.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/behaviour/TaskRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "gear/modes/party/DuckGate.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerWrapper.h"

#include <algorithm>

namespace Wobbly
{

using Engine::TaskStatus;
using Engine::Vector3;

namespace
{

// Gate volumes are triggers, so with this setting an overlap meets a gate through its solid child
// colliders and not through the volume itself.
constexpr Engine::QueryTriggerInteraction kSolidOnly = Engine::QueryTriggerInteraction::Ignore;

// Looks at the tag of the collider's own object and not of its parents, so each walkable collider
// has to carry the tag itself. A null collider counts as not walkable.
bool OnPath(const Engine::Collider* collider)
{
    return collider != nullptr && collider->GetSceneObject()->CompareTag(kPathTag);
}

} // namespace

// Tree data names tasks by these strings, so a renamed string breaks the trees that use it. A new
// task needs a line here and an entry in kDuckTreeTaskNames.
void RegisterDuckTreeTasks()
{
    using Engine::TaskRegistry;
    TaskRegistry::Register<AIFindDucksDoor>("AIFindDucksDoor");
    TaskRegistry::Register<AIFindDucks>("AIFindDucks");
    TaskRegistry::Register<AIPursueDucks>("AIPursueDucks");
    TaskRegistry::Register<AIPursueDucksing>("AIPursueDucksing");
    TaskRegistry::Register<AIMoveDucksAttack>("AIMoveDucksAttack");
    TaskRegistry::Register<AIChangeDucks>("AIChangeDucks");
    TaskRegistry::Register<CheckArrival23>("CheckArrival23");
    TaskRegistry::Register<RandomTarget23>("RandomTarget23");
}

// Group 0 is a real group, hence the test against zero and not for a positive number. Without a
// group or a player record the result is -1, which becomes 0 once the callers add one.
int32_t DuckTeamOf(const PlayerBase& character)
{
    // In a relax battle nobody has a battle team; the level's team index is what the gates count by.
    if (character.GetGroupId() >= 0)
        return character.GetGroupId();
    const std::shared_ptr<PlayerWrapper>& record = character.PlayerWrap();
    return record ? record->BattleTeamId() : -1;
}

// Accepts null so that callers can pass a shared transform's content straight in; a null result
// means either no duck or an object without duck input.
NpcCharacterInputDuck* DuckInputOf(const Engine::Transform* duck)
{
    return duck != nullptr ? duck->GetSceneObject()->GetComponent<NpcCharacterInputDuck>() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// AIFindDucksDoor

void AIFindDucksDoor::OwnFields(Engine::FieldVisitor& f)
{
    // The string is the key under which a tree's data sets this value; without it the default from
    // the header stays.
    f.Field("Radius", Radius);
}

// Writes the team and view id before the first search, so both are filled in even when no gate is
// found.
void AIFindDucksDoor::Begin()
{
    _DuckDoorList.clear();
    _DuckDoorList.reserve(8);
    if (PlayerBase* own = OwnCharacter())
    {
        // Gates count teams from one: group 0 looks for teamId 1. A character without any team
        // gets -1 + 1 = 0.
        TeamId = DuckTeamOf(*own) + 1;
        PlayerViewId = own->ViewId();
    }
}

TaskStatus AIFindDucksDoor::Tick()
{
    // A gate once found is kept, and the wide search is not repeated while the variable holds it.
    if (DuckDoorTransform.Value())
        return TaskStatus::Success;
    // The array bounds the search: at most kColliders colliders come back, and only the first
    // `found` entries belong to this call.
    const int found = Engine::Physics::OverlapSphereNonAlloc(OwnPosition(), Radius, _results,
                                                             Engine::Physics::kAllLayers, kSolidOnly);
    for (int i = 0; i < found; ++i)
    {
        // A gate's solid parts sit below its (trigger) volume.
        DuckGate* gate = _results[static_cast<size_t>(i)]->GetSceneObject()->GetComponentInParent<DuckGate>();
        if (gate == nullptr)
            continue;
        Engine::Transform* at = gate->GetTransform();
        // Several solid parts of one gate lead to the same transform, which is listed once.
        if (std::find(_DuckDoorList.begin(), _DuckDoorList.end(), at) == _DuckDoorList.end())
            _DuckDoorList.push_back(at);
    }
    if (_DuckDoorList.empty())
        return TaskStatus::Failure;
    for (Engine::Transform* at : _DuckDoorList)
    {
        // The list keeps transforms, so the gate component is fetched again for its team. The
        // first gate with the right team ends the search.
        const DuckGate* gate = at->GetSceneObject()->GetComponent<DuckGate>();
        if (gate != nullptr && gate->teamId == TeamId.Value())
        {
            DuckDoorTransform = Engine::TransformRef(at);
            return TaskStatus::Success;
        }
    }
    return TaskStatus::Failure;
}

// ---------------------------------------------------------------------------------------------
// AIFindDucks

void AIFindDucks::OwnFields(Engine::FieldVisitor& f)
{
    f.Field("Layer", Layer);
    f.Field("Radius", Radius);
}

TaskStatus AIFindDucks::Tick()
{
    // Each update starts from the ducks seen now, so that ducks gone or far away are not kept.
    _DuckList.clear();
    // Layer limits which colliders can fill the 50 places, so a narrow mask keeps scenery from
    // taking them up.
    const int found =
        Engine::Physics::OverlapSphereNonAlloc(OwnPosition(), Radius, _results, Layer, kSolidOnly);
    if (found <= 0)
        return TaskStatus::Failure;
    for (int i = 0; i < found; ++i)
    {
        // The collider may sit on a child of the duck, so the input is looked for upwards; the
        // duplicate test below then keeps a duck with several colliders from being listed twice.
        auto* duck =
            _results[static_cast<size_t>(i)]->GetSceneObject()->GetComponentInParent<NpcCharacterInputDuck>();
        if (duck == nullptr)
            continue;
        Engine::Transform* at = duck->GetTransform();
        if (std::find(_DuckList.begin(), _DuckList.end(), at) == _DuckList.end())
            _DuckList.push_back(at);
    }
    if (_DuckList.empty())
        return TaskStatus::Failure;

    // May be null here. That matters only once a free duck turns up, because the random choice
    // among chased ducks needs no gate.
    const Engine::Transform* gate = DuckDoorTransform.Value().Get();
    Engine::Transform* nearest = nullptr;
    float best = 0.0f;
    for (Engine::Transform* at : _DuckList)
    {
        const NpcCharacterInputDuck* duck = DuckInputOf(at);
        // Free means that the duck is not driven by several players and that no first chaser is
        // recorded, -1 standing for none.
        if (duck == nullptr || duck->ControlledByMultiPlayer() || duck->firstControlledPlayerViewId != -1)
            continue;
        if (gate == nullptr)
            return TaskStatus::Failure;
        // Measured from the gate and not from the bot: with ducks 5 and 8 from the gate the first
        // is chosen, even if the bot stands beside the second.
        const float distance = Vector3::Distance(at->Position(), gate->Position());
        // Of equally near ducks the last one wins.
        if (nearest == nullptr || distance <= best)
        {
            nearest = at;
            best = distance;
        }
    }
    if (nearest != nullptr)
    {
        DuckTransform = Engine::TransformRef(nearest);
        return TaskStatus::Success;
    }
    // No free duck: any but the last, unless the last is the only one.
    const int index = Engine::Random::Range(0, static_cast<int>(_DuckList.size()) - 1);
    DuckTransform = Engine::TransformRef(_DuckList[static_cast<size_t>(index)]);
    return TaskStatus::Success;
}

// ---------------------------------------------------------------------------------------------
// AIPursueDucks, AIPursueDucksing

TaskStatus AIPursueDucks::Tick()
{
    // A plain guard for the tree: it succeeds while a duck is chosen and changes nothing.
    return DuckTransform.Value() ? TaskStatus::Success : TaskStatus::Failure;
}

// Draws a new point at each call and writes TargetPos only when the point passes both checks, so a
// failure leaves the earlier target in place.
TaskStatus AIPursueDucksing::Tick()
{
    const Engine::Transform* duck = DuckTransform.Value().Get();
    const Engine::Transform* gate = DuckDoorTransform.Value().Get();
    NpcCharacterInput* input = OwnInput();
    if (duck == nullptr || gate == nullptr || input == nullptr)
        return TaskStatus::Failure;
    const Vector3 duckAt = duck->Position();
    const float degrees = Engine::Random::Range(-kAngle, kAngle);
    // The vector runs from gate to duck and is turned by up to ten degrees either way. With the
    // gate at z 25 and the duck at z 10 it is (0, 0, -15) before the turn, which puts the aim at z
    // 8 to 9.
    const Vector3 away = Engine::Quaternion::AngleAxis(degrees, Vector3::Up()) * (duckAt - gate->Position());
    const float distance = Engine::Random::Range(kNear, kFar);
    const Vector3 aim = duckAt + away.Normalized() * distance;
    const int found = Engine::Physics::OverlapSphereNonAlloc(aim, kGroundProbe, _results,
                                                             Engine::Physics::kAllLayers, kSolidOnly);
    // One walkable collider near the point is enough here, whereas RandomTarget23 refuses a point
    // if any collider found is not walkable.
    bool ground = false;
    for (int i = 0; i < found && !ground; ++i)
        ground = OnPath(_results[static_cast<size_t>(i)]);
    if (!ground || !input->CanArrive(aim, kReachSearchRadius, kReachSearchRadius, false))
        return TaskStatus::Failure;
    TargetPos = aim;
    return TaskStatus::Success;
}

// ---------------------------------------------------------------------------------------------
// AIMoveDucksAttack, AIChangeDucks

void AIMoveDucksAttack::OwnFields(Engine::FieldVisitor& f)
{
    f.Field("AttackDistance", AttackDistance);
    f.Field("Layer", Layer);
}

TaskStatus AIMoveDucksAttack::Tick()
{
    // A bot that is not driving a duck has nothing to defend, and success lets the tree go on.
    if (!MovingDuck.Value())
        return TaskStatus::Success;
    NpcCharacterInput* input = OwnInput();
    if (input == nullptr)
        return TaskStatus::Failure;
    const PlayerBase* self = OwnCharacter();
    const int found =
        Engine::Physics::OverlapSphereNonAlloc(OwnPosition(), AttackDistance, _results, Layer, kSolidOnly);
    for (int i = 0; i < found; ++i)
    {
        PlayerBase* other =
            _results[static_cast<size_t>(i)]->GetSceneObject()->GetComponentInParent<PlayerBase>();
        // The search also meets the bot itself and ducks, which are characters too. Ducks must be
        // left out before the team test, since one without a team would pass for an opponent.
        if (other == nullptr || other == self || dynamic_cast<Duck_AI*>(other) != nullptr)
            continue;
        // An opponent: not of the bot's own gate.
        if (DuckTeamOf(*other) + 1 != TeamID.Value())
            input->AttackStart();
    }
    return TaskStatus::Success;
}

void AIChangeDucks::OwnFields(Engine::FieldVisitor& f)
{
    f.Field("LostDistance", LostDistance);
}

TaskStatus AIChangeDucks::Tick()
{
    const Engine::Transform* duck = DuckTransform.Value().Get();
    // Exactly LostDistance still keeps the duck. The task reports success whether or not it
    // dropped the duck, so a later task must look at DuckTransform to know.
    if (MovingDuck.Value() && duck != nullptr &&
        Vector3::Distance(duck->Position(), OwnPosition()) > LostDistance)
        DuckTransform = Engine::TransformRef();
    return TaskStatus::Success;
}

// ---------------------------------------------------------------------------------------------
// CheckArrival23

void CheckArrival23::OwnFields(Engine::FieldVisitor& f)
{
    f.Field("checkDistance", checkDistance);
}

void CheckArrival23::Begin()
{
    // Set once as the task begins, so that the arrival checks in Tick work with this task's
    // distance.
    if (NpcCharacterInput* input = OwnInput())
        input->SetCheckDistance(checkDistance);
}

TaskStatus CheckArrival23::Tick()
{
    const Engine::Transform* duck = DuckTransform.Value().Get();
    NpcCharacterInput* input = OwnInput();
    // Without a duck there is nothing to wait for, so the check ends as if the bot had arrived
    // instead of running on.
    if (duck == nullptr || input == nullptr)
        return TaskStatus::Success;
    // Pressed by several and first taken by somebody else: the bot lets it go.
    if (const NpcCharacterInputDuck* duckInput = DuckInputOf(duck);
        duckInput != nullptr && duckInput->ControlledByMultiPlayer() &&
        duckInput->firstControlledPlayerViewId != -1 &&
        duckInput->firstControlledPlayerViewId != PlayerViewID.Value())
    {
        DuckTransform = Engine::TransformRef();
        return TaskStatus::Success;
    }
    // A zero vector is read as no target yet; the bot's own position is put in before arrival is
    // tested.
    if (input->target == Vector3::Zero())
        input->ResetTarget(OwnPosition(), false);
    return input->CheckingArrival(IgnoreYAxis.Value()) ? TaskStatus::Success : TaskStatus::Running;
}

// ---------------------------------------------------------------------------------------------
// RandomTarget23

void RandomTarget23::OwnFields(Engine::FieldVisitor& f)
{
    f.Field("HideLayerMask", HideLayerMask);
}

// Tries one random point per call and fails if it does not suit, leaving RandomPos as it was;
// another try needs another call.
TaskStatus RandomTarget23::Tick()
{
    NpcCharacterInput* input = OwnInput();
    const Engine::Transform* own = OwnTransform();
    if (input == nullptr || own == nullptr)
        return TaskStatus::Failure;
    const Vector3 from = own->Position();
    const float degrees = Engine::Random::Range(0.0f, 360.0f);
    const Vector3 way = Engine::Quaternion::AngleAxis(degrees, Vector3::Up()) * own->Forward();
    const float distance = Engine::Random::Range(kNear, kFar);
    const Vector3 aim = from + way.Normalized() * distance;
    if (!input->CanArrive(aim, kReachSearchRadius, kReachSearchRadius, false))
        return TaskStatus::Failure;
    const int found = Engine::Physics::OverlapSphereNonAlloc(aim, kGroundProbe, _results,
                                                             Engine::Physics::kAllLayers, kSolidOnly);
    // Every solid collider within the probe must be walkable, so a point close to a wall or
    // another object is refused. An empty probe passes.
    for (int i = 0; i < found; ++i)
    {
        if (!OnPath(_results[static_cast<size_t>(i)]))
            return TaskStatus::Failure;
    }
    // The point must be in view of the bot.
    const Vector3 eye = aim + Vector3::Up();
    // Both ends are raised by one, so the ray runs level over flat ground. From a bot at the
    // origin to an aim of (3, 0, 4) it starts at (3, 1, 4) and is 5 long, stopping at the bot so
    // that nothing behind it counts.
    const Vector3 toOwn = from + Vector3::Up() - eye;
    if (Engine::Physics::Raycast(eye, toOwn.Normalized(), toOwn.Magnitude(), HideLayerMask, kSolidOnly))
        return TaskStatus::Failure;
    RandomPos = aim;
    return TaskStatus::Success;
}

} // namespace Wobbly
