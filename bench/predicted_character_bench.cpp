// The predicted human character over the room stack (a battle server and two phones in one process,
// ENet on loopback): the first phone walks and jumps "Player4" by scripted input for 22 s of game time
// while its tick link is held back and loses messages. Reports, per run, the phone's corrections per
// second of game time and the position errors of its predictions against the server's results.
//
// Arguments: delay in physics steps of 0.02 s (5 = 100 ms), lost share in thousandths, the tick
// engine's aheadTicks. Run with CORVID_SOURCE_DIR set to the source tree (for the content).
#include <benchmark/benchmark.h>

#include "engine/services/Log.h"
#include "player/commands/PredictedCharacterRig.h"

namespace
{

using Wobbly::Testing::ComparisonStats;
using Wobbly::Testing::MeasuringCommandController;
using Wobbly::Testing::PredictedCharacterRig;

void BM_PredictedCharacterWalkAndJump(benchmark::State& state)
{
    Engine::Log::SetEchoToStderr(false);
    double corrections = 0.0;
    double seconds = 0.0;
    double compared = 0.0;
    double errorSum = 0.0;
    double correctedSum = 0.0;
    double corrected = 0.0;
    double afterSum = 0.0;
    double after = 0.0;
    double replayed = 0.0;
    float maxError = 0.0f;
    uint32_t seed = 11;
    for (auto _ : state)
    {
        Engine::Runtime::Reset();
        PredictedCharacterRig::Options options;
        options.clientDelaySteps = static_cast<int32_t>(state.range(0));
        options.clientLoss = static_cast<float>(state.range(1)) / 1000.0f;
        options.aheadTicks = static_cast<int32_t>(state.range(2));
        options.seed = seed++;
        PredictedCharacterRig rig(options);
        Wobbly::Testing::ScriptedJoystick joystick;
        if (!rig.Start())
        {
            state.SkipWithError(rig.error.c_str());
            return;
        }
        PredictedCharacterRig::UseMeasuringComponents();
        Wobbly::IWalkerPresentation::SetCurrent(&joystick);
        const int32_t viewId = rig.SpawnOnPhone({0.0f, 0.75f, 0.0f});
        if (viewId == 0 || !rig.WaitForCharacter(viewId))
        {
            state.SkipWithError("the character did not start on every peer");
            return;
        }
        const int64_t correctionsBefore = rig.Scheduler(1).Corrections();
        const int64_t replayedBefore = rig.Scheduler(1).ResimulatedTicks();
        MeasuringCommandController::stats = {};
        const PredictedCharacterRig::WalkRecord walk = rig.WalkAndJump(viewId, joystick);
        const ComparisonStats& s = MeasuringCommandController::stats;
        corrections += static_cast<double>(rig.Scheduler(1).Corrections() - correctionsBefore);
        replayed += static_cast<double>(rig.Scheduler(1).ResimulatedTicks() - replayedBefore);
        seconds += walk.frames * 0.02;
        compared += static_cast<double>(s.comparisons);
        errorSum += s.errorSum;
        corrected += static_cast<double>(s.corrected);
        correctedSum += s.correctedSum;
        after += static_cast<double>(s.afterCorrection);
        afterSum += s.afterCorrectionSum;
        maxError = std::max(maxError, s.maxError);
        Wobbly::IWalkerPresentation::SetCurrent(nullptr);
        rig.Stop();
        Engine::Runtime::Reset();
        rig.world.reset();
    }
    state.counters["corrections/s"] = corrections / std::max(seconds, 1e-9);
    state.counters["replayed/correction"] = replayed / std::max(corrections, 1.0);
    state.counters["mean error m"] = errorSum / std::max(compared, 1.0);
    state.counters["error at correction m"] = correctedSum / std::max(corrected, 1.0);
    state.counters["error after correction m"] = afterSum / std::max(after, 1.0);
    state.counters["max error m"] = maxError;
}
// 100 ms round trip with 5 % loss; the same without loss; the tick engine's default aheadTicks of 3.
BENCHMARK(BM_PredictedCharacterWalkAndJump)
    ->Args({5, 50, 8})
    ->Args({5, 0, 8})
    ->Args({5, 50, 3})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
