#pragma once
// STUN messages (RFC 3489 / RFC 5389 layout): the header, the attributes the client knows, and a
// decoder for datagrams from the network that refuses, never throws, on any malformed input.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/room/transport/EndPoint.h"

namespace Corvid::Network
{

enum class STUNMessageTypes : std::uint16_t
{
    BindingRequest = 0x0001,
    BindingResponse = 0x0101,
    BindingErrorResponse = 0x0111,
    SharedSecretRequest = 0x0002,
    SharedSecretResponse = 0x0102,
    SharedSecretErrorResponse = 0x0112,
};

enum class STUNErrorCodes : std::uint16_t
{
    BadRequest = 400,
    Unauthorized = 401,
    UnknownAttribute = 420,
    StaleCredentials = 430,
    IntegrityCheckFailure = 431,
    MissingUsername = 432,
    UseTLS = 433,
    ServerError = 500,
    GloablFailure = 600,
};

inline constexpr std::array<std::uint8_t, 4> STUNMagicCookie{0x21, 0x12, 0xA4, 0x42};
using STUNTransactionID = std::array<std::uint8_t, 16>;

// Reads network byte order from a byte span; reading past the end sets the failed flag and yields 0.
class STUNBinaryReader
{
public:
    explicit STUNBinaryReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}
    std::uint8_t ReadByte();
    std::uint16_t ReadUInt16();
    std::uint32_t ReadUInt32();
    std::uint64_t ReadUInt64();
    // Fills `out`; nothing is copied when fewer bytes remain.
    bool ReadBytes(std::span<std::uint8_t> out);
    bool Skip(std::size_t count);
    std::size_t Remaining() const { return _bytes.size() - _position; }
    std::size_t Position() const { return _position; }
    bool Failed() const { return _failed; }

private:
    bool Take(std::size_t count);
    std::span<const std::uint8_t> _bytes;
    std::size_t _position = 0;
    bool _failed = false;
};

class STUNBinaryWriter
{
public:
    void WriteByte(std::uint8_t value) { _bytes.push_back(value); }
    void WriteUInt16(std::uint16_t value);
    void WriteUInt32(std::uint32_t value);
    void WriteUInt64(std::uint64_t value);
    void WriteBytes(std::span<const std::uint8_t> bytes) { _bytes.insert(_bytes.end(), bytes.begin(), bytes.end()); }
    // Overwrites two bytes already written.
    void PatchUInt16(std::size_t position, std::uint16_t value);
    std::size_t Size() const { return _bytes.size(); }
    std::vector<std::uint8_t>& Bytes() { return _bytes; }

private:
    std::vector<std::uint8_t> _bytes;
};

class STUNMessage;

// One attribute. `Parse` gets a reader over exactly the value's bytes and must use all of them.
class STUNAttribute
{
public:
    virtual ~STUNAttribute() = default;
    virtual std::uint16_t Type() const = 0;
    virtual bool Parse(STUNBinaryReader& reader, std::size_t length, const STUNMessage& message) = 0;
    // Type, length and value. False when the attribute cannot be sent.
    virtual bool Write(STUNBinaryWriter& writer, const STUNMessage& message) const;
    virtual bool WriteBody(STUNBinaryWriter& writer, const STUNMessage& message) const = 0;
};

class STUNEndPointAttribute : public STUNAttribute
{
public:
    Network::EndPoint EndPoint;
    bool Parse(STUNBinaryReader& reader, std::size_t length, const STUNMessage& message) override;
    bool WriteBody(STUNBinaryWriter& writer, const STUNMessage& message) const override;

protected:
    virtual bool Xored() const { return false; }
};

#define CORVID_STUN_ENDPOINT_ATTRIBUTE(Name, Code)                                                       \
    class Name : public STUNEndPointAttribute                                                            \
    {                                                                                                    \
    public:                                                                                              \
        static constexpr std::uint16_t Code_ = Code;                                                     \
        std::uint16_t Type() const override { return Code; }                                             \
    };
CORVID_STUN_ENDPOINT_ATTRIBUTE(STUNMappedAddressAttribute, 0x0001)
CORVID_STUN_ENDPOINT_ATTRIBUTE(STUNResponseAddressAttribute, 0x0002)
CORVID_STUN_ENDPOINT_ATTRIBUTE(STUNSourceAddressAttribute, 0x0004)
CORVID_STUN_ENDPOINT_ATTRIBUTE(STUNChangedAddressAttribute, 0x0005)
CORVID_STUN_ENDPOINT_ATTRIBUTE(STUNResponseOriginAttribute, 0x802B)
CORVID_STUN_ENDPOINT_ATTRIBUTE(STUNOtherAddressAttribute, 0x802C)
#undef CORVID_STUN_ENDPOINT_ATTRIBUTE

class STUNXorMappedAddressAttribute : public STUNEndPointAttribute
{
public:
    static constexpr std::uint16_t Code_ = 0x0020;
    std::uint16_t Type() const override { return Code_; }

protected:
    bool Xored() const override { return true; }
};

class STUNChangeRequestAttribute : public STUNAttribute
{
public:
    static constexpr std::uint16_t Code_ = 0x0003;
    STUNChangeRequestAttribute() = default;
    STUNChangeRequestAttribute(bool changeIP, bool changePort) : ChangeIP(changeIP), ChangePort(changePort) {}
    bool ChangeIP = false;
    bool ChangePort = false;
    std::uint16_t Type() const override { return Code_; }
    bool Parse(STUNBinaryReader& reader, std::size_t length, const STUNMessage& message) override;
    bool WriteBody(STUNBinaryWriter& writer, const STUNMessage& message) const override;
};

class STUNErrorCodeAttribute : public STUNAttribute
{
public:
    static constexpr std::uint16_t Code_ = 0x0009;
    STUNErrorCodes Error = STUNErrorCodes::BadRequest;
    std::string Phrase;
    std::uint16_t Type() const override { return Code_; }
    bool Parse(STUNBinaryReader& reader, std::size_t length, const STUNMessage& message) override;
    bool WriteBody(STUNBinaryWriter& writer, const STUNMessage& message) const override;
};

class STUNAsciiTextAttribute : public STUNAttribute
{
public:
    std::string Text;
    bool Parse(STUNBinaryReader& reader, std::size_t length, const STUNMessage& message) override;
    bool WriteBody(STUNBinaryWriter& writer, const STUNMessage& message) const override;
};

class STUNUsernameAttribute : public STUNAsciiTextAttribute
{
public:
    static constexpr std::uint16_t Code_ = 0x0006;
    std::uint16_t Type() const override { return Code_; }
};

class STUNPasswordAttribute : public STUNAsciiTextAttribute
{
public:
    static constexpr std::uint16_t Code_ = 0x0007;
    std::uint16_t Type() const override { return Code_; }
};

// Known so that a message carrying one is refused rather than its integrity silently ignored.
class STUNUnsupportedAttribute : public STUNAttribute
{
public:
    bool Parse(STUNBinaryReader&, std::size_t, const STUNMessage&) override { return false; }
    bool WriteBody(STUNBinaryWriter&, const STUNMessage&) const override { return false; }
};

class STUNMessageIntegrityAttribute : public STUNUnsupportedAttribute
{
public:
    static constexpr std::uint16_t Code_ = 0x0008;
    std::uint16_t Type() const override { return Code_; }
};

class STUNReflectedFromAttribute : public STUNUnsupportedAttribute
{
public:
    static constexpr std::uint16_t Code_ = 0x000B;
    std::uint16_t Type() const override { return Code_; }
};

// The registry of wire codes: a new attribute of a known code, or none for an unknown one.
std::unique_ptr<STUNAttribute> CreateSTUNAttribute(std::uint16_t type);

class STUNMessage
{
public:
    static constexpr std::size_t HeaderSize = 20;

    STUNMessageTypes MessageType = STUNMessageTypes::BindingRequest;
    STUNTransactionID TransactionID{};
    std::vector<std::shared_ptr<STUNAttribute>> Attributes;

    // Replaces this message's content; false (and a partly filled message) on any failure.
    bool TryParse(std::span<const std::uint8_t> bytes);
    // Empty when an attribute cannot be sent or the attributes do not fit the length field.
    std::vector<std::uint8_t> GetBytes() const;

    // The first attribute of class T, or null.
    template <class T> const T* Find() const
    {
        for (const auto& attribute : Attributes)
        {
            if (auto* found = dynamic_cast<const T*>(attribute.get()))
            {
                return found;
            }
        }
        return nullptr;
    }
};

} // namespace Corvid::Network
