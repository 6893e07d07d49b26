// Level loads started by the facade and level synchronisation by the room property "curScn".
#include "engine/assets/AsyncOperation.h"
#include "engine/assets/SceneLoader.h"
#include "framework/log/LogUtils.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/SceneManagerHelper.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/model/Room.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

namespace
{
// A loader set by SetSceneLoader takes precedence over the engine's main one.
Engine::SceneLoader& LoaderOf(const CorvidNetworkState& state)
{
    return state.sceneLoader ? *state.sceneLoader : Engine::SceneLoader::Main();
}

// Text for log lines. A level that is neither a number nor a string gives an empty text.
std::string LevelText(const Value& level)
{
    if (const std::int32_t* number = level.Get<std::int32_t>())
    {
        return std::to_string(*number);
    }
    const std::string* name = level.Get<std::string>();
    return name ? *name : std::string();
}
} // namespace

// Ends a running load without activating its scene and returns whether there was one. The traffic
// stays paused: the caller either starts the next load or ends the pause itself.
bool CorvidNetwork::CancelLevelLoad()
{
    CorvidNetworkState& state = State();
    // A copy of the pointer keeps the operation alive through Wait, even if the state's own
    // pointer is reset meanwhile.
    const std::shared_ptr<Engine::AsyncOperation> operation = state._AsyncLevelLoadingOperation;
    if (!operation)
    {
        return false;
    }
    // Has to be cleared before Wait, since the completion callback runs inside it and reads this
    // flag. Were it still true, the cancelled scene would be activated.
    if (state.asyncLevelLoadingActivates)
    {
        *state.asyncLevelLoadingActivates = false;
    }
    // A scene load cannot be stopped: finishing it now drops its scene before another load builds.
    operation->Wait();
    // The callback of a cancelled load returns early and leaves both pointers alone, so they are
    // dropped here.
    state._AsyncLevelLoadingOperation.reset();
    state.asyncLevelLoadingActivates.reset();
    return true;
}

// Common end of a load, whether it succeeded or failed. The load's name and number are cleared
// before messages flow again.
void CorvidNetwork::EndLevelLoadPause()
{
    CorvidNetworkState& state = State();
    state.loadingLevelAndPausedNetwork = false;
    state.loadingLevelId = -1;
    state.loadingLevelName.reset();
    state.isMessageQueueRunning = true;
}

void CorvidNetwork::SetSceneLoader(Engine::SceneLoader* loader)
{
    State().sceneLoader = loader;
}

void CorvidNetwork::SetAutomaticallySyncScene(bool value)
{
    State().automaticallySyncScene = value;
    // A client that switches this on in the middle of a game catches up with the room's level at
    // once, without waiting for the next property change.
    if (value && InRoom())
    {
        LoadLevelIfSynced();
    }
}

void CorvidNetwork::LoadLevelIfSynced()
{
    // The master client sets the level and does not follow it.
    if (!AutomaticallySyncScene() || IsMasterClient() || !InRoom())
    {
        return;
    }
    Room* room = CurrentRoom();
    if (!room)
    {
        return;
    }
    // The property may hold a number or a name. A value of another type matches neither branch and
    // is ignored without a log line.
    const Value& level = room->CustomProperties()[Value(CurrentSceneProperty)];
    if (const std::int32_t* number = level.Get<std::int32_t>())
    {
        if (*number != SceneManagerHelper::ActiveSceneBuildIndex())
        {
            LoadLevel(*number);
        }
    }
    else if (const std::string* name = level.Get<std::string>())
    {
        // Loading the level that is already active would pause the traffic and rebuild the scene
        // for nothing.
        if (*name != SceneManagerHelper::ActiveSceneName())
        {
            LoadLevel(*name);
        }
    }
}

void CorvidNetwork::LoadLevel(std::int32_t levelNumber)
{
    if (NetworkHandler::applicationIsQuitting)
    {
        return;
    }
    if (AutomaticallySyncScene())
    {
        SetLevelInPropsIfSynced(Value(levelNumber));
    }
    StartLevelLoad(levelNumber, std::nullopt);
}

void CorvidNetwork::LoadLevel(const std::string& levelName)
{
    if (NetworkHandler::applicationIsQuitting)
    {
        return;
    }
    // The property goes out before the local load starts. This step also looks for a load still
    // running, which StartLevelLoad would otherwise replace without a warning.
    if (AutomaticallySyncScene())
    {
        SetLevelInPropsIfSynced(Value(levelName));
    }
    StartLevelLoad(-1, levelName);
}

// Pauses the traffic and starts the asynchronous load. True means that the load was started, not
// that the level is in; a later failure is handled in the callback.
bool CorvidNetwork::StartLevelLoad(std::int32_t levelNumber, const std::optional<std::string>& levelName)
{
    if (!levelName)
    {
        // Pausing the traffic for a load that cannot start would hold it back for good.
        LogUtils::Error("LoadLevel(" + std::to_string(levelNumber) +
                        ") failed. Scenes have no build numbers here; load the level by name.");
        return false;
    }
    // The old load has to be finished off before its pointer and flag are overwritten below, or
    // its callback could no longer be told to drop its scene.
    CancelLevelLoad();
    CorvidNetworkState& state = State();
    state.isMessageQueueRunning = false;
    state.loadingLevelAndPausedNetwork = true;
    state.loadingLevelId = levelNumber;
    state.loadingLevelName = levelName;
    // One shared flag carries two signals to the callback. The state owns it and the callback
    // holds it weakly: if it has expired, the state is gone and owner must not be touched; if it
    // is false, the load was cancelled.
    auto activates = std::make_shared<bool>(true);
    state.asyncLevelLoadingActivates = activates;
    Engine::SceneLoader* loader = &LoaderOf(state);
    std::weak_ptr<bool> running = activates;
    CorvidNetworkState* owner = &state;
    state._AsyncLevelLoadingOperation = loader->LoadSceneAsync(
        *levelName, Engine::LoadSceneMode::Single, false, nullptr,
        [loader, running, owner, name = *levelName](Engine::Scene* scene)
        {
            const std::shared_ptr<bool> activate = running.lock();
            if (!activate)
            {
                // The facade state is gone.
                return;
            }
            if (!*activate)
            {
                // Cancelled: this runs inside the cancel, right after the build, so the scene is this load's.
                if (scene)
                {
                    loader->UnloadScene(scene);
                }
                return;
            }
            // Cleared before activation, so that code reacting to the new scene sees no load in
            // progress and can start another without cancelling this one.
            owner->_AsyncLevelLoadingOperation.reset();
            owner->asyncLevelLoadingActivates.reset();
            owner->_levelLoadingProgress = 1.0f;
            // Activation raises scene-loaded, on which the driver ends the load.
            if (!scene || !loader->Activate(scene))
            {
                // No scene-loaded will come: the traffic goes on over the old scene.
                LogUtils::Error("LoadLevel failed. Level " + name + " could not be loaded.");
                // EndLevelLoadPause works on the current state, which may be a different one when
                // the callback runs. The load's own state is made current for the call and the
                // previous one is put back.
                CorvidNetworkState* previous = UseState(owner);
                EndLevelLoadPause();
                UseState(previous);
            }
        });
    return true;
}

// Publishes the level as a room property, which LoadLevelIfSynced reads on the other clients. On
// clients that are not the master it does nothing, so followers can call LoadLevel without writing
// the property back.
void CorvidNetwork::SetLevelInPropsIfSynced(const Value& level)
{
    if (!AutomaticallySyncScene() || !IsMasterClient() || !InRoom())
    {
        return;
    }
    if (level.IsNull())
    {
        LogUtils::Error("Parameter levelId can't be null!");
        return;
    }
    Room* room = CurrentRoom();
    if (!room)
    {
        return;
    }
    const Value key(CurrentSceneProperty);
    if (room->CustomProperties().ContainsKey(key))
    {
        const Value& published = room->CustomProperties()[key];
        // The same level again causes neither a property update nor a cancelled load.
        if (published == level)
        {
            return;
        }
        const std::int32_t* number = level.Get<std::int32_t>();
        const std::string* name = level.Get<std::string>();
        const std::int32_t* publishedNumber = published.Get<std::int32_t>();
        const std::string* publishedName = published.Get<std::string>();
        // One scene can be given by number or by name. If the active scene has number 2 and name
        // "Arena", asking for 2 while "Arena" is published changes nothing. The next test covers
        // the reverse case.
        if (number && *number == SceneManagerHelper::ActiveSceneBuildIndex() && publishedName &&
            *publishedName == SceneManagerHelper::ActiveSceneName())
        {
            return;
        }
        if (name && *name == SceneManagerHelper::ActiveSceneName() && publishedNumber &&
            *publishedNumber == SceneManagerHelper::ActiveSceneBuildIndex())
        {
            return;
        }
    }
    CorvidNetworkState& state = State();
    if (state._AsyncLevelLoadingOperation && !state._AsyncLevelLoadingOperation->IsDone())
    {
        LogUtils::Warning("The running level load is cancelled, because another scene should be loaded: " +
                          LevelText(level));
        CancelLevelLoad();
    }
    // Followers understand these two types alone, so others are kept out of the room properties.
    if (!level.Is<std::int32_t>() && !level.Is<std::string>())
    {
        LogUtils::Error("Parameter levelId must be int or string!");
        return;
    }
    Utilities::Hashtable properties;
    properties.Set(key, level);
    room->SetCustomProperties(properties, nullptr);
}

// While a load runs, its progress is read and remembered. Afterwards the remembered value decides:
// above 0 reads as 1, and 0 means that no load has made progress yet. The callback stores 1 on
// completion, so a load that finishes between two calls also reads as complete.
float CorvidNetwork::LevelLoadingProgress()
{
    CorvidNetworkState& state = State();
    if (state._AsyncLevelLoadingOperation)
    {
        state._levelLoadingProgress = state._AsyncLevelLoadingOperation->Progress();
        return state._levelLoadingProgress;
    }
    return state._levelLoadingProgress > 0 ? 1.0f : 0.0f;
}

} // namespace Corvid::Network
