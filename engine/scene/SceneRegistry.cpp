#include "engine/scene/SceneRegistry.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"

#include <algorithm>

namespace Engine
{
namespace
{
// Listeners may add or remove listeners; they run from a copy and one that throws does not stop the rest.
template <class List, class... Args> void Raise(const List& list, const char* what, Args&... args)
{
    auto copy = list;
    for (auto& [handle, listener] : copy)
    {
        try
        {
            listener(args...);
        }
        catch (const std::exception& e)
        {
            Log::Exception(e.what(), what);
        }
        catch (...)
        {
            Log::Exception("unknown exception", what);
        }
    }
}
} // namespace

SceneRegistry::SceneRegistry() = default;
SceneRegistry::~SceneRegistry() = default;

Scene* SceneRegistry::MakeScene(std::string_view name, int buildIndex)
{
    auto scene = std::make_unique<Scene>();
    scene->name_ = name;
    scene->buildIndex_ = buildIndex;
    scene->handle_ = nextHandle_++;
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    return raw;
}

Scene* SceneRegistry::CreateScene(std::string_view name, int buildIndex)
{
    Scene* scene = MakeScene(name, buildIndex);
    scene->loaded_ = true;
    if (active_ == nullptr)
        SetActiveScene(scene);
    return scene;
}

Scene* SceneRegistry::BeginLoad(std::string_view name, int buildIndex, LoadSceneMode mode)
{
    if (mode == LoadSceneMode::Single)
    {
        // Unload in order; unloading may not add scenes, but guard against it by re-reading.
        for (;;)
        {
            auto it = std::find_if(scenes_.begin(), scenes_.end(),
                                   [&](const std::unique_ptr<Scene>& s) { return s.get() != kept_; });
            if (it == scenes_.end())
                break;
            UnloadScene(it->get());
        }
    }
    Scene* scene = MakeScene(name, buildIndex);
    if (mode == LoadSceneMode::Single || active_ == nullptr)
    {
        Scene* previous = active_;
        active_ = scene;
        Raise(activeChanged_, "active scene changed", previous, scene);
    }
    return scene;
}

void SceneRegistry::FinishLoad(Scene* scene, LoadSceneMode mode)
{
    if (scene == nullptr || scene->loaded_)
        return;
    scene->loaded_ = true;
    Raise(loaded_, "scene loaded", *scene, mode);
}

bool SceneRegistry::UnloadScene(Scene* scene)
{
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
    if (it == scenes_.end() || scene == kept_ || scene->unloading_)
        return false;
    scene->unloading_ = true;
    scene->loaded_ = false;
    while (!scene->roots_.empty())
        Object::DestroyImmediate(scene->roots_.front()->GetSceneObject());
    if (active_ == scene)
    {
        active_ = nullptr;
        for (const auto& s : scenes_)
        {
            if (s.get() != scene && s.get() != kept_ && s->loaded_)
            {
                active_ = s.get();
                break;
            }
        }
        Raise(activeChanged_, "active scene changed", scene, active_);
    }
    Raise(unloaded_, "scene unloaded", *scene);
    it = std::find_if(scenes_.begin(), scenes_.end(),
                      [&](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
    scenes_.erase(it);
    return true;
}

bool SceneRegistry::SetActiveScene(Scene* scene)
{
    if (scene == nullptr || scene == kept_ || !scene->loaded_)
        return false;
    if (scene != active_)
    {
        Scene* previous = active_;
        active_ = scene;
        Raise(activeChanged_, "active scene changed", previous, scene);
    }
    return true;
}

int SceneRegistry::SceneCount() const
{
    int count = 0;
    for (const auto& s : scenes_)
    {
        if (s.get() != kept_)
            ++count;
    }
    return count;
}

Scene* SceneRegistry::GetSceneAt(int index) const
{
    for (const auto& s : scenes_)
    {
        if (s.get() == kept_)
            continue;
        if (index-- == 0)
            return s.get();
    }
    return nullptr;
}

Scene* SceneRegistry::GetSceneByName(std::string_view name) const
{
    for (const auto& s : scenes_)
    {
        if (s.get() != kept_ && s->name_ == name)
            return s.get();
    }
    return nullptr;
}

Scene* SceneRegistry::GetSceneByBuildIndex(int buildIndex) const
{
    for (const auto& s : scenes_)
    {
        if (s.get() != kept_ && s->buildIndex_ == buildIndex)
            return s.get();
    }
    return nullptr;
}

Scene* SceneRegistry::KeptScene()
{
    if (kept_ == nullptr)
    {
        kept_ = MakeScene(kKeptSceneName, -1);
        kept_->loaded_ = true;
    }
    return kept_;
}

int SceneRegistry::AddLoadedListener(LoadedListener listener)
{
    loaded_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

int SceneRegistry::AddUnloadedListener(UnloadedListener listener)
{
    unloaded_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

int SceneRegistry::AddActiveChangedListener(ActiveChangedListener listener)
{
    activeChanged_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void SceneRegistry::RemoveListener(int handle)
{
    auto drop = [handle](auto& list)
    {
        list.erase(
            std::remove_if(list.begin(), list.end(), [handle](const auto& e) { return e.first == handle; }),
            list.end());
    };
    drop(loaded_);
    drop(unloaded_);
    drop(activeChanged_);
}

} // namespace Engine
