/*
 * Checks the tree a region builds from its settings, the groups it reports for a position, its
 * cell limit and the send orders worked out from level shares. The fixture adds the region to an
 * inactive object, configures it and then activates the object, so the tree is built from finished
 * settings. The tests then read the tree directly or ask for the active cells. The regions measure
 * 200 x 200 on X and Z, so the expected ids can be worked out by hand from the slices.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/loop/EngineTest.h"
#include "engine/loop/LogCapture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/objects/interest/AOIManager.h"
#include "net/objects/interest/CullRegion.h"

namespace Corvid::Network
{
namespace
{

using Ids = std::vector<std::uint8_t>;

class CullRegionTest : public Engine::EngineTest
{
protected:
    // A region of 200 x 200 around the origin on X and Z, built from the settings `setUp` gives.
    template <class F> CullRegion* Region(F&& setUp)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("Terrain");
        // Inactive until the settings are in: the tree is built once at creation, so the scale and
        // whatever setUp writes must be there before SetActive(true).
        object->SetActive(false);
        object->GetTransform()->SetLocalScale({200.0f, 1.0f, 200.0f});
        auto* region = object->AddComponent<CullRegion>();
        setUp(*region);
        object->SetActive(true);
        return region;
    }

    // Subdivisions has three entries, so a list of more than three levels would write past its
    // end. Entries beyond the list keep the values they had.
    static void Levels(CullRegion& region, std::initializer_list<Engine::Vector2> levels)
    {
        region.NumberOfSubdivisions = static_cast<std::int32_t>(levels.size());
        std::size_t i = 0;
        for (const Engine::Vector2 level : levels)
        {
            region.Subdivisions[i++] = level;
        }
    }

    static Ids Active(CullRegion& region, Engine::Vector3 at)
    {
        Ids out;
        region.GetActiveCells(at, out);
        return out;
    }

    Engine::LogCapture log;
};

TEST_F(CullRegionTest, CellIdsRunDepthFirstFromTheFirstGroupId)
{
    CullRegion* region = Region([](CullRegion& r) { Levels(r, {{2, 2}}); });
    const CellTreeNode& root = *region->CellTree.RootNode;
    EXPECT_EQ(root.Id, 1);
    EXPECT_EQ(root.NodeType, ENodeType::Root);
    ASSERT_EQ(root.Childs.size(), 4u);
    const std::pair<int, int> places[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}};
    for (std::size_t i = 0; i < 4; ++i)
    {
        const CellTreeNode& leaf = *root.Childs[i];
        // The root takes id 1, so child 0 has id 2 and child 3 has id 5.
        EXPECT_EQ(leaf.Id, i + 2);
        EXPECT_EQ(leaf.rowCount, places[i].first);
        EXPECT_EQ(leaf.columnCount, places[i].second);
        EXPECT_EQ(leaf.NodeType, ENodeType::Leaf);
        EXPECT_EQ(leaf.Parent, &root);
    }
    // Row 1 is the low X half, column 1 the low Z half.
    EXPECT_EQ(Active(*region, {-50, 0, -50}).front(), 1);
    EXPECT_EQ((Active(*region, {-50, 0, -50})[1]), 2);
    EXPECT_EQ((Active(*region, {-50, 0, 50})[1]), 3);
    EXPECT_EQ((Active(*region, {50, 0, -50})[1]), 4);
    // A point on the border of all four leaves belongs to the first.
    EXPECT_EQ((Active(*region, {0, 0, 0})[1]), 2);
    // On the border between the rows but inside column 2: leaves 3 and 5 both contain the point,
    // and the lower id wins.
    EXPECT_EQ((Active(*region, {0, 0, 50})[1]), 3);

    // Two levels: each inner cell's children are numbered before its next sibling.
    CullRegion* deep = Region([](CullRegion& r) { Levels(r, {{2, 2}, {2, 1}}); });
    // The root, its 2 x 2 inner cells, and 2 x 1 leaves in each of those four.
    EXPECT_EQ(deep->CellCount, 1 + 4 + 8);
    const CellTreeNode& first = *deep->CellTree.RootNode->Childs[0];
    EXPECT_EQ(first.NodeType, ENodeType::Node);
    EXPECT_EQ(first.Childs[0]->Id, 3);
    EXPECT_EQ(first.Childs[1]->Id, 4);
    EXPECT_EQ(deep->CellTree.RootNode->Childs[1]->Id, 5);
    const Ids path = Active(*deep, {-90, 0, -90});
    // The path takes the first three entries, root 1, inner cell 2, leaf 3. Neighbouring leaves
    // may follow it, so only this prefix is compared.
    ASSERT_GE(path.size(), 3u);
    EXPECT_EQ(Ids(path.begin(), path.begin() + 3), (Ids{1, 2, 3}));
}

// The point lies in leaf 2, whose centre is (-75, -75); a cell's diagonal is about 70.7. From the
// point, the centres of leaves 3 and 6 are about 66.7 away and that of leaf 7 about 91.9, so the
// view position leaves 7 out. From the centre of leaf 2, leaf 7 is exactly one diagonal away and
// still counts.
TEST_F(CullRegionTest, ActiveCellsByRecognition)
{
    struct Case
    {
        const char* name;
        NearRegionRecognization rec;
        bool master;
        Engine::Vector3 at;
        Ids expected;
    };
    // One level of 4 x 4 cells of 50 x 50: ids 2 to 17, row by row of X slices.
    const Case cases[] = {
        {"view position: path, then leaves within one cell diagonal of the point",
         NearRegionRecognization::ViewPosition,
         false,
         {-90, 0, -90},
         {1, 2, 3, 6}},
        {"region position: path, then the leaves near the leaf's centre",
         NearRegionRecognization::RegionPosition,
         false,
         {-90, 0, -90},
         {1, 2, 3, 6, 7}},
        {"near region: the leaf a second time among its neighbours",
         NearRegionRecognization::NearRegion,
         false,
         {-90, 0, -90},
         {1, 2, 2, 3, 6, 7}},
        {"near region outside the region: nothing",
         NearRegionRecognization::NearRegion,
         false,
         {500, 0, 500},
         {}},
        {"a master takes the root again and every leaf",
         NearRegionRecognization::NearRegion,
         true,
         {-90, 0, -90},
         {1, 2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
    };
    for (const Case& c : cases)
    {
        CullRegion* region = Region(
            [&c](CullRegion& r)
            {
                Levels(r, {{4, 4}});
                r.regionRec = c.rec;
                r.isMaster = c.master;
            });
        EXPECT_EQ(Active(*region, c.at), c.expected) << c.name;
    }
}

// The limit is 250 minus the first group id. With first id 1 it is 249, so 246 cells are built;
// with first id 5 it is 245, and the same settings are refused with one error. CellCount holds the
// computed number even then, while the root stays null.
TEST_F(CullRegionTest, CellLimitCountsEveryCellAndBuildsNothingAbove)
{
    struct Case
    {
        std::initializer_list<Engine::Vector2> levels;
        std::uint8_t first;
        bool built;
        std::int32_t cells;
    };
    const Case cases[] = {
        {{}, 1, true, 1},
        {{{4, 4}}, 1, true, 17},
        {{{7, 7}, {2, 2}}, 1, true, 1 + 49 + 196},
        // 246 cells: one more than 250 - 5 allows.
        {{{7, 7}, {2, 2}}, 5, false, 246},
        // The product of all three entries would be 0 here; the cells of the configured levels count.
        {{{4, 4}, {4, 4}}, 1, false, 1 + 16 + 256},
    };
    for (const Case& c : cases)
    {
        log.Clear();
        CullRegion* region = Region(
            [&c](CullRegion& r)
            {
                Levels(r, c.levels);
                // Written after Levels, so that the unused third entry is zero in each case and
                // must not affect the count.
                r.Subdivisions[2] = {0, 0};
                r.FIRST_GROUP_ID = c.first;
            });
        EXPECT_EQ(region->CellCount, c.cells);
        EXPECT_EQ(region->CellTree.RootNode != nullptr, c.built);
        const auto errors = log.Lines(Engine::LogKind::Error);
        EXPECT_EQ(errors.size(), c.built ? 0u : 1u);
        // The checks above do not stop the test, so an empty list has to be ruled out before
        // errors[0] is read.
        if (!c.built && !errors.empty())
        {
            EXPECT_NE(errors[0].find("There are too many cells created by your subdivision options. Maximum "
                                     "allowed number of cells is " +
                                     std::to_string(250 - c.first) + ". Current number of cells is " +
                                     std::to_string(c.cells) + "."),
                      std::string::npos);
        }
    }
}

// The order is a repeating list of levels, one per pass. A share of 25 for the root gives it one
// entry in four, {0, 1, 1, 1}; 50 gives one in two, and 100 leaves nothing but the root. A zero or
// negative share for a level that needs one gives an empty order.
TEST_F(CullRegionTest, SendOrdersFromLevelShares)
{
    struct Case
    {
        std::int32_t target;
        std::array<std::int32_t, 3> ratios;
        Ids expected;
    };
    const Case cases[] = {
        {1, {25, 0, 0}, {0, 1, 1, 1}}, {1, {50, 0, 0}, {0, 1}}, {2, {25, 50, 0}, {0, 2, 1, 2}},
        {1, {100, 0, 0}, {0}},         {1, {0, 0, 0}, {}},      {2, {25, -5, 0}, {}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(AdjustDivisionOrder({}, c.target, 1, c.ratios), c.expected)
            << c.target << ": " << c.ratios[0] << ", " << c.ratios[1];
    }

    CullRegion* region = Region([](CullRegion& r) { Levels(r, {{4, 4}, {2, 2}}); });
    // Set after the region was created: AdjustSendOrder works from the shares as they stand when
    // it is called.
    region->FirstLevelInformationRatioLevel = 25;
    region->SecondLevelInformationRatioLevel = 50;
    log.Clear();
    ASSERT_TRUE(region->AdjustSendOrder());
    EXPECT_EQ(region->SUBDIVISION_SECOND_LEVEL_ORDER, (Ids{0, 2, 1, 2}));
    EXPECT_TRUE(log.Lines(Engine::LogKind::Log).back().ends_with("Order {0|2|1|2|}"));
}

} // namespace
} // namespace Corvid::Network
