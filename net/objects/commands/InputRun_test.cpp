#include "net/objects/commands/InputRun.h"

#include "net/objects/commands/CommandTestDoubles.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace Corvid::Network
{
namespace
{

using Compression::ArraySerializeExt;
using Testing::AxisInput;

AxisInput Input(float x, float z, float yaw)
{
    AxisInput input;
    input.force = {x, 0.0f, z};
    input.facing = Engine::Quaternion::Euler(0.0f, yaw, 0.0f);
    return input;
}

// An input of any length: a 12-bit count, then that many bits of a pattern.
class LengthInput final : public ISerializableCommandItem<LengthInput>
{
public:
    int32_t bits = 0;
    uint32_t pattern = 0;
    void Serialize(std::span<uint8_t> buffer, int32_t& bitPos) const override
    {
        ArraySerializeExt::Write(buffer, static_cast<uint64_t>(bits), bitPos, 12);
        for (int32_t b = 0; b < bits; ++b)
            ArraySerializeExt::WriteBool(buffer, ((pattern >> (b % 32)) & 1u) != 0, bitPos);
    }
    void Deserialize(std::span<const uint8_t> buffer, int32_t& bitPos) override
    {
        bits = static_cast<int32_t>(ArraySerializeExt::Read(buffer, bitPos, 12));
        pattern = 0;
        for (int32_t b = 0; b < bits; ++b)
            if (ArraySerializeExt::ReadBool(buffer, bitPos) && b < 32)
                pattern |= 1u << b;
    }
    void CopyFrom(const LengthInput& other) override { *this = other; }
};

template <class T> int32_t RoundTrip(const std::vector<T>& sent, std::vector<T>& received)
{
    std::vector<uint8_t> buffer(4096);
    int32_t written = 0;
    InputRun::Write(buffer, written, static_cast<int32_t>(sent.size()),
                    [&](int32_t s) -> const T& { return sent[static_cast<size_t>(s)]; });
    received.assign(sent.size(), T{});
    int32_t read = 0;
    InputRun::Read(buffer, read, static_cast<int32_t>(sent.size()),
                   [&](int32_t s) -> T& { return received[static_cast<size_t>(s)]; });
    EXPECT_EQ(read, written);
    return written;
}

struct RunCase
{
    const char* name;
    std::array<AxisInput, 3> inputs;
    int32_t bits; // what the three take on the wire
};

// Whole inputs are 224 bits (seven floats); a repeated input takes its form bit and a bit a word, and one
// that repeats too little goes whole after its form bit.
TEST(InputRun, EachSubTickComesBackAndRepeatedWordsTakeOneBit)
{
    const AxisInput a = Input(1.0f, 0.5f, 30.0f);
    const AxisInput b = Input(0.25f, 0.5f, 30.0f); // force.x only
    AxisInput c = Input(-1.0f, -0.5f, 200.0f);
    c.force.y = 2.0f;
    c.facing = Engine::Quaternion::Euler(10.0f, 200.0f, 20.0f);
    const RunCase cases[] = {
        {"held still", {a, a, a}, 224 + 2 * (1 + 7)},
        {"one axis moves", {a, b, a}, 224 + 2 * (1 + 7 + 32)},
        {"everything changes: whole again", {a, c, b}, 224 + 2 * (1 + 224)},
    };
    for (const RunCase& test : cases)
    {
        const std::vector<AxisInput> sent(test.inputs.begin(), test.inputs.end());
        std::vector<AxisInput> received;
        EXPECT_EQ(RoundTrip(sent, received), test.bits) << test.name;
        for (size_t s = 0; s < sent.size(); ++s)
        {
            EXPECT_EQ(received[s].force, sent[s].force) << test.name << " sub-tick " << s;
            EXPECT_EQ(received[s].facing, sent[s].facing) << test.name << " sub-tick " << s;
        }
    }
}

// Inputs of other lengths, one too long for the word form among them, go whole and come back.
TEST(InputRun, InputsOfOtherLengthsAndOnesTooLongForTheWordFormGoWhole)
{
    std::vector<LengthInput> sent(4);
    sent[0].bits = 40;
    sent[0].pattern = 0xA5A5A5A5u;
    sent[1] = sent[0];
    sent[1].bits = 41;
    sent[2].bits = InputRun::kScratchBits; // with its count, past the scratch
    sent[2].pattern = 0x0F0F0F0Fu;
    sent[3] = sent[2];
    std::vector<LengthInput> received;
    RoundTrip(sent, received);
    for (size_t s = 0; s < sent.size(); ++s)
    {
        EXPECT_EQ(received[s].bits, sent[s].bits) << s;
        EXPECT_EQ(received[s].pattern, sent[s].pattern) << s;
    }
}

// A forged section: the word form after an input too long to keep, and a section cut short. Neither
// reads outside the message; what is missing reads as zero bits and the position shows the overrun.
TEST(InputRun, AForgedWordFormAndACutSectionReadAsZeroBits)
{
    std::vector<uint8_t> buffer(2048);
    int32_t w = 0;
    LengthInput big;
    big.bits = InputRun::kScratchBits;
    big.Serialize(buffer, w);
    ArraySerializeExt::WriteBool(buffer, true, w); // word form with no kept input before it
    std::array<LengthInput, 2> read;
    int32_t r = 0;
    InputRun::Read(buffer, r, 2, [&](int32_t s) -> LengthInput& { return read[static_cast<size_t>(s)]; });
    EXPECT_EQ(read[0].bits, InputRun::kScratchBits);
    EXPECT_EQ(read[1].bits, 0);
    EXPECT_EQ(r, w);

    const std::vector<AxisInput> sent = {Input(1.0f, 0.0f, 10.0f), Input(1.0f, 1.0f, 10.0f),
                                         Input(0.0f, 1.0f, 90.0f)};
    std::vector<uint8_t> whole(128);
    int32_t end = 0;
    InputRun::Write(whole, end, 3,
                    [&](int32_t s) -> const AxisInput& { return sent[static_cast<size_t>(s)]; });
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + 40); // into the second sub-tick
    std::array<AxisInput, 3> got;
    int32_t at = 0;
    InputRun::Read(cut, at, 3, [&](int32_t s) -> AxisInput& { return got[static_cast<size_t>(s)]; });
    EXPECT_EQ(got[0].force, sent[0].force);
    EXPECT_GT(at, 40 * 8) << "the caller sees the section ran past the message";
}

} // namespace
} // namespace Corvid::Network
