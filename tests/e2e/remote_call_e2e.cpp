// Remote calls from phones against the battle server as a process: two phones in this process
// join its room over ENet. Calls that only the server may send (the battle controller's game over and
// scene-load signal) and a call whose name no remote-callable class of the server registers are not
// relayed to the other phone, and the server logs and counts each refusal; the server's own calls
// and the heartbeat that any peer may send still arrive. A custom event sent after them shows that the
// phone's traffic is relayed and that the calls would have arrived by then.
#include "tests/e2e/E2eProcess.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "net/room/callbacks/IOnCustomEventCallback.h"
#include "net/room/client/IRoomFacade.h"
#include "net/room/client/RoomClientTestSupport.h"
#include "net/room/client/RoomFacadeServices.h"
#include "net/room/protocol/CustomEvent.h"
#include "net/room/wire/Utf16.h"

namespace
{
namespace fs = std::filesystem;
using E2e::Read;
using namespace Corvid::Network;

// The calls and events that reach this process's phones.
class Received final : public IRoomFacade, public IOnCustomEventCallback
{
public:
    Received() { RoomFacadeServices::Set(this); }
    ~Received() override { RoomFacadeServices::Set(nullptr); }

    void ExecuteRpc(const NetworkRpcEvent& rpcEvent) override
    {
        calls.push_back({rpcEvent.MethodHashCode, rpcEvent.SenderActorNr});
    }
    void OnEvent(const CustomEvent& customEvent) override { events.push_back(customEvent.EventCode); }

    // How many calls of that name arrived from that actor.
    int Count(const char* method, std::int32_t sender) const
    {
        int n = 0;
        for (const auto& [hash, from] : calls)
            n += hash == GetStableHashCode(method) && from == sender ? 1 : 0;
        return n;
    }

    std::vector<std::pair<std::int32_t, std::int32_t>> calls;
    std::vector<std::uint8_t> events;
};

class RemoteCallE2e : public Testing::RoomClientTest
{
protected:
    void SetUp() override
    {
        RoomClientTest::SetUp();
        server = std::getenv("CORVID_BATTLE_SERVER") ? std::getenv("CORVID_BATTLE_SERVER") : "";
        ASSERT_TRUE(fs::exists(server)) << "CORVID_BATTLE_SERVER must name the built battle_server";
        folder = E2e::Scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override
    {
        RoomClientTest::TearDown();
        fs::remove_all(folder);
    }

    // A phone's entry, as the headless client makes it.
    NetworkingClient& Phone(const std::string& userId, std::uint16_t port)
    {
        NetworkingClient& phone = NewClient(ServerMode::Client);
        phone.lastJoinType = JoinType::JoinRoom;
        EnterRoomParams& entry = phone.enterRoomParamsCache;
        entry.SetRoomName("WobblyRoom");
        entry.SetUserId(userId);
        entry.RoomOptions.GameId = "wobbly";
        entry.RoomOptions.MaxPlayers = 60;
        Utilities::Hashtable properties;
        properties.Set(Value("playerMode"), Value("client"));
        entry.PlayerProperties = properties;
        EXPECT_TRUE(phone.Connect("127.0.0.1", port, ServerConnection::HostGameServer));
        return phone;
    }

    std::string server;
    fs::path folder;
};

TEST_F(RemoteCallE2e, ServerOnlyAndUnregisteredCallsFromAPhoneReachNoOtherPhoneAndAreCounted)
{
    const std::uint16_t gamePort = E2e::FreePort(SOCK_DGRAM);
    const fs::path json = folder / "server.json";
    std::ofstream(json) << R"({"isIndependent": true})";
    const fs::path out = folder / "out.txt";
    E2e::Child child({server, "-serverjson", json.string(), "-PORT", std::to_string(gamePort), "-QueryPort",
                      std::to_string(E2e::FreePort(SOCK_DGRAM)), "-log", (folder / "log").string()},
                     {"CORVID_CONTENT_DIR=" + std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content"},
                     out.string());
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(Testing::WaitUntil(
        [&] {
            return Read(out).find("game port " + std::to_string(gamePort) + " open to phones") !=
                   std::string::npos;
        }))
        << Read(out);

    Received received;
    NetworkingClient& hostile = Phone("1001", gamePort);
    NetworkingClient& other = Phone("1002", gamePort);
    other.AddCallbackTarget(static_cast<IOnCustomEventCallback*>(&received));
    ASSERT_TRUE(PumpUntil([&] { return hostile.InRoom() && other.InRoom(); })) << Read(out);

    // The calls of both phones of this process arrive here: the server's own calls, the load signal
    // buffered for late joiners and each phone's start point, arrive once per phone from the server.
    const std::int32_t serverActor = 1;
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            return received.Count("RpcReadyToLoadGameScene", serverActor) == 2 &&
                   received.Count("RpcSyncStartPositionIndex", serverActor) == 2;
        }))
        << Read(out);

    // On the battle controller's view (id 9999).
    for (const char* method :
         {"RpcGameOverClient", "RpcReadyToLoadGameScene", "RpcNeverDeclaredClient", "RpcHeartbeatTimeClient"})
    {
        NetworkRpcEvent call;
        call.ViewId = 9999;
        call.SenderActorNr = hostile.LocalPlayer->ActorNumber();
        call.Target = RpcTarget::Others;
        call.TargetActors = {0};
        call.MethodHashCode = GetStableHashCode(method);
        ASSERT_TRUE(hostile.OpRaiseRpcEvent(call));
    }
    CustomEvent after;
    after.senderActorNr = hostile.LocalPlayer->ActorNumber();
    after.EventCode = 9;
    after.EventContent = Value("after");
    ASSERT_TRUE(hostile.OpRaiseCustomEvent(after, Models::SendOptions::SendReliable));

    ASSERT_TRUE(PumpUntil([&] { return !received.events.empty(); })) << Read(out);
    EXPECT_EQ(received.events, (std::vector<std::uint8_t>{9}));
    const std::int32_t hostileActor = hostile.LocalPlayer->ActorNumber();
    EXPECT_EQ(received.Count("RpcGameOverClient", hostileActor), 0) << "a phone's game over was relayed";
    EXPECT_EQ(received.Count("RpcReadyToLoadGameScene", hostileActor), 0)
        << "a phone's load signal was relayed";
    EXPECT_EQ(received.Count("RpcNeverDeclaredClient", hostileActor), 0)
        << "the unregistered call was relayed";
    EXPECT_EQ(received.Count("RpcReadyToLoadGameScene", serverActor), 2);
    EXPECT_EQ(received.Count("RpcHeartbeatTimeClient", hostileActor), 1) << "any peer may send the heartbeat";
    EXPECT_TRUE(Testing::WaitUntil(
        [&]
        {
            const std::string text = Read(out);
            return text.find("Refused server_call_from_client from client") != std::string::npos &&
                   text.find("(2 so far): remote call") != std::string::npos &&
                   text.find("Refused unregistered_call from client") != std::string::npos;
        }))
        << Read(out);
    EXPECT_NE(Read(out).find("(1 so far): remote call"), std::string::npos) << Read(out);

    hostile.Disconnect(DisconnectCause::DisconnectByClientLogic);
    other.Disconnect(DisconnectCause::DisconnectByClientLogic);
    child.Signal(SIGTERM);
    EXPECT_EQ(child.Wait(200), 0) << Read(out);
}

} // namespace
