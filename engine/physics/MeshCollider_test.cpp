#include "engine/physics/MeshCollider.h"

#include "engine/assets/AssetStore.h"
#include "engine/loop/EngineTest.h"
#include "engine/loop/LogCapture.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/TriangleMeshAsset.h"
#include "engine/scene/Transform.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
namespace
{

std::string ContentDir()
{
    const char* root = std::getenv("CORVID_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/content";
}

TEST(TriangleMeshAssetTest, DecodesVerticesIndicesAndTextureCoordinates)
{
    std::string error;
    auto mesh = TriangleMeshAsset::Decode(R"({"name": "ramp", "extra": {"a": [1, [2]]},
        "vertices": [[0, 0, 0], [1.5, 0, 0], [0, 2, -1e3]], "indices": [0, 2, 1], "uv": [[0, 0], [1, 0], [0, 1]]})",
                                          error);
    ASSERT_NE(mesh, nullptr) << error;
    ASSERT_EQ(mesh->vertices.size(), 3u);
    EXPECT_EQ(mesh->vertices[1], Vector3(1.5f, 0, 0));
    EXPECT_EQ(mesh->vertices[2], Vector3(0, 2, -1000));
    EXPECT_EQ(mesh->indices, (std::vector<int32_t>{0, 2, 1}));
    ASSERT_EQ(mesh->uv.size(), 3u);
    EXPECT_EQ(mesh->uv[2], Vector2(0, 1));
    EXPECT_TRUE(mesh->IsValid());
}

TEST(TriangleMeshAssetTest, RefusesMalformedFilesWithTheReason)
{
    struct Case
    {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {R"([1, 2])", "not an object"},
        {R"({"vertices": [[0, 0, 0]]})", "\"indices\""},
        {R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "indices": [0, 1, 3]})",
         "indices[2]: names no vertex"},
        {R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "indices": [0, 1]})", "whole triangles"},
        {R"({"vertices": [[0, 0, 0], [1, 0], [0, 0, 1]], "indices": [0, 1, 2]})",
         "vertices[1]: a vertex is three"},
        {R"({"vertices": [[0, 0, 0, 4]], "indices": [0, 0, 0]})", "vertices[0]: too many numbers"},
        {R"({"vertices": [[0, 0, "x"]], "indices": [0, 0, 0]})", "vertices[0]: expected a number"},
        {R"({"vertices": [0, 0, 0], "indices": [0, 0, 0]})", "vertices[0]: expected an array of 3"},
        {R"({"vertices": [[0, 0, 1e9]], "indices": [0, 0, 0]})", "out of range"},
        {R"({"vertices": [[0, 0, 0]], "indices": [0, -1, 0]})", "indices[1]: an index is a whole number"},
        {R"({"vertices": [[0, 0, 0]], "indices": [0, 0.5, 0]})", "indices[1]: an index is a whole number"},
        {R"({"vertices": [[0, 0, 0]], "indices": [0, 4294967296, 0]})", "indices[1]"},
        {R"({"vertices": [[0, 0, 0]], "indices": [0, 0, 0], "uv": [[0, 0], [1, 1]]})",
         "uv: expected one per vertex"},
        {R"({"vertices": [[0, 0, 0]], "indices": [0, 0, 0], "uv": [[0, 0, 0]]})", "uv[0]: too many numbers"},
        {R"({"vertices": [[0, 0, 0]], "vertices": [[0, 0, 0]], "indices": [0, 0, 0]})", "appears twice"},
        {R"({"vertices": [{"x": 0}], "indices": [0, 0, 0]})", "unexpected object"},
        {R"({"vertices": [[[0]]], "indices": [0, 0, 0]})", "unexpected array"},
        {R"({"vertices": 3, "indices": [0, 0, 0]})", "expected an array"},
        {R"({"vertices": [[0, 0, 0]], "indices": [0, 0, 0])", "invalid JSON"},
        {R"({"vertices": [[0, 0, 0]], "indices": [0, 0, 0]} trailing)", "invalid JSON"},
        {"", "invalid JSON"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_EQ(TriangleMeshAsset::Decode(c.text, error), nullptr) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
    }
}

class MeshColliderTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        RegisterPhysicsComponents();
        world = std::make_unique<PhysicsWorld>();
        log.Clear();
    }
    void TearDown() override
    {
        world.reset();
        EngineTest::TearDown();
    }

    std::unique_ptr<PhysicsWorld> world;
    AssetStore store{ContentDir()};
    LogCapture log;
};

TEST_F(MeshColliderTest, BadFilesAreRefusedWithAnErrorNamingTheFile)
{
    EXPECT_EQ(TriangleMeshAsset::Load(store, "engine_physics_test/bad_index"), nullptr);
    EXPECT_EQ(TriangleMeshAsset::Load(store, "engine_physics_test/no_such_mesh"), nullptr);
    ASSERT_EQ(log.Lines(LogKind::Error).size(), 2u);
    EXPECT_NE(
        log.Lines(LogKind::Error)[0].find("engine_physics_test/bad_index.json: indices[2]: names no vertex"),
        std::string::npos)
        << log.Lines(LogKind::Error)[0];
    EXPECT_NE(log.Lines(LogKind::Error)[1].find("engine_physics_test/no_such_mesh"), std::string::npos)
        << log.Lines(LogKind::Error)[1];

    // A collider naming a bad file stays out of the world.
    SceneObject* o = SceneObject::Create("Broken");
    auto* mc = o->AddComponent<MeshCollider>();
    mc->SetMeshAddress("engine_physics_test/bad_index");
    EXPECT_EQ(mc->SharedMesh(), nullptr);
    EXPECT_EQ(mc->Proxy(), nullptr);
}

TEST_F(MeshColliderTest, CollidersOfOneMeshShareOneMeshAndOneTreePerScale)
{
    std::vector<MeshCollider*> colliders;
    for (int i = 0; i < 10; ++i)
    {
        SceneObject* o = SceneObject::Create("Tile");
        o->GetTransform()->SetPosition({static_cast<float>(i) * 10.0f, 0, 0});
        auto* mc = o->AddComponent<MeshCollider>();
        mc->SetMeshAddress("engine_physics_test/floor_tile");
        colliders.push_back(mc);
    }
    EXPECT_EQ(TriangleMeshAsset::LiveCount(), 1u);
    for (MeshCollider* mc : colliders)
    {
        ASSERT_NE(mc->Proxy(), nullptr);
        EXPECT_EQ(mc->SharedMesh(), colliders[0]->SharedMesh());
        EXPECT_EQ(mc->Proxy()->shape.get(), colliders[0]->Proxy()->shape.get());
    }
    EXPECT_EQ(colliders[0]->SharedMesh()->TriangleCount(), 32);
    EXPECT_EQ(world->Impl().SharedMeshShapeCount(), 1u);

    // Another scale needs its own tree; the mesh stays shared.
    SceneObject* big = SceneObject::Create("BigTile");
    big->GetTransform()->SetLocalScale({2, 1, 2});
    auto* bigCollider = big->AddComponent<MeshCollider>();
    bigCollider->SetMeshAddress("engine_physics_test/floor_tile");
    EXPECT_EQ(bigCollider->SharedMesh(), colliders[0]->SharedMesh());
    EXPECT_NE(bigCollider->Proxy()->shape.get(), colliders[0]->Proxy()->shape.get());
    EXPECT_EQ(world->Impl().SharedMeshShapeCount(), 2u);
    RaycastHit hit;
    ASSERT_TRUE(bigCollider->Raycast(Ray({9, 5, 9}, {0, -1, 0}), hit, 10.0f));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-5f);

    // Once nothing holds them, mesh and trees go.
    for (MeshCollider* mc : colliders)
        Object::DestroyImmediate(mc->GetSceneObject());
    Object::DestroyImmediate(big);
    EXPECT_EQ(world->Impl().SharedMeshShapeCount(), 0u);
    EXPECT_EQ(TriangleMeshAsset::LiveCount(), 0u);
}

TEST_F(MeshColliderTest, TemplateNamesTheMeshAndRaysHitItsTriangles)
{
    SceneObject* floor =
        store.Instantiate("engine_physics_test/mesh_floor", Vector3(0, 1, 0), Quaternion::Identity());
    ASSERT_NE(floor, nullptr);
    auto* mc = floor->GetComponent<MeshCollider>();
    ASSERT_NE(mc, nullptr);
    EXPECT_EQ(mc->MeshAddress(), "engine_physics_test/floor_tile");
    ASSERT_NE(mc->SharedMesh(), nullptr);

    RaycastHit hit;
    // The 10 x 10 tile of 2.5-unit cells with uv 0..1, raised by 1.
    ASSERT_TRUE(Physics::Raycast({-3.75f, 5, 1.25f}, {0, -1, 0}, hit, 10.0f));
    EXPECT_EQ(hit.collider, mc);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-5f);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    EXPECT_NEAR(hit.textureCoord.x, 0.125f, 1e-5f);
    EXPECT_NEAR(hit.textureCoord.y, 0.625f, 1e-5f);
    EXPECT_GE(hit.triangleIndex, 0);
    EXPECT_LT(hit.triangleIndex, 32);
    EXPECT_FALSE(Physics::Raycast({5.5f, 5, 0}, {0, -1, 0}, hit, 10.0f));
    EXPECT_TRUE(log.Lines(LogKind::Error).empty());
}

} // namespace
} // namespace Engine
