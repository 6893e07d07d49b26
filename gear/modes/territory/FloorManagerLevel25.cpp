// FloorManagerLevel25: the manager's life cycle, the grid and its set-up, the cells' looks and repaints.
#include "gear/modes/territory/FloorManagerLevel25.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/modes/territory/TerritoryLinks.h"
#include "match/common/GameEventAdapter.h"
#include "net/room/wire/Value.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{
namespace
{
using Corvid::Network::CorvidVector2;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;
} // namespace

// Runs the territory level's floor from start to teardown and keeps the cells' looks in step
// between peers. OnBegin builds the colour materials, then starts a set-up routine for each role
// the peer has; EnterCells turns the child objects into the dense grid that CellAt reads, so
// lookups find nothing until it has run. On the server the Send methods name cells by index and
// the Rpc handlers turn that index back into a cell of their own grid. All repaints but the reset
// to none end in Paint, where the team number picks the material.
FloorManagerLevel25* FloorManagerLevel25::instance = nullptr;

// ---------------- the manager ----------------

FloorManagerLevel25::FloorManagerLevel25() = default;

FloorManagerLevel25::~FloorManagerLevel25()
{
    if (instance == this)
        instance = nullptr;
}

void FloorManagerLevel25::OnCreated()
{
    // The first manager created takes `instance`; a later one leaves it alone, and the checks on
    // teardown clear the pointer only for its holder.
    NetworkBehaviorAdapter::OnCreated();
    if (instance == nullptr)
        instance = this;
}

void FloorManagerLevel25::OnBegin()
{
    NetworkBehaviorAdapter::OnBegin();
    // ServerSetUp overwrites maxFloorCount with a derived total, so the loaded value is kept apart
    // as the input of that sum.
    _configuredMaxFloorCount = maxFloorCount;
    // Every peer keeps the looks, a battle server too.
    BuildBlocks();
    if (isServer())
    {
        StartRoutine(ServerSetUp());
        // Id 0 means not subscribed, so a repeated call cannot add a second handler. The handler
        // captures `this`, which is why OnDestroyed must remove it.
        if (_gameStartSubscription == 0)
            _gameStartSubscription =
                GameEventAdapter::OnServerGameStart.Add([this] { ClearFloorWayPiont(); });
    }
    // A host is server and client at once and runs both routines; ClientSetUp then leaves the grid
    // to ServerSetUp.
    if (isClient())
        StartRoutine(ClientSetUp());
    if (ITerritoryFlow* flow = ITerritoryFlow::Current())
        flow->SetPlayerCanJump(false);
    // The switch belongs to the pair of layers and not to this object, so it outlives the manager
    // unless OnDestroyed turns the collisions back on.
    Engine::Physics::IgnoreLayerCollision(kFloorLayer, kTerritoryLayer, true);
}

void FloorManagerLevel25::OnDestroyed()
{
    if (_gameStartSubscription != 0)
        GameEventAdapter::OnServerGameStart.Remove(_gameStartSubscription);
    _gameStartSubscription = 0;
    Engine::Physics::IgnoreLayerCollision(kFloorLayer, kTerritoryLayer, false);
    if (instance == this)
        instance = nullptr;
    NetworkBehaviorAdapter::OnDestroyed();
}

std::array<std::pair<int32_t, int32_t>, 6> FloorManagerLevel25::IndexNearBy(int32_t i, int32_t j)
{
    // Odd columns sit half a cell off the even ones, so the second neighbour in each adjacent
    // column depends on the parity of i. (2, 5) is even and gets (3, 4) and (1, 4); seen from (3,
    // 4), which is odd, the shift is +1 and leads back to (2, 5). Neighbourhood has to stay mutual
    // like this or the walks over the grid would break.
    const int32_t shifted = i % 2 == 0 ? j - 1 : j + 1;
    return {{{i, j - 1}, {i, j + 1}, {i + 1, j}, {i - 1, j}, {i + 1, shifted}, {i - 1, shifted}}};
}

FloorPropertyLevel25* FloorManagerLevel25::CellAt(int32_t i, int32_t j) const
{
    // The subtraction is done in 64 bits so that an extreme index cannot wrap round into the grid.
    // With _gridMinI -2, _gridMinJ 0 and 5 rows, (1, 3) becomes column 3, row 3 and element 3 * 5
    // + 3 = 18. An index inside the bounds may still be a hole and give null.
    const int64_t column = static_cast<int64_t>(i) - _gridMinI;
    const int64_t row = static_cast<int64_t>(j) - _gridMinJ;
    if (column < 0 || row < 0 || column >= _gridColumns || row >= _gridRows)
        return nullptr;
    return _grid[static_cast<size_t>(column * _gridRows + row)];
}

FloorPropertyLevel25* FloorManagerLevel25::CellAt(Engine::Vector2 index) const
{
    // A fractional index finds no cell: 2.5 would otherwise be cut to 2 and hit a neighbour's
    // place.
    if (!std::isfinite(index.x) || !std::isfinite(index.y) || index.x != std::trunc(index.x) ||
        index.y != std::trunc(index.y))
        return nullptr;
    return CellAt(static_cast<int32_t>(index.x), static_cast<int32_t>(index.y));
}

TeamWayPiontGroup* FloorManagerLevel25::GroupOf(int32_t team)
{
    const auto found = playerWayPointMap.find(team);
    return found != playerWayPointMap.end() ? &found->second : nullptr;
}

void FloorManagerLevel25::EnterCells()
{
    // Slots of the previous entry are withdrawn first, so a cell that does not make it into the
    // new grid cannot keep a stale one.
    for (FloorPropertyLevel25* cell : _cells)
        cell->slot = -1;
    _cells.clear();
    _grid.clear();
    std::vector<FloorPropertyLevel25*> found;
    Engine::Transform* own = GetTransform();
    for (int k = 0; k < own->ChildCount(); ++k)
    {
        FloorPropertyLevel25* cell = own->GetChild(k)->GetSceneObject()->GetComponent<FloorPropertyLevel25>();
        if (cell == nullptr)
            continue;
        const Engine::Vector2 at = cell->index;
        // The limit of one million keeps I() and J() and the bounds computed from them well within
        // 32 bits.
        if (!std::isfinite(at.x) || !std::isfinite(at.y) || at.x != std::trunc(at.x) ||
            at.y != std::trunc(at.y) || std::fabs(at.x) > 1e6f || std::fabs(at.y) > 1e6f)
        {
            Engine::Log::Warning("FloorManagerLevel25: cell " + cell->GetSceneObject()->GetName() +
                                 " has no whole-number index; left out of the grid");
            continue;
        }
        found.push_back(cell);
    }
    if (found.empty())
    {
        // Zero columns make every CellAt lookup return null.
        _gridColumns = _gridRows = 0;
        return;
    }
    int32_t loI = INT32_MAX, hiI = INT32_MIN, loJ = INT32_MAX, hiJ = INT32_MIN;
    for (const FloorPropertyLevel25* cell : found)
    {
        loI = std::min(loI, cell->I());
        hiI = std::max(hiI, cell->I());
        loJ = std::min(loJ, cell->J());
        hiJ = std::max(hiJ, cell->J());
    }
    _gridMinI = loI;
    _gridMinJ = loJ;
    // Both ends count: columns from -2 to 3 make 3 - (-2) + 1 = 6.
    _gridColumns = hiI - loI + 1;
    _gridRows = hiJ - loJ + 1;
    _grid.assign(static_cast<size_t>(_gridColumns) * static_cast<size_t>(_gridRows), nullptr);
    for (FloorPropertyLevel25* cell : found)
    {
        // This must stay the same layout as in CellAt, column by column with _gridRows cells each.
        const size_t at = static_cast<size_t>(cell->I() - loI) * static_cast<size_t>(_gridRows) +
                          static_cast<size_t>(cell->J() - loJ);
        if (_grid[at] != nullptr)
        {
            Engine::Log::Warning("FloorManagerLevel25: cell " + cell->GetSceneObject()->GetName() +
                                 " repeats an index; the later cell holds it");
            // The earlier cell leaves the list as well as the grid, so _cells holds one cell per
            // index.
            _grid[at]->slot = -1;
            std::erase(_cells, _grid[at]);
        }
        _grid[at] = cell;
        _cells.push_back(cell);
    }
    // Slots are given out only now, after duplicates are gone, so they run without gaps from 0. A
    // slot is the position in _cells and in the stamp arrays, not in _grid.
    for (size_t k = 0; k < _cells.size(); ++k)
        _cells[k]->slot = static_cast<int32_t>(k);
    // A cell is in a set when its stamp equals the set's current generation. Each array needs one
    // entry per slot, since Stamp writes without a bounds check.
    for (std::vector<uint32_t>* stamps :
         {&_captured, &_closed, &_visited, &_inTrail, &_teammate, &_edgeVisited, &_walkVisited})
        stamps->assign(_cells.size(), 0);
    CanOccupyFloor.reserve(_cells.size());
    TeammateFloor.reserve(_cells.size());
    ChekingFloor.reserve(_cells.size());
    _region.reserve(_cells.size());
    _edgeQueue.reserve(_cells.size());
    _walkQueue.reserve(_cells.size());
}

Engine::Routine FloorManagerLevel25::ServerSetUp()
{
    EnterCells();
    int32_t permanents = 0;
    Engine::Transform* own = GetTransform();
    for (int k = 0; k < own->ChildCount(); ++k)
    {
        FloorPropertyLevel25* cell = own->GetChild(k)->GetSceneObject()->GetComponent<FloorPropertyLevel25>();
        if (cell != nullptr && cell->slot >= 0)
        {
            // Only permanent cells keep the team they were loaded with; the others start without
            // an owner.
            if (cell->floorType != FloorType::Permanent)
                cell->TeamBelong = -1;
            cell->LastTeamBelong = -1;
            if (cell->floorType == FloorType::Permanent)
            {
                ++permanents;
                // The first permanent cell found for a team creates the team's group, and later
                // ones leave it as it is.
                if (cell->TeamBelong >= 0 && GroupOf(cell->TeamBelong) == nullptr)
                    playerWayPointMap[cell->TeamBelong].InitSection(cell->index);
                // On a host ClientSetUp paints these cells.
                if (isServerOnly())
                    PaintPermanent(*cell, cell->TeamBelong);
            }
        }
        // The test also holds for k = 0, so the waits come after children 0, 500, 1000 and so on,
        // provided that child carries a cell.
        if (k % kChildrenPerFrame == 0 && cell != nullptr)
            co_yield {};
    }
    // With 10 configured, 21 permanent cells and 500 cells in the grid this gives 10 - 21 + 500 =
    // 489. AddGroupPoint hands the result to the flow along with the points.
    maxFloorCount = _configuredMaxFloorCount - permanents + static_cast<int32_t>(_cells.size());
    _gridReady = true;
    // Comes last because it reads the owners that the loop above has just reset.
    AI_Init();
}

void FloorManagerLevel25::BuildBlocks()
{
    auto build = [this](const std::vector<Engine::Color>& colours,
                        std::vector<std::shared_ptr<Engine::Material>>& blocks, const char* kind)
    {
        // Emptied first so that block k always belongs to colour k, even after a second build.
        blocks.clear();
        for (size_t k = 0; k < colours.size(); ++k)
        {
            auto block = std::make_shared<Engine::Material>(std::string("territory_") + kind + "_" +
                                                            std::to_string(k));
            block->SetColor(ColorReference, colours[k]);
            blocks.push_back(std::move(block));
        }
    };
    build(permanentColors, permanentMaterialPropertyBlocks, "permanent");
    build(occupyColors, occupyMaterialPropertyBlocks, "occupy");
    build(tempColors, tempMaterialPropertyBlocks, "temp");
}

Engine::Routine FloorManagerLevel25::ClientSetUp()
{
    const bool host = isServer();
    // Entering the grid again on a host would renumber slots and wipe stamps the server rules work
    // with, so only a pure client does it.
    if (!host)
        EnterCells();
    Engine::Transform* own = GetTransform();
    for (int k = 0; k < own->ChildCount(); ++k)
    {
        FloorPropertyLevel25* cell = own->GetChild(k)->GetSceneObject()->GetComponent<FloorPropertyLevel25>();
        if (cell != nullptr && cell->floorType == FloorType::Permanent)
            PaintPermanent(*cell, cell->TeamBelong);
        if (k % kChildrenPerFrame == 0 && cell != nullptr)
            co_yield {};
    }
    if (!host)
        _gridReady = true;
}

void FloorManagerLevel25::ClearFloorWayPiont()
{
    if (!isServer())
        return;
    // Trails are emptied but the groups and their entries stay, so whatever was walked before the
    // start cannot count towards a capture.
    for (auto& [team, group] : playerWayPointMap)
    {
        (void)team;
        for (auto& trail : group.playerWayDic)
            trail.way.ClearWayPoint();
    }
    canOccupyFloor = true;
}

bool FloorManagerLevel25::IsWaitingRevive(int32_t playerNr) const
{
    return std::find(deathPlayerNR.begin(), deathPlayerNR.end(), playerNr) != deathPlayerNR.end();
}

void FloorManagerLevel25::AddGroupPoint(int32_t points, int32_t team)
{
    if (ITerritoryFlow* flow = ITerritoryFlow::Current())
        flow->AddGroupPoint(points, team, maxFloorCount);
}

// ---------------- looks ----------------

void FloorManagerLevel25::Paint(FloorPropertyLevel25& cell,
                                const std::vector<std::shared_ptr<Engine::Material>>& blocks, int32_t team)
{
    if (Engine::MeshRenderer* overlay = cell.MeshRenderer.Get())
    {
        // A team without a colour, such as -1, leaves the material as it was, yet the overlay is
        // still shown and the grid object hidden.
        if (team >= 0 && static_cast<size_t>(team) < blocks.size())
            overlay->SetSharedMaterial(blocks[static_cast<size_t>(team)]);
        overlay->SetEnabled(true);
    }
    if (Engine::SceneObject* grid = cell.gridGO.Get())
        grid->SetActive(false);
}

void FloorManagerLevel25::PaintTemp(FloorPropertyLevel25& cell, int32_t team)
{
    Paint(cell, tempMaterialPropertyBlocks, team);
}

void FloorManagerLevel25::PaintOccupy(FloorPropertyLevel25& cell, int32_t team)
{
    Paint(cell, occupyMaterialPropertyBlocks, team);
}

void FloorManagerLevel25::PaintPermanent(FloorPropertyLevel25& cell, int32_t team)
{
    Paint(cell, permanentMaterialPropertyBlocks, team);
}

void FloorManagerLevel25::PaintNone(FloorPropertyLevel25& cell)
{
    // The overlay keeps its last material while disabled; the next Paint replaces it.
    if (Engine::MeshRenderer* overlay = cell.MeshRenderer.Get())
        overlay->SetEnabled(false);
    if (Engine::SceneObject* grid = cell.gridGO.Get())
        grid->SetActive(true);
}

void FloorManagerLevel25::SendTemp(FloorPropertyLevel25& cell, int32_t team)
{
    // A server without a client part paints here itself, to keep its own looks current. The values
    // below must follow the parameter order of RpcFloorChangeToTemp.
    if (isServerOnly())
        PaintTemp(cell, team);
    FloorGear::ClientRpc(*this, "RpcFloorChangeToTemp",
                         Value(ObjectArray{{Value(CorvidVector2{cell.index.x, cell.index.y}), Value(team)}}));
}

void FloorManagerLevel25::SendNone(FloorPropertyLevel25& cell)
{
    if (isServerOnly())
        PaintNone(cell);
    FloorGear::ClientRpc(*this, "RpcFloorChangeToNone",
                         Value(ObjectArray{{Value(CorvidVector2{cell.index.x, cell.index.y})}}));
}

void FloorManagerLevel25::SendOccupy(int32_t team)
{
    // The cells come from _sentCells, which the caller has to fill before this call.
    if (isServerOnly())
        for (const Value& each : _sentCells.items)
            if (const CorvidVector2* at = each.Get<CorvidVector2>())
                if (FloorPropertyLevel25* cell = CellAt(Engine::Vector2{at->x, at->y}))
                    PaintOccupy(*cell, team);
    FloorGear::ClientRpc(*this, "RpcFloorChangeToOccupy",
                         Value(ObjectArray{{Value(team), Value(_sentCells)}}));
}

// ---------------- client handlers ----------------

void FloorManagerLevel25::RpcFloorChangeToTemp(CorvidVector2 index, int32_t team)
{
    // Does nothing when the index has no cell here, which includes the time before this peer's
    // grid is entered.
    if (FloorPropertyLevel25* cell = CellAt(Engine::Vector2{index.x, index.y}))
        PaintTemp(*cell, team);
}

void FloorManagerLevel25::RpcFloorChangeToOccupy(int32_t team, const ObjectArray& cells)
{
    for (const Value& each : cells.items)
    {
        const CorvidVector2* at = each.Get<CorvidVector2>();
        FloorPropertyLevel25* cell = at != nullptr ? CellAt(Engine::Vector2{at->x, at->y}) : nullptr;
        // The first entry that is no vector or has no cell on this peer ends the repaint; cells
        // handled before it keep their new look.
        if (cell == nullptr)
            return;
        PaintOccupy(*cell, team);
    }
}

void FloorManagerLevel25::RpcFloorChangeToNone(CorvidVector2 index)
{
    if (FloorPropertyLevel25* cell = CellAt(Engine::Vector2{index.x, index.y}))
        PaintNone(*cell);
}

void FloorManagerLevel25::Fields(Engine::FieldVisitor& f)
{
    // A colour's position in each list is the team number it stands for, so reordering a list
    // recolours the teams.
    f.Field("permanentColors", permanentColors);
    f.Field("occupyColors", occupyColors);
    f.Field("tempColors", tempColors);
    f.Field("ColorReference", ColorReference);
    f.Field("floorSize", floorSize);
    f.Field("maxFloorCount", maxFloorCount);
    f.Field("deadPoint", deadPoint);
}

} // namespace Wobbly
