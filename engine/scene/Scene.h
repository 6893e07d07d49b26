#pragma once
// A scene: a named set of root objects. Scenes are made and unloaded through the SceneRegistry; a
// Scene pointer stays valid until the scene-unloaded event for it has been raised.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{

class SceneObject;
class Transform;

class Scene
{
public:
    const std::string& Name() const { return name_; }
    // -1 for scenes that are not part of the build list.
    int BuildIndex() const { return buildIndex_; }
    // False while the scene is being filled by a loader and after it was unloaded.
    bool IsLoaded() const { return loaded_; }
    // Unique per runtime.
    int32_t Handle() const { return handle_; }
    int RootCount() const { return static_cast<int>(roots_.size()); }
    // Live root objects, in order.
    std::vector<SceneObject*> GetRootObjects() const;
    const std::vector<Transform*>& Roots() const { return roots_; }

private:
    friend class SceneRegistry;
    friend class Transform;
    friend class SceneObject;
    friend class Runtime;
    friend class Object;

    std::string name_;
    int buildIndex_ = -1;
    int32_t handle_ = 0;
    bool loaded_ = false;
    bool unloading_ = false;
    std::vector<Transform*> roots_;
};

} // namespace Engine
