// The bomb arena's bots on a battle server: 59 bots run the level tree "Level_31" (content/bots/trees) on
// a 13 x 13 arena of 4-unit "FLOORLEVEL" tiles with pillars on the odd tiles and breakable walls on a
// fifth of the others, the navigation mesh baked from the floor and the walls. Every bot drops a bomb
// (power 1 to 3) on its tile every 3 s, staggered over the 3 s, which stays 3 s; the trees see the bombs,
// flee to safe reachable tiles, walk to props and walls and wander. The level's start delay (10 s without
// a human near) is played out before measuring 60 s of game time at 60 frames a second.
//
// Per frame the bench times the trees (ticked by the bench: every second frame, alternate bots on
// alternate frames, as the bot set-up has them), the bot inputs' steering and the rest of the frame
// (walkers, physics, engine), and counts the tasks' tile look-ups and reachability tests, the physics
// queries and the allocations made inside the trees.
//
//     CORVID_SOURCE_DIR=. build/release/bench/bot_tree_bench
#include <benchmark/benchmark.h>

// The counting operator new ends in malloc and its delete in free; GCC cannot see that they pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include "bench/AllocationCounter.h"
#include "bench/Series.h"

#include "bots/BotComponents.h"
#include "bots/inputs/NpcCharacterInput.h"
#include "bots/navigation/BotSchedule.h"
#include "bots/tree-tasks/BotTask.h"
#include "engine/assets/AssetStore.h"
#include "engine/behaviour/BehaviourTree.h"
#include "engine/behaviour/BehaviourTreeAsset.h"
#include "engine/loop/Runtime.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "framework/loading/ResourceLoader.h"
#include "gear/core/GearComponents.h"
#include "items/ItemComponents.h"
#include "items/ItemTriggerArea.h"
#include "items/UnLtdBomb.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "player/character/AvatarStandIns.h"
#include "player/character/CharacterComponents.h"
#include "player/character/Player_AI.h"
#include "player/respawn/ItemSlotAndRespawnComponents.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/Mover.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Engine;
using Clock = std::chrono::steady_clock;

constexpr int kBots = 59;
constexpr int kHalf = 6; // tiles from -6 to 6 on both axes
constexpr float kTile = 4.0f;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kStartFrames = 11 * 60;
constexpr int kFrames = 60 * 60;
constexpr float kBombPeriod = 3.0f;
constexpr float kBombLife = 3.0f;

double Micros(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

using Bench::Series;

void Tile(Vector3 at)
{
    SceneObject* tile = SceneObject::Create("Ground_FLOORLEVEL");
    tile->SetLayer(PhysicsLayers::NameToLayer("Floor"));
    tile->GetTransform()->SetPosition(at);
    auto* box = tile->AddComponent<BoxCollider>();
    box->SetSize({kTile, 1.0f, kTile});
    box->SetCenter({0.0f, -0.5f, 0.0f});
}

// A wall block as the arena's walls are built: the marker two levels above the collider.
void Wall(NavMeshSource& source, Vector3 at, bool breakable)
{
    SceneObject* wall = SceneObject::Create(breakable ? "BrokenWall" : "Wall");
    wall->GetTransform()->SetPosition(at);
    wall->AddComponent<Wobbly::WallType>()->wallType =
        breakable ? Wobbly::WallType::WallTypeEnum::BrokenWall : Wobbly::WallType::WallTypeEnum::Wall;
    SceneObject* model = SceneObject::Create("Model");
    model->GetTransform()->SetParent(wall->GetTransform(), false);
    SceneObject* body = SceneObject::Create("Body");
    body->GetTransform()->SetParent(model->GetTransform(), false);
    auto* box = body->AddComponent<BoxCollider>();
    box->SetSize({kTile * 0.9f, 2.0f, kTile * 0.9f});
    box->SetCenter({0.0f, 1.0f, 0.0f});
    source.AddBox(at + Vector3(0.0f, 1.0f, 0.0f), {kTile * 0.45f, 1.0f, kTile * 0.45f});
}

struct Bomb
{
    SceneObject* object = nullptr;
    float expires = 0.0f;
};

SceneObject* PlaceBomb(Vector3 at, int32_t power)
{
    SceneObject* object = SceneObject::Create("UnLtdBomb");
    object->GetTransform()->SetPosition(at);
    auto* bomb = object->AddComponent<Wobbly::UnLtdBomb>();
    bomb->_power = power;
    bomb->liveTime = 1000.0f; // the bench removes it
    SceneObject* body = SceneObject::Create("PY_root");
    body->SetLayer(PhysicsLayers::NameToLayer("Item"));
    body->GetTransform()->SetParent(object->GetTransform(), false);
    auto* sphere = body->AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);
    sphere->SetCenter({0.0f, 0.5f, 0.0f});
    return object;
}

struct ArenaBot
{
    SceneObject* object = nullptr;
    Wobbly::NpcCharacterInput* input = nullptr;
    BehaviourTree* tree = nullptr;
    float bombTimer = 0.0f;
};

ArenaBot MakeBot(int32_t nr, Vector3 at, const std::shared_ptr<const BehaviourTreeAsset>& asset)
{
    ArenaBot b;
    b.object = SceneObject::Create("Player_AI2");
    b.object->SetTag("Player");
    b.object->SetLayer(PhysicsLayers::NameToLayer("Player"));
    b.object->GetTransform()->SetPosition(at);
    b.object->AddComponent<Rigidbody>()->SetUseGravity(false);
    b.object->AddComponent<CapsuleCollider>();
    b.object->AddComponent<Wobbly::Mover>();
    auto* character = b.object->AddComponent<Wobbly::Player_AI>();
    character->AINr = nr;
    b.input = b.object->AddComponent<Wobbly::NpcCharacterInput>();
    auto* walker = b.object->AddComponent<Wobbly::AdvancedWalkerController>();
    character->controller = walker;
    walker->SetInput(b.input);
    walker->setToAI(true);
    b.tree = b.object->AddComponent<BehaviourTree>();
    b.tree->SetEnabled(false);
    b.tree->SetExternalBehaviour(asset);
    b.tree->restartWhenComplete = true;
    b.tree->tickInterval = Wobbly::BotSchedule::kTreeTickInterval;
    b.tree->tickPhase = Wobbly::BotSchedule::TreePhase(nr);
    b.tree->SetEnabled(true);
    b.bombTimer = kBombPeriod * static_cast<float>(nr) / static_cast<float>(kBots);
    return b;
}

float Snap(float v)
{
    return std::round(v / kTile) * kTile;
}

void BM_BombArenaTrees(benchmark::State& state)
{
    Log::SetEchoToStderr(false);
    const char* root = std::getenv("CORVID_SOURCE_DIR");
    for (auto _ : state)
    {
        Runtime::Reset();
        Corvid::Network::CorvidNetwork::ResetProcessState();
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = Wobbly::RuntimeType::server;
        PhysicsLayers::LoadFile(PhysicsLayers::kDefaultPath);
        auto world = std::make_unique<PhysicsWorld>();
        Wobbly::RegisterGearComponents();
        Wobbly::RegisterItemSlotAndRespawnComponents();
        Wobbly::Testing::RegisterCharacterTestComponents();
        Wobbly::RegisterBotComponents();
        Wobbly::RegisterItemComponents();
        AssetStore content(std::string(root != nullptr ? root : ".") + "/content");
        FrameWork::ResourceLoader::SetAssetStore(&content);
        FrameWork::ResourceLoader::ResetCatalog();
        const std::shared_ptr<const BehaviourTreeAsset> asset =
            BehaviourTreeAsset::Load(content, FrameWork::ResourceLoader::Resolve("Level_31"));
        if (asset == nullptr)
        {
            state.SkipWithError("Level_31 did not load (set CORVID_SOURCE_DIR)");
            return;
        }

        // The arena: tiles, pillars on the odd tiles, breakable walls on a fifth of the rest.
        Random::SetSeed(5);
        NavMeshSource source;
        const float extent = kTile * (static_cast<float>(kHalf) + 0.5f);
        source.AddBox({0.0f, -0.5f, 0.0f}, {extent, 0.5f, extent});
        std::vector<Vector3> open;
        for (int i = -kHalf; i <= kHalf; ++i)
        {
            for (int j = -kHalf; j <= kHalf; ++j)
            {
                const Vector3 at(kTile * static_cast<float>(j), 0.0f, kTile * static_cast<float>(i));
                Tile(at);
                if ((i & 1) != 0 && (j & 1) != 0)
                    Wall(source, at, false);
                else if (Random::Range(0, 5) == 0)
                    Wall(source, at, true);
                else
                    open.push_back(at);
            }
        }
        NavMesh mesh;
        mesh.Build(source);
        NavMesh::SetActive(&mesh);

        std::vector<ArenaBot> bots;
        for (int i = 0; i < kBots; ++i)
            bots.push_back(MakeBot(i, open[static_cast<size_t>(i) * open.size() / kBots], asset));
        Runtime::Get().Frame(kFrame);
        for (ArenaBot& b : bots)
        {
            // From here the bench runs the trees and inputs itself, to time them.
            b.input->SetEnabled(false);
            b.tree->SetEnabled(false);
            b.tree->EnableBehaviour();
        }

        std::vector<Bomb> bombs;
        Series engineFrame, trees, steering, tiles, reaches, allocations, casts;
        int64_t bombsPlaced = 0;
        int64_t routed = 0;
        float now = 0.0f;
        for (int frame = 0; frame < kStartFrames + kFrames; ++frame)
        {
            const bool measured = frame >= kStartFrames;
            now += kFrame;
            const auto f0 = Clock::now();
            Runtime::Get().Frame(kFrame);
            const auto f1 = Clock::now();
            for (ArenaBot& b : bots)
                b.input->OnFrame();
            const auto f2 = Clock::now();
            const int64_t tilesBefore = Wobbly::BotTask::tileProbes;
            const int64_t reachesBefore = Wobbly::BotTask::reachabilityProbes;
            const size_t allocationsBefore = Bench::Allocations();
            const uint64_t castsBefore = world->CastCount();
            for (ArenaBot& b : bots)
                b.tree->OnFrame();
            const uint64_t treeCasts = world->CastCount() - castsBefore;
            const auto f3 = Clock::now();
            const size_t treeAllocations = Bench::Allocations() - allocationsBefore;

            // Bombs: each bot drops one on its tile every 3 s; each stays 3 s.
            for (ArenaBot& b : bots)
            {
                b.bombTimer += kFrame;
                if (b.bombTimer < kBombPeriod)
                    continue;
                b.bombTimer -= kBombPeriod;
                const Vector3 p = b.object->GetTransform()->Position();
                bombs.push_back(
                    {PlaceBomb({Snap(p.x), 0.0f, Snap(p.z)}, 1 + static_cast<int32_t>(bombsPlaced % 3)),
                     now + kBombLife});
                ++bombsPlaced;
            }
            for (Bomb& bomb : bombs)
            {
                if (bomb.object != nullptr && bomb.expires <= now)
                {
                    Object::Destroy(bomb.object);
                    bomb.object = nullptr;
                }
            }
            std::erase_if(bombs, [](const Bomb& bomb) { return bomb.object == nullptr; });
            if (!measured)
                continue;
            for (const ArenaBot& b : bots)
                routed += b.input->GetNpcState() == Wobbly::NpcState::FindPath && b.input->HasPath() ? 1 : 0;
            engineFrame.Add(Micros(f1 - f0));
            steering.Add(Micros(f2 - f1));
            trees.Add(Micros(f3 - f2));
            tiles.Add(static_cast<double>(Wobbly::BotTask::tileProbes - tilesBefore));
            reaches.Add(static_cast<double>(Wobbly::BotTask::reachabilityProbes - reachesBefore));
            allocations.Add(static_cast<double>(treeAllocations));
            casts.Add(static_cast<double>(treeCasts));
        }
        const auto report = [&state](const char* name, const Series& s)
        {
            state.counters[std::string(name) + "_mean"] = s.Mean();
            state.counters[std::string(name) + "_p99"] = s.Percentile(0.99);
            state.counters[std::string(name) + "_max"] = s.Max();
        };
        report("trees_us", trees);
        report("steer_us", steering);
        report("engine_us", engineFrame);
        report("tile_probes", tiles);
        report("reach_probes", reaches);
        report("tree_allocs", allocations);
        report("tree_queries", casts);
        state.counters["bombs_per_s"] =
            static_cast<double>(bombsPlaced) / ((kStartFrames + kFrames) * kFrame);
        state.counters["routed_bots_mean"] = static_cast<double>(routed) / kFrames;
        state.counters["regions"] = mesh.RegionCount();
        bots.clear();
        NavMesh::SetActive(nullptr);
        Runtime::Reset();
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        world.reset();
    }
}
BENCHMARK(BM_BombArenaTrees)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
