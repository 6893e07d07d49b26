#include "net/objects/sync/RecordHead.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace Corvid::Network
{
namespace
{

using Compression::ArraySerializeExt;

// A frame's ids as the battle server lists them: bots one or two apart, phones' characters far off.
TEST(RecordHead, ViewIdsComeBackAndNeighboursTakeOneByte)
{
    const std::vector<int32_t> ids = {10001, 10002, 10004, 20001, 10005, 10003, 0x7FFFFFFF, 1};
    std::array<uint8_t, 64> buffer{};
    int32_t w = 0;
    int32_t previous = 0;
    std::vector<int32_t> widths;
    for (const int32_t id : ids)
    {
        const int32_t at = w;
        ASSERT_TRUE(RecordHead::WriteViewId(buffer, id, previous, w));
        widths.push_back(w - at);
        previous = id;
    }
    RecordHead::WriteTerminator(buffer, w);
    EXPECT_EQ(widths[0], 3 + 16) << "the first id as it is";
    EXPECT_EQ(widths[1], 3 + 8);
    EXPECT_EQ(widths[2], 3 + 8);
    EXPECT_EQ(widths[5], 3 + 8) << "a step back";

    int32_t r = 0;
    previous = 0;
    for (const int32_t id : ids)
    {
        const int32_t read = RecordHead::ReadViewId(buffer, r, previous);
        EXPECT_EQ(read, id);
        previous = read;
    }
    EXPECT_EQ(RecordHead::ReadViewId(buffer, r, previous), 0) << "the terminator";
    EXPECT_EQ(r, w);

    int32_t unused = 0;
    EXPECT_FALSE(RecordHead::WriteViewId(buffer, 10005, 10005, unused))
        << "the same id again would end the list";
    EXPECT_FALSE(RecordHead::WriteViewId(buffer, 0, 10005, unused));
    EXPECT_EQ(unused, 0);
}

struct SizeCase
{
    int32_t payload;
    int32_t bufferBytes;
    bool fits;
    int32_t fieldBits; // when it fits
};

// The size field after a payload of the given length: short under 256 bits, long (the payload moved up
// intact) to 65535, refused past that or when the wider field leaves the buffer.
TEST(RecordHead, TheSizeFieldTakesTheShortFormUnder256BitsAndMovesLongerPayloads)
{
    const SizeCase cases[] = {
        {0, 16, true, 9},        {255, 64, true, 9},      {256, 64, true, 17}, {3001, 512, true, 17},
        {65535, 8400, true, 17}, {65536, 8400, false, 0}, {256, 34, false, 0},
    };
    for (const SizeCase& c : cases)
    {
        std::vector<uint8_t> buffer(static_cast<size_t>(c.bufferBytes));
        int32_t p = 3; // a record head before the field
        const int32_t sizePosition = p;
        p += RecordHead::kSizeReserve;
        for (int32_t b = 0; b < c.payload; ++b)
            ArraySerializeExt::WriteBool(buffer, (b * 7919) % 3 == 0, p);
        const bool closed = RecordHead::CloseSize(buffer, sizePosition, p);
        ASSERT_EQ(closed, c.fits) << c.payload;
        if (!closed)
            continue;
        EXPECT_EQ(p, sizePosition + c.fieldBits + c.payload) << c.payload;
        int32_t r = sizePosition;
        EXPECT_EQ(RecordHead::ReadSize(buffer, r), p) << c.payload;
        EXPECT_EQ(r, sizePosition + c.fieldBits);
        for (int32_t b = 0; b < c.payload; ++b)
            ASSERT_EQ(ArraySerializeExt::ReadBool(buffer, r), (b * 7919) % 3 == 0)
                << c.payload << " bit " << b;
    }
}

} // namespace
} // namespace Corvid::Network
