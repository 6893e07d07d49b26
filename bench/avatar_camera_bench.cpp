// The phone's follow camera and the avatars of a battle: the follow camera's physics step (the speed
// rule) and frame (lens, orbit and dead-zone easing); the level-name scan of 60 avatars' body parts in
// one frame; and whole avatar builds through the builder (skeleton, parts, level-of-detail groups,
// trigger areas, ragdoll master, tuning asset) of 60 bots on a battle-server peer, with the time and
// heap allocations per build and the resident memory after them.
#include <benchmark/benchmark.h>

// The counting operator new ends in malloc and its delete in free; GCC cannot see that they pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include "bench/AllocationCounter.h"

#include "engine/camera/Camera.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/loop/Runtime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/tables/ConfigManager.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "player/character/CharacterComponents.h"
#include "player/character/Player.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/Mover.h"
#include "player/walker/WalkerComponents.h"
#include "ui/avatar/AvatarParts.h"
#include "ui/avatar/PlayerSkinCreator.h"
#include "ui/camera/CameraBinding.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using namespace Wobbly;

// Resident set size from the second field of statm, which counts pages, scaled by the page size:
// 25600 pages of 4096 bytes give 100 MB. If the file can't be opened or parsed the result is 0, so
// a zero counter means "not measured".
double ResidentMegabytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r"))
    {
        // Both fields must convert; with a partial read the count is set back to zero rather than
        // reporting half a parse.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Scene for the two camera benchmarks: a free-look rig under the level camera, a tagged main
// camera and a bare transform to follow. The runtime is reset on both ends, so one benchmark's
// objects don't reach the next; the raw pointers are not deleted here and must not be used after
// that reset.
struct FollowCamera
{
    FollowCamera()
    {
        Engine::Log::SetEchoToStderr(false);
        Engine::Runtime::Reset();
        Engine::SceneObject* cameraObject = Engine::SceneObject::Create("LevelCamera");
        rig = Engine::SceneObject::Create("FreeLook")->AddComponent<Engine::FreeLookCamera>();
        rig->GetTransform()->SetParent(cameraObject->GetTransform(), false);
        binding = cameraObject->AddComponent<CameraBinding>();
        // The rig is assigned before Init runs, so Init already finds FollowVcam set.
        binding->FollowVcam = rig;
        Engine::SceneObject* main = Engine::SceneObject::Create("Main Camera");
        main->SetTag("MainCamera");
        camera = main->AddComponent<Engine::Camera>();
        target = Engine::SceneObject::Create("Character")->GetTransform();
        binding->Init(target, camera);
    }
    ~FollowCamera() { Engine::Runtime::Reset(); }
    Engine::FreeLookCamera* rig = nullptr;
    CameraBinding* binding = nullptr;
    Engine::Camera* camera = nullptr;
    Engine::Transform* target = nullptr;
};

// Moves the target by hand and calls the binding's physics step directly, without a runtime frame,
// so the time covers the position write and the rule but no other component. The allocation count
// starts after the fixture is built, which keeps scene setup out of the figure.
void BM_FollowCameraPhysicsStep(benchmark::State& state)
{
    FollowCamera f;
    float x = 0.0f;
    const size_t before = Bench::Allocations();
    for (auto _ : state)
    {
        // Speeds sweep 0..16 units per second so every band of the rule is taken.
        x += 0.02f * (8.0f + 8.0f * std::sin(x));
        f.target->SetPosition({x, 0.0f, 0.0f});
        f.binding->OnPhysicsStep();
        benchmark::DoNotOptimize(f.binding->targetFov);
    }
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(Bench::Allocations() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FollowCameraPhysicsStep);

// Calls the binding's frame directly while its inputs keep changing, so the easing has new goals
// to work towards instead of resting at a settled state.
void BM_FollowCameraFrame(benchmark::State& state)
{
    FollowCamera f;
    int n = 0;
    const size_t before = Bench::Allocations();
    for (auto _ : state)
    {
        // Every 120 frames the wanted radius flips: frame 120 gives 120 / 120 = 1, odd, so 9;
        // frame 240 gives 2, even, so 5.
        if (++n % 120 == 0)
            f.binding->setTargetRadius((n / 120) % 2 == 0 ? 5.0f : 9.0f);
        // Two frames out of three turn the camera and the third passes zero input, so both the
        // moving and the idle case are in the average.
        f.binding->Rotate(n % 3 == 0 ? 0.0f : 1.0f, 0.0f);
        f.binding->OnFrame();
        benchmark::DoNotOptimize(f.rig->orbits[0].radius);
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(Bench::Allocations() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FollowCameraFrame);

// World for the avatar benchmarks: component registration, the content store, the config tables
// and a physics world, with the runtime type set to server. The store must outlive the loader's
// pointer to it, which the destructor clears before the members are destroyed.
class AvatarWorld
{
public:
    AvatarWorld()
    {
        Engine::Log::SetEchoToStderr(false);
        Engine::Runtime::Reset();
        Engine::RegisterRenderingComponents();
        Engine::RegisterPhysicsComponents();
        RegisterWalkerComponents();
        RegisterCharacterComponents();
        RegisterAvatarComponents();
        // Without the variable the content is looked up under the working directory, as
        // "./content".
        const char* root = std::getenv("CORVID_SOURCE_DIR");
        store = std::make_unique<Engine::AssetStore>(std::string(root != nullptr ? root : ".") + "/content");
        FrameWork::ResourceLoader::SetAssetStore(store.get());
        ConfigManager::Reset();
        world = std::make_unique<Engine::PhysicsWorld>();
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
    }
    ~AvatarWorld()
    {
        // The scene goes first, while the physics world its bodies and colliders live in still
        // exists; the loader's pointer is cleared last, before the store itself is freed.
        Engine::Runtime::Reset();
        world.reset();
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
    }
    // A bot character the way the bot template carries one: walker, character and the builder below.
    PlayerSkinCreator* Bot(int i)
    {
        Engine::SceneObject* bot = Engine::SceneObject::Create("Bot" + std::to_string(i));
        // A grid of ten bots a row, 3 units apart: bot 37 stands at x = 21, z = 9. The integer
        // division has to happen before the cast, or the rows would smear into fractions.
        bot->GetTransform()->SetPosition({static_cast<float>(i % 10) * 3.0f, 0.0f, static_cast<float>(i / 10) * 3.0f});
        bot->AddComponent<Engine::Rigidbody>();
        bot->AddComponent<Engine::CapsuleCollider>();
        bot->AddComponent<Mover>();
        bot->AddComponent<AdvancedWalkerController>();
        bot->AddComponent<Player>();
        // The builder sits on a child of the bot, so whoever removes a bot has to start from the
        // root, not from the object that carries the returned component.
        Engine::SceneObject* model = Engine::SceneObject::Create("Model");
        model->GetTransform()->SetParent(bot->GetTransform(), false);
        return model->AddComponent<PlayerSkinCreator>();
    }
    std::unique_ptr<Engine::AssetStore> store;
    std::unique_ptr<Engine::PhysicsWorld> world;
};

// Each iteration spawns 60 fresh bots, builds their avatars and destroys them. Only the builds are
// timed and counted; spawning, the frames and the teardown run with the clock paused.
void BM_BotAvatarBuilds60(benchmark::State& state)
{
    AvatarWorld w;
    const std::vector<uint32_t> clothes{1001, 1002, 1003};
    const uint32_t roles[] = {10, 20, 30, 40};
    size_t allocations = 0;
    size_t builds = 0;
    double resident = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<PlayerSkinCreator*> bots;
        for (int i = 0; i < 60; ++i)
            bots.push_back(w.Bot(i));
        state.ResumeTiming();
        // Taken anew in each iteration and summed below, so allocations from spawning and
        // destroying stay out of the total.
        const size_t before = Bench::Allocations();
        std::string skinType;
        // Roles cycle through the four ids, so each is built 15 times per round: bot 5 gets 20.
        for (size_t i = 0; i < bots.size(); ++i)
            bots[i]->GenerateCustomAvatar(roles[i % 4], &clothes, skinType, false);
        allocations += Bench::Allocations() - before;
        builds += bots.size();
        state.PauseTiming();
        Engine::Runtime::Get().Frame(1.0f / 60.0f);
        // Read after one frame and before the bots are destroyed, so the 60 avatars are still
        // alive. Later iterations overwrite the value; the counter shows the last one.
        resident = ResidentMegabytes();
        for (PlayerSkinCreator* bot : bots)
            Engine::Object::DestroyImmediate(bot->GetTransform()->GetRoot()->GetSceneObject());
        // Runs a frame with the bots gone, still off the clock, so work that follows the teardown
        // isn't charged to the next builds.
        Engine::Runtime::Get().Frame(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.counters["allocs/build"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(builds));
    // Rate plus invert yields measured seconds per build: 0.03 s over 120 builds gives 0.00025,
    // that is 250 microseconds.
    state.counters["us/build"] = benchmark::Counter(static_cast<double>(builds), benchmark::Counter::kIsRate |
                                                                                      benchmark::Counter::kInvert);
    state.counters["rss_MB_after_60"] = resident;
}
BENCHMARK(BM_BotAvatarBuilds60)->Unit(benchmark::kMillisecond);

// Builds the 60 avatars once, outside the loop, all with the same role and clothing, then times
// only the OnFrame calls of their level-of-detail components.
void BM_LevelNameScan60Avatars(benchmark::State& state)
{
    AvatarWorld w;
    Engine::SceneObject* main = Engine::SceneObject::Create("Main Camera");
    main->SetTag("MainCamera");
    main->AddComponent<Engine::Camera>()->GetTransform()->SetPosition({15.0f, 3.0f, -10.0f});
    std::vector<AvatarLODInfo*> infos;
    const std::vector<uint32_t> clothes{1001};
    std::string skinType;
    for (int i = 0; i < 60; ++i)
    {
        PlayerSkinCreator* bot = w.Bot(i);
        bot->GenerateCustomAvatar(10, &clothes, skinType, false);
        // Avatars without the component are skipped, so the "avatars" counter tells how many a
        // frame really scans.
        if (AvatarLODInfo* info = bot->avatar.Get()->GetComponent<AvatarLODInfo>())
            infos.push_back(info);
    }
    // One full frame before counting keeps first-frame work out of the measurement.
    Engine::Runtime::Get().Frame(1.0f / 60.0f);
    const size_t before = Bench::Allocations();
    for (auto _ : state)
    {
        for (AvatarLODInfo* info : infos)
        {
            info->lastVisiableSMR = nullptr; // the worst case: every part looks again
            info->OnFrame();
        }
    }
    state.counters["avatars"] = static_cast<double>(infos.size());
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(Bench::Allocations() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LevelNameScan60Avatars);

} // namespace

// Defines main, so this benchmark has to be linked as a program of its own.
BENCHMARK_MAIN();
