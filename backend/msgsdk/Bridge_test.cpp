/*
 * Checks the SDK layer from both ends: outgoing calls are read back from fakes of the Android side
 * and the voice engine, and incoming answers are delivered by hand and watched at the callbacks.
 * Much of the tested code is reached through static functions that share state across the process,
 * so fixtures or the tests themselves reset it, and no test may lean on what another left behind.
 * Work queued for the main thread moves on when Frames is called, so tests step frames before they
 * look at later notices, the drawn chat log or the reported speakers. The pool, log switch and
 * serialiser need no engine and use plain TEST.
 */
#include "backend/msgsdk/AsyncSystem.h"
#include "backend/msgsdk/ConferenceVoiceManager.h"
#include "backend/msgsdk/DisplayLog.h"
#include "backend/msgsdk/MessageSdkLinks.h"
#include "backend/msgsdk/MsgParser.h"
#include "backend/msgsdk/MsgSdkTestSupport.h"
#include "backend/msgsdk/NetworkAdapter.h"
#include "backend/msgsdk/QuilloMsgLog.h"
#include "backend/msgsdk/QuilloSdkManager.h"
#include "backend/msgsdk/QuilloSdkMsgReceiver.h"
#include "backend/msgsdk/RiravavevE8Vidur.h"
#include "backend/msgsdk/ToastUtils.h"
#include "engine/loop/EngineTest.h"
#include "engine/loop/LogCapture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "framework/sdk/AnalyticsManager.h"
#include "protocol/proto/battle.msg.h"

#include <gtest/gtest.h>

namespace QuilloMsgSDK
{
namespace
{

// Resets the manager and the Android bridge on both sides of a test: before it, so nothing left
// earlier can leak in, and after it, while the engine of the base fixture is still up. The base
// SetUp therefore runs first and the base TearDown last.
class BridgeTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        QuilloSdkManager::ResetForTests();
        FrameWork::AndroidBridge::Reset();
    }
    void TearDown() override
    {
        QuilloSdkManager::ResetForTests();
        FrameWork::AndroidBridge::Reset();
        EngineTest::TearDown();
    }
};

TEST_F(BridgeTest, EachOperationCallsItsStaticMethodWhenItsPreconditionHolds)
{
    // One operation with the exact calls expected under each of the three setups. An empty list is
    // a real expectation: the operation must stay silent when what it needs is absent.
    struct Case
    {
        const char* name;
        std::function<void(QuilloSdkManager&)> call;
        std::vector<std::string> withBoth;     // class and activity
        std::vector<std::string> classOnly;    // no activity
        std::vector<std::string> activityOnly; // no class
    };
    // The groups differ in what they need. Operations from receiver to bind expect the class and
    // run without an activity, while logout, app info and behaviour expect the activity and run
    // without the class. The device entry expects no call in any setup.
    const Case cases[] = {
        {"receiver",
         [](QuilloSdkManager& m) { m.SetReceiverObjectMethod("GameStart"); },
         {"SetReceiverObjectMethod(GameStart)"},
         {"SetReceiverObjectMethod(GameStart)"},
         {}},
        {"init",
         [](QuilloSdkManager& m) { m.InitQuilloSDK("EU", 1); },
         {"QuilloSdkLog(init channel sdk area: EU)", "InitQuilloSDK(EU, 1)"},
         {"QuilloSdkLog(init channel sdk area: EU)", "InitQuilloSDK(EU, 1)"},
         {}},
        {"login",
         [](QuilloSdkManager& m) { m.QuilloLogin(); },
         {"QuilloSdkLog(QuilloLogin channel sdk area: )", "QuilloLogin()"},
         {"QuilloSdkLog(QuilloLogin channel sdk area: )", "QuilloLogin()"},
         {}},
        {"exit", [](QuilloSdkManager& m) { m.QuilloExit(); }, {"QuilloExit()"}, {"QuilloExit()"}, {}},
        {"tourist",
         [](QuilloSdkManager& m) { m.QuilloTouristLogin(); },
         {"QuilloTouristLogin()"},
         {"QuilloTouristLogin()"},
         {}},
        {"bind",
         [](QuilloSdkManager& m) { m.QuilloBindTouristLogin("u1"); },
         {"QuilloBindTouristLogin(u1)"},
         {"QuilloBindTouristLogin(u1)"},
         {}},
        {"device", [](QuilloSdkManager& m) { m.ReadDeviceInfo(); }, {}, {}, {}},
        {"logout", [](QuilloSdkManager& m) { m.QuilloLogout(); }, {"QuilloLogout()"}, {}, {"QuilloLogout()"}},
        {"app info",
         [](QuilloSdkManager& m) { m.QuilloAppInfo(); },
         {"GetQuilloAppInfo()"},
         {},
         {"GetQuilloAppInfo()"}},
        {"behaviour",
         [](QuilloSdkManager& m) { m.QuilloGameBehavior("t", "1.0", "u", "global", "{}"); },
         {"QuilloGameBehavior(t, 1.0, u, global, {})"},
         {},
         {"QuilloGameBehavior(t, 1.0, u, global, {})"}},
    };
    // Mode 0 has class and activity, mode 1 only the class, mode 2 only the activity. The two
    // flags below are written as negations, so mode 1 gives (true, false) and mode 2 gives (false,
    // true).
    for (const int mode : {0, 1, 2})
    {
        Testing::FakeAndroidBridge bridge(mode != 2, mode != 1);
        // Must come after the fake bridge, because the constructor itself makes a call:
        // InitEngineCallMethod with 9 in mode 0 and 0 in mode 1, and nothing in mode 2, where the
        // class is absent.
        QuilloSdkManager manager;
        EXPECT_EQ(bridge.calls, mode != 2 ? std::vector<std::string>{mode == 0 ? "InitEngineCallMethod(9)"
                                                                               : "InitEngineCallMethod(0)"}
                                          : std::vector<std::string>{});
        // All cases of a mode share one manager and run in table order. Login thus runs after init
        // was given "EU" and still expects an empty area in its log line.
        for (const Case& c : cases)
        {
            // Drops the constructor's call and those of the previous case, so the comparison sees
            // this operation alone and also catches extra calls.
            bridge.calls.clear();
            c.call(manager);
            EXPECT_EQ(bridge.calls, mode == 0   ? c.withBoth
                                    : mode == 1 ? c.classOnly
                                                : c.activityOnly)
                << c.name << " mode " << mode;
        }
        // The list of classes is not cleared between cases, so this covers the constructor and
        // every operation of the mode.
        for (const std::string& cls : bridge.classes)
            EXPECT_EQ(cls, QuilloSdkManager::BridgeClass);
    }
}

// Plays the Android side by delivering to an object name and a method name. The object must be
// called "GameStart" and carry the receiver, or the delivery finds nobody, as the last check
// shows.
TEST_F(BridgeTest, AnswersByMethodNameRaiseTheirCallbacksWithTheTextUnchanged)
{
    Engine::SceneObject* shell = Engine::SceneObject::Create("GameStart");
    QuilloSdkMsgReceiver* receiver = shell->AddComponent<QuilloSdkMsgReceiver>();
    EXPECT_EQ(QuilloSdkMsgReceiver::Instance(), receiver);
    std::vector<std::string> raised;
    // Builds a handler that writes "name=text" into raised. Both the callback chosen and the text
    // passed are then visible in one string, so a swapped handler fails as clearly as a changed
    // text.
    const auto record = [&raised](const char* name) {
        return [&raised, name](const std::string& text) { raised.push_back(std::string(name) + "=" + text); };
    };
    receiver->InitResult = record("Init");
    receiver->LoginResult = record("Login");
    receiver->BindResult = record("Bind");
    receiver->DeviceInfoResult = record("Device");
    receiver->ExitResult = record("Exit");
    receiver->AppInfoResult = record("AppInfo");
    struct Case
    {
        const char* method;
        const char* raised;
    };
    // The names do not map one to one. QuilloExitResult is accepted but raises nothing,
    // QuilloLogoutResult is what feeds ExitResult, and HandleLogout raises ExitResult too, but
    // with empty text in place of the delivered JSON.
    const Case cases[] = {{"QuilloInitResult", "Init={\"a\":1}"},
                          {"QuilloLoginResult", "Login={\"a\":1}"},
                          {"QuilloExitResult", nullptr},
                          {"QuilloBindResult", "Bind={\"a\":1}"},
                          {"ReadDeviceInfoResult", "Device={\"a\":1}"},
                          {"QuilloLogoutResult", "Exit={\"a\":1}"},
                          {"QuilloAppInfoResult", "AppInfo={\"a\":1}"},
                          {"HandleLogout", "Exit="}};
    for (const Case& c : cases)
    {
        raised.clear();
        // Delivery must report success even for the case that raises no callback: being received
        // and being passed on are separate checks.
        EXPECT_TRUE(FrameWork::AndroidBridge::Deliver("GameStart", c.method, R"({"a":1})")) << c.method;
        EXPECT_EQ(raised, c.raised ? std::vector<std::string>{c.raised} : std::vector<std::string>{})
            << c.method;
    }
    receiver->LoginResult = nullptr;
    raised.clear();
    FrameWork::AndroidBridge::Deliver("GameStart", "QuilloLoginResult", "x");
    EXPECT_TRUE(raised.empty()) << "an answer without a handler is dropped";
    // Immediate destruction matters here: the next two lines expect the instance pointer and the
    // delivery target to be gone without a frame in between.
    Engine::Object::DestroyImmediate(shell);
    EXPECT_EQ(QuilloSdkMsgReceiver::Instance(), nullptr);
    EXPECT_FALSE(FrameWork::AndroidBridge::Deliver("GameStart", "QuilloLoginResult", "x"));
}

// Follows an event through the analytics manager and the registered agent to the bridge. Version
// and user id are set once, at Init and SetUserId, and must turn up in each report.
TEST_F(BridgeTest, TheAgentSendsEachEventAsOneBehaviourReportWithJsonParameters)
{
    Testing::FakeAndroidBridge bridge(true, true);
    FrameWork::Analytics::RiravavevE8Vidur::Register();
    FrameWork::SdkSettings::Analytics entry;
    // The settings entry picks its agent by this name, so the agent is registered before Init
    // reads the entry. The size check after Init proves that exactly one was made.
    entry.AgentName = FrameWork::Analytics::RiravavevE8Vidur::FullName;
    entry.AppKey = "bridge-only";
    const std::vector<FrameWork::SdkSettings::Analytics> settings = {entry};
    auto& analytics = FrameWork::Analytics::AnalyticsManager::Inst();
    ASSERT_TRUE(analytics.Init(&settings, "1.2.3"));
    ASSERT_EQ(analytics.Agents().size(), 1u);
    analytics.SetUserId("u-1");
    // Makes sure the shared manager exists before the clear, so the call made by its construction
    // is not counted among the reports.
    QuilloSdkManager::Instance();
    bridge.calls.clear();
    analytics.LogEvent("login").AddParam("a", "1").AddParam("b", "x").Flush();
    analytics.LogEvent("start").Flush();
    analytics.LogEvent("odd").AddParam("q\"", "back\\slash").Flush();
    // One Flush gives one call, in order. An event without parameters still sends {}, and special
    // characters are escaped: the key q" becomes q\" and the value back\slash becomes back\\slash.
    EXPECT_EQ(bridge.calls, (std::vector<std::string>{
                                R"(QuilloGameBehavior(login, 1.2.3, u-1, global, {"a":"1","b":"x"}))",
                                "QuilloGameBehavior(start, 1.2.3, u-1, global, {})",
                                R"(QuilloGameBehavior(odd, 1.2.3, u-1, global, {"q\"":"back\\slash"}))"}));
    // The analytics manager is shared by the process, so the agent and user id of this test are
    // disposed of before the next test starts.
    analytics.Dispose();
}

// Gives the notice and chat log tests their registered components, an empty notice state and a
// parent object to show notices under.
class ToastTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Engine::RegisterUIComponents();
        MessageSdkLinks::RegisterComponents();
        ToastUtils::ResetForTests();
        parent = Engine::SceneObject::Create("Screen");
    }
    void TearDown() override
    {
        ToastUtils::ResetForTests();
        EngineTest::TearDown();
    }
    // Text of the notice on screen, or an empty string when none is visible. Current may still
    // return a notice that has already been taken down, so the recycle flag, the object and its
    // active state are checked before the label is read.
    std::string Shown() const
    {
        ToastGo* go = ToastUtils::Current();
        if (go == nullptr || go->isRecycle || go->obj.Get() == nullptr || !go->obj->ActiveSelf())
            return "";
        return go->obj->GetComponentInChildren<Engine::Text>()->GetText();
    }
    Engine::SceneObject* parent = nullptr;
};

// The first notice shows at once and later ones queue behind it. Calls without a parent leave no
// trace, either before anything is shown or while a notice is up, so of five calls one is showing
// and two are waiting.
TEST_F(ToastTest, NoticesShowOneAfterAnotherAndTheIdleObjectIsReused)
{
    ToastUtils::show(nullptr, "nowhere");
    ToastUtils::show(parent, "one");
    ToastUtils::show(parent, "two");
    ToastUtils::show(nullptr, "dropped");
    ToastUtils::show(parent, "three");
    EXPECT_EQ(Shown(), "one");
    EXPECT_EQ(ToastUtils::Waiting(), 2u) << "a queued entry without a parent is never queued";
    ASSERT_NE(ToastUtils::Current(), nullptr);
    Engine::SceneObject* object = ToastUtils::Current()->obj.Get();
    EXPECT_EQ(object->GetTransform()->GetParent(), parent->GetTransform());
    std::vector<std::string> seen{Shown()};
    // Steps 480 frames of 1/60 s, eight simulated seconds, which has to be enough for all three
    // notices to come and go. A text is noted only when it is not empty and differs from the last
    // one, so gaps between notices and repeated frames add nothing.
    for (int frame = 0; frame < 60 * 8; ++frame)
    {
        Frames(1, 1.0f / 60.0f);
        if (!Shown().empty() && Shown() != seen.back())
            seen.push_back(Shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(ToastUtils::Current()->obj.Get(), object) << "one notice object serves all three";
    // Free and working objects together are one, so the pool never built a second notice object
    // that the pointer comparison above could have missed.
    EXPECT_EQ(ToastUtils::Pool().FreeCount() + ToastUtils::Pool().WorkCount(), 1u);
    EXPECT_FALSE(object->ActiveSelf()) << "the last one is taken down too";
    // ProcessEvent with another value does nothing.
    ToastUtils::show(parent, "four");
    object->GetComponent<AnimationEvent>()->ProcessEvent(1);
    EXPECT_EQ(Shown(), "four");
}

// Objects get ids 1, 2, 3 in the order they are made, so an id tells whether Alloc reused an
// object or built a new one. Object 1 is recycled before object 2 and therefore comes back first.
TEST(SdkPool, TheObjectIdleTheLongestIsReusedAndDestroyLeavesBothLists)
{
    int made = 0;
    struct Go : IPoolGo
    {
        int id = 0;
    };
    AnyPool<Go> pool(
        [&made]
        {
            auto go = std::make_shared<Go>();
            go->id = ++made;
            return go;
        });
    auto a = pool.Alloc();
    auto b = pool.Alloc();
    a->Recycle();
    b->Recycle();
    EXPECT_EQ(pool.Alloc()->id, 1) << "a was idle the longest";
    auto c = pool.Alloc();
    EXPECT_EQ(c->id, 2);
    // Object 2 is dropped for good, which leaves only object 1 at work and nothing idle. The next
    // Alloc has to call the factory and yields id 3.
    c->Destory();
    EXPECT_EQ(pool.WorkCount(), 1u);
    EXPECT_EQ(pool.Alloc()->id, 3);
}

// A negative level turns the SDK log on; zero and above turn it off. Both -1 and -5 are tried, so
// the rule is the sign and not one special value.
TEST(SdkUtilities, LogSwitchAndSerialiserKeepTheirRules)
{
    for (const auto& [level, on] :
         std::vector<std::pair<int, bool>>{{-1, true}, {0, false}, {3, false}, {-5, true}})
    {
        QuilloMsgLog::Status(level);
        // A new capture for each level, so a line logged in an earlier round cannot satisfy this
        // one.
        Engine::LogCapture capture;
        QuilloMsgLog::Log(0, "sdk line");
        EXPECT_EQ(capture.ContainsAnyKind("sdk line"), on) << level;
    }
    MsgParser parser;
    Halberd::Battle::BattleFinishReq big;
    // Ten records make this message longer than the other. The same parser then serialises both,
    // and the last check proves that no bytes of the longer message remain in the result for the
    // shorter one.
    for (int i = 0; i < 10; ++i)
        big.Records().push_back(FrameworkHotfix::MsgHelper::Acquire<Halberd::Battle::Record>());
    big.SetBattleId(1);
    Halberd::Battle::BattleFinishReq small;
    small.SetBattleId(300);
    ASSERT_GT(parser.Serialize(big).size(), parser.Serialize(small).size());
    EXPECT_EQ(parser.Serialize(small), small.ToByteArray());
}

// Two messages must end up in one label, each closed by a line break, under a separate title
// label.
TEST_F(ToastTest, TheChatLogDrawsTitleAndTextAtTheirRectanglesAndSizes)
{
    // The collected lines are static and outlive the panel, so they are cleared here and again at
    // the end.
    DisplayLog::ClearForTests();
    auto* panel = Engine::SceneObject::Create("ChatPanel")->AddComponent<DisplayLog>();
    EXPECT_EQ(panel->Instance(), panel);
    DisplayLog::ShowMsg("a: hi");
    DisplayLog::ShowMsg("b: yo");
    Frames(1);
    struct Case
    {
        Engine::Text* label;
        std::string text;
        float x, y, w, h, size;
    };
    const Case cases[] = {{panel->TitleLabel(), "ChatLog", 10, 10, 100, 90, 30},
                          {panel->TextLabel(), "a: hi\nb: yo\n", 25, 25, 200, 30, 50}};
    for (const Case& c : cases)
    {
        ASSERT_NE(c.label, nullptr);
        EXPECT_EQ(c.label->GetText(), c.text);
        EXPECT_EQ(c.label->FontSize(), c.size);
        auto* rect = c.label->GetComponent<Engine::RectTransform>();
        // The table counts y downwards and the anchored position counts it upwards, hence the
        // minus: the text at 25, 25 is expected at (25, -25).
        EXPECT_EQ(rect->AnchoredPosition(), Engine::Vector2(c.x, -c.y)) << "from the screen's top left";
        EXPECT_EQ(rect->SizeDelta(), Engine::Vector2(c.w, c.h));
    }
    DisplayLog::ClearForTests();
}

// Starts each test with a new voice manager, an empty main-thread queue and the links installed,
// so a remembered volume or conference cannot carry over.
class LinksTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        FrameWork::AsyncSystem::ResetForTests();
        ConferenceVoiceManager::Recycle();
        Framework::NetworkAdapter::ResetForTests();
        links.Install();
    }
    void TearDown() override
    {
        // The order matters. The engine's handlers hold a pointer to the manager, so the engine is
        // destroyed and its pending events are flushed before Recycle gives the manager up.
        ConferenceVoiceManager::GetInstance().Destroy();
        voice.Flush();
        ConferenceVoiceManager::Recycle();
        FrameWork::AsyncSystem::ResetForTests();
        EngineTest::TearDown();
    }
    Testing::FakeVoice voice;
    MessageSdkLinks links;
};

// Goes through the installed links only, as a caller of the backend would, and checks the result
// at the shell object and at the fake voice engine.
TEST_F(LinksTest, TheShellGetsTheQueueAndTheReceiverAndVoiceGoesThroughTheManager)
{
    Engine::SceneObject* shell = Engine::SceneObject::Create("GameStart");
    FrameWork::BackendLinks::Get().AddMainThreadQueue(*shell);
    EXPECT_EQ(FrameWork::AsyncSystem::Existing(), shell->GetComponent<FrameWork::AsyncSystem>());
    EXPECT_EQ(QuilloSdkMsgReceiver::Instance(), shell->GetComponent<QuilloSdkMsgReceiver>());

    // No engine exists yet, so both volumes are merely remembered. They have to reappear below as
    // 80 when audio starts and 40 when the microphone opens.
    FrameWork::BackendLinks::Get().AdjustPlaybackSignalVolume(80);
    FrameWork::BackendLinks::Get().AdjustRecordingSignalVolume(40);
    ConferenceVoiceManager::GetInstance().Init("77", "A", "voiceApp",
                                               &Framework::NetworkAdapter::QuilloVoipCallbackEntity());
    // Forgets the setup calls made by Init, so the list below holds only what joining, starting
    // audio and opening the microphone cause.
    voice.log.Clear();
    std::vector<std::string> heard;
    FrameWork::BackendLinks::Get().VoiceSetGameVoiceAction([&](const std::vector<std::string>& ids)
                                                           { heard = ids; });
    FrameWork::BackendLinks::Get().VoiceJoinConference(12345, "77");
    FrameWork::BackendLinks::Get().VoiceStartAudio();
    FrameWork::BackendLinks::Get().VoiceOpenMic();
    EXPECT_EQ(voice.Calls(),
              (std::vector<std::string>{"JoinChannel A_12345 '' 77", "MuteAllRemoteAudioStreams unmute",
                                        "AdjustPlaybackSignalVolume 80", "AdjustRecordingSignalVolume 40",
                                        "MuteLocalAudioStream unmute"}));
    voice.RaiseVolumes({{5, 1}, {6, 2}, {7, 3}}, 3);
    voice.Flush();
    // The flush has delivered the event on the engine's side, yet the action has not run: it waits
    // in the main-thread queue until frames are stepped.
    EXPECT_TRUE(heard.empty());
    Frames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"5", "6", "7"}));
}

} // namespace
} // namespace QuilloMsgSDK
