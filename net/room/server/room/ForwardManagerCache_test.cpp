#include <gtest/gtest.h>

#include "net/room/server/room/RoomPluginFixture.h"

namespace Corvid::Network::Server::Testing
{
namespace
{

class CacheTest : public RoomPluginTest
{
protected:
    void SetUp() override
    {
        RoomPluginTest::SetUp();
        host = CreateRoom();
        phone = JoinPhone("p");
        ClearAll({&host, &phone});
    }

    void Instantiate(Peer& from, std::vector<std::int32_t> viewIds)
    {
        InstantiateEvent e;
        e.senderActorNr = from.actorNr;
        e.viewIDs = std::move(viewIds);
        e.templateName = "crate";
        SendBody(from, OperationCode::Instantiate, e);
    }
    void BufferedRpc(Peer& from, std::int32_t viewId, std::int32_t hash)
    {
        NetworkRpcEvent e;
        e.ViewId = viewId;
        e.SenderActorNr = from.actorNr;
        e.Target = RpcTarget::OthersBuffered;
        e.MethodHashCode = hash;
        SendBody(from, OperationCode::RpcEvent, e, SendMode::Unreliable);
    }
    void CachedEvent(Peer& from, EventCaching caching, std::uint8_t code)
    {
        CustomEvent e;
        e.senderActorNr = from.actorNr;
        e.EventCode = code;
        e.RaiseEventOptions.CachingOption = caching;
        SendBody(from, OperationCode::RaiseEvent, e);
    }

    // What a late joiner receives after its join answer: tag and, for calls, the method hash.
    std::vector<std::pair<std::uint8_t, std::int32_t>> Replay(Peer& late)
    {
        std::vector<std::pair<std::uint8_t, std::int32_t>> seen;
        EXPECT_FALSE(late.Inbox().empty());
        EXPECT_EQ(late.Inbox().front().tag, OperationCode::JoinRoom);
        for (std::size_t i = 1; i < late.Inbox().size(); ++i)
        {
            const Received& r = late.Inbox()[i];
            EXPECT_EQ(r.mode, SendMode::Reliable);
            std::int32_t detail = 0;
            MessageReader reader = r.Reader();
            if (r.tag == OperationCode::RpcEvent)
            {
                NetworkRpcEvent e;
                EXPECT_TRUE(e.Read(reader));
                detail = e.MethodHashCode;
            }
            else if (r.tag == OperationCode::Instantiate)
            {
                InstantiateEvent e;
                EXPECT_TRUE(e.Read(reader));
                detail = e.viewIDs[0];
            }
            else if (r.tag == OperationCode::RaiseEvent)
            {
                CustomEvent e;
                EXPECT_TRUE(e.Read(reader));
                detail = e.EventCode;
            }
            seen.emplace_back(r.tag, detail);
        }
        return seen;
    }

    Peer host;
    Peer phone;
};

using Seen = std::vector<std::pair<std::uint8_t, std::int32_t>>;

TEST_F(CacheTest, LateJoinerGetsTheCacheInOrderReliablyWithoutTheEntriesOfActorsWhoLeft)
{
    Instantiate(host, {1});
    Instantiate(phone, {20001, 20002});
    BufferedRpc(host, 1, 101);
    BufferedRpc(phone, 20001, 201);
    CachedEvent(phone, EventCaching::AddToRoomCache, 9);
    CachedEvent(host, EventCaching::AddToRoomCacheGlobal, 8);
    CachedEvent(host, EventCaching::AddToRoomCache, 7);

    Peer first = JoinPhone("q");
    EXPECT_EQ(Replay(first), (Seen{{22, 1}, {22, 20001}, {20, 101}, {20, 201}, {21, 9}, {21, 8}, {21, 7}}));

    // The phone and then the master leave: only the room's global event and nothing of theirs stays.
    SendBody(phone, OperationCode::LeaveRoom, LeaveRoomRequest{phone.id, false});
    SendBody(host, OperationCode::LeaveRoom, LeaveRoomRequest{host.id, false});
    Peer second = JoinPhone("r");
    EXPECT_EQ(Replay(second), (Seen{{21, 8}}));
}

TEST_F(CacheTest, CleaningTheCallsOfOneViewKeepsTheOthers)
{
    BufferedRpc(host, 1001, 1);
    BufferedRpc(host, 1002, 2);
    BufferedRpc(host, 1001, 3);
    SendBody(host, OperationCode::CleanRPCBuffer, CleanRpcBufferBody{host.id, 1001});
    EXPECT_TRUE(phone.Inbox().size() == 3u);
    Peer late = JoinPhone("q");
    EXPECT_EQ(Replay(late), (Seen{{20, 2}}));
}

TEST_F(CacheTest, RemovalOfAnInstantiatedObjectDropsItAndItsCallsButASceneRemovalKeepsIt)
{
    Instantiate(phone, {20001, 20002});
    Instantiate(phone, {20003});
    BufferedRpc(phone, 20002, 5);
    BufferedRpc(phone, 20003, 6);
    SendBody(phone, OperationCode::DeInstantiate, DeInstantiateBody{phone.id, false, 20001});
    SendBody(phone, OperationCode::DeInstantiate, DeInstantiateBody{phone.id, true, 20003});
    // Both removals are relayed to the others only.
    EXPECT_EQ(host.Tags(), (std::vector<std::uint8_t>{22, 22, 20, 20, 23, 23}));
    EXPECT_EQ(phone.Tags(), (std::vector<std::uint8_t>{22, 22}));

    Peer late = JoinPhone("q");
    EXPECT_EQ(Replay(late), (Seen{{22, 20003}}));
}

TEST_F(CacheTest, RejoiningActorGetsTheCacheWithoutItsOwnEntries)
{
    Build({});
    host = CreateRoom(5000);
    phone = JoinPhone("p");
    Instantiate(host, {10001});
    Instantiate(phone, {20001});
    phone.connection->Lose(ConnectionLostCause::EnetTimeout);
    Peer back = Connect();
    SendBody(back, OperationCode::JoinRoom, Entry("p", 3));
    EXPECT_EQ(Replay(back), (Seen{{22, 10001}}));
}

} // namespace
} // namespace Corvid::Network::Server::Testing
