#include "net/room/wire/MessageReader.h"

#include <bit>

#include "net/room/wire/Utf16.h"

namespace Corvid::Network
{

void MessageReader::Fail(ReadError error)
{
    if (_error == ReadError::None)
    {
        _error = error;
    }
    _position = _body.size();
}

const char* MessageReader::ErrorText() const
{
    switch (_error)
    {
    case ReadError::None:
    case ReadError::EndOfStream:
        return "";
    case ReadError::LengthExceeded:
        return "Length parameter exceeded bounds";
    case ReadError::ElementsExceeded:
        return "Elements exceeded bounds";
    case ReadError::InvalidText:
        return "Invalid UTF-16 text";
    case ReadError::InvalidValue:
        return "Invalid value";
    }
    return "";
}

std::uint8_t MessageReader::ReadByte()
{
    if (!Ok() || Remaining() < 1)
    {
        Fail(ReadError::EndOfStream);
        return 0;
    }
    return _body[_position++];
}

std::uint64_t MessageReader::ReadBig(std::size_t size)
{
    if (!Ok() || Remaining() < size)
    {
        Fail(ReadError::EndOfStream);
        return 0;
    }
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < size; ++i)
    {
        v = (v << 8) | _body[_position + i];
    }
    _position += size;
    return v;
}

float MessageReader::ReadSingle()
{
    return std::bit_cast<float>(static_cast<std::uint32_t>(ReadBig(4)));
}

double MessageReader::ReadDouble()
{
    return std::bit_cast<double>(ReadBig(8));
}

bool MessageReader::ReadLength(std::size_t unit, std::size_t& length)
{
    length = 0;
    if (!Ok())
    {
        return false;
    }
    if (Remaining() < 4)
    {
        Fail(ReadError::LengthExceeded);
        return false;
    }
    const std::int32_t declared = ReadInt32();
    // Compare in 64 bits so that a huge count cannot wrap past the check.
    if (declared < 0 || static_cast<std::uint64_t>(declared) * unit > Remaining())
    {
        Fail(ReadError::ElementsExceeded);
        return false;
    }
    length = static_cast<std::size_t>(declared);
    return true;
}

bool MessageReader::ReadString(std::string& out)
{
    out.clear();
    std::size_t length = 0;
    if (!ReadLength(1, length))
    {
        return false;
    }
    if (!Utf16::DecodeLe(_body.subspan(_position, length), out))
    {
        out.clear();
        Fail(ReadError::InvalidText);
        return false;
    }
    _position += length;
    return true;
}

std::string MessageReader::ReadString()
{
    std::string s;
    ReadString(s);
    return s;
}

char16_t MessageReader::ReadChar()
{
    std::size_t length = 0;
    if (!ReadLength(1, length))
    {
        return 0;
    }
    if (length != 2)
    {
        Fail(ReadError::InvalidText);
        return 0;
    }
    const auto c = static_cast<char16_t>(_body[_position] | (_body[_position + 1] << 8));
    _position += 2;
    return c;
}

std::span<const std::uint8_t> MessageReader::ReadBytesView()
{
    std::size_t length = 0;
    if (!ReadLength(1, length))
    {
        return {};
    }
    auto view = _body.subspan(_position, length);
    _position += length;
    return view;
}

bool MessageReader::ReadBytes(std::vector<std::uint8_t>& out)
{
    const auto view = ReadBytesView();
    out.assign(view.begin(), view.end());
    return Ok();
}

std::vector<std::uint8_t> MessageReader::ReadBytes()
{
    std::vector<std::uint8_t> v;
    ReadBytes(v);
    return v;
}

bool MessageReader::ReadInt32s(std::vector<std::int32_t>& out)
{
    out.clear();
    std::size_t count = 0;
    if (!ReadLength(4, count))
    {
        return false;
    }
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        out[i] = ReadInt32();
    }
    return Ok();
}

std::vector<std::int32_t> MessageReader::ReadInt32s()
{
    std::vector<std::int32_t> v;
    ReadInt32s(v);
    return v;
}

void MessageReader::SetPosition(std::size_t position)
{
    if (position > _body.size())
    {
        Fail(ReadError::EndOfStream);
        return;
    }
    if (Ok())
    {
        _position = position;
    }
}

} // namespace Corvid::Network
