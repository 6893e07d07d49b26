// The magnet's cone (integer halves of its angle), its pull that never passes the centre, one capture
// per character and magnet, the release outside the radius or at the end of its time, and whom it
// never captures.
#include "items/Magnet.h"
#include "items/ThrownItemTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

// The magnet stands at the origin with its forward along +z, so the owner at z = -3 starts behind
// it and outside the cone until a test moves it.
class MagnetTest : public ThrownItemsTest
{
protected:
    void SetUp() override
    {
        ThrownItemsTest::SetUp();
        owner = Character("Owner", Who::Bot, {0.0f, 0.0f, -3.0f});
    }
    // The fields are set by hand after the spawn; 17 and 30 equal the transmitter's defaults. The
    // owner's view ID ties the magnet to the character it must not capture.
    Magnet* Place(float liveTime = 5.0f)
    {
        Magnet* magnet = Spawn<Magnet>("Magnet", Vector3::Zero(), owner.c.view->ViewID());
        magnet->radius = 17.0f;
        magnet->angle = 30;
        magnet->liveTime = liveTime;
        return magnet;
    }
    // Measured from +z towards +x at height 0: 0 degrees is straight ahead, 90 degrees at distance
    // 5 is (5, 0, 0), and negative angles lie on the -x side.
    static Vector3 AtDegrees(float degrees, float distance)
    {
        const float r = degrees * 3.14159265f / 180.0f;
        return {std::sin(r) * distance, 0.0f, std::cos(r) * distance};
    }
    Holder owner;
};

// Integer division makes 31 / 2 = 15, so an angle of 31 captures just as 30 does: 14.5 degrees is
// in and 15.5 is out. The negative case checks the other side of the forward.
TEST_F(MagnetTest, TheConeIsHalfTheAngleInWholeDegrees)
{
    Magnet* magnet = Place();
    struct Case
    {
        int32_t angle;
        float degrees;
        bool inside;
    };
    for (const Case& c : {Case{30, 14.5f, true}, Case{30, 15.5f, false}, Case{31, 14.5f, true},
                          Case{31, 15.5f, false}, Case{31, -14.5f, true}, Case{60, 29.5f, true}})
    {
        SCOPED_TRACE(testing::Message() << c.angle << " at " << c.degrees);
        magnet->angle = c.angle;
        EXPECT_EQ(magnet->InCone(AtDegrees(c.degrees, 5.0f)), c.inside);
    }
}

TEST_F(MagnetTest, ThePullIsStrongerNearTheCentreAndNeverPassesIt)
{
    Magnet* magnet = Place();
    magnet->magnetPower = 1.0f;
    bool inside = false;
    // 8.5 is half the radius, so the strength is 1 - 0.25 = 0.75 of a power of 1, directed towards
    // -z.
    const Vector3 far = magnet->PullOf({0.0f, 3.0f, 8.5f}, inside);
    EXPECT_TRUE(inside);
    EXPECT_NEAR(far.z, -(1.0f - 0.25f), 1e-4f) << "s = 1 − |rel|²/radius², height ignored";
    EXPECT_EQ(far.y, 0.0f);
    // Uncut, this step would be about 0.9997 long and would overshoot, so the pull is limited to
    // the 0.3 that remains.
    const Vector3 near = magnet->PullOf({0.0f, 0.0f, 0.3f}, inside);
    EXPECT_NEAR(near.z, -0.3f, 1e-5f) << "the last step ends on the magnet's spot";
    magnet->PullOf({0.0f, 0.0f, 17.5f}, inside);
    EXPECT_FALSE(inside);
}

TEST_F(MagnetTest, ACharacterIsCapturedOncePulledInAndReleasedOutsideTheRadius)
{
    Magnet* magnet = Place();
    Holder runner = Character("Runner", Who::Bot, AtDegrees(5.0f, 14.0f));
    Steps(2);
    Move(runner, AtDegrees(5.0f, 7.0f));
    Steps(2);
    ASSERT_TRUE(Magnet::IsPulled(*runner.c.walker));
    EXPECT_FLOAT_EQ(runner.c.walker->movementScale, 0.5f);
    EXPECT_FLOAT_EQ(runner.c.walker->jumpMovementScale, 0.5f);
    // With the magnet at the origin, the position's magnitude is the distance to it.
    const float before = runner.c.object->GetTransform()->Position().Magnitude();
    Steps(10);
    EXPECT_LT(runner.c.object->GetTransform()->Position().Magnitude(), before) << "dragged in";

    Move(runner, AtDegrees(5.0f, 18.0f));
    Steps(2);
    EXPECT_FALSE(Magnet::IsPulled(*runner.c.walker));
    EXPECT_FLOAT_EQ(runner.c.walker->movementScale, 1.0f);
    // Distance 6 is within the radius and 5 degrees is within the cone, so only the earlier
    // capture keeps the runner free.
    Move(runner, AtDegrees(5.0f, 6.0f));
    Steps(3);
    EXPECT_FALSE(Magnet::IsPulled(*runner.c.walker)) << "not caught again by the same magnet";
    EXPECT_EQ(magnet->Pulling(), 0u);
}

TEST_F(MagnetTest, TheOwnerTheInvincibleAndCharactersBesideAreNeverCaptured)
{
    Place();
    Holder immune = Character("Immune", Who::Bot, AtDegrees(0.0f, 4.0f));
    immune.c.walker->isInvincible = true;
    Holder beside = Character("Beside", Who::Bot, AtDegrees(40.0f, 4.0f));
    // The owner now stands well inside the 15 degree half cone, so only its ownership spares it.
    Move(owner, AtDegrees(-5.0f, 5.0f));
    Steps(5);
    EXPECT_FALSE(Magnet::IsPulled(*owner.c.walker));
    EXPECT_FALSE(Magnet::IsPulled(*immune.c.walker));
    EXPECT_FALSE(Magnet::IsPulled(*beside.c.walker));
}

TEST_F(MagnetTest, ACaptureEndsWithTheMagnetsTimeAndTheMagnetASecondLater)
{
    Magnet* magnet = Place(0.5f);
    const Engine::Ref<Magnet> alive(magnet);
    Holder runner = Character("Runner", Who::Bot, AtDegrees(0.0f, 7.0f));
    Steps(20);
    ASSERT_TRUE(Magnet::IsPulled(*runner.c.walker));
    Steps(8);
    EXPECT_FALSE(Magnet::IsPulled(*runner.c.walker)) << "released in the first pull step after liveTime";
    EXPECT_FLOAT_EQ(runner.c.walker->movementScale, 1.0f);
    EXPECT_TRUE(alive && !alive->IsDestroyed());
    Steps(55);
    EXPECT_FALSE(alive && !alive->IsDestroyed());
}

} // namespace
} // namespace Wobbly::Testing
