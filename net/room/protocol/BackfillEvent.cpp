#include "net/room/protocol/BackfillEvent.h"

namespace Corvid::Network
{

void BackfillEvent::Write(MessageWriter& writer) const
{
    writer.Write(std::string_view(matchMakingKey));
    writer.Write(playerCount);
    writer.Write(secondsToWait);
}

bool BackfillEvent::Read(MessageReader& reader)
{
    reader.ReadString(matchMakingKey);
    playerCount = reader.ReadInt32();
    secondsToWait = 0;
    if (reader.Ok() && reader.Remaining() > 0)
    {
        secondsToWait = reader.ReadInt32();
    }
    return reader.Ok();
}

} // namespace Corvid::Network
