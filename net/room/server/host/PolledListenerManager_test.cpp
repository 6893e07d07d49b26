#include "net/room/server/host/PolledListenerManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "net/room/server/host/ReliableUdpListener.h"
#include "net/room/server/host/ServerLogger.h"
#include "net/room/transport/TransportTestSupport.h"

namespace Corvid::Network::Server
{
namespace
{

using namespace Corvid::Network::Testing;

// Waits on a pipe of its own, like a listener whose only work is data arriving on its socket.
class PipeListener final : public IPolledListener
{
public:
    PipeListener()
    {
        int ends[2];
        if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0)
        {
            readEnd = ends[0];
            writeEnd = ends[1];
        }
    }
    ~PipeListener() override
    {
        close(readEnd);
        close(writeEnd);
    }

    bool PollStep() override
    {
        passes.fetch_add(1);
        char byte = 0;
        if (read(readEnd, &byte, 1) == 1)
        {
            received.fetch_add(1);
        }
        return !stop.load();
    }
    std::chrono::steady_clock::time_point NextStepDue() const override
    {
        return std::chrono::steady_clock::time_point::max();
    }
    int WaitSocket() const override { return readEnd; }

    int readEnd = -1;
    int writeEnd = -1;
    std::atomic<int> passes{0};
    std::atomic<int> received{0};
    std::atomic<bool> stop{false};
};

TEST(PolledListenerManagerTest, AListenerWaitingOnItsSocketSleepsUntilDataArrives)
{
    auto listener = std::make_shared<PipeListener>();
    ASSERT_GE(listener->readEnd, 0);
    PolledListenerManager::Instance().RegisterNewListener(listener);
    ASSERT_TRUE(WaitUntil([&] { return listener->passes.load() > 0; }));

    // With the shortest pause this would be some 300 passes; a busy machine only makes fewer.
    const int before = listener->passes.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LE(listener->passes.load() - before, 6);

    const char byte = 1;
    ASSERT_EQ(write(listener->writeEnd, &byte, 1), 1);
    EXPECT_TRUE(WaitUntil([&] { return listener->received.load() == 1; }));

    listener->stop = true;
    PolledListenerManager::Instance().Wake();
    EXPECT_TRUE(WaitUntil([&] { return !listener->Executing.load(); }));
}

TEST(PolledListenerManagerTest, TheUdpListenerWaitsOnItsSocketOnlyWhileNoPeerIsThere)
{
    LogCapture log;
    auto listener = std::make_shared<ReliableUdpListener>("udp", 0, std::make_shared<ServerLogger>());
    std::atomic<int> registered{0};
    listener->SetRegistrar(
        [&](const std::shared_ptr<ServerConnection>&)
        {
            registered.fetch_add(1);
            return true;
        });
    listener->StartListening();
    ASSERT_TRUE(WaitUntil([&] { return listener->Idle(); }));

    // A phone that comes to an idle host is heard through the socket wait.
    RawEnetHost phone;
    ENetPeer* peer = phone.Connect(static_cast<std::uint16_t>(listener->BoundPort()));
    ASSERT_NE(peer, nullptr);
    ASSERT_TRUE(phone.WaitFor([&] { return !phone.connected.empty() && registered.load() == 1; }));
    EXPECT_FALSE(listener->Idle());

    enet_peer_disconnect(peer, 0);
    ASSERT_TRUE(phone.WaitFor([&] { return !phone.disconnected.empty(); }));
    EXPECT_TRUE(WaitUntil([&] { return listener->Idle(); }));

    listener->Dispose();
    EXPECT_TRUE(WaitUntil([&] { return !listener->IsRunning(); }));
}

} // namespace
} // namespace Corvid::Network::Server
