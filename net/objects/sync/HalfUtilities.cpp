#include "net/objects/sync/HalfUtilities.h"

#include <array>
#include <bit>

namespace Corvid::Compression
{

namespace
{

struct HalfTables
{
    std::array<uint16_t, 512> base{};
    std::array<uint8_t, 512> shift{};
    std::array<uint32_t, 2048> mantissa{};
    std::array<uint32_t, 64> exponent{};
    std::array<uint16_t, 64> offset{};
};

// A subnormal half mantissa as normalised float bits.
constexpr uint32_t ConvertMantissa(uint32_t i)
{
    uint32_t m = i << 13;
    uint32_t e = 0;
    while ((m & 0x00800000u) == 0)
    {
        e -= 0x00800000u;
        m <<= 1;
    }
    m &= ~0x00800000u;
    e += 0x38800000u;
    return m | e;
}

constexpr HalfTables MakeTables()
{
    HalfTables t;
    for (int i = 0; i < 256; ++i)
    {
        const int e = i - 127;
        uint16_t base = 0;
        uint8_t shift = 0;
        if (e < -24)
        {
            base = 0x0000;
            shift = 24;
        }
        else if (e < -14)
        {
            base = static_cast<uint16_t>(0x0400 >> (-e - 14));
            shift = static_cast<uint8_t>(-e - 1);
        }
        else if (e <= 15)
        {
            base = static_cast<uint16_t>((e + 15) << 10);
            shift = 13;
        }
        else if (e < 128)
        {
            base = 0x7C00;
            shift = 24;
        }
        else
        {
            base = 0x7C00;
            shift = 13;
        }
        t.base[i] = base;
        t.base[i | 0x100] = static_cast<uint16_t>(base | 0x8000);
        t.shift[i] = shift;
        t.shift[i | 0x100] = shift;
    }

    t.mantissa[0] = 0;
    for (uint32_t i = 1; i < 1024; ++i)
        t.mantissa[i] = ConvertMantissa(i);
    for (uint32_t i = 1024; i < 2048; ++i)
        t.mantissa[i] = 0x38000000u + ((i - 1024) << 13);

    t.exponent[0] = 0;
    for (uint32_t i = 1; i < 31; ++i)
        t.exponent[i] = i << 23;
    t.exponent[31] = 0x47800000u;
    t.exponent[32] = 0x80000000u;
    for (uint32_t i = 33; i < 63; ++i)
        t.exponent[i] = 0x80000000u + ((i - 32) << 23);
    t.exponent[63] = 0xC7800000u;

    for (int i = 0; i < 64; ++i)
        t.offset[i] = 1024;
    t.offset[0] = 0;
    t.offset[32] = 0;
    return t;
}

constexpr HalfTables kTables = MakeTables();

} // namespace

uint16_t HalfUtilities::PackBits(uint32_t f)
{
    const uint32_t index = f >> 23;
    return static_cast<uint16_t>(kTables.base[index] + ((f & 0x7FFFFFu) >> kTables.shift[index]));
}

uint32_t HalfUtilities::UnpackBits(uint16_t h)
{
    return kTables.mantissa[kTables.offset[h >> 10] + (h & 0x3FFu)] + kTables.exponent[h >> 10];
}

uint16_t HalfUtilities::Pack(float value)
{
    return PackBits(std::bit_cast<uint32_t>(value));
}

float HalfUtilities::Unpack(uint16_t half)
{
    return std::bit_cast<float>(UnpackBits(half));
}

} // namespace Corvid::Compression
