// The territory grid's server rules on code-built maps: the stepping rule, captures (hand-drawn cases
// and random maps checked against an independent whole-map flood fill), trail cuts, eliminations and
// their streaks, and the bot paths.
#include "engine/loop/LogCapture.h"
#include "gear/core/EventLogTestSupport.h"
#include "gear/modes/territory/TerritoryTestSupport.h"
#include "player/respawn/PlayerResetBehaviour.h"

#include <gtest/gtest.h>

#include <functional>
#include <queue>
#include <random>
#include <set>

namespace Wobbly::Testing
{
namespace
{

using FloorType = FloorPropertyLevel25::FloorType;
using Steps_t = std::vector<std::pair<int32_t, int32_t>>;

// A map is drawn row by row: the string index is j and the character index is i, while steps and
// Cell() take (i, j). Lowercase letters are a team's permanent base and capitals its captured
// ground, r for team 0 and b for team 1. So the lone B is Cell(3, 3), and red's home is (0, 0),
// (1, 0) and (0, 1).
const std::vector<std::string> kSixBySix = {
    "rr....", //
    "r.....", //
    "......", //
    "...B..", //
    ".....b", //
    "....bb", //
};

// Adds nothing to TerritoryTest; it gives these tests their suite name, the type that the case
// lambdas take, and the base that TerritoryLogTest extends.
class TerritoryGridTest : public TerritoryTest
{
};

// ---------------- the stepping rule ----------------

TEST_F(TerritoryGridTest, TheSteppingRuleOnASixBySixMap)
{
    // Each case acts and checks through plain lambdas without captures, so the fixture comes in as
    // a parameter and the three runners are passed to both halves, whether the case uses them or
    // not.
    struct Case
    {
        const char* name;
        // Kept apart from state so that each gate is tested alone: one case stays in Gaming
        // without Play(), another calls Play() and then moves the flow to Ending.
        bool gameStarted;
        GameState state;
        std::function<void(TerritoryGridTest&, GearCharacter& red, GearCharacter& mate, GearCharacter& blue)>
            act;
        std::function<void(TerritoryGridTest&, GearCharacter& red, GearCharacter& mate, GearCharacter& blue)>
            check;
    };
    const Case cases[] = {
        {"an enemy base only appends", true, GameState::Gaming,
         [](TerritoryGridTest& t, GearCharacter&, GearCharacter&, GearCharacter& blue) {
             t.Walk(blue, {{0, 0}});
         },
         [](TerritoryGridTest& t, GearCharacter&, GearCharacter&, GearCharacter& blue)
         {
             const PlayerWayPointGroup* trail = t.manager->GroupOf(1)->TrailOf(Character(blue));
             ASSERT_NE(trail, nullptr);
             // The step is recorded as a way point although the cell stays red's base, so a trail
             // may hold points whose cells it never painted.
             EXPECT_EQ(trail->WayPointCount(), 1);
             EXPECT_EQ(t.Cell(0, 0)->floorType, FloorType::Permanent);
             EXPECT_EQ(t.Cell(0, 0)->TeamBelong, 0);
             EXPECT_TRUE(t.calls.calls.empty());
             EXPECT_TRUE(t.flow->calls.empty());
         }},
        {"re-walking one's own trail appends again and captures nothing", true, GameState::Gaming,
         [](TerritoryGridTest& t, GearCharacter& red, GearCharacter&, GearCharacter&) {
             // Three steps over two cells: the trail grows to 3 points, but only 2 paint calls go
             // out, because the second arrival at (1, 1) finds a cell that is already red's trail.
             // The cell does not count as home, so no capture starts.
             t.Walk(red, {{1, 1}, {1, 2}, {1, 1}});
         },
         [](TerritoryGridTest& t, GearCharacter& red, GearCharacter&, GearCharacter&)
         {
             EXPECT_EQ(t.manager->GroupOf(0)->TrailOf(Character(red))->WayPointCount(), 3);
             EXPECT_TRUE(t.Cell(1, 1)->IsTempOf(0));
             EXPECT_EQ(t.calls.Count("RpcFloorChangeToOccupy"), 0);
             EXPECT_EQ(t.calls.Count("RpcFloorChangeToTemp"), 2);
         }},
        {"a teammate's trail cell connects the two and stays theirs", true, GameState::Gaming,
         [](TerritoryGridTest& t, GearCharacter& red, GearCharacter& mate, GearCharacter&)
         {
             // Red must step first. The cell then lists red at index 0 of playerPassBy and mate at
             // index 1, and the checks read that order to tell who laid it. Only red's step sends
             // a paint call.
             t.Walk(red, {{2, 2}});
             t.Walk(mate, {{2, 2}});
         },
         [](TerritoryGridTest& t, GearCharacter& red, GearCharacter& mate, GearCharacter&)
         {
             TeamWayPiontGroup* group = t.manager->GroupOf(0);
             EXPECT_EQ(group->TrailOf(Character(mate))->WayPointCount(), 1);
             // The connection is asked for in both directions because it has to be symmetric,
             // whichever of the two made the step.
             EXPECT_TRUE(group->IsConnected(Character(red), Character(mate)));
             EXPECT_TRUE(group->IsConnected(Character(mate), Character(red)));
             FloorPropertyLevel25* cell = t.Cell(2, 2);
             EXPECT_TRUE(cell->IsTempOf(0));
             ASSERT_EQ(cell->playerPassBy.size(), 2u);
             EXPECT_EQ(cell->playerPassBy[0].Get(), &Character(red)) << "the cell stays the one red laid";
             EXPECT_EQ(t.calls.Count("RpcFloorChangeToTemp"), 1);
         }},
        {"crossing enemy territory costs that team 1 and paints the trail colour", true, GameState::Gaming,
         [](TerritoryGridTest& t, GearCharacter& red, GearCharacter&, GearCharacter&) {
             t.Walk(red, {{3, 3}});
         },
         [](TerritoryGridTest& t, GearCharacter&, GearCharacter&, GearCharacter&)
         {
             ASSERT_EQ(t.flow->calls.size(), 1u);
             // The fields are the amount, the team charged and the cap. Cell (3, 3) was blue
             // ground, so team 1 loses 1; red gains nothing until a trail is brought home.
             EXPECT_EQ(t.flow->calls[0], (TerritoryFlowDouble::Points{-1, 1, t.manager->maxFloorCount}));
             EXPECT_TRUE(t.Cell(3, 3)->IsTempOf(0));
             ASSERT_EQ(t.calls.Count("RpcFloorChangeToTemp"), 1);
             EXPECT_EQ(IntArgument(t.calls.calls.back().arguments, 1), 0);
             Engine::MeshRenderer* overlay = t.Cell(3, 3)->MeshRenderer.Get();
             EXPECT_TRUE(overlay->Enabled());
             EXPECT_EQ(overlay->GetSharedMaterial(), t.manager->tempMaterialPropertyBlocks[0]);
         }},
        {"home with an empty trail captures nothing", true, GameState::Gaming,
         [](TerritoryGridTest& t, GearCharacter& red, GearCharacter&, GearCharacter&) {
             t.Walk(red, {{0, 0}});
         },
         [](TerritoryGridTest& t, GearCharacter&, GearCharacter&, GearCharacter&)
         {
             EXPECT_TRUE(t.calls.calls.empty());
             EXPECT_TRUE(t.flow->calls.empty());
         }},
        {"nothing before the game starts", false, GameState::Gaming,
         [](TerritoryGridTest& t, GearCharacter& red, GearCharacter&, GearCharacter&) {
             t.Walk(red, {{2, 2}});
         },
         [](TerritoryGridTest& t, GearCharacter&, GearCharacter&, GearCharacter&)
         {
             EXPECT_EQ(t.Cell(2, 2)->floorType, FloorType::None);
             // Not even an empty trail entry may be created for the runner, which is stricter than
             // the cell staying neutral.
             EXPECT_TRUE(t.manager->GroupOf(0)->playerWayDic.empty());
         }},
        {"nothing outside Gaming", true, GameState::Ending,
         [](TerritoryGridTest& t, GearCharacter& red, GearCharacter&, GearCharacter&) {
             t.Walk(red, {{2, 2}});
         },
         [](TerritoryGridTest& t, GearCharacter&, GearCharacter&, GearCharacter&)
         { EXPECT_EQ(t.Cell(2, 2)->floorType, FloorType::None); }},
        {"nothing during a revive wait", true, GameState::Gaming,
         [](TerritoryGridTest& t, GearCharacter& red, GearCharacter&, GearCharacter&)
         {
             // Puts red on the waiting list directly, by player number, so that the case needs no
             // elimination to reach the revive wait.
             t.manager->deathPlayerNR.push_back(Character(red).GetPlayerNr());
             t.Walk(red, {{2, 2}});
         },
         [](TerritoryGridTest& t, GearCharacter&, GearCharacter&, GearCharacter&)
         {
             EXPECT_EQ(t.Cell(2, 2)->floorType, FloorType::None);
             EXPECT_TRUE(t.calls.calls.empty());
         }},
    };
    // Runs on across the cases so that no two runners share a player number; waiting lists and
    // streaks are kept by that number.
    int nr = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Grid(kSixBySix);
        GearCharacter red = Runner(std::string("Red") + c.name, 0, nr++);
        GearCharacter mate = Runner(std::string("Mate") + c.name, 0, nr++);
        GearCharacter blue = Runner(std::string("Blue") + c.name, 1, nr++);
        if (c.gameStarted)
            Play();
        // Comes after Play() so that the state the case asks for is the one in force when the
        // steps are made.
        flow->Play(c.state);
        // Drops whatever the setup sent, so that the counts in check cover only the calls made by
        // act.
        calls.calls.clear();
        c.act(*this, red, mate, blue);
        c.check(*this, red, mate, blue);
        // Each case builds its own grid, so the manager goes before the next Grid() call. The flow
        // double outlives it and has to be emptied and returned to Gaming by hand.
        Engine::Object::DestroyImmediate(manager->GetSceneObject());
        flow->calls.clear();
        flow->Play(GameState::Gaming);
    }
}

// ---------------- captures ----------------

// The base at row 1; the loop encloses (2, 2).
const std::vector<std::string> kLoop = {
    "......", //
    ".rrr..", //
    "......", //
    "......", //
    "......", //
    "......", //
};
// In this hex layout the neighbours of (2, 2) are (2, 1), (2, 3), (1, 2), (3, 2), (1, 1) and (3,
// 1). Three of them are base cells and the first three steps fill the other three, so the ring is
// closed before the last step goes home to (3, 1) and sets off the capture.
const Steps_t kLoopWalk = {{1, 2}, {2, 3}, {3, 2}, {3, 1}};

TEST_F(TerritoryGridTest, CapturesOnHandDrawnMaps)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> map;
        Steps_t walk;
        // Shifts the cap worked out from the map. kLoop has 36 cells and 3 base cells, so 0 leaves
        // 33 and -30 leaves 3, which a capture of 4 overshoots.
        int32_t maxFloorCountSetting;
        std::vector<std::string> expected;
        std::vector<TerritoryFlowDouble::Points> points; // maxCount filled in
        int32_t redScore;
    };
    // Takes the map by value and returns the changed copy, so calls can be nested and kLoop stays
    // as drawn. Its arguments are row then column, the reverse of a step's (i, j).
    auto with = [](std::vector<std::string> map, size_t j, size_t i, char c)
    {
        map[j][i] = c;
        return map;
    };
    // The three trail cells turn to R; in row and column order they are (2, 1), (2, 3) and (3, 2).
    // Only the enclosed cell differs between the loop cases, so it is the parameter.
    auto loopResult = [&](char inside)
    { return with(with(with(with(kLoop, 2, 1, 'R'), 2, 2, inside), 2, 3, 'R'), 3, 2, 'R'); };
    // The two cases about bounds share a walk and differ in one base cell at (5, 0). With it, the
    // bounds start from that cell and the trail, j 0 to 2, so nothing past j = 3 is allowed; the
    // pocket (2, 3) has the neighbour (2, 4) and is refused. Without it, the first base cell is
    // (1, 3), j runs to 3, row 4 is allowed, and the pocket is taken: 4 points instead of 3.
    const std::vector<Case> cases = {
        {"a closed loop takes the enclosed cells plus the trail",
         kLoop,
         kLoopWalk,
         0,
         loopResult('R'),
         {{4, 0, 0}},
         4},
        {"a trail closing nothing takes its own cells",
         kLoop,
         {{1, 2}, {2, 2}, {2, 1}},
         0,
         with(with(kLoop, 2, 1, 'R'), 2, 2, 'R'),
         {{2, 0, 0}},
         2},
        {"a region open to the map edge is not taken",
         {".r.r..", "......", "......"},
         {{2, 1}, {3, 0}},
         0,
         {".r.r..", "..R...", "......"},
         {{1, 0, 0}},
         1},
        {"a region reaching past the team's bounds plus one is not taken",
         {".....r", "......", "......", ".r.r..", "..r...", "......"},
         {{1, 2}, {2, 2}, {3, 2}, {3, 3}},
         0,
         {".....r", "......", ".RRR..", ".r.r..", "..r...", "......"},
         {{3, 0, 0}},
         3},
        {"the same region within the bounds is taken",
         {"......", "......", "......", ".r.r..", "..r...", "......"},
         {{1, 2}, {2, 2}, {3, 2}, {3, 3}},
         0,
         {"......", "......", ".RRR..", ".rRr..", "..r...", "......"},
         {{4, 0, 0}},
         4},
        {"an enemy base inside stays theirs",
         with(kLoop, 2, 2, 'b'),
         kLoopWalk,
         0,
         loopResult('b'),
         {{3, 0, 0}},
         3},
        {"enemy territory taken costs them 1 per cell",
         with(kLoop, 2, 2, 'B'),
         kLoopWalk,
         0,
         loopResult('R'),
         {{4, 0, 0}, {-1, 1, 0}},
         4},
        {"a capped addition is dropped whole while the cells still turn",
         kLoop,
         kLoopWalk,
         -30,
         loopResult('R'),
         {{4, 0, 0}},
         0},
    };
    int nr = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Grid(c.map, 0.4f, c.maxFloorCountSetting);
        GearCharacter red = Runner(std::string("Red") + c.name, 0, nr++);
        Play();
        flow->calls.clear();
        // The flow double is shared by the cases, so without this reset each redScore would
        // include what the earlier cases scored.
        flow->teamScore.assign(4, 0);
        calls.calls.clear();
        Walk(red, c.walk);
        EXPECT_EQ(Picture(c.map[0].size(), c.map.size()), c.expected);
        std::vector<TerritoryFlowDouble::Points> expected = c.points;
        // The cap depends on the case's map and setting, so the table leaves it at 0 and it is
        // copied in here, once the manager has worked it out.
        for (auto& p : expected)
            p.maxCount = manager->maxFloorCount;
        EXPECT_EQ(flow->calls, expected);
        // In the capped case the request for 4 points still appears in flow->calls while the score
        // stays 0: the addition is refused as a whole, not cut down to the 3 that would fit.
        EXPECT_EQ(flow->teamScore[0], c.redScore);
        EXPECT_EQ(manager->GroupOf(0)->TrailOf(Character(red))->WayPointCount(), 0) << "the trail is emptied";
        // One call carries the whole capture, however many cells turn.
        EXPECT_EQ(calls.Count("RpcFloorChangeToOccupy"), 1);
        Engine::Object::DestroyImmediate(manager->GetSceneObject());
    }
}

// Walk takes steps that are not neighbours, which lets both trails be set out with only the cells
// that matter.
TEST_F(TerritoryGridTest, AConnectedTeammatesTrailJoinsTheCaptureButTheEnemyBaseItSteppedOnStaysTheirs)
{
    auto map = kLoop;
    map[5][5] = 'b';
    Grid(map);
    GearCharacter red = Runner("Red", 0, 1);
    GearCharacter mate = Runner("Mate", 0, 2);
    Play();
    // Mate's trail holds three different kinds of cell: a blue base, the cell where red will
    // connect, and (3, 2), the one side of the loop around (2, 2) that red never walks.
    Walk(mate, {{5, 5}, {4, 4}, {3, 2}});
    Walk(red, {{4, 4}});
    ASSERT_TRUE(manager->GroupOf(0)->IsConnected(Character(red), Character(mate)));
    flow->calls.clear();
    // Red leaves out (3, 2), so the ring around (2, 2) is complete only if mate's trail counts as
    // part of the wall.
    Walk(red, {{1, 2}, {2, 3}, {3, 1}});
    EXPECT_EQ(Cell(5, 5)->floorType, FloorType::Permanent);
    EXPECT_EQ(Cell(5, 5)->TeamBelong, 1);
    // Counts captured ground over the whole map instead of using a fixed number. The map starts
    // with no captured ground and red's own base is Permanent, so the sum is exactly the cells
    // this capture turned; the blue base at (5, 5) is in mate's trail but not in the sum.
    int32_t red_ground = 0;
    for (int32_t i = 0; i < 6; ++i)
        for (int32_t j = 0; j < 6; ++j)
            red_ground += Cell(i, j)->floorType == FloorType::Occupy && Cell(i, j)->TeamBelong == 0 ? 1 : 0;
    for (const auto& [i, j] : Steps_t{{1, 2}, {2, 3}, {2, 2}, {3, 2}, {4, 4}})
        EXPECT_TRUE(Cell(i, j)->IsOwnedBy(0)) << i << "," << j;
    ASSERT_FALSE(flow->calls.empty());
    EXPECT_EQ(flow->calls[0].points, red_ground) << "the points count only the cells turned";
}

// Adds a capture of the territory event log around each test.
class TerritoryLogTest : public TerritoryGridTest
{
protected:
    void SetUp() override
    {
        TerritoryGridTest::SetUp();
        // Starts after the base fixture is up and, in TearDown, stops before it goes down, so the
        // capture lives wholly inside the fixture's lifetime.
        eventLog.Start();
    }
    void TearDown() override
    {
        eventLog.Stop();
        TerritoryGridTest::TearDown();
    }
    std::vector<std::string> Records(const std::string& kind) { return eventLog.Records(kind); }

    EventLogCapture eventLog{"territory"};
};

TEST_F(TerritoryLogTest, TheGoalRecordHoldsTheCellsAndThoseTakenFromOthersAndBotsWriteNone)
{
    Grid(
        []
        {
            auto map = kLoop;
            map[2][2] = 'B';
            return map;
        }());
    GearCharacter red = Runner("Red", 0, 1);
    Play();
    Walk(red, kLoopWalk);
    const std::vector<std::string> goals = Records("Level25_goal");
    ASSERT_EQ(goals.size(), 1u);
    // Four cells: the three trail cells plus the enclosed (2, 2), which was blue ground.
    EXPECT_NE(goals[0].find("\"Points\":4"), std::string::npos) << goals[0];
    EXPECT_NE(goals[0].find("\"EmptyPoints\":5"), std::string::npos) << goals[0];
    EXPECT_NE(goals[0].find("\"GroupId\":\"0\""), std::string::npos) << goals[0];

    Engine::Object::DestroyImmediate(manager->GetSceneObject());
    Grid(kLoop);
    GearCharacter bot = Runner("Bot", 0, 2, Who::Bot);
    Play();
    Walk(bot, kLoopWalk);
    // The log capture runs across both grids, so the one record is red's from before. A record for
    // the bot's identical walk would make it 2.
    EXPECT_EQ(Records("Level25_goal").size(), 1u);
}

// An independent check of a capture without teammates: every connected region of cells that do not
// belong to the team (enemy bases pass the fill but are never taken) that has a cell in the scan window
// and touches neither the map's edge nor anything beyond the team's bounds plus one is taken, together
// with the trail.
std::set<std::pair<int32_t, int32_t>> ExpectedCapture(const FloorManagerLevel25& grid, int32_t team,
                                                      const std::vector<std::pair<int32_t, int32_t>>& trail,
                                                      std::array<int32_t, 4> teamBounds, int32_t columns,
                                                      int32_t rows)
{
    std::set<std::pair<int32_t, int32_t>> taken;
    // The trail's bounding box, started inside out so that the first point sets all four sides.
    // The caller passes a trail with at least one point.
    int32_t loI = INT32_MAX, hiI = INT32_MIN, loJ = INT32_MAX, hiJ = INT32_MIN;
    for (const auto& [i, j] : trail)
    {
        loI = std::min(loI, i);
        hiI = std::max(hiI, i);
        loJ = std::min(loJ, j);
        hiJ = std::max(hiJ, j);
        // A way point counts only while its cell is still this team's trail. Repeated points do no
        // harm, since taken is a set.
        if (grid.CellAt(i, j)->IsTempOf(team))
            taken.insert({i, j});
    }
    // These cells are the walls of the fill. Anything else, neutral or enemy, lets it pass.
    auto mine = [&](const FloorPropertyLevel25* c) { return c->TeamBelong == team; };
    // Shared by all the fills, so each region is walked and judged once, from the first of its
    // cells that the scan reaches.
    std::set<std::pair<int32_t, int32_t>> seen;
    for (int32_t i = 0; i < columns; ++i)
        for (int32_t j = 0; j < rows; ++j)
        {
            const FloorPropertyLevel25* start = grid.CellAt(i, j);
            if (start == nullptr || mine(start) || seen.contains({i, j}))
                continue;
            std::vector<std::pair<int32_t, int32_t>> region;
            std::queue<std::pair<int32_t, int32_t>> open;
            open.push({i, j});
            seen.insert({i, j});
            bool enclosed = true;
            bool inWindow = false;
            while (!open.empty())
            {
                const auto [ci, cj] = open.front();
                open.pop();
                region.push_back({ci, cj});
                // The window reaches two cells past the trail on three sides but only one past the
                // highest j. A trail over i 1 to 3 and j 2 to 3 gives i -1 to 5 and j 0 to 4. One
                // cell inside is enough for the whole region to qualify.
                if (ci >= loI - 2 && ci <= hiI + 2 && cj >= loJ - 2 && cj <= hiJ + 1)
                    inWindow = true;
                // The columns of the hex grid are staggered: besides the same j, a cell in an even
                // column touches j - 1 in both side columns, and one in an odd column touches j +
                // 1. So (2, 2) touches (1, 1) and (3, 1), while (1, 2) touches (0, 3) and (2, 3).
                const int32_t shifted = ci % 2 == 0 ? cj - 1 : cj + 1;
                const std::pair<int32_t, int32_t> around[6] = {{ci, cj - 1},      {ci, cj + 1},
                                                               {ci + 1, cj},      {ci - 1, cj},
                                                               {ci + 1, shifted}, {ci - 1, shifted}};
                for (const auto& [ni, nj] : around)
                {
                    const FloorPropertyLevel25* n = grid.CellAt(ni, nj);
                    // Tested before ownership, so even a cell of the team's own opens the region
                    // when it lies beyond the bounds plus one. A null cell, whether past the edge
                    // or a gap in the map, opens it too.
                    if (n == nullptr || ni < teamBounds[0] - 1 || ni > teamBounds[1] + 1 ||
                        nj < teamBounds[2] - 1 || nj > teamBounds[3] + 1)
                    {
                        enclosed = false;
                        // The fill goes on after the region is known to be open. Stopping here
                        // would leave its other cells unseen, and a later start among them could
                        // pass the remainder off as an enclosed region.
                        continue;
                    }
                    if (!mine(n) && !seen.contains({ni, nj}))
                    {
                        // Marked when queued, not when visited, so a cell reached from two
                        // neighbours is queued only once.
                        seen.insert({ni, nj});
                        open.push({ni, nj});
                    }
                }
            }
            if (enclosed && inWindow)
                for (const auto& at : region)
                    if (grid.CellAt(at.first, at.second)->floorType != FloorType::Permanent)
                        taken.insert(at);
        }
    return taken;
}

TEST_F(TerritoryGridTest, RandomSmallMapsAgreeWithAWholeMapFloodFill)
{
    constexpr int32_t kColumns = 9;
    constexpr int32_t kRows = 8;
    // A fixed seed makes a failing round repeatable. The engine's sequence is set by the standard,
    // but the distributions' results are not, so another standard library may draw other maps.
    std::mt19937 draw(2512);
    int checked = 0;
    for (int round = 0; round < 60; ++round)
    {
        SCOPED_TRACE(round);
        std::vector<std::string> map(kRows, std::string(kColumns, '.'));
        // The first base cell is kept off the rim, i 1 to 7 and j 1 to 6, so its six neighbours
        // are on the map. Each of them joins the base with a chance of one half.
        std::uniform_int_distribution<int> column(1, kColumns - 2), row(1, kRows - 2), percent(0, 99);
        const int32_t bi = column(draw), bj = row(draw);
        map[static_cast<size_t>(bj)][static_cast<size_t>(bi)] = 'r';
        for (const auto& [i, j] : FloorManagerLevel25::IndexNearBy(bi, bj))
            if (percent(draw) < 50 && i >= 0 && j >= 0 && i < kColumns && j < kRows)
                map[static_cast<size_t>(j)][static_cast<size_t>(i)] = 'r';
        // About 8 in 100 of the neutral cells change, half into gaps and half into blue bases, to
        // give the fill both things it must treat specially.
        for (auto& line : map)
            for (char& c : line)
                if (c == '.' && percent(draw) < 8)
                    c = percent(draw) < 50 ? ' ' : 'b';
        Grid(map);
        GearCharacter red = Runner("Red" + std::to_string(round), 0, 100 + round);
        Play();
        // A random walk from the base that ends on the first step home.
        std::pair<int32_t, int32_t> at{bi, bj};
        // The test's own record of the way points, kept in step with Walk, so that the expected
        // result does not rely on the manager's trail.
        std::vector<std::pair<int32_t, int32_t>> trail;
        bool home = false;
        for (int step = 0; step < 40 && !home; ++step)
        {
            std::vector<std::pair<int32_t, int32_t>> options;
            // Blue bases are left out of the walk. Red's own trail cells stay in, so a walk may
            // cross itself and list a cell twice.
            for (const auto& n : FloorManagerLevel25::IndexNearBy(at.first, at.second))
                if (Cell(n.first, n.second) != nullptr && Cell(n.first, n.second)->TeamBelong != 1)
                    options.push_back(n);
            if (options.empty())
                break;
            at = options[std::uniform_int_distribution<size_t>(0, options.size() - 1)(draw)];
            FloorPropertyLevel25* cell = Cell(at.first, at.second);
            // Read before the step is made. No capture has happened yet in this round, so owned
            // ground here means the base.
            home = cell->IsOwnedBy(0);
            // A walk whose first step lands on another base cell has no trail to bring home; it
            // takes the other branch, and the round ends unchecked.
            if (home && !trail.empty())
            {
                // The team's bounds: its first base cell (row by row) and every trail point.
                std::array<int32_t, 4> bounds{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
                // Only the first base cell found row by row counts, not the whole base. With base
                // cells (4, 3) and (4, 4) and a trail of just (5, 3), the bounds are i 4 to 5 and
                // j 3 to 3, so a region may reach i 3 to 6 and j 2 to 4.
                bool first = false;
                for (int32_t j = 0; j < kRows && !first; ++j)
                    for (int32_t i = 0; i < kColumns && !first; ++i)
                        if (map[static_cast<size_t>(j)][static_cast<size_t>(i)] == 'r')
                        {
                            bounds = {i, i, j, j};
                            first = true;
                        }
                for (const auto& [i, j] : trail)
                    bounds = {std::min(bounds[0], i), std::max(bounds[1], i), std::min(bounds[2], j),
                              std::max(bounds[3], j)};
                // Must be worked out before the step home: the capture turns the trail into
                // captured ground, and IsTempOf would then find nothing to add.
                const auto expected = ExpectedCapture(*manager, 0, trail, bounds, kColumns, kRows);
                Walk(red, {at});
                std::set<std::pair<int32_t, int32_t>> got;
                for (int32_t i = 0; i < kColumns; ++i)
                    for (int32_t j = 0; j < kRows; ++j)
                        if (const FloorPropertyLevel25* c = Cell(i, j);
                            c != nullptr && c->floorType == FloorType::Occupy && c->TeamBelong == 0)
                            got.insert({i, j});
                EXPECT_EQ(got, expected);
                ++checked;
            }
            else
            {
                if (!home)
                    trail.push_back(at);
                Walk(red, {at});
            }
        }
        Engine::Object::DestroyImmediate(manager->GetSceneObject());
        // The score is kept by the shared flow double, so it is cleared to keep one round's points
        // from counting in the next.
        flow->teamScore.assign(4, 0);
    }
    // Walks that get stuck, run out of their 40 steps or return at once compare nothing. This
    // keeps the test from passing on rounds that checked too little.
    EXPECT_GT(checked, 30) << "most rounds end with a capture";
}

// ---------------- trail cuts ----------------

TEST_F(TerritoryGridTest, TrailCuts)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> map;
        // Three runners of team 0, walked in this order before blue steps on cutAt. The order
        // matters: mate connects to red only by stepping on a cell red has already laid.
        Steps_t red, mate, other;
        std::pair<int32_t, int32_t> cutAt;
        std::vector<std::string> expected;
        std::vector<TerritoryFlowDouble::Points> points;
        int redResets, mateResets, otherResets;
        int mateTrail, otherTrail;
    };
    // Six columns by five rows, with red's base at (0, 0) and blue's at (5, 4).
    const std::vector<std::string> plain = {"r.....", "......", "......", "......", ".....b"};
    // In the expected maps x is red's trail and y is blue's, so cutAt always ends as y. In the
    // second case red's crossing of (3, 2) costs team 1 a point and the cut gives it back, hence
    // -1 and then +1. In the third, mate's trail also holds (2, 2), so that cell stays x while
    // red's (1, 2) goes to the cutter.
    const std::vector<Case> cases = {
        {"never-captured cells fall back to neutral",
         plain,
         {{1, 2}, {2, 2}, {3, 2}},
         {},
         {},
         {2, 2},
         {"r.....", "......", "..y...", "......", ".....b"},
         {},
         1,
         0,
         0,
         0,
         0},
        {"a cell captured before goes back to its team with its point",
         {"r.....", "......", "...B..", "......", ".....b"},
         {{1, 2}, {2, 2}, {3, 2}},
         {},
         {},
         {2, 2},
         {"r.....", "......", "..yB..", "......", ".....b"},
         {{-1, 1, 0}, {1, 1, 0}},
         1,
         0,
         0,
         0,
         0},
        {"cells a connected teammate's trail holds stay",
         plain,
         {{1, 2}, {2, 2}},
         {{2, 2}, {2, 3}},
         {},
         {1, 2},
         {"r.....", "......", ".yx...", "..x...", ".....b"},
         {},
         1,
         0,
         0,
         2,
         0},
        {"a team member whose trail misses the cell is untouched",
         plain,
         {{1, 2}},
         {},
         {{4, 2}},
         {1, 2},
         {"r.....", "......", ".y..x.", "......", ".....b"},
         {},
         1,
         0,
         0,
         0,
         1},
    };
    int nr = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Grid(c.map);
        GhostEffectsDouble effects;
        // The effects double lives only for this pass of the loop, so the current pointer is set
        // back to null before the pass ends; otherwise it would point at a destroyed object.
        ITerritoryEffects::SetCurrent(&effects);
        GearCharacter red = Runner(std::string("Red") + c.name, 0, nr++);
        GearCharacter mate = Runner(std::string("Mate") + c.name, 0, nr++);
        GearCharacter other = Runner(std::string("Other") + c.name, 0, nr++);
        GearCharacter blue = Runner(std::string("Blue") + c.name, 1, nr++);
        Play();
        // Points are cleared before the walks, so the charge for crossing blue ground is part of
        // what is compared. The recorded calls are cleared only after the walks, so that they
        // cover the cut alone.
        flow->calls.clear();
        Walk(red, c.red);
        Walk(mate, c.mate);
        Walk(other, c.other);
        calls.calls.clear();
        Walk(blue, {c.cutAt});
        EXPECT_EQ(Picture(6, c.map.size()), c.expected);
        std::vector<TerritoryFlowDouble::Points> expected = c.points;
        for (auto& p : expected)
            p.maxCount = manager->maxFloorCount;
        EXPECT_EQ(flow->calls, expected);
        auto resets = [](GearCharacter& g) { return g.object->GetComponent<CountingReset>()->resets; };
        EXPECT_EQ(resets(red), c.redResets);
        EXPECT_EQ(resets(mate), c.mateResets);
        EXPECT_EQ(resets(other), c.otherResets);
        TeamWayPiontGroup* group = manager->GroupOf(0);
        // Red's trail is emptied but its entry remains, which is why it can be read here without a
        // null check.
        EXPECT_EQ(group->TrailOf(Character(red))->WayPointCount(), 0);
        // A runner that never stepped in this case may have no trail entry at all; that counts as
        // length 0.
        auto trailOf = [group](GearCharacter& g)
        {
            const PlayerWayPointGroup* trail = group->TrailOf(Character(g));
            return trail != nullptr ? trail->WayPointCount() : 0;
        };
        EXPECT_EQ(trailOf(mate), c.mateTrail);
        EXPECT_EQ(trailOf(other), c.otherTrail);
        // Only the runner whose trail was cut gets the effect, once, even when a connected
        // teammate's trail shared a cell with it.
        EXPECT_EQ(effects.shown, std::vector<PlayerBase*>{&Character(red)});
        EXPECT_EQ(calls.Count("ClientShowGhostEffect"), 1);
        EXPECT_FALSE(group->IsConnected(Character(mate), Character(red))) << "the cut clears the connections";
        ITerritoryEffects::SetCurrent(nullptr);
        Engine::Object::DestroyImmediate(manager->GetSceneObject());
    }
}

// ---------------- eliminations ----------------

TEST_F(TerritoryGridTest, AVictimNearEveryCapturedCellIsEliminatedOnceAndRevivesAfterTheWait)
{
    // The wait is 0.5 s shorter than the revive time, so 2.0 gives 1.5 s. The checks below fall on
    // both sides of it, at 1.4 s and 1.6 s.
    flow->reviveTime = 2.0f;
    Grid(kLoop, 2.0f);
    GearCharacter red = Runner("Red", 0, 1);
    GearCharacter victim = Runner("Victim", 1, 2);
    GearCharacter bystander = Runner("Bystander", 1, 3);
    Play();
    // Both blue runners get a trail of one cell, so the test can show that the victim's is emptied
    // while the bystander's is kept.
    Walk(victim, {{5, 5}});
    Walk(bystander, {{5, 4}});
    Walk(red, {{1, 2}, {2, 3}, {3, 2}});
    // The victim is moved by its transform and not by Walk, so it lays no trail on (2, 2) and does
    // not disturb red's loop. It now stands on the cell about to be enclosed, with the trail cells
    // as its neighbours.
    victim.object->GetTransform()->SetPosition(CentreOf(2, 2));
    calls.calls.clear();
    Walk(red, {{3, 1}});
    // The capture turns four cells around the victim, so a count of 1 shows that being near
    // several of them does not eliminate it several times.
    EXPECT_EQ(victim.object->GetComponent<CountingReset>()->resets, 1) << "one death routine";
    EXPECT_EQ(bystander.object->GetComponent<CountingReset>()->resets, 0);
    EXPECT_EQ(manager->deathPlayerNR, std::vector<int32_t>{2});
    EXPECT_EQ(calls.Count("ChangeCamera"), 1);
    EXPECT_EQ(calls.Count("PlayerBreakOccupy"), 1);
    // Streaks are indexed by player number: 1 is red, 2 the victim.
    EXPECT_EQ(manager->MultiKillNumber[1], 1);
    EXPECT_EQ(manager->MultiKillNumber[2], 0);
    EXPECT_EQ(manager->GroupOf(1)->TrailOf(Character(victim))->WayPointCount(), 0);
    EXPECT_EQ(manager->GroupOf(1)->TrailOf(Character(bystander))->WayPointCount(), 1);

    // During the wait the victim lays nothing.
    Walk(victim, {{0, 5}});
    EXPECT_EQ(Cell(0, 5)->floorType, FloorType::None);
    Seconds(1.4f);
    EXPECT_EQ(manager->deathPlayerNR, std::vector<int32_t>{2}) << "the wait is the revive time less 0.5 s";
    Seconds(0.2f);
    EXPECT_TRUE(manager->deathPlayerNR.empty());
    // The same step that laid nothing during the wait now paints the cell, so it was the waiting
    // list that held it back.
    Walk(victim, {{0, 5}});
    EXPECT_TRUE(Cell(0, 5)->IsTempOf(1));
}

TEST_F(TerritoryGridTest, ABotsEliminationSendsNoCameraCallAndItsInputStopsUntilTheRevive)
{
    // A revive time of 1.0 gives a wait of 0.5 s, so 0.6 s is enough to see the bot released.
    flow->reviveTime = 1.0f;
    Grid(kLoop, 2.0f);
    GearCharacter red = Runner("Red", 0, 1);
    GearCharacter bot = Runner("Bot", 1, 2, Who::Bot);
    auto* input = bot.object->AddComponent<TerritoryBotDouble>();
    Play();
    Walk(bot, {{5, 5}});
    EXPECT_EQ(input->current.x, 5.0f) << "the cell tells the bot where it is";
    Walk(red, {{1, 2}, {2, 3}, {3, 2}});
    bot.object->GetTransform()->SetPosition(CentreOf(2, 2));
    calls.calls.clear();
    Walk(red, {{3, 1}});
    EXPECT_EQ(bot.object->GetComponent<CountingReset>()->resets, 1);
    // The same elimination of a human victim sends one such call in the test above; a bot's goes
    // without it.
    EXPECT_EQ(calls.Count("ChangeCamera"), 0);
    EXPECT_TRUE(input->stop);
    Seconds(0.6f);
    EXPECT_FALSE(input->stop);
    // On the revive the input is released and told to idle once.
    EXPECT_EQ(input->idles, 1);
}

TEST_F(TerritoryGridTest, TheStreakGivesMedalTwentyExactlyAtItsThresholdAndResetsOnTheVictim)
{
    // The streak's threshold is read from the medal table, so the table has to be loaded before
    // the first elimination.
    LoadMedalTable();
    Grid(kSixBySix);
    GearCharacter killer = Runner("Killer", 0, 1);
    std::vector<GearCharacter> victims;
    for (int k = 0; k < 5; ++k)
        victims.push_back(Runner("Victim" + std::to_string(k), 1, 10 + k));
    Play();
    // Rows are counted from 0 and medals from 1, so medal N sits in row N - 1.
    const int32_t threshold =
        PlayerMedal::MedalConfigurations()[FloorManagerLevel25::kStreakMedal - 1].Value();
    // The steps below are laid out for a threshold of 3: two eliminations without a medal, the
    // third with it, the fourth without another.
    ASSERT_EQ(threshold, 3);
    // Calls DoReset directly, which leaves out captures and trail cuts, so the streak depends on
    // nothing else.
    auto eliminate = [&](GearCharacter& victim, GearCharacter& by)
    { manager->DoReset(*victim.object->GetComponent<CountingReset>(), Character(by)); };
    for (int k = 0; k < 2; ++k)
    {
        eliminate(victims[static_cast<size_t>(k)], killer);
        EXPECT_TRUE(Medals(killer).empty()) << "streak " << manager->MultiKillNumber[1];
    }
    eliminate(victims[2], killer);
    EXPECT_EQ(manager->MultiKillNumber[1], 3);
    EXPECT_EQ(Medals(killer), std::vector<uint32_t>{FloorManagerLevel25::kStreakMedal});
    // The streak goes to 4. The medal is given on reaching the threshold, not for being at or
    // above it, so the list stays at one.
    eliminate(victims[3], killer);
    EXPECT_EQ(Medals(killer).size(), 1u) << "past the threshold nothing more";
    // The roles are swapped: being eliminated is what sets the killer's own streak back to 0.
    eliminate(killer, victims[0]);
    EXPECT_EQ(manager->MultiKillNumber[1], 0);
}

TEST_F(TerritoryGridTest, MedalTwentyTwoComesFromItsOwnRowAndAMissingRowAwardsNothing)
{
    LoadMedalTable();
    // 36 cells less three bases and 25: a capture of 4 is half of the 8 capturable cells.
    Grid(kLoop, 0.4f, -25);
    ASSERT_EQ(manager->maxFloorCount, 8);
    GearCharacter red = Runner("Red", 0, 1);
    Play();
    Walk(red, kLoopWalk);
    EXPECT_EQ(Medals(red), std::vector<uint32_t>{FloorManagerLevel25::kShareMedal});

    Engine::Object::DestroyImmediate(manager->GetSceneObject());
    // Takes the rows away, so the same capture now reaches the medal check with nothing to look
    // up. It must log a warning and carry on without an award.
    PlayerMedal::ResetMedalConfigurations();
    Grid(kLoop, 0.4f, -25);
    GearCharacter other = Runner("Other", 0, 2);
    Play();
    log.Clear();
    Engine::LogCapture warnings;
    Walk(other, kLoopWalk);
    EXPECT_TRUE(Medals(other).empty());
    EXPECT_TRUE(warnings.Contains("no row for medal 22"));
}

// ---------------- bot paths ----------------

TEST_F(TerritoryGridTest, TheRingOffsetsComeInTheListedOrderAlternatingAndReversedFirst)
{
    Grid(kSixBySix);
    // Twelve index offsets around the centre, each with one coordinate at least 4 away from it.
    const std::vector<Engine::Vector2> built = {{-4, 2}, {-2, 4}, {0, 5},  {2, 4},   {4, 2},   {5, 0},
                                                {4, -2}, {2, -4}, {0, -5}, {-2, -4}, {-4, -2}, {-5, 0}};
    // Subtracts the centre, so rings around different cells can be compared with the same list.
    auto offsets = [](const std::array<Engine::Vector2, 12>& ring, Engine::Vector2 at)
    {
        std::vector<std::pair<float, float>> out;
        for (const auto& v : ring)
            out.emplace_back(v.x - at.x, v.y - at.y);
        return out;
    };
    std::vector<std::pair<float, float>> forward, backward;
    for (const auto& v : built)
        forward.emplace_back(v.x, v.y);
    backward.assign(forward.rbegin(), forward.rend());
    // The three calls must stay in this order: the manager flips the direction on each call and a
    // fresh one starts reversed. The centres differ to show that the direction follows the calls
    // and not the position.
    EXPECT_EQ(offsets(manager->getCirclePath({10, 10}), {10, 10}), backward);
    EXPECT_EQ(offsets(manager->getCirclePath({3, 1}), {3, 1}), forward);
    EXPECT_EQ(offsets(manager->getCirclePath({0, 0}), {0, 0}), backward);
}

TEST_F(TerritoryGridTest, APathStartsAtABorderCellAndKeepsOnlyRingCellsOffOwnGroundAndBases)
{
    // With 13 cells a side and the base at (6, 6), the ring reaches indices 1 to 11. No point
    // falls off the map, so the only ones left out are those the test places on purpose.
    std::vector<std::string> map(13, std::string(13, '.'));
    map[6][6] = 'r';
    map[6][1] = 'b';
    map[1][6] = 'R';
    Grid(map);
    GearCharacter bot = Runner("Bot", 0, 1, Who::Bot);
    Steps(3);
    const std::vector<Engine::Vector3> path = manager->getPath(Character(bot));
    ASSERT_FALSE(path.empty());
    // The base cell is the start because it borders neutral ground.
    EXPECT_EQ(path.front(), Cell(6, 6)->GetTransform()->Position());
    // The ring (reversed order first) around (6, 6) less the blue base at (1, 6) and red ground at (6, 1).
    std::vector<Engine::Vector3> expected{Cell(6, 6)->GetTransform()->Position()};
    const std::vector<std::pair<int, int>> ring = {{-5, 0}, {-4, -2}, {-2, -4}, {0, -5}, {2, -4}, {4, -2},
                                                   {5, 0},  {4, 2},   {2, 4},   {0, 5},  {-2, 4}, {-4, 2}};
    // Two of the twelve ring points are skipped, so the path has eleven positions: the start and
    // ten ring cells.
    for (const auto& [di, dj] : ring)
        if (!(di == -5 && dj == 0) && !(di == 0 && dj == -5))
            expected.push_back(Cell(6 + di, 6 + dj)->GetTransform()->Position());
    EXPECT_EQ(path, expected);
}

TEST_F(TerritoryGridTest, NoPathWithoutForeignGroundOrWhenEveryRingPointIsLeftOut)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> map;
    };
    // The first map is red throughout, and the map's edge does not count as foreign ground. In the
    // second, ring points lie at least 4 away in i or j, which a map of 3 by 2 cannot hold. In the
    // third, the only neutral cell is (6, 5), next to the base; a start beside it is too close for
    // its ring to reach it, so the ring finds only red ground or the map's outside.
    const Case cases[] = {
        {"a territory touching nothing foreign", {"rrrr", "rrrr", "rrrr"}},
        {"every ring point off the map", {"rr.", "..."}},
        {"every ring point on a base or home",
         {"RRRRRRRRRRR", "RRRRRRRRRRR", "RRRRRRRRRRR", "RRRRRRRRRRR", "RRRRRRRRRRR", "RRRRRr.RRRR",
          "RRRRRRRRRRR", "RRRRRRRRRRR", "RRRRRRRRRRR", "RRRRRRRRRRR", "RRRRRRRRRRR"}},
    };
    int nr = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Grid(c.map);
        GearCharacter bot = Runner(std::string("Bot") + c.name, 0, nr++, Who::Bot);
        Steps(3);
        // The result is wholly empty: a start cell with no ring point to go to is not returned on
        // its own.
        EXPECT_TRUE(manager->getPath(Character(bot)).empty());
        Engine::Object::DestroyImmediate(manager->GetSceneObject());
    }
}

TEST_F(TerritoryGridTest, TheRefreshWalksTheBorderAndNeverListsInteriorCells)
{
    // A red block of 6 by 6 with a margin of two neutral cells: 20 cells form its rim and 16 its
    // interior.
    std::vector<std::string> map(10, std::string(10, '.'));
    for (int j = 2; j <= 7; ++j)
        for (int i = 2; i <= 7; ++i)
            map[static_cast<size_t>(j)][static_cast<size_t>(i)] = 'r';
    Grid(map);
    Seconds(0.5f);
    // Fetches the list anew on each call, so the second check looks at what the refresh left
    // behind. The asserts matter, since an empty list would pass the interior test without
    // checking a cell.
    auto check = [&](const char* when)
    {
        SCOPED_TRACE(when);
        const std::vector<Engine::Vector2>* edges = manager->EdgesOf(0);
        ASSERT_NE(edges, nullptr);
        ASSERT_FALSE(edges->empty());
        std::set<std::pair<int32_t, int32_t>> listed;
        for (const Engine::Vector2& e : *edges)
        {
            listed.insert({static_cast<int32_t>(e.x), static_cast<int32_t>(e.y)});
            // A cell is interior when all six neighbours are owned. Cell (3, 3) has six red
            // neighbours and must not be listed; (3, 2) has five, as (3, 1) is neutral, so it
            // belongs to the border.
            int owned = 0;
            for (const auto& [i, j] :
                 FloorManagerLevel25::IndexNearBy(static_cast<int32_t>(e.x), static_cast<int32_t>(e.y)))
                owned += Cell(i, j) != nullptr && Cell(i, j)->IsOwnedBy(0) ? 1 : 0;
            EXPECT_LT(owned, 6) << e.x << "," << e.y << " is interior";
        }
        // Every cell of the block's rim is a border cell.
        for (int i = 2; i <= 7; ++i)
        {
            EXPECT_TRUE(listed.contains({i, 2}) && listed.contains({i, 7})) << i;
            EXPECT_TRUE(listed.contains({2, i}) && listed.contains({7, i})) << i;
        }
    };
    check("the first walk");
    // Runs the refresh over a list that is already filled, with the territory unchanged, so the
    // same rim has to come out again.
    manager->updateTeamEdgeList(0);
    check("the refresh");
}

// ---------------- the victim's phone ----------------

TEST_F(TerritoryGridTest, TheVictimsPhoneHandsTheCameraToItsKillerAndBackAfterTheWait)
{
    flow->reviveTime = 2.0f;
    DeathCameraDouble camera;
    ICameraBinding::SetInstance(&camera);
    As(RuntimeType::client);
    Grid(kSixBySix);
    Engine::SceneObject* dead = Engine::SceneObject::Create("DeadPoint");
    manager->deadPoint = Engine::Ref<Engine::Transform>(dead->GetTransform());
    GearCharacter victim = MakeCharacter("Victim", Who::Own, {4, 0, 6});
    victim.object->AddComponent<PlayerResetBehaviour>();
    GearCharacter killer = MakeCharacter("Killer", Who::Remote, {9, 0, 9});
    GearCharacter other = MakeCharacter("Other", Who::Remote, {1, 0, 1});
    // The bystander gets the same component as the victim, so the only thing that keeps the first
    // ChangeCamera call from acting is that this character is not the local player.
    other.object->AddComponent<PlayerResetBehaviour>();
    // The player test is a global hook. The old one is kept and put back at the end, so that later
    // tests do not run with this replacement.
    const auto humanTest = Corvid::Network::NetworkBehaviorAdapter::HasPlayerComponent;
    Corvid::Network::NetworkBehaviorAdapter::HasPlayerComponent = [](const Engine::SceneObject& object)
    { return object.GetComponent<Player>() != nullptr; };
    ASSERT_TRUE(Character(victim).isLocalPlayer());

    // The first argument is the victim's view and the second the eliminating character's. The two
    // calls that must do nothing come before the real one, while the list of blends is still
    // empty.
    manager->ChangeCamera(other.view->ViewID(), killer.view->ViewID());
    EXPECT_TRUE(camera.blends.empty()) << "only the victim's own phone acts";
    manager->ChangeCamera(victim.view->ViewID(), 99999);
    EXPECT_TRUE(camera.blends.empty()) << "nothing without the eliminating character";

    manager->ChangeCamera(victim.view->ViewID(), killer.view->ViewID());
    ASSERT_EQ(camera.blends.size(), 1u);
    EXPECT_EQ(camera.blends[0], std::make_pair(true, FloorManagerLevel25::kDeathBlendSeconds));
    // The camera follows the fixed dead point, not the victim, while the free look turns to the
    // killer.
    EXPECT_EQ(camera.following, dead->GetTransform());
    EXPECT_EQ(dead->GetTransform()->Position(), (Engine::Vector3{4, 0, 6}))
        << "the dead point takes the victim's pose";
    EXPECT_EQ(camera.freeLook, killer.object->GetTransform());
    EXPECT_EQ(camera.priority, FloorManagerLevel25::kFreeLookDeathPriority);
    EXPECT_EQ(camera.updateModes, std::vector<int>{ITerritoryCameraRig::kLateUpdate});
    EXPECT_EQ(flow->countDowns, 1);

    // The revive time of 2.0 s less 0.5 s puts the return at 1.5 s, so it is checked for at 1.4 s
    // and again at 1.6 s.
    Seconds(1.4f);
    EXPECT_EQ(camera.resets, 0);
    Seconds(0.2f);
    EXPECT_EQ(camera.resets, 1) << "back after the revive time less 0.5 s";
    EXPECT_EQ(camera.following, victim.object->GetTransform());
    EXPECT_TRUE(camera.followEnabled);
    EXPECT_EQ(camera.priority, FloorManagerLevel25::kFreeLookRestPriority);
    EXPECT_EQ(camera.updateModes.back(), ITerritoryCameraRig::kFixedUpdate);
    // The return takes two stages: follow target, priority and update mode are back at once, while
    // the simple mode comes later, between 1.6 s and 2.2 s after the elimination.
    EXPECT_EQ(camera.simpleModes, 0);
    Seconds(0.6f);
    EXPECT_EQ(camera.simpleModes, 1);
    Corvid::Network::NetworkBehaviorAdapter::HasPlayerComponent = humanTest;
}

} // namespace
} // namespace Wobbly::Testing
