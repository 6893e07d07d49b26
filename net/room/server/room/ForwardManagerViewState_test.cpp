// The room relays a view's state only from the actor that controls it, never a phone's state for a
// view the server simulates, and one live character per phone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "net/room/protocol/CustomEvent.h"
#include "net/room/protocol/InstantiateEvent.h"
#include "net/room/protocol/OwnershipEvent.h"
#include "net/room/server/room/RoomPluginFixture.h"
#include "net/room/server/room/ViewStateBoard.h"

namespace Corvid::Network::Server::Testing
{
namespace
{

constexpr std::uint8_t StateFrame = 215;
constexpr std::uint8_t ServerClient = 214;

// Bits written least significant first, as the tick engine packs them.
class Bits
{
public:
    void Put(std::uint64_t value, int bits)
    {
        for (int i = 0; i < bits; ++i, ++_position)
        {
            if (_position / 8 >= bytes.size())
                bytes.push_back(0);
            if ((value >> i) & 1u)
                bytes[_position / 8] |= static_cast<std::uint8_t>(1u << (_position % 8));
        }
    }
    // The first record's id as it is, each next one's as the zigzag of the difference to the one before.
    void ViewId(std::int32_t id)
    {
        const auto difference = static_cast<std::int32_t>(static_cast<std::uint32_t>(id) - _previous);
        const std::uint32_t code =
            _previous == 0 || id == 0
                ? static_cast<std::uint32_t>(id)
                : (static_cast<std::uint32_t>(difference) << 1) ^ static_cast<std::uint32_t>(difference >> 31);
        _previous = static_cast<std::uint32_t>(id);
        int count = 0;
        for (auto v = code; v != 0; v >>= 8)
            ++count;
        Put(static_cast<std::uint64_t>(count), 3);
        Put(code, count * 8);
    }
    // A record with a payload of `payloadBits` ones (long size form); `sizeSlack` lies about its size.
    void Record(std::int32_t id, int payloadBits = 12, int sizeSlack = 0)
    {
        ViewId(id);
        Put(1, 1);
        Put(1, 1);
        Put(static_cast<std::uint64_t>(payloadBits + sizeSlack), 16);
        for (int i = 0; i < payloadBits; ++i)
            Put(1, 1);
    }

    std::vector<std::uint8_t> bytes;

private:
    std::size_t _position = 0;
    std::uint32_t _previous = 0;
};

std::vector<std::uint8_t> Frame(std::uint8_t code, const std::vector<std::int32_t>& views, int sizeSlack = 0)
{
    Bits b;
    b.Put(17, 5);
    if (code == ServerClient)
        b.Put(2, 4);
    for (const std::int32_t v : views)
        b.Record(v, 12, v == views.back() ? sizeSlack : 0);
    b.ViewId(0);
    return b.bytes;
}

// The battle server (actor 1, master), a hostile phone (2) and an honest one (3). The hostile phone's
// character is view 20001, the honest one's 30001; the server's own views are 1001 (scene) and
// 10005.
class ViewStateTest : public RoomPluginTest
{
public:
    void SetUp() override
    {
        viewStates = &board;
        board.AllowCharacterTemplate("Player4");
        Build({});
        server = CreateRoom();
        hostile = JoinPhone("mallory");
        honest = JoinPhone("honest");
        ClearAll({&server, &hostile, &honest});
    }

    void RaiseState(Peer& from, std::uint8_t code, const std::vector<std::uint8_t>& content,
                    std::vector<std::int32_t> targets = {})
    {
        CustomEvent e;
        e.senderActorNr = from.actorNr;
        e.EventCode = code;
        e.RaiseEventOptions.TargetActors = std::move(targets);
        e.EventContent = Value(content);
        SendBody(from, OperationCode::RaiseEvent, e);
    }

    void ViewUpdate(Peer& from, std::int32_t viewId)
    {
        MessageWriterPtr w = MessageWriter::Create();
        SendSerializeHeader{from.id, 0, 0, 0}.Write(*w);
        w->Write(viewId);
        w->Write(1.5f);
        Send(from, OperationCode::SendSerialize, *w);
    }

    void Instantiate(Peer& from, std::int32_t viewId, const std::string& templateName = "Player4")
    {
        InstantiateEvent e;
        e.senderActorNr = from.actorNr;
        e.viewIDs = {viewId};
        e.templateName = templateName;
        SendBody(from, OperationCode::Instantiate, e);
    }

    void Transfer(Peer& from, std::int32_t viewId, std::int32_t to)
    {
        OwnershipEvent e;
        e.targetActorNr = to;
        e.senderActorNr = from.actorNr;
        e.operationType = OwnershipOperationType::TRANSFER;
        e.viewsToOperate = {viewId};
        SendBody(from, OperationCode::OwnershipEvent, e);
    }

    void Clear() { ClearAll({&server, &hostile, &honest}); }

    static std::size_t CountOf(Peer& peer, std::uint8_t tag)
    {
        std::size_t n = 0;
        for (const auto& r : peer.Inbox())
            n += r.tag == tag;
        return n;
    }

    std::uint64_t Refused()
    {
        return plugin->RefusalCount(RoomRefusal::ForeignViewState) +
               plugin->RefusalCount(RoomRefusal::ServerDrivenViewState);
    }

    ViewStateBoard board;
    Peer server;
    Peer hostile;
    Peer honest;
};

struct StateCase
{
    const char* name;
    std::function<void(ViewStateTest&)> send;
    // Who receives it; empty: refused with `refusal`.
    bool toServer;
    bool toHonest;
    RoomRefusal refusal;
};

class StateRelayTest : public ViewStateTest, public ::testing::WithParamInterface<StateCase>
{
};

TEST_P(StateRelayTest, ReachesOthersOnlyFromTheViewsController)
{
    const StateCase& c = GetParam();
    c.send(*this);
    const bool relayed = c.toServer || c.toHonest;
    EXPECT_EQ(!server.Inbox().empty(), c.toServer);
    EXPECT_EQ(!honest.Inbox().empty(), c.toHonest);
    EXPECT_EQ(Refused(), relayed ? 0u : 1u);
    if (!relayed)
    {
        EXPECT_EQ(plugin->RefusalCount(c.refusal), 1u);
        EXPECT_EQ(logWriter->Count(std::string("Refused ") + std::string(RoomRefusalName(c.refusal))), 1);
    }
    EXPECT_EQ(plugin->HandlerErrorCount(), 0u);
    EXPECT_EQ(hostile.connection->GetConnectionState(), ConnectionState::Connected);
}

using T = ViewStateTest;
const RoomRefusal Foreign = RoomRefusal::ForeignViewState;
const RoomRefusal ServerDriven = RoomRefusal::ServerDrivenViewState;

INSTANTIATE_TEST_SUITE_P(
    Cases, StateRelayTest,
    ::testing::Values(
        StateCase{"OwnViewState",
                  [](T& t) { t.RaiseState(t.hostile, StateFrame, Frame(StateFrame, {20001})); }, true, true,
                  Foreign},
        StateCase{"OtherPhonesViewState",
                  [](T& t) { t.RaiseState(t.hostile, StateFrame, Frame(StateFrame, {30001})); }, false, false,
                  Foreign},
        StateCase{"ServersSceneViewState",
                  [](T& t) { t.RaiseState(t.hostile, StateFrame, Frame(StateFrame, {1001})); }, false, false,
                  Foreign},
        StateCase{"ForeignRecordBehindAnOwnOne",
                  [](T& t) {
                      t.RaiseState(t.hostile, StateFrame, Frame(StateFrame, {20001, 10005}));
                  },
                  false, false, Foreign},
        StateCase{"OwnServerDrivenCharactersState",
                  [](T& t)
                  {
                      t.board.SetServerDriven(20001, true);
                      t.RaiseState(t.hostile, StateFrame, Frame(StateFrame, {20001}));
                  },
                  false, false, ServerDriven},
        StateCase{"RecordPastItsEnd",
                  [](T& t) { t.RaiseState(t.hostile, StateFrame, Frame(StateFrame, {20001}, 900)); }, false,
                  false, Foreign},
        StateCase{"InputsOfOwnServerDrivenCharacterToTheServer",
                  [](T& t)
                  {
                      t.board.SetServerDriven(20001, true);
                      t.RaiseState(t.hostile, ServerClient, Frame(ServerClient, {20001}), {1});
                  },
                  true, false, Foreign},
        StateCase{"InputsForAnotherPhonesCharacter",
                  [](T& t) { t.RaiseState(t.hostile, ServerClient, Frame(ServerClient, {30001}), {1}); },
                  false, false, Foreign},
        StateCase{"ServerClientRecordsToAnotherPhone",
                  [](T& t) { t.RaiseState(t.hostile, ServerClient, Frame(ServerClient, {20001}), {3}); },
                  false, false, Foreign},
        StateCase{"ServerClientRecordsToEveryone",
                  [](T& t) { t.RaiseState(t.hostile, ServerClient, Frame(ServerClient, {20001})); }, false,
                  false, Foreign},
        StateCase{"ViewUpdateOfOwnView", [](T& t) { t.ViewUpdate(t.hostile, 20002); }, true, true, Foreign},
        StateCase{"ViewUpdateOfAnotherPhonesView", [](T& t) { t.ViewUpdate(t.hostile, 30001); }, false, false,
                  Foreign},
        StateCase{"ViewUpdateOfOwnServerDrivenCharacter",
                  [](T& t)
                  {
                      t.board.SetServerDriven(20001, true);
                      t.ViewUpdate(t.hostile, 20001);
                  },
                  false, false, ServerDriven},
        StateCase{"StateOfAViewTheServerHandedOver",
                  [](T& t)
                  {
                      t.Transfer(t.server, 10005, 2);
                      t.Clear();
                      t.RaiseState(t.hostile, StateFrame, Frame(StateFrame, {10005}));
                  },
                  true, true, Foreign},
        StateCase{"StateOfAViewAPhoneHandedToItselfInAnothersName",
                  [](T& t)
                  {
                      t.Transfer(t.hostile, 30001, 2);
                      t.Clear();
                      t.RaiseState(t.hostile, StateFrame, Frame(StateFrame, {30001}));
                  },
                  false, false, Foreign},
        StateCase{"TheServersStateOfAnyView",
                  [](T& t)
                  {
                      t.board.SetServerDriven(20001, true);
                      t.RaiseState(t.server, StateFrame, Frame(StateFrame, {20001, 30001, 1001}));
                  },
                  false, true, Foreign}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

TEST_F(ViewStateTest, AFloodOfForgedStateIsCountedAndLoggedWithBackOff)
{
    for (int i = 0; i < 500; ++i)
        RaiseState(hostile, StateFrame, Frame(StateFrame, {30001}));
    EXPECT_TRUE(honest.Inbox().empty());
    EXPECT_EQ(plugin->RefusalCount(RoomRefusal::ForeignViewState), 500u);
    EXPECT_EQ(logWriter->Count("Refused foreign_view_state"), 10);
}

TEST_F(ViewStateTest, APhonesSecondCharacterIsNeitherCachedNorRelayed)
{
    Instantiate(hostile, 20001);
    EXPECT_EQ(CountOf(honest, OperationCode::Instantiate), 1u);
    const std::size_t cached = TheRoom()->EventCacheList().size();
    ClearAll({&server, &hostile, &honest});

    Instantiate(hostile, 20002);
    EXPECT_TRUE(honest.Inbox().empty());
    EXPECT_TRUE(server.Inbox().empty());
    EXPECT_EQ(TheRoom()->EventCacheList().size(), cached);
    EXPECT_EQ(plugin->RefusalCount(RoomRefusal::SecondCharacter), 1u);
    EXPECT_EQ(logWriter->Count("Refused second_character"), 1);

    // Other templates are the receivers' to refuse; the honest phone's first character is its own.
    Instantiate(hostile, 20003, "Bomb");
    Instantiate(honest, 30001);
    EXPECT_EQ(CountOf(server, OperationCode::Instantiate), 2u);
    EXPECT_EQ(plugin->RefusalCount(RoomRefusal::SecondCharacter), 1u);
}

TEST_F(ViewStateTest, ANewCharacterOnceTheLastOneIsGone)
{
    // Removed through the room.
    Instantiate(hostile, 20001);
    DeInstantiateBody removal{hostile.id, false, 20001};
    SendBody(hostile, OperationCode::DeInstantiate, removal);
    Instantiate(hostile, 20002);
    // Let go of by the server: the level it played in unloaded.
    board.Retire(20002);
    Instantiate(hostile, 20003);
    // Still live.
    Instantiate(hostile, 20004);
    EXPECT_EQ(CountOf(honest, OperationCode::Instantiate), 3u);
    EXPECT_EQ(plugin->RefusalCount(RoomRefusal::SecondCharacter), 1u);
}

TEST_F(ViewStateTest, WithoutTheGamesBoardStateIsRelayedAsBefore)
{
    viewStates = nullptr;
    Build({});
    server = CreateRoom();
    hostile = JoinPhone("mallory");
    honest = JoinPhone("honest");
    ClearAll({&server, &hostile, &honest});
    RaiseState(hostile, StateFrame, Frame(StateFrame, {30001}));
    EXPECT_FALSE(honest.Inbox().empty());
}

} // namespace
} // namespace Corvid::Network::Server::Testing
