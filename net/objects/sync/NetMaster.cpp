#include "net/objects/sync/NetMaster.h"

#include "engine/services/Log.h"
#include "net/objects/sync/ArrayPackBytesExt.h"
#include "net/objects/sync/BitCounter.h"

#include <bit>
#include <string>

namespace Corvid::Network
{

using Compression::ArrayPackBytesExt;
using Compression::ArraySerializeExt;

namespace
{
constexpr int32_t kViewIdBits = 32;
constexpr int32_t kMaxRecordSize = 0xFFFF;

bool IsPowerOfTwo(int32_t n)
{
    return n > 0 && std::has_single_bit(static_cast<uint32_t>(n));
}
} // namespace

NetMaster::NetMaster(ITickNetwork& network, NetMsgSends& sends, IIncomingFrameLog& frameLog,
                     int32_t frameCount)
    : network(network), sends(sends), frameLog(frameLog), frameCount(frameCount),
      frameCountBits(Compression::BitCounter::UsedBitCount(static_cast<uint32_t>(frameCount)))
{
}

void NetMaster::RegisterMessageHandlers(NetMsgCallbacks& callbacks)
{
    callbacks.RegisterCallback(NetMsgSends::DEF_MSG_ID,
                               {this,
                                [](void* self, const void*, int32_t sender, std::span<const uint8_t> content)
                                { static_cast<NetMaster*>(self)->ReceiveMessage(sender, content); }});
    callbacks.RegisterCallback(
        NetMsgSends::SERVER_CLIENT_MSG_ID,
        {this, [](void* self, const void*, int32_t sender, std::span<const uint8_t> content)
         { static_cast<NetMaster*>(self)->ReceiveServerClientMessage(sender, content); }});
}

void NetMaster::SerializeAllAndSend(int32_t frameId, std::span<IStateFrameObject* const> controlled,
                                    std::span<IStateFrameObject* const> serverClientObjects)
{
    SerializationFlags messageFlags = SerializationFlags::None;
    SerializationFlags writeFlags = SerializationFlags::None;
    if (needToSendInitialForNewConn)
    {
        needToSendInitialForNewConn = false;
        messageFlags = SerializationFlags::HasContent;
        writeFlags =
            SerializationFlags::Force | SerializationFlags::ForceReliable | SerializationFlags::NewConnection;
    }

    const std::span<uint8_t> buffer = sends.ReusableBuffer();
    int32_t bitposition = 0;
    ArraySerializeExt::Write(buffer, static_cast<uint64_t>(frameId), bitposition, frameCountBits);
    SerializeNetObjDict(controlled, buffer, bitposition, messageFlags, writeFlags, frameId);
    if (messageFlags != SerializationFlags::None)
    {
        ArrayPackBytesExt::WritePackedBytes(buffer, 0, bitposition, kViewIdBits);
        sends.Send(buffer, bitposition, messageFlags, true);
    }
    ServerClientPass(frameId, serverClientObjects);
}

void NetMaster::SerializeNetObjDict(std::span<IStateFrameObject* const> objects, std::span<uint8_t> buffer,
                                    int32_t& bitposition, SerializationFlags& messageFlags,
                                    SerializationFlags writeFlags, int32_t frameId)
{
    for (IStateFrameObject* obj : objects)
    {
        if (obj == nullptr)
            continue;
        messageFlags |= WriteRecord(*obj, PayloadKind::StateFrame, buffer, bitposition, frameId, writeFlags);
    }
}

SerializationFlags NetMaster::WriteRecord(IStateFrameObject& obj, PayloadKind kind, std::span<uint8_t> buffer,
                                          int32_t& bitposition, int32_t frameId,
                                          SerializationFlags writeFlags)
{
    const int32_t start = bitposition;
    ArrayPackBytesExt::WritePackedBytes(buffer, static_cast<uint32_t>(obj.ViewID()), bitposition,
                                        kViewIdBits);
    const int32_t flagPosition = bitposition;
    ArraySerializeExt::WriteBool(buffer, true, bitposition);
    const int32_t sizePosition = bitposition;
    bitposition += BITS_FOR_NETOBJ_SIZE;

    SerializationFlags flags = SerializationFlags::None;
    if (kind == PayloadKind::ServerClient)
        flags = obj.WriteServerClientPayload(buffer, bitposition, writeFlags, frameId, originFrameId,
                                             originSubFrameId);
    else if (obj.Group() != 0)
        flags = SerializeGroupObject(obj, frameId, writeFlags);
    else
        flags = obj.WritePayload(frameId, buffer, bitposition, writeFlags);

    if (flags == SerializationFlags::None)
    {
        if (obj.SkipWhenEmpty())
        {
            bitposition = start;
            return SerializationFlags::None;
        }
        bitposition = flagPosition;
        ArraySerializeExt::WriteBool(buffer, false, bitposition);
    }
    const int32_t size = bitposition - sizePosition;
    // The record must leave room for the terminator, and its size must fit its 16-bit field.
    if (!ArraySerializeExt::Fits(buffer, bitposition + TerminatorBits) || size > kMaxRecordSize)
    {
        LogSkipped(obj, bitposition - start);
        bitposition = start;
        return SerializationFlags::None;
    }
    if (flags == SerializationFlags::None)
        return SerializationFlags::None;
    int32_t sizeField = sizePosition;
    ArraySerializeExt::Write(buffer, static_cast<uint64_t>(size), sizeField, BITS_FOR_NETOBJ_SIZE);
    return flags;
}

SerializationFlags NetMaster::SerializeGroupObject(IStateFrameObject& obj, int32_t frameId,
                                                   SerializationFlags writeFlags)
{
    // An object of an interest group sends its own message; the main message carries no payload for it.
    const std::span<uint8_t> buffer = sends.ReusableNetObjBuffer();
    int32_t bitposition = 0;
    ArraySerializeExt::Write(buffer, static_cast<uint64_t>(frameId), bitposition, frameCountBits);
    const int32_t start = bitposition;
    ArrayPackBytesExt::WritePackedBytes(buffer, static_cast<uint32_t>(obj.ViewID()), bitposition,
                                        kViewIdBits);
    const int32_t flagPosition = bitposition;
    ArraySerializeExt::WriteBool(buffer, true, bitposition);
    const int32_t sizePosition = bitposition;
    bitposition += BITS_FOR_NETOBJ_SIZE;
    const SerializationFlags flags = obj.WritePayload(frameId, buffer, bitposition, writeFlags);
    if (flags == SerializationFlags::None)
    {
        if (obj.SkipWhenEmpty())
            return SerializationFlags::None;
        bitposition = flagPosition;
        ArraySerializeExt::WriteBool(buffer, false, bitposition);
    }
    else
    {
        const int32_t size = bitposition - sizePosition;
        if (!ArraySerializeExt::Fits(buffer, bitposition + TerminatorBits) || size > kMaxRecordSize)
        {
            LogSkipped(obj, bitposition - start);
            return SerializationFlags::None;
        }
        int32_t sizeField = sizePosition;
        ArraySerializeExt::Write(buffer, static_cast<uint64_t>(size), sizeField, BITS_FOR_NETOBJ_SIZE);
    }
    ArrayPackBytesExt::WritePackedBytes(buffer, 0, bitposition, kViewIdBits);
    sends.Send(buffer, bitposition, flags, false);
    return SerializationFlags::None;
}

void NetMaster::ServerClientPass(int32_t frameId, std::span<IStateFrameObject* const> serverClientObjects)
{
    const std::span<uint8_t> buffer = sends.ReusableNetObjBuffer();
    int32_t bitposition = 0;
    ArraySerializeExt::Write(buffer, static_cast<uint64_t>(frameId), bitposition, frameCountBits);
    ArraySerializeExt::Write(buffer, 0, bitposition, subFrameCountBits);
    originFrameId = -1;
    originSubFrameId = -1;

    const bool isServerClient = network.IsServerClient();
    const int32_t local = network.LocalActorNumber();
    const int32_t serverClient = network.ServerClientActorNumber();
    if (isServerClient)
    {
        for (IStateFrameObject* obj : serverClientObjects)
            if (obj != nullptr && obj->ServerClientNetObject() && obj->ServerNetObject())
                WriteRecord(*obj, PayloadKind::ServerClient, buffer, bitposition, frameId,
                            SerializationFlags::None);
    }

    const int32_t base = bitposition;
    for (IStateFrameObject* obj : serverClientObjects)
    {
        if (obj == nullptr || obj->ServerNetObject() || !obj->ServerClientNetObject())
            continue;
        const bool controlledHere = obj->ControllerActorNr() == local;
        if (controlledHere && isServerClient)
            continue;
        const SerializationFlags flags = WriteRecord(*obj, PayloadKind::ServerClient, buffer, bitposition,
                                                     frameId, SerializationFlags::None);
        ArrayPackBytesExt::WritePackedBytes(buffer, 0, bitposition, kViewIdBits);
        int32_t header = 0;
        if (controlledHere && serverClient >= 0)
        {
            ArraySerializeExt::Write(buffer, static_cast<uint64_t>(frameId), header, frameCountBits);
            ArraySerializeExt::Write(buffer, 0, header, subFrameCountBits);
            sends.Send(buffer, bitposition, flags, false, serverClient);
        }
        else if (isServerClient && obj->OwnerActorNr() > 0 && originFrameId != -1)
        {
            ArraySerializeExt::Write(buffer, static_cast<uint64_t>(originFrameId), header, frameCountBits);
            ArraySerializeExt::Write(buffer, static_cast<uint64_t>(originSubFrameId), header,
                                     subFrameCountBits);
            sends.Send(buffer, bitposition, flags, false, obj->OwnerActorNr());
        }
        bitposition = base;
    }
}

bool NetMaster::AcceptsFrom(const IStateFrameObject& obj, int32_t sender)
{
    return !obj.IgnoreNonControllerUpdates() || obj.ControllerActorNr() == -1 ||
           obj.ControllerActorNr() == sender || obj.OwnerActorNr() == sender;
}

void NetMaster::ReceiveMessage(int32_t sender, std::span<const uint8_t> content)
{
    const int64_t totalBits = static_cast<int64_t>(content.size()) * 8;
    int32_t bitposition = 0;
    const auto frameId = static_cast<int32_t>(ArraySerializeExt::Read(content, bitposition, frameCountBits));
    if (bitposition > totalBits || frameId >= frameCount)
    {
        LogDropped("state frame", sender);
        return;
    }
    const int32_t arrival = frameLog.LogIncomingFrame(sender, frameId);

    while (true)
    {
        const auto viewId =
            static_cast<int32_t>(ArrayPackBytesExt::ReadPackedBytes(content, bitposition, kViewIdBits));
        if (bitposition > totalBits)
        {
            LogDropped("state frame without terminator", sender);
            return;
        }
        if (viewId == 0)
            return;
        if (!ArraySerializeExt::ReadBool(content, bitposition))
            continue;
        const int32_t sizePosition = bitposition;
        const auto size =
            static_cast<int32_t>(ArraySerializeExt::Read(content, bitposition, BITS_FOR_NETOBJ_SIZE));
        const int32_t expectedEnd = sizePosition + size;
        if (size < BITS_FOR_NETOBJ_SIZE || expectedEnd > totalBits)
        {
            LogDropped("state frame with a record past its end", sender);
            return;
        }
        IStateFrameObject* obj = network.GetStateFrameObject(viewId);
        if (obj != nullptr && AcceptsFrom(*obj, sender))
        {
            obj->OnDeserialize(sender, frameId, content, bitposition, true, arrival);
            if (bitposition != expectedEnd)
            {
                Engine::Log::Error("Deserialization mismatch for object " + std::string(obj->ObjectName()) +
                                   " viewId: " + std::to_string(viewId) +
                                   " owned by: " + std::to_string(obj->OwnerActorNr()) +
                                   ". Bitposition off by: " + std::to_string(expectedEnd - bitposition) +
                                   " bits.");
            }
        }
        bitposition = expectedEnd;
    }
}

void NetMaster::ReceiveServerClientMessage(int32_t sender, std::span<const uint8_t> content)
{
    const int64_t totalBits = static_cast<int64_t>(content.size()) * 8;
    int32_t bitposition = 0;
    const auto frameId = static_cast<int32_t>(ArraySerializeExt::Read(content, bitposition, frameCountBits));
    const auto subFrameId =
        static_cast<int32_t>(ArraySerializeExt::Read(content, bitposition, subFrameCountBits));
    if (bitposition > totalBits || frameId >= frameCount)
    {
        LogDropped("server-client message", sender);
        return;
    }
    const bool isServerClient = network.IsServerClient();
    const int32_t serverClient = network.ServerClientActorNumber();
    while (true)
    {
        const auto viewId =
            static_cast<int32_t>(ArrayPackBytesExt::ReadPackedBytes(content, bitposition, kViewIdBits));
        if (bitposition > totalBits)
        {
            LogDropped("server-client message without terminator", sender);
            return;
        }
        if (viewId == 0)
            return;
        if (!ArraySerializeExt::ReadBool(content, bitposition))
            continue;
        const int32_t sizePosition = bitposition;
        const auto size =
            static_cast<int32_t>(ArraySerializeExt::Read(content, bitposition, BITS_FOR_NETOBJ_SIZE));
        const int32_t expectedEnd = sizePosition + size;
        if (size < BITS_FOR_NETOBJ_SIZE || expectedEnd > totalBits)
        {
            LogDropped("server-client message with a record past its end", sender);
            return;
        }
        // Only the view's owner writes to the server-client, and only the server-client to the others.
        IStateFrameObject* obj = network.GetStateFrameObject(viewId);
        if (obj != nullptr && (isServerClient ? sender == obj->OwnerActorNr() : sender == serverClient))
            obj->OnDeserializeServerClient(sender, frameId, subFrameId, content, bitposition, true);
        bitposition = expectedEnd;
    }
}

void NetMaster::LogSkipped(const IStateFrameObject& obj, int32_t bits)
{
    // Logged at the 1st, 2nd, 4th, ... skip so that a persistent overflow does not flood the log.
    ++skippedRecords;
    if (IsPowerOfTwo(skippedRecords))
        Engine::Log::Error("State of " + std::string(obj.ObjectName()) +
                           " viewId: " + std::to_string(obj.ViewID()) + " (" + std::to_string(bits) +
                           " bits) does not fit the state frame; skipped (" + std::to_string(skippedRecords) +
                           " records skipped so far).");
}

void NetMaster::LogDropped(const char* what, int32_t sender)
{
    ++droppedMessages;
    if (IsPowerOfTwo(droppedMessages))
        Engine::Log::Warning(std::string("Dropped a malformed ") + what + " from actor " +
                             std::to_string(sender) + " (" + std::to_string(droppedMessages) +
                             " dropped so far).");
}

} // namespace Corvid::Network
