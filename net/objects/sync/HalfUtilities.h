#pragma once
// IEEE-754 binary16 conversion by lookup tables; the float-to-half direction truncates the mantissa.
#include <cstdint>

namespace Corvid::Compression
{

class HalfUtilities
{
public:
    static uint16_t Pack(float value);
    static float Unpack(uint16_t half);
    static uint16_t PackBits(uint32_t floatBits);
    static uint32_t UnpackBits(uint16_t half);
};

} // namespace Corvid::Compression
