#pragma once
// The scenes of the runtime: which exist, which is active (new objects go there), the scene that
// holds objects kept across loads, and the loaded and unloaded events. The scene loader of the assets
// layer fills scenes through this; the registry itself reads no files.
#include "engine/scene/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

enum class LoadSceneMode : int32_t
{
    Single = 0,   // every other scene (except the kept-across-loads one) is unloaded first
    Additive = 1, // added next to the loaded ones
};

class SceneRegistry
{
public:
    using LoadedListener = std::function<void(Scene& scene, LoadSceneMode mode)>;
    using UnloadedListener = std::function<void(Scene& scene)>;
    using ActiveChangedListener = std::function<void(Scene* previous, Scene* next)>;

    static constexpr const char* kKeptSceneName = "DontDestroyOnLoad";

    SceneRegistry();
    ~SceneRegistry();
    SceneRegistry(const SceneRegistry&) = delete;
    SceneRegistry& operator=(const SceneRegistry&) = delete;

    // An empty scene made at run time, loaded at once; no scene-loaded event (nothing was loaded).
    Scene* CreateScene(std::string_view name, int buildIndex = -1);

    // Two-step load for loaders: BeginLoad makes the scene (not loaded yet; with Single it first
    // unloads the others and the new scene becomes active), the loader creates its objects into it,
    // then FinishLoad marks it loaded and raises scene-loaded.
    Scene* BeginLoad(std::string_view name, int buildIndex, LoadSceneMode mode);
    void FinishLoad(Scene* scene, LoadSceneMode mode);

    // Destroys the scene's objects now (their OnDeactivated and OnDestroyed run), raises scene-unloaded,
    // then forgets the scene. If it was active, the first remaining loaded scene becomes active.
    // The kept-across-loads scene cannot be unloaded. Returns false when refused.
    bool UnloadScene(Scene* scene);

    Scene* GetActiveScene() const { return active_; }
    // Refused (false) for a scene that is not loaded or is the kept-across-loads scene.
    bool SetActiveScene(Scene* scene);

    // Loaded or loading scenes, excluding the kept-across-loads scene.
    int SceneCount() const;
    Scene* GetSceneAt(int index) const;
    Scene* GetSceneByName(std::string_view name) const;
    Scene* GetSceneByBuildIndex(int buildIndex) const;
    // Created on first use.
    Scene* KeptScene();
    // Every scene including the kept one (for searches over loaded scenes).
    const std::vector<std::unique_ptr<Scene>>& AllScenes() const { return scenes_; }

    int AddLoadedListener(LoadedListener listener);
    int AddUnloadedListener(UnloadedListener listener);
    int AddActiveChangedListener(ActiveChangedListener listener);
    void RemoveListener(int handle);

private:
    Scene* MakeScene(std::string_view name, int buildIndex);

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* kept_ = nullptr;
    int32_t nextHandle_ = 1;
    int nextListener_ = 1;
    std::vector<std::pair<int, LoadedListener>> loaded_;
    std::vector<std::pair<int, UnloadedListener>> unloaded_;
    std::vector<std::pair<int, ActiveChangedListener>> activeChanged_;
};

} // namespace Engine
