/*
 * Runs a headless battle client and an in-process server peer side by side and checks the text
 * lines the client writes, along with its character, camera, message feed and sounds. The fixture
 * first builds the tables, the level and a server object that carries the race flow's network
 * view; EnterBattle then publishes a match, starts the client and hands it a start point. Time
 * passes only through Play, which steps client and engine frames until a condition holds, so a
 * test sends a server call and then plays until the matching line appears. Both the battle and the
 * optional sound service append to the one list of lines, which keeps their order comparable.
 */
#include "apps/client/HeadlessBattle.h"

#include <gtest/gtest.h>

#include "apps/client/ClientSound.h"
#include "apps/common/BattleComponents.h"
#include "apps/common/BattleServices.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/services/Input.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/SoundManager.h"
#include "match/BattleClientTestSupport.h"
#include "match/CorvidGameFlowManager.h"
#include "match/GameMediator.h"
#include "net/room/model/Room.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "ui/hud/GameUIBattleMessage.h"
#include "ui/hud/GameUIManager.h"

#include <cmath>
#include <filesystem>

namespace Wobbly
{
namespace
{
using Corvid::Network::RpcTarget;

// The headless client's battle against the in-process server peer, on the first race level of the
// tree's content: the server peer publishes the match, answers the authentication and sends the
// controller's and the race flow's calls; the test reads the client's lines.
class HeadlessBattleTest : public Testing::BattleClientFixture
{
protected:
    // The race flow's view id in the level scene.
    static constexpr int32_t kFlowViewId = 2;

    void SetUp() override
    {
        BattleClientFixture::SetUp();
        // A fatal failure in the fixture's own SetUp only returns from that function, so it is
        // checked here before the server and the scratch folder are used.
        if (HasFatalFailure())
            return;
        RegisterBattleComponents();
        LoadBattleTables();
        // The client program's services (physics world, tick engine, relays) instead of the fixture's world.
        world.reset();
        // Built after the fixture's world is released, so that the two never exist together.
        simulation = std::make_unique<BattleServices>();
        const char* source = std::getenv("CORVID_SOURCE_DIR");
        // Without CORVID_SOURCE_DIR the path starts at the working directory. This overload of
        // copy_file throws when the source is absent or the target exists, which stops the test
        // here and not later at a level load.
        std::filesystem::copy_file(std::string(source != nullptr ? source : ".") +
                                       "/content/scenes/level_1_art.json",
                                   folder.Path() / "scenes" / "level_1_art.json");
        // The list is replaced, not extended, so this is the one relax level configured; the entry
        // test expects its name in the level loaded line.
        config().relaxConfig.relaxLevels = {RelaxLevel(1, "level_1_art", 20, 10, false)};
        server->Run(
            [&]
            {
                // Created inside Run, so the object belongs to the server peer. It must outlive
                // scene loads because flowView keeps a plain pointer to its view for the rest of
                // the test.
                Engine::SceneObject* object = Engine::SceneObject::Create("ServerRaceFlow");
                Engine::Object::KeepAcrossLoads(object);
                flowView = object->AddComponent<Corvid::Network::CorvidNetworkView>();
                // Calls are matched by view id, so this has to be the id that the flow has in the
                // level scene the client loads.
                flowView->SetViewID(kFlowViewId);
            });
    }
    void TearDown() override
    {
        // The client's lines are printed only for a failed test, or for each test when the
        // variable is set to anything.
        if (HasFailure() || std::getenv("CORVID_TEST_VERBOSE") != nullptr)
            for (const std::string& line : lines)
                std::cerr << "  line: " << line << "\n";
        // Sound and battle go first because they run on the simulation's services; the static
        // resets and the fixture follow once nothing of the client is left to use them.
        sound.reset();
        battle.reset();
        simulation.reset();
        GameMediator::Reset();
        Engine::Input::Reset();
        BattleClientFixture::TearDown();
    }

    void StartClient(uint64_t uid = 0)
    {
        HeadlessBattle::Options options;
        // The name is the source of the "client 1001: " that begins the expected lines.
        options.name = "1001";
        options.address = "127.0.0.1";
        options.port = config().port;
        options.uid = uid;
        // The callback holds this and writes to lines, so lines has to outlive the battle; it
        // does, as TearDown releases the battle while the fixture still stands.
        battle = std::make_unique<HeadlessBattle>(options,
                                                  [this](const std::string& line) { lines.push_back(line); });
        battle->Start();
        // Borrowed from the battle: the pointer is of use only until TearDown resets it.
        controller = battle->Controller();
    }
    // The server's side up to the client's entry: the match, the buffered load signal, the client's
    // join and its start index.
    void EnterBattle(bool independent, int32_t startIndex, uint64_t uid = 0)
    {
        PublishMatch(independent);
        // No client exists yet at this point. The buffered target makes the room keep the call and
        // deliver it when the client joins.
        SendToPhones("RpcReadyToLoadGameScene", {}, RpcTarget::OthersBuffered);
        StartClient(uid);
        ASSERT_TRUE(Play([] { return PhoneActor() > 0; })) << "the client joins";
        // The client can know its actor number before the server lists it, and the targeted call
        // below needs the server to know the player.
        ASSERT_TRUE(Play([&] { return ServerSees(PhoneActor()); }));
        SendTo(PhoneActor(), "RpcSyncStartPositionIndex", MatchCalls::Args(startIndex));
    }
    // Frames as the client's loop runs them: the client's frame, then the engine's.
    template <class F> bool Play(F condition, int limit = 3000)
    {
        // The condition is tested before each frame, so one that already holds costs no frame. It
        // is evaluated once more for the return value, also without a frame between, so a
        // condition with side effects runs one extra time.
        for (int i = 0; i < limit && !condition(); ++i)
        {
            battle->Frame();
            // Only the sound test creates this service; in the other tests the step is skipped.
            if (sound)
                sound->Frame(true);
            Pump();
        }
        return condition();
    }
    void PlayFor(float seconds)
    {
        // The small margin absorbs rounding in the summed frame times, which could otherwise cost
        // one frame more. Play's default limit of 3000 frames still applies, and its result is not
        // looked at.
        const double end = Engine::Time::TimeSinceStartAsDouble() + seconds - 1e-6;
        Play([end] { return Engine::Time::TimeSinceStartAsDouble() >= end; });
    }
    bool Has(const std::string& line) const
    {
        // Compares whole lines; use HasPrefix where a line ends in a value that varies, such as a
        // time or a position.
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    bool HasPrefix(const std::string& prefix) const
    {
        // Searching backwards from position 0 can only match at the very start, so text further
        // inside a line does not count.
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    // The client's lines that begin with one of the prefixes, in order, each shortened to its prefix.
    std::vector<std::string> Sequence(const std::vector<std::string>& prefixes) const
    {
        // Each match adds the prefix, not the line: "client 1001: reconnect try 3 of 3" becomes
        // "client 1001: reconnect try". A line that fits two prefixes is added twice, so the
        // prefixes given should not begin with one another.
        std::vector<std::string> found;
        for (const std::string& line : lines)
            for (const std::string& prefix : prefixes)
                if (line.rfind(prefix, 0) == 0)
                    found.push_back(prefix);
        return found;
    }
    void SendToFlow(std::string_view method, const Corvid::Network::Value& arguments = {})
    {
        // Run makes the server peer the sender, so Others means the client's side and not the
        // server itself.
        server->Run([&] { MatchCalls::Send(*flowView, method, RpcTarget::Others, arguments); });
    }
    void SendToClientFromFlow(std::string_view method, const Corvid::Network::Value& arguments)
    {
        // The actor number is read before entering the server's context; the player object is then
        // looked up inside it, in the server's own current room.
        const int32_t actor = PhoneActor();
        server->Run(
            [&]
            {
                Corvid::Network::Player* target =
                    Corvid::Network::CorvidNetwork::CurrentRoom()->GetPlayer(actor);
                ASSERT_NE(target, nullptr);
                MatchCalls::Send(*flowView, method, *target, arguments);
            });
    }
    int32_t CharacterView() const
    {
        // Gives 0 while there is no local character, so callers place the character first.
        PlayerBase* local = controller->LocalPlayer();
        return local != nullptr ? Corvid::Network::CorvidNetworkView::Get(*local->GetSceneObject())->ViewID()
                                : 0;
    }
    // In the battle of an independent server, with the character at start point 3.
    void Placed()
    {
        EnterBattle(true, 3);
        // Matched as a prefix because the line goes on with the start index and the position.
        ASSERT_TRUE(Play([&] { return HasPrefix("client 1001: character placed"); }));
    }

    std::vector<std::string> lines;
    // Null unless a test creates it, which it must do before entering the battle to hear the level
    // from its start.
    std::unique_ptr<ClientSound> sound;
    std::unique_ptr<BattleServices> simulation;
    std::unique_ptr<HeadlessBattle> battle;
    GameFlowController* controller = nullptr;
    Corvid::Network::CorvidNetworkView* flowView = nullptr;
};

// ---------------- entry ----------------

struct EntryCase
{
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    bool independent;
    // The code the server's authenticator replies with. It plays no part for an independent
    // server, where no request is expected.
    uint8_t answer;
    const char* verdict;
    bool placed;
};

class HeadlessEntryTest : public HeadlessBattleTest, public ::testing::WithParamInterface<EntryCase>
{
};

TEST_P(HeadlessEntryTest, TheClientSaysHowItEnteredTheBattleAndWhereItsCharacterStands)
{
    const EntryCase& c = GetParam();
    // Set before the entry because the request arrives while the client is entering.
    serverAuthenticator->answer = c.answer;
    EnterBattle(c.independent, 3, 1001);
    ASSERT_TRUE(Play([&] { return HasPrefix(c.verdict); }));
    // With an independent server the client still writes that it is authenticated, so the request
    // count is what tells the two accepted cases apart.
    EXPECT_EQ(serverAuthenticator->requests, c.independent ? 0 : 1);
    if (!c.placed)
    {
        EXPECT_EQ(battle->GetOutcome(), HeadlessBattle::Outcome::Refused) << "a refused client ends";
        // Absence can only be shown by letting time pass: the frames run on for 3 s before the
        // lines are searched for a placement or a retry.
        PlayFor(3.0f);
        EXPECT_FALSE(HasPrefix("client 1001: character placed"));
        EXPECT_FALSE(HasPrefix("client 1001: reconnect try"));
        return;
    }
    ASSERT_TRUE(Play([&] { return HasPrefix("client 1001: character placed"); }));
    // The expected position comes from the loaded level's own start point, so moving that point in
    // the scene does not break the test.
    const Engine::Transform* point = Corvid::Network::CorvidNetworkManager::singleton()->GetStartPosition(3);
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(Has(FrameWork::Format("client 1001: character placed start=3 at {0:0.00} {1:0.00} {2:0.00}",
                                      point->Position().x, point->Position().y, point->Position().z)));
    // Checks the order and also that each of the three lines appears exactly once.
    EXPECT_EQ(Sequence({"client 1001: joined actor=", "client 1001: level loaded level_1_art",
                        "client 1001: character placed"}),
              (std::vector<std::string>{"client 1001: joined actor=", "client 1001: level loaded level_1_art",
                                        "client 1001: character placed"}));
    EXPECT_FALSE(battle->Pilot().Driving()) << "the run waits for the level's start";
    const auto* input = controller->LocalPlayer()->GetComponent<CharacterKeyboardInput>();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->CanUpdate()) << "the own character reads this client's joystick";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessEntryTest,
    ::testing::Values(EntryCase{"IndependentServer", true, 0, "client 1001: authenticated", true},
                      EntryCase{"AuthenticatedWithCode0", false, 0, "client 1001: authenticated", true},
                      EntryCase{"RefusedWithCode1", false, 1, "client 1001: authentication refused code=1",
                                false}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// ---------------- the race, its result and the end ----------------

struct RaceCase
{
    const char* name;
    // Decides whether the goal call is sent, and is also the first argument of the finish call.
    bool arrives;
    // Only the beginning of the result line: the qualified case stops at "finish=" since the time
    // after it varies, while the other case has dashes there and can go on to the verdict.
    const char* result;
};

class HeadlessRaceTest : public HeadlessBattleTest, public ::testing::WithParamInterface<RaceCase>
{
};

// The client runs from the level's start until it is through the goal or out, writes what it knows of
// its result at the level's end, and ends its battle 5 s after the game over.
TEST_P(HeadlessRaceTest, TheClientRunsWritesItsResultAndEndsAfterTheGameOver)
{
    const RaceCase& c = GetParam();
    Placed();
    SendToFlow("RpcCountClient");
    ASSERT_TRUE(Play([&] { return Has("client 1001: count"); }));
    // The count-down alone must not set the character running.
    EXPECT_FALSE(battle->Pilot().Driving());
    SendToFlow("RpcGameStartClient");
    ASSERT_TRUE(Play([&] { return Has("client 1001: game start"); }));
    const double start = Engine::Time::TimeSinceStartAsDouble();
    EXPECT_TRUE(battle->Pilot().Driving());
    EXPECT_EQ(battle->Pilot().Vertical(), 1.0f) << "full forward, toward the goal at +z";
    const float startZ = controller->LocalPlayer()->GetTransform()->Position().z;
    // Half a second beyond the jump interval, so that at least one jump has fallen due.
    PlayFor(ScriptedPilot::kJumpInterval + 0.5f);
    EXPECT_GE(battle->Pilot().Jumps(), 1) << "a jump now and then";
    EXPECT_GT(controller->LocalPlayer()->GetTransform()->Position().z, startZ + 3.0f)
        << "the run goes along +z";

    if (c.arrives)
    {
        // The call names the character by its view id, which is how the client can tell its own
        // arrival from another's.
        SendToFlow("RpcOnPlayerGoalClient", MatchCalls::Args(CharacterView()));
        ASSERT_TRUE(Play([&] { return HasPrefix("client 1001: goal rank=1 time="); }));
        EXPECT_FALSE(battle->Pilot().Driving()) << "through the goal: the run stops";
        const double time = Engine::Time::TimeSinceStartAsDouble() - start;
        // The test's clock is read a little apart from the client's, so one tenth less is accepted
        // too: a measured 4.21 allows a line with 4.2 or with 4.1.
        EXPECT_TRUE(HasPrefix(FrameWork::Format("client 1001: goal rank=1 time={0:0.0}", time)) ||
                    HasPrefix(FrameWork::Format("client 1001: goal rank=1 time={0:0.0}", time - 0.1)));
    }
    // Sent to the one player, unlike the goal call, which goes to all others. In the arriving case
    // it follows a goal the client has already handled.
    SendToClientFromFlow("TargetRpcOnPlayerFinish", MatchCalls::Args(c.arrives, false));
    ASSERT_TRUE(Play([&] { return HasPrefix("client 1001: finish qualified="); }));
    EXPECT_FALSE(battle->Pilot().Driving());
    EXPECT_EQ(Sequence({"client 1001: finish qualified="}).size(), 1u)
        << "the goal and the server's word: one line";

    SendToPhones("RpcLevelOverClient", MatchCalls::Args(std::string()));
    ASSERT_TRUE(Play([&] { return HasPrefix("client 1001: result level=1 "); }));
    const auto result =
        std::find_if(lines.begin(), lines.end(),
                     [](const std::string& l) { return l.rfind("client 1001: result", 0) == 0; });
    // Guards the dereferences below, which are not valid on the end iterator.
    ASSERT_NE(result, lines.end());
    EXPECT_EQ(result->substr(0, std::string(c.result).size()), c.result) << *result;
    EXPECT_TRUE(result->ends_with(" grade=-")) << *result;

    SendToPhones("RpcGameOverClient");
    // The default frame limit has to cover the 5 s the client waits after the game over.
    ASSERT_TRUE(Play([&] { return battle->GetOutcome() != HeadlessBattle::Outcome::Running; }));
    EXPECT_EQ(battle->GetOutcome(), HeadlessBattle::Outcome::Over);
    EXPECT_EQ(Sequence({"client 1001: level over", "client 1001: result", "client 1001: game over",
                        "client 1001: disposed"}),
              (std::vector<std::string>{"client 1001: level over", "client 1001: result",
                                        "client 1001: game over", "client 1001: disposed"}));
    EXPECT_FALSE(HasPrefix("client 1001: disconnected")) << "the dispose's own leave is no drop";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessRaceTest,
    ::testing::Values(RaceCase{"Qualified", true, "client 1001: result level=1 rank=1 finish="},
                      RaceCase{"Out", false, "client 1001: result level=1 rank=- finish=- qualified=no"}),
    [](const ::testing::TestParamInfo<RaceCase>& info) { return std::string(info.param.name); });

// From the course's outer start point the run follows the route onto the narrow bridge instead of
// running straight off the floor's end beside it.
TEST_F(HeadlessBattleTest, FromAnOuterStartPointTheRunSteersOntoTheBridge)
{
    // Placed always uses start point 3, so this test enters by itself with point 0.
    EnterBattle(true, 0);
    ASSERT_TRUE(Play([&] { return HasPrefix("client 1001: character placed start=0"); }));
    SendToFlow("RpcGameStartClient");
    ASSERT_TRUE(Play([&] { return Has("client 1001: game start"); }));
    const Engine::Transform* character = controller->LocalPlayer()->GetTransform();
    // The lanes' floor ends at z 58; the bridge beyond it is 6 m wide around x 0.
    ASSERT_TRUE(
        Play([&] { return character->Position().z > 62.0f || character->Position().y < -1.0f; }, 4000))
        << "z=" << character->Position().z;
    EXPECT_GT(character->Position().z, 62.0f);
    // Half of the bridge's width of 6 m.
    EXPECT_LT(std::abs(character->Position().x), 3.0f);
    PlayFor(1.0f);
    EXPECT_GT(character->Position().y, 0.0f) << "on the bridge, not fallen beside it";
    // Steering turns the stick without shortening it: 0.6 sideways with 0.8 forward still has
    // length 1.
    const float stick = std::hypot(battle->Pilot().Horizontal(), battle->Pilot().Vertical());
    EXPECT_NEAR(stick, 1.0f, 1e-4f) << "the stick stays fully pushed";
}

// ---------------- the level's intro ----------------

// The level's intro timeline plays on the phone's main camera: from high over the start it blends down
// to the view behind the start points, and its end signal removes it, which gives the camera back to the
// follow camera with its own layers, before the count-down.
TEST_F(HeadlessBattleTest, TheIntroTimelineFliesTheMainCameraDownToTheStartAndEndsOnItsSignal)
{
    Placed();
    ASSERT_TRUE(Play([&] { return controller->MainCamera() != nullptr; })) << "the phone's main camera";
    PlayFor(0.1f); // its intro player listens from its first frame
    Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->GetSceneObject(), controller->MainCamera());
    const Engine::CameraBrain* brain = camera->GetComponent<Engine::CameraBrain>();
    ASSERT_NE(brain, nullptr);
    // Remembered before the intro, because its track changes the mask and the end must bring back
    // this very value.
    const int32_t layers = camera->cullingMask;
    const CorvidGameFlowManager* level = CorvidGameFlowManager::instance;
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->hasTimeline);
    // A Ref and not a plain pointer: it turns null once the object is destroyed, which is how the
    // loop below notices the end.
    Engine::Ref<Engine::SceneObject> timeline = level->timeLine;
    ASSERT_NE(timeline.Get(), nullptr);
    EXPECT_FALSE(timeline->ActiveSelf()) << "hidden until the intro";
    // Both views are copied now because the timeline and its children are gone when the samples
    // are judged.
    const Engine::Vector3 overview = timeline->GetTransform()->Find("Overview")->Position();
    const Engine::Vector3 startView = timeline->GetTransform()->Find("StartView")->Position();
    // The height gap leaves room for the later check that the blend is at least 0.5 away from
    // either end.
    ASSERT_GT(overview.y, startView.y + 5.0f) << "the overview is high above the start view";

    SendToFlow("RpcCameraAnimationClient");
    ASSERT_TRUE(Play([&] { return Has("client 1001: intro"); }));
    // Taken when the intro line is seen, which can be slightly off the timeline's own zero; the
    // sample windows below therefore keep clear of the moments of change.
    const double begin = Engine::Time::TimeSinceStartAsDouble();
    struct Sample
    {
        double time;
        Engine::Vector3 at;
        Engine::Vector3 forward;
        int32_t layers;
    };
    std::vector<Sample> path;
    ASSERT_TRUE(Play(
        [&]
        {
            const Engine::Transform* t = camera->GetTransform();
            // Records a sample each time Play evaluates the condition, so the path holds one per
            // frame and the last one twice.
            path.push_back({Engine::Time::TimeSinceStartAsDouble() - begin, t->Position(), t->Forward(),
                            camera->cullingMask});
            return timeline.Get() == nullptr;
        },
        600))
        << "the end signal removes the timeline";
    const double ended = path.back().time;
    EXPECT_NEAR(ended, 2.4, 0.1) << "at the timeline's last frame";
    EXPECT_FALSE(Has("client 1001: count"));

    int overviews = 0, between = 0, starts = 0;
    for (const Sample& s : path)
    {
        SCOPED_TRACE(FrameWork::Format("at {0:0.00} s", s.time));
        // Three windows are judged: resting at the overview, blending, and resting at the start
        // view. Samples from 0.7 to 1.0 and from 1.4 to 1.75 are left out, since the blend begins
        // and ends in there.
        if (s.time >= 0.15 && s.time <= 0.7)
        {
            ++overviews;
            EXPECT_LT((s.at - overview).Magnitude(), 1e-3f);
            // -1 has all 32 bits set and 1 << 5 is 32, so clearing that bit gives -33.
            EXPECT_EQ(s.layers, -1 & ~(1 << 5)) << "the track's layers: all but the interface";
        }
        else if (s.time >= 1.0 && s.time <= 1.4)
        {
            ++between;
            EXPECT_LT(s.at.y, overview.y - 0.5f);
            EXPECT_GT(s.at.y, startView.y + 0.5f);
        }
        else if (s.time >= 1.75 && s.time <= 2.3)
        {
            ++starts;
            EXPECT_LT((s.at - startView).Magnitude(), 1e-3f);
            EXPECT_GT(s.forward.z, 0.9f) << "looking along the course";
        }
    }
    // Without these counts the loop would pass even if no sample fell into a window.
    EXPECT_GE(overviews, 3);
    EXPECT_GE(between, 2);
    EXPECT_GE(starts, 3);

    PlayFor(0.2f);
    EXPECT_EQ(brain->OverrideCount(), 0u) << "the camera is the follow camera's again";
    EXPECT_EQ(camera->cullingMask, layers);
    EXPECT_TRUE(HasPrefix(
        FrameWork::Format("client 1001: HUD intro timeline=playing camera at {0:0.00} {1:0.00} {2:0.00}",
                          overview.x, overview.y, overview.z)))
        << "the picture's moment: the intro's first frame";
}

// ---------------- battle messages ----------------

// The server's hit on the phone's character and its fall reach the phone as the character's remote calls;
// the phone's feed shows both and the client writes each one.
TEST_F(HeadlessBattleTest, TheFeedShowsTheServersHitAndTheFallOfTheCharacter)
{
    Placed();
    SendToFlow("RpcGameStartClient");
    ASSERT_TRUE(Play([&] { return Has("client 1001: game start"); }));
    // The feed does not exist before the game start, and a message sent earlier would have nowhere
    // to appear.
    ASSERT_TRUE(Play(
        [&]
        {
            const GameUIManager* ui = GameUIManager::singleton();
            return ui != nullptr && ui->BattleMessageFeed() != nullptr;
        }))
        << "the game start makes the feed";
    const int32_t own = CharacterView();
    // The hit and the fall are sent through the server's view of the character, so that view must
    // exist first.
    ASSERT_TRUE(Play([&] { return server->View(own) != nullptr; })) << "the server's copy of the character";
    const PlayerWrapper& record = *controller->LocalPlayer()->PlayerWrap();
    // The lines compared below contain the nickname, so it must have arrived before a message is
    // made with it.
    ASSERT_TRUE(Play([&] { return !record.NickName().empty(); })) << "the character's profile";
    const std::string nick = record.NickName();
    EXPECT_FALSE(HasPrefix("client 1001: battle message"));

    // The one character is both sides of the hit: the message names it twice.
    server->Run(
        [&] {
            MatchCalls::Send(*server->View(own), "AttackedByCatch_All", RpcTarget::Others,
                             MatchCalls::Args(own));
        });
    ASSERT_TRUE(Play([&] { return HasPrefix("client 1001: battle message Attack "); }));
    EXPECT_TRUE(
        Has("client 1001: battle message Attack trigger=" + nick + " targets=" + nick + " effect=-1"));
    server->Run(
        [&] { MatchCalls::Send(*server->View(own), "RpcDoReset", RpcTarget::Others, MatchCalls::Args(1)); });
    ASSERT_TRUE(Play([&] { return HasPrefix("client 1001: battle message PlayerDrop "); }));
    // A fall has no one who caused it, hence the dash as trigger.
    EXPECT_TRUE(Has("client 1001: battle message PlayerDrop trigger=- targets=" + nick + " effect=0"));
    const GameUIBattleMessage* feed = GameUIManager::singleton()->BattleMessageFeed();
    // Fatal on a wrong size, because the next two checks index the list.
    ASSERT_EQ(feed->AllDataList().size(), 2u);
    EXPECT_EQ(feed->AllDataList()[0].MessageType, GameMessageType::Attack);
    EXPECT_EQ(feed->AllDataList()[1].MessageType, GameMessageType::PlayerDrop);
    EXPECT_EQ(feed->ShownCells().size(), 2u) << "each on a cell of its own";
    EXPECT_EQ(Sequence({"client 1001: battle message"}).size(), 2u) << "one line each";
}

// ---------------- sound ----------------

// What the engine's audio model plays of a clip, loud enough to hear.
bool ModelPlays(const std::string& clip)
{
    for (const Engine::PlayingSound& playing : Engine::AudioSource::Playing())
        if (playing.clip != nullptr && playing.clip->name == clip && playing.volume > 0.0f)
            return true;
    return false;
}

// The client's sound service plays into the engine's audio model: the level's music once the level's
// flow starts, the count-down that the flow's call raises, and a gameplay sound by id, each reported once.
TEST_F(HeadlessBattleTest, TheLevelMusicAndTheGameplaySoundsPlayOnTheClientsAudioModel)
{
    // Sound state of an earlier test in this process (a destroyed root, its music) is forgotten.
    SoundManager::Reset();
    AudioManager::Reset();
    // The playlist's clips load from the main store, here the scratch folder.
    const char* source = std::getenv("CORVID_SOURCE_DIR");
    // Files already in the scratch folder are kept; without skip_existing the copy would throw on
    // the first one found there.
    std::filesystem::copy(std::string(source != nullptr ? source : ".") + "/content/audio", folder.Path() / "audio",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    // Created before Placed, so the service is already running when the level's flow asks for its
    // music.
    sound = std::make_unique<ClientSound>("1001", [this](const std::string& line) { lines.push_back(line); });
    ASSERT_TRUE(sound->Start());
    ASSERT_TRUE(HasPrefix("client 1001: sound service started playlist="));
    EXPECT_FALSE(HasPrefix("client 1001: sound service started playlist=0 ")) << "the shipped playlist";
    EXPECT_FALSE(SoundManager::IsMusicPlaying()) << "no music before a level";

    Placed();
    ASSERT_TRUE(Play([&] { return Has("client 1001: music playing Bgm_Play"); }));
    EXPECT_TRUE(SoundManager::IsMusicPlaying());
    EXPECT_TRUE(ModelPlays("Bgm_Play"));
    // 0.8 times 0.5 gives 0.4; the tolerance covers float rounding.
    EXPECT_NEAR(AudioManager::MusicVolume(), 0.8f * 0.5f, 1e-5f) << "the level's volume times the music factor";

    SendToFlow("RpcCountClient");
    ASSERT_TRUE(Play([&] { return Has("client 1001: sound played countdown id=32"); }));
    EXPECT_TRUE(ModelPlays("countdown"));

    // The countdown has already been counted, so the checks compare with this value and not with
    // zero.
    const int32_t before = sound->Played();
    EXPECT_FALSE(ModelPlays("collide"));
    // The cast gives the null its type and so picks the Transform overload, here with no transform
    // to follow; the second play uses a position.
    EXPECT_NE(GameSoundPlayer::Play(SoundType::Collide, static_cast<Engine::Transform*>(nullptr)), nullptr);
    EXPECT_EQ(sound->Played(), before + 1);
    EXPECT_TRUE(ModelPlays("collide"));
    GameSoundPlayer::Play(SoundType::Collide, Engine::Vector3(1.0f, 0.0f, 2.0f));
    EXPECT_EQ(sound->Played(), before + 2);
    EXPECT_EQ(Sequence({"client 1001: sound played collide"}).size(), 1u) << "each sound id once";
    const int32_t unplayable = sound->WithoutClip();
    // A sound without a clip yields null and raises its own counter, not the count of played
    // sounds.
    EXPECT_EQ(GameSoundPlayer::Play(SoundType::Frozen), nullptr) << "no clip for it in the playlist";
    EXPECT_EQ(sound->WithoutClip(), unplayable + 1);

    SendToPhones("RpcLevelOverClient", MatchCalls::Args(std::string()));
    ASSERT_TRUE(Play([&] { return HasPrefix("client 1001: sounds in the level played="); }));
    EXPECT_EQ(sound->Played(), 0) << "counted per level";
}

// ---------------- lost links ----------------

TEST_F(HeadlessBattleTest, ADropInTheBattleIsRetriedThreeTimesThenTheClientEndsWithTheNetworkError)
{
    Placed();
    // Closed before the drop, so that none of the reconnect attempts can get back in.
    SetRoomOpen(false);
    DropPhone();
    ASSERT_TRUE(Play([&] { return battle->GetOutcome() != HeadlessBattle::Outcome::Running; }));
    EXPECT_EQ(battle->GetOutcome(), HeadlessBattle::Outcome::NetworkError);
    // The repeated prefix stands for the three tries, so a fourth would fail this comparison.
    EXPECT_EQ(Sequence({"client 1001: disconnected cause=", "client 1001: reconnect try",
                        "client 1001: network error"}),
              (std::vector<std::string>{"client 1001: disconnected cause=", "client 1001: reconnect try",
                                        "client 1001: reconnect try", "client 1001: reconnect try",
                                        "client 1001: network error"}));
    EXPECT_TRUE(Has("client 1001: reconnect try 3 of 3"));
}

TEST_F(HeadlessBattleTest, ALinkClosedBeforeTheLevelLoadedEndsTheClientWithoutRetrying)
{
    // EnterBattle is not used because it would send the load signal; here the client has joined
    // but was never told to load the level.
    PublishMatch(true);
    StartClient();
    ASSERT_TRUE(Play([] { return PhoneActor() > 0; }));
    ASSERT_TRUE(Play([&] { return ServerSees(PhoneActor()); }));
    DropPhone();
    ASSERT_TRUE(Play([&] { return battle->GetOutcome() != HeadlessBattle::Outcome::Running; }));
    EXPECT_EQ(battle->GetOutcome(), HeadlessBattle::Outcome::ClosedBeforeLevel);
    // Leaves time for a retry to show up before its absence is checked.
    PlayFor(3.0f);
    EXPECT_FALSE(HasPrefix("client 1001: reconnect try"));
    EXPECT_EQ(PhoneActor(), -1);
}

} // namespace
} // namespace Wobbly
