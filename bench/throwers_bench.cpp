// A minute of the throwers and spawners on a battle server in an offline room: 10 mortars, 10 path
// cannons on timers, a duck cannon at its cap, 8 log spawners on a stage, 10 bubble generators and 4
// wall creators. One iteration runs the whole minute (3000 frames of 0.02 s). Reports the server time
// per frame, the objects spawned and removed per second, the peak of live objects, and the bytes per
// second of the gear's packed state to one client (their fields against the client's previous frame,
// one state frame each fifth frame; the remote calls are counted separately).
#include <benchmark/benchmark.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/loop/Runtime.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "gear/core/GearFactory.h"
#include "gear/core/GearModeLinks.h"
#include "gear/hazards/Bubbles.h"
#include "gear/hazards/HazardComponents.h"
#include "gear/hazards/SpawnLinks.h"
#include "gear/hazards/WallCreator.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/pools/INetworkTemplatePool.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Player.h"
#include "player/walker/WalkerHooks.h"
#include "sync/generated/Pack_Cannon.h"
#include "sync/generated/Pack_WoodLogSpawner.h"
#include "sync/generated/Pack__Cannon.h"

#include <array>
#include <chrono>
#include <memory>
#include <vector>

namespace
{

using namespace Engine;
using namespace Wobbly;
using Corvid::Network::CorvidNetwork;
using Corvid::Network::NetworkBehaviorAdapter;

// One iteration covers kFrames * kStep = 60 simulated seconds, and the per-second rates below
// divide by that product. The literal 50s and 5 in the frame loop are frame counts that rely on
// this step: 50 frames make one second, 5 make a tenth.
constexpr float kStep = 0.02f;
constexpr int kFrames = 3000;

class Stages : public IHotstageLinks
{
public:
    // Climbs from the transform itself towards the root and returns the nearest object named
    // "Stage". Gear that does not sit under such an object gets null.
    SceneObject* Stage_(const Transform& from)
    {
        for (const Transform* t = &from; t != nullptr; t = t->GetParent())
            if (t->GetSceneObject()->GetName() == "Stage")
                return t->GetSceneObject();
        return nullptr;
    }
    // The comma expression sets type to 1 before the search, so type is written even when no stage
    // is found and null comes back.
    SceneObject* Stage(const Transform& from, int32_t& type) override { return type = 1, Stage_(from); }
    SceneObject* NextStage(SceneObject&, int32_t&) override { return nullptr; }
    void ShowWoodLogs(SceneObject&) override {}
};

class Ducks : public IDuckBots
{
public:
    // A constant, so the count the duck cannon reads does not move with anything spawned during
    // the minute.
    int32_t InstanceCount() const override { return 40; }
    void SetScore(int32_t) override {}
    bool SetPath(SceneObject&, SmoothPath&) override { return false; }
};

class Level : public IWalkerLevel
{
public:
    GameState State() const override { return GameState::Gaming; }
    bool Is2DGame() const override { return false; }
    std::shared_ptr<const PlayerConfigData> FallbackPlayerConfigData() const override { return nullptr; }
    void StartVibrations(int32_t) override {}
    int32_t SceneId() const override { return 1; }
    void AddNumOfCollision(IWalkerCharacter&) override {}
};

// Takes the JSON by value because it adds the root's id and name to it, then wraps it under "root"
// for the parser. Id 1 belongs to the root, so callers number components from 2 and children from
// 10 to keep ids unique inside one template.
void Template(const char* name, nlohmann::json root)
{
    root["id"] = 1;
    root["name"] = name;
    LoadErrors errors(name);
    CorvidNetwork::TemplatePool().RegisterTemplate(
        name, ObjectTemplate::Parse(nlohmann::json{{"root", root}}, name, errors));
}

// Roots(10) gives PR_root the id 10 and PY_root the id 11. They are the same two child names that
// Gear puts under the objects it builds by hand.
nlohmann::json Roots(int first)
{
    return nlohmann::json::array(
        {{{"id", first}, {"name", "PR_root"}}, {{"id", first + 1}, {"name", "PY_root"}}});
}

// Scene view ids of the level, one counter for every kind of gear.
int32_t nextViewId = 3300;

// Builds a level object in code instead of from a template. It is switched off before any
// component is added and is returned still off, so the caller can fill in the fields of G before
// the object is activated.
template <class G> G* Gear(const char* name, Vector3 at, Transform* parent = nullptr)
{
    int32_t& viewId = nextViewId;
    SceneObject* object = SceneObject::Create(name);
    object->SetActive(false);
    if (parent != nullptr)
        object->GetTransform()->SetParent(parent, false);
    object->GetTransform()->SetPosition(at);
    object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(viewId++);
    for (const char* root : {"PR_root", "PY_root"})
        SceneObject::Create(root)->GetTransform()->SetParent(object->GetTransform(), false);
    return object->AddComponent<G>();
}

// Hangs a three-point arc under the owner. With offset {3, 1, 0} the waypoints are {3, 1, 0}, {3,
// 6, 10} and {3, 1, 20}: up 5 at the middle and back to the starting height at the end.
SmoothPath* Path(Component& owner, Vector3 offset)
{
    SceneObject* child = SceneObject::Create("Path");
    child->GetTransform()->SetParent(owner.GetTransform(), false);
    auto* path = child->AddComponent<SmoothPath>();
    path->m_Waypoints = {{offset}, {offset + Vector3{0, 5, 10}}, {offset + Vector3{0, 0, 20}}};
    return path;
}

// Owns the physics world and the three link stubs whose addresses Build hands to global setters.
// It must therefore stay at one address, which the unique_ptr returned by Build ensures, and
// outlive those registrations. The gear pointers are plain observers that let the frame loop drive
// the components.
struct World
{
    std::unique_ptr<PhysicsWorld> physics;
    std::shared_ptr<Corvid::Network::Player> server;
    Stages stage;
    Ducks ducks;
    Level level;
    std::vector<Cannon*> mortars;
    std::vector<_Cannon*> cannons;
    std::vector<WoodLogSpawner*> spawners;
    _DuckCannon* duck = nullptr;
};

// Makes a fresh level for every iteration. The order matters: process-wide state is reset first,
// component types are registered before templates name them, and the room, server role and link
// stubs are in place before any gear exists.
std::unique_ptr<World> Build()
{
    auto w = std::make_unique<World>();
    Runtime::Reset();
    Log::SetEchoToStderr(false);
    PhysicsLayers::LoadFile(PhysicsLayers::kDefaultPath);
    Tweens::Reset();
    Tweens::Init(false, true, TweenLogBehaviour::ErrorsOnly);
    w->physics = std::make_unique<PhysicsWorld>();
    RegisterPhysicsComponents();
    ComponentRegistry::Register<Corvid::Network::CorvidNetworkView>(
        Corvid::Network::CorvidNetworkView::TypeName);
    RegisterHazardComponents();
    CorvidNetwork::ResetProcessState();
    CorvidNetwork::SetOfflineMode(true);
    CorvidNetwork::CreateRoom(Corvid::Network::EnterRoomParams{});
    // Starting again from the same number gives the gear the same view ids in every iteration.
    // Mortars and path cannons alternate from 3300 to 3319, the duck cannon gets 3320, the log
    // spawners 3321 to 3328, the bubble generators 3329 to 3338 and the wall creators 3339 to
    // 3342.
    nextViewId = 3300;
    w->server = std::make_shared<Corvid::Network::Player>("server0", 1, true);
    NetworkBehaviorAdapter::SetServerPlayer(w->server);
    NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
    // These three setters receive addresses inside *w, so the benchmark sets them back to null
    // before it destroys the world.
    IHotstageLinks::SetInstance(&w->stage);
    IDuckBots::SetCurrent(&w->ducks);
    IWalkerLevel::SetCurrent(&w->level);
    // A fixed seed restarts the same random sequence in each iteration, which keeps the iterations
    // comparable.
    Random::SetSeed(7);

    const nlohmann::json view = {{"type", "CorvidNetworkView"}, {"id", 2}};
    // Both log templates share one layout and differ in jumpHeight. The fourth letter of the name
    // picks it: 'E' in "LogElastic" gives 3, 'N' in "LogNormal" gives 0. A renamed kind must keep
    // that letter or the test has to change.
    for (const char* kind : {"LogNormal", "LogElastic"})
        Template(
            kind,
            {{"components",
              {view,
               {{"type", "CapsuleCollider"}, {"id", 3}, {"fields", {{"isTrigger", true}, {"height", 6}}}},
               {{"type", "WoodLog"}, {"id", 4}, {"fields", {{"jumpHeight", kind[3] == 'E' ? 3 : 0}}}},
               {{"type", "WoodBroken"}, {"id", 5}}}}});
    Template("Shell",
             {{"components", {view, {{"type", "CannonBullet"}, {"id", 3}, {"fields", {{"liveTime", 1.5}}}}}},
              {"children", Roots(10)}});
    Template("PathShell",
             {{"components", {{{"type", "CannonBulletDolly"}, {"id", 3}, {"fields", {{"lifeTime", 2}}}}}},
              {"children", Roots(10)}});
    Template("Bubble", {{"components", {{{"type", "Bubble"}, {"id", 3}}}}});
    Template("bigobstacle01", {{"components", {view, {{"type", "MoveableBorderForStatue"}, {"id", 3}}}},
                               {"children", Roots(10)}});

    for (int i = 0; i < 10; ++i)
    {
        auto* mortar = Gear<Cannon>("Mortar", {static_cast<float>(i) * 10, 0, 0});
        mortar->interval = 0.5f;
        mortar->bulletList = {"Shell"};
        mortar->MaxFar = 20;
        mortar->TopFar = 10;
        mortar->TopHeight = 8;
        w->mortars.push_back(mortar);
        auto* cannon = Gear<_Cannon>("PathCannon", {static_cast<float>(i) * 10, 0, 40});
        cannon->bulletTemplate = "PathShell";
        cannon->interval = 1.0f;
        // Delays run from 0 to 0.9 s in steps of 0.1 s, within the one-second interval, so the ten
        // cannons are spread over the second instead of all falling due in one frame.
        cannon->startDelay = 0.1f * static_cast<float>(i);
        cannon->cannonPathArr = {Path(*cannon, {0, 1, 0}), Path(*cannon, {3, 1, 0})};
        w->cannons.push_back(cannon);
    }
    auto* duck = Gear<_DuckCannon>("DuckCannon", {0, 0, 80});
    duck->cannonPathArr = {Path(*duck, {0, 0, 0}), Path(*duck, {2, 0, 0}), Path(*duck, {4, 0, 0})};
    duck->normalDuckInterval = 1.0f;
    // The name has to match the one Stages::Stage_ compares against, since that is how a spawner's
    // transform leads to this parent.
    SceneObject* stage = SceneObject::Create("Stage");
    for (int i = 0; i < 8; ++i)
    {
        auto* spawner =
            Gear<WoodLogSpawner>("LogSpawner", {static_cast<float>(i) * 12, 1, 120}, stage->GetTransform());
        spawner->normalWoodLogTemplate = "LogNormal";
        spawner->elasticWoodLogTemplate = "LogElastic";
        spawner->beforeStart = 0.5f;
        spawner->normalInterval = 2.0f;
        spawner->onebyoneInterval = 2.0f;
        w->spawners.push_back(spawner);
    }
    for (int i = 0; i < 10; ++i)
    {
        auto* bubbles = Gear<BubbleGenerator>("Bubbles", {static_cast<float>(i) * 50, 0, 200});
        bubbles->bubbleTemplate = "Bubble";
    }
    for (int i = 0; i < 4; ++i)
    {
        auto* creator = Gear<WallCreator>("WallCreator", {static_cast<float>(i) * 20, 0, 260});
        creator->startDelay = 0.5f;
        creator->interval = 1.0f;
        // One wall template and, below, one waypoint group, each with probability 1, leave the
        // random choice a single outcome.
        creator->probabilityOfEachTemplate = {1.0f};
        WallCreator::TemplateAndRandomWayPoint entry;
        entry.wallTemplate = "bigobstacle01";
        WallCreator::WayPointGourp group;
        group.probabilityOfEachWaypointList = 1.0f;
        group.wayPointListGroup = {{{0, 0, 5}, Ease::Linear, 0.5f, 2.0f, false},
                                   {{0, 0, 10}, Ease::Linear, 0, 2.0f, false}};
        entry.waypointList = {group};
        creator->templateAndRandomWayPoint = {entry};
    }
    for (Transform* t : Object::FindObjectsOfType<Transform>(true))
        if (t->GetParent() == nullptr)
            t->GetSceneObject()->SetActive(true);
    for (auto* mortar : w->mortars)
        mortar->GetSceneObject()->SetActive(true);
    // This first frame runs on the activated gear before the game start is announced. It happens
    // inside Build, so it is not among the 3000 measured frames.
    Runtime::Get().Frame(kStep);
    GameEventAdapter::OnServerGameStart();
    w->duck = duck;
    return w;
}

// Returns how many bits the gear's state takes when packed against the previous frame. The packed
// bytes are thrown away. The caller must keep one previous frame per gear object, because each
// call compares with it and then overwrites it.
template <class X> int32_t FrameBits(const X& gear, Corvid::Network::PackFrameOf<X>& previous)
{
    using Pack = Corvid::Network::Packer<X>;
    std::array<uint8_t, 128> buffer{};
    Corvid::Network::FastBitMask128 mask(Pack::FieldCount);
    int32_t offset = 0;
    int32_t bits = 0;
    Pack::Pack(gear, previous, mask, offset, buffer, bits, 3, Corvid::Network::SerializationFlags::None);
    // Must follow Pack: capturing first would make the previous frame equal to the current state
    // and leave no differences to measure.
    Pack::Capture(gear, previous);
    return bits;
}

void BM_ThrowersMinute(benchmark::State& state)
{
    double frameMicros = 0.0;
    double spawns = 0.0;
    double removals = 0.0;
    double peak = 0.0;
    double stateBytes = 0.0;
    int64_t minutes = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto w = Build();
        // One baseline per gear object, default-constructed anew each iteration, so the first
        // sample is packed against a default frame and later ones against the sample before.
        std::vector<Corvid::Network::PackFrameOf<_Cannon>> cannonFrames(w->cannons.size());
        std::vector<Corvid::Network::PackFrameOf<WoodLogSpawner>> spawnerFrames(w->spawners.size());
        std::vector<Corvid::Network::PackFrameOf<Cannon>> mortarFrames(w->mortars.size());
        // Read after Build, so the level's own objects are not counted as spawns.
        int32_t objects = Runtime::Get().ObjectCount();
        int64_t made = 0;
        int64_t gone = 0;
        int64_t bits = 0;
        int mortarEvent = 0;
        state.ResumeTiming();
        // A separate clock yields the per-frame figure. Its span takes in the whole loop, so the
        // animation calls and the packing are part of frame_us as well as Runtime's frame.
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFrames; ++frame)
        {
            // The mortars' animation: a shot every second, the next aim right after.
            if (++mortarEvent == 50)
            {
                // Reached at frames 49, 99 and so on up to 2999, which makes 60 shots per mortar.
                mortarEvent = 0;
                for (Cannon* mortar : w->mortars)
                {
                    mortar->AnimationEvent(GearAnimEvent::BS_TRIGGER);
                    mortar->AnimationEvent(GearAnimEvent::BS_READY);
                }
            }
            // The path cannons' shot animation follows their fire a frame later; the duck cannon's
            // normal wave, at its cap, spawns nothing.
            if (frame % 50 == 1)
            {
                // Runs at frames 1, 51 and so on up to 2951, also 60 times.
                for (_Cannon* cannon : w->cannons)
                    cannon->Shoot();
                w->duck->SpawnNormalDuck();
                w->duck->Shoot();
            }
            Runtime::Get().Frame(kStep);
            // Spawns and removals come from the net change in each frame. Going from 500 to 503
            // objects adds 3 to made, then 503 to 501 adds 2 to gone; a frame that spawns and
            // removes equally many adds nothing.
            const int32_t now = Runtime::Get().ObjectCount();
            if (now > objects)
                made += now - objects;
            else
                gone += objects - now;
            objects = now;
            peak = std::max(peak, static_cast<double>(now));
            if (frame % 5 == 0)
            {
                // Sampled at frames 0, 5 and so on up to 2995, so 600 times per object. Path
                // cannons, log spawners and mortars are the gear that enters the byte rate.
                for (size_t i = 0; i < w->cannons.size(); ++i)
                    bits += FrameBits(*w->cannons[i], cannonFrames[i]);
                for (size_t i = 0; i < w->spawners.size(); ++i)
                    bits += FrameBits(*w->spawners[i], spawnerFrames[i]);
                for (size_t i = 0; i < w->mortars.size(); ++i)
                    bits += FrameBits(*w->mortars[i], mortarFrames[i]);
            }
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        // Turns the totals into rates before summing them over iterations. A loop of 1.5 s gives
        // 500 microseconds per frame, and 48,000 bits give 6,000 bytes, or 100 bytes per simulated
        // second.
        frameMicros += seconds * 1e6 / kFrames;
        spawns += static_cast<double>(made) / (kFrames * kStep);
        removals += static_cast<double>(gone) / (kFrames * kStep);
        stateBytes += static_cast<double>(bits) / 8.0 / (kFrames * kStep);
        ++minutes;
        // Teardown runs while the timer is paused. The factory and the global links are released
        // first because the links still point into *w; only then do the world, the runtime and the
        // network state go.
        GearFactory::Instance()->Dispose();
        IHotstageLinks::SetInstance(nullptr);
        IDuckBots::SetCurrent(nullptr);
        IWalkerLevel::SetCurrent(nullptr);
        NetworkBehaviorAdapter::ClearServerPlayer();
        w.reset();
        Runtime::Reset();
        CorvidNetwork::ResetProcessState();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(minutes);
    state.counters["frame_us"] = frameMicros / n;
    state.counters["spawns/s"] = spawns / n;
    state.counters["removals/s"] = removals / n;
    // The highest count over all iterations, unlike the other counters, which are averages per
    // iteration.
    state.counters["peak_objects"] = peak;
    state.counters["state_B/s"] = stateBytes / n;
}
// The iteration count is fixed, so the library does not scale it: two simulated minutes, 6000
// frames in all.
BENCHMARK(BM_ThrowersMinute)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
