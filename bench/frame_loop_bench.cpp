// The frame loop with 10,000 scene objects, each with two components that run frame, late-frame and
// physics-step hooks. Reports hook calls per second.
#include "engine/loop/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{

uint64_t g_hooks = 0;

class Mover : public Engine::Component
{
public:
    void OnFrame() override
    {
        ++g_hooks;
        phase_ += Engine::Time::DeltaTime();
    }
    void OnPhysicsStep() override { ++g_hooks; }

private:
    float phase_ = 0.0f;
};

class Watcher : public Engine::Component
{
public:
    void OnFrame() override { ++g_hooks; }
    void OnLateFrame() override { ++g_hooks; }
};

// A component that overrides nothing: it must cost nothing per frame.
class Passive : public Engine::Component
{
};

void Populate(int objects, bool passive)
{
    Engine::Log::SetEchoToStderr(false);
    Engine::Runtime::Reset();
    for (int i = 0; i < objects; ++i)
    {
        Engine::SceneObject* o = Engine::SceneObject::Create("object");
        if (passive)
        {
            o->AddComponent<Passive>();
            o->AddComponent<Passive>();
        }
        else
        {
            o->AddComponent<Mover>();
            o->AddComponent<Watcher>();
        }
    }
}

// One 60 Hz frame: about one physics step (0.02 s) every 1.2 frames.
void BM_FrameLoop(benchmark::State& state)
{
    Populate(static_cast<int>(state.range(0)), false);
    Engine::Runtime& runtime = Engine::Runtime::Get();
    runtime.Frame(1.0f / 60.0f); // warm: begins run, lists merge
    g_hooks = 0;
    for (auto _ : state)
        runtime.Frame(1.0f / 60.0f);
    state.counters["hooks/s"] = benchmark::Counter(static_cast<double>(g_hooks), benchmark::Counter::kIsRate);
    state.counters["hooks/frame"] = static_cast<double>(g_hooks) / static_cast<double>(state.iterations());
    Engine::Runtime::Reset();
}
BENCHMARK(BM_FrameLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameLoopPassiveComponents(benchmark::State& state)
{
    Populate(static_cast<int>(state.range(0)), true);
    Engine::Runtime& runtime = Engine::Runtime::Get();
    runtime.Frame(1.0f / 60.0f);
    for (auto _ : state)
        runtime.Frame(1.0f / 60.0f);
    Engine::Runtime::Reset();
}
BENCHMARK(BM_FrameLoopPassiveComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
