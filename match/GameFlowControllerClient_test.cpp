/*
 * Runs the client side of the battle controller through a whole battle: entry, own character,
 * reconnects, game over and dispose. Most tests play a phone against a scripted server in the same
 * process; the host test turns that server off and lets the host run the level itself. A test acts
 * through the fixture (publish, send, drop, close the room), then pumps frames until a condition
 * holds, because the controller works in routines spread over time. HubRecorder notes what the
 * controller raises meanwhile, so it has to exist before the step whose events are checked.
 */
#include "match/GameFlowController.h"

#include <gtest/gtest.h>

#include "match/BattleClientTestSupport.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/views/NetworkViewBehaviour.h"
#include "net/room/model/Room.h"
#include "player/character/Player.h"
#include "player/respawn/ResetBehaviourBase.h"
#include "player/respawn/SavePoint.h"

namespace Wobbly
{
namespace
{
using Corvid::Network::CorvidNetwork;
using Corvid::Network::RpcTarget;

// What the phone's controller raises on the event hub, in order.
class HubRecorder
{
public:
    // The handlers capture this and the hub's events are static, so the subscriptions would
    // outlive the recorder if the destructor did not remove them.
    HubRecorder()
    {
        _ids.push_back(
            {&GameEventAdapter::OnClientAuthenticated,
             GameEventAdapter::OnClientAuthenticated.Add([this] { events.push_back("authenticated"); })});
        _ids.push_back({&GameEventAdapter::OnStartClient,
                        GameEventAdapter::OnStartClient.Add([this] { events.push_back("start client"); })});
        _ids.push_back(
            {&GameEventAdapter::OnAsyncSceneLoaded,
             GameEventAdapter::OnAsyncSceneLoaded.Add([this] { events.push_back("scene loaded"); })});
        _ids.push_back({&GameEventAdapter::OnNetworkError,
                        GameEventAdapter::OnNetworkError.Add([this] { events.push_back("network error"); })});
        _ids.push_back(
            {&GameEventAdapter::OnClientGameOver, GameEventAdapter::OnClientGameOver.Add(
                                                      [this]
                                                      {
                                                          events.push_back("game over");
                                                          // The time is taken inside the handler, so a test
                                                          // that notices the event some frames later still
                                                          // compares the moment it was raised.
                                                          gameOverAt = Engine::Time::TimeSinceStartAsDouble();
                                                      })});
        _errorId =
            GameEventAdapter::OnAuthResponseError.Add([this](int32_t code) { refusals.push_back(code); });
        _dropId = GameEventAdapter::OnDisconnected.Add([this](Corvid::Network::DisconnectCause)
                                                       { events.push_back("disconnected"); });
        _levelId = GameEventAdapter::OnClientLevelCompleted.Add([this](const std::string& text)
                                                                { results.push_back(text); });
    }
    ~HubRecorder()
    {
        for (auto& [event, id] : _ids)
            event->Remove(id);
        GameEventAdapter::OnAuthResponseError.Remove(_errorId);
        GameEventAdapter::OnDisconnected.Remove(_dropId);
        GameEventAdapter::OnClientLevelCompleted.Remove(_levelId);
    }
    // Matches the whole text, so the strings pushed by the handlers above and the ones the tests
    // ask for must be the same.
    int Count(const std::string& event) const
    {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    // Kept in the order raised, across different events, so that tests can compare positions as
    // well as counts.
    std::vector<std::string> events;
    std::vector<int32_t> refusals;
    std::vector<std::string> results;
    // Stays negative until a game over is heard, which no real time since start can be.
    double gameOverAt = -1.0;

private:
    // Holds just the events without arguments, which share the type GameEvent<>; the three that
    // carry a value have another type and keep their ids in fields of their own.
    std::vector<std::pair<GameEvent<>*, uint64_t>> _ids;
    uint64_t _errorId = 0;
    uint64_t _dropId = 0;
    uint64_t _levelId = 0;
};

class BattleClientTest : public Testing::BattleClientFixture
{
protected:
    // The server's side up to the phone's entry: the match, the buffered load signal, then the phone's
    // battle object, its join and the start index the server gives it.
    void EnterBattle(bool independent, int32_t startIndex)
    {
        // The match and the load signal go out before the phone exists. The signal is buffered so
        // that a phone that joins later still gets it.
        PublishMatch(independent);
        SendToPhones("RpcReadyToLoadGameScene", {}, RpcTarget::OthersBuffered);
        PhoneBattle();
        ASSERT_TRUE(PumpUntil([] { return PhoneActor() > 0; })) << "the phone joins";
        ASSERT_TRUE(PumpUntil([&] { return ServerSees(PhoneActor()); }));
        // Sent to this one actor, and only after the server sees it. It arrives before the level
        // is in, which is fine: the controller's routine waits for the index whenever it starts.
        SendTo(PhoneActor(), "RpcSyncStartPositionIndex", MatchCalls::Args(startIndex));
    }
    // Flow() is null until the level is there, so both the object and its finished initialisation
    // are waited for.
    bool LevelIn()
    {
        return PumpUntil([] { return Flow() != nullptr && Flow()->IsInitCompleted(); });
    }
    static CorvidGameFlowManager* Flow() { return CorvidGameFlowManager::instance; }
    static Engine::Transform* StartPoint(int32_t index)
    {
        return CorvidGameFlowManager::GetStartPosition(index);
    }
    // Null while there is no local player, and also when the local player is not a Player, since
    // the cast then yields null.
    Player* Character() const { return dynamic_cast<Player*>(controller->LocalPlayer()); }
};

// ---------------- the wait before the level loads ----------------

// A level object that counts the server's calls on it.
class LevelCallProbe : public Corvid::Network::NetworkViewBehaviour
{
public:
    static constexpr const char* TypeName = "LevelCallProbe";
    static constexpr int32_t kViewId = 7;
    // Static because the phone's probe is created by the level load and the test holds no pointer
    // to it. The count outlives a test, so the test sets it to 0 first.
    static inline int calls = 0;
    void RpcProbeClient() { ++calls; }
    CORVID_RPC_CLASS(LevelCallProbe, NetworkViewBehaviour, CORVID_RPC(RpcProbeClient))
};

// The server's level runs while the phone waits to load it: what the server calls on the level's objects
// in that wait runs once the phone's level is in, not on views the phone does not have yet.
TEST_F(BattleClientTest, ACallOnALevelObjectDuringThePhonesWaitBeforeTheLoadRunsOnceTheLevelIsIn)
{
    // The level text below names the component by its type name, so the type is registered before
    // that level can load.
    Engine::ComponentRegistry::Register<LevelCallProbe>(LevelCallProbe::TypeName);
    LevelCallProbe::calls = 0;
    // The 7 in the level text has to equal kViewId: the server addresses its call by view id, and
    // the text does not follow the constant.
    WriteLevelWithStartPoints("timed_level", R"("gameDuration": 60)",
                              R"({"name": "Gear", "components": [{"type": "CorvidNetworkView", "fields": )"
                              R"({"viewIdField": 7}}, {"type": "LevelCallProbe"}]},)");
    EnterBattle(true, 0);
    // Shows that the phone is still in its wait. With the level already in, the call would find
    // its view at once and the test would show nothing.
    ASSERT_EQ(Flow(), nullptr) << "the level loads 8 s after the signal";
    server->Run(
        [&]
        {
            // The server's counterpart of the level's gear needs just a view with the same id to
            // send from. It carries no probe, so each counted call ran on the phone.
            Engine::SceneObject* gear = Engine::SceneObject::Create("ServerGear");
            Engine::Object::KeepAcrossLoads(gear);
            auto* view = gear->AddComponent<Corvid::Network::CorvidNetworkView>();
            view->SetViewID(LevelCallProbe::kViewId);
            ASSERT_TRUE(MatchCalls::Send(*view, "RpcProbeClient", RpcTarget::Others));
        });
    // Gives the call time to reach the phone while the level is still out.
    PumpFor(1.0f);
    ASSERT_TRUE(LevelIn());
    ASSERT_TRUE(PumpUntil([] { return LevelCallProbe::calls > 0; }));
    // Exactly one: a call that was kept and then run twice would give 2, and a lost one would have
    // failed the wait above.
    EXPECT_EQ(LevelCallProbe::calls, 1);
    EXPECT_FALSE(log.Contains("Could not find view with ID 7"));
}

// ---------------- own character ----------------

struct CharacterCase
{
    // Becomes part of the test's name, where gtest takes only letters, digits and underscores.
    const char* name;
    bool independent;
    // Code the server's authenticator replies with: in these cases 0 admits the phone and 1
    // refuses it. The independent cases never ask, so their value has no effect.
    uint8_t answer;
    int32_t startIndex;
    bool placed;
    // Start point whose position and save point the character takes; -1: the origin, none.
    int32_t at;
};

class OwnCharacterTest : public BattleClientTest, public ::testing::WithParamInterface<CharacterCase>
{
};

TEST_P(OwnCharacterTest, ThePhonePlacesItsCharacterWhereTheServerSaysOnceItMayEnter)
{
    const CharacterCase& c = GetParam();
    HubRecorder hub;
    serverAuthenticator->answer = c.answer;
    // Holding the reply opens a gap between request and answer in which the absence of a character
    // can be checked.
    serverAuthenticator->hold = !c.independent;
    EnterBattle(c.independent, c.startIndex);
    ASSERT_TRUE(LevelIn()) << "the level scene loads 8 s after the signal";
    // Raised on both paths of OnLevelSceneLoaded, after authentication is started or skipped, so
    // it does not depend on the answer.
    EXPECT_EQ(hub.Count("scene loaded"), 1);

    if (!c.independent)
    {
        ASSERT_TRUE(PumpUntil([&] { return serverAuthenticator->requests == 1; }));
        // The start index was already sent on entry, so in these two seconds the held answer is
        // what keeps the character back.
        PumpFor(2.0f);
        EXPECT_EQ(Character(), nullptr) << "no character before the server's answer";
        server->Run([&] { serverAuthenticator->Answer(); });
    }
    else
    {
        EXPECT_EQ(serverAuthenticator->requests, 0) << "an independent server asks for no authentication";
    }

    if (!c.placed)
    {
        ASSERT_TRUE(PumpUntil([&] { return !hub.refusals.empty(); }));
        EXPECT_EQ(hub.refusals, (std::vector<int32_t>{c.answer}));
        PumpFor(2.0f);
        EXPECT_EQ(Character(), nullptr) << "a refused phone gets no character";
        EXPECT_EQ(hub.Count("authenticated"), 0);
        return;
    }
    ASSERT_TRUE(PumpUntil([&] { return Character() != nullptr; })) << "the character starts as local player";
    EXPECT_EQ(hub.Count("authenticated"), 1);
    EXPECT_EQ(hub.Count("start client"), 1);
    Player* character = Character();
    // With start index 7 the case expects at = -1: the controller finds no point, places the
    // character at the origin and sets no save point, so the expected save point is null too.
    const Engine::Transform* point = c.at >= 0 ? StartPoint(c.at) : nullptr;
    const Engine::Vector3 expected = point != nullptr ? point->Position() : Engine::Vector3::Zero();
    EXPECT_LT((character->GetTransform()->Position() - expected).Magnitude(), 0.5f)
        << character->GetTransform()->Position().x << "," << character->GetTransform()->Position().z;
    const ResetBehaviourBase* respawn = character->GetComponent<ResetBehaviourBase>();
    ASSERT_NE(respawn, nullptr);
    const SavePoint* savePoint =
        point != nullptr ? point->GetSceneObject()->GetComponent<SavePoint>() : nullptr;
    EXPECT_EQ(respawn->CurrentSavePoint(), savePoint);
    // The server holds the phone's character too.
    const int32_t viewId = Corvid::Network::CorvidNetworkView::Get(*character->GetSceneObject())->ViewID();
    EXPECT_TRUE(PumpUntil([&] { return server->View(viewId) != nullptr; }));
    // Leaves time for a second character to turn up before counting. Both sides live in one
    // process, so the search finds the phone's object and the server's copy; another spawn would
    // raise the 2.
    PumpFor(1.0f);
    EXPECT_EQ(Engine::Object::FindObjectsOfType<Player>(true).size(), 2u)
        << "one character, and its server copy";
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnCharacterTest,
                         ::testing::Values(CharacterCase{"IndependentServerNoAuthentication", true, 0, 1,
                                                         true, 1},
                                           CharacterCase{"AuthenticatedWithCode0", false, 0, 2, true, 2},
                                           CharacterCase{"RefusedWithCode1", false, 1, 0, false, -1},
                                           CharacterCase{"StartIndexBeyondThePoints", true, 0, 7, true, -1}),
                         [](const ::testing::TestParamInfo<CharacterCase>& info)
                         { return std::string(info.param.name); });

// ---------------- reconnects ----------------

class ReconnectTest : public BattleClientTest
{
protected:
    // Counted from the log because RetryCount() goes back to 0 with the network error. The text
    // has to match the one DelayTry logs.
    int Tries() const
    {
        int count = 0;
        for (const Engine::LogCapture::Line& line : log.Lines())
            count += line.text.find("GameFlowController: reconnecting, try") != std::string::npos ? 1 : 0;
        return count;
    }
    void Placed()
    {
        EnterBattle(true, 0);
        ASSERT_TRUE(LevelIn());
        ASSERT_TRUE(PumpUntil([&] { return Character() != nullptr; }));
    }
};

TEST_F(ReconnectTest, TheTriesAreSharedByTheBattlesDropsAndThreeFailuresRaiseTheNetworkError)
{
    HubRecorder hub;
    Placed();
    const int32_t firstActor = PhoneActor();

    // A drop, and a reconnect that works: one try used.
    DropPhone();
    ASSERT_TRUE(PumpUntil([&] { return hub.Count("disconnected") == 1; }));
    // Checking for a positive number alone could pass on the old membership; a number other than
    // the first proves a new join.
    ASSERT_TRUE(PumpUntil([&] { return PhoneActor() > 0 && PhoneActor() != firstActor; })) << "joined again";
    EXPECT_EQ(Tries(), 1);
    EXPECT_EQ(controller->RetryCount(), 1) << "a reconnect that works keeps the count";

    // A second drop while the room refuses joins: two tries are left, then the network error.
    SetRoomOpen(false);
    // The count stands at 1, so the drop leads to try 2, its refused join to try 3, and the next
    // refusal finds 3 used up and raises the error.
    DropPhone();
    ASSERT_TRUE(PumpUntil([&] { return hub.Count("network error") == 1; }));
    EXPECT_EQ(Tries(), 3);
    EXPECT_EQ(controller->RetryCount(), 0) << "the error gives the tries back";
    // The count is 0 again, yet nothing starts another try: that takes a new drop, a failed join
    // or a call to CheckAndReTry.
    PumpFor(5.0f);
    EXPECT_EQ(Tries(), 3) << "no try after the network error";
    EXPECT_EQ(hub.Count("network error"), 1);
}

TEST_F(ReconnectTest, TheLobbyGuideHearsTheEntryBeforeTheSceneLoadsAndTheFailureAfterTheNetworkError)
{
    HubRecorder hub;
    auto result = [&hub] { hub.events.push_back("guide result"); };
    auto wait = [&hub](bool entered) { hub.events.push_back(entered ? "guide entered" : "guide failed"); };
    // Set before the entry, which already calls both callbacks.
    GameFlowController::UserGuide = {result, wait};
    Placed();
    // Gives the first position of an event, or the size of the list if it is absent, so presence
    // is checked separately by count.
    auto at = [&hub](const std::string& event)
    { return std::find(hub.events.begin(), hub.events.end(), event) - hub.events.begin(); };
    ASSERT_EQ(hub.Count("guide result"), 1);
    EXPECT_EQ(at("guide entered"), at("guide result") + 1);
    EXPECT_LT(at("guide entered"), at("scene loaded"));

    SetRoomOpen(false);
    DropPhone();
    ASSERT_TRUE(PumpUntil([&] { return hub.Count("network error") == 1; }));
    const auto error = at("network error");
    // DelayTry calls both callbacks right after raising the error, without waiting in between, so
    // they are already recorded when the pump returns.
    ASSERT_GE(hub.events.size(), static_cast<size_t>(error + 3));
    EXPECT_EQ(hub.events[static_cast<size_t>(error + 1)], "guide result");
    EXPECT_EQ(hub.events[static_cast<size_t>(error + 2)], "guide failed");
    EXPECT_EQ(hub.Count("guide entered"), 1);
    // UserGuide is static and its callbacks refer to the local hub, so they must not stay set
    // after this test.
    GameFlowController::UserGuide = {};
}

TEST_F(ReconnectTest, APhoneWhoseRoomNeverTakesItGivesUpAfterThreeTries)
{
    HubRecorder hub;
    SetRoomOpen(false);
    PhoneBattle();
    ASSERT_TRUE(PumpUntil([&] { return hub.Count("network error") == 1; }));
    // The first join is not a try: its refusal starts try 1, and the refusal of try 3 brings the
    // error.
    EXPECT_EQ(Tries(), 3);
    EXPECT_EQ(PhoneActor(), -1);
}

TEST_F(ReconnectTest, NoReconnectAfterGameOver)
{
    HubRecorder hub;
    Placed();
    SendToPhones("RpcGameOverClient");
    ASSERT_TRUE(PumpUntil([&] { return controller->IsGameOver(); }));
    DropPhone();
    // Shorter than the 5 s until the dispose, so it is the game-over flag that stops the reconnect
    // here, not the disposed one.
    PumpFor(3.0f);
    EXPECT_EQ(hub.Count("disconnected"), 0);
    EXPECT_EQ(Tries(), 0);
    EXPECT_EQ(PhoneActor(), -1);
}

// The player leaves the battle (the front end disposes it) while a reconnect step waits: the battle is
// not joined again.
TEST_F(ReconnectTest, ADisposeDuringTheReconnectWaitCancelsTheTry)
{
    HubRecorder hub;
    Placed();
    DropPhone();
    ASSERT_TRUE(PumpUntil([&] { return hub.Count("disconnected") == 1; }));
    // The event is raised just before DelayTry starts, in the same call, so the routine is waiting
    // by now. Dispose stops it by name and also sets the flag it checks after its wait.
    controller->Dispose();
    PumpFor(4.0f);
    EXPECT_EQ(Tries(), 0);
    EXPECT_EQ(PhoneActor(), -1);
    EXPECT_EQ(hub.Count("network error"), 0);
}

// ---------------- the end of the battle ----------------

struct GameOverCase
{
    const char* name;
    bool tutorial;
    // Seconds from the game-over call to the event on the hub.
    double delay;
};

class GameOverTest : public BattleClientTest, public ::testing::WithParamInterface<GameOverCase>
{
};

// The phone loads the timed level, places its character, hears the level's result and the game over,
// tells the front end, and disposes the battle 5 s later.
TEST_P(GameOverTest, ThePhoneHearsTheResultAndTheGameOverAndDisposesFiveSecondsLater)
{
    const GameOverCase& c = GetParam();
    // The controller knows the tutorial by its scene name alone, so naming the test level as the
    // guide level is enough to take that branch.
    if (c.tutorial)
        config().relaxConfig.newGuideLevel.sceneName = "timed_level";
    HubRecorder hub;
    EnterBattle(true, 1);
    ASSERT_TRUE(LevelIn());
    ASSERT_TRUE(PumpUntil([&] { return Character() != nullptr; }));
    PumpFor(3.0f);
    SendToPhones("RpcLevelOverClient", MatchCalls::Args(std::string("level result")));
    ASSERT_TRUE(PumpUntil([&] { return !hub.results.empty(); }));
    EXPECT_EQ(hub.results, (std::vector<std::string>{"level result"}));
    // The end of a level leaves the battle running; only the game-over call sets the flag.
    EXPECT_FALSE(controller->IsGameOver());

    SendToPhones("RpcGameOverClient");
    ASSERT_TRUE(PumpUntil([&] { return controller->IsGameOver(); }));
    const double over = Engine::Time::TimeSinceStartAsDouble();
    // The tutorial raises the event inside the call itself, so it is already counted; otherwise a
    // routine raises it 0.5 s later.
    EXPECT_EQ(hub.Count("game over"), c.tutorial ? 1 : 0) << "at once only in the tutorial";
    ASSERT_TRUE(PumpUntil([&] { return hub.Count("game over") == 1; }));
    // Calls arrive during a frame's physics steps: times are good to a frame.
    EXPECT_NEAR(hub.gameOverAt - over, c.delay, kFrame + 1e-3);
    ASSERT_TRUE(PumpUntil([&] { return controller->IsDisposed(); }));
    EXPECT_NEAR(Engine::Time::TimeSinceStartAsDouble() - over, GameFlowController::kClientDisposeDelay,
                kFrame + 1e-3);
    // The dispose left the room and closed the link; the battle is not rejoined.
    ASSERT_TRUE(PumpUntil([&] { return !CorvidNetwork::InRoom(); }));
    // The number is written out because PhoneActor() no longer gives it once the phone has left
    // the room.
    ASSERT_TRUE(PumpUntil([&] { return !ServerSees(2); }));
    PumpFor(3.0f);
    // Dispose sets its flag before it closes the link, so OnDisconnected returns before it reaches
    // the hub.
    EXPECT_EQ(hub.Count("disconnected"), 0);
    EXPECT_FALSE(CorvidNetwork::InRoom());
}

INSTANTIATE_TEST_SUITE_P(Cases, GameOverTest,
                         ::testing::Values(GameOverCase{"Level", false, 0.5},
                                           GameOverCase{"Tutorial", true, 0.0}),
                         [](const ::testing::TestParamInfo<GameOverCase>& info)
                         { return std::string(info.param.name); });

// ---------------- the client half of a host ----------------

class HostClientHalfTest : public BattleClientTest
{
protected:
    // Without the scripted server the host's own server half sends the calls, so both halves run
    // in one controller.
    bool ScriptedServer() const override { return false; }
};

// A host plays the timed level for real: its client half places the host's own character, hears the
// level's end and the game over it sent to everyone, and disposes; the host keeps running.
TEST_F(HostClientHalfTest, TheHostsOwnCharacterPlaysTheTimedLevelToItsEnd)
{
    // No countdown or animation and a short game, so the level reaches its end by itself within
    // the pumped time.
    WriteLevelWithStartPoints("timed_level",
                              R"("countDuration": 0.0, "animationDuration": 0.0, "gameDuration": 2)");
    HubRecorder hub;
    Testing::CallRecorder calls;
    Battle(RuntimeType::host);
    UseTestCharacterTemplate();
    // Short frames until the host's own character is in: bots fill the free places one per second of
    // game time, and a place taken before the character arrives would refuse it (a loaded machine).
    ASSERT_TRUE(PumpUntil([&] { return Character() != nullptr; }, 3000, 0.002f))
        << "the host's own character";
    EXPECT_EQ(hub.Count("authenticated"), 1);
    ASSERT_TRUE(PumpUntil([&] { return hub.Count("game over") == 1; }));
    ASSERT_EQ(calls.Count("RpcLevelOverClient"), 1);
    EXPECT_EQ(hub.results.size(), 1u) << "the host hears its own level result";
    ASSERT_TRUE(PumpUntil([&] { return controller->IsDisposed(); }));
    EXPECT_FALSE(Engine::Application::IsQuitRequested()) << "a host keeps running";
}

} // namespace
} // namespace Wobbly
