#pragma once
// Tree tasks of the duck level: the bot finds its team's gate, picks a duck (a free one nearest the
// gate), runs to a point just behind the duck on the side away from the gate so that the fleeing duck
// runs toward the gate, attacks opponents near it while it drives a duck, and gives the duck up when it
// runs too far away or another player has taken it over. `RandomTarget23` roams to visible points on
// the walkable ground (colliders tagged "Path"). Queries ignore trigger volumes. Server only.
//
// A bot's team is the level's team index of its character (its group) when it has one, else its battle
// team: the gate of team index i has `teamId` i + 1.
#include "bots/tree-tasks/BotTask.h"
#include "engine/physics/RaycastHit.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine
{
class Collider;
class Transform;
} // namespace Engine

namespace Wobbly
{

class NpcCharacterInputDuck;

inline constexpr std::array<std::string_view, 8> kDuckTreeTaskNames = {
    "AIFindDucksDoor",   "AIFindDucks",   "AIPursueDucks",  "AIPursueDucksing",
    "AIMoveDucksAttack", "AIChangeDucks", "CheckArrival23", "RandomTarget23",
};

void RegisterDuckTreeTasks();

// The team key of a character for the gates: its group when it has one, else its battle team; -1 for
// neither.
int32_t DuckTeamOf(const PlayerBase& character);
// The duck input on the transform's object, or null.
NpcCharacterInputDuck* DuckInputOf(const Engine::Transform* duck);
// The walkable ground's tag.
inline constexpr std::string_view kPathTag = "Path";

class AIFindDucksDoor final : public BotCondition
{
public:
    static constexpr size_t kColliders = 100;
    float Radius = 1000.0f;
    Engine::SharedTransform DuckDoorTransform{this, "DuckDoorTransform"};
    Engine::SharedInt TeamId{this, "TeamId"};
    Engine::SharedInt PlayerViewId{this, "PlayerViewId"};
    std::vector<Engine::Transform*> _DuckDoorList;

protected:
    void Begin() override;
    Engine::TaskStatus Tick() override;
    void OwnFields(Engine::FieldVisitor& f) override;

private:
    std::array<Engine::Collider*, kColliders> _results{};
};

class AIFindDucks final : public BotCondition
{
public:
    static constexpr size_t kColliders = 50;
    int32_t Layer = -1;
    float Radius = 50.0f;
    Engine::SharedTransform DuckTransform{this, "DuckTransform"};
    Engine::SharedTransform DuckDoorTransform{this, "DuckDoorTransform"};
    Engine::SharedInt PlayerViewID{this, "PlayerViewID"};
    std::vector<Engine::Transform*> _DuckList;

    AIFindDucks() { _DuckList.reserve(kColliders); }

protected:
    Engine::TaskStatus Tick() override;
    void OwnFields(Engine::FieldVisitor& f) override;

private:
    std::array<Engine::Collider*, kColliders> _results{};
};

class AIPursueDucks final : public BotCondition
{
public:
    Engine::SharedTransform DuckTransform{this, "DuckTransform"};

protected:
    Engine::TaskStatus Tick() override;
};

class AIPursueDucksing final : public BotAction
{
public:
    static constexpr float kAngle = 10.0f;
    static constexpr float kNear = 1.0f;
    static constexpr float kFar = 2.0f;
    static constexpr float kGroundProbe = 2.0f;
    Engine::SharedTransform DuckTransform{this, "DuckTransform"};
    Engine::SharedTransform DuckDoorTransform{this, "DuckDoorTransform"};
    Engine::SharedVector3 TargetPos{this, "TargetPos"};

protected:
    Engine::TaskStatus Tick() override;

private:
    std::array<Engine::Collider*, 10> _results{};
};

class AIMoveDucksAttack final : public BotAction
{
public:
    float AttackDistance = 3.0f;
    int32_t Layer = -1;
    Engine::SharedBool MovingDuck{this, "MovingDuck"};
    Engine::SharedInt TeamID{this, "TeamID"};

protected:
    Engine::TaskStatus Tick() override;
    void OwnFields(Engine::FieldVisitor& f) override;

private:
    std::array<Engine::Collider*, 10> _results{};
};

class AIChangeDucks final : public BotAction
{
public:
    float LostDistance = 20.0f;
    Engine::SharedTransform DuckTransform{this, "DuckTransform"};
    Engine::SharedBool MovingDuck{this, "MovingDuck"};

protected:
    Engine::TaskStatus Tick() override;
    void OwnFields(Engine::FieldVisitor& f) override;
};

class CheckArrival23 final : public BotCondition
{
public:
    float checkDistance = 3.0f;
    Engine::SharedBool IgnoreYAxis{this, "IgnoreYAxis"};
    Engine::SharedTransform DuckTransform{this, "DuckTransform"};
    Engine::SharedInt PlayerViewID{this, "PlayerViewID"};

protected:
    void Begin() override;
    Engine::TaskStatus Tick() override;
    void OwnFields(Engine::FieldVisitor& f) override;
};

class RandomTarget23 final : public BotAction
{
public:
    static constexpr float kNear = 0.1f;
    static constexpr float kFar = 9.9f;
    static constexpr float kGroundProbe = 2.0f;
    int32_t HideLayerMask = 0;
    Engine::SharedVector3 RandomPos{this, "RandomPos"};

protected:
    Engine::TaskStatus Tick() override;
    void OwnFields(Engine::FieldVisitor& f) override;

private:
    std::array<Engine::Collider*, 10> _results{};
};

} // namespace Wobbly
