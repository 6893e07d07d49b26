// Room messages as the phone's room client receives them: each input is a sequence of messages (a
// selector byte, a 16-bit length, the body) through the client's dispatch, after the client joined a
// room as actor 2 of 3. The selector picks the kind: join answers, leave notices, the refused join,
// remote calls (into views whose components declare remote-callable methods), raised events, remote
// instantiation and destruction, property changes, ping answers, ownership changes, the close request,
// the backfill answers and view updates; a selector from 0xF0 up sends its low bits as any other tag.
// A short or malformed body fails its message only (the dispatch throws, the driver logs it); nothing
// may read outside a body. Every input starts from the same joined room: at the end of an input after
// which the client differs from the client as joined (its state, room, players and their properties),
// or that sent a join answer the client read or the refused join, the client joins again; otherwise it
// stays (a join answer costs more to read than most inputs, and most fuzzed ones are not read).
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/ClientFacade.h"
#include "fuzz/FuzzInput.h"
#include "net/objects/facade/FacadeTestComponents.h"
#include "net/objects/facade/RPCMethodCache.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/model/Player.h"
#include "net/room/model/Room.h"
#include "net/room/protocol/CloseConnectionEvent.h"
#include "net/room/protocol/CustomEvent.h"
#include "net/room/protocol/DictionaryBodies.h"
#include "net/room/protocol/InstantiateEvent.h"
#include "net/room/protocol/NetworkRpcEvent.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/protocol/OwnershipEvent.h"
#include "net/room/protocol/RoomMessageBodies.h"
#include "net/room/wire/Message.h"
#include "net/room/wire/MessageWriter.h"

using namespace Corvid::Network;
using FuzzSupport::Input;

namespace
{

constexpr std::uint8_t kTags[] = {
    OperationCode::JoinRoom,       OperationCode::LeaveRoom,         OperationCode::JoinRoomFailed,
    OperationCode::RpcEvent,       OperationCode::RaiseEvent,        OperationCode::Instantiate,
    OperationCode::DeInstantiate,  OperationCode::PropertiesChanged, OperationCode::Ping,
    OperationCode::OwnershipEvent, OperationCode::CloseConnection,   OperationCode::Backfill,
    OperationCode::CancelBackfill, OperationCode::SendSerialize};
constexpr std::uint8_t kTagCount = sizeof kTags;

// Views with remote-callable methods of several parameter kinds: a room view and one of actors 1 and 3.
constexpr std::int32_t kProbeViews[] = {5, 10001, 30001};

std::uint8_t Selector(std::uint8_t tag)
{
    for (std::uint8_t i = 0; i < kTagCount; ++i)
        if (kTags[i] == tag)
            return i;
    return static_cast<std::uint8_t>(0xF0 | (tag & 0x0F));
}

// False when the message's body did not read.
bool Deliver(NetworkingClient& client, std::uint8_t tag, std::span<const std::uint8_t> body)
{
    // Flag byte (no ping code), tag, body.
    std::vector<std::uint8_t> frame{0, tag};
    frame.insert(frame.end(), body.begin(), body.end());
    MessagePtr message = Message::Create(frame, true);
    if (!message)
        return false;
    try
    {
        client.MessageReceived(ReceivedMessageArgs{message.get(), SendMode::Reliable});
    }
    catch (const std::exception& e)
    {
        // The body failed; the driver logs it and goes on with the next message.
        return std::string_view(e.what()).find("Could not read the body") != 0;
    }
    return true;
}

// What the client holds of its room, to tell whether an input changed it.
struct PlayerState
{
    std::int32_t key = 0;
    const Player* player = nullptr;
    std::int32_t actorNr = 0;
    std::string nickName;
    std::optional<std::string> userId;
    bool local = false;
    bool inactive = false;
    bool rejoined = false;
    std::uint8_t leaveReason = 0;
    std::string punchInfo;
    Utilities::Hashtable properties;
    bool operator==(const PlayerState&) const = default;
};

struct JoinedState
{
    ClientState state = ClientState::PeerCreated;
    DisconnectCause cause = DisconnectCause::None;
    const Room* room = nullptr;
    std::int32_t localActorNr = 0;
    std::string name;
    std::int32_t masterClientId = 0;
    bool open = false;
    bool visible = false;
    bool removed = false;
    bool autoCleanUp = false;
    std::uint8_t maxPlayers = 0;
    std::int32_t playerTtl = 0;
    int playerCount = 0;
    Utilities::Hashtable properties;
    std::vector<PlayerState> players;
    bool operator==(const JoinedState&) const = default;

    static JoinedState Of(const NetworkingClient& client)
    {
        JoinedState s;
        s.state = client.State();
        s.cause = client.DisconnectedCause;
        s.room = client.CurrentRoom.get();
        s.localActorNr = client.LocalPlayer->ActorNumber();
        if (const Room* room = s.room)
        {
            s.name = room->Name();
            s.masterClientId = room->MasterClientId();
            s.open = room->IsOpen();
            s.visible = room->IsVisible();
            s.removed = room->RemovedFromList();
            s.autoCleanUp = room->AutoCleanUp();
            s.maxPlayers = room->MaxPlayers();
            s.playerTtl = room->PlayerTtl();
            s.playerCount = room->PlayerCount();
            s.properties = room->CustomProperties();
            for (const auto& [key, player] : room->Players())
                s.players.push_back({key, player.get(), player->ActorNumber(), player->NickName(),
                                     player->UserId(), player->IsLocal(), player->IsInactive(),
                                     player->HasRejoined(), player->LeaveReason, player->PunchInfo(),
                                     player->CustomProperties()});
        }
        return s;
    }
};

JoinedState g_joined;

JoinAnswer OwnJoin()
{
    JoinAnswer own;
    own.roomName = "WobblyRoom";
    own.masterClientId = 1;
    own.actorNr = 2;
    own.clientId = 0;
    own.actorList = {1, 2, 3};
    return own;
}

template <class Body> std::vector<std::uint8_t> Written(const Body& body)
{
    MessageWriter writer;
    body.Write(writer);
    const auto bytes = writer.Bytes();
    return {bytes.begin(), bytes.end()};
}

void Rejoin(NetworkingClient& client)
{
    static const std::vector<std::uint8_t> own = Written(OwnJoin());
    client.CurrentRoom.reset();
    client.LocalPlayer->ChangeLocalID(-1);
    Deliver(client, OperationCode::JoinRoom, own);
    g_joined = JoinedState::Of(client);
}

void EnsureProbes()
{
    for (const std::int32_t id : kProbeViews)
    {
        if (CorvidNetworkView* view = CorvidNetwork::GetNetworkView(id))
        {
            if (auto* probe = view->GetSceneObject()->GetComponent<Testing::RpcProbe>())
                probe->calls.clear();
            continue;
        }
        Engine::SceneObject* object = Engine::SceneObject::Create("Probe");
        auto* view = object->AddComponent<CorvidNetworkView>();
        object->AddComponent<Testing::RpcProbe>();
        view->SetViewID(id);
        view->SetIsMine(false);
    }
}

std::vector<FuzzSupport::Seed> Seeds()
{
    using FuzzSupport::AppendStep;
    std::vector<FuzzSupport::Seed> seeds;
    const auto one = [&](const char* name, std::uint8_t tag, const std::vector<std::uint8_t>& body)
    {
        std::vector<std::uint8_t> input;
        AppendStep(input, Selector(tag), body);
        seeds.emplace_back(name, std::move(input));
    };

    JoinAnswer other;
    other.roomName = "WobblyRoom";
    other.masterClientId = 1;
    other.actorNr = 4;
    other.clientId = 9;
    other.userId = "u4";
    other.gameProperties.entries.push_back({Value(std::string("GameMode")), Value(std::int32_t{1})});
    other.actorProperties.emplace_back(4, Table{});
    one("join_other", OperationCode::JoinRoom, Written(other));
    JoinAnswer own = OwnJoin();
    own.externalIp = "203.0.113.7";
    own.externalPort = 5055;
    one("join_own_again", OperationCode::JoinRoom, Written(own));

    LeaveNotice leave;
    leave.actorNr = 3;
    leave.masterChanged = true;
    leave.newMasterClientId = 2;
    leave.isInactive = true;
    one("leave_other", OperationCode::LeaveRoom, Written(leave));
    leave.actorNr = 2;
    one("leave_own", OperationCode::LeaveRoom, Written(leave));
    JoinRoomFailedBody failed;
    one("join_failed", OperationCode::JoinRoomFailed, Written(failed));

    NetworkRpcEvent rpc;
    rpc.ViewId = 10001;
    rpc.SenderActorNr = 1;
    rpc.MethodHashCode = RPCMethodCache::GetStableHashCode("Pair");
    ObjectArray arguments;
    arguments.items = {Value(std::int32_t{7}), Value(std::string("seven"))};
    rpc.Parameters = Value(arguments);
    one("rpc_pair", OperationCode::RpcEvent, Written(rpc));
    rpc.ViewId = 5;
    rpc.MethodHashCode = RPCMethodCache::GetStableHashCode("RpcHitClient");
    arguments.items = {Value(std::int32_t{3})};
    rpc.Parameters = Value(arguments);
    one("rpc_room_view", OperationCode::RpcEvent, Written(rpc));

    CustomEvent event;
    event.senderActorNr = 3;
    event.EventCode = 7;
    event.EventContent = Value(std::vector<std::int32_t>{1, 2, 3});
    one("raise_event", OperationCode::RaiseEvent, Written(event));

    InstantiateEvent instantiate;
    instantiate.senderActorNr = 3;
    instantiate.viewIDs = {30002};
    instantiate.templateName = "Missing";
    instantiate.instantiateId = 30002;
    one("instantiate", OperationCode::Instantiate, Written(instantiate));
    DeInstantiateBody destroy;
    destroy.id = 30002;
    one("deinstantiate", OperationCode::DeInstantiate, Written(destroy));

    SetPropertiesRequest properties;
    properties.properties.entries.push_back({Value(std::string("curScn")), Value(std::string("level_2"))});
    one("room_properties", OperationCode::PropertiesChanged, Written(properties));
    properties.actorNr = 3;
    one("actor_properties", OperationCode::PropertiesChanged, Written(properties));

    PingAnswer ping;
    ping.clientTickCount = 100;
    ping.serverTickCount = 5000;
    one("ping_answer", OperationCode::Ping, Written(ping));

    OwnershipEvent ownership;
    ownership.senderActorNr = 3;
    ownership.targetActorNr = 2;
    ownership.operationType = OwnershipOperationType::TRANSFER;
    ownership.viewsToOperate = {30001, 10001};
    one("ownership_transfer", OperationCode::OwnershipEvent, Written(ownership));
    ownership.operationType = OwnershipOperationType::REQUEST;
    one("ownership_request", OperationCode::OwnershipEvent, Written(ownership));

    CloseConnectionEvent close;
    close.senderActorNr = 1;
    close.targetActorNr = 2;
    close.closeConnectionMsg = "bye";
    one("close_connection", OperationCode::CloseConnection, Written(close));

    one("backfill", OperationCode::Backfill, Written(BackfillAnswer{true, 4, ""}));
    one("cancel_backfill", OperationCode::CancelBackfill, Written(CancelBackfillAnswer{false, "late"}));

    // A few messages in a row: someone enters, calls, changes properties and leaves.
    std::vector<std::uint8_t> sequence;
    AppendStep(sequence, Selector(OperationCode::JoinRoom), Written(other));
    AppendStep(sequence, Selector(OperationCode::RpcEvent), Written(rpc));
    AppendStep(sequence, Selector(OperationCode::PropertiesChanged), Written(properties));
    leave.actorNr = 4;
    AppendStep(sequence, Selector(OperationCode::LeaveRoom), Written(leave));
    seeds.emplace_back("sequence", std::move(sequence));
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::WriteSeedsIfAsked(Seeds);
    FuzzSupport::StartClientFacade();
    NetworkingClient& client = *CorvidNetwork::NetworkingClient();
    // The link's kind without a link: the in-memory connect fails at once (no embedded server runs)
    // and the failed connect it queues is dropped. What the client sends then goes nowhere; over an
    // ENet link that never came up it would wait in the link's queue for good, a little more after
    // every input, and libFuzzer would take each input for a leak and scan the heap.
    client.ServerMode = ServerMode::Host;
    client.Connect("", -1, ServerConnection::HostGameServer);
    client.ServerMode = ServerMode::Client;
    static int handlerOwner = 0;
    client.Callbacks().AddCustomEventHandler(&handlerOwner,
                                             [](const CustomEvent& e) { (void)e.EventContent; });
    Rejoin(client);
    return 0;
}

// Messages whose effect a comparison of the room does not show: a join answer read (it records the
// sender's connection), the refused join (it keeps the message and disconnects).
bool AlwaysRejoinAfter(std::uint8_t tag, bool read)
{
    return (tag == OperationCode::JoinRoom && read) || tag == OperationCode::JoinRoomFailed;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NetworkingClient& client = *CorvidNetwork::NetworkingClient();
    EnsureProbes();
    bool roomChanged = false;
    Input in(data, size);
    for (int n = 0; n < 32 && in.Remaining() > 0; ++n)
    {
        const std::uint8_t selector = in.Byte();
        const std::uint8_t tag =
            selector >= 0xF0 ? static_cast<std::uint8_t>(selector & 0x0F) : kTags[selector % kTagCount];
        const std::span<const std::uint8_t> body = in.Take(in.U16());
        const bool read = Deliver(client, tag, body);
        roomChanged = roomChanged || AlwaysRejoinAfter(tag, read);
    }
    Engine::Runtime::Get().Frame(0.02f);
    if (!FuzzSupport::PosesFinite())
        __builtin_trap();
    if (roomChanged || !(JoinedState::Of(client) == g_joined))
        Rejoin(client);
    return 0;
}
