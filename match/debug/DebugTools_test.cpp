/*
 * Runs the debug tools in a live runtime: the tools each role gets, teleports by key and by
 * console, the canvas, the console entries and the frame-rate label. The runtime, the
 * configuration, the offline mode and the camera binding are process-wide, so tests that change
 * them put them back, or later tests would inherit the change. Input and component hooks take
 * effect in frames, so those checks come after a step.
 */
#include "match/debug/DebugTools.h"

#include <gtest/gtest.h>

#include "bots/BotTestSupport.h"
#include "engine/loop/Runtime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/services/Input.h"
#include "engine/services/Screen.h"
#include "gear/core/GearPresentation.h"
#include "framework/config/AppConfig.h"
#include "match/GameFlowController.h"
#include "match/tools/MessageSpy.h"
#include "match/tools/PlayerSpy.h"
#include "match/tools/ServerCommand.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "player/character/Player.h"
#include "player/respawn/SavePointGroup.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{
namespace
{
using Engine::Vector3;

TEST(DebugManagerTest, EachRoleGetsItsTools)
{
    struct Case
    {
        RuntimeType role;
        int tools;
        bool cheats;
        bool commands;
    };
    // A host has the tools of both other roles, so its count is 3 + 1.
    for (const Case c : {Case{RuntimeType::host, 4, true, true}, Case{RuntimeType::client, 3, true, false},
                         Case{RuntimeType::server, 1, false, true}})
    {
        Engine::Runtime::Reset();
        AppConfig::SetInstance(std::make_unique<AppConfig>());
        AppConfig::Instance()->SetPlatform(c.role);
        Corvid::Network::CorvidNetwork::SetOfflineMode(true);
        Engine::SceneObject* debug = Engine::SceneObject::Create("DebugManager");
        debug->AddComponent<DebugManager>();
        // The manager adds its tools when it begins, so a frame has to run before they can be
        // looked up.
        Engine::Runtime::Get().Frame(0.02f);
        EXPECT_EQ(debug->GetComponent<MessageSpy>() != nullptr, c.cheats) << static_cast<int>(c.role);
        EXPECT_EQ(debug->GetComponent<PlayerCheat>() != nullptr, c.cheats) << static_cast<int>(c.role);
        EXPECT_EQ(debug->GetComponent<PlayerSpy>() != nullptr, c.cheats) << static_cast<int>(c.role);
        EXPECT_EQ(debug->GetComponent<ServerCommand>() != nullptr, c.commands) << static_cast<int>(c.role);
        // The total also catches an extra tool that the checks above do not name: a host has 2 + 4
        // = 6 components.
        EXPECT_EQ(debug->ComponentCount(), 2 + c.tools) << "the transform and the manager too";
    }
    Corvid::Network::CorvidNetwork::SetOfflineMode(false);
    Engine::Runtime::Reset();
    AppConfig::SetInstance(nullptr);
}

// A local human character in a battle, and save-point groups to visit.
class SavePointCheatTest : public Testing::BotTest
{
protected:
    void SetUp() override
    {
        BotTest::SetUp();
        AppConfig::SetInstance(std::make_unique<AppConfig>());
        AppConfig::Instance()->IsTestOnly = true;
        battle = Engine::SceneObject::Create("Battle")->AddComponent<GameFlowController>();
        Engine::SceneObject* object = Engine::SceneObject::Create("Player4");
        object->SetTag("Player");
        // Without gravity the character stays where a teleport puts it, so the position can be
        // checked after a step.
        object->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
        object->AddComponent<Engine::CapsuleCollider>();
        human = object->AddComponent<Player>();
        // The cheats reach the character through the battle's local player and its controller
        // field, so the fixture sets both by hand.
        human->controller = object->AddComponent<AdvancedWalkerController>();
        battle->SetLocalPlayer(human);
    }
    void TearDown() override
    {
        // Set-up is undone in reverse: the scene objects go before the configuration, and the base
        // class comes last.
        Engine::Runtime::Reset();
        AppConfig::SetInstance(nullptr);
        BotTest::TearDown();
    }
    static void Groups(std::initializer_list<Vector3> positions)
    {
        // The order of creation is the order in which the tests expect the groups to be visited.
        for (const Vector3& p : positions)
        {
            Engine::SceneObject* group = Engine::SceneObject::Create("SavePointGroup");
            group->GetTransform()->SetPosition(p);
            group->AddComponent<SavePointGroup>();
        }
    }
    Vector3 Where() const { return human->GetTransform()->Position(); }

    GameFlowController* battle = nullptr;
    Player* human = nullptr;
};

TEST_F(SavePointCheatTest, XVisitsTheGroupsInSceneOrderAndWraps)
{
    Groups({{10, 1, 0}, {20, 1, 0}, {30, 1, 0}});
    // Added after the groups, because the cheat collects them in its creation hook; the size is
    // checked before any frame has run.
    auto* cheat = Engine::SceneObject::Create("DebugManager")->AddComponent<PlayerCheat>();
    ASSERT_EQ(cheat->saveGroupObjs.size(), 3u);
    std::vector<float> visited;
    // Four presses for three groups, so the last one shows the return to the first.
    for (int i = 0; i < 4; ++i)
    {
        Engine::Input::SetKey(Engine::KeyCode::X, true);
        Steps(1);
        // The release needs a frame of its own, or the next press would look like a key still
        // held.
        Engine::Input::SetKey(Engine::KeyCode::X, false);
        Steps(1);
        visited.push_back(Where().x);
    }
    ASSERT_EQ(visited.size(), 4u);
    EXPECT_NEAR(visited[0], 10.0f, 0.1f);
    EXPECT_NEAR(visited[1], 20.0f, 0.1f);
    EXPECT_NEAR(visited[2], 30.0f, 0.1f);
    EXPECT_NEAR(visited[3], 10.0f, 0.1f);
    EXPECT_EQ(cheat->p, human);
}

TEST_F(SavePointCheatTest, ReachNextSavePointStartsAgainInANewScene)
{
    Groups({{10, 1, 0}, {20, 1, 0}});
    DebugConsole console;
    DebugConsoleOptions options;
    options.Register(console);
    ASSERT_TRUE(console.Invoke("ReachNextSavePoint"));
    // The second call comes before any step, so the character ends at the second group, x = 20.
    ASSERT_TRUE(console.Invoke("ReachNextSavePoint"));
    Steps(1);
    EXPECT_NEAR(Where().x, 20.0f, 0.1f);

    Engine::SceneRegistry& scenes = Engine::Runtime::Get().Scenes();
    Engine::Scene* next = scenes.CreateScene("NextLevel");
    ASSERT_TRUE(scenes.SetActiveScene(next));
    Groups({{-5, 1, 0}, {-15, 1, 0}});
    // The index stood at 2 after the two visits. With the old list it would wrap to x = 10; the
    // changed scene name brings the new list and index 0, so x = -5.
    ASSERT_TRUE(console.Invoke("ReachNextSavePoint"));
    Steps(1);
    EXPECT_NEAR(Where().x, -5.0f, 0.1f) << "the new scene's first group";
    EXPECT_EQ(options._curScenenName, "NextLevel");
}

// Counts the resets; the other overrides do nothing.
class FakeCamera : public ICameraBinding
{
public:
    int resets = 0;
    void Rotate(Engine::Vector2) override {}
    void SetUpdateMode(int) override {}
    void setWorldUp(Engine::Transform*) override {}
    void setTargetRadius(float) override {}
    void resetRadius() override {}
    bool targetRadiusModified() const override { return false; }
    void ResetCamera() override { ++resets; }
};

TEST_F(SavePointCheatTest, ConsoleResetsTheFollowCameraAndTheCanvasSwitchesTheDelayTest)
{
    DebugConsole console;
    DebugConsoleOptions options;
    options.Register(console);
    // Invoke reports that the entry was found and run, not that it had an effect.
    EXPECT_TRUE(console.Invoke("ResetPlayerCamere")) << "nothing without a follow camera";
    FakeCamera camera;
    ICameraBinding::SetInstance(&camera);
    EXPECT_TRUE(console.Invoke("ResetPlayerCamere"));
    // The fake is a local object, so the binding is cleared before it goes out of scope.
    ICameraBinding::SetInstance(nullptr);
    EXPECT_EQ(camera.resets, 1);

    Engine::SceneObject* canvasObject = Engine::SceneObject::Create("DebugCanvas");
    auto* text = canvasObject->AddComponent<Engine::Text>();
    auto* canvas = canvasObject->AddComponent<DebugCanvas>();
    canvas->debugText = text;
    canvas->debugTransform = human->GetTransform();
    // One step both begins the canvas, which sets the instance, and runs its frame hook, which
    // writes the position.
    Steps(1);
    EXPECT_EQ(DebugCanvas::instance, canvas);
    EXPECT_EQ(text->GetText(), "(0.00, 0.00, 0.00)");
    canvas->networkTest();
    EXPECT_TRUE(human->bNetworkDelayTest);
}

TEST(DebugConsoleTest, NamedOperationsAndProperties)
{
    DebugConsole console;
    DebugConsoleOptions options;
    options.Register(console);
    // Names follow registration, with the property between operations; sorted names would start
    // with LogCurLevelInfo.
    EXPECT_EQ(console.Names(), (std::vector<std::string>{"LogPlayerInfo", "LogCurLevelInfo", "ReachNextSavePoint",
                                                         "SoundType", "PlaySound", "ResetPlayerCamere"}));
    EXPECT_EQ(console.Get("SoundType"), "0");
    EXPECT_TRUE(console.Set("SoundType", "7"));
    EXPECT_EQ(options._soundType, SoundType::Bomb_Explode);
    EXPECT_FALSE(console.Set("SoundType", "seven"));
    EXPECT_FALSE(console.Set("SoundType", "-1"));
    // The two refused texts left the earlier value in place.
    EXPECT_EQ(console.Get("SoundType"), "7");
    EXPECT_FALSE(console.Invoke("NoSuchEntry"));
    EXPECT_FALSE(console.Get("PlaySound").has_value()) << "an operation is no property";
}

TEST(FPSDisplayTest, FontSizeAndTextFollowTheScreenAndTheFrameTime)
{
    Engine::Runtime::Reset();
    Engine::Screen::SetResolution(1920, 1080);
    auto* display = Engine::SceneObject::Create("FPS")->AddComponent<FrameWork::FPSDisplay>();
    // After n frames the average still lacks 0.9^n of the frame time, so after 400 the start from
    // 0 no longer shows in the rounded text.
    for (int i = 0; i < 400; ++i)
        Engine::Runtime::Get().Frame(1.0f / 60.0f);
    ASSERT_NE(display->Label(), nullptr);
    // 1080 / 80 is 13.5, cut to 13 by integer division.
    EXPECT_EQ(display->Label()->FontSize(), 13.0f);
    EXPECT_EQ(display->Label()->GetText(), "16.7 ms (60 fps)(1920x1080)");
    EXPECT_EQ(display->Label()->GetColor(), Engine::Color(0, 1, 0, 1));
    Engine::Runtime::Reset();
}

} // namespace
} // namespace Wobbly
