#pragma once
// How one parameter type of a remote-callable method reads a typed value: the check made before
// the call and the conversion that hands the value over without copying or allocating.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "net/room/wire/Value.h"

namespace Corvid::Network
{

// The parameter kinds a remote-callable method may declare.
enum class RpcParameterKind : std::uint8_t
{
    Bool,
    Byte,
    SByte,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Single,
    Double,
    Char,
    String,
    ByteArray,
    Int32Array,
    StringArray,
    ObjectArray,
    Vector2,
    Vector3,
    Quaternion,
    Table,
    Custom,
    Enum,
    Any,
};

// A kept parameter: its kind and whether it is an array (the one-array-parameter rule).
struct RpcParameter
{
    RpcParameterKind kind = RpcParameterKind::Any;
    bool isArray = false;
};

template <class T, class Enable = void> struct RpcArgument;

namespace Detail
{
template <class T, RpcParameterKind K> struct ExactRpcArgument
{
    static constexpr RpcParameterKind Kind = K;
    static constexpr bool IsArray = false;
    static bool Matches(const Value& value) { return value.Is<T>(); }
    static const T& Get(const Value& value) { return *value.Get<T>(); }
};

// Reference types: a null value reads as the empty value, as a null reference would.
template <class T, RpcParameterKind K, bool Array> struct NullableRpcArgument
{
    static constexpr RpcParameterKind Kind = K;
    static constexpr bool IsArray = Array;
    static bool Matches(const Value& value) { return value.Is<T>() || value.IsNull(); }
    static const T& Get(const Value& value)
    {
        static const T empty{};
        const T* held = value.Get<T>();
        return held ? *held : empty;
    }
};
} // namespace Detail

template <> struct RpcArgument<bool> : Detail::ExactRpcArgument<bool, RpcParameterKind::Bool>
{
};
template <> struct RpcArgument<std::uint8_t> : Detail::ExactRpcArgument<std::uint8_t, RpcParameterKind::Byte>
{
};
template <> struct RpcArgument<std::int8_t> : Detail::ExactRpcArgument<std::int8_t, RpcParameterKind::SByte>
{
};
template <> struct RpcArgument<std::int16_t> : Detail::ExactRpcArgument<std::int16_t, RpcParameterKind::Int16>
{
};
template <>
struct RpcArgument<std::uint16_t> : Detail::ExactRpcArgument<std::uint16_t, RpcParameterKind::UInt16>
{
};
template <> struct RpcArgument<std::int32_t> : Detail::ExactRpcArgument<std::int32_t, RpcParameterKind::Int32>
{
};
template <>
struct RpcArgument<std::uint32_t> : Detail::ExactRpcArgument<std::uint32_t, RpcParameterKind::UInt32>
{
};
template <> struct RpcArgument<std::int64_t> : Detail::ExactRpcArgument<std::int64_t, RpcParameterKind::Int64>
{
};
template <>
struct RpcArgument<std::uint64_t> : Detail::ExactRpcArgument<std::uint64_t, RpcParameterKind::UInt64>
{
};
template <> struct RpcArgument<float> : Detail::ExactRpcArgument<float, RpcParameterKind::Single>
{
};
template <> struct RpcArgument<double> : Detail::ExactRpcArgument<double, RpcParameterKind::Double>
{
};
template <> struct RpcArgument<char16_t> : Detail::ExactRpcArgument<char16_t, RpcParameterKind::Char>
{
};
template <>
struct RpcArgument<CorvidVector2> : Detail::ExactRpcArgument<CorvidVector2, RpcParameterKind::Vector2>
{
};
template <>
struct RpcArgument<CorvidVector3> : Detail::ExactRpcArgument<CorvidVector3, RpcParameterKind::Vector3>
{
};
template <>
struct RpcArgument<CorvidQuaternion>
    : Detail::ExactRpcArgument<CorvidQuaternion, RpcParameterKind::Quaternion>
{
};
template <>
struct RpcArgument<CustomObject> : Detail::ExactRpcArgument<CustomObject, RpcParameterKind::Custom>
{
};
template <>
struct RpcArgument<std::string> : Detail::NullableRpcArgument<std::string, RpcParameterKind::String, false>
{
};
template <> struct RpcArgument<Table> : Detail::NullableRpcArgument<Table, RpcParameterKind::Table, false>
{
};
template <>
struct RpcArgument<std::vector<std::uint8_t>>
    : Detail::NullableRpcArgument<std::vector<std::uint8_t>, RpcParameterKind::ByteArray, true>
{
};
template <>
struct RpcArgument<std::vector<std::int32_t>>
    : Detail::NullableRpcArgument<std::vector<std::int32_t>, RpcParameterKind::Int32Array, true>
{
};
template <>
struct RpcArgument<std::vector<std::string>>
    : Detail::NullableRpcArgument<std::vector<std::string>, RpcParameterKind::StringArray, true>
{
};
template <>
struct RpcArgument<ObjectArray>
    : Detail::NullableRpcArgument<ObjectArray, RpcParameterKind::ObjectArray, true>
{
};

// Any value at all, handed over as it is.
template <> struct RpcArgument<Value>
{
    static constexpr RpcParameterKind Kind = RpcParameterKind::Any;
    static constexpr bool IsArray = false;
    static bool Matches(const Value&) { return true; }
    static const Value& Get(const Value& value) { return value; }
};

// Engine vectors travel as the wire's vector records.
template <> struct RpcArgument<Engine::Vector3>
{
    static constexpr RpcParameterKind Kind = RpcParameterKind::Vector3;
    static constexpr bool IsArray = false;
    static bool Matches(const Value& value) { return value.Is<CorvidVector3>(); }
    static Engine::Vector3 Get(const Value& value)
    {
        const CorvidVector3& v = *value.Get<CorvidVector3>();
        return {v.x, v.y, v.z};
    }
};
template <> struct RpcArgument<Engine::Quaternion>
{
    static constexpr RpcParameterKind Kind = RpcParameterKind::Quaternion;
    static constexpr bool IsArray = false;
    static bool Matches(const Value& value) { return value.Is<CorvidQuaternion>(); }
    static Engine::Quaternion Get(const Value& value)
    {
        const CorvidQuaternion& q = *value.Get<CorvidQuaternion>();
        return {q.x, q.y, q.z, q.w};
    }
};

// Enumerations travel as 32-bit integers (or as an enumeration value whose underlying number is
// taken).
template <class E> struct RpcArgument<E, std::enable_if_t<std::is_enum_v<E>>>
{
    static constexpr RpcParameterKind Kind = RpcParameterKind::Enum;
    static constexpr bool IsArray = false;
    static bool Matches(const Value& value) { return value.Is<std::int32_t>() || value.Is<EnumValue>(); }
    static E Get(const Value& value)
    {
        if (const std::int32_t* number = value.Get<std::int32_t>())
        {
            return static_cast<E>(*number);
        }
        return static_cast<E>(value.Get<EnumValue>()->value);
    }
};

} // namespace Corvid::Network
