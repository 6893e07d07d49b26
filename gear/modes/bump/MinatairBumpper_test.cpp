// The lane runs: the choice of lanes, the volley's rows and rhythm, and the baffle mark of a run.
#include "gear/modes/bump/BumpTestSupport.h"
#include "gear/modes/bump/MinatairBumpper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

// Builds lanes of real bulls and reads a volley's result from their positions, so the tests see
// which bulls left home and not which calls were made.
class MinatairTest : public BumpTest
{
protected:
    // n lanes of two bulls along x, running down z.
    MinatairBumpperGenerator* MakeLanes(int32_t n, float interval = 1.0f, float during = 0.5f)
    {
        // Laid out as the generator expects: entry = row x n + lane, with the first row in front.
        std::vector<MinatairBumpper*> rows(static_cast<size_t>(2 * n));
        // The second row's gate numbers start at 110, so they stay distinct for up to ten lanes.
        for (int32_t row = 0; row < 2; ++row)
            for (int32_t lane = 0; lane < n; ++lane)
                rows[static_cast<size_t>(row * n + lane)] = static_cast<MinatairBumpper*>(
                    MakeGate<MinatairBumpper>(100 + row * 10 + lane, {lane * 4.0f, 0, row * 3.0f}, {0, 0, 30})
                        .bull);
        Engine::SceneObject* object = Engine::SceneObject::Create("Lanes");
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(1950);
        MinatairBumpperGenerator* generator = object->AddComponent<MinatairBumpperGenerator>();
        for (MinatairBumpper* bull : rows)
            generator->MinatairBumpperGroup.emplace_back(bull);
        generator->Interval = interval;
        generator->DuringTime = during;
        // Kept in the group's order, so the indices given by Running are the generator's entries.
        bulls = rows;
        Steps(1);
        return generator;
    }
    // Entries whose bull is away from home.
    std::set<size_t> Running() const
    {
        // A bull counts as running once it is more than 0.001 from home, so the tests let a little
        // time pass after a start before they ask.
        std::set<size_t> out;
        for (size_t i = 0; i < bulls.size(); ++i)
            if (Vector3::Distance(RootOf(bulls[i]), bulls[i]->originPos) > 1e-3f)
                out.insert(i);
        return out;
    }
    static std::function<int32_t(int32_t)> Script(std::deque<int32_t> lanes)
    {
        // The lambda owns its copy of the draws and uses them up from the front. A script must
        // hold at least as many draws as ChooseLanes asks for, since front() on an empty deque is
        // undefined.
        return [lanes](int32_t) mutable
        {
            const int32_t lane = lanes.front();
            lanes.pop_front();
            return lane;
        };
    }

    std::vector<MinatairBumpper*> bulls;
};

TEST_F(MinatairTest, NeighbouringChosenLanesMoveApart)
{
    struct Row
    {
        int32_t n, k;
        std::deque<int32_t> draws;
        std::vector<int32_t> chosen;
    };
    // Replacement goes in draw order and sees earlier moves. For the draws 3, 2 the 3 wraps to 0
    // first; lane 2 then finds 3 vacated and moves there, giving 0, 3. For 0, 1, 2 the first two
    // still have their next lane chosen, so only 2 moves.
    const Row rows[] = {
        {4, 2, {1, 2}, {1, 3}},             // the lanes of one pair: the second moves on
        {4, 2, {0, 2}, {0, 2}},             // apart already
        {4, 2, {2, 2, 0}, {2, 0}},          // a repeated draw is skipped
        {4, 3, {0, 1, 2}, {0, 1, 3}},       // 2 moves to 3
        {4, 2, {3, 2}, {0, 3}},             // 3 wraps to 0, and then 2 has no chosen neighbour
        {4, 4, {0, 1, 2, 3}, {0, 1, 2, 3}}, // every lane: no replacement may repeat one
        {3, 9, {0, 1, 2}, {0, 1, 2}},       // k clamped to the lanes
        {4, 0, {}, {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(MinatairBumpperGenerator::ChooseLanes(row.n, row.k, Script(row.draws)), row.chosen)
            << row.n << " lanes, k " << row.k;
}

TEST_F(MinatairTest, AVolleyRunsTheChosenSecondRowAtOnceAndTheOtherFirstRowAfterTheInterval)
{
    MinatairBumpperGenerator* generator = MakeLanes(4, 1.0f, 0.5f);
    // Lanes 1 and 2 drawn: lanes 1 and 3 run their second row (entries 5 and 7), lanes 0 and 2 their
    // first row (entries 0 and 2) a second later.
    Engine::Random::SetSeed(1);
    // Equal limits fix k at 2, but the volley still makes a draw for it.
    generator->minCount = generator->maxCount = 2;
    // Looks for a seed whose lane draws are 1 and then 2, so the test doesn't depend on knowing
    // the generator's sequence.
    for (uint32_t seed = 1; seed < 2000; ++seed)
    {
        Engine::Random::SetSeed(seed);
        // Stands in for the volley's own draw of k, which comes before the lanes; without it a and
        // b would be read one draw too early.
        Engine::Random::Range(2, 3);
        const int32_t a = Engine::Random::Range(0, 4);
        const int32_t b = Engine::Random::Range(0, 4);
        if (a == 1 && b == 2)
        {
            // The trial used up three draws, so the seed is set again for the volley to see the
            // same ones.
            Engine::Random::SetSeed(seed);
            break;
        }
    }
    generator->MoveMinatairBumpper();
    Seconds(0.1f);
    EXPECT_EQ(Running(), (std::set<size_t>{5, 7}));
    // Now 1.1 s after the volley: the second-row runs ended at 0.5 s and the first-row ones began
    // at 1 s.
    Seconds(1.0f);
    EXPECT_EQ(Running(), (std::set<size_t>{0, 2}));
}

TEST_F(MinatairTest, VolleysStartAfterTheDelayAndRepeatEveryTwoIntervals)
{
    MinatairBumpperGenerator* generator = MakeLanes(2, 1.0f, 0.3f);
    generator->StartDelay = 2.0f;
    // Goes through the event, which also checks that the generator subscribed when it was created.
    GameEventAdapter::OnServerGameStart.Invoke();
    // The volley comes at 2 s and its first-row bulls start at 3 s, so at 2.9 s nothing has moved.
    // minCount and maxCount are left at 0, so no lane is chosen.
    Seconds(2.9f);
    EXPECT_TRUE(Running().empty()) << "k = 0: no second-row run";
    Seconds(0.2f);
    EXPECT_EQ(Running(), (std::set<size_t>{0, 1})) << "every first-row bull, 1 s into the first volley";
    // 3.6 s: the runs of 0.3 s that began at 3 s are over.
    Seconds(0.5f);
    EXPECT_TRUE(Running().empty());
    // 5.1 s: the second volley came at 4 s and its first row started at 5 s.
    Seconds(1.5f);
    EXPECT_EQ(Running(), (std::set<size_t>{0, 1})) << "the next volley, 2 s later";
}

TEST_F(MinatairTest, MoreLanesAskedForThanThereAreStillFinishAVolley)
{
    MinatairBumpperGenerator* generator = MakeLanes(4);
    generator->minCount = 9;
    generator->maxCount = 9;
    generator->MoveMinatairBumpper();
    Seconds(0.1f);
    // A k of 9 is clamped to the four lanes, so the whole second row runs and no first-row bull is
    // due.
    EXPECT_EQ(Running(), (std::set<size_t>{4, 5, 6, 7}));
}

TEST_F(MinatairTest, ABaffleTouchedInARunIsMarkedUntilTheRunEnds)
{
    MakeLanes(1, 1.0f, 0.4f);
    MinatairBumpper* bull = bulls[0];
    Engine::SceneObject* baffles = Engine::SceneObject::Create("Baffle_Row");
    Engine::SceneObject* plank = Engine::SceneObject::Create("Plank");
    // The plank's own name says nothing about baffles; only its parent's does.
    plank->GetTransform()->SetParent(baffles->GetTransform());
    Engine::SceneObject* loose = Engine::SceneObject::Create("Baffle");
    bull->StartMove(0.4f);
    bull->OtherStay(*loose);
    EXPECT_FALSE(bull->isCollideBaffle) << "a baffle's parent names it";
    bull->OtherStay(*plank);
    EXPECT_TRUE(bull->isCollideBaffle);
    // Past the end of the 0.4 s run, when the dash's completion clears the mark.
    Seconds(0.5f);
    EXPECT_FALSE(bull->isCollideBaffle);
    EXPECT_EQ(RootOf(bull), bull->originPos);
}

} // namespace
} // namespace Wobbly::Testing
