/*
 * Runs one scene load at a time as a coroutine on a component that survives scene changes. A
 * request sets the busy flag and wraps its parameters in a handler, which the installed hand-over,
 * or the request itself, calls to start the load routine. That routine waits, loads, waits again
 * and then calls back, while a second routine reports progress. The flag clears when the load
 * routine ends, or at once if no routine was started.
 */
#include "framework/loading/SceneLoaderManager.h"

#include "engine/loop/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Application.h"
#include "framework/log/LogUtils.h"

#include <memory>

namespace FrameWork
{
namespace
{
// Becomes null when the manager is destroyed, so Instance then makes a new one instead of
// returning a dead pointer.
Engine::Ref<SceneLoaderManager> gInstance;
SceneLoaderManager::HandOver gHandOver;
SceneLoaderManager::HandOverFailed gHandOverFailed;
Engine::SceneLoader* gLoader = nullptr;

// Looked up when a load starts its work, after any start delay, so a loader set during that delay
// is the one used.
Engine::SceneLoader& Loader()
{
    return gLoader ? *gLoader : Engine::SceneLoader::Main();
}

// However the load routine ends (finished, stopped, or a callback threw), the manager is idle again.
class LoadingFlag
{
public:
    LoadingFlag(SceneLoaderManager* owner, bool& flag) : _owner(owner), _flag(&flag) {}
    LoadingFlag(const LoadingFlag&) = delete;
    LoadingFlag& operator=(const LoadingFlag&) = delete;
    ~LoadingFlag()
    {
        // The flag is a member of the owner, so it may be written only while the owner still
        // exists.
        if (_owner)
            *_flag = false;
    }

private:
    Engine::Ref<SceneLoaderManager> _owner;
    bool* _flag;
};
} // namespace

SceneLoaderManager* SceneLoaderManager::Instance()
{
    if (SceneLoaderManager* existing = gInstance.Get())
        return existing;
    Engine::SceneObject* holder = Engine::SceneObject::Create("SceneLoaderManager");
    Engine::Object::KeepAcrossLoads(holder);
    gInstance = holder->AddComponent<SceneLoaderManager>();
    return gInstance.Get();
}

// Replaces both functions together, so a failure notice never outlives the hand-over it came with.
void SceneLoaderManager::SetHandOver(HandOver handOver, HandOverFailed onFailed)
{
    gHandOver = std::move(handOver);
    gHandOverFailed = std::move(onFailed);
}

void SceneLoaderManager::SetSceneLoader(Engine::SceneLoader* loader)
{
    gLoader = loader;
}

void SceneLoaderManager::LoadSceneAsync(const SceneLoaderParams& param)
{
    LoadSceneAsync(param.SceneName, param.OnProgress, param.EndDelay, param.LoadMode, param.ActivateOnLoad,
                   param.OnSuccess, param.OnFailure, param.StartDelay);
}

void SceneLoaderManager::LoadSceneAsync(const std::string& key, std::function<void(float)> onProgress,
                                        float endDelay, Engine::LoadSceneMode loadMode, bool activateOnLoad,
                                        std::function<void(Engine::Scene*)> onSuccess,
                                        std::function<void()> onFailure, float startDelay)
{
    if (_isSceneLoading)
        return;
    const Engine::Scene* active = Engine::Runtime::Get().Scenes().GetActiveScene();
    // Decided before the flag is set and the hand-over asked, so the success callback may itself
    // request another load.
    if (active && active->Name() == key)
    {
        if (onSuccess)
            onSuccess(nullptr);
        return;
    }
    // Set before the handler can run, because the load routine is what clears it.
    _isSceneLoading = true;
    SceneLoaderParams param;
    param.SceneName = key;
    param.OnProgress = std::move(onProgress);
    param.EndDelay = endDelay;
    param.StartDelay = startDelay;
    param.LoadMode = loadMode;
    param.ActivateOnLoad = activateOnLoad;
    param.OnSuccess = std::move(onSuccess);
    param.OnFailure = std::move(onFailure);

    // The hand-over may keep the handler longer than the manager lives; calling it then does
    // nothing. It moves its parameters out, so it is good for one call.
    Engine::Ref<SceneLoaderManager> self(this);
    // The notice of the hand-over that takes this load, even if another is installed meanwhile.
    HandOverFailed onHandOverFailed = gHandOver ? gHandOverFailed : nullptr;
    auto handler = [self, param = std::move(param), onHandOverFailed = std::move(onHandOverFailed)]() mutable
    {
        if (SceneLoaderManager* manager = self.Get())
            manager->_loadRoutine =
                manager->StartRoutine(manager->Load(std::move(param), std::move(onHandOverFailed)));
    };
    if (gHandOver)
    {
        // The handler has to run before this returns, since the check below takes a load that is
        // not running for a refusal.
        gHandOver(key, std::move(handler));
    }
    else if (!Engine::Application::IsQuitting())
    {
        handler();
    }
    // A hand-over that was refused never runs the handler; the manager takes requests again.
    if (_isSceneLoading && !IsRunningLoad())
        _isSceneLoading = false;
}

bool SceneLoaderManager::IsRunningLoad() const
{
    return _loadRoutine.IsRunning();
}

// Takes its parameters by value because the routine outlives the call that started it. The manager
// stays busy during the success and failure callbacks, so a load requested inside one is dropped.
Engine::Routine SceneLoaderManager::Load(SceneLoaderParams param, HandOverFailed onHandOverFailed)
{
    LoadingFlag idleAtEnd(this, _isSceneLoading);
    if (param.StartDelay > 0.0f)
        co_await Engine::WaitForSecondsRealtime(param.StartDelay);

    // Shared with the loader's callback, which can then still write to it if this routine is
    // stopped first.
    auto loaded = std::make_shared<Engine::Scene*>(nullptr);
    std::shared_ptr<Engine::AsyncOperation> operation =
        Loader().LoadSceneAsync(param.SceneName, param.LoadMode, param.ActivateOnLoad, nullptr,
                                [loaded](Engine::Scene* s) { *loaded = s; });
    StartRoutine(ReportProgress(operation, param.OnProgress));
    // A plain frame wait: GCC 12 mishandles awaiting a temporary that owns a capture.
    while (!operation->IsDone())
        co_await Engine::NextFrame{};

    // Delays only the callbacks; the scene has already been loaded by now.
    if (param.EndDelay > 0.0f)
        co_await Engine::WaitForSecondsRealtime(param.EndDelay);
    co_await Engine::WaitForEndOfFrame();

    if (operation->Succeeded() && *loaded)
    {
        // Callbacks here are plain functions, with no receiving object to name.
        LogUtils::Log("LoadSceneAsync sucess callback: {0}", Engine::Color::Red(), std::string_view());
        if (param.OnSuccess)
            param.OnSuccess(*loaded);
    }
    else
    {
        // First, so that a throwing failure callback cannot leave the hand-over's owner waiting.
        if (onHandOverFailed)
            onHandOverFailed(param.SceneName);
        if (param.OnFailure)
            param.OnFailure();
    }
}

// Reports at the start and every 0.5 s of game time. A load of 0.7 s gives reports at 0 and 0.5 s,
// then 1.0 at 1.0 s, the first tick that finds it done.
Engine::Routine SceneLoaderManager::ReportProgress(std::weak_ptr<Engine::AsyncOperation> operation,
                                                   std::function<void(float)> onProgress)
{
    // Holds the load only while it looks at it: the load routine owns it.
    while (true)
    {
        float progress = 1.0f;
        {
            const auto op = operation.lock();
            if (!op || op->IsDone())
                break;
            progress = op->Progress();
        }
        if (onProgress)
            onProgress(progress);
        co_await Engine::WaitForSeconds(kProgressInterval);
    }
    // Sent after a failed load too, so 1.0 means that the load is over, not that it succeeded.
    if (onProgress)
        onProgress(1.0f);
}

} // namespace FrameWork
