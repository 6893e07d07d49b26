#include "net/room/protocol/TypedBytes.h"

#include <vector>

#include "net/room/wire/Protocol.h"

namespace Corvid::Network
{

bool TypedBytes::Write(MessageWriter& writer, const Value& value)
{
    std::vector<std::uint8_t> bytes;
    if (!Protocol::Serialize(value, bytes))
    {
        return false;
    }
    writer.Write(std::span<const std::uint8_t>(bytes));
    return true;
}

bool TypedBytes::Read(MessageReader& reader, Value& value)
{
    const auto bytes = reader.ReadBytesView();
    if (!reader.Ok())
    {
        return false;
    }
    if (!Protocol::Deserialize(bytes, value))
    {
        value.SetNull();
        return false;
    }
    return true;
}

bool TypedBytes::ReadObjectArray(MessageReader& reader, Value& value)
{
    if (!Read(reader, value))
    {
        return false;
    }
    if (!value.IsNull() && !value.Is<ObjectArray>())
    {
        value.SetNull();
        return false;
    }
    return true;
}

} // namespace Corvid::Network
