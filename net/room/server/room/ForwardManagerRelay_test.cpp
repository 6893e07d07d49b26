/*
 * Runs a room of four connected peers through the server's in-room message handlers and checks who
 * receives what, what lands in the late-joiner cache and which room state changes. RelayTest
 * builds the room anew for each case and empties the inboxes, so that later deliveries stem from
 * the request under test. A test sends a body from one actor, then asks ReceiversOf for the actors
 * that got the message's tag, and compares room or cache state where that matters. Remote calls
 * and custom events are table-driven through parameterized fixtures, while view updates, groups,
 * ownership, kicks, ping and room properties have tests of their own.
 */
#include <gtest/gtest.h>

#include "net/room/protocol/CloseConnectionEvent.h"
#include "net/room/protocol/OwnershipEvent.h"
#include "net/room/server/room/RoomPluginFixture.h"

namespace Corvid::Network::Server::Testing
{
namespace
{

// Without a view id the sender's first one is used: sender 2 gives 2 * 10000 + 1 = 20001.
// SenderActorNr has to match the actor that really sends, since the server refuses a mismatch.
NetworkRpcEvent Rpc(std::int32_t sender, RpcTarget target, std::vector<std::int32_t> actors = {},
                    std::int32_t viewId = 0)
{
    NetworkRpcEvent e;
    e.ViewId = viewId != 0 ? viewId : sender * 10000 + 1;
    e.SenderActorNr = sender;
    e.Target = target;
    e.TargetActors = std::move(actors);
    e.MethodHashCode = 77;
    return e;
}

// The content is a plain integer, because the cases route by the options and the server re-sends
// the bytes without looking at it.
CustomEvent Event(std::int32_t sender, ReceiveGroup receivers, EventCaching caching,
                  std::vector<std::int32_t> targets = {})
{
    CustomEvent e;
    e.senderActorNr = sender;
    e.EventCode = 3;
    e.RaiseEventOptions.TargetActors = std::move(targets);
    e.RaiseEventOptions.Receivers = receivers;
    e.RaiseEventOptions.CachingOption = caching;
    e.EventContent = Value(std::int32_t{5});
    return e;
}

// A room with the battle server's client (actor 1, master) and three phones (actors 2, 3, 4).
class RelayTest : public RoomPluginTest
{
protected:
    void SetUp() override
    {
        RoomPluginTest::SetUp();
        // The order of creation fixes the actor numbers: the room's creator becomes actor 1 and
        // the users b, c and d follow as 2, 3 and 4. Actor() and the expected lists depend on it.
        peers.push_back(CreateRoom());
        for (const char* user : {"b", "c", "d"})
        {
            peers.push_back(JoinPhone(user));
        }
        // Joining produces traffic of its own, which would otherwise blend into what a test sees.
        ClearInboxes();
    }

    // Actor numbers start at 1 and vector positions at 0, so actor 3 is peers[2]. n must lie
    // between 1 and the number of peers. The references stay good after SetUp, as nothing is added
    // to the vector later.
    Peer& Actor(std::int32_t n) { return peers[static_cast<std::size_t>(n - 1)]; }
    void ClearInboxes()
    {
        for (auto& p : peers)
        {
            p.Take();
        }
    }
    // Actors that received the tag, in actor order.
    std::vector<std::int32_t> ReceiversOf(std::uint8_t tag)
    {
        std::vector<std::int32_t> who;
        for (auto& p : peers)
        {
            for (const auto& r : p.Inbox())
            {
                if (r.tag == tag)
                {
                    who.push_back(p.actorNr);
                    // One match is enough, so an actor that got the tag several times is listed
                    // once. A test that cares about the number of deliveries looks at the inbox
                    // size instead.
                    break;
                }
            }
        }
        return who;
    }

    std::vector<Peer> peers;
};

// One remote call and its outcome. An empty actors list leaves the choice to target; cached says
// whether the call must stay behind for late joiners.
struct RpcCase
{
    const char* name;
    std::int32_t sender;
    RpcTarget target;
    std::vector<std::int32_t> actors;
    std::vector<std::int32_t> expected;
    bool cached;
};

class RpcTargetTest : public RelayTest, public ::testing::WithParamInterface<RpcCase>
{
};

TEST_P(RpcTargetTest, ReachesExactlyTheTargets)
{
    const RpcCase& c = GetParam();
    SendBody(Actor(c.sender), OperationCode::RpcEvent, Rpc(c.sender, c.target, c.actors));
    EXPECT_EQ(ReceiversOf(OperationCode::RpcEvent), c.expected);
    // The room is new for each case and its cache starts empty, so the size alone tells whether
    // this call was added.
    EXPECT_EQ(TheRoom()->EventCacheList().size(), c.cached ? 1u : 0u);
}

// An explicit list overrides the target, so actor 3 can reach itself with Others and {3}. The
// exception is the single entry 0, which counts as no list: Others with {0} from actor 2 still
// gives 1, 3 and 4. Caching follows the target alone, hence AllBuffered to {2, 4} is cached too.
INSTANTIATE_TEST_SUITE_P(
    Targets, RpcTargetTest,
    ::testing::Values(
        RpcCase{"All", 2, RpcTarget::All, {}, {1, 2, 3, 4}, false},
        RpcCase{"OthersWithTheNoTargetZero", 2, RpcTarget::Others, {0}, {1, 3, 4}, false},
        RpcCase{"OneExplicitTargetEvenTheSender", 3, RpcTarget::Others, {3}, {3}, false},
        RpcCase{"MasterClient", 3, RpcTarget::MasterClient, {}, {1}, false},
        RpcCase{
            "AllBufferedWithExplicitTargetsIsStillCached", 2, RpcTarget::AllBuffered, {2, 4}, {2, 4}, true},
        RpcCase{"OthersBuffered", 2, RpcTarget::OthersBuffered, {}, {1, 3, 4}, true},
        RpcCase{"UnknownTargetReachesNobody", 2, RpcTarget::AllViaServer, {}, {}, false},
        RpcCase{"ExplicitTargetsSkipUnknownNumbers", 2, RpcTarget::All, {9, 3}, {3}, false}),
    [](const ::testing::TestParamInfo<RpcCase>& info) { return std::string(info.param.name); });

struct EventCase
{
    const char* name;
    std::int32_t sender;
    ReceiveGroup receivers;
    EventCaching caching;
    std::vector<std::int32_t> targets;
    std::vector<std::int32_t> expected;
    // Empty means nothing may be cached, while 0 is a real expectation: the entry belongs to the
    // room and not to an actor.
    std::optional<std::int32_t> cachedFor; // the actor the cached entry is attributed to
};

class CustomEventTest : public RelayTest, public ::testing::WithParamInterface<EventCase>
{
};

TEST_P(CustomEventTest, ReachesTheReceiversAndCachesAsAsked)
{
    const EventCase& c = GetParam();
    SendBody(Actor(c.sender), OperationCode::RaiseEvent, Event(c.sender, c.receivers, c.caching, c.targets));
    EXPECT_EQ(ReceiversOf(OperationCode::RaiseEvent), c.expected);
    const auto& cache = TheRoom()->EventCacheList();
    // The optional is tested for holding a value, not for being non-zero, so the room's 0 still
    // asks for one entry. A failed size check ends the test here, before cache[0] could read an
    // empty list.
    ASSERT_EQ(cache.size(), c.cachedFor ? 1u : 0u);
    if (c.cachedFor)
    {
        EXPECT_EQ(cache[0].ActorNr, *c.cachedFor);
        EXPECT_EQ(cache[0].EventCode, OperationCode::RaiseEvent);
    }
}

// Targets {4, 2} are expected as {2, 4} because ReceiversOf reports in actor order whatever the
// order of sending. That case also asks for room caching and must get none, as an explicit list
// bypasses the cache. The value 7 is none of the three receiver groups the server handles, so
// nothing is sent or kept.
INSTANTIATE_TEST_SUITE_P(
    Receivers, CustomEventTest,
    ::testing::Values(
        EventCase{"Others", 2, ReceiveGroup::Others, EventCaching::DoNotCache, {}, {1, 3, 4}, std::nullopt},
        EventCase{
            "AllCachedForTheSender", 3, ReceiveGroup::All, EventCaching::AddToRoomCache, {}, {1, 2, 3, 4}, 3},
        EventCase{
            "MasterClient", 4, ReceiveGroup::MasterClient, EventCaching::DoNotCache, {}, {1}, std::nullopt},
        EventCase{"TargetsInListOrderAndNeverCached",
                  2,
                  ReceiveGroup::Others,
                  EventCaching::AddToRoomCache,
                  {4, 2},
                  {2, 4},
                  std::nullopt},
        EventCase{"GlobalFromTheMasterBelongsToTheRoom",
                  1,
                  ReceiveGroup::Others,
                  EventCaching::AddToRoomCacheGlobal,
                  {},
                  {2, 3, 4},
                  0},
        EventCase{"UnknownReceiversReachNobodyAndAreNotCached",
                  2,
                  static_cast<ReceiveGroup>(7),
                  EventCaching::AddToRoomCache,
                  {},
                  {},
                  std::nullopt}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

TEST_F(RelayTest, ViewSerializationByGroupWithTheRequestsSendMode)
{
    // The first field must be the sender's own client id, or the server refuses the update. Group
    // 0 addresses everybody but the sender.
    SendSerializeHeader header{Actor(2).id, 1234, 0, 0};
    SendBody(Actor(2), OperationCode::SendSerialize, header, SendMode::Unreliable);
    EXPECT_EQ(ReceiversOf(OperationCode::SendSerialize), (std::vector<std::int32_t>{1, 3, 4}));
    EXPECT_EQ(Actor(3).Inbox()[0].mode, SendMode::Unreliable);
    ClearInboxes();

    header.group = 5;
    SendBody(Actor(2), OperationCode::SendSerialize, header, SendMode::Unreliable);
    EXPECT_TRUE(ReceiversOf(OperationCode::SendSerialize).empty());
    // Nobody joined group 5, yet sending to it brings it into being, which is why it exists
    // afterwards with no receiver.
    EXPECT_TRUE(TheRoom()->Groups().HasGroup(5));

    ChangeGroupsRequest join;
    join.groupsToAdd = std::vector<std::uint8_t>{7};
    SendBody(Actor(3), OperationCode::ChangeGroups, join);
    SendBody(Actor(4), OperationCode::ChangeGroups, join);
    header.group = 7;
    SendBody(Actor(2), OperationCode::SendSerialize, header, SendMode::Unreliable);
    // Only the two actors that joined group 7 get the update. The sender is not a member, and
    // membership is not required for sending.
    EXPECT_EQ(ReceiversOf(OperationCode::SendSerialize), (std::vector<std::int32_t>{3, 4}));
    EXPECT_TRUE(TheRoom()->EventCacheList().empty());
}

TEST_F(RelayTest, ChangeGroupsWithAnEmptyAddJoinsOnlyExistingGroups)
{
    ChangeGroupsRequest make;
    make.groupsToAdd = std::vector<std::uint8_t>{7};
    SendBody(Actor(3), OperationCode::ChangeGroups, make);
    ChangeGroupsRequest all;
    all.groupsToAdd = std::vector<std::uint8_t>{};
    SendBody(Actor(2), OperationCode::ChangeGroups, all);
    // The empty add list put actor 2 into group 7, next to actor 3, and created no group.
    EXPECT_EQ(TheRoom()->Groups().Count(), 1u);
    EXPECT_EQ(TheRoom()->Groups().GetActorGroup(7).Members().size(), 2u);

    ChangeGroupsRequest leaveAll;
    // An empty list differs from an absent one: empty removes the actor from all its groups,
    // absent from none.
    leaveAll.groupsToRemove = std::vector<std::uint8_t>{};
    SendBody(Actor(2), OperationCode::ChangeGroups, leaveAll);
    EXPECT_EQ(TheRoom()->Groups().GetActorGroup(7).Members().size(), 1u);
    // Group changes are the server's own bookkeeping, so no peer hears of them.
    for (auto& p : peers)
    {
        EXPECT_TRUE(p.Inbox().empty());
    }
}

using LoneActorTest = RoomPluginTest;

// Uses the bare room fixture, because RelayTest would already have filled the room with phones.
TEST_F(LoneActorTest, SendToAllFromTheOnlyActorReachesItself)
{
    Peer host = CreateRoom();
    MessageWriterPtr free = MessageWriter::Create();
    free->Write(std::int32_t{42});
    Send(host, OperationCode::SendToAll, *free);
    EXPECT_EQ(host.Tags(), std::vector<std::uint8_t>{OperationCode::SendToAll});

    // This peer is connected but in no room, so the request ends in one log line and no delivery.
    Peer lone = Connect();
    Send(lone, OperationCode::SendToAll, *free);
    EXPECT_TRUE(lone.Inbox().empty());
    EXPECT_EQ(logWriter->Count("Failed to send to ALL since room has not been created for user:"), 1);
}

TEST_F(RelayTest, PlainRelaysOwnershipAndCloseConnection)
{
    MessageWriterPtr free = MessageWriter::Create();
    free->Write(std::int32_t{42});
    MessageWriterPtr toPlayer = MessageWriter::Create();
    SendToPlayerHeader{3}.Write(*toPlayer);
    Send(Actor(2), OperationCode::SendToPlayer, *toPlayer);
    EXPECT_EQ(ReceiversOf(OperationCode::SendToPlayer), std::vector<std::int32_t>{3});

    Send(Actor(2), OperationCode::SendToOthers, *free);
    // The sender is left out here, whereas the ownership event further down comes back to it as
    // well.
    EXPECT_EQ(ReceiversOf(OperationCode::SendToOthers), (std::vector<std::int32_t>{1, 3, 4}));

    OwnershipEvent own;
    own.targetActorNr = 3;
    own.senderActorNr = 2;
    own.viewsToOperate = {20001};
    SendBody(Actor(2), OperationCode::OwnershipEvent, own);
    EXPECT_EQ(ReceiversOf(OperationCode::OwnershipEvent), (std::vector<std::int32_t>{1, 2, 3, 4}));

    CloseConnectionEvent close;
    close.targetActorNr = 4;
    close.senderActorNr = 1;
    SendBody(Actor(1), OperationCode::CloseConnection, close);
    EXPECT_EQ(ReceiversOf(OperationCode::CloseConnection), std::vector<std::int32_t>{4});
    // The kick has only been relayed so far. Enforcement waits for the grace time, and the clock
    // has not moved.
    EXPECT_EQ(Actor(4).connection->GetConnectionState(), ConnectionState::Connected);

    // The relayed bytes are the request's own.
    const Received& got = Actor(4).Inbox().back();
    MessageReader reader = got.Reader();
    CloseConnectionEvent read;
    ASSERT_TRUE(read.Read(reader));
    EXPECT_EQ(read, close);
}

// A kick from the master client is enforced: a phone still connected after the grace time is
// disconnected; a kick from anyone else is only relayed.
TEST_F(RelayTest, AKickedPhoneThatStaysIsDisconnectedAfterTheGraceTime)
{
    // Actor 2 is not the master, so this kick must have no effect beyond its delivery to actor 3.
    CloseConnectionEvent fromPhone;
    fromPhone.targetActorNr = 3;
    fromPhone.senderActorNr = 2;
    SendBody(Actor(2), OperationCode::CloseConnection, fromPhone);
    CloseConnectionEvent fromMaster;
    fromMaster.targetActorNr = 4;
    fromMaster.senderActorNr = 1;
    SendBody(Actor(1), OperationCode::CloseConnection, fromMaster);
    EXPECT_EQ(ReceiversOf(OperationCode::CloseConnection), (std::vector<std::int32_t>{3, 4}));

    // One millisecond short of the limit the phone must still be connected, and the next
    // millisecond closes it, which pins the exact moment.
    clock.Advance(ForwardLimits{}.kickGraceMs - 1);
    EXPECT_EQ(Actor(4).connection->GetConnectionState(), ConnectionState::Connected);
    clock.Advance(1);
    EXPECT_EQ(Actor(4).connection->GetConnectionState(), ConnectionState::Disconnected);
    EXPECT_EQ(Actor(3).connection->GetConnectionState(), ConnectionState::Connected);
    // One line for two kicks shows that the one from actor 2 scheduled nothing.
    EXPECT_EQ(logWriter->Count("ignored its kick"), 1);
}

TEST_F(RelayTest, PingEchoesTheClientValueFirst)
{
    // Ping needs no room, so a peer that is merely connected gets its answer.
    Peer lone = Connect();
    SendBody(lone, OperationCode::Ping, PingRequest{1234});
    ASSERT_EQ(lone.Tags(), std::vector<std::uint8_t>{OperationCode::Ping});
    PingAnswer answer;
    MessageReader reader = lone.Inbox()[0].Reader();
    ASSERT_TRUE(answer.Read(reader));
    EXPECT_EQ(answer.clientTickCount, 1234);
    EXPECT_EQ(lone.Inbox()[0].mode, SendMode::Reliable);
}

TEST_F(RelayTest, MasterHandsOnTheMasterRoleAndEveryPropertyRequestIsRelayed)
{
    SetPropertiesRequest hand;
    // Key 248 as a byte is the master client's entry, and its value is the actor number that takes
    // over the role.
    hand.properties.entries.push_back({Value(std::uint8_t{248}), Value(std::int32_t{3})});
    SendBody(Actor(1), OperationCode::SetProperties, hand);
    EXPECT_EQ(TheRoom()->MasterClientId(), 3);
    EXPECT_EQ(ReceiversOf(OperationCode::SetProperties), (std::vector<std::int32_t>{1, 2, 3, 4}));
    ClearInboxes();

    // Naming an inactive actor drops the whole request.
    Actor(4).connection->Lose(ConnectionLostCause::EnetTimeout);
    // Whatever the lost connection made the others receive is thrown away, so the check below sees
    // the property request alone.
    ClearInboxes();
    hand.properties.entries[0].value = Value(std::int32_t{4});
    // Actor 3 sends because it is the master now; from actor 1 the request would be refused for
    // that reason instead.
    SendBody(Actor(3), OperationCode::SetProperties, hand);
    EXPECT_EQ(TheRoom()->MasterClientId(), 3);
    EXPECT_TRUE(ReceiversOf(OperationCode::SetProperties).empty());

    // A change to nothing new is relayed all the same.
    SetPropertiesRequest same;
    same.properties.entries.push_back({Value("mode"), Value("hunt")});
    SendBody(Actor(3), OperationCode::SetProperties, same);
    SendBody(Actor(3), OperationCode::SetProperties, same);
    // Both identical requests arrive, the second one too although it changes no value.
    EXPECT_EQ(Actor(2).Inbox().size(), 2u);
}

} // namespace
} // namespace Corvid::Network::Server::Testing
