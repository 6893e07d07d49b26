// The wave generator on the server's scripted clock: recently used gates, the announcements and dashes
// of each step, wave ends and the level's end, the check of the level data, and the phones' warning.
#include "gear/modes/bump/BumpTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

// Every test starts with the full arena of gates and bulls. The tests read the generator's work
// from the recorded RPC calls and from the positions of the bulls.
class BumpperGeneratorTest : public BumpTest
{
protected:
    void SetUp() override
    {
        BumpTest::SetUp();
        MakeArena();
    }
    // The announcements so far: (gate, delay).
    std::vector<std::pair<int32_t, float>> Announced() const
    {
        // Rebuilt from the whole call log each time, so sizes are running totals over a test.
        // Arguments 0 and 1 follow the order in which Launch packs them.
        std::vector<std::pair<int32_t, float>> out;
        for (const CallLog::Call& call : calls.calls)
            if (call.method == "RpcGenerateEffect")
                out.emplace_back(IntArgument(call.arguments, 0), FloatArgument(call.arguments, 1));
        return out;
    }
    bool Dashing(int32_t gate) const
    {
        const Bumpper* bull = gates[static_cast<size_t>(gate)].bull;
        // A bull counts as dashing once its root has left its original position; the small
        // tolerance absorbs rounding.
        return Vector3::Distance(RootOf(bull), bull->originPos) > 1e-3f;
    }
    // Works on a copy, so lastBump keeps its own order.
    static std::vector<int32_t> Sorted(std::vector<int32_t> v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }

    CallLog calls;
};

TEST_F(BumpperGeneratorTest, LastBumpGrowsByEachGateAndItsOppositeAndClearsAfterTenFailedDraws)
{
    BumpperGenerator* generator = MakeGenerator({Plot({Case(BumpperCaseType::normal)})});
    // Launch is called directly, so the plot handed to MakeGenerator plays no part here.
    generator->Launch(0, 1, 0.0f);
    ASSERT_EQ(Announced().size(), 1u);
    const int32_t first = Announced()[0].first;
    EXPECT_EQ(Sorted(generator->lastBump), Sorted({first, BumpGates::OppositeGate(first)}));

    // Code 2 with six bulls takes all of gates 12 to 17. None is barred yet, since the first
    // launch touched only gates 0 to 11. Their opposites 18 to 23 follow, which leaves 14 gates in
    // the memory.
    generator->Launch(2, 6, 0.0f);
    EXPECT_EQ(Announced().size(), 7u);
    std::vector<int32_t> expected{first, BumpGates::OppositeGate(first)};
    for (int32_t gate = 12; gate < 24; ++gate)
        expected.push_back(gate);
    EXPECT_EQ(Sorted(generator->lastBump), Sorted(expected));

    // Edge 3 is fully barred: ten draws fail, the memory clears and the step launches nothing.
    generator->Launch(2, 3, 0.0f);
    EXPECT_EQ(Announced().size(), 7u);
    EXPECT_TRUE(generator->lastBump.empty());
    // The same call now succeeds because the failed step emptied the memory; the total goes from 7
    // to 10.
    generator->Launch(2, 3, 0.0f);
    EXPECT_EQ(Announced().size(), 10u) << "the next step draws afresh";
}

TEST_F(BumpperGeneratorTest, BullsAreAnnouncedOneSecondAheadAndDashAtTheirTurn)
{
    Engine::Random::SetSeed(21);
    BumpperGenerator* generator =
        MakeGenerator({Plot({Case(BumpperCaseType::triDirInterval)})}, /*interval*/ 4.0f, /*duration*/ 2.0f);
    MakeFlow();
    ASSERT_TRUE(generator->IniBumpperGenerator());
    // Read before any time has passed: the first step launches inside IniBumpperGenerator itself.
    const auto announced = Announced();
    ASSERT_EQ(announced.size(), 3u);
    // Each value is the interval of 4 s plus 0.5 s per earlier bull, less the one-second lead.
    const float expectedDelays[] = {3.0f, 3.5f, 4.0f};
    std::vector<int32_t> launched;
    for (size_t j = 0; j < 3; ++j)
    {
        EXPECT_NEAR(announced[j].second, expectedDelays[j], 1e-5f);
        // Six gates lie on each edge, so dividing by 6 gives the edge. The table rows name their
        // gates in edge order, which is why bull j stands on edge j.
        EXPECT_EQ(announced[j].first / 6, static_cast<int32_t>(j)) << "one gate on each of edges 0, 1, 2";
        launched.push_back(announced[j].first);
    }
    // The dashes start at I, I + 0.5 and I + 1 (frames of 0.02 s).
    Seconds(3.96f);
    for (int32_t gate : launched)
        EXPECT_FALSE(Dashing(gate)) << gate;
    // The clock now reads 4.06 s, then 4.56 and 5.06 s below. Each check falls just after one
    // start and well before the next.
    Seconds(0.1f);
    EXPECT_TRUE(Dashing(launched[0]));
    EXPECT_FALSE(Dashing(launched[1]));
    Seconds(0.5f);
    EXPECT_TRUE(Dashing(launched[1]));
    EXPECT_FALSE(Dashing(launched[2]));
    Seconds(0.5f);
    EXPECT_TRUE(Dashing(launched[2]));
}

TEST_F(BumpperGeneratorTest, TheBullsOfANormalStepAreAnnouncedTogetherAndThoseOfAnIntervalStepASecondApart)
{
    BumpperGenerator* generator = MakeGenerator({Plot({Case(BumpperCaseType::normal)})}, 4.0f, 2.0f);
    // SelectWave has not run, because the waves were never started, so the interval is set by
    // hand.
    generator->curInterval = 4.0f;
    generator->Launch(1, 3, BumpGates::BullDelay(1, generator->normalInterval, generator->triInterval));
    // The first launch barred gates on edges 0 and 1 only, so this draw on edge 2 cannot be
    // refused.
    generator->Launch(5, 2, BumpGates::BullDelay(5, generator->normalInterval, generator->triInterval));
    const auto announced = Announced();
    ASSERT_EQ(announced.size(), 5u);
    // Code 1 has no spacing, so its three bulls share 4 - 1 = 3 s. Code 5 spaces its two bulls by
    // normalInterval, giving 3 and 4 s.
    const float delays[] = {3.0f, 3.0f, 3.0f, 3.0f, 4.0f};
    for (size_t i = 0; i < announced.size(); ++i)
    {
        EXPECT_FLOAT_EQ(announced[i].second, delays[i]) << i;
        EXPECT_EQ(announced[i].first / 6, i < 3 ? 1 : 2) << "codes 1 and 5 name edges 1 and 2";
    }
}

TEST_F(BumpperGeneratorTest, EachWaveButTheLastReportsItsEndAndTheLastEndsTheLevel)
{
    // The second step avoids the opposites of the first, so draws may be repeated; the seed makes
    // every run draw alike.
    Engine::Random::SetSeed(4);
    BumpperGenerator* generator = MakeGenerator(
        {Plot({Case(BumpperCaseType::normal, 1, 2)}), Plot({Case(BumpperCaseType::normalInterval, 2, 3)})},
        /*interval*/ 3.0f, /*duration*/ 1.0f);
    generator->intervalBetweenWave = 5.0f;
    BumpFlowDouble* flow = MakeFlow();
    const float start = Engine::Time::TimeSinceStart();
    ASSERT_TRUE(generator->IniBumpperGenerator());
    EXPECT_EQ(generator->WaveCount(), 2);
    // Timeline: steps at 0 and 3 s, wave end at 6, second wave from 11, its three steps done at
    // 20. The checks below fall at 5.9, 6.1, 11.0, 11.2 and 20.2 s.
    Seconds(5.9f);
    EXPECT_TRUE(flow->waves.empty());
    Seconds(0.2f);
    ASSERT_EQ(flow->waves, std::vector<int32_t>{0});
    EXPECT_NEAR(flow->waveTimes[0] - start, 6.0f, 0.05f) << "two steps of 3 s";
    // Already 1 during the pause, since the index moves on as soon as the wave end is reported.
    EXPECT_EQ(generator->GetWaveCount(), 1);
    const size_t firstWave = Announced().size();
    EXPECT_EQ(firstWave, 2u);
    Seconds(4.9f);
    EXPECT_EQ(Announced().size(), firstWave) << "the pause between waves";
    Seconds(0.2f);
    EXPECT_EQ(Announced().size(), firstWave + 2u) << "two bulls a step, 1 s apart";
    EXPECT_NE(flow->State(), GameState::Ending);
    Seconds(9.0f);
    EXPECT_EQ(flow->State(), GameState::Ending);
    EXPECT_EQ(flow->waves, std::vector<int32_t>{0}) << "the last wave reports no end";
    EXPECT_FALSE(generator->Running());
}

TEST_F(BumpperGeneratorTest, AOnePlotLevelEndsWhenItsStepsAreDoneWithoutAWaveEnd)
{
    // One triDir case makes a single step, so the level lasts exactly one interval of 2 s; the
    // checks fall at 1.9 and 2.1 s.
    BumpperGenerator* generator = MakeGenerator({Plot({Case(BumpperCaseType::triDir)})}, 2.0f, 1.0f);
    BumpFlowDouble* flow = MakeFlow();
    ASSERT_TRUE(generator->IniBumpperGenerator());
    Seconds(1.9f);
    EXPECT_NE(flow->State(), GameState::Ending);
    Seconds(0.2f);
    EXPECT_EQ(flow->State(), GameState::Ending);
    EXPECT_TRUE(flow->waves.empty());
}

TEST_F(BumpperGeneratorTest, UnusableLevelDataIsLoggedByFieldAndNoWaveStarts)
{
    struct Fault
    {
        // Part of the message the error log must contain, including the index or count where that
        // tells faults apart.
        const char* field;
        // Spoils one field of a generator that would otherwise start.
        std::function<void(BumpperGenerator&)> breakIt;
    };
    const Fault faults[] = {
        {"bumppersInScene holds 23", [](BumpperGenerator& g) { g.bumppersInScene.pop_back(); }},
        {"bumppersInScene[5] is missing",
         [](BumpperGenerator& g) { g.bumppersInScene[5] = Engine::Ref<Bumpper>(); }},
        {"bumppersInScene[7] repeats gate 6",
         [](BumpperGenerator& g) { g.bumppersInScene[7] = g.bumppersInScene[6]; }},
        {"bumpperWaveList is empty", [](BumpperGenerator& g) { g.bumpperWaveList.clear(); }},
        {"bumpperWaveList[1].list is empty", [](BumpperGenerator& g) { g.bumpperWaveList[1].list.clear(); }},
        {"bumpperWaveList[0].list[0] yields no step",
         [](BumpperGenerator& g) { g.bumpperWaveList[0].list[0].bumpperCases[0].bumppingTime = 0; }},
        {"waveInterval has 1 entries for 2 waves", [](BumpperGenerator& g) { g.waveInterval.pop_back(); }},
        {"waveDuration has 0 entries", [](BumpperGenerator& g) { g.waveDuration.clear(); }},
    };
    MakeFlow();
    for (const Fault& fault : faults)
    {
        // A fresh generator for each fault keeps the faults from adding up; CheckLevelData reports
        // only the first it meets.
        BumpperGenerator* generator =
            MakeGenerator({Plot({Case(BumpperCaseType::normal)}), Plot({Case(BumpperCaseType::triDir)})});
        fault.breakIt(*generator);
        // Clearing the log ties the message found below to this fault alone.
        log.Clear();
        EXPECT_FALSE(generator->IniBumpperGenerator()) << fault.field;
        EXPECT_FALSE(generator->Running());
        EXPECT_TRUE(log.Contains(Engine::LogKind::Error, fault.field)) << fault.field;
        Engine::Object::DestroyImmediate(generator->GetSceneObject());
    }
    // Long enough for a wrongly started wave to show itself, although a first step would announce
    // its bulls at once.
    Seconds(6.0f);
    EXPECT_TRUE(Announced().empty());
}

TEST_F(BumpperGeneratorTest, APhoneWarnsTheAnnouncedBullAndHidesTheOneAtItsTargetGate)
{
    BumpperGenerator* generator = MakeGenerator({Plot({Case(BumpperCaseType::normal)})});
    As(RuntimeType::client);
    // The pairs cover both directions of OppositeGate: 12 lies on edge 2 and goes up to 18, while
    // 6 and 21 lie on edges 1 and 3 and go down to 0 and 15.
    for (const auto& [announced, hidden] : {std::pair{6, 0}, std::pair{12, 18}, std::pair{21, 15}})
    {
        Bumpper* target = gates[static_cast<size_t>(hidden)].bull;
        Bumpper* warned = gates[static_cast<size_t>(announced)].bull;
        // Hidden beforehand, so that seeing it again proves the warning showed it.
        warned->SetBullVisible(false);
        generator->RpcGenerateEffect(announced, 0.5f);
        EXPECT_FALSE(target->bullModel->ActiveSelf()) << hidden;
        EXPECT_FALSE(target->collider->Enabled()) << hidden;
        EXPECT_FALSE(warned->bullModel->ActiveSelf());
        // Counted from the call, the checks fall at 0.56, 0.88, 1.20 and 3.92 s: bull ready, door
        // open, bull leaping, door closed.
        Seconds(0.56f);
        EXPECT_TRUE(warned->bullModel->ActiveSelf()) << "the warning shows the bull after its delay";
        EXPECT_EQ(warned->bullAnimator->GetCurrentStateName(0), "Ready");
        Seconds(0.32f);
        EXPECT_EQ(warned->alarmDoorAnimator->GetCurrentStateName(0), "Bumpper_Vertical_Open");
        Seconds(0.32f);
        EXPECT_EQ(warned->bullAnimator->GetCurrentStateName(0), "Jump");
        Seconds(2.72f);
        EXPECT_EQ(warned->alarmDoorAnimator->GetCurrentStateName(0), "Bumpper_Vertical_Close");
    }
    // Just below the range, just above it and far outside; none of them has a bull.
    for (const int32_t bad : {-1, 24, 1000})
        generator->RpcGenerateEffect(bad, 0.5f);
    // Gate 3 is valid, so only the delay can cause the refusal. Its opposite is gate 9, which no
    // earlier call has hidden, so the last check would notice it vanish.
    generator->RpcGenerateEffect(3, std::numeric_limits<float>::quiet_NaN());
    Seconds(1.0f);
    EXPECT_TRUE(gates[9].bull->bullModel->ActiveSelf()) << "a refused warning hides nothing";
}

} // namespace
} // namespace Wobbly::Testing
