#include "net/objects/facade/NetworkPeerHarness.h"

#include <gtest/gtest.h>

#include "net/objects/facade/FacadeHarnessTest.h"
#include "net/objects/facade/RPCMethodCache.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/protocol/CloseConnectionEvent.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/protocol/RoomMessageBodies.h"
#include "net/room/transport/TransportTestSupport.h"
#include "net/room/wire/Message.h"
#include "net/room/wire/MessageWriter.h"

namespace Corvid::Network::Testing
{
namespace
{

constexpr const char* ProbeTemplate = "Probe";

class HarnessTest : public HarnessRoomTest
{
protected:
    void RegisterTemplates(NetworkPeerHarness& target) override
    {
        auto probe = ThreeViewTemplate();
        ASSERT_NE(probe, nullptr);
        target.RegisterTemplate(ProbeTemplate, probe);
    }

    NetworkPeer& Join(const std::string& userId)
    {
        NetworkPeer& peer = HarnessRoomTest::Join(userId);
        // The room properties (the server participant) arrive with the join answer.
        EXPECT_TRUE(harness->PumpUntil(
            [&]
            { return peer.Run([] { return CorvidNetwork::ServerPlayerNr(); }) == server->ActorNumber(); }));
        return peer;
    }

    static RpcProbe* ProbeOf(NetworkPeer& peer, std::int32_t viewId)
    {
        CorvidNetworkView* view = peer.View(viewId);
        return view ? view->GetSceneObject()->GetComponent<RpcProbe>() : nullptr;
    }
};

TEST_F(HarnessTest, ThreeViewsOfOneClientArriveUnderTheSameIdsEverywhereAndOnALateJoiner)
{
    harness->AllowClientTemplate(ProbeTemplate);
    NetworkPeer& a = Join("1001");
    NetworkPeer& b = Join("1002");
    NetworkPeer& c = Join("1003");
    ASSERT_EQ(c.ActorNumber(), 4);
    c.Run([] { CorvidNetwork::Instantiate(ProbeTemplate, {}, {}); });
    ASSERT_TRUE(harness->PumpUntil([&] { return a.View(40003) && b.View(40003) && server->View(40003); }));
    NetworkPeer& late = Join("1004");
    ASSERT_TRUE(harness->PumpUntil([&] { return late.View(40003) != nullptr; }));
    for (NetworkPeer* peer : {server, &a, &b, &c, &late})
    {
        for (std::int32_t id : {40001, 40002, 40003})
        {
            CorvidNetworkView* view = peer->View(id);
            ASSERT_NE(view, nullptr) << id;
            EXPECT_EQ(view->InstantiationId, 40001);
            EXPECT_EQ(view->CreatorActorNr(), 4);
        }
    }
}

TEST_F(HarnessTest, AllRunsOnceLocallyWithoutEchoAndAllViaServerRunsOnTheEcho)
{
    NetworkPeer& a = Join("1001");
    server->Run([] { CorvidNetwork::InstantiateRoomObject(ProbeTemplate, {}, {}); });
    ASSERT_TRUE(harness->PumpUntil([&] { return a.View(1) != nullptr; }));
    RpcProbe* serverProbe = ProbeOf(*server, 1);
    RpcProbe* clientProbe = ProbeOf(a, 1);

    server->Run([&] { server->View(1)->RPC("Bare", RpcTarget::All); });
    EXPECT_EQ(serverProbe->calls.size(), 1u);
    ASSERT_TRUE(harness->PumpUntil([&] { return clientProbe->calls.size() == 1; }));
    harness->Settle();
    EXPECT_EQ(serverProbe->calls.size(), 1u) << "no echo";

    server->Run([&] { server->View(1)->RPC("Bare", RpcTarget::AllViaServer); });
    EXPECT_EQ(serverProbe->calls.size(), 1u) << "only on the echo";
    ASSERT_TRUE(
        harness->PumpUntil([&] { return serverProbe->calls.size() == 2 && clientProbe->calls.size() == 2; }));
}

// A client decodes every call into one kept body: each call arrives with exactly its own
// arguments whatever came before, and a body that does not read spoils nothing after it.
TEST_F(HarnessTest, SuccessiveCallsOfOtherShapesArriveWithOnlyTheirOwnArguments)
{
    NetworkPeer& a = Join("1001");
    server->Run([] { CorvidNetwork::InstantiateRoomObject(ProbeTemplate, {}, {}); });
    ASSERT_TRUE(harness->PumpUntil([&] { return a.View(1) != nullptr; }));
    RpcProbe* clientProbe = ProbeOf(a, 1);

    const std::string longText(40, 'w');
    struct Call
    {
        const char* method;
        Value arguments;
    };
    const std::vector<Call> calls = {
        {"Pair", Value(ObjectArray{{Value(7), Value(longText)}})},
        {"Whole", Value(ObjectArray{{Value(1), Value("b"), Value(CorvidVector3{1, 2, 3})}})},
        {"Hit", Value(ObjectArray{{Value(5)}})},
        {"Bare", Value()},
        {"Pair", Value(ObjectArray{{Value(8), Value("x")}})},
        {"Place", Value(ObjectArray{{Value(CorvidVector3{0, 4, 0})}})},
    };
    server->Run(
        [&]
        {
            for (const Call& call : calls)
            {
                server->View(1)->RPC(call.method, RpcTarget::Others, call.arguments);
            }
            // A call whose typed bytes are cut short passes the relay (its route is whole).
            NetworkRpcEvent cut;
            cut.ViewId = 1;
            cut.SenderActorNr = server->ActorNumber();
            cut.Target = RpcTarget::Others;
            cut.TargetActors = {0};
            cut.MethodHashCode = RPCMethodCache::GetStableHashCode("Pair");
            cut.Parameters = Value(ObjectArray{{Value(9), Value("cut")}});
            MessageWriter whole;
            ASSERT_TRUE(cut.Write(whole));
            MessageWriter shortened;
            for (const std::uint8_t b : whole.Bytes().first(whole.Length() - 3))
            {
                shortened.Write(b);
            }
            server->Client().SendMessage(*Message::Create(OperationCode::RpcEvent, shortened),
                                         SendMode::Reliable);
            server->View(1)->RPC("Pair", RpcTarget::Others, Value(ObjectArray{{Value(10), Value("after")}}));
        });
    const std::vector<std::string> expected = {"Pair 7 " + longText, "Whole 3", "Hit 5",        "Bare",
                                               "Pair 8 x",           "Place 4", "Pair 10 after"};
    ASSERT_TRUE(harness->PumpUntil([&] { return clientProbe->calls.size() >= expected.size(); }));
    harness->Settle();
    EXPECT_EQ(clientProbe->calls, expected);
    EXPECT_TRUE(log.Contains("Could not read the body of"));
}

TEST_F(HarnessTest, BufferedCallReachesALateJoinerUntilTheBufferIsCleaned)
{
    server->Run([] { CorvidNetwork::InstantiateRoomObject(ProbeTemplate, {}, {}); });
    server->Run([&] { server->View(1)->RPC("Hit", RpcTarget::AllBuffered, Value(ObjectArray{{Value(9)}})); });
    NetworkPeer& late = Join("1001");
    ASSERT_TRUE(harness->PumpUntil([&] { return ProbeOf(late, 1) && !ProbeOf(late, 1)->calls.empty(); }));
    EXPECT_EQ(ProbeOf(late, 1)->calls, (std::vector<std::string>{"Hit 9"}));

    server->Run([&] { CorvidNetwork::OpCleanRpcBuffer(server->View(1)); });
    harness->Settle();
    NetworkPeer& later = Join("1002");
    ASSERT_TRUE(harness->PumpUntil([&] { return ProbeOf(later, 1) != nullptr; }));
    harness->Settle();
    EXPECT_TRUE(ProbeOf(later, 1)->calls.empty());
}

TEST_F(HarnessTest, HostileClientCallsAreRefusedByDirection)
{
    constexpr std::int32_t kId = 10001; // the server participant's first view
    NetworkPeer& owner = Join("1001");
    NetworkPeer& hostile = Join("1002");
    server->Run([] { CorvidNetwork::Instantiate(ProbeTemplate, {}, {}); });
    ASSERT_TRUE(harness->PumpUntil([&] { return owner.View(kId) && hostile.View(kId); }));
    // The server hands the view to its owner; every peer, the server included, applies the server's copy.
    server->Run([&] { server->View(kId)->TransferOwnership(owner.ActorNumber()); });
    EXPECT_EQ(server->View(kId)->OwnerActorNr(), 1) << "nothing changes at sending";
    ASSERT_TRUE(harness->PumpUntil(
        [&]
        {
            return server->View(kId)->OwnerActorNr() == owner.ActorNumber() &&
                   hostile.View(kId)->ControllerActorNr() == owner.ActorNumber();
        }));

    // A client's Rpc...Client and TargetRpc...Target are not relayed; a Cmd from a stranger does not run.
    Server::ForwardManager* plugin = harness->RoomPlugin();
    ASSERT_NE(plugin, nullptr);
    hostile.Run(
        [&] { hostile.View(kId)->RPC("RpcHitClient", RpcTarget::Others, Value(ObjectArray{{Value(1)}})); });
    hostile.Run([&] { hostile.View(kId)->RPC("TargetRpcTellTarget", RpcTarget::Others); });
    hostile.Run([&] { hostile.View(kId)->RPC("CmdJumpCommand", RpcTarget::MasterClient); });
    ASSERT_TRUE(harness->PumpUntil(
        [&]
        {
            return plugin->RefusalCount(Server::RoomRefusal::ServerCallFromClient) == 2 &&
                   server->Authority().Count(AuthorityRefusal::CommandNotFromOwner) == 1;
        }));
    harness->Settle();
    EXPECT_TRUE(ProbeOf(*server, kId)->calls.empty());
    EXPECT_TRUE(ProbeOf(owner, kId)->calls.empty());
    EXPECT_EQ(owner.Authority().Count(AuthorityRefusal::ServerCallNotFromServer), 0u) << "never reached";

    // The owner's command and the server's broadcast run.
    owner.Run([&] { owner.View(kId)->RPC("CmdJumpCommand", RpcTarget::MasterClient); });
    server->Run(
        [&] { server->View(kId)->RPC("RpcHitClient", RpcTarget::Others, Value(ObjectArray{{Value(2)}})); });
    ASSERT_TRUE(harness->PumpUntil(
        [&] { return !ProbeOf(*server, kId)->calls.empty() && !ProbeOf(hostile, kId)->calls.empty(); }));
    EXPECT_EQ(ProbeOf(*server, kId)->calls, (std::vector<std::string>{"CmdJumpCommand"}));
    EXPECT_EQ(ProbeOf(hostile, kId)->calls, (std::vector<std::string>{"RpcHitClient 2"}));
}

// A server that relays every call by name: the receivers judge the direction themselves.
class UnfilteredRelayTest : public HarnessTest
{
protected:
    bool RelayFilterOn() const override { return false; }
};

TEST_F(UnfilteredRelayTest, ReceiversRefuseServerCallsSentByAClient)
{
    constexpr std::int32_t kId = 10001;
    NetworkPeer& other = Join("1001");
    NetworkPeer& hostile = Join("1002");
    server->Run([] { CorvidNetwork::Instantiate(ProbeTemplate, {}, {}); });
    ASSERT_TRUE(harness->PumpUntil([&] { return other.View(kId) && hostile.View(kId); }));
    hostile.Run(
        [&] { hostile.View(kId)->RPC("RpcHitClient", RpcTarget::Others, Value(ObjectArray{{Value(1)}})); });
    hostile.Run([&] { hostile.View(kId)->RPC("TargetRpcTellTarget", RpcTarget::Others); });
    ASSERT_TRUE(harness->PumpUntil(
        [&]
        {
            return other.Authority().Count(AuthorityRefusal::ServerCallNotFromServer) == 2 &&
                   server->Authority().Count(AuthorityRefusal::ServerCallNotFromServer) == 2;
        }));
    EXPECT_TRUE(ProbeOf(other, kId)->calls.empty());
    EXPECT_TRUE(ProbeOf(*server, kId)->calls.empty());
}

TEST_F(HarnessTest, HostileInstantiationsOwnershipUpdatesAndTransfersChangeNothing)
{
    NetworkPeer& a = Join("1001");
    NetworkPeer& hostile = Join("1002");
    // A template phones may not instantiate.
    hostile.Run([] { CorvidNetwork::Instantiate(ProbeTemplate, {}, {}); });
    ASSERT_TRUE(
        harness->PumpUntil([&] { return a.Authority().Count(AuthorityRefusal::TemplateNotAllowed) == 1; }));
    EXPECT_EQ(a.View(30001), nullptr);

    server->Run([] { CorvidNetwork::InstantiateRoomObject(ProbeTemplate, {}, {}); });
    ASSERT_TRUE(harness->PumpUntil([&] { return a.View(1) && hostile.View(1); }));
    // An ownership update from someone other than the master.
    const std::int32_t pairs[] = {1, hostile.ActorNumber()};
    hostile.Run([&] { CorvidNetwork::OwnershipUpdate(pairs, -1); });
    ASSERT_TRUE(harness->PumpUntil(
        [&] { return a.Authority().Count(AuthorityRefusal::OwnershipUpdateNotFromMaster) == 1; }));
    EXPECT_EQ(a.View(1)->OwnerActorNr(), 0);
    // A transfer of a view the sender does not own.
    hostile.Run([&] { CorvidNetwork::TransferOwnership(1, hostile.ActorNumber()); });
    harness->Settle();
    EXPECT_EQ(a.View(1)->OwnerActorNr(), 0);
    EXPECT_EQ(server->View(1)->OwnerActorNr(), 0);
}

TEST_F(HarnessTest, HostileKicksAndBackfillsFromANonMasterAreNotObeyed)
{
    NetworkPeer& a = Join("1001");
    NetworkPeer& hostile = Join("1002");
    Player* target = hostile.Run([&] { return CorvidNetwork::CurrentRoom()->GetPlayer(a.ActorNumber()); });
    ASSERT_NE(target, nullptr);
    // The facade does not send them.
    EXPECT_FALSE(hostile.Run([&] { return CorvidNetwork::CloseConnection(target, "go"); }));
    EXPECT_FALSE(hostile.Run([] { return CorvidNetwork::Backfill(2, 10); }));
    EXPECT_FALSE(hostile.Run([] { return CorvidNetwork::CancelBackfill(); }));
    EXPECT_EQ(hostile.Authority().Count(AuthorityRefusal::KickNotFromMaster), 1u);
    EXPECT_EQ(hostile.Authority().Count(AuthorityRefusal::BackfillNotFromMaster), 2u);

    // A kick written past the facade reaches its target, which stays.
    CloseConnectionEvent kick;
    kick.targetActorNr = a.ActorNumber();
    kick.senderActorNr = hostile.ActorNumber();
    kick.closeConnectionMsg = "go";
    ASSERT_TRUE(hostile.Client().OpCloseConnection(kick));
    ASSERT_TRUE(
        harness->PumpUntil([&] { return log.Contains("then the masterserver requests a disconnect"); }));
    harness->Settle();
    EXPECT_EQ(a.Authority().Count(AuthorityRefusal::KickNotFromMaster), 1u);
    EXPECT_TRUE(a.InRoom());
    EXPECT_NE(server->Run([&] { return CorvidNetwork::CurrentRoom()->GetPlayer(a.ActorNumber()); }), nullptr);
}

TEST_F(HarnessTest, HostileRemovalOfAnotherPlayersObjectChangesNothingForTheOthers)
{
    harness->AllowClientTemplate(ProbeTemplate);
    NetworkPeer& a = Join("1001");
    NetworkPeer& hostile = Join("1002");
    a.Run([] { CorvidNetwork::Instantiate(ProbeTemplate, {}, {}); });
    ASSERT_TRUE(harness->PumpUntil([&] { return server->View(20001) && hostile.View(20001); }));

    // The facade refuses to send it.
    hostile.Run([&] { CorvidNetwork::Destroy(hostile.View(20001)); });
    EXPECT_EQ(hostile.Authority().Count(AuthorityRefusal::RemovalNotByController), 1u);
    EXPECT_NE(hostile.View(20001), nullptr);

    // Written past the facade, the room refuses it; a later message of the same sender shows it was handled.
    DeInstantiateBody body;
    body.clientId = hostile.Client().ID();
    body.id = 20001;
    MessageWriter writer;
    body.Write(writer);
    ASSERT_TRUE(hostile.Client().SendMessage(*Message::Create(OperationCode::DeInstantiate, writer),
                                             SendMode::Reliable));
    hostile.Run([&] { hostile.View(20001)->RPC("Hit", RpcTarget::Others, Value(ObjectArray{{Value(3)}})); });
    ASSERT_TRUE(harness->PumpUntil(
        [&]
        {
            return ProbeOf(a, 20001) && !ProbeOf(a, 20001)->calls.empty() &&
                   !ProbeOf(*server, 20001)->calls.empty();
        }));
    harness->Settle();
    for (NetworkPeer* peer : {server, &a, &hostile})
    {
        for (std::int32_t id : {20001, 20002, 20003})
        {
            EXPECT_NE(peer->View(id), nullptr) << id;
        }
    }
}

class CappedHarnessTest : public HarnessTest
{
protected:
    Server::ForwardLimits Limits() const override
    {
        Server::ForwardLimits limits;
        limits.maxCachedPerActor = 2;
        return limits;
    }
};

TEST_F(CappedHarnessTest, BufferedCallsAreCappedPerActorAndDroppedWhenTheActorLeaves)
{
    server->Run([] { CorvidNetwork::InstantiateRoomObject(ProbeTemplate, {}, {}); });
    NetworkPeer& a = Join("1001");
    ASSERT_TRUE(harness->PumpUntil([&] { return a.View(1) != nullptr; }));
    for (int damage = 1; damage <= 4; ++damage)
    {
        a.Run([&] { a.View(1)->RPC("Hit", RpcTarget::OthersBuffered, Value(ObjectArray{{Value(damage)}})); });
    }
    // Past the cap the room neither keeps nor relays them.
    ASSERT_TRUE(harness->PumpUntil([&] { return ProbeOf(*server, 1)->calls.size() == 2; }));
    harness->Settle();
    EXPECT_EQ(ProbeOf(*server, 1)->calls, (std::vector<std::string>{"Hit 1", "Hit 2"}));

    NetworkPeer& late = Join("1002");
    ASSERT_TRUE(harness->PumpUntil([&] { return ProbeOf(late, 1) && ProbeOf(late, 1)->calls.size() == 2; }));
    harness->Settle();
    EXPECT_EQ(ProbeOf(late, 1)->calls, (std::vector<std::string>{"Hit 1", "Hit 2"}));

    const std::int32_t leaver = a.ActorNumber();
    a.Run([] { CorvidNetwork::LeaveRoom(false); });
    ASSERT_TRUE(harness->PumpUntil(
        [&]
        { return server->Run([&] { return CorvidNetwork::CurrentRoom()->GetPlayer(leaver); }) == nullptr; }));
    NetworkPeer& later = Join("1003");
    ASSERT_TRUE(harness->PumpUntil([&] { return ProbeOf(later, 1) != nullptr; }));
    harness->Settle();
    EXPECT_TRUE(ProbeOf(later, 1)->calls.empty());
}

} // namespace
} // namespace Corvid::Network::Testing
