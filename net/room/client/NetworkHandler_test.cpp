/*
 * Runs the network driver inside a stepped engine and checks its queues, pacing and lifetime.
 * Tests queue tasks or install fakes for the facade and the master-server link, advance time with
 * Frames(count, seconds), then look at what ran and in which order. The frame length picks the
 * path: 0.02 s gives one physics step, 0.04 s gives two and 0.001 s gives none, so draining and
 * pumping can be seen both in the step and outside it.
 */
#include "net/room/client/NetworkHandler.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "net/room/client/IMasterServerLink.h"
#include "net/room/client/RoomClientTestSupport.h"
#include "net/room/client/RoomFacadeServices.h"

namespace Corvid::Network::Testing
{
namespace
{

// Registers itself as the facade for exactly its own lifetime. The destructor sets null instead of
// restoring an earlier facade, so only one may be alive at a time. The fields are public so that a
// test can change them between frames.
class PausableFacade final : public IRoomFacade
{
public:
    PausableFacade() { RoomFacadeServices::Set(this); }
    ~PausableFacade() override { RoomFacadeServices::Set(nullptr); }
    bool IsMessageQueueRunning() const override { return running; }
    int SerializationRate() const override { return rate; }
    void RunViewUpdate() override { ++viewUpdates; }

    bool running = true;
    int rate = 10;
    int viewUpdates = 0;
};

// Reports itself as not connected and refuses every request, yet counts ProcessPackets calls. The
// tests that expect pumps therefore also show that the driver pumps a link without waiting for it
// to be connected.
class CountingMasterLink final : public IMasterServerLink
{
public:
    void Connect(const std::string&, int) override {}
    void Disconnect() override {}
    bool IsConnected() const override { return false; }
    void ProcessPackets() override { ++pumps; }
    void EstablishEncryption() override {}
    bool SendAuthenticate(const AuthenticationValues*) override { return false; }
    std::uint16_t JoinLobby(const Models::JoinLobbyRequest&) override { return 0; }
    std::uint16_t LeaveLobby(const Models::LeaveLobbyRequest&) override { return 0; }
    std::uint16_t CreateGame(const Models::CreateGameRequest&) override { return 0; }
    std::uint16_t RoomJoinGame(const Models::RoomJoinGameRequest&) override { return 0; }
    std::uint16_t CreateTicketAndJoinGame(const Models::CreateTicketRequest&) override { return 0; }
    std::uint16_t StopMatchMaking(const Models::StopMatchMakingRequest&) override { return 0; }
    int pumps = 0;
};

// Runs in the early group, right behind the driver.
class EarlyStepProbe final : public Engine::Component
{
public:
    static constexpr int kExecutionOrder = NetworkHandler::kExecutionOrder + 1;
    // Dereferences without a check, so the test must set ran before the first frame.
    void OnPhysicsStep() override { seen.push_back(*ran); }
    const bool* ran = nullptr;
    std::vector<bool> seen;
};

using NetworkHandlerTest = RoomClientTest;

TEST_F(NetworkHandlerTest, PausedMessageQueueKeepsMessagesInOrderWhileOfflineTasksRun)
{
    PausableFacade facade;
    facade.running = false;
    std::vector<std::string> ran;
    for (int i = 0; i < 3; ++i)
    {
        // The index is captured by value because the task runs long after this loop iteration has
        // ended.
        driver->InvokeAsync([&ran, i] { ran.push_back("message " + std::to_string(i)); });
    }
    driver->InvokeAsyncOffline([&ran] { ran.push_back("offline 0"); });
    Frames(1, 0.02f);
    driver->InvokeAsyncOffline([&ran] { ran.push_back("offline 1"); });
    Frames(1, 0.02f);
    EXPECT_EQ(ran, (std::vector<std::string>{"offline 0", "offline 1"}));
    // A paused pass leaves the messages in the queue instead of taking them out and dropping them,
    // so all three are still counted after two frames.
    EXPECT_EQ(driver->Queues()->dispatchTaskQueue.Count(), 3u);

    facade.running = true;
    Frames(1, 0.02f);
    EXPECT_EQ(ran,
              (std::vector<std::string>{"offline 0", "offline 1", "message 0", "message 1", "message 2"}));
}

TEST_F(NetworkHandlerTest, PauseTakesEffectBetweenTwoTasksOfOnePass)
{
    PausableFacade facade;
    std::vector<int> ran;
    driver->InvokeAsync(
        [&]
        {
            ran.push_back(0);
            // The pause comes from inside a running task, so the drain has to ask the facade again
            // before each task. If it asked only once per pass, the second task would run in this
            // frame too.
            facade.running = false;
        });
    driver->InvokeAsync([&] { ran.push_back(1); });
    Frames(1, 0.02f);
    EXPECT_EQ(ran, std::vector<int>{0});
    facade.running = true;
    Frames(1, 0.02f);
    EXPECT_EQ(ran, (std::vector<int>{0, 1}));
}

TEST_F(NetworkHandlerTest, FailingTaskDoesNotStopTheRestOfThePass)
{
    LogCapture log;
    CountingMasterLink master;
    NetworkingClient& client = NewClient(ServerMode::Client);
    client.MasterServerPeer = &master;
    driver->SetClient(&client);
    std::vector<std::string> ran;
    // The failing task is put at the head of its queue so that the task behind it proves the pass
    // went on. The message queue below has its failure in the middle for the same reason.
    driver->InvokeAsyncOffline([] { throw std::runtime_error("offline task broke"); });
    driver->InvokeAsyncOffline([&] { ran.push_back("offline after"); });
    driver->InvokeAsync([&] { ran.push_back("message before"); });
    driver->InvokeAsync([] { throw std::runtime_error("message task broke"); });
    driver->InvokeAsync([&] { ran.push_back("message after"); });
    Frames(1, 0.02f);
    EXPECT_EQ(ran, (std::vector<std::string>{"offline after", "message before", "message after"}));
    EXPECT_TRUE(log.Contains("offline task broke"));
    EXPECT_TRUE(log.Contains("message task broke"));
    // Two tasks threw in this frame and the link was still pumped, so the failures did not cut the
    // rest of the frame's work short.
    EXPECT_EQ(master.pumps, 1);
}

TEST_F(NetworkHandlerTest, PumpRunsFirstInThePhysicsStep)
{
    bool ran = false;
    auto* probe = Engine::SceneObject::Create("probe")->AddComponent<EarlyStepProbe>();
    probe->ran = &ran;
    driver->InvokeAsync([&ran] { ran = true; });
    Frames(1, 0.02f);
    // The single entry stands for one physics step, and it must be true: had the task waited for
    // the frame hook, the probe would have recorded false.
    EXPECT_EQ(probe->seen, std::vector<bool>{true});
}

TEST_F(NetworkHandlerTest, MasterServerLinkIsPumpedOncePerFrame)
{
    CountingMasterLink master;
    NetworkingClient& client = NewClient(ServerMode::Client);
    client.MasterServerPeer = &master;
    driver->SetClient(&client);
    // Two physics steps: pumped in the first only.
    Frames(1, 0.04f);
    EXPECT_EQ(master.pumps, 1);
    // No physics step: the task queue drains in the frame and the link is pumped late.
    bool ran = false;
    driver->InvokeAsync([&ran] { ran = true; });
    // One millisecond is too short for a physics step, so the work falls to the frame hooks.
    Frames(1, 0.001f);
    EXPECT_TRUE(ran);
    // The count is a running total: one pump from the frame with two steps and one from the frame
    // with none.
    EXPECT_EQ(master.pumps, 2);
}

TEST_F(NetworkHandlerTest, ViewUpdatesFollowTheSerialisationRate)
{
    PausableFacade facade;
    facade.rate = 0;
    // The interval is read when the driver is enabled.
    driver->SetEnabled(false);
    driver->SetEnabled(true);
    EXPECT_EQ(driver->UpdateIntervalOnSerialize, 0);
    Frames(5, 0.01f);
    // An interval of 0 sets no pacing, so each of the five frames makes an update.
    EXPECT_EQ(facade.viewUpdates, 5);

    facade.rate = 10;
    driver->SetEnabled(false);
    driver->SetEnabled(true);
    // 1000 ms divided by a rate of 10 gives 100 ms. The rate is read on enabling, hence the toggle
    // above.
    EXPECT_EQ(driver->UpdateIntervalOnSerialize, 100);
    facade.viewUpdates = 0;
    // 92 ms apart: 10 ms frames give one update every tenth frame.
    Frames(40, 0.01f);
    // Forty frames of 10 ms cover 400 ms, which gives four updates, or five if the first is
    // already due when counting starts.
    EXPECT_GE(facade.viewUpdates, 4);
    EXPECT_LE(facade.viewUpdates, 5);
}

TEST_F(NetworkHandlerTest, EmbeddedServerStartsOnceAndShutdownIsLoggedOnce)
{
    LogCapture log;
    const std::uint16_t port = FreeUdpPort();
    driver->StartEmbeddedGameServer(port);
    try
    {
        driver->StartEmbeddedGameServer(port);
        // Reached only when the second start does not throw; without it the test would pass
        // silently in that case.
        ADD_FAILURE() << "second start accepted";
    }
    catch (const std::logic_error& e)
    {
        EXPECT_STREQ(e.what(), "The server has already been Started!");
    }
    EXPECT_NE(driver->AcquireLocalConnection(), nullptr);
    // Starting opens the local side alone, so a local connection is available while the ENet
    // listener stays closed until ExposeEmbeddedServer.
    EXPECT_FALSE(driver->EmbeddedGameServer()->EnetListener()->IsRunning());

    driver->Destroy("OnDestroy");
    driver->Destroy("OnApplicationQuit");
    EXPECT_TRUE(log.Contains("Destroying NetworkHandler with OnDestroy"));
    EXPECT_TRUE(log.Contains("Ignore destroying NetworkHandler with OnApplicationQuit as we have destroyed"));
    EXPECT_EQ(driver->EmbeddedGameServer(), nullptr);
    // After shutdown Instance() gives null instead of making a new driver, so callers must check
    // the pointer.
    EXPECT_EQ(NetworkHandler::Instance(), nullptr);
}

TEST_F(NetworkHandlerTest, ForcedTimeSyncIsServedByTheRepeatingStep)
{
    NetworkingClient& client = NewClient(ServerMode::Host);
    driver->SetClient(&client);
    driver->ForceServerTimeSync = true;
    // The first check runs 2 s after start.
    Frames(90, 0.02f);
    // 90 frames of 0.02 s make 1.8 s, just short of the first check. The next 20 bring the total
    // to 2.2 s, past the check at 2 s and well before the following one at 5 s.
    EXPECT_TRUE(driver->ForceServerTimeSync);
    Frames(20, 0.02f);
    EXPECT_FALSE(driver->ForceServerTimeSync);
}

} // namespace
} // namespace Corvid::Network::Testing
