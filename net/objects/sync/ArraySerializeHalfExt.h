#pragma once
// Floats as 16 binary16 bits.
#include "net/objects/sync/ArraySerializeExt.h"
#include "net/objects/sync/HalfUtilities.h"

namespace Corvid::Compression
{

class ArraySerializeHalfExt
{
public:
    static bool WriteHalf(std::span<uint8_t> buffer, float value, int32_t& bitposition)
    {
        return ArraySerializeExt::Write(buffer, HalfUtilities::Pack(value), bitposition, 16);
    }
    static bool AppendHalf(std::span<uint8_t> buffer, float value, int32_t& bitposition)
    {
        return ArraySerializeExt::Append(buffer, HalfUtilities::Pack(value), bitposition, 16);
    }
    static float ReadHalf(std::span<const uint8_t> buffer, int32_t& bitposition)
    {
        return HalfUtilities::Unpack(static_cast<uint16_t>(ArraySerializeExt::Read(buffer, bitposition, 16)));
    }
};

} // namespace Corvid::Compression
