// A door level on the battle server: 120 timer trap doors, 40 ring doors, 20 fast gates, 10 mover
// doors, a sector trap of 12 doors and 60 bots, with one phone in the room. Reports the server's time
// per frame and per physics step, the calls the gear sends per second, and the bytes one state frame
// to that phone carries for the gear (its own packed fields and the compressed poses of the roots only
// the server turns).
#include "engine/loop/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "gear/core/GearComponents.h"
#include "gear/core/MoveBehaviour.h"
#include "gear/core/RotateBehaviour.h"
#include "gear/core/SectorTrap.h"
#include "gear/core/SwitchDoor.h"
#include "gear/core/SwitchDoorFast.h"
#include "gear/core/TrapDoors.h"
#include "net/objects/facade/NetworkPeerHarness.h"
#include "net/objects/sync/TransformCompressor.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/transport/TransportTestSupport.h"
#include "player/character/Player_AI.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "player/walker/Mover.h"
#include "sync/generated/Pack_SwitchDoor.h"
#include "sync/generated/Pack_Trap_Rectangle.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

using namespace Wobbly;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::NetworkBehaviorAdapter;

namespace
{

// One frame's game time. It drives the engine and also turns the frame count into simulated
// seconds for the call rate, so the two cannot drift apart. The state frame cadence counts frames
// instead, so another value here would change its 20 Hz.
constexpr float kFrame = 1.0f / 60.0f;
// Selects which tapped messages count as calls. The same tag is used for the count before the loop
// and the count after it, since the result is their difference.
constexpr uint8_t kRpcTag = 20;

// Plain pointers into the scene, which owns the objects, so a Level must not be used after the
// runtime is reset. The meter packs panels and doors through their own fields. It takes
// serverTurned as poses: 40 rings, 12 sectors and the mask make 53.
struct Level
{
    std::vector<Trap_Rectangle*> panels;
    std::vector<Trap_Ring*> rings;
    std::vector<SwitchDoorFast*> gates;
    std::vector<SwitchDoor*> doors;
    std::vector<Engine::Transform*> serverTurned;
};

// Counts on through each view the level hands out, gear, controller and bots alike, so no two
// share an id. It is not set back between runs.
int32_t nextView = 1000;

// Returns the object still inactive with its two child roots in pr and py, which are overwritten
// on each call. The caller adds the gear component, sets its fields and then activates the object,
// so the gear first becomes active with finished settings.
Engine::SceneObject* Gear(const char* name, Engine::Vector3 at, Engine::SceneObject*& pr,
                          Engine::SceneObject*& py)
{
    Engine::SceneObject* object = Engine::SceneObject::Create(name);
    object->SetActive(false);
    object->GetTransform()->SetPosition(at);
    object->AddComponent<CorvidNetworkView>()->SetViewID(nextView++);
    pr = Engine::SceneObject::Create("PR_root");
    pr->GetTransform()->SetParent(object->GetTransform(), false);
    py = Engine::SceneObject::Create("PY_root");
    py->GetTransform()->SetParent(object->GetTransform(), false);
    // The box sits on the root that the gear turns or moves, so gear motion also moves a collider
    // and shows up in the physics cost.
    py->AddComponent<Engine::BoxCollider>();
    return object;
}

Level Build()
{
    Level level;
    Engine::SceneObject *pr = nullptr, *py = nullptr;
    for (int i = 0; i < 120; ++i)
    {
        // Twelve columns, two units apart: panel 25 gets column 1 and row 2, so it stands at (2,
        // 0, 4).
        Engine::SceneObject* o = Gear("Panel", {float(i % 12) * 2.0f, 0, float(i / 12) * 2.0f}, pr, py);
        py->AddComponent<RotateBehaviour>();
        auto* panel = o->AddComponent<Trap_Rectangle>();
        // Delays run from 0 to 0.6 s in steps of 0.1 s, so the panels do not all change in one
        // frame. Panel 9 waits 0.2 s.
        panel->startDelay = float(i % 7) * 0.1f;
        level.panels.push_back(panel);
        o->SetActive(true);
    }
    for (int i = 0; i < 40; ++i)
    {
        Engine::SceneObject* o = Gear("Ring", {float(i) * 2.0f, 0, 30}, pr, py);
        auto* ring = o->AddComponent<Trap_Ring>();
        ring->startDelay = float(i % 5) * 0.2f;
        level.rings.push_back(ring);
        // A ring is measured by the compressed pose of its PY root, not by packed fields, so that
        // transform goes to the meter's pose list.
        level.serverTurned.push_back(py->GetTransform());
        o->SetActive(true);
    }
    for (int i = 0; i < 20; ++i)
    {
        Engine::SceneObject* o = Gear("Gate", {float(i) * 3.0f, 0, 40}, pr, py);
        auto* gate = o->AddComponent<SwitchDoorFast>();
        // The three leaves hang under the PR root and must be in the list before the gate is
        // activated below.
        for (int p = 0; p < 3; ++p)
        {
            Engine::SceneObject* panel = Engine::SceneObject::Create("Panel");
            panel->GetTransform()->SetParent(pr->GetTransform(), false);
            gate->doorTransformList.emplace_back(panel->GetTransform());
        }
        gate->openingTime = gate->closingTime = 1.0f;
        gate->openStayTime = gate->closeStayTime = 1.5f;
        gate->interval = 10.0f;
        gate->movingDeltaTime = gate->stayDeltaTime = 0.1f;
        gate->maxSpeed = gate->minStayTime = 0.5f;
        level.gates.push_back(gate);
        o->SetActive(true);
    }
    for (int i = 0; i < 10; ++i)
    {
        Engine::SceneObject* o = Gear("Door", {float(i) * 3.0f, 0, 50}, pr, py);
        py->AddComponent<MoveBehaviour>()->moveMode = MoveMode::Local;
        auto* door = o->AddComponent<SwitchDoor>();
        door->offset = 2.0f;
        door->openingTime = door->closingTime = 0.8f;
        door->openStayTime = door->closeStayTime = 1.0f;
        level.doors.push_back(door);
        o->SetActive(true);
    }
    Engine::SceneObject* floor = Engine::SceneObject::Create("Sectors");
    floor->GetTransform()->SetPosition({0, 0, 70});
    for (int i = 0; i < 12; ++i)
    {
        Engine::SceneObject* o = Gear("Sector", {}, pr, py);
        py->AddComponent<RotateBehaviour>();
        auto* sector = o->AddComponent<Trap_Sector>();
        // The sectors use the network transform state, so they are left out of the panels list,
        // and their PY roots are counted as poses instead.
        sector->gearState = Trap_Rectangle::GearState::UsingNetworkTransform;
        o->GetTransform()->SetParent(floor->GetTransform(), false);
        level.serverTurned.push_back(py->GetTransform());
        o->SetActive(true);
    }
    Engine::SceneObject* maskObject = Gear("Mask", {0, 2, 70}, pr, py);
    auto* mask = maskObject->AddComponent<Trap_SectorMask>();
    mask->maxRotateAngleSpeed = 360.0f;
    mask->rotateDelay = 0.5f;
    mask->speedUpRotateTime = mask->normalRotateTime = 1.0f;
    mask->slowDownRotateTime = 2.0f;
    mask->stopTime = 0.5f;
    level.serverTurned.push_back(py->GetTransform());
    Engine::SceneObject* control = Engine::SceneObject::Create("Controller");
    control->SetActive(false);
    control->GetTransform()->SetParent(floor->GetTransform(), false);
    control->AddComponent<CorvidNetworkView>()->SetViewID(nextView++);
    auto* controller = control->AddComponent<Trap_SectorController>();
    // Mask and controller point at each other. Both stay inactive until both links are set, so
    // neither becomes active with a null partner.
    controller->trapMask = mask;
    mask->controller = controller;
    maskObject->SetActive(true);
    control->SetActive(true);
    for (int i = 0; i < 60; ++i)
    {
        Engine::SceneObject* bot = Engine::SceneObject::Create("Bot");
        bot->SetTag("Player");
        bot->SetLayer(8);
        // Ten columns and six rows at the panels' spacing, one unit up: bot 23 starts at (6, 1,
        // 4), above a panel.
        bot->GetTransform()->SetPosition({float(i % 10) * 2.0f, 1.0f, float(i / 10) * 2.0f});
        auto* body = bot->AddComponent<Engine::Rigidbody>();
        body->SetUseGravity(false);
        // Kinematic and without gravity, so forces and falling do not carry the bots off the
        // panels during the run.
        body->SetIsKinematic(true);
        bot->AddComponent<Engine::CapsuleCollider>();
        bot->AddComponent<CorvidNetworkView>()->SetViewID(nextView++);
        bot->AddComponent<Player_AI>();
        bot->AddComponent<Mover>();
        bot->AddComponent<CharacterKeyboardInput>();
        bot->AddComponent<AdvancedWalkerController>();
    }
    return level;
}

// One state frame's gear payload: the packed own fields that changed and the compressed poses of the
// server-turned roots that moved since the previous frame.
class StateFrameMeter
{
public:
    // Keeps a reference, so the level must outlive the meter, and its lists must not grow
    // afterwards because the baselines are sized here once. Those baselines start at default
    // values, so the first Bytes call measures against defaults, not against an earlier frame.
    explicit StateFrameMeter(const Level& level) : level(level)
    {
        panelFrames.resize(level.panels.size());
        doorFrames.resize(level.doors.size());
        poses.resize(level.serverTurned.size());
    }
    // Adds up the bits of panels, doors and poses and rounds up once for the whole frame, so 17
    // bits give 3 bytes. Each call also stores the present state as the new baseline. It must
    // therefore run exactly once per state frame, as a second call at once would find no changes.
    size_t Bytes()
    {
        int32_t bits = 0;
        Measure(level.panels, panelFrames, bits);
        Measure(level.doors, doorFrames, bits);
        const int32_t poseBits = compressor.TotalBits();
        for (size_t i = 0; i < level.serverTurned.size(); ++i)
        {
            // Poses are compared in compressed form, so a turn too small to alter the compressed
            // value costs nothing. One that does alter it costs the full pose size plus the
            // header, however small the change.
            const Corvid::Compression::CompressedTransform now = compressor.Compress(*level.serverTurned[i]);
            if (!(now == poses[i]))
                bits += poseBits + kObjectHeaderBits;
            poses[i] = now;
        }
        return static_cast<size_t>((bits + 7) / 8);
    }

private:
    // A view id and a content flag ahead of each object's section.
    static constexpr int32_t kObjectHeaderBits = 17;

    template <class X>
    void Measure(const std::vector<X*>& gear, std::vector<Corvid::Network::PackFrameOf<X>>& previous,
                 int32_t& bits)
    {
        using Pack = Corvid::Network::Packer<X>;
        // Matches gear and baseline by index, so both lists need the same length and order.
        for (size_t i = 0; i < gear.size(); ++i)
        {
            // Mask, offset and position start afresh for each object, so each one overwrites the
            // same scratch buffer. Only the number of bits written is used, never the bytes.
            Corvid::Network::FastBitMask128 mask(Pack::FieldCount);
            int32_t offset = 0, position = 0;
            Pack::Pack(*gear[i], previous[i], mask, offset, buffer, position, frameId,
                       Corvid::Network::SerializationFlags::None);
            // An object that wrote nothing adds nothing, not even its header. Otherwise the mask
            // costs one bit per field: 12 written bits with 5 fields would give 12 + 5 + 17 = 34.
            if (position > 0)
                bits += position + Pack::FieldCount + kObjectHeaderBits;
            // Must come after Pack. Captured earlier, the object would be compared with itself and
            // seem unchanged.
            Pack::Capture(*gear[i], previous[i]);
        }
        // All objects of one list share a frame id; it wraps from 29 to 0.
        frameId = (frameId + 1) % 30;
    }

    const Level& level;
    std::vector<Corvid::Network::PackFrameOf<Trap_Rectangle>> panelFrames;
    std::vector<Corvid::Network::PackFrameOf<SwitchDoor>> doorFrames;
    std::vector<Corvid::Compression::CompressedTransform> poses;
    Corvid::Compression::TransformCompressor compressor;
    std::array<uint8_t, 256> buffer{};
    int32_t frameId = 0;
};

// Resets the process-wide engine, network and tween state on entry and again on exit, because
// those are statics that would otherwise carry over from or into another run.
void BM_DoorLevelServer(benchmark::State& state)
{
    Engine::Log::SetEchoToStderr(false);
    Engine::Runtime::Reset();
    Corvid::Network::CorvidNetwork::ResetProcessState();
    Engine::PhysicsLayers::LoadFile(Engine::PhysicsLayers::kDefaultPath);
    Engine::Tweens::Reset();
    Engine::Tweens::Init(false, true, Engine::TweenLogBehaviour::ErrorsOnly);
    // A fixed seed makes the engine's random draws repeat from run to run, so results can be
    // compared.
    Engine::Random::SetSeed(1);
    RegisterGearComponents();
    // Held by pointer so that it can be destroyed at a chosen point of the teardown, after the
    // runtime has been reset.
    auto world = std::make_unique<Engine::PhysicsWorld>();
    NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
    {
        // The inner block ends the life of harness, level and meter before the teardown below
        // clears the state they use.
        Corvid::Network::Testing::NetworkPeerHarness harness(Corvid::Network::Testing::FreeUdpPort());
        Corvid::Network::Testing::NetworkPeer& server = harness.StartServer();
        harness.PumpUntil([&] { return server.InRoom(); });
        harness.MarkServerPlayer();
        server.state.runtimeType = RuntimeType::server;
        // The phone joins only after the server is in the room and marked as the server player.
        // The level is built once both are in, so the gear starts with a receiver present.
        Corvid::Network::Testing::NetworkPeer& phone = harness.AddClient("1001");
        phone.state.runtimeType = RuntimeType::client;
        harness.PumpUntil([&] { return phone.InRoom(); });

        Level level = server.Run([] { return Build(); });
        StateFrameMeter meter(level);
        // Building and ticking both go through server.Run, so the gear lives and runs on the
        // server peer. The wrapper's own cost is part of the measured frame time.
        auto frame = [&] { server.Run([] { Engine::Runtime::Get().Frame(kFrame); }); };
        // 120 frames are 2 s, longer than the longest start delay of 0.8 s.
        for (int i = 0; i < 120; ++i)
            frame(); // the start delays and the first changes
        // Work left pending by the warm-up is handled before the call count is read, so it does
        // not fall into the measured span.
        for (auto& peer : harness.peers)
            peer->Drain();
        const size_t callsBefore = harness.Tapped(kRpcTag).size();
        const double fixedBefore = Engine::Time::FixedTime();
        double frameSeconds = 0.0;
        size_t frames = 0, bytes = 0, stateFrames = 0;
        uint64_t physicsSteps = 0;
        for (auto _ : state)
        {
            // The frame is timed by hand because the loop also runs the meter and the drains,
            // which the library's own time includes.
            const auto start = std::chrono::steady_clock::now();
            frame();
            frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
            // A state frame every third frame (20 Hz).
            if (frames % 3 == 0)
            {
                bytes += meter.Bytes();
                ++stateFrames;
            }
            // Twice per simulated second, outside the timed part, the peers work off what has
            // queued up.
            if (frames % 30 == 0)
                for (auto& peer : harness.peers)
                    peer->Drain();
        }
        for (auto& peer : harness.peers)
            peer->Drain();
        // Adding 0.5 rounds to the nearest whole step. At a step of 0.02 s, 25 s should give 1250,
        // but a quotient of 1249.9999 would be cut to 1249.
        physicsSteps = static_cast<uint64_t>(
            (Engine::Time::FixedTime() - fixedBefore) / Engine::Time::FixedDeltaTime() + 0.5);
        const double simulated = static_cast<double>(frames) * kFrame;
        state.counters["us/frame"] = frames == 0 ? 0.0 : 1e6 * frameSeconds / double(frames);
        // Divides the whole frame time by the steps, so it includes the frame's other work and is
        // not the cost of physics alone.
        state.counters["us/step"] = physicsSteps == 0 ? 0.0 : 1e6 * frameSeconds / double(physicsSteps);
        state.counters["calls/s"] =
            simulated == 0.0 ? 0.0 : double(harness.Tapped(kRpcTag).size() - callsBefore) / simulated;
        state.counters["bytes/stateframe"] = stateFrames == 0 ? 0.0 : double(bytes) / double(stateFrames);
    }
    NetworkBehaviorAdapter::ClearServerPlayer();
    Engine::Tweens::Reset();
    // The runtime is reset while the physics world still exists, and the world goes afterwards.
    Engine::Runtime::Reset();
    world.reset();
    // Drops jobs still queued for the main thread, so that they cannot run later against objects
    // that are gone.
    Engine::MainThreadQueue::Main().Clear();
    Corvid::Network::CorvidNetwork::ResetProcessState();
}
// One iteration is one frame, so the fixed count gives 25 s of game time and 500 state frames.
// Each run thus covers the same stretch of the doors' cycles.
BENCHMARK(BM_DoorLevelServer)->Iterations(1500)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
