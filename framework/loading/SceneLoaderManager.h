#pragma once
// One asynchronous scene load at a time, with real-time start and end delays, progress reports and
// success and failure callbacks. The load is handed over first (the network facade installs a hand-over
// that pauses network traffic while a level loads); without one it starts at once. A handed-over load
// that ends without a new scene is reported to the hand-over's owner, which would otherwise wait for a
// scene that never comes. A request while a load runs is dropped: none of its callbacks is called.
#include "engine/assets/SceneLoader.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <string>
#include <string_view>

namespace FrameWork
{

struct SceneLoaderParams
{
    SceneLoaderParams() = default;
    explicit SceneLoaderParams(std::string sceneName) : SceneName(std::move(sceneName)) {}

    std::string SceneName;
    std::function<void(float)> OnProgress;
    float EndDelay = 0.0f;
    float StartDelay = 0.0f;
    Engine::LoadSceneMode LoadMode = Engine::LoadSceneMode::Single;
    bool ActivateOnLoad = true;
    // The loaded scene; null when the scene asked for was already the active one.
    std::function<void(Engine::Scene*)> OnSuccess;
    std::function<void()> OnFailure;
};

class SceneLoaderManager final : public Engine::Component
{
public:
    // Gets the level name and the handler, and calls the handler (at once) unless it refuses the load.
    using HandOver = std::function<void(const std::string& levelName, std::function<void()> handler)>;
    // Told, before the load's own failure callback, that a load the hand-over ran has failed.
    using HandOverFailed = std::function<void(const std::string& levelName)>;

    // Made on first use on a new scene object "SceneLoaderManager" kept across loads.
    static SceneLoaderManager* Instance();
    static void SetHandOver(HandOver handOver, HandOverFailed onFailed = nullptr);
    // The scene loader loads go through; SceneLoader::Main() unless set (null goes back to Main).
    static void SetSceneLoader(Engine::SceneLoader* loader);

    void LoadSceneAsync(const SceneLoaderParams& param);
    void LoadSceneAsync(const std::string& key, std::function<void(float)> onProgress = nullptr,
                        float endDelay = 0.0f, Engine::LoadSceneMode loadMode = Engine::LoadSceneMode::Single,
                        bool activateOnLoad = true, std::function<void(Engine::Scene*)> onSuccess = nullptr,
                        std::function<void()> onFailure = nullptr, float startDelay = 0.0f);

    bool IsSceneLoading() const { return _isSceneLoading; }

    // Seconds of game time between progress reports.
    static constexpr float kProgressInterval = 0.5f;
    static constexpr int kLoadPriority = 100;

private:
    // `onHandOverFailed`: the notice of the hand-over that ran the load; empty for a load not handed over.
    Engine::Routine Load(SceneLoaderParams param, HandOverFailed onHandOverFailed);
    Engine::Routine ReportProgress(std::weak_ptr<Engine::AsyncOperation> operation,
                                   std::function<void(float)> onProgress);

    bool IsRunningLoad() const;

    bool _isSceneLoading = false;
    Engine::RoutineHandle _loadRoutine;
};

} // namespace FrameWork
