#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "net/room/wire/CorvidVector.h"

namespace Corvid::Network
{

class Value;
struct ValuePair;

// What a Value holds. The order matches the alternatives of Value's variant.
enum class ValueKind : std::uint8_t
{
    Null,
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
    TypedArray,
    Table,
    Dictionary,
    EventData,
    Vector2,
    Vector3,
    Quaternion,
    Custom,
    Enum,
};

// The key and value type codes of a typed dictionary; a value code 'D' continues with the header
// of the nested dictionary type at the next level.
struct DictionaryType
{
    static constexpr int MaxLevels = 8;
    std::uint8_t levels = 1;
    std::array<std::uint8_t, 2 * MaxLevels> codes{};

    std::uint8_t KeyCode(int level = 0) const { return codes[2 * level]; }
    std::uint8_t ValueCode(int level = 0) const { return codes[2 * level + 1]; }
    // The header of the value type, one level down.
    DictionaryType Nested() const;
    bool operator==(const DictionaryType& other) const;
};

struct ObjectArray
{
    std::vector<Value> items;
    bool operator==(const ObjectArray&) const;
};

// An array of one element type that has no kind of its own (float[], bool[], arrays of arrays,
// of custom values, of dictionaries...). `elementCode` is the typed-value code of the elements
// (0 when they have none, as for arrays of unsigned integers).
struct TypedArray
{
    std::uint8_t elementCode = 0;
    std::uint8_t customCode = 0;     // for elementCode 'c'
    DictionaryType dictionaryType{}; // for elementCode 'D'
    std::vector<Value> items;
    bool operator==(const TypedArray&) const;
};

// A property table: object keys, object values, in insertion order.
struct Table
{
    std::vector<ValuePair> entries;
    bool operator==(const Table&) const;
};

struct Dictionary
{
    DictionaryType type{};
    std::vector<ValuePair> entries;
    bool operator==(const Dictionary&) const;
};

struct ParameterEntry;

// Event data: a code and a table of byte-keyed parameters.
struct EventData
{
    std::uint8_t code = 0;
    std::vector<ParameterEntry> parameters;
    bool operator==(const EventData&) const;
};

// An instance of a type registered by the game; equality compares the registered type only.
struct CustomObject
{
    std::any object;
    bool operator==(const CustomObject& other) const { return object.type() == other.object.type(); }
};

// An enumeration value with its qualified type and library names.
struct EnumValue
{
    std::string typeName;
    std::string libraryName;
    ValueKind underlying = ValueKind::Int32;
    std::int64_t value = 0;
    bool operator==(const EnumValue&) const = default;
};

// A dynamically typed value of the typed-value encoding and of the request dictionaries.
class Value
{
public:
    using Storage =
        std::variant<std::monostate, bool, std::uint8_t, std::int8_t, std::int16_t, std::uint16_t,
                     std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float, double, char16_t,
                     std::string, std::vector<std::uint8_t>, std::vector<std::int32_t>,
                     std::vector<std::string>, ObjectArray, TypedArray, Table, Dictionary, EventData,
                     CorvidVector2, CorvidVector3, CorvidQuaternion, CustomObject, EnumValue>;

    Value();
    Value(std::nullptr_t);
    Value(bool v);
    Value(std::uint8_t v);
    Value(std::int8_t v);
    Value(std::int16_t v);
    Value(std::uint16_t v);
    Value(std::int32_t v);
    Value(std::uint32_t v);
    Value(std::int64_t v);
    Value(std::uint64_t v);
    Value(float v);
    Value(double v);
    Value(char16_t v);
    Value(const char* v);
    Value(std::string_view v);
    Value(std::string v);
    Value(std::vector<std::uint8_t> v);
    Value(std::vector<std::int32_t> v);
    Value(std::vector<std::string> v);
    Value(ObjectArray v);
    Value(TypedArray v);
    Value(Table v);
    Value(Dictionary v);
    Value(EventData v);
    Value(CorvidVector2 v);
    Value(CorvidVector3 v);
    Value(CorvidQuaternion v);
    Value(CustomObject v);
    Value(EnumValue v);

    ValueKind Kind() const { return static_cast<ValueKind>(_storage.index()); }
    bool IsNull() const { return Kind() == ValueKind::Null; }
    // True for bool, integers, floating-point numbers and chars.
    bool IsPrimitive() const;

    template <class T> bool Is() const { return std::holds_alternative<T>(_storage); }
    template <class T> const T* Get() const { return std::get_if<T>(&_storage); }
    template <class T> T* Get() { return std::get_if<T>(&_storage); }

    // The held T, reused when the value already holds one so that decoding into a warm value
    // keeps its capacity; otherwise a fresh T.
    template <class T> T& Reuse()
    {
        if (auto* p = std::get_if<T>(&_storage))
        {
            return *p;
        }
        return _storage.template emplace<T>();
    }

    void SetNull();

    const Storage& Raw() const { return _storage; }
    bool operator==(const Value& other) const;

private:
    Storage _storage;
};

struct ValuePair
{
    Value key;
    Value value;
    bool operator==(const ValuePair&) const = default;
};

struct ParameterEntry
{
    std::uint8_t key = 0;
    Value value;
    bool operator==(const ParameterEntry&) const = default;
};

// Defined here, where the entry records are complete.
inline Value::Value() = default;
inline Value::Value(std::nullptr_t) {}
inline Value::Value(bool v) : _storage(v) {}
inline Value::Value(std::uint8_t v) : _storage(v) {}
inline Value::Value(std::int8_t v) : _storage(v) {}
inline Value::Value(std::int16_t v) : _storage(v) {}
inline Value::Value(std::uint16_t v) : _storage(v) {}
inline Value::Value(std::int32_t v) : _storage(v) {}
inline Value::Value(std::uint32_t v) : _storage(v) {}
inline Value::Value(std::int64_t v) : _storage(v) {}
inline Value::Value(std::uint64_t v) : _storage(v) {}
inline Value::Value(float v) : _storage(v) {}
inline Value::Value(double v) : _storage(v) {}
inline Value::Value(char16_t v) : _storage(v) {}
inline Value::Value(const char* v) : _storage(std::string(v)) {}
inline Value::Value(std::string_view v) : _storage(std::string(v)) {}
inline Value::Value(std::string v) : _storage(std::move(v)) {}
inline Value::Value(std::vector<std::uint8_t> v) : _storage(std::move(v)) {}
inline Value::Value(std::vector<std::int32_t> v) : _storage(std::move(v)) {}
inline Value::Value(std::vector<std::string> v) : _storage(std::move(v)) {}
inline Value::Value(CorvidVector2 v) : _storage(v) {}
inline Value::Value(CorvidVector3 v) : _storage(v) {}
inline Value::Value(CorvidQuaternion v) : _storage(v) {}
inline Value::Value(CustomObject v) : _storage(std::move(v)) {}
inline Value::Value(EnumValue v) : _storage(std::move(v)) {}
inline Value::Value(ObjectArray v) : _storage(std::move(v)) {}
inline Value::Value(TypedArray v) : _storage(std::move(v)) {}
inline Value::Value(Table v) : _storage(std::move(v)) {}
inline Value::Value(Dictionary v) : _storage(std::move(v)) {}
inline Value::Value(EventData v) : _storage(std::move(v)) {}
inline void Value::SetNull()
{
    _storage.template emplace<std::monostate>();
}
inline bool Value::operator==(const Value& other) const
{
    return _storage == other._storage;
}

// Readable name of a kind, as .NET names the matching type ("Int32", "String", ...).
const char* KindName(ValueKind kind);

} // namespace Corvid::Network
