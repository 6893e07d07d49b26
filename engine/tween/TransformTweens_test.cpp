#include "engine/loop/EngineTest.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{

class TransformTweensTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Tweens::Reset();
        Tweens::Init(false, true, TweenLogBehaviour::ErrorsOnly);
    }
    void TearDown() override
    {
        Tweens::Reset();
        EngineTest::TearDown();
    }
};

TEST_F(TransformTweensTest, MovesInThePhysicsStepAndTurnsTheShortWayFromTheLoop)
{
    SceneObject* platform = SceneObject::Create("Platform");
    Transform* t = platform->GetTransform();
    int played = 0;
    Tweens::Move(t, {0, 0, 10}, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.2f)
        .SetUpdate(TweenUpdateType::PhysicsStep)
        .OnPlay([&] { ++played; });
    Tweens::Rotate(t, {0, 270, 0}, 1.0f).SetEase(Ease::Linear); // -90 the short way
    Frames(10, 0.06f);                                          // 0.6 s: 30 physics steps of 0.02
    EXPECT_EQ(played, 1);
    EXPECT_NEAR(t->Position().z, 4.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(t->Rotation(), Quaternion::Euler(0, -54, 0)), 0.0f, 0.1f);
    Frames(20, 0.06f);
    EXPECT_NEAR(t->Position().z, 10.0f, 1e-5f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TransformTweensTest, DestroyedTargetEndsTheTweenQuietly)
{
    SceneObject* box = SceneObject::Create("Box");
    int completed = 0;
    Tween t = Tweens::Scale(box->GetTransform(), {2, 2, 2}, 1.0f).OnComplete([&] { ++completed; });
    Frames(3);
    Object::DestroyImmediate(box);
    Frames(3);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completed, 0);
}

TEST_F(TransformTweensTest, ReinitialisingDoesNotDoubleTheUpdates)
{
    SceneObject* o = SceneObject::Create("O");
    Tweens::Init(false, true, TweenLogBehaviour::ErrorsOnly);
    Tweens::LocalMoveY(o->GetTransform(), 1.0f, 1.0f).SetEase(Ease::Linear);
    Frames(5, 0.1f);
    EXPECT_NEAR(o->GetTransform()->LocalPosition().y, 0.5f, 1e-4f);
}

} // namespace
