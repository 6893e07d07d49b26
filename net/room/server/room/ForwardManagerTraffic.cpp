// The in-room traffic of the room plug-in: relays, property and group changes, time, and the
// late-joiner cache. The relay path reads only the leading fields it routes by and re-sends the
// received bytes, as one frame that its targets share (RelayFrame, made only after every check
// passed); once warm it allocates nothing.
#include <chrono>
#include <span>

#include "net/room/protocol/GamePropertyKey.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/protocol/RoomMessageBodies.h"
#include "net/room/server/host/RelayFrame.h"
#include "net/room/server/room/ForwardManager.h"
#include "net/room/server/room/PropertyRules.h"
#include "net/room/wire/MessageWriter.h"

namespace Corvid::Network::Server
{

namespace
{
constexpr const char* Source = "ForwardManager";
// Size of one actor's block of view ids. Actor 2 has 20001 to 29999; multiples of 10000 belong to
// nobody.
constexpr std::int32_t MaxViewIds = 10000;

// The creator of a view: its id divided by 10000, truncating.
std::int32_t CreatorOf(std::int32_t viewId)
{
    // 20001 gives 2, and 1 to 9999 give 0, the room itself. Truncation also turns -5 into 0, so a
    // caller that accepts creator 0 has to test the sign first.
    return viewId / MaxViewIds;
}

// The state-frame messages of the tick engine: 215 to the room, 214 between a phone and the server.
constexpr std::uint8_t StateFrameEvent = 215;
constexpr std::uint8_t ServerClientEvent = 214;
// A byte array in the typed-value encoding.
constexpr std::uint8_t ByteArrayCode = 120;
// A record's size field: a form bit, then the payload's length in bits in 8 bits or (form 1) 16.
constexpr int ShortRecordSizeBits = 8;
// The short form holds payloads of up to 255 bits, the long form up to 65535.
constexpr int LongRecordSizeBits = 16;
// Byte-count prefix of a packed 32-bit view id. The first record carries its id, each next one the
// zigzag of the difference to the id before it.
constexpr int ViewIdPrefixBits = 3;
// Operation byte of an ownership event. With a value other than these two the event is relayed and
// no controller changes.
constexpr std::uint8_t OwnershipTransfer = 1;
constexpr std::uint8_t OwnershipUpdate = 2;

// Bits of a state-frame message, least significant bit of each byte first.
class StateBits
{
public:
    // Keeps a view and no copy, so the message's bytes must outlive the reader.
    explicit StateBits(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    // Takes the next bits as a number, the first bit read being the lowest: three bits of the byte
    // 5 are 1, 0, 1 and give 5. Asking for 0 bits gives 0 and moves nothing.
    std::uint64_t Read(int bits)
    {
        std::uint64_t value = 0;
        for (int i = 0; i < bits; ++i)
        {
            if (_position >= Total())
            {
                // The failure sticks. A zero may therefore be real data or the end of the bytes,
                // and callers have to ask Ok() before trusting it.
                _ok = false;
                return 0;
            }
            // Position 10 is byte 1 (10 >> 3), bit 2 (10 & 7).
            value |= static_cast<std::uint64_t>((_bytes[_position >> 3] >> (_position & 7)) & 1u) << i;
            ++_position;
        }
        return value;
    }
    std::int64_t Position() const { return _position; }
    // Neither checks the range nor clears an earlier failure. The caller compares with Total()
    // first.
    void SetPosition(std::int64_t position) { _position = position; }
    std::int64_t Total() const { return static_cast<std::int64_t>(_bytes.size()) * 8; }
    bool Ok() const { return _ok; }

private:
    std::span<const std::uint8_t> _bytes;
    std::int64_t _position = 0;
    bool _ok = true;
};

// The byte array of a custom event's content; empty when the content is something else.
std::span<const std::uint8_t> EventBytes(MessageReader& reader)
{
    // The reader must stand right behind the event's routing fields. The result points into the
    // request and is valid as long as that is.
    const std::span<const std::uint8_t> typed = reader.ReadBytesView();
    // Five bytes are the type code and the four-byte length; with fewer, the reads below and the
    // subtraction size - 5 would go wrong.
    if (!reader.Ok() || typed.size() < 5 || typed[0] != ByteArrayCode)
    {
        return {};
    }
    // The length is stored high byte first: 0, 0, 1, 2 is 258.
    const std::uint32_t count = (static_cast<std::uint32_t>(typed[1]) << 24) |
                                (static_cast<std::uint32_t>(typed[2]) << 16) |
                                (static_cast<std::uint32_t>(typed[3]) << 8) | typed[4];
    // The announced length must fit in what really arrived. The empty result is later refused as a
    // malformed state frame.
    if (count > typed.size() - 5)
    {
        return {};
    }
    return typed.subspan(5, count);
}

bool Contains(const std::vector<std::int32_t>& numbers, std::int32_t n)
{
    for (const std::int32_t x : numbers)
    {
        if (x == n)
        {
            return true;
        }
    }
    return false;
}
} // namespace

// Relays to each active, connected actor but the excepted one; null excepts nobody. Run it under
// the room's padlock, since it walks the actor list. An actor can remain in the room without a
// connection, hence the test of both IsActive and Client.
void ForwardManager::SendToAllActive(Room& room, const Message& message, SendMode sendMode,
                                     const Actor* except)
{
    RelayFrame relay(message, sendMode);
    for (const auto& a : room.AllActors())
    {
        if (a->IsActive && a->Client && a.get() != except)
        {
            a->Client->Relay(relay);
        }
    }
}

// With no master, or an inactive one, the message is dropped without a report to the sender.
void ForwardManager::SendToMaster(Room& room, const Message& message, SendMode sendMode)
{
    if (auto master = room.GetActor(room.MasterClientId()); master && master->IsActive && master->Client)
    {
        RelayFrame relay(message, sendMode);
        master->Client->Relay(relay);
    }
}

// Looks the room up itself, because a client without a room is an expected case here: it is logged
// and counts as handled.
ForwardManager::Result ForwardManager::HandleSendToAll(ServerClient& client, const Message& request,
                                                       SendMode sendMode)
{
    std::shared_ptr<Actor> actor;
    std::shared_ptr<Room> room = roomCache->GetRoomByClientId(client.ID(), &actor);
    if (!room)
    {
        _log->Log(ServerLogLevel::Error, Source,
                  "Failed to send to ALL since room has not been created for user: {0}",
                  static_cast<int>(client.ID()));
        return true;
    }
    std::lock_guard guard(room->padlock);
    SendToAllActive(*room, request, sendMode);
    return true;
}

// The target gets the request's bytes unchanged, so the leading header with its own actor number
// is still in front.
ForwardManager::Result ForwardManager::HandleSendToPlayer(ServerClient&, const Message& request,
                                                          SendMode sendMode,
                                                          const std::shared_ptr<Room>& room,
                                                          const std::shared_ptr<Actor>&)
{
    SendToPlayerHeader header;
    MessageReader reader = request.GetReader();
    if (!header.Read(reader))
    {
        return Fail("SendToPlayer: the body is too short");
    }
    std::lock_guard guard(room->padlock);
    std::shared_ptr<Actor> target = room->GetActor(header.targetActorNr);
    if (!target)
    {
        // A number nobody has is ignored, whereas an actor that is in the room without a
        // connection makes the request fail below.
        return true;
    }
    if (!target->Client)
    {
        return Fail("SendToPlayer: the target actor is inactive");
    }
    RelayFrame relay(request, sendMode);
    target->Client->Relay(relay);
    return true;
}

ForwardManager::Result ForwardManager::HandleSendToOthers(ServerClient& client, const Message& request,
                                                          SendMode sendMode,
                                                          const std::shared_ptr<Room>& room,
                                                          const std::shared_ptr<Actor>&)
{
    std::lock_guard guard(room->padlock);
    RelayFrame relay(request, sendMode);
    for (const auto& a : room->AllActors())
    {
        // Excludes by connection id, not by actor, so the sender's actor is not needed here.
        if (a->IsActive && a->Client && a->Client->ID() != client.ID())
        {
            a->Client->Relay(relay);
        }
    }
    return true;
}

ForwardManager::Result ForwardManager::HandleSendSerialize(ServerClient& client, const Message& request,
                                                           SendMode sendMode,
                                                           const std::shared_ptr<Room>& room,
                                                           const std::shared_ptr<Actor>& sender)
{
    MessageReader reader = request.GetReader();
    const std::uint16_t clientId = reader.ReadUInt16();
    // Skipped only to bring the reader to the group byte behind it.
    reader.ReadInt32();
    const std::uint8_t group = reader.ReadByte();
    if (!reader.Ok())
    {
        return Fail("SendSerialize: the body is too short");
    }
    if (clientId != client.ID())
    {
        // A refusal is reported through Refuse and still returns true, as handled. Fail is kept
        // for requests that cannot be read or carried out.
        Refuse(RoomRefusal::SpoofedSender, client, "view serialization");
        return true;
    }
    std::lock_guard guard(room->padlock);
    // The check applies only when the view-state option is set, and the server's own participant
    // is exempt from it.
    if (_options.viewStates && sender->ActorNr != room->ServerParticipant())
    {
        // Entries carry no length, so only the first view of a batch can be checked here; the
        // receivers check every entry against its view's controller.
        reader.ReadByte();
        const std::int32_t viewId = reader.ReadInt32();
        // A header without entries has no view id to judge, so it goes on to the relay.
        if (reader.Ok() && !MayWriteState(client, *room, *sender, viewId, "view update"))
        {
            return true;
        }
    }
    RelayFrame relay(request, sendMode);
    auto send = [&](Actor& target)
    {
        // A refused send is logged and the loop goes on, so one bad connection does not keep the
        // update from the rest.
        if (!target.Client->Relay(relay))
        {
            _log->Log(ServerLogLevel::Error, Source, "Failed to Send Serialize message: {0}",
                      "the send was refused");
        }
    };
    // Group 0 means the whole room except the sender, whatever groups the actors have joined.
    if (group == 0)
    {
        for (const auto& a : room->AllActors())
        {
            if (a->IsActive && a->Client && a != sender)
            {
                send(*a);
            }
        }
        return true;
    }
    // Asking for a group creates it if need be, so a number nobody joined yields an empty member
    // list and no error.
    for (Actor* a : room->Groups().GetActorGroup(group).Members())
    {
        if (a != sender.get() && a->IsActive && a->Client)
        {
            send(*a);
        }
    }
    return true;
}

ForwardManager::Result ForwardManager::HandleSendRpc(ServerClient& client, const Message& request,
                                                     SendMode sendMode, const std::shared_ptr<Room>& room,
                                                     const std::shared_ptr<Actor>& sender)
{
    MessageReader reader = request.GetReader();
    // _rpc is a member filled anew by each call, so its values hold only until the next one.
    // ReadRoute leaves the reader at the method hash, which the rule check below reads next.
    if (!_rpc.ReadRoute(reader))
    {
        return Fail("RpcEvent: the body is too short");
    }
    // The actor number in the body is what receivers and the cache go by, so it must be the
    // sender's own.
    if (_rpc.SenderActorNr != sender->ActorNr)
    {
        Refuse(RoomRefusal::SpoofedSender, client, "remote call");
        return true;
    }
    std::lock_guard guard(room->padlock);
    if (_options.clientCallRule && sender->ActorNr != room->ServerParticipant())
    {
        // Only clients other than the server participant are held to the call rules. The hash is
        // read just when a rule function is set; otherwise a body ending before it would be
        // relayed as it is.
        const std::int32_t methodHash = reader.ReadInt32();
        if (!reader.Ok())
        {
            return Fail("RpcEvent: the body is too short");
        }
        switch (_options.clientCallRule(methodHash))
        {
        case ClientCallRule::ServerOnly:
            Refuse(RoomRefusal::ServerCallFromClient, client, "remote call");
            return true;
        case ClientCallRule::Unregistered:
            Refuse(RoomRefusal::UnregisteredCall, client, "remote call");
            return true;
        case ClientCallRule::Relay:
            break;
        }
    }
    const bool buffered = _rpc.Target == RpcTarget::AllBuffered || _rpc.Target == RpcTarget::OthersBuffered;
    if (buffered)
    {
        // Comes before any sending, so a call that does not fit is neither stored nor relayed.
        // Players in the room and late joiners thus do not end up with different histories.
        if (!CacheHasRoom(*room, sender.get(), request.FrameLength()))
        {
            Refuse(RoomRefusal::CacheFull, client, "buffered remote call");
            return true;
        }
        // Done ahead of the choice of receivers, so a buffered call with an explicit list is kept
        // too. The view id is stored with it, because removals find the call by that id.
        AddToCache(*room, sender.get(), OperationCode::RpcEvent, sender->ActorNr, _rpc.ViewId, request);
    }
    const auto& targets = _rpc.TargetActors;
    // A lone 0 means no list. {3} and {9, 3} count as lists, {0} and {} fall through to the
    // target.
    if (targets.size() >= 2 || (targets.size() == 1 && targets[0] >= 1))
    {
        RelayFrame relay(request, sendMode);
        // Walking the actors and not the list has two effects: unknown numbers match nobody, and a
        // number listed twice is served once.
        for (const auto& a : room->AllActors())
        {
            if (a->IsActive && a->Client && Contains(targets, a->ActorNr))
            {
                a->Client->Relay(relay);
            }
        }
        return true;
    }
    switch (_rpc.Target)
    {
    case RpcTarget::All:
    case RpcTarget::AllBuffered:
        SendToAllActive(*room, request, sendMode);
        break;
    case RpcTarget::Others:
    case RpcTarget::OthersBuffered:
        SendToAllActive(*room, request, sendMode, sender.get());
        break;
    case RpcTarget::MasterClient:
        SendToMaster(*room, request, sendMode);
        break;
    // Another target reaches nobody and is not an error. It was not cached either, as only the two
    // buffered targets are.
    default:
        break;
    }
    return true;
}

ForwardManager::Result ForwardManager::HandleCustomEvent(ServerClient& client, const Message& request,
                                                         SendMode sendMode, const std::shared_ptr<Room>& room,
                                                         const std::shared_ptr<Actor>& sender)
{
    MessageReader reader = request.GetReader();
    // Like _rpc, _event is refilled by each call. Afterwards the reader stands at the content,
    // where EventBytes picks it up.
    if (!_event.ReadRoute(reader))
    {
        return Fail("RaiseEvent: the body is too short");
    }
    if (_event.senderActorNr != sender->ActorNr)
    {
        Refuse(RoomRefusal::SpoofedSender, client, "custom event");
        return true;
    }
    std::lock_guard guard(room->padlock);
    const auto& options = _event.RaiseEventOptions;
    // These two event codes carry view state, so their records are checked one by one before
    // anything is sent. Other codes pass with their content unread.
    if (_options.viewStates && (_event.EventCode == StateFrameEvent || _event.EventCode == ServerClientEvent) &&
        sender->ActorNr != room->ServerParticipant())
    {
        // Server-client records may go to the server participant and nobody else. A list of two is
        // refused even if the server is on it.
        if (_event.EventCode == ServerClientEvent &&
            (options.TargetActors.size() != 1 || options.TargetActors[0] != room->ServerParticipant()))
        {
            Refuse(RoomRefusal::ForeignViewState, client, "server-client records not sent to the server");
            return true;
        }
        if (!StateRecordsAllowed(client, *room, *sender, _event.EventCode, EventBytes(reader)))
        {
            return true;
        }
    }
    // An explicit list wins over the receiver group and returns before the caching code, so such
    // an event is not stored whatever its caching option says.
    if (!options.TargetActors.empty())
    {
        RelayFrame relay(request, sendMode);
        for (const std::int32_t n : options.TargetActors)
        {
            if (auto a = room->GetActor(n); a && a->IsActive && a->Client)
            {
                a->Client->Relay(relay);
            }
        }
        return true;
    }
    const auto receivers = options.Receivers;
    // Stands before the caching so that an unknown group is not stored for late joiners either. It
    // also leaves the switch below with just the three values it handles.
    if (receivers != ReceiveGroup::Others && receivers != ReceiveGroup::All &&
        receivers != ReceiveGroup::MasterClient)
    {
        return true;
    }
    const bool cacheForActor = options.CachingOption == EventCaching::AddToRoomCache;
    const bool cacheForRoom = options.CachingOption == EventCaching::AddToRoomCacheGlobal;
    // Entries of the room are charged to no actor's quota, so only the master may add them.
    if (cacheForRoom && !IsMaster(*room, *sender))
    {
        Refuse(RoomRefusal::GlobalCacheNotMaster, client, "custom event");
        return true;
    }
    // With a null owner only the room's limits count. An entry cached for the actor has to fit the
    // actor's limits as well.
    if ((cacheForActor || cacheForRoom) &&
        !CacheHasRoom(*room, cacheForActor ? sender.get() : nullptr, request.FrameLength()))
    {
        Refuse(RoomRefusal::CacheFull, client, "cached custom event");
        return true;
    }
    switch (receivers)
    {
    case ReceiveGroup::Others:
        SendToAllActive(*room, request, sendMode, sender.get());
        break;
    case ReceiveGroup::All:
        SendToAllActive(*room, request, sendMode);
        break;
    case ReceiveGroup::MasterClient:
        SendToMaster(*room, request, sendMode);
        break;
    }
    if (cacheForActor)
    {
        AddToCache(*room, sender.get(), OperationCode::RaiseEvent, sender->ActorNr, 0, request);
    }
    else if (cacheForRoom)
    {
        // Owner null and actor number 0 mark the entry as the room's own.
        AddToCache(*room, nullptr, OperationCode::RaiseEvent, 0, 0, request);
    }
    return true;
}

// All checks come first, then the sender's character, the cache and the relay. A refused
// instantiation therefore leaves no cached entry and is not sent.
ForwardManager::Result ForwardManager::HandleSendInstantiate(ServerClient& client, const Message& request,
                                                             SendMode sendMode,
                                                             const std::shared_ptr<Room>& room,
                                                             const std::shared_ptr<Actor>& sender)
{
    MessageReader reader = request.GetReader();
    if (!_instantiate.ReadRoute(reader))
    {
        return Fail("Instantiate: the body is too short");
    }
    if (_instantiate.senderActorNr != sender->ActorNr)
    {
        Refuse(RoomRefusal::SpoofedSender, client, "instantiation");
        return true;
    }
    std::lock_guard guard(room->padlock);
    // Without this the uses of viewIDs[0] further down would read an empty list.
    if (_instantiate.viewIDs.empty())
    {
        // Built in a member because Fail gets a bare pointer, and the text of a local string would
        // be gone after the return.
        _errorText = "Illegal instantiate event raised for room " + room->Name() + " without view id";
        return Fail(_errorText.c_str());
    }
    // Views of actor n carry ids n * 10000 + 1 ... 9999; the master also makes the room's own (creator 0).
    const bool master = IsMaster(*room, *sender);
    for (const std::int32_t id : _instantiate.viewIDs)
    {
        const std::int32_t creator = CreatorOf(id);
        // For actor 2, 20001 passes, 20000 fails on the remainder and 30001 on the creator. 17 has
        // creator 0 and passes for the master only. The test for id > 0 is needed because negative
        // ids above -10000 also divide to 0.
        const bool inBlock =
            id > 0 && id % MaxViewIds != 0 && (creator == sender->ActorNr || (master && creator == 0));
        if (!inBlock)
        {
            Refuse(RoomRefusal::ViewIdOutsideBlock, client, "instantiation");
            // One bad id refuses the whole request, so an object is not created with part of its
            // views.
            return true;
        }
    }
    bool character = false;
    if (_options.viewStates && sender->ActorNr != room->ServerParticipant())
    {
        // Steps over one byte to reach the template name, which ReadRoute does not read.
        reader.ReadByte();
        reader.ReadString(_instantiate.templateName);
        // A name that cannot be read counts as no character, and the request goes on under the
        // ordinary rules.
        character = reader.Ok() && _options.viewStates->IsCharacterTemplate(_instantiate.templateName);
        // One live character per phone: the last one must have been removed through the room, or
        // let go of by the server (its level unloaded).
        if (character && sender->characterViewId != 0 &&
            !_options.viewStates->TakeRetired(sender->characterViewId))
        {
            Refuse(RoomRefusal::SecondCharacter, client, _instantiate.templateName);
            return true;
        }
    }
    if (!CacheHasRoom(*room, sender.get(), request.FrameLength()))
    {
        Refuse(RoomRefusal::CacheFull, client, "instantiation");
        return true;
    }
    if (character)
    {
        // Set only now that nothing below can refuse the request. Set earlier, a refusal for a
        // full cache would leave the phone tied to a character that was not created.
        sender->characterViewId = _instantiate.viewIDs[0];
        _options.viewStates->Revive(sender->characterViewId);
    }
    // The entry is filed under the object's first view id, which is the id RemoveCachedObject
    // later searches by.
    AddToCache(*room, sender.get(), OperationCode::Instantiate, sender->ActorNr, _instantiate.viewIDs[0],
               request);
    // The sender is included and gets its own instantiation back; a removal leaves the sender out.
    SendToAllActive(*room, request, sendMode);
    return true;
}

ForwardManager::Result ForwardManager::HandleSendDeInstantiate(ServerClient& client, const Message& request,
                                                               SendMode sendMode,
                                                               const std::shared_ptr<Room>& room,
                                                               const std::shared_ptr<Actor>& sender)
{
    DeInstantiateBody body;
    MessageReader reader = request.GetReader();
    if (!body.Read(reader))
    {
        return Fail("DeInstantiate: the body is too short");
    }
    if (body.clientId != client.ID())
    {
        Refuse(RoomRefusal::SpoofedSender, client, "removal");
        return true;
    }
    std::lock_guard guard(room->padlock);
    // An object may be removed by the actor whose block its id lies in, or by the master. For a
    // room object such as 17 the creator is 0, which leaves the master.
    if (CreatorOf(body.id) != sender->ActorNr && !IsMaster(*room, *sender))
    {
        Refuse(RoomRefusal::ForeignRemoval, client, "removal");
        return true;
    }
    // Goes by the creator and not the sender, because the master may be removing a phone's
    // character. Clearing the id lets that phone instantiate its next one.
    if (auto creator = room->GetActor(CreatorOf(body.id)); creator && creator->characterViewId == body.id)
    {
        creator->characterViewId = 0;
    }
    // A controller left behind would still apply if the same view id were used again.
    room->ForgetController(body.id);
    if (!body.isSceneObject)
    {
        RemoveCachedObject(*room, body.id);
    }
    else
    {
        // A scene object has no cached instantiation, only the calls of its view.
        room->RemoveEventCacheByTypeAndViewId(OperationCode::RpcEvent, body.id);
    }
    SendToAllActive(*room, request, sendMode, sender.get());
    return true;
}

// Drops the buffered calls of one view and tells nobody, as players already in the room have run
// them. The room is looked up here and not passed in, and without one the result is a plain false.
ForwardManager::Result ForwardManager::HandleCleanRPCBuffer(ServerClient& client, const Message& request)
{
    CleanRpcBufferBody body;
    MessageReader reader = request.GetReader();
    if (!body.Read(reader))
    {
        return Fail("CleanRPCBuffer: the body is too short");
    }
    if (body.clientId != client.ID())
    {
        Refuse(RoomRefusal::SpoofedSender, client, "cache cleaning");
        return true;
    }
    std::shared_ptr<Room> room;
    std::shared_ptr<Actor> sender;
    if (!FindRoom(client, room, sender))
    {
        return false;
    }
    std::lock_guard guard(room->padlock);
    if (CreatorOf(body.viewId) != sender->ActorNr && !IsMaster(*room, *sender))
    {
        Refuse(RoomRefusal::ForeignRemoval, client, "cache cleaning");
        return true;
    }
    // Limited to remote calls, so the object's cached instantiation stays and late joiners still
    // get the object.
    room->RemoveEventCacheByTypeAndViewId(OperationCode::RpcEvent, body.viewId);
    return true;
}

// Writes either one actor's properties or the room's, then relays the request. Rights, types and
// expected values are checked before the write, all under one lock, so a request is applied whole
// or not at all and no other request can slip between comparison and write.
ForwardManager::Result ForwardManager::HandleSetPropertiesOperation(ServerClient& client,
                                                                    const Message& request, SendMode sendMode,
                                                                    const std::shared_ptr<Room>& room,
                                                                    const std::shared_ptr<Actor>& sender)
{
    SetPropertiesRequest body;
    MessageReader reader = request.GetReader();
    if (!body.Read(reader, &_errorText))
    {
        return Fail("SetProperties: the request does not decode");
    }
    std::lock_guard guard(room->padlock);
    const bool master = IsMaster(*room, *sender);
    if (body.IsForActor())
    {
        std::shared_ptr<Actor> target = room->GetActor(*body.actorNr);
        if (!target)
        {
            return Fail("SetProperties: no actor has that number");
        }
        // Players write their own properties, and the master may write anyone's.
        if (target != sender && !master)
        {
            Refuse(RoomRefusal::ForeignPlayerProperties, client, "player properties");
            return true;
        }
        if (!PropertyRules::PlayerTypesOk(body.properties))
        {
            Refuse(RoomRefusal::WrongKeyType, client, "player properties");
            return true;
        }
        // The limits on what a player may write do not apply to a local client. They are judged
        // against the target's user id, not the sender's, which matters when the master writes for
        // someone else.
        if (!IsLocal(client) && !PropertyRules::PlayerMayWrite(body.properties, target->UserId))
        {
            Refuse(RoomRefusal::ServerOwnedKey, client, "player properties");
            return true;
        }
        if (body.expectedValues)
        {
            for (const auto& e : body.expectedValues->entries)
            {
                const Value* current = target->Properties().GetProperty(e.key);
                // A property that is not set is compared as an empty Value. The first mismatch
                // refuses the request before anything is written.
                if (!PropertyValueComparer::Compare(current ? *current : Value(), e.value))
                {
                    Refuse(RoomRefusal::ExpectedValuesMismatch, client, "player properties");
                    return true;
                }
            }
        }
        target->Properties().SetProperties(body.properties);
        SendToAllActive(*room, request, sendMode);
        return true;
    }

    if (!master)
    {
        Refuse(RoomRefusal::RoomPropertiesNotMaster, client, "room properties");
        return true;
    }
    if (!PropertyRules::RoomTypesOk(body.properties))
    {
        Refuse(RoomRefusal::WrongKeyType, client, "room properties");
        return true;
    }
    if (body.expectedValues)
    {
        for (const auto& e : body.expectedValues->entries)
        {
            // The stored 248 goes stale when the master leaves; the room's own id is the truth.
            const auto* key = e.key.Get<std::uint8_t>();
            Value masterId(room->MasterClientId());
            const Value* current = key && *key == GamePropertyKey::MasterClientId
                                       ? &masterId
                                       : room->Properties().GetProperty(e.key);
            if (!PropertyValueComparer::Compare(current ? *current : Value(), e.value))
            {
                Refuse(RoomRefusal::ExpectedValuesMismatch, client, "room properties");
                return true;
            }
        }
    }
    // Finds the first entry that names a new master, or null. The handover comes before the other
    // writes because it can still drop the request.
    if (const Value* next = [&]() -> const Value*
        {
            for (const auto& e : body.properties.entries)
            {
                if (const auto* k = e.key.Get<std::uint8_t>(); k && *k == GamePropertyKey::MasterClientId)
                {
                    return &e.value;
                }
            }
            return nullptr;
        }())
    {
        // Get gives null for a value of another type, so this dereference rests on the RoomTypesOk
        // check above.
        const std::int32_t number = *next->Get<std::int32_t>();
        std::shared_ptr<Actor> named = room->GetActor(number);
        // An absent or inactive actor cannot take the role. The return skips the property write
        // and the relay, so clients do not hear of a change that did not happen.
        if (!named || !named->IsActive)
        {
            return true;
        }
        room->SetMasterClientId(number);
    }
    for (const auto& e : body.properties.entries)
    {
        if (const auto* k = e.key.Get<std::uint8_t>(); k && *k == GamePropertyKey::PropsListedInLobby)
        {
            // The new list replaces the old one. A value that is neither a list of names nor an
            // object array leaves it empty.
            room->LobbyProperties.clear();
            if (const auto* names = e.value.Get<std::vector<std::string>>())
            {
                for (const auto& n : *names)
                {
                    room->LobbyProperties.emplace_back(n);
                }
            }
            else if (const auto* items = e.value.Get<ObjectArray>())
            {
                room->LobbyProperties = items->items;
            }
        }
    }
    room->Properties().SetProperties(body.properties);
    // Goes out even when no value changed, and to the sender too, which can take it as the
    // confirmation.
    SendToAllActive(*room, request, sendMode);
    return true;
}

// Works without a relay, as groups only steer which view updates the server passes on. A client
// with no room is logged at info level and counts as handled.
ForwardManager::Result ForwardManager::HandleChangeGroupsOperation(ServerClient& client,
                                                                   const Message& request)
{
    std::shared_ptr<Actor> actor;
    std::shared_ptr<Room> room = roomCache->GetRoomByClientId(client.ID(), &actor);
    if (!room)
    {
        _log->Log(ServerLogLevel::Info, Source, "Could not find a room for client {0}",
                  static_cast<int>(client.ID()));
        return true;
    }
    ChangeGroupsRequest body;
    MessageReader reader = request.GetReader();
    if (!body.Read(reader, &_errorText))
    {
        return Fail("ChangeGroups: the request does not decode");
    }
    std::lock_guard guard(room->padlock);
    // Removal runs first, so a group named in both lists ends up joined. An empty removal list
    // means all groups, an absent one none.
    actor->RemoveGroups(body.groupsToRemove);
    if (body.groupsToAdd)
    {
        // An empty list joins the groups that exist at this moment and creates none. Groups made
        // later are not included.
        if (body.groupsToAdd->empty())
        {
            room->Groups().AddToAllGroups(*actor);
        }
        else
        {
            for (const std::uint8_t id : *body.groupsToAdd)
            {
                // Unlike the empty list, naming a group creates it when it does not exist yet.
                room->Groups().AddActorToGroup(id, *actor);
            }
        }
    }
    return true;
}

// Needs neither room nor lock, so a client can measure the round trip before it has joined
// anything.
ForwardManager::Result ForwardManager::HandlePing(ServerClient& client, const Message& request)
{
    PingRequest body;
    MessageReader reader = request.GetReader();
    if (!body.Read(reader))
    {
        return Fail("Ping: the body is too short");
    }
    // Milliseconds since the machine started, truncated to 32 bits.
    const auto uptime = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    // The client's value goes back unchanged, so it can subtract it from its own clock. The
    // server's time wraps: from 2147483648 ms, nearly 25 days, it turns negative, so only
    // differences are meaningful.
    PingAnswer answer{body.clientTickCount,
                      static_cast<std::int32_t>(static_cast<std::uint32_t>(uptime.count()))};
    MessageWriterPtr writer = MessageWriter::Create();
    answer.Write(*writer);
    MessagePtr message = Message::Create(OperationCode::Ping, *writer);
    client.SendMessage(*message, SendMode::Reliable);
    return true;
}

ForwardManager::Result ForwardManager::HandleOwnershipEvent(ServerClient& client, const Message& request,
                                                            SendMode sendMode,
                                                            const std::shared_ptr<Room>& room,
                                                            const std::shared_ptr<Actor>& sender)
{
    MessageReader reader = request.GetReader();
    // The target comes first in the body and is read properly further down. Here only the sender
    // behind it matters.
    reader.ReadInt32();
    const std::int32_t senderActorNr = reader.ReadInt32();
    if (!reader.Ok())
    {
        return Fail("OwnershipEvent: the body is too short");
    }
    if (senderActorNr != sender->ActorNr)
    {
        Refuse(RoomRefusal::SpoofedSender, client, "ownership event");
        return true;
    }
    std::lock_guard guard(room->padlock);
    // The room follows who writes each view's state: a transfer by the view's controller, an update
    // by the master. Requests move nothing until the owner answers with a transfer.
    reader.SetPosition(0);
    // From the start again, the fields are target, sender, one number not used here, the operation
    // byte, the count and then the ids.
    const std::int32_t targetActorNr = reader.ReadInt32();
    reader.ReadInt32();
    reader.ReadInt32();
    const std::uint8_t operation = reader.ReadByte();
    const std::int32_t count = reader.ReadInt32();
    // Each id takes four bytes, so with 12 left a count of 3 passes and 4 does not. A count that
    // fails changes no controller, but the event is relayed all the same.
    if (reader.Ok() && count > 0 && static_cast<std::size_t>(count) <= reader.Remaining() / 4)
    {
        if (operation == OwnershipTransfer)
        {
            for (std::int32_t i = 0; i < count; ++i)
            {
                const std::int32_t viewId = reader.ReadInt32();
                // Judged view by view: ids the sender does not control are passed over, the others
                // move to the target.
                if (room->ControllerOf(viewId) == sender->ActorNr)
                {
                    room->SetController(viewId, targetActorNr);
                }
            }
        }
        else if (operation == OwnershipUpdate && IsMaster(*room, *sender))
        {
            // The list holds pairs of view id and new controller. With a count of 5 the loop runs
            // for 0 and 2, and the odd last number is ignored.
            for (std::int32_t i = 0; i + 1 < count; i += 2)
            {
                // Read in a statement of its own because the order in which two arguments are
                // evaluated is not fixed, and id and controller could swap.
                const std::int32_t viewId = reader.ReadInt32();
                room->SetController(viewId, reader.ReadInt32());
            }
        }
    }
    SendToAllActive(*room, request, sendMode);
    return true;
}

ForwardManager::Result ForwardManager::HandleCloseConnectionEvent(ServerClient& client,
                                                                  const Message& request, SendMode sendMode,
                                                                  const std::shared_ptr<Room>& room,
                                                                  const std::shared_ptr<Actor>& sender)
{
    MessageReader reader = request.GetReader();
    const std::int32_t targetActorNr = reader.ReadInt32();
    const std::int32_t senderActorNr = reader.ReadInt32();
    if (!reader.Ok())
    {
        return Fail("CloseConnection: the body is too short");
    }
    if (senderActorNr != sender->ActorNr)
    {
        Refuse(RoomRefusal::SpoofedSender, client, "close-connection event");
        return true;
    }
    std::lock_guard guard(room->padlock);
    std::shared_ptr<Actor> target = room->GetActor(targetActorNr);
    if (!target)
    {
        return true;
    }
    if (!target->Client)
    {
        // An actor without a connection cannot be kicked, and the request fails; a number nobody
        // has is ignored above.
        return Fail("CloseConnection: the target actor is inactive");
    }
    RelayFrame relay(request, sendMode);
    target->Client->Relay(relay);
    if (room->MasterClientId() == sender->ActorNr)
    {
        // Only the master client's kick is obeyed, so the server enforces it: a phone that is still
        // connected when the grace time is up is disconnected.
        std::weak_ptr<ServerClient> kicked = target->Client;
        // The task captures the logger itself and not this object, so it does not depend on the
        // manager still existing when the time is up.
        std::shared_ptr<const ServerLogger> log = _log;
        room->ExecutionFiber().Schedule(
            [kicked, log, targetActorNr]
            {
                std::shared_ptr<ServerClient> client = kicked.lock();
                // A phone that left by itself within the grace time needs no action and leaves no
                // warning.
                if (!client || client->Connection().GetConnectionState() != ConnectionState::Connected)
                {
                    return;
                }
                if (log)
                {
                    log->Log(ServerLogLevel::Warning, Source,
                             "Actor {0} ignored its kick; closing its connection", targetActorNr);
                }
                client->Disconnect();
            },
            _options.limits.kickGraceMs);
    }
    return true;
}

// ---- State written by its controller only ----

bool ForwardManager::MayWriteState(ServerClient& client, const Room& room, const Actor& sender,
                                   std::int32_t viewId, const char* what)
{
    // Asked before the controller, so a view the server drives is refused even when the sender is
    // its recorded controller. viewStates must be set, which both call sites test beforehand.
    if (_options.viewStates->IsServerDriven(viewId))
    {
        Refuse(RoomRefusal::ServerDrivenViewState, client, what);
        return false;
    }
    if (room.ControllerOf(viewId) != sender.ActorNr)
    {
        Refuse(RoomRefusal::ForeignViewState, client, what);
        return false;
    }
    return true;
}

// Walks the records without decoding their payloads and stops at the first one the sender may not
// write. Each refusal is reported here or in MayWriteState, so the caller simply returns.
bool ForwardManager::StateRecordsAllowed(ServerClient& client, const Room& room, const Actor& sender,
                                         std::uint8_t eventCode, std::span<const std::uint8_t> content)
{
    const bool serverClient = eventCode == ServerClientEvent;
    const char* what = serverClient ? "server-client record" : "state-frame record";
    StateBits bits(content);
    // Read only to step over the frame counter. If the content is shorter, the sticky failure
    // keeps the loop from starting.
    bits.Read(_options.viewStates->FrameCountBits());
    if (serverClient)
    {
        bits.Read(_options.viewStates->SubFrameCountBits());
    }
    // Zero stands for no record yet, which makes the first code a full id and not a difference.
    std::uint32_t previous = 0;
    while (bits.Ok())
    {
        const int bytes = static_cast<int>(bits.Read(ViewIdPrefixBits));
        // Three bits can say up to 7, but an id has at most four bytes. Leaving the loop leads to
        // the refusal at the end.
        if (bytes > 4)
        {
            break;
        }
        // A prefix of 0 reads no bits and gives code 0, the end mark.
        const auto code = static_cast<std::uint32_t>(bits.Read(bytes * 8));
        if (!bits.Ok())
        {
            break;
        }
        // The same arithmetic as the tick engine's, so that both read the same id from a forged code.
        const std::uint32_t difference = (code >> 1) ^ (0u - (code & 1u));
        const auto viewId = static_cast<std::int32_t>(previous == 0 ? code : previous + difference);
        // The only way out with true: the end was reached and no record before it was refused.
        if (code == 0 || viewId == 0)
        {
            return true;
        }
        previous = static_cast<std::uint32_t>(viewId);
        // A clear bit means the record has no payload, so there is no state to check and the next
        // id follows at once.
        if (bits.Read(1) == 0)
        {
            continue;
        }
        const int sizeBits = bits.Read(1) == 0 ? ShortRecordSizeBits : LongRecordSizeBits;
        const auto size = static_cast<std::int64_t>(bits.Read(sizeBits));
        const std::int64_t payloadStart = bits.Position();
        // The payload must lie wholly inside the message, or the jump below would land past its
        // end.
        if (!bits.Ok() || payloadStart + size > bits.Total())
        {
            break;
        }
        // Inputs for a character the server simulates are the phone's to send; its state is not.
        if (serverClient ? room.ControllerOf(viewId) != sender.ActorNr
                         : !MayWriteState(client, room, sender, viewId, what))
        {
            if (serverClient)
            {
                Refuse(RoomRefusal::ForeignViewState, client, what);
            }
            return false;
        }
        // Jumps over the payload, so that the next record is found without knowing what the view
        // wrote.
        bits.SetPosition(payloadStart + size);
    }
    // Reached when the bits ran out or a length did not fit, thus without an end mark. One
    // malformed record refuses the whole message.
    Refuse(RoomRefusal::ForeignViewState, client, "malformed state frame");
    return false;
}

// ---- Late-joiner cache ----

bool ForwardManager::CacheHasRoom(const Room& room, const Actor* owner, std::size_t bytes) const
{
    const ForwardLimits& limits = _options.limits;
    // The limits are inclusive: with a maximum of 10, nine cached entries leave room for one more
    // and ten do not. Nothing is reserved, so check and AddToCache belong under the same hold of
    // the padlock.
    if (room.EventCacheList().size() + 1 > limits.maxCachedPerRoom ||
        room.CachedBytes() + bytes > limits.maxCachedBytesPerRoom)
    {
        return false;
    }
    // Without an owner the entry is the room's, and the limits per actor do not apply.
    return !owner || (owner->cachedCount + 1 <= limits.maxCachedPerActor &&
                      owner->cachedBytes + bytes <= limits.maxCachedBytesPerActor);
}

// Stores the request without a check of its own; callers ask CacheHasRoom first with the same
// owner. The owner is the actor whose quota is charged, while actorNr is what the entry is
// attributed to.
void ForwardManager::AddToCache(Room& room, Actor* owner, std::uint8_t code, std::int32_t actorNr,
                                std::int32_t viewId, const Message& request)
{
    EventMessage entry;
    entry.EventCode = code;
    entry.ActorNr = actorNr;
    entry.ViewId = viewId;
    // The cache outlives the handling of this request, so it keeps its own copy of the message.
    entry.Message = request.Clone();
    // The same measure that CacheHasRoom was asked with, so that the running totals agree with the
    // check.
    entry.Bytes = request.FrameLength();
    room.AddEventCache(std::move(entry), owner);
}

void ForwardManager::RemoveCachedObject(Room& room, std::int32_t firstViewId)
{
    // The removal handler already holds this padlock when it calls, so the lock must be one that
    // the same thread can take again.
    std::lock_guard guard(room.padlock);
    // The calls of every view of the removed object go with it; a late joiner has no object to
    // run them on.
    _cachedInstantiate.viewIDs.clear();
    for (const auto& entry : room.EventCacheList())
    {
        // An object with views 20001 and 20002 is filed under 20001 alone, so its other ids have
        // to be read from the stored message.
        if (entry.EventCode == OperationCode::Instantiate && entry.ViewId == firstViewId)
        {
            MessageReader reader = entry.Message->GetReader();
            if (!_cachedInstantiate.ReadRoute(reader))
            {
                // Ids from a message that does not read to the end are dropped, and only the first
                // view's entries are removed.
                _cachedInstantiate.viewIDs.clear();
            }
            break;
        }
    }
    // The ids are collected before anything is removed, because removing inside the loop above
    // would change the list it walks.
    for (const std::int32_t id : _cachedInstantiate.viewIDs)
    {
        room.RemoveEventCacheByTypeAndViewId(OperationCode::RpcEvent, id);
    }
    // Repeats the first view for the case where no instantiation was found and the id list is
    // empty. A second removal of the same id finds nothing.
    room.RemoveEventCacheByTypeAndViewId(OperationCode::RpcEvent, firstViewId);
    room.RemoveEventCacheByTypeAndViewId(OperationCode::Instantiate, firstViewId);
}

} // namespace Corvid::Network::Server
