#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "engine/assets/AssetStore.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/FacadeTestSupport.h"
#include "net/objects/facade/INetworkOwnershipCallbacks.h"
#include "net/room/callbacks/IOnCustomEventCallback.h"
#include "net/room/client/IMasterServerLink.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/client/RoomClientTestSupport.h"
#include "net/room/master/MasterServerClient.h"
#include "net/room/model/OpJoinRandomRoomParams.h"
#include "net/room/model/Room.h"
#include "net/room/monitor/NetworkMonitor.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/settings/ServerSettings.h"
#include "net/room/wire/StreamBuffer.h"

namespace Corvid::Network::Testing
{
namespace
{

class RecordingMasterLink final : public IMasterServerLink
{
public:
    void Connect(const std::string& address, int port) override
    {
        connects.push_back(address + ":" + std::to_string(port));
    }
    void Disconnect() override {}
    bool IsConnected() const override { return false; }
    void ProcessPackets() override {}
    void EstablishEncryption() override {}
    bool SendAuthenticate(const AuthenticationValues*) override { return false; }
    std::uint16_t JoinLobby(const Models::JoinLobbyRequest& r) override { return Sent(r, "JoinLobby"); }
    std::uint16_t LeaveLobby(const Models::LeaveLobbyRequest& r) override { return Sent(r, "LeaveLobby"); }
    std::uint16_t CreateGame(const Models::CreateGameRequest& r) override { return Sent(r, "CreateGame"); }
    std::uint16_t RoomJoinGame(const Models::RoomJoinGameRequest& r) override
    {
        return Sent(r, "RoomJoinGame");
    }
    std::uint16_t CreateTicketAndJoinGame(const Models::CreateTicketRequest& r) override
    {
        return Sent(r, "CreateTicketAndJoinGame");
    }
    std::uint16_t StopMatchMaking(const Models::StopMatchMakingRequest& r) override
    {
        return Sent(r, "StopMatchMaking");
    }
    template <class R> std::uint16_t Sent(const R& request, const char* name)
    {
        requests.push_back(std::string(name) + " " + Models::Serialize(request));
        return static_cast<std::uint16_t>(requests.size());
    }
    std::vector<std::string> connects;
    std::vector<std::string> requests;
};

class OwnershipAndEventTarget final : public INetworkOwnershipCallbacks, public IOnCustomEventCallback
{
public:
    void OnOwnershipRequest(CorvidNetworkView*, Player*) override {}
    void OnOwnershipTransfered(CorvidNetworkView*, Player*) override {}
    void OnOwnershipTransferFailed(CorvidNetworkView*, Player*) override {}
    void OnEvent(const CustomEvent&) override {}
};

class FacadeConnectionTest : public OfflineFacadeTest
{
protected:
    void TearDown() override
    {
        OfflineFacadeTest::TearDown();
        NetworkMonitor::Reset();
    }

    static NetworkingClient& Client() { return *CorvidNetwork::NetworkingClient(); }

    // A folder with only the files given, for the settings asset.
    std::filesystem::path ContentWith(const std::string& settingsText)
    {
        const auto folder = std::filesystem::temp_directory_path() /
                            ("corvid_settings_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
        if (!settingsText.empty())
        {
            std::ofstream(folder / "CorvidServerSettings.json") << settingsText;
        }
        _folders.push_back(folder);
        return folder;
    }

    std::vector<std::filesystem::path> _folders;

public:
    ~FacadeConnectionTest() override
    {
        for (const auto& folder : _folders)
        {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }
};

TEST_F(FacadeConnectionTest, RefusedOperationsLogTheirErrorAndChangeNothing)
{
    using Engine::LogKind;
    struct Case
    {
        std::string name;
        std::function<void()> setUp;
        std::function<bool()> operation;
        LogKind kind;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"settings without port", [] { CorvidNetwork::CorvidServerSettings().masterServerPort = 0; },
         [] { return CorvidNetwork::ConnectUsingSettings(); }, LogKind::Error,
         "Invalid master server address to connect to master.staging.corvid.internal:0. Check "
         "CorvidServerSettings.asset"},
        {"settings without address",
         [] { CorvidNetwork::CorvidServerSettings().masterServerAddress.clear(); },
         [] { return CorvidNetwork::ConnectUsingSettings(); }, LogKind::Error,
         "Invalid master server address to connect to :7001. Check CorvidServerSettings.asset"},
        {"connect while joined", [] { Client().SetState(ClientState::Joined); },
         [] { return CorvidNetwork::ConnectToMaster("127.0.0.1", 7001, "", false); }, LogKind::Warning,
         "ConnectToMaster() failed. Can only connect while in state 'Disconnected' or 'PeerCreated'. Current "
         "state: Joined"},
        {"unresolvable master", [] {},
         [] { return CorvidNetwork::ConnectToMaster("no-such-host.invalid", 7001, "", false); },
         LogKind::Error, "Failed to resolve master server address no-such-host.invalid"},
        {"password with a blank", [] {}, [] { return CorvidNetwork::JoinRoom("room", "user", "se cret"); },
         LogKind::Error, "Password contains invalid character. Exit joining."},
        {"no room name", [] {}, [] { return CorvidNetwork::JoinRoom("", "user", ""); }, LogKind::Error,
         "Must provide room name for now!"},
        {"no user id", [] {}, [] { return CorvidNetwork::JoinRoom("room", "\t", ""); }, LogKind::Error,
         "Must provide userId for now!"},
        {"join off the master server", [] {}, [] { return CorvidNetwork::JoinRoom("room", "user", ""); },
         LogKind::Error,
         "JoinRoom failed. Client is on MasterServer (must be Master Server for matchmaking)but not ready "
         "for "
         "operations (State: PeerCreated). Wait for callback: OnJoinedLobby or OnConnectedToMaster."},
        {"create off the master server", [] {}, [] { return CorvidNetwork::CreateRoom(EnterRoomParams()); },
         LogKind::Error,
         "CreateRoom failed. Client is on MasterServer (must be Master Server for matchmaking)but not ready "
         "for operations (State: PeerCreated). Wait for callback: OnJoinedLobby or OnConnectedToMaster."},
        {"random join off the master server", [] {},
         [] { return CorvidNetwork::JoinRandomOrCreateRoom(nullptr, nullptr); }, LogKind::Error,
         "JoinRandomRoom failed. Client is on MasterServer (must be Master Server for matchmaking) but not "
         "ready for operations (State: PeerCreated). Wait for callback: OnJoinedLobby or "
         "OnConnectedToMaster."},
        {"offline random join while in a room",
         []
         {
             CorvidNetwork::SetOfflineMode(true);
             CorvidNetwork::JoinRandomOrCreateRoom(nullptr, nullptr);
         },
         [] { return CorvidNetwork::JoinRandomOrCreateRoom(nullptr, nullptr); }, LogKind::Error,
         "JoinRandomRoom failed. In offline mode you still have to leave a room to enter another."},
        {"offline join while in a room",
         []
         {
             CorvidNetwork::SetOfflineMode(true);
             CorvidNetwork::JoinRoom("first", "user", "");
         },
         [] { return CorvidNetwork::JoinRoom("second", "user", ""); }, LogKind::Error,
         "JoinRoom failed. In offline mode you still have to leave a room to enter another."},
        {"lobby without game id", [] {}, [] { return CorvidNetwork::JoinLobby(""); }, LogKind::Error,
         "gameId cannot be null or empty"},
        {"lobby off the master server", [] {}, [] { return CorvidNetwork::JoinLobby("game"); },
         LogKind::Error, "Only in master server can join lobby"},
        {"master client outside a room", [] {},
         [] { return CorvidNetwork::SetMasterClient(CorvidNetwork::LocalPlayer()); }, LogKind::Log,
         "Can not SetMasterClient. Not in room or in OfflineMode."},
        {"master client offline",
         []
         {
             CorvidNetwork::SetOfflineMode(true);
             CorvidNetwork::CreateRoom(EnterRoomParams());
         },
         [] { return CorvidNetwork::SetMasterClient(CorvidNetwork::LocalPlayer()); }, LogKind::Log,
         "Can not SetMasterClient. Not in room or in OfflineMode."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CorvidNetwork::ResetProcessState();
        CorvidNetwork::State();
        c.setUp();
        const ClientState before = Client().State();
        log.Clear();
        EXPECT_FALSE(c.operation());
        EXPECT_TRUE(log.Contains(c.kind, c.text))
            << (log.Lines().empty() ? std::string("nothing logged") : log.Lines().back().text);
        EXPECT_EQ(Client().State(), before);
        EXPECT_TRUE(Client().MasterServerIp.empty());
    }
}

TEST_F(FacadeConnectionTest, RoomNameAndUserIdAreStrippedAndThePasswordNeverLogged)
{
    CorvidNetwork::SetOfflineMode(true);
    EXPECT_TRUE(CorvidNetwork::JoinRoom("ro om\x01", "us er", "good"));
    EXPECT_TRUE(log.Contains(Engine::LogKind::Error,
                             "Room name ro om\x01 contains invalid character. Converting to room."));
    EXPECT_TRUE(log.Contains(Engine::LogKind::Error,
                             "User Id us er contains invalid character. Converting to user."));
    ASSERT_NE(CorvidNetwork::CurrentRoom(), nullptr);
    EXPECT_EQ(CorvidNetwork::CurrentRoom()->Name(), "room");

    CorvidNetwork::LeaveRoom();
    log.Clear();
    EXPECT_FALSE(CorvidNetwork::JoinRoom("room", "user", "top secret"));
    EXPECT_FALSE(log.ContainsAnyKind("top secret"));
    EXPECT_FALSE(log.ContainsAnyKind("secret"));
    EXPECT_FALSE(CorvidNetwork::InRoom());
}

TEST_F(FacadeConnectionTest, ConnectToMasterResolvesTheNameAndAsksTheMasterLink)
{
    RecordingMasterLink link;
    Client().MasterServerPeer = &link;
    ASSERT_TRUE(CorvidNetwork::ConnectToMaster("localhost", 5055, "ignored", false));
    ASSERT_EQ(link.connects.size(), 1u);
    EXPECT_TRUE(link.connects[0] == "127.0.0.1:5055" || link.connects[0] == "::1:5055") << link.connects[0];
    EXPECT_EQ(Client().MasterServerPort, 5055);
    EXPECT_EQ(Client().State(), ClientState::ConnectingToMasterServer);
    EXPECT_EQ(CorvidNetwork::Server(), ServerConnection::MasterServer);
}

TEST_F(FacadeConnectionTest, ConnectUsingSettingsTakesTheSettingsAddress)
{
    RecordingMasterLink link;
    Client().MasterServerPeer = &link;
    CorvidNetwork::CorvidServerSettings().masterServerAddress = "127.0.0.1";
    ASSERT_TRUE(CorvidNetwork::ConnectUsingSettings());
    EXPECT_EQ(link.connects, std::vector<std::string>{"127.0.0.1:7001"});
}

TEST_F(FacadeConnectionTest, ConnectToMasterLeavesOfflineModeOrStartsIt)
{
    RecordingMasterLink link;
    Client().MasterServerPeer = &link;
    ASSERT_TRUE(CorvidNetwork::ConnectToMaster("127.0.0.1", 7001, "", true));
    EXPECT_TRUE(CorvidNetwork::OfflineMode());
    EXPECT_TRUE(link.connects.empty());

    // Offline the state reads ConnectedToMasterServer, yet nothing is connected.
    ASSERT_TRUE(CorvidNetwork::ConnectToMaster("127.0.0.1", 7001, "", false));
    EXPECT_FALSE(CorvidNetwork::OfflineMode());
    EXPECT_TRUE(log.Contains(Engine::LogKind::Warning,
                             "ConnectToMaster() disabled the offline mode. No longer offline."));
    EXPECT_EQ(link.connects, std::vector<std::string>{"127.0.0.1:7001"});
    EXPECT_EQ(Client().State(), ClientState::ConnectingToMasterServer);
}

TEST_F(FacadeConnectionTest, LeavingOfflineModeLeavesTheRoomClientDisconnectedNotDisconnecting)
{
    CorvidNetwork::SetOfflineMode(true);
    CorvidNetwork::SetOfflineMode(false);
    EXPECT_EQ(Client().State(), ClientState::PeerCreated);
    EXPECT_FALSE(CorvidNetwork::IsConnected());
}

TEST_F(FacadeConnectionTest, TheRoomClientMakesItsOwnMasterLink)
{
    EXPECT_EQ(Client().MasterServerPeer, &Client().OwnMasterServer());
    ASSERT_TRUE(CorvidNetwork::ConnectToMaster("127.0.0.1", 7001, "", false));
    EXPECT_EQ(Client().State(), ClientState::ConnectingToMasterServer);
    EXPECT_EQ(Client().OwnMasterServer().ClientState, MasterServerClient::ConnectionState::Connecting);
}

TEST_F(FacadeConnectionTest, MasterServerRequestsGoOutOnTheMasterLink)
{
    RecordingMasterLink link;
    Client().MasterServerPeer = &link;
    ASSERT_TRUE(CorvidNetwork::ConnectToMaster("127.0.0.1", 7001, "", false));
    Client().OnStatusChanged(StatusCode::Connect);
    ASSERT_EQ(Client().State(), ClientState::ConnectedToMasterServer);
    auto drain = []
    {
        DispatchQueues::Task task;
        while (Client().Queues()->dispatchOfflineTaskQueue.TryDequeue(task))
        {
            task();
        }
    };
    auto atMaster = [] { Client().SetState(ClientState::ConnectedToMasterServer); };

    EnterRoomParams create;
    create.SetRoomName("room");
    create.RoomOptions.GameId = "g";
    EXPECT_TRUE(CorvidNetwork::CreateRoom(create));
    EXPECT_EQ(Client().State(), ClientState::Joining);
    drain();
    atMaster();
    EXPECT_TRUE(CorvidNetwork::JoinRoom("room", "user", "pw", true));
    drain();
    EXPECT_TRUE(Client().enterRoomParamsCache.PlayerProperties->Find(Value("IsSpectator"))->Get<bool>());
    atMaster();
    OpJoinRandomRoomParams random;
    random.ExpectedGameId = "g";
    EXPECT_TRUE(CorvidNetwork::JoinRandomOrCreateRoom(&random, &create));
    drain();
    atMaster();
    EXPECT_TRUE(CorvidNetwork::JoinLobby("g"));
    EXPECT_EQ(Client().State(), ClientState::JoiningLobby);
    Client().SetState(ClientState::JoinedLobby);
    EXPECT_TRUE(CorvidNetwork::LeaveLobby());
    EXPECT_TRUE(CorvidNetwork::TryCancelJoinRoom());
    EXPECT_EQ(
        link.requests,
        (std::vector<std::string>{
            R"(CreateGame {"userId":null,"gameId":"g","gameVersion":null,"gameScene":null,"roomName":"room",)"
            R"("slug":null,"lobbyName":"","lobbyType":0})",
            R"(RoomJoinGame {"roomName":"room","roomPassword":"pw","userId":"user","gameId":null,)"
            R"("gameVersion":null,"gameScene":null})",
            R"(CreateTicketAndJoinGame {"maxPlayers":0,"minPlayers":0,"stringArgs":null,"scope":null,)"
            R"("userId":null,"gameId":"g","gameScene":null,"extensions":null,"secondsToWait":30,)"
            R"("lobbyName":"","lobbyType":0})",
            R"(JoinLobby {"gameId":"g","name":"","type":0})", "LeaveLobby {}",
            R"(StopMatchMaking {"mmTicketId":"ANY"})"}));
    // The request numbers the link returned are the ones the answers must carry.
    EXPECT_EQ(Client().masterServelRequestNr, 3);
}

TEST_F(FacadeConnectionTest, ReconnectAndRejoinLeavesOfflineModeAndRestartsTheQueue)
{
    CorvidNetwork::SetOfflineMode(true);
    CorvidNetwork::SetIsMessageQueueRunning(false);
    // No game server was ever reached, so the room client refuses.
    EXPECT_FALSE(CorvidNetwork::ReconnectAndRejoin());
    EXPECT_FALSE(CorvidNetwork::OfflineMode());
    EXPECT_TRUE(CorvidNetwork::IsMessageQueueRunning());
    EXPECT_TRUE(log.Contains(Engine::LogKind::Warning,
                             "ReconnectAndRejoin() disabled the offline mode. No longer offline."));
    EXPECT_TRUE(log.Contains(Engine::LogKind::Warning,
                             "ReconnectAndRejoin() enabled IsMessageQueueRunning. Needs to be "
                             "able to dispatch incoming messages."));
    EXPECT_TRUE(log.ContainsAnyKind("It seems the client wasn't connected to a game server before"));
}

TEST_F(FacadeConnectionTest, RoomClientAccessors)
{
    CorvidNetwork::SetNickName("Crow");
    EXPECT_EQ(CorvidNetwork::NickName(), "Crow");
    EXPECT_EQ(CorvidNetwork::AuthValues(), nullptr);
    auto values = std::make_shared<AuthenticationValues>("user-1");
    CorvidNetwork::SetAuthValues(values);
    EXPECT_EQ(CorvidNetwork::AuthValues(), values.get());
    EXPECT_FALSE(CorvidNetwork::InLobby());
    ASSERT_NE(CorvidNetwork::CurrentLobby(), nullptr);
    EXPECT_TRUE(CorvidNetwork::CurrentLobby()->IsDefault());
    CorvidNetwork::State().NetworkingClient.reset();
    EXPECT_EQ(CorvidNetwork::NickName(), "");
    EXPECT_EQ(CorvidNetwork::AuthValues(), nullptr);
    EXPECT_EQ(CorvidNetwork::CurrentLobby(), nullptr);
    EXPECT_EQ(CorvidNetwork::ID(), 65535);
}

TEST_F(FacadeConnectionTest, RemoveAllCallbackTargetsRemovesRegisteredAndPendingTargets)
{
    CallbackRecorder applied;
    CallbackRecorder pending;
    OwnershipAndEventTarget ownership;
    CorvidNetwork::AddCallbackTarget(&applied);
    CorvidNetwork::AddCallbackTarget(&ownership);
    Client().Callbacks().UpdateCallbackTargets();
    CorvidNetwork::AddCallbackTarget(&pending);
    ASSERT_TRUE(Client().Callbacks().HasCustomEventHandlers());
    ASSERT_EQ(CorvidNetwork::State().ownershipHandlers.size(), 1u);

    CorvidNetwork::RemoveAllCallbackTargets();
    Client().MatchMakingCallbackTargets().OnJoinedRoom();
    EXPECT_TRUE(applied.events.empty());
    EXPECT_TRUE(pending.events.empty());
    EXPECT_FALSE(Client().Callbacks().IsRegistered(&applied));
    EXPECT_FALSE(Client().Callbacks().IsRegistered(&pending));
    EXPECT_FALSE(Client().Callbacks().HasCustomEventHandlers());
    EXPECT_TRUE(CorvidNetwork::State().ownershipHandlers.empty());
}

TEST_F(FacadeConnectionTest, SettingsComeFromTheAssetAndAreLoadedOnce)
{
    Engine::AssetStore store(
        ContentWith(
            R"({"masterServerAddress": "master.example", "masterServerPort": 9100, "EnablePunching": true})")
            .string());
    CorvidNetwork::SetAssetStore(&store);
    EXPECT_EQ(CorvidNetwork::CorvidServerSettings().masterServerAddress, "master.example");
    EXPECT_EQ(CorvidNetwork::CorvidServerSettings().masterServerPort, 9100);
    EXPECT_TRUE(CorvidNetwork::PunchingEnabled());
    log.Clear();
    CorvidNetwork::LoadOrCreateSettings();
    EXPECT_TRUE(log.Contains(Engine::LogKind::Warning,
                             "corvidServerSettings is not null. Will not LoadOrCreateSettings()."));
    EXPECT_EQ(CorvidNetwork::CorvidServerSettings().masterServerPort, 9100);
}

TEST_F(FacadeConnectionTest, MissingOrBrokenSettingsGiveTheDefaults)
{
    Engine::AssetStore empty(ContentWith("").string());
    CorvidNetwork::SetAssetStore(&empty);
    EXPECT_EQ(CorvidNetwork::CorvidServerSettings().masterServerPort, 7001);
    EXPECT_FALSE(log.Contains(Engine::LogKind::Error, "CorvidServerSettings"));

    CorvidNetwork::SetCorvidServerSettings(nullptr);
    Engine::AssetStore broken(ContentWith("{ not json").string());
    CorvidNetwork::SetAssetStore(&broken);
    EXPECT_EQ(CorvidNetwork::CorvidServerSettings().masterServerPort, 7001);
    EXPECT_TRUE(log.Contains(Engine::LogKind::Error, "CorvidServerSettings: invalid networking settings"));
}

TEST_F(FacadeConnectionTest, PooledBuffersComeBackEmptyAndAreReused)
{
    std::unique_ptr<StreamBuffer> first = CorvidNetwork::MessageBufferPoolGet();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Capacity(), 10u);
    first->SetLength(7);
    first->SetPosition(5);
    StreamBuffer* address = first.get();
    CorvidNetwork::MessageBufferPoolPut(std::move(first));
    std::unique_ptr<StreamBuffer> again = CorvidNetwork::MessageBufferPoolGet();
    EXPECT_EQ(again.get(), address);
    EXPECT_EQ(again->Position(), 0u);
    EXPECT_EQ(again->Length(), 0u);
    EXPECT_NE(CorvidNetwork::MessageBufferPoolGet().get(), address);
}

TEST_F(FacadeConnectionTest, BufferPoolIsSharedSafelyBetweenThreads)
{
    CorvidNetworkState& state = CorvidNetwork::State();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            []
            {
                for (int i = 0; i < 500; ++i)
                {
                    auto buffer = CorvidNetwork::MessageBufferPoolGet();
                    buffer->SetLength(3);
                    CorvidNetwork::MessageBufferPoolPut(std::move(buffer));
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_GE(state.MessageBufferPool.size(), 1u);
    EXPECT_LE(state.MessageBufferPool.size(), 4u);
}

TEST_F(FacadeConnectionTest, OfflineMessagesComeBackAsRawMessagesExceptSendToOthers)
{
    CallbackRecorder recorder;
    CorvidNetwork::AddCallbackTarget(&recorder);
    CorvidNetwork::SetOfflineMode(true);
    recorder.events.clear();
    MessageWriter writer;
    MessagePtr toAll = Message::Create(OperationCode::SendToAll, writer);
    MessagePtr toOthers = Message::Create(OperationCode::SendToOthers, writer);
    EXPECT_TRUE(CorvidNetwork::SendMessage(*toAll, SendMode::Reliable));
    EXPECT_TRUE(CorvidNetwork::SendMessage(*toOthers, SendMode::Reliable));
    EXPECT_EQ(recorder.events, std::vector<std::string>{"OnRawMessage 0"});
}

TEST_F(FacadeConnectionTest, OnlineSendIsRecordedUnderTheCallingSite)
{
    CorvidNetwork::SetEnableNetworkMonitor(true);
    MessageWriter writer;
    writer.Write(std::int32_t{5});
    MessagePtr message = Message::Create(OperationCode::SendToAll, writer);
    // Not connected: the link refuses, the record is made all the same.
    const int line = __LINE__ + 1;
    EXPECT_FALSE(CorvidNetwork::SendMessage(*message, SendMode::Unreliable));
    NetworkMonitor::FLush();
#if defined(__cpp_lib_source_location)
    const std::string type = "FacadeConnectionTest_OnlineSendIsRecordedUnderTheCallingSite_Test";
#else
    const std::string type = "CorvidNetworkConnection_test";
#endif
    const std::string key = "M-" + type + "-TestBody-" + std::to_string(line);
    const std::vector<std::string>& keys = NetworkMonitor::Keys();
    EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end())
        << (keys.empty() ? "no keys" : keys.front());
}

} // namespace
} // namespace Corvid::Network::Testing
