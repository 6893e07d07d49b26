#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/room/wire/StreamBuffer.h"
#include "net/room/wire/Value.h"

namespace Corvid::Network
{

enum class DeserializationFlags : std::uint8_t
{
    None = 0,
    AllowPooledByteArray = 1,
    WrapIncomingStructs = 2,
};

// A self-describing value encoding. Every operation reports failure instead of throwing; `error`
// receives the reason when given.
class IProtocol
{
public:
    virtual ~IProtocol() = default;

    virtual std::string_view ProtocolType() const = 0;
    virtual std::span<const std::uint8_t> VersionBytes() const = 0;
    virtual bool Serialize(StreamBuffer& stream, const Value& value, bool setType,
                           std::string* error = nullptr) = 0;
    virtual void SerializeShort(StreamBuffer& stream, std::int16_t value, bool setType) = 0;
    virtual bool SerializeString(StreamBuffer& stream, std::string_view value, bool setType,
                                 std::string* error = nullptr) = 0;
    virtual bool SerializeEventData(StreamBuffer& stream, const EventData& eventData, bool setType,
                                    std::string* error = nullptr) = 0;
    virtual bool SerializeOperationRequest(StreamBuffer& stream, std::uint8_t operationCode,
                                           const std::vector<ParameterEntry>& parameters, bool setType,
                                           std::string* error = nullptr) = 0;
    virtual bool Deserialize(StreamBuffer& stream, std::uint8_t typeCode, DeserializationFlags flags,
                             Value& value, std::string* error = nullptr) = 0;
    virtual bool DeserializeShort(StreamBuffer& stream, std::int16_t& value) = 0;
    virtual bool DeserializeByte(StreamBuffer& stream, std::uint8_t& value) = 0;
    virtual bool DeserializeEventData(StreamBuffer& stream, EventData& target, DeserializationFlags flags,
                                      std::string* error = nullptr) = 0;

    // The value with its code, as new bytes.
    bool Serialize(const Value& value, std::vector<std::uint8_t>& out, std::string* error = nullptr);
    // Reads the type code at the stream's position, then the value.
    bool Deserialize(StreamBuffer& stream, Value& value, std::string* error = nullptr);
    // Reads one typed value from bytes, in place (the bytes are not copied).
    virtual bool Deserialize(std::span<const std::uint8_t> bytes, Value& value,
                             std::string* error = nullptr) = 0;
};

} // namespace Corvid::Network
