/*
 * Lets tests run prediction end to end with arithmetic simple enough to check by hand. A peer
 * bundles a network, a tick engine and a scheduler; its behaviour turns captured input into a
 * position and velocity, and counts what corrections make it replay. Messages travel through a
 * link shared by the peers: sending puts a copy with a due frame into each receiver's inbox, and
 * dispatching hands them over once that frame has come. The link must outlive its peers, and it
 * keeps plain pointers to their networks, so those must exist as long as anyone sends.
 */
#pragma once
// Test doubles for predicted commands: a one-dimensional command behaviour (a force along x moves
// it at `speed` per unit of force), peers of the tick engine with a command scheduler, and a fake network
// that delays every message by a fixed number of physics steps plus a seeded jitter, in order per link.
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "net/objects/commands/CommandBehaviour.h"
#include "net/objects/commands/CommandScheduler.h"
#include "net/objects/sync/NetMsgCallbacks.h"
#include "net/objects/sync/TickTestDoubles.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace Corvid::Network::Testing
{

class AxisInput final : public ISerializableCommandItem<AxisInput>
{
public:
    Engine::Vector3 force;
    Engine::Quaternion facing = Engine::Quaternion::Identity();

    void Serialize(std::span<uint8_t> buffer, int32_t& bitPos) const override
    {
        using Compression::ArraySerializeExt;
        // Seven floats, force before facing. Deserialize has to read them in this same order,
        // since nothing in the buffer tells the fields apart.
        for (const float v : {force.x, force.y, force.z, facing.x, facing.y, facing.z, facing.w})
            ArraySerializeExt::WriteFloat(buffer, v, bitPos);
    }
    void Deserialize(std::span<const uint8_t> buffer, int32_t& bitPos) override
    {
        using Compression::ArraySerializeExt;
        for (float* v : {&force.x, &force.y, &force.z, &facing.x, &facing.y, &facing.z, &facing.w})
            *v = ArraySerializeExt::ReadFloat(buffer, bitPos);
    }
    void CopyFrom(const AxisInput& other) override
    {
        force = other.force;
        facing = other.facing;
    }
};

class AxisResult final : public ISerializableCommandItem<AxisResult>, public ISmooth<AxisResult>
{
public:
    float position = 0.0f;
    float velocity = 0.0f;

    void Serialize(std::span<uint8_t> buffer, int32_t& bitPos) const override
    {
        Compression::ArraySerializeExt::WriteFloat(buffer, position, bitPos);
        Compression::ArraySerializeExt::WriteFloat(buffer, velocity, bitPos);
    }
    void Deserialize(std::span<const uint8_t> buffer, int32_t& bitPos) override
    {
        position = Compression::ArraySerializeExt::ReadFloat(buffer, bitPos);
        velocity = Compression::ArraySerializeExt::ReadFloat(buffer, bitPos);
    }
    void CopyFrom(const AxisResult& other) override
    {
        position = other.position;
        velocity = other.velocity;
    }
    void Smooth(const AxisResult& fromObj, const AxisResult& toObj, float t) override
    {
        // Limits the blend to the two end points: between positions 1 and 3, a t of 0.5 gives 2
        // and a t of 1.5 gives 3, not 4. Each field depends only on its own old values, so the
        // target may also be one of the two arguments.
        t = std::clamp(t, 0.0f, 1.0f);
        position = fromObj.position + (toObj.position - fromObj.position) * t;
        velocity = fromObj.velocity + (toObj.velocity - fromObj.velocity) * t;
    }
};

// Moves along x without using the physics world: the position changes in ExecuteCommand, so
// DoSimulate has nothing to do and the result is the same whatever the world holds. A unit force
// moves it 5 * 0.02 = 0.1 per tick.
class AxisBehaviour final : public CommandBehaviour<AxisInput, AxisResult>
{
public:
    static constexpr float speed = 5.0f;
    static constexpr float dt = 0.02f;

    // What the controller's input source holds.
    Engine::Vector3 nextForce{1.0f, 0.0f, 0.0f};
    Engine::Quaternion nextFacing = Engine::Quaternion::Identity();
    // The server pushes the body by this much after executing this many ticks (-1: never).
    int32_t pushAfterServerTicks = -1;
    float push = 1.0f;
    // Checked at every re-simulated tick: the frozen state of a correction listener's body.
    std::function<bool()> bodiesFrozen;

    float x = 0.0f;
    float v = 0.0f;
    int32_t serverTicks = 0;
    int32_t executed = 0;
    int32_t resimulated = 0;
    int32_t resimulatedWhileFrozen = 0;
    int32_t resimulatedWhileFlagged = 0;
    // Per correction: the ticks it should replay (latest executed - corrected) and those it did.
    std::vector<int32_t> expectedReplays;
    std::vector<int32_t> replays;

protected:
    InputCheck SanitizeInput(AxisInput& input) override
    {
        // Both checks are arguments of one call, so both always run and may change the input, even
        // if the first already reports a problem.
        return Worst(CommandInputLimits::ClampLength(input.force, 1.0f),
                     CommandInputLimits::Normalise(input.facing));
    }
    void SimulateController(AxisInput& input, bool& isMilestoneFrame) override
    {
        isMilestoneFrame = false;
        input.force = nextForce;
        input.facing = nextFacing;
    }
    void ExecuteCommand(CommandType& command, bool resetState, bool isResimulate, bool&) override
    {
        if (resetState)
        {
            // Restoring takes over the stored result and returns early, so the restored tick is
            // neither moved again nor counted in executed or resimulated. This keeps the replay
            // counts comparable with the tick distance taken in BeforeCorrection.
            x = command.Result.position;
            v = command.Result.velocity;
            return;
        }
        // A client runs what it captured; the server only what passed its checks.
        v = command.Input.force.x * speed;
        x += v * dt;
        ++executed;
        if (isResimulate)
        {
            ++resimulated;
            // An empty std::function would throw when called, hence the test before the call.
            resimulatedWhileFrozen += bodiesFrozen && bodiesFrozen() ? 1 : 0;
            resimulatedWhileFlagged += CommandScheduler::IsResimulating() ? 1 : 0;
        }
        // The counter advances on the server only, because a client stops at the first condition.
        // It starts at 1, so -1 is never met. With 3, the third tick moves the body by its usual
        // step plus push, which a client cannot predict and has to be corrected for.
        if (isServer() && ++serverTicks == pushAfterServerTicks)
            x += push;
    }
    void DoSimulate(int32_t, int32_t, bool) override {}
    void CollectResult(AxisResult& result, bool) override
    {
        result.position = x;
        result.velocity = v;
    }
    bool LocalAndRemoteResultEqual(const CommandType& command) override
    {
        // Position and velocity must both agree within 0.0001, far below the 0.1 that a tick of
        // unit force moves, so rounding is tolerated but a missed tick is not.
        return std::fabs(command.Result.position - command.Correction.CorrectionTo.position) < 1e-4f &&
               std::fabs(command.Result.velocity - command.Correction.CorrectionTo.velocity) < 1e-4f;
    }
    void BeforeCorrection() override
    {
        // With (5, 2) executed last and a result received for (4, 1), this notes 4.
        // AfterCorrection adds the number really replayed to the other list, so entries with the
        // same index belong to the same correction.
        expectedReplays.push_back(ticks.Minus(latestExecuteClientFrameId, latestExecuteClientSubFrameId,
                                              latestReceivedClientFrameId, latestReceivedClientSubFrameId));
        resimulatedAtStart = resimulated;
    }
    void AfterCorrection() override { replays.push_back(resimulated - resimulatedAtStart); }

private:
    int32_t resimulatedAtStart = 0;
};

// Peers whose messages reach each other `delay` physics steps later, plus 0 .. jitter more steps,
// in order per link. `rewrite` may change a peer's outgoing messages (a hostile client).
struct DelayedLink;

class DelayedNetwork : public FakeNetwork
{
public:
    struct Message
    {
        uint8_t code;
        int32_t sender;
        std::vector<uint8_t> content;
        int64_t due;
    };
    DelayedLink* link = nullptr;
    NetMsgCallbacks callbacks;
    std::deque<Message> inbox;
    std::function<void(uint8_t code, std::vector<uint8_t>& content)> rewrite;

    void RaiseEvent(uint8_t eventCode, std::span<const uint8_t> content, const RaiseEventOptions& options,
                    const Models::SendOptions& sendOptions) override;
    bool DispatchQueuedTask() override
    {
        // Looking at the front is enough, because due frames never decrease along an inbox. One
        // message is handed over per call, and false means that nothing is ready yet.
        if (inbox.empty() || inbox.front().due > Engine::Time::FrameCount())
            return false;
        // Taken out of the queue before the handler runs, so the handler works on its own copy and
        // the inbox is already consistent.
        const Message m = std::move(inbox.front());
        inbox.pop_front();
        callbacks.OnCustomEvent(m.code, m.sender, m.content);
        return true;
    }
};

struct DelayedLink
{
    // Even with 0 a message waits for the next frame, since RaiseEvent adds 1.
    int32_t delay = 0;
    int32_t jitter = 0;
    // The fixed seed makes a run repeatable as long as the messages are sent in the same order;
    // without jitter no number is drawn.
    std::mt19937 random{4242};
    std::vector<DelayedNetwork*> peers;
};

inline void DelayedNetwork::RaiseEvent(uint8_t eventCode, std::span<const uint8_t> content,
                                       const RaiseEventOptions& options, const Models::SendOptions&)
{
    for (DelayedNetwork* other : link->peers)
    {
        if (other == this)
            continue;
        if (!options.TargetActors.empty() &&
            std::find(options.TargetActors.begin(), options.TargetActors.end(), other->local) ==
                options.TargetActors.end())
            continue;
        // Each receiver gets its own copy, so rewrite runs once per receiver and its changes do
        // not reach the others or the caller's buffer.
        std::vector<uint8_t> bytes(content.begin(), content.end());
        if (rewrite)
            rewrite(eventCode, bytes);
        const int32_t extra =
            link->jitter > 0 ? std::uniform_int_distribution<int32_t>(0, link->jitter)(link->random) : 0;
        // Never earlier than the last message already waiting there, which keeps the order despite
        // jitter. At frame 100 with delay 3 and no extra, the message would be due at 104; behind
        // one due at 106 it is due at 106 as well.
        const int64_t due = std::max<int64_t>(Engine::Time::FrameCount() + 1 + link->delay + extra,
                                              other->inbox.empty() ? 0 : other->inbox.back().due);
        other->inbox.push_back({eventCode, local, std::move(bytes), due});
    }
}

// One peer: its network, tick engine and command scheduler (commands on).
struct CommandPeer
{
    CommandPeer(DelayedLink& link, int32_t actor)
    {
        network = std::make_unique<DelayedNetwork>();
        network->link = &link;
        // Identity comes before the tick engine is built on this network. Actor 1 is the server,
        // so a peer made with any other number is a client.
        network->local = actor;
        network->serverClient = 1;
        link.peers.push_back(network.get());
        tick = std::make_unique<TickPeer>(*network);
        tick->master->RegisterMessageHandlers(network->callbacks);
        scheduler = std::make_unique<CommandScheduler>(*tick->master);
        scheduler->SetCommandEnabled(true);
    }
    ~CommandPeer() { Engine::Physics::SetAutoSimulation(true); }

    // A character with an AxisBehaviour under the owner's view id.
    AxisBehaviour* MakeCharacter(int32_t owner, int32_t viewId,
                                 std::function<void(AxisBehaviour&)> setUp = {})
    {
        AxisBehaviour* behaviour = nullptr;
        NetObject* object = tick->MakeObject("Character", viewId, owner, owner == network->local,
                                             [&](Engine::SceneObject& o)
                                             {
                                                 behaviour = o.AddComponent<AxisBehaviour>();
                                                 // Runs while the object is being made, so a test can
                                                 // set forces or a push before MakeCharacter returns.
                                                 // The object owns the behaviour; the returned
                                                 // pointer is only borrowed.
                                                 if (setUp)
                                                     setUp(*behaviour);
                                             });
        network->views[viewId] = object;
        return behaviour;
    }

    // Members are destroyed from the last to the first: the scheduler, then the tick engine it
    // refers to, then the network below both. Their order here must stay.
    std::unique_ptr<DelayedNetwork> network;
    std::unique_ptr<TickPeer> tick;
    std::unique_ptr<CommandScheduler> scheduler;
};

} // namespace Corvid::Network::Testing
