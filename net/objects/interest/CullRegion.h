#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "net/objects/interest/AOIManager.h"

namespace Engine
{
class SceneObject;
}

namespace Corvid::Network
{

enum class ENodeType : std::int32_t
{
    Root = 0,
    Node = 1,
    Leaf = 2,
};

enum class NearRegionRecognization : std::int32_t
{
    ViewPosition = 0,
    RegionPosition = 1,
    NearRegion = 2,
};

// One rectangular cell of a region; its id is an interest group.
class CellTreeNode
{
public:
    std::uint8_t divisionNumber = 0;
    std::uint8_t rowCount = 1;
    std::uint8_t columnCount = 1;
    std::uint8_t Id = 0;
    Engine::Vector3 Center;
    Engine::Vector3 Size;
    Engine::Vector3 TopLeft;
    Engine::Vector3 BottomRight;
    ENodeType NodeType = ENodeType::Root;
    CellTreeNode* Parent = nullptr;
    std::vector<std::unique_ptr<CellTreeNode>> Childs;

    void AddChild(std::unique_ptr<CellTreeNode> child);
    // Within TopLeft to BottomRight on both plane axes, bounds included.
    bool IsPointInsideArea(Engine::Vector3 point, bool yIsUpAxis) const;
    bool IsPointNearCell(Engine::Vector3 point, bool yIsUpAxis, bool calculateHeight);

private:
    float maxDistance = -1.0f;
};

struct CellTree
{
    std::unique_ptr<CellTreeNode> RootNode;
};

// A scene area divided into a tree of cells, built once at creation; every cell is an interest
// group, numbered depth first from FIRST_GROUP_ID. Placed on the region's object: its position is
// the centre, its local scale on the plane axes the size.
class CullRegion : public AOIManager
{
public:
    static constexpr const char* TypeName = "CullRegion";

    std::int32_t CellCount = 0;
    Network::CellTree CellTree;
    std::map<std::int32_t, Engine::Ref<Engine::SceneObject>> Map;
    // Cells span X and Y when set, X and Z otherwise.
    bool YIsUpAxis = false;
    bool RecreateCellHierarchy = false;
    std::uint8_t idCounter = 0;
    Engine::Vector3 Center;
    Engine::Vector2 Size{25.0f, 25.0f};
    // Per level: slices along X and along the second axis.
    std::array<Engine::Vector2, 3> Subdivisions{};
    std::vector<std::uint8_t> RegionSetRow1, RegionSetRow2, RegionSetRow3;
    std::vector<std::uint8_t> RegionSetColumn1, RegionSetColumn2, RegionSetColumn3;
    bool isManuallySet = false;
    NearRegionRecognization regionRec = NearRegionRecognization::ViewPosition;
    bool calculateHeight = false;

    void Fields(Engine::FieldVisitor& f);
    void OnCreated() override;

    // Builds the tree from the settings (done once at creation). False, with nothing built, when
    // the tree would hold more cells than the group ids allow or the level count is out of range.
    bool CreateCellHierarchy();
    // Every cell the tree holds with these settings, root and inner cells included.
    std::int32_t CountCells() const;

    // The groups active at a position, by regionRec: for a position inside the region, entries 0 to
    // NumberOfSubdivisions are the path from the root to its leaf. `out` is cleared and refilled.
    void GetActiveCells(Engine::Vector3 position, std::vector<std::uint8_t>& out);

private:
    void CreateChildren(CellTreeNode& parent, std::int32_t level);
    CellTreeNode* ContainingLeaf(CellTreeNode& node, Engine::Vector3 position);
    void PutPath(CellTreeNode& leaf, std::vector<std::uint8_t>& out);
    void WalkViewPosition(CellTreeNode& node, Engine::Vector3 position, CellTreeNode* containing,
                          std::vector<std::uint8_t>& out);
    void WalkRegionPosition(CellTreeNode& node, Engine::Vector3 centre, std::vector<std::uint8_t>& out);
    void WalkNearRegion(CellTreeNode& node, std::int32_t row, std::int32_t column,
                        std::vector<std::uint8_t>& out);
};

} // namespace Corvid::Network
