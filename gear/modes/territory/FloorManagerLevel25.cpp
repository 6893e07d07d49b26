#include "gear/modes/territory/FloorManagerLevel25.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/core/GearPresentation.h"
#include "gear/modes/territory/TerritoryLinks.h"
#include "match/CorvidGameFlowManager.h"
#include "match/common/GameEventAdapter.h"
#include "match/logs/AcLogConvert.h"
#include "match/logs/Aclogger.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/wire/Value.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/character/Player_AI.h"
#include "player/respawn/PlayerResetBehaviour.h"
#include "player/respawn/ResetBehaviourBase.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerMedal.h"
#include "player/roster/PlayerWrapper.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{
namespace
{
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::CorvidVector2;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;

bool SameIndex(Engine::Vector2 a, Engine::Vector2 b)
{
    return a.x == b.x && a.y == b.y;
}

int32_t ViewIdOf(const Engine::Component* component)
{
    const CorvidNetworkView* view =
        component != nullptr ? CorvidNetworkView::Get(*component->GetSceneObject()) : nullptr;
    return view != nullptr ? view->ViewID() : 0;
}

PlayerBase* CharacterOfView(int32_t viewId)
{
    CorvidNetworkView* view = Corvid::Network::CorvidNetwork::GetNetworkView(viewId);
    return view != nullptr ? view->GetSceneObject()->GetComponent<PlayerBase>() : nullptr;
}

ITerritoryBotInput* BotInputOf(PlayerBase& character)
{
    return character.GetSceneObject()->GetComponent<ITerritoryBotInput>();
}

bool IsGaming()
{
    const CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
    return flow != nullptr && flow->IsGaming();
}

float ReviveWait()
{
    const ITerritoryFlow* flow = ITerritoryFlow::Current();
    return std::max(0.0f,
                    (flow != nullptr ? flow->PlayerReviveTime() : 0.0f) - FloorManagerLevel25::kReviveLead);
}

bool ReachesThreshold(int32_t value, double measure)
{
    return measure == static_cast<double>(value);
}

bool ShareAtLeast(int32_t value, double measure)
{
    return measure >= static_cast<double>(value) / 100.0;
}
} // namespace

FloorManagerLevel25* FloorManagerLevel25::instance = nullptr;

// ---------------- cells ----------------

void FloorPropertyLevel25::TriggerEnter(Engine::Collider& other)
{
    Engine::SceneObject* object = other.GetSceneObject();
    if (object == nullptr)
        return;
    FloorManagerLevel25* manager = floorManager.Get();
    if (PlayerBase* character = object->GetComponentInParent<PlayerBase>(true))
    {
        if (manager != nullptr)
            manager->FloorChangeToTemp(*this, *character);
        if (ITerritoryBotInput* bot = BotInputOf(*character))
            bot->SetCurrentIndex(index);
    }
}

void FloorPropertyLevel25::Fields(Engine::FieldVisitor& f)
{
    f.Field("floorManager", floorManager);
    f.Field("index", index);
    f.Field("floorType", floorType);
    f.Field("TeamBelong", TeamBelong);
    f.Field("MeshRenderer", MeshRenderer);
    f.Field("gridGO", gridGO);
}

void FloorTriggerLevel25::OnTriggerEnter(Engine::Collider& other)
{
    if (FloorPropertyLevel25* cell = floorProperty.Get())
        cell->TriggerEnter(other);
}

void FloorTriggerLevel25::Fields(Engine::FieldVisitor& f)
{
    f.Field("floorProperty", floorProperty);
}

// ---------------- trails ----------------

void PlayerWayPointGroup::AddWayPiont(Engine::Vector2 index)
{
    const int32_t i = static_cast<int32_t>(index.x);
    const int32_t j = static_cast<int32_t>(index.y);
    if (playerWayPoint.empty())
    {
        maxI = minI = i;
        maxJ = minJ = j;
    }
    else
    {
        maxI = std::max(maxI, i);
        minI = std::min(minI, i);
        maxJ = std::max(maxJ, j);
        minJ = std::min(minJ, j);
    }
    playerWayPoint.push_back(index);
}

bool PlayerWayPointGroup::Holds(Engine::Vector2 index) const
{
    return FirstAt(index) >= 0;
}

int32_t PlayerWayPointGroup::FirstAt(Engine::Vector2 index) const
{
    for (size_t k = 0; k < playerWayPoint.size(); ++k)
        if (SameIndex(playerWayPoint[k], index))
            return static_cast<int32_t>(k);
    return -1;
}

void TeamWayPiontGroup::Widen(Engine::Vector2 index)
{
    const int32_t i = static_cast<int32_t>(index.x);
    const int32_t j = static_cast<int32_t>(index.y);
    maxI = std::max(maxI, i);
    minI = std::min(minI, i);
    maxJ = std::max(maxJ, j);
    minJ = std::min(minJ, j);
}

void TeamWayPiontGroup::InitSection(Engine::Vector2 index)
{
    Widen(index);
}

void TeamWayPiontGroup::AddWayPiont(PlayerBase& character, Engine::Vector2 index)
{
    PlayerWayPointGroup* trail = TrailOf(character);
    if (trail == nullptr)
    {
        playerWayDic.push_back({Engine::Ref<PlayerBase>(&character), {}});
        trail = &playerWayDic.back().way;
    }
    Widen(index);
    trail->AddWayPiont(index);
}

PlayerWayPointGroup* TeamWayPiontGroup::TrailOf(const PlayerBase& character)
{
    for (Trail& each : playerWayDic)
        if (each.character.Get() == &character)
            return &each.way;
    return nullptr;
}

const PlayerWayPointGroup* TeamWayPiontGroup::TrailOf(const PlayerBase& character) const
{
    return const_cast<TeamWayPiontGroup*>(this)->TrailOf(character);
}

bool TeamWayPiontGroup::CanOccupy(const PlayerBase& character) const
{
    const PlayerWayPointGroup* trail = TrailOf(character);
    return trail != nullptr && trail->WayPointCount() > 0;
}

std::vector<Engine::Ref<PlayerBase>>& TeamWayPiontGroup::ListOf(PlayerBase& character)
{
    for (Connections& each : teammateConnect)
        if (each.character.Get() == &character)
            return each.mates;
    teammateConnect.push_back({Engine::Ref<PlayerBase>(&character), {}});
    return teammateConnect.back().mates;
}

const std::vector<Engine::Ref<PlayerBase>>*
TeamWayPiontGroup::ConnectionsOf(const PlayerBase& character) const
{
    for (const Connections& each : teammateConnect)
        if (each.character.Get() == &character)
            return &each.mates;
    return nullptr;
}

void TeamWayPiontGroup::AddConnect(const std::vector<Engine::Ref<PlayerBase>>& passers)
{
    for (const auto& passer : passers)
    {
        PlayerBase* each = passer.Get();
        if (each == nullptr)
            continue;
        std::vector<Engine::Ref<PlayerBase>>& list = ListOf(*each);
        for (const auto& other : passers)
        {
            PlayerBase* mate = other.Get();
            if (mate == nullptr || mate == each)
                continue;
            if (std::none_of(list.begin(), list.end(), [mate](const auto& r) { return r.Get() == mate; }))
                list.emplace_back(mate);
        }
    }
}

bool TeamWayPiontGroup::IsConnected(const PlayerBase& first, const PlayerBase& second) const
{
    const auto* list = ConnectionsOf(first);
    return list != nullptr &&
           std::any_of(list->begin(), list->end(), [&second](const auto& r) { return r.Get() == &second; });
}

void TeamWayPiontGroup::ClearConnected(const PlayerBase& character)
{
    for (Connections& each : teammateConnect)
    {
        if (each.character.Get() == &character)
            each.mates.clear();
        else
            std::erase_if(each.mates, [&character](const auto& r) { return r.Get() == &character; });
    }
}

// ---------------- the manager ----------------

FloorManagerLevel25::FloorManagerLevel25() = default;

FloorManagerLevel25::~FloorManagerLevel25()
{
    if (instance == this)
        instance = nullptr;
}

void FloorManagerLevel25::OnCreated()
{
    NetworkBehaviorAdapter::OnCreated();
    if (instance == nullptr)
        instance = this;
}

void FloorManagerLevel25::OnBegin()
{
    NetworkBehaviorAdapter::OnBegin();
    _configuredMaxFloorCount = maxFloorCount;
    // Every peer keeps the looks, a battle server too.
    BuildBlocks();
    if (isServer())
    {
        StartRoutine(ServerSetUp());
        if (_gameStartSubscription == 0)
            _gameStartSubscription =
                GameEventAdapter::OnServerGameStart.Add([this] { ClearFloorWayPiont(); });
    }
    if (isClient())
        StartRoutine(ClientSetUp());
    if (ITerritoryFlow* flow = ITerritoryFlow::Current())
        flow->SetPlayerCanJump(false);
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
    const int32_t shifted = i % 2 == 0 ? j - 1 : j + 1;
    return {{{i, j - 1}, {i, j + 1}, {i + 1, j}, {i - 1, j}, {i + 1, shifted}, {i - 1, shifted}}};
}

FloorPropertyLevel25* FloorManagerLevel25::CellAt(int32_t i, int32_t j) const
{
    const int64_t column = static_cast<int64_t>(i) - _gridMinI;
    const int64_t row = static_cast<int64_t>(j) - _gridMinJ;
    if (column < 0 || row < 0 || column >= _gridColumns || row >= _gridRows)
        return nullptr;
    return _grid[static_cast<size_t>(column * _gridRows + row)];
}

FloorPropertyLevel25* FloorManagerLevel25::CellAt(Engine::Vector2 index) const
{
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
    _gridColumns = hiI - loI + 1;
    _gridRows = hiJ - loJ + 1;
    _grid.assign(static_cast<size_t>(_gridColumns) * static_cast<size_t>(_gridRows), nullptr);
    for (FloorPropertyLevel25* cell : found)
    {
        const size_t at = static_cast<size_t>(cell->I() - loI) * static_cast<size_t>(_gridRows) +
                          static_cast<size_t>(cell->J() - loJ);
        if (_grid[at] != nullptr)
        {
            Engine::Log::Warning("FloorManagerLevel25: cell " + cell->GetSceneObject()->GetName() +
                                 " repeats an index; the later cell holds it");
            _grid[at]->slot = -1;
            std::erase(_cells, _grid[at]);
        }
        _grid[at] = cell;
        _cells.push_back(cell);
    }
    for (size_t k = 0; k < _cells.size(); ++k)
        _cells[k]->slot = static_cast<int32_t>(k);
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
            if (cell->floorType != FloorType::Permanent)
                cell->TeamBelong = -1;
            cell->LastTeamBelong = -1;
            if (cell->floorType == FloorType::Permanent)
            {
                ++permanents;
                if (cell->TeamBelong >= 0 && GroupOf(cell->TeamBelong) == nullptr)
                    playerWayPointMap[cell->TeamBelong].InitSection(cell->index);
                if (isServerOnly())
                    PaintPermanent(*cell, cell->TeamBelong);
            }
        }
        if (k % kChildrenPerFrame == 0 && cell != nullptr)
            co_yield {};
    }
    maxFloorCount = _configuredMaxFloorCount - permanents + static_cast<int32_t>(_cells.size());
    _gridReady = true;
    AI_Init();
}

void FloorManagerLevel25::BuildBlocks()
{
    auto build = [this](const std::vector<Engine::Color>& colours,
                        std::vector<std::shared_ptr<Engine::Material>>& blocks, const char* kind)
    {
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
    if (Engine::MeshRenderer* overlay = cell.MeshRenderer.Get())
        overlay->SetEnabled(false);
    if (Engine::SceneObject* grid = cell.gridGO.Get())
        grid->SetActive(true);
}

void FloorManagerLevel25::SendTemp(FloorPropertyLevel25& cell, int32_t team)
{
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
    if (isServerOnly())
        for (const Value& each : _sentCells.items)
            if (const CorvidVector2* at = each.Get<CorvidVector2>())
                if (FloorPropertyLevel25* cell = CellAt(Engine::Vector2{at->x, at->y}))
                    PaintOccupy(*cell, team);
    FloorGear::ClientRpc(*this, "RpcFloorChangeToOccupy",
                         Value(ObjectArray{{Value(team), Value(_sentCells)}}));
}

// ---------------- the stepping rule ----------------

void FloorManagerLevel25::FloorChangeToTemp(FloorPropertyLevel25& cell, PlayerBase& character)
{
    if (!isServer() || !IsGaming() || !canOccupyFloor || cell.slot < 0 || CellAt(cell.index) != &cell)
        return;
    if (IsWaitingRevive(character.GetPlayerNr()))
        return;
    const int32_t t = character.GetGroupId();
    if (t < 0)
        return;
    TeamWayPiontGroup& group = playerWayPointMap[t];
    const bool foreign = cell.TeamBelong != t;
    if (foreign || cell.floorType == FloorType::Temp)
        group.AddWayPiont(character, cell.index);
    if (foreign && cell.floorType == FloorType::Permanent)
        return;
    if (cell.IsOwnedBy(t))
    {
        if (group.CanOccupy(character))
        {
            OccupyFloor(character);
            if (PlayerWayPointGroup* trail = group.TrailOf(character))
                trail->ClearWayPoint();
        }
        if (cell.floorType == FloorType::Permanent)
            return;
    }
    auto addPasser = [&cell, &character, &group]
    {
        if (std::none_of(cell.playerPassBy.begin(), cell.playerPassBy.end(),
                         [&character](const auto& r) { return r.Get() == &character; }))
            cell.playerPassBy.emplace_back(&character);
        group.AddConnect(cell.playerPassBy);
    };
    if (cell.floorType == FloorType::Temp)
    {
        if (cell.TeamBelong == t)
        {
            addPasser();
            return;
        }
        DisChangeFloor(cell, character);
    }
    if (cell.floorType == FloorType::Occupy)
    {
        if (cell.TeamBelong == t)
            return;
        AddGroupPoint(-1, cell.TeamBelong);
    }
    if (!cell.IsTempOf(t))
    {
        cell.floorType = FloorType::Temp;
        cell.TeamBelong = t;
        SendTemp(cell, t);
        cell.playerPassBy.clear();
        cell.playerPassBy.emplace_back(&character);
    }
    else
        addPasser();
}

// ---------------- capture ----------------

void FloorManagerLevel25::OccupyFloor(PlayerBase& character)
{
    const int32_t t = character.GetGroupId();
    TeamWayPiontGroup* found = GroupOf(t);
    const PlayerWayPointGroup* trail = found != nullptr ? found->TrailOf(character) : nullptr;
    if (trail == nullptr || _cells.empty())
        return;
    TeamWayPiontGroup& group = *found;
    maxI = trail->maxI;
    maxJ = trail->maxJ;
    minI = trail->minI;
    minJ = trail->minJ;
    ++_generation;
    CanOccupyFloor.clear();
    TeammateFloor.clear();
    ChekingFloor.clear();
    _region.clear();
    for (const Engine::Vector2& at : trail->playerWayPoint)
        if (FloorPropertyLevel25* cell = CellAt(at))
            Stamp(_inTrail, cell->slot, _generation);

    for (int32_t i = minI - 2; i <= maxI + 2; ++i)
        for (int32_t j = minJ - 2; j <= maxJ + 1; ++j)
        {
            FloorPropertyLevel25* cell = CellAt(i, j);
            if (cell == nullptr || cell->floorType == FloorType::Permanent ||
                (cell->floorType == FloorType::Occupy && cell->TeamBelong == t))
                continue;
            if (cell->IsTempOf(t) && Stamped(_inTrail, cell->slot, _generation))
            {
                if (!Stamped(_captured, cell->slot, _generation))
                {
                    Stamp(_captured, cell->slot, _generation);
                    CanOccupyFloor.push_back(cell);
                }
                continue;
            }
            if (!Stamped(_captured, cell->slot, _generation) && !Stamped(_closed, cell->slot, _generation))
                FloodFrom(*cell, character, t, group);
        }

    const int32_t n = static_cast<int32_t>(CanOccupyFloor.size());
    AddGroupPoint(n, t);
    if (ITerritoryFlow* flow = ITerritoryFlow::Current())
        flow->AddRelatePlayerScore(character.GetPlayerNr(), n);
    if (maxFloorCount > 0)
        AwardIfRow(character, kShareMedal, ShareAtLeast, static_cast<double>(n) / maxFloorCount);
    SetOtherTeamScoreAndTurnFloorToIndex(character, t, group);
    SendOccupy(t);
    group.ClearConnected(character);
    int32_t s = 0;
    for (size_t u = 0; u < _losses.size(); ++u)
        if (_losses[u] > 0)
        {
            AddGroupPoint(-_losses[u], static_cast<int32_t>(u));
            s -= _losses[u];
        }
    if (n > 0)
        LogGoal(character, t, n, n - s);
}

void FloorManagerLevel25::FloodFrom(FloorPropertyLevel25& start, PlayerBase& character, int32_t team,
                                    TeamWayPiontGroup& group)
{
    _regionEnclosed = true;
    ++_floodGeneration;
    if (_floodGeneration == 0)
    {
        std::fill(_visited.begin(), _visited.end(), 0);
        _floodGeneration = 1;
    }
    ChekingFloor.clear();
    ChekingFloor.push_back(&start);
    Stamp(_visited, start.slot, _floodGeneration);
    for (size_t head = 0; head < ChekingFloor.size(); ++head)
    {
        FloorPropertyLevel25* d = ChekingFloor[head];
        if (d->floorType != FloorType::Permanent)
            _region.push_back(d);
        for (const auto& [i, j] : IndexNearBy(d->I(), d->J()))
        {
            FloorPropertyLevel25* n = CellAt(i, j);
            if (n != nullptr && Stamped(_visited, n->slot, _floodGeneration))
                continue;
            CheckNearByFloor(i, j, character, team, group);
            if (n != nullptr)
                Stamp(_visited, n->slot, _floodGeneration);
        }
    }
    ChekingFloor.clear();
    if (_regionEnclosed)
    {
        AddTeammateFloorNearBy(group);
        auto capture = [this](FloorPropertyLevel25* cell)
        {
            if (!Stamped(_captured, cell->slot, _generation))
            {
                Stamp(_captured, cell->slot, _generation);
                CanOccupyFloor.push_back(cell);
            }
        };
        for (FloorPropertyLevel25* cell : TeammateFloor)
            capture(cell);
        for (FloorPropertyLevel25* cell : _region)
            capture(cell);
    }
    else
        for (FloorPropertyLevel25* cell : _region)
            Stamp(_closed, cell->slot, _generation);
    _region.clear();
    TeammateFloor.clear();
}

void FloorManagerLevel25::CheckNearByFloor(int32_t i, int32_t j, PlayerBase& character, int32_t team,
                                           TeamWayPiontGroup& group)
{
    FloorPropertyLevel25* cell = CellAt(i, j);
    if (cell == nullptr || i < group.minI - 1 || i > group.maxI + 1 || j < group.minJ - 1 ||
        j > group.maxJ + 1)
    {
        _regionEnclosed = false;
        return;
    }
    if (cell->TeamBelong != team)
    {
        const bool outsideTrail = i < minI - 1 || i > maxI + 1 || j < minJ - 1 || j > maxJ + 1;
        if (!_regionEnclosed && outsideTrail)
            return;
        ChekingFloor.push_back(cell);
        return;
    }
    if (!_regionEnclosed || cell->floorType != FloorType::Temp || Stamped(_inTrail, cell->slot, _generation))
        return;
    for (const auto& passer : cell->playerPassBy)
    {
        const PlayerBase* mate = passer.Get();
        if (mate != nullptr && group.IsConnected(character, *mate))
        {
            if (!Stamped(_teammate, cell->slot, _generation))
            {
                Stamp(_teammate, cell->slot, _generation);
                TeammateFloor.push_back(cell);
            }
            return;
        }
    }
}

void FloorManagerLevel25::AddTeammateFloorNearBy(TeamWayPiontGroup& group)
{
    _lastOnTrail.clear();
    for (const FloorPropertyLevel25* cell : TeammateFloor)
        for (const auto& passer : cell->playerPassBy)
        {
            PlayerBase* q = passer.Get();
            if (q == nullptr)
                continue;
            auto entry = std::find_if(_lastOnTrail.begin(), _lastOnTrail.end(),
                                      [q](const auto& e) { return e.first == q; });
            if (entry == _lastOnTrail.end())
            {
                _lastOnTrail.emplace_back(q, -1);
                entry = _lastOnTrail.end() - 1;
            }
            if (const PlayerWayPointGroup* trail = group.TrailOf(*q))
                entry->second = std::max(entry->second, trail->FirstAt(cell->index));
        }
    for (const auto& [q, last] : _lastOnTrail)
    {
        if (last < 1)
            continue;
        const PlayerWayPointGroup* trail = group.TrailOf(*q);
        for (int32_t k = 0; k < last; ++k)
        {
            // A trail holds the enemy bases it stepped on; a base never joins a capture.
            FloorPropertyLevel25* cell = CellAt(trail->playerWayPoint[static_cast<size_t>(k)]);
            if (cell != nullptr && cell->floorType != FloorType::Permanent &&
                !Stamped(_teammate, cell->slot, _generation))
            {
                Stamp(_teammate, cell->slot, _generation);
                TeammateFloor.push_back(cell);
            }
        }
    }
}

void FloorManagerLevel25::SetOtherTeamScoreAndTurnFloorToIndex(PlayerBase& character, int32_t team,
                                                               TeamWayPiontGroup& group)
{
    (void)group;
    _losses.fill(0);
    _victims.clear();
    _sentCells.items.clear();
    _sentCells.items.reserve(CanOccupyFloor.size());
    // The characters that can be eliminated: playing, of another team, with a trail entry in their group.
    _candidates.clear();
    if (PlayerManager* roster = PlayerManager::Instance())
        for (PlayerBase* q : roster->PlayingPlayerList())
        {
            if (q == nullptr || q->GetGroupId() == team)
                continue;
            const TeamWayPiontGroup* theirs = GroupOf(q->GetGroupId());
            if (theirs != nullptr && theirs->TrailOf(*q) != nullptr)
                _candidates.push_back({q, q->GetTransform()->Position(), false});
        }
    for (FloorPropertyLevel25* cell : CanOccupyFloor)
    {
        if (cell->floorType == FloorType::Occupy && cell->TeamBelong != team && cell->TeamBelong >= 0 &&
            static_cast<size_t>(cell->TeamBelong) < _losses.size())
            ++_losses[static_cast<size_t>(cell->TeamBelong)];
        const Engine::Vector3 centre = cell->GetTransform()->Position();
        for (Candidate& each : _candidates)
            if (!each.near && Engine::Vector3::Distance(each.at, centre) < floorSize)
            {
                each.near = true;
                _victims.push_back(each.character);
            }
        cell->LastTeamBelong = team;
        cell->floorType = FloorType::Occupy;
        cell->TeamBelong = team;
        _sentCells.items.emplace_back(CorvidVector2{cell->index.x, cell->index.y});
    }
    // Each victim is eliminated once, however many captured cells it stood near.
    for (PlayerBase* victim : _victims)
        Eliminate(*victim, character);
}

void FloorManagerLevel25::Eliminate(PlayerBase& victim, PlayerBase& by)
{
    TeamWayPiontGroup* theirs = GroupOf(victim.GetGroupId());
    PlayerWayPointGroup* trail = theirs != nullptr ? theirs->TrailOf(victim) : nullptr;
    if (trail == nullptr)
        return;
    LogFail(victim, victim.GetGroupId(), trail->WayPointCount());
    trail->ClearWayPoint();
    theirs->ClearConnected(victim);
    if (ResetBehaviourBase* respawn = victim.GetSceneObject()->GetComponent<ResetBehaviourBase>())
        DoReset(*respawn, by);
}

// ---------------- trail cuts ----------------

void FloorManagerLevel25::DisChangeFloor(FloorPropertyLevel25& cell, PlayerBase& by)
{
    const int32_t u = cell.TeamBelong;
    TeamWayPiontGroup* group = GroupOf(u);
    if (group == nullptr)
        return;
    const Engine::Vector2 at = cell.index;
    // Victims are collected first: the death routine may reach back into the group.
    std::vector<Engine::Ref<PlayerBase>> owners;
    for (const auto& each : group->playerWayDic)
        if (each.character.Get() != nullptr && each.way.Holds(at))
            owners.push_back(each.character);
    for (const auto& ownerRef : owners)
    {
        PlayerBase* p = ownerRef.Get();
        PlayerWayPointGroup* trail = p != nullptr ? group->TrailOf(*p) : nullptr;
        if (trail == nullptr)
            continue;
        ++_generation;
        if (const auto* mates = group->ConnectionsOf(*p))
            for (const auto& mate : *mates)
                if (const PlayerWayPointGroup* theirs =
                        mate.Get() != nullptr ? group->TrailOf(*mate.Get()) : nullptr)
                    for (const Engine::Vector2& index : theirs->playerWayPoint)
                        if (FloorPropertyLevel25* shared = CellAt(index))
                            Stamp(_teammate, shared->slot, _generation);
        for (const Engine::Vector2& index : trail->playerWayPoint)
        {
            FloorPropertyLevel25* back = CellAt(index);
            if (back == nullptr || !back->IsTempOf(u) || Stamped(_teammate, back->slot, _generation))
                continue;
            if (back->LastTeamBelong == -1)
            {
                back->TeamBelong = -1;
                back->floorType = FloorType::None;
                SendNone(*back);
            }
            else
            {
                const int32_t last = back->LastTeamBelong;
                AddGroupPoint(1, last);
                back->floorType = FloorType::Occupy;
                back->TeamBelong = last;
                _sentCells.items.clear();
                _sentCells.items.emplace_back(CorvidVector2{back->index.x, back->index.y});
                SendOccupy(last);
            }
        }
        LogFail(*p, u, trail->WayPointCount());
        trail->ClearWayPoint();
        group->ClearConnected(*p);
        if (ResetBehaviourBase* respawn = p->GetSceneObject()->GetComponent<ResetBehaviourBase>())
        {
            if (ITerritoryEffects* effects = ITerritoryEffects::Current())
                effects->SpawnBeAttackByGhostEffect(*p);
            FloorGear::ClientRpc(*this, "ClientShowGhostEffect", Value(ObjectArray{{Value(ViewIdOf(p))}}));
            DoReset(*respawn, by);
        }
    }
}

// ---------------- eliminations ----------------

void FloorManagerLevel25::DoReset(ResetBehaviourBase& respawn, PlayerBase& by)
{
    PlayerBase* victim = respawn.GetSceneObject()->GetComponent<PlayerBase>();
    if (victim == nullptr)
        return;
    const int32_t victimView = ViewIdOf(victim);
    const int32_t byView = ViewIdOf(&by);
    const bool views = victimView != 0 && byView != 0;
    deathPlayerNR.push_back(victim->GetPlayerNr());
    respawn.DoReset();
    if (dynamic_cast<Player_AI*>(victim) != nullptr)
    {
        respawn.ResetPositionOnlyToSavePoint();
        if (ITerritoryBotInput* bot = BotInputOf(*victim))
            bot->SetStop(true);
    }
    else if (views)
        FloorGear::ClientRpc(*this, "ChangeCamera", Value(ObjectArray{{Value(victimView), Value(byView)}}));
    MultiKillNumber[victim->GetPlayerNr()] = 0;
    const auto streak = MultiKillNumber.find(by.GetPlayerNr());
    if (streak != MultiKillNumber.end())
    {
        ++streak->second;
        AwardIfRow(by, kStreakMedal, ReachesThreshold, static_cast<double>(streak->second));
    }
    else
        MultiKillNumber[by.GetPlayerNr()] = 1;
    if (views)
        FloorGear::ClientRpc(*this, "PlayerBreakOccupy",
                             Value(ObjectArray{{Value(victimView), Value(byView)}}));
    StartRoutine(DeathRoutine(Engine::Ref<PlayerBase>(victim), Engine::Ref<ResetBehaviourBase>(&respawn)));
}

Engine::Routine FloorManagerLevel25::DeathRoutine(Engine::Ref<PlayerBase> victim,
                                                  Engine::Ref<ResetBehaviourBase> respawn)
{
    const int32_t nr = victim.Get() != nullptr ? victim.Get()->GetPlayerNr() : -1;
    co_await Engine::WaitForSeconds(ReviveWait());
    PlayerBase* character = victim.Get();
    if (character == nullptr)
        co_return;
    if (const auto found = std::find(deathPlayerNR.begin(), deathPlayerNR.end(), nr);
        found != deathPlayerNR.end())
        deathPlayerNR.erase(found);
    if (respawn.Get() != nullptr && dynamic_cast<Player_AI*>(character) != nullptr)
        if (ITerritoryBotInput* bot = BotInputOf(*character))
        {
            bot->SetStop(false);
            bot->SetIdle();
        }
}

void FloorManagerLevel25::AwardIfRow(PlayerBase& character, uint32_t medal,
                                     bool (*passes)(int32_t value, double measure), double measure)
{
    // The table is read by position (row m - 1 holds medal m) and may be shorter than the medal ids.
    const auto& rows = PlayerMedal::MedalConfigurations();
    const size_t row = static_cast<size_t>(medal) - 1;
    if (medal == 0 || row >= rows.size())
    {
        Engine::Log::Warning("FloorManagerLevel25: the medal table has no row for medal " +
                             std::to_string(medal) + "; not awarded");
        return;
    }
    if (passes(rows[row].Value(), measure))
        FloorGear::AwardMedal(character, medal);
}

void FloorManagerLevel25::LogFail(PlayerBase& character, int32_t team, int32_t trailLength)
{
    Aclogger* log = Aclogger::instance;
    if (log == nullptr || dynamic_cast<Player*>(&character) == nullptr)
        return;
    const std::shared_ptr<PlayerWrapper>& record = character.PlayerWrap();
    if (record && record->BasicInfo())
        log->AcLogLevel25Fail(ToAcLogProfile(*record->BasicInfo()), team, trailLength);
}

void FloorManagerLevel25::LogGoal(PlayerBase& character, int32_t team, int32_t points, int32_t emptyPoints)
{
    Aclogger* log = Aclogger::instance;
    if (log == nullptr || dynamic_cast<Player*>(&character) == nullptr)
        return;
    const std::shared_ptr<PlayerWrapper>& record = character.PlayerWrap();
    if (record && record->BasicInfo())
        log->AcLogLevel25Goal(ToAcLogProfile(*record->BasicInfo()), team, points, emptyPoints);
}

// ---------------- client handlers ----------------

void FloorManagerLevel25::RpcFloorChangeToTemp(CorvidVector2 index, int32_t team)
{
    if (FloorPropertyLevel25* cell = CellAt(Engine::Vector2{index.x, index.y}))
        PaintTemp(*cell, team);
}

void FloorManagerLevel25::RpcFloorChangeToOccupy(int32_t team, const ObjectArray& cells)
{
    for (const Value& each : cells.items)
    {
        const CorvidVector2* at = each.Get<CorvidVector2>();
        FloorPropertyLevel25* cell = at != nullptr ? CellAt(Engine::Vector2{at->x, at->y}) : nullptr;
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

void FloorManagerLevel25::ClientShowGhostEffect(int32_t viewId)
{
    PlayerBase* character = CharacterOfView(viewId);
    if (ITerritoryEffects* effects = ITerritoryEffects::Current(); effects != nullptr && character != nullptr)
        effects->SpawnBeAttackByGhostEffect(*character);
}

void FloorManagerLevel25::PlayerBreakOccupy(int32_t victimViewId, int32_t byViewId)
{
    PlayerBase* victim = CharacterOfView(victimViewId);
    PlayerBase* by = CharacterOfView(byViewId);
    if (victim != nullptr && by != nullptr)
        victim->OnPlayerBreakOccupy(*by);
}

void FloorManagerLevel25::ChangeCamera(int32_t victimViewId, int32_t byViewId)
{
    PlayerBase* victim = CharacterOfView(victimViewId);
    PlayerBase* by = CharacterOfView(byViewId);
    if (victim == nullptr || by == nullptr || !victim->isLocalPlayer())
        return;
    auto* respawn = victim->GetSceneObject()->GetComponent<PlayerResetBehaviour>();
    if (respawn == nullptr)
        return;
    ICameraBinding* binding = ICameraBinding::instance();
    ITerritoryCameraRig* rig = ITerritoryCameraRig::Current();
    if (rig != nullptr)
    {
        rig->SetBlend(true, kDeathBlendSeconds);
        if (Engine::Transform* point = deadPoint.Get())
        {
            point->SetPosition(victim->GetTransform()->Position());
            point->SetRotation(victim->GetTransform()->Rotation());
            rig->FollowAndLookAt(point);
        }
        rig->FreeLookAt(by->GetTransform(), kFreeLookDeathPriority);
    }
    if (binding != nullptr)
        binding->SetUpdateMode(ITerritoryCameraRig::kLateUpdate);
    respawn->ResetPositionOnlyToSavePoint();
    if (ITerritoryFlow* flow = ITerritoryFlow::Current())
        flow->ShowDeathCountDown();
    _cameraVictim = Engine::Ref<PlayerBase>(victim);
    StartRoutine(CameraRoutine());
}

Engine::Routine FloorManagerLevel25::CameraRoutine()
{
    co_await Engine::WaitForSeconds(ReviveWait());
    ResetCamera();
}

void FloorManagerLevel25::ResetCamera()
{
    PlayerBase* local = _cameraVictim.Get();
    ITerritoryCameraRig* rig = ITerritoryCameraRig::Current();
    ICameraBinding* binding = ICameraBinding::instance();
    if (local == nullptr || (rig != nullptr && rig->Following() == local->GetTransform()))
        return;
    if (rig != nullptr)
        rig->SetBlend(false, 0.0f);
    if (binding != nullptr)
        binding->ResetCamera();
    StartRoutine(ChangeModeLater());
    if (rig != nullptr)
    {
        rig->SetFollowEnabled(true);
        rig->SetFreeLookPriority(kFreeLookRestPriority);
        rig->FollowAndLookAt(local->GetTransform());
    }
    if (binding != nullptr)
        binding->SetUpdateMode(ITerritoryCameraRig::kFixedUpdate);
    if (auto* respawn = local->GetSceneObject()->GetComponent<PlayerResetBehaviour>())
        respawn->GenEffect(*local->GetTransform());
}

Engine::Routine FloorManagerLevel25::ChangeModeLater()
{
    co_await Engine::WaitForSeconds(kChangeModeDelay);
    if (ITerritoryCameraRig* rig = ITerritoryCameraRig::Current())
        rig->SimpleFollowWorldUp();
}

// ---------------- bot paths ----------------

void FloorManagerLevel25::BuildDirections()
{
    _allDirections.clear();
    constexpr float kDegrees = 3.14159265358979f / 180.0f;
    for (int k = 1; k <= 12; ++k)
    {
        const float angle = static_cast<float>(30 * k) * kDegrees;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        const float x = -1.0f;
        const float y = 0.0f;
        _allDirections.push_back({std::trunc((c * x + s * y) * 5.0f), std::trunc((c * y - s * x) * 5.0f)});
    }
}

bool FloorManagerLevel25::EdgeOr(FloorPropertyLevel25& cell)
{
    if (cell.floorType != FloorType::Occupy && cell.floorType != FloorType::Permanent)
        return false;
    int32_t all = 0;
    int32_t same = 0;
    for (const auto& [i, j] : IndexNearBy(cell.I(), cell.J()))
        if (const FloorPropertyLevel25* n = CellAt(i, j))
        {
            ++all;
            if (n->TeamBelong == cell.TeamBelong)
                ++same;
        }
    cell.nearBySameGroupCount = same;
    return all != same;
}

void FloorManagerLevel25::AI_Init()
{
    for (FloorPropertyLevel25* cell : _cells)
    {
        if (cell->TeamBelong == -1 || !EdgeOr(*cell))
            continue;
        teamEdgeList[cell->TeamBelong].push_back(cell->index);
        if (cell->floorType == FloorType::Permanent && !teamKeepList.contains(cell->TeamBelong))
            teamKeepList[cell->TeamBelong] = cell->index;
    }
    BuildDirections();
    StartRoutine(BorderWalk());
    StartRoutine(AIBrain());
}

const std::vector<Engine::Vector2>* FloorManagerLevel25::EdgesOf(int32_t team) const
{
    const auto found = teamEdgeList.find(team);
    return found != teamEdgeList.end() ? &found->second : nullptr;
}

void FloorManagerLevel25::recursionGetEdge(int32_t i, int32_t j, int32_t team)
{
    int32_t owned = 0;
    int32_t total = 6;
    for (const auto& [ni, nj] : IndexNearBy(i, j))
    {
        FloorPropertyLevel25* n = CellAt(ni, nj);
        if (n == nullptr)
        {
            --total;
            continue;
        }
        if (!n->IsOwnedBy(team))
            continue;
        ++owned;
        if (!Stamped(_walkVisited, n->slot, _walkGeneration))
        {
            Stamp(_walkVisited, n->slot, _walkGeneration);
            _walkQueue.push_back(n);
        }
    }
    if (total == 2)
        teamKeepList[team] = Engine::Vector2{static_cast<float>(i), static_cast<float>(j)};
    if (owned < total)
        teamEdgeList[team].push_back(Engine::Vector2{static_cast<float>(i), static_cast<float>(j)});
}

void FloorManagerLevel25::useEdgeGetEdge(int32_t i, int32_t j, int32_t team)
{
    int32_t owned = 0;
    int32_t total = 6;
    for (const auto& [ni, nj] : IndexNearBy(i, j))
    {
        const FloorPropertyLevel25* n = CellAt(ni, nj);
        if (n == nullptr)
            --total;
        else if (n->IsOwnedBy(team))
            ++owned;
    }
    if (owned == 6)
        return;
    for (const auto& [ni, nj] : IndexNearBy(i, j))
    {
        FloorPropertyLevel25* n = CellAt(ni, nj);
        if (n != nullptr && n->IsOwnedBy(team) && !Stamped(_edgeVisited, n->slot, _edgeGeneration))
        {
            Stamp(_edgeVisited, n->slot, _edgeGeneration);
            _edgeQueue.push_back(n);
        }
    }
    if (owned < total)
        teamEdgeList[team].push_back(Engine::Vector2{static_cast<float>(i), static_cast<float>(j)});
}

void FloorManagerLevel25::WalkFrom(int32_t team, bool alongBorder)
{
    const auto keep = teamKeepList.find(team);
    FloorPropertyLevel25* start = keep != teamKeepList.end() ? CellAt(keep->second) : nullptr;
    ++_edgeGeneration;
    _edgeQueue.clear();
    if (start == nullptr)
        return;
    Stamp(_edgeVisited, start->slot, _edgeGeneration);
    _edgeQueue.push_back(start);
    for (size_t head = 0; head < _edgeQueue.size(); ++head)
    {
        const FloorPropertyLevel25* c = _edgeQueue[head];
        if (alongBorder)
            useEdgeGetEdge(c->I(), c->J(), team);
        else
            recursionGetEdge(c->I(), c->J(), team);
    }
    _edgeQueue.clear();
}

void FloorManagerLevel25::updateTeamEdgeList(int32_t team)
{
    const auto found = teamEdgeList.find(team);
    if (found == teamEdgeList.end())
        return;
    found->second.clear();
    WalkFrom(team, true);
}

Engine::Routine FloorManagerLevel25::BorderWalk()
{
    std::vector<int32_t> teams;
    for (const auto& [team, list] : teamEdgeList)
    {
        (void)list;
        teams.push_back(team);
    }
    for (const int32_t team : teams)
    {
        teamEdgeList[team].clear();
        const auto keep = teamKeepList.find(team);
        FloorPropertyLevel25* start = keep != teamKeepList.end() ? CellAt(keep->second) : nullptr;
        if (start == nullptr)
            continue;
        ++_walkGeneration;
        _walkQueue.clear();
        _walkQueue.push_back(start);
        Stamp(_walkVisited, start->slot, _walkGeneration);
        for (size_t head = 0; head < _walkQueue.size(); ++head)
        {
            if ((head + 1) % kStepsPerFrame == 0)
                co_yield {};
            const FloorPropertyLevel25* c = _walkQueue[head];
            recursionGetEdge(c->I(), c->J(), team);
        }
        _walkQueue.clear();
        co_yield {};
    }
}

Engine::Routine FloorManagerLevel25::AIBrain()
{
    for (;;)
    {
        co_await Engine::WaitForSeconds(kBorderRefreshSeconds);
        const int32_t team = _nextRefreshTeam;
        _nextRefreshTeam = (_nextRefreshTeam + 1) % kBorderRefreshTeams;
        updateTeamEdgeList(team);
    }
}

std::array<Engine::Vector2, 12> FloorManagerLevel25::getCirclePath(Engine::Vector2 index)
{
    if (_allDirections.size() != 12)
        BuildDirections();
    std::reverse(_allDirections.begin(), _allDirections.end());
    std::array<Engine::Vector2, 12> ring{};
    for (size_t k = 0; k < ring.size(); ++k)
        ring[k] = Engine::Vector2{index.x + _allDirections[k].x, index.y + _allDirections[k].y};
    return ring;
}

std::vector<Engine::Vector3> FloorManagerLevel25::getPath(PlayerBase& character)
{
    std::vector<Engine::Vector3> path;
    const int32_t t = character.GetGroupId();
    const std::vector<Engine::Vector2>* edges = t >= 0 ? EdgesOf(t) : nullptr;
    if (edges == nullptr || edges->empty())
        return path;
    const Engine::Vector2 e =
        (*edges)[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(edges->size())))];
    const FloorPropertyLevel25* border = CellAt(e);
    for (const Engine::Vector2& at : getCirclePath(e))
    {
        const FloorPropertyLevel25* cell = CellAt(at);
        if (cell == nullptr || cell->floorType == FloorType::Permanent ||
            (cell->floorType == FloorType::Occupy && cell->TeamBelong == t))
            continue;
        path.push_back(cell->GetTransform()->Position());
    }
    if (path.empty() || border == nullptr)
        return {};
    path.insert(path.begin(), border->GetTransform()->Position());
    return path;
}

void FloorManagerLevel25::Fields(Engine::FieldVisitor& f)
{
    f.Field("permanentColors", permanentColors);
    f.Field("occupyColors", occupyColors);
    f.Field("tempColors", tempColors);
    f.Field("ColorReference", ColorReference);
    f.Field("floorSize", floorSize);
    f.Field("maxFloorCount", maxFloorCount);
    f.Field("deadPoint", deadPoint);
}

} // namespace Wobbly
