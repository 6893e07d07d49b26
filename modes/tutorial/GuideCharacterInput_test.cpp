// The tutorial guide's input: arrival, turning, item boxes, its shield, and the two guide areas.
#include "modes/tutorial/GuideCharacterInput.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "items/_ItemBox.h"
#include "modes/tutorial/NewbieTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Wobbly::Testing
{
namespace
{

// Fixture that adds a physics world of its own to the tutorial fixture, so each test starts with a
// fresh one.
class GuideTest : public NewbieFixture
{
protected:
    void SetUp() override
    {
        NewbieFixture::SetUp();
        world = std::make_unique<Engine::PhysicsWorld>();
    }
    void TearDown() override
    {
        // The base is torn down while the world still exists; the other order would run its
        // teardown without a physics world.
        NewbieFixture::TearDown();
        world.reset();
    }
    GuideCharacterInput* MakeGuide(Engine::Vector3 at = {})
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("Player_Guide");
        object->GetTransform()->SetPosition(at);
        auto* capsule = object->AddComponent<Engine::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0, 0.9f, 0});
        auto* guide = object->AddComponent<GuideCharacterInput>();
        // One frame passes before the guide is handed out, so the tests begin with a component
        // that has already been through a frame.
        Frames(1);
        return guide;
    }
    static _ItemBox* Box(Engine::Vector3 at, bool enabled = true)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("ItemBox");
        object->GetTransform()->SetPosition(at);
        auto* box = object->AddComponent<_ItemBox>();
        box->enablePRroot = enabled;
        return box;
    }
    // Heading in degrees on the horizontal plane: 0 faces +Z, 90 faces +X, and straight back is
    // 180 or -180. The factor turns radians into degrees.
    static float Yaw(const GuideCharacterInput& guide)
    {
        const Engine::Vector3 f = guide.GetTransform()->Forward();
        return std::atan2(f.x, f.z) * 57.29578f;
    }

    std::unique_ptr<Engine::PhysicsWorld> world;
};

struct ArrivalCase
{
    float distance;
    // Expected answer of IsStop() right after ResetTarget(), with no frame in between.
    bool stopped;
};

class GuideArrivalTest : public GuideTest, public ::testing::WithParamInterface<ArrivalCase>
{
};

TEST_P(GuideArrivalTest, ATargetWithinSevenTenthsStopsTheGuideInTheSameCall)
{
    GuideCharacterInput* guide = MakeGuide();
    // Height does not count: arrival is measured in the horizontal plane.
    guide->ResetTarget({GetParam().distance, 5.0f, 0.0f});
    EXPECT_EQ(guide->IsStop(), GetParam().stopped);
}

INSTANTIATE_TEST_SUITE_P(Cases, GuideArrivalTest,
                         ::testing::Values(ArrivalCase{0.0f, true}, ArrivalCase{0.69f, true},
                                           ArrivalCase{0.75f, false}, ArrivalCase{5.0f, false}));

TEST_F(GuideTest, WalkingSteersTowardsTheTargetAndStopsOnArrival)
{
    GuideCharacterInput* guide = MakeGuide();
    guide->ResetTarget({10, 0, 0}); // straight to the right
    Frames(1);
    // The input is the plain offset to the target, not a unit direction: 10 to the right gives 10,
    // not 1.
    EXPECT_NEAR(guide->horizontal, 10.0f, 0.01f);
    EXPECT_NEAR(guide->vertical, 0.0f, 0.01f);
    // Moving the guide by hand leaves 0.5 to go, which is inside 0.7, so the test does not depend
    // on walking speed.
    guide->GetTransform()->SetPosition({9.5f, 0, 0});
    Frames(1);
    EXPECT_TRUE(guide->IsStop());
    // The input is checked one frame after the stop is reported; its value in the stopping frame
    // itself is left open.
    Frames(1);
    EXPECT_EQ(guide->horizontal, 0.0f);
}

TEST_F(GuideTest, LookingAtATargetStraightBehindTurnsFifteenDegreesAFrameForTwelveFrames)
{
    GuideCharacterInput* guide = MakeGuide();
    Engine::SceneObject* behind = Engine::SceneObject::Create("Behind");
    behind->GetTransform()->SetPosition({0, 0, -10});
    guide->LookAt(behind->GetTransform()); // the first step runs now
    // 180 degrees at 15 a step take 12 steps. LookAt() has made the first, so pass 1 expects 15
    // and pass 12 expects 180 with the turn still not reported done; the frame at the end of pass
    // 12 brings the report.
    for (int frame = 1; frame <= 12; ++frame)
    {
        EXPECT_FALSE(guide->LookAtDone()) << frame;
        // The absolute value is compared because a target exactly behind may be reached by turning
        // either way.
        EXPECT_NEAR(std::fabs(Yaw(*guide)), 15.0f * static_cast<float>(frame), 0.05f) << frame;
        Frames(1);
    }
    EXPECT_TRUE(guide->LookAtDone()) << "the frame after the twelfth";
    EXPECT_TRUE(guide->IsStop());
}

// The boxes lie at 5, 2, 1 (disabled), 8 and 40, the last being out of range. Of the remaining 5,
// 2 and 8, a standing guide takes 8, the last one made, and a walking guide takes 2, the nearest.
TEST_F(GuideTest, TheNearestEnabledBoxForAWalkingGuideTheLastQualifyingForAStandingOne)
{
    GuideCharacterInput* guide = MakeGuide();
    Box({5, 0, 0});
    Box({2, 0, 0});
    Box({1, 0, 0}, false);
    Box({8, 0, 0});
    Box({40, 0, 0});

    guide->GoToNearestItemBox(); // standing
    EXPECT_NEAR(guide->Target().x, 8.0f, 0.01f);
    EXPECT_FALSE(guide->HasNextItemBox()) << "walking to it forgets the box";

    guide->ResetTarget({-20, 0, 0});
    // Relies on FindObjectsOfType listing the boxes in the order they were made, so that the front
    // one is the box at 5.
    guide->itemBox = Engine::Ref<_ItemBox>(Engine::Object::FindObjectsOfType<_ItemBox>().front());
    guide->GoToNearestItemBox(); // walking, holding the box at 5
    EXPECT_NEAR(guide->Target().x, 2.0f, 0.01f);
}

TEST_F(GuideTest, NoEnabledBoxWithinThirtyKeepsTheTarget)
{
    GuideCharacterInput* guide = MakeGuide();
    // Just outside the range of 30, while the box at 3 is near enough but disabled. Neither may
    // replace the target at -4.
    Box({30.5f, 0, 0});
    Box({3, 0, 0}, false);
    guide->ResetTarget({-4, 0, 0});
    guide->GoToNearestItemBox();
    EXPECT_NEAR(guide->Target().x, -4.0f, 0.01f);
}

TEST_F(GuideTest, TheShieldIsABiggerKinematicCapsuleOnItsLayerThatIgnoresTheGuide)
{
    GuideCharacterInput* guide = MakeGuide();
    Engine::Transform* shield = guide->GetTransform()->Find("Shield");
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->GetSceneObject()->GetLayer(), 14);
    auto* body = shield->GetSceneObject()->GetComponent<Engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(body->UseGravity());
    auto* capsule = shield->GetSceneObject()->GetComponent<Engine::CapsuleCollider>();
    auto* own = guide->GetComponent<Engine::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FALSE(capsule->IsTrigger());
    // Radius and height are one and a half times the guide's own: 0.4 becomes 0.6 and 1.8 becomes
    // 2.7, around the same centre.
    EXPECT_NEAR(capsule->Radius(), 0.6f, 1e-5f);
    EXPECT_NEAR(capsule->Height(), 2.7f, 1e-5f);
    EXPECT_EQ(capsule->Center(), own->Center());
    // The shield encloses the guide's capsule and is no trigger, so without this pair being
    // ignored the two would collide all the time.
    EXPECT_TRUE(Engine::Physics::GetIgnoreCollision(*own, *capsule));
}

TEST_F(GuideTest, AGuideInAJumpAreaJumpsAgainAndAgainUntilItLeaves)
{
    MakeFlow(1);
    Frames(60);
    GuideCharacterInput* guide = GuideInput();
    ASSERT_NE(guide, nullptr);
    // Entering hands the room's road to the flow and puts roadPointsIndex back to 0, so the 1
    // expected below is exactly one step.
    rooms[0]->Enter(false);
    Engine::SceneObject* object = Engine::SceneObject::Create("JumpArea");
    auto* area = object->AddComponent<GuideJumpArea>();
    auto* collider = guide->GetComponent<Engine::Collider>();
    if (collider == nullptr)
        collider = guide->GetSceneObject()->AddComponent<Engine::CapsuleCollider>();
    // The trigger callbacks are called directly, so no real overlap in the physics world is
    // needed.
    area->OnTriggerEnter(*collider);
    EXPECT_TRUE(area->triggered);
    EXPECT_EQ(flow->roadPointsIndex, 1) << "the first entry sends the guide on";
    Frames(30);
    const int inside = area->jumps;
    EXPECT_GE(inside, 5);
    area->OnTriggerEnter(*collider);
    EXPECT_EQ(flow->roadPointsIndex, 1) << "only the first entry";
    area->OnTriggerExit(*collider);
    // A jump begun before the exit gets these frames to finish; only then is the count taken that
    // must no longer grow.
    Frames(30);
    const int after = area->jumps;
    Frames(30);
    EXPECT_EQ(area->jumps, after) << "no new jump once outside";
    EXPECT_FALSE(guide->IsJumpKeyPressing());
}

} // namespace
} // namespace Wobbly::Testing
