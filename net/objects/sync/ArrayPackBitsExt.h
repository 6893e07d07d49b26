#pragma once
// Packed bits: a prefix with the number of significant bits, then those bits. The prefix width is
// UsedBitCount(bits): 4 for 8 bits, 5 for 16, 6 for 32, 7 for 64.
#include "net/objects/sync/ArraySerializeExt.h"
#include "net/objects/sync/BitCounter.h"

namespace Corvid::Compression
{

// Prefix width by value type.
enum class PackedBitsSize : int32_t
{
    UInt8 = 4,
    UInt16 = 5,
    UInt32 = 6,
    UInt64 = 7,
};

class ArrayPackBitsExt
{
public:
    static constexpr int32_t PrefixBits(int32_t bits)
    {
        return BitCounter::UsedBitCount(static_cast<uint32_t>(bits));
    }
    static constexpr int32_t MaxBits(int32_t bits) { return bits <= 0 ? 0 : PrefixBits(bits) + bits; }

    static bool WritePackedBits(std::span<uint8_t> buffer, uint64_t value, int32_t& bitposition, int32_t bits)
    {
        if (bits <= 0)
            return true;
        value &= ArraySerializeExt::Mask(bits);
        const int32_t count = BitCounter::UsedBitCount(value);
        const bool a =
            ArraySerializeExt::Write(buffer, static_cast<uint64_t>(count), bitposition, PrefixBits(bits));
        const bool b = ArraySerializeExt::Write(buffer, value, bitposition, count);
        return a && b;
    }

    // A prefix over 64 (malformed input) reads 64 bits and moves past all the bits it names.
    static uint64_t ReadPackedBits(std::span<const uint8_t> buffer, int32_t& bitposition, int32_t bits)
    {
        if (bits <= 0)
            return 0;
        const int32_t count =
            static_cast<int32_t>(ArraySerializeExt::Read(buffer, bitposition, PrefixBits(bits)));
        const uint64_t value = ArraySerializeExt::Read(buffer, bitposition, count < 64 ? count : 64);
        if (count > 64)
            bitposition += count - 64;
        return value;
    }

    static bool WriteSignedPackedBits(std::span<uint8_t> buffer, int32_t value, int32_t& bitposition,
                                      int32_t bits)
    {
        return WritePackedBits(buffer, ZigZagExt::ZigZag(value), bitposition, bits);
    }
    static int32_t ReadSignedPackedBits(std::span<const uint8_t> buffer, int32_t& bitposition, int32_t bits)
    {
        return ZigZagExt::UnZigZag(static_cast<uint32_t>(ReadPackedBits(buffer, bitposition, bits)));
    }
    static bool WriteSignedPackedBits64(std::span<uint8_t> buffer, int64_t value, int32_t& bitposition,
                                        int32_t bits)
    {
        return WritePackedBits(buffer, ZigZagExt::ZigZag(value), bitposition, bits);
    }
    static int64_t ReadSignedPackedBits64(std::span<const uint8_t> buffer, int32_t& bitposition, int32_t bits)
    {
        return ZigZagExt::UnZigZag(ReadPackedBits(buffer, bitposition, bits));
    }
};

} // namespace Corvid::Compression
