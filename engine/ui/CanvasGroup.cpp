/*
 * Works out how the groups above an object affect it by walking from that object up its parents.
 * One template walk holds the rules about disabled groups and where to stop, and the three static
 * queries each pass it a lambda that folds the groups into a local result. Nothing is cached, so a
 * changed flag or parent counts at the next call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine
{

void CanvasGroup::Fields(FieldVisitor& f)
{
    f.Field("alpha", alpha);
    f.Field("interactable", interactable);
    f.Field("blocksRaycasts", blocksRaycasts);
    f.Field("ignoreParentGroups", ignoreParentGroups);
}

namespace
{
// Visits the enabled groups from the object up until one ignores its parents; `visit` returns false
// to stop early.
template <class F> void WalkGroups(const SceneObject* object, F&& visit)
{
    for (const Transform* t = object != nullptr ? object->GetTransform() : nullptr; t != nullptr;
         t = t->GetParent())
    {
        const SceneObject* o = t->GetSceneObject();
        for (int i = 0; i < o->ComponentCount(); ++i)
        {
            const auto* group = dynamic_cast<const CanvasGroup*>(o->GetComponentAt(i));
            if (group == nullptr || !group->Enabled())
                continue;
            if (!visit(*group))
                return;
            // Tested after the visit, so the group that ignores its parents still counts itself. A
            // disabled group is skipped earlier and does not cut the walk.
            if (group->ignoreParentGroups)
                return;
        }
    }
}
} // namespace

float CanvasGroup::GroupAlpha(const SceneObject* object)
{
    float a = 1.0f;
    WalkGroups(object,
               [&a](const CanvasGroup& g)
               {
                   // Alphas of 0.5 and 0.8 give 0.4; an alpha of 3 counts as 1, so no group can
                   // brighten what another has faded.
                   a *= Mathf::Clamp01(g.alpha);
                   return true;
               });
    return a;
}

bool CanvasGroup::GroupsAllowInteraction(const SceneObject* object)
{
    bool allowed = true;
    WalkGroups(object,
               [&allowed](const CanvasGroup& g)
               {
                   // The first refusal ends the walk, so a permissive group further up cannot
                   // overwrite it.
                   allowed = g.interactable;
                   return allowed;
               });
    return allowed;
}

bool CanvasGroup::GroupsBlockRaycasts(const SceneObject* object)
{
    bool blocks = true;
    WalkGroups(object,
               [&blocks](const CanvasGroup& g)
               {
                   blocks = g.blocksRaycasts;
                   return blocks;
               });
    return blocks;
}

} // namespace Engine
