/*
 * Runs the real start-up shell in simulated frames against a temporary boot folder and backend
 * links that record their calls. A test sets the network state, the files and the reply, makes the
 * boot objects, and steps frames with RunUntil until a call or a dialog shows up. The fake entry
 * class writes into the same list as the links, so one list gives the order of both. Two tests at
 * the end cover the version label and the quit guard without the shell.
 */
#include "framework/startup/GameStart.h"

#include "engine/loop/EngineTest.h"
#include "engine/loop/LogCapture.h"
#include "engine/picture/PictureWriter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/services/Input.h"
#include "engine/services/Internet.h"
#include "engine/services/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/config/AppConfig.h"
#include "framework/hotfix/AppdomainManager.h"
#include "framework/localization/LocalizeConfigs.h"
#include "framework/localization/LocalizeManager.h"
#include "framework/startup/AppEntry.h"
#include "framework/startup/ExitGame.h"
#include "framework/startup/StartupTestSupport.h"
#include "framework/startup/VersionDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace FrameWork
{
namespace
{

using Testing::BootFolder;
using Testing::BootObjects;
using Testing::RecordingStartupLinks;
using Testing::ReplyOf;

// Used both to register the fake types and as entries of the manifest; a class must be in both to
// serve as the entry class.
constexpr const char* kFrontend = "Game.Test.Frontend";
constexpr const char* kOther = "Game.Test.Other";

// Points into the calls of the current links object, so it must be set again whenever links is
// replaced and cleared before links goes away. While it is null the fake records nothing.
std::vector<std::string>* frontendCalls = nullptr;

// The entry class of the tests. Enter takes the shell's object and OnShellDestroy takes nothing,
// which matches the argument counts with which GameStart looks them up.
class FakeFrontend : public ScriptObject
{
public:
    void Enter(Engine::SceneObject* shell)
    {
        if (frontendCalls)
            frontendCalls->push_back("Enter " + (shell ? shell->GetName() : std::string("null")));
    }
    void OnShellDestroy()
    {
        if (frontendCalls)
            frontendCalls->push_back("OnShellDestroy");
    }
    static void Declare(ScriptClass<FakeFrontend>& c)
    {
        c.Method("Enter", &FakeFrontend::Enter).Method("OnShellDestroy", &FakeFrontend::OnShellDestroy);
    }
};

// A script type without methods. A manifest that lists only this one is valid but lacks the entry
// class.
class FakeOther : public ScriptObject
{
public:
    static void Declare(ScriptClass<FakeOther>&) {}
};

// Gives each test its own boot folder, named after the test, recording links and a reachable
// network. Tests that need the network down change it before they make the boot objects.
class GameStartTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        AppEntry::Reset();
        ScriptTypes::Register<FakeFrontend>(kFrontend);
        ScriptTypes::Register<FakeOther>(kOther);
        folder = std::make_unique<BootFolder>(::testing::UnitTest::GetInstance()->current_test_info()->name());
        folder->WriteManifest({kFrontend, kOther});
        links = std::make_unique<RecordingStartupLinks>();
        frontendCalls = &links->calls;
        Engine::Internet::SetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    void TearDown() override
    {
        // Comes first, while links and frontendCalls are still valid, because a shell that goes
        // down here still calls the links and the entry object.
        Engine::Runtime::Reset();
        frontendCalls = nullptr;
        links.reset();
        folder.reset();
        ScriptTypes::Unregister(kFrontend);
        ScriptTypes::Unregister(kOther);
        AppEntry::Reset();
        Localization::LocalizeManager::Reset();
        Wobbly::AppConfig::SetInstance(nullptr);
        EngineTest::TearDown();
    }

    // Frames of 50 ms until the condition holds; false after `seconds`.
    static bool RunUntil(const std::function<bool()>& condition, float seconds = 10.0f)
    {
        // Simulated time: the default of 10 s is about 200 frames. The condition is tested before
        // each frame, so one that already holds costs no time, and once more after the last frame.
        for (float t = 0.0f; t < seconds; t += 0.05f)
        {
            if (condition())
                return true;
            Frames(1, 0.05f);
        }
        return condition();
    }
    // Matches by prefix, so "CheckForUpdate" is found whatever version follows it.
    bool Called(std::string_view prefix) const { return links->Count(prefix) > 0; }

    std::unique_ptr<BootFolder> folder;
    std::unique_ptr<RecordingStartupLinks> links;
};

TEST_F(GameStartTest, ReachableAtOnceHidesTheDialogAndGoesOnAfterASecondAndAFrame)
{
    BootObjects boot = BootObjects::Make(kFrontend, "Enter");
    // RunStart goes from SetUpTls to the start of CheckNetWork without waiting, so this call marks
    // the start of the network check.
    ASSERT_TRUE(RunUntil([&] { return Called("SetUpTls"); }));
    boot.alert->Show(); // hidden by the check even when never shown by it
    const double at = Engine::Time::TimeSinceStartAsDouble();
    ASSERT_TRUE(RunUntil([&] { return Called("CheckForUpdate"); }));
    const double waited = Engine::Time::TimeSinceStartAsDouble() - at;
    // One frame of 0.05 s and a wait of 1 s give about 1.05 s; the upper bound leaves room for two
    // more frames.
    EXPECT_GE(waited, 1.0);
    EXPECT_LE(waited, 1.16);
    EXPECT_FALSE(boot.alert->IsShow());
}

TEST_F(GameStartTest, OfflineShowsTheAlertAfterTwoChecksAndAConfirmResetsTheCount)
{
    Engine::Internet::SetReachability(Engine::NetworkReachability::NotReachable);
    BootObjects boot = BootObjects::Make(kFrontend, "Enter");
    ASSERT_TRUE(RunUntil([&] { return Called("SetUpTls"); }));
    const double start = Engine::Time::TimeSinceStartAsDouble();
    ASSERT_TRUE(RunUntil([&] { return boot.alert->IsShow(); }));
    // One frame and two checks a second apart: 0.05 + 2 × 1.0 = 2.05 s, with about two frames of
    // tolerance.
    EXPECT_NEAR(Engine::Time::TimeSinceStartAsDouble() - start, 2.05, 0.11);
    EXPECT_EQ(boot.alert->DescKey(), GameStart::kNetworkAlertKey);

    // A confirm hides it; it is back two failed checks later, not one.
    boot.alert->OnConfirmClick();
    EXPECT_FALSE(boot.alert->IsShow());
    Frames(24, 0.05f); // 1.2 s: one more check
    EXPECT_FALSE(boot.alert->IsShow());
    ASSERT_TRUE(RunUntil([&] { return boot.alert->IsShow(); }, 1.0f));

    // Without a confirm it is shown once and stays.
    Frames(60, 0.05f);
    // Three more seconds of failed checks take the count past 2, where it no longer equals the
    // limit, so the dialog is left as it is.
    EXPECT_TRUE(boot.alert->IsShow());
    EXPECT_FALSE(Called("CheckForUpdate"));

    Engine::Internet::SetReachability(Engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    // The next check is at most a second away; it finds the network, hides the alert and lets the
    // version check start.
    ASSERT_TRUE(RunUntil([&] { return Called("CheckForUpdate"); }, 1.2f));
    EXPECT_FALSE(boot.alert->IsShow());
}

TEST_F(GameStartTest, PicturesOfTheNetworkAlertAndTheUpdatePrompt)
{
    // The content's own table, so that the dialog shows the shipped texts.
    const char* source = std::getenv("CORVID_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::filesystem::copy_file(std::filesystem::path(source) / "content/generated/localize.bytes",
                               folder->path / "localize");
    auto languages = std::make_shared<Localization::LocalizeConfigs>();
    languages->RegisterLanguage = {"English", "Chinese"};
    // Must be set before the boot objects are made, because RunStart copies the language list when
    // it starts to load the table.
    Localization::LocalizeConfigs::SetInstance(languages);
    Engine::Internet::SetReachability(Engine::NetworkReachability::NotReachable);
    BootObjects boot = BootObjects::Make(kFrontend, "Enter");
    ASSERT_TRUE(RunUntil([&] { return boot.alert->IsShow(); }));
    Frames(1);
    EXPECT_EQ(Localization::LocalizeManager::GetLang(GameStart::kUpdateKey), "发现新版本，请更新后继续游戏。");
    Engine::PictureWriter writer;
    EXPECT_TRUE(writer.WritePng(Engine::PictureWriter::PicturesFolder() + "/startup_network_alert.png",
                                Engine::Color::Black()));
    // Closes the alert and resets the count, so that the dialog awaited below can be told from
    // this one.
    boot.alert->OnConfirmClick();
    links->answer = ReplyOf(1, {"wss://gate.invalid/ws"}, "https://update.invalid/page");
    Engine::Internet::SetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Both dialogs share one UpdateAlert, so being shown is not enough; the key tells which one it
    // is.
    ASSERT_TRUE(RunUntil([&] { return boot.alert->IsShow() && boot.alert->DescKey() == GameStart::kUpdateKey; }));
    Frames(1);
    EXPECT_TRUE(writer.WritePng(Engine::PictureWriter::PicturesFolder() + "/startup_update_prompt.png",
                                Engine::Color::Black()));
    // Covers both pictures, as the same writer drew them: no character of either dialog may lack a
    // glyph.
    EXPECT_EQ(writer.UnknownGlyphs(), 0);
    Localization::LocalizeConfigs::SetInstance(nullptr);
    // The drawing libraries' font caches, so the leak checker does not count them.
    Engine::PictureWriter::ReleaseSharedCaches();
}

// Runs each kind of reply through a whole start and checks the gate, the dialog, the hand-over and
// what a confirm then does.
TEST_F(GameStartTest, VersionReplies)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> reply;
        const char* gate;       // the gate host afterwards ("" none)
        const char* dialogKey;  // the dialog's key ("" hidden)
        bool handsOver;
        const char* updateUrl;  // what a confirm opens ("" nothing)
    };
    // The status 1 rows still expect a gate, since it is stored before the status is looked at.
    // The two update pages differ only in their scheme: the https one is opened, the http one is
    // not. In the last four rows no gate is stored.
    const Case cases[] = {
        {"status 0, two gates", ReplyOf(0, {"wss://a.invalid/ws", "wss://b.invalid/ws"}), "wss://a.invalid/ws", "", true, ""},
        {"status 1, https page", ReplyOf(1, {"wss://a.invalid/ws"}, "https://up.invalid/p"), "wss://a.invalid/ws",
         GameStart::kUpdateKey, false, "https://up.invalid/p"},
        {"status 1, http page", ReplyOf(1, {"wss://a.invalid/ws"}, "http://up.invalid/p"), "wss://a.invalid/ws",
         GameStart::kUpdateKey, false, ""},
        {"no reply", std::nullopt, "", GameStart::kVersionCheckFailedKey, false, ""},
        {"does not decode", std::string("<html>busy</html>"), "", GameStart::kVersionCheckFailedKey, false, ""},
        {"empty gate list", ReplyOf(0, {}), "", GameStart::kVersionCheckFailedKey, false, ""},
        {"gate not wss", ReplyOf(0, {"http://a.invalid/ws"}), "", GameStart::kVersionCheckFailedKey, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The previous case's shell has to go before its links are replaced, since its teardown
        // still uses them.
        Engine::Runtime::Reset();
        AppEntry::Reset();
        links = std::make_unique<RecordingStartupLinks>();
        frontendCalls = &links->calls;
        links->answer = c.reply;
        std::vector<std::string> opened;
        Engine::Internet::SetOpenUrlHandler([&](const std::string& url) { opened.push_back(url); });
        BootObjects boot = BootObjects::Make(kFrontend, "Enter");
        ASSERT_TRUE(RunUntil([&] { return Called("CheckForUpdate"); }));
        // One second, enough for a passed check to load the assembly and hand over, and for a
        // refused one to show that it does not.
        Frames(20, 0.05f);
        EXPECT_EQ(links->GateHost(), c.gate);
        EXPECT_EQ(boot.alert->IsShow(), *c.dialogKey != '\0');
        if (*c.dialogKey)
        {
            EXPECT_EQ(boot.alert->DescKey(), c.dialogKey);
        }
        EXPECT_EQ(boot.start->HandedOver(), c.handsOver);
        EXPECT_EQ(links->Count("Enter GameStart"), c.handsOver ? 1 : 0);
        EXPECT_EQ(AppdomainManager::Instance() != nullptr, c.handsOver) << "no assembly without a pass";
        if (!c.handsOver)
        {
            // The same click has two meanings: on the update prompt it opens the page and starts
            // no check, so the count stays 1; on the failure dialog it checks again, which makes
            // 2.
            boot.alert->OnConfirmClick();
            if (std::string(c.dialogKey) == GameStart::kUpdateKey)
            {
                EXPECT_TRUE(boot.alert->IsShow()) << "the prompt stays up";
                EXPECT_EQ(links->checks, 1);
            }
            else
                EXPECT_EQ(links->checks, 2) << "a confirm checks again";
        }
        EXPECT_EQ(opened, *c.updateUrl ? std::vector<std::string>{c.updateUrl} : std::vector<std::string>{});
    }
}

// Breaks one setting or file per case and expects the start to end with an error that contains the
// given text, both in StartError and in the log.
TEST_F(GameStartTest, EntryAndFileFailuresEndTheStartNamingTheCause)
{
    struct Case
    {
        const char* name;
        std::function<void(BootFolder&)> prepare;
        const char* entryClass;
        const char* entryMethod;
        const char* error;
    };
    // The rows without a prepare step use the folder as it is and break the entry settings
    // instead. With both settings empty the class is reported, because it is checked first. The
    // plain JSON row shows that app_config.bytes is refused when it is not scrambled, even though
    // its content would be valid.
    const Case cases[] = {
        {"empty class and method", nullptr, "", "", GameStart::kNoEntryClass},
        {"empty method", nullptr, kFrontend, "", GameStart::kNoEntryMethod},
        {"missing version.bytes", [](BootFolder& f) { f.Remove("version.bytes"); }, kFrontend, "Enter", "version.bytes"},
        {"unscrambled app_config.bytes", [](BootFolder& f) { f.Write("app_config.bytes", R"({"DeployEnv": "preview"})"); },
         kFrontend, "Enter", "app_config.bytes"},
        {"unknown DeployEnv", [](BootFolder& f) { f.WriteScrambled("app_config.bytes", R"({"DeployEnv": "moon"})"); },
         kFrontend, "Enter", "unknown DeployEnv \"moon\""},
        {"missing settings asset", [](BootFolder& f) { f.Remove("app_settings.json"); }, kFrontend, "Enter", "app_settings"},
        {"missing assembly asset", [](BootFolder& f) { f.Remove(BootFolder::kManifestAddress); }, kFrontend, "Enter",
         BootFolder::kManifestAddress},
        {"refused assembly", [](BootFolder& f) { f.Write(BootFolder::kManifestAddress, "MZ\x90 code"); }, kFrontend,
         "Enter", BootFolder::kManifestAddress},
        {"entry class not a script type", [](BootFolder& f) { f.WriteManifest({kOther}); }, kFrontend, "Enter",
         "entry class Game.Test.Frontend is not a script type"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Engine::Runtime::Reset();
        AppEntry::Reset();
        folder.reset(); // the same folder: gone before it is made again
        folder = std::make_unique<BootFolder>("entry");
        folder->WriteManifest({kFrontend, kOther});
        if (c.prepare)
            c.prepare(*folder);
        links = std::make_unique<RecordingStartupLinks>();
        frontendCalls = &links->calls;
        // A passing reply, so that the cases that fail after the version check get that far.
        links->answer = ReplyOf(0, {"wss://a.invalid/ws"});
        // Made before the boot objects, so that it sees what the shell logs from its creation on.
        Engine::LogCapture log;
        BootObjects boot = BootObjects::Make(c.entryClass, c.entryMethod);
        ASSERT_TRUE(RunUntil([&] { return !boot.start->StartError().empty(); }));
        EXPECT_NE(boot.start->StartError().find(c.error), std::string::npos) << boot.start->StartError();
        EXPECT_TRUE(log.Contains(Engine::LogKind::Error, c.error));
        EXPECT_FALSE(boot.start->HandedOver());
        EXPECT_EQ(links->Count("Enter"), 0);
        // Only these two cases fail between showing the loading screen and StartUp. The version
        // and configuration cases end before the screen is set, and the assembly cases end after
        // StartUp has run, so the checks below would not fit them.
        const bool entryChecked = std::string(c.error) == GameStart::kNoEntryClass ||
                                  std::string(c.error) == GameStart::kNoEntryMethod;
        if (entryChecked)
        {
            EXPECT_TRUE(boot.loading->ActiveSelf()) << "the loading screen stays";
            EXPECT_FALSE(Called("StartUp")) << "nothing is started";
            EXPECT_EQ(AppdomainManager::Instance(), nullptr);
        }
    }
}

// Pins the order of the calls to the links and to the entry object from creation to teardown; a
// step moved in RunStart or OnDestroyed shows up here.
TEST_F(GameStartTest, OneRecordedSequenceOfTheStartAndTheTeardown)
{
    links->answer = ReplyOf(0, {"wss://a.invalid/ws", "wss://b.invalid/ws"});
    BootObjects boot = BootObjects::Make(kFrontend, "Enter");
    EXPECT_FALSE(boot.alert->IsShow()) << "hidden at creation";
    EXPECT_EQ(Engine::Screen::SleepTimeout(), Engine::Screen::kNeverSleep);
    // KeepAcrossLoads in OnCreated has moved the shell out of the boot scene, so loading another
    // scene does not destroy it.
    EXPECT_EQ(boot.shell->GetScene()->Name(), Engine::SceneRegistry::kKeptSceneName);
    ASSERT_TRUE(RunUntil([&] { return boot.start->HandedOver(); }));
    EXPECT_TRUE(boot.loading->ActiveSelf());
    EXPECT_FALSE(boot.config->IsDebugMode);
    EXPECT_EQ(boot.config->DeployEnv, Framework::EDeployEnv::preview);
    ASSERT_NE(Wobbly::AppConfig::Instance(), nullptr);
    EXPECT_EQ(Wobbly::AppConfig::Instance()->DeployEnv, Framework::EDeployEnv::preview);
    EXPECT_EQ(Wobbly::AppConfig::Instance()->Platform(), Wobbly::RuntimeType::client);
    EXPECT_FALSE(Wobbly::AppConfig::Instance()->EnableLog);
    EXPECT_EQ(links->DeployEnv(), Framework::EDeployEnv::preview);
    // Destroys the shell at once, so the last two entries of the list are there without another
    // frame.
    Engine::Object::DestroyImmediate(boot.shell);
    // StartUp comes with the gate, which shows that the gate was set before it, and only the first
    // of the two gates appears. Destroy stands before OnShellDestroy: the links are already down
    // when the entry object hears of the end.
    const std::vector<std::string> expected = {
        "AddMainThreadQueue GameStart",
        "SetUpTls",
        "SetDeployEnv 1",
        "CheckForUpdate 37 1.4.2",
        "SetGateHost wss://a.invalid/ws",
        "StartUp wss://a.invalid/ws",
        "SetReceiverObjectMethod GameStart",
        "Enter GameStart",
        "Destroy",
        "OnShellDestroy",
    };
    EXPECT_EQ(links->calls, expected);
}

TEST_F(GameStartTest, DestroyingTheShellBeforeTheHandOverTearsTheLinksDownAndCallsNoScript)
{
    BootObjects boot = BootObjects::Make(kFrontend, "Enter"); // the check never answers
    ASSERT_TRUE(RunUntil([&] { return Called("CheckForUpdate"); }));
    Engine::Object::DestroyImmediate(boot.shell);
    // OnDestroyed has cleared the handler, so this reply, which would have passed, has no effect.
    // The frames that follow would show a routine that was still running.
    links->Answer(ReplyOf(0, {"wss://a.invalid/ws"})); // a late reply reaches no one
    Frames(10);
    EXPECT_EQ(links->calls.back(), "Destroy");
    EXPECT_EQ(links->Count("Enter"), 0);
    EXPECT_EQ(links->Count("OnShellDestroy"), 0);
}

TEST_F(GameStartTest, OneFrameRunsAudioThenTickThenTimersOnceEach)
{
    // Static because the steps are plain function pointers, so the lambdas cannot capture
    // anything. It is cleared in case the test runs more than once in a process.
    static std::vector<std::string> steps;
    steps.clear();
    // A copy, not a reference. The steps belong to the whole process, so they are put back before
    // the check and later tests run the real ones.
    const GameStart::FrameSteps saved = GameStart::Steps();
    GameStart::Steps() = {[] { steps.push_back("audio"); }, [] { steps.push_back("tick"); },
                          [] { steps.push_back("timers"); }};
    BootObjects::Make(kFrontend, "Enter");
    Frames(1);
    GameStart::Steps() = saved;
    EXPECT_EQ(steps, (std::vector<std::string>{"audio", "tick", "timers"}));
}

TEST_F(GameStartTest, WithoutLinksTheVersionCheckFailsAndNeverPasses)
{
    links.reset();
    // It pointed into the links object that has just been destroyed.
    frontendCalls = nullptr;
    Engine::LogCapture log;
    BootObjects boot = BootObjects::Make(kFrontend, "Enter");
    ASSERT_TRUE(RunUntil([&] { return boot.alert->IsShow(); }));
    EXPECT_EQ(boot.alert->DescKey(), GameStart::kVersionCheckFailedKey);
    boot.alert->OnConfirmClick();
    // No frame runs between the click and this check: the handler hides the dialog, checks again
    // and gets the empty reply within the same call, which shows the dialog anew.
    EXPECT_TRUE(boot.alert->IsShow()) << "checked again, failed again";
    EXPECT_FALSE(boot.start->VersionPassed());
    EXPECT_TRUE(log.Contains(Engine::LogKind::Error, "version check failed: no reply"));
}

class StartupComponentsTest : public Engine::EngineTest
{
protected:
    void TearDown() override
    {
        // The version record is kept for the whole process, so it is dropped here before another
        // test can find it loaded.
        AppEntry::Reset();
        EngineTest::TearDown();
    }
};

TEST_F(StartupComponentsTest, VersionDisplayFollowsTheScreenWidth)
{
    BootFolder folder("version");
    ASSERT_TRUE(AppEntry::LoadVersionConfig());
    Engine::Screen::SetResolution(2400, 1080);
    auto* display = Engine::SceneObject::Create("Debug")->AddComponent<VersionDisplay>();
    Frames(1);
    EXPECT_EQ(display->FontSize(), 36);
    ASSERT_NE(display->Label(), nullptr);
    // Joins the name 1.4.2 and the code 37 of the boot folder's version record.
    EXPECT_EQ(display->Label()->GetText(), "Version: 1.4.2.37");
    EXPECT_EQ(display->Label()->GetColor(), Engine::Color(1, 0, 0, 1));
}

TEST_F(StartupComponentsTest, ExitGameQuitsOnASecondPressWithinTheFade)
{
    Engine::SceneObject* hint = Engine::SceneObject::Create("Hint");
    auto* group = hint->AddComponent<Engine::CanvasGroup>();
    group->alpha = 0.8f;
    Engine::SceneObject* guard = Engine::SceneObject::Create("ExitGame");
    // Kept inactive until Show is set, so that OnBegin finds the hint and can store its alpha of
    // 0.8.
    guard->SetActive(false);
    auto* exit = guard->AddComponent<ExitGame>();
    exit->Show = group;
    guard->SetActive(true);
    Frames(3);
    // OnBegin has hidden the hint; the stored 0.8 comes back with the first press.
    EXPECT_EQ(group->alpha, 0.0f);
    // Holds the key for one frame of 50 ms and lets go, so that the next call counts as a new
    // press.
    auto press = [] {
        Engine::Input::SetKey(Engine::KeyCode::Escape, true);
        Frames(1, 0.05f);
        Engine::Input::SetKey(Engine::KeyCode::Escape, false);
    };
    press();
    // The fade starts in the frame of the press with t = 0, so the hint still has its full alpha.
    EXPECT_NEAR(group->alpha, 0.8f, 1e-5f);
    Frames(12, 0.05f); // 0.6 s: faded out
    // At the default speed of 2 the fade takes 0.5 s, so after 0.6 s it is over and the guard is
    // no longer armed. That is why the next press shows the hint again and does not quit.
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(Engine::Application::IsQuitRequested());
    press(); // after the fade: shown again
    EXPECT_NEAR(group->alpha, 0.8f, 1e-5f);
    // After 0.2 s t is 0.4 and alpha about 0.48, so the fade still runs and the next press quits.
    Frames(4, 0.05f);
    press(); // within the fade: quits
    EXPECT_TRUE(Engine::Application::IsQuitRequested());
    // The quit request belongs to the process, so it is cleared for the tests that follow.
    Engine::Application::Reset();
}

} // namespace
} // namespace FrameWork
