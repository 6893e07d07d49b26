// The typed-value protocol: its version, the code of a value, and the stream-level IProtocol entry points.
#include "net/room/wire/TypedValueProtocol.h"

#include "net/room/wire/Protocol.h"
#include "net/room/wire/TypedValueProtocolCodes.h"

namespace Corvid::Network
{

using TypedValueDetail::G;
using TypedValueDetail::SetError;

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
