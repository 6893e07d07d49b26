/*
 * Presses the panel's buttons against a fake gateway and checks the effect on the connection, the
 * manager and the log. The fixture starts the gateway, builds a panel wired to five buttons and
 * pumps frames until a condition holds. A separate test covers the switch between production and
 * test download addresses.
 */
#include "backend/gateway/tools/TransportTest.h"

#include "backend/gateway/CmdDefine.h"
#include "backend/gateway/GatewayTestSupport.h"
#include "backend/gateway/TransportManager.h"
#include "backend/gateway/TransportMsgDic.h"
#include "backend/http/tools/DevUpdateSettings.h"
#include "engine/loop/EngineTest.h"
#include "engine/loop/LogCapture.h"
#include "tests/backend/FakeGateway.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace HalberdTransport
{
namespace
{
using Corvid::Testing::FakeGateway;

class TransportTestPanelTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The same key is given to the fake gateway below, so both ends can read each other's
        // messages.
        ASSERT_TRUE(ChannelEntity::SetEncrptKey(Testing::TestKey));
        TransportMsgDic::ResetForTests();
        ChannelEntity::ResetProcessStateForTests();
        TransportManager::ResetQuittingForTests();
        std::string error;
        ASSERT_TRUE(gateway.Start(false, &error)) << error;
        Engine::SceneObject* object = Engine::SceneObject::Create("Panel");
        // The object stays inactive until its five button refs are filled, because Bind skips an
        // empty ref and that click would then do nothing.
        object->SetActive(false);
        panel = object->AddComponent<TransportTest>();
        for (auto* slot : {&panel->btn_startup, &panel->btn_shutdown, &panel->btn_disconnect,
                           &panel->btn_realname, &panel->btn_sendpackage})
            *slot = Engine::Ref<Engine::Button>(
                Engine::SceneObject::Create("Button")->AddComponent<Engine::Button>());
        panel->localAddress = gateway.Url();
        object->SetActive(true);
    }
    void TearDown() override
    {
        // The manager closes its connection while the engine and the gateway still exist; the
        // gateway stops last.
        if (TransportManager* manager = TransportManager::Instance())
            manager->Shutdown();
        EngineTest::TearDown();
        TransportManager::ResetQuittingForTests();
        TransportMsgDic::ResetForTests();
        gateway.Stop();
    }

    // Alternates a 2 ms sleep, which gives background threads time to work, with one frame, which
    // delivers their events. It gives up after 2000 rounds, at least 4 seconds of sleep. The
    // condition is evaluated once more for the result, so it must be repeatable.
    template <class P> bool RunUntil(P done)
    {
        for (int n = 0; n < 2000 && !done(); ++n)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frames(1, 0.05f);
        }
        return done();
    }

    FakeGateway gateway{Testing::TestKey};
    TransportTest* panel = nullptr;
};

TEST_F(TransportTestPanelTest, TheButtonsDriveTheManagerAndTheTestSendNeedsTheRealNameChannel)
{
    Engine::LogCapture capture;
    Frames(1);
    panel->btn_startup->Press();
    ASSERT_TRUE(RunUntil([&] { return gateway.OpenConnections() == 1; }));
    panel->btn_sendpackage->Press();
    // A condition that is never true uses up all 2000 rounds, so a late request would still be
    // seen by the next check.
    RunUntil([] { return false; });
    EXPECT_TRUE(gateway.Requests(CmdDefine::TEST).empty()) << "the anonymous channel refuses it";
    panel->btn_realname->Press();
    TransportManager* manager = TransportManager::Instance();
    // No frame runs between the press and these checks, so RealNameInit must store the id and key
    // at once.
    EXPECT_EQ(manager->UserId(), TransportTest::TestUserId);
    EXPECT_EQ(manager->SecurityKey(), std::to_string(TransportTest::TestUserId));
    panel->btn_sendpackage->Press();
    ASSERT_TRUE(RunUntil([&] { return gateway.Requests(CmdDefine::TEST).size() == 1; }));
    panel->btn_disconnect->Press();
    // The manager has to come back without another click: the panel only asked for the disconnect.
    ASSERT_TRUE(
        RunUntil([&] { return capture.Contains("Detect client reconnect and relogined successfully!"); }));
    EXPECT_TRUE(capture.Contains("Detect client disconnected!"));
    panel->btn_shutdown->Press();
    EXPECT_FALSE(manager->IsRunning());
    for (const char* click :
         {"ClickStartUp", "ClickShutdown", "ClickDisconnect", "ClickRealNameInit", "ClickSendPackage"})
        EXPECT_TRUE(capture.Contains(Engine::LogKind::Log, click)) << click;
}

TEST(DevUpdateSettingsTest, ADevelopmentBuildMaySwitchTheTestPrefixOn)
{
    using FrameworkHotfix::UpdateChecker;
    const std::string address = UpdateChecker::ProductionUrl() + "bundles/a.bundle";
    FrameworkHotfix::DevUpdateSettings::SetUseTestUrl(true);
    EXPECT_EQ(UpdateChecker::RewriteAddress(address), UpdateChecker::TestUrl() + "bundles/a.bundle");
    // With the switch still on, an address outside the production prefix must pass through
    // unchanged.
    EXPECT_EQ(UpdateChecker::RewriteAddress("file:///bundles/a.bundle"), "file:///bundles/a.bundle");
    // Proves the way back and also leaves the static switch off for later tests.
    FrameworkHotfix::DevUpdateSettings::SetUseTestUrl(false);
    EXPECT_EQ(UpdateChecker::RewriteAddress(address), address);
}

} // namespace
} // namespace HalberdTransport
