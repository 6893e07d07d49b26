// The authored item-battle level 31 as the grid bombs and the flow read it: "FLOORLEVEL" tiles on the
// 4-unit grid of the "Floor" layer, walls standing on grid cells, every start point on a free tile with a
// free neighbour to step to, the four kinds of prop boxes, the flow's values and the item manager with
// the unlimited bomb, and enough start points for the places it is registered with.
#include "modes/field/CorvidGameFlowManager_UnLtdItem.h"
#include "modes/field/SceneJsonTestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace Wobbly::Testing
{
namespace
{

using Cell = std::pair<int, int>;

// Reads the scene file anew for each test and walks its object tree once, sorting what it finds
// into tiles, walls, props, start points and view IDs by grid cell. Checks that concern a single
// object run during the walk, so they can fail in either test; those that compare objects with
// each other wait for the first test.
class Level31Scene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scene = ReadContent("scenes/Level_31_art.json");
        for (const nlohmann::json& object : scene.at("objects"))
            Walk(object, {0.0f, 0.0f, 0.0f});
    }
    // World positions add up the parents' (no rotation or scale in this scene).
    void Walk(const nlohmann::json& object, std::array<float, 3> parent)
    {
        // Positions in the file are relative to the parent. A child at x = 4 under a parent at x =
        // 8 stands at 12, which is cell 3. A missing position counts as zero.
        std::array<float, 3> at = parent;
        if (object.contains("transform") && object["transform"].contains("position"))
            for (size_t i = 0; i < 3; ++i)
                at[i] += object["transform"]["position"][i].get<float>();
        const std::string name = object.value("name", "");
        std::string upper = name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // `at` throws if the field is missing, so a view without an ID fails the test instead of
        // being skipped.
        if (const nlohmann::json* view = Component(object, "CorvidNetworkView"))
            viewIds.push_back(view->at("fields").at("viewIdField").get<int>());
        if (upper.find("FLOORLEVEL") != std::string::npos)
        {
            EXPECT_EQ(object.value("layer", 0), 10) << name;
            EXPECT_EQ(at[1], 0.0f) << name;
            const Cell cell = CellOf(at, name);
            // Inserting into a set reports false for a cell that is already there, which is how
            // two tiles in one place are noticed.
            EXPECT_TRUE(tiles.insert(cell).second) << "one tile per cell: " << name;
        }
        if (const nlohmann::json* wall = Component(object, "WallType"))
        {
            EXPECT_EQ(object.value("layer", 0), 10) << name;
            const int kind = wall->at("fields").at("wallType").get<int>();
            // Keyed by cell, so several wall objects in one cell count as one wall with the kind
            // of the last one visited.
            walls[CellOf(at, name)] = kind;
            if (kind == 1)
            {
                EXPECT_NE(Component(object, "CorvidNetworkView"), nullptr)
                    << "a broken wall goes over the network";
            }
        }
        if (const nlohmann::json* box = Component(object, "BombChange"))
        {
            props[CellOf(at, name)] = box->at("fields").at("itemBuffType").get<int>();
            bool hasRoot = false;
            for (const nlohmann::json& child : object.value("children", nlohmann::json::array()))
                hasRoot = hasRoot || child.value("name", "") == "PY_root";
            EXPECT_TRUE(hasRoot) << name;
        }
        // Kept in a list and not in a set, so that two start points in one cell survive until the
        // test compares the sizes. The view IDs are gathered the same way.
        if (Component(object, "SavePoint") != nullptr)
            starts.push_back(CellOf(at, name));
        // Stays a null value if no object carries the flow, which the second test checks before it
        // reads a field.
        if (const nlohmann::json* found = Component(object, CorvidGameFlowManager_UnLtdItem::TypeName))
            flow = found->at("fields");
        for (const nlohmann::json& child : object.value("children", nlohmann::json::array()))
            Walk(child, at);
    }
    static Cell CellOf(const std::array<float, 3>& at, const std::string& name)
    {
        // The remainder must be exactly zero: x = 8 passes, x = 6 leaves 2 and fails. The
        // expectation does not stop the walk, so the nearest cell is still returned. Negative
        // positions work as well, with -8 giving cell -2. Height plays no part.
        EXPECT_EQ(std::fmod(at[0], 4.0f), 0.0f) << name << " off the 4-unit grid";
        EXPECT_EQ(std::fmod(at[2], 4.0f), 0.0f) << name << " off the 4-unit grid";
        return {static_cast<int>(std::lround(at[0] / 4.0f)), static_cast<int>(std::lround(at[2] / 4.0f))};
    }
    // A wall stands on a cell that may also have a tile, so a tile alone is not enough. Prop boxes
    // do not make a cell unfree.
    bool Free(Cell cell) const { return tiles.count(cell) != 0 && walls.count(cell) == 0; }

    nlohmann::json scene;
    nlohmann::json flow;
    std::set<Cell> tiles;
    std::map<Cell, int> walls;
    std::map<Cell, int> props;
    std::vector<Cell> starts;
    std::vector<int> viewIds;
};

TEST_F(Level31Scene, TilesWallsStartPointsAndPropBoxesSitOnTheGrid)
{
    EXPECT_GE(tiles.size(), 100u);
    std::set<int> kinds;
    for (const auto& [cell, kind] : walls)
        kinds.insert(kind);
    // Comparing whole sets demands that both kinds occur and that no other kind does; the prop
    // kinds below are checked in the same way.
    EXPECT_EQ(kinds, (std::set<int>{0, 1})) << "solid and breakable walls";
    std::set<int> propKinds;
    for (const auto& [cell, kind] : props)
    {
        EXPECT_TRUE(Free(cell)) << "a prop box on a free tile";
        propKinds.insert(kind);
    }
    EXPECT_EQ(propKinds, (std::set<int>{0, 1, 2, 3}));
    std::set<Cell> distinct(starts.begin(), starts.end());
    EXPECT_EQ(distinct.size(), starts.size()) << "one start point per cell";
    for (const Cell& start : starts)
    {
        EXPECT_TRUE(Free(start)) << start.first << ", " << start.second;
        int open = 0;
        // Counts the four straight neighbours; diagonal ones do not help a placer. A start with
        // walls on three sides and a free tile on the fourth passes with 1.
        for (const Cell& side : {Cell{start.first + 1, start.second}, Cell{start.first - 1, start.second},
                                 Cell{start.first, start.second + 1}, Cell{start.first, start.second - 1}})
            open += Free(side) ? 1 : 0;
        EXPECT_GE(open, 1) << "a placer steps off its bomb: " << start.first << ", " << start.second;
    }
    // Every walkable tile's edge is closed by a wall: no way off the arena.
    for (const Cell& tile : tiles)
        for (const Cell& side : {Cell{tile.first + 1, tile.second}, Cell{tile.first - 1, tile.second},
                                 Cell{tile.first, tile.second + 1}, Cell{tile.first, tile.second - 1}})
        {
            EXPECT_TRUE(tiles.count(side) != 0 || walls.count(side) != 0)
                << "open edge beside " << tile.first << ", " << tile.second;
        }
    std::set<int> views(viewIds.begin(), viewIds.end());
    EXPECT_EQ(views.size(), viewIds.size()) << "scene view ids are unique";
}

TEST_F(Level31Scene, TheFlowHoldsTheItemBattlesValuesAndTheUnlimitedBomb)
{
    // Stops the test here if the scene has no flow, since reading fields from a null value would
    // throw.
    ASSERT_TRUE(flow.is_object());
    EXPECT_EQ(flow.at("FlowType").get<int>(), static_cast<int>(GameFlowType::UnLtdItem));
    EXPECT_EQ(flow.at("InitPower"), 1);
    EXPECT_EQ(flow.at("BombMaxPower"), 3);
    EXPECT_EQ(flow.at("MaxItemNum"), 3);
    EXPECT_EQ(flow.at("BombCD"), 3);
    EXPECT_EQ(flow.at("SpeedShoeEffect"), 1.5);
    EXPECT_TRUE(flow.at("StartBorder").contains("ref"));
    EXPECT_EQ(flow.at("_bombPowerSprite").size(), 3u);
    // The flow names its item manager by template, so the check follows that name to a second file
    // and reads the component on its root object.
    const nlohmann::json manager = ReadContent(flow.at("itemManagerTemplate").get<std::string>() + ".json");
    const nlohmann::json* items = Component(manager.at("root"), "ItemManager");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->at("fields").at("items"), nlohmann::json::array({"Item_UnLtdBomb"}));
    const nlohmann::json catalog = ReadContent("catalog.json");
    // The flow's templates are looked up by these names, so each one needs an entry among the
    // catalog's addresses.
    for (const char* name : {"Ghost", "AddPower", "AddNum", "AddSpeed", "AddShield", "Item_UnLtdBomb"})
        EXPECT_TRUE(catalog.at("addresses").contains(name)) << name;
    const nlohmann::json server = ReadContent("config/server.json");
    bool registered = false;
    for (const nlohmann::json& level : server.at("relaxConfig").at("relaxLevels"))
    {
        // The other levels are skipped. The flag makes sure that level 31 was met at all, as the
        // loop alone would pass on a list without it.
        if (level.at("levelId") != 31)
            continue;
        registered = true;
        EXPECT_EQ(level.at("sceneName"), "Level_31_art");
        // More places than start points would leave players without a start of their own.
        EXPECT_LE(level.at("playerNum").get<size_t>(), starts.size());
    }
    EXPECT_TRUE(registered);
}

} // namespace
} // namespace Wobbly::Testing
