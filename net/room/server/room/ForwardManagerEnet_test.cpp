// The relay of the room plug-in over the real ENet listener, where its targets share one packet.
#include <gtest/gtest.h>

#include "net/room/protocol/NetworkRpcEvent.h"
#include "net/room/protocol/RoomMessageBodies.h"
#include "net/room/server/room/RelayTestSupport.h"
#include "net/room/transport/TransportTestSupport.h"

namespace Corvid::Network::Testing
{
namespace
{

using Clock = std::chrono::steady_clock;

std::vector<std::uint8_t> FrameOf(std::uint8_t tag, const MessageWriter& body)
{
    return RelayPhones::Bytes(*Message::Create(tag, body));
}

TEST(ForwardManagerEnetTest, EveryTargetGetsTheSenderFrameByteForByteOnItsChannel)
{
    LogCapture quiet;
    BattleRoomServer battle;
    ASSERT_TRUE(battle.Ready());
    RelayPhones phones(battle.port, 3);
    ASSERT_TRUE(phones.Join());
    // Phone 0 (actor 2) sends; phones 1 and 2 (actors 3 and 4) are the others.
    const std::int32_t sender = phones.phones[0].actorNr;

    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> frame;
        bool reliable;
        bool senderToo;
    };
    std::vector<Case> cases;
    {
        MessageWriterPtr w = MessageWriter::Create();
        for (int i = 0; i < 40; ++i)
        {
            w->Write(std::int32_t{i * 7919});
        }
        cases.push_back({"to others", FrameOf(OperationCode::SendToOthers, *w), true, false});
        cases.push_back({"to all", FrameOf(OperationCode::SendToAll, *w), true, true});
    }
    {
        MessageWriterPtr w = MessageWriter::Create();
        w->Write(std::vector<std::uint8_t>(3000, 0x3c)); // more than one datagram
        cases.push_back({"large, to others", FrameOf(OperationCode::SendToOthers, *w), true, false});
    }
    {
        CustomEvent e;
        e.senderActorNr = sender;
        e.EventCode = 9;
        e.RaiseEventOptions.Receivers = ReceiveGroup::All;
        e.EventContent = Value(std::string("relayed as it came"));
        MessageWriterPtr w = MessageWriter::Create();
        e.Write(*w);
        cases.push_back({"custom event to all", FrameOf(OperationCode::RaiseEvent, *w), true, true});
    }
    {
        CustomEvent e;
        e.senderActorNr = sender;
        e.EventCode = 10;
        e.RaiseEventOptions.TargetActors = {phones.phones[1].actorNr, phones.phones[2].actorNr};
        e.EventContent = Value(std::int32_t{77});
        MessageWriterPtr w = MessageWriter::Create();
        e.Write(*w);
        cases.push_back(
            {"custom event to listed actors", FrameOf(OperationCode::RaiseEvent, *w), true, false});
    }
    {
        NetworkRpcEvent e;
        e.ViewId = sender * 10000 + 1;
        e.SenderActorNr = sender;
        e.Target = RpcTarget::Others;
        e.TargetActors = {0};
        e.MethodHashCode = 4242;
        e.Parameters = Value(ObjectArray{{Value(std::int32_t{7}), Value(2.5f)}});
        MessageWriterPtr w = MessageWriter::Create();
        e.Write(*w);
        cases.push_back({"remote call to others", FrameOf(OperationCode::RpcEvent, *w), true, false});
    }
    {
        MessageWriterPtr w = MessageWriter::Create();
        SendSerializeHeader{phones.phones[0].clientId, 123, 0, 0}.Write(*w);
        for (int f = 0; f < 12; ++f)
        {
            w->Write(0.25f * static_cast<float>(f));
        }
        cases.push_back({"view update", FrameOf(OperationCode::SendSerialize, *w), false, false});
    }

    for (const Case& c : cases)
    {
        for (auto& phone : phones.phones)
        {
            phone.frames.clear();
        }
        phones.SendFrame(0, c.frame, c.reliable);
        const std::size_t first = c.senderToo ? 0 : 1;
        // ENet may drop an unreliable frame on a loaded machine (its packet throttle), so that one is
        // sent again until it is through; every copy that arrives must still be the sender's bytes.
        auto lastSend = Clock::now();
        ASSERT_TRUE(WaitUntil(
            [&]
            {
                for (std::size_t i = first; i < phones.phones.size(); ++i)
                {
                    if (phones.phones[i].frames.empty())
                    {
                        return false;
                    }
                }
                return true;
            },
            [&]
            {
                phones.Drive(Clock::now() + std::chrono::milliseconds(1), false);
                if (!c.reliable && Clock::now() - lastSend > std::chrono::milliseconds(200))
                {
                    phones.SendFrame(0, c.frame, c.reliable);
                    lastSend = Clock::now();
                }
            }))
            << c.name;
        phones.Drive(Clock::now() + std::chrono::milliseconds(30), false);
        for (std::size_t i = 0; i < phones.phones.size(); ++i)
        {
            const auto& frames = phones.phones[i].frames;
            if (i < first)
            {
                EXPECT_TRUE(frames.empty()) << c.name << ": the sender got its own frame";
                continue;
            }
            if (c.reliable)
            {
                ASSERT_EQ(frames.size(), 1u) << c.name << ", phone " << i;
            }
            ASSERT_FALSE(frames.empty()) << c.name << ", phone " << i;
            for (const auto& frame : frames)
            {
                EXPECT_EQ(frame.channel, c.reliable ? 0 : 1) << c.name << ", phone " << i;
                EXPECT_EQ(frame.bytes, c.frame) << c.name << ", phone " << i;
            }
        }
    }
}

// The server's own client sends from the in-memory link, outside the ENet listener's step: its
// relays reach the phones through the listener's queue.
TEST(ForwardManagerEnetTest, FramesOfTheServersOwnClientReachEveryPhoneThroughTheQueue)
{
    LogCapture quiet;
    BattleRoomServer battle;
    ASSERT_TRUE(battle.Ready());
    RelayPhones phones(battle.port, 2);
    ASSERT_TRUE(phones.Join());
    for (auto& phone : phones.phones)
    {
        phone.frames.clear();
    }
    CustomEvent e;
    e.senderActorNr = 1;
    e.EventCode = 11;
    e.RaiseEventOptions.TargetActors = {phones.phones[0].actorNr, phones.phones[1].actorNr};
    e.EventContent = Value(std::string("from the server"));
    MessageWriterPtr w = MessageWriter::Create();
    e.Write(*w);
    MessagePtr message = Message::Create(OperationCode::RaiseEvent, *w);
    const std::vector<std::uint8_t> frame = RelayPhones::Bytes(*message);
    for (int i = 0; i < 3; ++i)
    {
        battle.own.SendMessage(*message, SendMode::Reliable, 0);
    }
    ASSERT_TRUE(
        WaitUntil([&] { return phones.phones[0].frames.size() >= 3 && phones.phones[1].frames.size() >= 3; },
                  [&] { phones.Drive(Clock::now() + std::chrono::milliseconds(1), false); }));
    for (auto& phone : phones.phones)
    {
        ASSERT_EQ(phone.frames.size(), 3u);
        for (const auto& received : phone.frames)
        {
            EXPECT_EQ(received.bytes, frame);
        }
    }
}

// The battle's pattern at full size for a few seconds: 59 phones, one reliable event each per net
// tick to Others. Every event reaches every other phone and the server's own client once, in order.
TEST(ForwardManagerEnetTest, FiftyNinePhonesLoseNothingAndGetEveryEventOnceInOrder)
{
    LogCapture quiet;
    BattleRoomServer battle;
    ASSERT_TRUE(battle.Ready());
    RelayPhones phones(battle.port, 59);
    ASSERT_TRUE(phones.Join());

    phones.StartSending();
    phones.Drive(Clock::now() + std::chrono::seconds(3), true);
    const std::uint64_t sent = phones.Sent();
    // On a loaded machine the backlog can take long to drain: the wait ends when it is gone or when
    // nothing more has arrived for a while.
    const auto outstanding = [&]
    {
        const std::uint64_t own = battle.ownEvents.load();
        return phones.Missing() + (sent > own ? sent - own : 0);
    };
    std::uint64_t least = outstanding();
    Clock::time_point lastProgress = Clock::now();
    while (least > 0 && Clock::now() - lastProgress < std::chrono::seconds(20))
    {
        phones.Drive(Clock::now() + std::chrono::milliseconds(5), false);
        if (const std::uint64_t now = outstanding(); now < least)
        {
            least = now;
            lastProgress = Clock::now();
        }
    }
    ASSERT_EQ(least, 0u) << "deliveries stopped with " << least << " outstanding";
    phones.Drive(Clock::now() + std::chrono::milliseconds(100), false);

    EXPECT_GT(sent, 59u * 40u);
    EXPECT_EQ(phones.figures.gaps, 0u);
    EXPECT_EQ(phones.figures.duplicated, 0u);
    EXPECT_EQ(phones.ReceivedInOrder(), sent * 58);
    EXPECT_EQ(battle.ownEvents.load(), sent);
}

} // namespace
} // namespace Corvid::Network::Testing
