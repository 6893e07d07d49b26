#pragma once
// Byte-order reversal of fixed-width integers.
#include <bit>
#include <cstdint>

namespace FrameWork::IO
{

class ByteEndian
{
public:
    static int16_t SwapInt16(int16_t v) { return static_cast<int16_t>(SwapUInt16(static_cast<uint16_t>(v))); }
    static uint16_t SwapUInt16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }
    static int32_t SwapInt32(int32_t v) { return static_cast<int32_t>(SwapUInt32(static_cast<uint32_t>(v))); }
    static uint32_t SwapUInt32(uint32_t v)
    {
        return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
    }
    static int64_t SwapInt64(int64_t v) { return static_cast<int64_t>(SwapUInt64(static_cast<uint64_t>(v))); }
    static uint64_t SwapUInt64(uint64_t v)
    {
        return (static_cast<uint64_t>(SwapUInt32(static_cast<uint32_t>(v))) << 32) |
               SwapUInt32(static_cast<uint32_t>(v >> 32));
    }
};

} // namespace FrameWork::IO
