/*
 * Exercises the static facade without a server, judging it by return values, by the facade's state
 * and by captured log lines. Tests that call RPCs enter the offline room, build an object with a
 * view and a probe, and then read the probe's list of calls to see what ran. Others set up the
 * shared state by hand, for example the last used sub id or the view list, to reach a boundary
 * directly. Destroyed objects disappear with an engine frame, so those tests step one frame before
 * they look for them.
 */
#include "net/objects/facade/CorvidNetwork.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/loading/SceneLoaderManager.h"
#include "net/objects/facade/FacadeTestSupport.h"
#include "net/objects/facade/RPCMethodCache.h"
#include "net/objects/pools/INetworkTemplatePool.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/model/Room.h"
#include "net/room/settings/ServerSettings.h"

namespace Corvid::Network::Testing
{
namespace
{

class FacadeTest : public OfflineFacadeTest
{
protected:
    // An object with a view under `id` and a probe.
    static CorvidNetworkView* MakeView(std::int32_t id, RpcProbe** probe = nullptr)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("Probe");
        auto* view = object->AddComponent<CorvidNetworkView>();
        RpcProbe* added = object->AddComponent<RpcProbe>();
        if (probe)
        {
            *probe = added;
        }
        // Set last, so the object already carries its view and probe when the view is registered.
        // An id that is in use makes the older object go away, so tests take distinct ids unless
        // that is what they check.
        view->SetViewID(id);
        return view;
    }

    // Offline mode has to be on before CreateRoom, which then succeeds at once without a server.
    // The assertion returns from this helper only, so a calling test continues after a failure
    // here.
    static void EnterOfflineRoom()
    {
        CorvidNetwork::SetOfflineMode(true);
        EnterRoomParams parameters;
        ASSERT_TRUE(CorvidNetwork::CreateRoom(parameters));
    }

    // Wraps the items as one argument list. A call without arguments passes an empty Value()
    // instead of this.
    static Value Args(std::vector<Value> items) { return Value(ObjectArray{std::move(items)}); }
};

// The hash starts at 23 and takes h * 31 + c for each character, so the empty name gives 23. For
// "abc": 23 * 31 + 97 = 810, 810 * 31 + 98 = 25208, 25208 * 31 + 99 = 781547. Peers find a method
// by this number, so it must not change.
TEST_F(FacadeTest, MethodHashIsTheStableNameHash)
{
    EXPECT_EQ(RPCMethodCache::GetStableHashCode(""), 23);
    EXPECT_EQ(RPCMethodCache::GetStableHashCode("abc"), 781547);
}

TEST_F(FacadeTest, ClassTableListsOwnMethodsInOrderThenInheritedWithParameterLists)
{
    const RpcClassMethods& table = RpcProbe::CorvidRpcClassTable();
    std::vector<std::string> names;
    for (const RpcMethod& method : table.Methods())
    {
        names.push_back(method.Name());
    }
    // The order matters as well as the content: RpcBaseClient is inherited and therefore comes
    // last.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Pair", "Whole", "Bare", "Paint", "Place", "Hit", "RpcHitClient",
                                        "TargetRpcTellTarget", "CmdJumpCommand", "RpcBaseClient"}));
    // Fatal on a wrong size, because the next lines index both parameters.
    ASSERT_EQ(table.Methods()[0].Parameters().size(), 2u);
    EXPECT_EQ(table.Methods()[0].Parameters()[0].kind, RpcParameterKind::Int32);
    EXPECT_EQ(table.Methods()[0].Parameters()[1].kind, RpcParameterKind::String);
    EXPECT_TRUE(table.Methods()[1].TakesOneArray());
    EXPECT_EQ(table.Methods()[3].Parameters()[0].kind, RpcParameterKind::Enum);
}

TEST_F(FacadeTest, ArgumentsAreMatchedByCountArrayRuleAndTypeBeforeTheCall)
{
    EnterOfflineRoom();
    RpcProbe* probe = nullptr;
    CorvidNetworkView* view = MakeView(1001, &probe);
    struct Case
    {
        const char* method;
        Value arguments;
        std::vector<std::string> calls;
        const char* error; // expected log fragment, or empty
    };
    // Each row is one call on the same probe. "Whole" takes a single array, so two arguments reach
    // it as one array of size 2, while "Bare" takes none and refuses them. A matching count is not
    // enough: "Pair" with its two values swapped fails at argument 0. Integers are not narrowed,
    // so an int64 3 does not fit "Hit", but a plain integer 2 is accepted for the enum of "Paint".
    const std::vector<Case> cases = {
        {"Pair", Args({Value(1), Value("a")}), {"Pair 1 a"}, ""},
        {"Whole", Args({Value(1), Value("a")}), {"Whole 2"}, ""},
        {"Bare", Args({Value(1), Value("a")}), {}, "but has wrong parameters"},
        {"Bare", Value(), {"Bare"}, ""},
        {"Pair", Value(), {}, "but has wrong parameters"},
        {"Pair", Args({Value("a"), Value(1)}), {}, "argument 0 does not fit"},
        {"Paint", Args({Value(2)}), {"Paint 2"}, ""},
        {"Place", Args({Value(CorvidVector3{0, 7, 0})}), {"Place 7"}, ""},
        {"Hit", Args({Value(std::int64_t{3})}), {}, "argument 0 does not fit"},
        {"RpcBaseClient", Value(), {"RpcBaseClient"}, ""},
        {"Missing", Value(), {}, "not found on object with CorvidView 1001"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.method);
        probe->calls.clear();
        log.Clear();
        view->RPC(c.method, RpcTarget::All, c.arguments);
        EXPECT_EQ(probe->calls, c.calls);
        // An empty fragment means that the call must succeed and leave no problem in the log.
        if (*c.error)
        {
            EXPECT_TRUE(log.Contains(c.error)) << (log.Problems().empty() ? "" : log.Problems().back());
        }
        else
        {
            // The streamed text is evaluated only when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(log.Problems().empty()) << log.Problems().front();
        }
    }
}

TEST_F(FacadeTest, TwoComponentsWithTheMethodBothRunAndTheDuplicateIsReported)
{
    EnterOfflineRoom();
    RpcProbe* probe = nullptr;
    CorvidNetworkView* view = MakeView(1002, &probe);
    auto* echo = view->GetSceneObject()->AddComponent<RpcEcho>();
    // The second component was added after the view, so the view is told to gather its RPC
    // components again.
    view->shouldRefreshRpcComponentCache = true;
    view->RPC("Hit", RpcTarget::All, Args({Value(5)}));
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit 5"}));
    EXPECT_EQ(echo->calls, (std::vector<std::string>{"Echo Hit 5"}));
    EXPECT_TRUE(log.Contains("RPC method 'Hit' found 2x on object with CorvidView 1002"));
}

TEST_F(FacadeTest, OfflineTargetsRunLocallyExceptOthers)
{
    EnterOfflineRoom();
    RpcProbe* probe = nullptr;
    CorvidNetworkView* view = MakeView(1003, &probe);
    // The local player is alone in the offline room and is also its master. Targets that include
    // the sender or the master therefore run once here, and the two "Others" targets reach nobody.
    const std::vector<std::pair<RpcTarget, int>> table = {
        {RpcTarget::All, 1},
        {RpcTarget::Others, 0},
        {RpcTarget::MasterClient, 1},
        {RpcTarget::AllBuffered, 1},
        {RpcTarget::OthersBuffered, 0},
        {RpcTarget::AllViaServer, 1},
        {RpcTarget::AllBufferedViaServer, 1},
    };
    for (const auto& [target, runs] : table)
    {
        probe->calls.clear();
        view->RPC("Bare", target);
        EXPECT_EQ(static_cast<int>(probe->calls.size()), runs) << static_cast<int>(target);
    }
}

TEST_F(FacadeTest, PrefixMismatchDropsTheCall)
{
    EnterOfflineRoom();
    RpcProbe* probe = nullptr;
    CorvidNetworkView* view = MakeView(1004, &probe);
    view->SetPrefix(2);
    // The body is built by hand and executed as if received, because a call through the view would
    // carry the view's own prefix 2 and match.
    NetworkRpcEvent body;
    body.ViewId = 1004;
    body.MethodHashCode = RPCMethodCache::GetStableHashCode("Bare");
    body.Prefix = 0;
    CorvidNetwork::ExecuteRpc(body, false);
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_TRUE(log.Contains("with a prefix of 0, our prefix is 2. The RPC has been ignored."));
}

TEST_F(FacadeTest, ViewIdsOfAnActorStartAtItsBlockWrapAndRunOut)
{
    // An actor's block starts at actor * 10000, and the sub id 0 is not given out: 3 * 10000 + 1 =
    // 30001.
    EXPECT_EQ(CorvidNetwork::AllocateViewID(3), 30001);
    MakeView(30001);
    EXPECT_EQ(CorvidNetwork::AllocateViewID(3), 30002);
    CorvidNetwork::State().lastUsedViewSubId = 9999;
    // From 9999 the search wraps to 0, which it skips, finds 1 taken by the view made above, and
    // settles on 2. The id 30002 comes out a second time because no view was registered under it:
    // allocating an id does not reserve it.
    EXPECT_EQ(CorvidNetwork::AllocateViewID(3), 30002) << "30001 is taken, 0 is skipped";
    CorvidNetwork::State().lastUsedViewSubId = 9999;
    CorvidNetwork::Destroy(CorvidNetwork::GetNetworkView(30001)); // outside a room: locally
    // The id is free again only once the object is really gone, hence the frame before the next
    // allocation.
    Engine::Runtime::Get().Frame(0.02f);
    EXPECT_EQ(CorvidNetwork::AllocateViewID(3), 30001);
    EXPECT_EQ(CorvidNetwork::AllocateViewID(0), 1);

    for (std::int32_t sub = 1; sub < CorvidNetwork::MAX_VIEW_IDS; ++sub)
    {
        // A key in the list counts as taken even with a null view, so the block of actor 5 can be
        // filled without making thousands of objects.
        CorvidNetwork::State().networkViewList.Set(50000 + sub, nullptr);
    }
    try
    {
        CorvidNetwork::AllocateViewID(5);
        FAIL() << "no exhaustion";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string(e.what()).find("User 5 is out of viewIDs"), std::string::npos);
    }
    // Drops the null placeholders, so that nothing run after this test meets them.
    CorvidNetwork::State().networkViewList.Clear();
}

TEST_F(FacadeTest, ViewIdRulesCreatorAndRefusedChange)
{
    CorvidNetworkView* scene = MakeView(9998);
    // The creator is the id divided by 10000, rounded down: 9998 gives 0, which marks a room view,
    // 19999 gives 1 and 20001 gives 2.
    EXPECT_EQ(scene->CreatorActorNr(), 0);
    EXPECT_TRUE(scene->IsRoomView());
    EXPECT_EQ(MakeView(20001)->CreatorActorNr(), 2);
    EXPECT_EQ(MakeView(19999)->CreatorActorNr(), 1);

    CorvidNetworkView* view = MakeView(0);
    Engine::Runtime::Get().Frame(0.02f);
    view->SetViewID(5);
    EXPECT_EQ(CorvidNetwork::GetNetworkView(5), view);
    // A registered view keeps its id: the change to 6 is refused and logged. Setting 0 is allowed
    // and takes the view out of the list.
    view->SetViewID(6);
    EXPECT_EQ(view->ViewID(), 5);
    EXPECT_TRUE(log.Contains("Changing a ViewID while it's in use is not possible"));
    view->SetViewID(0);
    EXPECT_EQ(CorvidNetwork::GetNetworkView(5), nullptr);
}

TEST_F(FacadeTest, SecondViewUnderAnOccupiedIdReplacesTheOldObject)
{
    CorvidNetworkView* first = MakeView(42);
    // Taken before the second view exists, because `first` may no longer be used once its object
    // is destroyed. The reference turns null instead.
    Engine::Ref<Engine::SceneObject> firstObject = first->GetSceneObject();
    CorvidNetworkView* second = MakeView(42);
    EXPECT_EQ(CorvidNetwork::GetNetworkView(42), second);
    EXPECT_TRUE(log.Contains("CorvidNetworkView ID duplicate found: 42"));
    Engine::Runtime::Get().Frame(0.02f);
    EXPECT_EQ(firstObject.Get(), nullptr);
}

TEST_F(FacadeTest, OfflineModeStatesAndTheOfflineRoom)
{
    EXPECT_EQ(CorvidNetwork::NetworkClientState(), ClientState::PeerCreated);
    CorvidNetwork::SetOfflineMode(true);
    EXPECT_EQ(CorvidNetwork::NetworkClientState(), ClientState::ConnectedToMasterServer);
    EXPECT_FALSE(CorvidNetwork::InRoom());
    EXPECT_TRUE(CorvidNetwork::IsMasterClient());
    EXPECT_TRUE(CorvidNetwork::IsConnected());
    EXPECT_TRUE(CorvidNetwork::PlayerList().empty());
    EnterRoomParams parameters;
    ASSERT_TRUE(CorvidNetwork::CreateRoom(parameters));
    EXPECT_TRUE(CorvidNetwork::InRoom());
    EXPECT_EQ(CorvidNetwork::CurrentRoom()->Name(), "offline room");
    EXPECT_EQ(CorvidNetwork::LocalActorNumber(), 1);
    EXPECT_EQ(CorvidNetwork::MasterClient(), CorvidNetwork::LocalPlayer());
    // A second room is refused while the offline room is still open.
    EXPECT_FALSE(CorvidNetwork::CreateRoom(parameters));
    CustomEvent event;
    EXPECT_TRUE(CorvidNetwork::RaiseEvent(event));
    EXPECT_TRUE(CorvidNetwork::LeaveRoom(false));
    EXPECT_FALSE(CorvidNetwork::InRoom());
    // Outside a room the local player has no actor number, which reads as -1.
    EXPECT_EQ(CorvidNetwork::LocalActorNumber(), -1);
}

TEST_F(FacadeTest, LeavingOfflineModeInTheOfflineRoomForgetsTheInterestGroups)
{
    CorvidNetwork::SetOfflineMode(true);
    ASSERT_TRUE(CorvidNetwork::CreateRoom(EnterRoomParams{}));
    CorvidNetwork::SetInterestGroups(std::uint8_t{3}, true);
    EXPECT_TRUE(CorvidNetwork::State().allowedReceivingGroups.test(3));
    // Switching offline mode off also leaves the room, and the groups chosen in it must not carry
    // over to a later connection.
    CorvidNetwork::SetOfflineMode(false);
    EXPECT_FALSE(CorvidNetwork::InRoom());
    EXPECT_TRUE(CorvidNetwork::State().allowedReceivingGroups.none());
}

TEST_F(FacadeTest, SerializationRateAndTemplatePoolSettings)
{
    CorvidNetwork::SetSerializationRate(3);
    // The stored interval is 1000 / 3 rounded down to 333, and 1000 / 333 gives the rate 3 back. A
    // rate of 0 must read back as 0 rather than divide by zero.
    EXPECT_EQ(CorvidNetwork::State().serializationFrequency, 333);
    EXPECT_EQ(CorvidNetwork::SerializationRate(), 3);
    CorvidNetwork::SetSerializationRate(0);
    EXPECT_EQ(CorvidNetwork::SerializationRate(), 0);
    CorvidNetwork::SetTemplatePool(nullptr);
    EXPECT_TRUE(log.Contains("TemplatePool can not be set to null"));
}

TEST_F(FacadeTest, DestroyOfAViewRemovesItsRootObjectLikeDestroyOfTheObject)
{
    CorvidNetworkView* view = MakeView(77);
    Engine::SceneObject* child = Engine::SceneObject::Create("Child");
    child->GetTransform()->SetParent(view->GetTransform(), true);
    Engine::Ref<Engine::SceneObject> root = view->GetSceneObject();
    auto* inner = child->AddComponent<CorvidNetworkView>();
    inner->SetViewID(78);
    // Marks the child's view as part of the object instantiated under 77. Destroying this inner
    // view therefore removes the whole root, and with it both views.
    inner->InstantiationId = 77;
    CorvidNetwork::Destroy(inner);
    Engine::Runtime::Get().Frame(0.02f);
    EXPECT_EQ(root.Get(), nullptr);
    EXPECT_EQ(CorvidNetwork::GetNetworkView(78), nullptr);
}

TEST_F(FacadeTest, BackfillAndKickChecksOffline)
{
    EXPECT_FALSE(CorvidNetwork::Backfill(5, 10));
    EXPECT_TRUE(log.Contains("Backfill failed. Check if your are in a Room."));
    EXPECT_FALSE(CorvidNetwork::CancelBackfill());
    EXPECT_FALSE(CorvidNetwork::CloseConnection(nullptr, "bye"));
    EXPECT_TRUE(log.Contains("Cannot send messages when not connected."));
}

TEST_F(FacadeTest, LevelPrefixFollowsTheSceneTableOnUnload)
{
    CorvidNetwork::CorvidServerSettings().ScenePrefixMapping = {ScenePrefix{"A", 3}};
    CorvidNetwork::LoadLevelByCustomHandler("A", [] {});
    EXPECT_FALSE(CorvidNetwork::IsMessageQueueRunning());
    // The prefix is looked up when the old scene goes, by the name of the level being loaded: "A"
    // maps to 3. Traffic stays paused until NewSceneLoaded.
    CorvidNetwork::OldSceneUnloaded();
    EXPECT_EQ(CorvidNetwork::CurrentLevelPrefix(), 3);
    CorvidNetwork::NewSceneLoaded();
    EXPECT_TRUE(CorvidNetwork::IsMessageQueueRunning());
    // No load is pending any more, so this unload is reported and the prefix falls back to 0.
    CorvidNetwork::OldSceneUnloaded();
    EXPECT_TRUE(log.Contains("Loading level is null"));
    EXPECT_EQ(CorvidNetwork::CurrentLevelPrefix(), 0);
    log.Clear();
    // A null callback is refused before the queue is paused; otherwise nothing would start it
    // again.
    CorvidNetwork::LoadLevelByCustomHandler("B", nullptr);
    EXPECT_TRUE(log.Contains("callback could not be null!"));
    EXPECT_TRUE(CorvidNetwork::IsMessageQueueRunning());
}

TEST_F(FacadeTest, SceneLoadsGoThroughTheLevelLoadPath)
{
    CorvidNetwork::CorvidServerSettings().ScenePrefixMapping = {ScenePrefix{"Arena", 5}};
    ASSERT_TRUE(CorvidNetwork::IsMessageQueueRunning());
    // The loader is called directly here, to show that an ordinary scene load also pauses the
    // queue and records the level name that the prefix lookup needs.
    FrameWork::SceneLoaderManager::Instance()->LoadSceneAsync("Arena");
    EXPECT_FALSE(CorvidNetwork::IsMessageQueueRunning()) << "traffic waits for the new scene";
    ASSERT_TRUE(CorvidNetwork::State().loadingLevelName.has_value());
    EXPECT_EQ(*CorvidNetwork::State().loadingLevelName, "Arena");
    CorvidNetwork::OldSceneUnloaded();
    EXPECT_EQ(CorvidNetwork::CurrentLevelPrefix(), 5);
    CorvidNetwork::NewSceneLoaded();
    EXPECT_TRUE(CorvidNetwork::IsMessageQueueRunning());
}

} // namespace
} // namespace Corvid::Network::Testing
