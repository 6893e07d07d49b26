#pragma once
// The same 64 bits seen as any primitive; conversions move the bits unchanged.
#include <bit>
#include <cstdint>

namespace Corvid::Compression
{

struct ByteConverter
{
    uint64_t uint64 = 0;

    static uint32_t FloatBits(float f) { return std::bit_cast<uint32_t>(f); }
    static float BitsFloat(uint32_t bits) { return std::bit_cast<float>(bits); }
    static uint64_t DoubleBits(double d) { return std::bit_cast<uint64_t>(d); }
    static double BitsDouble(uint64_t bits) { return std::bit_cast<double>(bits); }
};

} // namespace Corvid::Compression
