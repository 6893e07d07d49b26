#pragma once
// A float field sent as a binary16 value, optionally with a one-bit zero indicator.
#include "net/objects/sync/ArraySerializeExt.h"
#include "net/objects/sync/HalfUtilities.h"
#include "net/objects/sync/SyncVarBaseAttribute.h"

#include <span>

namespace Corvid::Network
{

struct SyncHalfFloatAttribute : SyncVarBaseAttribute
{
    IndicatorBit indicatorBit = IndicatorBit::None;

    constexpr SyncHalfFloatAttribute() = default;
    constexpr SyncHalfFloatAttribute(IndicatorBit indicatorBit, KeyRate keyRate) : indicatorBit(indicatorBit)
    {
        this->keyRate = keyRate;
    }

    template <class T> static constexpr bool Supports = std::is_same_v<T, float>;

    template <class T> constexpr SyncHalfFloatAttribute Initialized(const PackObjectAttribute& owner) const
    {
        return SyncVarBaseAttribute::Initialized<T>(*this, owner);
    }
    template <class T> constexpr int32_t GetMaxBits() const
    {
        return indicatorBit == IndicatorBit::IsZero ? 17 : 16;
    }

    // A change that does not change the half value is no change.
    template <class T>
    SerializationFlags Pack(const float& value, const float& previous, std::span<uint8_t> buffer,
                            int32_t& bitposition, int32_t frameId, SerializationFlags writeFlags) const
    {
        using Compression::ArraySerializeExt;
        const uint16_t half = Compression::HalfUtilities::Pack(value);
        const uint16_t previousHalf = Compression::HalfUtilities::Pack(previous);
        const bool send = syncAs == SyncAs::Trigger ? !ValuesEqual(value, 0.0f)
                                                    : IsForced(frameId, writeFlags) || half != previousHalf;
        if (!send)
            return SerializationFlags::None;
        if (indicatorBit == IndicatorBit::IsZero)
        {
            const bool zero = value == 0.0f;
            ArraySerializeExt::WriteBool(buffer, !zero, bitposition);
            if (zero)
                return SerializationFlags::IsComplete;
        }
        ArraySerializeExt::Write(buffer, half, bitposition, 16);
        return SerializationFlags::IsComplete;
    }

    // A zero indicator reads as a complete 0, so that the zero reaches the live field.
    template <class T>
    SerializationFlags Unpack(float& value, std::span<const uint8_t> buffer, int32_t& bitposition,
                              int32_t frameId, SerializationFlags writeFlags) const
    {
        (void)frameId;
        (void)writeFlags;
        using Compression::ArraySerializeExt;
        if (indicatorBit == IndicatorBit::IsZero && !ArraySerializeExt::ReadBool(buffer, bitposition))
        {
            value = 0.0f;
            return SerializationFlags::IsComplete;
        }
        value = Compression::HalfUtilities::Unpack(
            static_cast<uint16_t>(ArraySerializeExt::Read(buffer, bitposition, 16)));
        return SerializationFlags::IsComplete;
    }
};

} // namespace Corvid::Network
