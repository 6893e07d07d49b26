#pragma once
// The base of the bots' behaviour-tree tasks, with the conventions they share: the bot the tree runs on
// (its position, bot input, character, walker and item slot), the floor tile under a point, whether a
// point is reachable for the bot, and the trigger option of the tree's physics queries.
//
// Floor tiles are objects on the layer "Floor" whose names contain "FLOORLEVEL" (in any case), laid out
// on a 4-unit grid along the world axes; the tile under a point is the one a ray straight down from 6
// units above the point hits first. A point is reachable when the bot's input finds a complete
// navigation route to it (searching 10 units around both ends).
//
// A shared field binds to the tree variable of its own name; a node of the tree asset may name another
// variable for it ("fields": {"BombPositionsList": "BombList"}), so that one task's result feeds the next.
//
// Ticks allocate nothing once the tasks' lists have grown, and log nothing.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/Task.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine
{
class BehaviourTreeRunner;
class Transform;
} // namespace Engine

namespace Wobbly
{

class AdvancedWalkerController;
class CharacterKeyboardInput;
class NpcCharacterInput;
class PlayerBase;
class PlayerItemBehaviour;

// What the tasks of one bot's tree share beyond its variables: the trigger option its queries pass, and
// held jump presses that end after a while whether or not the pressing task runs again. One per bot
// object, added by the first task that needs it; a new tree on the object starts from the defaults.
class BotTreeState : public Engine::Component
{
public:
    // The state of the tree, back to the defaults when it is another tree than the last one asking.
    static BotTreeState* Of(Engine::Task& task);

    // Queries of the tree hit trigger volumes or not; UseGlobal until the tree says.
    Engine::QueryTriggerInteraction triggers = Engine::QueryTriggerInteraction::UseGlobal;

    // Presses and holds jump on the input, released `seconds` of game time after the earliest press
    // still held.
    void HoldJump(CharacterKeyboardInput& input, float seconds);
    bool HoldingJump() const;
    void OnFrame() override;
    // The tree the state belongs to now.
    const Engine::BehaviourTreeRunner* Owner() const { return tree; }

private:
    const Engine::BehaviourTreeRunner* tree = nullptr;
    Engine::Ref<CharacterKeyboardInput> held;
    double releaseAt = 0.0;
};

class BotTask : public Engine::Task
{
public:
    enum class Kind
    {
        Action,
        Condition,
    };

    static constexpr float kGridStep = 4.0f;
    static constexpr float kTileProbeHeight = 6.0f;
    static constexpr float kReachSearchRadius = 10.0f;
    static constexpr std::string_view kTileName = "FLOORLEVEL";

    explicit BotTask(Kind kind) : kind(kind) {}

    bool IsCondition() const override { return kind == Kind::Condition; }
    void OnStart() final;
    Engine::TaskStatus OnUpdate() final
    {
        ownRegionHeld = false;
        return Tick();
    }
    void Fields(Engine::FieldVisitor& f) final;

    // ---------------- conventions ----------------
    // The position of the object the tree runs on (zero without one).
    Engine::Vector3 OwnPosition() const;
    Engine::Transform* OwnTransform() const { return GetTransform(); }
    NpcCharacterInput* OwnInput();
    PlayerBase* OwnCharacter();
    AdvancedWalkerController* OwnWalker();
    PlayerItemBehaviour* OwnItemSlot();
    // The tile under the point, or null.
    Engine::Transform* TileUnder(Engine::Vector3 point) const;
    // The bot's input finds a complete route to the position; false without an input.
    bool IsReachable(Engine::Vector3 position);
    // The tile under the point when there is one and it is reachable, else null.
    Engine::Transform* ReachableTileUnder(Engine::Vector3 point);
    // The trigger option of this tree's queries.
    Engine::QueryTriggerInteraction Triggers();
    BotTreeState* TreeState();

    static int32_t LayerMask(std::string_view name);

    // Tile look-ups and reachability tests made by all tasks so far (read by the benchmarks).
    static inline int64_t tileProbes = 0;
    static inline int64_t reachabilityProbes = 0;
    static bool NameHasTileMark(std::string_view name);

protected:
    virtual void Begin() {}
    virtual Engine::TaskStatus Tick() = 0;
    virtual void OwnFields(Engine::FieldVisitor& f) { (void)f; }

private:
    void BindNamedVariables();

    Kind kind;
    bool boundNamed = false;
    // A shared field and the tree variable the asset named for it.
    std::vector<std::pair<Engine::SharedFieldBase*, std::string>> named;
    Engine::Ref<NpcCharacterInput> input;
    Engine::Ref<PlayerBase> character;
    Engine::Ref<AdvancedWalkerController> walker;
    Engine::Ref<PlayerItemBehaviour> itemSlot;
    Engine::Ref<BotTreeState> treeState;
    // The bot's own navigation region, looked up once per start or update: the bot stays where it is
    // while a task tests many positions.
    bool ownRegionHeld = false;
    int32_t ownRegion = 0;
};

class BotAction : public BotTask
{
public:
    BotAction() : BotTask(Kind::Action) {}
};

class BotCondition : public BotTask
{
public:
    BotCondition() : BotTask(Kind::Condition) {}
};

} // namespace Wobbly
