#include "net/objects/facade/RpcAuthority.h"

#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "net/objects/facade/FacadeHarnessTest.h"
#include "net/objects/facade/NetworkPeerHarness.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/protocol/OperationCode.h"

namespace Corvid::Network::Testing
{
namespace
{

constexpr const char* ProbeTemplate = "DirectionProbe";
constexpr std::int32_t kId = 10001; // the server participant's first view

// Names outside the patterns, with declared directions, beside a plain one.
class DirectionProbe : public NetworkViewBehaviour
{
public:
    std::vector<std::string> calls;
    void AttackedByCatch_All(std::int32_t victim)
    {
        calls.push_back("AttackedByCatch_All " + std::to_string(victim));
    }
    void TargetRpcSetPosition(CorvidVector3 at)
    {
        calls.push_back("TargetRpcSetPosition " + std::to_string(static_cast<int>(at.x)));
    }
    void RequestQuitEliminateDataServer() { calls.push_back("RequestQuitEliminateDataServer"); }
    void Hit(std::int32_t damage) { calls.push_back("Hit " + std::to_string(damage)); }

    CORVID_RPC_CLASS(DirectionProbe, NetworkViewBehaviour, CORVID_RPC_SERVER_ONLY(AttackedByCatch_All),
                     CORVID_RPC_SERVER_ONLY(TargetRpcSetPosition),
                     CORVID_RPC_COMMAND(RequestQuitEliminateDataServer), CORVID_RPC(Hit))
};

// Hostile phones against declared directions and unregistered names, over the real room stack.
class DeclaredDirectionTest : public HarnessRoomTest
{
protected:
    void RegisterTemplates(NetworkPeerHarness& target) override
    {
        Engine::ComponentRegistry::Register<DirectionProbe>("DirectionProbe");
        const nlohmann::json document = {
            {"root",
             {{"id", 1},
              {"name", ProbeTemplate},
              {"components",
               {{{"type", "CorvidNetworkView"}, {"id", 2}}, {{"type", "DirectionProbe"}, {"id", 3}}}}}}};
        Engine::LoadErrors errors(ProbeTemplate);
        auto probe = Engine::ObjectTemplate::Parse(document, ProbeTemplate, errors);
        ASSERT_NE(probe, nullptr);
        target.RegisterTemplate(ProbeTemplate, probe);
    }

    NetworkPeer& Join(const std::string& userId)
    {
        NetworkPeer& peer = HarnessRoomTest::Join(userId);
        EXPECT_TRUE(harness->PumpUntil(
            [&]
            { return peer.Run([] { return CorvidNetwork::ServerPlayerNr(); }) == server->ActorNumber(); }));
        return peer;
    }

    // The server's probe, held by every peer in `peers`.
    void SpawnProbe(std::initializer_list<NetworkPeer*> peers)
    {
        server->Run([] { CorvidNetwork::Instantiate(ProbeTemplate, {}, {}); });
        ASSERT_TRUE(harness->PumpUntil(
            [&]
            {
                for (NetworkPeer* peer : peers)
                {
                    if (!peer->View(kId))
                    {
                        return false;
                    }
                }
                return true;
            }));
    }

    static DirectionProbe* ProbeOf(NetworkPeer& peer)
    {
        CorvidNetworkView* view = peer.View(kId);
        return view ? view->GetSceneObject()->GetComponent<DirectionProbe>() : nullptr;
    }

    // The declared server-only calls of the probe, sent by `peer` to the others.
    static void SendServerCalls(NetworkPeer& peer, int value)
    {
        peer.Run(
            [&]
            {
                CorvidNetworkView* view = peer.View(kId);
                view->RPC("AttackedByCatch_All", RpcTarget::Others, Value(ObjectArray{{Value(value)}}));
                view->RPC("TargetRpcSetPosition", RpcTarget::Others,
                          Value(ObjectArray{{Value(CorvidVector3{static_cast<float>(value), 0, 0})}}));
            });
    }

    Server::ForwardManager& Plugin()
    {
        Server::ForwardManager* plugin = harness->RoomPlugin();
        EXPECT_NE(plugin, nullptr);
        return *plugin;
    }
};

TEST_F(DeclaredDirectionTest, DeclaredServerCallsFromAPhoneReachNoOtherPeerAndTheServersOwnArrive)
{
    NetworkPeer& other = Join("1001");
    NetworkPeer& hostile = Join("1002");
    SpawnProbe({&other, &hostile});

    SendServerCalls(hostile, 1);
    ASSERT_TRUE(harness->PumpUntil(
        [&] { return Plugin().RefusalCount(Server::RoomRefusal::ServerCallFromClient) == 2; }));
    harness->Settle();
    EXPECT_TRUE(ProbeOf(*server)->calls.empty());
    EXPECT_TRUE(ProbeOf(other)->calls.empty());
    EXPECT_EQ(other.Authority().Count(AuthorityRefusal::ServerCallNotFromServer), 0u) << "never reached";

    SendServerCalls(*server, 2);
    const std::vector<std::string> expected{"AttackedByCatch_All 2", "TargetRpcSetPosition 2"};
    ASSERT_TRUE(harness->PumpUntil(
        [&] { return ProbeOf(other)->calls.size() == 2 && ProbeOf(hostile)->calls.size() == 2; }));
    EXPECT_EQ(ProbeOf(other)->calls, expected);
    EXPECT_EQ(ProbeOf(hostile)->calls, expected);
    EXPECT_EQ(Plugin().RefusalCount(Server::RoomRefusal::ServerCallFromClient), 2u);
}

// A server that relays every call: the receivers judge the declared direction themselves.
class UnfilteredDeclaredDirectionTest : public DeclaredDirectionTest
{
protected:
    bool RelayFilterOn() const override { return false; }
};

TEST_F(UnfilteredDeclaredDirectionTest, ReceiversRunDeclaredServerCallsOnlyFromTheServer)
{
    NetworkPeer& other = Join("1001");
    NetworkPeer& hostile = Join("1002");
    SpawnProbe({&other, &hostile});

    SendServerCalls(hostile, 1);
    ASSERT_TRUE(harness->PumpUntil(
        [&]
        {
            return other.Authority().Count(AuthorityRefusal::ServerCallNotFromServer) == 2 &&
                   server->Authority().Count(AuthorityRefusal::ServerCallNotFromServer) == 2;
        }));
    EXPECT_TRUE(ProbeOf(other)->calls.empty());
    EXPECT_TRUE(ProbeOf(*server)->calls.empty());
    EXPECT_TRUE(
        log.Contains(Engine::LogKind::Warning, "Refused (server_call_not_from_server): AttackedByCatch_All"));
    EXPECT_FALSE(log.Contains("not found on object")) << "a refusal is not a missing method";

    SendServerCalls(*server, 2);
    ASSERT_TRUE(harness->PumpUntil([&] { return ProbeOf(other)->calls.size() == 2; }));
    EXPECT_EQ(ProbeOf(other)->calls,
              (std::vector<std::string>{"AttackedByCatch_All 2", "TargetRpcSetPosition 2"}));
    EXPECT_EQ(other.Authority().Count(AuthorityRefusal::ServerCallNotFromServer), 2u);
}

TEST_F(DeclaredDirectionTest, UnregisteredNamesFromAPhoneReachNoOtherPhoneAndAreCounted)
{
    NetworkPeer& other = Join("1001");
    NetworkPeer& hostile = Join("1002");
    SpawnProbe({&other, &hostile});

    hostile.Run([&] { hostile.View(kId)->RPC("RpcNeverDeclaredClient", RpcTarget::Others); });
    hostile.Run(
        [&] { hostile.View(kId)->RPC("NeverDeclared", RpcTarget::Others, Value(ObjectArray{{Value(4)}})); });
    // A registered call after them: once it arrived, they would have.
    hostile.Run([&] { hostile.View(kId)->RPC("Hit", RpcTarget::Others, Value(ObjectArray{{Value(3)}})); });
    ASSERT_TRUE(harness->PumpUntil(
        [&] { return !ProbeOf(other)->calls.empty() && !ProbeOf(*server)->calls.empty(); }));
    harness->Settle();
    EXPECT_EQ(Plugin().RefusalCount(Server::RoomRefusal::UnregisteredCall), 2u);
    EXPECT_EQ(harness->Tapped(static_cast<std::uint8_t>(OperationCode::RpcEvent)).size(), 3u)
        << "the server received all three";
    EXPECT_EQ(ProbeOf(other)->calls, (std::vector<std::string>{"Hit 3"}));
    EXPECT_EQ(ProbeOf(*server)->calls, (std::vector<std::string>{"Hit 3"}));
    EXPECT_FALSE(log.Contains("not found on object")) << "no receiver saw them";

    // The server's own calls are relayed whatever they name; a receiver reports what it lacks.
    server->Run([&] { server->View(kId)->RPC("NeverDeclared", RpcTarget::Others); });
    EXPECT_TRUE(
        harness->PumpUntil([&] { return log.Contains("not found on object with CorvidView 10001"); }));
    EXPECT_EQ(Plugin().RefusalCount(Server::RoomRefusal::UnregisteredCall), 2u);
}

TEST_F(DeclaredDirectionTest, ADeclaredClientRequestRunsOnTheServerOnlyForTheViewsOwner)
{
    NetworkPeer& owner = Join("1001");
    NetworkPeer& hostile = Join("1002");
    SpawnProbe({&owner, &hostile});
    server->Run([&] { server->View(kId)->TransferOwnership(owner.ActorNumber()); });
    ASSERT_TRUE(harness->PumpUntil(
        [&]
        {
            return server->View(kId)->OwnerActorNr() == owner.ActorNumber() &&
                   hostile.View(kId)->OwnerActorNr() == owner.ActorNumber();
        }));

    hostile.Run([&] { hostile.View(kId)->RPC("RequestQuitEliminateDataServer", RpcTarget::MasterClient); });
    ASSERT_TRUE(harness->PumpUntil(
        [&] { return server->Authority().Count(AuthorityRefusal::CommandNotFromOwner) == 1; }));
    EXPECT_TRUE(ProbeOf(*server)->calls.empty());

    owner.Run([&] { owner.View(kId)->RPC("RequestQuitEliminateDataServer", RpcTarget::MasterClient); });
    ASSERT_TRUE(harness->PumpUntil([&] { return !ProbeOf(*server)->calls.empty(); }));
    EXPECT_EQ(ProbeOf(*server)->calls, (std::vector<std::string>{"RequestQuitEliminateDataServer"}));
    EXPECT_EQ(server->Authority().Count(AuthorityRefusal::CommandNotFromOwner), 1u);

    // The server may command an object a phone owns; its call comes back to it through the room.
    server->Run([&] { server->View(kId)->RPC("RequestQuitEliminateDataServer", CorvidNetwork::LocalPlayer()); });
    ASSERT_TRUE(harness->PumpUntil([&] { return ProbeOf(*server)->calls.size() == 2; }));
    EXPECT_EQ(server->Authority().Count(AuthorityRefusal::CommandNotFromOwner), 1u);
}

} // namespace
} // namespace Corvid::Network::Testing
