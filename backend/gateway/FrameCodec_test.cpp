/*
 * Pins the gateway's frame layout from both ends: a leading flag byte, where bit 0 marks a gzip
 * body and bit 1 a body scrambled with the key, then the envelope. Frames written by
 * CompressEncrypt and frames assembled by hand through Frame go into the same reader,
 * DecryptDeCompress, mostly by way of Decode. The key and the compression switch are static state
 * of ChannelEntity, so SetUp installs the test key before a test starts and TearDown turns the
 * switch back on for the next one.
 */
#include "backend/gateway/ChannelEntity.h"
#include "backend/gateway/GatewayTestSupport.h"
#include "backend/gateway/Utils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace HalberdTransport
{
namespace
{
using FrameworkHotfix::MsgHelper;
using Halberd::Packet::CGLMessage;
using Halberd::Packet::LGCMessage;
using Quillo::Google::Protobuf::MsgPtr;
using Testing::Bytes;

class FrameCodecTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(ChannelEntity::SetEncrptKey(Testing::TestKey)); }
    void TearDown() override { ChannelEntity::EnableCompressCfg = true; }

    // An envelope whose serialised form is exactly `size` bytes.
    static void OfSize(CGLMessage& envelope, size_t size)
    {
        envelope.SetCmdId("halberd.test");
        envelope.SetSeqId(9);
        // The payload grows by one byte until the total matches. At 128 payload bytes the protobuf
        // length prefix takes a second byte and the total jumps by two, so one size there cannot
        // be reached; the search then ends in the failure below.
        for (size_t n = 0; n < size; ++n)
        {
            envelope.SetPayload(std::string(n, 'p'));
            if (static_cast<size_t>(envelope.CalculateSize()) == size)
                return;
        }
        ADD_FAILURE() << "no payload gives " << size << " bytes";
    }

    // Reports a mismatch with EXPECT, because gtest's ASSERT macros cannot be used in a function
    // that returns a value. The envelope is merged even after a failed decode, so the caller still
    // gets an object.
    static MsgPtr<LGCMessage> Decode(std::vector<uint8_t> frame,
                                     ChannelEntity::DecodeResult expected = ChannelEntity::DecodeResult::Ok)
    {
        std::vector<uint8_t> inflated;
        // A view that owns no bytes, so the frame and the inflated buffer must both live until
        // MergeFrom has read it.
        std::span<const uint8_t> body;
        EXPECT_EQ(ChannelEntity::DecryptDeCompress(frame, inflated, body), expected);
        auto envelope = MsgHelper::Acquire<LGCMessage>();
        EXPECT_EQ(envelope->MergeFrom(body), Quillo::Google::Protobuf::ParseError::None);
        return envelope;
    }

    static std::vector<uint8_t> Frame(uint8_t flag, std::vector<uint8_t> body)
    {
        body.insert(body.begin(), flag);
        return body;
    }
};

TEST_F(FrameCodecTest, ThreeHundredBytesStayPlainAndThreeHundredAndOneAreCompressedThenBothReadBack)
{
    // The boundary from both sides: 300 bytes are just scrambled (flag 2), while 301 are
    // compressed and then scrambled (flag 3).
    for (const auto& [size, flag] : {std::pair<size_t, uint8_t>{300, 2}, {301, 3}, {40, 2}})
    {
        CGLMessage envelope;
        OfSize(envelope, size);
        std::vector<uint8_t> frame;
        ChannelEntity::CompressEncrypt(envelope, frame);
        ASSERT_FALSE(frame.empty());
        EXPECT_EQ(frame[0], flag) << size;
        if (flag == 2)
        {
            // Scrambled byte by byte with the key from the first body byte on.
            const std::vector<uint8_t> plain = envelope.ToByteArray();
            ASSERT_EQ(frame.size(), plain.size() + 1);
            // The key has seven characters, so body bytes 0, 7 and 14 are all combined with its
            // first one. The flag byte takes no key position, hence the offset of one in the
            // frame.
            for (size_t i = 0; i < plain.size(); ++i)
                ASSERT_EQ(frame[i + 1], plain[i] ^ static_cast<uint8_t>(Testing::TestKey[i % 7]));
        }
        // A client envelope is read back here as a server envelope, which works as long as both
        // messages keep the same field numbers and types for the route, the number and the
        // payload.
        const auto back = Decode(frame);
        EXPECT_EQ(back->Payload(), envelope.Payload());
        EXPECT_EQ(back->CmdId(), "halberd.test");
        EXPECT_EQ(back->SeqId(), 9u);
    }
}

TEST_F(FrameCodecTest, ReaderHonoursEachFlagBitAloneAndIgnoresTheOthers)
{
    LGCMessage sample;
    sample.SetCmdId("halberd.kicked");
    sample.SetPayload("kick");
    const std::vector<uint8_t> plain = sample.ToByteArray();
    std::vector<uint8_t> scrambled = plain;
    Utils::EncryptSelf(scrambled, Testing::TestKey);
    // Compression comes first and scrambling second, so the reader has to undo the scrambling
    // before it can inflate.
    std::vector<uint8_t> gzipScrambled = Utils::GzipCompress(plain);
    Utils::EncryptSelf(gzipScrambled, Testing::TestKey);
    // The last two flags set the six unused bits: 0xFC has both low bits clear and so carries a
    // plain body, and 0xFE has just bit 1 set and so carries a scrambled one.
    const struct
    {
        uint8_t flag;
        std::vector<uint8_t> body;
    } cases[] = {
        {0x00, plain},     {0x01, Utils::GzipCompress(plain)},
        {0x02, scrambled}, {0x03, gzipScrambled},
        {0xFC, plain},     {0xFE, scrambled},
    };
    for (const auto& c : cases)
    {
        const auto back = Decode(Frame(c.flag, c.body));
        EXPECT_EQ(back->CmdId(), "halberd.kicked") << int(c.flag);
        EXPECT_EQ(back->Payload(), "kick") << int(c.flag);
    }
}

TEST_F(FrameCodecTest, TheFlagByteAloneIsAnEmptyEnvelope)
{
    // Zero body bytes parse as a protobuf message with default fields. With flag 0x01 the same
    // empty body is damaged instead, since nothing is not a gzip stream.
    const auto back = Decode({0x02});
    EXPECT_EQ(back->CmdId(), "");
    EXPECT_EQ(back->SeqId(), 0u);
    EXPECT_EQ(back->Payload(), "");
}

TEST_F(FrameCodecTest, ScramblingTwiceRestoresAndTheKeyRestartsAtEachRange)
{
    // Three passes of the seven-character key and two bytes over, so an incomplete last pass is
    // covered.
    std::vector<uint8_t> data(23);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 37);
    const std::vector<uint8_t> original = data;
    Utils::EncryptSelf(data, Testing::TestKey);
    EXPECT_NE(data, original);
    // Index 7 starts the second pass and meets the key's first character again: 7 * 37 = 259 is
    // stored as 3, and 3 ^ 0x74 gives 0x77.
    EXPECT_EQ(data[7], original[7] ^ static_cast<uint8_t>('t'));
    Utils::EncryptSelf(data, Testing::TestKey);
    EXPECT_EQ(data, original);
}

// A gzip header may carry optional fields after its ten fixed bytes. This stream has a file name
// there, so a reader that skipped just ten bytes would hand the name to the inflater.
TEST_F(FrameCodecTest, GzipWrittenByPythonWithAFileNameHeaderInflates)
{
    LGCMessage sample;
    sample.SetCmdId("halberd.account.login");
    sample.SetSeqId(4);
    sample.SetPayload(std::string(500, 'z'));
    const std::vector<uint8_t> plain = sample.ToByteArray();
    // A writable array, because mkdtemp replaces the X characters in place.
    char dir[] = "/tmp/corvid-gzip-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string in = std::string(dir) + "/envelope.bin";
    const std::string out = std::string(dir) + "/envelope.gz";
    FILE* file = std::fopen(in.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(plain.data(), 1, plain.size(), file);
    std::fclose(file);
    // The GzipFile is closed before the file under it: closing it writes the trailer, and it
    // leaves a file object passed in by the caller open.
    const std::string command = "/usr/bin/python3 -c \"import gzip,sys; d=open(sys.argv[1],'rb').read(); "
                                "f=open(sys.argv[2],'wb'); g=gzip.GzipFile(filename='envelope.bin', "
                                "mode='wb', fileobj=f, mtime=0); g.write(d); g.close(); f.close()\" " +
                                in + " " + out;
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::vector<uint8_t> gz;
    file = std::fopen(out.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        gz.push_back(static_cast<uint8_t>(c));
    std::fclose(file);
    std::remove(in.c_str());
    std::remove(out.c_str());
    // The directory can be removed just when it is empty, so this follows the removal of both
    // files.
    std::remove(dir);
    ASSERT_GT(gz.size(), 10u);
    // Bit 3 of the fourth header byte says that a file name follows. Without this check the test
    // could pass on a stream that lacks the field it is about.
    ASSERT_NE(gz[3] & 0x08, 0) << "the stream carries a file name";
    Utils::EncryptSelf(gz, Testing::TestKey);
    const auto back = Decode(Frame(0x03, gz));
    EXPECT_EQ(back->CmdId(), "halberd.account.login");
    EXPECT_EQ(back->Payload(), std::string(500, 'z'));
}

TEST_F(FrameCodecTest, BombsOversizedFramesAndDamagedStreamsAreRefused)
{
    std::vector<uint8_t> bomb = Utils::GzipCompress(std::vector<uint8_t>(Utils::MaxInflatedBytes + 1, 0));
    // With its flag byte the bomb still fits the frame limit, so the TooLarge expected below comes
    // from the inflated size and not from the frame's own length.
    ASSERT_LT(bomb.size() + 1, ChannelEntity::MaxFrameBytes);
    std::vector<uint8_t> exact = Utils::GzipCompress(std::vector<uint8_t>(Utils::MaxInflatedBytes, 0));
    std::vector<uint8_t> damaged = Utils::GzipCompress(std::vector<uint8_t>(400, 7));
    damaged[damaged.size() / 2] ^= 0x55;
    std::vector<uint8_t> truncated = Utils::GzipCompress(std::vector<uint8_t>(400, 7));
    // A gzip stream ends in a four-byte checksum and a four-byte length. This cut takes just the
    // length, so the compressed data is complete and the stream must still count as damaged.
    truncated.resize(truncated.size() - 4);
    const struct
    {
        std::vector<uint8_t> frame;
        ChannelEntity::DecodeResult result;
    } cases[] = {
        {Frame(0x01, bomb), ChannelEntity::DecodeResult::TooLarge},
        {Frame(0x01, exact), ChannelEntity::DecodeResult::Ok},
        {std::vector<uint8_t>(ChannelEntity::MaxFrameBytes + 1, 0), ChannelEntity::DecodeResult::TooLarge},
        {std::vector<uint8_t>(ChannelEntity::MaxFrameBytes, 0), ChannelEntity::DecodeResult::Ok},
        {Frame(0x01, damaged), ChannelEntity::DecodeResult::Damaged},
        {Frame(0x01, truncated), ChannelEntity::DecodeResult::Damaged},
        {Frame(0x01, {}), ChannelEntity::DecodeResult::Damaged},
    };
    // These bodies are filler and not envelopes, so the decoder is called directly instead of
    // through Decode. A zero-filled frame of the maximum size is Ok because flag 0 passes its body
    // on unparsed.
    for (const auto& c : cases)
    {
        std::vector<uint8_t> frame = c.frame;
        std::vector<uint8_t> inflated;
        std::span<const uint8_t> body;
        EXPECT_EQ(ChannelEntity::DecryptDeCompress(frame, inflated, body), c.result) << c.frame.size();
        // Holds for the refused cases too: a bomb must not leave more than the limit in the
        // buffer.
        EXPECT_LE(inflated.size(), Utils::MaxInflatedBytes);
    }
}

TEST_F(FrameCodecTest, SwitchedOffFramesAreBareEnvelopes)
{
    ChannelEntity::EnableCompressCfg = false;
    CGLMessage envelope;
    OfSize(envelope, 400);
    std::vector<uint8_t> frame;
    ChannelEntity::CompressEncrypt(envelope, frame);
    // With the switch off there is no flag byte. The reader has to follow the same switch, or it
    // would take the envelope's first byte for a flag.
    EXPECT_EQ(frame, envelope.ToByteArray());
    EXPECT_EQ(Decode(frame)->Payload(), envelope.Payload());
}

TEST_F(FrameCodecTest, OnlySevenPrintableAsciiCharactersAreAKey)
{
    // The last two are seven bytes long, so their length is right and their content is what gets
    // them refused: a space, and two bytes outside ASCII. That literal is split because a hex
    // escape would otherwise swallow the letters after it.
    for (const char* bad : {"", "short", "eightchr", "sp ace7",
                            "\xC3\xA9"
                            "abcde"})
        EXPECT_FALSE(ChannelEntity::SetEncrptKey(bad)) << bad;
    // A refused key leaves the one in use unchanged.
    EXPECT_EQ(ChannelEntity::EncrptKey(), Testing::TestKey);
    EXPECT_TRUE(ChannelEntity::SetEncrptKey("Ab3$%^&"));
    EXPECT_EQ(ChannelEntity::EncrptKey(), "Ab3$%^&");
}

} // namespace
} // namespace HalberdTransport
