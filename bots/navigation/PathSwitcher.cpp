/*
 * Gives a bot that enters the trigger a new route. OnTriggerEnter lets randomChoose pick a
 * section, moves its waypoints by the section's position and passes them to the bot's input. If a
 * step yields nothing, it returns early and the bot keeps the route it has. _candidates and
 * _handOut are working buffers, cleared before each refill and reserved in OnCreated to spare
 * allocations while bots run.
 */
#include "bots/navigation/PathSwitcher.h"

#include "bots/BotServices.h"
#include "bots/inputs/NpcCharacterInput.h"
#include "bots/navigation/PathSection.h"
#include "bots/navigation/ServerOnlyVolume.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"

namespace Wobbly
{

void PathSwitcher::Fields(Engine::FieldVisitor& f)
{
    f.Field("childrenPath", childrenPath);
}

void PathSwitcher::OnCreated()
{
    _candidates.reserve(childrenPath.size());
    _handOut.reserve(32);
    SwitchOffOnPureClient(*this);
}

PathSection* PathSwitcher::randomChoose()
{
    if (childrenPath.empty())
        return nullptr;
    _candidates.clear();
    const IBotLevel* level = IBotLevel::Current();
    if (level != nullptr && level->IsAccelerated())
    {
        // The first section of the highest priority above 0 (the first section when none is above 0)
        // decides which priority may be picked.
        PathSection* best = nullptr;
        for (const Engine::Ref<PathSection>& entry : childrenPath)
        {
            PathSection* section = entry.Get();
            if (section != nullptr && section->priority > 0 &&
                (best == nullptr || section->priority > best->priority))
                best = section;
        }
        // With priorities {0, 2, 2, 1} best is the second section and wanted is 2, so two
        // candidates remain. With {0, 0, 0} the first section supplies wanted 0 and all three stay
        // in the draw.
        if (best == nullptr)
            best = childrenPath.front().Get();
        const int32_t wanted = best != nullptr ? best->priority : 0;
        for (const Engine::Ref<PathSection>& entry : childrenPath)
        {
            if (PathSection* section = entry.Get(); section != nullptr && section->priority == wanted)
                _candidates.push_back(section);
        }
        // Reached when the first reference is empty, so that wanted is 0, and no live section has
        // priority 0.
        if (_candidates.empty())
            return nullptr;
        return _candidates[static_cast<size_t>(
            Engine::Random::Range(0, static_cast<int>(_candidates.size())))];
    }
    // Without acceleration priorities play no part, and an empty reference can be drawn, which the
    // caller treats as no section.
    return childrenPath[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(childrenPath.size())))]
        .Get();
}

void PathSwitcher::OnTriggerEnter(Engine::Collider& other)
{
    Engine::SceneObject* object = other.GetSceneObject();
    if (!object->CompareTag("Player"))
        return;
    auto* input = object->GetComponent<NpcCharacterInput>();
    if (input == nullptr)
        return;
    PathSection* section = randomChoose();
    const Engine::WaypointPath* path = section != nullptr ? section->getPath() : nullptr;
    if (path == nullptr)
        return;
    // Translation only: the section's rotation and scale are not applied.
    const Engine::Vector3 offset = section->GetTransform()->Position();
    _handOut.clear();
    for (const Engine::WaypointPath::Waypoint& waypoint : path->waypoints)
        _handOut.push_back({waypoint.position + offset, waypoint.roll});
    input->resetPath(&_handOut);
}

} // namespace Wobbly
