/*
 * Spawn markers enter the network manager's start positions when created and leave them when
 * destroyed, and the two subclasses also file their markers into static lists by group or by side.
 * Flows then draw points from those lists, one per call, with a stored position that starts at -1
 * so that the first draw gives entry 0. The static state outlives a level: a destroyed marker
 * clears its class's lists but not the positions, and only the reset methods clear both.
 */
#include "gear/modes/StartPointRegister.h"

#include "engine/assets/FieldVisitor.h"
#include "net/objects/adaptor/CorvidNetworkManager.h"

namespace Wobbly
{

std::array<std::vector<Engine::Ref<StartPointRegister_Pearl>>, StartPointRegister_Pearl::kGroupCount>
    StartPointRegister_Pearl::groupLists;
std::array<int32_t, StartPointRegister_Pearl::kGroupCount> StartPointRegister_Pearl::groupIndices{-1, -1, -1,
                                                                                                   -1};
std::vector<Engine::Ref<StartPointRegister_team>> StartPointRegister_team::humanList;
std::vector<Engine::Ref<StartPointRegister_team>> StartPointRegister_team::ghostList;
int32_t StartPointRegister_team::humanIndex = -1;
int32_t StartPointRegister_team::ghostIndex = -1;

// ---------------- StartPointRegister ----------------

void StartPointRegister::OnCreated()
{
    if (Corvid::Network::CorvidNetworkManager* manager = Corvid::Network::CorvidNetworkManager::singleton())
        manager->RegisterStartPosition(GetTransform());
}

void StartPointRegister::OnDestroyed()
{
    if (Corvid::Network::CorvidNetworkManager* manager = Corvid::Network::CorvidNetworkManager::singleton())
        manager->UnRegisterStartPosition(GetTransform());
}

void StartPointRegister::Fields(Engine::FieldVisitor& f)
{
    f.Field("isReplacable", isReplacable);
}

// ---------------- StartPointRegister_Pearl ----------------

void StartPointRegister_Pearl::OnCreated()
{
    StartPointRegister::OnCreated();
    // The group is read once, here, so a later change of groupIndex moves no marker. A value
    // outside 0 to 3 joins no list, but the marker still serves as an ordinary start position.
    if (groupIndex >= 0 && groupIndex < kGroupCount)
        groupLists[static_cast<size_t>(groupIndex)].emplace_back(this);
}

void StartPointRegister_Pearl::OnDestroyed()
{
    StartPointRegister::OnDestroyed();
    // Clears all four groups, not just this marker's. Markers that are still alive do not come
    // back by themselves, since only OnCreated adds them.
    for (auto& list : groupLists)
        list.clear();
}

Engine::Transform* StartPointRegister_Pearl::GetPoint(int32_t group)
{
    if (group < 0 || group >= kGroupCount)
        return nullptr;
    const auto g = static_cast<size_t>(group);
    const std::vector<Engine::Ref<StartPointRegister_Pearl>>& list = groupLists[g];
    if (list.empty())
        return nullptr;
    // With 3 markers, -1 gives 0 and 2 wraps to 0; a stored 4 with 2 markers gives 5 % 2 = 1.
    const auto count = static_cast<int32_t>(list.size());
    // The stored position may come from a longer list of an earlier level.
    groupIndices[g] = ((groupIndices[g] + 1) % count + count) % count;
    // The position has already moved on, so a dead reference costs this call its point and the
    // next call tries the following marker.
    StartPointRegister_Pearl* marker = list[static_cast<size_t>(groupIndices[g])].Get();
    return marker != nullptr ? marker->GetTransform() : nullptr;
}

const std::vector<Engine::Ref<StartPointRegister_Pearl>>& StartPointRegister_Pearl::Group(int32_t group)
{
    // Shared empty list, so that an unknown group can also return a reference that stays valid.
    static const std::vector<Engine::Ref<StartPointRegister_Pearl>> kNone;
    return group >= 0 && group < kGroupCount ? groupLists[static_cast<size_t>(group)] : kNone;
}

void StartPointRegister_Pearl::ResetForProcess()
{
    for (auto& list : groupLists)
        list.clear();
    groupIndices.fill(-1);
}

void StartPointRegister_Pearl::Fields(Engine::FieldVisitor& f)
{
    StartPointRegister::Fields(f);
    f.Field("groupIndex", groupIndex);
}

// ---------------- StartPointRegister_team ----------------

void StartPointRegister_team::OnCreated()
{
    StartPointRegister::OnCreated();
    // Runs before the side is checked, so a marker with an unlisted team value restarts both
    // rotations too.
    humanIndex = ghostIndex = -1;
    if (team == HuntTeam::human)
        humanList.emplace_back(this);
    else if (team == HuntTeam::ghost)
        ghostList.emplace_back(this);
}

void StartPointRegister_team::OnDestroyed()
{
    StartPointRegister::OnDestroyed();
    humanList.clear();
    ghostList.clear();
}

Engine::Transform* StartPointRegister_team::GetPoint(HuntTeam side)
{
    std::vector<Engine::Ref<StartPointRegister_team>>* list = nullptr;
    int32_t* index = nullptr;
    if (side == HuntTeam::ghost)
    {
        list = &ghostList;
        index = &ghostIndex;
    }
    else if (side == HuntTeam::human)
    {
        list = &humanList;
        index = &humanIndex;
    }
    if (list == nullptr || list->empty())
        return nullptr;
    ++*index;
    // With 2 markers the position runs 0, 1, then 2 is out of range and becomes 0.
    if (*index >= static_cast<int32_t>(list->size()) || *index < 0)
        *index = 0;
    StartPointRegister_team* marker = (*list)[static_cast<size_t>(*index)].Get();
    return marker != nullptr ? marker->GetTransform() : nullptr;
}

void StartPointRegister_team::ResetForProcess()
{
    humanList.clear();
    ghostList.clear();
    humanIndex = ghostIndex = -1;
}

void StartPointRegister_team::Fields(Engine::FieldVisitor& f)
{
    StartPointRegister::Fields(f);
    f.Field("team", team);
}

} // namespace Wobbly
