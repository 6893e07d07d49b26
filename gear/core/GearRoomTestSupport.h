#pragma once
// Test support: level gear between a server peer (dedicated or host) and phones of the in-process
// harness. Each peer's frame and messages run in that peer's role; `Step` is one server frame and
// every peer's messages, `Settle` lets calls in flight land (for checks that something did not
// happen), and the calls the server sent can be counted by view and method.
#include "engine/loop/EngineTest.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/rendering/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/tween/Tweens.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/NetworkPeerHarness.h"
#include "net/objects/facade/RPCMethodCache.h"
#include "net/objects/facade/RpcAuthority.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/callbacks/IOnCustomEventCallback.h"
#include "net/room/protocol/CustomEvent.h"
#include "net/room/protocol/NetworkRpcEvent.h"
#include "net/room/server/room/ForwardManager.h"
#include "net/room/server/room/RoomRefusal.h"
#include "net/room/transport/TransportTestSupport.h"
#include "net/room/wire/MessageReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Wobbly::Testing
{

class GearRoomFixture : public Engine::EngineTest
{
protected:
    using NetworkPeer = Corvid::Network::Testing::NetworkPeer;
    using NetworkPeerHarness = Corvid::Network::Testing::NetworkPeerHarness;
    using NetworkBehaviorAdapter = Corvid::Network::NetworkBehaviorAdapter;

    static constexpr float kFrame = 0.02f;
    static constexpr std::uint8_t kRpcTag = 20;

    // The server peer in `role` (server or host) and `phoneCount` phones, users "1001" upwards. The
    // fixture registers its components before this.
    void StartRoom(int phoneCount, RuntimeType role = RuntimeType::server)
    {
        serverRole = role;
        Corvid::Network::CorvidNetwork::ResetProcessState();
        Engine::PhysicsLayers::LoadFile(Engine::PhysicsLayers::kDefaultPath);
        Engine::Tweens::Reset();
        Engine::Tweens::Init(false, true, Engine::TweenLogBehaviour::ErrorsOnly);
        Engine::MaterialLibrary::Clear();
        GameEventAdapter::Dispose();
        world = std::make_unique<Engine::PhysicsWorld>();
        NetworkBehaviorAdapter::RuntimeType = serverRole;
        harness = std::make_unique<NetworkPeerHarness>(Corvid::Network::Testing::FreeUdpPort());
        RegisterTemplates(*harness);
        server = &harness->StartServer();
        ASSERT_TRUE(harness->PumpUntil([&] { return server->InRoom(); }));
        ASSERT_TRUE(harness->MarkServerPlayer());
        for (int i = 0; i < phoneCount; ++i)
            phones.push_back(Join(std::to_string(1001 + i)));
        client = phones.empty() ? nullptr : phones.front();
    }
    void TearDown() override
    {
        harness.reset();
        barriers.clear();
        server = nullptr;
        client = nullptr;
        phones.clear();
        NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
        NetworkBehaviorAdapter::ClearServerPlayer();
        Engine::Tweens::Reset();
        Engine::Runtime::Reset();
        world.reset();
        Engine::MainThreadQueue::Main().Clear();
        Corvid::Network::CorvidNetwork::ResetProcessState();
        GameEventAdapter::Dispose();
        Engine::MaterialLibrary::Clear();
        EngineTest::TearDown();
    }
    virtual void RegisterTemplates(NetworkPeerHarness&) {}

    // A phone that has joined and knows the server participant.
    NetworkPeer* Join(const std::string& user)
    {
        NetworkPeer* peer = &harness->AddClient(user);
        EXPECT_TRUE(harness->PumpUntil(
            [&]
            {
                return peer->InRoom() &&
                       peer->Run([] { return Corvid::Network::CorvidNetwork::ServerPlayerNr(); }) ==
                           server->ActorNumber();
            }));
        barriers.emplace_back(peer, std::make_unique<BarrierCount>());
        BarrierCount* count = barriers.back().second.get();
        // Only the barriers sent after the join reach it.
        count->received = barriersSent;
        peer->Run([count] { Corvid::Network::CorvidNetwork::AddCallbackTarget(count); });
        return peer;
    }

    RuntimeType RoleOf(const NetworkPeer* peer) const
    {
        return peer == server ? serverRole : RuntimeType::client;
    }
    RuntimeType RoleOf(const NetworkPeer& peer) const { return RoleOf(&peer); }

    // One frame of one peer, in its role.
    void Frame(NetworkPeer* peer)
    {
        NetworkBehaviorAdapter::RuntimeType = RoleOf(peer);
        peer->Run([] { Engine::Runtime::Get().Frame(kFrame); });
        NetworkBehaviorAdapter::RuntimeType = serverRole;
    }
    // Every peer's received messages, each in its role.
    void Drain()
    {
        for (auto& each : harness->peers)
        {
            NetworkBehaviorAdapter::RuntimeType = RoleOf(each.get());
            each->Drain();
        }
        NetworkBehaviorAdapter::RuntimeType = serverRole;
    }
    // One frame of a peer (the server unless named), then every peer's messages.
    void Step(NetworkPeer* frameOf = nullptr)
    {
        Frame(frameOf != nullptr ? frameOf : server);
        Drain();
        Land();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // After a step's messages: a fixture whose links count their frames lands every frame in flight
    // here, so that what a peer shows depends on steps, not on the machine's speed.
    virtual void Land() {}
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            Step();
    }
    void Seconds(float seconds) { Steps(static_cast<int>(seconds / kFrame + 0.5f)); }
    // Steps until a condition the server's own clock decides, at most `steps` (a safety net): a wait
    // on game time that no wall-time limit cuts short on a loaded machine.
    bool StepUntil(const std::function<bool()>& condition, int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            Step();
            if (condition())
                return true;
        }
        return condition();
    }
    bool StepUntil(const std::function<bool()>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end)
        {
            Step();
            if (condition())
                return true;
        }
        return condition();
    }
    // Lets calls in flight land without running a frame. What the server peer sent lands for certain:
    // a barrier event follows it on the same reliable, ordered channel through the room, and each phone
    // in the room waits for it (a generous limit is only a safety net). Then a short drain for what
    // phones sent.
    void Settle()
    {
        if (server != nullptr && !barriers.empty())
        {
            ++barriersSent;
            server->Run(
                []
                {
                    Corvid::Network::CustomEvent barrier;
                    barrier.EventCode = kBarrierEvent;
                    barrier.RaiseEventOptions.Receivers = Corvid::Network::ReceiveGroup::Others;
                    Corvid::Network::CorvidNetwork::RaiseEvent(barrier);
                });
            DrainUntil(
                [this]
                {
                    for (const auto& [peer, count] : barriers)
                        if (peer->InRoom() && count->received < barriersSent)
                            return false;
                    return true;
                });
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (std::chrono::steady_clock::now() < end)
        {
            Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Lands messages until a condition holds, without running a frame: gear that moves by itself must
    // not move further on a loaded machine, where the messages take more passes to land.
    bool DrainUntil(const std::function<bool()>& condition)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition() && std::chrono::steady_clock::now() < limit)
        {
            Drain();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return condition();
    }

    // The calls the server peer sent (all methods).
    size_t CallsSent() { return harness->Tapped(kRpcTag).size(); }
    // The calls the server peer sent on a view with a method name.
    size_t SentCalls(int32_t viewId, const char* method)
    {
        const int32_t hash = Corvid::Network::RPCMethodCache::GetStableHashCode(method);
        size_t count = 0;
        for (const auto& message : harness->Tapped(kRpcTag))
        {
            Corvid::Network::NetworkRpcEvent call;
            Corvid::Network::MessageReader reader(message.body);
            if (!call.ReadRoute(reader) || call.ViewId != viewId)
                continue;
            count += reader.ReadInt32() == hash && reader.Ok();
        }
        return count;
    }

    // A server call as a hostile phone forges it: on a view, by name, with its arguments.
    struct ForgedCall
    {
        int32_t view;
        const char* method;
        Corvid::Network::Value arguments;
    };
    static Corvid::Network::Value ArgList(std::vector<Corvid::Network::Value> values)
    {
        return Corvid::Network::Value(Corvid::Network::ObjectArray{std::move(values)});
    }
    // The server calls from phones the room refused and counted so far.
    uint64_t RoomRefusedServerCalls()
    {
        Corvid::Network::Server::ForwardManager* relay = harness->RoomPlugin();
        return relay != nullptr
                   ? relay->RefusalCount(Corvid::Network::Server::RoomRefusal::ServerCallFromClient)
                   : 0;
    }
    // The phone sends each call twice, to `target` and to the server, in the client role; the room
    // should refuse both.
    void SendForged(NetworkPeer* phone, const std::vector<ForgedCall>& calls,
                    Corvid::Network::RpcTarget target)
    {
        NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
        for (const ForgedCall& call : calls)
            phone->Run(
                [&]
                {
                    Corvid::Network::CorvidNetworkView* view = phone->View(call.view);
                    ASSERT_NE(view, nullptr) << call.method;
                    view->RPC(call.method, target, call.arguments);
                    view->RPC(call.method, Corvid::Network::RpcTarget::MasterClient, call.arguments);
                });
        NetworkBehaviorAdapter::RuntimeType = serverRole;
    }

    // The hostile-phone check: each peer's state is read before the phone forges server calls, the
    // room refuses and counts them, and after they would have landed every peer's state is the same and
    // no receiver saw one.
    template <class Snapshot> static auto Snapshots(const std::vector<NetworkPeer*>& peers, Snapshot snapshot)
    {
        std::vector<decltype(snapshot(peers.front()))> states;
        for (NetworkPeer* peer : peers)
            states.push_back(snapshot(peer));
        return states;
    }
    template <class Snapshot, class State>
    static void ExpectUnchanged(const std::vector<NetworkPeer*>& peers, const std::vector<State>& before,
                                Snapshot snapshot)
    {
        for (size_t i = 0; i < peers.size(); ++i)
            EXPECT_EQ(snapshot(peers[i]), before[i]) << "peer " << i;
    }
    // Steps until the room has refused and counted `expected` server calls from phones in all, then lets
    // what is in flight land. Under ASSERT_NO_FATAL_FAILURE.
    void AwaitRoomRefusals(uint64_t expected)
    {
        ASSERT_NE(harness->RoomPlugin(), nullptr);
        ASSERT_TRUE(StepUntil([&] { return RoomRefusedServerCalls() == expected; }))
            << "every server call refused and counted by the room";
        Settle();
    }
    // The phone forges the calls (see SendForged) and the room refuses each twice. Under
    // ASSERT_NO_FATAL_FAILURE.
    void ForgeRefused(NetworkPeer* phone, const std::vector<ForgedCall>& calls,
                      Corvid::Network::RpcTarget target)
    {
        const uint64_t expected = RoomRefusedServerCalls() + 2 * calls.size();
        SendForged(phone, calls, target);
        AwaitRoomRefusals(expected);
    }
    // No receiver among the peers refused a server call from a phone: none reached one.
    static void ExpectNoneReached(const std::vector<NetworkPeer*>& receivers,
                                  const char* what = "none reached a receiver")
    {
        uint64_t reached = 0;
        for (NetworkPeer* peer : receivers)
            reached += peer->Authority().Count(Corvid::Network::AuthorityRefusal::ServerCallNotFromServer);
        EXPECT_EQ(reached, 0u) << what;
    }

    // The component of a view on a peer.
    template <class T> static T* On(NetworkPeer* peer, int32_t viewId)
    {
        Corvid::Network::CorvidNetworkView* view = peer->View(viewId);
        return view != nullptr ? view->GetComponent<T>() : nullptr;
    }
    // A gear object with a view of this id on a peer, built inactive and then activated.
    template <class G> G* SceneGear(NetworkPeer& peer, int32_t viewId, bool enabled = true)
    {
        return peer.Run(
            [&]
            {
                Engine::SceneObject* object = Engine::SceneObject::Create("Gear");
                object->SetActive(false);
                object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(viewId);
                G* gear = object->AddComponent<G>();
                gear->SetEnabled(enabled);
                object->SetActive(true);
                return gear;
            });
    }

    RuntimeType serverRole = RuntimeType::server;
    std::unique_ptr<Engine::PhysicsWorld> world;
    // A phone's count of the server peer's barrier events.
    struct BarrierCount final : Corvid::Network::IOnCustomEventCallback
    {
        int received = 0;
        void OnEvent(const Corvid::Network::CustomEvent& event) override
        {
            received += event.EventCode == kBarrierEvent ? 1 : 0;
        }
    };
    static constexpr std::uint8_t kBarrierEvent = 171;
    std::vector<std::pair<NetworkPeer*, std::unique_ptr<BarrierCount>>> barriers;
    int barriersSent = 0;
    std::unique_ptr<NetworkPeerHarness> harness;
    NetworkPeer* server = nullptr;
    NetworkPeer* client = nullptr; // the first phone
    std::vector<NetworkPeer*> phones;
};

} // namespace Wobbly::Testing
