// FloorManagerLevel25: the stepping rule and the capture of what a trail closes off (server).
#include "gear/modes/territory/FloorManagerLevel25.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/modes/territory/TerritoryLinks.h"
#include "match/CorvidGameFlowManager.h"
#include "net/room/wire/Value.h"
#include "player/character/PlayerBase.h"
#include "player/respawn/ResetBehaviourBase.h"
#include "player/roster/PlayerManager.h"

#include <algorithm>

namespace Wobbly
{
namespace
{
using Corvid::Network::CorvidVector2;

// Turns a character's steps into territory on the server. Stepping off the team's land lays
// temporary cells and records them in a trail; stepping back onto owned land runs the capture,
// which takes the trail cells plus each region that a flood fill finds closed off. Points move in
// two places: a cell taken from an enemy's land costs that enemy its point at the step, while land
// swallowed by a capture is charged when the capture settles. The passes share generation stamps
// and the ChekingFloor, _region, TeammateFloor and CanOccupyFloor lists, so a capture has to
// finish before another starts. Enemies standing near captured cells are eliminated last.
bool IsGaming()
{
    const CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
    return flow != nullptr && flow->IsGaming();
}

// The row value is a whole percentage and the measure a fraction. With 120 cells captured out of
// 2000 the measure is 0.06, which passes a row of 5 (0.05) but not a row of 7 (0.07).
bool ShareAtLeast(int32_t value, double measure)
{
    return measure >= static_cast<double>(value) / 100.0;
}
} // namespace

// ---------------- the stepping rule ----------------

void FloorManagerLevel25::FloorChangeToTemp(FloorPropertyLevel25& cell, PlayerBase& character)
{
    // The last test accepts the cell only if it is the very object the grid holds at its index,
    // because the capture code reaches cells through CellAt and the slot stamps.
    if (!isServer() || !IsGaming() || !canOccupyFloor || cell.slot < 0 || CellAt(cell.index) != &cell)
        return;
    if (IsWaitingRevive(character.GetPlayerNr()))
        return;
    const int32_t t = character.GetGroupId();
    if (t < 0)
        return;
    TeamWayPiontGroup& group = playerWayPointMap[t];
    const bool foreign = cell.TeamBelong != t;
    // Own temporary cells are recorded as well, so walking back over a trail appends the same
    // index again. Own occupied land is not recorded, which is why a trail starts at the first
    // step outside it.
    if (foreign || cell.floorType == FloorType::Temp)
        group.AddWayPiont(character, cell.index);
    // An enemy base becomes part of the trail but never changes hands, so nothing after this point
    // may touch it.
    if (foreign && cell.floorType == FloorType::Permanent)
        return;
    if (cell.IsOwnedBy(t))
    {
        // An empty trail means the character is only walking about at home, and nothing is
        // captured.
        if (group.CanOccupy(character))
        {
            // OccupyFloor reads the trail's points and bounds, so the trail can be emptied only
            // after it returns.
            OccupyFloor(character);
            if (PlayerWayPointGroup* trail = group.TrailOf(character))
                trail->ClearWayPoint();
        }
        if (cell.floorType == FloorType::Permanent)
            return;
    }
    auto addPasser = [&cell, &character, &group]
    {
        // Passers are kept unique per cell. Everyone on the list is then linked pairwise, which
        // later lets a capture by one of them use the trail of another.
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
        // Cutting the trail may hand this cell back to the team that held it before, possibly the
        // walker's own, so the Occupy test below has to come after it.
        DisChangeFloor(cell, character);
    }
    if (cell.floorType == FloorType::Occupy)
    {
        if (cell.TeamBelong == t)
            return;
        // The owner loses its point here, at the step. The capture therefore does not charge
        // temporary cells again, and a cut trail has to give the point back.
        AddGroupPoint(-1, cell.TeamBelong);
    }
    // LastTeamBelong is left alone when the cell turns temporary, since it tells DisChangeFloor
    // whom to return the cell to.
    if (!cell.IsTempOf(t))
    {
        cell.floorType = FloorType::Temp;
        cell.TeamBelong = t;
        SendTemp(cell, t);
        // The passer list restarts with the new claim; names left from an earlier trail would link
        // characters who never shared this one.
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
    // The trail's bounds are copied to members because CheckNearByFloor uses them to limit how far
    // an open region is followed.
    maxI = trail->maxI;
    maxJ = trail->maxJ;
    minI = trail->minI;
    minJ = trail->minJ;
    // A new generation makes the _inTrail, _captured, _closed and _teammate stamps of earlier
    // passes stale at once, without wiping the arrays.
    ++_generation;
    CanOccupyFloor.clear();
    TeammateFloor.clear();
    ChekingFloor.clear();
    _region.clear();
    for (const Engine::Vector2& at : trail->playerWayPoint)
        if (FloorPropertyLevel25* cell = CellAt(at))
            Stamp(_inTrail, cell->slot, _generation);

    // The scan covers the trail's box with a margin around it: for a trail with i from 10 to 14, i
    // runs from 8 to 16. Bases and the team's own occupied cells are skipped, as there is nothing
    // to gain from them.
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
            // A cell already captured, or already found to lie in an open region, needs no second
            // flood, so each region is normally explored once.
            if (!Stamped(_captured, cell->slot, _generation) && !Stamped(_closed, cell->slot, _generation))
                FloodFrom(*cell, character, t, group);
        }

    const int32_t n = static_cast<int32_t>(CanOccupyFloor.size());
    AddGroupPoint(n, t);
    if (ITerritoryFlow* flow = ITerritoryFlow::Current())
        flow->AddRelatePlayerScore(character.GetPlayerNr(), n);
    // Without a known floor count the share cannot be computed, so no medal is considered.
    if (maxFloorCount > 0)
        AwardIfRow(character, kShareMedal, ShareAtLeast, static_cast<double>(n) / maxFloorCount);
    // This must come before SendOccupy and the loss loop: it fills _sentCells and counts _losses
    // while the old owners can still be read.
    SetOtherTeamScoreAndTurnFloorToIndex(character, t, group);
    SendOccupy(t);
    group.ClearConnected(character);
    int32_t s = 0;
    // Losses are charged per team. If 10 cells are captured and 3 of them were occupied by team 2,
    // the capturing team has gained 10 and team 2 loses 3.
    for (size_t u = 0; u < _losses.size(); ++u)
        if (_losses[u] > 0)
        {
            AddGroupPoint(-_losses[u], static_cast<int32_t>(u));
            s -= _losses[u];
        }
    if (n > 0)
        LogGoal(character, t, n, n - s);
}

// Spreads breadth first from the start cell through cells that are not the team's. If the spread
// never leaves the permitted area, the whole region and the linked teammates' trail cells are
// captured; otherwise the region is stamped closed so that the scan passes over it.
void FloorManagerLevel25::FloodFrom(FloorPropertyLevel25& start, PlayerBase& character, int32_t team,
                                    TeamWayPiontGroup& group)
{
    _regionEnclosed = true;
    ++_floodGeneration;
    // Zero is what the array is refilled with, so after the counter wraps the stamps are wiped and
    // counting resumes at 1; otherwise very old stamps could match again.
    if (_floodGeneration == 0)
    {
        std::fill(_visited.begin(), _visited.end(), 0);
        _floodGeneration = 1;
    }
    ChekingFloor.clear();
    ChekingFloor.push_back(&start);
    Stamp(_visited, start.slot, _floodGeneration);
    // ChekingFloor serves as the queue and grows during the loop, so it is walked by position;
    // iterators could be invalidated by the pushes.
    for (size_t head = 0; head < ChekingFloor.size(); ++head)
    {
        FloorPropertyLevel25* d = ChekingFloor[head];
        // The flood passes through an enemy base, but the base stays out of _region and so is
        // never captured.
        if (d->floorType != FloorType::Permanent)
            _region.push_back(d);
        for (const auto& [i, j] : IndexNearBy(d->I(), d->J()))
        {
            FloorPropertyLevel25* n = CellAt(i, j);
            if (n != nullptr && Stamped(_visited, n->slot, _floodGeneration))
                continue;
            // Missing neighbours are passed on too, because the edge of the grid is one of the
            // signs that a region is open.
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

// Judges one neighbour of the flood: it can open the region, extend it, or act as a wall. Any cell
// of the capturing team is a wall, whether temporary, occupied or permanent.
void FloorManagerLevel25::CheckNearByFloor(int32_t i, int32_t j, PlayerBase& character, int32_t team,
                                           TeamWayPiontGroup& group)
{
    FloorPropertyLevel25* cell = CellAt(i, j);
    // The outer limit is the team's box plus one cell, not the trail's box, since a region may be
    // closed by team land that lies far from this trail.
    if (cell == nullptr || i < group.minI - 1 || i > group.maxI + 1 || j < group.minJ - 1 ||
        j > group.maxJ + 1)
    {
        _regionEnclosed = false;
        return;
    }
    if (cell->TeamBelong != team)
    {
        const bool outsideTrail = i < minI - 1 || i > maxI + 1 || j < minJ - 1 || j > maxJ + 1;
        // Once the region is known to be open, only cells within one step of the trail's box are
        // still followed, so that they receive the closed stamp. With i from 10 to 14 in the
        // trail, a cell at i = 16 is dropped.
        if (!_regionEnclosed && outsideTrail)
            return;
        ChekingFloor.push_back(cell);
        return;
    }
    // Teammates' cells matter only while the region may still be captured, and cells of the
    // character's own trail are collected by the scan in OccupyFloor.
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

// Extends the capture along the trails of teammates whose cells form part of the wall. For each
// passer it finds the furthest position at which the region touches their trail, then adds the
// cells walked before it.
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
            // A touch at positions 4 and 7 gives 7, and the cells at 0 to 6 are then added.
            // FirstAt returns -1 for a cell missing from the trail, which max ignores.
            if (const PlayerWayPointGroup* trail = group.TrailOf(*q))
                entry->second = std::max(entry->second, trail->FirstAt(cell->index));
        }
    // This is a separate pass because it appends to TeammateFloor, which the loop above iterates.
    for (const auto& [q, last] : _lastOnTrail)
    {
        // Zero means nothing precedes the touched cell and -1 that no position was found. A value
        // of 1 or more proves that a trail exists, so the lookup below is used without a null
        // test.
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

// Hands the captured cells to the team, counts what the other teams lose and picks the enemies to
// eliminate.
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
            // Positions are read once, before any elimination moves a character.
            if (theirs != nullptr && theirs->TrailOf(*q) != nullptr)
                _candidates.push_back({q, q->GetTransform()->Position(), false});
        }
    for (FloorPropertyLevel25* cell : CanOccupyFloor)
    {
        // Only occupied cells count as a loss; a temporary cell's former owner already paid when
        // it was stepped on. The count has to precede the change of owner below.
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
        // From now on a cut enemy trail across this cell returns it to this team.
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
    // The trail length has to be logged before ClearWayPoint empties the trail.
    LogFail(victim, victim.GetGroupId(), trail->WayPointCount());
    trail->ClearWayPoint();
    theirs->ClearConnected(victim);
    if (ResetBehaviourBase* respawn = victim.GetSceneObject()->GetComponent<ResetBehaviourBase>())
        DoReset(*respawn, by);
}

} // namespace Wobbly
