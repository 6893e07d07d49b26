#pragma once
// Significant-bit and significant-byte counts used by the packed encodings.
#include <bit>
#include <cstdint>

namespace Corvid::Compression
{

class BitCounter
{
public:
    // 0 for 0, else floor(log2 v) + 1.
    static constexpr int32_t UsedBitCount(uint64_t v) { return static_cast<int32_t>(std::bit_width(v)); }
    static constexpr int32_t UsedBitCount(uint32_t v) { return static_cast<int32_t>(std::bit_width(v)); }
    static constexpr int32_t UsedBitCount(int32_t v) { return UsedBitCount(static_cast<uint32_t>(v)); }
    // 0 for 0, else the index (1 to 8) of the highest non-zero byte.
    static constexpr int32_t UsedByteCount(uint64_t v) { return (UsedBitCount(v) + 7) >> 3; }
    static constexpr int32_t CountTrueBits(uint64_t v) { return static_cast<int32_t>(std::popcount(v)); }
};

} // namespace Corvid::Compression
