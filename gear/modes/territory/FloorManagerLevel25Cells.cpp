// FloorManagerLevel25: the cells, their trigger relays and the trails of characters and teams.
#include "gear/modes/territory/FloorManagerLevel25.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "gear/modes/territory/FloorManagerLevel25Internal.h"
#include "gear/modes/territory/TerritoryLinks.h"
#include "player/character/PlayerBase.h"

#include <algorithm>

namespace Wobbly
{
namespace
{
// Holds the trigger path from a collider to the manager and the bookkeeping of trails. A trigger
// relay passes the collider to its cell, which finds the character and reports the step to the
// manager. Each team group keeps one trail per character, a bounding box over the team's indexes
// and lists of teammates who crossed the same temporary cells. Capture and trail cuts depend on
// these: the order of trail points, the boxes that limit the flood and the links that decide whose
// cells are shared.
bool SameIndex(Engine::Vector2 a, Engine::Vector2 b)
{
    return a.x == b.x && a.y == b.y;
}
} // namespace

namespace FloorManagerLevel25Internal
{
// The result is null for a character that carries no bot input, so callers test it before use.
ITerritoryBotInput* BotInputOf(PlayerBase& character)
{
    return character.GetSceneObject()->GetComponent<ITerritoryBotInput>();
}
} // namespace FloorManagerLevel25Internal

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
        // The bot learns its cell even when the step changed nothing or no manager is set.
        if (ITerritoryBotInput* bot = FloorManagerLevel25Internal::BotInputOf(*character))
            bot->SetCurrentIndex(index);
    }
}

// Lists the fields shown to the visitor. The slot, LastTeamBelong and playerPassBy are not among
// them, so they have to be set up by other means.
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
    // The first point replaces the box outright, so bounds left from an earlier, cleared trail
    // cannot leak in. Steps at (3,5), (4,5) and (4,7) then give i from 3 to 4 and j from 5 to 7.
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

// Returns the earliest position of the index, or -1 if the trail lacks it. The earliest one
// matters when a cell was crossed twice, because AddTeammateFloorNearBy takes only the cells
// walked before it.
int32_t PlayerWayPointGroup::FirstAt(Engine::Vector2 index) const
{
    for (size_t k = 0; k < playerWayPoint.size(); ++k)
        if (SameIndex(playerWayPoint[k], index))
            return static_cast<int32_t>(k);
    return -1;
}

// The team's box only grows here; clearing a trail does not shrink it. CheckNearByFloor treats one
// cell beyond it as the end of the area a region may cover.
void TeamWayPiontGroup::Widen(Engine::Vector2 index)
{
    const int32_t i = static_cast<int32_t>(index.x);
    const int32_t j = static_cast<int32_t>(index.y);
    maxI = std::max(maxI, i);
    minI = std::min(minI, i);
    maxJ = std::max(maxJ, j);
    minJ = std::min(minJ, j);
}

// Adds an index to the team's box without putting it in anyone's trail.
void TeamWayPiontGroup::InitSection(Engine::Vector2 index)
{
    Widen(index);
}

// The trail entry is created at the character's first recorded step. Both boxes are updated, the
// team's for the flood limit and the trail's for the scan.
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
    // The other overload changes nothing, so casting away const here only avoids a second copy of
    // the search.
    return const_cast<TeamWayPiontGroup*>(this)->TrailOf(character);
}

bool TeamWayPiontGroup::CanOccupy(const PlayerBase& character) const
{
    const PlayerWayPointGroup* trail = TrailOf(character);
    // An entry outlives ClearWayPoint, so its existence alone does not show that there is a trail
    // to close; the count does.
    return trail != nullptr && trail->WayPointCount() > 0;
}

// Creates an empty list when the character has none, unlike ConnectionsOf, which only looks and
// may return null.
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

// Links every passer with every other one, in both directions. Passers A, B and C end with A
// holding B and C, B holding A and C, and C holding A and B. Links are not passed on: if A met B
// on one cell and B met C on another, A and C stay unlinked.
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
            // The same pair can meet on many cells, so duplicates are filtered before the mate is
            // added.
            if (std::none_of(list.begin(), list.end(), [mate](const auto& r) { return r.Get() == mate; }))
                list.emplace_back(mate);
        }
    }
}

// Only the first character's list is searched. That is enough because AddConnect and
// ClearConnected keep the links symmetric.
bool TeamWayPiontGroup::IsConnected(const PlayerBase& first, const PlayerBase& second) const
{
    const auto* list = ConnectionsOf(first);
    return list != nullptr &&
           std::any_of(list->begin(), list->end(), [&second](const auto& r) { return r.Get() == &second; });
}

// Empties the character's own list and also removes the character from everyone else's. Doing just
// one half would leave a one-sided link, and a later capture or cut could still treat the old
// trail as shared.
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

} // namespace Wobbly
