#include "framework/io/ByteArray.h"
#include "framework/io/ByteEndian.h"

#include "engine/services/Log.h"

#include <gtest/gtest.h>
#include <random>

using FrameWork::IO::ByteArray;
using FrameWork::IO::ByteEndian;

namespace
{

TEST(ByteArrayTest, ValuesRoundTripLittleEndian)
{
    ByteArray out;
    out.Write(true);
    out.Write(uint16_t{0x1234});
    out.Write(int32_t{-2});
    out.Write(uint32_t{0xA1B2C3D4u});
    out.Write(1.5f);
    out.Write("héllo");
    const std::vector<uint8_t>& b = out.Bytes();
    ASSERT_GE(b.size(), 15u);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[1], 0x34);
    EXPECT_EQ(b[2], 0x12);
    EXPECT_EQ(b[3], 0xFE);
    EXPECT_EQ(b[6], 0xFF);
    EXPECT_EQ(b[7], 0xD4);
    EXPECT_EQ(b[10], 0xA1);

    ByteArray in(b);
    EXPECT_TRUE(in.ReadBool());
    EXPECT_EQ(in.ReadUShort(), 0x1234);
    EXPECT_EQ(in.ReadInt(), -2);
    EXPECT_EQ(in.ReadUInt(), 0xA1B2C3D4u);
    EXPECT_EQ(in.ReadFloat(), 1.5f);
    EXPECT_EQ(in.ReadUTF(), "héllo");
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(ByteArrayTest, AnyNonZeroByteReadsAsTrue)
{
    const uint8_t bytes[] = {2};
    ByteArray in{std::span<const uint8_t>(bytes)};
    EXPECT_TRUE(in.ReadBool());
}

TEST(ByteArrayTest, TextsAreCountedInUtf8BytesAndScrambledEachFromKeyStart)
{
    ByteArray empty;
    empty.Write("");
    EXPECT_EQ(empty.Bytes(), (std::vector<uint8_t>{0, 0}));

    ByteArray chinese;
    chinese.Write("中文字");
    EXPECT_EQ(chinese.Bytes()[0], 9);
    EXPECT_EQ(chinese.Bytes()[1], 0);

    ByteArray two;
    two.Write("ab");
    two.Write("ab");
    const auto& b = two.Bytes();
    ASSERT_EQ(b.size(), 8u);
    EXPECT_TRUE(std::equal(b.begin(), b.begin() + 4, b.begin() + 4));
    EXPECT_EQ(b[2], 'a' ^ ByteArray::Key[0]);
    EXPECT_EQ(b[3], 'b' ^ ByteArray::Key[1]);
}

TEST(ByteArrayTest, LongTextLimitIs32767Bytes)
{
    Engine::Log::SetEchoToStderr(false);
    ByteArray out;
    const std::string longest(32767, 'x');
    EXPECT_TRUE(out.Write(longest));
    EXPECT_FALSE(out.Write(std::string(32768, 'y')));
    EXPECT_EQ(out.Length(), 2u + 32767u);
    ByteArray in(out.Bytes());
    EXPECT_EQ(in.ReadUTF(), longest);
    Engine::Log::SetEchoToStderr(true);
}

TEST(ByteArrayTest, ScramblerTouchesOnlyTheFirst1024BytesAndIsItsOwnInverse)
{
    std::mt19937 rng(7);
    std::vector<uint8_t> original(1500);
    for (auto& v : original)
        v = static_cast<uint8_t>(rng());
    std::vector<uint8_t> copy = original;
    ByteArray::DeOrEncrypt(copy);
    for (size_t i = 0; i < 1024; ++i)
        ASSERT_EQ(copy[i], original[i] ^ ByteArray::Key[i % 5]) << i;
    EXPECT_TRUE(std::equal(copy.begin() + 1024, copy.end(), original.begin() + 1024));
    ByteArray::DeOrEncrypt(copy);
    EXPECT_EQ(copy, original);
    std::vector<uint8_t> none;
    EXPECT_TRUE(ByteArray::DeOrEncrypt(none).empty());

    ByteArray text;
    text.Write(std::string(1500, 'q'));
    const auto& b = text.Bytes();
    EXPECT_NE(b[2 + 1023], 'q');
    EXPECT_EQ(b[2 + 1024], 'q');
    EXPECT_EQ(b.back(), 'q');
}

// Every cut of a valid record: reads fail, stay inside the buffer and never advance past its end.
TEST(ByteArrayTest, TruncatedInputFailsWithoutReadingPastTheEnd)
{
    ByteArray out;
    out.Write(int32_t{7});
    out.Write("abcdef");
    out.Write(2.5f);
    const std::vector<uint8_t> full = out.Bytes();
    for (size_t cut = 0; cut < full.size(); ++cut)
    {
        // A heap copy of exactly `cut` bytes, so an over-read shows under the address sanitizer.
        ByteArray in(std::span<const uint8_t>(full.data(), cut));
        const int32_t a = in.ReadInt();
        const std::string s = in.ReadUTF();
        const float f = in.ReadFloat();
        EXPECT_TRUE(in.Failed()) << cut;
        EXPECT_LE(in.Position(), cut);
        if (cut < 4)
        {
            EXPECT_EQ(a, 0);
        }
        EXPECT_LE(s.size(), 6u);
        EXPECT_EQ(f, 0.0f);
    }
    ByteArray whole(full);
    whole.ReadInt();
    EXPECT_EQ(whole.ReadUTF(), "abcdef");
    whole.ReadFloat();
    EXPECT_FALSE(whole.Failed());
}

TEST(ByteArrayTest, DeclaredTextLengthBeyondTheEndYieldsWhatRemains)
{
    ByteArray out;
    out.Write(uint16_t{50});
    std::string tail = "xyz";
    ByteArray::DeOrEncrypt(tail);
    out.WriteBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(tail.data()), tail.size()));
    ByteArray in(out.Bytes());
    EXPECT_EQ(in.ReadUTF(), "xyz");
    EXPECT_TRUE(in.Failed());
}

TEST(ByteArrayTest, SettingLengthTruncatesAndRewinds)
{
    ByteArray b;
    b.Write(int32_t{1});
    b.Write(int32_t{2});
    b.SetLength(0);
    EXPECT_EQ(b.Length(), 0u);
    EXPECT_EQ(b.Position(), 0u);
    b.Write(uint16_t{9});
    EXPECT_EQ(b.Bytes(), (std::vector<uint8_t>{9, 0}));
    b.SetLength(4);
    EXPECT_EQ(b.Bytes(), (std::vector<uint8_t>{9, 0, 0, 0}));
    EXPECT_EQ(b.ReadUShort(), 9);
}

TEST(ByteEndianTest, ReversesBytes)
{
    EXPECT_EQ(ByteEndian::SwapUInt16(0x1234), 0x3412);
    EXPECT_EQ(ByteEndian::SwapInt16(static_cast<int16_t>(0x00FF)), static_cast<int16_t>(0xFF00));
    EXPECT_EQ(ByteEndian::SwapUInt32(0x12345678u), 0x78563412u);
    EXPECT_EQ(ByteEndian::SwapInt32(1), 0x01000000);
    EXPECT_EQ(ByteEndian::SwapUInt64(0x0102030405060708ull), 0x0807060504030201ull);
    EXPECT_EQ(ByteEndian::SwapInt64(-1), -1);
}

} // namespace
