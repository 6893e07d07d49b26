// Decoding of typed values: the bounded reader and the Deserialize entry points.
#include "net/room/wire/TypedValueProtocol.h"

#include <bit>
#include <cstdio>

#include "net/room/wire/Protocol.h"
#include "net/room/wire/TypedValueProtocolCodes.h"
#include "net/room/wire/Utf16.h"

namespace Corvid::Network
{

namespace TypedValueDetail
{
namespace
{

class Reader
{
public:
    Reader(std::span<const std::uint8_t> data, std::string* error) : _data(data), _error(error) {}

    std::size_t Position() const { return _pos; }
    std::size_t Remaining() const { return _data.size() - _pos; }

    bool Fail(std::string text)
    {
        SetError(_error, std::move(text));
        return false;
    }

    bool EndOfStream()
    {
        return Fail("StreamBuffer.ReadByte() failed. pos:" + std::to_string(_data.size()) +
                    " len:" + std::to_string(_data.size()));
    }

    bool Byte(std::uint8_t& v)
    {
        if (Remaining() < 1)
        {
            return EndOfStream();
        }
        v = _data[_pos++];
        return true;
    }

    bool Big(std::size_t n, std::uint64_t& v)
    {
        if (Remaining() < n)
        {
            return EndOfStream();
        }
        v = 0;
        for (std::size_t i = 0; i < n; ++i)
        {
            v = (v << 8) | _data[_pos + i];
        }
        _pos += n;
        return true;
    }

    bool Count16(std::size_t minEach, std::size_t& count)
    {
        std::uint64_t raw = 0;
        if (!Big(2, raw))
        {
            return false;
        }
        const auto c = static_cast<std::int16_t>(raw);
        return CheckCount(c, minEach, count);
    }

    bool Count32(std::size_t minEach, std::size_t& count)
    {
        std::uint64_t raw = 0;
        if (!Big(4, raw))
        {
            return false;
        }
        return CheckCount(static_cast<std::int32_t>(raw), minEach, count);
    }

    bool CheckCount(std::int64_t c, std::size_t minEach, std::size_t& count)
    {
        if (c < 0)
        {
            return Fail("Negative length " + std::to_string(c) + " at pos: " + std::to_string(_pos));
        }
        if (static_cast<std::uint64_t>(c) * minEach > Remaining())
        {
            return Fail("Length " + std::to_string(c) + " exceeds the " + std::to_string(Remaining()) +
                        " bytes left at pos: " + std::to_string(_pos));
        }
        count = static_cast<std::size_t>(c);
        return true;
    }

    bool Utf8(std::size_t length, std::string& out)
    {
        if (length > Remaining())
        {
            return EndOfStream();
        }
        const auto bytes = _data.subspan(_pos, length);
        if (!Utf16::IsValidUtf8(bytes))
        {
            return Fail("Invalid UTF-8 text at pos: " + std::to_string(_pos));
        }
        out.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        _pos += length;
        return true;
    }

    bool ShortString(std::string& out)
    {
        std::size_t length = 0;
        return Count16(1, length) && Utf8(length, out);
    }

    std::span<const std::uint8_t> Take(std::size_t n)
    {
        auto s = _data.subspan(_pos, n);
        _pos += n;
        return s;
    }

    bool Typed(Value& out, int depth)
    {
        std::uint8_t code = 0;
        return Byte(code) && Payload(code, out, depth);
    }

    bool Header(DictionaryType& type)
    {
        type = DictionaryType{};
        for (int level = 0; level < DictionaryType::MaxLevels; ++level)
        {
            std::uint8_t k = 0, v = 0;
            if (!Byte(k) || !Byte(v))
            {
                return false;
            }
            if (!IsReadableCode(k) || k == G::Dictionary || !IsReadableCode(v))
            {
                return Fail("Unknown dictionary type codes " + std::to_string(k) + ", " + std::to_string(v));
            }
            type.codes[2 * level] = k;
            type.codes[2 * level + 1] = v;
            type.levels = static_cast<std::uint8_t>(level + 1);
            if (v != G::Dictionary)
            {
                return true;
            }
        }
        return Fail("Dictionary types nested too deeply");
    }

    bool Element(std::uint8_t code, const DictionaryType& type, int level, Value& out, int depth)
    {
        if (code == G::Unknown || code == G::Null)
        {
            return Typed(out, depth);
        }
        if (code == G::Dictionary)
        {
            auto& d = out.Reuse<Dictionary>();
            d.type = type;
            for (int i = 0; i < level; ++i)
            {
                d.type = d.type.Nested();
            }
            return Entries(d, depth + 1);
        }
        return Payload(code, out, depth);
    }

    bool Entries(Dictionary& d, int depth)
    {
        if (depth > TypedValueProtocol::MaxDepth)
        {
            return Fail("Values nested deeper than " + std::to_string(TypedValueProtocol::MaxDepth));
        }
        const std::uint8_t k = d.type.KeyCode();
        const std::uint8_t v = d.type.ValueCode();
        std::size_t count = 0;
        if (!Count16(MinPayload(k) + (v == G::Dictionary ? 2 : MinPayload(v)), count))
        {
            return false;
        }
        d.entries.resize(count);
        for (auto& e : d.entries)
        {
            if (!Element(k, d.type, 0, e.key, depth) || !Element(v, d.type, 1, e.value, depth))
            {
                return false;
            }
        }
        return true;
    }

    bool Custom(const CustomType* custom, std::size_t length, Value& out)
    {
        const auto payload = Take(length);
        if (!custom)
        {
            auto& bytes = out.Reuse<std::vector<std::uint8_t>>();
            bytes.assign(payload.begin(), payload.end());
            return true;
        }
        if (!custom->deserialize || !custom->deserialize(payload, out))
        {
            return Fail("Custom type " + std::to_string(custom->code) + " refused its payload of " +
                        std::to_string(length) + " bytes");
        }
        return true;
    }

    bool TypedArrayPayload(Value& out, int depth)
    {
        std::size_t count = 0;
        std::uint64_t raw = 0;
        if (!Big(2, raw))
        {
            return false;
        }
        const auto declared = static_cast<std::int16_t>(raw);
        std::uint8_t element = 0;
        if (!Byte(element))
        {
            return false;
        }
        // Elements without payload would let a few bytes stand for thousands of values.
        if (!IsReadableCode(element) || element == G::Unknown || element == G::Null)
        {
            return Fail("Unknown array element type " + std::to_string(element));
        }
        switch (element)
        {
        case G::Integer:
        {
            if (!CheckCount(declared, 4, count))
            {
                return false;
            }
            auto& values = out.Reuse<std::vector<std::int32_t>>();
            values.resize(count);
            for (auto& x : values)
            {
                Big(4, raw);
                x = static_cast<std::int32_t>(raw);
            }
            return true;
        }
        case G::Byte:
        {
            if (!CheckCount(declared, 1, count))
            {
                return false;
            }
            const auto bytes = Take(count);
            out.Reuse<std::vector<std::uint8_t>>().assign(bytes.begin(), bytes.end());
            return true;
        }
        case G::String:
        {
            if (!CheckCount(declared, 2, count))
            {
                return false;
            }
            auto& strings = out.Reuse<std::vector<std::string>>();
            strings.resize(count);
            for (auto& s : strings)
            {
                if (!ShortString(s))
                {
                    return false;
                }
            }
            return true;
        }
        default:
            break;
        }
        auto& array = out.Reuse<TypedArray>();
        array.elementCode = element;
        array.customCode = 0;
        array.dictionaryType = DictionaryType{};
        if (element == G::Custom)
        {
            if (!Byte(array.customCode))
            {
                return false;
            }
            const CustomType* custom = Protocol::FindByCode(array.customCode);
            if (!custom)
            {
                return Fail("Cannot find deserializer for custom type: " + std::to_string(array.customCode));
            }
            if (!CheckCount(declared, 2, count))
            {
                return false;
            }
            array.items.resize(count);
            for (auto& item : array.items)
            {
                std::size_t length = 0;
                if (!Count16(1, length) || !Custom(custom, length, item))
                {
                    return false;
                }
            }
            return true;
        }
        if (element == G::Dictionary)
        {
            if (!Header(array.dictionaryType) || !CheckCount(declared, 2, count))
            {
                return false;
            }
            array.items.resize(count);
            for (auto& item : array.items)
            {
                auto& d = item.Reuse<Dictionary>();
                d.type = array.dictionaryType;
                if (!Entries(d, depth + 1))
                {
                    return false;
                }
            }
            return true;
        }
        if (!CheckCount(declared, MinPayload(element), count))
        {
            return false;
        }
        array.items.resize(count);
        for (auto& item : array.items)
        {
            if (!Payload(element, item, depth + 1))
            {
                return false;
            }
        }
        return true;
    }

    bool Parameters(std::vector<ParameterEntry>& parameters, int depth)
    {
        std::size_t count = 0;
        if (!Count16(2, count))
        {
            return false;
        }
        parameters.resize(count);
        for (auto& p : parameters)
        {
            if (!Byte(p.key) || !Typed(p.value, depth + 1))
            {
                return false;
            }
        }
        return true;
    }

    bool Payload(std::uint8_t code, Value& out, int depth)
    {
        if (depth > TypedValueProtocol::MaxDepth)
        {
            return Fail("Values nested deeper than " + std::to_string(TypedValueProtocol::MaxDepth));
        }
        std::uint64_t raw = 0;
        std::size_t count = 0;
        switch (code)
        {
        case G::Unknown:
        case G::Null:
            out.SetNull();
            return true;
        case G::Byte:
        {
            std::uint8_t b = 0;
            if (!Byte(b))
            {
                return false;
            }
            out = Value(b);
            return true;
        }
        case G::Boolean:
        {
            std::uint8_t b = 0;
            if (!Byte(b))
            {
                return false;
            }
            out = Value(b != 0);
            return true;
        }
        case G::Short:
            if (!Big(2, raw))
            {
                return false;
            }
            out = Value(static_cast<std::int16_t>(raw));
            return true;
        case G::Integer:
            if (!Big(4, raw))
            {
                return false;
            }
            out = Value(static_cast<std::int32_t>(raw));
            return true;
        case G::Long:
            if (!Big(8, raw))
            {
                return false;
            }
            out = Value(static_cast<std::int64_t>(raw));
            return true;
        case G::Float:
            if (!Big(4, raw))
            {
                return false;
            }
            out = Value(std::bit_cast<float>(static_cast<std::uint32_t>(raw)));
            return true;
        case G::Double:
            if (!Big(8, raw))
            {
                return false;
            }
            out = Value(std::bit_cast<double>(raw));
            return true;
        case G::String:
            return ShortString(out.Reuse<std::string>());
        case G::ByteArray:
        {
            if (!Count32(1, count))
            {
                return false;
            }
            const auto bytes = Take(count);
            out.Reuse<std::vector<std::uint8_t>>().assign(bytes.begin(), bytes.end());
            return true;
        }
        case G::IntegerArray:
        {
            if (!Count32(4, count))
            {
                return false;
            }
            auto& values = out.Reuse<std::vector<std::int32_t>>();
            values.resize(count);
            for (auto& x : values)
            {
                Big(4, raw);
                x = static_cast<std::int32_t>(raw);
            }
            return true;
        }
        case G::StringArray:
        {
            if (!Count16(2, count))
            {
                return false;
            }
            auto& strings = out.Reuse<std::vector<std::string>>();
            strings.resize(count);
            for (auto& s : strings)
            {
                if (!ShortString(s))
                {
                    return false;
                }
            }
            return true;
        }
        case G::ObjectArray:
        {
            if (!Count16(1, count))
            {
                return false;
            }
            auto& array = out.Reuse<ObjectArray>();
            array.items.resize(count);
            for (auto& item : array.items)
            {
                if (!Typed(item, depth + 1))
                {
                    return false;
                }
            }
            return true;
        }
        case G::Hashtable:
        {
            if (!Count16(2, count))
            {
                return false;
            }
            auto& table = out.Reuse<Table>();
            table.entries.resize(count);
            for (auto& e : table.entries)
            {
                if (!Typed(e.key, depth + 1) || !Typed(e.value, depth + 1))
                {
                    return false;
                }
            }
            return true;
        }
        case G::Dictionary:
        {
            DictionaryType type;
            if (!Header(type))
            {
                return false;
            }
            auto& d = out.Reuse<Dictionary>();
            d.type = type;
            return Entries(d, depth + 1);
        }
        case G::Array:
            return TypedArrayPayload(out, depth);
        case G::Custom:
        {
            std::uint8_t customCode = 0;
            std::size_t length = 0;
            if (!Byte(customCode) || !Count16(1, length))
            {
                return false;
            }
            return Custom(Protocol::FindByCode(customCode), length, out);
        }
        case G::EventData:
        {
            auto& e = out.Reuse<EventData>();
            return Byte(e.code) && Parameters(e.parameters, depth);
        }
        default:
        {
            std::string text = "Deserialize(): " + std::to_string(code) + " pos: " + std::to_string(_pos) +
                               " bytes: " + std::to_string(_data.size()) + ". ";
            const std::size_t shown = std::min(_data.size(), TypedValueProtocol::MaxErrorBytes);
            for (std::size_t i = 0; i < shown; ++i)
            {
                char hex[4];
                std::snprintf(hex, sizeof hex, i == 0 ? "%02X" : "-%02X", _data[i]);
                text += hex;
            }
            return Fail(std::move(text));
        }
        }
    }

private:
    std::span<const std::uint8_t> _data;
    std::size_t _pos = 0;
    std::string* _error;
};
} // namespace
} // namespace TypedValueDetail

bool TypedValueProtocol::Deserialize(StreamBuffer& stream, std::uint8_t typeCode, DeserializationFlags,
                                     Value& value, std::string* error)
{
    const std::size_t start = std::min(stream.Position(), stream.Length());
    TypedValueDetail::Reader r(stream.Used().subspan(start), error);
    const bool ok = r.Payload(typeCode, value, 0);
    stream.SetPosition(start + r.Position());
    return ok;
}

bool TypedValueProtocol::DeserializeShort(StreamBuffer& stream, std::int16_t& value)
{
    std::uint8_t hi = 0, lo = 0;
    if (!stream.ReadByte(hi) || !stream.ReadByte(lo))
    {
        return false;
    }
    value = static_cast<std::int16_t>((hi << 8) | lo);
    return true;
}

bool TypedValueProtocol::DeserializeByte(StreamBuffer& stream, std::uint8_t& value)
{
    return stream.ReadByte(value);
}

bool TypedValueProtocol::DeserializeEventData(StreamBuffer& stream, EventData& target, DeserializationFlags,
                                              std::string* error)
{
    const std::size_t start = std::min(stream.Position(), stream.Length());
    TypedValueDetail::Reader r(stream.Used().subspan(start), error);
    const bool ok = r.Byte(target.code) && r.Parameters(target.parameters, 0);
    stream.SetPosition(start + r.Position());
    return ok;
}

bool TypedValueProtocol::Deserialize(std::span<const std::uint8_t> bytes, Value& value, std::string* error)
{
    TypedValueDetail::Reader r(bytes, error);
    return r.Typed(value, 0);
}

} // namespace Corvid::Network
