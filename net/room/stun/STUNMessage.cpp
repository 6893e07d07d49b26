#include "net/room/stun/STUNMessage.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>
#include <limits>

namespace Corvid::Network
{

bool STUNBinaryReader::Take(std::size_t count)
{
    if (_failed || count > Remaining())
    {
        _failed = true;
        return false;
    }
    return true;
}

std::uint8_t STUNBinaryReader::ReadByte()
{
    if (!Take(1))
    {
        return 0;
    }
    return _bytes[_position++];
}

std::uint16_t STUNBinaryReader::ReadUInt16()
{
    if (!Take(2))
    {
        return 0;
    }
    const auto value = static_cast<std::uint16_t>(_bytes[_position] << 8 | _bytes[_position + 1]);
    _position += 2;
    return value;
}

std::uint32_t STUNBinaryReader::ReadUInt32()
{
    if (!Take(4))
    {
        return 0;
    }
    const std::uint32_t high = ReadUInt16();
    return high << 16 | ReadUInt16();
}

std::uint64_t STUNBinaryReader::ReadUInt64()
{
    if (!Take(8))
    {
        return 0;
    }
    const std::uint64_t high = ReadUInt32();
    return high << 32 | ReadUInt32();
}

bool STUNBinaryReader::ReadBytes(std::span<std::uint8_t> out)
{
    if (!Take(out.size()))
    {
        return false;
    }
    if (!out.empty())
    {
        std::memcpy(out.data(), _bytes.data() + _position, out.size());
    }
    _position += out.size();
    return true;
}

bool STUNBinaryReader::Skip(std::size_t count)
{
    if (!Take(count))
    {
        return false;
    }
    _position += count;
    return true;
}

void STUNBinaryWriter::WriteUInt16(std::uint16_t value)
{
    _bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    _bytes.push_back(static_cast<std::uint8_t>(value));
}

void STUNBinaryWriter::WriteUInt32(std::uint32_t value)
{
    WriteUInt16(static_cast<std::uint16_t>(value >> 16));
    WriteUInt16(static_cast<std::uint16_t>(value));
}

void STUNBinaryWriter::WriteUInt64(std::uint64_t value)
{
    WriteUInt32(static_cast<std::uint32_t>(value >> 32));
    WriteUInt32(static_cast<std::uint32_t>(value));
}

void STUNBinaryWriter::PatchUInt16(std::size_t position, std::uint16_t value)
{
    _bytes.at(position) = static_cast<std::uint8_t>(value >> 8);
    _bytes.at(position + 1) = static_cast<std::uint8_t>(value);
}

bool STUNAttribute::Write(STUNBinaryWriter& writer, const STUNMessage& message) const
{
    writer.WriteUInt16(Type());
    const std::size_t lengthAt = writer.Size();
    writer.WriteUInt16(0);
    if (!WriteBody(writer, message))
    {
        return false;
    }
    const std::size_t length = writer.Size() - lengthAt - 2;
    if (length > std::numeric_limits<std::uint16_t>::max())
    {
        return false;
    }
    writer.PatchUInt16(lengthAt, static_cast<std::uint16_t>(length));
    // The client's own values are whole words; padding keeps any other value readable by the decoder.
    for (std::size_t i = length; i % 4 != 0; ++i)
    {
        writer.WriteByte(0);
    }
    return true;
}

namespace
{

// The XOR key of an address: the cookie, then (IPv6) the transaction ID's 12 bytes after it.
std::array<std::uint8_t, 16> XorKey(const STUNMessage& message)
{
    std::array<std::uint8_t, 16> key{};
    std::memcpy(key.data(), STUNMagicCookie.data(), 4);
    std::memcpy(key.data() + 4, message.TransactionID.data() + 4, 12);
    return key;
}

} // namespace

bool STUNEndPointAttribute::Parse(STUNBinaryReader& reader, std::size_t length, const STUNMessage& message)
{
    reader.ReadByte();
    const std::uint8_t family = reader.ReadByte();
    std::uint16_t port = reader.ReadUInt16();
    std::array<std::uint8_t, 16> address{};
    const std::size_t addressSize = family == 1 ? 4 : family == 2 ? 16 : 0;
    // An unknown family or a length that does not match it refuses the message.
    if (reader.Failed() || addressSize == 0 || length != 4 + addressSize ||
        !reader.ReadBytes(std::span(address.data(), addressSize)))
    {
        return false;
    }
    if (Xored())
    {
        const auto key = XorKey(message);
        port ^= static_cast<std::uint16_t>(key[0] << 8 | key[1]);
        for (std::size_t i = 0; i < addressSize; ++i)
        {
            address[i] ^= key[i];
        }
    }
    char text[INET6_ADDRSTRLEN] = {};
    if (::inet_ntop(family == 1 ? AF_INET : AF_INET6, address.data(), text, sizeof text) == nullptr)
    {
        return false;
    }
    EndPoint = Network::EndPoint{text, port};
    return true;
}

bool STUNEndPointAttribute::WriteBody(STUNBinaryWriter& writer, const STUNMessage& message) const
{
    std::array<std::uint8_t, 16> address{};
    std::size_t addressSize = 0;
    std::uint8_t family = 0;
    if (::inet_pton(AF_INET, EndPoint.address.c_str(), address.data()) == 1)
    {
        family = 1;
        addressSize = 4;
    }
    else if (::inet_pton(AF_INET6, EndPoint.address.c_str(), address.data()) == 1)
    {
        family = 2;
        addressSize = 16;
    }
    if (family == 0 || EndPoint.port < 0 || EndPoint.port > 0xFFFF)
    {
        return false;
    }
    auto port = static_cast<std::uint16_t>(EndPoint.port);
    if (Xored())
    {
        const auto key = XorKey(message);
        port ^= static_cast<std::uint16_t>(key[0] << 8 | key[1]);
        for (std::size_t i = 0; i < addressSize; ++i)
        {
            address[i] ^= key[i];
        }
    }
    writer.WriteByte(0);
    writer.WriteByte(family);
    writer.WriteUInt16(port);
    writer.WriteBytes(std::span(address.data(), addressSize));
    return true;
}

bool STUNChangeRequestAttribute::Parse(STUNBinaryReader& reader, std::size_t length, const STUNMessage&)
{
    if (length != 4 || !reader.Skip(3))
    {
        return false;
    }
    const std::uint8_t flags = reader.ReadByte();
    ChangeIP = (flags & 0x04) != 0;
    ChangePort = (flags & 0x02) != 0;
    return !reader.Failed();
}

bool STUNChangeRequestAttribute::WriteBody(STUNBinaryWriter& writer, const STUNMessage&) const
{
    writer.WriteByte(0);
    writer.WriteByte(0);
    writer.WriteByte(0);
    writer.WriteByte(static_cast<std::uint8_t>((ChangeIP ? 0x04 : 0) | (ChangePort ? 0x02 : 0)));
    return true;
}

bool STUNErrorCodeAttribute::Parse(STUNBinaryReader& reader, std::size_t length, const STUNMessage&)
{
    if (length < 4 || !reader.Skip(2))
    {
        return false;
    }
    const int errorClass = reader.ReadByte() & 0x07;
    const int number = reader.ReadByte();
    Error = static_cast<STUNErrorCodes>(errorClass * 100 + number);
    Phrase.assign(length - 4, '\0');
    return reader.ReadBytes(std::span(reinterpret_cast<std::uint8_t*>(Phrase.data()), Phrase.size()));
}

bool STUNErrorCodeAttribute::WriteBody(STUNBinaryWriter& writer, const STUNMessage&) const
{
    const int code = static_cast<int>(Error);
    writer.WriteUInt16(0);
    writer.WriteByte(static_cast<std::uint8_t>((code / 100) & 0x07));
    writer.WriteByte(static_cast<std::uint8_t>(code % 100));
    writer.WriteBytes(std::span(reinterpret_cast<const std::uint8_t*>(Phrase.data()), Phrase.size()));
    return true;
}

bool STUNAsciiTextAttribute::Parse(STUNBinaryReader& reader, std::size_t length, const STUNMessage&)
{
    Text.assign(length, '\0');
    return reader.ReadBytes(std::span(reinterpret_cast<std::uint8_t*>(Text.data()), Text.size()));
}

bool STUNAsciiTextAttribute::WriteBody(STUNBinaryWriter& writer, const STUNMessage&) const
{
    writer.WriteBytes(std::span(reinterpret_cast<const std::uint8_t*>(Text.data()), Text.size()));
    return true;
}

std::unique_ptr<STUNAttribute> CreateSTUNAttribute(std::uint16_t type)
{
    switch (type)
    {
    case STUNMappedAddressAttribute::Code_:
        return std::make_unique<STUNMappedAddressAttribute>();
    case STUNResponseAddressAttribute::Code_:
        return std::make_unique<STUNResponseAddressAttribute>();
    case STUNChangeRequestAttribute::Code_:
        return std::make_unique<STUNChangeRequestAttribute>();
    case STUNSourceAddressAttribute::Code_:
        return std::make_unique<STUNSourceAddressAttribute>();
    case STUNChangedAddressAttribute::Code_:
        return std::make_unique<STUNChangedAddressAttribute>();
    case STUNUsernameAttribute::Code_:
        return std::make_unique<STUNUsernameAttribute>();
    case STUNPasswordAttribute::Code_:
        return std::make_unique<STUNPasswordAttribute>();
    case STUNMessageIntegrityAttribute::Code_:
        return std::make_unique<STUNMessageIntegrityAttribute>();
    case STUNErrorCodeAttribute::Code_:
        return std::make_unique<STUNErrorCodeAttribute>();
    case STUNReflectedFromAttribute::Code_:
        return std::make_unique<STUNReflectedFromAttribute>();
    case STUNXorMappedAddressAttribute::Code_:
        return std::make_unique<STUNXorMappedAddressAttribute>();
    case STUNResponseOriginAttribute::Code_:
        return std::make_unique<STUNResponseOriginAttribute>();
    case STUNOtherAddressAttribute::Code_:
        return std::make_unique<STUNOtherAddressAttribute>();
    default:
        return nullptr;
    }
}

bool STUNMessage::TryParse(std::span<const std::uint8_t> bytes)
{
    Attributes.clear();
    STUNBinaryReader header(bytes);
    MessageType = static_cast<STUNMessageTypes>(header.ReadUInt16());
    const std::size_t length = header.ReadUInt16();
    if (!header.ReadBytes(TransactionID) || length > header.Remaining())
    {
        return false;
    }
    // Attributes are read from exactly the length the header declares; bytes after it are ignored.
    STUNBinaryReader reader(bytes.subspan(HeaderSize, length));
    while (reader.Remaining() > 0)
    {
        const std::uint16_t type = reader.ReadUInt16();
        const std::size_t valueLength = reader.ReadUInt16();
        if (reader.Failed() || valueLength > reader.Remaining())
        {
            return false;
        }
        const auto value = bytes.subspan(HeaderSize + reader.Position(), valueLength);
        if (auto attribute = CreateSTUNAttribute(type))
        {
            STUNBinaryReader valueReader(value);
            if (!attribute->Parse(valueReader, valueLength, *this) || valueReader.Remaining() != 0)
            {
                return false;
            }
            Attributes.push_back(std::move(attribute));
        }
        // Padding to the next multiple of 4 must lie inside the declared length too.
        const std::size_t padding = (4 - valueLength % 4) % 4;
        if (!reader.Skip(valueLength + padding))
        {
            return false;
        }
    }
    return true;
}

std::vector<std::uint8_t> STUNMessage::GetBytes() const
{
    STUNBinaryWriter writer;
    writer.WriteUInt16(static_cast<std::uint16_t>(MessageType));
    writer.WriteUInt16(0);
    writer.WriteBytes(TransactionID);
    for (const auto& attribute : Attributes)
    {
        if (!attribute || !attribute->Write(writer, *this))
        {
            return {};
        }
    }
    const std::size_t length = writer.Size() - HeaderSize;
    if (length > std::numeric_limits<std::uint16_t>::max())
    {
        return {};
    }
    writer.PatchUInt16(2, static_cast<std::uint16_t>(length));
    return std::move(writer.Bytes());
}

} // namespace Corvid::Network
