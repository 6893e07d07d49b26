#include "net/objects/sync/NetMaster.h"
#include "net/objects/sync/RecordHead.h"
#include "net/objects/sync/StateFrameTestDoubles.h"

#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Corvid::Network;
using namespace Corvid::Network::Testing;
using Corvid::Compression::ArrayPackBytesExt;
using Corvid::Compression::ArraySerializeExt;

namespace
{

class StateFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Engine::Log::SetEchoToStderr(false);
        logHandle = Engine::Log::AddAnyThreadListener(
            [this](std::string_view message, std::string_view, Engine::LogKind kind)
            {
                if (kind == Engine::LogKind::Error)
                    errors.emplace_back(message);
            });
    }
    void TearDown() override { Engine::Log::RemoveListener(logHandle); }

    // Sends frame f of the sender's objects and returns the raised events.
    void Send(int32_t frameId, std::vector<IStateFrameObject*> objects)
    {
        master.SerializeAllAndSend(frameId, objects, {});
    }

    FakeNetwork network;
    FakeFrameLog frameLog;
    NetMsgSends sends{network};
    NetMaster master{network, sends, frameLog};
    std::vector<std::string> errors;
    int logHandle = 0;
};

TEST_F(StateFrame, KeyframeRecordLayout)
{
    TrioObject obj(1001, 1);
    obj.live.flag = true;
    obj.live.count = 5;
    obj.live.level = 0.5f;
    Send(5, {&obj});
    ASSERT_EQ(network.events.size(), 1u);
    const RaisedEvent& e = network.events[0];
    EXPECT_EQ(e.code, NetMsgSends::DEF_MSG_ID);
    EXPECT_EQ(e.receivers, ReceiveGroup::Others);
    EXPECT_FALSE(e.reliable);

    // 5 bits frame id, 19 bits view id 1001, 1 content bit, 9 size bits (short form), 47 payload bits,
    // 3 terminator bits.
    EXPECT_EQ(e.content.size(), (5u + 19 + 1 + 9 + 47 + 3 + 7) / 8);
    int32_t pos = 0;
    EXPECT_EQ(ArraySerializeExt::Read(e.content, pos, 5), 5u);
    EXPECT_EQ(ArrayPackBytesExt::ReadPackedBytes(e.content, pos, 32), 1001u);
    EXPECT_EQ(pos, 5 + 19);
    EXPECT_TRUE(ArraySerializeExt::ReadBool(e.content, pos));
    EXPECT_FALSE(ArraySerializeExt::ReadBool(e.content, pos));
    EXPECT_EQ(ArraySerializeExt::Read(e.content, pos, 8), 47u);
    EXPECT_EQ(ArraySerializeExt::Read(e.content, pos, 3), 0b111u); // the mask
    pos += 47 - 3;
    EXPECT_EQ(ArrayPackBytesExt::ReadPackedBytes(e.content, pos, 32), 0u);
    EXPECT_EQ(pos, 5 + 19 + 1 + 9 + 47 + 3);
}

TEST_F(StateFrame, NothingChangedNoKeyframeSendsNothing)
{
    TrioObject obj(7, 1);
    Send(5, {&obj}); // keyframe
    network.events.clear();
    Send(6, {&obj});
    EXPECT_TRUE(network.events.empty());
    obj.live.count = 2;
    Send(7, {&obj});
    EXPECT_EQ(network.events.size(), 1u);
}

TEST_F(StateFrame, FirstSendAfterAJoinIsWholeAndReliable)
{
    TrioObject obj(7, 1);
    Send(5, {&obj});
    network.events.clear();
    sends.AddNewPlayer(3);
    master.needToSendInitialForNewConn = true;
    Send(6, {&obj}); // no change, not a keyframe
    ASSERT_EQ(network.events.size(), 1u);
    EXPECT_TRUE(network.events[0].reliable);
    int32_t pos = 5 + 3 + 8 + 1 + RecordHead::kSizeReserve;
    EXPECT_EQ(ArraySerializeExt::Read(network.events[0].content, pos, 3), 0b111u) << "every field written";
    EXPECT_FALSE(master.needToSendInitialForNewConn);
    network.events.clear();
    obj.live.count = 9;
    Send(7, {&obj});
    ASSERT_EQ(network.events.size(), 1u);
    EXPECT_FALSE(network.events[0].reliable);
}

TEST_F(StateFrame, EmptyObjectsCostOneBitOrNothing)
{
    TrioObject a(7, 1), b(8, 1), c(9, 1);
    b.skipWhenEmpty = true;
    Send(5, {&a, &b, &c});
    network.events.clear();
    c.live.count = 1;
    Send(6, {&a, &b, &c});
    ASSERT_EQ(network.events.size(), 1u);
    const auto& content = network.events[0].content;
    int32_t pos = 5;
    EXPECT_EQ(RecordHead::ReadViewId(content, pos, 0), 7);
    EXPECT_FALSE(ArraySerializeExt::ReadBool(content, pos)) << "a: view id and a 0 bit";
    EXPECT_EQ(RecordHead::ReadViewId(content, pos, 7), 9) << "b left no trace";
}

TEST_F(StateFrame, ReceiveAppliesAndAMismatchDoesNotSpillIntoTheNextRecord)
{
    TrioObject a(7, 2), b(8, 2);
    a.live.count = 11;
    b.live.count = 22;
    b.live.level = 1.25f;
    Send(5, {&a, &b});
    ASSERT_EQ(network.events.size(), 1u);

    TrioObject ra(7, 2), rb(8, 2);
    ra.readShortBy = 5;
    network.views = {{7, &ra}, {8, &rb}};
    frameLog.arrival = 1;
    master.ReceiveMessage(2, network.events[0].content);
    ASSERT_EQ(frameLog.logged.size(), 1u);
    EXPECT_EQ(frameLog.logged[0], std::make_pair(2, 5));
    EXPECT_EQ(ra.live.count, 11);
    EXPECT_EQ(rb.live.count, 22);
    EXPECT_EQ(rb.live.level, 1.25f);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "Deserialization mismatch for object Trio viewId: 7 owned by: 2. Bitposition off by: 5 bits.");
}

TEST_F(StateFrame, OnlyTheControllerOrOwnerUpdatesAnObject)
{
    TrioObject sender(7, 2);
    sender.live.count = 3;
    Send(5, {&sender});
    TrioObject receiver(7, 2);
    receiver.controller = 4;
    network.views = {{7, &receiver}};
    struct Case
    {
        int32_t from;
        bool ignoreNonController;
        int32_t controller;
        bool applied;
    };
    for (const Case& c : {Case{3, true, 4, false}, Case{4, true, 4, true}, Case{2, true, 4, true},
                          Case{3, false, 4, true}, Case{3, true, -1, true}})
    {
        receiver.deserialized = 0;
        receiver.ignoreNonController = c.ignoreNonController;
        receiver.controller = c.controller;
        master.ReceiveMessage(c.from, network.events[0].content);
        EXPECT_EQ(receiver.deserialized, c.applied ? 1 : 0) << "from " << c.from;
    }
}

TEST_F(StateFrame, AnObjectThatDoesNotFitIsSkippedWhole)
{
    TrioObject small(7, 1), huge(8, 1), after(9, 1);
    small.live.count = 1;
    after.live.count = 3;
    huge.extraBits = NetMsgSends::BufferBytes * 8; // more than the whole buffer
    Send(5, {&small, &huge, &after});
    ASSERT_EQ(network.events.size(), 1u);
    EXPECT_EQ(master.SkippedRecords(), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("viewId: 8"), std::string::npos);

    TrioObject r7(7, 1), r8(8, 1), r9(9, 1);
    network.views = {{7, &r7}, {8, &r8}, {9, &r9}};
    master.ReceiveMessage(1, network.events[0].content);
    EXPECT_EQ(r7.live.count, 1);
    EXPECT_EQ(r8.deserialized, 0);
    EXPECT_EQ(r9.live.count, 3);

    // A payload over the 16-bit size field is refused too, even when the buffer holds it.
    TrioObject big(10, 1);
    big.extraBits = 70000;
    network.events.clear();
    after.live.count = 4;
    Send(6, {&big, &after});
    EXPECT_EQ(master.SkippedRecords(), 2);
    ASSERT_EQ(network.events.size(), 1u);
    r9.live.count = 0;
    master.ReceiveMessage(1, network.events[0].content);
    EXPECT_EQ(r9.live.count, 4) << "the following record is intact";
}

TEST_F(StateFrame, MalformedFramesAreDroppedWithoutReadingPastTheEnd)
{
    TrioObject obj(7, 1);
    obj.live.count = 5;
    Send(5, {&obj});
    std::vector<uint8_t> content = network.events[0].content;
    TrioObject r(7, 1);
    network.views = {{7, &r}};
    const std::vector<std::vector<uint8_t>> cases = {
        {},                                                         // no frame id
        {0x1F},                                                     // frame id 31 of 30
        std::vector<uint8_t>(content.begin(), content.begin() + 4), // record past the end
        {0xE5, 0xFF, 0xFF, 0xFF},                                   // a view id longer than the message
    };
    for (const auto& c : cases)
    {
        r.deserialized = 0;
        master.ReceiveMessage(1, c);
        EXPECT_EQ(r.deserialized, 0);
    }
    EXPECT_EQ(master.DroppedMessages(), 4);
}

TEST_F(StateFrame, SendRules)
{
    TrioObject obj(7, 1);
    struct Case
    {
        bool inRoom;
        bool offline;
        int32_t players;
        bool solo;
        bool sent;
    };
    for (const Case& c : {Case{false, false, 3, false, false}, Case{true, true, 3, false, false},
                          Case{true, false, 1, false, false}, Case{true, false, 1, true, true},
                          Case{true, false, 2, false, true}})
    {
        network.events.clear();
        network.inRoom = c.inRoom;
        network.offline = c.offline;
        network.players = c.players;
        sends.sendWhenSolo = c.solo;
        Send(0, {&obj});
        EXPECT_EQ(network.events.size(), c.sent ? 1u : 0u) << c.inRoom << c.offline << c.players << c.solo;
    }
    network.events.clear();
    std::vector<uint8_t> bytes(2, 0xAB);
    network.players = 1;
    sends.sendWhenSolo = false;
    EXPECT_TRUE(sends.Send(bytes, 9, SerializationFlags::SendToSelf, false));
    ASSERT_EQ(network.events.size(), 1u);
    EXPECT_EQ(network.events[0].receivers, ReceiveGroup::All);
    EXPECT_EQ(network.events[0].content.size(), 2u);
    sends.unreliableCapable = false;
    EXPECT_TRUE(sends.Send(bytes, 8, SerializationFlags::None, false, 5));
    EXPECT_EQ(network.events[1].code, NetMsgSends::SERVER_CLIENT_MSG_ID);
    EXPECT_EQ(network.events[1].targets, std::vector<int32_t>{5});
    EXPECT_TRUE(network.events[1].reliable);
}

TEST_F(StateFrame, GroupObjectsSendTheirOwnMessage)
{
    TrioObject grouped(7, 1), plain(8, 1);
    grouped.group = 3;
    grouped.live.count = 4;
    plain.live.count = 6;
    Send(5, {&grouped, &plain});
    ASSERT_EQ(network.events.size(), 2u);
    TrioObject r7(7, 1), r8(8, 1);
    network.views = {{7, &r7}, {8, &r8}};
    master.ReceiveMessage(1, network.events[0].content); // the group's own message goes first
    EXPECT_EQ(r7.live.count, 4);
    EXPECT_EQ(r8.deserialized, 0);
    master.ReceiveMessage(1, network.events[1].content);
    EXPECT_EQ(r8.live.count, 6);
    EXPECT_EQ(r7.deserialized, 1) << "the main message holds only view 7's empty record";
}

TEST_F(StateFrame, ServerClientRecordsGoBetweenOwnerAndServerOnly)
{
    // A client (actor 2) controls a command object and sends its record to the server-client (1).
    network.local = 2;
    network.serverClient = 1;
    TrioObject command(7, 2);
    command.serverClientNetObject = true;
    command.live.count = 42;
    std::vector<IStateFrameObject*> table{&command};
    master.SerializeAllAndSend(4, {}, table);
    ASSERT_EQ(network.events.size(), 1u);
    EXPECT_EQ(network.events[0].code, NetMsgSends::SERVER_CLIENT_MSG_ID);
    EXPECT_EQ(network.events[0].targets, std::vector<int32_t>{1});
    int32_t pos = 0;
    EXPECT_EQ(ArraySerializeExt::Read(network.events[0].content, pos, 5), 4u);
    EXPECT_EQ(ArraySerializeExt::Read(network.events[0].content, pos, 4), 0u);

    // On the server-client, only the view's owner is heard.
    network.local = 1;
    TrioObject onServer(7, 2);
    onServer.serverClientNetObject = true;
    network.views = {{7, &onServer}};
    master.ReceiveServerClientMessage(3, network.events[0].content);
    EXPECT_EQ(onServer.serverClientDeserialized, 0);
    master.ReceiveServerClientMessage(2, network.events[0].content);
    EXPECT_EQ(onServer.serverClientDeserialized, 1);
    EXPECT_EQ(onServer.live.count, 42);

    // The server answers the owner with the origin frame in the header.
    network.events.clear();
    onServer.controller = 1;
    onServer.live.count = 43;
    onServer.controller = 5; // controlled elsewhere, owned by 2
    master.SerializeAllAndSend(9, {}, std::vector<IStateFrameObject*>{&onServer});
    ASSERT_EQ(network.events.size(), 1u);
    EXPECT_EQ(network.events[0].targets, std::vector<int32_t>{2});
    pos = 0;
    EXPECT_EQ(ArraySerializeExt::Read(network.events[0].content, pos, 5), 9u);
    EXPECT_EQ(ArraySerializeExt::Read(network.events[0].content, pos, 4), 2u);

    // On a client, only the server-client is heard.
    network.local = 2;
    TrioObject onClient(7, 2);
    network.views = {{7, &onClient}};
    master.ReceiveServerClientMessage(2, network.events[0].content);
    EXPECT_EQ(onClient.serverClientDeserialized, 0);
    master.ReceiveServerClientMessage(1, network.events[0].content);
    EXPECT_EQ(onClient.live.count, 43);
}

TEST_F(StateFrame, CallbacksRouteByCodeInRegistrationOrder)
{
    NetMsgCallbacks callbacks;
    master.RegisterMessageHandlers(callbacks);
    master.RegisterMessageHandlers(callbacks); // never twice
    TrioObject obj(7, 2);
    obj.live.count = 8;
    Send(5, {&obj});
    TrioObject r(7, 2);
    network.views = {{7, &r}};
    callbacks.OnCustomEvent(NetMsgSends::DEF_MSG_ID, 2, network.events[0].content);
    EXPECT_EQ(r.deserialized, 1);
    callbacks.OnCustomEvent(99, 2, network.events[0].content);
    EXPECT_EQ(r.deserialized, 1);
}

} // namespace
