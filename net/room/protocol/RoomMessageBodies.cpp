#include "net/room/protocol/RoomMessageBodies.h"

namespace Corvid::Network
{

void SendSerializeHeader::Write(MessageWriter& writer) const
{
    writer.Write(clientId);
    writer.Write(serverTimestamp);
    writer.Write(group);
    writer.Write(levelPrefix);
}

bool SendSerializeHeader::Read(MessageReader& reader)
{
    clientId = reader.ReadUInt16();
    serverTimestamp = reader.ReadInt32();
    group = reader.ReadByte();
    levelPrefix = reader.ReadByte();
    return reader.Ok();
}

void SendToPlayerHeader::Write(MessageWriter& writer) const
{
    writer.Write(targetActorNr);
}

bool SendToPlayerHeader::Read(MessageReader& reader)
{
    targetActorNr = reader.ReadInt32();
    return reader.Ok();
}

void LeaveRoomRequest::Write(MessageWriter& writer) const
{
    writer.Write(clientId);
    writer.Write(becomeInactive);
}

bool LeaveRoomRequest::Read(MessageReader& reader)
{
    clientId = reader.ReadUInt16();
    becomeInactive = reader.ReadBoolean();
    return reader.Ok();
}

void LeaveNotice::Write(MessageWriter& writer) const
{
    writer.Write(actorNr);
    writer.Write(masterChanged);
    writer.Write(newMasterClientId);
    writer.Write(isInactive);
    writer.Write(static_cast<std::uint8_t>(leaveReason));
}

bool LeaveNotice::Read(MessageReader& reader)
{
    actorNr = reader.ReadInt32();
    masterChanged = reader.ReadBoolean();
    newMasterClientId = reader.ReadInt32();
    isInactive = reader.ReadBoolean();
    leaveReason = static_cast<DisconnectCause>(reader.ReadByte());
    return reader.Ok();
}

void GetRoomClientsAnswer::Write(MessageWriter& writer) const
{
    writer.Write(std::string_view(clientIds));
}

bool GetRoomClientsAnswer::Read(MessageReader& reader)
{
    reader.ReadString(clientIds);
    return reader.Ok();
}

void JoinRoomFailedBody::Write(MessageWriter& writer) const
{
    writer.Write(static_cast<std::int16_t>(errorCode));
}

bool JoinRoomFailedBody::Read(MessageReader& reader)
{
    errorCode = static_cast<Corvid::Network::ErrorCode>(reader.ReadInt16());
    return reader.Ok();
}

void DeInstantiateBody::Write(MessageWriter& writer) const
{
    writer.Write(clientId);
    writer.Write(isSceneObject);
    writer.Write(id);
}

bool DeInstantiateBody::Read(MessageReader& reader)
{
    clientId = reader.ReadUInt16();
    isSceneObject = reader.ReadBoolean();
    id = reader.ReadInt32();
    return reader.Ok();
}

void CleanRpcBufferBody::Write(MessageWriter& writer) const
{
    writer.Write(clientId);
    writer.Write(viewId);
}

bool CleanRpcBufferBody::Read(MessageReader& reader)
{
    clientId = reader.ReadUInt16();
    viewId = reader.ReadInt32();
    return reader.Ok();
}

void PingRequest::Write(MessageWriter& writer) const
{
    writer.Write(clientTickCount);
}

bool PingRequest::Read(MessageReader& reader)
{
    clientTickCount = reader.ReadInt32();
    return reader.Ok();
}

void PingAnswer::Write(MessageWriter& writer) const
{
    writer.Write(clientTickCount);
    writer.Write(serverTickCount);
}

bool PingAnswer::Read(MessageReader& reader)
{
    clientTickCount = reader.ReadInt32();
    serverTickCount = reader.ReadInt32();
    return reader.Ok();
}

void BackfillAnswer::Write(MessageWriter& writer) const
{
    writer.Write(success);
    if (success)
    {
        writer.Write(remainingSlots);
    }
    else
    {
        writer.Write(std::string_view(error));
    }
}

bool BackfillAnswer::Read(MessageReader& reader)
{
    success = reader.ReadBoolean();
    remainingSlots = 0;
    error.clear();
    if (success)
    {
        remainingSlots = reader.ReadInt32();
    }
    else
    {
        reader.ReadString(error);
    }
    return reader.Ok();
}

void CancelBackfillAnswer::Write(MessageWriter& writer) const
{
    writer.Write(success);
    if (!success)
    {
        writer.Write(std::string_view(error));
    }
}

bool CancelBackfillAnswer::Read(MessageReader& reader)
{
    success = reader.ReadBoolean();
    error.clear();
    if (!success)
    {
        reader.ReadString(error);
    }
    return reader.Ok();
}

} // namespace Corvid::Network
