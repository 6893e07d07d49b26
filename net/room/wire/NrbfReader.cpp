// The object-graph reader's entry point, its pass over the records, and its string and primitive readers.
#include "net/room/wire/NrbfReader.h"

#include <bit>

#include "net/room/wire/NrbfReaderGraph.h"
#include "net/room/wire/Utf16.h"

namespace Corvid::Network::NrbfDetail
{

bool Reader::Run(Value& out)
{
    std::uint8_t type = 0;
    std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
    if (!Byte(type) || type != N::SerializedStreamHeader)
    {
        return Fail("Not a serialized object graph");
    }
    if (!Int32(rootId) || !Int32(headerId) || !Int32(major) || !Int32(minor))
    {
        return false;
    }
    if (major != 1 || minor != 0)
    {
        return Fail("Unsupported format version");
    }
    for (;;)
    {
        if (!Byte(type))
        {
            return false;
        }
        if (type == N::MessageEnd)
        {
            break;
        }
        std::size_t node = 0;
        if (!Record(type, 0, true, node))
        {
            return false;
        }
    }
    const auto root = _ids.find(rootId);
    if (root == _ids.end())
    {
        return Fail("The root object is missing");
    }
    return Convert(root->second, 0, out);
}

bool Reader::String(std::string& out)
{
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7)
    {
        std::uint8_t b = 0;
        if (shift > 28 || !Byte(b))
        {
            return Fail("Bad string length");
        }
        length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0)
        {
            break;
        }
    }
    if (length > _limits.maxStringBytes || length > _data.size() - _pos)
    {
        return Fail("String of " + std::to_string(length) + " bytes is too long");
    }
    const auto bytes = _data.subspan(_pos, length);
    if (!Utf16::IsValidUtf8(bytes))
    {
        return Fail("Invalid UTF-8 text");
    }
    out.assign(reinterpret_cast<const char*>(bytes.data()), length);
    _pos += length;
    return true;
}

bool Reader::Primitive(std::uint8_t type, Value& out)
{
    std::uint64_t raw = 0;
    switch (type)
    {
    case N::Boolean:
    {
        std::uint8_t b = 0;
        if (!Byte(b))
        {
            return false;
        }
        out = Value(b != 0);
        return true;
    }
    case N::Byte:
    {
        std::uint8_t b = 0;
        if (!Byte(b))
        {
            return false;
        }
        out = Value(b);
        return true;
    }
    case N::SByte:
        if (!Little(1, raw))
            return false;
        out = Value(static_cast<std::int8_t>(raw));
        return true;
    case N::Int16:
        if (!Little(2, raw))
            return false;
        out = Value(static_cast<std::int16_t>(raw));
        return true;
    case N::UInt16:
        if (!Little(2, raw))
            return false;
        out = Value(static_cast<std::uint16_t>(raw));
        return true;
    case N::Int32:
        if (!Little(4, raw))
            return false;
        out = Value(static_cast<std::int32_t>(raw));
        return true;
    case N::UInt32:
        if (!Little(4, raw))
            return false;
        out = Value(static_cast<std::uint32_t>(raw));
        return true;
    case N::Int64:
        if (!Little(8, raw))
            return false;
        out = Value(static_cast<std::int64_t>(raw));
        return true;
    case N::UInt64:
        if (!Little(8, raw))
            return false;
        out = Value(raw);
        return true;
    case N::Single:
        if (!Little(4, raw))
        {
            return false;
        }
        out = Value(std::bit_cast<float>(static_cast<std::uint32_t>(raw)));
        return true;
    case N::Double:
        if (!Little(8, raw))
        {
            return false;
        }
        out = Value(std::bit_cast<double>(raw));
        return true;
    case N::Char:
    {
        const std::string_view rest(reinterpret_cast<const char*>(_data.data()) + _pos, _data.size() - _pos);
        if (rest.empty())
        {
            return Fail("Unexpected end of the graph");
        }
        std::size_t used = 0;
        bool valid = true;
        const std::uint32_t cp = Utf16::NextCodePoint(rest, used, valid);
        if (!valid || cp > 0xFFFF)
        {
            return Fail("Bad char value");
        }
        _pos += used;
        out = Value(static_cast<char16_t>(cp));
        return true;
    }
    default:
        return Fail("Unsupported primitive type " + std::to_string(type));
    }
}

} // namespace Corvid::Network::NrbfDetail

namespace Corvid::Network
{

bool NrbfReader::Deserialize(std::span<const std::uint8_t> bytes, Value& out, std::string* error,
                             const NrbfLimits& limits)
{
    NrbfDetail::Reader reader(bytes, error, limits);
    if (!reader.Run(out))
    {
        out.SetNull();
        return false;
    }
    return true;
}

} // namespace Corvid::Network
