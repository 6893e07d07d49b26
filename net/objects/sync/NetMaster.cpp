#include "net/objects/sync/NetMaster.h"

#include "engine/loop/Runtime.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "net/objects/sync/BitCounter.h"
#include "net/objects/sync/ConnectionTickManager.h"
#include "net/objects/sync/NetObject.h"
#include "net/objects/sync/RecordHead.h"

#include <bit>
#include <string>
#include <utility>

namespace Corvid::Network
{

using Compression::ArraySerializeExt;

namespace
{

bool IsPowerOfTwo(int32_t n)
{
    return n > 0 && std::has_single_bit(static_cast<uint32_t>(n));
}
} // namespace

NetMaster* NetMaster::single = nullptr;

NetMaster::NetMaster(ITickNetwork& network, NetMsgSends& sends, IIncomingFrameLog& frameLog,
                     int32_t frameCount)
    : settings(ownSettings), network(network), sends(sends), frameLog(frameLog), frameCount(frameCount),
      frameCountBits(Compression::BitCounter::UsedBitCount(static_cast<uint32_t>(frameCount)))
{
    ownSettings._frameCount = static_cast<FrameCountEnum>(frameCount);
    ownSettings.CalculateBufferValues(Engine::Time::kDefaultFixedDeltaTime);
    ownSettings.frameCount = frameCount;
    _prevFrameId = frameCount - 1;
    _prevSubFrameId = settings.sendEveryXTick - 1;
}

NetMaster::NetMaster(ITickNetwork& network, NetMsgSends& sends, ConnectionTickManager& connections,
                     const TickEngineSettings& settings)
    : settings(settings), network(network), sends(sends), frameLog(connections), connections(&connections),
      frameCount(settings.frameCount), frameCountBits(settings.frameCountBits)
{
    _prevFrameId = frameCount - 1;
    _prevSubFrameId = settings.sendEveryXTick - 1;
    sends.sendWhenSolo = settings.sendWhenSolo;
    single = this;
}

NetMaster::~NetMaster()
{
    Detach();
    tables.ReleaseAll();
    if (single == this)
        single = nullptr;
}

void NetMaster::Attach()
{
    if (!settings.enableTickEngine || physicsStepCallback != 0)
        return;
    Engine::Runtime& runtime = Engine::Runtime::Get();
    physicsStepCallback = runtime.AddPhysicsStepCallback(kExecutionOrder, [this] { OnPhysicsStepEarly(); });
    frameCallback = runtime.AddFrameCallback(kExecutionOrder, [this] { OnFrameEarly(); });
    lateFrameCallback = runtime.AddLateFrameCallback(kExecutionOrder, [this] { OnLateFrameEarly(); });
}

void NetMaster::Detach()
{
    if (physicsStepCallback == 0)
        return;
    Engine::Runtime& runtime = Engine::Runtime::Get();
    runtime.RemoveCallback(physicsStepCallback);
    runtime.RemoveCallback(frameCallback);
    runtime.RemoveCallback(lateFrameCallback);
    physicsStepCallback = frameCallback = lateFrameCallback = 0;
    network.StopHoldingSends();
}

bool NetMaster::Active() const
{
    return settings.enableTickEngine && !tables.AllEmpty();
}

void NetMaster::LogMissingSchedulerOnce()
{
    if (schedulerChecked)
        return;
    schedulerChecked = true;
    if (commandScheduler == nullptr)
        Engine::Log::Error("Could not find component CommandScheduler on Net Master");
}

void NetMaster::OnPhysicsStepEarly()
{
    if (!Active())
        return;
    LogMissingSchedulerOnce();
    const double fixedDt = Engine::Time::FixedDeltaTime();
    if (!network.IsJoined())
    {
        doubleTime.PhysicsStep(Engine::Time::FixedTimeAsDouble(), Engine::Time::TimeSinceStartAsDouble(),
                               fixedDt);
        return;
    }
    if (simulationHasRun)
        PostSimulate();
    doubleTime.PhysicsStep(Engine::Time::FixedTimeAsDouble(), Engine::Time::TimeSinceStartAsDouble(),
                           fixedDt);
    // Messages received since the last step, state frames among them, are handled before the simulation.
    // Objects they create belong to this engine, also where one process runs several of them.
    {
        struct Current
        {
            NetMaster* previous;
            ~Current() { single = previous; }
        } current{std::exchange(single, this)};
        while (network.InRoom() && network.IsMessageQueueRunning() && network.DispatchQueuedTask())
        {
        }
    }
    rtt = static_cast<float>(network.GetPing()) * 0.001f;
    simulationHasRun = true;
}

void NetMaster::PostSimulate()
{
    const bool isNetTick = _currSubFrameId == settings.sendEveryXTick - 1;
    callbacks.OnPostSimulateCallbacks(_currFrameId, _currSubFrameId, isNetTick);
    NetMasterCallbacks::RunActions(callbacks.postSimulateActions);
    if (commandScheduler != nullptr)
        commandScheduler->OnPostSimulate();
    if (isNetTick)
    {
        if (connections != nullptr && connections->needToSendInitialForNewConn)
        {
            connections->needToSendInitialForNewConn = false;
            needToSendInitialForNewConn = true;
        }
        SerializeAllAndSend(_currFrameId, tables.activeControlledNetObjs.AsStateFrameObjects(),
                            tables.activeServerClientNetObjs.AsStateFrameObjects());
        network.SendOutgoingCommands();
        framesSinceNetTick = 0;
    }
    IncrementFrameId();
    simulationHasRun = false;
}

void NetMaster::IncrementFrameId()
{
    _prevSubFrameId = _currSubFrameId;
    ++_currSubFrameId;
    if (_currSubFrameId >= settings.sendEveryXTick)
    {
        _currSubFrameId = 0;
        _prevFrameId = _currFrameId;
        ++_currFrameId;
        if (_currFrameId >= frameCount)
            _currFrameId = 0;
    }
    callbacks.OnIncrementFrameCallbacks(_currFrameId, _currSubFrameId, _prevFrameId, _prevSubFrameId);
    if (_currSubFrameId != 0)
        return;
    if (connections != nullptr)
        connections->PreSnapshot(_currFrameId);
    tables.SetNetObjDictsLocked(true);
    const NetObjectTables::Table& uncontrolled = tables.activeUncontrolledNetObjs;
    for (size_t i = 0; i < uncontrolled.Size(); ++i)
        uncontrolled[i]->OnSnapshot(_currFrameId);
    tables.SetNetObjDictsLocked(false);
    callbacks.OnSnapshotCallbacks(_currFrameId);
    if (connections != nullptr)
        connections->PostSnapshot(_currFrameId);
    lastSentTickTime = Engine::Time::FixedTime();
}

void NetMaster::OnFrameEarly()
{
    // Sends wait for the next net tick only while net ticks come.
    if (framesSinceNetTick <= kFramesHoldingSends && ++framesSinceNetTick > kFramesHoldingSends)
        network.StopHoldingSends();
    if (!Active())
        return;
    if (simulationHasRun)
        PostSimulate();
    const double fixedDt = Engine::Time::FixedDeltaTime();
    doubleTime.RenderedFrame(Engine::Time::TimeSinceStartAsDouble(), Engine::Time::FixedTimeAsDouble(),
                             Engine::Time::DeltaTime(), fixedDt);
    normTimeSinceFixed = static_cast<float>(
        (Engine::Time::TimeSinceStartAsDouble() - Engine::Time::FixedTimeAsDouble()) / fixedDt);
    callbacks.OnPreFrameCallbacks();
    const float t = (Engine::Time::TimeSinceStart() - lastSentTickTime) / settings.netTickInterval;
    tables.SetNetObjDictsLocked(true);
    const NetObjectTables::Table& uncontrolled = tables.activeUncontrolledNetObjs;
    for (size_t i = 0; i < uncontrolled.Size(); ++i)
        uncontrolled[i]->OnInterpolate(_prevFrameId, _currFrameId, t);
    tables.SetNetObjDictsLocked(false);
    callbacks.OnInterpolateCallbacks(_prevFrameId, _currFrameId, t);
}

void NetMaster::OnLateFrameEarly()
{
    if (Active())
        callbacks.OnPreLateFrameCallbacks();
}

void NetMaster::OnApplicationQuit()
{
    isShuttingDown = true;
    callbacks.OnPreQuitCallbacks();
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
    tables.SetNetObjDictsLocked(true);
    SerializeNetObjDict(controlled, buffer, bitposition, messageFlags, writeFlags, frameId);
    tables.SetNetObjDictsLocked(false);
    NetMasterCallbacks::RunActions(callbacks.postSerializationActions);
    if (messageFlags != SerializationFlags::None)
    {
        RecordHead::WriteTerminator(buffer, bitposition);
        sends.Send(buffer, bitposition, messageFlags, true);
    }
    ServerClientPass(frameId, serverClientObjects);
}

void NetMaster::SerializeNetObjDict(std::span<IStateFrameObject* const> objects, std::span<uint8_t> buffer,
                                    int32_t& bitposition, SerializationFlags& messageFlags,
                                    SerializationFlags writeFlags, int32_t frameId)
{
    int32_t previousViewId = 0;
    for (IStateFrameObject* obj : objects)
    {
        if (obj == nullptr)
            continue;
        messageFlags |=
            WriteRecord(*obj, PayloadKind::StateFrame, buffer, bitposition, frameId, writeFlags, previousViewId);
    }
}

SerializationFlags NetMaster::WriteRecord(IStateFrameObject& obj, PayloadKind kind, std::span<uint8_t> buffer,
                                          int32_t& bitposition, int32_t frameId,
                                          SerializationFlags writeFlags, int32_t& previousViewId)
{
    const int32_t start = bitposition;
    // An object listed twice (or with no id) has no head after the one before it.
    if (!RecordHead::WriteViewId(buffer, obj.ViewID(), previousViewId, bitposition))
        return SerializationFlags::None;
    const int32_t flagPosition = bitposition;
    ArraySerializeExt::WriteBool(buffer, true, bitposition);
    const int32_t sizePosition = bitposition;
    bitposition += RecordHead::kSizeReserve;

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
    // The record must leave room for the terminator, and its payload must fit its size field.
    const bool closed = flags == SerializationFlags::None || RecordHead::CloseSize(buffer, sizePosition, bitposition);
    if (!closed || !ArraySerializeExt::Fits(buffer, bitposition + TerminatorBits))
    {
        LogSkipped(obj, bitposition - start);
        bitposition = start;
        return SerializationFlags::None;
    }
    previousViewId = obj.ViewID();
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
    if (!RecordHead::WriteViewId(buffer, obj.ViewID(), 0, bitposition))
        return SerializationFlags::None;
    const int32_t flagPosition = bitposition;
    ArraySerializeExt::WriteBool(buffer, true, bitposition);
    const int32_t sizePosition = bitposition;
    bitposition += RecordHead::kSizeReserve;
    const SerializationFlags flags = obj.WritePayload(frameId, buffer, bitposition, writeFlags);
    if (flags == SerializationFlags::None)
    {
        if (obj.SkipWhenEmpty())
            return SerializationFlags::None;
        bitposition = flagPosition;
        ArraySerializeExt::WriteBool(buffer, false, bitposition);
    }
    else if (!RecordHead::CloseSize(buffer, sizePosition, bitposition) ||
             !ArraySerializeExt::Fits(buffer, bitposition + TerminatorBits))
    {
        LogSkipped(obj, bitposition - start);
        return SerializationFlags::None;
    }
    RecordHead::WriteTerminator(buffer, bitposition);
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
        // The objects the server drives alone: their results go to every phone, whether or not it owns
        // an object of its own, in one message of their own.
        const int32_t headerEnd = bitposition;
        SerializationFlags written = SerializationFlags::None;
        int32_t previousViewId = 0;
        for (IStateFrameObject* obj : serverClientObjects)
            if (obj != nullptr && obj->ServerClientNetObject() && obj->ServerNetObject())
                written = written | WriteRecord(*obj, PayloadKind::ServerClient, buffer, bitposition, frameId,
                                                SerializationFlags::None, previousViewId);
        if (written != SerializationFlags::None && originFrameId != -1)
        {
            RecordHead::WriteTerminator(buffer, bitposition);
            int32_t header = 0;
            ArraySerializeExt::Write(buffer, static_cast<uint64_t>(originFrameId), header, frameCountBits);
            ArraySerializeExt::Write(buffer, static_cast<uint64_t>(originSubFrameId), header,
                                     subFrameCountBits);
            sends.SendServerClientToRoom(buffer, bitposition, written);
        }
        bitposition = headerEnd;
        originFrameId = -1;
        originSubFrameId = -1;
    }

    const int32_t base = bitposition;
    for (IStateFrameObject* obj : serverClientObjects)
    {
        if (obj == nullptr || obj->ServerNetObject() || !obj->ServerClientNetObject())
            continue;
        const bool controlledHere = obj->ControllerActorNr() == local;
        if (controlledHere && isServerClient)
            continue;
        int32_t previousViewId = 0;
        const SerializationFlags flags = WriteRecord(*obj, PayloadKind::ServerClient, buffer, bitposition,
                                                     frameId, SerializationFlags::None, previousViewId);
        RecordHead::WriteTerminator(buffer, bitposition);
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

bool NetMaster::AcceptsFrom(const IStateFrameObject& obj, int32_t sender) const
{
    // A server-client object's state comes from the server client, whoever controls its view.
    return !obj.IgnoreNonControllerUpdates() || obj.ControllerActorNr() == -1 ||
           obj.ControllerActorNr() == sender || obj.OwnerActorNr() == sender ||
           (obj.ServerClientNetObject() && sender == network.ServerClientActorNumber());
}

template <class Record>
void NetMaster::ReadRecords(int32_t sender, std::span<const uint8_t> content, int32_t bitposition,
                            const char* unterminated, const char* pastEnd, Record&& record)
{
    const int64_t totalBits = static_cast<int64_t>(content.size()) * 8;
    int32_t previousViewId = 0;
    while (true)
    {
        const int32_t viewId = RecordHead::ReadViewId(content, bitposition, previousViewId);
        if (bitposition > totalBits)
        {
            LogDropped(unterminated, sender);
            return;
        }
        if (viewId == 0)
            return;
        previousViewId = viewId;
        if (!ArraySerializeExt::ReadBool(content, bitposition))
            continue;
        const int64_t expectedEnd = RecordHead::ReadSize(content, bitposition);
        if (expectedEnd > totalBits)
        {
            LogDropped(pastEnd, sender);
            return;
        }
        record(viewId, bitposition, static_cast<int32_t>(expectedEnd));
        bitposition = static_cast<int32_t>(expectedEnd);
    }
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
    ReadRecords(sender, content, bitposition, "state frame without terminator",
                "state frame with a record past its end",
                [&](int32_t viewId, int32_t& position, int32_t expectedEnd)
                {
                    IStateFrameObject* obj = network.GetStateFrameObject(viewId);
                    if (obj == nullptr || !AcceptsFrom(*obj, sender))
                        return;
                    // Up to the record's last byte: a reader that runs past its record reads nothing of
                    // the next one.
                    const auto record = content.first(static_cast<size_t>((expectedEnd + 7) / 8));
                    obj->OnDeserialize(sender, frameId, record, position, true, arrival);
                    if (position != expectedEnd)
                    {
                        Engine::Log::Error(
                            "Deserialization mismatch for object " + std::string(obj->ObjectName()) +
                            " viewId: " + std::to_string(viewId) +
                            " owned by: " + std::to_string(obj->OwnerActorNr()) +
                            ". Bitposition off by: " + std::to_string(expectedEnd - position) + " bits.");
                    }
                });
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
    ReadRecords(sender, content, bitposition, "server-client message without terminator",
                "server-client message with a record past its end",
                [&](int32_t viewId, int32_t& position, int32_t)
                {
                    // Only the view's owner writes to the server-client, and only the server-client to the
                    // others.
                    IStateFrameObject* obj = network.GetStateFrameObject(viewId);
                    if (obj != nullptr &&
                        (isServerClient ? sender == obj->OwnerActorNr() : sender == serverClient))
                        obj->OnDeserializeServerClient(sender, frameId, subFrameId, content, position, true);
                });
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
