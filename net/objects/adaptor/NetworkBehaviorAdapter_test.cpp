#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/loop/EngineTest.h"
#include "engine/services/MainThreadQueue.h"
#include "net/objects/facade/NetworkPeerHarness.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/transport/TransportTestSupport.h"

namespace Corvid::Network::Testing
{
namespace
{

class AdapterProbe : public NetworkBehaviorAdapter
{
public:
    std::vector<std::string> calls;
    void RpcPingClient() { calls.push_back("RpcPingClient"); }
    void CmdPingCommand() { calls.push_back("CmdPingCommand"); }
    void TargetRpcPingTarget() { calls.push_back("TargetRpcPingTarget"); }

    CORVID_RPC_CLASS(AdapterProbe, NetworkBehaviorAdapter, CORVID_RPC(RpcPingClient),
                     CORVID_RPC(CmdPingCommand), CORVID_RPC(TargetRpcPingTarget))
};

constexpr const char* ProbeTemplate = "AdapterProbe";
constexpr std::uint8_t RpcTag = 20;

std::shared_ptr<const Engine::ObjectTemplate> ProbeObject()
{
    const nlohmann::json document = {
        {"root",
         {{"id", 1},
          {"name", "AdapterProbe"},
          {"components",
           {{{"type", "CorvidNetworkView"}, {"id", 2}}, {{"type", "AdapterProbe"}, {"id", 3}}}}}}};
    Engine::LoadErrors errors("AdapterProbe");
    return Engine::ObjectTemplate::Parse(document, "AdapterProbe", errors);
}

class AdapterRpcTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        CorvidNetwork::ResetProcessState();
        Engine::ComponentRegistry::Register<CorvidNetworkView>(CorvidNetworkView::TypeName);
        Engine::ComponentRegistry::Register<AdapterProbe>(ProbeTemplate);
        harness = std::make_unique<NetworkPeerHarness>(FreeUdpPort());
        harness->RegisterTemplate(ProbeTemplate, ProbeObject());
        harness->AllowClientTemplate(ProbeTemplate);
        server = &harness->StartServer();
        ASSERT_TRUE(harness->PumpUntil([&] { return server->InRoom(); }));
        if (!MarksServerPlayer())
        {
            return;
        }
        ASSERT_TRUE(harness->MarkServerPlayer());
        client = &harness->AddClient("1001");
        ASSERT_TRUE(harness->PumpUntil(
            [&]
            {
                return client->InRoom() &&
                       client->Run([] { return NetworkBehaviorAdapter::ServerPlayer() != nullptr; });
            }));
    }
    void TearDown() override
    {
        NetworkBehaviorAdapter::RuntimeType = Wobbly::RuntimeType::server;
        NetworkBehaviorAdapter::ClearServerPlayer();
        harness.reset();
        Engine::MainThreadQueue::Main().Clear();
        CorvidNetwork::ResetProcessState();
        EngineTest::TearDown();
    }

    static AdapterProbe* ProbeOf(NetworkPeer& peer, std::int32_t viewId)
    {
        CorvidNetworkView* view = peer.View(viewId);
        return view ? view->GetSceneObject()->GetComponent<AdapterProbe>() : nullptr;
    }
    // The probe of a room object (view 1) on both peers.
    void RoomProbes()
    {
        server->Run([] { CorvidNetwork::InstantiateRoomObject(ProbeTemplate, {}, {}); });
        ASSERT_TRUE(harness->PumpUntil([&] { return ProbeOf(*client, 1) != nullptr; }));
        onServer = ProbeOf(*server, 1);
        onClient = ProbeOf(*client, 1);
    }
    // Remote calls the game server has received from any peer.
    std::size_t RpcsSent() { return harness->Tapped(RpcTag).size(); }
    virtual bool MarksServerPlayer() const { return true; }
    static void As(Wobbly::RuntimeType role) { NetworkBehaviorAdapter::RuntimeType = role; }

    std::unique_ptr<NetworkPeerHarness> harness;
    NetworkPeer* server = nullptr;
    NetworkPeer* client = nullptr;
    AdapterProbe* onServer = nullptr;
    AdapterProbe* onClient = nullptr;
};

TEST(NetworkBehaviorAdapterRoles, RoleTestsReadTheProcessRole)
{
    Engine::Runtime::Reset();
    Engine::SceneObject* object = Engine::SceneObject::Create("Probe");
    auto* probe = object->AddComponent<AdapterProbe>();
    struct Row
    {
        Wobbly::RuntimeType role;
        bool server, serverOnly, client, clientOnly;
    };
    for (const Row& row : {Row{Wobbly::RuntimeType::server, true, true, false, false},
                           Row{Wobbly::RuntimeType::client, false, false, true, true},
                           Row{Wobbly::RuntimeType::host, true, false, true, false}})
    {
        NetworkBehaviorAdapter::RuntimeType = row.role;
        EXPECT_EQ(probe->isServer(), row.server);
        EXPECT_EQ(probe->isServerOnly(), row.serverOnly);
        EXPECT_EQ(probe->isClient(), row.client);
        EXPECT_EQ(probe->isClientOnly(), row.clientOnly);
    }
    EXPECT_FALSE(probe->hasAuthority()) << "no view on the object";
    EXPECT_FALSE(probe->isLocalPlayer());
    NetworkBehaviorAdapter::RuntimeType = Wobbly::RuntimeType::server;
    Engine::Runtime::Reset();
}

TEST_F(AdapterRpcTest, ClientRpcOnADedicatedServerReachesClientsButDoesNotRunOnTheServer)
{
    RoomProbes();
    As(Wobbly::RuntimeType::server);
    server->Run([&] { onServer->ClientRpc("RpcPingClient"); });
    ASSERT_TRUE(harness->PumpUntil([&] { return onClient->calls.size() == 1; }));
    harness->Settle();
    EXPECT_TRUE(onServer->calls.empty());
    EXPECT_EQ(onClient->calls, (std::vector<std::string>{"RpcPingClient"}));
}

TEST_F(AdapterRpcTest, ClientRpcOnAHostRunsOnTheHostToo)
{
    RoomProbes();
    As(Wobbly::RuntimeType::host);
    server->Run([&] { onServer->ClientRpc("RpcPingClient"); });
    EXPECT_EQ(onServer->calls, (std::vector<std::string>{"RpcPingClient"}));
    ASSERT_TRUE(harness->PumpUntil([&] { return onClient->calls.size() == 1; }));
}

TEST_F(AdapterRpcTest, AClientSendsNoServerCallsAndCommandsOnlyFromItsOwnView)
{
    RoomProbes();
    As(Wobbly::RuntimeType::client);
    const std::size_t before = RpcsSent();
    client->Run(
        [&]
        {
            onClient->ClientRpc("RpcPingClient");
            onClient->TargetRpc("TargetRpcPingTarget", CorvidNetwork::LocalPlayer());
            onClient->CommandRpc("CmdPingCommand"); // a room object: not controlled by the client
        });
    harness->Settle();
    EXPECT_EQ(RpcsSent(), before);
    EXPECT_TRUE(onServer->calls.empty());
    EXPECT_TRUE(onClient->calls.empty());

    client->Run([] { CorvidNetwork::Instantiate(ProbeTemplate, {}, {}); });
    ASSERT_TRUE(harness->PumpUntil([&] { return ProbeOf(*server, 20001) != nullptr; }));
    AdapterProbe* own = ProbeOf(*client, 20001);
    ASSERT_NE(own, nullptr);
    client->Run([&] { own->CommandRpc("CmdPingCommand"); });
    ASSERT_TRUE(harness->PumpUntil([&] { return ProbeOf(*server, 20001)->calls.size() == 1; }));
    EXPECT_EQ(ProbeOf(*server, 20001)->calls, (std::vector<std::string>{"CmdPingCommand"}));
}

TEST_F(AdapterRpcTest, AServerCommandGoesToTheServerItselfAndTargetRpcToOneParticipant)
{
    RoomProbes();
    As(Wobbly::RuntimeType::server);
    server->Run([&] { onServer->CommandRpc("CmdPingCommand"); });
    ASSERT_TRUE(harness->PumpUntil([&] { return onServer->calls.size() == 1; }));
    EXPECT_EQ(onServer->calls, (std::vector<std::string>{"CmdPingCommand"}));

    Player* phone =
        server->Run([&] { return CorvidNetwork::CurrentRoom()->GetPlayer(client->ActorNumber()); });
    ASSERT_NE(phone, nullptr);
    server->Run([&] { onServer->TargetRpc("TargetRpcPingTarget", phone); });
    ASSERT_TRUE(harness->PumpUntil([&] { return onClient->calls.size() == 1; }));
    EXPECT_EQ(onClient->calls, (std::vector<std::string>{"TargetRpcPingTarget"}));
    harness->Settle();
    EXPECT_EQ(onServer->calls.size(), 1u);
}

TEST_F(AdapterRpcTest, OutsideARoomNothingIsSent)
{
    RoomProbes();
    As(Wobbly::RuntimeType::server);
    const std::size_t before = RpcsSent();
    NetworkPeer offline;
    offline.Run(
        [&]
        {
            onServer->ClientRpc("RpcPingClient");
            onServer->CommandRpc("CmdPingCommand");
        });
    harness->Settle();
    EXPECT_EQ(RpcsSent(), before);
    EXPECT_TRUE(onClient->calls.empty());
}

class AdapterServerPlayerTest : public AdapterRpcTest
{
protected:
    bool MarksServerPlayer() const override { return false; }
};

TEST_F(AdapterServerPlayerTest, ServerPlayerIsNullUntilTheRoomNamesItThenCached)
{
    NetworkPeer& phone = harness->AddClient("1002");
    ASSERT_TRUE(harness->PumpUntil([&] { return phone.InRoom(); }));
    harness->Settle();
    EXPECT_EQ(phone.Run([] { return NetworkBehaviorAdapter::ServerPlayer(); }), nullptr);
    ASSERT_TRUE(harness->MarkServerPlayer());
    ASSERT_TRUE(
        harness->PumpUntil([&] { return phone.Run([] { return NetworkBehaviorAdapter::ServerPlayer(); }); }));
    EXPECT_EQ(phone.Run([] { return NetworkBehaviorAdapter::ServerPlayer()->ActorNumber(); }),
              server->ActorNumber());
}

} // namespace
} // namespace Corvid::Network::Testing
