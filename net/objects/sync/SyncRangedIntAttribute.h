#pragma once
// An int field held to a range and sent as its offset from the range's low end, optionally with
// indicator bits for zero (and for the ends of the range).
#include "net/objects/sync/ArrayPackBytesExt.h"
#include "net/objects/sync/ArraySerializeExt.h"
#include "net/objects/sync/SyncVarBaseAttribute.h"

#include <span>

namespace Corvid::Network
{

struct SyncRangedIntAttribute : SyncVarBaseAttribute
{
    int32_t min = 0;
    int32_t max = 0;
    int32_t smallest = 0;
    int32_t biggest = 0;
    IndicatorBits indicatorBits = IndicatorBits::None;

    constexpr SyncRangedIntAttribute(int32_t min, int32_t max,
                                     IndicatorBits indicatorBits = IndicatorBits::None,
                                     KeyRate keyRate = KeyRate::UseDefault)
        : min(min), max(max), smallest(min < max ? min : max), biggest(min < max ? max : min),
          indicatorBits(indicatorBits)
    {
        this->keyRate = keyRate;
        const int64_t range = int64_t{biggest} - int64_t{smallest};
        int32_t n = 0;
        while ((range >> n) != 0)
            ++n;
        bitCount = n;
    }

    template <class T> static constexpr bool Supports = std::is_same_v<T, int32_t>;

    template <class T> constexpr SyncRangedIntAttribute Initialized(const PackObjectAttribute& owner) const
    {
        return SyncVarBaseAttribute::Initialized<T>(*this, owner);
    }
    constexpr int32_t IndicatorWidth() const
    {
        return indicatorBits == IndicatorBits::IsZeroMidMinMax ? 2
               : indicatorBits == IndicatorBits::IsZero        ? 1
                                                               : 0;
    }
    constexpr bool UsesPackedBytes() const { return bitCount >= 16; }
    // The stored value's worst case (the byte-count prefix included) plus the indicator bits.
    template <class T> constexpr int32_t GetMaxBits() const
    {
        return IndicatorWidth() +
               (UsesPackedBytes() ? Compression::ArrayPackBytesExt::MaxBits(bitCount) : bitCount);
    }

    constexpr int32_t Clamp(int32_t v) const { return v < smallest ? smallest : v > biggest ? biggest : v; }

    template <class T>
    SerializationFlags Pack(const int32_t& value, const int32_t& previous, std::span<uint8_t> buffer,
                            int32_t& bitposition, int32_t frameId, SerializationFlags writeFlags) const
    {
        using Compression::ArraySerializeExt;
        const int32_t v = Clamp(value);
        if (!IsForced(frameId, v, Clamp(previous), writeFlags))
            return SerializationFlags::None;
        if (indicatorBits == IndicatorBits::IsZero)
        {
            ArraySerializeExt::WriteBool(buffer, v != 0, bitposition);
            if (v == 0)
                return SerializationFlags::IsComplete;
        }
        else if (indicatorBits == IndicatorBits::IsZeroMidMinMax)
        {
            const uint32_t code = v == 0 ? 0u : v == smallest ? 1u : v == biggest ? 2u : 3u;
            ArraySerializeExt::Write(buffer, code, bitposition, 2);
            if (code != 3)
                return SerializationFlags::IsComplete;
        }
        const auto stored = static_cast<uint64_t>(int64_t{v} - int64_t{smallest});
        if (UsesPackedBytes())
            Compression::ArrayPackBytesExt::WritePackedBytes(buffer, stored, bitposition, bitCount);
        else
            ArraySerializeExt::Write(buffer, stored, bitposition, bitCount);
        return SerializationFlags::IsComplete;
    }

    template <class T>
    SerializationFlags Unpack(int32_t& value, std::span<const uint8_t> buffer, int32_t& bitposition,
                              int32_t frameId, SerializationFlags writeFlags) const
    {
        (void)frameId;
        (void)writeFlags;
        using Compression::ArraySerializeExt;
        if (indicatorBits == IndicatorBits::IsZero && !ArraySerializeExt::ReadBool(buffer, bitposition))
        {
            value = 0;
            return SerializationFlags::IsComplete;
        }
        if (indicatorBits == IndicatorBits::IsZeroMidMinMax)
        {
            const auto code = ArraySerializeExt::Read(buffer, bitposition, 2);
            if (code != 3)
            {
                value = code == 0 ? 0 : code == 1 ? smallest : biggest;
                return SerializationFlags::IsComplete;
            }
        }
        const uint64_t stored =
            UsesPackedBytes() ? Compression::ArrayPackBytesExt::ReadPackedBytes(buffer, bitposition, bitCount)
                              : ArraySerializeExt::Read(buffer, bitposition, bitCount);
        // Out-of-range input is held to the range.
        const int64_t v = int64_t{smallest} + static_cast<int64_t>(stored & 0xFFFFFFFFull);
        value = Clamp(v > biggest ? biggest : static_cast<int32_t>(v));
        return SerializationFlags::IsComplete;
    }
};

} // namespace Corvid::Network
