#include "engine/navigation/NavMeshSurface.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneLoader.h"
#include "engine/loop/EngineTest.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/StaticGeometry.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace Engine
{
namespace
{

std::string ContentDir()
{
    const char* root = std::getenv("CORVID_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/content";
}

class NavMeshSurfaceTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        RegisterPhysicsComponents();
        RegisterNavigationComponents();
        world = std::make_unique<PhysicsWorld>();
    }
    void TearDown() override
    {
        world.reset();
        EngineTest::TearDown();
    }

    std::unique_ptr<PhysicsWorld> world;
    AssetStore store{ContentDir() + "/engine_physics_test"};
    SceneLoader loader{store};
};

// The level: a 20 x 20 mesh floor, a wall across it with a gap at z > 6, in the gap a kinematic crate,
// a trigger and a box on the gear layer (all three left out of the build), a boulder and a pillar.
TEST_F(NavMeshSurfaceTest, BuildsFromTheScenesStaticCollidersWithALayerMask)
{
    Scene* level = loader.LoadScene("nav_level");
    ASSERT_NE(level, nullptr);
    Frames(1);
    SceneObject* navigation = nullptr;
    for (SceneObject* o : level->GetRootObjects())
        navigation = o->GetName() == "Navigation" ? o : navigation;
    ASSERT_NE(navigation, nullptr);
    auto* surface = navigation->GetComponent<NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(surface->Mesh().IsBuilt());
    EXPECT_EQ(NavMesh::Active(), &surface->Mesh());
    EXPECT_GT(surface->Mesh().TileCount(), 1);

    // The way leads around the wall's end, through the gap.
    NavMeshPath path;
    ASSERT_TRUE(surface->Mesh().CalculatePath({-8, 0, 0}, {8, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    bool throughTheGap = false;
    for (const Vector3& c : path.Corners())
        throughTheGap = throughTheGap || c.z > 6.2f;
    EXPECT_TRUE(throughTheGap);
    EXPECT_NEAR(path.Corners().back().x, 8.0f, 0.3f);
    EXPECT_NEAR(path.Corners().back().y, 0.0f, 0.3f);

    // The floor is walkable where nothing stands, the boulder's and the pillar's feet are not.
    NavMeshHit hit;
    EXPECT_TRUE(surface->Mesh().SamplePosition({-5, 0, -5}, hit, 0.3f));
    EXPECT_FALSE(surface->Mesh().SamplePosition({-5, 0, 5}, hit, 0.3f));
    EXPECT_FALSE(surface->Mesh().SamplePosition({5, 0, -6}, hit, 0.3f));

    // With every layer the gear box in the gap cuts the goal off.
    NavMeshSurface* everything = SceneObject::Create("Everything", level)->AddComponent<NavMeshSurface>();
    everything->collectStaticColliders = true;
    everything->settings.tileSize = 32;
    ASSERT_TRUE(everything->BuildFromSources());
    ASSERT_TRUE(everything->Mesh().CalculatePath({-8, 0, 0}, {8, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.Corners().back().x, 0.0f);
}

TEST_F(NavMeshSurfaceTest, StaticShapesBecomeClosedOutwardFacingSolids)
{
    SceneObject* o = SceneObject::Create("Shapes");
    o->GetTransform()->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(10, 30, 50));
    o->GetTransform()->SetLocalScale({1, 2, 1});
    auto* box = o->AddComponent<BoxCollider>();
    box->SetCenter({0.5f, 0, 0});
    box->SetSize({1, 2, 3});
    auto* sphere = o->AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->SetDirection(0);
    for (const Collider* c : std::initializer_list<const Collider*>{box, sphere, capsule})
    {
        std::vector<Vector3> v;
        std::vector<int32_t> idx;
        ASSERT_TRUE(StaticGeometry::Append(*c, v, idx));
        ASSERT_EQ(idx.size() % 3, 0u);
        Vector3 centre;
        for (Vector3 p : v)
            centre += p;
        centre = centre / static_cast<float>(v.size());
        // Every face points away from the middle, and the faces close: their area vectors sum to zero.
        Vector3 sum;
        for (size_t t = 0; t < idx.size(); t += 3)
        {
            Vector3 a = v[idx[t]], b = v[idx[t + 1]], d = v[idx[t + 2]];
            Vector3 n = Vector3::Cross(b - a, d - a);
            EXPECT_GT(Vector3::Dot(n, (a + b + d) / 3.0f - centre), 0.0f)
                << c->GetName() << " face " << t / 3;
            sum += n;
        }
        EXPECT_LT(sum.Magnitude(), 1e-3f);
        // Its corners lie on the collider's surface: inside it, but not a little further out.
        for (Vector3 p : v)
        {
            EXPECT_LT(Vector3::Distance(c->ClosestPoint(p), p), 1e-3f) << c->GetName();
            Vector3 out = p + (p - centre).Normalized() * 0.05f;
            EXPECT_GT(Vector3::Distance(c->ClosestPoint(out), out), 0.01f) << c->GetName();
        }
    }
}

} // namespace
} // namespace Engine
