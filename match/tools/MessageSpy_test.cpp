/*
 * Drives the overlay through an offline network facade, with traffic fed straight into the monitor
 * callbacks in place of a connection. The fixture sets up a client with a network manager; each
 * test then adds its own spy and advances frames by hand. The tests cover the averages of two
 * successive samples, the permanent stop without a manager, and the removal of a destroyed spy
 * from the callback targets.
 */
#include "match/tools/MessageSpy.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "net/objects/adaptor/CorvidNetworkManager.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/FacadeTestSupport.h"
#include "net/objects/sync/SyncTransform.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/monitor/NetworkMonitor.h"

namespace Wobbly
{
namespace
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::MonitorMessageInfo;

// A quarter second is exact in binary, so ten frames add up to exactly 2.5 s.
constexpr float kFrame = 0.25f;

class MessageSpyTest : public Corvid::Network::Testing::OfflineFacadeTest
{
protected:
    void SetUp() override
    {
        OfflineFacadeTest::SetUp();
        // On a server the "Remote" line would be left out of the text.
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
        manager =
            Engine::SceneObject::Create("Network")->AddComponent<Corvid::Network::CorvidNetworkManager>();
        manager->Init();
        manager->Address = "10.0.0.5";
        manager->Port = 5055;
        // Starts switched off so that a test can see the spy switch it on.
        CorvidNetwork::SetEnableNetworkMonitor(false);
    }
    void TearDown() override
    {
        // The runtime type is static and outlives the fixture, so it is put back for the tests
        // that follow.
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
        OfflineFacadeTest::TearDown();
        Corvid::Network::NetworkMonitor::Reset();
    }

    static Corvid::Network::CallbackTargetRegistry& Callbacks()
    {
        return CorvidNetwork::NetworkingClient()->Callbacks();
    }
    // What the room client reports of one frame's traffic.
    static void Traffic(int in, int inBytes, int out, int outBytes)
    {
        // Brings the target list up to date first, so a spy added or removed since the last call
        // is taken into account.
        Callbacks().UpdateCallbackTargets();
        for (int i = 0; i < in; ++i)
            Callbacks().MonitorCallbacksTargets.OnMonitorMessageIn(MonitorMessageInfo("SendToAll", inBytes));
        for (int i = 0; i < out; ++i)
            Callbacks().MonitorCallbacksTargets.OnMonitorMessageOut(
                MonitorMessageInfo("SendToAll", outBytes));
    }

    // Belongs to its scene object; the pointer must not be used once a test has destroyed that
    // object.
    Corvid::Network::CorvidNetworkManager* manager = nullptr;
};

TEST_F(MessageSpyTest, EveryTenFramesTheOverlayShowsTheAverageTrafficPerFrame)
{
    for (int i = 0; i < 2; ++i)
        Engine::SceneObject::Create("Synced")->AddComponent<Corvid::Network::SyncTransform>();
    auto* spy = Engine::SceneObject::Create("DebugManager")->AddComponent<MessageSpy>();
    EXPECT_TRUE(CorvidNetwork::EnableNetworkMonitor()) << "the spy switches the monitor on";

    // Frame i carries i + 1 messages in (100 bytes each) and one out (40 bytes): 55 in over ten frames.
    for (int i = 0; i < 9; ++i)
    {
        // Traffic comes before the frame that counts it, so the tenth frame's messages still fall
        // into the first sample.
        Traffic(i + 1, 100, 1, 40);
        Frames(1, kFrame);
    }
    EXPECT_TRUE(spy->info.empty()) << "nothing before the first sample";
    Traffic(10, 100, 1, 40);
    Frames(1, kFrame);
    EXPECT_EQ(spy->info, "Remote: 10.0.0.5:5055\n"
                         "FPS: 4\n"
                         "recvCountPerFrame: 5\n"
                         "recvBytePerFrame: 550\n"
                         "sendCountPerFrame: 1\n"
                         "sendBytePerFrame: 40\n"
                         "RTT/2: -0.5\n" // offline the ping reads -1
                         "SyncTransform: 2\n");
    // The kept sample holds the raw sum; 55 / 10 gives the 5 shown in the text.
    EXPECT_EQ(spy->currentFrameInfo.recvCountPerFrame, 55);
    EXPECT_EQ(spy->tempFrameInfo.recvCountPerFrame, 0);

    // The next sample starts empty; frames of 0.2 s make 5 frames a second.
    for (int i = 0; i < 10; ++i)
    {
        // Three messages of 10 bytes make 30 bytes a frame.
        Traffic(0, 0, 3, 10);
        Frames(1, 0.2f);
    }
    EXPECT_NE(spy->info.find("FPS: 5\nrecvCountPerFrame: 0\nrecvBytePerFrame: 0\nsendCountPerFrame: 3\n"
                             "sendBytePerFrame: 30\n"),
              std::string::npos)
        << spy->info;
}

TEST_F(MessageSpyTest, OnceTheNetworkManagerIsGoneTheOverlayStopsForGood)
{
    auto* spy = Engine::SceneObject::Create("DebugManager")->AddComponent<MessageSpy>();
    MessageSpy::Label label;
    ASSERT_TRUE(spy->DrawInterface(2000, label));
    EXPECT_EQ(label.fontSize, 30);
    EXPECT_EQ(label.area.x, 10.0f);
    EXPECT_EQ(label.area.y, 150.0f);
    EXPECT_EQ(label.area.width, 800.0f);
    EXPECT_EQ(label.area.height, 600.0f);
    // A size worked out anew would be 1000 * 30 / 2000 = 15.
    ASSERT_TRUE(spy->DrawInterface(1000, label));
    EXPECT_EQ(label.fontSize, 30) << "the style is made once";

    Engine::Object::DestroyImmediate(manager->GetSceneObject());
    Frames(1, kFrame);
    EXPECT_FALSE(spy->showDebug);
    EXPECT_FALSE(spy->DrawInterface(2000, label));
    auto* again =
        Engine::SceneObject::Create("Network")->AddComponent<Corvid::Network::CorvidNetworkManager>();
    again->Init();
    // Twenty frames would be enough for two samples if the new manager had restarted the overlay.
    Frames(20, kFrame);
    EXPECT_FALSE(spy->showDebug);
    EXPECT_TRUE(spy->info.empty()) << "no sample after the stop";
}

TEST_F(MessageSpyTest, ADestroyedSpyIsNoLongerACallbackTarget)
{
    auto* spy = Engine::SceneObject::Create("DebugManager")->AddComponent<MessageSpy>();
    // Casting to void gives the address of the complete object, whichever base a pointer goes
    // through. It is taken while the spy lives, since the cast is not allowed on a destroyed
    // object.
    const void* target = dynamic_cast<const void*>(spy);
    Callbacks().UpdateCallbackTargets();
    ASSERT_TRUE(Callbacks().IsRegistered(target));
    Engine::Object::DestroyImmediate(spy->GetSceneObject());
    // Updates the targets and then sends messages, so the removal is exercised under traffic and
    // not just looked up.
    Traffic(3, 100, 3, 100);
    EXPECT_FALSE(Callbacks().IsRegistered(target));
}

} // namespace
} // namespace Wobbly
