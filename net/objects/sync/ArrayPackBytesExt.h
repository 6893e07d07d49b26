#pragma once
// Packed bytes: a prefix with the number of significant bytes, then those bytes. The prefix width
// is UsedBitCount((bits + 7) / 8) of the value type's width: 1 for 8 bits, 2 for 16, 3 for 32, 4 for 64.
#include "net/objects/sync/ArraySerializeExt.h"
#include "net/objects/sync/BitCounter.h"

namespace Corvid::Compression
{

// Prefix width by value type.
enum class PackedBytesSize : int32_t
{
    UInt8 = 1,
    UInt16 = 2,
    UInt32 = 3,
    UInt64 = 4,
};

class ArrayPackBytesExt
{
public:
    static constexpr int32_t PrefixBits(int32_t bits)
    {
        return BitCounter::UsedBitCount(static_cast<uint32_t>((bits + 7) / 8));
    }

    // Worst case of one value: the prefix and every byte of the type.
    static constexpr int32_t MaxBits(int32_t bits)
    {
        return bits <= 0 ? 0 : PrefixBits(bits) + ((bits + 7) / 8) * 8;
    }

    static bool WritePackedBytes(std::span<uint8_t> buffer, uint64_t value, int32_t& bitposition,
                                 int32_t bits)
    {
        if (bits <= 0)
            return true;
        value &= ArraySerializeExt::Mask(bits);
        const int32_t count = BitCounter::UsedByteCount(value);
        const bool a =
            ArraySerializeExt::Write(buffer, static_cast<uint64_t>(count), bitposition, PrefixBits(bits));
        const bool b = ArraySerializeExt::Write(buffer, value, bitposition, count * 8);
        return a && b;
    }

    // A prefix naming more bytes than a 64-bit value holds (malformed input) reads the low 64 bits
    // and still moves past all the bytes it names.
    static uint64_t ReadPackedBytes(std::span<const uint8_t> buffer, int32_t& bitposition, int32_t bits)
    {
        if (bits <= 0)
            return 0;
        const int32_t count =
            static_cast<int32_t>(ArraySerializeExt::Read(buffer, bitposition, PrefixBits(bits)));
        if (count == 0)
            return 0;
        const int32_t width = count * 8;
        const uint64_t value = ArraySerializeExt::Read(buffer, bitposition, width < 64 ? width : 64);
        if (width > 64)
            bitposition += width - 64;
        return value;
    }

    static bool WriteSignedPackedBytes(std::span<uint8_t> buffer, int32_t value, int32_t& bitposition,
                                       int32_t bits)
    {
        return WritePackedBytes(buffer, ZigZagExt::ZigZag(value), bitposition, bits);
    }
    static int32_t ReadSignedPackedBytes(std::span<const uint8_t> buffer, int32_t& bitposition, int32_t bits)
    {
        return ZigZagExt::UnZigZag(static_cast<uint32_t>(ReadPackedBytes(buffer, bitposition, bits)));
    }
    static bool WriteSignedPackedBytes64(std::span<uint8_t> buffer, int64_t value, int32_t& bitposition,
                                         int32_t bits)
    {
        return WritePackedBytes(buffer, ZigZagExt::ZigZag(value), bitposition, bits);
    }
    static int64_t ReadSignedPackedBytes64(std::span<const uint8_t> buffer, int32_t& bitposition,
                                           int32_t bits)
    {
        return ZigZagExt::UnZigZag(ReadPackedBytes(buffer, bitposition, bits));
    }
};

} // namespace Corvid::Compression
