// Interest culling of view-state sync at 60 phones: one server peer and 60 client peers over ENet
// on loopback (the in-process harness), each phone controlling one walker with a transform view at
// the default send rate (10 passes a second), walking a scripted circle over a 200 x 200 field.
// Three runs of the same walk:
//   A  no region: every update goes to group 0, so to every other phone;
//   B  a cull region of one level of 4 x 4 cells, send order [0, 1, 1, 1] (level share 25);
//   C  two levels (4 x 4, then 2 x 2), send order [0, 2, 1, 2] (level shares 25 and 50).
// Reports per phone, over the measured window, the bytes per second received and sent (mean and
// maximum over the phones, from each client link's ENet totals), the packets and view updates per
// second each phone received, the passes made per second, and the server's packets sent per second
// (what all phones received, on loopback).
// CORVID_CULLING_SECONDS sets the measured window (30 s by default).
// A second benchmark times one pass of the ready-made observables of one object (both transform
// views and the animator view: write, encode, read on a copy, the copies' frame step) and counts its
// heap allocations once warm.
#include <benchmark/benchmark.h>

// The counting operator new ends in malloc and its delete in free; GCC cannot see that they pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include "bench/AllocationCounter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "net/objects/facade/NetworkPeerHarness.h"
#include "net/objects/interest/AOIHandle.h"
#include "net/objects/interest/CullRegion.h"
#include "net/objects/interest/ReadyMadeObservables.h"
#include "net/objects/views/CorvidAnimatorView.h"
#include "net/objects/views/CorvidMessageInfo.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/objects/views/CorvidPredictingTransformView.h"
#include "net/objects/views/CorvidStream.h"
#include "net/objects/views/CorvidTransformView.h"
#include "net/objects/views/ICorvidObservable.h"
#include "net/room/client/GameServerPeer.h"
#include "net/room/transport/EnetClientConnection.h"
#include "net/room/transport/TransportTestSupport.h"
#include "net/room/wire/MessagePools.h"

namespace
{
using namespace Corvid::Network;
using namespace Corvid::Network::Testing;

constexpr int Phones = 60;
constexpr float Field = 200.0f;

double WindowSeconds()
{
    const char* text = std::getenv("CORVID_CULLING_SECONDS");
    const double seconds = text ? std::atof(text) : 30.0;
    return seconds > 0.0 ? seconds : 30.0;
}

std::shared_ptr<const Engine::ObjectTemplate> WalkerTemplate(bool culled)
{
    nlohmann::json components = {{{"type", "CorvidNetworkView"},
                                  {"id", 2},
                                  {"fields", {{"observableSearch", 1}, {"Synchronization", 1}}}},
                                 {{"type", CorvidTransformView::TypeName}, {"id", 3}},
                                 {{"type", "ReadCounter"}, {"id", 5}}};
    if (culled)
    {
        components.push_back({{"type", AOIHandleRegion::TypeName}, {"id", 4}});
    }
    const nlohmann::json document = {{"root", {{"id", 1}, {"name", "Walker"}, {"components", components}}}};
    Engine::LoadErrors errors("Walker");
    return Engine::ObjectTemplate::Parse(document, culled ? "WalkerCulled" : "Walker", errors);
}

// Counts the updates a copy reads; writes nothing, so it adds no bytes.
class ReadCounter final : public Engine::Component, public ICorvidObservable
{
public:
    static inline std::uint64_t reads = 0;
    void OnCorvidSerializeView(CorvidWriter&, const CorvidMessageInfo&) override {}
    void OnCorvidDeserializeView(CorvidReader&, const CorvidMessageInfo&) override { ++reads; }
};

// A scripted circle per phone: its centre spread over the field, radius 10 to 30, about 5 units a second.
struct Path
{
    Engine::Vector3 centre;
    float radius = 0.0f;
    float phase = 0.0f;

    Engine::Vector3 At(double t) const
    {
        const float speed = 5.0f / radius;
        const float angle = phase + speed * static_cast<float>(t);
        return centre + Engine::Vector3(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
    }
};

Path PathOf(int phone)
{
    // A fixed scatter (golden-ratio steps), so every run walks the same paths.
    const float u = std::fmod(0.6180339f * static_cast<float>(phone + 1), 1.0f);
    const float v = std::fmod(0.7548776f * static_cast<float>(phone + 1), 1.0f);
    Path path;
    path.radius = 10.0f + 20.0f * std::fmod(0.5698403f * static_cast<float>(phone + 1), 1.0f);
    const float margin = path.radius + 1.0f;
    path.centre = {-Field / 2 + margin + u * (Field - 2 * margin), 0.0f,
                   -Field / 2 + margin + v * (Field - 2 * margin)};
    path.phase = 6.2831853f * u;
    return path;
}

EnetClientConnection* LinkOf(NetworkPeer& peer)
{
    NetworkingClient& client = peer.Client();
    return client.GameServerPeer ? client.GameServerPeer->EnetConnection() : nullptr;
}

struct Totals
{
    std::uint64_t bytesIn = 0;
    std::uint64_t bytesOut = 0;
    std::uint64_t packetsIn = 0;
};

// The links' totals, with a fresh statistics record from every link's worker.
std::vector<Totals> Sample(NetworkPeerHarness& harness, const std::vector<NetworkPeer*>& phones)
{
    for (NetworkPeer* phone : phones)
    {
        LinkOf(*phone)->EnqueueCommand({GameServerCommandType::ClientRequestsStatusUpdate, 0});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    harness.Pump();
    std::vector<Totals> out;
    for (NetworkPeer* phone : phones)
    {
        EnetClientConnection* link = LinkOf(*phone);
        link->ProcessClientPackets();
        const GameServerClientStats stats = link->ClientStatistics();
        // The host's packet total (the peer's own counters restart every few seconds).
        out.push_back({link->BytesReceivedTotal(), link->BytesSentTotal(), stats.PacketsReceived});
    }
    return out;
}

enum class Run
{
    A,
    B,
    C,
};

void BM_ViewCulling(benchmark::State& state)
{
    const auto run = static_cast<Run>(state.range(0));
    Engine::Log::SetEchoToStderr(false);
    Engine::Runtime::Reset();
    CorvidNetwork::ResetProcessState();
    Engine::ComponentRegistry::Register<CorvidNetworkView>(CorvidNetworkView::TypeName);
    RegisterReadyMadeObservables();
    Engine::ComponentRegistry::Register<ReadCounter>("ReadCounter");

    auto harness = std::make_unique<NetworkPeerHarness>(FreeUdpPort());
    const char* walkerName = run == Run::A ? "Walker" : "WalkerCulled";
    harness->RegisterTemplate(walkerName, WalkerTemplate(run != Run::A));
    harness->AllowClientTemplate(walkerName);
    harness->SetTapping(false);
    NetworkPeer& server = harness->StartServer();
    // Room for the server participant and 60 phones.
    server.Client().enterRoomParamsCache.RoomOptions.MaxPlayers = Phones + 1;
    if (!harness->PumpUntil([&] { return server.InRoom(); }) || !harness->MarkServerPlayer())
    {
        state.SkipWithError("the server peer did not enter the room");
        return;
    }

    const MessagePoolLimits defaultLimits = MessagePools::Instance().Limits();
    MessagePoolLimits limits = defaultLimits;
    const int inFlight = 8 * Phones * Phones + 1024;
    limits.maxMessages = std::max(limits.maxMessages, inFlight);
    for (int& blocks : limits.maxMemoryBlocks)
    {
        blocks = std::max(blocks, inFlight);
    }
    MessagePools::Instance().Configure(limits);

    if (run != Run::A)
    {
        Engine::SceneObject* terrain = Engine::SceneObject::Create("Terrain");
        terrain->SetActive(false);
        terrain->GetTransform()->SetLocalScale({Field, 1.0f, Field});
        auto* region = terrain->AddComponent<CullRegion>();
        region->Subdivisions[0] = {4, 4};
        if (run == Run::B)
        {
            region->NumberOfSubdivisions = 1;
            region->FirstLevelInformationRatioLevel = 25;
        }
        else
        {
            region->NumberOfSubdivisions = 2;
            region->Subdivisions[1] = {2, 2};
            region->FirstLevelInformationRatioLevel = 25;
            region->SecondLevelInformationRatioLevel = 50;
        }
        region->AdjustSendOrder();
        terrain->SetActive(true);
    }

    std::vector<NetworkPeer*> phones;
    std::vector<Path> paths;
    for (int i = 0; i < Phones; ++i)
    {
        NetworkPeer& phone = harness->AddClient(std::to_string(1000 + i));
        if (!harness->PumpUntil([&] { return phone.InRoom(); }))
        {
            state.SkipWithError("a phone did not enter the room");
            return;
        }
        phones.push_back(&phone);
        paths.push_back(PathOf(i));
    }
    std::vector<std::int32_t> walkers;
    for (int i = 0; i < Phones; ++i)
    {
        NetworkPeer& phone = *phones[static_cast<std::size_t>(i)];
        phone.Run(
            [&] { CorvidNetwork::Instantiate(walkerName, paths[static_cast<std::size_t>(i)].At(0.0), {}); });
        walkers.push_back(phone.ActorNumber() * CorvidNetwork::MAX_VIEW_IDS + 1);
    }
    const auto everyoneHasEverything = [&]
    {
        for (NetworkPeer* phone : phones)
        {
            for (const std::int32_t id : walkers)
            {
                if (!phone->View(id))
                {
                    return false;
                }
            }
        }
        return true;
    };
    if (!harness->PumpUntil(everyoneHasEverything, std::chrono::seconds(60)))
    {
        state.SkipWithError("the walkers did not reach every phone");
        return;
    }

    const auto start = std::chrono::steady_clock::now();
    const auto seconds = [&]
    { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    double nextPass = 0.0;
    double lastFrame = 0.0;
    std::uint64_t passes = 0;
    const auto walk = [&](double until)
    {
        while (seconds() < until)
        {
            const double t = seconds();
            for (std::size_t i = 0; i < phones.size(); ++i)
            {
                phones[i]->View(walkers[i])->GetTransform()->SetPosition(paths[i].At(t));
            }
            Engine::Runtime::Get().Frame(static_cast<float>(std::max(t - lastFrame, 0.001)));
            lastFrame = t;
            if (t >= nextPass)
            {
                for (NetworkPeer* phone : phones)
                {
                    phone->Run([] { CorvidNetwork::RunViewUpdate(); });
                }
                ++passes;
                // A pass that comes late is not made up for: the rate stays at most 10 a second.
                nextPass = std::max(nextPass + 0.1, t);
            }
            for (auto& peer : harness->peers)
            {
                peer->Drain();
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    };

    const double window = WindowSeconds();
    std::vector<Totals> before;
    std::vector<Totals> after;
    double measured = 0.0;
    std::uint64_t windowPasses = 0;
    std::uint64_t windowReads = 0;
    for (auto _ : state)
    {
        walk(2.0); // warm-up: groups joined, links steady
        before = Sample(*harness, phones);
        const std::uint64_t passesBefore = passes;
        const std::uint64_t readsBefore = ReadCounter::reads;
        const double from = seconds();
        walk(from + window);
        windowPasses = passes - passesBefore;
        windowReads = ReadCounter::reads - readsBefore;
        after = Sample(*harness, phones);
        measured = seconds() - from;
    }

    double inSum = 0, inMax = 0, outSum = 0, outMax = 0, packetsInSum = 0;
    for (std::size_t i = 0; i < phones.size(); ++i)
    {
        const double in = static_cast<double>(after[i].bytesIn - before[i].bytesIn) / measured;
        const double out = static_cast<double>(after[i].bytesOut - before[i].bytesOut) / measured;
        inSum += in;
        outSum += out;
        inMax = std::max(inMax, in);
        outMax = std::max(outMax, out);
        packetsInSum += static_cast<double>(after[i].packetsIn - before[i].packetsIn) / measured;
    }
    const double n = static_cast<double>(phones.size());
    state.counters["phones"] = n;
    state.counters["down_Bps_mean"] = inSum / n;
    state.counters["down_Bps_max"] = inMax;
    state.counters["up_Bps_mean"] = outSum / n;
    state.counters["up_Bps_max"] = outMax;
    state.counters["down_pkt_s"] = packetsInSum / n;
    state.counters["server_pkt_s"] = packetsInSum;
    state.counters["passes_s"] = static_cast<double>(windowPasses) / measured;
    state.counters["updates_in_s"] = static_cast<double>(windowReads) / measured / n;
    std::printf("run %c: %d phones, %.1f s, %.2f passes/s: down %.0f B/s mean, %.0f max; up %.0f B/s mean, "
                "%.0f max; %.1f packets/s and %.1f view updates/s received per phone; server sends %.0f "
                "packets/s\n",
                "ABC"[static_cast<int>(run)], Phones, measured, static_cast<double>(windowPasses) / measured,
                inSum / n, inMax, outSum / n, outMax, packetsInSum / n,
                static_cast<double>(windowReads) / measured / n, packetsInSum);

    harness.reset();
    MessagePools::Instance().Configure(defaultLimits);
    CorvidNetwork::ResetProcessState();
    Engine::Runtime::Reset();
}

// An object with both transform views and an animator view of four parameters, controlled or a copy.
Engine::SceneObject* Observed(bool controlled,
                              const std::shared_ptr<const Engine::AnimatorController>& controller)
{
    Engine::SceneObject* object = Engine::SceneObject::Create(controlled ? "Mine" : "Copy");
    auto* view = object->AddComponent<CorvidNetworkView>();
    view->SetIsMine(controlled);
    object->AddComponent<Engine::Animator>()->SetController(controller);
    view->ObservedComponents.emplace_back(object->AddComponent<CorvidTransformView>());
    view->ObservedComponents.emplace_back(object->AddComponent<CorvidPredictingTransformView>());
    auto* animatorView = object->AddComponent<CorvidAnimatorView>();
    animatorView->RuntimeAutoSetup();
    view->ObservedComponents.emplace_back(animatorView);
    return object;
}

void BM_ObservablePass(benchmark::State& state)
{
    Engine::Log::SetEchoToStderr(false);
    Engine::Runtime::Reset();
    CorvidNetwork::ResetProcessState();
    auto controller = std::make_shared<Engine::AnimatorController>();
    const std::pair<const char*, Engine::AnimatorControllerParameterType> parameters[] = {
        {"speed", Engine::AnimatorControllerParameterType::Float},
        {"count", Engine::AnimatorControllerParameterType::Int},
        {"grounded", Engine::AnimatorControllerParameterType::Bool},
        {"jump", Engine::AnimatorControllerParameterType::Trigger}};
    for (const auto& [name, type] : parameters)
    {
        Engine::AnimatorControllerParameter& parameter = controller->parameters.emplace_back();
        parameter.name = name;
        parameter.type = type;
    }
    Engine::AnimatorControllerLayer& layer = controller->layers.emplace_back();
    layer.name = "Base";
    layer.defaultState = "Idle";
    layer.states.emplace_back().name = "Idle";
    Engine::LoadErrors errors("bench");
    controller->Prepare(errors);

    Engine::SceneObject* mine = Observed(true, controller);
    Engine::SceneObject* copy = Observed(false, controller);
    std::vector<Engine::Component*> writers;
    std::vector<Engine::Component*> readers;
    for (const auto& entry : mine->GetComponent<CorvidNetworkView>()->ObservedComponents)
    {
        writers.push_back(entry.Get());
    }
    for (const auto& entry : copy->GetComponent<CorvidNetworkView>()->ObservedComponents)
    {
        readers.push_back(entry.Get());
    }
    std::vector<Value> values;
    values.reserve(64);
    MessageWriter body;
    Engine::Animator* animator = mine->GetComponent<Engine::Animator>();
    float x = 0.0f;
    const auto pass = [&]
    {
        x += 0.5f;
        mine->GetTransform()->SetPosition({x, 0.0f, std::sin(x)});
        animator->SetFloat("speed", x);
        values.clear();
        CorvidWriter writer(values);
        for (Engine::Component* c : writers)
        {
            dynamic_cast<ICorvidObservable*>(c)->OnCorvidSerializeView(writer, CorvidMessageInfo{});
        }
        body.Clear();
        CorvidWriter::DrainToMessageWriter(values, body, 0, values.size());
        MessageReader message(body.Bytes());
        CorvidReader reader(message);
        for (Engine::Component* c : readers)
        {
            dynamic_cast<ICorvidObservable*>(c)->OnCorvidDeserializeView(reader, CorvidMessageInfo{});
        }
        for (Engine::Component* c : readers)
        {
            c->OnFrame();
        }
    };
    for (int i = 0; i < 100; ++i)
    {
        pass();
    }
    const std::size_t before = Bench::Allocations();
    for (auto _ : state)
    {
        pass();
    }
    state.counters["allocs_per_pass"] =
        static_cast<double>(Bench::Allocations() - before) / static_cast<double>(state.iterations());
    state.counters["bytes_per_pass"] = static_cast<double>(body.Length());
    CorvidNetwork::ResetProcessState();
    Engine::Runtime::Reset();
}

BENCHMARK(BM_ObservablePass)->Unit(benchmark::kNanosecond);

BENCHMARK(BM_ViewCulling)
    ->ArgName("run")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
