#pragma once
// Tree tasks of the bomb arena and similar tile levels: they see bombs, power-up boxes, enemies and
// breakable walls around the bot, find a safe reachable tile away from the bombs, place a bomb, pick a
// random reachable spot, and cast rays. Server only; results go to the tree's variables.
//
// A bomb threatens a point when both stand on the same tile, the point is nearer than the bomb's power
// plus one, and nothing on "Floor" or "Default" lies between them 2 units above the ground.
#include "bots/tree-tasks/BotTask.h"
#include "engine/physics/RaycastHit.h"
#include "net/objects/commands/RateLimitedLog.h"

#include <array>
#include <cfloat>
#include <cstdint>
#include <vector>

namespace Engine
{
class Collider;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class UnLtdBomb;

// The bomb a collider, transform or object belongs to (on itself or a parent).
UnLtdBomb* BombOf(Engine::SceneObject* object);

// Seconds left to the bomb's blast; 0 once it went off.
float BombLeftTime(UnLtdBomb& bomb);

class CanSeeItems final : public BotCondition
{
public:
    enum class ItemType : int32_t
    {
        Bomb = 1,
        Skill = 2,
        Enemy = 4,
        BrokenWall = 8,
    };
    static constexpr size_t kColliders = 100;

    ItemType itemType = ItemType::Bomb;
    int32_t Layer = -1;
    Engine::SharedFloat distance{this, "distance", 10.0f};
    Engine::SharedTransformList BombList{this, "BombList"};
    Engine::SharedVector3 Newtarget{this, "Newtarget"};
    float min = FLT_MAX;
    std::vector<Engine::Vector3> posList;

protected:
    void Begin() override;
    Engine::TaskStatus Tick() override;
    void OwnFields(Engine::FieldVisitor& f) override;

private:
    std::array<Engine::Collider*, kColliders> _colliders{};
};

class CanSeeItems4Target final : public BotCondition
{
public:
    int32_t Layer = -1;
    Engine::SharedFloat distance{this, "distance", 10.0f};
    Engine::SharedTransformList BombList{this, "BombList"};
    Engine::SharedVector3 targetPosition{this, "targetPosition"};

protected:
    void Begin() override;
    Engine::TaskStatus Tick() override;
    void OwnFields(Engine::FieldVisitor& f) override;

private:
    std::array<Engine::Collider*, CanSeeItems::kColliders> _colliders{};
};

class CanSeeBomb final : public BotAction
{
public:
    // Set by whoever places the tree's bot; references cannot be authored in a tree asset.
    std::vector<Engine::Ref<Engine::Transform>> targets;
    float fieldOfViewAngle = 90.0f;
    float viewDistance = 7.0f;

protected:
    Engine::TaskStatus Tick() override;
    void OwnFields(Engine::FieldVisitor& f) override;

private:
    Corvid::Network::RateLimitedLog distanceLog;
};

class GetSafePosition final : public BotAction
{
public:
    Engine::SharedTransformList BombPositionsList{this, "BombPositionsList"};
    Engine::SharedVector3 targetPosition{this, "targetPosition"};
    std::vector<Engine::Transform*> Dangerfloors;
    std::vector<Engine::Transform*> safefloors;
    std::vector<Engine::Vector3> candiditatePositions;

protected:
    void Begin() override;
    Engine::TaskStatus Tick() override;

private:
    void Clear();
};

class ReallyBombed final : public BotCondition
{
public:
    static constexpr float kRayLength = 9.0f;
    static constexpr size_t kHitsPerRay = 16;

    Engine::SharedTransform MyBomb{this, "MyBomb"};

protected:
    Engine::TaskStatus Tick() override;

private:
    std::array<Engine::RaycastHit, kHitsPerRay> _hits{};
};

class IsCurrBombExplode final : public BotCondition
{
public:
    Engine::SharedTransform BombTransform{this, "BombTransform"};
    float _timer = 0.0f;
    float liveTIme = 0.0f;

protected:
    void Begin() override;
    Engine::TaskStatus Tick() override;

private:
    Engine::Ref<UnLtdBomb> _bomb;
};

class Wait4Bombed final : public BotCondition
{
public:
    Engine::SharedTransform MyBomb{this, "MyBomb"};

protected:
    Engine::TaskStatus Tick() override;
};

class PutBomb final : public BotAction
{
protected:
    Engine::TaskStatus Tick() override;
};

class RandomTarget final : public BotAction
{
public:
    static constexpr int kReach = 5;
    static constexpr size_t kOffsets = (2 * kReach + 1) * (2 * kReach + 1);

    RandomTarget();

    Engine::SharedVector3 RandomPos{this, "RandomPos"};
    std::array<Engine::Vector3, kOffsets> dirs{};
    std::vector<Engine::Vector3> posList;

protected:
    Engine::TaskStatus Tick() override;
};

class CanArriveNearby final : public BotCondition
{
public:
    Engine::SharedVector3 Item{this, "Item"};
    Engine::SharedVector3 target{this, "target"};
    Engine::SharedBool IsNearby{this, "IsNearby"};
    // World forward, back, left and right, tried in this order.
    static constexpr std::array<Engine::Vector3, 4> dir = {Engine::Vector3::Forward(),
                                                           Engine::Vector3::Back(), Engine::Vector3::Left(),
                                                           Engine::Vector3::Right()};

protected:
    void Begin() override;
    Engine::TaskStatus Tick() override;
};

class RayCastFromSelf final : public BotAction
{
public:
    Engine::SharedVector3 direction{this, "direction"};
    Engine::SharedFloat distance{this, "distance"};
    int32_t layer = Engine::Physics::kDefaultRaycastLayers;
    Engine::RaycastHit hitInfo;

protected:
    Engine::TaskStatus Tick() override;
    void OwnFields(Engine::FieldVisitor& f) override;
};

// Whether the queries of this tree hit trigger volumes. Only this tree's tasks follow it; the physics
// setting of the process stays as it is.
class QueriesHitTriggers final : public BotAction
{
public:
    Engine::SharedBool HitTriggers{this, "HitTriggers"};

protected:
    Engine::TaskStatus Tick() override;
};

} // namespace Wobbly
