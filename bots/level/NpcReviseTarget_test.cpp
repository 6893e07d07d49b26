/*
 * Checks the director's choices on a small scene built by the fixture's helpers. Some tests call
 * GestCloserBall with their own counters, which shows the cost table directly; others put bots on
 * the roster, run the game start and read the targets left in their inputs. The order matters in
 * those: bots need their state before the game start, since that is when they are sorted into
 * lists. Calling ReviseTargets directly gets past the check for a playing level that OnPhysicsStep
 * makes.
 */
#include "bots/level/NpcReviseTarget.h"

#include "bots/BotTestSupport.h"
#include "bots/navigation/DefendArea.h"
#include "engine/physics/Rigidbody.h"
#include "match/common/GameEventAdapter.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

// Holds one director per test and builds the balls, bots and defend volumes it works on. Balls and
// volumes are handed to the director as they are made, so the order of the helper calls is the
// order of its lists.
class NpcReviseTargetTest : public BotTest
{
protected:
    void SetUp() override
    {
        BotTest::SetUp();
        director = Engine::SceneObject::Create("NpcReviseTarget")->AddComponent<NpcReviseTarget>();
    }
    Engine::SceneObject* BallAt(Vector3 position, Vector3 velocity = Vector3::Zero())
    {
        Engine::SceneObject* ball = Engine::SceneObject::Create("SpeedBall");
        ball->GetTransform()->SetPosition(position);
        auto* body = ball->AddComponent<Engine::Rigidbody>();
        // Without gravity the velocity given here stays the one the prediction reads.
        body->SetUseGravity(false);
        body->SetVelocity(velocity);
        director->AddBall(*ball);
        return ball;
    }
    // A bot of the roster in a state and side.
    Bot Playing(Vector3 at, NpcState state, const char* tag, uint64_t uid)
    {
        Bot b = MakeBot(at);
        auto profile = std::make_shared<PlayerBasicInfo>();
        // The same number serves as the profile's UID and the character's AINr, so bots in one
        // test are given different ones.
        profile->UID = uid;
        profile->IsAI = true;
        profile->State = PlayerState::Playing;
        b.character->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
        b.character->AINr = static_cast<int32_t>(uid);
        roster->OnScenePlayerStart(*b.character);
        // The state decides which list the bot joins; the tag is what later picks a goalkeeper's
        // side.
        b.input->SetNpcState(state);
        b.input->tag = tag;
        return b;
    }
    DefendArea* Volume(std::vector<Engine::Ref<DefendArea>>& side, Vector3 at)
    {
        Engine::SceneObject* object = Box(at, {4.0f, 4.0f, 4.0f}, "Defend");
        // As a trigger the box marks out a space without blocking the bots.
        object->GetComponent<Engine::BoxCollider>()->SetIsTrigger(true);
        auto* area = object->AddComponent<DefendArea>();
        side.emplace_back(area);
        return area;
    }

    NpcReviseTarget* director = nullptr;
};

// Both balls are 10 away from the origin, so the counters alone decide who goes where.
TEST_F(NpcReviseTargetTest, AttackersSpreadOverTheBallsEachTakenOneCostingTwentyMore)
{
    BallAt({10.0f, 0.0f, 0.0f});
    BallAt({-10.0f, 0.0f, 0.0f});
    std::vector<float> counters(2, 0.0f);
    // Braced initialisers run from left to right, so these calls see each other's counters in
    // order: 10 against 10, then 30 against 10, then 30 against 30.
    const Vector3 chosen[] = {director->GestCloserBall(counters, Vector3::Zero()),
                              director->GestCloserBall(counters, Vector3::Zero()),
                              director->GestCloserBall(counters, Vector3::Zero())};
    EXPECT_EQ(chosen[0], Vector3(10.0f, 0.0f, 0.0f)) << "equal cost: the earlier ball";
    EXPECT_EQ(chosen[1], Vector3(-10.0f, 0.0f, 0.0f)) << "the first now costs 20 more";
    EXPECT_EQ(chosen[2], Vector3(10.0f, 0.0f, 0.0f)) << "both taken once: the earlier again";
    EXPECT_EQ(counters, (std::vector<float>{40.0f, 20.0f}));
}

// Covers both sizes of counter table when there is nothing to choose.
TEST_F(NpcReviseTargetTest, WithoutBallsTheAnswerIsTheOriginAndTheFirstCounterGrows)
{
    std::vector<float> counters(1, 0.0f);
    EXPECT_EQ(director->GestCloserBall(counters, {3.0f, 0.0f, 3.0f}), Vector3::Zero());
    EXPECT_EQ(counters[0], 20.0f);
    // An empty table has no first entry to raise, so this call must leave it alone.
    std::vector<float> none;
    EXPECT_EQ(director->GestCloserBall(none, Vector3::Zero()), Vector3::Zero());
    EXPECT_FALSE(director->HasBall());
}

// One ball's position and velocity, with the target an attacker should be given for it.
struct PredictionCase
{
    // Becomes part of the test's name, so it must be unique and hold just letters, digits and
    // underscores.
    const char* name;
    Vector3 ball;
    Vector3 velocity;
    Vector3 target;
};

// Adds the case parameter to the fixture, so the same helpers serve the table of cases below.
class NpcReviseTargetPredictionTest : public NpcReviseTargetTest,
                                      public ::testing::WithParamInterface<PredictionCase>
{
};

TEST_P(NpcReviseTargetPredictionTest, AttackersRunToTheBallOneSecondAheadWithXWrappedBySeventy)
{
    const PredictionCase& c = GetParam();
    Bot attacker = Playing({0.0f, kStandHeight, 0.0f}, NpcState::Chase, "0", 11);
    BallAt(c.ball, c.velocity);
    // Must follow Playing, as bots added to the roster afterwards would not be collected.
    director->OnServerGameStart();
    ASSERT_EQ(director->npcAttacks.size(), 1u);
    director->ReviseTargets();
    // The target has been through a float sum and a remainder, so it is compared with a small
    // tolerance.
    EXPECT_NEAR(attacker.input->target.x, c.target.x, 1e-4f);
    EXPECT_NEAR(attacker.input->target.y, c.target.y, 1e-4f);
    EXPECT_NEAR(attacker.input->target.z, c.target.z, 1e-4f);
}

// Traced: 10 + 5 * 1 gives 15; 75 leaves 5 after 70 is taken off, and -75 leaves -5 because the
// sign is kept. In the last case x stays at 66, under the limit, and z goes from 0 to -5, as z is
// not wrapped.
INSTANTIATE_TEST_SUITE_P(
    Cases, NpcReviseTargetPredictionTest,
    ::testing::Values(
        PredictionCase{"moving_ball", {10.0f, 0.0f, 2.0f}, {5.0f, 0.0f, 0.0f}, {15.0f, 0.0f, 2.0f}},
        PredictionCase{"past_the_limit", {75.0f, 0.0f, 1.0f}, {}, {5.0f, 0.0f, 1.0f}},
        PredictionCase{"past_the_negative_limit", {-75.0f, 0.0f, 1.0f}, {}, {-5.0f, 0.0f, 1.0f}},
        PredictionCase{
            "moving_past_the_limit", {66.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -5.0f}, {66.0f, 0.0f, -5.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

// One keeper with tuning, one without and one with a tag of neither side cover the branches of the
// pairing.
TEST_F(NpcReviseTargetTest, GoalkeepersTakeTheirSidesVolumesScaledByTheirTuning)
{
    Bot attacker = Playing({0.0f, kStandHeight, 0.0f}, NpcState::Chase, "0", 11);
    Bot tuned = Playing({-20.0f, kStandHeight, 0.0f}, NpcState::Goaltender, "0", 12);
    Bot untuned = Playing({20.0f, kStandHeight, 0.0f}, NpcState::Goaltender, "1", 13);
    Bot stray = Playing({0.0f, kStandHeight, 10.0f}, NpcState::Goaltender, "2", 14);
    auto tuning = std::make_shared<AIConfigData>();
    tuning->defendAreaScale = 1.5f;
    level.configs[static_cast<size_t>(AILevel::Medium)] = tuning;
    tuned.input->SetAILevel(AILevel::Medium);
    level.configs[static_cast<size_t>(AILevel::Weak)] = nullptr;
    untuned.input->SetAILevel(AILevel::Weak);
    // Makes sure there really is no tuning, or the scale of 1 below could come from a config
    // instead of the fallback.
    ASSERT_EQ(untuned.input->AIConfig(), nullptr);
    DefendArea* red = Volume(director->defendAreasRed, {-30.0f, 2.0f, 0.0f});
    DefendArea* blue = Volume(director->defendAreasBlue, {30.0f, 2.0f, 0.0f});
    // A recognisable value, so that any write to this keeper's target would show.
    stray.input->target = {1.0f, 2.0f, 3.0f};
    // Goes through the event rather than the method, so the subscription made in OnCreated is
    // tested too.
    GameEventAdapter::OnServerGameStart.Invoke();
    EXPECT_EQ(director->npcAttacks.size(), 1u);
    EXPECT_EQ(director->npcGoaltenders.size(), 3u);
    EXPECT_EQ(red->GetTransform()->LocalScale(), Vector3(1.5f, 1.5f, 1.5f));
    EXPECT_EQ(blue->GetTransform()->LocalScale(), Vector3(1.0f, 1.0f, 1.0f)) << "no tuning: 1";
    Steps(2);
    director->ReviseTargets();
    EXPECT_EQ(tuned.input->target, red->DefendTarget(tuned.input->Position()));
    EXPECT_EQ(untuned.input->target, blue->DefendTarget(untuned.input->Position()));
    EXPECT_EQ(stray.input->target, Vector3(1.0f, 2.0f, 3.0f)) << "no side: unchanged";
    (void)attacker;
}

TEST_F(NpcReviseTargetTest, BallsThatAreGoneLeaveTheListAndOnlyAPlayingLevelMovesTargets)
{
    Bot attacker = Playing({0.0f, kStandHeight, 0.0f}, NpcState::Chase, "1", 11);
    Engine::SceneObject* gone = BallAt({5.0f, 0.0f, 0.0f});
    BallAt({-8.0f, 0.0f, 0.0f});
    director->OnServerGameStart();
    // Destroyed at once, so the director's reference is already empty when the next step prunes.
    Engine::Object::DestroyImmediate(gone);
    attacker.input->target = {9.0f, 9.0f, 9.0f};
    // One step drops the lost ball but stops at the play check, before any target is written.
    Steps(1);
    EXPECT_EQ(director->balls.size(), 1u);
    EXPECT_TRUE(director->HasBall());
    EXPECT_EQ(attacker.input->target, Vector3(9.0f, 9.0f, 9.0f)) << "no level playing";
    // Skips that check; the remaining ball stands still at x = -8, within the limit, so its
    // position comes through unchanged.
    director->ReviseTargets();
    EXPECT_EQ(attacker.input->target, Vector3(-8.0f, 0.0f, 0.0f));
}

} // namespace
} // namespace Wobbly::Testing
