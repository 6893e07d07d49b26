#include "engine/loop/EngineTest.h"
#include "engine/math/MathTesting.h"

#include <gmock/gmock.h>

namespace Engine
{
namespace
{

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectSameRotation(Quaternion actual, Quaternion expected)
{
    EXPECT_NEAR(std::fabs(Quaternion::Dot(actual, expected)), 1.0f, 1e-5f);
}

class TransformTest : public EngineTest
{
protected:
    Transform* MakeParent()
    {
        Transform* t = SceneObject::Create("parent")->GetTransform();
        t->SetPosition({1, 2, 3});
        t->SetRotation(Quaternion::Euler(0, 90, 0));
        t->SetLocalScale({2, 2, 2});
        return t;
    }
};

TEST_F(TransformTest, ChildWorldPoseComposesWithTheParent)
{
    Transform* parent = MakeParent();
    Transform* child = SceneObject::Create("child")->GetTransform();
    child->SetParent(parent, false);
    child->SetLocalPosition({1, 0, 0});
    // +90 about Y turns right into back; scale 2 doubles the offset.
    ExpectNear(child->Position(), {1, 2, 1});
    ExpectNear(child->Forward(), {1, 0, 0});
    ExpectNear(child->LossyScale(), {2, 2, 2});
    ExpectNear(child->TransformPoint({0, 0, 1}), {3, 2, 1});
    ExpectNear(child->InverseTransformPoint(child->TransformPoint({0.5f, -1, 2})), {0.5f, -1, 2});
    ExpectNear(child->TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(child->TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(child->InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    ExpectNear(child->InverseTransformVector({2, 0, 0}), {0, 0, 1});
    // A child that is only an offset takes a shorter path to the same figures as the full product.
    EXPECT_EQ(child->LocalToWorldMatrix(), parent->LocalToWorldMatrix() * Matrix4x4::Translate({1, 0, 0}));

    // Moving the parent moves the cached child pose too.
    parent->SetPosition({0, 0, 0});
    ExpectNear(child->Position(), {0, 0, -2});
    parent->SetLocalScale({1, 1, 1});
    ExpectNear(child->Position(), {0, 0, -1});
    parent->Rotate({0, -90, 0}, Space::World);
    ExpectNear(child->Position(), {1, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPose)
{
    Transform* parent = MakeParent();
    Transform* child = SceneObject::Create("child")->GetTransform();
    child->SetPosition({5, 0, 0});
    child->SetRotation(Quaternion::Euler(10, 20, 30));

    child->SetParent(parent); // keeps the world pose
    ExpectNear(child->Position(), {5, 0, 0});
    ExpectSameRotation(child->Rotation(), Quaternion::Euler(10, 20, 30));
    ExpectNear(child->LossyScale(), {1, 1, 1});
    ExpectNear(child->LocalScale(), {0.5f, 0.5f, 0.5f});
    ExpectNear(child->LocalPosition(), parent->InverseTransformPoint({5, 0, 0}));

    const Vector3 local = child->LocalPosition();
    child->SetParent(nullptr, false); // keeps the local values
    ExpectNear(child->Position(), local);
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(parent->ChildCount(), 0);
}

TEST_F(TransformTest, GrandchildFollowsReparentedMiddle)
{
    Transform* a = SceneObject::Create("a")->GetTransform();
    Transform* b = SceneObject::Create("b")->GetTransform();
    Transform* c = SceneObject::Create("c")->GetTransform();
    a->SetPosition({10, 0, 0});
    b->SetParent(a, false);
    b->SetLocalPosition({0, 1, 0});
    c->SetParent(b, false);
    c->SetLocalPosition({0, 0, 1});
    ExpectNear(c->Position(), {10, 1, 1});
    b->SetParent(nullptr, false);
    ExpectNear(c->Position(), {0, 1, 1});
    b->SetParent(a, true);
    ExpectNear(c->Position(), {0, 1, 1});
    a->SetPosition({0, 0, 0});
    ExpectNear(c->Position(), {-10, 1, 1});
}

TEST_F(TransformTest, CyclesAreRefused)
{
    Transform* a = SceneObject::Create("a")->GetTransform();
    Transform* b = SceneObject::Create("b")->GetTransform();
    b->SetParent(a);
    a->SetParent(b);
    a->SetParent(a);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(b->GetParent(), a);
}

TEST_F(TransformTest, MovementHelpers)
{
    Transform* t = SceneObject::Create("t")->GetTransform();
    t->SetRotation(Quaternion::Euler(0, 90, 0));
    t->Translate({0, 0, 1}); // self: along its forward (world right)
    ExpectNear(t->Position(), {1, 0, 0});
    t->Translate({0, 0, 1}, Space::World);
    ExpectNear(t->Position(), {1, 0, 1});
    t->Rotate({0, 90, 0}); // self
    ExpectNear(t->Forward(), {0, 0, -1});
    t->Rotate(Vector3::Up(), -180.0f, Space::World);
    ExpectNear(t->Forward(), {0, 0, 1});

    t->SetPosition({1, 0, 0});
    t->RotateAround({0, 0, 0}, Vector3::Up(), 90.0f);
    ExpectNear(t->Position(), {0, 0, -1});
    ExpectNear(t->Forward(), {1, 0, 0});

    t->LookAt({0, 0, 5});
    ExpectNear(t->Forward(), {0, 0, 1});
    ExpectNear(t->Up(), {0, 1, 0});
    t->SetEulerAngles({0, 270, 0});
    ExpectNear(t->Right(), {0, 0, 1});
    ExpectNear(t->EulerAngles(), {0, 270, 0}, 1e-3f);
}

TEST_F(TransformTest, HierarchyQueries)
{
    SceneObject* root = SceneObject::Create("root");
    Transform* r = root->GetTransform();
    Transform* a = SceneObject::Create("a")->GetTransform();
    Transform* b = SceneObject::Create("b")->GetTransform();
    Transform* c = SceneObject::Create("c")->GetTransform();
    a->SetParent(r);
    b->SetParent(r);
    c->SetParent(b);
    EXPECT_EQ(r->GetChild(1), b);
    EXPECT_EQ(r->GetChild(2), nullptr);
    EXPECT_EQ(r->Find("b/c"), c);
    EXPECT_EQ(r->Find("c"), nullptr) << "Find looks at direct children only";
    EXPECT_EQ(c->GetRoot(), r);
    EXPECT_TRUE(c->IsChildOf(r));
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    b->SetAsFirstSibling();
    EXPECT_EQ(r->GetChild(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    b->SetSiblingIndex(99);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    EXPECT_EQ(SceneObject::Find("root/b/c"), c->GetSceneObject());
    EXPECT_EQ(SceneObject::Find("/b"), nullptr) << "a path starts at a root";
    EXPECT_EQ(SceneObject::Find("c"), c->GetSceneObject());
    b->GetSceneObject()->SetActive(false);
    EXPECT_EQ(SceneObject::Find("c"), nullptr) << "Find sees only active objects";
    EXPECT_EQ(r->Find("b/c"), c) << "Transform::Find sees inactive ones";
    r->DetachChildren();
    EXPECT_EQ(r->ChildCount(), 0);
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(c->GetParent(), b);
}

} // namespace
} // namespace Engine
