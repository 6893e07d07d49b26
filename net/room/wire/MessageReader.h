#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/room/wire/IMessageSerializable.h"

namespace Corvid::Network
{

// Why a read failed.
enum class ReadError : std::uint8_t
{
    None,
    EndOfStream,      // a fixed-width value past the end
    LengthExceeded,   // a length prefix that is not complete
    ElementsExceeded, // a declared length past the end, or negative
    InvalidText,      // UTF-16 with an odd byte count or an unpaired surrogate
    InvalidValue,     // a value its reader refused (out of range, inconsistent with the rest)
};

// Reads a message body. Reads never throw: the first failure sticks, every later read returns a
// zero value, and the caller checks Ok() and drops the message.
class MessageReader
{
public:
    MessageReader() = default;
    explicit MessageReader(std::span<const std::uint8_t> body) : _body(body) {}

    std::uint8_t ReadByte();
    std::int8_t ReadSByte() { return static_cast<std::int8_t>(ReadByte()); }
    // Only the byte 1 reads as true.
    bool ReadBoolean() { return ReadByte() == 1; }
    std::int16_t ReadInt16() { return static_cast<std::int16_t>(ReadBig(2)); }
    std::uint16_t ReadUInt16() { return static_cast<std::uint16_t>(ReadBig(2)); }
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadBig(4)); }
    std::uint32_t ReadUInt32() { return static_cast<std::uint32_t>(ReadBig(4)); }
    std::int64_t ReadInt64() { return static_cast<std::int64_t>(ReadBig(8)); }
    std::uint64_t ReadUInt64() { return ReadBig(8); }
    float ReadSingle();
    double ReadDouble();

    // UTF-16LE text as UTF-8; the string's capacity is reused.
    bool ReadString(std::string& out);
    std::string ReadString();
    // A one-character string.
    char16_t ReadChar();
    bool ReadBytes(std::vector<std::uint8_t>& out);
    std::vector<std::uint8_t> ReadBytes();
    // The bytes of a byte array, in place inside the body (empty on failure).
    std::span<const std::uint8_t> ReadBytesView();
    bool ReadInt32s(std::vector<std::int32_t>& out);
    std::vector<std::int32_t> ReadInt32s();

    template <class T> T ReadSerializable()
    {
        T value{};
        value.Deserialize(*this);
        return value;
    }

    std::size_t Position() const { return _position; }
    // Moving past the end fails the reader.
    void SetPosition(std::size_t position);
    std::size_t Length() const { return _body.size(); }
    std::size_t Remaining() const { return _body.size() - _position; }

    bool Ok() const { return _error == ReadError::None; }
    ReadError Error() const { return _error; }
    const char* ErrorText() const;
    // A reader that found a value it cannot take fails the message like a short body.
    void Refuse() { Fail(ReadError::InvalidValue); }

private:
    std::uint64_t ReadBig(std::size_t size);
    // Reads a 32-bit length prefix and checks that `length * unit` bytes follow.
    bool ReadLength(std::size_t unit, std::size_t& length);
    void Fail(ReadError error);

    std::span<const std::uint8_t> _body;
    std::size_t _position = 0;
    ReadError _error = ReadError::None;
};

} // namespace Corvid::Network
