#pragma once
// One unsigned 8, 16, 32 or 64-bit integer used as a bit buffer, least significant bit first.
// Bits that would land past the register's width are dropped.
#include "net/objects/sync/ArraySerializeExt.h"
#include "net/objects/sync/HalfUtilities.h"

#include <concepts>

namespace Corvid::Compression
{

template <class R>
concept Register = std::same_as<R, uint8_t> || std::same_as<R, uint16_t> || std::same_as<R, uint32_t> ||
    std::same_as<R, uint64_t>;

class PrimitiveSerializeExt
{
public:
    template <Register R> static R Write(R buffer, uint64_t value, int32_t& bitposition, int32_t bits)
    {
        Inject(value, buffer, bitposition, bits);
        return buffer;
    }
    template <Register R> static uint64_t Read(R buffer, int32_t& bitposition, int32_t bits)
    {
        return Extract(buffer, bitposition, bits);
    }

    template <Register R> static void Inject(uint64_t value, R& buffer, int32_t& bitposition, int32_t bits)
    {
        constexpr int32_t W = sizeof(R) * 8;
        const int32_t start = bitposition;
        bitposition += bits;
        if (bits <= 0 || start < 0 || start >= W)
            return;
        const int32_t n = bits < W - start ? bits : W - start;
        const uint64_t m = ArraySerializeExt::Mask(n) << start;
        buffer = static_cast<R>((static_cast<uint64_t>(buffer) & ~m) | ((value << start) & m));
    }
    template <Register R>
    static void InjectUnsigned(uint64_t value, R& buffer, int32_t& bitposition, int32_t bits)
    {
        Inject(value, buffer, bitposition, bits);
    }
    template <Register R>
    static void InjectSigned(int32_t value, R& buffer, int32_t& bitposition, int32_t bits)
    {
        Inject(ZigZagExt::ZigZag(value), buffer, bitposition, bits);
    }
    template <Register R>
    static void InjectSigned(int64_t value, R& buffer, int32_t& bitposition, int32_t bits)
    {
        Inject(ZigZagExt::ZigZag(value), buffer, bitposition, bits);
    }

    template <Register R> static uint64_t Extract(const R& buffer, int32_t& bitposition, int32_t bits)
    {
        constexpr int32_t W = sizeof(R) * 8;
        const int32_t start = bitposition;
        bitposition += bits;
        if (bits <= 0 || start < 0 || start >= W)
            return 0;
        return (static_cast<uint64_t>(buffer) >> start) & ArraySerializeExt::Mask(bits);
    }

    template <Register R> static R WriteSigned(R buffer, int32_t value, int32_t& bitposition, int32_t bits)
    {
        InjectSigned(value, buffer, bitposition, bits);
        return buffer;
    }
    template <Register R> static int32_t ReadSigned(R buffer, int32_t& bitposition, int32_t bits)
    {
        return ZigZagExt::UnZigZag(static_cast<uint32_t>(Extract(buffer, bitposition, bits)));
    }

    template <Register R> static R WritetBool(R buffer, bool value, int32_t& bitposition)
    {
        Inject(value ? 1u : 0u, buffer, bitposition, 1);
        return buffer;
    }
    template <Register R> static bool ReadtBool(R buffer, int32_t& bitposition)
    {
        return Extract(buffer, bitposition, 1) == 1;
    }
    template <Register R> static bool ReadBool(R buffer, int32_t& bitposition)
    {
        return ReadtBool(buffer, bitposition);
    }

    template <Register R> static float ReadFloat(R buffer, int32_t& bitposition)
    {
        return ExtractFloat(buffer, bitposition);
    }
    template <Register R> static float ExtractFloat(const R& buffer, int32_t& bitposition)
    {
        return std::bit_cast<float>(static_cast<uint32_t>(Extract(buffer, bitposition, 32)));
    }

    template <Register R> static void InjectAsHalfFloat(float value, R& buffer, int32_t& bitposition)
    {
        Inject(HalfUtilities::Pack(value), buffer, bitposition, 16);
    }
    template <Register R> static float ReadHalfFloat(R buffer, int32_t& bitposition)
    {
        return ExtractHalfFloat(buffer, bitposition);
    }
    template <Register R> static float ExtractHalfFloat(const R& buffer, int32_t& bitposition)
    {
        return HalfUtilities::Unpack(static_cast<uint16_t>(Extract(buffer, bitposition, 16)));
    }
};

} // namespace Corvid::Compression
