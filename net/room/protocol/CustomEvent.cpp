#include "net/room/protocol/CustomEvent.h"

#include "net/room/protocol/TypedBytes.h"

namespace Corvid::Network
{

bool CustomEvent::Write(MessageWriter& writer) const
{
    writer.Write(senderActorNr);
    writer.Write(EventCode);
    writer.Write(RaiseEventOptions.TargetActors);
    writer.Write(static_cast<std::uint8_t>(RaiseEventOptions.Receivers));
    writer.Write(static_cast<std::uint8_t>(RaiseEventOptions.CachingOption));
    return TypedBytes::Write(writer, EventContent);
}

bool CustomEvent::ReadRoute(MessageReader& reader)
{
    senderActorNr = reader.ReadInt32();
    EventCode = reader.ReadByte();
    reader.ReadInt32s(RaiseEventOptions.TargetActors);
    RaiseEventOptions.Receivers = static_cast<ReceiveGroup>(reader.ReadByte());
    RaiseEventOptions.CachingOption = static_cast<EventCaching>(reader.ReadByte());
    return reader.Ok();
}

bool CustomEvent::Read(MessageReader& reader)
{
    return ReadRoute(reader) && TypedBytes::Read(reader, EventContent);
}

} // namespace Corvid::Network
