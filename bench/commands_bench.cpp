// Predicted commands: one battle-server physics step with 60 predicted characters (each client's
// inputs arrive once per frame through the server-client message, the server executes one tick per
// character, steps the world and sends the results at the net tick), and one client step that
// corrects its character and replays 8 ticks, each with a step of a world of 60 bodies. Reports ns
// and allocations per physics step.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/loop/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "net/objects/commands/CommandBehaviour.h"
#include "net/objects/commands/RigidBodyResult.h"
#include "net/objects/sync/ArrayPackBytesExt.h"
#include "net/objects/sync/ConnectionTickManager.h"
#include "net/objects/sync/NetMaster.h"
#include "net/objects/sync/NetMasterLate.h"
#include "net/objects/sync/RecordHead.h"
#include "net/objects/sync/NetObject.h"

using namespace Corvid::Network;
using Corvid::Compression::ArrayPackBytesExt;
using Corvid::Compression::ArraySerializeExt;

namespace
{

constexpr int32_t kCharacters = 60;

// What a character's phone sends per tick: a walking force and the camera rotation.
class RollInput final : public ISerializableCommandItem<RollInput>
{
public:
    Engine::Vector3 force;
    Engine::Quaternion camera = Engine::Quaternion::Identity();
    bool jump = false;

    // One bool, then seven floats. Deserialize must read the same fields in the same order, and a
    // new field also belongs in CopyFrom.
    void Serialize(std::span<uint8_t> buffer, int32_t& bitPos) const override
    {
        ArraySerializeExt::WriteBool(buffer, jump, bitPos);
        for (const float v : {force.x, force.y, force.z, camera.x, camera.y, camera.z, camera.w})
            ArraySerializeExt::WriteFloat(buffer, v, bitPos);
    }
    void Deserialize(std::span<const uint8_t> buffer, int32_t& bitPos) override
    {
        jump = ArraySerializeExt::ReadBool(buffer, bitPos);
        for (float* v : {&force.x, &force.y, &force.z, &camera.x, &camera.y, &camera.z, &camera.w})
            *v = ArraySerializeExt::ReadFloat(buffer, bitPos);
    }
    void CopyFrom(const RollInput& other) override
    {
        force = other.force;
        camera = other.camera;
        jump = other.jump;
    }
};

// A body pushed by its input; the result is the body's state.
class Roller final : public CommandBehaviour<RollInput, RigidBodyResult>
{
public:
    // Set by Peer::AddCharacter while the object is still inactive, as is home; the methods below
    // use it without a null check.
    Engine::Rigidbody* body = nullptr;
    Engine::Vector3 home;
    // The same force that InputMessage puts into the clients' messages, so both peers push their
    // characters alike.
    Engine::Vector3 steer{1.0f, 0.0f, 0.3f};

protected:
    // Reports the worse of the two checks. The benchmark's force (1, 0, 0.3) is about 1.044 long,
    // so it lies just above the limit of 1 given here.
    InputCheck SanitizeInput(RollInput& input) override
    {
        return Worst(CommandInputLimits::ClampLength(input.force, 1.0f),
                     CommandInputLimits::Normalise(input.camera));
    }
    // Replaces the force only; camera and jump keep the values they came in with.
    void SimulateController(RollInput& input, bool& isMilestoneFrame) override
    {
        isMilestoneFrame = false;
        input.force = steer;
    }
    // Works in two ways. With resetState it puts the body back to the state stored in the command
    // and adds no force; otherwise it pushes the body from where it is now, and the following
    // world step does the moving.
    void ExecuteCommand(CommandType& command, bool resetState, bool, bool&) override
    {
        if (resetState)
        {
            body->SetPosition(command.Result.Position.Vector3);
            body->SetVelocity(command.Result.Velocity.Vector3);
            body->SetRotation(command.Result.Rotation.Quaternion);
            body->SetAngularVelocity(command.Result.AngularVelocity.Vector3);
            return;
        }
        // Pushed by the input and held near its start, so that it keeps rolling on the floor.
        const Engine::Vector3 offset = body->Position() - home;
        // A spring with damping: the pull back grows by 4 per unit of distance and the brake by 2
        // per unit of speed. For an input force of (1, 0, 0.3), push and pull balance 5 units from
        // home in x and 1.5 in z, since 20 / 4 = 5 and 6 / 4 = 1.5.
        body->AddForce(command.Input.force * 20.0f - offset * 4.0f - body->Velocity() * 2.0f);
    }
    // Empty because the force is already added in ExecuteCommand and the world step moves the
    // body.
    void DoSimulate(int32_t, int32_t, bool) override {}
    // Fills the same four values that the reset in ExecuteCommand puts back. One left out here
    // would make a replay start from a state the body never had.
    void CollectResult(RigidBodyResult& result, bool) override
    {
        result.Position.Vector3 = body->Position();
        result.Velocity.Vector3 = body->Velocity();
        result.Rotation.Quaternion = body->Rotation();
        result.AngularVelocity.Vector3 = body->AngularVelocity();
    }
    // Compares the position alone, with a tolerance of 1 cm; a difference in velocity or rotation
    // does not count. The client benchmark relies on this limit, as its shift of 5 cm must be seen
    // as a mismatch.
    bool LocalAndRemoteResultEqual(const CommandType& command) override
    {
        return (command.Result.Position.Vector3 - command.Correction.CorrectionTo.Position.Vector3)
                   .Magnitude() < 0.01f;
    }
};

// A view with fixed answers: the owner is also the controller, and whether it is the local peer's
// own is decided once, at creation.
class BenchView : public Engine::Component, public ITickView
{
public:
    BenchView(int32_t viewId, int32_t owner, bool mine) : viewId(viewId), owner(owner), mine(mine) {}
    int32_t viewId;
    int32_t owner;
    bool mine;
    int32_t ViewID() const override { return viewId; }
    bool IsMine() const override { return mine; }
    int32_t OwnerActorNr() const override { return owner; }
    int32_t ControllerActorNr() const override { return owner; }
    uint8_t Group() const override { return 0; }
    bool ViewEnabled() const override { return true; }
};

// A room of 61 whose sends go nowhere (their size is kept).
class SinkNetwork : public ITickNetwork
{
public:
    // Peer sets it: 1 equals ServerClientActorNumber and makes the peer the server, 2 makes it the
    // client that owns character 1.
    int32_t local = 1;
    // Indexed by character number, which is the view id modulo 1000.
    std::vector<NetObject*> views;
    size_t bytesSent = 0;
    int64_t messages = 0;

    bool InRoom() const override { return true; }
    bool OfflineMode() const override { return false; }
    bool HasPlayerList() const override { return true; }
    int32_t PlayerCount() const override { return kCharacters + 1; }
    bool IsJoined() const override { return true; }
    int32_t LocalActorNumber() const override { return local; }
    int32_t ServerClientActorNumber() const override { return 1; }
    // Counts a message and its size and drops the content; the server benchmark turns the message
    // count into results/step.
    void RaiseEvent(uint8_t, std::span<const uint8_t> content, const RaiseEventOptions&,
                    const Models::SendOptions&) override
    {
        bytesSent += content.size();
        ++messages;
    }
    bool IsMessageQueueRunning() const override { return true; }
    bool DispatchQueuedTask() override { return false; }
    int32_t GetPing() const override { return 0; }
    IStateFrameObject* GetStateFrameObject(int32_t viewId) override
    {
        // View id 2001 leads to entry 1 and 61060 to entry 60. Ids of zero or less and numbers
        // past the end give null, and so do entries 0 and 61, which AddCharacter leaves unfilled
        // for characters 1 to 60.
        const size_t i = static_cast<size_t>(viewId % 1000);
        return viewId > 0 && i < views.size() ? views[i] : nullptr;
    }
};

// One peer's tick engine with a command scheduler, commands on, in a world of 60 bodies on a floor.
struct Peer
{
    // The order matters: the tick engine's parts are built on the network and the settings, so the
    // local actor number and the buffer values are set first. Then each part is made from the ones
    // before it, and the scheduler comes last because it takes the finished master.
    explicit Peer(int32_t local)
    {
        Engine::Log::SetEchoToStderr(false);
        Engine::Runtime::Reset();
        world = std::make_unique<Engine::PhysicsWorld>();
        Engine::SceneObject* floor = Engine::SceneObject::Create("Floor");
        floor->GetTransform()->SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});
        network.local = local;
        settings.CalculateBufferValues(Engine::Time::FixedDeltaTime());
        sends = std::make_unique<NetMsgSends>(network);
        connections = std::make_unique<ConnectionTickManager>(settings, sends.get());
        master = std::make_unique<NetMaster>(network, *sends, *connections, settings);
        late = std::make_unique<NetMasterLate>(*master);
        master->Attach();
        late->Attach();
        scheduler = std::make_unique<CommandScheduler>(*master);
        scheduler->SetCommandEnabled(true);
        // Two more than the characters, since they are numbered from 1 and entry 0 stays null.
        network.views.resize(kCharacters + 2);
    }
    ~Peer()
    {
        // The runtime goes first, because its scene objects carry NetObjects that were given a
        // pointer to the master. The scheduler and the late master were built on the master too,
        // so they go before it.
        Engine::Runtime::Reset();
        scheduler.reset();
        late.reset();
        master.reset();
        world.reset();
        // This switch is static and outlives the peer, so it is put back on for the next benchmark
        // in the process.
        Engine::Physics::SetAutoSimulation(true);
    }
    // Character i (1 .. 60) of actor i + 1, view id 1000 (i + 1) + i.
    Roller* AddCharacter(int32_t i, bool withBehaviour)
    {
        // Actor 1 is the server, so the characters' owners start at 2: character 1 belongs to
        // actor 2 and character 60 to actor 61.
        const int32_t owner = i + 1;
        Engine::SceneObject* object = Engine::SceneObject::Create("Character");
        // Inactive until the end of the method, so that the view, the body, the roller's fields
        // and the NetObject are all there when the object wakes.
        object->SetActive(false);
        // A grid of ten per row, 3 units apart: character 25 stands at x = 15, z = 6. The floor's
        // top is at y = 0, so a sphere of radius 0.5 starts 0.1 above it.
        object->GetTransform()->SetPosition(
            {static_cast<float>(i % 10) * 3.0f, 0.6f, static_cast<float>(i / 10) * 3.0f});
        object->AddComponent<BenchView>(owner * 1000 + i, owner, owner == network.local);
        Engine::Rigidbody* body = object->AddComponent<Engine::Rigidbody>();
        object->AddComponent<Engine::SphereCollider>()->SetRadius(0.5f);
        Roller* roller = nullptr;
        if (withBehaviour)
        {
            roller = object->AddComponent<Roller>();
            roller->body = body;
            roller->home = object->GetTransform()->Position();
        }
        else
        {
            // A character without behaviour is not simulated: its body is kinematic and the method
            // returns null. BM_WorldStep60Bodies makes these bodies dynamic afterwards.
            body->SetIsKinematic(true);
        }
        NetObject* netObject = object->AddComponent<NetObject>(master.get());
        object->SetActive(true);
        network.views[static_cast<size_t>(i)] = netObject;
        return roller;
    }
    // Steps the process-wide runtime and not a particular peer, so only one Peer may exist at a
    // time.
    static void Step() { Engine::Runtime::Get().Frame(Engine::Time::FixedDeltaTime()); }

    std::unique_ptr<Engine::PhysicsWorld> world;
    SinkNetwork network;
    TickEngineSettings settings;
    std::unique_ptr<NetMsgSends> sends;
    std::unique_ptr<ConnectionTickManager> connections;
    std::unique_ptr<NetMaster> master;
    std::unique_ptr<NetMasterLate> late;
    std::unique_ptr<CommandScheduler> scheduler;
};

// A client's server-client message for frame f: header, one record with the three inputs, terminator.
std::vector<uint8_t> InputMessage(int32_t viewId)
{
    std::vector<uint8_t> buffer(128);
    int32_t p = 0;
    // The frame id, left at 0 here. The server benchmark writes the current one over these five
    // bits before each delivery, so the message is built once and used again and again.
    ArraySerializeExt::Write(buffer, 0, p, 5);
    ArraySerializeExt::Write(buffer, 0, p, NetMaster::subFrameCountBits);
    ArrayPackBytesExt::WritePackedBytes(buffer, static_cast<uint32_t>(viewId), p, 32);
    ArraySerializeExt::WriteBool(buffer, true, p);
    // The record's size is known only after its content is written. Its place is kept free here
    // and CloseSize fills it in from the position where the record ends.
    const int32_t sizePosition = p;
    p += RecordHead::kSizeReserve;
    ArraySerializeExt::WriteBool(buffer, true, p);  // active
    ArraySerializeExt::WriteBool(buffer, false, p); // no result
    ArraySerializeExt::WriteBool(buffer, true, p);  // inputs
    RollInput input;
    input.force = {1.0f, 0.0f, 0.3f};
    for (int32_t s = 0; s < 3; ++s)
    {
        // The first input has no such flag; the second and third each carry one in front.
        if (s > 0)
            ArraySerializeExt::WriteBool(buffer, false, p); // whole, not as repeated words
        input.Serialize(buffer, p);
    }
    RecordHead::CloseSize(buffer, sizePosition, p);
    // A packed 0 stands where the next view id would be and ends the list of records.
    ArrayPackBytesExt::WritePackedBytes(buffer, 0, p, 32);
    // Rounds the bit count up to whole bytes: 9 bits need (9 + 7) / 8 = 2 bytes.
    buffer.resize(static_cast<size_t>((p + 7) / 8));
    return buffer;
}

// Feeds the server like 60 phones would. A message holds three inputs and is delivered on every
// third step, so on average one input per character arrives for each step and the buffers neither
// run dry nor fill up.
void BM_ServerStep60PredictedCharacters(benchmark::State& state)
{
    Peer server(1);
    std::vector<std::vector<uint8_t>> messages;
    for (int32_t i = 1; i <= kCharacters; ++i)
    {
        server.AddCharacter(i, true);
        messages.push_back(InputMessage((i + 1) * 1000 + i));
    }
    int32_t step = 0;
    int32_t clientFrame = 0;
    auto run = [&]
    {
        // The inputs of a client frame arrive once per three steps.
        if (step % 3 == 0)
        {
            for (size_t i = 0; i < messages.size(); ++i)
            {
                int32_t p = 0;
                ArraySerializeExt::Write(messages[i], static_cast<uint64_t>(clientFrame), p, 5);
                // Entry i belongs to character i + 1, whose owner is actor i + 2; the sender has
                // to match the owner that AddCharacter gave the view.
                server.master->ReceiveServerClientMessage(static_cast<int32_t>(i) + 2, messages[i]);
            }
            // Frame ids run from 0 to 29 and then start again, which fits the five bits written
            // above.
            clientFrame = (clientFrame + 1) % 30;
        }
        Peer::Step();
        ++step;
    };
    // 300 steps are 100 client frames. As 300 is divisible by 3, the timed loop begins with a step
    // on which messages arrive.
    for (int i = 0; i < 300; ++i)
        run(); // warm up: every jitter buffer settled
    // The counters also hold the setup and the warm-up, so the figures are differences from here
    // on.
    const size_t before = Bench::Allocations();
    const int64_t physicsBefore = server.scheduler->PhysicsSteps();
    const int64_t messagesBefore = server.network.messages;
    size_t steps = 0;
    for (auto _ : state)
    {
        run();
        ++steps;
    }
    const double n = steps == 0 ? 1.0 : double(steps);
    state.counters["allocs/step"] = double(Bench::Allocations() - before) / n;
    state.counters["worldSteps/step"] = double(server.scheduler->PhysicsSteps() - physicsBefore) / n;
    state.counters["results/step"] = double(server.network.messages - messagesBefore) / n;
    // A rate is steps per second of measured time, and kInvert turns it round into time per step:
    // 2000 steps in 0.1 s give 50 microseconds.
    state.counters["ns/step"] =
        benchmark::Counter(n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ServerStep60PredictedCharacters);

// The same world of 60 rolling bodies stepped by the engine alone (commands off): the share of the
// two figures above that is physics.
void BM_WorldStep60Bodies(benchmark::State& state)
{
    Peer peer(1);
    peer.scheduler->SetCommandEnabled(false);
    std::vector<std::pair<Engine::Rigidbody*, Engine::Vector3>> bodies;
    for (int32_t i = 1; i <= kCharacters; ++i)
    {
        peer.AddCharacter(i, false);
        Engine::Rigidbody* body =
            peer.network.views[static_cast<size_t>(i)]->GetComponent<Engine::Rigidbody>();
        // AddCharacter made the body kinematic because there is no behaviour; forces move it only
        // once it is dynamic.
        body->SetIsKinematic(false);
        bodies.emplace_back(body, body->Position());
    }
    // The rollers' force, applied directly.
    auto run = [&]
    {
        // Repeats the formula of Roller::ExecuteCommand, with 20 times the steer of (1, 0, 0.3)
        // worked out as (20, 0, 6). The factors have to change together, or the two benchmarks no
        // longer step comparable worlds.
        for (auto& [body, home] : bodies)
            body->AddForce(Engine::Vector3{20.0f, 0.0f, 6.0f} - (body->Position() - home) * 4.0f -
                           body->Velocity() * 2.0f);
        Peer::Step();
    };
    for (int i = 0; i < 300; ++i)
        run();
    size_t steps = 0;
    for (auto _ : state)
    {
        run();
        ++steps;
    }
    state.counters["ns/step"] =
        benchmark::Counter(double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WorldStep60Bodies);

void BM_ClientCorrectionReplaying8Ticks(benchmark::State& state)
{
    // As actor 2 this peer owns character 1, the only one with a Roller. The other 59 are
    // kinematic bodies that take part in the world's steps.
    Peer client(2);
    Roller* own = client.AddCharacter(1, true);
    for (int32_t i = 2; i <= kCharacters; ++i)
        client.AddCharacter(i, false);
    // Builds up a history of commands first, since run reads the result of a tick that lies 8
    // back.
    for (int i = 0; i < 60; ++i)
        Peer::Step();
    CommandScheduler& scheduler = *client.scheduler;
    const CommandTicks& ticks = scheduler.Ticks();
    std::vector<uint8_t> section(256);
    RigidBodyResult server;
    auto run = [&]
    {
        // The server's result for the tick 8 before the latest simulated one differs by 5 cm.
        int32_t f = scheduler.LatestSimulateFrameId();
        int32_t s = scheduler.LatestSimulateSubFrameId();
        // Ticks form a ring, so going total - 8 forward is the same as going 8 back. On a ring of
        // 90, tick 10 plus 82 is 92, which wraps to tick 2.
        ticks.StepXSubFrames(ticks.total - 8, f, s);
        // Starts from the client's own result for that tick, so the shift on the next line is the
        // only difference. It has to stay above the 1 cm of LocalAndRemoteResultEqual, or nothing
        // would be replayed.
        server.CopyFrom(own->CommandAt(f, s).Result);
        server.Position.Vector3.x += 0.05f;
        int32_t p = 0;
        // The same three flags as in InputMessage, but with a result and no inputs: active, result
        // present, the result itself, inputs absent.
        ArraySerializeExt::WriteBool(section, true, p);
        ArraySerializeExt::WriteBool(section, true, p);
        server.Serialize(section, p);
        ArraySerializeExt::WriteBool(section, false, p);
        // Back to the first bit, because the position used for writing now serves for reading.
        p = 0;
        own->OnNetDeserialize(f, s, section, p);
        Peer::Step();
    };
    for (int i = 0; i < 30; ++i)
        run(); // warm up
    const size_t before = Bench::Allocations();
    const int64_t correctionsBefore = scheduler.Corrections();
    const int64_t replayedBefore = scheduler.ResimulatedTicks();
    size_t steps = 0;
    for (auto _ : state)
    {
        run();
        ++steps;
    }
    const double n = steps == 0 ? 1.0 : double(steps);
    state.counters["allocs/step"] = double(Bench::Allocations() - before) / n;
    // Close to 1 when each step's shifted result leads to a correction; a lower value means that
    // the time per step includes steps without a replay.
    state.counters["corrections/step"] = double(scheduler.Corrections() - correctionsBefore) / n;
    // The divisor is at least 1, so a run without corrections does not divide by zero.
    state.counters["replayed/correction"] =
        double(scheduler.ResimulatedTicks() - replayedBefore) /
        double(std::max<int64_t>(1, scheduler.Corrections() - correctionsBefore));
    state.counters["ns/step"] =
        benchmark::Counter(n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ClientCorrectionReplaying8Ticks);

} // namespace

BENCHMARK_MAIN();
