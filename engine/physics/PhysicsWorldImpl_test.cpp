#include "engine/physics/PhysicsWorldImpl.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Engine
{
namespace
{

ShapeDesc Box(Vector3 size)
{
    ShapeDesc d;
    d.type = ShapeType::Box;
    d.size = size;
    return d;
}

ShapeDesc Sphere(float radius)
{
    ShapeDesc d;
    d.type = ShapeType::Sphere;
    d.radius = radius;
    return d;
}

ShapeDesc Capsule(float radius, float height)
{
    ShapeDesc d;
    d.type = ShapeType::Capsule;
    d.radius = radius;
    d.height = height;
    return d;
}

struct Recorder : PhysicsEventSink
{
    std::vector<PairEvent> events;
    void OnPairEvent(const PairEvent& e) override { events.push_back(e); }
};

// A pile of boxes, spheres and capsules dropped onto a floor, some colliding with each other.
std::vector<float> RunPile(int steps)
{
    PhysicsWorldImpl world;
    world.CreateCollider(nullptr, Box({400, 1, 400}), 0, false, {}, nullptr, {0, -0.5f, 0}, Quaternion::Identity());
    std::vector<BodyProxy*> bodies;
    for (int i = 0; i < 30; ++i)
    {
        Vector3 p{static_cast<float>(i % 5) * 0.7f, 1.0f + static_cast<float>(i) * 0.6f,
                  static_cast<float>(i % 3) * 0.4f};
        Quaternion r = Quaternion::Euler(static_cast<float>(i) * 13.0f, static_cast<float>(i) * 7.0f, 0.0f);
        BodyProxy* b = world.CreateBody(nullptr, 0, p, r);
        ShapeDesc shape = i % 3 == 0 ? Box({0.5f, 0.5f, 0.5f}) : (i % 3 == 1 ? Sphere(0.3f) : Capsule(0.25f, 1.0f));
        world.CreateCollider(nullptr, shape, 0, false, {}, b, p, r);
        bodies.push_back(b);
    }
    for (int s = 0; s < steps; ++s)
        world.Step(0.02f);
    std::vector<float> out;
    for (BodyProxy* b : bodies)
    {
        const btTransform& t = b->body->getWorldTransform();
        btQuaternion q = t.getRotation();
        for (float v : {t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z(), q.x(), q.y(), q.z(), q.w()})
            out.push_back(v);
    }
    // Detach before the world goes so the destructor order does not matter.
    return out;
}

TEST(PhysicsWorldImplTest, SameSceneSteppedTwiceIsBitIdentical)
{
    std::vector<float> first = RunPile(500);
    std::vector<float> second = RunPile(500);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(0, std::memcmp(first.data(), second.data(), first.size() * sizeof(float)));
    // The pile has settled on the floor rather than falling through it.
    for (size_t i = 1; i < first.size(); i += 7)
        EXPECT_GT(first[i], 0.0f) << "body " << i / 7 << " at " << first[i - 1] << ", " << first[i + 1];
}

TEST(PhysicsWorldImplTest, TriggerEnterStayExitForBodyPassingThrough)
{
    PhysicsWorldImpl world;
    Recorder recorder;
    world.SetEventSink(&recorder);
    world.SetGravity({0, 0, 0});
    ColliderProxy* volume =
        world.CreateCollider(nullptr, Box({1, 1, 1}), 0, true, {}, nullptr, {0, 0, 0}, Quaternion::Identity());
    BodyProxy* body = world.CreateBody(nullptr, 0, {-3, 0, 0}, Quaternion::Identity());
    ColliderProxy* ball = world.CreateCollider(nullptr, Sphere(0.25f), 0, false, {}, body, {-3, 0, 0},
                                               Quaternion::Identity());
    body->body->setLinearVelocity(btVector3(5, 0, 0));
    std::vector<PairEventKind> kinds;
    for (int i = 0; i < 100; ++i)
    {
        recorder.events.clear();
        world.Step(0.02f);
        for (const PairEvent& e : recorder.events)
        {
            EXPECT_EQ(e.a, volume);
            EXPECT_EQ(e.b, ball);
            EXPECT_TRUE(e.trigger);
            if (kinds.empty() || kinds.back() != e.kind)
                kinds.push_back(e.kind);
        }
    }
    EXPECT_EQ(kinds, (std::vector<PairEventKind>{PairEventKind::Enter, PairEventKind::Stay, PairEventKind::Exit}));
    // A trigger never pushes: the ball keeps its speed.
    EXPECT_FLOAT_EQ(body->body->getLinearVelocity().x(), 5.0f);
}

TEST(PhysicsWorldImplTest, DestroyingTheVolumeRaisesExitOnce)
{
    PhysicsWorldImpl world;
    Recorder recorder;
    world.SetEventSink(&recorder);
    world.SetGravity({0, 0, 0});
    ColliderProxy* volume =
        world.CreateCollider(nullptr, Box({2, 2, 2}), 0, true, {}, nullptr, {0, 0, 0}, Quaternion::Identity());
    BodyProxy* body = world.CreateBody(nullptr, 0, {0, 0, 0}, Quaternion::Identity());
    world.CreateCollider(nullptr, Sphere(0.25f), 0, false, {}, body, {0, 0, 0}, Quaternion::Identity());
    world.Step(0.02f);
    world.Step(0.02f);
    ASSERT_EQ(recorder.events.size(), 2u);
    recorder.events.clear();
    world.DestroyCollider(volume);
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].kind, PairEventKind::Exit);
    recorder.events.clear();
    world.Step(0.02f);
    EXPECT_TRUE(recorder.events.empty());
}

} // namespace
} // namespace Engine
