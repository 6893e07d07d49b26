#pragma once
// Packed bytes (see ArrayPackBytesExt) in a register buffer.
#include "net/objects/sync/ArrayPackBytesExt.h"
#include "net/objects/sync/PrimitiveSerializeExt.h"

namespace Corvid::Compression
{

class PrimitivePackBytesExt
{
public:
    template <Register R>
    static void InjectPackedBytes(uint64_t value, R& buffer, int32_t& bitposition, int32_t bits)
    {
        if (bits <= 0)
            return;
        value &= ArraySerializeExt::Mask(bits);
        const int32_t count = BitCounter::UsedByteCount(value);
        PrimitiveSerializeExt::Inject(static_cast<uint64_t>(count), buffer, bitposition,
                                      ArrayPackBytesExt::PrefixBits(bits));
        PrimitiveSerializeExt::Inject(value, buffer, bitposition, count * 8);
    }
    template <Register R>
    static R WritePackedBytes(R buffer, uint64_t value, int32_t& bitposition, int32_t bits)
    {
        InjectPackedBytes(value, buffer, bitposition, bits);
        return buffer;
    }
    template <Register R> static uint64_t ReadPackedBytes(R buffer, int32_t& bitposition, int32_t bits)
    {
        if (bits <= 0)
            return 0;
        const int32_t count = static_cast<int32_t>(
            PrimitiveSerializeExt::Extract(buffer, bitposition, ArrayPackBytesExt::PrefixBits(bits)));
        const int32_t width = count * 8;
        const uint64_t value = PrimitiveSerializeExt::Extract(buffer, bitposition, width < 64 ? width : 64);
        if (width > 64)
            bitposition += width - 64;
        return value;
    }
    template <Register R>
    static R WriteSignedPackedBytes(R buffer, int32_t value, int32_t& bitposition, int32_t bits)
    {
        return WritePackedBytes(buffer, ZigZagExt::ZigZag(value), bitposition, bits);
    }
    template <Register R> static int32_t ReadSignedPackedBytes(R buffer, int32_t& bitposition, int32_t bits)
    {
        return ZigZagExt::UnZigZag(static_cast<uint32_t>(ReadPackedBytes(buffer, bitposition, bits)));
    }
    template <Register R>
    static R WriteSignedPackedBytes64(R buffer, int64_t value, int32_t& bitposition, int32_t bits)
    {
        return WritePackedBytes(buffer, ZigZagExt::ZigZag(value), bitposition, bits);
    }
    template <Register R> static int64_t ReadSignedPackedBytes64(R buffer, int32_t& bitposition, int32_t bits)
    {
        return ZigZagExt::UnZigZag(ReadPackedBytes(buffer, bitposition, bits));
    }
};

} // namespace Corvid::Compression
