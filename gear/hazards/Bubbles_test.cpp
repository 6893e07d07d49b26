// Bubbles on the ring, their blast and push, one bubble per position on a host; the bomb spawner,
// the boomerang launcher and the warning decal.
#include "gear/core/GearFactory.h"
#include "gear/hazards/Bubbles.h"
#include "gear/hazards/SmallSpawners.h"
#include "gear/hazards/ThrowerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

// Names the three thrower templates for every test and leaves the role to the test: LoadAs sets
// it, loads the level and finds the generator, so it must run before generator is used.
class BubblesTest : public ThrowerSpawnTest
{
protected:
    void SetUp() override
    {
        ThrowerSpawnTest::SetUp();
        Templates({"throwers_bubble", "throwers_bomb", "throwers_boomerang"});
    }
    void TearDown() override
    {
        // The factory is one shared instance, so what it holds must not carry over into the next
        // test.
        GearFactory::Instance()->Dispose();
        ThrowerSpawnTest::TearDown();
    }
    void LoadAs(RuntimeType role)
    {
        As(role);
        Load("throwers_bubbles");
        generator = Gear<BubbleGenerator>("BubbleGenerator");
        ASSERT_NE(generator, nullptr);
    }
    BubbleGenerator* generator = nullptr;
};

TEST_F(BubblesTest, BubblesLieFiveAboveTheGeneratorWithinTheRingOnePerPositionOnAHost)
{
    // A host is server and client at once. If it also built a bubble for its own client call, the
    // count below would be six instead of three.
    for (RuntimeType role : {RuntimeType::server, RuntimeType::host})
    {
        SCOPED_TRACE(static_cast<int>(role));
        LoadAs(role);
        const auto bubbles = All<Bubble>();
        ASSERT_EQ(bubbles.size(), 3u) << "one emission, one bubble per position";
        for (Bubble* bubble : bubbles)
        {
            const Vector3 p = bubble->GetTransform()->Position();
            EXPECT_FLOAT_EQ(p.y, 5.0f);
            const float r = std::sqrt(p.x * p.x + p.z * p.z);
            // The bounds follow from a ring of 10 to 20 and a bubble radius of 2: 10 + 2 and 20 -
            // 2, with a little room for float rounding.
            EXPECT_GE(r, 12.0f - 1e-3f);
            EXPECT_LE(r, 18.0f + 1e-3f);
            EXPECT_FLOAT_EQ(bubble->boomForce, 25.0f) << "the generator's numbers";
        }
        // Three bubbles say little about a random draw, so 500 further positions are checked
        // directly.
        for (int i = 0; i < 500; ++i)
        {
            const Vector3 p = generator->RandomPosition();
            const float r = std::sqrt(p.x * p.x + p.z * p.z);
            ASSERT_TRUE(r >= 12.0f - 1e-3f && r <= 18.0f + 1e-3f) << r;
        }
        // At 0.02 s a step this is 0.54 s, just past the 0.5 s between two waves.
        Steps(27);
        EXPECT_EQ(All<Bubble>().size(), 3u) << "the next emission after CDTime, the first ones gone";
        // The next role loads the level again, so the generator and its bubbles go at once;
        // leftovers would spoil the next count.
        for (Engine::SceneObject* root : {Engine::SceneObject::Find("BubbleGenerator")})
            Engine::Object::DestroyImmediate(root);
        for (Bubble* bubble : All<Bubble>())
            Engine::Object::DestroyImmediate(bubble->GetSceneObject());
    }
}

TEST_F(BubblesTest, ABlastPushesTheCharactersItCountsForHorizontallyAwayAndThenIsGone)
{
    LoadAs(RuntimeType::server);
    Bubble* bubble = generator->CreateBubble({100.0f, 5.0f, 0.0f});
    ASSERT_NE(bubble, nullptr);
    // The handle turns null when the object is destroyed, which the raw bubble pointer could not
    // show at the end of the test.
    Engine::Ref<Engine::SceneObject> ref(bubble->GetSceneObject());
    // Twelve steps are about 0.24 s: past the 0.2 s delay, with the bubble still there for the
    // direct calls below.
    Steps(12);
    ASSERT_TRUE(bubble->Bursting());
    struct Case
    {
        Who who;
        RuntimeType role;
        Vector3 at;
        float pushX;
    };
    // In turn: a bot beside the centre is pushed although it stands two higher; a bot straight
    // above has no horizontal direction; the own player on a client is pushed the other way. A
    // remote player on a client and an own player on a plain server are left to another peer.
    for (const Case& c : {Case{Who::Bot, RuntimeType::server, {101.0f, 7.0f, 0.0f}, 25.0f},
                          Case{Who::Bot, RuntimeType::server, {100.0f, 9.0f, 0.0f}, 0.0f},
                          Case{Who::Own, RuntimeType::client, {99.0f, 5.0f, 0.0f}, -25.0f},
                          Case{Who::Remote, RuntimeType::client, {99.0f, 5.0f, 0.0f}, 0.0f},
                          Case{Who::Own, RuntimeType::server, {99.0f, 5.0f, 0.0f}, 0.0f}})
    {
        As(c.role);
        GearCharacter character = Walker("Character", c.who, c.at);
        // The callback is called directly, so no physics step passes and one bubble serves all the
        // cases.
        bubble->OnTriggerEnter(*character.collider);
        const Vector3 v = Queued(character, Engine::ForceMode::VelocityChange);
        EXPECT_NEAR(v.x, c.pushX, 1e-4f);
        EXPECT_EQ(v.y, 0.0f) << "horizontal only";
        Engine::Object::DestroyImmediate(character.object);
    }
    As(RuntimeType::server);
    Steps(3);
    EXPECT_EQ(ref.Get(), nullptr) << "two physics steps of blast";
    EXPECT_NE(Engine::SceneObject::Find("BubbleEffect"), nullptr) << "its effect outlives it";
}

TEST_F(BubblesTest, TheBombSpawnerSpawnsEveryTwoSecondsAndKeepsItsCap)
{
    LoadAs(RuntimeType::server);
    auto* bombs = Gear<BoomGenerator>("BoomGenerator");
    // 98 steps are 1.96 s, just short of the first spawn, and four more make 2.04 s. The 400 after
    // that are 8 s, time for four more bombs, so a count of 3 shows the cap at work.
    Steps(98);
    EXPECT_EQ(bombs->LiveCount(), 0u);
    Steps(4);
    EXPECT_EQ(bombs->LiveCount(), 1u) << "the first 2 s after start";
    Steps(400);
    EXPECT_EQ(bombs->LiveCount(), 3u) << "never more than its cap";
    EXPECT_TRUE(log.Contains("bombs live"));
}

TEST_F(BubblesTest, TheLauncherThrowsOwnerlessBoomerangsWhileGamingAndStartsAgainAtTheNextGameStart)
{
    LoadAs(RuntimeType::server);
    auto* launcher = Gear<BoomerangTransmitterGear>("Launcher");
    launcher->ResetGear();
    Steps(6);
    auto thrown = All<TestBoomerang>();
    ASSERT_EQ(thrown.size(), 1u);
    EXPECT_EQ(thrown[0]->OwnerId(), -1);
    EXPECT_TRUE(Near(thrown[0]->GetTransform()->Position(), Vector3(0, 0, 52)));
    Steps(25);
    EXPECT_EQ(All<TestBoomerang>().size(), 2u);
    level.state = GameState::Ending;
    Steps(50);
    EXPECT_EQ(All<TestBoomerang>().size(), 2u) << "stopped outside Gaming";
    // The return to Gaming alone must not restart the throws: the count stays at 2 for a whole
    // second and moves only after ResetGear.
    level.state = GameState::Gaming;
    Steps(50);
    EXPECT_EQ(All<TestBoomerang>().size(), 2u) << "until the next game start";
    launcher->ResetGear();
    Steps(6);
    EXPECT_EQ(All<TestBoomerang>().size(), 3u);
}

TEST_F(BubblesTest, AWarningDecalGrowsUntilItsScaleIsThreeTimesItsStart)
{
    LoadAs(RuntimeType::client);
    auto* decal = Gear<Point_warningQuad>("Warning");
    // A scale of (1, 1, 1) has the magnitude sqrt(3), about 1.732, so growth should end just past
    // 5.196. The 0.01 allows for the last step's overshoot; z stays 1, so x and y do the growing.
    EXPECT_NEAR(decal->size, std::sqrt(3.0f), 1e-5f);
    Steps(2000);
    const Vector3 scale = decal->GetTransform()->LocalScale();
    EXPECT_GT(scale.Magnitude(), 3.0f * std::sqrt(3.0f));
    EXPECT_LT(scale.Magnitude(), 3.0f * std::sqrt(3.0f) + 0.01f);
    EXPECT_EQ(scale.z, 1.0f);
}

} // namespace
} // namespace Wobbly::Testing
