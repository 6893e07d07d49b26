// The interface toolkit's tweens per frame: 200 curve tweeners (looping alpha, anchor and size members
// and a ping-pong recorder) and 50 simple value tweens stepped by the engine; and one curve tweener
// finishing with 10 callbacks in its list.
#include "AllocationCounter.h"

#include "engine/loop/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITesting.h"
#include "ui/toolkit/TweenBase.h"
#include "ui/toolkit/UITweenAlpha.h"
#include "ui/toolkit/UITweenAnchorPosition.h"
#include "ui/toolkit/UITweenSizeDeltaWidth.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace Engine;
using namespace FrameWork::Tween;

// The cheapest possible tweener: it only stores the value it is given, so its cost is mostly that
// of the Tweener base.
class Counter : public Tweener
{
public:
    float last = 0.0f;

protected:
    void OnUpdate(float f, bool) override { last = f; }
};

// Starts from an empty runtime and makes 50 panels with four curve tweeners and one value tween
// each, which gives the 200 and the 50.
void BuildTweens()
{
    Log::SetEchoToStderr(false);
    Runtime::Reset();
    SceneObject* canvas = UITesting::MakeCanvas();
    for (int i = 0; i < 50; ++i)
    {
        SceneObject* panel = UITesting::MakeRect(canvas, "panel", {0.5f, 0.5f}, {0, 0}, {100, 40});
        panel->AddComponent<CanvasGroup>();
        auto* alpha = panel->AddComponent<UI::UITweenAlpha>();
        alpha->From = 0.0f;
        alpha->style = Tweener::Style::Loop;
        alpha->Duration = 2.0f;
        auto* move = panel->AddComponent<UI::UITweenAnchorPosition>();
        move->To = {100, 50, 0};
        move->style = Tweener::Style::PingPong;
        auto* width = panel->AddComponent<UI::UITweenSizeDeltaWidth>();
        width->To = 180.0f;
        width->style = Tweener::Style::Loop;
        auto* counter = panel->AddComponent<Counter>();
        counter->method = Tweener::Method::EaseInOut;
        counter->style = Tweener::Style::PingPong;
        auto* value = panel->AddComponent<TweenValue>();
        // DoNotOptimize keeps the compiler from dropping the otherwise unused value.
        value->OnValueChanged = [](float v) { benchmark::DoNotOptimize(v); };
        value->Play(0.0f, 1.0f, 1000.0f, Easing::EaseType::EaseOutElastic, 0.0f, false);
    }
    // Runs one frame here so that first-frame work stays out of the measurement.
    Runtime::Get().Frame(1.0f / 60.0f);
}

void BM_TweenFrame(benchmark::State& state)
{
    BuildTweens();
    // Taken after BuildTweens, so set-up allocations are excluded. For example, 1200 allocations
    // over 600 frames report 2 per frame.
    const size_t before = Bench::Allocations();
    int64_t frames = 0;
    for (auto _ : state)
    {
        Runtime::Get().Frame(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(Bench::Allocations() - before) / static_cast<double>(frames));
    // Clears the scene so that its tweeners do not run in the next benchmark.
    Runtime::Reset();
}
BENCHMARK(BM_TweenFrame)->Unit(benchmark::kMicrosecond);

void BM_TweenFinishWithTenCallbacks(benchmark::State& state)
{
    Log::SetEchoToStderr(false);
    Runtime::Reset();
    auto* tween = SceneObject::Create("tween")->AddComponent<Counter>();
    // With no duration there is no curve to play through over several frames.
    tween->Duration = 0.0f;
    tween->SetEnabled(false);
    int calls = 0;
    // Each callback holds a reference to the local calls, so the runtime is reset before this
    // function returns.
    for (int i = 0; i < 10; ++i)
        tween->AddOnFinished(EventDelegate::Callback([&calls] { ++calls; }));
    Runtime::Get().Frame(1.0f / 60.0f);
    // No frame is stepped inside the loop, so only the work done within Play itself is timed.
    for (auto _ : state)
        tween->Play();
    benchmark::DoNotOptimize(calls);
    Runtime::Reset();
}
BENCHMARK(BM_TweenFinishWithTenCallbacks);

} // namespace

BENCHMARK_MAIN();
