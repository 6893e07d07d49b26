// The interface model per frame: 300 elements (60 panels of an image, a label, a button, a filled bar
// and a slider), three fingers dragging, 20 bars refilled (20 graphics rebuilt) and one panel moved (a
// layout pass of its subtree); and the picture writer drawing that screen at 1920 x 1080.
#include "AllocationCounter.h"

#include "engine/loop/Runtime.h"
#include "engine/picture/PictureWriter.h"
#include "engine/rendering/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "engine/services/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchScript.h"
#include "engine/ui/UITesting.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
using namespace Engine;
using namespace Engine::UITesting;

// Raw pointers to components that Build adds to the scene. The struct does not own them, and Build
// resets the runtime before it makes new ones, so an Interface belongs to the latest Build only.
struct Interface
{
    std::vector<Image*> bars;
    std::vector<RectTransform*> panels;
};

// Starts from a reset runtime, so each benchmark gets its own screen. Each panel adds five
// graphics (back, label, button, bar and slider images), which gives 60 x 5 = 300.
Interface Build()
{
    Log::SetEchoToStderr(false);
    Runtime::Reset();
    Screen::SetResolution(1920, 1080);
    SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    SceneObject* canvas = MakeCanvas();
    auto texture = std::make_shared<Texture2D>("atlas", 64, 64);
    for (Color32& p : texture->Pixels())
        p = {200, 180, 40, 255};
    auto sprite = Sprite::Create(texture, {0, 0, 64, 64}, {0.5f, 0.5f}, 100.0f, {8, 8, 8, 8});
    Interface ui;
    for (int i = 0; i < 60; ++i)
    {
        // Six columns 300 apart and ten rows 100 apart: i = 27 is column 3, row 4, at (1060, 500).
        // Panels of 280 x 90 leave gaps of 20 and 10, so neighbours do not overlap.
        const Vector2 at(160.0f + 300.0f * static_cast<float>(i % 6),
                         100.0f + 100.0f * static_cast<float>(i / 6));
        SceneObject* panel = MakeRect(canvas, "Panel", {0, 0}, at, {280, 90});
        Image* back = panel->AddComponent<Image>();
        back->SetSprite(sprite);
        back->SetType(Image::Type::Sliced);
        ui.panels.push_back(panel->GetComponent<RectTransform>());
        Text* label = MakeWidget<Text>(panel, "Label", {0, 1}, {70, -20}, {130, 30});
        label->SetText("<color=#FFFFFF>Player</color> 12");
        label->SetFontSize(18);
        MakeWidget<Image>(panel, "Button", {1, 1}, {-40, -22}, {70, 36})
            ->GetSceneObject()
            ->AddComponent<Button>();
        Image* bar = MakeWidget<Image>(panel, "Bar", {0, 0}, {70, 20}, {120, 16});
        bar->SetType(Image::Type::Filled);
        bar->SetFillMethod(Image::FillMethod::Horizontal);
        // Only the bars of the first 20 panels are kept for refilling; the other 40 keep the fill
        // they were built with.
        if (ui.bars.size() < 20)
            ui.bars.push_back(bar);
        MakeWidget<Image>(panel, "Slider", {1, 0}, {-70, 20}, {120, 16})
            ->GetSceneObject()
            ->AddComponent<Slider>();
    }
    return ui;
}

// One stroke for each of three finger ids. The first two start at the positions given to panels 0
// and 27.
void FingersOnce(TouchScript& script)
{
    script.Press(0, {160, 100}).Move(0, {400, 140}, 30).Release(0);
    script.Press(1, {1060, 500}).Move(1, {1000, 700}, 30).Release(1);
    script.Press(2, {1700, 900}).Move(2, {1500, 880}, 30).Release(2);
}

void BM_InterfaceFrame(benchmark::State& state)
{
    Interface ui = Build();
    TouchScript script;
    int frame = 0;
    for (int i = 0; i < 120; ++i) // warm the buffers
    {
        // New strokes are queued only once the script has run out, so they never pile up.
        if (!script.Busy())
            FingersOnce(script);
        script.Frame(1.0f / 60.0f);
    }
    // Read after Build and the warm-up, so their allocations stay out of the result.
    const size_t before = Bench::Allocations();
    int64_t frames = 0;
    for (auto _ : state)
    {
        if (!script.Busy())
            FingersOnce(script);
        // The amount differs from the previous frame's every time: 0.01 at frame 0, 0.99 at frame
        // 98, 0 at frame 99.
        for (Image* bar : ui.bars)
            bar->SetFillAmount(static_cast<float>((frame + 1) % 100) / 100.0f);
        ui.panels[static_cast<size_t>(frame % 60)]->SetAnchoredPosition(
            {160.0f + 300.0f * static_cast<float>(frame % 6) + static_cast<float>(frame % 3),
             100.0f + 100.0f * static_cast<float>((frame % 60) / 6)});
        script.Frame(1.0f / 60.0f);
        ++frame;
        ++frames;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(Bench::Allocations() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMicrosecond);

void BM_PictureFrame(benchmark::State& state)
{
    // The returned pointers are not needed, since the scene outlives them in the runtime.
    Build();
    PictureWriter writer;
    // The first draw is left untimed, so one-time setup does not count.
    writer.Draw();
    for (auto _ : state)
    {
        writer.Draw();
        // Keeps the optimiser from treating the drawn pixels as unused.
        benchmark::DoNotOptimize(writer.Picture().Pixels().data());
    }
}
BENCHMARK(BM_PictureFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
