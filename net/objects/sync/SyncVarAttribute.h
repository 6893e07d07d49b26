#pragma once
// The field attribute of every replicated field of the game: one encoding per value type.
#include "net/objects/sync/ArraySerializeExt.h"
#include "net/objects/sync/SyncVarBaseAttribute.h"

#include <climits>
#include <cmath>
#include <span>

namespace Corvid::Network
{

struct SyncVarAttribute : SyncVarBaseAttribute
{
    static constexpr int32_t MAX_STR_LEN = 63;
    static constexpr int32_t STR_LEN_BITS = 6;

    // Floats, doubles and vectors as integers (rounded, halves to even) in packed bytes.
    bool WholeNumbers = false;

    // The value types this attribute encodes.
    template <class T>
    static constexpr bool Supports =
        std::is_same_v<T, bool> || std::is_same_v<T, uint8_t> || std::is_same_v<T, int8_t> ||
        std::is_same_v<T, uint16_t> || std::is_same_v<T, int16_t> || std::is_same_v<T, char16_t> ||
        std::is_same_v<T, uint32_t> || std::is_same_v<T, int32_t> || std::is_same_v<T, uint64_t> ||
        std::is_same_v<T, int64_t> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
        std::is_same_v<T, Engine::Vector2> || std::is_same_v<T, Engine::Vector3> ||
        std::is_same_v<T, Engine::Quaternion> || std::is_same_v<T, std::u16string>;

    template <class T> constexpr SyncVarAttribute Initialized(const PackObjectAttribute& owner) const
    {
        return SyncVarBaseAttribute::Initialized<T>(*this, owner);
    }

    // Worst-case bits of one value.
    template <class T> constexpr int32_t GetMaxBits() const
    {
        using Compression::ArrayPackBytesExt;
        if constexpr (std::is_same_v<T, bool>)
            return 1;
        else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> ||
                           std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t>)
            return ArrayPackBytesExt::MaxBits(bitCount);
        else if constexpr (std::is_same_v<T, float>)
            return WholeNumbers ? ArrayPackBytesExt::MaxBits(32) : 32;
        else if constexpr (std::is_same_v<T, double>)
            return WholeNumbers ? ArrayPackBytesExt::MaxBits(64) : 64;
        else if constexpr (std::is_same_v<T, Engine::Vector2>)
            return 2 * (WholeNumbers ? ArrayPackBytesExt::MaxBits(32) : 32);
        else if constexpr (std::is_same_v<T, Engine::Vector3>)
            return 3 * (WholeNumbers ? ArrayPackBytesExt::MaxBits(32) : 32);
        else if constexpr (std::is_same_v<T, Engine::Quaternion>)
            return 128;
        else if constexpr (std::is_same_v<T, std::u16string>)
            return STR_LEN_BITS + MAX_STR_LEN * UnitBits();
        else
            return bitCount;
    }

    // Writes the value when the send test passes and returns IsComplete; else writes nothing.
    template <class T>
    SerializationFlags Pack(const T& value, const T& previous, std::span<uint8_t> buffer,
                            int32_t& bitposition, int32_t frameId, SerializationFlags writeFlags) const
    {
        static_assert(Supports<T>);
        using Compression::ArrayPackBytesExt;
        using Compression::ArraySerializeExt;
        if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double> ||
                      std::is_same_v<T, Engine::Vector2> || std::is_same_v<T, Engine::Vector3>)
        {
            if (WholeNumbers)
            {
                // Whole-number fields change only when their rounded value does.
                if (!IsForced(frameId, Rounded(value), Rounded(previous), writeFlags))
                    return SerializationFlags::None;
                WriteRounded(value, buffer, bitposition);
                return SerializationFlags::IsComplete;
            }
        }
        if (!IsForced(frameId, value, previous, writeFlags))
            return SerializationFlags::None;

        if constexpr (std::is_same_v<T, bool>)
            ArraySerializeExt::WriteBool(buffer, value, bitposition);
        else if constexpr (std::is_same_v<T, int32_t>)
            ArrayPackBytesExt::WriteSignedPackedBytes(buffer, value, bitposition, bitCount);
        else if constexpr (std::is_same_v<T, int64_t>)
            ArrayPackBytesExt::WriteSignedPackedBytes64(buffer, value, bitposition, bitCount);
        else if constexpr (std::is_same_v<T, uint32_t> || std::is_same_v<T, uint64_t>)
            ArrayPackBytesExt::WritePackedBytes(buffer, value, bitposition, bitCount);
        else if constexpr (std::is_same_v<T, int8_t> || std::is_same_v<T, int16_t>)
            ArraySerializeExt::Write(buffer, Compression::ZigZagExt::ZigZag(value), bitposition, bitCount);
        else if constexpr (std::is_same_v<T, uint8_t> || std::is_same_v<T, uint16_t> ||
                           std::is_same_v<T, char16_t>)
            ArraySerializeExt::Write(buffer, static_cast<uint64_t>(value), bitposition, bitCount);
        else if constexpr (std::is_same_v<T, float>)
            ArraySerializeExt::WriteFloat(buffer, value, bitposition);
        else if constexpr (std::is_same_v<T, double>)
            ArraySerializeExt::Write(buffer, std::bit_cast<uint64_t>(value), bitposition, 64);
        else if constexpr (std::is_same_v<T, Engine::Vector2>)
        {
            ArraySerializeExt::WriteFloat(buffer, value.x, bitposition);
            ArraySerializeExt::WriteFloat(buffer, value.y, bitposition);
        }
        else if constexpr (std::is_same_v<T, Engine::Vector3>)
        {
            ArraySerializeExt::WriteFloat(buffer, value.x, bitposition);
            ArraySerializeExt::WriteFloat(buffer, value.y, bitposition);
            ArraySerializeExt::WriteFloat(buffer, value.z, bitposition);
        }
        else if constexpr (std::is_same_v<T, Engine::Quaternion>)
        {
            ArraySerializeExt::WriteFloat(buffer, value.x, bitposition);
            ArraySerializeExt::WriteFloat(buffer, value.y, bitposition);
            ArraySerializeExt::WriteFloat(buffer, value.z, bitposition);
            ArraySerializeExt::WriteFloat(buffer, value.w, bitposition);
        }
        else if constexpr (std::is_same_v<T, std::u16string>)
        {
            const int32_t length = value.size() < size_t(MAX_STR_LEN) ? int32_t(value.size()) : MAX_STR_LEN;
            ArraySerializeExt::Write(buffer, static_cast<uint64_t>(length), bitposition, STR_LEN_BITS);
            for (int32_t i = 0; i < length; ++i)
                ArraySerializeExt::Write(buffer, value[size_t(i)], bitposition, UnitBits());
        }
        return SerializationFlags::IsComplete;
    }

    // Reads what Pack wrote; always IsComplete.
    template <class T>
    SerializationFlags Unpack(T& value, std::span<const uint8_t> buffer, int32_t& bitposition,
                              int32_t frameId, SerializationFlags writeFlags) const
    {
        static_assert(Supports<T>);
        (void)frameId;
        (void)writeFlags;
        using Compression::ArrayPackBytesExt;
        using Compression::ArraySerializeExt;
        using Compression::ZigZagExt;
        if constexpr (std::is_same_v<T, bool>)
            value = ArraySerializeExt::ReadBool(buffer, bitposition);
        else if constexpr (std::is_same_v<T, int32_t>)
            value = ArrayPackBytesExt::ReadSignedPackedBytes(buffer, bitposition, bitCount);
        else if constexpr (std::is_same_v<T, int64_t>)
            value = ArrayPackBytesExt::ReadSignedPackedBytes64(buffer, bitposition, bitCount);
        else if constexpr (std::is_same_v<T, uint32_t>)
            value = static_cast<uint32_t>(ArrayPackBytesExt::ReadPackedBytes(buffer, bitposition, bitCount));
        else if constexpr (std::is_same_v<T, uint64_t>)
            value = ArrayPackBytesExt::ReadPackedBytes(buffer, bitposition, bitCount);
        else if constexpr (std::is_same_v<T, int8_t>)
            value = ZigZagExt::UnZigZag(
                static_cast<uint8_t>(ArraySerializeExt::Read(buffer, bitposition, bitCount)));
        else if constexpr (std::is_same_v<T, int16_t>)
            value = ZigZagExt::UnZigZag(
                static_cast<uint16_t>(ArraySerializeExt::Read(buffer, bitposition, bitCount)));
        else if constexpr (std::is_same_v<T, uint8_t> || std::is_same_v<T, uint16_t> ||
                           std::is_same_v<T, char16_t>)
            value = static_cast<T>(ArraySerializeExt::Read(buffer, bitposition, bitCount));
        else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double> ||
                           std::is_same_v<T, Engine::Vector2> || std::is_same_v<T, Engine::Vector3>)
        {
            if (WholeNumbers)
                ReadRounded(value, buffer, bitposition);
            else if constexpr (std::is_same_v<T, float>)
                value = ArraySerializeExt::ReadFloat(buffer, bitposition);
            else if constexpr (std::is_same_v<T, double>)
                value = std::bit_cast<double>(ArraySerializeExt::Read(buffer, bitposition, 64));
            else if constexpr (std::is_same_v<T, Engine::Vector2>)
            {
                value.x = ArraySerializeExt::ReadFloat(buffer, bitposition);
                value.y = ArraySerializeExt::ReadFloat(buffer, bitposition);
            }
            else
            {
                value.x = ArraySerializeExt::ReadFloat(buffer, bitposition);
                value.y = ArraySerializeExt::ReadFloat(buffer, bitposition);
                value.z = ArraySerializeExt::ReadFloat(buffer, bitposition);
            }
        }
        else if constexpr (std::is_same_v<T, Engine::Quaternion>)
        {
            const float x = ArraySerializeExt::ReadFloat(buffer, bitposition);
            const float y = ArraySerializeExt::ReadFloat(buffer, bitposition);
            const float z = ArraySerializeExt::ReadFloat(buffer, bitposition);
            const float w = ArraySerializeExt::ReadFloat(buffer, bitposition);
            value = Engine::Quaternion(x, y, z, w);
        }
        else if constexpr (std::is_same_v<T, std::u16string>)
        {
            // At most 63 units: the length field cannot say more.
            const auto length =
                static_cast<size_t>(ArraySerializeExt::Read(buffer, bitposition, STR_LEN_BITS));
            value.resize(length);
            for (size_t i = 0; i < length; ++i)
                value[i] = static_cast<char16_t>(ArraySerializeExt::Read(buffer, bitposition, UnitBits()));
        }
        return SerializationFlags::IsComplete;
    }

private:
    // Units of text take their bitCount; without one (the type has no natural width) a whole UTF-16 unit.
    constexpr int32_t UnitBits() const { return bitCount > 0 && bitCount <= 16 ? bitCount : 16; }

    // Nearest whole number, halves to even, held to the integer range of the encoding.
    static int32_t RoundToInt32(double v)
    {
        if (std::isnan(v))
            return 0;
        const double r = std::nearbyint(v);
        if (r >= 2147483647.0)
            return INT32_MAX;
        if (r <= -2147483648.0)
            return INT32_MIN;
        return static_cast<int32_t>(r);
    }
    static int64_t RoundToInt64(double v)
    {
        if (std::isnan(v))
            return 0;
        const double r = std::nearbyint(v);
        if (r >= 9223372036854775807.0)
            return INT64_MAX;
        if (r <= -9223372036854775808.0)
            return INT64_MIN;
        return static_cast<int64_t>(r);
    }

    struct Rounded2
    {
        int32_t x, y;
        bool operator==(const Rounded2&) const = default;
    };
    struct Rounded3
    {
        int32_t x, y, z;
        bool operator==(const Rounded3&) const = default;
    };
    static int32_t Rounded(float v) { return RoundToInt32(v); }
    static int64_t Rounded(double v) { return RoundToInt64(v); }
    static Rounded2 Rounded(const Engine::Vector2& v) { return {RoundToInt32(v.x), RoundToInt32(v.y)}; }
    static Rounded3 Rounded(const Engine::Vector3& v)
    {
        return {RoundToInt32(v.x), RoundToInt32(v.y), RoundToInt32(v.z)};
    }

    template <class T>
    static void WriteRounded(const T& value, std::span<uint8_t> buffer, int32_t& bitposition)
    {
        using Compression::ArrayPackBytesExt;
        const auto r = Rounded(value);
        if constexpr (std::is_same_v<T, double>)
            ArrayPackBytesExt::WriteSignedPackedBytes64(buffer, r, bitposition, 64);
        else if constexpr (std::is_same_v<T, float>)
            ArrayPackBytesExt::WriteSignedPackedBytes(buffer, r, bitposition, 32);
        else if constexpr (std::is_same_v<T, Engine::Vector2>)
        {
            ArrayPackBytesExt::WriteSignedPackedBytes(buffer, r.x, bitposition, 32);
            ArrayPackBytesExt::WriteSignedPackedBytes(buffer, r.y, bitposition, 32);
        }
        else
        {
            ArrayPackBytesExt::WriteSignedPackedBytes(buffer, r.x, bitposition, 32);
            ArrayPackBytesExt::WriteSignedPackedBytes(buffer, r.y, bitposition, 32);
            ArrayPackBytesExt::WriteSignedPackedBytes(buffer, r.z, bitposition, 32);
        }
    }
    template <class T>
    static void ReadRounded(T& value, std::span<const uint8_t> buffer, int32_t& bitposition)
    {
        using Compression::ArrayPackBytesExt;
        auto read = [&]
        { return static_cast<float>(ArrayPackBytesExt::ReadSignedPackedBytes(buffer, bitposition, 32)); };
        if constexpr (std::is_same_v<T, double>)
            value = static_cast<double>(ArrayPackBytesExt::ReadSignedPackedBytes64(buffer, bitposition, 64));
        else if constexpr (std::is_same_v<T, float>)
            value = read();
        else if constexpr (std::is_same_v<T, Engine::Vector2>)
        {
            value.x = read();
            value.y = read();
        }
        else
        {
            value.x = read();
            value.y = read();
            value.z = read();
        }
    }
};

} // namespace Corvid::Network
