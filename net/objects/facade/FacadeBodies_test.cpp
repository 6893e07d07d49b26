// The bodies the facade hands to its room client, as the server receives them, against vectors
// written out by hand from the field tables of the wire layouts.
#include "net/objects/facade/NetworkPeerHarness.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "net/objects/facade/FacadeHarnessTest.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Player.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/transport/TransportTestSupport.h"

namespace Corvid::Network::Testing
{
namespace
{

constexpr const char* ProbeTemplate = "Probe";

// Big-endian fields, one call per table row.
struct Bytes
{
    std::vector<std::uint8_t> b;
    Bytes& U8(std::uint8_t v)
    {
        b.push_back(v);
        return *this;
    }
    // High byte first: 0x0102 becomes 01 02.
    Bytes& U16(std::uint16_t v)
    {
        return U8(static_cast<std::uint8_t>(v >> 8)).U8(static_cast<std::uint8_t>(v));
    }
    Bytes& I32(std::int32_t v)
    {
        // Shifting the unsigned value keeps negative numbers well defined: -1 becomes four bytes
        // of FF.
        const auto u = static_cast<std::uint32_t>(v);
        return U8(static_cast<std::uint8_t>(u >> 24))
            .U8(static_cast<std::uint8_t>(u >> 16))
            .U8(static_cast<std::uint8_t>(u >> 8))
            .U8(static_cast<std::uint8_t>(u));
    }
    // Writes the bit pattern and not the rounded number: 1.0f becomes 3F 80 00 00.
    Bytes& F32(float v) { return I32(std::bit_cast<std::int32_t>(v)); }
    // i32 byte length, then UTF-16 little-endian code units (ASCII here).
    Bytes& Text(const std::string& ascii)
    {
        // The length counts bytes and not characters: "Pit" is written as 6, then P 0 i 0 t 0.
        I32(static_cast<std::int32_t>(ascii.size() * 2));
        for (const char c : ascii)
        {
            U8(static_cast<std::uint8_t>(c)).U8(0);
        }
        return *this;
    }
    Bytes& Raw(std::initializer_list<std::uint8_t> raw)
    {
        b.insert(b.end(), raw);
        return *this;
    }
};

// Reverses Bytes::I32. A body too short for the field gives -1 instead of a read past its end.
std::int32_t I32At(const std::vector<std::uint8_t>& body, std::size_t offset)
{
    if (body.size() < offset + 4)
    {
        return -1;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(body[offset]) << 24 |
                                     static_cast<std::uint32_t>(body[offset + 1]) << 16 |
                                     static_cast<std::uint32_t>(body[offset + 2]) << 8 | body[offset + 3]);
}

class FacadeBodies : public HarnessRoomTest
{
protected:
    void SetUp() override
    {
        HarnessRoomTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the lines below would use a harness that was not set up.
        if (HasFatalFailure())
        {
            return;
        }
        client = &harness->AddClient("1001");
        ASSERT_TRUE(harness->PumpUntil([&] { return client->InRoom(); }));
        // Actor 2 is written into the expected bodies as sender and as target, so another number
        // would make them all fail misleadingly.
        ASSERT_EQ(client->ActorNumber(), 2);
    }
    void RegisterTemplates(NetworkPeerHarness& target) override
    {
        auto probe = ThreeViewTemplate();
        ASSERT_NE(probe, nullptr);
        target.RegisterTemplate(ProbeTemplate, probe);
    }

    static std::int32_t Timestamp(NetworkPeer& peer)
    {
        // The clock is read on the peer that sends, since the stamp in the body comes from that
        // peer.
        return peer.Run([] { return CorvidNetwork::ServerTimestamp(); });
    }

    // Sends with `send` on `peer` and returns the new message of the tag; the body's time stamp (at
    // `timestampOffset`, or none when negative) must lie between the peer's clock before and after.
    NetworkPeerHarness::TappedMessage Capture(NetworkPeer& peer, std::uint8_t tag, int timestampOffset,
                                              const std::function<void()>& send, std::int32_t& timestamp)
    {
        // Earlier messages of the same tag stay in the tap, so their count is the index at which
        // the new one will appear.
        const std::size_t seen = harness->Tapped(tag).size();
        const std::int32_t before = Timestamp(peer);
        peer.Run(send);
        const std::int32_t after = Timestamp(peer);
        EXPECT_TRUE(harness->PumpUntil([&] { return harness->Tapped(tag).size() > seen; })) << int(tag);
        auto all = harness->Tapped(tag);
        if (all.size() <= seen)
        {
            // An empty message makes the caller's comparison fail, where indexing the missing
            // entry would be undefined.
            return {};
        }
        NetworkPeerHarness::TappedMessage message = all[seen];
        if (timestampOffset >= 0)
        {
            timestamp = I32At(message.body, static_cast<std::size_t>(timestampOffset));
            EXPECT_GE(timestamp, before) << int(tag);
            EXPECT_LE(timestamp, after) << int(tag);
        }
        return message;
    }

    // Owned by the harness.
    NetworkPeer* client = nullptr;
};

TEST_F(FacadeBodies, EveryBodyMatchesItsFieldTable)
{
    std::int32_t ts = 0;
    const std::uint16_t serverConnection = server->Client().ID();
    const std::uint16_t clientConnection = client->Client().ID();

    // 22: a room object of three views, position (1, 2, -0.5), identity rotation, data [7].
    auto m = Capture(
        *server, OperationCode::Instantiate, 45 + 4 * 3 + 10,
        []
        {
            CorvidNetwork::InstantiateRoomObject(ProbeTemplate, {1.0f, 2.0f, -0.5f}, {0.0f, 0.0f, 0.0f, 1.0f},
                                                 0, Value(ObjectArray{{Value(7)}}));
        },
        ts);
    EXPECT_EQ(m.connectionId, serverConnection);
    // The stamp offset above is 67. Fixed fields before it take 45 bytes: two i32 (8), one byte,
    // the name length (4), position (12), rotation (16) and one i32 (4). The three view ids add 12
    // and "Probe" in UTF-16 adds 10. The data length 8 is three bytes for the array head plus five
    // for the integer.
    EXPECT_EQ(m.body, Bytes{}
                          .I32(1)
                          .I32(3)
                          .I32(1)
                          .I32(2)
                          .I32(3)
                          .U8(0)
                          .Text("Probe")
                          .Raw({0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0xBF, 0, 0, 0})
                          .Raw({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0})
                          .I32(1)
                          .I32(ts)
                          .U8(1)
                          .U8(0)
                          .I32(8)
                          .Raw({'z', 0, 1, 'i', 0, 0, 0, 7})
                          .b);
    // The client sends the first RPCs on its own copy of view 1, so that copy has to exist before
    // the loop starts.
    ASSERT_TRUE(harness->PumpUntil([&] { return client->View(1) != nullptr; }));

    // 20: hash of "Hit" is 757756 (23, then h * 31 + c); one target actor entry; no prefix at 0.
    struct RpcCase
    {
        NetworkPeer* from;
        std::int32_t sender;
        RpcTarget target;
        std::int32_t toActor; // 0: no particular participant
        std::int16_t prefix;
        std::uint8_t wireTarget;
    };
    // From the server, All and Others both travel as wire target 1, while AllViaServer travels as
    // 0. In the row with actor 2 the call names a player, so its RpcTarget is not used.
    const RpcCase rpcCases[] = {
        {client, 2, RpcTarget::MasterClient, 0, 0, 2}, {client, 2, RpcTarget::AllViaServer, 0, 0, 0},
        {server, 1, RpcTarget::All, 0, 0, 1},          {server, 1, RpcTarget::AllBuffered, 0, 0, 4},
        {server, 1, RpcTarget::Others, 2, 0, 1},       {server, 1, RpcTarget::Others, 0, 3, 1},
    };
    for (const RpcCase& c : rpcCases)
    {
        m = Capture(
            *c.from, OperationCode::RpcEvent, 8,
            [&]
            {
                CorvidNetworkView* view = CorvidNetwork::GetNetworkView(1);
                view->SetPrefix(c.prefix);
                const Value arguments(ObjectArray{{Value(9)}});
                if (c.toActor > 0)
                {
                    CorvidNetwork::RPC(view, "Hit", CorvidNetwork::CurrentRoom()->GetPlayer(c.toActor),
                                       arguments);
                }
                else
                {
                    CorvidNetwork::RPC(view, "Hit", c.target, arguments);
                }
            },
            ts);
        Bytes expected;
        // View id and sender come before the stamp, which puts it at offset 8. The actor list has
        // one entry even when nobody in particular is addressed; that entry is then 0. The hash
        // runs 785, 24440, 757756.
        expected.I32(1).I32(c.sender).I32(ts).U8(c.wireTarget).I32(1).I32(c.toActor).I32(757756).I32(8);
        expected.Raw({'z', 0, 1, 'i', 0, 0, 0, 9});
        if (c.prefix > 0)
        {
            // The prefix trails the body and is left out at 0, so only the last row is longer, by
            // the bytes 00 03.
            expected.U16(static_cast<std::uint16_t>(c.prefix));
        }
        EXPECT_EQ(m.body, expected.b) << int(c.wireTarget) << " to " << c.toActor;
        // Each peer has its own copy of the view, so the prefix is reset on the one that sent.
        c.from->Run([] { CorvidNetwork::GetNetworkView(1)->SetPrefix(0); });
    }

    // 53: a request of one view from owner 0, then an update of two pairs.
    m = Capture(
        *client, OperationCode::OwnershipEvent, 8, [] { CorvidNetwork::RequestOwnership(1, 0); }, ts);
    // The owner asked comes first, then the sender, actor 2. After the stamp and the kind byte
    // follow a count of 1 and view id 1.
    EXPECT_EQ(m.body, Bytes{}.I32(0).I32(2).I32(ts).U8(0).I32(1).I32(1).b);
    m = Capture(
        *server, OperationCode::OwnershipEvent, 8,
        []
        {
            const std::int32_t pairs[] = {2, 2, 3, 2};
            CorvidNetwork::OwnershipUpdate(pairs, -1);
        },
        ts);
    // The count is that of the numbers and not of the pairs, so two pairs are written as 4.
    EXPECT_EQ(m.body, Bytes{}.I32(-1).I32(1).I32(ts).U8(2).I32(4).I32(2).I32(2).I32(3).I32(2).b);

    // 21: code 7 to actor 1, receivers All, cached for late joiners, content 5; the facade fills the sender.
    m = Capture(
        *client, OperationCode::RaiseEvent, -1,
        []
        {
            CustomEvent event;
            event.EventCode = 7;
            event.RaiseEventOptions.TargetActors = {1};
            event.RaiseEventOptions.Receivers = ReceiveGroup::All;
            event.RaiseEventOptions.CachingOption = EventCaching::AddToRoomCache;
            event.EventContent = Value(5);
            CorvidNetwork::RaiseEvent(event);
        },
        ts);
    EXPECT_EQ(m.connectionId, clientConnection);
    // This body has no stamp, hence the negative offset. The content length 5 is one type byte
    // plus the four bytes of the integer.
    EXPECT_EQ(m.body, Bytes{}.I32(2).U8(7).I32(1).I32(1).U8(1).U8(4).I32(5).Raw({'i', 0, 0, 0, 5}).b);

    // 23: the run-time object by its instantiation id.
    m = Capture(
        *server, OperationCode::DeInstantiate, -1,
        [] { CorvidNetwork::Destroy(CorvidNetwork::GetNetworkView(1)->GetSceneObject()); }, ts);
    // Must follow the RPC and ownership steps, because view 1 is gone afterwards. This body names
    // the sender by its connection id in two bytes and not by its actor number.
    EXPECT_EQ(m.body, Bytes{}.U16(serverConnection).U8(0).I32(1).b);

    // 55: key "game id-scene-max players", player count, seconds to wait.
    server->Client().enterRoomParamsCache.RoomOptions.GameId = "Mud";
    // Put straight into the cached room parameters, since the key takes its first two parts from
    // there.
    server->Client().enterRoomParamsCache.RoomOptions.GameScene = "Pit";
    m = Capture(
        *server, OperationCode::Backfill, -1, [] { CorvidNetwork::Backfill(4, 60); }, ts);
    EXPECT_EQ(m.body, Bytes{}.Text("Mud-Pit-60").I32(4).I32(60).b);

    // 54: the master kicks actor 2 with a reason.
    m = Capture(
        *server, OperationCode::CloseConnection, 8,
        [] { CorvidNetwork::CloseConnection(CorvidNetwork::CurrentRoom()->GetPlayer(2), "bye"); }, ts);
    // Actor 2 is the one to go and actor 1 the sender. The kick stands last because the earlier
    // steps still need the client in the room.
    EXPECT_EQ(m.body, Bytes{}.I32(2).I32(1).I32(ts).Text("bye").b);
}

} // namespace
} // namespace Corvid::Network::Testing
