#include "net/room/protocol/InstantiateEvent.h"

#include "net/room/protocol/TypedBytes.h"

namespace Corvid::Network
{

bool InstantiateEvent::Write(MessageWriter& writer) const
{
    writer.Write(senderActorNr);
    writer.Write(viewIDs);
    writer.Write(group);
    writer.Write(std::string_view(templateName));
    writer.Write(position.x);
    writer.Write(position.y);
    writer.Write(position.z);
    writer.Write(rotation.x);
    writer.Write(rotation.y);
    writer.Write(rotation.z);
    writer.Write(rotation.w);
    writer.Write(instantiateId);
    writer.Write(serverTimestamp);
    writer.Write(isRoomObject);
    writer.Write(levelPrefix);
    return TypedBytes::Write(writer, data);
}

bool InstantiateEvent::ReadRoute(MessageReader& reader)
{
    senderActorNr = reader.ReadInt32();
    reader.ReadInt32s(viewIDs);
    return reader.Ok();
}

bool InstantiateEvent::Read(MessageReader& reader)
{
    if (!ReadRoute(reader))
    {
        return false;
    }
    group = reader.ReadByte();
    reader.ReadString(templateName);
    position.x = reader.ReadSingle();
    position.y = reader.ReadSingle();
    position.z = reader.ReadSingle();
    rotation.x = reader.ReadSingle();
    rotation.y = reader.ReadSingle();
    rotation.z = reader.ReadSingle();
    rotation.w = reader.ReadSingle();
    instantiateId = reader.ReadInt32();
    serverTimestamp = reader.ReadInt32();
    isRoomObject = reader.ReadBoolean();
    levelPrefix = reader.ReadByte();
    return reader.Ok() && TypedBytes::ReadObjectArray(reader, data);
}

bool InstantiateEvent::operator==(const InstantiateEvent& o) const
{
    return senderActorNr == o.senderActorNr && viewIDs == o.viewIDs && group == o.group &&
           templateName == o.templateName && position == o.position && rotation == o.rotation &&
           instantiateId == o.instantiateId && serverTimestamp == o.serverTimestamp &&
           isRoomObject == o.isRoomObject && levelPrefix == o.levelPrefix && data == o.data;
}

} // namespace Corvid::Network
