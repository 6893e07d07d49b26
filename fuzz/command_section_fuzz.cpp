// Command sections of the server-client message (event 214): the inputs a phone sends to the battle
// server and the results the server sends back, read by command behaviours through the tick engine's
// own receive path, on the server and on a client. Three modes, picked by the first byte:
//
// - server / client: a sequence of messages from chosen senders, each followed by a few scheduler
//   steps. Nothing may read outside a message; on the server every stored input passed the input
//   check, every refusal and clamp the check decided is counted, and a client runs no faster than
//   the server steps;
// - round trip: a phone writes the inputs of one frame and the server writes the results of one tick
//   (a one-dimensional body and a rigid body) with the real writers; the other end reads exactly what
//   was written (inputs after the server's check).
//
// Building a peer costs far more than an input: the peers of each mode live for the process, and
// each input starts from their behaviours and schedulers put back as created.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "engine/loop/Runtime.h"
#include "engine/services/Log.h"
#include "fuzz/FuzzInput.h"
#include "net/objects/commands/CommandTestDoubles.h"
#include "net/objects/commands/RigidBodyResult.h"

using namespace Corvid::Network;
using namespace Corvid::Network::Testing;
using Corvid::Compression::ArraySerializeExt;
using Engine::Quaternion;
using Engine::Vector3;
using FuzzSupport::Input;

namespace
{

using FuzzSupport::SameBits;

constexpr int32_t kServer = 1;
constexpr int32_t kPhone = 2;
constexpr int32_t kOtherPhone = 3;
constexpr int32_t kPhoneView = 2001;
constexpr int32_t kOtherView = 2002;
constexpr int32_t kBodyView = 3001;
constexpr int32_t kStepBudget = 48;

bool SameBits(Vector3 a, Vector3 b)
{
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
bool SameBits(Quaternion a, Quaternion b)
{
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

// The one-dimensional body of the test doubles, counting what its own input check decided.
class CountingAxis final : public CommandBehaviour<AxisInput, AxisResult>
{
public:
    float x = 0.0f;
    float v = 0.0f;
    uint32_t refused = 0;
    uint32_t clamped = 0;
    int32_t serverTicks = 0;

    static InputCheck Check(AxisInput& input)
    {
        return Worst(CommandInputLimits::ClampLength(input.force, 1.0f),
                     CommandInputLimits::Normalise(input.facing));
    }

protected:
    InputCheck SanitizeInput(AxisInput& input) override
    {
        const InputCheck check = Check(input);
        refused += check == InputCheck::Refused ? 1 : 0;
        clamped += check == InputCheck::Clamped ? 1 : 0;
        return check;
    }
    void SimulateController(AxisInput& input, bool& isMilestoneFrame) override
    {
        isMilestoneFrame = false;
        input.force = {1.0f, 0.0f, 0.0f};
        input.facing = Quaternion::Identity();
    }
    void ExecuteCommand(CommandType& command, bool resetState, bool, bool&) override
    {
        if (resetState)
        {
            x = command.Result.position;
            v = command.Result.velocity;
            return;
        }
        v = command.Input.force.x * 5.0f;
        x += v * 0.02f;
        if (isServer())
            ++serverTicks;
    }
    void DoSimulate(int32_t, int32_t, bool) override {}
    void CollectResult(AxisResult& result, bool) override
    {
        result.position = x;
        result.velocity = v;
    }
    bool LocalAndRemoteResultEqual(const CommandType& command) override
    {
        return command.Result.position == command.Correction.CorrectionTo.position &&
               command.Result.velocity == command.Correction.CorrectionTo.velocity;
    }
};

// Puts back what the harness keeps of its own.
void Restart(CountingAxis& axis, int32_t dejitterBuffer)
{
    axis.ResetCommands();
    axis.dejitterBuffer = dejitterBuffer;
    axis.x = axis.v = 0.0f;
    axis.refused = axis.clamped = 0;
    axis.serverTicks = 0;
}

// A server-driven object whose result is a whole rigid-body state.
class NoInput final : public ISerializableCommandItem<NoInput>
{
public:
    void Serialize(std::span<uint8_t>, int32_t&) const override {}
    void Deserialize(std::span<const uint8_t>, int32_t&) override {}
    void CopyFrom(const NoInput&) override {}
};

class BodyBehaviour final : public ServerBehaviour<NoInput, RigidBodyResult>
{
public:
    RigidBodyResult state;

protected:
    void ExecuteCommand(CommandType& command, bool resetState, bool, bool&) override
    {
        if (resetState)
            state.CopyFrom(command.Result);
    }
    void DoSimulate(int32_t, int32_t, bool) override {}
    void CollectResult(RigidBodyResult& result, bool) override { result.CopyFrom(state); }
    bool LocalAndRemoteResultEqual(const CommandType& command) override
    {
        return command.Result.Position.Vector3 == command.Correction.CorrectionTo.Position.Vector3 &&
               command.Result.Rotation.Quaternion == command.Correction.CorrectionTo.Rotation.Quaternion;
    }
};

// Which items of a rigid-body result travel (bit i: item i) and blend; both ends agree.
struct BodyConfig
{
    uint8_t sync = 0xFF;
    uint8_t lerp = 0xFF;

    uint8_t State(int i) const
    {
        return static_cast<uint8_t>(((sync >> i) & 1 ? SyncStateBits::EnableSync : 0) |
                                    ((lerp >> i) & 1 ? SyncStateBits::EnableLerp : 0));
    }
    void Apply(RigidBodyResult& r) const
    {
        r.Position.SyncState = State(0);
        r.Velocity.SyncState = State(1);
        r.Rotation.SyncState = State(2);
        r.AngularVelocity.SyncState = State(3);
        r.Force.SyncState = State(4);
        r.Impulse.SyncState = State(5);
        r.VelocityChange.SyncState = State(6);
        r.Acceleration.SyncState = State(7);
    }
    void Apply(BodyBehaviour& body) const
    {
        Apply(body.state);
        for (auto& frame : body.frames)
            for (auto& command : frame->Commands)
            {
                Apply(command.Result);
                Apply(command.Correction.CorrectionFrom);
                Apply(command.Correction.CorrectionTo);
            }
    }
};

bool Synced(uint8_t state)
{
    return (state & SyncStateBits::EnableSync) != 0;
}

// What a reader holds after a fresh result of the same configuration read `sent`.
bool ReadsAsSent(const Vector3Result& sent, const Vector3Result& got)
{
    return SameBits(got.Vector3, Synced(sent.SyncState) ? sent.Vector3 : Vector3::Zero());
}
bool ReadsAsSent(const QuaternionResult& sent, const QuaternionResult& got)
{
    return SameBits(got.Quaternion, Synced(sent.SyncState) ? sent.Quaternion : Quaternion::Identity());
}
bool ReadsAsSent(const Vector3TriggerResult& sent, const Vector3TriggerResult& got)
{
    // A trigger below the zero threshold (or not a number) travels as one 0 bit and reads as zero.
    const bool carried =
        Synced(sent.SyncState) && sent.Vector3.SqrMagnitude() >= Vector3TriggerResult::kZeroSqrMagnitude;
    return SameBits(got.Vector3, carried ? sent.Vector3 : Vector3::Zero());
}
bool ReadsAsSent(const RigidBodyResult& sent, const RigidBodyResult& got)
{
    return ReadsAsSent(sent.Position, got.Position) && ReadsAsSent(sent.Velocity, got.Velocity) &&
           ReadsAsSent(sent.Rotation, got.Rotation) &&
           ReadsAsSent(sent.AngularVelocity, got.AngularVelocity) && ReadsAsSent(sent.Force, got.Force) &&
           ReadsAsSent(sent.Impulse, got.Impulse) && ReadsAsSent(sent.VelocityChange, got.VelocityChange) &&
           ReadsAsSent(sent.Acceleration, got.Acceleration);
}

float AnyFloat(Input& in)
{
    return in.AnyFloat();
}
Vector3 AnyVector(Input& in)
{
    const float x = AnyFloat(in);
    const float y = AnyFloat(in);
    const float z = AnyFloat(in);
    return {x, y, z};
}
Quaternion AnyRotation(Input& in)
{
    const float x = AnyFloat(in);
    const float y = AnyFloat(in);
    const float z = AnyFloat(in);
    const float w = AnyFloat(in);
    return {x, y, z, w};
}
// Small values are likelier than raw bits make them: a trigger near its zero threshold, a unit input.
Vector3 SomeVector(Input& in)
{
    const uint8_t kind = in.Byte() & 3;
    if (kind == 0)
        return AnyVector(in);
    const float scale = kind == 1 ? 1e-5f : kind == 2 ? 1.0f : 100.0f;
    const float x = in.Unit() * scale;
    const float y = in.Unit() * scale;
    const float z = in.Unit() * scale;
    return {x, y, z};
}

RigidBodyResult AnyBody(Input& in, const BodyConfig& config)
{
    RigidBodyResult r;
    config.Apply(r);
    r.Position.Vector3 = SomeVector(in);
    r.Velocity.Vector3 = SomeVector(in);
    r.Rotation.Quaternion = AnyRotation(in);
    r.AngularVelocity.Vector3 = SomeVector(in);
    r.Force.Vector3 = SomeVector(in);
    r.Impulse.Vector3 = SomeVector(in);
    r.VelocityChange.Vector3 = SomeVector(in);
    r.Acceleration.Vector3 = SomeVector(in);
    return r;
}

// One peer's tick engine and command scheduler with three objects: the phone's character, another
// phone's and a server-driven body.
struct Peer
{
    Peer(DelayedLink& link, int32_t actor) : peer(link, actor)
    {
        phone = Make<CountingAxis>(kPhoneView, kPhone);
        other = Make<CountingAxis>(kOtherView, kOtherPhone);
        body = Make<BodyBehaviour>(kBodyView, kServer);
        bodyObject->serverNetObject = true;
        dejitterBuffer = phone->dejitterBuffer;
        applied.Apply(*body);
    }

    // As built, with the body's items configured.
    void Reset(const BodyConfig& config)
    {
        peer.scheduler->ResetTicks();
        Restart(*phone, dejitterBuffer);
        Restart(*other, dejitterBuffer);
        body->ResetCommands();
        body->state = RigidBodyResult();
        // Putting the ring back keeps the items' sync states: set again only when they differ.
        if (config.sync != applied.sync || config.lerp != applied.lerp)
            config.Apply(*body);
        else
            config.Apply(body->state);
        applied = config;
        peer.network->inbox.clear();
        frameId = subFrameId = steps = 0;
    }

    template <class Behaviour> Behaviour* Make(int32_t viewId, int32_t owner)
    {
        Behaviour* behaviour = nullptr;
        NetObject* object =
            peer.tick->MakeObject("Fuzzed", viewId, owner, owner == peer.network->local,
                                  [&](Engine::SceneObject& o) { behaviour = o.AddComponent<Behaviour>(); });
        peer.network->views[viewId] = object;
        if (viewId == kBodyView)
            bodyObject = object;
        return behaviour;
    }

    NetMaster& Master() { return *peer.tick->master; }
    void Step()
    {
        peer.scheduler->OnPreSimulate(frameId, subFrameId);
        peer.scheduler->OnPostSimulate();
        peer.scheduler->StepOneSubFrame(frameId, subFrameId);
        ++steps;
    }
    void SendServerClient(int32_t frame)
    {
        Master().SerializeAllAndSend(frame, {},
                                     Master().Tables().activeServerClientNetObjs.AsStateFrameObjects());
    }
    // Hands every message that reached this peer to its tick engine.
    void Deliver()
    {
        while (!peer.network->inbox.empty())
        {
            const DelayedNetwork::Message m = std::move(peer.network->inbox.front());
            peer.network->inbox.pop_front();
            peer.network->callbacks.OnCustomEvent(m.code, m.sender, m.content);
        }
    }

    CommandPeer peer;
    CountingAxis* phone = nullptr;
    CountingAxis* other = nullptr;
    BodyBehaviour* body = nullptr;
    NetObject* bodyObject = nullptr;
    BodyConfig applied;
    int32_t dejitterBuffer = 0;
    int32_t frameId = 0;
    int32_t subFrameId = 0;
    int32_t steps = 0;
};

// The peers of the modes, each pair on a link of its own. Never destroyed: the engine's objects and
// the peers' tick engines last as long as the process.
struct Peers
{
    Peers()
    {
        // A tick engine's first send carries a state frame for new connections; spent here, so that
        // every round trip sends the same.
        tripPhone.SendServerClient(0);
        tripServer.SendServerClient(0);
    }
    DelayedLink serverLink;
    Peer server{serverLink, kServer};
    DelayedLink clientLink;
    Peer client{clientLink, kPhone};
    DelayedLink tripLink;
    Peer tripServer{tripLink, kServer};
    Peer tripPhone{tripLink, kPhone};
};

Peers& ThePeers()
{
    static Peers* const peers = new Peers();
    return *peers;
}

// What the server keeps of a phone's inputs passed the input check: in frame `only` of the ring (the
// one a message can write), or in every frame.
void CheckStoredInputs(CountingAxis& behaviour, int32_t only = -1)
{
    const CommandTicks& t = behaviour.Ticks();
    const int32_t first = only < 0 ? 0 : only;
    const int32_t end = only < 0 ? t.F : std::min(only + 1, t.F);
    for (int32_t f = first; f < end; ++f)
        for (int32_t s = 0; s < t.S; ++s)
        {
            const AxisInput& input = behaviour.CommandAt(f, s).Input;
            FUZZ_CHECK(CommandInputLimits::Finite(input.force));
            FUZZ_CHECK(input.force.SqrMagnitude() <= 1.0001f);
            FUZZ_CHECK(CommandInputLimits::Finite(input.facing));
            FUZZ_CHECK(std::fabs(Quaternion::Dot(input.facing, input.facing) - 1.0f) < 1e-3f);
        }
    FUZZ_CHECK(behaviour.RefusedInputs() == behaviour.refused);
    FUZZ_CHECK(behaviour.ClampedInputs() == behaviour.clamped);
}

void ReceivePath(Input& in, bool server, const BodyConfig& config)
{
    Peer& peer = server ? ThePeers().server : ThePeers().client;
    peer.Reset(config);
    const int32_t warmUp = in.InRange(0, 7);
    for (int32_t i = 0; i < warmUp; ++i)
        peer.Step();
    std::vector<uint8_t> message;
    // A bounded sequence keeps every input fast.
    for (int32_t n = 0; n < 32 && in.Remaining() > 0; ++n)
    {
        const uint8_t control = in.Byte();
        const int32_t sender = 1 + (control & 3);
        // Steps are the cost of an input (a client's correction replays its ticks): a budget for the
        // whole sequence keeps long inputs as fast as short ones.
        const int32_t steps = std::min((control >> 2) & 7, kStepBudget - peer.steps);
        const size_t length = in.Byte();
        const std::span<const uint8_t> taken = in.Take(length);
        message.assign(taken.begin(), taken.end());
        peer.peer.network->callbacks.OnCustomEvent(NetMsgSends::SERVER_CLIENT_MSG_ID, sender, message);
        for (int32_t i = 0; i < steps; ++i)
            peer.Step();
        peer.peer.network->inbox.clear();
        if (server)
        {
            int32_t position = 0;
            const auto frame = static_cast<int32_t>(ArraySerializeExt::Read(
                std::span<const uint8_t>(message), position, peer.Master().FrameCountBits()));
            CheckStoredInputs(*peer.phone, frame);
            CheckStoredInputs(*peer.other, frame);
        }
    }
    if (server)
    {
        CheckStoredInputs(*peer.phone);
        CheckStoredInputs(*peer.other);
        // One tick per step, plus what a backlog may run ahead.
        for (const CountingAxis* b : {peer.phone, peer.other})
            FUZZ_CHECK(b->serverTicks <= peer.steps + 2 * b->maxDejitterBuffer);
    }
}

void RoundTrip(Input& in, const BodyConfig& config)
{
    Peer& server = ThePeers().tripServer;
    Peer& phone = ThePeers().tripPhone;
    server.Reset(config);
    phone.Reset(config);
    const CommandTicks& t = phone.phone->Ticks();

    // The inputs of one frame, phone to server.
    const int32_t r = in.InRange(0, t.F - 1);
    std::vector<AxisInput> sent(static_cast<size_t>(t.S));
    for (int32_t s = 0; s < t.S; ++s)
    {
        AxisInput& input = phone.phone->CommandAt(r, s).Input;
        input.force = SomeVector(in);
        input.facing = in.Bool() ? AnyRotation(in) : Quaternion::Normalize(AnyRotation(in));
        sent[static_cast<size_t>(s)].CopyFrom(input);
    }
    phone.SendServerClient(r);
    server.Deliver();
    FUZZ_CHECK(server.phone->latestReceivedServerFrameId == r);
    uint32_t refused = 0;
    uint32_t clamped = 0;
    for (int32_t s = 0; s < t.S; ++s)
    {
        AxisInput expected;
        expected.CopyFrom(sent[static_cast<size_t>(s)]);
        const InputCheck check = CountingAxis::Check(expected);
        if (check == InputCheck::Refused)
            expected = AxisInput();
        refused += check == InputCheck::Refused ? 1 : 0;
        clamped += check == InputCheck::Clamped ? 1 : 0;
        const AxisInput& got = server.phone->CommandAt(r, s).Input;
        FUZZ_CHECK(SameBits(got.force, expected.force));
        FUZZ_CHECK(SameBits(got.facing, expected.facing));
    }
    FUZZ_CHECK(server.phone->RefusedInputs() == refused);
    FUZZ_CHECK(server.phone->ClampedInputs() == clamped);

    // The results of one tick, server to phone: the server is trusted, so they arrive bit for bit.
    const int32_t f = in.InRange(0, t.F - 1);
    const int32_t s = in.InRange(0, t.S - 1);
    server.phone->x = AnyFloat(in);
    server.phone->v = AnyFloat(in);
    server.body->state = AnyBody(in, config);
    server.phone->latestExecuteServerFrameId = f;
    server.phone->latestExecuteServerSubFrameId = s;
    server.phone->Callback().CollectServerResult();
    server.body->latestExecuteServerFrameId = f;
    server.body->latestExecuteServerSubFrameId = s;
    server.body->Callback().CollectServerResult();
    server.SendServerClient(in.InRange(0, t.F - 1));
    phone.Deliver();
    FUZZ_CHECK(phone.phone->latestReceivedClientFrameId == f);
    FUZZ_CHECK(phone.phone->latestReceivedClientSubFrameId == s);
    const AxisResult& result = phone.phone->CommandAt(f, s).Correction.CorrectionTo;
    FUZZ_CHECK(SameBits(result.position, server.phone->x));
    FUZZ_CHECK(SameBits(result.velocity, server.phone->v));
    FUZZ_CHECK(phone.body->latestReceivedClientFrameId == f);
    FUZZ_CHECK(ReadsAsSent(server.body->state, phone.body->CommandAt(f, s).Correction.CorrectionTo));

    // The rigid-body record alone, at any bit offset: the reader takes exactly the bits written.
    const RigidBodyResult written = AnyBody(in, config);
    std::vector<uint8_t> buffer(110);
    const int32_t start = in.InRange(0, 7);
    int32_t position = start;
    written.Serialize(buffer, position);
    FUZZ_CHECK(ArraySerializeExt::Fits(std::span<uint8_t>(buffer), position));
    buffer.resize(static_cast<size_t>((position + 7) / 8));
    RigidBodyResult read;
    config.Apply(read);
    int32_t readPosition = start;
    read.Deserialize(buffer, readPosition);
    FUZZ_CHECK(readPosition == position);
    FUZZ_CHECK(ReadsAsSent(written, read));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Engine::Log::SetEchoToStderr(false);
    Engine::Runtime::Reset();
    ThePeers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    Input in(data, size);
    const uint8_t mode = in.Byte() % 3;
    BodyConfig config;
    config.sync = in.Byte();
    config.lerp = in.Byte();
    if (mode == 2)
        RoundTrip(in, config);
    else
        ReceivePath(in, mode == 0, config);
    return 0;
}
