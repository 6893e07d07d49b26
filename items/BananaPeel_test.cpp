// The banana peel: it rests on the floor, slips the first character along its motion (or facing) and
// is used up; an invincible character uses it up without slipping; a falling peel stays; moving gear
// finds it.
#include "engine/physics/Rigidbody.h"
#include "gear/hazards/CarriedItems.h"
#include "items/BananaPeel.h"
#include "items/ThrownItemTestSupport.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

// The owner stands ten units away from the origin, where the peels are laid, so it does not step
// on them itself.
class BananaPeelTest : public ThrownItemsTest
{
protected:
    void SetUp() override
    {
        ThrownItemsTest::SetUp();
        Floor();
        owner = Character("Owner", Who::Bot, {0.0f, 1.0f, -10.0f});
    }
    BananaPeel* RestingPeel(Vector3 at)
    {
        BananaPeel* peel =
            Spawn<BananaPeel>("BananaPeel", at + Vector3(0.0f, 0.5f, 0.0f), owner.c.view->ViewID());
        // The peel starts half a unit up and needs these steps to settle, since a peel that still
        // moves vertically refuses every hit.
        Steps(60);
        EXPECT_TRUE(peel->Resting());
        return peel;
    }
    Holder owner;
};

TEST_F(BananaPeelTest, ACharacterSlipsAlongItsMotionOrItsFacingAndUsesThePeelUp)
{
    struct Case
    {
        const char* what;
        Vector3 velocity;
        float yaw;
        Vector3 slip;
    };
    int n = 0;
    // The walker faces along x but moves along -z, which shows that motion wins over facing; its
    // speed of 4 still gives a slip of 10, the default slipForce. At yaw 90 the standing one faces
    // +x and slips that way.
    for (const Case& c : {Case{"walking", {0.0f, 0.0f, -4.0f}, 90.0f, {0.0f, 0.0f, -10.0f}},
                          Case{"standing", {0.0f, 0.0f, 0.0f}, 90.0f, {10.0f, 0.0f, 0.0f}}})
    {
        SCOPED_TRACE(c.what);
        // Six units between the cases keep the second runner away from the first one's place.
        const Vector3 at(6.0f * static_cast<float>(n++), 0.0f, 0.0f);
        BananaPeel* peel = RestingPeel(at);
        // The reference can be asked whether the peel still exists; the raw pointer must not be
        // used once the peel is gone.
        const Engine::Ref<BananaPeel> alive(peel);
        Holder runner = Character(std::string("Runner") + c.what, Who::Bot, at + Vector3(0.0f, 1.0f, 0.3f));
        runner.c.object->GetTransform()->SetRotation(Engine::Quaternion::Euler(0.0f, c.yaw, 0.0f));
        // A kinematic body would not move by its velocity.
        runner.c.body->SetIsKinematic(false);
        runner.c.body->SetVelocity(c.velocity);
        Queued slips;
        StepsRecording(3, {&runner}, slips);
        // Exactly one slip within three steps: the peel must not hit again before it is gone. The
        // assertion stops the test here because the next lines read the first entry.
        ASSERT_EQ(slips.Of(runner).size(), 1u);
        EXPECT_NEAR(slips.Of(runner)[0].x, c.slip.x, 0.3f);
        EXPECT_NEAR(slips.Of(runner)[0].z, c.slip.z, 0.3f);
        EXPECT_FALSE(alive && !alive->IsDestroyed()) << "used up";
    }
    EXPECT_EQ(relay.messages.size(), 2u) << "each peel reports whom it slipped";
}

TEST_F(BananaPeelTest, AnInvincibleCharacterUsesItUpWithoutSlipping)
{
    BananaPeel* peel = RestingPeel(Vector3::Zero());
    const Engine::Ref<BananaPeel> alive(peel);
    Holder runner = Character("Runner", Who::Bot, {0.0f, 1.0f, 0.3f});
    // Set before any step runs, so the first contact already meets an invincible walker.
    runner.c.walker->isInvincible = true;
    Queued slips;
    StepsRecording(3, {&runner}, slips);
    EXPECT_TRUE(slips.Of(runner).empty());
    EXPECT_FALSE(alive && !alive->IsDestroyed());
}

TEST_F(BananaPeelTest, AFallingPeelStaysAndMovingGearFindsIt)
{
    // Beside the peel's fall: its trigger reaches the character, its body falls past.
    Holder runner = Character("Runner", Who::Bot, {0.9f, 1.0f, 0.0f});
    BananaPeel* peel = Spawn<BananaPeel>("BananaPeel", {0.0f, 4.0f, 0.0f}, owner.c.view->ViewID());
    const Engine::Ref<BananaPeel> alive(peel);
    Steps(60);
    // The hit list stays empty because the contact came while the vertical speed was above
    // kRestingSpeed.
    EXPECT_TRUE(peel->HitPlayers().empty()) << "touched while it fell";
    EXPECT_TRUE(alive && !alive->IsDestroyed());
    ASSERT_NE(ICarriedItems::Current(), nullptr);
    // The lookup starts from the trigger, two levels below the peel, so it passes only if the
    // parents are searched.
    Engine::SceneObject* trigger =
        peel->GetSceneObject()->GetTransform()->Find("PY_root/PeelTrigger")->GetSceneObject();
    EXPECT_EQ(ICarriedItems::Current()->FindBananaPeel(*trigger), peel->GetSceneObject());
    EXPECT_EQ(ICarriedItems::Current()->FindBananaPeel(*runner.c.object), nullptr);
}

} // namespace
} // namespace Wobbly::Testing
