#include "engine/loop/EngineTest.h"
#include "net/objects/sync/FramedSyncObject.h"
#include "net/objects/sync/TickTestDoubles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Corvid::Network;
using namespace Corvid::Network::Testing;

namespace
{

class ValueFrame : public FrameBase
{
public:
    float value = 0;
    void CopyFrom(const FrameBase& source) override
    {
        FrameBase::CopyFrom(source);
        value = static_cast<const ValueFrame&>(source).value;
    }
};

class ValueSync : public FramedSyncObject<ValueFrame>
{
public:
    std::vector<float> interpolations;
    int32_t extrapolations = 0;

protected:
    void InterpolateFrame(ValueFrame& targ, ValueFrame& start, ValueFrame& end, float t) override
    {
        interpolations.push_back(t);
        targ.value = start.value + (end.value - start.value) * t;
        targ.content = FrameContents::Complete;
    }
    void ExtrapolateFrame(ValueFrame&, ValueFrame& snap, ValueFrame& targ) override
    {
        ++extrapolations;
        targ.value = snap.value;
        targ.content = FrameContents::Extrapolated;
    }
};

class FramedSync : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        logHandle = Engine::Log::AddAnyThreadListener(
            [this](std::string_view m, std::string_view, Engine::LogKind) { logs.emplace_back(m); });
    }
    void TearDown() override
    {
        Engine::Log::RemoveListener(logHandle);
        EngineTest::TearDown();
    }

    ValueSync* Make(int32_t keyframeRate = 1)
    {
        ValueSync* sync = nullptr;
        obj = peer.MakeObject("Crate", 9, 2, false,
                              [&](Engine::SceneObject& o)
                              {
                                  sync = o.AddComponent<ValueSync>();
                                  sync->keyframeRate = keyframeRate;
                              });
        // The controller's connection is established.
        peer.connections->LogIncomingFrame(2, 0);
        return sync;
    }
    // Marks frame f as received with the given content and value.
    void Arrive(ValueSync& sync, int32_t f, FrameContents content, float value)
    {
        int32_t pos = 0;
        const uint8_t empty[1] = {0};
        obj->OnDeserialize(2, f, empty, pos, true, 0);
        sync.frames[static_cast<size_t>(f)]->content = content;
        sync.frames[static_cast<size_t>(f)]->value = value;
    }
    bool Valid(int32_t f) const { return obj->FrameValidMask().Get(f); }
    bool Snap(ValueSync& sync, int32_t target)
    {
        return sync.OnSnapshot(target - 2, target - 1, target, Valid(target - 2), Valid(target - 1),
                               Valid(target));
    }

    FakeNetwork network;
    TickPeer peer{network};
    NetObject* obj = nullptr;
    std::vector<std::string> logs;
    int logHandle = 0;
};

TEST_F(FramedSync, KeyframeRateIsCappedAtAThirdOfTheFrameCount)
{
    ValueSync* capped = Make(11);
    EXPECT_EQ(capped->keyframeRate, 10);
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs[0], "Crate/ValueSync keyframe setting exceeds max allowed for the current "
                       "TickEngineSettings.frameCount setting. Reducing to 10");
    EXPECT_EQ(capped->frames.size(), 31u);
    EXPECT_EQ(capped->offtickFrame, capped->frames[30].get());
    EXPECT_EQ(Make(5)->keyframeRate, 5);
}

TEST_F(FramedSync, IsKeyframe)
{
    ValueSync* sync = Make(5);
    std::vector<int32_t> keyframes;
    for (int32_t f = 0; f <= 30; ++f)
        if (sync->IsKeyframe(f))
            keyframes.push_back(f);
    EXPECT_EQ(keyframes, (std::vector<int32_t>{0, 5, 10, 15, 20, 25, 30}));
    sync->keyframeRate = 0;
    for (int32_t f = 0; f <= 30; ++f)
        EXPECT_FALSE(sync->IsKeyframe(f));
}

TEST_F(FramedSync, MissingFramesAreInterpolatedFromTheNextCompleteOneOrExtrapolated)
{
    struct Case
    {
        const char* name;
        int32_t futureFrame; // 0: none
        float t;
        float value;
        FrameContents content;
    };
    for (const Case c : {Case{"two later", 7, 0.5f, 3.0f, FrameContents::Complete},
                         Case{"three later", 8, 1.0f / 3.0f, 3.0f, FrameContents::Complete},
                         Case{"none", 0, 0.0f, 1.0f, FrameContents::Extrapolated}})
    {
        ValueSync* sync = Make();
        Arrive(*sync, 3, FrameContents::Complete, 0.0f);
        Arrive(*sync, 4, FrameContents::Complete, 1.0f);
        if (c.futureFrame != 0)
            Arrive(*sync, c.futureFrame, FrameContents::Complete,
                   1.0f + 2.0f * static_cast<float>(c.futureFrame - 5));
        ASSERT_TRUE(Snap(*sync, 5)) << c.name;
        const ValueFrame& target = *sync->frames[5];
        EXPECT_EQ(target.content, c.content) << c.name;
        EXPECT_FLOAT_EQ(target.value, c.value) << c.name;
        if (c.futureFrame != 0)
        {
            EXPECT_EQ(sync->interpolations, std::vector<float>{c.t}) << c.name;
        }
        EXPECT_EQ(sync->extrapolations, c.futureFrame == 0 ? 1 : 0) << c.name;
    }
}

TEST_F(FramedSync, NoChangeTargetCopiesTheSnapshotAndACompleteSnapshotMakesItReady)
{
    ValueSync* sync = Make();
    sync->_alwaysReady = false;
    Arrive(*sync, 3, FrameContents::Complete, 0.0f);
    Arrive(*sync, 4, FrameContents::Complete, 4.0f);
    Arrive(*sync, 5, FrameContents::NoChange, 0.0f);
    ASSERT_TRUE(Snap(*sync, 5));
    EXPECT_EQ(sync->frames[5]->content, FrameContents::Complete);
    EXPECT_FLOAT_EQ(sync->frames[5]->value, 4.0f);
    EXPECT_EQ(sync->ReadyState(), ReadyStateEnum::Ready);
    // A target outside the ring is refused with the log line.
    EXPECT_FALSE(sync->OnSnapshot(3, 4, 30, true, true, true));
    EXPECT_EQ(logs.back(), "BAD FRAME ID 30");
}

TEST_F(FramedSync, ControllerChangeClearsFramesOfThePreviousController)
{
    ValueSync* sync = Make();
    Arrive(*sync, 3, FrameContents::Complete, 1.0f);
    peer.view->controller = 3;
    sync->OnAuthorityChanged(false, true);
    EXPECT_EQ(sync->frames[3]->content, FrameContents::Empty);
}

} // namespace
