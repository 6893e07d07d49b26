#include "net/objects/adaptor/AutoConnectAndJoin.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/scene/SceneObject.h"
#include "net/objects/facade/FacadeTestSupport.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/master/MasterServerClient.h"
#include "net/room/master/MasterServerTestPeer.h"
#include "net/room/model/Room.h"
#include "net/room/server/host/EmbeddedGameServer.h"
#include "net/room/server/room/ForwardManager.h"
#include "net/room/settings/ServerSettings.h"

namespace Corvid::Network::Testing
{
namespace
{

using Peer = MasterServerTestPeer;

class AutoConnectAndJoinTest : public OfflineFacadeTest
{
protected:
    // One frame of 0.02 s of game time and a moment for the network threads.
    static void Frame()
    {
        Engine::Runtime::Get().Frame(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    static int FramesUntil(const std::function<bool()>& done, int limit = 3000)
    {
        for (int frames = 0; frames < limit; ++frames)
        {
            if (done())
            {
                return frames;
            }
            Frame();
        }
        return -1;
    }
};

TEST_F(AutoConnectAndJoinTest, ReachesARoomAndAsksAgainTenSecondsAfterAFailure)
{
    Peer peer;
    const std::uint16_t gamePort = FreeTestPort(SOCK_DGRAM);
    Server::ForwardManagerOptions options;
    options.isLocalConnection = [](Server::ServerClient&) { return true; };
    Server::EmbeddedGameServer gameServer(
        Server::ServerSpawnData::ForGamePort(gamePort, {Server::ForwardManager::Type(options)}));
    gameServer.StartServer(false, true);
    CorvidNetwork::CorvidServerSettings().masterServerAddress = "127.0.0.1";
    CorvidNetwork::CorvidServerSettings().masterServerPort = peer.port;
    peer.Script(6, Peer::Reply::Fail("no room"));

    // The fixture's reset made a new driver; the facade's room client goes with it.
    NetworkHandler* driver = NetworkHandler::Instance();
    driver->SetClient(CorvidNetwork::NetworkingClient());
    CorvidNetwork::NetworkingClient()->SetDispatchQueues(driver->Queues());
    Engine::SceneObject::Create("Auto")->AddComponent<AutoConnectAndJoin>();
    auto randomJoins = [&]
    {
        int count = 0;
        for (const auto& request : peer.Requests())
        {
            count += request.operation == 6 ? 1 : 0;
        }
        return count;
    };
    ASSERT_GE(FramesUntil([&] { return randomJoins() == 1; }), 0);
    const std::string body = peer.Requests().back().body;
    EXPECT_NE(body.find(R"("userId":"QuickTest-)"), std::string::npos) << body;
    EXPECT_NE(body.find(R"("maxPlayers":4,)"), std::string::npos) << body;
    EXPECT_NE(body.find(R"("gameId":"QuickstartGame")"), std::string::npos) << body;
    EXPECT_NE(body.find(R"("secondsToWait":30,)"), std::string::npos) << body;

    peer.Script(6, Peer::Reply::Answer(R"({"roomAllocation":{"roomName":"quick","hgsId":"h1"},)"
                                       R"("gameServer":{"networkAddress":"127.0.0.1","port":")" +
                                       std::to_string(gamePort) + R"("}})"));
    const int frames = FramesUntil([&] { return randomJoins() == 2; });
    // 10 s of game time, counted from the failure, which arrives a few frames after the request.
    EXPECT_GE(frames, 500);
    EXPECT_LT(frames, 560);
    ASSERT_GE(FramesUntil([] { return CorvidNetwork::InRoom(); }), 0);
    EXPECT_EQ(CorvidNetwork::CurrentRoom()->Name(), "quick");
    CorvidNetwork::Disconnect();
    FramesUntil([] { return CorvidNetwork::NetworkClientState() == ClientState::Disconnected; }, 500);
}

} // namespace
} // namespace Corvid::Network::Testing
