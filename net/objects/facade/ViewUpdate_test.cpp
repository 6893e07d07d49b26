/*
 * Checks how view state travels from the peer that controls a view to the others. An update pass
 * collects the values of the controlled views into SendSerialize messages, the room relays them,
 * and the receivers hand each entry to the view's components. The first tests pin down the wire
 * format and the comparison of values; the others run passes on chosen peers and judge them by the
 * tapped messages and the probes' values and counters. Messages need pumping to arrive, so each
 * check of an effect waits for it first.
 */
#include <gtest/gtest.h>

#include "net/objects/facade/FacadeHarnessTest.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/objects/views/CorvidStream.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/protocol/RoomMessageBodies.h"
#include "net/room/transport/TransportTestSupport.h"
#include "net/room/wire/Message.h"

namespace Corvid::Network::Testing
{
namespace
{

// Describes an object with a network view and a state probe, differing only in the view's
// synchronization mode. Callers have to test the result for null before registering it.
std::shared_ptr<const Engine::ObjectTemplate> StatefulTemplate(ViewSynchronization mode)
{
    const nlohmann::json document = {
        {"root",
         {{"id", 1},
          {"name", "Stateful"},
          {"components",
           {{{"type", "CorvidNetworkView"},
             {"id", 2},
             {"fields", {{"observableSearch", 1}, {"Synchronization", static_cast<int>(mode)}}}},
            {{"type", "StateProbe"}, {"id", 3}}}}}}};
    Engine::LoadErrors errors("Stateful");
    return Engine::ObjectTemplate::Parse(document, "Stateful", errors);
}

TEST(ViewStream, BatchBodyIsByteExact)
{
    std::vector<Value> values;
    // The writer appends to the caller's vector, so values can be inspected and extended outside
    // it.
    CorvidWriter writer(values);
    writer.Write(Value(std::int32_t{20001}));
    writer.Write(Value(1.0f));
    // Counts values, not bytes.
    EXPECT_EQ(writer.Offset(), 2);
    MessageWriter body;
    SendSerializeHeader{2, 5000, 0, 1}.Write(body);
    ASSERT_TRUE(writer.DrainToMessageWriter(body));
    // Eight header bytes, then four for each of the two values, highest byte first. No type marks
    // stand between the values, so a reader must ask for them in the order they were written.
    const std::vector<std::uint8_t> expected = {0x00, 0x02, 0x00, 0x00, 0x13, 0x88, 0x00, 0x01,
                                                0x00, 0x00, 0x4E, 0x21, 0x3F, 0x80, 0x00, 0x00};
    EXPECT_EQ(std::vector<std::uint8_t>(body.Bytes().begin(), body.Bytes().end()), expected);

    std::string error;
    // An unsigned 32-bit value has no wire form here, so draining the list fails and names the
    // type in the error text.
    values.emplace_back(std::uint32_t{5});
    MessageWriter refused;
    EXPECT_FALSE(CorvidWriter::DrainToMessageWriter(values, refused, 0, values.size(), &error));
    EXPECT_EQ(error, "unSupport type:UInt32).");

    // A rotation travels as its Euler angles and comes back as the same orientation.
    std::vector<Value> turned;
    CorvidWriter turnWriter(turned);
    turnWriter.Write(Engine::Quaternion::Euler(10, 20, 30));
    MessageWriter turnBody;
    ASSERT_TRUE(turnWriter.DrainToMessageWriter(turnBody));
    // Three floats of four bytes; the four components of a quaternion would take 16.
    EXPECT_EQ(turnBody.Length(), 12u);
    MessageReader turnReader(turnBody.Bytes());
    CorvidReader reader(turnReader);
    const Engine::Vector3 euler = reader.ReadQuaternion().EulerAngles();
    // Converting to angles and back rounds, so the comparison allows a small difference.
    EXPECT_NEAR(euler.x, 10, 1e-3);
    EXPECT_NEAR(euler.y, 20, 1e-3);
    EXPECT_NEAR(euler.z, 30, 1e-3);
    EXPECT_FALSE(reader.HasValue());
    // Reading past the end fails the reader instead of throwing.
    reader.ReadInt32();
    EXPECT_FALSE(reader.Ok());
}

TEST(ViewStream, FloatsWithinThePrecisionCountAsUnchanged)
{
    EXPECT_TRUE(CorvidNetwork::AlmostEquals(Value(0.0f), Value(0.005f)));
    // The limit lies above 0.005 and no higher than 0.01, which already counts as a change.
    EXPECT_FALSE(CorvidNetwork::AlmostEquals(Value(0.0f), Value(0.01f)));
    // Values of different types are unequal even when their numbers agree.
    EXPECT_FALSE(CorvidNetwork::AlmostEquals(Value(std::int32_t{1}), Value(1.0f)));
    EXPECT_TRUE(CorvidNetwork::AlmostEquals(Value(), Value()));
    EXPECT_FALSE(CorvidNetwork::AlmostEquals(std::vector<Value>{Value(1.0f)}, std::vector<Value>{}));
}

class ViewUpdateTest : public HarnessRoomTest
{
protected:
    void RegisterTemplates(NetworkPeerHarness& target) override
    {
        auto plain = StatefulTemplate(ViewSynchronization::Unreliable);
        auto onChange = StatefulTemplate(ViewSynchronization::UnreliableOnChange);
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(onChange, nullptr);
        target.RegisterTemplate("Stateful", plain);
        target.RegisterTemplate("StatefulOnChange", onChange);
        // The tests spawn these objects from clients, so the templates are allowed for clients as
        // well as registered.
        target.AllowClientTemplate("Stateful");
        target.AllowClientTemplate("StatefulOnChange");
    }

    // Returns null until the peer holds the view, which lets Spawn poll it. Code that dereferences
    // the result has to wait for the object first.
    static StateProbe* ProbeOf(NetworkPeer& peer, std::int32_t viewId)
    {
        CorvidNetworkView* view = peer.View(viewId);
        return view ? view->GetSceneObject()->GetComponent<StateProbe>() : nullptr;
    }

    // Instantiates on `owner` and waits until every peer holds the object.
    std::int32_t Spawn(NetworkPeer& owner, const std::string& templateName,
                       std::initializer_list<NetworkPeer*> others)
    {
        owner.Run([&] { CorvidNetwork::Instantiate(templateName, {}, {}); });
        // This is the id of the first view an owner allocates, so the helper fits only the first
        // object each peer spawns.
        const std::int32_t viewId = owner.ActorNumber() * CorvidNetwork::MAX_VIEW_IDS + 1;
        EXPECT_TRUE(harness->PumpUntil(
            [&]
            {
                for (NetworkPeer* peer : others)
                {
                    if (!ProbeOf(*peer, viewId))
                    {
                        return false;
                    }
                }
                return true;
            }));
        return viewId;
    }

    static void Pass(NetworkPeer& peer)
    {
        peer.Run([] { CorvidNetwork::RunViewUpdate(); });
    }

    // Counts the state messages of all peers since the tap began, so tests compare running totals.
    std::size_t Sent() { return harness->Tapped(OperationCode::SendSerialize).size(); }
};

TEST_F(ViewUpdateTest, OwnerStateReachesEveryOtherPeer)
{
    NetworkPeer& a = Join("1001");
    NetworkPeer& b = Join("1002");
    const std::int32_t viewId = Spawn(a, "Stateful", {server, &b});
    StateProbe* mine = ProbeOf(a, viewId);
    ASSERT_NE(mine, nullptr);
    mine->number = 7;
    mine->speed = 1.5f;
    Pass(a);
    ASSERT_TRUE(harness->PumpUntil(
        [&] { return ProbeOf(*server, viewId)->number == 7 && ProbeOf(b, viewId)->number == 7; }));
    EXPECT_FLOAT_EQ(ProbeOf(*server, viewId)->speed, 1.5f);
    EXPECT_FLOAT_EQ(ProbeOf(b, viewId)->speed, 1.5f);
    // The owner's state is not read back into its own probe.
    EXPECT_EQ(mine->reads, 0);

    // The view's value list is reused from pass to pass.
    const Value* warm = a.View(viewId)->syncValues.data();
    Pass(a);
    EXPECT_EQ(a.View(viewId)->syncValues.data(), warm);
    // Waits for the second pass's message, which would otherwise arrive after the count is taken
    // and look like one sent by b or the server.
    ASSERT_TRUE(harness->PumpUntil([&] { return Sent() == 2; }));

    // Peers that do not control the view send nothing for it.
    const std::size_t before = Sent();
    Pass(b);
    Pass(*server);
    harness->Settle();
    EXPECT_EQ(Sent(), before);
    // The probe on b was not even asked to write, so the view is passed over before its state is
    // collected.
    EXPECT_EQ(ProbeOf(b, viewId)->writes, 0);
}

TEST_F(ViewUpdateTest, OnChangeSendsUnchangedStateOnceMoreReliablyThenNothing)
{
    NetworkPeer& a = Join("1001");
    const std::int32_t viewId = Spawn(a, "StatefulOnChange", {server});
    StateProbe* mine = ProbeOf(a, viewId);
    CorvidNetworkView* view = a.View(viewId);
    mine->number = 3;
    mine->speed = 2.0f;

    // The first pass sends the new state unreliably. The second finds it unchanged and sends it
    // once more, reliably, in case the first was lost. From then on unchanged state is not sent.
    Pass(a);
    EXPECT_FALSE(view->mixedModeIsReliable);
    ASSERT_TRUE(harness->PumpUntil([&] { return Sent() == 1; }));
    Pass(a);
    EXPECT_TRUE(view->mixedModeIsReliable);
    ASSERT_TRUE(harness->PumpUntil([&] { return Sent() == 2; }));
    Pass(a);
    mine->speed = 2.005f; // within the precision: unchanged
    Pass(a);
    harness->Settle();
    EXPECT_EQ(Sent(), 2u);
    // The server read the state twice, so neither of the last two passes got through to it.
    EXPECT_EQ(ProbeOf(*server, viewId)->reads, 2);

    // A real change ends the silence and puts the view back into unreliable sending.
    mine->number = 4;
    Pass(a);
    EXPECT_FALSE(view->mixedModeIsReliable);
    ASSERT_TRUE(harness->PumpUntil([&] { return ProbeOf(*server, viewId)->number == 4; }));
    EXPECT_EQ(Sent(), 3u);
}

TEST_F(ViewUpdateTest, StateForAViewFromAPeerThatDoesNotControlItIsRefused)
{
    NetworkPeer& a = Join("1001");
    NetworkPeer& b = Join("1002");
    const std::int32_t viewId = Spawn(a, "Stateful", {server, &b});
    ProbeOf(a, viewId)->number = 5;

    // b forges an update of a's view under its own client id: the room relays it to no one.
    const auto forged = [&]
    {
        MessageWriter writer;
        SendSerializeHeader{b.Client().ID(), 0, 0, 0}.Write(writer);
        writer.Write(viewId);
        writer.Write(std::int32_t{666});
        writer.Write(9.0f);
        return Message::Create(OperationCode::SendSerialize, writer);
    };
    // Goes straight to the client connection, since an update pass on b would not write a view
    // that b does not control.
    b.Run([&] { b.Client().SendMessage(*forged(), SendMode::Reliable); });
    ASSERT_TRUE(harness->PumpUntil(
        [&] { return harness->RoomPlugin()->RefusalCount(Server::RoomRefusal::ForeignViewState) == 1; }));
    harness->Settle();
    EXPECT_EQ(ProbeOf(a, viewId)->reads, 0);
    EXPECT_EQ(ProbeOf(*server, viewId)->reads, 0);

    // Behind a room that relayed it, the controller drops state for its own view and the server
    // state from an actor that does not control the view.
    const auto receive = [&](NetworkPeer& peer, std::int32_t sender)
    {
        // Calls the receiving side directly, without the room. The header is read first so that
        // the reader stands at the view id; the id is then read as an argument, which leaves the
        // handler at the first value.
        return peer.Run(
            [&]
            {
                MessagePtr message = forged();
                MessageReader reader = message->GetReader();
                SendSerializeHeader header;
                EXPECT_TRUE(header.Read(reader));
                return CorvidNetwork::HandleReceiveSerializeForView(reader.ReadInt32(), reader, 0, 0, sender);
            });
    };
    // With -1 as the sender, the refusal rests on a controlling the view itself, not on who sent
    // the state.
    EXPECT_FALSE(receive(a, -1));
    EXPECT_EQ(a.Authority().Count(AuthorityRefusal::ViewUpdateForOwnView), 1u);
    EXPECT_FALSE(receive(*server, b.ActorNumber()));
    EXPECT_EQ(server->Authority().Count(AuthorityRefusal::ViewUpdateNotFromController), 1u);
    EXPECT_EQ(ProbeOf(a, viewId)->number, 5);
    EXPECT_EQ(ProbeOf(*server, viewId)->reads, 0);
    EXPECT_NE(ProbeOf(*server, viewId)->number, 666);

    // The owner's next pass puts its own state on every peer.
    Pass(a);
    ASSERT_TRUE(harness->PumpUntil(
        [&] { return ProbeOf(b, viewId)->number == 5 && ProbeOf(*server, viewId)->number == 5; }));
}

TEST_F(ViewUpdateTest, BatchesHoldAtMostTwentyViewsAndSplitByGroup)
{
    NetworkPeer& a = Join("1001");
    const std::int32_t first = a.ActorNumber() * CorvidNetwork::MAX_VIEW_IDS + 1;
    a.Run(
        []
        {
            for (int i = 0; i < 46; ++i)
            {
                CorvidNetwork::Instantiate("Stateful", {}, {});
            }
        });
    ASSERT_TRUE(harness->PumpUntil([&] { return ProbeOf(*server, first + 45) != nullptr; }));
    // Leaves 45 views in group 0, which split into 20, 20 and 5; this one travels alone, making
    // four messages.
    a.View(first + 45)->Group = 3;
    // Reliable batches, split as unreliable ones are: under load ENet's throttle may drop an unreliable
    // message, and this test counts the messages.
    for (int i = 0; i < 46; ++i)
        a.View(first + i)->mixedModeIsReliable = true;
    Pass(a);
    ASSERT_TRUE(harness->PumpUntil([&] { return Sent() == 4; }));
    std::vector<std::size_t> group0;
    std::size_t group3 = 0;
    // A message of group 3 sets the single counter, any other appends an entry and fills it. Only
    // the chosen branch is evaluated, so group 3 adds nothing to the list.
    for (const NetworkPeerHarness::TappedMessage& message : harness->Tapped(OperationCode::SendSerialize))
    {
        // Protects the read of the group byte and the unsigned subtraction, which would wrap
        // around for a body shorter than the header.
        ASSERT_GE(message.body.size(), 8u);
        // Header of 8 bytes, then per view its id, number and float.
        const std::size_t views = (message.body.size() - 8) / 12;
        EXPECT_EQ((message.body.size() - 8) % 12, 0u);
        (message.body[6] == 3 ? group3 : group0.emplace_back()) = views;
    }
    EXPECT_EQ(group0, (std::vector<std::size_t>{20, 20, 5}));
    EXPECT_EQ(group3, 1u);
}

TEST_F(ViewUpdateTest, AnEntryForAnUnknownViewStopsTheRestOfTheMessage)
{
    NetworkPeer& a = Join("1001");
    NetworkPeer& b = Join("1002");
    const std::int32_t viewId = Spawn(b, "Stateful", {&a});
    a.Run(
        [&]
        {
            MessageWriter writer;
            SendSerializeHeader{0, 0, 0, 0}.Write(writer);
            // The unknown id comes first. Entries carry no length, so a receiver that cannot find
            // the view cannot tell where the next entry starts and has to give up the rest.
            for (std::int32_t id : {viewId + 500, viewId})
            {
                writer.Write(id);
                writer.Write(std::int32_t{11});
                writer.Write(1.0f);
            }
            MessagePtr message = Message::Create(OperationCode::SendSerialize, writer);
            MessageReader reader = message->GetReader();
            SendSerializeHeader header;
            ASSERT_TRUE(header.Read(reader));
            // Handles the first entry only; false is what tells the caller to stop.
            EXPECT_FALSE(CorvidNetwork::HandleReceiveSerializeForView(reader.ReadInt32(), reader, 0, 0));
        });
    EXPECT_EQ(ProbeOf(a, viewId)->reads, 0);
    // A body cut short fails the read and stops without applying past the end.
    a.Run(
        [&]
        {
            MessageWriter writer;
            // Holds the probe's number but not the float after it, so the second read runs past
            // the end.
            writer.Write(std::int32_t{11});
            MessageReader reader(writer.Bytes());
            EXPECT_FALSE(CorvidNetwork::HandleReceiveSerializeForView(viewId, reader, 0, 0));
        });
}

} // namespace
} // namespace Corvid::Network::Testing
