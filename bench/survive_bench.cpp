// The level-9 survive course (content/scenes/Level_9_art) on a battle server in an offline room, with 60
// characters in the roster (54 bots, 6 humans) kept ahead of the monster. Reports the server time and
// allocations of a steady frame (the monster's motion and position check, the wall, the stages), and of
// the frame in which the leader's entry creates a stage that lays itself out, and the frame after, with the
// network creations, the remote calls and their argument bytes of that stage. Without a room the calls
// are counted by the call sink, not sent. Run from the source root (or set CORVID_SOURCE_DIR).
#include <benchmark/benchmark.h>

// The counting operator new ends in malloc and its delete in free; GCC cannot see that they pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include "bench/AllocationCounter.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/loop/Runtime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/tween/Tweens.h"
#include "framework/loading/ResourceLoader.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/core/GearComponents.h"
#include "gear/hazards/HazardComponents.h"
#include "gear/modes/survive/Hotstage.h"
#include "gear/modes/survive/Monster.h"
#include "gear/modes/survive/SurviveComponents.h"
#include "gear/modes/survive/SurviveLinks.h"
#include "match/CorvidGameFlowManager.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/pools/INetworkTemplatePool.h"
#include "net/objects/sync/SyncTransform.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Player.h"
#include "net/room/wire/Protocol.h"
#include "player/character/Player.h"
#include "player/character/Player_AI.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
using namespace Engine;
using namespace Wobbly;
using Corvid::Network::CorvidNetwork;

// Simulated seconds per Frame call: 50 frames make one second.
constexpr float kFrame = 0.02f;
constexpr int kCharacters = 60;
// Indices 0 to 53 become bots and 54 to 59 humans, which makes the six humans the last entries of
// the character list.
constexpr int kBots = 54;

// Takes the floor gear's calls while it is the current sink. It keeps running totals that are not
// reset, so a benchmark reads them before and after its work and reports the difference.
class CountingSink : public IFloorCallSink
{
public:
    void Sent(const Component&, std::string_view, const Corvid::Network::Value& arguments) override
    {
        ++calls;
        // Clearing keeps the vector's capacity, so once the buffer has grown to the largest
        // argument the sink adds no growth of its own to the allocation counts.
        bytes.clear();
        // A call whose arguments fail to serialize still counts as a call but adds no bytes.
        if (Corvid::Network::Protocol::Serialize(arguments, bytes))
            argumentBytes += bytes.size();
    }
    uint64_t calls = 0;
    uint64_t argumentBytes = 0;
    std::vector<uint8_t> bytes;
};

// Supplies the match flow with its reactions emptied, so that a death or a settlement does not
// change the scene under measurement. KillPlayer leaves the character where it is and counts the
// call, so one character can be counted more than once.
class Flow : public CorvidGameFlowManager, public ISurviveFlow
{
public:
    void SetPlayerGroup(GameMode) override {}
    void SettlementPlayers() override {}
    void Deinit() override {}
    void KillPlayer(PlayerBase&) override { ++killed; }
    void KillPlayerData(PlayerBase&) override {}
    void KillPlayerModel(PlayerBase&) override {}
    void GameSet() override {}
    void Play(GameState state) { SetState(state); }
    int killed = 0;
};

// With the variable set to "/src" this gives "/src/content"; unset, it gives "./content", relative
// to the working directory. A variable that is set but empty is not null and gives "/content".
std::string ContentRoot()
{
    const char* source = std::getenv("CORVID_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/content";
}

struct Course
{
    std::unique_ptr<PhysicsWorld> world;
    std::shared_ptr<Corvid::Network::Player> serverParticipant;
    std::unique_ptr<AssetStore> store;
    CountingSink sink;
    PlayerManager* roster = nullptr;
    Flow* flow = nullptr;
    std::vector<PlayerBase*> characters;
    // The stage whose end door is entered next; Advance moves it one stage along the chain.
    Hotstage* leader = nullptr;
    Monster* monster = nullptr;
    // Counts the calls of Tick. Frames run straight through the runtime, as in the constructor, do
    // not move it.
    int frame = 0;

    Course()
    {
        Log::SetEchoToStderr(false);
        // The runtime, network, event and tween state is global and outlives a Course. The
        // benchmark library may call a benchmark function several times while it looks for an
        // iteration count, and each call builds a new Course, so the state is reset before
        // anything is built.
        Runtime::Reset();
        CorvidNetwork::ResetProcessState();
        GameEventAdapter::Dispose();
        PhysicsLayers::LoadFile(PhysicsLayers::kDefaultPath);
        Tweens::Reset();
        Tweens::Init(false, true, TweenLogBehaviour::ErrorsOnly);
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
        serverParticipant = std::make_shared<Corvid::Network::Player>("server0", 1, true);
        Corvid::Network::NetworkBehaviorAdapter::SetServerPlayer(serverParticipant);
        world = std::make_unique<PhysicsWorld>();
        RegisterPhysicsComponents();
        ComponentRegistry::Register<Corvid::Network::CorvidNetworkView>(
            Corvid::Network::CorvidNetworkView::TypeName);
        ComponentRegistry::Register<Corvid::Network::SyncTransform>("SyncTransform");
        RegisterGearComponents();
        RegisterHazardComponents();
        RegisterSurviveComponents();
        // Offline mode has to be on before the room is created, because the room must be an
        // offline one.
        CorvidNetwork::SetOfflineMode(true);
        CorvidNetwork::CreateRoom(Corvid::Network::EnterRoomParams{});
        // A fixed seed repeats the same random draws in each Course, which keeps runs comparable.
        Random::SetSeed(5);
        // Set before the scene is loaded, so calls made during loading and the first frames are in
        // the totals too.
        IFloorCallSink::SetCurrent(&sink);
        store = std::make_unique<AssetStore>(ContentRoot());
        FrameWork::ResourceLoader::SetAssetStore(store.get());
        for (const char* name : {"Stage_Obstacle", "Stage_WoodLog", "Stage_ElectricStone", "End_Door", "Item_Box",
                                 "Lane_Sweeper", "Wood_Spawner", "Stone_PropA", "Stone_PropB"})
        {
            // The same string is the asset path and the pool key, for example
            // "templates/survive/Stage_Obstacle". A creation by name must use the full key.
            const std::string key = std::string("templates/survive/") + name;
            CorvidNetwork::TemplatePool().RegisterTemplate(key, store->LoadTemplate(key));
        }
        SceneObject* battle = SceneObject::Create("Battle");
        roster = battle->AddComponent<PlayerManager>();
        flow = SceneObject::Create("LevelFlow")->AddComponent<Flow>();
        CorvidGameFlowManager::instance = flow;
        flow->Play(GameState::Counting);
        SceneLoader loader(*store);
        // Loaded additively because the roster and flow objects made above must stay. The
        // characters come after, since MakeCharacter uses the roster.
        loader.LoadScene("Level_9_art", LoadSceneMode::Additive);
        for (int i = 0; i < kCharacters; ++i)
            characters.push_back(MakeCharacter(i));
        leader = SceneObject::Find("StartStage")->GetComponent<Hotstage>();
        monster = SceneObject::Find("Monster")->GetComponent<Monster>();
        // Endless chain: after the list, stages are drawn.
        leader->stageSum = 1 << 20;
        // Three frames pass in Counting and three more in Gaming, so the work of starting up and
        // of the state change is done before a benchmark takes its first reading.
        for (int i = 0; i < 3; ++i)
            Runtime::Get().Frame(kFrame);
        flow->Play(GameState::Gaming);
        for (int i = 0; i < 3; ++i)
            Runtime::Get().Frame(kFrame);
    }
    ~Course()
    {
        // These globals point at the sink and the store, which are members, and at the flow. They
        // are cleared here because the members are destroyed right after this body.
        IFloorCallSink::SetCurrent(nullptr);
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        CorvidGameFlowManager::instance = nullptr;
    }

    // Builds one character and enters it in the roster. The index gives the identity: 54 is the
    // first human, with view 4054 and UID 1054.
    PlayerBase* MakeCharacter(int index)
    {
        SceneObject* object = SceneObject::Create(index < kBots ? "Bot" : "Human");
        object->SetTag("Player");
        object->SetLayer(8);
        // Ten columns from x = -14 to x = 13, all at z = 20, so six characters share each spot: 0,
        // 10, 20, 30, 40 and 50 all stand at x = -14.
        object->GetTransform()->SetPosition({static_cast<float>(index % 10) * 3.0f - 14.0f, 0.5f, 20.0f});
        auto* body = object->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        // Kinematic and without gravity, so characters sharing a spot are not pushed apart and do
        // not fall; Tick moves them by setting their position.
        body->SetIsKinematic(true);
        object->AddComponent<CapsuleCollider>();
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(4000 + index);
        PlayerBase* character = nullptr;
        if (index < kBots)
        {
            auto* bot = object->AddComponent<Player_AI>();
            bot->AINr = 100 + index;
            character = bot;
        }
        else
            character = object->AddComponent<Player>();
        auto profile = std::make_shared<PlayerBasicInfo>();
        profile->UID = static_cast<uint64_t>(1000 + index);
        profile->IsAI = index < kBots;
        // Profile and Playing state go in before OnScenePlayerStart, so the roster is handed a
        // character that is already complete.
        character->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
        character->PlayerWrap()->UpdatePlayerState(PlayerState::Playing);
        roster->OnScenePlayerStart(*character);
        return character;
    }

    // One server frame; every second the characters move on to stay 20 ahead of the monster.
    void Tick()
    {
        // The counter is raised first, so the moves fall on ticks 50, 100, 150 and so on. In
        // between the characters stand still while the monster goes on, so the lead of 20 has to
        // last a whole second.
        if (++frame % 50 == 0)
        {
            const float z = monster->GetTransform()->Position().z + 20.0f;
            for (PlayerBase* character : characters)
            {
                Transform* t = character->GetTransform();
                const Vector3 at = t->Position();
                t->SetPosition({at.x, at.y, z});
            }
        }
        // Runs after the move, so the monster's check in this frame already sees the new
        // positions.
        Runtime::Get().Frame(kFrame);
    }

    // The leader enters its stage's end door: the stage after the next one is created and, at its start
    // in the same frame, laid out. The stage two behind goes, as the monster would remove it.
    void Advance(std::vector<SceneObject*>& behind)
    {
        // The event is invoked by hand, with no character at the door. The next stage must already
        // exist, since NextStage's result is used unchecked.
        leader->Door()->characterEnter.Invoke();
        leader = leader->NextStage();
        // This is the new leader, so the last entry of the list is the stage now in play and must
        // not be destroyed.
        behind.push_back(leader->GetSceneObject());
    }
};

void BM_SurviveSteadyFrame(benchmark::State& state)
{
    Course course;
    // 200 ticks are four simulated seconds, and the baselines are read after them. The regular
    // move of the characters stays in the measurement, spread over 50 frames.
    for (int i = 0; i < 200; ++i)
        course.Tick();
    const size_t allocations = Bench::Allocations();
    const uint64_t calls = course.sink.calls;
    for (auto _ : state)
        course.Tick();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(Bench::Allocations() - allocations) / frames;
    // Per simulated second, not per second of real time: 100 calls in 500 frames are 100 / (500 *
    // 0.02) = 10.
    state.counters["calls/s"] = static_cast<double>(course.sink.calls - calls) / (frames * kFrame);
    // A total since the Course was built, warm-up included. Above zero it means the monster
    // reached characters, and the frames were then not purely steady ones.
    state.counters["eaten"] = course.flow->killed;
}
BENCHMARK(BM_SurviveSteadyFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_SurviveStageCreated(benchmark::State& state)
{
    Course course;
    std::vector<SceneObject*> behind;
    double createMicros = 0.0;
    // Holds the frame after the entry, reported as "next frame us". The layout itself falls in the
    // first interval, together with the creation.
    double layoutMicros = 0.0;
    double creations = 0.0;
    double calls = 0.0;
    double bytes = 0.0;
    double allocs = 0.0;
    for (auto _ : state)
    {
        // This search runs inside the library's own timing, so it adds to the benchmark's time
        // column. The two frame counters leave it out because they use their own clock readings,
        // and the allocation baseline is taken after it.
        const size_t views = Object::FindObjectsOfType<Corvid::Network::CorvidNetworkView>(true).size();
        const uint64_t sent = course.sink.calls;
        const uint64_t argumentBytes = course.sink.argumentBytes;
        const size_t allocations = Bench::Allocations();
        auto t0 = std::chrono::steady_clock::now();
        course.Advance(behind);
        Runtime::Get().Frame(kFrame);
        auto t1 = std::chrono::steady_clock::now();
        Runtime::Get().Frame(kFrame);
        auto t2 = std::chrono::steady_clock::now();
        // Summed before the second view search, whose result vector would otherwise be counted.
        allocs += static_cast<double>(Bench::Allocations() - allocations);
        createMicros += std::chrono::duration<double, std::micro>(t1 - t0).count();
        layoutMicros += std::chrono::duration<double, std::micro>(t2 - t1).count();
        state.PauseTiming();
        // The difference is unsigned, so the number of views must not have dropped. That is one
        // reason why old stages are destroyed after this count and not before it.
        creations += static_cast<double>(Object::FindObjectsOfType<Corvid::Network::CorvidNetworkView>(true).size() -
                                         views);
        calls += static_cast<double>(course.sink.calls - sent);
        bytes += static_cast<double>(course.sink.argumentBytes - argumentBytes);
        // Keeps the leader and the stage before it. After the third entry the list holds stages 1,
        // 2 and 3 with 3 as leader, and 1 goes. The start stage is not put in the list and stays.
        while (behind.size() > 2)
        {
            CorvidNetwork::Destroy(behind.front());
            behind.erase(behind.begin());
        }
        // Lets the effects of the destruction run while timing is paused. Calls and allocations
        // made here are not counted, as the next iteration reads new baselines.
        Runtime::Get().Frame(kFrame);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["entry frame us"] = createMicros / n;
    state.counters["next frame us"] = layoutMicros / n;
    state.counters["creations"] = creations / n;
    state.counters["calls"] = calls / n;
    state.counters["arg bytes"] = bytes / n;
    state.counters["allocs"] = allocs / n;
}
// A fixed count, because each iteration moves the chain one stage on: the averages then cover 60
// entries in each run, however fast the machine is.
BENCHMARK(BM_SurviveStageCreated)->Unit(benchmark::kMicrosecond)->Iterations(60);

} // namespace

BENCHMARK_MAIN();
