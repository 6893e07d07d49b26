#pragma once
// Test support: an engine with a network driver, room clients, and a recorder of their callbacks.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/loop/EngineTest.h"
#include "net/room/callbacks/IConnectionCallbacks.h"
#include "net/room/callbacks/IInRoomCallbacks.h"
#include "net/room/callbacks/IMatchmakingCallbacks.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/model/Player.h"
#include "net/room/transport/TransportTestSupport.h"

namespace Corvid::Network::Testing
{

// Every notification as one line, in arrival order.
class CallbackRecorder final : public IMatchmakingCallbacks,
                               public IInRoomCallbacks,
                               public IConnectionCallbacks
{
public:
    std::vector<std::string> events;
    std::vector<ClientState> states;
    NetworkingClient* client = nullptr;
    // The link's state when the refused join was reported.
    ConnectionState linkAtJoinFailed = ConnectionState::Connected;

    void Attach(NetworkingClient& c)
    {
        client = &c;
        c.AddCallbackTarget(this);
        c.StateChanged.push_back([this](ClientState, ClientState next) { states.push_back(next); });
    }
    bool Has(const std::string& event) const
    {
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    int Index(const std::string& event) const
    {
        const auto it = std::find(events.begin(), events.end(), event);
        return it == events.end() ? -1 : static_cast<int>(it - events.begin());
    }

    void OnCreatedRoom() override { events.push_back("OnCreatedRoom"); }
    void OnCreateRoomFailed(std::int16_t code, const std::string&) override
    {
        events.push_back("OnCreateRoomFailed " + std::to_string(code));
    }
    void OnJoinedRoom() override { events.push_back("OnJoinedRoom"); }
    void OnJoinRoomFailed(std::int16_t code, const std::string& message) override
    {
        linkAtJoinFailed = client ? client->GameServerPeer->GetConnectionState() : ConnectionState::Connected;
        events.push_back("OnJoinRoomFailed " + std::to_string(code) + " '" + message + "'");
    }
    void OnLeftRoom() override { events.push_back("OnLeftRoom"); }
    void OnJoinRoomCancelled(std::int16_t code, const std::string& message) override
    {
        events.push_back("OnJoinRoomCancelled " + std::to_string(code) + " '" + message + "'");
    }
    void OnBackfill(std::int32_t slots) override { events.push_back("OnBackfill " + std::to_string(slots)); }
    void OnBackfillFailed(const std::string& error) override
    {
        events.push_back("OnBackfillFailed " + error);
    }
    void OnCancelBackfill() override { events.push_back("OnCancelBackfill"); }
    void OnCancelBackfillFailed(const std::string& error) override
    {
        events.push_back("OnCancelBackfillFailed " + error);
    }

    void OnPlayerEnteredRoom(Player* player) override
    {
        events.push_back("OnPlayerEnteredRoom " + std::to_string(player->ActorNumber()));
    }
    void OnPlayerLeftRoom(Player* player) override
    {
        events.push_back("OnPlayerLeftRoom " + std::to_string(player->ActorNumber()));
    }
    void OnRoomPropertiesUpdate(const Utilities::Hashtable&) override
    {
        events.push_back("OnRoomPropertiesUpdate");
    }
    void OnPlayerPropertiesUpdate(Player* player, const Utilities::Hashtable&) override
    {
        events.push_back("OnPlayerPropertiesUpdate " + std::to_string(player->ActorNumber()));
    }
    void OnMasterClientSwitched(Player* player) override
    {
        events.push_back("OnMasterClientSwitched " +
                         (player ? std::to_string(player->ActorNumber()) : "none"));
    }
    void OnRawMessage(const ReceivedMessageArgs& arguments) override
    {
        events.push_back("OnRawMessage " + std::to_string(arguments.message->Tag()));
    }

    void OnConnected() override { events.push_back("OnConnected"); }
    void OnConnectedToMaster() override { events.push_back("OnConnectedToMaster"); }
    void OnDisconnected(DisconnectCause cause) override
    {
        events.push_back(std::string("OnDisconnected ") + DisconnectCauseName(cause));
    }
    void OnCustomAuthenticationFailed(const std::string& message) override
    {
        events.push_back("OnCustomAuthenticationFailed '" + message + "'");
    }
};

// A fresh engine and network layer per test.
class RoomClientTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        NetworkHandler::ResetProcessState();
        driver = NetworkHandler::Instance();
    }
    void TearDown() override
    {
        clients.clear();
        if (NetworkHandler* d = NetworkHandler::Instance())
        {
            d->StopEmbeddedGameServer();
        }
        EngineTest::TearDown();
        NetworkHandler::ResetProcessState();
    }

    NetworkingClient& NewClient(ServerMode mode)
    {
        clients.push_back(std::make_unique<NetworkingClient>());
        clients.back()->ServerMode = mode;
        return *clients.back();
    }

    // One physics step's worth of frame, then a short pause for the network threads.
    static void Pump()
    {
        Engine::Runtime::Get().Frame(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    static bool PumpUntil(const std::function<bool()>& condition)
    {
        return WaitUntil(condition, [] { Pump(); });
    }

    NetworkHandler* driver = nullptr;
    std::vector<std::unique_ptr<NetworkingClient>> clients;
};

} // namespace Corvid::Network::Testing
