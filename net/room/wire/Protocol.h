#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "net/room/wire/StreamBuffer.h"
#include "net/room/wire/Value.h"

namespace Corvid::Network
{

// Which values a custom type serves: a kind, and for ValueKind::Custom the C++ type held.
struct CustomTypeKey
{
    ValueKind kind = ValueKind::Custom;
    std::type_index type = typeid(void);
    bool operator==(const CustomTypeKey&) const = default;
};

// Byte-array form: the payload as a new array.
using SerializeBytesMethod = std::function<bool(const Value& value, std::vector<std::uint8_t>& payload)>;
// Stream form: writes the payload at the stream's position and returns its length (negative on
// failure).
using SerializeStreamMethod = std::function<int(StreamBuffer& stream, const Value& value)>;
// Reads a payload of exactly the given bytes; false refuses it.
using DeserializeMethod = std::function<bool(std::span<const std::uint8_t> payload, Value& value)>;

struct CustomType
{
    std::uint8_t code = 0;
    CustomTypeKey key;
    SerializeBytesMethod serializeBytes;
    SerializeStreamMethod serializeStream;
    DeserializeMethod deserialize;
};

// Process-wide registry of custom types of the typed-value encoding, the default protocol
// instance, and big-endian helpers for custom payloads. Types are registered on the main thread
// while their owners are created; lookups take no lock.
class Protocol
{
public:
    static bool TryRegisterType(CustomTypeKey key, std::uint8_t code, SerializeBytesMethod serialize,
                                DeserializeMethod deserialize);
    static bool TryRegisterType(CustomTypeKey key, std::uint8_t code, SerializeStreamMethod serialize,
                                DeserializeMethod deserialize);

    // Registers a game type T carried as a CustomObject.
    template <class T>
    static bool TryRegisterType(std::uint8_t code,
                                std::function<std::vector<std::uint8_t>(const T&)> serialize,
                                std::function<std::optional<T>(std::span<const std::uint8_t>)> deserialize)
    {
        return TryRegisterType(CustomTypeKey{ValueKind::Custom, typeid(T)}, code,
                               SerializeBytesMethod(
                                   [serialize](const Value& v, std::vector<std::uint8_t>& out)
                                   {
                                       const auto* custom = v.Get<CustomObject>();
                                       const T* object = custom ? std::any_cast<T>(&custom->object) : nullptr;
                                       if (!object)
                                       {
                                           return false;
                                       }
                                       out = serialize(*object);
                                       return true;
                                   }),
                               DeserializeMethod(
                                   [deserialize](std::span<const std::uint8_t> payload, Value& v)
                                   {
                                       auto object = deserialize(payload);
                                       if (!object)
                                       {
                                           return false;
                                       }
                                       v = Value(CustomObject{std::any(std::move(*object))});
                                       return true;
                                   }));
    }

    static const CustomType* FindByCode(std::uint8_t code);
    static const CustomType* FindFor(const Value& value);

    // The typed encoding of a value (with its code) and the reverse, on the default instance.
    static bool Serialize(const Value& value, std::vector<std::uint8_t>& out, std::string* error = nullptr);
    static bool Deserialize(std::span<const std::uint8_t> bytes, Value& value, std::string* error = nullptr);
    // The typed encoding written at the stream's position, into its kept capacity.
    static bool Serialize(const Value& value, StreamBuffer& stream, std::string* error = nullptr);

    // Big-endian helpers at a running offset; the target must have room.
    static void Serialize(std::int16_t value, std::uint8_t* target, int& offset);
    static void Serialize(std::int32_t value, std::uint8_t* target, int& offset);
    static void Serialize(float value, std::uint8_t* target, int& offset);
    static void Deserialize(std::int16_t& value, const std::uint8_t* source, int& offset);
    static void Deserialize(std::int32_t& value, const std::uint8_t* source, int& offset);
    static void Deserialize(float& value, const std::uint8_t* source, int& offset);
};

} // namespace Corvid::Network
