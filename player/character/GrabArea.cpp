/*
 * Keeps the list of grabbable objects inside the area: entering adds, leaving removes, and
 * TryGetGrabable picks from the front. An object counts only if its Grabable sits on the same
 * scene object as the collider.
 */
#include "player/character/GrabArea.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/RefSlot.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "player/character/Grabable.h"

#include <algorithm>

namespace Wobbly
{

bool GrabArea::TryGetGrabable(Grabable*& grabable)
{
    grabable = nullptr;
    for (const auto& entry : grabables)
    {
        // An object destroyed while inside leaves an empty reference behind, which is skipped
        // here.
        if (Grabable* g = entry.Get())
        {
            grabable = g;
            return true;
        }
    }
    return false;
}

void GrabArea::OnTriggerEnter(Engine::Collider& other)
{
    Grabable* g = other.GetSceneObject()->GetComponent<Grabable>();
    if (g == nullptr)
        return;
    const bool known = std::any_of(grabables.begin(), grabables.end(),
                                   [g](const Engine::Ref<Grabable>& e) { return e.Get() == g; });
    if (!known)
        grabables.emplace_back(g);
}

void GrabArea::OnTriggerExit(Engine::Collider& other)
{
    Grabable* g = other.GetSceneObject()->GetComponent<Grabable>();
    if (g == nullptr)
        return;
    // Also drops the references that have become empty, and keeps the order of the rest, on which
    // TryGetGrabable depends.
    std::erase_if(grabables, [g](const Engine::Ref<Grabable>& e) { return e.Get() == g || !e; });
}

void GrabArea::Fields(Engine::FieldVisitor& f)
{
    f.Field("trigger", trigger);
}

} // namespace Wobbly
