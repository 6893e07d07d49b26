#pragma once
// A tile arena for the tree-task tests and the bot benchmark: 4-unit "FLOORLEVEL" tiles on the layer
// "Floor" in a square around the origin, one connected navigation mesh over them, and raised tiles
// that stand on a navigation island of their own (no route leads there). Bombs are objects with a grid
// bomb and a child collider on "Item"; trees are built from a JSON text and run on a bot.
#include "bots/BotTestSupport.h"
#include "bots/tree-tasks/TreeTasks.h"
#include "engine/behaviour/BehaviourTreeAsset.h"
#include "engine/behaviour/BehaviourTreeRunner.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/SphereCollider.h"
#include "items/UnLtdBomb.h"

#include <memory>
#include <string>

namespace Wobbly::Testing
{

struct TileArena
{
    static constexpr float kTile = 4.0f;
    static constexpr float kRaise = 3.0f;

    // Tiles at origin + (4 j, 0, 4 i) for i and j from -half to half; each tile's top is at the origin's y.
    explicit TileArena(int half, Engine::Vector3 origin = {}) : half(half)
    {
        const float extent = kTile * (static_cast<float>(half) + 0.5f);
        source.AddQuad(origin, extent, extent);
        for (int i = -half; i <= half; ++i)
        {
            for (int j = -half; j <= half; ++j)
                Tile(origin +
                     Engine::Vector3(kTile * static_cast<float>(j), 0.0f, kTile * static_cast<float>(i)));
        }
    }

    static Engine::SceneObject* Tile(Engine::Vector3 at)
    {
        Engine::SceneObject* tile = Engine::SceneObject::Create("Ground_FloorLevel");
        tile->SetLayer(Engine::PhysicsLayers::NameToLayer("Floor"));
        tile->GetTransform()->SetPosition(at);
        auto* box = tile->AddComponent<Engine::BoxCollider>();
        box->SetSize({kTile, 1.0f, kTile});
        box->SetCenter({0.0f, -0.5f, 0.0f});
        return tile;
    }

    // A tile 3 units up beside the arena (or over it), on a navigation island of its own.
    Engine::SceneObject* RaisedTile(Engine::Vector3 at)
    {
        const Engine::Vector3 top = at + Engine::Vector3(0.0f, kRaise, 0.0f);
        source.AddQuad(top, kTile * 0.5f, kTile * 0.5f);
        return Tile(top);
    }

    void BuildNavigation()
    {
        mesh.Build(source);
        Engine::NavMesh::SetActive(&mesh);
    }
    ~TileArena() { Engine::NavMesh::SetActive(nullptr); }

    int half;
    Engine::NavMeshSource source;
    Engine::NavMesh mesh;
};

// A grid bomb of the power at a point, with its collider on a child on "Item".
inline UnLtdBomb* PlaceBomb(Engine::Vector3 at, int32_t power, float liveTime = 3.0f)
{
    Engine::SceneObject* object = Engine::SceneObject::Create("UnLtdBomb");
    object->GetTransform()->SetPosition(at);
    auto* bomb = object->AddComponent<UnLtdBomb>();
    bomb->_power = power;
    bomb->liveTime = liveTime;
    Engine::SceneObject* body = Engine::SceneObject::Create("Body");
    body->SetLayer(Engine::PhysicsLayers::NameToLayer("Item"));
    body->GetTransform()->SetParent(object->GetTransform(), false);
    auto* sphere = body->AddComponent<Engine::SphereCollider>();
    sphere->SetRadius(0.5f);
    sphere->SetCenter({0.0f, 0.5f, 0.0f});
    return bomb;
}

// One tree on a bot, built from the JSON text of an asset.
struct BotTree
{
    BotTree(Engine::Component& owner, const std::string& json)
    {
        Engine::LoadErrors errors{"test tree"};
        asset = Engine::BehaviourTreeAsset::Parse(nlohmann::json::parse(json), errors);
        built = asset != nullptr && runner.Build(*asset, &owner);
        runner.restartWhenComplete = true;
        runner.Start();
    }
    Engine::TaskStatus Tick(float dt = 0.1f) { return runner.Tick(dt); }
    template <class T> T Get(std::string_view name)
    {
        const T* v = runner.GetVariable<T>(name);
        return v != nullptr ? *v : T{};
    }
    template <class T> void Set(std::string_view name, T value)
    {
        runner.SetVariable<T>(name, std::move(value));
    }

    std::shared_ptr<const Engine::BehaviourTreeAsset> asset;
    Engine::BehaviourTreeRunner runner;
    bool built = false;
};

class TreeTaskTest : public BotTest
{
protected:
    // Cases of a table each get a place of their own, this far apart.
    static Engine::Vector3 CasePlace(int index)
    {
        return {300.0f * static_cast<float>(index + 1), 0.0f, 0.0f};
    }

    void SetUp() override
    {
        BotTest::SetUp();
        RegisterTreeTasks();
    }
    // A bot whose pivot is at the point (bodies do not move unless frames run).
    static Bot BotAt(Engine::Vector3 at) { return MakeBot(at); }
};

} // namespace Wobbly::Testing
