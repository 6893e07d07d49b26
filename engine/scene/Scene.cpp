#include "engine/scene/Scene.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine
{

std::vector<SceneObject*> Scene::GetRootObjects() const
{
    std::vector<SceneObject*> result;
    result.reserve(roots_.size());
    for (Transform* root : roots_)
    {
        if (!root->GetSceneObject()->IsDestroyed())
            result.push_back(root->GetSceneObject());
    }
    return result;
}

} // namespace Engine
