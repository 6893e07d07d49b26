#pragma once

#include <cstdint>
#include <memory>

#include "net/room/wire/IProtocol.h"

namespace Corvid::Network
{

// The typed-value encoding: one type-code byte, then the big-endian value; containers recurse.
// Decoding checks every count against the bytes left before it allocates and stops at a fixed
// nesting depth.
class TypedValueProtocol final : public IProtocol
{
public:
    // Type codes.
    struct GpType
    {
        static constexpr std::uint8_t Unknown = 0;
        static constexpr std::uint8_t Null = 42;
        static constexpr std::uint8_t Dictionary = 68;
        static constexpr std::uint8_t StringArray = 97;
        static constexpr std::uint8_t Byte = 98;
        static constexpr std::uint8_t Custom = 99;
        static constexpr std::uint8_t Double = 100;
        static constexpr std::uint8_t EventData = 101;
        static constexpr std::uint8_t Float = 102;
        static constexpr std::uint8_t Hashtable = 104;
        static constexpr std::uint8_t Integer = 105;
        static constexpr std::uint8_t Short = 107;
        static constexpr std::uint8_t Long = 108;
        static constexpr std::uint8_t IntegerArray = 110;
        static constexpr std::uint8_t Boolean = 111;
        static constexpr std::uint8_t OperationResponse = 112;
        static constexpr std::uint8_t OperationRequest = 113;
        static constexpr std::uint8_t String = 115;
        static constexpr std::uint8_t ByteArray = 120;
        static constexpr std::uint8_t Array = 121;
        static constexpr std::uint8_t ObjectArray = 122;
    };

    // Containers nested deeper than this are refused, on both sides.
    static constexpr int MaxDepth = 32;
    static constexpr std::size_t MaxErrorBytes = 256;

    std::string_view ProtocolType() const override { return "TypedBinaryV16"; }
    std::span<const std::uint8_t> VersionBytes() const override;

    using IProtocol::Deserialize;
    using IProtocol::Serialize;

    bool Serialize(StreamBuffer& stream, const Value& value, bool setType,
                   std::string* error = nullptr) override;
    void SerializeShort(StreamBuffer& stream, std::int16_t value, bool setType) override;
    bool SerializeString(StreamBuffer& stream, std::string_view value, bool setType,
                         std::string* error = nullptr) override;
    bool SerializeEventData(StreamBuffer& stream, const EventData& eventData, bool setType,
                            std::string* error = nullptr) override;
    bool SerializeOperationRequest(StreamBuffer& stream, std::uint8_t operationCode,
                                   const std::vector<ParameterEntry>& parameters, bool setType,
                                   std::string* error = nullptr) override;
    bool Deserialize(StreamBuffer& stream, std::uint8_t typeCode, DeserializationFlags flags, Value& value,
                     std::string* error = nullptr) override;
    bool DeserializeShort(StreamBuffer& stream, std::int16_t& value) override;
    bool DeserializeByte(StreamBuffer& stream, std::uint8_t& value) override;
    bool DeserializeEventData(StreamBuffer& stream, EventData& target, DeserializationFlags flags,
                              std::string* error = nullptr) override;
    bool Deserialize(std::span<const std::uint8_t> bytes, Value& value,
                     std::string* error = nullptr) override;

    // The code a value is written with, or 0 when it has none.
    static std::uint8_t CodeOf(const Value& value);
};

class SerializationProtocolFactory
{
public:
    static std::unique_ptr<IProtocol> Create() { return std::make_unique<TypedValueProtocol>(); }
};

} // namespace Corvid::Network
