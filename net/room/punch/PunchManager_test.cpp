// The punch manager on a recording environment: who it asks, how it answers, where it tries and how
// often, and what it makes of records and events that other phones wrote.
#include "net/room/punch/PunchManager.h"

#include "engine/loop/EngineTest.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/facade/FakeCorvidNetwork.h"
#include "net/room/model/Player.h"
#include "net/room/model/Room.h"
#include "net/room/model/RoomModelFixture.h"
#include "net/room/protocol/ActorProperties.h"
#include "net/room/protocol/CustomEvent.h"
#include "net/room/punch/DefaultIpAddress.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Corvid::Network
{
namespace
{

struct Try
{
    std::string host;
    std::int32_t port;
    std::int32_t actorNr;
    std::uint32_t secret;
};

class RecordingConnection final : public IPunchConnection
{
public:
    void ReserveSecretForConnection(std::uint32_t secret, std::int32_t connectionId) override
    {
        reserved.emplace_back(secret, connectionId);
    }
    void DropSecretReservation(std::uint32_t secret) override { dropped.push_back(secret); }
    void DirectConnect(const std::string& host, std::int32_t port, std::int32_t connectionId,
                       std::uint32_t secret, bool reset) override
    {
        EXPECT_TRUE(reset);
        tries.push_back({host, port, connectionId, secret});
    }

    std::vector<std::pair<std::uint32_t, std::int32_t>> reserved;
    std::vector<std::uint32_t> dropped;
    std::vector<Try> tries;
};

class RecordingEnvironment final : public IPunchEnvironment
{
public:
    bool PunchingEnabled() const override { return enabled; }
    bool InOnlineRoom() const override { return inRoom; }
    IPunchConnection* Connection() override { return inRoom && hasLink ? &connection : nullptr; }
    std::int32_t LocalInternalPort() const override { return inRoom ? 14296 : -1; }
    std::optional<std::string> DefaultIPAddress() override { return ownAddress; }
    double RealTime() const override { return now; }
    void RunOnMainThread(std::function<void()> task) override { mainThread.push_back(std::move(task)); }
    bool SendPunchingEvent(std::int32_t actorNr, const std::string& content) override
    {
        sent.emplace_back(actorNr, content);
        return true;
    }

    void RunMainThread()
    {
        auto tasks = std::move(mainThread);
        mainThread.clear();
        for (auto& task : tasks)
            task();
    }

    bool enabled = true;
    bool inRoom = true;
    bool hasLink = true;
    std::optional<std::string> ownAddress = std::string("192.168.1.20");
    double now = 0;
    RecordingConnection connection;
    std::vector<std::function<void()>> mainThread;
    std::vector<std::pair<std::int32_t, std::string>> sent;
};

std::string Record(const std::string& internalIp, const std::string& externalIp, bool valid = true)
{
    PunchInfo info;
    info.GoodToPunch = true;
    info.InternalIp = internalIp;
    info.InternalPort = 14297;
    info.ExternalIp = externalIp;
    info.ExternalPort = externalIp.empty() ? 0 : 40001;
    info.STUNFinished = true;
    info.IsValid = valid;
    return info.ToJson();
}

CustomEvent Event(std::int32_t sender, const std::string& content,
                  std::uint8_t code = PunchManager::PunchingEventCode)
{
    CustomEvent event;
    event.senderActorNr = sender;
    event.EventCode = code;
    event.EventContent = Value(content);
    return event;
}

class PunchManagerTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        client.ServerMode = ServerMode::Client;
        client.CurrentRoom = std::make_shared<Room>("WobblyRoom", nullptr);
        client.LocalPlayer = std::make_shared<Player>("me", 1, true);
        client.CurrentRoom->StorePlayer(client.LocalPlayer);
        // Property requests of the room's players are recorded.
        client.CurrentRoom->NetworkingClient = &roomClient;
        facade.localPlayer = client.LocalPlayer.get();
        facade.networkingClient = &roomClient;
        manager.SetExternalAddress(std::string("203.0.113.7"), 40000);
    }

    // Another phone in the room that published `record` (none: published nothing).
    Player& Phone(std::int32_t actorNr, std::optional<std::string> record)
    {
        auto player = std::make_shared<Player>("", actorNr, false);
        if (record)
        {
            Utilities::Hashtable properties;
            properties.Set(ActorProperties::PunchInfo, Value(*record));
            player->InternalCacheProperties(&properties);
        }
        client.CurrentRoom->StorePlayer(player);
        return *player;
    }

    // Joined, the peer asked and answering with a secret.
    void Accepted(std::int32_t actorNr, std::uint32_t secret)
    {
        manager.OnJoinedRoom();
        manager.DoUpdate();
        manager.OnCustomEvent(Event(actorNr, PunchingEvent{false, secret}.ToJson()));
    }

    // Frames at 0.5 s until the attempt is gone or `limit` seconds passed.
    void RunAttempt(std::int32_t actorNr, double limit = 60)
    {
        for (double end = environment.now + limit; environment.now < end; environment.now += 0.5)
        {
            manager.DoUpdate();
            if (manager.PunchingConnections().count(actorNr) == 0)
                return;
        }
    }

    FakeCorvidNetwork facade;
    RecordingRoomClient roomClient;
    NetworkingClient client;
    RecordingEnvironment environment;
    PunchManager manager{client, environment};
};

TEST_F(PunchManagerTest, JoiningPublishesTheOwnRecordAndAsksEveryPhoneThatPublishedOne)
{
    Phone(2, Record("192.168.1.21", "203.0.113.7"));
    Phone(3, std::nullopt);
    Phone(4, Record("10.0.0.4", "198.51.100.4", false));
    manager.OnJoinedRoom();
    const PunchInfo& own = manager.OwnInfo();
    EXPECT_TRUE(own.IsValid && own.GoodToPunch && own.STUNFinished);
    EXPECT_EQ(own.InternalIp, "192.168.1.20");
    EXPECT_EQ(own.InternalPort, 14296);
    EXPECT_EQ(own.ExternalIp, "203.0.113.7");
    EXPECT_EQ(own.ExternalPort, 40000);
    ASSERT_EQ(roomClient.sent.size(), 1u);
    EXPECT_EQ(roomClient.sent[0].actorNr, 1);
    const Value* published = roomClient.sent[0].properties.Find(Value(ActorProperties::PunchInfo));
    ASSERT_NE(published, nullptr);
    ASSERT_NE(published->Get<std::string>(), nullptr);
    const std::optional<PunchInfo> readBack = PunchInfo::FromJson(*published->Get<std::string>());
    ASSERT_TRUE(readBack.has_value());
    EXPECT_EQ(readBack->ExternalIp, "203.0.113.7");
    EXPECT_EQ(readBack->InternalPort, 14296);

    manager.DoUpdate();
    ASSERT_EQ(environment.sent.size(), 1u) << "no record, an invalid record: no attempt";
    EXPECT_EQ(environment.sent[0].first, 2);
    EXPECT_EQ(PunchingEvent::FromJson(environment.sent[0].second)->IsRequest, true);
    EXPECT_EQ(PunchingEvent::FromJson(environment.sent[0].second)->Secret, 0u);
}

struct ScheduleCase
{
    const char* name;
    std::string peerInternal;
    std::string peerExternal;
    int innerTries;
    int publicTries;
};

TEST_F(PunchManagerTest, TriesTheInnerAddressOnlyBehindOneSharedPublicAddress)
{
    const ScheduleCase cases[] = {
        {"same public address and first octet", "192.168.1.21", "203.0.113.7", 5, 10},
        {"different public addresses", "192.168.1.21", "198.51.100.9", 0, 15},
        {"same public address, other network", "10.1.2.3", "203.0.113.7", 0, 15},
        {"no public address known", "192.168.7.7", "", 0, 0},
    };
    int actorNr = 2;
    for (const ScheduleCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        environment.connection.tries.clear();
        Phone(actorNr, Record(c.peerInternal, c.peerExternal));
        Accepted(actorNr, 77);
        RunAttempt(actorNr);
        EXPECT_EQ(manager.PunchingConnections().count(actorNr), 0u) << "dropped at the limit";
        int inner = 0, outer = 0;
        for (const Try& t : environment.connection.tries)
        {
            if (t.actorNr != actorNr)
                continue;
            EXPECT_EQ(t.secret, 77u);
            if (t.host == c.peerInternal)
            {
                ++inner;
                EXPECT_EQ(t.port, 14297);
            }
            else
            {
                ++outer;
                EXPECT_EQ(t.port, 40001);
            }
        }
        EXPECT_EQ(inner, c.innerTries);
        EXPECT_EQ(outer, c.publicTries);
        client.CurrentRoom->RemovePlayer(actorNr);
        ++actorNr;
    }
}

TEST_F(PunchManagerTest, ATryWaitsOneSecondBeforeTheNext)
{
    Phone(2, Record("192.168.1.21", "198.51.100.9"));
    Accepted(2, 5);
    manager.DoUpdate();
    ASSERT_EQ(environment.connection.tries.size(), 1u);
    environment.now += 0.99;
    manager.DoUpdate();
    manager.DoUpdate();
    EXPECT_EQ(environment.connection.tries.size(), 1u);
    environment.now += 0.02;
    manager.DoUpdate(); // timed out
    manager.DoUpdate(); // the next try
    EXPECT_EQ(environment.connection.tries.size(), 2u);
}

TEST_F(PunchManagerTest, AConnectedLinkLeavesTheAttemptsOnTheMainThreadAndADisconnectEndsIt)
{
    Phone(2, Record("192.168.1.21", "198.51.100.9"));
    Accepted(2, 5);
    manager.DoUpdate();
    manager.HandleEnetConnectionConnected(2);
    EXPECT_FALSE(manager.HasPunchedConnection(2)) << "not before the main thread ran it";
    environment.RunMainThread();
    EXPECT_TRUE(manager.HasPunchedConnection(2));
    EXPECT_EQ(manager.PunchingConnections().count(2), 0u);
    manager.HandleEnetConnectionDisconnected(2);
    manager.HandleEnetConnectionDisconnected(2147483647);
    environment.RunMainThread();
    EXPECT_FALSE(manager.HasPunchedConnection(2));
}

TEST_F(PunchManagerTest, WhenBothPhonesPunchAtOnceTheLastConnectedLinkStands)
{
    Phone(2, Record("192.168.1.21", "198.51.100.9"));
    Accepted(2, 5);
    // The other phone's link came first: no try resets it.
    manager.HandleEnetConnectionConnected(2);
    environment.RunMainThread();
    manager.DoUpdate();
    EXPECT_TRUE(environment.connection.tries.empty());
    EXPECT_TRUE(manager.PunchingConnections().empty());
    // The other end reset its half and connected again: still a link, though no attempt is left.
    manager.HandleEnetConnectionDisconnected(2);
    manager.HandleEnetConnectionConnected(2);
    environment.RunMainThread();
    EXPECT_TRUE(manager.HasPunchedConnection(2));
    // The game-server link's own notices are never a direct link.
    manager.HandleEnetConnectionConnected(2147483647);
    environment.RunMainThread();
    EXPECT_FALSE(manager.HasPunchedConnection(2147483647));
}

TEST_F(PunchManagerTest, RequestsAreAnsweredWithAFreshSecretReservedForTheAsker)
{
    manager.OnJoinedRoom();
    manager.OnCustomEvent(Event(5, PunchingEvent{true, 0}.ToJson()));
    ASSERT_EQ(environment.sent.size(), 1u);
    const std::uint32_t secret = PunchingEvent::FromJson(environment.sent[0].second)->Secret;
    EXPECT_GE(secret, 1u);
    EXPECT_LE(secret, 2147483647u);
    ASSERT_EQ(environment.connection.reserved.size(), 1u);
    EXPECT_EQ(environment.connection.reserved[0], std::make_pair(secret, 5));
    ASSERT_EQ(manager.BeingPunchedConnections().count(5), 1u);

    // 1,000 requests: one accepted attempt, every earlier reservation dropped.
    for (int i = 0; i < 999; ++i)
        manager.OnCustomEvent(Event(5, PunchingEvent{true, 0}.ToJson()));
    EXPECT_EQ(manager.BeingPunchedConnections().size(), 1u);
    EXPECT_EQ(environment.connection.reserved.size(), 1000u);
    EXPECT_EQ(environment.connection.dropped.size(), 999u);
    EXPECT_EQ(environment.connection.dropped.back(), environment.connection.reserved[998].first);
    EXPECT_EQ(manager.BeingPunchedConnections().at(5).Secret, environment.connection.reserved.back().first);

    // The asker leaves: its attempt and reservation go.
    Player& asker = Phone(5, std::nullopt);
    manager.OnPlayerLeftRoom(&asker);
    EXPECT_TRUE(manager.BeingPunchedConnections().empty());
    EXPECT_EQ(environment.connection.dropped.size(), 1000u);
}

TEST_F(PunchManagerTest, AcceptedAttemptsEndWithTheirReservation)
{
    manager.OnJoinedRoom();
    manager.OnCustomEvent(Event(5, PunchingEvent{true, 0}.ToJson()));
    environment.now += 59;
    manager.DoUpdate();
    EXPECT_EQ(manager.BeingPunchedConnections().size(), 1u);
    environment.now += 2;
    manager.DoUpdate();
    EXPECT_TRUE(manager.BeingPunchedConnections().empty());
}

struct RoleCase
{
    const char* name;
    ServerMode mode;
    bool enabled;
};

TEST_F(PunchManagerTest, WithPunchingOffOrOnAHostOrServerNothingIsPublishedOrTried)
{
    const RoleCase cases[] = {
        {"punching off", ServerMode::Client, false},
        {"host", ServerMode::Host, true},
        {"dedicated server", ServerMode::Server, true},
    };
    Phone(2, Record("192.168.1.21", "203.0.113.7"));
    for (const RoleCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        environment.sent.clear();
        environment.connection.reserved.clear();
        client.ServerMode = c.mode;
        environment.enabled = c.enabled;
        manager.OnJoinedRoom();
        manager.DoUpdate();
        EXPECT_FALSE(manager.OwnInfo().IsValid);
        EXPECT_TRUE(roomClient.sent.empty()) << "nothing published";
        EXPECT_TRUE(manager.PunchingConnections().empty());
        // A request is refused with secret 0 and reserves nothing.
        manager.OnCustomEvent(Event(2, PunchingEvent{true, 0}.ToJson()));
        ASSERT_EQ(environment.sent.size(), 1u);
        EXPECT_EQ(PunchingEvent::FromJson(environment.sent[0].second)->Secret, 0u);
        EXPECT_TRUE(environment.connection.reserved.empty());
    }
}

TEST_F(PunchManagerTest, ARefusalEndsTheAttemptAndAnUnsolicitedAnswerChangesNothing)
{
    Phone(2, Record("192.168.1.21", "198.51.100.9"));
    manager.OnJoinedRoom();
    manager.DoUpdate();
    manager.OnCustomEvent(Event(9, PunchingEvent{false, 1234}.ToJson()));
    EXPECT_EQ(manager.PunchingConnections().at(2).State, PunchManager::PunchingState::Requesting);
    EXPECT_EQ(manager.PunchingConnections().count(9), 0u);
    EXPECT_EQ(manager.Refusals(), 1u);
    manager.OnCustomEvent(Event(2, PunchingEvent{false, 0}.ToJson()));
    EXPECT_TRUE(manager.PunchingConnections().empty());
}

TEST_F(PunchManagerTest, LeavingTheRoomEmptiesTheAttemptsOnTheNextFrame)
{
    Phone(2, Record("192.168.1.21", "198.51.100.9"));
    Phone(3, Record("192.168.1.22", "198.51.100.9"));
    manager.OnJoinedRoom();
    ASSERT_EQ(manager.PunchingConnections().size(), 2u);
    environment.inRoom = false;
    manager.DoUpdate();
    EXPECT_TRUE(manager.PunchingConnections().empty());
}

TEST_F(PunchManagerTest, MalformedRecordsAndEventsGiveNoAttempt)
{
    const std::string oversized = R"({"GoodToPunch":true,"InternalIp":")" + std::string(600, '1') + R"("})";
    const std::string records[] = {
        "not json",
        "[1,2]",
        oversized,
        R"({"GoodToPunch":"yes","InternalIp":"10.0.0.1","InternalPort":1,"ExternalIp":"","ExternalPort":0,"STUNFinished":true,"IsValid":true})",
        R"({"GoodToPunch":true,"InternalIp":"10.0.0.1","InternalPort":1,"ExternalIp":"","ExternalPort":0,"STUNFinished":true})",
        R"({"GoodToPunch":true,"InternalIp":"evil.example","InternalPort":1,"ExternalIp":"","ExternalPort":0,"STUNFinished":true,"IsValid":true})",
        R"({"GoodToPunch":true,"InternalIp":"::1","InternalPort":1,"ExternalIp":"","ExternalPort":0,"STUNFinished":true,"IsValid":true})",
        R"({"GoodToPunch":true,"InternalIp":"10.0.0.1","InternalPort":70000,"ExternalIp":"","ExternalPort":0,"STUNFinished":true,"IsValid":true})",
        R"({"GoodToPunch":true,"InternalIp":"10.0.0.1","InternalPort":5,"ExternalIp":"1.2.3.4","ExternalPort":0,"STUNFinished":true,"IsValid":true})",
        R"({"GoodToPunch":true,"InternalIp":"10.0.0.1","InternalPort":5.5,"ExternalIp":"","ExternalPort":0,"STUNFinished":true,"IsValid":true})",
    };
    manager.OnJoinedRoom();
    int actorNr = 10;
    for (const std::string& record : records)
    {
        SCOPED_TRACE(record.substr(0, 60));
        Player& phone = Phone(actorNr, record);
        EXPECT_FALSE(manager.ReadOutPunchInfoFromProps(phone, "192.168.1.20"));
        ++actorNr;
    }
    EXPECT_TRUE(manager.PunchingConnections().empty());
    EXPECT_EQ(manager.Refusals(), std::size(records));

    const std::string events[] = {"",
                                  "{}",
                                  R"({"IsRequest":"true","Secret":1})",
                                  R"({"IsRequest":true,"Secret":-1})",
                                  R"({"IsRequest":true,"Secret":4294967296})",
                                  R"({"IsRequest":true})",
                                  std::string(200, ' ') + R"({"IsRequest":true,"Secret":0})"};
    for (const std::string& event : events)
    {
        SCOPED_TRACE(event.substr(0, 60));
        manager.OnCustomEvent(Event(5, event));
    }
    CustomEvent notText = Event(5, "");
    notText.EventContent = Value(std::int32_t{7});
    manager.OnCustomEvent(notText);
    EXPECT_TRUE(environment.sent.empty());
    EXPECT_TRUE(environment.connection.reserved.empty());
    // Other event codes are not the manager's.
    manager.OnCustomEvent(Event(5, PunchingEvent{true, 0}.ToJson(), 215));
    EXPECT_TRUE(environment.sent.empty());
}

TEST(PunchSecrets, AreNonZeroThirtyOneBitNumbers)
{
    // Secrets come from the system's entropy and cannot be seeded. Equal neighbours among 1000 draws
    // of 31 bits turn up about once in two million runs, so the check counts distinct values instead:
    // a stuck or short-cycled source fails it, while a chance repeat (one run in about 4,000 has one)
    // stays far inside the margin.
    std::set<std::uint32_t> distinct;
    for (int i = 0; i < 1000; ++i)
    {
        const std::optional<std::uint32_t> secret = PunchManager::GenerateSecret();
        ASSERT_TRUE(secret.has_value());
        EXPECT_GE(*secret, 1u);
        EXPECT_LE(*secret, 2147483647u);
        distinct.insert(*secret);
    }
    EXPECT_GE(distinct.size(), 990u);
}

TEST(DefaultIpAddress, TakesAnUpNonLoopbackInterfaceWithAGatewayThenTheHostName)
{
    AddressSources sources;
    sources.interfaces = {{"lo", true, true, true, {"127.0.0.1"}},
                          {"eth0", false, false, true, {"10.0.0.5"}},
                          {"eth1", true, false, false, {"10.0.1.5"}},
                          {"wlan0", true, false, true, {}},
                          {"wlan1", true, false, true, {"192.168.1.20", "192.168.1.21"}}};
    sources.hostNameAddresses = {"172.16.0.2"};
    EXPECT_EQ(ChooseDefaultIPAddress(sources), "192.168.1.20");
    sources.interfaces.pop_back();
    EXPECT_EQ(ChooseDefaultIPAddress(sources), "172.16.0.2");
    sources.hostNameAddresses.clear();
    EXPECT_EQ(ChooseDefaultIPAddress(sources), std::nullopt);
}

} // namespace
} // namespace Corvid::Network
