// Frames per second through one listener of the embedded server: the in-memory link of the
// server's own room client, and one ENet phone over loopback. Each iteration sends a batch of
// reliable frames and waits until the server's plug-in has seen all of them.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/services/Log.h"
#include "net/room/server/host/EmbeddedGameServer.h"
#include "net/room/transport/EnetClientConnection.h"
#include "net/room/transport/EnetMemory.h"
#include "net/room/transport/LocalClientConnection.h"
#include "net/room/transport/MessageClient.h"
#include "net/room/wire/MessageWriter.h"

namespace
{

using namespace Corvid::Network;

constexpr int Batch = 1000;

// Counts every message from every client that connects after it is constructed. Both handlers
// capture this, so the plug-in has to live as long as they can be called.
class CountingPlugin final : public Server::Plugin
{
public:
    explicit CountingPlugin(const Server::PluginLoadData& data)
    {
        data.clientManager->AddClientConnectedHandler(
            [this](Server::ServerClient& client) {
                client.AddMessageReceivedHandler([this](Server::ServerClient&, const Message&, SendMode)
                                                 { ++count; });
            });
    }
    std::string_view Name() const override { return "CountingPlugin"; }
    // Atomic because SendBatch polls it from the benchmark thread with nothing but a yield,
    // whichever thread the message handler runs on.
    std::atomic<long> count{0};
};

struct Rig
{
    explicit Rig(bool overEnet)
    {
        Engine::Log::SetEchoToStderr(false);
        ENetAddress probeAddress{ENET_HOST_ANY, 0};
        EnetMemory::Initialize();
        // Binding to port 0 lets the system pick a free UDP port, which is read back from the
        // host. The probe is destroyed before the server starts so that the port is free for it to
        // bind.
        ENetHost* probe = enet_host_create(&probeAddress, 1, 1, 0, 0);
        const int port = probe->address.port;
        enet_host_destroy(probe);
        auto data = Server::ServerSpawnData::ForGamePort(
            port, {{"CountingPlugin", [this](const Server::PluginLoadData& load)
                    {
                        // Ownership goes to the caller of this factory; Rig keeps only the raw
                        // pointer to read the count, valid while the plug-in lives.
                        auto created = std::make_unique<CountingPlugin>(load);
                        plugin = created.get();
                        return created;
                    }}});
        server = std::make_unique<Server::EmbeddedGameServer>(data);
        server->StartServer(true, overEnet);
        std::shared_ptr<ClientConnection> connection;
        if (overEnet)
        {
            connection = std::make_shared<EnetClientConnection>("127.0.0.1", port);
        }
        else
        {
            connection = LocalClientConnection::Wrap(server->SpawnNewLocalConnection());
        }
        client.Connect(connection);
    }

    void SendBatch(benchmark::State& state)
    {
        // The target is relative to the running count, since the rig serves all iterations: the
        // first batch waits for 1000, the second for 2000.
        const long target = plugin->count.load() + Batch;
        MessageWriterPtr writer = MessageWriter::Create();
        writer->Write(std::int32_t{42});
        writer->Write(std::int64_t{7});
        MessagePtr message = Message::Create(4, *writer);
        for (int i = 0; i < Batch; ++i)
        {
            client.SendMessage(*message, SendMode::Reliable, 0);
        }
        // Bounds the wait, so lost frames end the run with an error after 30 seconds instead of
        // hanging it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (plugin->count.load() < target)
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                state.SkipWithError("frames did not arrive");
                return;
            }
            std::this_thread::yield();
        }
    }

    CountingPlugin* plugin = nullptr;
    std::unique_ptr<Server::EmbeddedGameServer> server;
    // Declared last and so destroyed first: the client goes away while the server still exists.
    MessageClient client;
};

void BM_InMemoryListener(benchmark::State& state)
{
    // Built outside the loop, so server start and connection are not timed.
    Rig rig(false);
    for (auto _ : state)
    {
        rig.SendBatch(state);
    }
    state.SetItemsProcessed(state.iterations() * Batch);
}
// Wall time is used because the benchmark thread waits for delivery; its CPU time alone would not
// describe the throughput.
BENCHMARK(BM_InMemoryListener)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_EnetListener(benchmark::State& state)
{
    Rig rig(true);
    for (auto _ : state)
    {
        rig.SendBatch(state);
    }
    state.SetItemsProcessed(state.iterations() * Batch);
}
// Measured in wall time like the in-memory case, so the two rates can be compared directly.
BENCHMARK(BM_EnetListener)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
