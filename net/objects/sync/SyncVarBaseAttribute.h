#pragma once
// The settings every replicated field carries, and the test that decides whether a field is written
// in a frame.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "net/objects/sync/ArrayPackBytesExt.h"
#include "net/objects/sync/PackObjectAttribute.h"
#include "net/objects/sync/SerializationFlags.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

namespace Corvid::Network
{

enum class SetValueTiming : int32_t
{
    Never = 0,
    AfterCallback = 1,
    BeforeCallback = 2,
};

enum class IndicatorBit : int32_t
{
    None = 0,
    IsZero = 1,
};

enum class IndicatorBits : int32_t
{
    None = 0,
    IsZero = 1,
    IsZeroMidMinMax = 2,
};

struct SyncVarBaseAttribute
{
    SyncAs syncAs = SyncAs::Auto;
    KeyRate keyRate = KeyRate::UseDefault;
    // Method names; unset in this system.
    const char* applyCallback = nullptr;
    const char* snapshotCallback = nullptr;
    SetValueTiming setValueTiming = SetValueTiming::AfterCallback;
    bool interpolate = false;
    // -1 until Initialize gives it the type's default.
    int32_t bitCount = -1;

    // Bits of one value (per component for vectors); 0 for types without a natural width.
    template <class T> static constexpr int32_t GetDefaultBitCount()
    {
        if constexpr (std::is_same_v<T, bool>)
            return 1;
        else if constexpr (std::is_same_v<T, uint8_t> || std::is_same_v<T, int8_t>)
            return 8;
        else if constexpr (std::is_same_v<T, uint16_t> || std::is_same_v<T, int16_t> ||
                           std::is_same_v<T, char16_t>)
            return 16;
        else if constexpr (std::is_same_v<T, uint32_t> || std::is_same_v<T, int32_t> ||
                           std::is_same_v<T, float>)
            return 32;
        else if constexpr (std::is_same_v<T, uint64_t> || std::is_same_v<T, int64_t> ||
                           std::is_same_v<T, double>)
            return 64;
        else if constexpr (std::is_same_v<T, Engine::Vector2> || std::is_same_v<T, Engine::Vector3>)
            return 32;
        else
            return 0;
    }

    // The field's settings completed from its class: the class's key rate for UseDefault, the
    // class's SyncAs for Auto (State when that is Auto too), the type's width for an unset bitCount.
    template <class T, class Self>
    static constexpr Self Initialized(Self self, const PackObjectAttribute& owner)
    {
        if (self.keyRate == KeyRate::UseDefault)
            self.keyRate = static_cast<KeyRate>(owner.defaultKeyRate);
        if (self.syncAs == SyncAs::Auto)
            self.syncAs = owner.syncAs == SyncAs::Auto ? SyncAs::State : owner.syncAs;
        if (self.bitCount < 0)
            self.bitCount = GetDefaultBitCount<T>();
        return self;
    }

    constexpr bool IsKeyframe(int32_t frameId) const
    {
        if (keyRate == KeyRate::Never)
            return false;
        if (keyRate == KeyRate::Every)
            return true;
        return frameId % static_cast<int32_t>(keyRate) == 0;
    }

    // Written whatever the value: forced, every frame, a new connection for a never-keyed field, or a
    // keyframe.
    constexpr bool IsForced(int32_t frameId, SerializationFlags writeFlags) const
    {
        return HasFlag(writeFlags, SerializationFlags::Force) || keyRate == KeyRate::Every ||
               (HasFlag(writeFlags, SerializationFlags::NewConnection) && keyRate == KeyRate::Never) ||
               IsKeyframe(frameId);
    }

    // A Trigger is written exactly when it differs from its type's default; any other field when
    // forced or changed.
    template <class T>
    bool IsForced(int32_t frameId, const T& value, const T& previous, SerializationFlags writeFlags) const
    {
        if (syncAs == SyncAs::Trigger)
            return !ValuesEqual(value, DefaultValue<T>());
        return IsForced(frameId, writeFlags) || !ValuesEqual(value, previous);
    }

    // Exact comparison with each type's own equality: -0 equals 0, NaN equals NaN.
    static bool ValuesEqual(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
    static bool ValuesEqual(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
    static bool ValuesEqual(const Engine::Vector2& a, const Engine::Vector2& b)
    {
        return ValuesEqual(a.x, b.x) && ValuesEqual(a.y, b.y);
    }
    static bool ValuesEqual(const Engine::Vector3& a, const Engine::Vector3& b)
    {
        return ValuesEqual(a.x, b.x) && ValuesEqual(a.y, b.y) && ValuesEqual(a.z, b.z);
    }
    static bool ValuesEqual(const Engine::Quaternion& a, const Engine::Quaternion& b)
    {
        return ValuesEqual(a.x, b.x) && ValuesEqual(a.y, b.y) && ValuesEqual(a.z, b.z) &&
               ValuesEqual(a.w, b.w);
    }
    template <class T> static bool ValuesEqual(const T& a, const T& b) { return a == b; }

    // The zero of each type (the all-zero rotation, not the identity).
    template <class T> static T DefaultValue()
    {
        if constexpr (std::is_same_v<T, Engine::Quaternion>)
            return Engine::Quaternion(0.0f, 0.0f, 0.0f, 0.0f);
        else
            return T{};
    }
};

} // namespace Corvid::Network
