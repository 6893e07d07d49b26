// Physics step and query costs for a battle-sized scene: 60 walking capsule characters on a
// 2,048-triangle level with 200 pieces of gear (dynamic boxes, kinematic movers, trigger volumes),
// and 60 sphere casts plus 60 overlaps per step. Reports steps per second.
//
// BM_Scene* run the scene as the game does, through components and Physics::Simulate (transform
// sync, Bullet step, write-back, contact and trigger hooks); BM_Step* and BM_Query run the Bullet
// layer alone. BM_SceneStepCrowd stands the characters on a floor of boxes, as a race level's, gives
// each the 0.3 m trigger sphere under its body that a battle's characters carry for the belts, and
// walks them on tight, turning paths, as at a race's start.
#include "engine/loop/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{

using namespace Engine;

constexpr int kCharacters = 60;
constexpr int kGear = 200;
constexpr float kStep = 0.02f;
constexpr int kCharacterLayer = 8;
constexpr int kGearLayer = 11;
constexpr int kFloorLayer = 15;
// The layer of the characters' belt sensors ("Ignore Raycast": rays pass through it).
constexpr int kBeltSensorLayer = 2;

enum class GearKind
{
    Crate,
    Mover,
    Trigger,
};

// 32 x 32 quads over 64 m, gently rolling.
std::shared_ptr<TriangleMesh> MakeLevel()
{
    auto level = std::make_shared<TriangleMesh>();
    const int n = 32;
    for (int z = 0; z <= n; ++z)
    {
        for (int x = 0; x <= n; ++x)
        {
            float px = static_cast<float>(x) * 2.0f - 32.0f;
            float pz = static_cast<float>(z) * 2.0f - 32.0f;
            level->vertices.push_back({px, 0.2f * std::sin(px * 0.3f) * std::cos(pz * 0.3f), pz});
        }
    }
    for (int z = 0; z < n; ++z)
    {
        for (int x = 0; x < n; ++x)
        {
            int i = z * (n + 1) + x;
            level->indices.insert(level->indices.end(), {i, i + n + 1, i + 1, i + 1, i + n + 1, i + n + 2});
        }
    }
    return level;
}

// Characters stand on the level between the gear rows; their 6 m walking circles stay on it.
Vector3 CharacterStart(int i)
{
    return {static_cast<float>(i % 10) * 4.0f - 18.0f, 1.0f, static_cast<float>(i / 10) * 6.0f - 12.0f};
}

// Walking velocity of character i at step `step`: a circle of 6 m radius at 3 m/s.
Vector3 WalkVelocity(int i, int step, float fallSpeed)
{
    float a = (static_cast<float>(step) * kStep + static_cast<float>(i)) * 0.5f;
    return {3.0f * std::cos(a), fallSpeed, 3.0f * std::sin(a)};
}

// Half of the gear is crates resting on the level, a quarter kinematic movers sliding to and fro,
// a quarter trigger volumes (pickups, zones) standing on it.
GearKind GearKindOf(int i)
{
    if (i % 4 == 3)
        return GearKind::Trigger;
    return i % 4 == 2 ? GearKind::Mover : GearKind::Crate;
}

Vector3 GearStart(int i)
{
    return {static_cast<float>(i % 20) * 3.0f - 28.5f, 0.6f, static_cast<float>(i / 20) * 6.0f - 27.0f};
}

float MoverOffset(int mover, int step)
{
    return 0.02f * std::sin(static_cast<float>(step) * kStep + static_cast<float>(mover));
}

// --- the Bullet layer alone ---

Collider* FakeOwner(int n)
{
    // Queries compare owners, never dereference them.
    return reinterpret_cast<Collider*>(static_cast<uintptr_t>(0x10000 + n * 16));
}

struct ProxyScene
{
    PhysicsWorldImpl world;
    std::shared_ptr<TriangleMesh> level = MakeLevel();
    std::vector<BodyProxy*> characters;
    std::vector<const Collider*> owners;
    std::vector<BodyProxy*> movers;
    std::vector<ColliderProxy*> found;
    std::vector<ProxyHit> hits;
    int step = 0;

    ProxyScene()
    {
        ShapeDesc mesh;
        mesh.type = ShapeType::Mesh;
        mesh.mesh = level;
        world.CreateCollider(nullptr, mesh, kFloorLayer, false, {}, nullptr, {0, 0, 0},
                             Quaternion::Identity());

        ShapeDesc capsule;
        capsule.type = ShapeType::Capsule;
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        for (int i = 0; i < kCharacters; ++i)
        {
            Vector3 p = CharacterStart(i);
            BodyProxy* b = world.CreateBody(nullptr, kCharacterLayer, p, Quaternion::Identity());
            world.SetBodyConstraints(*b, static_cast<int>(RigidbodyConstraints::FreezeRotation));
            world.CreateCollider(FakeOwner(i), capsule, kCharacterLayer, false, {}, b, p,
                                 Quaternion::Identity());
            characters.push_back(b);
            owners.push_back(FakeOwner(i));
        }
        ShapeDesc box;
        box.type = ShapeType::Box;
        box.size = {0.8f, 0.8f, 0.8f};
        for (int i = 0; i < kGear; ++i)
        {
            Vector3 p = GearStart(i);
            GearKind kind = GearKindOf(i);
            if (kind == GearKind::Trigger)
            {
                world.CreateCollider(nullptr, box, kGearLayer, true, {}, nullptr, p, Quaternion::Identity());
                continue;
            }
            BodyProxy* b = world.CreateBody(nullptr, kGearLayer, p, Quaternion::Identity());
            if (kind == GearKind::Mover)
            {
                world.SetBodyKinematic(*b, true);
                movers.push_back(b);
            }
            world.CreateCollider(nullptr, box, kGearLayer, false, {}, b, p, Quaternion::Identity());
        }
        hits.reserve(64);
        found.reserve(64);
        // Settle.
        for (int i = 0; i < 50; ++i)
            Step(false);
    }

    void Step(bool queries)
    {
        for (size_t i = 0; i < characters.size(); ++i)
        {
            btRigidBody& b = *characters[i]->body;
            b.setLinearVelocity(ToBt(WalkVelocity(static_cast<int>(i), step, b.getLinearVelocity().y())));
            b.activate(true);
        }
        for (size_t i = 0; i < movers.size(); ++i)
        {
            const btVector3& o = movers[i]->body->getWorldTransform().getOrigin();
            float dx = MoverOffset(static_cast<int>(i), step);
            world.MoveBody(*movers[i], {o.x() + dx, o.y(), o.z()}, Quaternion::Identity());
        }
        world.Step(kStep);
        if (queries)
        {
            for (size_t i = 0; i < characters.size(); ++i)
            {
                Vector3 p = FromBt(characters[i]->body->getWorldTransform().getOrigin());
                QueryFilter filter;
                const Collider* own[] = {owners[i]};
                filter.ignore = own;
                ProxyHit hit;
                world.SphereCast(p, 0.3f, {0, -1, 0}, 1.2f, filter, hit);
                world.OverlapSphere(p, 1.0f, filter, found);
            }
        }
        ++step;
    }
};

void BM_StepWithQueries(benchmark::State& state)
{
    ProxyScene scene;
    for (auto _ : state)
        scene.Step(true);
    state.counters["steps_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StepWithQueries)->Unit(benchmark::kMicrosecond);

void BM_StepOnly(benchmark::State& state)
{
    ProxyScene scene;
    for (auto _ : state)
        scene.Step(false);
    state.counters["steps_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StepOnly)->Unit(benchmark::kMicrosecond);

// One query of each kind from a character's centre, so their costs can be compared.
enum QueryKind
{
    kRayDown,
    kSphereCastFiltered,
    kSphereCastFromInsideOwnCapsule,
    kOverlapSphereFiltered,
    kSphereCastAllFiltered,
};

void BM_Query(benchmark::State& state)
{
    static ProxyScene* scene = new ProxyScene();
    auto kind = static_cast<QueryKind>(state.range(0));
    size_t i = 0;
    for (auto _ : state)
    {
        size_t c = i++ % scene->characters.size();
        Vector3 p = FromBt(scene->characters[c]->body->getWorldTransform().getOrigin());
        QueryFilter filter;
        const Collider* own[] = {scene->owners[c]};
        if (kind != kSphereCastFromInsideOwnCapsule)
            filter.ignore = own;
        ProxyHit hit;
        switch (kind)
        {
        case kRayDown:
            benchmark::DoNotOptimize(scene->world.Raycast(p, {0, -1, 0}, 2.0f, filter, hit));
            break;
        case kSphereCastFiltered:
        case kSphereCastFromInsideOwnCapsule:
            benchmark::DoNotOptimize(scene->world.SphereCast(p, 0.3f, {0, -1, 0}, 1.2f, filter, hit));
            break;
        case kOverlapSphereFiltered:
            scene->world.OverlapSphere(p, 1.0f, filter, scene->found);
            break;
        case kSphereCastAllFiltered:
            scene->world.SphereCastAll(p, 0.3f, {0, -1, 0}, 1.2f, filter, scene->hits);
            break;
        }
    }
}
BENCHMARK(BM_Query)
    ->ArgName("kind")
    ->Arg(kRayDown)
    ->Arg(kSphereCastFiltered)
    ->Arg(kSphereCastFromInsideOwnCapsule)
    ->Arg(kOverlapSphereFiltered)
    ->Arg(kSphereCastAllFiltered)
    ->Unit(benchmark::kMicrosecond);

// --- the scene as the game runs it ---

// The belt sensor: a trigger sphere on a child object of the character, carried by its body.
void AddBeltSensor(SceneObject* character)
{
    SceneObject* o = SceneObject::Create("sensor");
    o->SetLayer(kBeltSensorLayer);
    o->GetTransform()->SetParent(character->GetTransform(), false);
    auto* sphere = o->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(0.3f);
    sphere->SetCenter({0, -0.7f, 0});
}

struct ComponentScene
{
    bool crowd = false;
    std::unique_ptr<PhysicsWorld> world;
    std::vector<Rigidbody*> characters;
    std::vector<const Collider*> capsules;
    std::vector<Rigidbody*> movers;
    std::array<Collider*, 16> found{};
    int step = 0;

    explicit ComponentScene(bool crowd = false) : crowd(crowd)
    {
        Log::SetEchoToStderr(false);
        Runtime::Reset();
        world = std::make_unique<PhysicsWorld>();
        Physics::SetAutoSimulation(false);

        if (crowd)
        {
            // A race level's floor: boxes, 8 m a side.
            for (int i = 0; i < 64; ++i)
            {
                SceneObject* tile = SceneObject::Create("floor");
                tile->SetLayer(kFloorLayer);
                tile->GetTransform()->SetPosition(
                    {static_cast<float>(i % 8) * 8.0f - 28.0f, -0.5f, static_cast<float>(i / 8) * 8.0f - 28.0f});
                tile->AddComponent<BoxCollider>()->SetSize({8.0f, 1.0f, 8.0f});
            }
        }
        else
        {
            SceneObject* level = SceneObject::Create("level");
            level->SetLayer(kFloorLayer);
            level->AddComponent<MeshCollider>()->SetSharedMesh(MakeLevel());
        }

        for (int i = 0; i < kCharacters; ++i)
        {
            SceneObject* o = SceneObject::Create("character");
            o->SetLayer(kCharacterLayer);
            o->GetTransform()->SetPosition(CharacterStart(i));
            auto* rb = o->AddComponent<Rigidbody>();
            rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
            auto* capsule = o->AddComponent<CapsuleCollider>();
            capsule->SetRadius(0.4f);
            capsule->SetHeight(1.8f);
            characters.push_back(rb);
            capsules.push_back(capsule);
            if (crowd)
                AddBeltSensor(o);
        }
        for (int i = 0; i < kGear; ++i)
        {
            SceneObject* o = SceneObject::Create("gear");
            o->SetLayer(kGearLayer);
            o->GetTransform()->SetPosition(GearStart(i));
            GearKind kind = GearKindOf(i);
            if (kind != GearKind::Trigger)
            {
                auto* rb = o->AddComponent<Rigidbody>();
                if (kind == GearKind::Mover)
                {
                    rb->SetIsKinematic(true);
                    movers.push_back(rb);
                }
            }
            auto* box = o->AddComponent<BoxCollider>();
            box->SetSize({0.8f, 0.8f, 0.8f});
            box->SetIsTrigger(kind == GearKind::Trigger);
        }
        for (int i = 0; i < 50; ++i)
            Step(false);
    }

    ~ComponentScene()
    {
        world.reset();
        Runtime::Reset();
    }

    void Step(bool queries)
    {
        for (size_t i = 0; i < characters.size(); ++i)
        {
            Rigidbody* rb = characters[i];
            // The crowd turns four times as fast: circles of 1.5 m.
            rb->SetVelocity(WalkVelocity(static_cast<int>(i), crowd ? step * 4 : step, rb->Velocity().y));
        }
        for (size_t i = 0; i < movers.size(); ++i)
        {
            Vector3 p = movers[i]->Position();
            p.x += MoverOffset(static_cast<int>(i), step);
            movers[i]->MovePosition(p);
        }
        Physics::Simulate(kStep);
        if (queries)
        {
            for (size_t i = 0; i < characters.size(); ++i)
            {
                Vector3 p = characters[i]->Position();
                const Collider* own[] = {capsules[i]};
                RaycastHit hit;
                Physics::SphereCast(p, 0.3f, Vector3::Down(), hit, 1.2f, Physics::kDefaultRaycastLayers,
                                    QueryTriggerInteraction::Ignore, own);
                Physics::OverlapSphereNonAlloc(p, 1.0f, found, Physics::kAllLayers,
                                               QueryTriggerInteraction::Collide, own);
            }
        }
        ++step;
    }
};

// Steps the scene for the benchmark's loop and reports steps per second.
void RunSteps(benchmark::State& state, ComponentScene& scene, bool queries)
{
    for (auto _ : state)
        scene.Step(queries);
    state.counters["steps_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SceneStepWithQueries(benchmark::State& state)
{
    ComponentScene scene;
    RunSteps(state, scene, true);
}
BENCHMARK(BM_SceneStepWithQueries)->Unit(benchmark::kMicrosecond);

void BM_SceneStep(benchmark::State& state)
{
    ComponentScene scene;
    RunSteps(state, scene, false);
}
BENCHMARK(BM_SceneStep)->Unit(benchmark::kMicrosecond);

void BM_SceneStepCrowd(benchmark::State& state)
{
    ComponentScene scene(true);
    RunSteps(state, scene, false);
    state.counters["pairs"] = static_cast<double>(
        scene.world->Impl().World().getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs());
}
BENCHMARK(BM_SceneStepCrowd)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
