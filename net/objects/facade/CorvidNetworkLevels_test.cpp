/*
 * Exercises level loading through the facade with real scene files, from the paused traffic to the
 * activated scene. The fixture routes loads to a loader over test content and advances them frame
 * by frame, so a test can look at the state before, during and after a load. Some tests act as a
 * follower in a hand-built room whose master is another actor; others use an offline room, where
 * the local player is the master. Most checks read the facade's shared state, the log and the name
 * of the active scene.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneLoader.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/FacadeTestSupport.h"
#include "net/objects/facade/SceneManagerHelper.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/model/Room.h"

namespace Corvid::Network::Testing
{
namespace
{

// Falls back to the working directory when the variable is not set, so the tests then have to be
// started from the source root.
std::string LevelContent()
{
    const char* source = std::getenv("CORVID_SOURCE_DIR");
    return std::string(source ? source : ".") + "/content/net_test";
}

class FacadeLevelTest : public OfflineFacadeTest
{
protected:
    void SetUp() override
    {
        OfflineFacadeTest::SetUp();
        // Loads now go to the test content instead of the engine's main loader.
        CorvidNetwork::SetSceneLoader(&_loader);
        // The driver ends a load when the new scene is in.
        ASSERT_NE(NetworkHandler::Instance(), nullptr);
        // One frame lets pending start-up work run. The log is cleared after it, so that the
        // assertions see messages of the test alone.
        Frames(1);
        log.Clear();
    }

    // The local player (actor 1) in a joined room whose master client is actor 2.
    static Room& JoinAsNonMaster(const Utilities::Hashtable& roomProperties)
    {
        NetworkingClient& client = *CorvidNetwork::NetworkingClient();
        client.CurrentRoom = std::make_shared<Room>("room", &roomProperties);
        // The number is set before the player is stored, so the room receives it as actor 1. With
        // the master set to 2, the client is in a room without being its master, which is the
        // condition for following a level.
        client.LocalPlayer->ChangeLocalID(1);
        client.CurrentRoom->StorePlayer(client.LocalPlayer);
        client.CurrentRoom->SetMasterClientIdLocal(2);
        client.CurrentRoom->NetworkingClient = &client;
        client.SetState(ClientState::Joined);
        return *client.CurrentRoom;
    }

    static Utilities::Hashtable SceneProperty(const Value& level)
    {
        Utilities::Hashtable properties;
        properties.Set(Value(CorvidNetwork::CurrentSceneProperty), level);
        return properties;
    }

    // Names of the scenes that finished loading from now on.
    std::vector<std::string>& RecordLoadedScenes()
    {
        // The listener captures the fixture and appends as scenes load, so the returned reference
        // keeps filling after this call.
        Engine::Runtime::Get().Scenes().AddLoadedListener([this](Engine::Scene& scene, Engine::LoadSceneMode)
                                                          { loadedScenes.push_back(scene.Name()); });
        return loadedScenes;
    }

    // Advances frames until the load's operation is gone, six at most. A load that hangs therefore
    // shows up as a failed check in the test and not as an endless loop.
    static void FinishLoad()
    {
        for (int i = 0; i < 6 && CorvidNetwork::State()._AsyncLevelLoadingOperation; ++i)
        {
            Frames(1);
        }
    }

    // The store is declared before the loader, which refers to it: members are built in this order
    // and destroyed in reverse.
    Engine::AssetStore _store{LevelContent()};
    Engine::SceneLoader _loader{_store};
    std::vector<std::string> loadedScenes;
};

// Follows one load from start to end: progress goes from 0 through a value in between to 1, and
// the queue is stopped for as long as the load runs.
TEST_F(FacadeLevelTest, LoadLevelPausesTheTrafficUntilTheLevelIsInAndReportsProgress)
{
    EXPECT_EQ(CorvidNetwork::LevelLoadingProgress(), 0.0f);
    CorvidNetwork::LoadLevel("NetLevelA");
    EXPECT_FALSE(CorvidNetwork::IsMessageQueueRunning());
    ASSERT_TRUE(CorvidNetwork::State().loadingLevelName.has_value());
    EXPECT_EQ(*CorvidNetwork::State().loadingLevelName, "NetLevelA");
    // A single frame leaves the load unfinished, which makes the value between 0 and 1 observable.
    Frames(1);
    const float partway = CorvidNetwork::LevelLoadingProgress();
    EXPECT_GT(partway, 0.0f);
    EXPECT_LT(partway, 1.0f);
    FinishLoad();
    EXPECT_EQ(CorvidNetwork::State()._AsyncLevelLoadingOperation, nullptr);
    EXPECT_EQ(SceneManagerHelper::ActiveSceneName(), "NetLevelA");
    // A scene loaded by name reports -1 as its build index, the same value that stands for no
    // number in loadingLevelId.
    EXPECT_EQ(SceneManagerHelper::ActiveSceneBuildIndex(), -1);
    EXPECT_EQ(CorvidNetwork::LevelLoadingProgress(), 1.0f) << "a finished load reads as complete";
    EXPECT_TRUE(CorvidNetwork::IsMessageQueueRunning());
    EXPECT_FALSE(CorvidNetwork::State().loadingLevelAndPausedNetwork);
    EXPECT_EQ(CorvidNetwork::State().loadingLevelId, -1);
}

// Covers both kinds of failure. A level number is refused before the pause begins; an unknown name
// does pause the traffic, and the completion callback has to release it.
TEST_F(FacadeLevelTest, LoadsThatCannotRunDoNotHoldTheTrafficBack)
{
    CorvidNetwork::LoadLevel(3);
    EXPECT_TRUE(log.Contains("LoadLevel(3) failed. Scenes have no build numbers here"));
    EXPECT_TRUE(CorvidNetwork::IsMessageQueueRunning());

    CorvidNetwork::LoadLevel("NoSuchLevel");
    // The missing level is not noticed at the start of the load, so the queue is stopped at first.
    EXPECT_FALSE(CorvidNetwork::IsMessageQueueRunning());
    FinishLoad();
    EXPECT_TRUE(log.Contains("LoadLevel failed. Level NoSuchLevel could not be loaded."));
    EXPECT_TRUE(CorvidNetwork::IsMessageQueueRunning());
    EXPECT_FALSE(CorvidNetwork::State().loadingLevelAndPausedNetwork);
}

// The property is there from the beginning, so the first call shows that the switch alone holds
// the client back.
TEST_F(FacadeLevelTest, NonMasterFollowsTheSynchronisedLevel)
{
    JoinAsNonMaster(SceneProperty(Value("NetLevelB")));
    ASSERT_TRUE(CorvidNetwork::InRoom());
    ASSERT_FALSE(CorvidNetwork::IsMasterClient());
    CorvidNetwork::LoadLevelIfSynced();
    EXPECT_EQ(CorvidNetwork::State()._AsyncLevelLoadingOperation, nullptr) << "synchronisation is off";
    EXPECT_TRUE(CorvidNetwork::IsMessageQueueRunning());

    // No separate call is needed: switching it on inside a room starts the load.
    CorvidNetwork::SetAutomaticallySyncScene(true);
    EXPECT_FALSE(CorvidNetwork::IsMessageQueueRunning());
    FinishLoad();
    EXPECT_EQ(SceneManagerHelper::ActiveSceneName(), "NetLevelB");

    // The level in the property is already the active one.
    CorvidNetwork::LoadLevelIfSynced();
    EXPECT_EQ(CorvidNetwork::State()._AsyncLevelLoadingOperation, nullptr);
    EXPECT_TRUE(CorvidNetwork::IsMessageQueueRunning());
}

// A float is neither a number of a level nor a name. The follower leaves it alone, without a pause
// and without a logged problem.
TEST_F(FacadeLevelTest, NonMasterIgnoresPropertiesThatNameNoLevel)
{
    JoinAsNonMaster(SceneProperty(Value(2.5f)));
    CorvidNetwork::SetAutomaticallySyncScene(true);
    EXPECT_EQ(CorvidNetwork::State()._AsyncLevelLoadingOperation, nullptr);
    EXPECT_TRUE(CorvidNetwork::IsMessageQueueRunning());
    EXPECT_TRUE(log.Problems().empty());
}

// Two loads in a row by the master. The room property has to follow the latest request, and the
// first scene must not become active at any point.
TEST_F(FacadeLevelTest, MasterPublishesItsLevelAndALaterLevelCancelsTheRunningLoad)
{
    CorvidNetwork::SetOfflineMode(true);
    ASSERT_TRUE(CorvidNetwork::CreateRoom(EnterRoomParams()));
    CorvidNetwork::SetAutomaticallySyncScene(true);
    EXPECT_EQ(CorvidNetwork::State()._AsyncLevelLoadingOperation, nullptr) << "the master does not follow";

    // Taken before the first load, so an activation of the first level would be recorded too.
    const std::vector<std::string>& loaded = RecordLoadedScenes();
    CorvidNetwork::LoadLevel("NetLevelA");
    Room* room = CorvidNetwork::CurrentRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->CustomProperties()[Value(CorvidNetwork::CurrentSceneProperty)], Value("NetLevelA"));

    // No frame has run since the first load began, so it is still in progress. Publishing the new
    // level logs the warning and cancels it within this call.
    CorvidNetwork::LoadLevel("NetLevelB");
    EXPECT_TRUE(log.Contains(
        "The running level load is cancelled, because another scene should be loaded: NetLevelB"));
    EXPECT_EQ(room->CustomProperties()[Value(CorvidNetwork::CurrentSceneProperty)], Value("NetLevelB"));
    FinishLoad();
    EXPECT_EQ(SceneManagerHelper::ActiveSceneName(), "NetLevelB");
    EXPECT_EQ(loaded, std::vector<std::string>{"NetLevelB"}) << "the cancelled level is never activated";
    // The cancel finishes the first scene's build and unloads it, so it must not remain among the
    // scenes either.
    EXPECT_EQ(Engine::Runtime::Get().Scenes().GetSceneByName("NetLevelA"), nullptr);
    EXPECT_TRUE(CorvidNetwork::IsMessageQueueRunning());
}

// Calls the publishing step directly, since LoadLevel accepts just numbers and names. Null and a
// float fail at different checks with their own messages, and neither may reach the room
// properties.
TEST_F(FacadeLevelTest, MasterRefusesLevelsOfOtherTypes)
{
    CorvidNetwork::SetOfflineMode(true);
    ASSERT_TRUE(CorvidNetwork::CreateRoom(EnterRoomParams()));
    CorvidNetwork::SetAutomaticallySyncScene(true);
    CorvidNetwork::SetLevelInPropsIfSynced(Value());
    EXPECT_TRUE(log.Contains("Parameter levelId can't be null!"));
    CorvidNetwork::SetLevelInPropsIfSynced(Value(1.5f));
    EXPECT_TRUE(log.Contains("Parameter levelId must be int or string!"));
    EXPECT_FALSE(CorvidNetwork::CurrentRoom()->CustomProperties().ContainsKey(
        Value(CorvidNetwork::CurrentSceneProperty)));
}

// Leaving offline mode during a load has to cancel it and let the messages flow again.
TEST_F(FacadeLevelTest, LeavingTheOfflineRoomDropsItsLevelLoad)
{
    CorvidNetwork::SetOfflineMode(true);
    ASSERT_TRUE(CorvidNetwork::CreateRoom(EnterRoomParams()));
    const std::vector<std::string>& loaded = RecordLoadedScenes();
    CorvidNetwork::LoadLevel("NetLevelA");
    CorvidNetwork::SetOfflineMode(false);
    EXPECT_EQ(CorvidNetwork::State()._AsyncLevelLoadingOperation, nullptr);
    EXPECT_TRUE(CorvidNetwork::IsMessageQueueRunning());
    // Extra frames give a load that was not really dropped the chance to show up before the
    // checks.
    Frames(4);
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(Engine::Runtime::Get().Scenes().GetSceneByName("NetLevelA"), nullptr);
}

} // namespace
} // namespace Corvid::Network::Testing
