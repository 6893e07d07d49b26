#include "net/room/protocol/OwnershipEvent.h"

namespace Corvid::Network
{

void OwnershipEvent::Write(MessageWriter& writer) const
{
    writer.Write(targetActorNr);
    writer.Write(senderActorNr);
    writer.Write(serverTimestamp);
    writer.Write(static_cast<std::uint8_t>(operationType));
    writer.Write(viewsToOperate);
}

bool OwnershipEvent::Read(MessageReader& reader)
{
    targetActorNr = reader.ReadInt32();
    senderActorNr = reader.ReadInt32();
    serverTimestamp = reader.ReadInt32();
    operationType = static_cast<OwnershipOperationType>(reader.ReadByte());
    reader.ReadInt32s(viewsToOperate);
    return reader.Ok();
}

} // namespace Corvid::Network
