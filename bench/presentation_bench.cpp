// The presentation models of a battle client per frame: the camera brain with the three-orbit rig
// following a moving target (collision step against 50 walls), 300 renderers asked for visibility
// (a third of them in four-level groups), 20 sounds playing. Reports time and heap allocations per
// frame once warm; a second benchmark times one 64 x 64 stamp drawn at double size into a 512 x 512
// render texture.
#include <benchmark/benchmark.h>

// The counting operator new ends in malloc and its delete in free; GCC cannot see that they pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include "bench/AllocationCounter.h"

#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraCollider.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/loop/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/rendering/LODGroup.h"
#include "engine/rendering/RenderTexture.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{
using namespace Engine;

void BM_PresentationFrame(benchmark::State& state)
{
    Log::SetEchoToStderr(false);
    Runtime::Reset();
    {
        auto world = std::make_unique<PhysicsWorld>();
        SceneObject* main = SceneObject::Create("Main Camera");
        main->SetTag("MainCamera");
        main->AddComponent<Camera>();
        main->AddComponent<CameraBrain>()->updateMethod = CameraBrain::UpdateMethod::LateUpdate;
        Transform* target = SceneObject::Create("Target")->GetTransform();
        auto* rig = SceneObject::Create("Rig")->AddComponent<FreeLookCamera>();
        rig->SetFollow(target);
        rig->SetLookAt(target);
        rig->GetSceneObject()->AddComponent<CameraCollider>();
        for (int i = 0; i < 50; ++i)
        {
            SceneObject* wall = SceneObject::Create("Wall");
            wall->GetTransform()->SetPosition(
                {static_cast<float>(i % 10) * 6.0f - 30.0f, 1.0f, static_cast<float>(i / 10) * 6.0f - 15.0f});
            wall->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
        }
        auto cube = std::make_shared<Mesh>("cube");
        cube->bounds = {Vector3::Zero(), Vector3::One()};
        std::vector<Renderer*> renderers;
        for (int i = 0; i < 300; ++i)
        {
            SceneObject* o = SceneObject::Create("Prop");
            o->GetTransform()->SetPosition(
                {static_cast<float>(i % 20) * 3.0f - 30.0f, 0.0f, static_cast<float>(i / 20) * 3.0f - 20.0f});
            o->AddComponent<MeshFilter>()->sharedMesh = cube;
            renderers.push_back(o->AddComponent<MeshRenderer>());
        }
        for (int i = 0; i < 100; ++i)
        {
            auto* group = renderers[static_cast<size_t>(i * 3)]->GetSceneObject()->AddComponent<LODGroup>();
            Renderer* r = renderers[static_cast<size_t>(i * 3)];
            group->SetLODs({LOD(1.0f, {r}), LOD(0.43f, {r}), LOD(0.1f, {r}), LOD(0.01f, {r})});
        }
        auto clip = std::make_shared<AudioClip>("loop", 3.0f);
        for (int i = 0; i < 20; ++i)
        {
            auto* source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
            source->clip = clip;
            source->loop = true;
            source->Play();
        }
        float t = 0.0f;
        auto frame = [&]
        {
            t += 1.0f / 60.0f;
            target->SetPosition({std::sin(t) * 20.0f, 0.0f, std::cos(t) * 10.0f});
            rig->xAxis.value += 0.5f;
            Runtime::Get().Frame(1.0f / 60.0f);
            int visible = 0;
            for (const Renderer* r : renderers)
                visible += r->IsVisible() ? 1 : 0;
            benchmark::DoNotOptimize(visible);
        };
        for (int i = 0; i < 120; ++i)
            frame();
        const std::size_t before = Bench::Allocations();
        for (auto _ : state)
            frame();
        state.counters["allocations/frame"] =
            static_cast<double>(Bench::Allocations() - before) / static_cast<double>(state.iterations());
    }
    Runtime::Reset();
}
BENCHMARK(BM_PresentationFrame)->Unit(benchmark::kMicrosecond);

void BM_StampIntoRenderTexture(benchmark::State& state)
{
    auto paint = std::make_shared<RenderTexture>("snow", 512, 512, 32);
    Texture2D stamp("foot", 64, 64);
    std::fill(stamp.Pixels().begin(), stamp.Pixels().end(), Color32(200, 200, 255, 180));
    RenderTexture::SetActive(paint);
    float angle = 0.0f;
    for (auto _ : state)
    {
        angle += 7.0f;
        GL::PushMatrix();
        GL::LoadPixelMatrix(0, 512, 512, 0);
        const Vector3 centre(256, 256, 0);
        GL::MultMatrix(Matrix4x4::Translate(centre) * Matrix4x4::Rotate(Quaternion::Euler(0, 0, angle)) *
                       Matrix4x4::Translate(-centre));
        Graphics::DrawTexture({192, 192, 128, 128}, stamp);
        GL::PopMatrix();
    }
    RenderTexture::SetActive(nullptr);
    GL::Reset();
}
BENCHMARK(BM_StampIntoRenderTexture)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
