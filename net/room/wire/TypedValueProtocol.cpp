#include "net/room/wire/TypedValueProtocol.h"

#include <bit>
#include <cstdio>

#include "net/room/wire/Protocol.h"
#include "net/room/wire/Utf16.h"

namespace Corvid::Network
{

namespace
{
using G = TypedValueProtocol::GpType;

void SetError(std::string* error, std::string text)
{
    if (error && error->empty())
    {
        *error = std::move(text);
    }
}

bool IsReadableCode(std::uint8_t c)
{
    switch (c)
    {
    case G::Unknown:
    case G::Null:
    case G::Dictionary:
    case G::StringArray:
    case G::Byte:
    case G::Custom:
    case G::Double:
    case G::EventData:
    case G::Float:
    case G::Hashtable:
    case G::Integer:
    case G::Short:
    case G::Long:
    case G::IntegerArray:
    case G::Boolean:
    case G::String:
    case G::ByteArray:
    case G::Array:
    case G::ObjectArray:
        return true;
    default:
        return false;
    }
}

// Fewest bytes the payload of a code can take; used to bound counts before allocating.
std::size_t MinPayload(std::uint8_t c)
{
    switch (c)
    {
    case G::Byte:
    case G::Boolean:
        return 1;
    case G::Short:
    case G::String:
    case G::StringArray:
    case G::ObjectArray:
    case G::Hashtable:
        return 2;
    case G::Dictionary:
        return 4;
    case G::Integer:
    case G::Float:
    case G::ByteArray:
    case G::IntegerArray:
        return 4;
    case G::Long:
    case G::Double:
        return 8;
    case G::Array:
    case G::Custom:
    case G::EventData:
        return 3;
    default:
        return 1;
    }
}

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

class Writer
{
public:
    Writer(StreamBuffer& stream, std::string* error) : _s(stream), _error(error) {}

    bool Fail(std::string text)
    {
        SetError(_error, std::move(text));
        return false;
    }

    void Big(std::uint64_t v, int n)
    {
        std::uint8_t b[8];
        for (int i = 0; i < n; ++i)
        {
            b[i] = static_cast<std::uint8_t>(v >> (8 * (n - 1 - i)));
        }
        _s.Write(b, 0, static_cast<std::size_t>(n));
    }

    bool Count16(std::size_t n, const char* what)
    {
        if (n > 32767)
        {
            return Fail(std::string(what) +
                        " with more than 32767 elements are not supported. Length: " + std::to_string(n));
        }
        Big(n, 2);
        return true;
    }

    bool Utf8(const std::string& s)
    {
        if (s.size() > 32767)
        {
            return Fail("Strings longer than 32767 UTF-8 bytes are not supported. Length: " +
                        std::to_string(s.size()));
        }
        Big(s.size(), 2);
        _s.Write(reinterpret_cast<const std::uint8_t*>(s.data()), 0, s.size());
        return true;
    }

    bool Typed(const Value& v, int depth)
    {
        const std::uint8_t code = TypedValueProtocol::CodeOf(v);
        if (code == 0)
        {
            return Fail(std::string("Cannot serialize value of type ") + KindName(v.Kind()));
        }
        _s.WriteByte(code);
        return Payload(v, code, depth);
    }

    bool CustomBody(const Value& v, const CustomType& custom)
    {
        if (custom.serializeStream)
        {
            const std::size_t lengthAt = _s.Position();
            Big(0, 2);
            const int length = custom.serializeStream(_s, v);
            const std::size_t expected = lengthAt + 2 + static_cast<std::size_t>(std::max(length, 0));
            if (length < 0 || length > 32767 || _s.Position() != expected)
            {
                return Fail("Serialization failed. Stream position corrupted. Should be " +
                            std::to_string(expected) + " is now: " + std::to_string(_s.Position()) +
                            " serializedLength: " + std::to_string(length));
            }
            _s.SetPosition(lengthAt);
            Big(static_cast<std::uint64_t>(length), 2);
            _s.SetPosition(expected);
            return true;
        }
        std::vector<std::uint8_t> payload;
        if (!custom.serializeBytes || !custom.serializeBytes(v, payload))
        {
            return Fail("Custom type " + std::to_string(custom.code) + " could not serialize its value");
        }
        if (payload.size() > 32767)
        {
            return Fail("Custom payloads longer than 32767 bytes are not supported");
        }
        Big(payload.size(), 2);
        _s.Write(payload);
        return true;
    }

    bool Header(const DictionaryType& type)
    {
        for (int level = 0; level < type.levels; ++level)
        {
            const std::uint8_t k = type.KeyCode(level);
            const std::uint8_t v = type.ValueCode(level);
            if (!IsReadableCode(k) || k == G::Dictionary || k == G::Null)
            {
                return Fail("Unexpected - cannot serialize Dictionary with key type: " + std::to_string(k));
            }
            if (!IsReadableCode(v) || v == G::Null || (v == G::Dictionary) != (level + 1 < type.levels))
            {
                return Fail("Unexpected - cannot serialize Dictionary with value type: " + std::to_string(v));
            }
            _s.WriteByte(k);
            _s.WriteByte(v);
        }
        return true;
    }

    bool Element(const Value& v, std::uint8_t code, const DictionaryType& nested, bool isKey, int depth)
    {
        if (code == G::Unknown)
        {
            if (isKey && v.IsNull())
            {
                return Fail("Can't serialize a null dictionary key.");
            }
            return Typed(v, depth);
        }
        if (v.IsNull())
        {
            return Fail(isKey ? "Can't serialize null in Dictionary with specific key-type."
                              : "Can't serialize null in Dictionary with specific value-type.");
        }
        if (TypedValueProtocol::CodeOf(v) != code)
        {
            return Fail(std::string("Dictionary entry of type ") + KindName(v.Kind()) +
                        " does not match its declared type " + std::to_string(code));
        }
        if (code == G::Dictionary)
        {
            const auto* d = v.Get<Dictionary>();
            if (!(d->type == nested))
            {
                return Fail("Nested dictionary does not match its declared type");
            }
            return Entries(*d, depth + 1);
        }
        return Payload(v, code, depth);
    }

    bool Entries(const Dictionary& d, int depth)
    {
        if (depth > TypedValueProtocol::MaxDepth)
        {
            return Fail("Values nested deeper than " + std::to_string(TypedValueProtocol::MaxDepth));
        }
        if (!Count16(d.entries.size(), "Dictionaries"))
        {
            return false;
        }
        const DictionaryType nested = d.type.Nested();
        for (const auto& e : d.entries)
        {
            if (!Element(e.key, d.type.KeyCode(), nested, true, depth) ||
                !Element(e.value, d.type.ValueCode(), nested, false, depth))
            {
                return false;
            }
        }
        return true;
    }

    bool Parameters(const std::vector<ParameterEntry>& parameters, int depth)
    {
        if (!Count16(parameters.size(), "Parameter tables"))
        {
            return false;
        }
        for (const auto& p : parameters)
        {
            _s.WriteByte(p.key);
            if (!Typed(p.value, depth + 1))
            {
                return false;
            }
        }
        return true;
    }

    bool ArrayPayload(const TypedArray& a, int depth)
    {
        if (!Count16(a.items.size(), "Arrays"))
        {
            return false;
        }
        if (a.elementCode == G::Unknown || a.elementCode == G::Null || !IsReadableCode(a.elementCode))
        {
            return Fail("Cannot serialize an array without an element type code");
        }
        _s.WriteByte(a.elementCode);
        if (a.elementCode == G::Custom)
        {
            const CustomType* custom = Protocol::FindByCode(a.customCode);
            if (!custom)
            {
                return Fail("Cannot find serializer for custom type: " + std::to_string(a.customCode));
            }
            _s.WriteByte(a.customCode);
            for (const auto& item : a.items)
            {
                const CustomType* own = Protocol::FindFor(item);
                if (own != custom || !CustomBody(item, *custom))
                {
                    return own == custom ? false : Fail("Array element of another type than its array");
                }
            }
            return true;
        }
        if (a.elementCode == G::Dictionary)
        {
            if (!Header(a.dictionaryType))
            {
                return false;
            }
            for (const auto& item : a.items)
            {
                const auto* d = item.Get<Dictionary>();
                if (!d || !(d->type == a.dictionaryType))
                {
                    return Fail("Array element of another type than its array");
                }
                if (!Entries(*d, depth + 1))
                {
                    return false;
                }
            }
            return true;
        }
        for (const auto& item : a.items)
        {
            if (TypedValueProtocol::CodeOf(item) != a.elementCode)
            {
                return Fail("Array element of another type than its array");
            }
            if (!Payload(item, a.elementCode, depth + 1))
            {
                return false;
            }
        }
        return true;
    }

    bool Payload(const Value& v, std::uint8_t code, int depth)
    {
        if (depth > TypedValueProtocol::MaxDepth)
        {
            return Fail("Values nested deeper than " + std::to_string(TypedValueProtocol::MaxDepth));
        }
        switch (v.Kind())
        {
        case ValueKind::Null:
            return true;
        case ValueKind::Bool:
            _s.WriteByte(*v.Get<bool>() ? 1 : 0);
            return true;
        case ValueKind::Byte:
            _s.WriteByte(*v.Get<std::uint8_t>());
            return true;
        case ValueKind::Int16:
            Big(static_cast<std::uint16_t>(*v.Get<std::int16_t>()), 2);
            return true;
        case ValueKind::Int32:
            Big(static_cast<std::uint32_t>(*v.Get<std::int32_t>()), 4);
            return true;
        case ValueKind::Int64:
            Big(static_cast<std::uint64_t>(*v.Get<std::int64_t>()), 8);
            return true;
        case ValueKind::Single:
            Big(std::bit_cast<std::uint32_t>(*v.Get<float>()), 4);
            return true;
        case ValueKind::Double:
            Big(std::bit_cast<std::uint64_t>(*v.Get<double>()), 8);
            return true;
        case ValueKind::String:
            return Utf8(*v.Get<std::string>());
        case ValueKind::ByteArray:
        {
            const auto& b = *v.Get<std::vector<std::uint8_t>>();
            if (b.size() > 0x7FFFFFFF)
            {
                return Fail("Byte array too long");
            }
            Big(b.size(), 4);
            _s.Write(b);
            return true;
        }
        case ValueKind::Int32Array:
        {
            const auto& a = *v.Get<std::vector<std::int32_t>>();
            if (!Count16(a.size(), "Arrays"))
            {
                return false;
            }
            _s.WriteByte(G::Integer);
            for (const auto x : a)
            {
                Big(static_cast<std::uint32_t>(x), 4);
            }
            return true;
        }
        case ValueKind::StringArray:
        {
            const auto& a = *v.Get<std::vector<std::string>>();
            if (!Count16(a.size(), "Arrays"))
            {
                return false;
            }
            _s.WriteByte(G::String);
            for (const auto& s : a)
            {
                if (!Utf8(s))
                {
                    return false;
                }
            }
            return true;
        }
        case ValueKind::ObjectArray:
        {
            const auto& a = *v.Get<ObjectArray>();
            if (!Count16(a.items.size(), "Object arrays"))
            {
                return false;
            }
            for (const auto& item : a.items)
            {
                if (!Typed(item, depth + 1))
                {
                    return false;
                }
            }
            return true;
        }
        case ValueKind::TypedArray:
            return ArrayPayload(*v.Get<TypedArray>(), depth);
        case ValueKind::Table:
        {
            const auto& t = *v.Get<Table>();
            if (!Count16(t.entries.size(), "Tables"))
            {
                return false;
            }
            for (const auto& e : t.entries)
            {
                if (!Typed(e.key, depth + 1) || !Typed(e.value, depth + 1))
                {
                    return false;
                }
            }
            return true;
        }
        case ValueKind::Dictionary:
        {
            const auto& d = *v.Get<Dictionary>();
            return Header(d.type) && Entries(d, depth + 1);
        }
        case ValueKind::EventData:
        {
            const auto& e = *v.Get<EventData>();
            _s.WriteByte(e.code);
            return Parameters(e.parameters, depth);
        }
        default:
            break;
        }
        if (code == G::Custom)
        {
            const CustomType* custom = Protocol::FindFor(v);
            if (custom)
            {
                // The custom code sits between 'c' and the length.
                _s.WriteByte(custom->code);
                return CustomBody(v, *custom);
            }
        }
        return Fail(std::string("Cannot serialize value of type ") + KindName(v.Kind()));
    }

private:
    StreamBuffer& _s;
    std::string* _error;
};

} // namespace

std::span<const std::uint8_t> TypedValueProtocol::VersionBytes() const
{
    static constexpr std::uint8_t version[] = {1, 6};
    return version;
}

std::uint8_t TypedValueProtocol::CodeOf(const Value& v)
{
    switch (v.Kind())
    {
    case ValueKind::Null:
        return G::Null;
    case ValueKind::Bool:
        return G::Boolean;
    case ValueKind::Byte:
        return G::Byte;
    case ValueKind::Int16:
        return G::Short;
    case ValueKind::Int32:
        return G::Integer;
    case ValueKind::Int64:
        return G::Long;
    case ValueKind::Single:
        return G::Float;
    case ValueKind::Double:
        return G::Double;
    case ValueKind::String:
        return G::String;
    case ValueKind::ByteArray:
        return G::ByteArray;
    case ValueKind::Int32Array:
    case ValueKind::StringArray:
    case ValueKind::TypedArray:
        return G::Array;
    case ValueKind::ObjectArray:
        return G::ObjectArray;
    case ValueKind::Table:
        return G::Hashtable;
    case ValueKind::Dictionary:
        return G::Dictionary;
    case ValueKind::EventData:
        return G::EventData;
    default:
        return Protocol::FindFor(v) ? G::Custom : 0;
    }
}

bool TypedValueProtocol::Serialize(StreamBuffer& stream, const Value& value, bool setType, std::string* error)
{
    Writer w(stream, error);
    if (value.IsNull())
    {
        if (setType)
        {
            stream.WriteByte(G::Null);
        }
        return true;
    }
    const std::uint8_t code = CodeOf(value);
    if (code == 0)
    {
        return w.Fail(std::string("Cannot serialize value of type ") + KindName(value.Kind()));
    }
    if (setType)
    {
        stream.WriteByte(code);
    }
    return w.Payload(value, code, 0);
}

void TypedValueProtocol::SerializeShort(StreamBuffer& stream, std::int16_t value, bool setType)
{
    if (setType)
    {
        stream.WriteByte(G::Short);
    }
    const auto u = static_cast<std::uint16_t>(value);
    stream.WriteBytes(static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u & 0xFF));
}

bool TypedValueProtocol::SerializeString(StreamBuffer& stream, std::string_view value, bool setType,
                                         std::string* error)
{
    return Serialize(stream, Value(value), setType, error);
}

bool TypedValueProtocol::SerializeEventData(StreamBuffer& stream, const EventData& eventData, bool setType,
                                            std::string* error)
{
    if (setType)
    {
        stream.WriteByte(G::EventData);
    }
    Writer w(stream, error);
    stream.WriteByte(eventData.code);
    return w.Parameters(eventData.parameters, 0);
}

bool TypedValueProtocol::SerializeOperationRequest(StreamBuffer& stream, std::uint8_t operationCode,
                                                   const std::vector<ParameterEntry>& parameters,
                                                   bool setType, std::string* error)
{
    if (setType)
    {
        stream.WriteByte(G::OperationRequest);
    }
    Writer w(stream, error);
    stream.WriteByte(operationCode);
    return w.Parameters(parameters, 0);
}

bool TypedValueProtocol::Deserialize(StreamBuffer& stream, std::uint8_t typeCode, DeserializationFlags,
                                     Value& value, std::string* error)
{
    const std::size_t start = std::min(stream.Position(), stream.Length());
    Reader r(stream.Used().subspan(start), error);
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
    Reader r(stream.Used().subspan(start), error);
    const bool ok = r.Byte(target.code) && r.Parameters(target.parameters, 0);
    stream.SetPosition(start + r.Position());
    return ok;
}

bool TypedValueProtocol::Deserialize(std::span<const std::uint8_t> bytes, Value& value, std::string* error)
{
    Reader r(bytes, error);
    return r.Typed(value, 0);
}

bool IProtocol::Serialize(const Value& value, std::vector<std::uint8_t>& out, std::string* error)
{
    StreamBuffer stream(64);
    if (!Serialize(stream, value, true, error))
    {
        return false;
    }
    out = stream.ToArray();
    return true;
}

bool IProtocol::Deserialize(StreamBuffer& stream, Value& value, std::string* error)
{
    std::uint8_t code = 0;
    if (!stream.ReadByte(code))
    {
        SetError(error, "StreamBuffer.ReadByte() failed. pos:" + std::to_string(stream.Position()) +
                            " len:" + std::to_string(stream.Length()));
        return false;
    }
    return Deserialize(stream, code, DeserializationFlags::None, value, error);
}

} // namespace Corvid::Network
