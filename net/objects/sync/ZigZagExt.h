#pragma once
// Zig-zag mapping of signed integers onto unsigned ones: 0, -1, 1, -2 ... become 0, 1, 2, 3 ...
#include <cstdint>

namespace Corvid::Compression
{

class ZigZagExt
{
public:
    static constexpr uint8_t ZigZag(int8_t v)
    {
        return static_cast<uint8_t>((static_cast<uint8_t>(v) << 1) ^ (v >> 7));
    }
    static constexpr uint16_t ZigZag(int16_t v)
    {
        return static_cast<uint16_t>((static_cast<uint16_t>(v) << 1) ^ (v >> 15));
    }
    static constexpr uint32_t ZigZag(int32_t v)
    {
        return (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31);
    }
    static constexpr uint64_t ZigZag(int64_t v)
    {
        return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
    }

    static constexpr int8_t UnZigZag(uint8_t z) { return static_cast<int8_t>((z >> 1) ^ -(z & 1)); }
    static constexpr int16_t UnZigZag(uint16_t z) { return static_cast<int16_t>((z >> 1) ^ -(z & 1)); }
    static constexpr int32_t UnZigZag(uint32_t z) { return static_cast<int32_t>((z >> 1) ^ (0u - (z & 1u))); }
    static constexpr int64_t UnZigZag(uint64_t z)
    {
        return static_cast<int64_t>((z >> 1) ^ (uint64_t{0} - (z & 1u)));
    }
};

} // namespace Corvid::Compression
