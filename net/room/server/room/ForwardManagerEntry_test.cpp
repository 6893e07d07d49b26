#include <gtest/gtest.h>

#include "net/room/server/room/RoomPluginFixture.h"

namespace Corvid::Network::Server::Testing
{
namespace
{

LeaveNotice NoticeOf(const Received& r)
{
    LeaveNotice n;
    MessageReader reader = r.Reader();
    EXPECT_TRUE(n.Read(reader));
    return n;
}

std::vector<LeaveNotice> NoticesOf(Peer& peer)
{
    std::vector<LeaveNotice> notices;
    for (const auto& r : peer.Inbox())
    {
        if (r.tag == OperationCode::LeaveRoom)
        {
            notices.push_back(NoticeOf(r));
        }
    }
    return notices;
}

using EntryTest = RoomPluginTest;

TEST_F(EntryTest, CreatorIsActorOneAndMasterWithoutReplayAndBothSeeTheSecondEntrant)
{
    Peer host = Connect(true);
    SendBody(host, OperationCode::CreateRoom, Entry("server"));
    ASSERT_EQ(host.Inbox().size(), 1u);
    JoinAnswer own = AnswerOf(host);
    EXPECT_EQ(own.actorNr, 1);
    EXPECT_EQ(own.masterClientId, 1);
    EXPECT_EQ(own.clientId, host.id);
    EXPECT_EQ(own.actorList, std::vector<std::int32_t>{1});
    host.Take();

    // Something cached before the phone comes: the creator got no replay, the phone gets it.
    InstantiateEvent inst;
    inst.senderActorNr = 1;
    inst.viewIDs = {10001};
    SendBody(host, OperationCode::Instantiate, inst);
    host.Take();

    Peer phone = Connect();
    SendBody(phone, OperationCode::JoinRoom, Entry("alice"));
    ASSERT_EQ(phone.Tags(), (std::vector<std::uint8_t>{OperationCode::JoinRoom, OperationCode::Instantiate}));
    EXPECT_EQ(AnswerOf(phone).actorNr, 2);
    EXPECT_EQ(AnswerOf(phone).masterClientId, 1);
    ASSERT_EQ(host.Tags(), std::vector<std::uint8_t>{OperationCode::JoinRoom});
    EXPECT_EQ(AnswerOf(host).actorNr, 2);
    EXPECT_EQ(AnswerOf(host).clientId, phone.id);
    EXPECT_EQ(AnswerOf(host).actorList, (std::vector<std::int32_t>{1, 2}));
}

struct JoinCase
{
    const char* name;
    std::uint8_t maxPlayers;
    bool closed;
    bool aliceInactive; // alice (actor 2) dropped out in a room with a player time-to-live
    bool fromAlice;     // the request comes on alice's own, still active, connection
    std::string user;
    std::uint8_t mode;
    std::string room;
    std::uint8_t tag;
    std::optional<std::int16_t> failure;
    std::int32_t actorNr; // on success
};

class JoinOutcomeTest : public RoomPluginTest, public ::testing::WithParamInterface<JoinCase>
{
};

TEST_P(JoinOutcomeTest, AnswersWithTheCodeOrTheNumber)
{
    const JoinCase& c = GetParam();
    Peer host = CreateRoom(c.aliceInactive ? 5000 : 0, c.maxPlayers);
    Peer alice = JoinPhone("alice");
    ASSERT_EQ(alice.actorNr, 2);
    if (c.aliceInactive)
    {
        alice.connection->Lose(ConnectionLostCause::EnetTimeout);
    }
    if (c.closed)
    {
        SetPropertiesRequest close;
        close.properties.entries.push_back({Value(std::uint8_t{253}), Value(false)});
        SendBody(host, OperationCode::SetProperties, close);
    }
    ClearAll({&host, &alice});

    Peer requester = c.fromAlice ? alice : Connect();
    EnterRoomRequest request = Entry(c.user, c.mode, c.room);
    if (c.user.empty())
    {
        request.userId.reset();
    }
    SendBody(requester, c.tag, request);
    if (c.failure)
    {
        ASSERT_EQ(requester.Tags(), std::vector<std::uint8_t>{OperationCode::JoinRoomFailed});
        EXPECT_EQ(FailureOf(requester), c.failure);
        EXPECT_TRUE(host.Inbox().empty());
    }
    else
    {
        ASSERT_FALSE(requester.Inbox().empty());
        EXPECT_EQ(AnswerOf(requester).actorNr, c.actorNr);
        EXPECT_EQ(AnswerOf(host).actorNr, c.actorNr);
    }
}

constexpr std::uint8_t Join = OperationCode::JoinRoom;
constexpr std::uint8_t Create = OperationCode::CreateRoom;

INSTANTIATE_TEST_SUITE_P(
    Outcomes, JoinOutcomeTest,
    ::testing::Values(
        JoinCase{"RoomExists", 0, false, false, false, "bob", 0, "battle", Join, std::nullopt, 3},
        JoinCase{"CreateIfAbsentJoinsAnExistingRoom", 0, false, false, false, "bob", 1, "battle", Join,
                 std::nullopt, 3},
        JoinCase{"RoomNotExists", 0, false, false, false, "bob", 0, "other", Join, 22, 0},
        JoinCase{"FullCountsInactiveActors", 2, false, true, false, "bob", 0, "battle", Join, 20, 0},
        JoinCase{"UnlimitedWithInactiveActors", 0, false, true, false, "bob", 0, "battle", Join, std::nullopt,
                 3},
        JoinCase{"Closed", 0, true, false, false, "bob", 0, "battle", Join, 21, 0},
        JoinCase{"RejoinOfAClosedRoomKeepsTheNumber", 0, true, true, false, "alice", 3, "battle", Join,
                 std::nullopt, 2},
        JoinCase{"ConnectionAlreadyInTheRoom", 0, false, false, true, "carol", 0, "battle", Join, 30, 0},
        JoinCase{"CreateFromAConnectionInTheRoom", 0, false, false, true, "carol", 0, "battle", Create, -3,
                 0},
        JoinCase{"ActiveUserIdOnANewConnection", 0, false, false, false, "alice", 3, "battle", Join, 32746,
                 0},
        JoinCase{"InactiveUserWithRejoinOrJoin", 0, false, true, false, "alice", 2, "battle", Join, 32749, 0},
        JoinCase{"RejoinOnlyOfAnUnknownUser", 0, false, true, false, "dave", 3, "battle", Join, 32748, 0},
        JoinCase{"MissingUserId", 0, false, false, false, "", 0, "battle", Join, -6, 0},
        JoinCase{"MissingRoomName", 0, false, false, false, "bob", 0, "", Join, -6, 0},
        JoinCase{"UnknownJoinMode", 0, false, false, false, "bob", 9, "battle", Join, -6, 0}),
    [](const ::testing::TestParamInfo<JoinCase>& info) { return std::string(info.param.name); });

TEST_F(EntryTest, CreateOfAnExistingNameAnswers24AndLeavesTheRoomUntouched)
{
    Peer host = CreateRoom();
    Peer other = Connect(true);
    SendBody(other, OperationCode::CreateRoom, Entry("server2"));
    EXPECT_EQ(FailureOf(other), std::int16_t{24});
    EXPECT_EQ(TheRoom()->PlayerCount(), 1u);
    EXPECT_EQ(TheRoom()->MasterClientId(), 1);
    EXPECT_TRUE(host.Inbox().empty());
}

TEST_F(EntryTest, MissingJoinModeIsRefusedAndLogged)
{
    CreateRoom();
    Peer phone = Connect();
    EnterRoomRequest r = Entry("bob");
    r.joinMode.reset();
    SendBody(phone, OperationCode::JoinRoom, r);
    EXPECT_EQ(FailureOf(phone), std::int16_t{-6});
    EXPECT_EQ(logWriter->Count("HandleJoinRoom: joinMode is null"), 1);
}

TEST_F(EntryTest, MasterLeavingNamesTheLowestActiveActorToTheOthersFirstThenToTheLeaver)
{
    Peer host = CreateRoom();
    Peer a = JoinPhone("a");
    Peer b = JoinPhone("b");
    Peer c = JoinPhone("c");
    // Actors 1, 2, 3, 4; actor 2 leaves first so that the master's successor is not simply 2.
    SendBody(a, OperationCode::LeaveRoom, LeaveRoomRequest{a.id, false});
    ClearAll({&host, &a, &b, &c});

    SendBody(host, OperationCode::LeaveRoom, LeaveRoomRequest{host.id, false});
    for (Peer* p : {&b, &c, &host})
    {
        ASSERT_EQ(p->Inbox().size(), 1u);
        const LeaveNotice n = NoticeOf(p->Inbox()[0]);
        EXPECT_EQ(n.actorNr, 1);
        EXPECT_TRUE(n.masterChanged);
        EXPECT_EQ(n.newMasterClientId, 3);
        EXPECT_FALSE(n.isInactive);
        EXPECT_EQ(n.leaveReason, DisconnectCause::DisconnectByClientLogic);
    }
    EXPECT_GT(host.Inbox()[0].sequence, b.Inbox()[0].sequence);
    EXPECT_GT(host.Inbox()[0].sequence, c.Inbox()[0].sequence);
    EXPECT_TRUE(a.Inbox().empty());
    EXPECT_EQ(TheRoom()->MasterClientId(), 3);

    ClearAll({&b, &c});
    SendBody(b, OperationCode::LeaveRoom, LeaveRoomRequest{b.id, false});
    SendBody(c, OperationCode::LeaveRoom, LeaveRoomRequest{c.id, false});
    const auto last = NoticesOf(c);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[1].actorNr, 4);
    EXPECT_TRUE(last[1].masterChanged);
    EXPECT_EQ(last[1].newMasterClientId, LeaveNotice::NoMaster);
    EXPECT_EQ(TheRoom(), nullptr);
}

TEST_F(EntryTest, DropOutCausesAndNoNoticeToTheDroppedConnection)
{
    Peer host = CreateRoom();
    Peer a = JoinPhone("a");
    Peer b = JoinPhone("b");
    ClearAll({&host, &a, &b});

    a.connection->Lose(ConnectionLostCause::EnetTimeout);
    ASSERT_EQ(NoticesOf(host).size(), 1u);
    EXPECT_EQ(NoticesOf(host)[0].leaveReason, DisconnectCause::ClientTimeout);
    EXPECT_TRUE(a.Inbox().empty());

    b.connection->Lose(ConnectionLostCause::None);
    ASSERT_EQ(NoticesOf(host).size(), 2u);
    EXPECT_EQ(NoticesOf(host)[1].leaveReason, DisconnectCause::None);
    EXPECT_EQ(logWriter->Count("client Disconnect by unknown reason"), 1);
    EXPECT_EQ(TheRoom()->PlayerCount(), 1u);
}

TEST_F(EntryTest, InactiveActorRejoinsWithItsNumberAndGroupsOrExpiresWithASecondNotice)
{
    Peer host = CreateRoom(5000);
    Peer a = JoinPhone("a");
    Peer b = JoinPhone("b");
    ChangeGroupsRequest groups;
    groups.groupsToAdd = std::vector<std::uint8_t>{7};
    SendBody(a, OperationCode::ChangeGroups, groups);
    ClearAll({&host, &a, &b});

    a.connection->Lose(ConnectionLostCause::EnetTimeout);
    b.connection->Lose(ConnectionLostCause::EnetTimeout);
    ASSERT_EQ(NoticesOf(host).size(), 2u);
    EXPECT_TRUE(NoticesOf(host)[0].isInactive);
    EXPECT_EQ(TheRoom()->PlayerCount(), 3u);
    EXPECT_EQ(TheRoom()->ActiveActorsCount(), 1u);
    host.Take();

    clock.Advance(4000);
    Peer back = Connect();
    SendBody(back, OperationCode::JoinRoom, Entry("a", 3));
    EXPECT_EQ(AnswerOf(back).actorNr, 2);
    host.Take();

    clock.Advance(1000);
    // b expired; a came back in time and stays, still in group 7.
    const auto notices = NoticesOf(host);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].actorNr, 3);
    EXPECT_FALSE(notices[0].isInactive);
    EXPECT_EQ(notices[0].leaveReason, DisconnectCause::None);
    EXPECT_EQ(TheRoom()->PlayerCount(), 2u);
    const auto& members = TheRoom()->Groups().GetActorGroup(7).Members();
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0]->ActorNr, 2);

    clock.Advance(60000);
    EXPECT_EQ(TheRoom()->PlayerCount(), 2u);
}

TEST_F(EntryTest, RoomDisappearsWhenItsLastInactiveActorExpires)
{
    Peer host = CreateRoom(-1);
    Peer a = JoinPhone("a");
    host.connection->Lose(ConnectionLostCause::EnetDisconnect);
    a.connection->Lose(ConnectionLostCause::EnetDisconnect);
    ASSERT_NE(TheRoom(), nullptr);
    EXPECT_EQ(TheRoom()->ActiveActorsCount(), 0u);

    clock.Advance(0);
    EXPECT_EQ(TheRoom(), nullptr);
    Peer late = Connect();
    SendBody(late, OperationCode::JoinRoom, Entry("z"));
    EXPECT_EQ(FailureOf(late), std::int16_t{22});
}

TEST_F(EntryTest, BecomeInactiveWithoutTimeToLiveRemovesAtOnceButSaysInactive)
{
    Peer host = CreateRoom();
    Peer a = JoinPhone("a");
    host.Take();
    SendBody(a, OperationCode::LeaveRoom, LeaveRoomRequest{a.id, true});
    ASSERT_EQ(NoticesOf(host).size(), 1u);
    EXPECT_TRUE(NoticesOf(host)[0].isInactive);
    EXPECT_EQ(TheRoom()->PlayerCount(), 1u);

    // Left: the connection may enter again and gets a new number.
    a.Take();
    SendBody(a, OperationCode::JoinRoom, Entry("a"));
    EXPECT_EQ(AnswerOf(a).actorNr, 3);
}

TEST_F(EntryTest, RoomClientsAreTheDecimalIdsInRoomOrder)
{
    Peer host = CreateRoom();
    Peer a = JoinPhone("a");
    Peer b = JoinPhone("b");
    a.Take();
    SendBody(a, OperationCode::LeaveRoom, LeaveRoomRequest{a.id, false});
    b.Take();
    MessageWriterPtr empty = MessageWriter::Create();
    Send(b, OperationCode::GetRoomClients, *empty);
    ASSERT_EQ(b.Tags(), std::vector<std::uint8_t>{OperationCode::GetRoomClients});
    GetRoomClientsAnswer answer;
    MessageReader reader = b.Inbox()[0].Reader();
    ASSERT_TRUE(answer.Read(reader));
    EXPECT_EQ(answer.clientIds, std::to_string(host.id) + "," + std::to_string(b.id));
}

TEST_F(EntryTest, RequestsThatNeedARoomFailAsHandlerErrorsOutsideOne)
{
    Peer lone = Connect();
    MessageWriterPtr empty = MessageWriter::Create();
    Send(lone, OperationCode::GetRoomClients, *empty);
    SendBody(lone, OperationCode::LeaveRoom, LeaveRoomRequest{lone.id, false});
    EXPECT_EQ(plugin->HandlerErrorCount(), 2u);
    EXPECT_TRUE(lone.Inbox().empty());
    EXPECT_EQ(logWriter->Count("A plugin failed while handling a received message."), 2);
}

} // namespace
} // namespace Corvid::Network::Server::Testing
