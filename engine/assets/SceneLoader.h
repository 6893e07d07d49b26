#pragma once
// Loads scene files ("scenes/<name>.json" of an asset store) into scenes of the runtime's scene
// registry, single (replacing the loaded scenes, except objects kept across loads) or additive.
// An asynchronous load takes three steps, one per frame: read and check the file; create the scene
// and build its objects inactive; activate them and raise scene-loaded. A file that cannot be read or
// checked leaves the loaded scenes untouched and fails the load; an error found while building (a bad
// field value) unloads the half-built scene.
#include "engine/assets/AssetStore.h"
#include "engine/scene/SceneRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine
{

class SceneLoader
{
public:
    explicit SceneLoader(AssetStore& store) : store_(store) {}
    // The loader over AssetStore::Main().
    static SceneLoader& Main();

    static std::string AddressOf(std::string_view sceneName) { return "scenes/" + std::string(sceneName); }

    // Loads now; null (error logged) on failure.
    Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);

    // `onProgress` gets 0 at the first step and the progress after each step, 1 at the end;
    // `onCompleted` gets the scene, or null on failure. Without `activateOnLoad` the load ends with the
    // scene built but inactive and not yet loaded; Activate finishes it.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single,
                                                   bool activateOnLoad = true,
                                                   std::function<void(float)> onProgress = nullptr,
                                                   std::function<void(Scene*)> onCompleted = nullptr);
    // Activates a scene that was loaded without activation; false when there is nothing to activate.
    bool Activate(Scene* scene);

    // Unloads now (scene-unloaded raised); false when refused or unknown.
    bool UnloadScene(Scene* scene);
    bool UnloadScene(std::string_view name);
    // Unloads at the next step; `onCompleted` gets whether it was unloaded.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name,
                                                     std::function<void(bool)> onCompleted = nullptr);

private:
    struct Pending;
    std::shared_ptr<AsyncOperation> Start(std::string_view name, LoadSceneMode mode, bool activateOnLoad,
                                          std::function<void(float)> onProgress,
                                          std::function<void(Scene*)> onCompleted);

    AssetStore& store_;
    // Scenes built but not activated, with their roots' active flags.
    struct Inactive
    {
        Scene* scene;
        LoadSceneMode mode;
        std::vector<Ref<SceneObject>> roots;
        std::vector<bool> active;
    };
    std::vector<Inactive> inactive_;
};

} // namespace Engine
