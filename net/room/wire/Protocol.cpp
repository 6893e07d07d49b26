#include "net/room/wire/Protocol.h"

#include <array>
#include <bit>

#include "net/room/wire/TypedValueProtocol.h"

namespace Corvid::Network
{

namespace
{
struct Registry
{
    std::array<std::optional<CustomType>, 256> byCode;
    std::vector<std::uint8_t> codes; // registration order, for lookups by type
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

bool Register(CustomType type)
{
    auto& r = TheRegistry();
    if (r.byCode[type.code])
    {
        return false;
    }
    for (const auto c : r.codes)
    {
        if (r.byCode[c]->key == type.key)
        {
            return false;
        }
    }
    r.codes.push_back(type.code);
    const auto code = type.code;
    r.byCode[code] = std::move(type);
    return true;
}

std::mutex& DefaultLock()
{
    static std::mutex lock;
    return lock;
}

TypedValueProtocol& DefaultInstance()
{
    static TypedValueProtocol instance;
    return instance;
}
} // namespace

bool Protocol::TryRegisterType(CustomTypeKey key, std::uint8_t code, SerializeBytesMethod serialize,
                               DeserializeMethod deserialize)
{
    CustomType t;
    t.code = code;
    t.key = key;
    t.serializeBytes = std::move(serialize);
    t.deserialize = std::move(deserialize);
    return Register(std::move(t));
}

bool Protocol::TryRegisterType(CustomTypeKey key, std::uint8_t code, SerializeStreamMethod serialize,
                               DeserializeMethod deserialize)
{
    CustomType t;
    t.code = code;
    t.key = key;
    t.serializeStream = std::move(serialize);
    t.deserialize = std::move(deserialize);
    return Register(std::move(t));
}

const CustomType* Protocol::FindByCode(std::uint8_t code)
{
    const auto& entry = TheRegistry().byCode[code];
    return entry ? &*entry : nullptr;
}

const CustomType* Protocol::FindFor(const Value& value)
{
    const auto& r = TheRegistry();
    CustomTypeKey key{value.Kind(), typeid(void)};
    if (const auto* custom = value.Get<CustomObject>())
    {
        key.type = custom->object.type();
    }
    for (const auto c : r.codes)
    {
        if (r.byCode[c]->key == key)
        {
            return &*r.byCode[c];
        }
    }
    return nullptr;
}

bool Protocol::Serialize(const Value& value, std::vector<std::uint8_t>& out, std::string* error)
{
    std::lock_guard guard(DefaultLock());
    return DefaultInstance().IProtocol::Serialize(value, out, error);
}

bool Protocol::Serialize(const Value& value, StreamBuffer& stream, std::string* error)
{
    std::lock_guard guard(DefaultLock());
    return DefaultInstance().Serialize(stream, value, true, error);
}

bool Protocol::Deserialize(std::span<const std::uint8_t> bytes, Value& value, std::string* error)
{
    std::lock_guard guard(DefaultLock());
    return DefaultInstance().Deserialize(bytes, value, error);
}

void Protocol::Serialize(std::int16_t value, std::uint8_t* target, int& offset)
{
    const auto u = static_cast<std::uint16_t>(value);
    target[offset++] = static_cast<std::uint8_t>(u >> 8);
    target[offset++] = static_cast<std::uint8_t>(u & 0xFF);
}

void Protocol::Serialize(std::int32_t value, std::uint8_t* target, int& offset)
{
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 3; i >= 0; --i)
    {
        target[offset++] = static_cast<std::uint8_t>(u >> (8 * i));
    }
}

void Protocol::Serialize(float value, std::uint8_t* target, int& offset)
{
    Serialize(std::bit_cast<std::int32_t>(value), target, offset);
}

void Protocol::Deserialize(std::int16_t& value, const std::uint8_t* source, int& offset)
{
    value = static_cast<std::int16_t>((source[offset] << 8) | source[offset + 1]);
    offset += 2;
}

void Protocol::Deserialize(std::int32_t& value, const std::uint8_t* source, int& offset)
{
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
    {
        u = (u << 8) | source[offset + i];
    }
    value = static_cast<std::int32_t>(u);
    offset += 4;
}

void Protocol::Deserialize(float& value, const std::uint8_t* source, int& offset)
{
    std::int32_t bits = 0;
    Deserialize(bits, source, offset);
    value = std::bit_cast<float>(bits);
}

} // namespace Corvid::Network
