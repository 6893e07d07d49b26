// The phone's frame with the battle screen live in a 60-player race: the content's "Gameplayui" with
// its event dispatcher, a finger holding and moving the stick every frame, a tap on the jump button
// every second, an attack cool-down running, and 60 "Player"-tagged objects moving. The figure is the
// engine frame (touches to pointer events, the stick, the buttons, tweens, canvases); the characters'
// own simulation is other benchmarks' part.
#include "AllocationCounter.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ClipAnimation.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/loop/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchScript.h"
#include "engine/ui/UIComponents.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/tables/ConfigManager.h"
#include "match/GameFlowController.h"
#include "ui/hud/GameUIManager.h"
#include "ui/hud/Joystick.h"
#include "ui/toolkit/ToolkitComponents.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Wobbly
{
// Builds the battle screen from its template, lets it run for some frames, then times iterations
// that each script the touches, move the tagged objects and run one engine frame. Component
// registration has to come before the template is instantiated, and the stick and button positions
// are read only after the warm-up frames. The touch script, the player list and the frame counter
// carry state from one iteration to the next, so the finger's path is continuous.
void RegisterEffectComponents();
}

namespace
{
using namespace Engine;

// Falls back to the working directory when the variable is unset, which then has to contain the
// content folder.
std::string ContentRoot()
{
    const char* source = std::getenv("CORVID_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/content";
}

void BM_BattleScreenFrameSixtyPlayers(benchmark::State& state)
{
    Log::SetEchoToStderr(false);
    Runtime::Reset();
    Tweens::Reset();
    Tweens::Init(false, true, TweenLogBehaviour::ErrorsOnly);
    auto store = std::make_unique<AssetStore>(ContentRoot());
    FrameWork::ResourceLoader::SetAssetStore(store.get());
    FrameWork::ResourceLoader::ResetCatalog();
    Wobbly::ConfigManager::Reset();
    RegisterUIComponents();
    FrameWork::UI::RegisterToolkitComponents();
    Wobbly::RegisterEffectComponents();
    // Registered by name so that the template's components can be created when it is instantiated
    // below.
    ComponentRegistry::Register<Animator>("Animator");
    ComponentRegistry::Register<ClipAnimation>("ClipAnimation");

    std::vector<SceneObject*> players;
    for (int i = 0; i < 60; ++i)
    {
        SceneObject* p = SceneObject::Create("Player" + std::to_string(i));
        p->SetTag("Player");
        players.push_back(p);
    }
    SceneObject* made = FrameWork::ResourceLoader::Instantiate(Wobbly::GameFlowController::kGameUiTemplate);
    // A null here covers both a template that did not load and one without a GameUIManager on its
    // root object.
    Wobbly::GameUIManager* ui = made != nullptr ? made->GetComponent<Wobbly::GameUIManager>() : nullptr;
    if (ui == nullptr)
    {
        state.SkipWithError("no Gameplayui in the content");
        return;
    }
    for (int i = 0; i < 3; ++i)
        Runtime::Get().Frame(1.0f / 60.0f);
    ui->SetGameUIManagerEnable(true);
    // Half a second of game time, 30 frames at 1/60 s, passes after enabling and before positions
    // are read.
    for (int i = 0; i < 30; ++i)
        Runtime::Get().Frame(1.0f / 60.0f);

    TouchScript touches;
    const Vector3 base = Joystick::Instance()->background->GetTransform()->Position();
    const Vector3 jump = ui->JumpBtnPos();
    // Finger 0 goes down at the stick's centre and is not released in the loop, so the moves below
    // continue one press.
    touches.Press(0, {base.x, base.y});
    touches.Step();
    Runtime::Get().Frame(1.0f / 60.0f);
    int64_t frames = 0;
    std::size_t before = Bench::Allocations();
    for (auto _ : state)
    {
        // The angle grows 0.05 rad a frame, so the finger circles the centre at radius 90 about
        // once every 126 frames. At frame 0 the offset is (90, 0).
        const float a = static_cast<float>(frames) * 0.05f;
        touches.Move(0, {base.x + std::cos(a) * 90.0f, base.y + std::sin(a) * 90.0f});
        // True at frames 0, 60, 120 and so on. The tap uses finger 1, leaving finger 0 on the
        // stick.
        if (frames % 60 == 0)
        {
            touches.Tap(1, {jump.x, jump.y});
            ui->SetAttackCD(0.5f);
        }
        for (size_t i = 0; i < players.size(); ++i)
            players[i]->GetTransform()->SetPosition({static_cast<float>(i), 0.0f, a});
        // The touches are stepped before the engine frame, so the frame sees this iteration's
        // input.
        touches.Step();
        Runtime::Get().Frame(1.0f / 60.0f);
        ++frames;
        // Drops the first frame's allocations, including those of its tap, from the average.
        if (frames == 1)
            before = Bench::Allocations();
    }
    const double steady = static_cast<double>(std::max<int64_t>(frames - 1, 1));
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(Bench::Allocations() - before) / steady);
    // A sample from the last frame, so its value changes with the iteration count; it has to be
    // read before the scene is reset.
    state.counters["stick x"] = Joystick::Instance()->Horizontal();
    // Detaches the loader from the local store before the store's destructor runs.
    FrameWork::ResourceLoader::SetAssetStore(nullptr);
    FrameWork::ResourceLoader::ResetCatalog();
    Wobbly::ConfigManager::Reset();
    Tweens::Reset();
    Runtime::Reset();
}
BENCHMARK(BM_BattleScreenFrameSixtyPlayers)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
