// The dashes on a dedicated server: the line the server fixes and who on it is set back how and when,
// the ground obstacle that shortens it, the user spared and invincible, and every collision the dash
// switched off switched on again; the running dash's contact knock.
#include "engine/physics/Physics.h"
#include "items/Dash.h"
#include "items/StatusItemTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Wobbly::Testing
{
namespace
{

// Runs the dashes on the server side of the status item fixture, with an optional wall to cut the
// line short.
class StatusDashTest : public StatusItemsTest
{
protected:
    // A ground obstacle across the line, 1 m deep.
    void Obstacle(float z)
    {
        Engine::SceneObject* wall = Engine::SceneObject::Create("Obstacle");
        wall->SetLayer(10);
        wall->GetTransform()->SetPosition({0, 1, z});
        // The box is centred on z, so its near face lies half a metre before the given value.
        wall->AddComponent<Engine::BoxCollider>()->SetSize({10, 2, 1});
    }
};

TEST_F(StatusDashTest, TheLineSetsBackWhomItCrossesWhenTheRunnerGetsThereAndSparesTheUser)
{
    // The near face is at 6.0; taking off a capsule radius of 0.5 gives the reach of 5.5 expected
    // below.
    Obstacle(6.5f);
    Holder user = Character("User", Who::Bot, {0, 0, 0}, true);
    Holder onLine = Character("OnLine", Who::Bot, {0, 0, 3});
    Holder beside = Character("Beside", Who::Command, {1.5f, 0, 4});
    Holder past = Character("Past", Who::Bot, {0, 0, 9});
    // Stands within the line's reach, so only the kind of character, not its place, can explain
    // why the server leaves it alone.
    Holder phone = Character("Phone", Who::Remote, {-1, 0, 2});
    Steps(2);
    user.slot->SetItem(kDashId);
    Steps(1);
    Dash2* dash = LastUsed<Dash2>(user);
    ASSERT_NE(dash, nullptr);
    // Copied now, because up to 100 steps run before these values are compared and the dash may be
    // gone by then.
    const float flyForce = dash->flyForce;
    const float setBackForce = dash->setBackForce;
    EXPECT_TRUE(user.c.walker->IsInvincible()) << "the server's own hits spare a dasher";
    EXPECT_NEAR(dash->LineReach(), 5.5f, 0.05f) << "up to the obstacle, less the capsule radius";
    EXPECT_NEAR(dash->spawnDirection.z, 1.0f, 1e-4f);

    // The runner reaches z = 3 after 0.3 + 3 / 0.2 × 0.02 + 0.1 = 0.7 s.
    const DashLine line = dash->Line();
    EXPECT_NEAR(line.Delay({0, 0, 3}), 0.7f, 1e-4f);
    Queued queued;
    for (Holder* h : {&onLine, &beside, &past, &phone})
        Move(*h, h->c.object->GetTransform()->Position() + Engine::Vector3(0, 0, 0));
    // Stays at -1 if no knock comes, which makes the time checked below negative and fails the
    // test.
    int firstStep = -1;
    for (int step = 0; step < 60 && firstStep < 0; ++step)
    {
        StepsRecording(1, {&onLine}, queued);
        if (!queued.Of(onLine).empty())
            firstStep = step;
    }
    EXPECT_NEAR(firstStep * kStep, 0.7f - 3 * kStep, 2.5f * kStep) << "knocked when the runner gets there";
    // The one at z = 4 is due at 0.3 + 4 / 0.2 × 0.02 + 0.1 = 0.8 s, a tenth of a second after the
    // one at z = 3, so its knock still falls into this recording.
    StepsRecording(40, {&beside, &past, &phone, &user}, queued);

    ASSERT_FALSE(queued.Of(onLine).empty());
    const Engine::Vector3 up = queued.Of(onLine).front();
    // A character on the line itself has no side to be pushed to, which leaves only the upward
    // part.
    EXPECT_NEAR(up.x, 0.0f, 1e-3f) << "on the line: straight up";
    EXPECT_NEAR(up.z, 0.0f, 1e-3f);
    EXPECT_NEAR(up.y, flyForce, 1e-3f);
    ASSERT_FALSE(queued.Of(beside).empty()) << "a command-driven human is set back by the server";
    // It stands at x = 1.5, so the push away from the line points to positive x.
    EXPECT_NEAR(queued.Of(beside).front().x, setBackForce, 1e-2f) << "beside it: sideways";
    EXPECT_TRUE(queued.Of(past).empty()) << "past the obstacle";
    EXPECT_TRUE(queued.Of(phone).empty()) << "a phone's character is its phone's to set back";
    EXPECT_TRUE(queued.Of(user).empty()) << "never the user";
}

TEST_F(StatusDashTest, EveryCollisionTheDashSwitchedOffIsOnAgainAfterIt)
{
    // Both dashes must pass the same checks; they differ only in how they are created and started.
    for (const char* item : {"Dash2", "Dash"})
    {
        SCOPED_TRACE(item);
        Holder user = Character("User", Who::Bot, {0, 0, 0}, true);
        Holder a = Character("A", Who::Bot, {0, 0, 20});
        Holder b = Character("B", Who::Bot, {0, 0, 30});
        Steps(1);
        ItemBuffBase* dash = nullptr;
        if (std::string(item) == "Dash2")
        {
            user.slot->SetItem(kDashId);
            Steps(1);
            dash = LastUsed<Dash2>(user);
        }
        else
        {
            // This one is built straight from its template and not through the slot, so the user
            // has to be set by hand before OnUsed.
            Engine::SceneObject* object = Corvid::Network::CorvidNetwork::Instantiate(
                "Item_DashRun", Engine::Vector3::Zero(), Engine::Quaternion::Identity());
            ASSERT_NE(object, nullptr);
            dash = object->GetComponent<Dash>();
            dash->SetPlayer(user.c.view->ViewID(), true);
            Steps(1);
            dash->OnUsed();
            Steps(1);
        }
        ASSERT_NE(dash, nullptr);
        // Tells after the steps whether the dash is gone, without touching the plain pointer.
        Engine::Ref<Engine::Component> alive(dash);
        // The first character is touched twice on purpose: a repeated contact must not leave its
        // collision switched off at the end.
        for (Holder* h : {&a, &b, &a})
            dash->OnTriggerEnter(*h->c.collider);
        // Confirms that the pairs really are switched off; without this the check after the dash
        // would pass even if nothing had ever been changed.
        for (Holder* h : {&a, &b})
            EXPECT_TRUE(Engine::Physics::GetIgnoreCollision(*h->c.collider, *user.c.collider));
        Steps(150);
        EXPECT_FALSE(alive);
        for (Holder* h : {&a, &b})
            EXPECT_FALSE(Engine::Physics::GetIgnoreCollision(*h->c.collider, *user.c.collider)) << "restored";
        EXPECT_FALSE(user.c.walker->IsInvincible());
        // The fixture lives on through both rounds, so this round's characters must go before the
        // next ones are placed on the same spots. The step after it lets the removal take effect.
        for (Holder* h : {&user, &a, &b})
            Engine::Object::Destroy(h->c.object);
        Steps(1);
    }
}

TEST_F(StatusDashTest, TheRunningDashKnocksOnContactAndPassesInvincibleCharactersBy)
{
    Holder user = Character("User", Who::Bot, {0, 0, 0}, true);
    // Straight ahead of the user, so that a push away from the user shows up in z alone, besides
    // the lift in y.
    Holder victim = Character("Victim", Who::Bot, {0, 0, 2});
    Holder tough = Character("Tough", Who::Bot, {2, 0, 0});
    Steps(1);
    Engine::SceneObject* object = Corvid::Network::CorvidNetwork::Instantiate(
        "Item_DashRun", Engine::Vector3::Zero(), Engine::Quaternion::Identity());
    ASSERT_NE(object, nullptr);
    Dash* dash = object->GetComponent<Dash>();
    dash->SetPlayer(user.c.view->ViewID(), true);
    Steps(1);
    dash->OnUsed();
    // Set before either contact, since the dash has to see it at the moment of the touch.
    tough.c.walker->isInvincible = true;
    ASSERT_TRUE(dash->Shield().ccT);
    dash->OnTriggerEnter(*victim.c.collider);
    dash->OnTriggerEnter(*tough.c.collider);
    // No step runs between the contact and this read, so the value is still the queued knock
    // itself, not a speed already changed by physics.
    const Engine::Vector3 knock = victim.c.walker->GetForce(Engine::ForceMode::VelocityChange);
    EXPECT_NEAR(knock.z, dash->setBackForce, 1e-2f) << "away from the user";
    EXPECT_NEAR(knock.y, dash->flyForce, 1e-2f);
    EXPECT_EQ(tough.c.walker->GetForce(Engine::ForceMode::VelocityChange).SqrMagnitude(), 0.0f)
        << "an invincible character is not knocked";
    // The dash must not switch off collisions with a character it passes by, so the tough one
    // still bumps into the user.
    EXPECT_FALSE(Engine::Physics::GetIgnoreCollision(*tough.c.collider, *user.c.collider));
}

} // namespace
} // namespace Wobbly::Testing
