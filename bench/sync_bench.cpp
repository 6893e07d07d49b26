// Packing and unpacking the state frames of 60 characters per network tick: one peer captures and
// packs every character's replicated fields into one state-frame message, another parses it into the
// frame rings and applies it. Reports ns per tick and allocations per tick (expected 0 once warm).
#include <benchmark/benchmark.h>

// The counting operator new below ends in malloc and its delete in free; GCC cannot see that they pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/services/Log.h"
#include "net/objects/sync/NetMaster.h"
#include "net/objects/sync/Packer.h"

namespace
{
std::atomic<std::size_t> allocations{0};
}

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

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
    const size_t before = allocations.load();
    size_t ticks = 0;
    for (auto _ : state)
    {
        tick();
        ++ticks;
    }
    state.counters["allocs/tick"] = ticks == 0 ? 0.0 : double(allocations.load() - before) / double(ticks);
    state.counters["bytes/msg"] = double(network.bytes);
    state.counters["ns/tick"] =
        benchmark::Counter(double(ticks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PackAndUnpack60Characters);

} // namespace

BENCHMARK_MAIN();
