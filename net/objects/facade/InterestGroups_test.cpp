#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <optional>
#include <vector>

#include "net/objects/facade/FacadeHarnessTest.h"
#include "net/room/protocol/DictionaryBodies.h"
#include "net/room/wire/MessageReader.h"

namespace Corvid::Network::Testing
{
namespace
{

using Groups = std::optional<std::vector<std::uint8_t>>;

std::bitset<256> Set(std::initializer_list<int> groups)
{
    std::bitset<256> out;
    for (const int group : groups)
    {
        out.set(static_cast<std::size_t>(group));
    }
    return out;
}

class InterestGroupsTest : public FacadeHarnessTest
{
};

// Offline, on a fresh facade state per case: only the local record changes.
class InterestGroupRecordTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        CorvidNetwork::ResetProcessState();
    }
    void TearDown() override
    {
        CorvidNetwork::UseState(nullptr);
        CorvidNetwork::ResetProcessState();
        EngineTest::TearDown();
    }

    Engine::LogCapture log;
};

constexpr const char* IllegalGroupZero = "Error: CorvidNetwork.SetInterestGroups was called with an illegal "
                                         "group number: 0. The Group number should be at least 1.";

TEST_F(InterestGroupRecordTest, ListsChangeTheRecordedGroupsAndGroupZeroIsReported)
{
    struct Case
    {
        const char* name;
        std::bitset<256> before;
        Groups disable;
        Groups enable;
        std::bitset<256> after;
        int reports;
    };
    using List = std::vector<std::uint8_t>;
    const std::bitset<256> all = std::bitset<256>().set();
    const Case cases[] = {
        {"enable two", Set({}), std::nullopt, List{3, 5}, Set({3, 5}), 0},
        {"empty enable adds all 256", Set({}), std::nullopt, List{}, all, 0},
        {"empty disable clears", all, List{}, std::nullopt, Set({}), 0},
        {"disable runs before enable", Set({3}), List{3}, List{3}, Set({3}), 0},
        {"empty disable, then enable", Set({1, 2}), List{}, List{9}, Set({9}), 0},
        {"group 0 skipped in disable", Set({3, 5}), List{0, 3}, std::nullopt, Set({5}), 1},
        {"group 0 skipped in both", Set({2}), List{0}, List{0, 7}, Set({2, 7}), 2},
        {"neither list", Set({9}), std::nullopt, std::nullopt, Set({9}), 0},
    };
    for (const Case& c : cases)
    {
        log.Clear();
        CorvidNetworkState state;
        CorvidNetwork::UseState(&state);
        CorvidNetwork::SetOfflineMode(true);
        state.allowedReceivingGroups = c.before;
        CorvidNetwork::SetInterestGroups(c.disable, c.enable);
        CorvidNetwork::UseState(nullptr);
        EXPECT_EQ(state.allowedReceivingGroups, c.after) << c.name;
        const std::vector<std::string> errors = log.Lines(Engine::LogKind::Error);
        EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                                [](const std::string& line)
                                { return line.find(IllegalGroupZero) != std::string::npos; }),
                  c.reports)
            << c.name;
    }

    CorvidNetworkState state;
    CorvidNetwork::UseState(&state);
    CorvidNetwork::SetOfflineMode(true);
    CorvidNetwork::SetInterestGroups(4, true);
    EXPECT_EQ(state.allowedReceivingGroups, Set({4}));
    CorvidNetwork::SetInterestGroups(6, true);
    CorvidNetwork::SetInterestGroups(4, false);
    EXPECT_EQ(state.allowedReceivingGroups, Set({6}));
    CorvidNetwork::UseState(nullptr);
}

TEST_F(InterestGroupsTest, GroupUpdatesReachOnlyPeersThatAddedTheGroupAndGroupZeroReachesAll)
{
    NetworkPeer& a = Join("1001");
    NetworkPeer& b = Join("1002");
    const std::int32_t grouped = SpawnRoomObject("Stateful", {&a, &b});
    const std::int32_t open = SpawnRoomObject("Stateful", {&a, &b});
    server->View(grouped)->Group = 3;
    Get<StateProbe>(*server, grouped)->number = 33;
    Get<StateProbe>(*server, open)->number = 7;

    a.Run([] { CorvidNetwork::SetInterestGroups(3, true); });
    // Group 0 is reported locally but still goes to the server as given.
    b.Run([] { CorvidNetwork::SetInterestGroups(std::vector<std::uint8_t>{0}, std::nullopt); });
    ASSERT_TRUE(harness->PumpUntil([&] { return harness->Tapped(OperationCode::ChangeGroups).size() == 2; }));
    for (const NetworkPeerHarness::TappedMessage& message : harness->Tapped(OperationCode::ChangeGroups))
    {
        MessageReader reader(message.body);
        ChangeGroupsRequest request;
        ASSERT_TRUE(request.Read(reader));
        const bool fromA = message.connectionId == a.Client().ID();
        EXPECT_EQ(request, fromA ? (ChangeGroupsRequest{std::nullopt, std::vector<std::uint8_t>{3}})
                                 : (ChangeGroupsRequest{std::vector<std::uint8_t>{0}, std::nullopt}));
    }
    EXPECT_TRUE(a.Run([] { return CorvidNetwork::State().allowedReceivingGroups.test(3); }));

    // The server may see a's request after a first pass; passes repeat until the update lands.
    ASSERT_TRUE(harness->PumpUntil(
        [&]
        {
            server->Run([] { CorvidNetwork::RunViewUpdate(); });
            return Get<StateProbe>(a, grouped)->number == 33 && Get<StateProbe>(a, open)->number == 7 &&
                   Get<StateProbe>(b, open)->number == 7;
        }));
    harness->Settle();
    EXPECT_EQ(Get<StateProbe>(b, grouped)->reads, 0);
    EXPECT_EQ(Get<StateProbe>(b, grouped)->number, 0);
}

} // namespace
} // namespace Corvid::Network::Testing
