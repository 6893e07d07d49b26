// Packing and unpacking the state frames of 60 characters per network tick: one peer captures and
// packs every character's replicated fields into one state-frame message, another parses it into the
// frame rings and applies it; and the same through the tick loop of two peers, one physics step per
// iteration. Reports ns and allocations per tick or step (expected 0 once warm).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/loop/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "net/objects/sync/ConnectionTickManager.h"
#include "net/objects/sync/NetMaster.h"
#include "net/objects/sync/NetMasterLate.h"
#include "net/objects/sync/NetObject.h"
#include "net/objects/sync/Packer.h"

using namespace Corvid::Network;

namespace
{

// The replicated state of a character-sized object.
class CharacterState : public Engine::Component
{
public:
    Engine::Vector3 position;
    Engine::Quaternion rotation = Engine::Quaternion::Identity();
    Engine::Vector3 velocity;
    bool grounded = true;
    bool ragdoll = false;
    int32_t state = 0;
    int32_t health = 100;
    float stamina = 1.0f;
};

} // namespace

template <> struct Corvid::Network::PackTable<CharacterState>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields =
        std::make_tuple(SyncVar(&CharacterState::position), SyncVar(&CharacterState::rotation),
                        SyncVar(&CharacterState::velocity), SyncVar(&CharacterState::grounded),
                        SyncVar(&CharacterState::ragdoll), SyncVar(&CharacterState::state),
                        SyncVar(&CharacterState::health), SyncVar(&CharacterState::stamina));
};

namespace
{

constexpr int32_t F = 30;

class Character : public IStateFrameObject
{
public:
    using Pack = Packer<CharacterState>;
    explicit Character(int32_t viewId) : viewId(viewId)
    {
        for (auto& f : frames)
            f = std::make_unique<PackFrameOf<CharacterState>>();
    }
    CharacterState live;
    int32_t viewId;
    std::unique_ptr<PackFrameOf<CharacterState>> frames[F];

    int32_t ViewID() const override { return viewId; }
    std::string_view ObjectName() const override { return "Character"; }
    bool SkipWhenEmpty() const override { return false; }
    bool IgnoreNonControllerUpdates() const override { return true; }
    int32_t OwnerActorNr() const override { return 2; }
    int32_t ControllerActorNr() const override { return 2; }
    uint8_t Group() const override { return 0; }
    bool ServerClientNetObject() const override { return false; }
    bool ServerNetObject() const override { return false; }
    SerializationFlags WritePayload(int32_t frameId, std::span<uint8_t> buffer, int32_t& bitposition,
                                    SerializationFlags writeFlags) override
    {
        auto& frame = *frames[frameId];
        Pack::Capture(live, frame);
        const int32_t maskPosition = bitposition;
        bitposition += Pack::FieldCount;
        int32_t offset = 0;
        const auto flags = Pack::Pack(frame, *frames[frameId == 0 ? F - 1 : frameId - 1], frame.mask, offset,
                                      buffer, bitposition, frameId, writeFlags);
        int32_t m = maskPosition;
        Corvid::Compression::ArraySerializeExt::Write(buffer, frame.mask.Seg1(), m, Pack::FieldCount);
        return flags;
    }
    void OnDeserialize(int32_t, int32_t frameId, std::span<const uint8_t> buffer, int32_t& bitposition, bool,
                       int32_t) override
    {
        auto& frame = *frames[frameId];
        for (int32_t i = 0; i < Pack::FieldCount; ++i)
            frame.mask.Set(i, Corvid::Compression::ArraySerializeExt::ReadBool(buffer, bitposition));
        int32_t offset = 0;
        Pack::Unpack(frame, frame.mask, frame.isCompleteMask, offset, buffer, bitposition, frameId,
                     SerializationFlags::None);
        offset = 0;
        Pack::Apply(frame, live, frame.mask, offset);
    }
    SerializationFlags WriteServerClientPayload(std::span<uint8_t>, int32_t&, SerializationFlags, int32_t,
                                                int32_t&, int32_t&) override
    {
        return SerializationFlags::None;
    }
    void OnDeserializeServerClient(int32_t, int32_t, int32_t, std::span<const uint8_t>, int32_t&,
                                   bool) override
    {
    }
};

// Hands every raised state frame straight to the receiving peer.
class LoopbackNetwork : public ITickNetwork
{
public:
    std::vector<Character*> receivers;
    NetMaster* receiver = nullptr;
    size_t bytes = 0;

    bool InRoom() const override { return true; }
    bool OfflineMode() const override { return false; }
    bool HasPlayerList() const override { return true; }
    int32_t PlayerCount() const override { return 60; }
    bool IsJoined() const override { return true; }
    int32_t LocalActorNumber() const override { return 2; }
    int32_t ServerClientActorNumber() const override { return 1; }
    void RaiseEvent(uint8_t, std::span<const uint8_t> content, const RaiseEventOptions&,
                    const Models::SendOptions&) override
    {
        bytes = content.size();
        if (receiver != nullptr)
            receiver->ReceiveMessage(2, content);
    }
    bool IsMessageQueueRunning() const override { return true; }
    bool DispatchQueuedTask() override { return false; }
    int32_t GetPing() const override { return 0; }
    IStateFrameObject* GetStateFrameObject(int32_t viewId) override
    {
        return viewId >= 1 && viewId <= static_cast<int32_t>(receivers.size()) ? receivers[size_t(viewId - 1)]
                                                                               : nullptr;
    }
};

class NullFrameLog : public IIncomingFrameLog
{
public:
    int32_t LogIncomingFrame(int32_t, int32_t) override { return 0; }
};

void BM_PackAndUnpack60Characters(benchmark::State& state)
{
    Engine::Log::SetEchoToStderr(false);
    LoopbackNetwork network;
    NullFrameLog frameLog;
    NetMsgSends sends(network);
    NetMaster sender(network, sends, frameLog);
    NetMaster receiver(network, sends, frameLog);
    network.receiver = &receiver;

    std::vector<std::unique_ptr<Character>> senders, receivers;
    std::vector<IStateFrameObject*> controlled;
    for (int32_t i = 1; i <= 60; ++i)
    {
        senders.push_back(std::make_unique<Character>(i * 1));
        receivers.push_back(std::make_unique<Character>(i));
        controlled.push_back(senders.back().get());
        network.receivers.push_back(receivers.back().get());
    }
    int32_t frameId = 0;
    auto tick = [&]
    {
        // Every character moves and turns; a few change state.
        for (auto& c : senders)
        {
            c->live.position.x += 0.05f;
            c->live.position.z -= 0.03f;
            c->live.rotation.y += 0.001f;
            c->live.velocity.x = static_cast<float>(frameId);
            if (frameId % 7 == 0)
                c->live.state++;
        }
        sender.SerializeAllAndSend(frameId, controlled, {});
        frameId = (frameId + 1) % F;
    };
    for (int i = 0; i < 2 * F; ++i)
        tick(); // warm up
    const size_t before = Bench::Allocations();
    size_t ticks = 0;
    for (auto _ : state)
    {
        tick();
        ++ticks;
    }
    state.counters["allocs/tick"] = ticks == 0 ? 0.0 : double(Bench::Allocations() - before) / double(ticks);
    state.counters["bytes/msg"] = double(network.bytes);
    state.counters["ns/tick"] =
        benchmark::Counter(double(ticks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PackAndUnpack60Characters);

class BenchView : public Engine::Component, public ITickView
{
public:
    BenchView(int32_t viewId, bool mine) : viewId(viewId), mine(mine) {}
    int32_t viewId;
    bool mine;
    int32_t ViewID() const override { return viewId; }
    bool IsMine() const override { return mine; }
    int32_t OwnerActorNr() const override { return 2; }
    int32_t ControllerActorNr() const override { return 2; }
    uint8_t Group() const override { return 0; }
    bool ViewEnabled() const override { return true; }
};

// Two peers in one engine loop: the sender's 60 characters are captured and sent at the end of every
// third physics step and the receiver consumes them through its jitter buffer at every new frame.
class TickNetwork : public ITickNetwork
{
public:
    int32_t local = 2;
    std::vector<NetObject*> views;
    TickNetwork* peer = nullptr;
    NetMaster* master = nullptr;
    std::vector<uint8_t> inbox;
    bool pending = false;
    size_t bytes = 0;

    bool InRoom() const override { return true; }
    bool OfflineMode() const override { return false; }
    bool HasPlayerList() const override { return true; }
    int32_t PlayerCount() const override { return 60; }
    bool IsJoined() const override { return true; }
    int32_t LocalActorNumber() const override { return local; }
    int32_t ServerClientActorNumber() const override { return 1; }
    void RaiseEvent(uint8_t, std::span<const uint8_t> content, const RaiseEventOptions&,
                    const Models::SendOptions&) override
    {
        bytes = content.size();
        peer->inbox.assign(content.begin(), content.end());
        peer->pending = true;
    }
    bool IsMessageQueueRunning() const override { return true; }
    bool DispatchQueuedTask() override
    {
        if (!pending)
            return false;
        pending = false;
        master->ReceiveMessage(2, inbox);
        return true;
    }
    int32_t GetPing() const override { return 0; }
    IStateFrameObject* GetStateFrameObject(int32_t viewId) override
    {
        return viewId >= 1 && viewId <= static_cast<int32_t>(views.size()) ? views[size_t(viewId - 1)]
                                                                           : nullptr;
    }
};

void BM_TickLoop60Characters(benchmark::State& state)
{
    Engine::Log::SetEchoToStderr(false);
    Engine::Runtime::Reset();
    Packer<CharacterState>::Initialize();
    TickEngineSettings settings;
    settings.CalculateBufferValues(Engine::Time::FixedDeltaTime());
    TickNetwork senderNet, receiverNet;
    senderNet.peer = &receiverNet;
    receiverNet.peer = &senderNet;
    receiverNet.local = 3;
    NetMsgSends senderSends(senderNet), receiverSends(receiverNet);
    ConnectionTickManager senderConns(settings, &senderSends), receiverConns(settings, &receiverSends);
    NetMaster sender(senderNet, senderSends, senderConns, settings);
    NetMaster receiver(receiverNet, receiverSends, receiverConns, settings);
    NetMasterLate senderLate(sender), receiverLate(receiver);
    for (auto* m : {&sender, &receiver})
        m->Attach();
    senderLate.Attach();
    receiverLate.Attach();
    senderNet.master = &sender;
    receiverNet.master = &receiver;

    std::vector<CharacterState*> moving;
    for (int32_t i = 1; i <= 60; ++i)
    {
        for (NetMaster* m : {&sender, &receiver})
        {
            Engine::SceneObject* object = Engine::SceneObject::Create("Character");
            object->SetActive(false);
            object->AddComponent<BenchView>(i, m == &sender);
            CharacterState* c = object->AddComponent<CharacterState>();
            NetObject* netObject = object->AddComponent<NetObject>(m);
            object->SetActive(true);
            (m == &sender ? senderNet : receiverNet).views.push_back(netObject);
            if (m == &sender)
                moving.push_back(c);
        }
    }
    int32_t step = 0;
    auto frame = [&]
    {
        for (CharacterState* c : moving)
        {
            c->position.x += 0.05f;
            c->rotation.y += 0.001f;
            c->velocity.x = static_cast<float>(step % 30);
        }
        Engine::Runtime::Get().Frame(Engine::Time::FixedDeltaTime());
        ++step;
    };
    for (int i = 0; i < 6 * 30; ++i)
        frame(); // warm up
    const size_t before = Bench::Allocations();
    size_t steps = 0;
    for (auto _ : state)
    {
        frame();
        ++steps;
    }
    state.counters["allocs/step"] = steps == 0 ? 0.0 : double(Bench::Allocations() - before) / double(steps);
    state.counters["bytes/msg"] = double(senderNet.bytes);
    state.counters["ns/step"] =
        benchmark::Counter(double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Runtime::Reset();
}
BENCHMARK(BM_TickLoop60Characters);

} // namespace

BENCHMARK_MAIN();
