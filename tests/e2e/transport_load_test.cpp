// Sixty phones on loopback, each sending 20 reliable frames a second for ten seconds to one
// embedded server that echoes every frame back. Nothing may be lost or reordered either way; the
// poll thread's pass times and gaps are reported.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <vector>

#include "net/room/server/host/EmbeddedGameServer.h"
#include "net/room/server/host/PolledListenerManager.h"
#include "net/room/transport/EnetClientConnection.h"
#include "net/room/transport/MessageClient.h"
#include "net/room/transport/TransportTestSupport.h"
#include "net/room/wire/MessageWriter.h"

namespace Corvid::Network
{
namespace
{

using namespace Corvid::Network::Testing;

constexpr int Phones = 60;
constexpr int PerSecond = 20;
constexpr int Seconds = 10;
constexpr int PerPhone = PerSecond * Seconds;
constexpr std::uint8_t LoadTag = 4;

// Counts each client's numbered frames in order and echoes them.
class EchoPlugin final : public Server::Plugin
{
public:
    explicit EchoPlugin(const Server::PluginLoadData& data)
    {
        data.clientManager->AddClientConnectedHandler(
            [this](Server::ServerClient& client)
            {
                client.AddMessageReceivedHandler(
                    [this](Server::ServerClient& c, const Message& m, SendMode mode)
                    {
                        MessageReader reader = m.GetReader();
                        const int n = reader.ReadInt32();
                        auto& next = expected[c.ID() % expected.size()];
                        if (n != next.load() || mode != SendMode::Reliable)
                        {
                            faults++;
                        }
                        next = n + 1;
                        total++;
                        c.SendMessage(m, SendMode::Reliable);
                    });
            });
    }
    std::string_view Name() const override { return "EchoPlugin"; }

    std::array<std::atomic<int>, 256> expected{};
    std::atomic<int> total{0};
    std::atomic<int> faults{0};
};

struct Phone
{
    std::shared_ptr<EnetClientConnection> connection;
    MessageClient client;
    std::atomic<int> echoed{0};
    std::atomic<int> faults{0};
};

TEST(TransportLoadTest, SixtyPhonesLoseNothingOnTheReliableChannel)
{
    LogCapture quiet;
    const std::uint16_t port = FreeUdpPort();
    EchoPlugin* plugin = nullptr;
    Server::ServerSpawnData data =
        Server::ServerSpawnData::ForGamePort(port, {{"EchoPlugin", [&](const Server::PluginLoadData& load)
                                                     {
                                                         auto created = std::make_unique<EchoPlugin>(load);
                                                         plugin = created.get();
                                                         return created;
                                                     }}});
    Server::EmbeddedGameServer server(data);
    server.StartServer(true, true);

    std::vector<std::unique_ptr<Phone>> phones;
    std::vector<std::future<void>> connects;
    for (int i = 0; i < Phones; ++i)
    {
        auto phone = std::make_unique<Phone>();
        phone->connection = std::make_shared<EnetClientConnection>("127.0.0.1", port);
        Phone* p = phone.get();
        phone->client.SetMessageReceivedHandler(
            [p](const Message& message, SendMode)
            {
                MessageReader reader = message.GetReader();
                if (reader.ReadInt32() != p->echoed.load())
                {
                    p->faults++;
                }
                p->echoed++;
            });
        auto done = std::make_shared<std::promise<void>>();
        connects.push_back(done->get_future());
        phone->client.ConnectInBackground(phone->connection,
                                          [done](std::exception_ptr) { done->set_value(); });
        phones.push_back(std::move(phone));
    }
    for (auto& connect : connects)
    {
        ASSERT_EQ(connect.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    }
    for (auto& phone : phones)
    {
        ASSERT_EQ(phone->client.GetConnectionState(), ConnectionState::Connected);
    }

    Server::PolledListenerManager::Instance().ResetStatistics();
    MessageWriterPtr writer = MessageWriter::Create();
    const auto start = std::chrono::steady_clock::now();
    for (int tick = 0; tick < PerPhone; ++tick)
    {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(1000 / PerSecond) * tick);
        for (auto& phone : phones)
        {
            writer->Clear();
            writer->Write(std::int32_t{tick});
            phone->client.SendMessage(*Message::Create(LoadTag, *writer), SendMode::Reliable, 0);
        }
    }
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            if (plugin->total < Phones * PerPhone)
                return false;
            for (auto& phone : phones)
                if (phone->echoed < PerPhone)
                    return false;
            return true;
        }));
    const Server::PollStatistics stats = Server::PolledListenerManager::Instance().Statistics();

    EXPECT_EQ(plugin->total, Phones * PerPhone);
    EXPECT_EQ(plugin->faults, 0);
    for (auto& phone : phones)
    {
        EXPECT_EQ(phone->echoed, PerPhone);
        EXPECT_EQ(phone->faults, 0);
    }
    const double meanPass = stats.passes ? static_cast<double>(stats.totalPassMicros) / stats.passes : 0.0;
    std::printf("poll thread: %llu passes, mean pass %.1f us, longest pass %llu us, longest gap %llu us\n",
                static_cast<unsigned long long>(stats.passes), meanPass,
                static_cast<unsigned long long>(stats.maxPassMicros),
                static_cast<unsigned long long>(stats.maxGapMicros));
    ::testing::Test::RecordProperty("poll_mean_pass_us", static_cast<int>(meanPass));
    ::testing::Test::RecordProperty("poll_max_pass_us", static_cast<int>(stats.maxPassMicros));
    ::testing::Test::RecordProperty("poll_max_gap_us", static_cast<int>(stats.maxGapMicros));

    for (auto& phone : phones)
    {
        phone->client.Disconnect();
    }
    phones.clear();
}

} // namespace
} // namespace Corvid::Network
