#pragma once
// A bit set of up to 128 bits in two words; bits at or beyond the count always read as clear.
#include <bit>
#include <cassert>
#include <cstdint>

namespace Corvid::Compression
{

class FastBitMask128
{
public:
    constexpr FastBitMask128() = default;
    explicit constexpr FastBitMask128(int32_t bitCount) { SetBitCount(bitCount); }

    constexpr void SetBitCount(int32_t bitCount)
    {
        assert(bitCount >= 0 && bitCount <= 128);
        this->bitCount = bitCount;
        seg1BitCount = bitCount < 64 ? bitCount : 64;
        seg2BitCount = bitCount > 64 ? bitCount - 64 : 0;
        alltrue1 = seg1BitCount >= 64 ? ~uint64_t{0} : ((uint64_t{1} << seg1BitCount) - 1);
        alltrue2 = seg2BitCount >= 64 ? ~uint64_t{0} : ((uint64_t{1} << seg2BitCount) - 1);
        seg1 &= alltrue1;
        seg2 &= alltrue2;
    }

    constexpr int32_t BitCount() const { return bitCount; }
    constexpr uint64_t Seg1() const { return seg1; }
    constexpr uint64_t Seg2() const { return seg2; }
    constexpr uint64_t AllTrue1() const { return alltrue1; }
    constexpr uint64_t AllTrue2() const { return alltrue2; }

    constexpr bool Get(int32_t i) const
    {
        assert(i >= 0 && i < 128);
        return i < 64 ? ((seg1 >> i) & 1u) != 0 : ((seg2 >> (i - 64)) & 1u) != 0;
    }
    constexpr bool operator[](int32_t i) const { return Get(i); }
    // Bits at or beyond the count are ignored.
    constexpr void Set(int32_t i, bool value)
    {
        assert(i >= 0 && i < 128);
        if (i < 64)
            seg1 = value ? (seg1 | (uint64_t{1} << i)) & alltrue1 : seg1 & ~(uint64_t{1} << i);
        else
            seg2 = value ? (seg2 | (uint64_t{1} << (i - 64))) & alltrue2 : seg2 & ~(uint64_t{1} << (i - 64));
    }

    constexpr void OR(const FastBitMask128& o)
    {
        seg1 |= o.seg1 & alltrue1;
        seg2 |= o.seg2 & alltrue2;
    }
    constexpr void AND(const FastBitMask128& o)
    {
        seg1 &= o.seg1;
        seg2 &= o.seg2;
    }
    constexpr void XOR(const FastBitMask128& o)
    {
        seg1 = (seg1 ^ o.seg1) & alltrue1;
        seg2 = (seg2 ^ o.seg2) & alltrue2;
    }
    friend constexpr FastBitMask128 operator|(FastBitMask128 a, const FastBitMask128& b)
    {
        a.OR(b);
        return a;
    }
    friend constexpr FastBitMask128 operator&(FastBitMask128 a, const FastBitMask128& b)
    {
        a.AND(b);
        return a;
    }
    friend constexpr FastBitMask128 operator^(FastBitMask128 a, const FastBitMask128& b)
    {
        a.XOR(b);
        return a;
    }
    constexpr FastBitMask128 operator!() const
    {
        FastBitMask128 r = *this;
        r.seg1 = alltrue1 & ~seg1;
        r.seg2 = alltrue2 & ~seg2;
        return r;
    }

    constexpr bool AllAreTrue() const { return bitCount == 0 || (seg1 == alltrue1 && seg2 == alltrue2); }
    constexpr bool AllAreFalse() const { return seg1 == 0 && seg2 == 0; }
    constexpr int32_t CountTrue() const { return std::popcount(seg1) + std::popcount(seg2); }
    constexpr int32_t CountFalse() const { return bitCount - CountTrue(); }

    // Clears the `count` bits just before `start`, wrapping around the bit count.
    constexpr void ClearBitsBefore(int32_t start, int32_t count)
    {
        if (bitCount == 0)
            return;
        for (int32_t i = 1; i <= count; ++i)
            Set(Wrap(start - i), false);
    }
    // 1 + the largest i in 0..count whose bit (start + i) modulo the bit count is set; 0 when none is.
    constexpr int32_t CountValidRange(int32_t start, int32_t count) const
    {
        if (bitCount == 0)
            return 0;
        for (int32_t i = count; i >= 0; --i)
            if (Get(Wrap(start + i)))
                return i + 1;
        return 0;
    }

    constexpr void Copy(const FastBitMask128& o) { *this = o; }
    constexpr bool Compare(const FastBitMask128& o) const
    {
        return bitCount == o.bitCount && seg1 == o.seg1 && seg2 == o.seg2;
    }
    friend constexpr bool operator==(const FastBitMask128& a, const FastBitMask128& b)
    {
        return a.Compare(b);
    }
    constexpr void SetAllTrue()
    {
        seg1 = alltrue1;
        seg2 = alltrue2;
    }
    constexpr void SetAllFalse()
    {
        seg1 = 0;
        seg2 = 0;
    }

private:
    constexpr int32_t Wrap(int32_t i) const
    {
        i %= bitCount;
        return i < 0 ? i + bitCount : i;
    }

    uint64_t seg1 = 0;
    uint64_t seg2 = 0;
    int32_t bitCount = 0;
    int32_t seg1BitCount = 0;
    int32_t seg2BitCount = 0;
    uint64_t alltrue1 = 0;
    uint64_t alltrue2 = 0;
};

} // namespace Corvid::Compression
