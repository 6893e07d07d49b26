/*
 * Turns contact with an ice floor into Ice and Normal status requests on the character's walker.
 * The self hooks lead to Enter and Exit, which raise and lower one shared count per walker and
 * request a status only when that count starts or runs out. The character hooks lead, on the
 * server, to ServerCheckPlayers, which compares the characters held by the base class with the
 * players this surface already listed. OnDestroyed takes back what both paths still hold.
 */
#include "gear/hazards/IceSurface.h"

#include "engine/scene/SceneObject.h"
#include "gear/core/GearCommon.h"
#include "gear/hazards/HazardLog.h"
#include "player/character/Player.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>

namespace Wobbly
{

std::map<int32_t, IceSurface::Entry> IceSurface::IceNumber;
std::vector<Engine::Ref<IceSurface>> IceSurface::surfaces;

// Enter runs this before its lookup, so a count left by a destroyed walker is neither raised nor
// mistaken for a live one.
void IceSurface::DropDestroyed()
{
    std::erase_if(IceNumber, [](const auto& entry) { return entry.second.walker.Get() == nullptr; });
}

int32_t IceSurface::IceNumberOf(const AdvancedWalkerController& walker)
{
    const auto it = IceNumber.find(walker.GetInstanceId());
    // An entry whose walker is gone may still be stored; it reads as 0 here and is left for
    // DropDestroyed to erase.
    return it != IceNumber.end() && it->second.walker.Get() != nullptr ? it->second.count : 0;
}

size_t IceSurface::IceNumberEntries()
{
    DropDestroyed();
    return IceNumber.size();
}

bool IceSurface::AnyServerTableLists(const AdvancedWalkerController& walker)
{
    const int32_t key = walker.GetInstanceId();
    return std::any_of(surfaces.begin(), surfaces.end(),
                       [key](const Engine::Ref<IceSurface>& s)
                       { return s.Get() != nullptr && s->serverAppliedCharacters.count(key) != 0; });
}

void IceSurface::SelfEnter(Engine::SceneObject& characterObject)
{
    careStay = false;
    if (characterObject.GetTag() != GearCommon::kPlayerTag)
        return;
    if (AdvancedWalkerController* walker = characterObject.GetComponent<AdvancedWalkerController>())
    {
        Enter(*walker);
        HazardLog::ActedOnce(told, "IceSurface", *this, "slides", characterObject);
    }
}

void IceSurface::SelfExit(Engine::SceneObject& characterObject)
{
    if (characterObject.GetTag() != GearCommon::kPlayerTag)
        return;
    if (AdvancedWalkerController* walker = characterObject.GetComponent<AdvancedWalkerController>())
        Exit(*walker);
}

void IceSurface::Enter(AdvancedWalkerController& walker)
{
    DropDestroyed();
    // One element per enter, so a walker that enters twice is held twice; Exit takes out one match
    // per call.
    counted.emplace_back(&walker);
    auto it = IceNumber.find(walker.GetInstanceId());
    // With surfaces A and B: entering A makes the count 1 and requests Ice, entering B makes it 2
    // with no request, leaving A brings it to 1, and leaving B erases the entry and requests
    // Normal.
    if (it != IceNumber.end())
    {
        ++it->second.count;
        return;
    }
    IceNumber.emplace(walker.GetInstanceId(), Entry{Engine::Ref<AdvancedWalkerController>(&walker), 1});
    walker.StartApplyPlayerConfigStatus(PlayerConfigStatus::Ice);
}

void IceSurface::Exit(const AdvancedWalkerController& walker)
{
    const auto mine = std::find_if(counted.begin(), counted.end(),
                                   [&walker](const Engine::Ref<AdvancedWalkerController>& e)
                                   { return e.Get() == &walker; });
    if (mine != counted.end())
        counted.erase(mine);
    auto it = IceNumber.find(walker.GetInstanceId());
    if (it == IceNumber.end())
        return;
    if (--it->second.count < 1)
    {
        // Read before the erase, which invalidates the iterator.
        AdvancedWalkerController* alive = it->second.walker.Get();
        IceNumber.erase(it);
        if (alive != nullptr)
            alive->StartApplyPlayerConfigStatus(PlayerConfigStatus::Normal);
    }
}

void IceSurface::CharacterEnter()
{
    _CorvidGearBase::CharacterEnter();
    if (isServer())
        ServerCheckPlayers();
}

void IceSurface::CharacterExit()
{
    _CorvidGearBase::CharacterExit();
    if (isServer())
        ServerCheckPlayers();
}

void IceSurface::ServerCheckPlayers()
{
    // The flag keeps a surface from being listed twice; dead handles are purged at the same
    // moment.
    if (!registered)
    {
        std::erase_if(surfaces, [](const Engine::Ref<IceSurface>& s) { return s.Get() == nullptr; });
        surfaces.emplace_back(this);
        registered = true;
    }
    std::erase_if(serverAppliedCharacters, [](const auto& e) { return e.second.Get() == nullptr; });
    // Everyone listed starts as false, and those found in characters turn true; what is still
    // false has left. With 7 and 9 listed and 9 and 12 touching, 12 gets Ice and joins the table,
    // 9 stays as it is, and 7 is removed.
    flags.clear();
    for (const auto& [key, walker] : serverAppliedCharacters)
        flags[key] = false;
    for (auto& [key, record] : characters)
    {
        Engine::SceneObject* character = record.character.Get();
        AdvancedWalkerController* walker = record.awc.Get();
        if (character == nullptr || walker == nullptr || character->GetComponent<Player>() == nullptr)
            continue;
        const int32_t id = walker->GetInstanceId();
        flags[id] = true;
        if (serverAppliedCharacters.count(id) == 0)
        {
            walker->StartApplyPlayerConfigStatus(PlayerConfigStatus::Ice);
            serverAppliedCharacters.emplace(id, Engine::Ref<AdvancedWalkerController>(walker));
        }
    }
    for (const auto& [id, touching] : flags)
    {
        if (touching)
            continue;
        auto it = serverAppliedCharacters.find(id);
        if (it == serverAppliedCharacters.end())
            continue;
        AdvancedWalkerController* walker = it->second.Get();
        // The entry must go before AnyServerTableLists is asked, or this surface's own table would
        // answer yes and Normal would not be requested.
        serverAppliedCharacters.erase(it);
        // Still on another surface: that surface keeps the player on ice.
        if (walker != nullptr && !AnyServerTableLists(*walker))
            walker->StartApplyPlayerConfigStatus(PlayerConfigStatus::Normal);
    }
}

void IceSurface::OnDestroyed()
{
    // The engine raises no exit for a side that is destroyed: this surface's entries leave as exits.
    const std::vector<Engine::Ref<AdvancedWalkerController>> mine = counted;
    // A copy is walked because Exit erases from counted; a walker counted twice here gets two
    // exits.
    for (const Engine::Ref<AdvancedWalkerController>& entry : mine)
        if (AdvancedWalkerController* walker = entry.Get())
            Exit(*walker);
    counted.clear();
    std::erase_if(surfaces,
                  [this](const Engine::Ref<IceSurface>& s) { return s.Get() == nullptr || s.Get() == this; });
    registered = false;
    std::map<int32_t, Engine::Ref<AdvancedWalkerController>> applied;
    // Emptying the table first keeps this surface's own entries out of the AnyServerTableLists
    // answer below.
    applied.swap(serverAppliedCharacters);
    for (const auto& [id, entry] : applied)
        if (AdvancedWalkerController* walker = entry.Get();
            walker != nullptr && !AnyServerTableLists(*walker))
            walker->StartApplyPlayerConfigStatus(PlayerConfigStatus::Normal);
    DropDestroyed();
    _CorvidGearBase::OnDestroyed();
}

} // namespace Wobbly
