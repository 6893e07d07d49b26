#include "net/room/protocol/TypedBytes.h"

#include "net/room/wire/Protocol.h"

namespace Corvid::Network
{

bool TypedBytes::Write(MessageWriter& writer, const Value& value)
{
    // Per thread, so a warm sender encodes without allocating; one huge value is not kept.
    constexpr std::size_t KeptCapacity = 64 * 1024;
    thread_local StreamBuffer stream(64);
    stream.SetLength(0);
    const bool ok = Protocol::Serialize(value, stream);
    if (ok)
    {
        writer.Write(stream.Used());
    }
    if (stream.Capacity() > KeptCapacity)
    {
        stream = StreamBuffer(64);
    }
    return ok;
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
