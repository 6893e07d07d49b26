#pragma once
// The inputs of one net tick's sub-ticks on the wire. The first goes whole; each next one starts with a
// bit: 0, and it goes whole too, or 1, and it goes as the 32-bit words of its bits, each either a repeat
// bit of the same word of the input before or a 0 bit and the word (the writer takes the shorter form). A
// phone's joystick and camera hold still over most steps, so most words repeat (a whole input of the
// character is about 290 bits).
#include "net/objects/sync/ArraySerializeExt.h"

#include <array>
#include <cstdint>
#include <span>

namespace Corvid::Network::InputRun
{

constexpr int32_t kWordBits = 32;
// An input whose bits do not fit goes whole (none of today's inputs comes near).
constexpr int32_t kScratchBytes = 256;
constexpr int32_t kScratchBits = kScratchBytes * 8;
using Scratch = std::array<uint8_t, kScratchBytes>;

// The width of the word at bit `w` of an input of `bits` bits (the last one may be short).
constexpr int32_t WordWidth(int32_t bits, int32_t w)
{
    return bits - w < kWordBits ? bits - w : kWordBits;
}

// `input(s)` gives sub-tick s's input (s below `count`).
template <class InputAt>
void Write(std::span<uint8_t> buffer, int32_t& bitposition, int32_t count, InputAt&& input)
{
    using Compression::ArraySerializeExt;
    std::array<Scratch, 2> raw{};
    int32_t previousBits = -1;
    for (int32_t s = 0; s < count; ++s)
    {
        const std::span<const uint8_t> current = raw[static_cast<size_t>(s & 1)];
        const std::span<const uint8_t> previous = raw[static_cast<size_t>((s + 1) & 1)];
        int32_t bits = 0;
        input(s).Serialize(raw[static_cast<size_t>(s & 1)], bits);
        const bool fits = bits <= kScratchBits;
        const auto width = [&](int32_t w) { return WordWidth(bits, w); };
        const auto word = [&](std::span<const uint8_t> from, int32_t w)
        {
            int32_t at = w;
            return ArraySerializeExt::Read(from, at, width(w));
        };
        bool words = s > 0 && fits && bits == previousBits;
        if (words)
        {
            int32_t cost = 0;
            for (int32_t w = 0; w < bits; w += kWordBits)
                cost += word(current, w) == word(previous, w) ? 1 : 1 + width(w);
            words = cost < bits;
        }
        if (s > 0)
            ArraySerializeExt::WriteBool(buffer, words, bitposition);
        if (words)
        {
            for (int32_t w = 0; w < bits; w += kWordBits)
            {
                const uint64_t value = word(current, w);
                const bool repeat = value == word(previous, w);
                ArraySerializeExt::WriteBool(buffer, repeat, bitposition);
                if (!repeat)
                    ArraySerializeExt::Write(buffer, value, bitposition, width(w));
            }
        }
        else if (fits)
        {
            ArraySerializeExt::Write(buffer, current, bitposition, bits);
        }
        else
        {
            input(s).Serialize(buffer, bitposition);
        }
        previousBits = fits ? bits : -1;
    }
}

// Reads what Write wrote into `input(s)`. Reads past the end of the buffer give zero bits, as every
// record's reads do; the caller checks the position. A word form with no input before it that fits
// (only a forged section sends one) reads as an input of zero bits.
template <class InputAt>
void Read(std::span<const uint8_t> buffer, int32_t& bitposition, int32_t count, InputAt&& input)
{
    using Compression::ArraySerializeExt;
    std::array<Scratch, 2> raw{};
    int32_t previousBits = -1;
    for (int32_t s = 0; s < count; ++s)
    {
        Scratch& current = raw[static_cast<size_t>(s & 1)];
        const Scratch& previous = raw[static_cast<size_t>((s + 1) & 1)];
        const bool words = s > 0 && ArraySerializeExt::ReadBool(buffer, bitposition);
        int32_t bits = 0;
        if (!words)
        {
            const int32_t start = bitposition;
            input(s).Deserialize(buffer, bitposition);
            bits = bitposition - start;
            int32_t at = 0;
            if (bits < 0 || bits > kScratchBits ||
                !ArraySerializeExt::ReadOutSafe(buffer, start, current, at, bits))
                bits = -1;
        }
        else
        {
            bits = previousBits < 0 ? 0 : previousBits;
            int32_t at = 0;
            for (int32_t w = 0; w < bits; w += kWordBits)
            {
                const int32_t n = WordWidth(bits, w);
                uint64_t word = 0;
                if (ArraySerializeExt::ReadBool(buffer, bitposition))
                {
                    int32_t from = w;
                    word = ArraySerializeExt::Read(std::span<const uint8_t>(previous), from, n);
                }
                else
                {
                    word = ArraySerializeExt::Read(buffer, bitposition, n);
                }
                ArraySerializeExt::Write(std::span<uint8_t>(current), word, at, n);
            }
            int32_t from = 0;
            input(s).Deserialize(
                std::span<const uint8_t>(current.data(), static_cast<size_t>((bits + 7) / 8)), from);
        }
        previousBits = bits;
    }
}

} // namespace Corvid::Network::InputRun
