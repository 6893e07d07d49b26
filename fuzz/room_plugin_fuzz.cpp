// The room plug-in on hostile traffic: the input is a sequence of frames, each handed to one of
// three connections (the server's own and two phones), after the room has been created and
// joined. Nothing may crash, leak or leave the room in a state that later frames trip over.
//
// Creating and joining the room costs many times what an input's frames cost, so one plug-in with its
// joined room lives across inputs. After each input a player whose connection was lost rejoins over a
// new one, the server is made master again, and what the players' requests changed (properties, cached
// events, groups, view controllers) is put back; then the room is compared with the room as joined (its
// actors, their connections, activity, properties and groups, the room's properties, groups, master,
// event cache, cached bytes, controllers and last actor number), and when anything differs everything
// is built again. Pending jobs of the room's fiber are dropped after each input, as they were with a
// room per input.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "net/room/protocol/CustomEvent.h"
#include "net/room/protocol/DictionaryBodies.h"
#include "net/room/protocol/InstantiateEvent.h"
#include "net/room/protocol/NetworkRpcEvent.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/protocol/RoomMessageBodies.h"
#include "net/room/server/host/ClientManager.h"
#include "net/room/server/room/ForwardManager.h"
#include "net/room/wire/MessageWriter.h"

using namespace Corvid::Network;
using namespace Corvid::Network::Server;

namespace
{

class FuzzConnection final : public ServerConnection
{
public:
    bool SendMessageReliable(MessageBufferPtr) override { return true; }
    bool SendMessageUnreliable(MessageBufferPtr) override { return true; }
    bool Disconnect() override { return true; }
    ConnectionState GetConnectionState() const override { return ConnectionState::Connected; }
    std::optional<EndPoint> GetRemoteEndPoint(std::string_view) const override
    {
        return EndPoint{"10.0.0.2", 2};
    }
    void Deliver(std::span<const std::uint8_t> frame, SendMode mode) { ReportFrame(frame, mode); }
    void Lose() { ReportLost(ConnectionLostCause::EnetTimeout); }
    bool local = false;
};

// Delayed jobs are kept and dropped before the next input: the fuzzer drives the poll thread's paths.
class InlineFiber;
std::vector<InlineFiber*> g_fibers;

class InlineFiber final : public IRoomFiber
{
public:
    InlineFiber() { g_fibers.push_back(this); }
    ~InlineFiber() override { std::erase(g_fibers, this); }
    void Enqueue(std::function<void()> job) override { pending.push_back(std::move(job)); }
    FiberTimerPtr Schedule(std::function<void()> job, std::int64_t) override
    {
        pending.push_back(std::move(job));
        return std::make_shared<FiberTimer>();
    }
    void Dispose() override { pending.clear(); }
    std::vector<std::function<void()>> pending;
};

void Enter(FuzzConnection& c, std::uint8_t tag, const char* user, std::uint8_t joinMode = 0)
{
    EnterRoomRequest r;
    r.roomName = "battle";
    r.userId = user;
    r.joinMode = joinMode;
    r.playerTtl = 1000;
    MessageWriterPtr w = MessageWriter::Create();
    r.Write(*w);
    MessagePtr m = Message::Create(tag, *w);
    c.Deliver(m->ToBuffer()->Span(), SendMode::Reliable);
}

// What is compared of an actor and of the room.
struct ActorState
{
    std::int32_t actorNr;
    // The connection's client id (-1 without one): requests name their sender's.
    std::int32_t clientId;
    bool connected;
    bool active;
    std::vector<ValuePair> properties;
    std::size_t groups;
    std::size_t cachedCount;
    std::size_t cachedBytes;
    std::int32_t characterViewId;
    bool operator==(const ActorState&) const = default;
};

struct RoomState
{
    std::vector<ActorState> actors;
    std::vector<ValuePair> properties;
    std::size_t groups = 0;
    std::int32_t master = 0;
    std::size_t cachedEvents = 0;
    std::size_t cachedBytes = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> controllers;
    std::int32_t lastActorNumber = 0;
    bool operator==(const RoomState&) const = default;
};

RoomState StateOf(const Room& room)
{
    RoomState state;
    for (const auto& actor : room.AllActors())
        state.actors.push_back(ActorState{actor->ActorNr, actor->Client ? actor->Client->ID() : -1,
                                          actor->Client != nullptr, actor->IsActive,
                                          actor->Properties().Entries(), actor->Groups().size(),
                                          actor->cachedCount, actor->cachedBytes, actor->characterViewId});
    state.properties = room.Properties().Entries();
    state.groups = const_cast<Room&>(room).Groups().Count();
    state.master = room.MasterClientId();
    state.cachedEvents = room.EventCacheList().size();
    state.cachedBytes = room.CachedBytes();
    state.controllers.assign(room.Controllers().begin(), room.Controllers().end());
    std::sort(state.controllers.begin(), state.controllers.end());
    state.lastActorNumber = room.LastActorNumber();
    return state;
}

// The plug-in, its clients and the joined room.
class Fixture
{
public:
    Fixture()
    {
        ForwardManagerOptions options;
        options.limits.maxCachedPerActor = 16;
        options.limits.maxCachedPerRoom = 32;
        options.fiberFactory = [] { return std::make_unique<InlineFiber>(); };
        options.isLocalConnection = [](ServerClient& c)
        { return static_cast<FuzzConnection&>(c.Connection()).local; };
        plugin = std::make_unique<ForwardManager>(PluginLoadData{clients, log, nullptr}, options);
        for (int i = 0; i < 3; ++i)
        {
            auto c = std::make_shared<FuzzConnection>();
            c->local = i == 0;
            clients->HandleNewConnection(c);
            links.push_back(c);
        }
        Enter(*links[0], OperationCode::CreateRoom, "server");
        Enter(*links[1], OperationCode::JoinRoom, "a");
        Enter(*links[2], OperationCode::JoinRoom, "b");
        room = plugin->Rooms().GetRoom("battle");
        FUZZ_CHECK(room != nullptr && room->PlayerCount() == 3);
        joined = StateOf(*room);
        roomProperties = room->Properties();
        for (const auto& actor : room->AllActors())
            actorProperties.emplace_back(actor->ActorNr, actor->Properties());
        for (int i = 0; i < 3; ++i)
            ids[static_cast<size_t>(i)] =
                static_cast<std::uint16_t>(joined.actors[static_cast<size_t>(i)].clientId);
    }
    ~Fixture()
    {
        plugin.reset();
        clients->Dispose();
    }

    // The room is as joined, so an input may start from it. A player whose connection was lost comes
    // back over a new one first (as a phone rejoins, but under its old client id), which is cheaper
    // than building everything again.
    bool AsJoined()
    {
        if (plugin->Rooms().GetRoom("battle") != room || room->IsDisposed())
            return false;
        static const char* const users[] = {"server", "a", "b"};
        for (int i = 0; i < 3; ++i)
        {
            const std::shared_ptr<Actor> actor = room->GetActorByUserId(users[i]);
            if (actor == nullptr || actor->IsActive)
                continue;
            auto c = std::make_shared<FuzzConnection>();
            c->local = i == 0;
            clients->SetNextId(ids[static_cast<size_t>(i)]);
            clients->HandleNewConnection(c);
            links[static_cast<size_t>(i)] = c;
            Enter(*c, OperationCode::JoinRoom, users[i], 3); // rejoin only
        }
        clients->SetNextId(3);
        // The server's return does not make it master again; the room as joined has it as master.
        room->SetMasterClientId(joined.master);
        Restore();
        return StateOf(*room) == joined;
    }

    // What the joined players' requests change of the room, put back as joined (properties, cached
    // events, groups, view controllers): most inputs change some of it, and building everything again
    // took a quarter of the target's time. What this leaves unlike the joined room builds it again.
    void Restore()
    {
        room->Properties() = roomProperties;
        for (const auto& [actorNr, properties] : actorProperties)
            if (const std::shared_ptr<Actor> actor = room->GetActor(actorNr))
                actor->Properties() = properties;
        while (!room->EventCacheList().empty())
            room->RemoveEventCacheByActor(room->EventCacheList().front().ActorNr);
        for (const auto& actor : room->AllActors())
            actor->RemoveAllGroups();
        for (const ActorState& actor : joined.actors)
            if (const std::shared_ptr<Actor> now = room->GetActor(actor.actorNr))
                now->characterViewId = actor.characterViewId;
        std::vector<std::int32_t> views;
        for (const auto& [view, actorNr] : room->Controllers())
            views.push_back(view);
        for (const std::int32_t view : views)
            room->ForgetController(view);
    }

    std::shared_ptr<ServerLogger> log = std::make_shared<ServerLogger>();
    // Strikes last as long as the clients: a limit no input reaches keeps an input's outcome from
    // depending on the inputs before it (the limit has a test of its own).
    std::shared_ptr<ClientManager> clients =
        std::make_shared<ClientManager>(std::numeric_limits<int>::max(), log);
    std::unique_ptr<ForwardManager> plugin;
    std::vector<std::shared_ptr<FuzzConnection>> links;
    std::shared_ptr<Room> room;
    RoomState joined;
    PropertyBag roomProperties;
    std::vector<std::pair<std::int32_t, PropertyBag>> actorProperties;
    std::array<std::uint16_t, 3> ids{};
};

std::unique_ptr<Fixture> g_fixture;
constexpr int kFrameBudget = 48;

// One frame of a seed: the control byte (connection, 0x08 reliable, 0x04 two length bytes), the
// length, the frame.
template <class Body>
void Frame(std::vector<std::uint8_t>& to, std::uint8_t control, std::uint8_t tag, const Body& body)
{
    MessageWriterPtr w = MessageWriter::Create();
    body.Write(*w);
    const MessageBufferPtr frame = Message::Create(tag, *w)->ToBuffer();
    const auto bytes = frame->Span();
    FUZZ_CHECK(bytes.size() <= 0xFFFF);
    const bool wide = bytes.size() > 0xFF;
    to.push_back(static_cast<std::uint8_t>(wide ? control | 0x04 : control));
    to.push_back(static_cast<std::uint8_t>(bytes.size()));
    if (wide)
        to.push_back(static_cast<std::uint8_t>(bytes.size() >> 8));
    to.insert(to.end(), bytes.begin(), bytes.end());
}

std::vector<FuzzSupport::Seed> Seeds()
{
    std::vector<FuzzSupport::Seed> seeds;
    CustomEvent event;
    event.EventCode = 9;
    event.RaiseEventOptions.CachingOption = EventCaching::AddToRoomCache;
    event.EventContent = Value(std::string("hello"));
    SetPropertiesRequest properties;
    properties.properties.entries.push_back({Value(std::string("curScn")), Value(std::string("level_2"))});
    NetworkRpcEvent rpc;
    rpc.ViewId = 20001;
    rpc.MethodHashCode = 77;
    InstantiateEvent instantiate;
    instantiate.senderActorNr = 2;
    instantiate.viewIDs = {20001};
    instantiate.templateName = "Player";
    ChangeGroupsRequest groups;
    groups.groupsToAdd = std::vector<std::uint8_t>{1, 2};

    std::vector<std::uint8_t> traffic;
    Frame(traffic, 0x09, OperationCode::Instantiate, instantiate);
    Frame(traffic, 0x09, OperationCode::RaiseEvent, event);
    Frame(traffic, 0x0A, OperationCode::RpcEvent, rpc);
    Frame(traffic, 0x08, OperationCode::SetProperties, properties);
    Frame(traffic, 0x02, OperationCode::Ping, PingRequest{1234});
    Frame(traffic, 0x0A, OperationCode::ChangeGroups, groups);
    seeds.emplace_back("traffic", traffic);

    std::vector<std::uint8_t> leaving;
    Frame(leaving, 0x09, OperationCode::RaiseEvent, event);
    Frame(leaving, 0x09, OperationCode::LeaveRoom, LeaveRoomRequest{0, true});
    leaving.insert(leaving.end(), {0xF2, 0}); // the other phone's connection is lost
    Frame(leaving, 0x08, OperationCode::SetProperties, properties);
    seeds.emplace_back("leave_and_lose", leaving);
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::WriteSeedsIfAsked(Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    auto& links = g_fixture->links;
    // Each frame: one byte (connection, send mode and length width, or a drop-out), the length (one
    // byte, or two little-endian with 0x04: dictionary bodies are long), the frame.
    // A bounded sequence: inputs grown long in a deep run stay as fast as short ones.
    std::size_t at = 0;
    for (int frames = 0; frames < kFrameBudget && at + 2 <= size; ++frames)
    {
        const std::uint8_t control = data[at];
        std::size_t length = data[at + 1];
        at += 2;
        if ((control & 0x04) != 0 && at < size)
            length |= static_cast<std::size_t>(data[at++]) << 8;
        length = std::min(length, size - at);
        FuzzConnection& link = *links[control % 3];
        if ((control & 0xF0) == 0xF0)
        {
            link.Lose();
            continue;
        }
        link.Deliver(std::span(data + at, length),
                     (control & 0x08) ? SendMode::Reliable : SendMode::Unreliable);
        at += length;
    }
    // Put back (or build again) at the end, so that the cost and the paths of doing so are the input's own.
    for (InlineFiber* fiber : g_fibers)
        fiber->pending.clear();
    if (!g_fixture->AsJoined())
    {
        g_fixture.reset();
        g_fixture = std::make_unique<Fixture>();
    }
    return 0;
}
