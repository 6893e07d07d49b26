/*
 * Gives the bots' tree tasks cached access to the bot's components, tile and reachability tests,
 * and state shared across one object's tasks. Fields collects the variable names, the first
 * OnStart binds them, and Begin runs after that on every start. Tile look-ups run from a downward
 * ray through a layer mask and a name test, and optionally on to the route test. The trigger
 * option those rays use comes from BotTreeState, which starts over when the object gets another
 * tree.
 */
#include "bots/tree-tasks/BotTask.h"

#include "bots/inputs/NpcCharacterInput.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/behaviour/BehaviourTreeRunner.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "player/character/PlayerBase.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterKeyboardInput.h"

#include <array>
#include <cctype>

namespace Wobbly
{

using Engine::Vector3;

// ---------------------------------------------------------------------------------------------
// BotTreeState

BotTreeState* BotTreeState::Of(Engine::Task& task)
{
    Engine::SceneObject* object = task.GetSceneObject();
    if (object == nullptr)
        return nullptr;
    BotTreeState* state = object->GetOrAddComponent<BotTreeState>();
    // Only the trigger option is reset; a jump still held stays recorded, so OnFrame releases it
    // at its set time.
    if (state->tree != task.Tree())
    {
        state->tree = task.Tree();
        state->triggers = Engine::QueryTriggerInteraction::UseGlobal;
    }
    return state;
}

// A repeated call for the same input presses again but does not extend the hold: 0.5 seconds asked
// for at time 10 release at 10.5, even if another call comes at 10.3.
void BotTreeState::HoldJump(CharacterKeyboardInput& input, float seconds)
{
    input.JumpStart();
    if (held.Get() == &input)
        return; // the earliest press still held decides the release
    // Only one held input is remembered, so the former one is released now; OnFrame would no
    // longer know about it.
    if (CharacterKeyboardInput* other = held.Get())
        other->JumpEnd();
    held = &input;
    releaseAt = Engine::Time::TimeSinceStartAsDouble() + static_cast<double>(seconds);
}

bool BotTreeState::HoldingJump() const
{
    return held.Get() != nullptr;
}

void BotTreeState::OnFrame()
{
    CharacterKeyboardInput* input = held.Get();
    if (input == nullptr || Engine::Time::TimeSinceStartAsDouble() < releaseAt)
        return;
    input->JumpEnd();
    held = nullptr;
}

// ---------------------------------------------------------------------------------------------
// BotTask

void BotTask::Fields(Engine::FieldVisitor& f)
{
    // A shared field's entry, when the node gives one, is the name of the variable it binds to.
    if (named.empty())
    {
        // The list is built once and holds pointers to the task's own shared fields, paired with
        // names that are empty until an entry gives one.
        named.reserve(SharedFields().size());
        for (Engine::SharedFieldBase* field : SharedFields())
            named.emplace_back(field, std::string());
    }
    for (auto& [field, variable] : named)
        f.Field(field->Name(), variable);
    OwnFields(f);
}

void BotTask::BindNamedVariables()
{
    // Set before the runner is checked, so binding is tried once per task, even when there is no
    // runner. Fields left without a name are not touched here.
    boundNamed = true;
    Engine::BehaviourTreeRunner* runner = Tree();
    if (runner == nullptr)
        return;
    for (auto& [field, variable] : named)
    {
        if (!variable.empty())
            field->Bind(runner->FindVariable(variable));
    }
}

void BotTask::OnStart()
{
    ownRegionHeld = false;
    if (!boundNamed)
        BindNamedVariables();
    Begin();
}

Vector3 BotTask::OwnPosition() const
{
    const Engine::Transform* t = GetTransform();
    return t != nullptr ? t->Position() : Vector3::Zero();
}

namespace
{

// Only a hit is cached: a component added later is still found, and a reference that has gone null
// leads to a new search.
template <class T> T* Own(Engine::Ref<T>& cache, const Engine::Task& task)
{
    if (T* found = cache.Get())
        return found;
    Engine::SceneObject* object = task.GetSceneObject();
    if (object == nullptr)
        return nullptr;
    T* found = object->GetComponent<T>();
    if (found != nullptr)
        cache = found;
    return found;
}

} // namespace

NpcCharacterInput* BotTask::OwnInput()
{
    return Own(input, *this);
}

PlayerBase* BotTask::OwnCharacter()
{
    return Own(character, *this);
}

AdvancedWalkerController* BotTask::OwnWalker()
{
    return Own(walker, *this);
}

PlayerItemBehaviour* BotTask::OwnItemSlot()
{
    return Own(itemSlot, *this);
}

bool BotTask::NameHasTileMark(std::string_view name)
{
    if (name.size() < kTileName.size())
        return false;
    // Tries each start at which the whole mark still fits. "Old_FloorLevel_2" matches at start 4.
    // Only the name is upper-cased, so kTileName itself must stay in capitals.
    for (size_t start = 0; start + kTileName.size() <= name.size(); ++start)
    {
        size_t i = 0;
        // The cast is needed because toupper is undefined for negative char values other than EOF.
        while (i < kTileName.size() &&
               std::toupper(static_cast<unsigned char>(name[start + i])) == kTileName[i])
            ++i;
        if (i == kTileName.size())
            return true;
    }
    return false;
}

int32_t BotTask::LayerMask(std::string_view name)
{
    // The few names the tasks use, remembered with their layer; one comparison confirms an entry
    // (the layer table may be loaded again).
    struct Entry
    {
        std::string name;
        int layer = -1;
    };
    // Slots fill in order of first use and are never freed; once all eight are taken, further
    // names are looked up on every call.
    static std::array<Entry, 8> known{};
    for (Entry& e : known)
    {
        if (e.name.empty())
        {
            e.name.assign(name);
            e.layer = Engine::PhysicsLayers::NameToLayer(name);
            return e.layer >= 0 ? (1 << e.layer) : 0;
        }
        if (e.name != name)
            continue;
        // A name without a layer is asked for again each time, so it starts working once the layer
        // exists. Layer 8 gives the mask 256, no layer gives 0.
        if (e.layer < 0 || Engine::PhysicsLayers::LayerToName(e.layer) != name)
            e.layer = Engine::PhysicsLayers::NameToLayer(name);
        return e.layer >= 0 ? (1 << e.layer) : 0;
    }
    const int layer = Engine::PhysicsLayers::NameToLayer(name);
    return layer >= 0 ? (1 << layer) : 0;
}

BotTreeState* BotTask::TreeState()
{
    BotTreeState* state = treeState.Get();
    // The cached state counts only while it belongs to this task's tree; otherwise Of fetches it
    // and resets it for the new tree.
    if (state != nullptr && state->Owner() == Tree())
        return state;
    state = BotTreeState::Of(*this);
    treeState = state;
    return state;
}

Engine::QueryTriggerInteraction BotTask::Triggers()
{
    const BotTreeState* state = TreeState();
    return state != nullptr ? state->triggers : Engine::QueryTriggerInteraction::UseGlobal;
}

Engine::Transform* BotTask::TileUnder(Vector3 point) const
{
    ++tileProbes;
    const int32_t floorMask = LayerMask("Floor");
    Engine::RaycastHit hit;
    // Starting above the point lets a tile slightly higher than it still be hit: for a point at
    // height 0 the ray starts at 6, so a floor at 0.2 is found.
    const Vector3 from = point + Vector3::Up() * kTileProbeHeight;
    if (!Engine::Physics::Raycast(from, Vector3::Down(), hit, Engine::Mathf::Infinity, floorMask,
                                  const_cast<BotTask*>(this)->Triggers()) ||
        hit.collider == nullptr)
        return nullptr;
    // The first hit on the floor layer decides; if its name lacks the mark, nothing beneath it is
    // tried.
    Engine::SceneObject* object = hit.collider->GetSceneObject();
    return object != nullptr && NameHasTileMark(object->GetName()) ? object->GetTransform() : nullptr;
}

bool BotTask::IsReachable(Vector3 position)
{
    ++reachabilityProbes;
    NpcCharacterInput* own = OwnInput();
    if (own == nullptr)
        return false;
    // The region is fetched on the first test and reused until OnStart or OnUpdate clears the
    // flag, so testing many positions costs one look-up.
    if (!ownRegionHeld)
    {
        ownRegion = own->OwnRegion(kReachSearchRadius);
        ownRegionHeld = true;
    }
    return own->CanArriveFrom(ownRegion, position, kReachSearchRadius);
}

Engine::Transform* BotTask::ReachableTileUnder(Vector3 point)
{
    Engine::Transform* tile = TileUnder(point);
    // The route is tested to the tile's own position, not to the point passed in.
    return tile != nullptr && IsReachable(tile->Position()) ? tile : nullptr;
}

} // namespace Wobbly
