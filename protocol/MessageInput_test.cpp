// Hostile bytes: every fault ends decoding with its reason, keeps what was read before it, reads
// nothing past the input and reserves nothing from a claimed length.
#include "protocol/MessageInput.h"
#include "protocol/MsgHelper.h"
#include "protocol/proto/battle.msg.h"
#include "protocol/proto/user.msg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace Halberd;
using FrameworkHotfix::MsgHelper;
using Quillo::Google::Protobuf::MessageInput;
using Quillo::Google::Protobuf::ParseError;
using Bytes = std::vector<uint8_t>;

// Repeat({A3 01}, 2, {A4 01}) gives A3 01 A3 01 A4 01; passing another Repeat as the tail builds
// balanced nesting.
Bytes Repeat(const Bytes& unit, size_t times, const Bytes& tail = {})
{
    Bytes out;
    for (size_t i = 0; i < times; ++i)
        out.insert(out.end(), unit.begin(), unit.end());
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

// One malformed input and the fault it must give. In the first row 08 03 sets retCode to 3, then
// 18 opens field 3 and 80 promises a byte that never comes: the error is Truncated and retCode
// stays 3.
struct HostileCase
{
    const char* name;
    Bytes input;
    ParseError error;
    const char* text; // what the reply holds afterwards; null: not checked
};

// Decoded as a battle-init reply: its user records reach down to appearance items.
const std::vector<HostileCase> kHostileCases = {
    {"a varint cut at the end",
     {0x08, 0x03, 0x18, 0x80},
     ParseError::Truncated,
     "{retCode:3,errMsg:,conferenceId:0,userInfo:[]}"},
    {"a tag cut at the end", {0x08, 0x03, 0x80}, ParseError::Truncated, nullptr},
    {"a truncated user record: a double with three of its bytes",
     {0x08, 0x01, 0x22, 0x06, 0x12, 0x04, 0x51, 0x00, 0x00, 0x00},
     ParseError::Truncated,
     nullptr},
    {"a record cut inside a sub-message's varint",
     {0x22, 0x03, 0x08, 0xFF, 0xFF},
     ParseError::Truncated,
     nullptr},
    {"an 11-byte varint",
     {0x18, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01},
     ParseError::MalformedVarint,
     nullptr},
    {"a string length past the end",
     {0x08, 0x03, 0x12, 0x05, 'a'},
     ParseError::BadLength,
     "{retCode:3,errMsg:,conferenceId:0,userInfo:[]}"},
    {"a record length of 4 GB", {0x22, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, ParseError::BadLength, nullptr},
    {"a length past its enclosing record",
     {0x22, 0x03, 0x12, 0x05, 0x0A, 0x00, 0x00, 0x00},
     ParseError::BadLength,
     nullptr},
    {"a length as a 64-bit varint",
     {0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01},
     ParseError::BadLength,
     nullptr},
    {"groups nested 200 deep", Repeat({0xA3, 0x01}, 200), ParseError::TooDeep, nullptr},
    {"a group never closed", {0x08, 0x01, 0xA3, 0x01, 0x08, 0x01}, ParseError::Truncated, nullptr},
    {"a group closed by another number", {0xA3, 0x01, 0xAC, 0x01}, ParseError::InvalidTag, nullptr},
    {"an end-group without its start", {0x08, 0x01, 0x0C}, ParseError::InvalidTag, nullptr},
    {"a zero tag",
     {0x08, 0x01, 0x00},
     ParseError::InvalidTag,
     "{retCode:1,errMsg:,conferenceId:0,userInfo:[]}"},
    {"a zero tag in two bytes", {0x80, 0x00}, ParseError::InvalidTag, nullptr},
    {"wire type 7", {0x0F}, ParseError::InvalidTag, nullptr},
    {"wire type 6 inside a record", {0x22, 0x02, 0x0E, 0x00}, ParseError::InvalidTag, nullptr},
};

// A fault deep in the tree must surface at the top. In the user record row, 22 06 opens the user,
// 12 04 its sub-message, and 51 a double with three bytes left of the eight it needs.
TEST(MessageInput, HostileInputFailsWithItsReason)
{
    for (const HostileCase& c : kHostileCases)
    {
        SCOPED_TRACE(c.name);
        auto result = Battle::BattleInitRsp::Parser.ParseFrom(c.input);
        EXPECT_EQ(result.error, c.error);
        EXPECT_FALSE(result.Ok());
        // ASSERT rather than EXPECT, because the lines below dereference the message.
        ASSERT_NE(result.message, nullptr);
        if (c.text)
        {
            EXPECT_EQ(result.message->ToString(), c.text);
        }
        // The half-read message still encodes and goes back to its pool.
        result.message->ToByteArray();
        MsgHelper::Release(std::move(result.message));
    }
}

TEST(MessageInput, APackedListClaimingTwoGigabytesFailsAtOnce)
{
    // Tag 12 is field 2, length-delimited; FF FF FF FF 07 claims 2147483647 bytes and two follow.
    const Bytes input = {0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x01, 0x02};
    // A new camp instead of a pooled one, so no capacity from earlier use can blur the check
    // below.
    Battle::BattleCamp camp;
    EXPECT_EQ(camp.MergeFrom(input), ParseError::BadLength);
    EXPECT_TRUE(camp.Uids().empty());
    // Zero capacity shows that the length was refused before the list reserved anything.
    EXPECT_EQ(camp.Uids().capacity(), 0u);
}

TEST(MessageInput, APackedListReservesOnlyWhatItHolds)
{
    // The five bytes split as 01, 80 01, 7F and 00. Four of them are below 0x80, so four places
    // are reserved for 1, 128, 127 and 0.
    const Bytes input = {0x12, 0x05, 0x01, 0x80, 0x01, 0x7F, 0x00};
    Battle::BattleCamp camp;
    ASSERT_EQ(camp.MergeFrom(input), ParseError::None);
    EXPECT_EQ(camp.Uids(), (std::vector<uint64_t>{1, 128, 127, 0}));
    EXPECT_EQ(camp.Uids().capacity(), 4u);
    // A value cut by the record's own length.
    EXPECT_EQ(camp.MergeFrom(Bytes{0x12, 0x02, 0x01, 0x80, 0x01}), ParseError::Truncated);
    // The record holds only 01 80; the last 01 lies outside it and must not complete the cut
    // value. The four values of the first decode are gone, because MergeFrom resets the camp.
    EXPECT_EQ(camp.Uids(), (std::vector<uint64_t>{1}));
}

TEST(MessageInput, NestingUpToTheLimitIsRead)
{
    // Depth is tested before it is raised: the 64th group opens at depth 63 and passes, the 65th
    // finds 64 and fails. The reply itself takes no level, as it is not read through ReadMessage.
    const size_t limit = MessageInput::kMaxDepth;
    Battle::BattleInitRsp reply;
    // Each A3 01 opens field 20 and each A4 01 closes it, so the second input is just as well
    // formed and fails for its depth alone.
    EXPECT_EQ(reply.MergeFrom(Repeat({0xA3, 0x01}, limit, Repeat({0xA4, 0x01}, limit))), ParseError::None);
    EXPECT_EQ(reply.MergeFrom(Repeat({0xA3, 0x01}, limit + 1, Repeat({0xA4, 0x01}, limit + 1))),
              ParseError::TooDeep);
}

TEST(MessageInput, ErrorsHaveReadableText)
{
    // STREQ compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(Quillo::Google::Protobuf::ParseErrorText(ParseError::BadLength),
                 "length past the end of the input");
    EXPECT_STREQ(Quillo::Google::Protobuf::ParseErrorText(ParseError::TooDeep), "message nested too deeply");
}

} // namespace
