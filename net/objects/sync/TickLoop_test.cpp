#include "engine/loop/EngineTest.h"
#include "net/objects/sync/ArraySerializeExt.h"
#include "net/objects/sync/TickTestDoubles.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using namespace Corvid::Network;
using namespace Corvid::Network::Testing;

namespace
{

std::vector<std::string>* trace = nullptr;

void Trace(std::string what)
{
    if (trace != nullptr)
        trace->push_back(std::move(what));
}

// A network whose queue holds one task per physics step; draining it leaves a trace.
class QueueNetwork : public FakeNetwork
{
public:
    int32_t queued = 0;
    bool DispatchQueuedTask() override
    {
        if (queued == 0)
            return false;
        --queued;
        Trace("dispatch");
        return true;
    }
};

template <int Order> class StepProbe : public Engine::Component
{
public:
    static constexpr int kExecutionOrder = Order;
    void OnPhysicsStep() override { Trace("step " + std::to_string(Order)); }
};

class Recorder : public IOnPostSimulate,
                 public IOnPreSimulate,
                 public IOnIncrementFrame,
                 public IOnInterpolate
{
public:
    std::vector<std::tuple<int32_t, int32_t, bool>> postSimulates;
    std::vector<std::pair<int32_t, int32_t>> increments;
    void OnPostSimulate(int32_t frameId, int32_t subFrameId, bool isNetTick) override
    {
        postSimulates.emplace_back(frameId, subFrameId, isNetTick);
        Trace("postSimulate");
    }
    void OnPreSimulate(int32_t, int32_t) override { Trace("preSimulate"); }
    void OnIncrementFrame(int32_t frameId, int32_t subFrameId, int32_t, int32_t) override
    {
        increments.emplace_back(frameId, subFrameId);
    }
    bool OnInterpolate(int32_t, int32_t, float) override
    {
        Trace("interpolate");
        return true;
    }
};

class TickLoop : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        trace = &log;
        Engine::Time::SetMaximumDeltaTime(1.0f);
        peer = std::make_unique<TickPeer>(network);
        peer->MakeObject("Player", 1001, 1, true, [](Engine::SceneObject& o) { o.AddComponent<Beacon>(); });
        peer->master->Callbacks().RegisterCallbackInterfaces(recorder, true);
    }
    void TearDown() override
    {
        trace = nullptr;
        EngineTest::TearDown();
        peer.reset();
    }

    QueueNetwork network;
    std::unique_ptr<TickPeer> peer;
    Recorder recorder;
    std::vector<std::string> log;
};

TEST_F(TickLoop, SubFramesRunZeroToTwoAndFramesWrapAtThirty)
{
    // One physics step per rendered frame; the frame's early handler ends the sub-frame.
    Frames(93, 0.02f);
    ASSERT_EQ(recorder.postSimulates.size(), 93u);
    for (size_t i = 0; i < recorder.postSimulates.size(); ++i)
    {
        const auto [frame, sub, netTick] = recorder.postSimulates[i];
        EXPECT_EQ(frame, static_cast<int32_t>((i / 3) % 30)) << i;
        EXPECT_EQ(sub, static_cast<int32_t>(i % 3)) << i;
        EXPECT_EQ(netTick, sub == 2) << i;
    }
    // The first end of a sub-frame is frame 0, sub-frame 0, and frame 29 is followed by 0.
    EXPECT_EQ(recorder.postSimulates[0], std::make_tuple(0, 0, false));
    EXPECT_EQ(recorder.increments[89], std::make_pair(0, 0));
    EXPECT_EQ(peer->master->PreviousFrameId(), 0);
}

TEST_F(TickLoop, StateIsSentOnSubFrameTwoWithTheFrameBeforeTheIncrement)
{
    std::vector<int32_t> sentAt;
    for (int i = 0; i < 96; ++i)
    {
        const size_t before = network.events.size();
        const int32_t frame = peer->master->CurrentFrameId();
        const int32_t sub = peer->master->CurrentSubFrameId();
        Frames(1, 0.02f);
        if (network.events.size() > before)
        {
            EXPECT_EQ(sub, 2);
            int32_t pos = 0;
            EXPECT_EQ(Corvid::Compression::ArraySerializeExt::Read(network.events.back().content, pos, 5),
                      static_cast<uint64_t>(frame));
            sentAt.push_back(frame);
        }
    }
    ASSERT_EQ(sentAt.size(), 32u);
    EXPECT_EQ(sentAt[29], 29);
    EXPECT_EQ(sentAt[30], 0);
}

TEST_F(TickLoop, EarlyHandlerEndsTheSubFrameAndDrainsTheQueueBeforeEveryComponent)
{
    Engine::SceneObject* object = Engine::SceneObject::Create("Probes");
    object->AddComponent<StepProbe<1000>>();
    object->AddComponent<StepProbe<0>>();
    object->AddComponent<StepProbe<-32000>>();
    Frames(1, 0.02f);
    log.clear();
    network.queued = 2;
    // A frame of half a step: no physics step in it, one in the next.
    Frames(1, 0.01f);
    Frames(1, 0.01f);
    const std::vector<std::string> expected = {"interpolate", "dispatch",     "dispatch",
                                               "step -32000", "step 0",       "step 1000",
                                               "preSimulate", "postSimulate", "interpolate"};
    EXPECT_EQ(log, expected);
}

TEST_F(TickLoop, RenderedFrameFinishesTheSubFrameBeforeInterpolating)
{
    Frames(1, 0.02f);
    const std::vector<std::string> expected = {"preSimulate", "postSimulate", "interpolate"};
    EXPECT_EQ(log, expected);
}

TEST_F(TickLoop, FrameCountersStandStillWhileNotJoined)
{
    network.joined = false;
    Frames(6, 0.02f);
    EXPECT_EQ(peer->master->CurrentFrameId(), 0);
    EXPECT_EQ(peer->master->CurrentSubFrameId(), 0);
    EXPECT_TRUE(recorder.postSimulates.empty());
    network.joined = true;
    Frames(3, 0.02f);
    EXPECT_EQ(peer->master->CurrentFrameId(), 1);
}

TEST_F(TickLoop, DisabledEngineDoesNothing)
{
    TickEngineSettings off;
    off.enableTickEngine = false;
    QueueNetwork other;
    TickPeer idle(other, off);
    idle.MakeObject("Idle", 2001, 1, true, [](Engine::SceneObject&) {});
    Frames(6, 0.02f);
    EXPECT_EQ(idle.master->CurrentSubFrameId(), 0);
    EXPECT_TRUE(other.events.empty());
}

TEST(TickEngineSettings, DerivedValuesForEachFrameCount)
{
    struct Case
    {
        FrameCountEnum count;
        int32_t bits, half, quarter, maxKeyframes;
    };
    for (const Case c :
         {Case{FrameCountEnum::FrameCount12, 4, 6, 3, 4}, Case{FrameCountEnum::FrameCount30, 5, 15, 7, 10},
          Case{FrameCountEnum::FrameCount60, 6, 30, 15, 20},
          Case{FrameCountEnum::FrameCount120, 7, 60, 30, 40}})
    {
        TickEngineSettings s;
        s._frameCount = c.count;
        s.CalculateBufferValues(0.02f);
        EXPECT_EQ(s.frameCountBits, c.bits);
        EXPECT_EQ(s.halfFrameCount, c.half);
        EXPECT_EQ(s.quaterFrameCount, c.quarter);
        EXPECT_EQ(s.MaxKeyframes, c.maxKeyframes);
        EXPECT_FLOAT_EQ(s.netTickInterval, 0.06f);
        EXPECT_FLOAT_EQ(s.bufferTargSecs, 0.12f);
    }
}

} // namespace
