/*
 * Divides a rectangle taken from the object's transform into a tree of cells, each with its own
 * group id, and turns a position into the list of cells active there. Creation counts the cells
 * first, then builds the root and recursively its children, so that too large a setup is refused
 * before an id is given out. GetActiveCells finds the leaf under the position, writes its path and
 * lets one of three walks append further cells. The path has to stay at the front, root first,
 * because AOIHandleRegion reads the list by level.
 */
#include "net/objects/interest/CullRegion.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/log/LogUtils.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

namespace
{
// The second plane axis of a vector.
float& Second(Engine::Vector3& v, bool yIsUpAxis)
{
    // The first plane axis is x in both cases. True makes the cells lie in x and y, false in x and
    // z; the reference lets callers assign to the chosen axis.
    return yIsUpAxis ? v.y : v.z;
}
float Second(const Engine::Vector3& v, bool yIsUpAxis)
{
    return yIsUpAxis ? v.y : v.z;
}

// Rounds to hundredths so that float noise does not decide a distance lying right on the limit:
// 200.003 and 200 both become 20000.
float RoundedHundredfold(float squared)
{
    return std::nearbyint(squared * 100.0f);
}

// Row sets divide a parent along x, column sets along the second axis.
const std::vector<std::uint8_t>* PercentSet(const CullRegion& region, std::int32_t level, bool rows)
{
    switch (level)
    {
    case 1:
        return rows ? &region.RegionSetRow1 : &region.RegionSetColumn1;
    case 2:
        return rows ? &region.RegionSetRow2 : &region.RegionSetColumn2;
    case 3:
        return rows ? &region.RegionSetRow3 : &region.RegionSetColumn3;
    default:
        return nullptr;
    }
}

// A missing set or entry counts as 0 percent, which gives the cell no extent on that axis.
float Percent(const std::vector<std::uint8_t>* set, std::int32_t index)
{
    return set && index >= 0 && static_cast<std::size_t>(index) < set->size()
               ? static_cast<float>((*set)[static_cast<std::size_t>(index)])
               : 0.0f;
}
} // namespace

// The parent owns the child, and Parent is a plain pointer back. Nodes live on the heap, so growth
// of Childs does not move them and the pointers stay valid.
void CellTreeNode::AddChild(std::unique_ptr<CellTreeNode> child)
{
    child->Parent = this;
    Childs.push_back(std::move(child));
}

bool CellTreeNode::IsPointInsideArea(Engine::Vector3 point, bool yIsUpAxis) const
{
    // The corners have to be sorted because their meaning differs: the root's TopLeft has the
    // larger second coordinate, while a child's TopLeft has the smaller one.
    const float minX = std::fmin(TopLeft.x, BottomRight.x);
    const float maxX = std::fmax(TopLeft.x, BottomRight.x);
    const float minS = std::fmin(Second(TopLeft, yIsUpAxis), Second(BottomRight, yIsUpAxis));
    const float maxS = std::fmax(Second(TopLeft, yIsUpAxis), Second(BottomRight, yIsUpAxis));
    const float s = Second(point, yIsUpAxis);
    // Edges count as inside, so a point on a shared border lies in both neighbouring cells.
    return point.x >= minX && point.x <= maxX && s >= minS && s <= maxS;
}

// A point is near when its distance to the centre is no longer than the cell's full diagonal. For
// a 10 by 10 cell the squared limit is 200: a point 12 along x from the centre (144) is near, one
// at 15 (225) is not.
bool CellTreeNode::IsPointNearCell(Engine::Vector3 point, bool yIsUpAxis, bool calculateHeight)
{
    if (calculateHeight)
    {
        // A negative maxDistance means not computed yet. The value is then kept for the node's
        // lifetime, so a changed Size needs a new node, as a rebuild makes.
        if (maxDistance < 0.0f)
        {
            maxDistance = Size.SqrMagnitude();
        }
        return (point - Center).SqrMagnitude() <= maxDistance;
    }
    if (maxDistance < 0.0f)
    {
        const float s = Second(Size, yIsUpAxis);
        maxDistance = Size.x * Size.x + s * s;
    }
    const float dx = point.x - Center.x;
    const float ds = Second(point, yIsUpAxis) - Second(Center, yIsUpAxis);
    // The centres of equal square cells that touch at a corner are exactly one diagonal apart, so
    // without the rounding such a neighbour could drop in or out.
    return RoundedHundredfold(dx * dx + ds * ds) <= RoundedHundredfold(maxDistance);
}

void CullRegion::Fields(Engine::FieldVisitor& f)
{
    AOIManager::Fields(f);
    f.Field("YIsUpAxis", YIsUpAxis);
    f.Field("Center", Center);
    f.Field("Size", Size);
    // The visitor works on a vector while the member has a fixed size: missing entries become zero
    // vectors and surplus ones are ignored.
    std::vector<Engine::Vector2> subdivisions(Subdivisions.begin(), Subdivisions.end());
    f.Field("Subdivisions", subdivisions);
    for (std::size_t i = 0; i < Subdivisions.size(); ++i)
    {
        Subdivisions[i] = i < subdivisions.size() ? subdivisions[i] : Engine::Vector2();
    }
    const auto bytes = [&f](std::string_view name, std::vector<std::uint8_t>& set)
    {
        std::vector<std::int32_t> entries(set.begin(), set.end());
        f.Field(name, entries);
        set.assign(entries.begin(), entries.end());
    };
    bytes("RegionSetRow1", RegionSetRow1);
    bytes("RegionSetRow2", RegionSetRow2);
    bytes("RegionSetRow3", RegionSetRow3);
    bytes("RegionSetColumn1", RegionSetColumn1);
    bytes("RegionSetColumn2", RegionSetColumn2);
    bytes("RegionSetColumn3", RegionSetColumn3);
    f.Field("isManuallySet", isManuallySet);
    f.Field("regionRec", regionRec);
    f.Field("calculateHeight", calculateHeight);
}

void CullRegion::OnCreated()
{
    CreateCellHierarchy();
}

// Counts the root and the cells of all levels. Two levels of 2 by 2 slices give 1 + 4 + 16 = 21.
// Fractions of a slice are cut off, and negative values count as 0.
std::int32_t CullRegion::CountCells() const
{
    std::int64_t total = 1;
    std::int64_t onLevel = 1;
    for (std::int32_t level = 0; level < NumberOfSubdivisions && level < MAX_NUMBER_OF_SUBDIVISIONS; ++level)
    {
        const Engine::Vector2 slices = Subdivisions[static_cast<std::size_t>(level)];
        const auto a = static_cast<std::int64_t>(std::fmax(slices.x, 0.0f));
        const auto b = static_cast<std::int64_t>(std::fmax(slices.y, 0.0f));
        onLevel *= a * b;
        total += onLevel;
        // Stops the multiplication once the total is far beyond the allowed number of cells.
        if (total > 1000000)
        {
            break;
        }
    }
    return static_cast<std::int32_t>(total);
}

// Discards the old tree before anything can fail, so after a false return RootNode is null,
// GetActiveCells yields an empty list and a handle falls back to the first group.
bool CullRegion::CreateCellHierarchy()
{
    CellTree.RootNode.reset();
    idCounter = FIRST_GROUP_ID;
    if (NumberOfSubdivisions < 0 || NumberOfSubdivisions > MAX_NUMBER_OF_SUBDIVISIONS)
    {
        LogUtils::Error("CullRegion: NumberOfSubdivisions is " + std::to_string(NumberOfSubdivisions) +
                        "; it must lie between 0 and " + std::to_string(MAX_NUMBER_OF_SUBDIVISIONS) + ".");
        CellCount = 0;
        return false;
    }
    // Every cell takes a group id: root and inner cells count as well as leaves.
    CellCount = CountCells();
    // Ids run upwards from FIRST_GROUP_ID and are stored in a byte. With first id 1, 249 cells are
    // allowed and the highest id is 249.
    const std::int32_t allowed = MAX_NUMBER_OF_ALLOWED_CELLS - FIRST_GROUP_ID;
    if (CellCount > allowed)
    {
        LogUtils::Error(
            "There are too many cells created by your subdivision options. Maximum allowed number "
            "of cells is " +
            std::to_string(allowed) + ". Current number of cells is " + std::to_string(CellCount) + ".");
        return false;
    }
    auto root = std::make_unique<CellTreeNode>();
    root->Id = idCounter++;
    root->NodeType = ENodeType::Root;
    root->divisionNumber = 0;
    const Engine::Transform* transform = GetTransform();
    // The region's place and extent come from the transform: its position is the centre and its
    // local scale the full size. The Center and Size members are overwritten with these, whatever
    // was loaded into them.
    root->Center = transform->Position();
    const Engine::Vector3 scale = transform->LocalScale();
    root->Size = Engine::Vector3(scale.x, 0.0f, 0.0f);
    Second(root->Size, YIsUpAxis) = Second(scale, YIsUpAxis);
    Center = root->Center;
    Size = Engine::Vector2(root->Size.x, Second(root->Size, YIsUpAxis));
    root->TopLeft = root->Center;
    root->BottomRight = root->Center;
    // The corners lie half the size from the centre: at x = 0 with width 100 they are at -50 and
    // 50.
    root->TopLeft.x -= root->Size.x / 2.0f;
    root->BottomRight.x += root->Size.x / 2.0f;
    Second(root->TopLeft, YIsUpAxis) += Second(root->Size, YIsUpAxis) / 2.0f;
    Second(root->BottomRight, YIsUpAxis) -= Second(root->Size, YIsUpAxis) / 2.0f;
    CellTree.RootNode = std::move(root);
    if (NumberOfSubdivisions > 0)
    {
        CreateChildren(*CellTree.RootNode, 1);
    }
    return true;
}

// Numbers the cells depth first, since a child's own children are made before its next sibling.
// With first id 1 and two levels of 2 by 2, the first child is 2, its leaves are 3 to 6 and the
// second child is 7.
void CullRegion::CreateChildren(CellTreeNode& parent, std::int32_t level)
{
    const Engine::Vector2 slices = Subdivisions[static_cast<std::size_t>(level - 1)];
    const auto a = static_cast<std::int32_t>(std::fmax(slices.x, 0.0f));
    const auto b = static_cast<std::int32_t>(std::fmax(slices.y, 0.0f));
    const float parentWidth = parent.Size.x;
    const float parentDepth = Second(parent.Size, YIsUpAxis);
    const float left = std::fmin(parent.TopLeft.x, parent.BottomRight.x);
    const float near = std::fmin(Second(parent.TopLeft, YIsUpAxis), Second(parent.BottomRight, YIsUpAxis));
    const std::vector<std::uint8_t>* rowSet = PercentSet(*this, level, true);
    const std::vector<std::uint8_t>* columnSet = PercentSet(*this, level, false);
    float xStart = left;
    for (std::int32_t i = 1; i <= a; ++i)
    {
        // Manual percentages refer to the parent's width: 25 of a 200 wide parent gives 50. They
        // have to add up to 100 for the children to cover the parent. The even split divides by a,
        // which is at least 1 inside this loop.
        const float width = isManuallySet ? parentWidth * Percent(rowSet, i - 1) / 100.0f : parentWidth / a;
        float sStart = near;
        for (std::int32_t j = 1; j <= b; ++j)
        {
            const float depth =
                isManuallySet ? parentDepth * Percent(columnSet, j - 1) / 100.0f : parentDepth / b;
            auto node = std::make_unique<CellTreeNode>();
            node->Id = idCounter++;
            node->divisionNumber = static_cast<std::uint8_t>(level);
            // Despite their names, rowCount and columnCount are positions, counted from 1 within
            // this parent.
            node->rowCount = static_cast<std::uint8_t>(i);
            node->columnCount = static_cast<std::uint8_t>(j);
            node->NodeType = level == NumberOfSubdivisions ? ENodeType::Leaf : ENodeType::Node;
            node->Size = Engine::Vector3(width, 0.0f, 0.0f);
            Second(node->Size, YIsUpAxis) = depth;
            // Copying the parent's centre carries the root's height down to each cell; the two
            // plane axes are then replaced.
            node->Center = parent.Center;
            node->Center.x = xStart + width / 2.0f;
            Second(node->Center, YIsUpAxis) = sStart + depth / 2.0f;
            node->TopLeft = node->Center;
            node->BottomRight = node->Center;
            node->TopLeft.x = xStart;
            node->BottomRight.x = xStart + width;
            Second(node->TopLeft, YIsUpAxis) = sStart;
            Second(node->BottomRight, YIsUpAxis) = sStart + depth;
            // Taken before the move, as node is null afterwards; the reference stays valid because
            // only ownership changes hands.
            CellTreeNode& added = *node;
            parent.AddChild(std::move(node));
            if (level < NumberOfSubdivisions)
            {
                CreateChildren(added, level + 1);
            }
            sStart += depth;
        }
        xStart += width;
    }
}

// Tests leaves only, in the order of their creation, so a point on a shared border goes to the
// earlier cell. Null means that no leaf covers the position.
CellTreeNode* CullRegion::ContainingLeaf(CellTreeNode& node, Engine::Vector3 position)
{
    if (node.NodeType == ENodeType::Leaf)
    {
        return node.IsPointInsideArea(position, YIsUpAxis) ? &node : nullptr;
    }
    for (const std::unique_ptr<CellTreeNode>& child : node.Childs)
    {
        if (CellTreeNode* found = ContainingLeaf(*child, position))
        {
            return found;
        }
    }
    return nullptr;
}

// Climbs from the leaf through Parent and then reverses what it added: leaf 5 under cell 2 gives
// 5, 2, 1 and ends as 1, 2, 5. Index and level then agree, provided that out was empty before.
void CullRegion::PutPath(CellTreeNode& leaf, std::vector<std::uint8_t>& out)
{
    const std::size_t first = out.size();
    for (CellTreeNode* node = &leaf; node; node = node->Parent)
    {
        out.push_back(node->Id);
    }
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

void CullRegion::WalkViewPosition(CellTreeNode& node, Engine::Vector3 position, CellTreeNode* containing,
                                  std::vector<std::uint8_t>& out)
{
    if (node.NodeType != ENodeType::Leaf)
    {
        // A master takes inner cells as well as leaves, so the inner cells of the path already
        // written appear a second time.
        if (isMaster)
        {
            out.push_back(node.Id);
        }
        for (const std::unique_ptr<CellTreeNode>& child : node.Childs)
        {
            WalkViewPosition(*child, position, containing, out);
        }
        return;
    }
    // The containing leaf is skipped because the path has already added it.
    if (&node != containing && (isMaster || node.IsPointNearCell(position, YIsUpAxis, calculateHeight)))
    {
        out.push_back(node.Id);
    }
}

// Measures from the centre of the containing leaf instead of the object, so moves within one cell
// on the plane leave the result unchanged. The inside test keeps out the containing leaf itself,
// except for a master.
void CullRegion::WalkRegionPosition(CellTreeNode& node, Engine::Vector3 centre,
                                    std::vector<std::uint8_t>& out)
{
    if (node.NodeType != ENodeType::Leaf)
    {
        if (isMaster)
        {
            out.push_back(node.Id);
        }
        for (const std::unique_ptr<CellTreeNode>& child : node.Childs)
        {
            WalkRegionPosition(*child, centre, out);
        }
        return;
    }
    if (isMaster || (!node.IsPointInsideArea(centre, YIsUpAxis) &&
                     node.IsPointNearCell(centre, YIsUpAxis, calculateHeight)))
    {
        out.push_back(node.Id);
    }
}

void CullRegion::WalkNearRegion(CellTreeNode& node, std::int32_t row, std::int32_t column,
                                std::vector<std::uint8_t>& out)
{
    if (node.NodeType != ENodeType::Leaf)
    {
        if (isMaster)
        {
            out.push_back(node.Id);
        }
        for (const std::unique_ptr<CellTreeNode>& child : node.Childs)
        {
            WalkNearRegion(*child, row, column, out);
        }
        return;
    }
    // Nearness goes by row and column numbers here, without distances. The containing leaf matches
    // with a difference of 0, so it is listed again after its path.
    if (isMaster || (std::abs(node.rowCount - row) <= 1 && std::abs(node.columnCount - column) <= 1))
    {
        out.push_back(node.Id);
    }
}

void CullRegion::GetActiveCells(Engine::Vector3 position, std::vector<std::uint8_t>& out)
{
    out.clear();
    CellTreeNode* root = CellTree.RootNode.get();
    if (!root)
    {
        return;
    }
    CellTreeNode* leaf = ContainingLeaf(*root, position);
    // Outside every leaf no path is written. The view position walk can still add nearby cells,
    // while the other two need a leaf to start from and, without one, leave the list empty.
    if (leaf)
    {
        PutPath(*leaf, out);
    }
    switch (regionRec)
    {
    case NearRegionRecognization::ViewPosition:
        WalkViewPosition(*root, position, leaf, out);
        break;
    case NearRegionRecognization::RegionPosition:
        if (leaf)
        {
            // Starting from the position keeps the object's own height, which counts when
            // calculateHeight is set; only the plane axes move to the leaf's centre.
            Engine::Vector3 centre = position;
            centre.x = leaf->Center.x;
            Second(centre, YIsUpAxis) = Second(leaf->Center, YIsUpAxis);
            WalkRegionPosition(*root, centre, out);
        }
        break;
    case NearRegionRecognization::NearRegion:
        if (leaf)
        {
            WalkNearRegion(*root, leaf->rowCount, leaf->columnCount, out);
        }
        break;
    }
}

} // namespace Corvid::Network
