// The boomerang's sideways strike on either side of its path, one strike per character, no strike
// after level geometry dropped it, and the owner-less boomerang of the launchers.
#include "engine/physics/Rigidbody.h"
#include "items/Boomerang.h"
#include "items/ThrownItemTestSupport.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

class BoomerangTest : public ThrownItemsTest
{
};

TEST_F(BoomerangTest, TheStrikeGoesSidewaysAwayFromThePath)
{
    Holder owner = Character("Owner", Who::Bot, {0.0f, 0.0f, -20.0f});
    Boomerang* boomerang = Spawn<Boomerang>("Boomerang", {0.0f, 1.0f, 0.0f}, owner.c.view->ViewID());
    ASSERT_NE(boomerang, nullptr);
    // The latest flight step went along +z; its sideways is +x.
    boomerang->PY_root->GetTransform()->SetPosition({0.0f, 1.0f, 0.0f});
    // No physics step runs in this test: the flight direction comes only from the root's position
    // and lastPos, so both are set by hand before StrikeOf and FarSide are asked.
    boomerang->lastPos = {0.0f, 1.0f, -1.0f};
    struct Case
    {
        const char* where;
        int32_t angel;
        Vector3 character;
        bool far;
        Vector3 strike;
    };
    // At angel 60 the strike of power 5 turns 60 degrees from the path: 5 * sin 60 = 4.33 sideways
    // and 5 * cos 60 = 2.5 forward. On the far side only x changes sign, so the character is still
    // pushed along the flight.
    const float c30 = 5.0f * 0.8660254f, s30 = 5.0f * 0.5f;
    for (const Case& c : {
             Case{"on the sideways' side (a < 90)", 90, {3.0f, 1.0f, 0.5f}, false, {5.0f, 0.0f, 0.0f}},
             Case{"on the path line (a = 90)", 90, {0.0f, 1.0f, 2.0f}, false, {5.0f, 0.0f, 0.0f}},
             Case{"on the other side (a > 90)", 90, {-3.0f, 1.0f, 0.0f}, true, {-5.0f, 0.0f, 0.0f}},
             Case{"a narrower angel, near side", 60, {3.0f, 1.0f, 0.0f}, false, {c30, 0.0f, s30}},
             Case{"a narrower angel, far side", 60, {-3.0f, 1.0f, 0.0f}, true, {-c30, 0.0f, s30}},
         })
    {
        SCOPED_TRACE(c.where);
        boomerang->angel = c.angel;
        EXPECT_EQ(boomerang->FarSide(c.character), c.far);
        const Vector3 strike = boomerang->StrikeOf(c.character, c.far);
        EXPECT_NEAR(strike.x, c.strike.x, 0.01f);
        EXPECT_NEAR(strike.y, c.strike.y, 0.01f);
        EXPECT_NEAR(strike.z, c.strike.z, 0.01f);
    }
}

TEST_F(BoomerangTest, EachCharacterIsStruckOnceTheOwnerNeverAndADroppedOneStrikesNobody)
{
    Holder owner = Character("Owner", Who::Bot, {0.0f, 0.0f, 0.0f});
    Holder near = Character("Near", Who::Bot, {1.5f, 0.0f, 3.0f});
    Holder immune = Character("Immune", Who::Bot, {2.5f, 0.0f, 6.0f});
    immune.c.walker->isInvincible = true;
    Boomerang* boomerang = Spawn<Boomerang>("Boomerang", Vector3::Zero(), owner.c.view->ViewID());
    const Engine::Ref<Boomerang> alive(boomerang);
    Queued strikes;
    // The boomerang must outlive these 95 steps and be gone after 10 more, which pins the end of
    // its life between steps 95 and 105.
    StepsRecording(95, {&owner, &near, &immune}, strikes, Engine::ForceMode::Impulse);
    ASSERT_TRUE(alive && !alive->IsDestroyed());
    // Neither the owner nor the invincible character may enter the list of struck players, so the
    // near one's view id stands there alone.
    EXPECT_EQ(boomerang->HitPlayers(), std::vector<int32_t>{near.c.view->ViewID()});
    StepsRecording(10, {&owner, &near, &immune}, strikes, Engine::ForceMode::Impulse);
    EXPECT_FALSE(alive && !alive->IsDestroyed()) << "ends at the end of its curve";
    ASSERT_EQ(strikes.Of(near).size(), 1u) << "out and back past the character: one strike";
    EXPECT_NEAR(strikes.Of(near)[0].Magnitude(), 5.0f, 0.01f);
    EXPECT_TRUE(strikes.Of(owner).empty()) << "it starts and ends at its owner";
    EXPECT_TRUE(strikes.Of(immune).empty());

    // A second one meets a wall on its way out: it drops and the character behind is spared.
    Engine::SceneObject* wall = Engine::SceneObject::Create("Wall");
    // The wall spans x from -10 to 10 and is 0.2 thick around z = 2, so the flight cannot curve
    // round it before it reaches the character at z = 4.5.
    wall->GetTransform()->SetPosition({0.0f, 0.0f, 2.0f});
    wall->AddComponent<Engine::BoxCollider>()->SetSize({20.0f, 4.0f, 0.2f});
    Holder behind = Character("Behind", Who::Bot, {2.0f, 0.0f, 4.5f});
    Boomerang* second = Spawn<Boomerang>("Boomerang", Vector3::Zero(), owner.c.view->ViewID());
    StepsRecording(30, {&behind}, strikes, Engine::ForceMode::Impulse);
    EXPECT_FALSE(second->Flying());
    EXPECT_TRUE(second->rigid->UseGravity());
    EXPECT_FALSE(second->IsReadyToTrigger(0.0f));
    // The character is put right onto the dropped boomerang, so distance cannot be the reason it
    // gets no strike.
    Move(behind, second->PY_root->GetTransform()->Position());
    StepsRecording(10, {&behind}, strikes, Engine::ForceMode::Impulse);
    EXPECT_TRUE(strikes.Of(behind).empty()) << "a dropped boomerang strikes nobody";
    // With 30 and 10 steps before, this makes 120 for the second boomerang, well past the 105
    // within which the first one ended.
    StepsRecording(80, {&behind}, strikes, Engine::ForceMode::Impulse);
    EXPECT_EQ(Find<Boomerang>(), nullptr) << "both end with their liveTime";
}

TEST_F(BoomerangTest, ALaunchersBoomerangOfNoOwnerStrikesEverybody)
{
    Holder first = Character("First", Who::Bot, {0.0f, 0.0f, 0.0f});
    Holder second = Character("Second", Who::Bot, {1.5f, 0.0f, 3.0f});
    Boomerang* boomerang = Spawn<Boomerang>("Boomerang", Vector3::Zero(), -1);
    // The conversion compiles only while Boomerang derives publicly from IBoomerang.
    IBoomerang* launched = boomerang;
    ASSERT_NE(launched, nullptr);
    Queued strikes;
    // The first character stands on the starting point, the place where the owner was spared in
    // the test before; with owner -1 it must be struck too.
    StepsRecording(60, {&first, &second}, strikes, Engine::ForceMode::Impulse);
    EXPECT_EQ(strikes.Of(first).size(), 1u);
    EXPECT_EQ(strikes.Of(second).size(), 1u);
}

} // namespace
} // namespace Wobbly::Testing
