#include <gtest/gtest.h>

#include <cmath>

#include "net/room/wire/Message.h"
#include "net/room/wire/MessagePools.h"
#include "net/room/wire/MessageWriter.h"

using namespace Corvid::Network;
using Bytes = std::vector<std::uint8_t>;

namespace
{
Bytes Frame(const Message& m)
{
    auto buffer = m.ToBuffer();
    const auto s = buffer->Span();
    return {s.begin(), s.end()};
}

Bytes BodyOf(void (*write)(MessageWriter&))
{
    MessageWriter w;
    write(w);
    return {w.Bytes().begin(), w.Bytes().end()};
}
} // namespace

TEST(Message, ParsesHeadersByTheirFlags)
{
    struct Case
    {
        Bytes frame;
        bool parsed;
        std::uint8_t tag;
        std::uint16_t ping;
        Bytes body;
        bool isPing, isAck, isCommand;
    };
    const std::vector<Case> cases = {
        {{0x00, 20}, true, 20, 0, {}, false, false, false},
        {{0x40, 7, 0x12, 0x34}, true, 7, 0x1234, {}, true, false, false},
        {{0x60, 7, 0xAB, 0xCD, 9}, true, 7, 0xABCD, {9}, false, true, false},
        {{0x20, 4, 0xAA, 0xBB}, true, 4, 0, {0xAA, 0xBB}, false, false, false},
        {{0x80, 0, 0x00, 0x05}, true, 0, 0, {0x00, 0x05}, false, false, true},
        {{}, false, 0, 0, {}, false, false, false},
        {{0x00}, false, 0, 0, {}, false, false, false},
        {{0x40, 1, 0x12}, false, 0, 0, {}, false, false, false},
    };
    for (const auto& c : cases)
    {
        auto m = Message::Create(c.frame, true);
        ASSERT_EQ(m != nullptr, c.parsed) << c.frame.size();
        if (!m)
        {
            continue;
        }
        EXPECT_EQ(m->Tag(), c.tag);
        EXPECT_EQ(m->PingCode(), c.ping);
        EXPECT_EQ(Bytes(m->Body().begin(), m->Body().end()), c.body);
        EXPECT_EQ(m->DataLength(), c.body.size());
        EXPECT_EQ(m->IsPingMessage(), c.isPing);
        EXPECT_EQ(m->IsPingAcknowledgementMessage(), c.isAck);
        EXPECT_EQ(m->IsCommandMessage(), c.isCommand);
        EXPECT_EQ(Frame(*m), c.frame);
    }
}

TEST(Message, CreatedFromAWriterHasFlagsZero)
{
    MessageWriter w;
    w.Write(1);
    auto m = Message::Create(20, w);
    EXPECT_EQ(Frame(*m), (Bytes{0x00, 20, 0, 0, 0, 1}));
    EXPECT_FALSE(m->IsReadOnly());
    ASSERT_TRUE(m->MakePingMessage());
    const Bytes ping = Frame(*m);
    ASSERT_EQ(ping.size(), 8u);
    EXPECT_EQ(ping[0], 0x40);
    EXPECT_EQ((ping[2] << 8) | ping[3], m->PingCode());
}

TEST(Message, ReadOnlyMessagesRefuseChanges)
{
    const Bytes frame{0x40, 3, 0x01, 0x02};
    auto received = Message::Create(frame, true);
    EXPECT_STREQ(received->SetTag(4).Error(), "Message is read-only.");
    EXPECT_FALSE(received->SetIsCommandMessage(true));
    EXPECT_EQ(received->Tag(), 3);

    MessageWriter w;
    auto ack = Message::Create(3, w);
    auto plain = Message::Create(Bytes{0x00, 3}, true);
    EXPECT_STREQ(ack->MakePingAcknowledgementMessage(*plain).Error(),
                 "Message to acknowledge is not a ping message.");
    ASSERT_TRUE(ack->MakePingAcknowledgementMessage(*received));
    EXPECT_TRUE(ack->IsPingAcknowledgementMessage());
    EXPECT_EQ(ack->PingCode(), 0x0102);
}

TEST(Message, CloneIsIndependent)
{
    auto original = Message::Create(Bytes{0x00, 9, 1, 2, 3}, true);
    auto copy = original->Clone();
    original.reset();
    EXPECT_EQ(Frame(*copy), (Bytes{0x00, 9, 1, 2, 3}));
}

TEST(Message, PoolsReuseMessagesAndBlocks)
{
    auto& pools = MessagePools::Instance();
    const Bytes frame(100, 0);
    const Message* first = nullptr;
    {
        auto m = Message::Create(frame, true);
        first = m.get();
    }
    const auto freeMessages = pools.FreeMessages();
    const auto freeBlocks = pools.FreeBuffers(2); // 256-byte blocks
    {
        auto m = Message::Create(frame, true);
        EXPECT_EQ(m.get(), first);
        EXPECT_EQ(pools.FreeMessages(), freeMessages - 1);
        EXPECT_EQ(pools.FreeBuffers(2), freeBlocks - 1);
    }
    EXPECT_EQ(pools.FreeMessages(), freeMessages);
    EXPECT_EQ(pools.FreeBuffers(2), freeBlocks);
    auto writer = MessageWriter::Create();
    writer->Write(std::int64_t{5});
    writer.reset();
    EXPECT_EQ(MessageWriter::Create()->Length(), 0u);
}

TEST(MessageBody, GoldenBytes)
{
    EXPECT_EQ(BodyOf([](MessageWriter& w) { w.Write("ab"); }), (Bytes{0, 0, 0, 4, 0x61, 0, 0x62, 0}));
    EXPECT_EQ(BodyOf([](MessageWriter& w) { w.Write(1); }), (Bytes{0, 0, 0, 1}));
    EXPECT_EQ(BodyOf([](MessageWriter& w) { w.Write(1.0f); }), (Bytes{0x3F, 0x80, 0, 0}));
    EXPECT_EQ(BodyOf([](MessageWriter& w) { w.Write(u'\u00e9'); }), (Bytes{0, 0, 0, 2, 0xE9, 0}));
    EXPECT_EQ(BodyOf([](MessageWriter& w) { w.Write(std::uint16_t{0xABCD}); }), (Bytes{0xAB, 0xCD}));
    EXPECT_EQ(BodyOf([](MessageWriter& w) { w.Write(std::int16_t{-2}); }), (Bytes{0xFF, 0xFE}));
    EXPECT_EQ(BodyOf([](MessageWriter& w) { w.Write(std::int64_t{1} << 40); }),
              (Bytes{0, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(BodyOf([](MessageWriter& w) { w.Write(-1.5); }), (Bytes{0xBF, 0xF8, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(BodyOf([](MessageWriter& w) { w.Write(true); }), (Bytes{1}));
    EXPECT_EQ(BodyOf([](MessageWriter& w) { w.Write(Bytes{7, 8}); }), (Bytes{0, 0, 0, 2, 7, 8}));
    EXPECT_EQ(BodyOf([](MessageWriter& w) { w.Write(std::vector<std::int32_t>{-1}); }),
              (Bytes{0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}));
    const Bytes source{1, 2, 3, 4};
    EXPECT_EQ(BodyOf(
                  [](MessageWriter& w)
                  {
                      const Bytes s{1, 2, 3, 4};
                      w.Write(s.data(), 1, 2);
                  }),
              (Bytes{0, 0, 0, 2, 2, 3}));
    // A character outside the basic plane takes a surrogate pair.
    EXPECT_EQ(BodyOf([](MessageWriter& w) { w.Write("\xF0\x9F\x98\x80"); }),
              (Bytes{0, 0, 0, 4, 0x3D, 0xD8, 0x00, 0xDE}));
}

TEST(MessageBody, RoundTripsEveryKind)
{
    MessageWriter w;
    w.Write(std::uint8_t{200});
    w.Write(std::int8_t{-3});
    w.Write(true);
    w.Write(std::int16_t{-30000});
    w.Write(std::uint16_t{60000});
    w.Write(std::int32_t{-2000000000});
    w.Write(std::uint32_t{4000000000u});
    w.Write(std::int64_t{-9000000000000000000});
    w.Write(std::uint64_t{18000000000000000000ull});
    w.Write(3.25f);
    w.Write(-1e300);
    w.Write("h\xC3\xA9llo \xE4\xB8\x96\xF0\x9F\x98\x80");
    w.Write("");
    w.Write(u'Z');
    w.Write(Bytes{1, 2, 3});
    w.Write(std::vector<std::int32_t>{1, -1, 7});
    MessageReader r(w.Bytes());
    EXPECT_EQ(r.ReadByte(), 200);
    EXPECT_EQ(r.ReadSByte(), -3);
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_EQ(r.ReadInt16(), -30000);
    EXPECT_EQ(r.ReadUInt16(), 60000);
    EXPECT_EQ(r.ReadInt32(), -2000000000);
    EXPECT_EQ(r.ReadUInt32(), 4000000000u);
    EXPECT_EQ(r.ReadInt64(), -9000000000000000000);
    EXPECT_EQ(r.ReadUInt64(), 18000000000000000000ull);
    EXPECT_EQ(r.ReadSingle(), 3.25f);
    EXPECT_EQ(r.ReadDouble(), -1e300);
    EXPECT_EQ(r.ReadString(), "h\xC3\xA9llo \xE4\xB8\x96\xF0\x9F\x98\x80");
    EXPECT_EQ(r.ReadString(), "");
    EXPECT_EQ(r.ReadChar(), u'Z');
    EXPECT_EQ(r.ReadBytes(), (Bytes{1, 2, 3}));
    EXPECT_EQ(r.ReadInt32s(), (std::vector<std::int32_t>{1, -1, 7}));
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(MessageBody, OnlyOneReadsAsTrue)
{
    const Bytes body{2, 1, 0};
    MessageReader r(body);
    EXPECT_FALSE(r.ReadBoolean());
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_FALSE(r.ReadBoolean());
}

TEST(MessageBody, MalformedBodiesFailCleanly)
{
    struct Case
    {
        const char* name;
        Bytes body;
        int read; // 0 int32, 1 string, 2 bytes, 3 int32 array, 4 char
        ReadError error;
    };
    const std::vector<Case> cases = {
        {"truncated int", {0, 0, 1}, 0, ReadError::EndOfStream},
        {"empty body", {}, 0, ReadError::EndOfStream},
        {"string prefix incomplete", {0, 0, 0}, 1, ReadError::LengthExceeded},
        {"string past the end", {0, 0, 0, 6, 0x61, 0}, 1, ReadError::ElementsExceeded},
        {"negative string length", {0xFF, 0xFF, 0xFF, 0xFE}, 1, ReadError::ElementsExceeded},
        {"odd UTF-16 byte count", {0, 0, 0, 3, 0x61, 0, 0x62}, 1, ReadError::InvalidText},
        {"lone high surrogate", {0, 0, 0, 2, 0x3D, 0xD8}, 1, ReadError::InvalidText},
        {"lone low surrogate", {0, 0, 0, 4, 0x00, 0xDE, 0x61, 0}, 1, ReadError::InvalidText},
        {"reversed surrogates", {0, 0, 0, 4, 0x00, 0xDE, 0x3D, 0xD8}, 1, ReadError::InvalidText},
        {"huge byte array", {0x7F, 0xFF, 0xFF, 0xFF, 1}, 2, ReadError::ElementsExceeded},
        {"negative byte array", {0x80, 0, 0, 0}, 2, ReadError::ElementsExceeded},
        {"byte array prefix incomplete", {0, 0}, 2, ReadError::LengthExceeded},
        {"int array count overflows", {0x40, 0, 0, 1, 0, 0, 0, 0}, 3, ReadError::ElementsExceeded},
        {"int array short", {0, 0, 0, 2, 0, 0, 0, 1}, 3, ReadError::ElementsExceeded},
        {"char of two units", {0, 0, 0, 4, 0x61, 0, 0x62, 0}, 4, ReadError::InvalidText},
    };
    for (const auto& c : cases)
    {
        MessageReader r(c.body);
        switch (c.read)
        {
        case 0:
            EXPECT_EQ(r.ReadInt32(), 0) << c.name;
            break;
        case 1:
            EXPECT_EQ(r.ReadString(), "") << c.name;
            break;
        case 2:
            EXPECT_TRUE(r.ReadBytes().empty()) << c.name;
            break;
        case 3:
            EXPECT_TRUE(r.ReadInt32s().empty()) << c.name;
            break;
        case 4:
            EXPECT_EQ(r.ReadChar(), 0) << c.name;
            break;
        }
        EXPECT_FALSE(r.Ok()) << c.name;
        EXPECT_EQ(r.Error(), c.error) << c.name;
        // The failure sticks.
        EXPECT_EQ(r.ReadByte(), 0) << c.name;
        EXPECT_EQ(r.Error(), c.error) << c.name;
    }
    const Bytes shortPrefix{0, 0, 0};
    MessageReader r(shortPrefix);
    r.ReadString();
    EXPECT_STREQ(r.ErrorText(), "Length parameter exceeded bounds");
    const Bytes pastEnd{0, 0, 0, 9};
    MessageReader past(pastEnd);
    past.ReadBytes();
    EXPECT_STREQ(past.ErrorText(), "Elements exceeded bounds");
}
