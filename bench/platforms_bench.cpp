// The moving gear of a busy level on the battle server: 100 borders, 60 rotators (arms and spinning
// plates), 30 belts and 10 same-frequency platforms, with 60 riders reporting their stays every
// physics step (as the touch relays report them). One frame of 0.02 s per iteration, which is one
// physics step. Reports the server time and allocations per step, the segment and step calls the
// server sends per second (one per finished segment or step), and the bytes of one state frame of
// all 200 gear to one client (their packed fields against the client's previous frame).
#include <benchmark/benchmark.h>

// The counting operator new ends in malloc and its delete in free; GCC cannot see that they pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include "bench/AllocationCounter.h"

#include "engine/loop/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/tween/Tweens.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Player.h"
#include "player/character/Player_AI.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "player/walker/Mover.h"
#include "sync/generated/Pack_MoveableBorder.h"
#include "sync/generated/Pack_RollConveyorBelt.h"
#include "sync/generated/Pack_RotationPointer.h"
#include "sync/generated/Pack_SameFrequency.h"
#include "sync/generated/Pack_SpinningWheelArea.h"

#include <array>
#include <memory>
#include <vector>

namespace
{

using namespace Engine;
using namespace Wobbly;
using Corvid::Network::NetworkBehaviorAdapter;

constexpr float kStep = 0.02f;

// The gear and rider pointers are borrowed from scene objects, while the world and the server
// player are owned here. Build's counting handlers keep the address of this struct, so it lives on
// the heap and must not be copied or moved to another place while frames still run.
struct Level
{
    std::unique_ptr<PhysicsWorld> world;
    std::vector<MoveableBorder*> borders;
    std::vector<RotatorGear*> rotators;
    std::vector<RollConveyorBelt*> belts;
    std::vector<SameFrequency*> platforms;
    std::vector<SceneObject*> riders;
    std::shared_ptr<Corvid::Network::Player> server;
    int64_t calls = 0;
};

// Returns the gear still inactive. The caller fills in its fields and then calls SetActive(true),
// so the component becomes active with its final settings. With `withRotator` the RotateBehaviour
// is already on PY_root when G is added.
template <class G> G* Gear(const char* name, Vector3 at, bool withRotator)
{
    SceneObject* object = SceneObject::Create(name);
    object->SetActive(false);
    object->GetTransform()->SetPosition(at);
    SceneObject::Create("PR_root")->GetTransform()->SetParent(object->GetTransform(), false);
    SceneObject* physics = SceneObject::Create("PY_root");
    physics->GetTransform()->SetParent(object->GetTransform(), false);
    if (withRotator)
        physics->AddComponent<RotateBehaviour>();
    object->AddComponent<BoxCollider>()->SetIsTrigger(true);
    return object->AddComponent<G>();
}

// `segment`: the length of a border segment and of a rotator step, in seconds.
std::unique_ptr<Level> Build(float segment = 1.0f)
{
    // The benchmark library may call a benchmark function several times in one process while it
    // looks for an iteration count, so each build starts by resetting the process-wide state
    // before it makes its own world and server player.
    auto level = std::make_unique<Level>();
    Runtime::Reset();
    Log::SetEchoToStderr(false);
    PhysicsLayers::LoadFile(PhysicsLayers::kDefaultPath);
    Tweens::Reset();
    Tweens::Init(false, true, TweenLogBehaviour::ErrorsOnly);
    level->world = std::make_unique<PhysicsWorld>();
    level->server = std::make_shared<Corvid::Network::Player>("server0", 1, true);
    NetworkBehaviorAdapter::SetServerPlayer(level->server);
    NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
    for (int i = 0; i < 100; ++i)
    {
        auto* border = Gear<MoveableBorder>(
            "Border", {static_cast<float>(i % 10) * 6, 0, static_cast<float>(i / 10) * 6}, false);
        BorderWayPoint out;
        out.position = border->GetTransform()->Position() + Vector3{0, 0, 3};
        out.ease = Ease::Linear;
        out.stayTime = 0.5f;
        // The durations are staggered: with segments of 1 s, border 0 moves for 1.00 s and border
        // 99 for 1.99 s. This spreads the segment ends over many steps instead of putting the load
        // of 100 ends into one.
        out.moveDuration = segment + 0.01f * static_cast<float>(i);
        BorderWayPoint back = out;
        back.position = border->GetTransform()->Position();
        border->wayPointList = {out, back};
        border->GetSceneObject()->SetActive(true);
        level->borders.push_back(border);
    }
    for (int i = 0; i < 60; ++i)
    {
        // Each kind has its own strip along z, so gear of different kinds does not overlap:
        // borders start at 0 to 54, rotators at 80 to 110, belts at 130 to 142 and platforms at
        // 160.
        const Vector3 at{static_cast<float>(i % 10) * 6, 0, 80 + static_cast<float>(i / 10) * 6};
        // Even indices become arms and odd ones plates, 30 of each. The casts give both branches
        // of the conditional the common base type.
        RotatorGear* gear = i % 2 == 0
                                ? static_cast<RotatorGear*>(Gear<RotationPointer>("Arm", at, true))
                                : static_cast<RotatorGear*>(Gear<SpinningWheelArea>("Plate", at, true));
        gear->angle = 90;
        gear->duration = segment;
        gear->interval = 0.25f;
        if (auto* plate = dynamic_cast<SpinningWheelArea*>(gear))
            plate->rotateRadius = 2;
        gear->GetSceneObject()->SetActive(true);
        level->rotators.push_back(gear);
    }
    for (int i = 0; i < 30; ++i)
    {
        auto* belt = Gear<RollConveyorBelt>(
            "Belt", {static_cast<float>(i % 10) * 6, 0, 130 + static_cast<float>(i / 10) * 6}, false);
        belt->forceSpeed_U = 3;
        belt->scrollSpeed_U = 0.5f;
        belt->GetSceneObject()->SetActive(true);
        level->belts.push_back(belt);
    }
    for (int i = 0; i < 10; ++i)
    {
        auto* platform = Gear<SameFrequency>("SameFrequency", {static_cast<float>(i) * 6, 0, 160}, false);
        platform->PlaneMoveSpeed = {{0, 0}, {1, 5}, {2, 10}, {3, 20}};
        platform->GetSceneObject()->SetActive(true);
        level->platforms.push_back(platform);
    }
    for (int i = 0; i < 60; ++i)
    {
        SceneObject* bot = SceneObject::Create("Bot");
        bot->SetTag("Player");
        bot->SetLayer(8);
        // Bot i starts at the place of border i, but Report pairs riders with gear by index and
        // not by touch: bot 1 stands at border 1 and reports to border 3. Being kinematic and
        // without gravity, the bots do not fall.
        bot->GetTransform()->SetPosition({static_cast<float>(i % 10) * 6, 0, static_cast<float>(i / 10) * 6});
        auto* body = bot->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
        bot->AddComponent<CapsuleCollider>();
        bot->AddComponent<Player_AI>();
        bot->AddComponent<Mover>();
        bot->AddComponent<CharacterKeyboardInput>();
        bot->AddComponent<AdvancedWalkerController>();
        level->riders.push_back(bot);
    }
    // The handlers below go through border->Mover() and gear->rotateBehaviour, so they are
    // attached only after the gear has been activated and has run one frame.
    Runtime::Get().Frame(kStep);
    // The handler captures the bare Level pointer. It stays valid when the unique_ptr is returned,
    // because only the pointer moves, but no frame may run after the Level is destroyed.
    for (MoveableBorder* border : level->borders)
        border->Mover()->onEndMove.Add([l = level.get()](int32_t) { ++l->calls; });
    for (RotatorGear* gear : level->rotators)
    {
        if (gear->rotateBehaviour)
            gear->rotateBehaviour->onEndRotate.Add([l = level.get()](int32_t) { ++l->calls; });
    }
    GameEventAdapter::OnServerGameStart();
    return level;
}

// Riders: 30 on borders, 20 on rotators, 10 on belts; a landing on a same-frequency platform now and then.
void Report(Level& level, int step)
{
    // Riders 0 to 29 use borders 0, 3, ... 87 and riders 30 to 49 use rotators 0, 3, ... 57, which
    // alternate between arm and plate. This needs at least 88 borders and 58 rotators. Riders 50
    // to 59 match neither branch: a belt gets its rider once, through TriggerEnter, and not by a
    // report per step.
    for (size_t i = 0; i < level.riders.size(); ++i)
    {
        SceneObject& rider = *level.riders[i];
        if (i < 30)
            level.borders[i * 3]->SelfStay(rider);
        else if (i < 50)
            level.rotators[(i - 30) * 3]->SelfStay(rider);
    }
    // One landing per second of game time, going round the platforms: step 0 picks platform 0,
    // step 50 platform 1, and step 500 platform 0 again.
    if (step % 50 == 0)
        level.platforms[static_cast<size_t>(step / 50) % level.platforms.size()]->CountLanding();
}

// Arg 0: riders report their stays; 1: no rider reports; 2: riders report, and no segment or step ends
// during the measurement (segments of 1000 s), which isolates the per-step cost from the per-segment one.
void BM_PlatformsServerStep(benchmark::State& state)
{
    auto level = Build(state.range(0) == 2 ? 1000.0f : 1.0f);
    // This happens for every argument, so with argument 1 the belts still have their riders; only
    // the calls to Report stop.
    for (size_t i = 50; i < 60; ++i)
        level->belts[i - 50]->TriggerEnter(*level->riders[i]->GetComponent<CapsuleCollider>());
    int step = 0;
    // The warm-up is 4 s of game time, longer than the slowest 1 s-based border move with its stay
    // (1.99 s + 0.5 s), so one-time allocations of the first segments fall outside the
    // measurement. It reports stays for argument 1 too.
    for (int i = 0; i < 200; ++i)
    {
        Report(*level, step++);
        Runtime::Get().Frame(kStep);
    }
    // Both baselines are taken after the warm-up, so that neither its finished segments nor its
    // allocations are counted.
    level->calls = 0;
    const size_t before = Bench::Allocations();
    int64_t steps = 0;
    for (auto _ : state)
    {
        if (state.range(0) != 1)
            Report(*level, step++);
        Runtime::Get().Frame(kStep);
        ++steps;
    }
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(Bench::Allocations() - before) / static_cast<double>(steps));
    // The divisor is game time, not measured time: 500 calls in 100 steps are 500 / (100 * 0.02) =
    // 250 calls per second. The counter therefore carries no rate flag, which would divide once
    // more.
    state.counters["calls/s"] =
        benchmark::Counter(static_cast<double>(level->calls) / (static_cast<double>(steps) * kStep));
    // The server player and the Runtime outlive this function, so they are cleared for the next
    // run. The world goes with the Level before the Runtime is reset, the reverse of the order in
    // Build.
    NetworkBehaviorAdapter::ClearServerPlayer();
    level.reset();
    Runtime::Reset();
}
BENCHMARK(BM_PlatformsServerStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->Arg(0)->Arg(1)->Arg(2);

// Returns the number of bits written for one gear and makes its present state the baseline of the
// next call. The packed bytes themselves are dropped.
template <class X> int32_t FrameBits(const X& gear, Corvid::Network::PackFrameOf<X>& previous)
{
    using Pack = Corvid::Network::Packer<X>;
    std::array<uint8_t, 128> buffer{};
    Corvid::Network::FastBitMask128 mask(Pack::FieldCount);
    int32_t offset = 0;
    int32_t bits = 0;
    Pack::Pack(gear, previous, mask, offset, buffer, bits, 3, Corvid::Network::SerializationFlags::None);
    // Must follow Pack: captured first, `previous` would equal the gear and the difference would
    // be lost.
    Pack::Capture(gear, previous);
    return bits;
}

// One state frame of every gear to one client, against that client's previous frame, and a key frame.
void BM_PlatformsStateFrame(benchmark::State& state)
{
    auto level = Build();
    std::vector<Corvid::Network::PackFrameOf<MoveableBorder>> borders(level->borders.size());
    std::vector<Corvid::Network::PackFrameOf<SameFrequency>> platforms(level->platforms.size());
    std::vector<Corvid::Network::PackFrameOf<RollConveyorBelt>> belts(level->belts.size());
    // Arms and plates both get a slot for every rotator, so the rotator's index serves for either;
    // arms use the even slots and plates the odd ones.
    std::vector<Corvid::Network::PackFrameOf<RotationPointer>> arms(level->rotators.size());
    std::vector<Corvid::Network::PackFrameOf<SpinningWheelArea>> plates(level->rotators.size());
    auto frame = [&]
    {
        int64_t bits = 0;
        for (size_t i = 0; i < level->borders.size(); ++i)
            bits += FrameBits(*level->borders[i], borders[i]);
        for (size_t i = 0; i < level->platforms.size(); ++i)
            bits += FrameBits(*level->platforms[i], platforms[i]);
        for (size_t i = 0; i < level->belts.size(); ++i)
            bits += FrameBits(*level->belts[i], belts[i]);
        for (size_t i = 0; i < level->rotators.size(); ++i)
        {
            // Packer is chosen by the concrete type at compile time, so the base pointer has to be
            // resolved to an arm or a plate first.
            if (auto* arm = dynamic_cast<RotationPointer*>(level->rotators[i]))
                bits += FrameBits(*arm, arms[i]);
            else if (auto* plate = dynamic_cast<SpinningWheelArea*>(level->rotators[i]))
                bits += FrameBits(*plate, plates[i]);
        }
        return bits;
    };
    // The first call compares with freshly constructed frames, which makes it the key frame. It
    // runs before the loop, so its size stays out of the average.
    const int64_t keyBits = frame();
    int64_t bits = 0;
    int64_t frames = 0;
    int step = 0;
    for (auto _ : state)
    {
        // The step is inside the timed loop, so the reported time covers simulation and packing
        // together.
        Report(*level, step++);
        Runtime::Get().Frame(kStep);
        bits += frame();
        ++frames;
    }
    // Bits are summed over all gear and rounded up once, so 9 bits give 2 bytes. The average below
    // stays fractional: 100 bits over 4 frames give 3.125 bytes.
    state.counters["key_frame_bytes"] = benchmark::Counter(static_cast<double>((keyBits + 7) / 8));
    state.counters["frame_bytes"] =
        benchmark::Counter(static_cast<double>(bits) / 8.0 / static_cast<double>(frames));
    NetworkBehaviorAdapter::ClearServerPlayer();
    level.reset();
    Runtime::Reset();
}
// A fixed 500 iterations are 10 s of game time, so the average size covers the same stretch of
// movement in each run. In that time Report lands once on each of the 10 platforms, at steps 0,
// 50, ... 450.
BENCHMARK(BM_PlatformsStateFrame)->Unit(benchmark::kMicrosecond)->Iterations(500);

} // namespace

BENCHMARK_MAIN();
