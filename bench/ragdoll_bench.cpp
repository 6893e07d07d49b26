// 60 ragdoll characters (11 muscles each) stepping together through the engine loop: all balanced
// and walking (muscles kinematic), a typical moment with a sixth of them knocked down, and all of
// them knocked down at once. Times are per physics step (0.02 s) including the kit's own work.
#include "engine/loop/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ragdoll/RagdollBuilder.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Engine;

namespace
{

struct Crowd
{
    std::unique_ptr<PhysicsWorld> world;
    std::vector<SceneObject*> characters;
    std::vector<RagdollMaster*> masters;
    int frame = 0;

    explicit Crowd(int knockedDown)
    {
        Log::SetEchoToStderr(false);
        Runtime::Reset();
        world = std::make_unique<PhysicsWorld>();
        SceneObject* ground = SceneObject::Create("Ground");
        ground->GetTransform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
        for (int i = 0; i < 60; ++i)
        {
            SceneObject* c = SceneObject::Create("Player");
            c->GetTransform()->SetPosition(
                {static_cast<float>(i % 10) * 3.0f - 15.0f, 0.0f, static_cast<float>(i / 10) * 3.0f - 9.0f});
            RagdollMaster* m = RagdollBuilder::CreateHumanoid(c);
            m->Behaviour()->canGetUp = false; // keep the knocked-down ones down for the measurement
            characters.push_back(c);
            masters.push_back(m);
        }
        Runtime::Get().Frame(0.02f);
        for (int i = 0; i < knockedDown; ++i)
            masters[static_cast<size_t>(i * 60 / knockedDown)]->AddForceToRagdoll({0, 0, 6},
                                                                                  ForceMode::VelocityChange);
        // Let the fallen settle into lying contact, the usual state of a knocked-down body.
        for (int i = 0; i < 25; ++i)
            Step();
    }
    ~Crowd() { Runtime::Reset(); }

    // One physics step's worth of frame: the characters walk in circles, so pinned muscles move.
    void Step()
    {
        ++frame;
        for (size_t i = 0; i < characters.size(); ++i)
        {
            Transform* t = characters[i]->GetTransform();
            float a = static_cast<float>(frame) * 0.02f + static_cast<float>(i);
            t->SetPosition(t->Position() + Vector3(std::cos(a), 0.0f, std::sin(a)) * 0.08f);
        }
        Runtime::Get().Frame(Time::FixedDeltaTime());
    }
};

void BM_SixtyRagdolls(benchmark::State& state)
{
    Crowd crowd(static_cast<int>(state.range(0)));
    for (auto _ : state)
        crowd.Step();
    state.SetLabel(std::to_string(state.range(0)) + " of 60 knocked down");
}
BENCHMARK(BM_SixtyRagdolls)->Arg(0)->Arg(10)->Arg(60)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
