#pragma once
// Packed bits (see ArrayPackBitsExt) in a register buffer.
#include "net/objects/sync/ArrayPackBitsExt.h"
#include "net/objects/sync/PrimitiveSerializeExt.h"

namespace Corvid::Compression
{

class PrimitivePackBitsExt
{
public:
    template <Register R>
    static R WritePackedBits(R buffer, uint64_t value, int32_t& bitposition, int32_t bits)
    {
        if (bits <= 0)
            return buffer;
        value &= ArraySerializeExt::Mask(bits);
        const int32_t count = BitCounter::UsedBitCount(value);
        PrimitiveSerializeExt::Inject(static_cast<uint64_t>(count), buffer, bitposition,
                                      ArrayPackBitsExt::PrefixBits(bits));
        PrimitiveSerializeExt::Inject(value, buffer, bitposition, count);
        return buffer;
    }
    template <Register R> static uint64_t ReadPackedBits(R buffer, int32_t& bitposition, int32_t bits)
    {
        if (bits <= 0)
            return 0;
        const int32_t count = static_cast<int32_t>(
            PrimitiveSerializeExt::Extract(buffer, bitposition, ArrayPackBitsExt::PrefixBits(bits)));
        const uint64_t value = PrimitiveSerializeExt::Extract(buffer, bitposition, count < 64 ? count : 64);
        if (count > 64)
            bitposition += count - 64;
        return value;
    }
    template <Register R>
    static R WriteSignedPackedBits(R buffer, int32_t value, int32_t& bitposition, int32_t bits)
    {
        return WritePackedBits(buffer, ZigZagExt::ZigZag(value), bitposition, bits);
    }
    template <Register R> static int32_t ReadSignedPackedBits(R buffer, int32_t& bitposition, int32_t bits)
    {
        return ZigZagExt::UnZigZag(static_cast<uint32_t>(ReadPackedBits(buffer, bitposition, bits)));
    }
    template <Register R>
    static R WriteSignedPackedBits64(R buffer, int64_t value, int32_t& bitposition, int32_t bits)
    {
        return WritePackedBits(buffer, ZigZagExt::ZigZag(value), bitposition, bits);
    }
    template <Register R> static int64_t ReadSignedPackedBits64(R buffer, int32_t& bitposition, int32_t bits)
    {
        return ZigZagExt::UnZigZag(ReadPackedBits(buffer, bitposition, bits));
    }
};

} // namespace Corvid::Compression
