#include "net/room/protocol/NetworkRpcEvent.h"

#include "net/room/protocol/TypedBytes.h"

namespace Corvid::Network
{

bool NetworkRpcEvent::Write(MessageWriter& writer) const
{
    writer.Write(ViewId);
    writer.Write(SenderActorNr);
    writer.Write(ServerTimestamp);
    writer.Write(static_cast<std::uint8_t>(Target));
    writer.Write(TargetActors);
    writer.Write(MethodHashCode);
    if (!TypedBytes::Write(writer, Parameters))
    {
        return false;
    }
    if (Prefix > 0)
    {
        writer.Write(Prefix);
    }
    return true;
}

bool NetworkRpcEvent::ReadRoute(MessageReader& reader)
{
    ViewId = reader.ReadInt32();
    SenderActorNr = reader.ReadInt32();
    ServerTimestamp = reader.ReadInt32();
    Target = static_cast<RpcTarget>(reader.ReadByte());
    reader.ReadInt32s(TargetActors);
    return reader.Ok();
}

bool NetworkRpcEvent::Read(MessageReader& reader)
{
    if (!ReadRoute(reader))
    {
        return false;
    }
    MethodHashCode = reader.ReadInt32();
    if (!reader.Ok() || !TypedBytes::ReadObjectArray(reader, Parameters))
    {
        return false;
    }
    Prefix = 0;
    if (reader.Remaining() > 0)
    {
        Prefix = reader.ReadInt16();
    }
    return reader.Ok();
}

bool NetworkRpcEvent::operator==(const NetworkRpcEvent& o) const
{
    return ViewId == o.ViewId && SenderActorNr == o.SenderActorNr && ServerTimestamp == o.ServerTimestamp &&
           Target == o.Target && TargetActors == o.TargetActors && MethodHashCode == o.MethodHashCode &&
           Parameters == o.Parameters && Prefix == o.Prefix;
}

} // namespace Corvid::Network
