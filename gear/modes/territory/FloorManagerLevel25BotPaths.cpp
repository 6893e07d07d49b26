// FloorManagerLevel25: the territory bots' paths, the teams' border lists and their refresh (server).
#include "gear/modes/territory/FloorManagerLevel25.h"

#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "player/character/PlayerBase.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{
// ---------------- bot paths ----------------

void FloorManagerLevel25::BuildDirections()
{
    // Cleared first because getCirclePath counts on exactly twelve offsets.
    _allDirections.clear();
    constexpr float kDegrees = 3.14159265358979f / 180.0f;
    for (int k = 1; k <= 12; ++k)
    {
        // Turns (-1, 0) in steps of 30 degrees, scales it to 5 cells and cuts the result to whole
        // numbers, because CellAt rejects fractions. k = 1 gives (-4.33, 2.5) and so (-4, 2); k =
        // 12 gives (-5, 0).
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
    // Neighbours beyond the grid are not counted, so a cell at the rim with four neighbours, all
    // of its own team, is no border cell. Only TeamBelong is compared, whatever the neighbour's
    // floorType.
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
        // These entries decide which teams BorderWalk visits, and updateTeamEdgeList skips a team
        // that has none. The lists themselves are provisional, as BorderWalk empties and refills
        // them.
        teamEdgeList[cell->TeamBelong].push_back(cell->index);
        // The first permanent border cell in child order becomes the place where the team's walks
        // start.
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
    // Starts at six and drops by one for each neighbour off the grid, so it ends as the number of
    // neighbours that exist.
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
        // Stamping on entry to the queue, not on visit, keeps a cell reached from several sides
        // from being queued twice.
        if (!Stamped(_walkVisited, n->slot, _walkGeneration))
        {
            Stamp(_walkVisited, n->slot, _walkGeneration);
            _walkQueue.push_back(n);
        }
    }
    // A cell with just two neighbours is a corner of the grid and becomes the new start. Having
    // fewer than six neighbours, it can never trigger the early return in useEdgeGetEdge.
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
    // An inner cell does not pass the walk on, which confines the refresh to the border and the
    // cells next to it. A rim cell with 4 of 4 neighbours owned does pass it on, but is not listed
    // below.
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
    // Raising the generation outdates all earlier stamps at once, without touching the array.
    ++_edgeGeneration;
    _edgeQueue.clear();
    if (start == nullptr)
        return;
    Stamp(_edgeVisited, start->slot, _edgeGeneration);
    _edgeQueue.push_back(start);
    // Visits append to the queue while it is read, so the loop goes by position; an iterator could
    // be invalidated by the growth.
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
    // The walk only appends, so old entries must go first. Without a start cell the list stays
    // empty and getPath finds no path for the team.
    found->second.clear();
    WalkFrom(team, true);
}

Engine::Routine FloorManagerLevel25::BorderWalk()
{
    // The team numbers are copied because the loop below waits across frames, and the map may
    // change in between.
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
        // This walk has its own queue and stamps because it pauses between frames, and a refresh
        // from AIBrain in such a pause clears and reuses _edgeQueue.
        ++_walkGeneration;
        _walkQueue.clear();
        _walkQueue.push_back(start);
        Stamp(_walkVisited, start->slot, _walkGeneration);
        for (size_t head = 0; head < _walkQueue.size(); ++head)
        {
            // Waits before the 10th, 20th and every further tenth cell. Ownership is read at the
            // visit, so changes made during a wait count for cells still queued.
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
        // One team per second in the order 0, 1, 2, 3, so each list is renewed about every four
        // seconds.
        _nextRefreshTeam = (_nextRefreshTeam + 1) % kBorderRefreshTeams;
        updateTeamEdgeList(team);
    }
}

std::array<Engine::Vector2, 12> FloorManagerLevel25::getCirclePath(Engine::Vector2 index)
{
    if (_allDirections.size() != 12)
        BuildDirections();
    // Reverses the shared list in place, so successive calls go round the ring in opposite
    // directions. After a fresh build the first ring starts at offset (-5, 0), the next at (-4,
    // 2).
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
        // Drops ring places off the grid, permanent cells of any team and cells the bot's team
        // already occupies. If 4 of 12 are off the grid and 3 are its own, 5 targets remain.
        if (cell == nullptr || cell->floorType == FloorType::Permanent ||
            (cell->floorType == FloorType::Occupy && cell->TeamBelong == t))
            continue;
        path.push_back(cell->GetTransform()->Position());
    }
    // Checked before the border cell is added, so a caller never gets a path made of the border
    // cell alone.
    if (path.empty() || border == nullptr)
        return {};
    path.insert(path.begin(), border->GetTransform()->Position());
    return path;
}

} // namespace Wobbly
