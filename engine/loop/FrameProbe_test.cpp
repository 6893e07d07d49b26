// The frame probe's figures: mean, 99th percentile and maximum of the counted frames, the phase that
// took the most time, counting switched off, and the runtime timing its frames into an attached probe.
#include "engine/loop/FrameProbe.h"

#include "engine/loop/EngineTest.h"
#include "engine/loop/Runtime.h"

#include <gtest/gtest.h>

namespace Engine
{
namespace
{

std::array<double, FrameProbe::kPhases> Phases(double physics, double hooks)
{
    std::array<double, FrameProbe::kPhases> phases{};
    phases[FrameProbe::PhysicsSteps] = physics;
    phases[FrameProbe::FrameHooks] = hooks;
    return phases;
}

TEST(FrameProbeTest, FiguresComeFromTheCountedFramesOnly)
{
    FrameProbe probe;
    EXPECT_EQ(probe.Read().frames, 0u);
    for (int i = 0; i < 98; ++i)
        probe.CountFrame(1.0, Phases(0.2, 0.7));
    probe.CountFrame(5.0, Phases(0.5, 4.0));
    probe.CountFrame(50.0, Phases(48.0, 1.0)); // one long physics frame
    probe.SetCounting(false);
    probe.CountFrame(1.0, Phases(0.0, 0.0)); // a caller that counts by hand still counts
    probe.BeginFrame();
    probe.EndFrame(); // not counted
    const FrameProbe::Figures f = probe.Read();
    EXPECT_EQ(f.frames, 101u);
    EXPECT_NEAR(f.meanMs, (99.0 + 5.0 + 50.0) / 101.0, 1e-9);
    EXPECT_NEAR(f.p99Ms, 5.0, FrameProbe::kBucketMs + 1e-9) << "the 100th of 101 sorted frames";
    EXPECT_DOUBLE_EQ(f.maxMs, 50.0);
    EXPECT_EQ(f.slowest, FrameProbe::FrameHooks) << "98 * 0.7 + 5 > 98 * 0.2 + 48.5";
    EXPECT_NEAR(f.slowestMeanMs, (98 * 0.7 + 4.0 + 1.0) / 101.0, 1e-9);
    EXPECT_NE(FrameProbe::Describe(f).find("101 frames, mean 1.525 ms"), std::string::npos)
        << FrameProbe::Describe(f);
    probe.Reset();
    EXPECT_EQ(probe.Read().frames, 0u);
    EXPECT_EQ(probe.Read().maxMs, 0.0);
}

TEST(FrameProbeTest, AFrameLongerThanTheHistogramKeepsItsExactMaximum)
{
    FrameProbe probe;
    probe.CountFrame(900.0, Phases(900.0, 0.0));
    EXPECT_DOUBLE_EQ(probe.Read().maxMs, 900.0);
    EXPECT_DOUBLE_EQ(probe.Read().p99Ms, FrameProbe::kBuckets * FrameProbe::kBucketMs);
    EXPECT_EQ(probe.Read().slowest, FrameProbe::PhysicsSteps);
}

class FrameProbeRuntimeTest : public EngineTest
{
};

TEST_F(FrameProbeRuntimeTest, TheRuntimeTimesEachFrameIntoTheAttachedProbe)
{
    FrameProbe probe;
    Runtime::Get().SetFrameProbe(&probe);
    int gateAsked = 0;
    probe.SetGate([&gateAsked] { return ++gateAsked != 2; }); // the second frame is not counted
    Frames(4);
    Runtime::Get().SetFrameProbe(nullptr);
    Frames(2);
    EXPECT_EQ(gateAsked, 4);
    const FrameProbe::Figures f = probe.Read();
    EXPECT_EQ(f.frames, 3u);
    EXPECT_GE(f.maxMs, f.meanMs);
    EXPECT_GE(f.p99Ms, 0.0);
}

} // namespace
} // namespace Engine
