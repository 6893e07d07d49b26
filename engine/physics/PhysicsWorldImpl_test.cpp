/*
 * Checks PhysicsWorldImpl by running real Bullet scenes under GoogleTest: stepping, pair events,
 * ray and sphere queries, layers, friction and kinematic moves. Each test builds its own world,
 * creates colliders and bodies through it and works with the proxies it hands back, so nothing
 * carries over between tests. Time moves only through Step(0.02f). Pair events are then read
 * straight from Events(), or sent by DispatchEvents to a Recorder set as the event sink. Expected
 * values come from the geometry of the scene, so changing a size, position or step count means
 * working them out again.
 */
#include "engine/physics/PhysicsWorldImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace Engine
{
namespace
{

// The size is the full edge lengths, not half extents: a box of {1, 1, 1} centred at x = 5 has its
// near face at 4.5.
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

// The height is the whole length with both round ends. Capsule(0.5f, 2.0f) reaches 1 m above and
// below its centre, and its straight part is only 1 m long.
ShapeDesc Capsule(float radius, float height)
{
    ShapeDesc d;
    d.type = ShapeType::Capsule;
    d.radius = radius;
    d.height = height;
    return d;
}

// Keeps a copy of each event in the order it is dispatched. Nothing here empties the list, so a
// test that wants the events of one step clears it before that step.
struct Recorder : PhysicsEventSink
{
    std::vector<PairEvent> events;
    void OnPairEvent(const PairEvent& e) override { events.push_back(e); }
};

// A pile of boxes, spheres and capsules dropped onto a floor, some colliding with each other.
std::vector<float> RunPile(int steps)
{
    // A new world for each call is what lets two runs start from the same state. The result holds
    // seven floats per body in creation order: position x, y, z, then rotation x, y, z, w.
    PhysicsWorldImpl world;
    // The box is 1 m thick and centred at -0.5, so its top lies at y = 0. Other floors in these
    // tests are placed the same way, which makes a body below the floor one with a negative y.
    world.CreateCollider(nullptr, Box({400, 1, 400}), 0, false, {}, nullptr, {0, -0.5f, 0},
                         Quaternion::Identity());
    std::vector<BodyProxy*> bodies;
    for (int i = 0; i < 30; ++i)
    {
        // Each body starts 0.6 m above the one before, in five columns along x and three along z.
        // Body 29 starts at x = 2.8, y = 18.4, z = 0.8, so the pile comes down over time and not
        // all at once.
        Vector3 p{static_cast<float>(i % 5) * 0.7f, 1.0f + static_cast<float>(i) * 0.6f,
                  static_cast<float>(i % 3) * 0.4f};
        Quaternion r = Quaternion::Euler(static_cast<float>(i) * 13.0f, static_cast<float>(i) * 7.0f, 0.0f);
        BodyProxy* b = world.CreateBody(nullptr, 0, p, r);
        // The remainder picks box, sphere or capsule in turn, giving ten of each among the 30
        // bodies.
        ShapeDesc shape =
            i % 3 == 0 ? Box({0.5f, 0.5f, 0.5f}) : (i % 3 == 1 ? Sphere(0.3f) : Capsule(0.25f, 1.0f));
        world.CreateCollider(nullptr, shape, 0, false, {}, b, p, r);
        bodies.push_back(b);
    }
    for (int s = 0; s < steps; ++s)
        world.Step(0.02f);
    std::vector<float> out;
    for (BodyProxy* b : bodies)
    {
        // The pose is read from the Bullet body while the world is still alive and stored as plain
        // floats, so the returned vector holds nothing that points into the world.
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
    // Comparing bytes is stricter than comparing floats with a tolerance: one differing last bit
    // in any value fails, and so would 0.0f against -0.0f. The loop below starts at index 1 and
    // goes up by 7 to visit the y of each body.
    EXPECT_EQ(0, std::memcmp(first.data(), second.data(), first.size() * sizeof(float)));
    // The pile has settled on the floor rather than falling through it.
    for (size_t i = 1; i < first.size(); i += 7)
        EXPECT_GT(first[i], 0.0f) << "body " << i / 7 << " at " << first[i - 1] << ", " << first[i + 1];
}

// The ball covers 5 m/s * 0.02 s = 0.1 m per step. It touches the volume while its centre is
// within 0.5 + 0.25 = 0.75 m of the origin, so it enters after about 2.25 m, or 23 steps, and
// leaves after about 3.75 m, or 38 steps. 100 steps take it well past.
TEST(PhysicsWorldImplTest, TriggerEnterStayExitForBodyPassingThrough)
{
    PhysicsWorldImpl world;
    Recorder recorder;
    world.SetEventSink(&recorder);
    // Without gravity the ball flies along the x axis, and its speed at the end can be compared
    // with the speed it was given.
    world.SetGravity({0, 0, 0});
    ColliderProxy* volume = world.CreateCollider(nullptr, Box({1, 1, 1}), 0, true, {}, nullptr, {0, 0, 0},
                                                 Quaternion::Identity());
    BodyProxy* body = world.CreateBody(nullptr, 0, {-3, 0, 0}, Quaternion::Identity());
    ColliderProxy* ball =
        world.CreateCollider(nullptr, Sphere(0.25f), 0, false, {}, body, {-3, 0, 0}, Quaternion::Identity());
    body->body->setLinearVelocity(btVector3(5, 0, 0));
    // Runs of the same kind are folded into one entry, so the many Stay events count once. Coming
    // back into the volume would add a second Enter and fail the comparison, but an Enter repeated
    // directly after another would not show.
    std::vector<PairEventKind> kinds;
    for (int i = 0; i < 100; ++i)
    {
        // Cleared before the step so that the loop below sees the events of this step alone.
        recorder.events.clear();
        world.Step(0.02f);
        world.DispatchEvents();
        for (const PairEvent& e : recorder.events)
        {
            EXPECT_EQ(e.a, volume);
            EXPECT_EQ(e.b, ball);
            EXPECT_TRUE(e.trigger);
            if (kinds.empty() || kinds.back() != e.kind)
                kinds.push_back(e.kind);
        }
    }
    EXPECT_EQ(kinds,
              (std::vector<PairEventKind>{PairEventKind::Enter, PairEventKind::Stay, PairEventKind::Exit}));
    // A trigger never pushes: the ball keeps its speed.
    EXPECT_FLOAT_EQ(body->body->getLinearVelocity().x(), 5.0f);
}

// A kinematic body that carries only a trigger (a character's sensor sphere) stays out of Bullet's
// world; its trigger still meets what it is moved into, the body reports the velocity of its moves, and
// a solid collider or a joint brings it in.
TEST(PhysicsWorldImplTest, AKinematicBodyWithOnlyATriggerSensesFromOutsideBulletsWorld)
{
    PhysicsWorldImpl world;
    Recorder recorder;
    world.SetEventSink(&recorder);
    world.SetGravity({0, 0, 0});
    ColliderProxy* box = world.CreateCollider(nullptr, Box({1, 1, 1}), 0, false, {}, nullptr, {5, 0, 0},
                                              Quaternion::Identity());
    BodyProxy* carrier = world.CreateBody(nullptr, 0, {0, 0, 0}, Quaternion::Identity());
    // Being kinematic is part of the condition under test: the body is moved by MoveBody, and the
    // trigger added next is not enough to put it in Bullet's world.
    world.SetBodyKinematic(*carrier, true);
    ColliderProxy* sensor =
        world.CreateCollider(nullptr, Sphere(1.0f), 0, true, {}, carrier, {0, 0, 0}, Quaternion::Identity());
    EXPECT_FALSE(carrier->inWorld);

    std::vector<PairEventKind> kinds;
    for (int i = 1; i <= 60; ++i)
    {
        recorder.events.clear();
        // Each move is 0.1 m further than the last, and over a step of 0.02 s that makes the 5 m/s
        // checked below. The velocity is expected even though the body is not in Bullet's world.
        world.MoveBody(*carrier, {0.1f * static_cast<float>(i), 0, 0}, Quaternion::Identity());
        world.Step(0.02f);
        world.DispatchEvents();
        EXPECT_NEAR(carrier->body->getLinearVelocity().x(), 5.0f, 1e-3f) << "step " << i;
        for (const PairEvent& e : recorder.events)
        {
            // Either side of the pair may be the sensor, so both orders are accepted.
            EXPECT_TRUE((e.a == box && e.b == sensor) || (e.a == sensor && e.b == box));
            if (kinds.empty() || kinds.back() != e.kind)
                kinds.push_back(e.kind);
        }
    }
    // The sphere of 1 reaches the box's face at 4.5 from 3.5 on and is still inside it at 6.
    EXPECT_EQ(kinds, (std::vector<PairEventKind>{PairEventKind::Enter, PairEventKind::Stay}));
    // A step with no MoveBody before it must bring the velocity back to exactly zero, or the body
    // would go on reporting its last move while standing still.
    world.Step(0.02f);
    EXPECT_EQ(carrier->body->getLinearVelocity().x(), 0.0f);

    // Membership follows the colliders both ways: a solid one brings the body in, and destroying
    // it takes the body out again, since only the trigger is left.
    ColliderProxy* solid =
        world.CreateCollider(nullptr, Box({1, 1, 1}), 0, false, {}, carrier, {6, 0, 0}, Quaternion::Identity());
    EXPECT_TRUE(carrier->inWorld);
    world.DestroyCollider(solid);
    EXPECT_FALSE(carrier->inWorld);
    // An explicit call brings the body in although a trigger is still its only collider.
    world.AddBodyToWorld(*carrier);
    EXPECT_TRUE(carrier->inWorld);
    world.DestroyCollider(sensor);
    world.DestroyBody(carrier);
}

// Which colliders a trigger reports after one step: deep inside, at the surface, just apart, and the
// child of a compound body that alone reaches into the volume.
TEST(PhysicsWorldImplTest, ATriggerTouchesExactlyTheShapesThatReachIntoIt)
{
    // One volume and one other shape, with the answer expected after a single step. The position
    // is that of the other shape relative to the volume, except when the volume is on a body; then
    // it is the volume's position relative to the solid shape.
    struct Case
    {
        const char* what;
        ShapeDesc volume;
        bool volumeOnBody; // the trigger follows a kinematic body (a character's sensor)
        ShapeDesc other;
        Vector3 at;
        bool touches;
        Vector3 turn{}; // the other body's rotation, in degrees
    };
    // The grazing cases overlap by 1 mm and their partners stay 5 cm apart, so the edge is tested
    // from both sides. A 0.25 sphere meets the face of a 1 m box at 0.5 + 0.25 = 0.75: 0.749
    // touches, 0.8 does not. A capsule of height 2 under a sphere of 1 meets it at 2: -1.95
    // touches, -2.05 does not.
    const Case cases[] = {
        {"sphere deep in a box", Box({10, 10, 10}), false, Sphere(0.3f), {1, 2, 0}, true},
        {"capsule deep in a box", Box({10, 10, 10}), false, Capsule(0.3f, 1.8f), {0, 0, 0}, true},
        {"box deep in a sphere", Sphere(5), false, Box({1, 1, 1}), {0, 1, 0}, true},
        {"sphere grazing a box", Box({1, 1, 1}), false, Sphere(0.25f), {0.749f, 0, 0}, true},
        {"sphere 5 cm off a box", Box({1, 1, 1}), false, Sphere(0.25f), {0.8f, 0, 0}, false},
        {"capsule end 5 cm above a box", Box({1, 1, 1}), false, Capsule(0.25f, 1), {0, 1.05f, 0}, false},
        {"sensor sphere in a solid box", Sphere(0.5f), true, Box({4, 1, 4}), {0, 0.8f, 0}, true},
        {"sensor sphere over a solid box", Sphere(0.5f), true, Box({4, 1, 4}), {0, 1.1f, 0}, false},
        {"capsule side grazing a sphere", Sphere(1), false, Capsule(0.3f, 2), {1.299f, 0.5f, 0}, true},
        {"capsule side 5 cm off a sphere", Sphere(1), false, Capsule(0.3f, 2), {1.35f, -0.5f, 0}, false},
        {"capsule end into a sphere", Sphere(1), false, Capsule(0.3f, 2), {0, -1.95f, 0}, true},
        {"capsule end 5 cm under a sphere", Sphere(1), false, Capsule(0.3f, 2), {0, -2.05f, 0}, false},
        {"lying capsule end into a sphere", Sphere(1), false, Capsule(0.3f, 2), {1.99f, 0, 0}, true, {0, 0, 90}},
        {"lying capsule end 5 cm off a sphere", Sphere(1), false, Capsule(0.3f, 2), {2.05f, 0, 0}, false, {0, 0, 90}},
        {"sphere grazing a sphere", Sphere(1), false, Sphere(0.3f), {0, 0, 1.299f}, true},
        {"sphere 5 cm off a sphere", Sphere(1), false, Sphere(0.3f), {0, 0, 1.35f}, false},
    };
    for (const Case& c : cases)
    {
        // A fresh world for each case, so no pair is left from the case before and a touch on the
        // first step must show up as Enter.
        PhysicsWorldImpl world;
        Recorder recorder;
        world.SetEventSink(&recorder);
        world.SetGravity({0, 0, 0});
        ColliderProxy* volume = nullptr;
        ColliderProxy* other = nullptr;
        if (c.volumeOnBody)
        {
            BodyProxy* sensor = world.CreateBody(nullptr, 0, {0, 0, 0}, Quaternion::Identity());
            world.SetBodyKinematic(*sensor, true);
            volume = world.CreateCollider(nullptr, c.volume, 0, true, {}, sensor, {0, 0, 0}, Quaternion::Identity());
            // The sensor stays at the origin, so the solid shape goes to the negated position to
            // keep the same relative placing. With 1.1 the box is centred at -1.1 and its top is
            // at -0.6, 0.1 m below the sphere's lowest point at -0.5. With 0.8 the top is at -0.3
            // and they overlap.
            other = world.CreateCollider(nullptr, c.other, 0, false, {}, nullptr, Vector3{-c.at.x, -c.at.y, -c.at.z},
                                         Quaternion::Identity());
        }
        else
        {
            volume = world.CreateCollider(nullptr, c.volume, 0, true, {}, nullptr, {0, 0, 0}, Quaternion::Identity());
            const Quaternion turn = Quaternion::Euler(c.turn.x, c.turn.y, c.turn.z);
            BodyProxy* body = world.CreateBody(nullptr, 0, c.at, turn);
            other = world.CreateCollider(nullptr, c.other, 0, false, {}, body, c.at, turn);
        }
        world.Step(0.02f);
        world.DispatchEvents();
        // Only an Enter between exactly these two colliders counts, in either order. A missing
        // event means no touch, which is the expected answer for the near misses.
        const bool touched = std::any_of(recorder.events.begin(), recorder.events.end(),
                                         [&](const PairEvent& e)
                                         {
                                             return e.trigger && e.kind == PairEventKind::Enter &&
                                                    ((e.a == volume && e.b == other) || (e.a == other && e.b == volume));
                                         });
        EXPECT_EQ(touched, c.touches) << c.what;
    }

    // A body of two shapes two metres apart, only its box inside the volume: the event names the box.
    PhysicsWorldImpl world;
    Recorder recorder;
    world.SetEventSink(&recorder);
    world.SetGravity({0, 0, 0});
    ColliderProxy* volume = world.CreateCollider(nullptr, Box({1, 1, 1}), 0, true, {}, nullptr, {0, 0, 0},
                                                 Quaternion::Identity());
    BodyProxy* body = world.CreateBody(nullptr, 0, {0, 0, 0}, Quaternion::Identity());
    ColliderProxy* box = world.CreateCollider(nullptr, Box({0.4f, 0.4f, 0.4f}), 0, false, {}, body, {0, 0, 0},
                                              Quaternion::Identity());
    // The ball spans x = 1.7 to 2.3 while the volume ends at 0.5. The body as a whole has bounds
    // that reach the volume, so the ball is left out only if the test is made for each child
    // shape.
    ColliderProxy* ball =
        world.CreateCollider(nullptr, Sphere(0.3f), 0, false, {}, body, {2, 0, 0}, Quaternion::Identity());
    world.Step(0.02f);
    world.DispatchEvents();
    // One event for the whole body: a second one would mean the ball was reported as well.
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_TRUE(recorder.events[0].a == box || recorder.events[0].b == box);
    EXPECT_FALSE(recorder.events[0].a == ball || recorder.events[0].b == ball);
    EXPECT_TRUE(recorder.events[0].a == volume || recorder.events[0].b == volume);
}

TEST(PhysicsWorldImplTest, DestroyingTheVolumeRaisesExitOnce)
{
    PhysicsWorldImpl world;
    Recorder recorder;
    world.SetEventSink(&recorder);
    world.SetGravity({0, 0, 0});
    ColliderProxy* volume = world.CreateCollider(nullptr, Box({2, 2, 2}), 0, true, {}, nullptr, {0, 0, 0},
                                                 Quaternion::Identity());
    BodyProxy* body = world.CreateBody(nullptr, 0, {0, 0, 0}, Quaternion::Identity());
    world.CreateCollider(nullptr, Sphere(0.25f), 0, false, {}, body, {0, 0, 0}, Quaternion::Identity());
    // Two steps give one event each, so the pair is already established when the volume is
    // destroyed.
    for (int i = 0; i < 2; ++i)
    {
        world.Step(0.02f);
        world.DispatchEvents();
    }
    ASSERT_EQ(recorder.events.size(), 2u);
    recorder.events.clear();
    // The sink receives Exit during this call, with no Step or DispatchEvents in between. The step
    // after it must then stay silent, or the same exit would be told twice.
    world.DestroyCollider(volume);
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].kind, PairEventKind::Exit);
    recorder.events.clear();
    world.Step(0.02f);
    world.DispatchEvents();
    EXPECT_TRUE(recorder.events.empty());
}

// Fake owners: the world compares them, never dereferences them.
Collider* Owner(int n)
{
    // Gives distinct, non-null pointers 16 bytes apart, with no Collider behind them. They work
    // only as identities to compare; code that read through one would be reading memory that is
    // not an object.
    return reinterpret_cast<Collider*>(static_cast<uintptr_t>(0x1000 + n * 16));
}

// A null body makes the collider static. The defaults cover the plain case: layer 0, solid and no
// owner.
ColliderProxy* StaticAt(PhysicsWorldImpl& world, const ShapeDesc& shape, Vector3 p, int layer = 0,
                        bool trigger = false, Collider* owner = nullptr)
{
    return world.CreateCollider(owner, shape, layer, trigger, {}, nullptr, p, Quaternion::Identity());
}

TEST(PhysicsWorldImplTest, SphereCastAllHonoursMaskTriggersAndIgnoreInDistanceOrder)
{
    PhysicsWorldImpl world;
    // Along +Z: a far box on layer 8, a near trigger on layer 8, a middle box on layer 10 and
    // one on layer 0, and a box the caller leaves out. One sphere already overlaps the start.
    ColliderProxy* far = StaticAt(world, Box({1, 1, 1}), {0, 0, 9}, 8);
    ColliderProxy* trigger = StaticAt(world, Box({1, 1, 1}), {0, 0, 3}, 8, true);
    // Moved 0.3 m sideways but still in the path, as its half width is 0.5. The sweep along z
    // meets its front face, not an edge.
    ColliderProxy* middle = StaticAt(world, Box({1, 1, 1}), {0.3f, 0, 6}, 10);
    StaticAt(world, Box({1, 1, 1}), {0, 0, 4.5f}, 0);
    StaticAt(world, Box({1, 1, 1}), {0, 0, 7.5f}, 8, false, Owner(1));
    ColliderProxy* start = StaticAt(world, Sphere(0.5f), {0, 0, 0}, 8);
    // Shares layer 8 with expected hits but lies 5 m to the side, so only its position keeps it
    // out of the results.
    ColliderProxy* aside = StaticAt(world, Box({1, 1, 1}), {5, 0, 5}, 8);
    (void)aside;

    const Collider* ignore[] = {Owner(1)};
    struct Case
    {
        bool triggers;
        std::vector<ColliderProxy*> expected;
    };
    // The expected lists are in order of distance, which differs from the order of creation: the
    // far box was made first and the overlapping sphere after the others. Results left in creation
    // order would fail.
    for (const Case& c : {Case{true, {start, trigger, middle, far}}, Case{false, {start, middle, far}}})
    {
        QueryFilter filter;
        // One bit per layer: 8 and 10 are let through, which drops the layer 0 box at z = 4.5. The
        // box at 7.5 is on layer 8 and is dropped by its owner instead.
        filter.layerMask = (1u << 8) | (1u << 10);
        filter.hitTriggers = c.triggers;
        filter.ignore = ignore;
        std::vector<ProxyHit> hits;
        world.SphereCastAll({0, 0, 0}, 0.25f, {0, 0, 1}, 20.0f, filter, hits);
        std::vector<ColliderProxy*> got;
        for (const ProxyHit& h : hits)
            got.push_back(h.collider);
        EXPECT_EQ(got, c.expected) << "triggers " << c.triggers;
        ASSERT_FALSE(hits.empty());
        // A collider that overlaps the sphere at the start is reported at exactly 0, which also
        // sorts it first.
        EXPECT_EQ(hits[0].distance, 0.0f);
        if (hits.size() > 1)
        {
            // Sphere of 0.25 meets the face at z = 2.5 (trigger) or 5.5 (middle) after that far.
            EXPECT_NEAR(hits[1].distance, c.triggers ? 2.25f : 5.25f, 0.02f);
            EXPECT_NEAR(hits[1].normal.z(), -1.0f, 1e-3f);
        }
    }
    // The single cast skips what it starts in and reports the nearest other collider.
    QueryFilter filter;
    filter.layerMask = 1u << 8;
    ProxyHit hit;
    ASSERT_TRUE(world.SphereCast({0, 0, 0}, 0.25f, {0, 0, 1}, 20.0f, filter, hit));
    EXPECT_EQ(hit.collider, trigger);
    // This filter sets no ignore list, so with triggers off the nearest box on layer 8 is the
    // owned one at z = 7.5, ahead of the far one at 9. The check asks only that the trigger is no
    // longer the answer.
    filter.hitTriggers = false;
    ASSERT_TRUE(world.SphereCast({0, 0, 0}, 0.25f, {0, 0, 1}, 20.0f, filter, hit));
    EXPECT_NE(hit.collider, trigger);
}

// Queries that ignore triggers walk a tree of their own; it must follow bodies as they move, as they
// are teleported and as they go, while queries with triggers still see the trigger volumes.
TEST(PhysicsWorldImplTest, QueriesWithoutTriggersFollowMovingAndRemovedBodies)
{
    PhysicsWorldImpl world;
    world.SetGravity({0, 0, 0});
    BodyProxy* body = world.CreateBody(nullptr, 0, {0, 0, 0}, Quaternion::Identity());
    ColliderProxy* capsule =
        world.CreateCollider(nullptr, Capsule(0.5f, 2.0f), 0, false, {}, body, {0, 0, 0}, Quaternion::Identity());
    // The sensor's radius of 4 encloses the capsule, which reaches only 1 m from the centre. A
    // query from outside that sees triggers therefore meets the sensor first, and one that does
    // not must pass through it to the capsule.
    ColliderProxy* sensor =
        world.CreateCollider(nullptr, Sphere(4.0f), 0, true, {}, body, {0, 0, 0}, Quaternion::Identity());
    world.SetBodyKinematic(*body, true);

    QueryFilter solid;
    solid.hitTriggers = false;
    QueryFilter all;
    // Casts straight down from 10 m above the point to 10 m below it and returns the collider hit,
    // or null on a miss.
    auto downAt = [&](Vector3 at, const QueryFilter& filter) -> ColliderProxy*
    {
        ProxyHit hit;
        return world.Raycast(at + Vector3{0, 10, 0}, {0, -1, 0}, 20.0f, filter, hit) ? hit.collider : nullptr;
    };
    auto sphereAt = [&](Vector3 at, const QueryFilter& filter)
    {
        std::vector<ColliderProxy*> out;
        world.OverlapSphere(at, 0.1f, filter, out);
        return out;
    };

    // Moved a little each step, then teleported far away: the solid queries find the capsule where
    // it is now and nothing where it was.
    Vector3 at{0, 0, 0};
    // 40 moves of 0.3 m take the body 12 m along x. The old place at the origin is then far
    // outside the capsule, so a tree that kept its old bounds would show up as a wrong answer.
    for (int i = 0; i < 40; ++i)
    {
        at.x += 0.3f;
        world.MoveBody(*body, at, Quaternion::Identity());
        world.Step(0.02f);
    }
    EXPECT_EQ(downAt(at, solid), capsule);
    EXPECT_EQ(downAt(at, all), sensor);
    EXPECT_EQ(downAt({0, 0, 0}, solid), nullptr);
    EXPECT_EQ(sphereAt(at, solid), std::vector<ColliderProxy*>{capsule});
    // 3 m above the centre lies outside the capsule, which ends at 1 m, but inside the sensor,
    // which ends at 4 m. The same spot thus tells the two kinds of query apart.
    EXPECT_EQ(sphereAt(at + Vector3{0, 3, 0}, solid), std::vector<ColliderProxy*>{});
    EXPECT_EQ(sphereAt(at + Vector3{0, 3, 0}, all), std::vector<ColliderProxy*>{sensor});

    world.TeleportBody(*body, {50, 0, -30}, Quaternion::Identity());
    world.Step(0.02f);
    EXPECT_EQ(downAt({50, 0, -30}, solid), capsule);
    EXPECT_EQ(downAt(at, solid), nullptr);
    ProxyHit sweep;
    ASSERT_TRUE(world.SphereCast({50, 10, -30}, 0.2f, {0, -1, 0}, 20.0f, solid, sweep));
    EXPECT_EQ(sweep.collider, capsule);

    world.DestroyCollider(capsule);
    world.DestroyCollider(sensor);
    world.DestroyBody(body);
    // No step comes between the removal and these queries, so the destroyed capsule has to be out
    // of the solid tree at once.
    EXPECT_EQ(downAt({50, 0, -30}, solid), nullptr);
    EXPECT_FALSE(world.SphereCast({50, 10, -30}, 0.2f, {0, -1, 0}, 20.0f, solid, sweep));
}

TEST(PhysicsWorldImplTest, OverlapSphereReportsEveryOverlapInIdOrder)
{
    PhysicsWorldImpl world;
    std::vector<ColliderProxy*> inside;
    for (int i = 0; i < 12; ++i)
    {
        // Twelve centres 0.5 radians apart on a circle of 1.5 m. The last is at 5.5 radians, short
        // of a full turn, and neighbours are about 0.74 m apart, so the 0.2 m spheres do not
        // overlap each other.
        float angle = static_cast<float>(i) * 0.5f;
        inside.push_back(StaticAt(world, Sphere(0.2f), {std::cos(angle) * 1.5f, 0, std::sin(angle) * 1.5f}));
    }
    // Its nearest point is 2.8 m from the origin, outside the 1.5 m query, so it must be missing
    // from the result.
    StaticAt(world, Sphere(0.2f), {3, 0, 0});
    // A body's child counts too.
    BodyProxy* body = world.CreateBody(nullptr, 0, {0, 1, 0}, Quaternion::Identity());
    inside.push_back(world.CreateCollider(nullptr, Box({0.5f, 0.5f, 0.5f}), 0, false, {}, body, {0, 1, 0},
                                          Quaternion::Identity()));
    std::vector<ColliderProxy*> found;
    world.OverlapSphere({0, 0, 0}, 1.5f, QueryFilter{}, found);
    // Compares element by element, so the order counts too: the colliders must come back in the
    // order they were created, with the body's box last.
    EXPECT_EQ(found, inside);
}

TEST(PhysicsWorldImplTest, SphereQueriesAgainstAMeshAgreeWithBulletsSweep)
{
    // A rolling 16 x 16 m mesh, turned and lifted so that its local frame matters.
    auto mesh = std::make_shared<TriangleMesh>();
    // 8 cells a side of 2 m each need 9 x 9 = 81 vertices, running from -8 to 8, and give 128
    // triangles.
    const int n = 8;
    for (int z = 0; z <= n; ++z)
    {
        for (int x = 0; x <= n; ++x)
        {
            float px = static_cast<float>(x) * 2.0f - 8.0f;
            float pz = static_cast<float>(z) * 2.0f - 8.0f;
            mesh->vertices.push_back({px, 0.5f * std::sin(px * 0.7f) * std::cos(pz * 0.5f), pz});
        }
    }
    for (int z = 0; z < n; ++z)
    {
        for (int x = 0; x < n; ++x)
        {
            int i = z * (n + 1) + x;
            // Two triangles per cell, sharing the edge from i + 1 to i + n + 1. For the first cell
            // they are 0, 9, 1 and 1, 9, 10. Both are wound so that their normals point up,
            // towards the casts.
            mesh->indices.insert(mesh->indices.end(), {i, i + n + 1, i + 1, i + 1, i + n + 1, i + n + 2});
        }
    }
    ShapeDesc desc;
    desc.type = ShapeType::Mesh;
    desc.mesh = mesh;
    PhysicsWorldImpl world;
    Quaternion turn = Quaternion::Euler({5, 30, 0});
    ColliderProxy* level = world.CreateCollider(nullptr, desc, 0, false, {}, nullptr, {1, 0.5f, -2}, turn);

    int hitsSeen = 0;
    for (int i = 0; i < 40; ++i)
    {
        // Sines and cosines at different rates spread the casts over the mesh while keeping them
        // the same on each run. The direction always points down, the start height is 2, 3 or 4 m
        // and the radius goes from 0.2 to 0.5.
        float a = static_cast<float>(i) * 0.7f;
        Vector3 origin{std::cos(a) * 5.0f, 2.0f + static_cast<float>(i % 3), std::sin(a * 1.3f) * 5.0f};
        Vector3 direction = Vector3{std::sin(a * 2.1f), -1.0f, std::cos(a * 1.7f) * 0.8f}.Normalized();
        float radius = 0.2f + 0.1f * static_cast<float>(i % 4);
        ProxyHit sphere;
        ProxyHit reference;
        // A capsule without a cylinder is the same sphere, swept by Bullet.
        bool hit = world.SphereCast(origin, radius, direction, 12.0f, QueryFilter{}, sphere);
        // Both casts must agree on whether there is a hit at all before their details are
        // compared; on a miss there is nothing more to check.
        ASSERT_EQ(hit, world.CapsuleCast(origin, origin, radius, direction, 12.0f, QueryFilter{}, reference))
            << "cast " << i;
        if (!hit)
            continue;
        ++hitsSeen;
        EXPECT_EQ(sphere.collider, level);
        EXPECT_NEAR(sphere.distance, reference.distance, 0.01f) << "cast " << i;
        EXPECT_NEAR(sphere.point.distance(reference.point), 0.0f, 0.02f) << "cast " << i;
        // For unit normals, a dot product above 0.999 means they are less than about 2.6 degrees
        // apart.
        EXPECT_GT(sphere.normal.dot(reference.normal), 0.999f) << "cast " << i;
        EXPECT_GE(sphere.triangleIndex, 0);
        std::vector<ProxyHit> all;
        world.SphereCastAll(origin, radius, direction, 12.0f, QueryFilter{}, all);
        // The mesh counts as one collider, so it gives one hit however many triangles the sphere
        // meets. Its distance must equal the single cast's exactly, with no tolerance.
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].distance, sphere.distance);
    }
    // Keeps the comparison from passing on misses alone: more than 30 of the 40 casts have to
    // reach the mesh.
    EXPECT_GT(hitsSeen, 30);

    // Starting on the mesh: the single cast skips it, the all-hit cast reports it at distance 0,
    // and an overlap finds it.
    ProxyHit down;
    ASSERT_TRUE(world.SphereCast({0, 5, 0}, 0.3f, {0, -1, 0}, 10.0f, QueryFilter{}, down));
    Vector3 ground = FromBt(down.point);
    // The centre is 0.25 m above a point of the surface and the radius is 0.3, so the sphere
    // starts overlapping the mesh. The point was copied out first because the next cast is given
    // the same hit object.
    Vector3 resting = ground + Vector3{0, 0.25f, 0};
    EXPECT_FALSE(world.SphereCast(resting, 0.3f, {0, -1, 0}, 10.0f, QueryFilter{}, down));
    std::vector<ProxyHit> all;
    world.SphereCastAll(resting, 0.3f, {0, -1, 0}, 10.0f, QueryFilter{}, all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].distance, 0.0f);
    std::vector<ColliderProxy*> found;
    world.OverlapSphere(resting, 0.3f, QueryFilter{}, found);
    EXPECT_EQ(found, std::vector<ColliderProxy*>{level});
    // The vector still holds the mesh from the call before, so finding it empty also shows that
    // OverlapSphere replaces its output and does not append to it.
    world.OverlapSphere(ground + Vector3{0, 0.6f, 0}, 0.3f, QueryFilter{}, found);
    EXPECT_TRUE(found.empty());
}

TEST(PhysicsWorldImplTest, SphereCastFromInsideOwnCapsuleSkipsItUnlessLeftOut)
{
    PhysicsWorldImpl world;
    ColliderProxy* floor = StaticAt(world, Box({20, 1, 20}), {0, -0.5f, 0});
    BodyProxy* body = world.CreateBody(nullptr, 8, {0, 1, 0}, Quaternion::Identity());
    world.CreateCollider(Owner(3), Capsule(0.4f, 1.8f), 8, false, {}, body, {0, 1, 0},
                         Quaternion::Identity());
    const Collider* own[] = {Owner(3)};
    // The cast starts inside the capsule, so the floor must be found whether or not the capsule's
    // owner is on the ignore list. The floor's top is at 0 and the centre starts at 1, which gives
    // a travel of 1 - 0.3 = 0.7.
    for (bool leaveOut : {false, true})
    {
        QueryFilter filter;
        if (leaveOut)
            filter.ignore = own;
        ProxyHit hit;
        ASSERT_TRUE(world.SphereCast({0, 1, 0}, 0.3f, {0, -1, 0}, 2.0f, filter, hit));
        EXPECT_EQ(hit.collider, floor);
        EXPECT_NEAR(hit.distance, 0.7f, 0.01f);
    }
}

TEST(PhysicsWorldImplTest, LayerMatrixAndPairIgnoreLetBodiesPassThrough)
{
    struct Case
    {
        const char* name;
        bool ignoreLayers;
        bool ignorePair;
        bool fallsThrough;
    };
    // The box starts with its underside 0.5 m above the floor. In 50 steps, one second, it either
    // comes to rest with its centre near 0.5 or falls about 5 m and ends well below zero.
    for (const Case& c : {Case{"collide", false, false, false}, Case{"layers", true, false, true},
                          Case{"pair", false, true, true}})
    {
        PhysicsWorldImpl world;
        ColliderProxy* floor = StaticAt(world, Box({10, 1, 10}), {0, -0.5f, 0}, 10);
        BodyProxy* body = world.CreateBody(nullptr, 8, {0, 1, 0}, Quaternion::Identity());
        ColliderProxy* box = world.CreateCollider(nullptr, Box({1, 1, 1}), 8, false, {}, body, {0, 1, 0},
                                                  Quaternion::Identity());
        if (c.ignoreLayers)
            world.IgnoreLayerCollision(8, 10, true);
        if (c.ignorePair)
            world.IgnoreCollision(*floor, *box, true);
        // Both questions are asked with the arguments swapped from the call that set them, since
        // the two rules must hold in either order.
        EXPECT_EQ(world.GetIgnoreLayerCollision(10, 8), c.ignoreLayers) << c.name;
        EXPECT_EQ(world.GetIgnoreCollision(*box, *floor), c.ignorePair) << c.name;
        for (int i = 0; i < 50; ++i)
            world.Step(0.02f);
        float y = body->body->getWorldTransform().getOrigin().y();
        EXPECT_EQ(y < 0.0f, c.fallsThrough) << c.name << " y " << y;
        // Read straight from the world without a sink: a box that passes through must leave no
        // pair event, while a resting one still has its contact.
        EXPECT_EQ(world.Events().empty(), c.fallsThrough) << c.name;
    }
}

TEST(PhysicsWorldImplTest, SwitchingLayerCollisionOffStopsAnExistingContact)
{
    PhysicsWorldImpl world;
    StaticAt(world, Box({10, 1, 10}), {0, -0.5f, 0}, 5);
    BodyProxy* body = world.CreateBody(nullptr, 12, {0, 0.5f, 0}, Quaternion::Identity());
    world.CreateCollider(nullptr, Box({1, 1, 1}), 12, false, {}, body, {0, 0.5f, 0}, Quaternion::Identity());
    for (int i = 0; i < 20; ++i)
        world.Step(0.02f);
    EXPECT_NEAR(body->body->getWorldTransform().getOrigin().y(), 0.5f, 0.02f);
    // The contact already exists here, so it is not enough to refuse new pairs: the old one must
    // stop holding the box. In the next 0.4 s it falls nearly 0.8 m, from 0.5 to about -0.3.
    world.IgnoreLayerCollision(5, 12, true);
    for (int i = 0; i < 20; ++i)
        world.Step(0.02f);
    EXPECT_LT(body->body->getWorldTransform().getOrigin().y(), 0.0f);
}

TEST(PhysicsWorldImplTest, ALayerChangeOfARestingBodyWakesOnlyTheStaticsItTouches)
{
    PhysicsWorldImpl world;
    ColliderProxy* floor = StaticAt(world, Box({10, 1, 10}), {0, -0.5f, 0}, 10);
    ColliderProxy* far = StaticAt(world, Box({1, 1, 1}), {50, 0.5f, 0}, 10);
    BodyProxy* body = world.CreateBody(nullptr, 8, {0, 0.5f, 0}, Quaternion::Identity());
    ColliderProxy* box = world.CreateCollider(nullptr, Box({1, 1, 1}), 8, false, {}, body, {0, 0.5f, 0},
                                              Quaternion::Identity());
    // Steps until Bullet puts the box to sleep, for at most 6 s. The assertion after it matters
    // because the layer change has to meet a sleeping body for this test to mean anything.
    for (int i = 0; i < 300 && body->body->isActive(); ++i)
        world.Step(0.02f);
    ASSERT_FALSE(body->body->isActive()) << "the box never came to rest";

    world.SetBodyLayer(*body, 9);
    // Bullet skips a pair in which neither object is active, so the touched floor is woken for the
    // next step. The box 50 m away shares the floor's layer but not the contact, and stays asleep.
    EXPECT_EQ(floor->object->getActivationState(), ACTIVE_TAG);
    EXPECT_EQ(far->object->getActivationState(), ISLAND_SLEEPING);
    world.Step(0.02f);
    // The resting contact goes on through the change: no exit, and the pair is still reported.
    bool stays = false;
    for (const PairEvent& e : world.Events())
    {
        EXPECT_NE(e.kind, PairEventKind::Exit);
        stays = stays || (e.kind == PairEventKind::Stay && (e.a == box || e.b == box) &&
                          (e.a == floor || e.b == floor));
    }
    EXPECT_TRUE(stays);
    // The wake lasts for that one step, after which the floor is asleep again.
    EXPECT_EQ(floor->object->getActivationState(), ISLAND_SLEEPING);
}

// The broadphase keeps no pair the layer table refuses, so a change that lets two overlapping objects
// meet must find their pair again, whichever side changed and however.
TEST(PhysicsWorldImplTest, ObjectsThatOverlapWhileTheirLayersIgnoreEachOtherMeetOnceTheyMayCollide)
{
    // The three ways to lift the refusal: move the body to another layer, move the volume to
    // another layer, or change the table for the two layers they are on.
    enum class Change
    {
        BodyLayer,
        VolumeLayer,
        LayerTable,
    };
    for (Change change : {Change::BodyLayer, Change::VolumeLayer, Change::LayerTable})
    {
        PhysicsWorldImpl world;
        world.IgnoreLayerCollision(5, 12, true);
        ColliderProxy* volume = StaticAt(world, Box({4, 4, 4}), {0, 0, 0}, 5, true);
        BodyProxy* body = world.CreateBody(nullptr, 12, {0, 0, 0}, Quaternion::Identity());
        // Kinematic, so the box stays in the middle of the volume without falling. Nothing moves
        // when the rule changes, so movement cannot be what brings the pair back.
        world.SetBodyKinematic(*body, true);
        ColliderProxy* box =
            world.CreateCollider(nullptr, Box({1, 1, 1}), 12, false, {}, body, {0, 0, 0}, Quaternion::Identity());
        // Looks for an Enter between box and volume, in either order, among the events of the
        // latest step.
        auto entered = [&]
        {
            for (const PairEvent& e : world.Events())
                if (e.kind == PairEventKind::Enter && (e.a == box || e.b == box) && (e.a == volume || e.b == volume))
                    return true;
            return false;
        };
        for (int i = 0; i < 5; ++i)
        {
            world.Step(0.02f);
            ASSERT_FALSE(entered()) << static_cast<int>(change);
        }
        // Layer 8 is not refused by layer 5 or by layer 12, so moving either side there is enough.
        // One step must then report the Enter.
        if (change == Change::BodyLayer)
            world.SetBodyLayer(*body, 8);
        else if (change == Change::VolumeLayer)
            world.SetColliderLayer(*volume, 8);
        else
            world.IgnoreLayerCollision(5, 12, false);
        world.Step(0.02f);
        EXPECT_TRUE(entered()) << static_cast<int>(change);
    }
}

TEST(PhysicsWorldImplTest, BoxRestingOnPlaneHasContactPointsOnThePlane)
{
    PhysicsWorldImpl world;
    ColliderProxy* floor = StaticAt(world, Box({10, 1, 10}), {0, -0.5f, 0});
    BodyProxy* body = world.CreateBody(nullptr, 0, {0, 0.5f, 0}, Quaternion::Identity());
    ColliderProxy* box = world.CreateCollider(nullptr, Box({1, 1, 1}), 0, false, {}, body, {0, 0.5f, 0},
                                              Quaternion::Identity());
    for (int i = 0; i < 30; ++i)
        world.Step(0.02f);
    // One pair gives one event, whatever its number of contact points. The box starts touching the
    // floor, so after 30 steps the kind is Stay.
    ASSERT_EQ(world.Events().size(), 1u);
    const PairEvent& e = world.Events()[0];
    EXPECT_EQ(e.kind, PairEventKind::Stay);
    EXPECT_FALSE(e.trigger);
    ASSERT_EQ(e.a, floor);
    ASSERT_EQ(e.b, box);
    // The four corners of the box's underside. They lie at plus or minus 0.5 in x and z, which is
    // why the checks below compare absolute values. Only the first pointCount entries are read.
    EXPECT_EQ(e.pointCount, 4);
    for (int i = 0; i < e.pointCount; ++i)
    {
        const PairPoint& p = e.points[static_cast<size_t>(i)];
        // The normal points from the box (b) to the floor (a): down.
        EXPECT_NEAR(p.normalOnB.y(), -1.0f, 1e-4f);
        EXPECT_NEAR(p.pointOnA.y(), 0.0f, 0.01f);
        EXPECT_NEAR(std::fabs(p.pointOnA.x()), 0.5f, 0.01f);
        EXPECT_NEAR(std::fabs(p.pointOnA.z()), 0.5f, 0.01f);
        EXPECT_LE(p.distance, 0.01f);
    }
}

TEST(PhysicsWorldImplTest, FrictionCombineMinimumDecidesTheSlide)
{
    // A box pushed along a floor: the slide length follows the combined friction.
    auto slide = [](PhysicMaterialCombine mode)
    {
        PhysicsWorldImpl world;
        SurfaceMaterial rough;
        rough.dynamicFriction = 1.0f;
        SurfaceMaterial slick;
        slick.dynamicFriction = 0.1f;
        slick.frictionCombine = mode;
        world.CreateCollider(nullptr, Box({100, 1, 100}), 0, false, rough, nullptr, {0, -0.5f, 0},
                             Quaternion::Identity());
        BodyProxy* body = world.CreateBody(nullptr, 0, {0, 0.5f, 0}, Quaternion::Identity());
        world.CreateCollider(nullptr, Box({1, 1, 1}), 0, false, slick, body, {0, 0.5f, 0},
                             Quaternion::Identity());
        // One step lets the box make contact with the floor before it gets its speed, so friction
        // acts from the start of the slide.
        world.Step(0.02f);
        body->body->setLinearVelocity(btVector3(4, 0, 0));
        // 6 s is enough for the longer slide to end: at a friction of 0.1 the box needs about 4 /
        // 0.981 = 4.1 s to stop.
        for (int i = 0; i < 300; ++i)
            world.Step(0.02f);
        return body->body->getWorldTransform().getOrigin().x();
    };
    float minimum = slide(PhysicMaterialCombine::Minimum);
    float average = slide(PhysicMaterialCombine::Average);
    // v^2 / (2 mu g): 8.15 m at mu 0.1, 1.48 m at mu 0.55.
    EXPECT_NEAR(minimum, 8.15f, 0.4f);
    EXPECT_NEAR(average, 1.48f, 0.2f);
}

TEST(PhysicsWorldImplTest, KinematicMoveCarriesARestingBox)
{
    PhysicsWorldImpl world;
    BodyProxy* platform = world.CreateBody(nullptr, 0, {0, -0.5f, 0}, Quaternion::Identity());
    world.SetBodyKinematic(*platform, true);
    world.CreateCollider(nullptr, Box({6, 1, 6}), 0, false, {}, platform, {0, -0.5f, 0},
                         Quaternion::Identity());
    BodyProxy* box = world.CreateBody(nullptr, 0, {0, 0.5f, 0}, Quaternion::Identity());
    world.CreateCollider(nullptr, Box({1, 1, 1}), 0, false, {}, box, {0, 0.5f, 0}, Quaternion::Identity());
    for (int i = 0; i < 10; ++i)
        world.Step(0.02f);
    // 100 moves of 0.02 m make 2 m at 1 m/s. The platform gets no velocity from the test, only
    // positions, so the box can follow only if the moves count as motion in the contact. Its
    // looser tolerance of 0.1 allows for some slip.
    for (int i = 1; i <= 100; ++i)
    {
        world.MoveBody(*platform, {static_cast<float>(i) * 0.02f, -0.5f, 0}, Quaternion::Identity());
        world.Step(0.02f);
    }
    EXPECT_NEAR(platform->body->getWorldTransform().getOrigin().x(), 2.0f, 1e-5f);
    EXPECT_NEAR(box->body->getWorldTransform().getOrigin().x(), 2.0f, 0.1f);
    EXPECT_NEAR(box->body->getWorldTransform().getOrigin().y(), 0.5f, 0.02f);
}

TEST(PhysicsWorldImplTest, RaycastAgainstMeshGivesTriangleAndTextureCoordinate)
{
    PhysicsWorldImpl world;
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ShapeDesc d;
    d.type = ShapeType::Mesh;
    d.mesh = mesh;
    // The scale makes the 2 x 2 m square 4 x 4 m. Placed at x = 10, it covers x from 8 to 12 and z
    // from -2 to 2.
    d.scale = {2, 1, 2};
    ColliderProxy* ground = StaticAt(world, d, {10, 0, 0});
    ASSERT_NE(ground, nullptr);
    ProxyHit hit;
    // An infinite length must be accepted. Taking off the position and the scale, the hit is at x
    // = 1.2 / 2 = 0.6 and z = 1.6 / 2 = 0.8. As z is larger than x, it lies in the second
    // triangle, and the texture coordinate is (0.6 + 1) / 2 = 0.8 and (0.8 + 1) / 2 = 0.9.
    ASSERT_TRUE(world.Raycast({11.2f, 5, 1.6f}, {0, -1, 0}, Mathf::Infinity, QueryFilter{}, hit));
    EXPECT_EQ(hit.collider, ground);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_EQ(hit.triangleIndex, 1);
    EXPECT_NEAR(hit.textureCoord.x, 0.8f, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, 0.9f, 1e-4f);
    EXPECT_NEAR(hit.normal.y(), 1.0f, 1e-4f);
    // Too short, and a ray that starts past it.
    EXPECT_FALSE(world.Raycast({11, 5, 1}, {0, -1, 0}, 4.0f, QueryFilter{}, hit));
    EXPECT_FALSE(world.Raycast({11, -1, 1}, {0, -1, 0}, 100.0f, QueryFilter{}, hit));
}

TEST(PhysicsWorldImplTest, ClosestPointOnShapes)
{
    PhysicsWorldImpl world;
    ColliderProxy* box = StaticAt(world, Box({2, 2, 2}), {0, 0, 0});
    ColliderProxy* capsule = StaticAt(world, Capsule(0.5f, 2.0f), {10, 0, 0});
    auto near = [](Vector3 a, Vector3 b) { return (a - b).Magnitude() < 1e-4f; };
    // A point outside is clamped to the box, whose faces are at plus or minus 1, so only x
    // changes. A point inside, as in the next check, comes back as it is.
    EXPECT_TRUE(near(world.ClosestPoint(*box, {5, 0.5f, 0}), {1, 0.5f, 0}));
    EXPECT_TRUE(near(world.ClosestPoint(*box, {0.2f, 0.1f, 0}), {0.2f, 0.1f, 0}));
    // Above the capsule the answer is its tip at 2.0 / 2 = 1. Beside the straight part, as in the
    // next check, it is the wall at 10 + 0.5 = 10.5 at the same height.
    EXPECT_TRUE(near(world.ClosestPoint(*capsule, {10, 5, 0}), {10, 1, 0}));
    EXPECT_TRUE(near(world.ClosestPoint(*capsule, {12, 0.2f, 0}), {10.5f, 0.2f, 0}));
}

} // namespace
} // namespace Engine
