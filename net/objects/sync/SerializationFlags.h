#pragma once
// What a packing step wrote (results) and what it is asked to write (write flags), and how often a
// field is written regardless of change.
#include <cstdint>

namespace Corvid::Network
{

enum class SerializationFlags : int32_t
{
    None = 0,
    HasContent = 1,
    Force = 2,
    ForceReliable = 4,
    SendToSelf = 8,
    NewConnection = 16,
    IsComplete = 32,
};

constexpr SerializationFlags operator|(SerializationFlags a, SerializationFlags b)
{
    return static_cast<SerializationFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr SerializationFlags operator&(SerializationFlags a, SerializationFlags b)
{
    return static_cast<SerializationFlags>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr SerializationFlags& operator|=(SerializationFlags& a, SerializationFlags b)
{
    return a = a | b;
}
constexpr bool HasFlag(SerializationFlags flags, SerializationFlags f)
{
    return (flags & f) != SerializationFlags::None;
}

enum class KeyRate : int32_t
{
    UseDefault = -1,
    Never = 0,
    Every = 1,
    Every2nd = 2,
    Every3rd = 3,
    Every4th = 4,
    Every5th = 5,
    Every10th = 10,
};

} // namespace Corvid::Network
