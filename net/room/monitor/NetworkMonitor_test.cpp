#include <gtest/gtest.h>

#include "net/room/callbacks/CallbackTargetRegistry.h"
#include "net/room/monitor/NetworkMonitor.h"

namespace Corvid::Network
{
namespace
{

class Monitor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NetworkMonitor::Reset();
        NetworkMonitor::SetClock([this] { return now; });
    }
    void TearDown() override
    {
        NetworkMonitor::SetClock({});
        NetworkMonitor::Reset();
    }
    static void Message(const std::string& key, int size)
    {
        NetworkMonitor::Record(MessageRecord(key, size, FrameWork::LocalDateTime{}, SendMode::Reliable));
    }
    double now = 100;
};

TEST_F(Monitor, RateCountAndHistoryOfOneInterval)
{
    Message("receive message RpcEvent", 2048);
    Message("receive message RpcEvent", 1024);
    Message("receive message RpcEvent", 2048);
    now += 10;
    EXPECT_EQ(NetworkMonitor::FLush(), "");
    ASSERT_EQ(NetworkMonitor::Keys(), std::vector<std::string>{"receive message RpcEvent"});
    ASSERT_EQ(NetworkMonitor::Speed().size(), 1u);
    EXPECT_FLOAT_EQ(NetworkMonitor::Speed()[0], 0.512f);
    EXPECT_EQ(NetworkMonitor::Counts(), std::vector<int>{3});
    ASSERT_EQ(NetworkMonitor::Data().size(), 20u);
    for (std::size_t i = 0; i < 19; ++i)
    {
        EXPECT_TRUE(NetworkMonitor::Data()[i].empty());
    }
    EXPECT_EQ(NetworkMonitor::Data()[19], std::vector<float>{1.0f});
    EXPECT_EQ(NetworkMonitor::Report(), "\nreceive message RpcEvent 0.512 KB/s ;Count:3");
    EXPECT_EQ(NetworkMonitor::ReportMessage(10), "================ network monitor during last 10 seconds: "
                                                 "\nreceive message RpcEvent 0.512 KB/s ;Count:3");
}

TEST_F(Monitor, IdleKeysDisappearAndHistoryKeepsTwentyColumns)
{
    Message("a", 1000);
    Message("b", 1000);
    now += 1;
    NetworkMonitor::FLush();
    Message("b", 500);
    NetworkMonitor::Record(RPCRecord("R-1001-Fire", 10, FrameWork::LocalDateTime{}));
    now += 1;
    NetworkMonitor::FLush();
    EXPECT_EQ(NetworkMonitor::Keys(), (std::vector<std::string>{"b", "R-1001-Fire"}));
    EXPECT_EQ(NetworkMonitor::Counts(), (std::vector<int>{1, 1}));
    EXPECT_EQ(NetworkMonitor::Data().back().size(), 2u);
    // "a" comes back at the end of the key list.
    Message("a", 1);
    now += 1;
    NetworkMonitor::FLush();
    EXPECT_EQ(NetworkMonitor::Keys(), std::vector<std::string>{"a"});
    for (int i = 0; i < 30; ++i)
    {
        NetworkMonitor::FLush();
    }
    EXPECT_EQ(NetworkMonitor::Data().size(), 20u);
}

TEST_F(Monitor, ReportIsBusiestFirstAndKeepsKeyOrderOnTies)
{
    Message("slow", 100);
    Message("tie1", 500);
    Message("fast", 900);
    Message("tie2", 500);
    NetworkMonitor::Record(SerializationRecord("S-Player-1001-Transform", 20, FrameWork::LocalDateTime{},
                                               std::chrono::duration<double>(0.001)));
    now += 1;
    NetworkMonitor::FLush();
    const auto rows = NetworkMonitor::SortedRecords();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].key, "fast");
    EXPECT_EQ(rows[1].key, "tie1");
    EXPECT_EQ(rows[2].key, "tie2");
    EXPECT_EQ(rows[3].key, "slow");
    EXPECT_EQ(rows[4].key, "S-Player-1001-Transform");
}

TEST_F(Monitor, TwoFlushesAtOneInstantReportNoRate)
{
    Message("a", 100);
    NetworkMonitor::FLush();
    EXPECT_EQ(NetworkMonitor::Speed(), std::vector<float>{0.0f});
}

class Listener : public IMonitorCallbacks
{
public:
    std::vector<std::string> seen;
    void OnMonitorMessageIn(const MonitorMessageInfo& info) override
    {
        seen.push_back("in " + std::string(info.tagName()) + " " + std::to_string(info.bytes()) + " " +
                       std::to_string(info.count()));
    }
    void OnMonitorMessageOut(const MonitorMessageInfo& info) override
    {
        seen.push_back("out " + std::string(info.tagName()));
    }
};

TEST(MonitorCallbacks, ListenersJoinThroughTheRegistration)
{
    CallbackTargetRegistry client;
    Listener first, second;
    client.AddCallbackTarget(&first);
    client.AddCallbackTarget(&second);
    client.MonitorCallbacksTargets.OnMonitorMessageIn(MonitorMessageInfo("RpcEvent", 12));
    client.RemoveCallbackTarget(&first);
    client.MonitorCallbacksTargets.OnMonitorMessageOut(MonitorMessageInfo("Ping", 4));
    EXPECT_EQ(first.seen, std::vector<std::string>{"in RpcEvent 12 1"});
    EXPECT_EQ(second.seen, (std::vector<std::string>{"in RpcEvent 12 1", "out Ping"}));
}

} // namespace
} // namespace Corvid::Network
