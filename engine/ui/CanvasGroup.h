#pragma once
// Alpha and touch rules for a subtree: the drawn alpha of every graphic below is multiplied by the
// groups above it; a group that does not block raycasts lets touches through to what lies beneath; a
// group that is not interactable disables the selectables below. `ignoreParentGroups` stops the walk.
#include "engine/scene/Component.h"

namespace Engine
{

class FieldVisitor;

class CanvasGroup : public Component
{
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Fields(FieldVisitor& f);

    // The product of the enabled groups' alphas from `object` up (clamped to 0..1 each).
    static float GroupAlpha(const SceneObject* object);
    static bool GroupsAllowInteraction(const SceneObject* object);
    static bool GroupsBlockRaycasts(const SceneObject* object);
};

} // namespace Engine
