// Physics step and query costs for a battle-sized scene: 60 walking capsule characters on a
// 2,048-triangle level with 200 pieces of gear (dynamic boxes, kinematic movers, trigger volumes),
// and 60 sphere casts plus 60 overlaps per step. Reports steps per second.
#include "engine/physics/PhysicsWorldImpl.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{

using namespace Engine;

Collider* FakeOwner(int n)
{
    // Queries compare owners, never dereference them.
    return reinterpret_cast<Collider*>(static_cast<uintptr_t>(0x10000 + n * 16));
}

struct Scene
{
    PhysicsWorldImpl world;
    std::shared_ptr<TriangleMesh> level = std::make_shared<TriangleMesh>();
    std::vector<BodyProxy*> characters;
    std::vector<ColliderProxy*> characterColliders;
    std::vector<const Collider*> owners;
    std::vector<BodyProxy*> movers;
    std::vector<ColliderProxy*> found;
    std::vector<ProxyHit> hits;
    int step = 0;

    Scene()
    {
        // 32 x 32 quads over 64 m, gently rolling.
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
                level->indices.insert(level->indices.end(),
                                      {i, i + n + 1, i + 1, i + 1, i + n + 1, i + n + 2});
            }
        }
        ShapeDesc mesh;
        mesh.type = ShapeType::Mesh;
        mesh.mesh = level;
        world.CreateCollider(nullptr, mesh, 10, false, {}, nullptr, {0, 0, 0}, Quaternion::Identity());

        ShapeDesc capsule;
        capsule.type = ShapeType::Capsule;
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        for (int i = 0; i < 60; ++i)
        {
            Vector3 p{static_cast<float>(i % 10) * 5.0f - 22.5f, 1.0f,
                      static_cast<float>(i / 10) * 6.0f - 15.0f};
            BodyProxy* b = world.CreateBody(nullptr, 8, p, Quaternion::Identity());
            world.SetBodyConstraints(*b, 112);
            ColliderProxy* c =
                world.CreateCollider(FakeOwner(i), capsule, 8, false, {}, b, p, Quaternion::Identity());
            characters.push_back(b);
            characterColliders.push_back(c);
            owners.push_back(FakeOwner(i));
        }
        ShapeDesc box;
        box.type = ShapeType::Box;
        box.size = {0.8f, 0.8f, 0.8f};
        for (int i = 0; i < 200; ++i)
        {
            Vector3 p{static_cast<float>(i % 20) * 3.0f - 28.5f, 0.6f,
                      static_cast<float>(i / 20) * 6.0f - 27.0f};
            if (i % 4 == 3)
            {
                // Trigger volumes standing on the level.
                world.CreateCollider(nullptr, box, 11, true, {}, nullptr, p, Quaternion::Identity());
            }
            else
            {
                BodyProxy* b = world.CreateBody(nullptr, 11, p, Quaternion::Identity());
                if (i % 4 == 2)
                {
                    world.SetBodyKinematic(*b, true);
                    movers.push_back(b);
                }
                world.CreateCollider(nullptr, box, 11, false, {}, b, p, Quaternion::Identity());
            }
        }
        hits.reserve(64);
        found.reserve(64);
        // Settle.
        for (int i = 0; i < 50; ++i)
            Step(false);
    }

    void Step(bool queries)
    {
        float t = static_cast<float>(step) * 0.02f;
        for (size_t i = 0; i < characters.size(); ++i)
        {
            float a = t + static_cast<float>(i);
            btRigidBody& b = *characters[i]->body;
            b.setLinearVelocity(
                btVector3(3.0f * std::cos(a * 0.5f), b.getLinearVelocity().y(), 3.0f * std::sin(a * 0.5f)));
            b.activate(true);
        }
        for (size_t i = 0; i < movers.size(); ++i)
        {
            const btVector3& o = movers[i]->body->getWorldTransform().getOrigin();
            float dx = 0.02f * std::sin(t + static_cast<float>(i));
            world.MoveBody(*movers[i], {o.x() + dx, o.y(), o.z()}, Quaternion::Identity());
        }
        world.Step(0.02f);
        if (queries)
        {
            for (size_t i = 0; i < characters.size(); ++i)
            {
                const btVector3& o = characters[i]->body->getWorldTransform().getOrigin();
                Vector3 p = FromBt(o);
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
    Scene scene;
    for (auto _ : state)
        scene.Step(true);
    state.counters["steps_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StepWithQueries)->Unit(benchmark::kMicrosecond);

void BM_StepOnly(benchmark::State& state)
{
    Scene scene;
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
    static Scene* scene = new Scene();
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

} // namespace

BENCHMARK_MAIN();
