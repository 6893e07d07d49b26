#include "net/room/protocol/CloseConnectionEvent.h"

namespace Corvid::Network
{

void CloseConnectionEvent::Write(MessageWriter& writer) const
{
    writer.Write(targetActorNr);
    writer.Write(senderActorNr);
    writer.Write(serverTimestamp);
    writer.Write(std::string_view(closeConnectionMsg));
}

bool CloseConnectionEvent::Read(MessageReader& reader)
{
    targetActorNr = reader.ReadInt32();
    senderActorNr = reader.ReadInt32();
    serverTimestamp = reader.ReadInt32();
    reader.ReadString(closeConnectionMsg);
    return reader.Ok();
}

} // namespace Corvid::Network
