#pragma once
// Test support: one server peer and several client peers in one process, each with its own facade
// state, room client and task queues, over the real room stack (the server peer on the in-memory
// link of the embedded game server, the clients over ENet on loopback).
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/loop/Runtime.h"
#include "framework/log/LogUtils.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/pools/INetworkTemplatePool.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/model/Room.h"
#include "net/room/server/host/EmbeddedGameServer.h"
#include "net/room/server/host/ServerClient.h"
#include "net/room/server/room/ForwardManager.h"
#include "net/room/wire/Message.h"

namespace Corvid::Network::Testing
{

// One participant: a facade state with its room client and the queues its link hands work to.
class NetworkPeer
{
public:
    NetworkPeer() : queues(std::make_shared<DispatchQueues>())
    {
        state.NetworkingClient->SetDispatchQueues(queues);
    }
    NetworkPeer(const NetworkPeer&) = delete;
    NetworkPeer& operator=(const NetworkPeer&) = delete;

    // Runs f with this peer's facade state current.
    template <class F> decltype(auto) Run(F&& f)
    {
        struct Scope
        {
            CorvidNetworkState* previous;
            ~Scope() { CorvidNetwork::UseState(previous); }
        } scope{CorvidNetwork::UseState(&state)};
        return std::forward<F>(f)();
    }

    // Runs the tasks queued so far; received messages wait while the peer's queue is paused.
    void Drain()
    {
        Run(
            [this]
            {
                RunQueue(queues->dispatchOfflineTaskQueue, false);
                RunQueue(queues->dispatchTaskQueue, true);
            });
    }

    NetworkingClient& Client() { return *state.NetworkingClient; }
    std::int32_t ActorNumber() { return Client().LocalPlayer->ActorNumber(); }
    bool InRoom()
    {
        return Run([] { return CorvidNetwork::InRoom(); });
    }
    CorvidNetworkView* View(std::int32_t viewId)
    {
        return Run([viewId] { return CorvidNetwork::GetNetworkView(viewId); });
    }
    RpcAuthority& Authority() { return state.authority; }

    CorvidNetworkState state;
    std::shared_ptr<DispatchQueues> queues;

private:
    void RunQueue(ConcurrentQueue<DispatchQueues::Task>& queue, bool stopWhenPaused)
    {
        const std::size_t count = queue.Count();
        DispatchQueues::Task task;
        for (std::size_t i = 0; i < count; ++i)
        {
            if (stopWhenPaused && !state.isMessageQueueRunning)
            {
                return;
            }
            if (!queue.TryDequeue(task))
            {
                return;
            }
            try
            {
                task();
            }
            catch (const std::exception& e)
            {
                FrameWork::LogUtils::LogException(e);
            }
            task = nullptr;
        }
    }
};

// The server peer (actor 1, master client, "ServerPlayerNr") and the client peers of one room.
class NetworkPeerHarness
{
public:
    static constexpr const char* RoomName = "WobblyRoom";

    explicit NetworkPeerHarness(std::uint16_t port) : _port(port)
    {
        CorvidNetwork::InstallRoomServices();
        NetworkHandler::ResetProcessState();
        _driver = NetworkHandler::Instance();
    }
    ~NetworkPeerHarness()
    {
        for (auto& peer : peers)
        {
            if (peer->Client().GameServerPeer)
            {
                peer->Client().GameServerPeer->Disconnect();
            }
        }
        if (NetworkHandler* driver = NetworkHandler::Instance())
        {
            driver->StopEmbeddedGameServer();
        }
        peers.clear();
        CorvidNetwork::UseState(nullptr);
    }

    // Templates every peer (also a later one) can instantiate.
    void RegisterTemplate(const std::string& name,
                          std::shared_ptr<const Engine::ObjectTemplate> templateObject)
    {
        _templates.emplace_back(name, templateObject);
        for (auto& peer : peers)
        {
            peer->state.templatePool->RegisterTemplate(name, templateObject);
        }
    }

    // A template phones may instantiate, on every peer (also a later one).
    void AllowClientTemplate(const std::string& name)
    {
        _clientTemplates.push_back(name);
        for (auto& peer : peers)
        {
            peer->Authority().AllowClientTemplate(name);
        }
    }

    // A message as the server received it from a peer's link.
    struct TappedMessage
    {
        std::uint16_t connectionId = 0;
        std::uint8_t tag = 0;
        std::vector<std::uint8_t> body;
    };
    // The messages of a tag the server received so far, in arrival order.
    std::vector<TappedMessage> Tapped(std::uint8_t tag)
    {
        std::lock_guard guard(_tapLock);
        std::vector<TappedMessage> out;
        for (const TappedMessage& message : _tapped)
        {
            if (message.tag == tag)
            {
                out.push_back(message);
            }
        }
        return out;
    }

    // Whether the server keeps a copy of every frame it receives (Tapped); benchmarks switch it off.
    void SetTapping(bool on) { _tapping.store(on, std::memory_order_relaxed); }

    // `limits`: the room plug-in's caps on the late-joiner cache.
    NetworkPeer& StartServer(const Server::ForwardLimits& limits = {})
    {
        Server::ForwardManagerOptions options = NetworkHandler::RoomPluginOptions();
        options.limits = limits;
        _driver->StartEmbeddedGameServer(_port, {Server::ForwardManager::Type(std::move(options))});
        // Before any connection, so that every peer's traffic is seen.
        _driver->EmbeddedGameServer()->Clients().AddClientConnectedHandler(
            [this](Server::ServerClient& connection)
            {
                connection.AddMessageReceivedHandler(
                    [this](Server::ServerClient& from, const Message& message, SendMode)
                    {
                        if (!_tapping.load(std::memory_order_relaxed))
                        {
                            return;
                        }
                        const auto body = message.Body();
                        std::lock_guard guard(_tapLock);
                        _tapped.push_back({from.ID(), message.Tag(), {body.begin(), body.end()}});
                    });
            });
        NetworkPeer& server = NewPeer();
        NetworkingClient& client = server.Client();
        client.ServerMode = ServerMode::Server;
        client.lastJoinType = JoinType::CreateRoom;
        client.enterRoomParamsCache.SetRoomName(RoomName);
        client.enterRoomParamsCache.SetUserId("server0");
        client.enterRoomParamsCache.RoomOptions.MaxPlayers = 60;
        server.Run([&] { client.Connect("", -1, ServerConnection::HostGameServer); });
        _server = &server;
        return server;
    }

    // After the server is in the room: names it as the server participant.
    bool MarkServerPlayer()
    {
        return _server->Run(
            [&]
            {
                Utilities::Hashtable properties;
                properties.Set(Value(CorvidNetwork::ServerPlayerNrProperty), Value(_server->ActorNumber()));
                return _server->Client().CurrentRoom->SetCustomProperties(properties, nullptr);
            });
    }

    NetworkPeer& AddClient(const std::string& userId)
    {
        NetworkPeer& peer = NewPeer();
        NetworkingClient& client = peer.Client();
        client.ServerMode = ServerMode::Client;
        client.lastJoinType = JoinType::JoinRoom;
        client.enterRoomParamsCache.SetRoomName(RoomName);
        client.enterRoomParamsCache.SetUserId(userId);
        peer.Run([&] { client.Connect("127.0.0.1", _port, ServerConnection::HostGameServer); });
        return peer;
    }

    // One frame of the engine, then every peer's queued tasks.
    void Pump()
    {
        Engine::Runtime::Get().Frame(0.02f);
        for (auto& peer : peers)
        {
            peer->Drain();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

    // Pumps until the condition holds, at most for a bounded wait; false when it never held.
    bool PumpUntil(const std::function<bool()>& condition,
                   std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end)
        {
            Pump();
            if (condition())
            {
                return true;
            }
        }
        return condition();
    }

    // Pumps a few rounds so that traffic in flight lands (for checks that something did not happen).
    void Settle(int rounds = 40)
    {
        for (int i = 0; i < rounds; ++i)
        {
            Pump();
        }
    }

    NetworkPeer& Server() { return *_server; }
    NetworkHandler* Driver() { return _driver; }
    // The embedded server's room plug-in; null before StartServer.
    Server::ForwardManager* RoomPlugin()
    {
        Server::EmbeddedGameServer* server = _driver ? _driver->EmbeddedGameServer() : nullptr;
        if (!server)
        {
            return nullptr;
        }
        for (const auto& plugin : server->Plugins())
        {
            if (auto* manager = dynamic_cast<Server::ForwardManager*>(plugin.get()))
            {
                return manager;
            }
        }
        return nullptr;
    }

    std::vector<std::unique_ptr<NetworkPeer>> peers;

private:
    NetworkPeer& NewPeer()
    {
        peers.push_back(std::make_unique<NetworkPeer>());
        NetworkPeer& peer = *peers.back();
        for (const auto& [name, templateObject] : _templates)
        {
            peer.state.templatePool->RegisterTemplate(name, templateObject);
        }
        for (const std::string& name : _clientTemplates)
        {
            peer.Authority().AllowClientTemplate(name);
        }
        return peer;
    }

    std::uint16_t _port;
    std::atomic<bool> _tapping{true};
    NetworkHandler* _driver = nullptr;
    NetworkPeer* _server = nullptr;
    std::vector<std::pair<std::string, std::shared_ptr<const Engine::ObjectTemplate>>> _templates;
    std::vector<std::string> _clientTemplates;
    std::mutex _tapLock;
    std::vector<TappedMessage> _tapped;
};

} // namespace Corvid::Network::Testing
