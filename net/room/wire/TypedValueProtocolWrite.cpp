// Encoding of typed values: the writer and the Serialize entry points.
#include "net/room/wire/TypedValueProtocol.h"

#include <bit>

#include "net/room/wire/Protocol.h"
#include "net/room/wire/TypedValueProtocolCodes.h"

namespace Corvid::Network
{

using TypedValueDetail::G;

namespace TypedValueDetail
{
namespace
{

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
} // namespace TypedValueDetail

bool TypedValueProtocol::Serialize(StreamBuffer& stream, const Value& value, bool setType, std::string* error)
{
    TypedValueDetail::Writer w(stream, error);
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
    TypedValueDetail::Writer w(stream, error);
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
    TypedValueDetail::Writer w(stream, error);
    stream.WriteByte(operationCode);
    return w.Parameters(parameters, 0);
}

} // namespace Corvid::Network
