// The gate tables and the step lists of the bull waves, on the engine's shared generator.
#include "engine/services/Random.h"
#include "gear/modes/bump/BumpperPlot.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace Wobbly
{
namespace
{

// Copies only the used part of the set, in launch order. Comparisons therefore check the order
// too, and the array's unused zero slots can't be taken for gate 0.
std::vector<int32_t> Gates(const GateSet& set)
{
    return {set.View().begin(), set.View().end()};
}

TEST(BumpGatesTest, GatesNumberByEdgeAndFaceTheirOpposites)
{
    struct Row
    {
        int32_t edge, position, gate, opposite;
    };
    // The first and last position of an edge are the limits of gate = edge x 6 + position. Edge 3,
    // position 5 gives 23, whose opposite is 23 - 6 = 17.
    const Row rows[] = {{0, 0, 0, 6},   {0, 5, 5, 11},  {1, 0, 6, 0},   {1, 3, 9, 3},
                        {2, 0, 12, 18}, {2, 5, 17, 23}, {3, 0, 18, 12}, {3, 5, 23, 17}};
    for (const Row& row : rows)
    {
        EXPECT_EQ(BumpGates::GateOf(row.edge, row.position), row.gate);
        EXPECT_EQ(BumpGates::OppositeGate(row.gate), row.opposite) << row.gate;
    }
    // Facing is mutual, so applying it twice must lead back: 5 to 11 and back to 5.
    for (int32_t gate = 0; gate < BumpGates::kGateCount; ++gate)
        EXPECT_EQ(BumpGates::OppositeGate(BumpGates::OppositeGate(gate)), gate);
    // The nearest numbers outside either end, where a bound that is off by one would show.
    EXPECT_EQ(BumpGates::OppositeGate(-1), -1);
    EXPECT_EQ(BumpGates::OppositeGate(24), -1);
}

TEST(BumpGatesTest, TheTwentyThreeEdgeRowsNameOneGateOnEachOfTheFirstThreeEdges)
{
    // In edge order 0, 1, 2. By the header's formula the codes 101, 206 and 306 give the first
    // row: 206 is 6 + 12 - 7 = 11.
    const std::vector<std::vector<int32_t>> expected = {
        {0, 11, 17}, {0, 9, 16},  {0, 8, 17},  {0, 7, 14}, {1, 10, 16}, {1, 9, 17}, {1, 9, 16},
        {1, 8, 17},  {2, 10, 16}, {2, 10, 12}, {2, 9, 17}, {2, 10, 16}, {3, 8, 17}, {3, 8, 13},
        {3, 8, 12},  {3, 7, 13},  {4, 7, 14},  {4, 7, 13}, {4, 7, 12},  {5, 10, 15}};
    for (int32_t row = 0; row < BumpGates::kThreeEdgeRows; ++row)
        EXPECT_EQ(Gates(BumpGates::ThreeEdgeRow(row)), expected[static_cast<size_t>(row)])
            << "row " << row + 1;
    Engine::Random::SetSeed(5);
    std::set<std::vector<int32_t>> drawn;
    // One given row of the 20 stays undrawn with a chance of 0.95 to the power 400, about one in a
    // billion, and the fixed seed makes the outcome repeatable.
    for (int i = 0; i < 400; ++i)
        drawn.insert(Gates(BumpGates::Draw(BumpGates::kThreeEdgeIntervalCode, 3)));
    EXPECT_EQ(drawn.size(), 19u) << "every row, rows 9 and 12 being one set";
}

TEST(BumpGatesTest, EdgeSetsDrawTheirCountOfGatesOnTheEdge)
{
    Engine::Random::SetSeed(11);
    // Each set has both end gates, 0 and 5, and two of the four between them. Of the six possible
    // pairs, 1 with 3 is the one not accepted.
    const std::set<std::vector<int32_t>> fours = {
        {0, 1, 2, 5}, {0, 1, 4, 5}, {0, 3, 4, 5}, {0, 2, 4, 5}, {0, 2, 3, 5}};
    std::set<std::vector<int32_t>> fives;
    std::set<std::vector<int32_t>> seenFours;
    for (int i = 0; i < 300; ++i)
    {
        // Counts of one to three have no fixed patterns, so only the size, the distinctness and
        // edge 1's range of 6 to 11 are checked.
        for (int32_t n = 1; n <= 3; ++n)
        {
            const std::vector<int32_t> gates = Gates(BumpGates::EdgeSet(1, n));
            ASSERT_EQ(gates.size(), static_cast<size_t>(n));
            EXPECT_EQ(std::set<int32_t>(gates.begin(), gates.end()).size(), gates.size()) << "distinct";
            for (int32_t gate : gates)
                EXPECT_TRUE(gate >= 6 && gate <= 11) << gate;
        }
        const std::vector<int32_t> four = Gates(BumpGates::EdgeSet(0, 4));
        // Whole vectors are compared, so the gates must also come in ascending order.
        EXPECT_TRUE(fours.count(four)) << four[1] << four[2];
        seenFours.insert(four);
        // Going through Draw also covers the step from code 2 to edge 2. With five gates, one of
        // the two middle gates, 14 or 15, is left out.
        fives.insert(Gates(BumpGates::Draw(2, 5)));
    }
    // Equality also demands that each of the five patterns has turned up, which the lookup in the
    // loop can't show.
    EXPECT_EQ(seenFours, fours);
    EXPECT_EQ(fives, (std::set<std::vector<int32_t>>{{12, 13, 14, 16, 17}, {12, 13, 15, 16, 17}}));
    EXPECT_EQ(Gates(BumpGates::EdgeSet(3, 6)), (std::vector<int32_t>{18, 19, 20, 21, 22, 23}));
    EXPECT_TRUE(Gates(BumpGates::EdgeSet(0, 7)).empty());
    EXPECT_TRUE(Gates(BumpGates::EdgeSet(0, 0)).empty());
    // 6 and 7 lie in the gap between the edge codes and the three-edge codes 8 and 9; 10 and -1
    // lie outside both.
    for (int32_t code : {6, 7, 10, -1})
        EXPECT_TRUE(Gates(BumpGates::Draw(code, 3)).empty()) << code;
}

TEST(BumpPlotTest, ANormalCaseOfFourTimesTwoRunsTheFirstEdgeTwiceAndNeverStartsWhereItEnded)
{
    Engine::Random::SetSeed(3);
    BumpperCase normal;
    normal.bumppingTime = 4;
    normal.bumpperNum = 2;
    // The same case is reused, so its lastEdge carries over from one production to the next. It
    // begins at 0, hence the first production can't start on edge 0.
    for (int i = 0; i < 60; ++i)
    {
        // Read before the call, which overwrites lastEdge.
        const int32_t before = normal.lastEdge;
        std::vector<BumpStep> steps;
        BumpGates::AppendCaseSteps(normal, steps);
        ASSERT_EQ(steps.size(), 4u);
        // Four steps over three edges leave one edge to repeat, and it must be the first: 1, 1, 0,
        // 2 is valid after a last edge of 0 or 2.
        EXPECT_EQ(steps[0], steps[1]);
        EXPECT_NE(steps[0].edge, before);
        EXPECT_EQ(std::set<int32_t>({steps[1].edge, steps[2].edge, steps[3].edge}),
                  (std::set<int32_t>{0, 1, 2}));
        for (const BumpStep& step : steps)
            EXPECT_EQ(step.count, 2);
        EXPECT_EQ(normal.lastEdge, steps[3].edge);
    }
}

TEST(BumpPlotTest, APlotConcatenatesItsCasesRows)
{
    Engine::Random::SetSeed(9);
    BumpperPlot plot;
    plot.RebuildBumpperCase(4);
    plot.bumpperCases[0].bumpperCaseType = BumpperCaseType::normalInterval;
    plot.bumpperCases[0].bumppingTime = 3;
    plot.bumpperCases[0].bumpperNum = 5;
    plot.bumpperCases[1].bumpperCaseType = BumpperCaseType::triDir;
    plot.bumpperCases[2].bumpperCaseType = BumpperCaseType::triDirInterval;
    // The count is left at its default of 1, so the six rows are expected to be edge 0 with one
    // bull each.
    plot.bumpperCases[3].bumppingTime = 6; // no edge list of its own: zeros
    const std::vector<BumpStep> steps = BumpGates::GetEdgeBumpperNumList(plot);
    ASSERT_EQ(steps.size(), 3u + 1u + 1u + 6u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_GE(steps[i].edge, 3);
        EXPECT_LE(steps[i].edge, 5);
        EXPECT_EQ(steps[i].count, 5);
    }
    // The two three-edge cases give one row each with a count of 3, although their own bumpperNum
    // is still the default 1.
    EXPECT_EQ(steps[3], (BumpStep{8, 3}));
    EXPECT_EQ(steps[4], (BumpStep{9, 3}));
    for (size_t i = 5; i < steps.size(); ++i)
        EXPECT_EQ(steps[i], (BumpStep{0, 1}));
    // Shrinking must drop cases from the end, so the triDir case stays at index 1.
    plot.RebuildBumpperCase(2);
    EXPECT_EQ(plot.bumpperCases[1].bumpperCaseType, BumpperCaseType::triDir) << "kept in order";
}

} // namespace
} // namespace Wobbly
