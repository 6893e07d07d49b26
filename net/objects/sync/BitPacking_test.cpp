#include "net/objects/sync/ArrayPackBitsExt.h"
#include "net/objects/sync/ArrayPackBytesExt.h"
#include "net/objects/sync/ArraySegmentExt.h"
#include "net/objects/sync/ArraySerializeExt.h"
#include "net/objects/sync/ArraySerializeHalfExt.h"
#include "net/objects/sync/ArraySerializeUnsafe.h"
#include "net/objects/sync/PrimitivePackBitsExt.h"
#include "net/objects/sync/PrimitivePackBytesExt.h"
#include "net/objects/sync/PrimitiveSerializeExt.h"

#include <gtest/gtest.h>

#include <google/protobuf/wire_format_lite.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace Corvid::Compression;

namespace
{

TEST(BitPacking, WorkedExamples)
{
    std::array<uint8_t, 4> buffer{};
    int32_t pos = 0;
    ASSERT_TRUE(ArrayPackBytesExt::WritePackedBytes(buffer, 1001, pos, 32));
    EXPECT_EQ(pos, 19);
    EXPECT_EQ(buffer[0], 0x4A);
    EXPECT_EQ(buffer[1], 0x1F);
    EXPECT_EQ(buffer[2], 0x00);

    buffer = {};
    pos = 0;
    ArraySerializeExt::WriteBool(buffer, true, pos);
    ArraySerializeExt::WriteBool(buffer, false, pos);
    ArraySerializeExt::Write(buffer, 0x1234, pos, 16);
    EXPECT_EQ(pos, 18);
    EXPECT_EQ(buffer[0], 0xD1);
    EXPECT_EQ(buffer[1], 0x48);
    EXPECT_EQ(buffer[2], 0x00);

    int32_t read = 0;
    EXPECT_EQ(ArrayPackBytesExt::ReadPackedBytes(std::array<uint8_t, 4>{0x4A, 0x1F, 0, 0}, read, 32), 1001u);
    EXPECT_EQ(read, 19);
}

TEST(BitPacking, Width64AtBit7SpansNineBytes)
{
    std::array<uint8_t, 12> buffer;
    buffer.fill(0xFF);
    const uint64_t value = 0x0123456789ABCDEFull;
    int32_t pos = 7;
    ASSERT_TRUE(ArraySerializeExt::Write(buffer, value, pos, 64));
    EXPECT_EQ(pos, 71);
    EXPECT_EQ(buffer[0] & 0x7F, 0x7F); // bits below the position kept
    EXPECT_EQ(buffer[8] & 0x80, 0x80); // bits above the value kept
    EXPECT_EQ(buffer[9], 0xFF);
    int32_t read = 7;
    EXPECT_EQ(ArraySerializeExt::Read(std::span<const uint8_t>(buffer), read, 64), value);
    EXPECT_EQ(read, 71);

    // The same at the end of a nine-byte buffer (no room for a whole-word access).
    std::array<uint8_t, 9> tight{};
    pos = 7;
    ASSERT_TRUE(ArraySerializeExt::Write(tight, value, pos, 64));
    read = 7;
    EXPECT_EQ(ArraySerializeExt::Read(std::span<const uint8_t>(tight), read, 64), value);
}

TEST(BitPacking, PackedZeroIsThePrefixAlone)
{
    std::array<uint8_t, 2> buffer{0xFF, 0xFF};
    int32_t pos = 0;
    ArrayPackBytesExt::WritePackedBytes(buffer, 0, pos, 32);
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(buffer[0], 0xF8);
    pos = 0;
    ArrayPackBytesExt::WritePackedBytes(buffer, 0, pos, 64);
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(buffer[0], 0xF0);
    pos = 0;
    EXPECT_EQ(ArrayPackBytesExt::ReadPackedBytes(std::span<const uint8_t>(buffer), pos, 64), 0u);
    EXPECT_EQ(pos, 4);
}

TEST(BitPacking, PrefixWidthsByType)
{
    EXPECT_EQ(ArrayPackBytesExt::PrefixBits(8), static_cast<int32_t>(PackedBytesSize::UInt8));
    EXPECT_EQ(ArrayPackBytesExt::PrefixBits(16), static_cast<int32_t>(PackedBytesSize::UInt16));
    EXPECT_EQ(ArrayPackBytesExt::PrefixBits(32), static_cast<int32_t>(PackedBytesSize::UInt32));
    EXPECT_EQ(ArrayPackBytesExt::PrefixBits(64), static_cast<int32_t>(PackedBytesSize::UInt64));
    EXPECT_EQ(ArrayPackBitsExt::PrefixBits(8), static_cast<int32_t>(PackedBitsSize::UInt8));
    EXPECT_EQ(ArrayPackBitsExt::PrefixBits(16), static_cast<int32_t>(PackedBitsSize::UInt16));
    EXPECT_EQ(ArrayPackBitsExt::PrefixBits(32), static_cast<int32_t>(PackedBitsSize::UInt32));
    EXPECT_EQ(ArrayPackBitsExt::PrefixBits(64), static_cast<int32_t>(PackedBitsSize::UInt64));
}

TEST(BitPacking, WriteKeepsNeighbouringBitsAppendClearsTheRestOfTheByte)
{
    struct Case
    {
        bool append;
        uint64_t value;
        uint8_t expected;
    };
    for (const Case& c :
         {Case{false, 0, 0xE3}, Case{false, 5, 0xF7}, Case{true, 0, 0x03}, Case{true, 5, 0x17}})
    {
        for (size_t size : {size_t{1}, size_t{16}}) // byte loop and whole-word paths
        {
            std::vector<uint8_t> buffer(size, 0xFF);
            int32_t pos = 2;
            if (c.append)
                ArraySerializeExt::Append(buffer, c.value, pos, 3);
            else
                ArraySerializeExt::Write(buffer, c.value, pos, 3);
            EXPECT_EQ(pos, 5);
            EXPECT_EQ(buffer[0], c.expected) << c.append << " " << c.value << " size " << size;
            for (size_t i = 1; i < size; ++i)
                EXPECT_EQ(buffer[i], 0xFF) << "byte " << i << " untouched";
        }
    }
}

TEST(BitPacking, ReadWidthZeroLeavesThePosition)
{
    std::array<uint8_t, 1> buffer{0xFF};
    int32_t pos = 3;
    EXPECT_EQ(ArraySerializeExt::Read(std::span<const uint8_t>(buffer), pos, 0), 0u);
    EXPECT_EQ(pos, 3);
    EXPECT_TRUE(ArraySerializeExt::Write(buffer, 1, pos, 0));
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(buffer[0], 0xFF);
}

TEST(BitPacking, OutOfRangeTouchesNothingAndStaysFailed)
{
    std::array<uint8_t, 3> buffer{0xAA, 0xBB, 0xCC};
    int32_t pos = 20;
    EXPECT_FALSE(ArraySerializeExt::Write(buffer, 0x1F, pos, 5));
    EXPECT_EQ(buffer, (std::array<uint8_t, 3>{0xAA, 0xBB, 0xCC}));
    EXPECT_FALSE(ArraySerializeExt::Fits(std::span<uint8_t>(buffer), pos));
    EXPECT_FALSE(ArraySerializeExt::Write(buffer, 1, pos, 1)); // past the end from now on
    int32_t read = 22;
    EXPECT_EQ(ArraySerializeExt::Read(std::span<const uint8_t>(buffer), read, 3), 0u);
    EXPECT_FALSE(ArraySerializeExt::Fits(std::span<const uint8_t>(buffer), read));
    int32_t negative = -1;
    EXPECT_FALSE(ArraySerializeExt::Write(buffer, 1, negative, 1));
    EXPECT_EQ(buffer, (std::array<uint8_t, 3>{0xAA, 0xBB, 0xCC}));
}

TEST(BitPacking, ZigZagExtremesMatchProtobuf)
{
    using google::protobuf::internal::WireFormatLite;
    for (int32_t v : {0, -1, 1, -2, 2, 63, -64, std::numeric_limits<int32_t>::max(),
                      std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min() + 1})
    {
        EXPECT_EQ(ZigZagExt::ZigZag(v), WireFormatLite::ZigZagEncode32(v)) << v;
        EXPECT_EQ(ZigZagExt::UnZigZag(ZigZagExt::ZigZag(v)), v);
        EXPECT_EQ(ZigZagExt::UnZigZag(WireFormatLite::ZigZagEncode32(v)),
                  WireFormatLite::ZigZagDecode32(WireFormatLite::ZigZagEncode32(v)));
    }
    for (int64_t v : {int64_t{0}, int64_t{-1}, int64_t{1}, std::numeric_limits<int64_t>::max(),
                      std::numeric_limits<int64_t>::min(), int64_t{std::numeric_limits<int32_t>::min()}})
    {
        EXPECT_EQ(ZigZagExt::ZigZag(v), WireFormatLite::ZigZagEncode64(v)) << v;
        EXPECT_EQ(ZigZagExt::UnZigZag(ZigZagExt::ZigZag(v)), v);
    }
    EXPECT_EQ(ZigZagExt::ZigZag(std::numeric_limits<int32_t>::min()), 0xFFFFFFFFu);
    EXPECT_EQ(ZigZagExt::ZigZag(int8_t{-128}), 0xFF);
    EXPECT_EQ(ZigZagExt::UnZigZag(uint8_t{0xFF}), -128);
    EXPECT_EQ(ZigZagExt::ZigZag(int16_t{-32768}), 0xFFFF);
    EXPECT_EQ(ZigZagExt::UnZigZag(uint16_t{3}), -2);

    // The most negative value through the signed packed-bytes form: four bytes, reads back.
    std::array<uint8_t, 9> buffer{};
    int32_t pos = 0;
    ArrayPackBytesExt::WriteSignedPackedBytes(buffer, std::numeric_limits<int32_t>::min(), pos, 32);
    EXPECT_EQ(pos, 35);
    pos = 0;
    EXPECT_EQ(ArrayPackBytesExt::ReadSignedPackedBytes(std::span<const uint8_t>(buffer), pos, 32),
              std::numeric_limits<int32_t>::min());
    pos = 0;
    ArrayPackBytesExt::WriteSignedPackedBytes64(buffer, std::numeric_limits<int64_t>::min(), pos, 64);
    EXPECT_EQ(pos, 68);
    pos = 0;
    EXPECT_EQ(ArrayPackBytesExt::ReadSignedPackedBytes64(std::span<const uint8_t>(buffer), pos, 64),
              std::numeric_limits<int64_t>::min());
}

TEST(BitPacking, ReadBoolIsTrueOnlyForAOneBit)
{
    std::array<uint8_t, 2> buffer{};
    int32_t pos = 0;
    ArraySerializeExt::Write(buffer, 0b110, pos, 3);
    pos = 0;
    EXPECT_FALSE(ArraySerializeExt::ReadBool(std::span<const uint8_t>(buffer), pos));
    EXPECT_TRUE(ArraySerializeExt::ReadBool(std::span<const uint8_t>(buffer), pos));
    EXPECT_TRUE(ArraySerializeExt::ReadBool(std::span<const uint8_t>(buffer), pos));
    EXPECT_FALSE(ArraySerializeExt::ReadBool(std::span<const uint8_t>(buffer), pos));
    EXPECT_EQ(PrimitiveSerializeExt::ReadBool(uint8_t{0b10}, pos = 1), true);
}

TEST(BitPacking, BitCounts)
{
    struct Case
    {
        uint64_t v;
        int32_t bits;
        int32_t bytes;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 1}, Case{2, 2, 1}, Case{3, 2, 1}, Case{4, 3, 1},
                          Case{7, 3, 1}, Case{255, 8, 1}, Case{256, 9, 2}, Case{0xFFFFFFFF, 32, 4},
                          Case{1ull << 32, 33, 5}, Case{~0ull, 64, 8}})
    {
        EXPECT_EQ(BitCounter::UsedBitCount(c.v), c.bits) << c.v;
        EXPECT_EQ(BitCounter::UsedByteCount(c.v), c.bytes) << c.v;
    }
    EXPECT_EQ(BitCounter::CountTrueBits(0xF0F0), 8);
}

// A reference model: one bool per bit.
struct BitModel
{
    std::vector<bool> bits;
    explicit BitModel(size_t n) : bits(n, false) {}
    void Write(uint64_t v, int32_t pos, int32_t width, bool append)
    {
        for (int32_t k = 0; k < width; ++k)
            bits[pos + k] = ((v >> k) & 1u) != 0;
        if (append)
            for (size_t k = pos + width; k % 8 != 0; ++k)
                bits[k] = false;
    }
    uint8_t Byte(size_t i) const
    {
        uint8_t b = 0;
        for (int k = 0; k < 8; ++k)
            b |= static_cast<uint8_t>(bits[i * 8 + k]) << k;
        return b;
    }
};

TEST(BitPacking, RandomWritesAndAppendsMatchTheBitModel)
{
    std::mt19937_64 rng(1234);
    for (int round = 0; round < 200; ++round)
    {
        constexpr size_t kBytes = 64;
        BitModel model(kBytes * 8 + 8);
        std::vector<uint8_t> bytes(kBytes, 0);
        for (size_t i = 0; i < kBytes; ++i)
        {
            bytes[i] = static_cast<uint8_t>(rng());
            for (int k = 0; k < 8; ++k)
                model.bits[i * 8 + k] = ((bytes[i] >> k) & 1u) != 0;
        }
        // Random positions, so that writes land on dirty bits as well as fresh ones.
        for (int op = 0; op < 40; ++op)
        {
            const int32_t width = static_cast<int32_t>(rng() % 65);
            int32_t pos = static_cast<int32_t>(rng() % (kBytes * 8 - width + 1));
            const uint64_t v = rng() & ArraySerializeExt::Mask(width);
            const bool append = rng() % 3 == 0;
            const int32_t at = pos;
            if (append)
                ASSERT_TRUE(ArraySerializeExt::Append(bytes, v, pos, width));
            else
                ASSERT_TRUE(ArraySerializeExt::Write(bytes, v, pos, width));
            ASSERT_EQ(pos, at + width);
            model.Write(v, at, width, append && width > 0);
        }
        for (size_t i = 0; i < kBytes; ++i)
            ASSERT_EQ(bytes[i], model.Byte(i)) << "round " << round << " byte " << i;
    }
}

TEST(BitPacking, ReadsMatchWritesOnEveryBufferKind)
{
    std::mt19937_64 rng(99);
    std::vector<uint8_t> bytes(128, 0);
    std::vector<uint32_t> words32(32, 0);
    std::vector<uint64_t> words64(17, 0);
    struct Op
    {
        uint64_t v;
        int32_t width;
    };
    std::vector<Op> ops;
    int32_t pos = 0, pos32 = 0, pos64 = 0, posRaw = 0;
    std::vector<uint64_t> raw(17, 0);
    while (true)
    {
        const int32_t width = static_cast<int32_t>(rng() % 65);
        if (pos + width > 1024)
            break;
        const uint64_t v = rng() & ArraySerializeExt::Mask(width);
        ops.push_back({v, width});
        ArraySerializeExt::Write(bytes, v, pos, width);
        ArraySerializeExt::Write(std::span<uint32_t>(words32), v, pos32, width);
        ArraySerializeExt::Write(std::span<uint64_t>(words64.data(), 16), v, pos64, width);
        ArraySerializeUnsafe::Append(raw.data(), v, posRaw, width);
    }
    int32_t r = 0, r32 = 0, r64 = 0, rRaw = 0;
    for (const Op& op : ops)
    {
        ASSERT_EQ(ArraySerializeExt::Read(std::span<const uint8_t>(bytes), r, op.width), op.v);
        ASSERT_EQ(ArraySerializeExt::Read(std::span<const uint32_t>(words32), r32, op.width), op.v);
        ASSERT_EQ(ArraySerializeExt::Read(std::span<const uint64_t>(words64.data(), 16), r64, op.width),
                  op.v);
        ASSERT_EQ(ArraySerializeUnsafe::Read(raw.data(), rRaw, op.width), op.v);
    }
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(raw[i], words64[i]);
}

TEST(BitPacking, UnsafePokePeekAndCopy)
{
    std::array<uint64_t, 3> words{~0ull, ~0ull, ~0ull};
    ArraySerializeUnsafe::PokeSigned(words.data(), -3, 60, 8);
    EXPECT_EQ(ArraySerializeUnsafe::PeekSigned(words.data(), 60, 8), -3);
    EXPECT_EQ(words[1] >> 4, ~0ull >> 4); // bits past the value untouched
    int32_t pos = 62;
    ArraySerializeUnsafe::AppendSigned(words.data(), 1, pos, 4);
    EXPECT_EQ(words[1], 0u); // the spill-over word is overwritten whole
    std::array<uint64_t, 3> copy{};
    int32_t target = 0;
    ArraySerializeUnsafe::ReadOutUnsafe(words.data(), 0, copy.data(), target, 100);
    EXPECT_EQ(target, 100);
    EXPECT_EQ(copy[0], words[0]);
}

TEST(BitPacking, CopyOutAndSegments)
{
    std::array<uint8_t, 4> source{0x5A, 0xC3, 0xFF, 0x01};
    std::array<uint8_t, 6> target{};
    int32_t pos = 3;
    ASSERT_TRUE(ArraySerializeExt::ReadOutSafe(source, 4, target, pos, 21));
    EXPECT_EQ(pos, 24);
    int32_t rs = 4, rt = 3;
    EXPECT_EQ(ArraySerializeExt::Read(std::span<const uint8_t>(source), rs, 21),
              ArraySerializeExt::Read(std::span<const uint8_t>(target), rt, 21));
    EXPECT_FALSE(ArraySerializeExt::ReadOutSafe(source, 20, target, pos, 21)); // source too short

    std::array<uint64_t, 1> words{0x8877665544332211ull};
    pos = 0;
    ASSERT_TRUE(ArraySerializeExt::ReadArrayOutSafe(words, 8, target, pos, 40));
    EXPECT_EQ(target[0], 0x22);
    EXPECT_EQ(target[4], 0x66);

    std::array<uint8_t, 8> big{};
    ArraySegment<uint8_t> segment{big, 2, 3};
    pos = 0;
    EXPECT_TRUE(ArraySegmentExt::Write(segment, 0xABCDEF, pos, 24));
    EXPECT_EQ(big[2], 0xEF);
    EXPECT_EQ(big[4], 0xAB);
    EXPECT_FALSE(ArraySegmentExt::Write(segment, 1, pos, 1)); // the segment ends there
    EXPECT_EQ(big[5], 0);
    EXPECT_EQ(ArraySegmentExt::ExtractArraySegment(std::span<uint8_t>(big), 19).Count, 3);
    ArraySerializeExt::Zero(std::span<uint8_t>(big), 3);
    EXPECT_EQ(big[2], 0xEF);
    EXPECT_EQ(big[3], 0);
}

TEST(BitPacking, PackedBitsAndMalformedPrefixes)
{
    std::array<uint8_t, 4> buffer{};
    int32_t pos = 0;
    ArrayPackBitsExt::WritePackedBits(buffer, 5, pos, 32);
    EXPECT_EQ(pos, 9); // 6-bit count 3, then 101
    EXPECT_EQ(buffer[0], 0x43);
    EXPECT_EQ(buffer[1], 0x01);
    pos = 0;
    EXPECT_EQ(ArrayPackBitsExt::ReadPackedBits(std::span<const uint8_t>(buffer), pos, 32), 5u);
    pos = 0;
    ArrayPackBitsExt::WriteSignedPackedBits64(buffer, -1, pos, 64);
    pos = 0;
    EXPECT_EQ(ArrayPackBitsExt::ReadSignedPackedBits64(std::span<const uint8_t>(buffer), pos, 64), -1);

    // A 4-bit byte count of 15 names 120 bits; the reader moves past them all.
    std::array<uint8_t, 32> hostile;
    hostile.fill(0xFF);
    pos = 0;
    ArrayPackBytesExt::ReadPackedBytes(std::span<const uint8_t>(hostile), pos, 64);
    EXPECT_EQ(pos, 4 + 120);
    pos = 0;
    ArrayPackBitsExt::ReadPackedBits(std::span<const uint8_t>(hostile), pos, 64); // 7-bit count 127
    EXPECT_EQ(pos, 7 + 127);
}

TEST(BitPacking, RegisterBuffers)
{
    int32_t pos = 0;
    uint32_t reg = 0;
    reg = PrimitiveSerializeExt::WritetBool(reg, true, pos);
    PrimitiveSerializeExt::InjectSigned(-2, reg, pos, 4);
    PrimitiveSerializeExt::InjectAsHalfFloat(1.0f, reg, pos);
    EXPECT_EQ(pos, 21);
    EXPECT_EQ(reg, 1u | (3u << 1) | (0x3C00u << 5));
    pos = 0;
    EXPECT_TRUE(PrimitiveSerializeExt::ReadtBool(reg, pos));
    EXPECT_EQ(PrimitiveSerializeExt::ReadSigned(reg, pos, 4), -2);
    EXPECT_EQ(PrimitiveSerializeExt::ReadHalfFloat(reg, pos), 1.0f);
    // Bits past the register are dropped.
    uint8_t small = 0;
    pos = 6;
    PrimitiveSerializeExt::Inject(0xF, small, pos, 4);
    EXPECT_EQ(small, 0xC0);

    uint64_t packed = 0;
    pos = 0;
    packed = PrimitivePackBytesExt::WriteSignedPackedBytes(packed, -1, pos, 32);
    EXPECT_EQ(pos, 11);
    pos = 0;
    EXPECT_EQ(PrimitivePackBytesExt::ReadSignedPackedBytes(packed, pos, 32), -1);
    pos = 0;
    packed = PrimitivePackBitsExt::WritePackedBits(uint64_t{0}, 5, pos, 32);
    EXPECT_EQ(packed, 0x143u);
}

// binary16 value by definition.
float HalfValue(uint16_t h)
{
    const int sign = h >> 15;
    const int exponent = (h >> 10) & 0x1F;
    const int mantissa = h & 0x3FF;
    float v;
    if (exponent == 0)
        v = std::ldexp(static_cast<float>(mantissa), -24);
    else if (exponent == 31)
        v = mantissa == 0 ? std::numeric_limits<float>::infinity() : std::numeric_limits<float>::quiet_NaN();
    else
        v = std::ldexp(static_cast<float>(1024 + mantissa), exponent - 25);
    return sign ? -v : v;
}

TEST(BitPacking, HalfFloatsRoundTripEveryHalfValue)
{
    for (uint32_t h = 0; h < 65536; ++h)
    {
        const float f = HalfUtilities::Unpack(static_cast<uint16_t>(h));
        const float expected = HalfValue(static_cast<uint16_t>(h));
        if (std::isnan(expected))
            ASSERT_TRUE(std::isnan(f)) << h;
        else
            ASSERT_EQ(std::bit_cast<uint32_t>(f), std::bit_cast<uint32_t>(expected)) << h;
        ASSERT_EQ(HalfUtilities::Pack(f), h) << h;
    }
}

TEST(BitPacking, HalfFloatPackTruncates)
{
    struct Case
    {
        float f;
        uint16_t half;
    };
    for (const Case& c : {Case{1.0f, 0x3C00}, Case{-2.0f, 0xC000}, Case{0.5f, 0x3800}, Case{65504.0f, 0x7BFF},
                          Case{65535.0f, 0x7BFF}, Case{70000.0f, 0x7C00}, Case{1e-8f, 0x0000},
                          Case{-1e-8f, 0x8000}, Case{std::ldexp(1.0f, -24), 0x0001},
                          Case{1.0f + std::ldexp(3.0f, -12), 0x3C00}, // nearest would be 0x3C01
                          Case{std::numeric_limits<float>::infinity(), 0x7C00}, Case{-0.0f, 0x8000}})
        EXPECT_EQ(HalfUtilities::Pack(c.f), c.half) << c.f;
    EXPECT_EQ(HalfUtilities::Pack(std::numeric_limits<float>::quiet_NaN()) & 0x7C00, 0x7C00);
    EXPECT_NE(HalfUtilities::Pack(std::numeric_limits<float>::quiet_NaN()) & 0x3FF, 0);

    std::array<uint8_t, 4> buffer{};
    int32_t pos = 1;
    ArraySerializeHalfExt::WriteHalf(buffer, 1.5f, pos);
    EXPECT_EQ(pos, 17);
    pos = 1;
    EXPECT_EQ(ArraySerializeHalfExt::ReadHalf(std::span<const uint8_t>(buffer), pos), 1.5f);
}

} // namespace
