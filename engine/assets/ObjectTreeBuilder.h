#pragma once
// Turns object descriptions into scene objects. Roots are built inactive, so no component hook runs
// until every object exists and every field (references included) is set; the caller then activates
// them. On any error everything built is destroyed at once and nothing is left behind.
#include "engine/assets/ObjectDescription.h"

#include <vector>

namespace Engine
{

class Scene;
class SceneObject;
class Transform;

class ObjectTreeBuilder
{
public:
    // Builds `trees` as roots of `scene` (the active scene when null) or, when `parent` is set, as
    // its children with the described local poses. Each built root stays inactive; `rootsActive`
    // receives the active flag its description asks for.
    static bool Build(const std::vector<ObjectDescription>& trees, Scene* scene, Transform* parent,
                      LoadErrors& errors, std::vector<SceneObject*>& roots, std::vector<bool>& rootsActive);
    // Reports component types that are not registered (Build checks this first too).
    static bool CheckTypes(const std::vector<ObjectDescription>& trees, LoadErrors& errors);
};

} // namespace Engine
