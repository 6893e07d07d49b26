// Remote calls through the whole stack: the server peer calls RpcHitClient (one number) or
// RpcMixedClient (a number, a bool, a vector and a short string) on a room object for all other
// peers; each call is encoded once, relayed by the room plug-in to every client over ENet loopback,
// decoded, checked and dispatched on every client. One process holds the server peer and
// all client peers (the in-process harness), so the time includes every peer's receive work.
// Reports ns and allocations per call and per delivery (one call reaching one client); each iteration
// sends a batch and spins until every client has run all of it, so the figures include the wait
// for the last client of the batch.
#include <benchmark/benchmark.h>

// The counting operator new ends in malloc and its delete in free; GCC cannot see that they pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include "bench/AllocationCounter.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/services/Log.h"
#include "net/objects/facade/NetworkPeerHarness.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/objects/views/NetworkViewBehaviour.h"
#include "net/room/transport/TransportTestSupport.h"
#include "net/room/wire/MessagePools.h"

namespace
{
using namespace Corvid::Network;
using namespace Corvid::Network::Testing;

constexpr const char* TargetTemplate = "BenchTarget";
constexpr int CallsPerIteration = 64;

class BenchTarget : public NetworkViewBehaviour
{
public:
    std::int64_t hits = 0;
    void RpcHitClient(std::int32_t damage) { hits += damage; }
    void RpcMixedClient(std::int32_t damage, bool critical, Engine::Vector3 at, const std::string& tag)
    {
        hits += damage + (critical ? 0 : 1) + (at.x > 0 ? 0 : 1) + (tag.empty() ? 1 : 0);
    }

    CORVID_RPC_CLASS(BenchTarget, NetworkViewBehaviour, CORVID_RPC(RpcHitClient), CORVID_RPC(RpcMixedClient))
};

std::shared_ptr<const Engine::ObjectTemplate> TargetObject()
{
    const nlohmann::json document = {
        {"root",
         {{"id", 1},
          {"name", "BenchTarget"},
          {"components",
           {{{"type", "CorvidNetworkView"}, {"id", 2}}, {{"type", "BenchTarget"}, {"id", 3}}}}}}};
    Engine::LoadErrors errors("BenchTarget");
    return Engine::ObjectTemplate::Parse(document, TargetTemplate, errors);
}

BenchTarget* TargetOf(NetworkPeer& peer)
{
    CorvidNetworkView* view = peer.View(1);
    return view ? view->GetSceneObject()->GetComponent<BenchTarget>() : nullptr;
}

// Without the harness's pause between rounds: the loop spins until the traffic lands.
void Spin(NetworkPeerHarness& harness)
{
    Engine::Runtime::Get().Frame(0.02f);
    for (auto& peer : harness.peers)
    {
        peer->Drain();
    }
}

bool SpinUntil(NetworkPeerHarness& harness, const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end)
    {
        Spin(harness);
        if (condition())
        {
            return true;
        }
    }
    return false;
}

void BM_RemoteCallsToAllPeers(benchmark::State& state)
{
    const int peerCount = static_cast<int>(state.range(0));
    const bool mixed = state.range(1) != 0;
    Engine::Log::SetEchoToStderr(false);
    Engine::Runtime::Reset();
    CorvidNetwork::ResetProcessState();
    Engine::ComponentRegistry::Register<CorvidNetworkView>(CorvidNetworkView::TypeName);
    Engine::ComponentRegistry::Register<BenchTarget>("BenchTarget");

    const auto setupStart = std::chrono::steady_clock::now();
    auto harness = std::make_unique<NetworkPeerHarness>(FreeUdpPort());
    harness->RegisterTemplate(TargetTemplate, TargetObject());
    harness->SetTapping(false);
    NetworkPeer& server = harness->StartServer();
    if (!harness->PumpUntil([&] { return server.InRoom(); }) || !harness->MarkServerPlayer())
    {
        state.SkipWithError("the server peer did not enter the room");
        return;
    }
    std::vector<NetworkPeer*> clients;
    for (int i = 1; i < peerCount; ++i)
    {
        NetworkPeer& peer = harness->AddClient(std::to_string(1000 + i));
        if (!harness->PumpUntil([&] { return peer.InRoom(); }))
        {
            state.SkipWithError("a client peer did not enter the room");
            return;
        }
        clients.push_back(&peer);
    }
    server.Run([] { CorvidNetwork::InstantiateRoomObject(TargetTemplate, {}, {}); });
    const auto allHave = [&](std::int64_t hits)
    {
        for (NetworkPeer* peer : clients)
        {
            BenchTarget* target = TargetOf(*peer);
            if (!target || target->hits != hits)
            {
                return false;
            }
        }
        return true;
    };
    if (!harness->PumpUntil([&] { return allHave(0); }))
    {
        state.SkipWithError("the room object did not reach every client");
        return;
    }
    const double setupSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - setupStart).count();

    // One process holds every client's queue, so up to a batch per client is in flight at once;
    // the pools keep that many (a client process holds only its own).
    const MessagePoolLimits defaultLimits = MessagePools::Instance().Limits();
    MessagePoolLimits limits = defaultLimits;
    const int inFlight = 2 * CallsPerIteration * peerCount + 1024;
    limits.maxMessages = std::max(limits.maxMessages, inFlight);
    for (int& blocks : limits.maxMemoryBlocks)
    {
        blocks = std::max(blocks, inFlight);
    }
    MessagePools::Instance().Configure(limits);

    CorvidNetworkView* view = server.View(1);
    const char* method = mixed ? "RpcMixedClient" : "RpcHitClient";
    const Value arguments = mixed
                                ? Value(ObjectArray{{Value(1), Value(true),
                                                     Value(CorvidVector3{1.0f, 2.0f, 3.0f}), Value("sword")}})
                                : Value(ObjectArray{{Value(1)}});
    std::int64_t expected = 0;
    std::size_t allocations = 0;
    bool lost = false;
    const auto loopStart = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        const std::size_t before = Bench::Allocations();
        server.Run(
            [&]
            {
                for (int i = 0; i < CallsPerIteration; ++i)
                {
                    view->RPC(method, RpcTarget::Others, arguments);
                }
            });
        expected += CallsPerIteration;
        if (!SpinUntil(*harness, [&] { return allHave(expected); }))
        {
            lost = true;
            break;
        }
        allocations += Bench::Allocations() - before;
    }
    const double loopNs =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - loopStart).count();
    if (lost)
    {
        state.SkipWithError("calls did not reach every client");
        return;
    }
    const double calls = static_cast<double>(state.iterations()) * CallsPerIteration;
    const double deliveries = calls * static_cast<double>(clients.size());
    state.counters["peers"] = peerCount;
    state.counters["setup_s"] = setupSeconds;
    state.counters["calls_per_s"] = benchmark::Counter(calls, benchmark::Counter::kIsRate);
    state.counters["deliveries_per_s"] = benchmark::Counter(deliveries, benchmark::Counter::kIsRate);
    state.counters["ns_per_call"] = loopNs / calls;
    state.counters["ns_per_delivery"] = loopNs / deliveries;
    state.counters["allocs_per_call"] = static_cast<double>(allocations) / calls;
    state.counters["allocs_per_delivery"] = static_cast<double>(allocations) / deliveries;
    harness.reset();
    MessagePools::Instance().Configure(defaultLimits);
    CorvidNetwork::ResetProcessState();
    Engine::Runtime::Reset();
}

// One invocation per peer count: joining 60 peers is set-up, not measured.
// Arguments: peers, call shape (0 one number, 1 mixed).
BENCHMARK(BM_RemoteCallsToAllPeers)
    ->ArgNames({"peers", "mixed"})
    ->Args({2, 0})
    ->Args({10, 0})
    ->Args({60, 0})
    ->Args({2, 1})
    ->Args({10, 1})
    ->Args({60, 1})
    ->Iterations(300)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
