// The territory level on the battle server: a 50 x 50 grid of 2,500 hexagonal cells, four teams with
// seven base cells each in the corners and 60 characters (15 a team) that all have a trail entry.
// Without a room the server's calls are counted, not sent (the call sink). Reports:
// - one capture whose rectangular trail of about 150 cells encloses about 1,000 cells, with the
//   distance tests of every captured cell against the 45 enemies (none near): time, allocations, the
//   cells taken, and the bytes of the capture's "RpcFloorChangeToOccupy" arguments;
// - one team's border refresh over the captured territory;
// - 60 stepping-rule calls in one server step (every character lays one trail cell).
#include <benchmark/benchmark.h>

// The counting operator new ends in malloc and its delete in free; GCC cannot see that they pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include "bench/AllocationCounter.h"

#include "engine/loop/Runtime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/tween/Tweens.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/modes/territory/FloorManagerLevel25.h"
#include "gear/modes/territory/TerritoryLinks.h"
#include "match/CorvidGameFlowManager.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Player.h"
#include "net/room/wire/Protocol.h"
#include "player/character/Player_AI.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "player/walker/Mover.h"

#include <memory>
#include <vector>

namespace
{
using namespace Engine;
using namespace Wobbly;
using FloorType = FloorPropertyLevel25::FloorType;

constexpr float kFrame = 0.02f;
constexpr int32_t kSide = 50;
constexpr int kCharacters = 60;
constexpr int kTeams = 4;
// The capture's rectangle: columns and rows of its trail, from beside team 0's base.
constexpr int32_t kLoI = 3, kHiI = 39, kLoJ = 3, kHiJ = 35;

// Sent runs within the operation being measured, so it only counts and keeps the latest occupy
// arguments. BM_TerritoryCapture takes them apart after its loop.
class CountingSink : public IFloorCallSink
{
public:
    void Sent(const Component&, std::string_view method, const Corvid::Network::Value& arguments) override
    {
        ++calls;
        if (method == "RpcFloorChangeToOccupy")
            last = arguments;
    }
    uint64_t calls = 0;
    Corvid::Network::Value last;
};

// Supplies the game flow that the territory code asks for, with scoring, settlement and revival
// left empty so that they add nothing to the timings. Play is the one active part: it puts the
// flow into the Gaming state.
class Flow : public CorvidGameFlowManager, public ITerritoryFlow
{
public:
    void SetPlayerGroup(GameMode) override {}
    void SettlementPlayers() override {}
    void Deinit() override {}
    void Play() { SetState(GameState::Gaming); }
    void AddGroupPoint(int32_t, int32_t, int32_t) override {}
    void AddRelatePlayerScore(int32_t, int32_t) override {}
    float PlayerReviveTime() const override { return 3.0f; }
    void SetPlayerCanJump(bool) override {}
    void ShowDeathCountDown() override {}
};

// Hexagons of side 1: columns lie 1.5 apart, rows 1.732 (the square root of 3), and odd columns
// sit half a row lower. Cell (2, 2) is at x 3.0, z 3.464 and cell (3, 2) at x 4.5, z 2.598, which
// puts them 1.732 apart like any two neighbours.
Vector3 Centre(int32_t i, int32_t j)
{
    return {static_cast<float>(i) * 1.5f, 0.0f,
            static_cast<float>(j) * 1.732f - (i % 2 != 0 ? 0.866f : 0.0f)};
}

// Builds the battle by way of process-wide state (runtime, network, current sink, flow instance),
// so only one Level may exist at a time. The raw pointers refer to components on scene objects and
// are not owned here.
struct Level
{
    std::unique_ptr<PhysicsWorld> world;
    std::shared_ptr<Corvid::Network::Player> serverParticipant;
    CountingSink sink;
    PlayerManager* roster = nullptr;
    Flow* flow = nullptr;
    FloorManagerLevel25* manager = nullptr;
    std::vector<PlayerBase*> characters;
    // Source of unique view ids: the floor manager's object takes 2000 and the characters 2001 to
    // 2060.
    int32_t nextView = 2000;

    Level()
    {
        Log::SetEchoToStderr(false);
        // Statics outlive a benchmark run, and the library may call a benchmark function more than
        // once, so what an earlier Level left behind is cleared before anything is created.
        Runtime::Reset();
        Corvid::Network::CorvidNetwork::ResetProcessState();
        GameEventAdapter::Dispose();
        PhysicsLayers::LoadFile(PhysicsLayers::kDefaultPath);
        Tweens::Reset();
        Tweens::Init(false, true, TweenLogBehaviour::ErrorsOnly);
        // The server role and server player are set before the first scene object is created, so
        // that no component starts up without them.
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
        serverParticipant = std::make_shared<Corvid::Network::Player>("server0", 1, true);
        Corvid::Network::NetworkBehaviorAdapter::SetServerPlayer(serverParticipant);
        world = std::make_unique<PhysicsWorld>();
        IFloorCallSink::SetCurrent(&sink);
        roster = SceneObject::Create("Battle")->AddComponent<PlayerManager>();
        flow = SceneObject::Create("LevelFlow")->AddComponent<Flow>();
        CorvidGameFlowManager::instance = flow;
        flow->Play();

        // The corners lie two cells in from the edges, at 2 and 47, so all neighbours of a base
        // centre fall inside the grid. The loop below indexes base with them unchecked.
        const int32_t corners[kTeams][2] = {{2, 2}, {kSide - 3, 2}, {2, kSide - 3}, {kSide - 3, kSide - 3}};
        std::vector<std::vector<int>> base(kSide, std::vector<int>(kSide, -1));
        for (int team = 0; team < kTeams; ++team)
        {
            base[corners[team][0]][corners[team][1]] = team;
            for (const auto& [i, j] : FloorManagerLevel25::IndexNearBy(corners[team][0], corners[team][1]))
                base[i][j] = team;
        }
        SceneObject* root = SceneObject::Create("FloorManager");
        root->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(nextView++);
        std::vector<FloorPropertyLevel25*> cells;
        for (int32_t j = 0; j < kSide; ++j)
            for (int32_t i = 0; i < kSide; ++i)
            {
                SceneObject* object = SceneObject::Create("Cell");
                object->GetTransform()->SetParent(root->GetTransform(), false);
                object->GetTransform()->SetPosition(Centre(i, j));
                auto* cell = object->AddComponent<FloorPropertyLevel25>();
                cell->index = {static_cast<float>(i), static_cast<float>(j)};
                SceneObject* overlay = SceneObject::Create("Overlay");
                overlay->GetTransform()->SetParent(object->GetTransform(), false);
                cell->MeshRenderer = Ref<MeshRenderer>(overlay->AddComponent<MeshRenderer>());
                SceneObject* grid = SceneObject::Create("Grid");
                grid->GetTransform()->SetParent(object->GetTransform(), false);
                cell->gridGO = Ref<SceneObject>(grid);
                // Cells that belong to no base hold -1 in the table and keep their default type
                // and team.
                if (base[i][j] >= 0)
                {
                    cell->floorType = FloorType::Permanent;
                    cell->TeamBelong = base[i][j];
                }
                cells.push_back(cell);
            }
        manager = root->AddComponent<FloorManagerLevel25>();
        manager->floorSize = 1.0f;
        for (int team = 0; team < kTeams; ++team)
        {
            // The shades are 0.2, 0.4, 0.6 and 0.8. Each list receives one colour per team in team
            // order, so a team number is also its index.
            const float shade = 0.2f * static_cast<float>(team + 1);
            manager->permanentColors.emplace_back(shade, 0.0f, 0.0f);
            manager->occupyColors.emplace_back(0.0f, shade, 0.0f);
            manager->tempColors.emplace_back(0.0f, 0.0f, shade);
        }
        // A second pass is needed because the manager is added only after all the cells are in
        // place under its root.
        for (FloorPropertyLevel25* cell : cells)
            cell->floorManager = Ref<FloorManagerLevel25>(manager);
        for (int i = 0; i < kCharacters; ++i)
            characters.push_back(MakeCharacter(i));
        // Eight simulated seconds at 0.02 s a frame, so that start-up work is over before the game
        // is announced as started and stays out of the measurements.
        for (int i = 0; i < 400; ++i)
            Runtime::Get().Frame(kFrame);
        GameEventAdapter::OnServerGameStart.Invoke();
    }
    ~Level()
    {
        // The sink is a member of this object and dies with it, so the global pointer has to be
        // cleared first.
        IFloorCallSink::SetCurrent(nullptr);
        CorvidGameFlowManager::instance = nullptr;
    }

    PlayerBase* MakeCharacter(int index)
    {
        SceneObject* object = SceneObject::Create("Bot");
        object->SetTag("Player");
        object->SetLayer(8);
        auto* body = object->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        // Kinematic and without gravity, the body stays where it is placed during the 400 set-up
        // frames.
        body->SetIsKinematic(true);
        object->AddComponent<CapsuleCollider>();
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(nextView++);
        auto* bot = object->AddComponent<Player_AI>();
        bot->AINr = 100 + index;
        object->AddComponent<Mover>();
        object->AddComponent<CharacterKeyboardInput>();
        object->AddComponent<AdvancedWalkerController>();
        auto profile = std::make_shared<PlayerBasicInfo>();
        profile->UID = static_cast<uint64_t>(bot->AINr);
        profile->IsAI = true;
        bot->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
        bot->PlayerWrap()->UpdatePlayerState(PlayerState::Playing);
        // Deals the teams out in turn, 15 characters each. Character 0 lands in team 0, which
        // LayLoop and the capture benchmarks count on.
        bot->groupId = index % kTeams;
        // Outside the capture's rectangle.
        bot->GetTransform()->SetPosition(Centre(44 + index % 4, 10 + index / 4));
        roster->OnScenePlayerStart(*bot);
        return bot;
    }

    // Every cell but the bases neutral, and every trail empty.
    void Clear()
    {
        // Writes the cell fields directly instead of going through the manager's rules, so a reset
        // does not run the code under test. Permanent cells are skipped and keep their team.
        for (int32_t i = 0; i < kSide; ++i)
            for (int32_t j = 0; j < kSide; ++j)
            {
                FloorPropertyLevel25* cell = manager->CellAt(i, j);
                if (cell->floorType == FloorType::Permanent)
                    continue;
                cell->floorType = FloorType::None;
                cell->TeamBelong = -1;
                cell->LastTeamBelong = -1;
                cell->playerPassBy.clear();
            }
        for (auto& [team, group] : manager->playerWayPointMap)
            for (auto& trail : group.playerWayDic)
                trail.way.ClearWayPoint();
    }

    // Character 0 of team 0 lays the rectangle's trail (the stepping rule's effect, set directly).
    void LayLoop()
    {
        // Removes the previous capture first; otherwise the rectangle would already belong to team
        // 0 and the next capture would have different work to do.
        Clear();
        PlayerBase& runner = *characters[0];
        TeamWayPiontGroup& group = manager->playerWayPointMap[0];
        // A trail lives in two places, the cell's own state and the runner's way points, and both
        // have to be written for the capture to see a consistent loop.
        auto lay = [&](int32_t i, int32_t j)
        {
            FloorPropertyLevel25* cell = manager->CellAt(i, j);
            cell->floorType = FloorType::Temp;
            cell->TeamBelong = 0;
            cell->playerPassBy.assign(1, Ref<PlayerBase>(&runner));
            group.AddWayPiont(runner, cell->index);
        };
        // The four sides are laid in walking order and each corner once: 37, 32, 36 and 31 cells,
        // 136 in total. The last side stops at row 4, next to the starting cell, which closes the
        // loop.
        for (int32_t i = kLoI; i <= kHiI; ++i)
            lay(i, kLoJ);
        for (int32_t j = kLoJ + 1; j <= kHiJ; ++j)
            lay(kHiI, j);
        for (int32_t i = kHiI - 1; i >= kLoI; --i)
            lay(i, kHiJ);
        for (int32_t j = kHiJ - 1; j > kLoJ; --j)
            lay(kLoI, j);
        // The enemies all hold a trail entry, so each is tested against every captured cell.
        for (int k = 0; k < kCharacters; ++k)
            if (characters[static_cast<size_t>(k)]->GetGroupId() != 0)
                manager->playerWayPointMap[characters[static_cast<size_t>(k)]->GetGroupId()].AddWayPiont(
                    *characters[static_cast<size_t>(k)], {0, static_cast<float>(10 + k % 30)});
    }
};

void BM_TerritoryCapture(benchmark::State& state)
{
    Level level;
    size_t allocations = 0;
    int64_t taken = 0;
    int64_t trail = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        level.LayLoop();
        // Taken before the capture, so it reports the trail as it was laid.
        trail = level.manager->GroupOf(0)->TrailOf(*level.characters[0])->WayPointCount();
        // Read after LayLoop, so the allocations made while laying the trail are not charged to
        // the capture.
        const size_t before = Bench::Allocations();
        state.ResumeTiming();
        level.manager->OccupyFloor(*level.characters[0]);
        state.PauseTiming();
        allocations += Bench::Allocations() - before;
        state.ResumeTiming();
    }
    // The occupy call's arguments are expected as an array of two whose second item is the list of
    // cells. With any other shape the count stays 0.
    const auto* cells = level.sink.last.Get<Corvid::Network::ObjectArray>();
    if (cells != nullptr && cells->items.size() == 2)
        if (const auto* list = cells->items[1].Get<Corvid::Network::ObjectArray>())
            taken = static_cast<int64_t>(list->items.size());
    // Serialized once after the loop, only to learn the size; its cost is in neither the time nor
    // the allocation count.
    std::vector<std::uint8_t> bytes;
    Corvid::Network::Protocol::Serialize(level.sink.last, bytes);
    state.counters["trail"] = static_cast<double>(trail);
    state.counters["cells"] = static_cast<double>(taken);
    state.counters["call bytes"] = static_cast<double>(bytes.size());
    state.counters["allocs/capture"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TerritoryCapture)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_TerritoryBorderRefresh(benchmark::State& state)
{
    Level level;
    level.LayLoop();
    level.manager->OccupyFloor(*level.characters[0]);
    // An untimed refresh lets the edge list reach its size before the allocation baseline is read.
    // Nothing changes the territory afterwards, so each iteration repeats the same work.
    level.manager->updateTeamEdgeList(0);
    const size_t allocations = Bench::Allocations();
    for (auto _ : state)
        level.manager->updateTeamEdgeList(0);
    state.counters["border cells"] = static_cast<double>(level.manager->EdgesOf(0)->size());
    state.counters["allocs/refresh"] =
        static_cast<double>(Bench::Allocations() - allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TerritoryBorderRefresh)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_TerritorySteppingStep(benchmark::State& state)
{
    Level level;
    level.Clear();
    // Number of fresh cells ahead of each character. It is also the distance between the two
    // characters that share a column.
    constexpr int kPath = 20;
    int step = 0;
    size_t allocations = 0;
    for (auto _ : state)
    {
        // After 20 steps the upper character of a column would enter the cells its partner has
        // already marked, so the board is cleared with the clock stopped and the paths begin
        // again.
        if (step == kPath)
        {
            state.PauseTiming();
            level.Clear();
            step = 0;
            state.ResumeTiming();
        }
        // Read after a possible Clear, so only the stepping calls are counted. There is no warm-up
        // pass here, which means that growth in the first steps is part of the average.
        const size_t before = Bench::Allocations();
        for (int c = 0; c < kCharacters; ++c)
        {
            // Two characters a column, each down its own half.
            const int32_t i = 10 + c / 2;
            // Columns run from 10 to 39. Even characters cover rows 5 to 24 and odd ones 25 to 44,
            // so no cell is stepped on twice between clears and the bases in the corners are not
            // touched.
            const int32_t j = 5 + (c % 2) * kPath + step;
            FloorPropertyLevel25* cell = level.manager->CellAt(i, j);
            level.manager->FloorChangeToTemp(*cell, *level.characters[static_cast<size_t>(c)]);
        }
        allocations += Bench::Allocations() - before;
        ++step;
    }
    state.counters["allocs/step"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TerritorySteppingStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
