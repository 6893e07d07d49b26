// Relay of the battle's traffic through the room plug-in: one remote call or view update from one
// of 60 actors to the other 59. Reports the time per relayed request and the heap allocations per
// request once warm (the transports' own copies are not part of it: the links here drop what they get).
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

#include "net/room/protocol/DictionaryBodies.h"
#include "net/room/protocol/NetworkRpcEvent.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/protocol/RoomMessageBodies.h"
#include "net/room/server/host/ClientManager.h"
#include "net/room/server/room/ForwardManager.h"
#include "net/room/wire/MessageWriter.h"

namespace
{
std::atomic<std::uint64_t> g_allocations{0};
}

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
    {
        return p;
    }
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

namespace
{
using namespace Corvid::Network;
using namespace Corvid::Network::Server;

class DroppingConnection final : public ServerConnection
{
public:
    bool SendMessageReliable(MessageBufferPtr) override { return true; }
    bool SendMessageUnreliable(MessageBufferPtr) override { return true; }
    bool Disconnect() override { return true; }
    ConnectionState GetConnectionState() const override { return ConnectionState::Connected; }
    std::optional<EndPoint> GetRemoteEndPoint(std::string_view) const override
    {
        return EndPoint{"10.0.0.1", 1};
    }
    void Deliver(std::span<const std::uint8_t> frame, SendMode mode) { ReportFrame(frame, mode); }
    bool local = false;
};

class IdleFiber final : public IRoomFiber
{
public:
    void Enqueue(std::function<void()>) override {}
    FiberTimerPtr Schedule(std::function<void()>, std::int64_t) override
    {
        return std::make_shared<FiberTimer>();
    }
    void Dispose() override {}
};

struct Battle
{
    static constexpr int Actors = 60;

    Battle()
    {
        auto log = std::make_shared<ServerLogger>();
        clients = std::make_shared<ClientManager>(3, log);
        ForwardManagerOptions options;
        options.fiberFactory = [] { return std::make_unique<IdleFiber>(); };
        options.isLocalConnection = [](ServerClient& c)
        { return static_cast<DroppingConnection&>(c.Connection()).local; };
        plugin = std::make_unique<ForwardManager>(PluginLoadData{clients, log, nullptr}, options);
        for (int i = 0; i < Actors; ++i)
        {
            auto c = std::make_shared<DroppingConnection>();
            c->local = i == 0;
            clients->HandleNewConnection(c);
            EnterRoomRequest r;
            r.roomName = "battle";
            r.userId = "user" + std::to_string(i);
            r.joinMode = 0;
            MessageWriterPtr w = MessageWriter::Create();
            r.Write(*w);
            Deliver(*c, i == 0 ? OperationCode::CreateRoom : OperationCode::JoinRoom, *w, SendMode::Reliable);
            connections.push_back(c);
        }
    }
    ~Battle()
    {
        plugin.reset();
        clients->Dispose();
    }

    static void Deliver(DroppingConnection& c, std::uint8_t tag, const MessageWriter& w, SendMode mode)
    {
        MessagePtr m = Message::Create(tag, w);
        MessageBufferPtr frame = m->ToBuffer();
        c.Deliver(frame->Span(), mode);
    }

    std::shared_ptr<ClientManager> clients;
    std::unique_ptr<ForwardManager> plugin;
    std::vector<std::shared_ptr<DroppingConnection>> connections;
};

void Run(benchmark::State& state, std::uint8_t tag, const MessageWriter& body, DroppingConnection& from,
         SendMode mode)
{
    // A frame as the transport hands it over, made once.
    MessagePtr m = Message::Create(tag, body);
    MessageBufferPtr frame = m->ToBuffer();
    for (int i = 0; i < 100; ++i)
    {
        from.Deliver(frame->Span(), mode);
    }
    const std::uint64_t before = g_allocations.load();
    for (auto _ : state)
    {
        from.Deliver(frame->Span(), mode);
    }
    state.counters["allocs_per_msg"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                          static_cast<double>(state.iterations()));
    state.counters["targets"] = Battle::Actors - 1;
}

void BM_RelayRemoteCallToOthers(benchmark::State& state)
{
    Battle battle;
    NetworkRpcEvent e;
    e.ViewId = 20001;
    e.SenderActorNr = 2;
    e.Target = RpcTarget::Others;
    e.TargetActors = {0};
    e.MethodHashCode = 12345;
    e.Parameters = Value(ObjectArray{{Value(std::int32_t{7}), Value(3.5f), Value("hit")}});
    MessageWriterPtr w = MessageWriter::Create();
    e.Write(*w);
    Run(state, OperationCode::RpcEvent, *w, *battle.connections[1], SendMode::Reliable);
}
BENCHMARK(BM_RelayRemoteCallToOthers);

void BM_RelayViewUpdateToOthers(benchmark::State& state)
{
    Battle battle;
    MessageWriterPtr w = MessageWriter::Create();
    SendSerializeHeader{std::uint16_t{1}, 100, 0, 0}.Write(*w);
    for (int v = 0; v < 4; ++v)
    {
        w->Write(std::int32_t{20001 + v});
        for (int f = 0; f < 8; ++f)
        {
            w->Write(1.0f * static_cast<float>(f));
        }
    }
    Run(state, OperationCode::SendSerialize, *w, *battle.connections[1], SendMode::Unreliable);
}
BENCHMARK(BM_RelayViewUpdateToOthers);

} // namespace

BENCHMARK_MAIN();
