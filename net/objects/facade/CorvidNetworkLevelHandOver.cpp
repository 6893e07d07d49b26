// Level loads handed over by the scene loader: traffic paused during the load, the level prefix, the end.
#include "net/objects/facade/CorvidNetwork.h"

#include "framework/log/LogUtils.h"
#include "net/objects/facade/CorvidNetworkInternal.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/settings/ServerSettings.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

using FacadeDetail::ApplicationQuitting;

// --- level loading ---

void CorvidNetwork::LoadLevelByCustomHandler(const std::string& levelName,
                                             const std::function<void()>& handler)
{
    // The handler does the actual load. Without one, the pause set below would have no load to end
    // it.
    if (!handler)
    {
        LogUtils::Error("callback could not be null!");
        return;
    }
    if (ApplicationQuitting())
    {
        return;
    }
    CorvidNetworkState& state = State();
    // The state is set before the handler runs, because a handler that loads at once may reach
    // NewSceneLoaded before it returns, and that ends the pause only if the flag is already set.
    state.isMessageQueueRunning = false;
    state.loadingLevelAndPausedNetwork = true;
    state.loadingLevelName = levelName;
    handler();
}

// Picks the prefix for the level being loaded. It needs loadingLevelName, which NewSceneLoaded
// clears when it ends the pause, so it has to run first.
void CorvidNetwork::OldSceneUnloaded()
{
    CorvidNetworkState& state = State();
    const std::vector<ScenePrefix>& table = CorvidServerSettings().ScenePrefixMapping;
    if (table.empty())
    {
        state.currentLevelPrefix = 0;
        return;
    }
    if (!state.loadingLevelName)
    {
        if (state.loadingLevelId == -1)
        {
            LogUtils::Error("Loading level is null");
        }
        state.currentLevelPrefix = 0;
        return;
    }
    // A level missing from the table gets prefix 0. If the table maps "Arena" to 4, loading
    // "Arena" gives 4 and loading "Lobby" gives 0.
    state.currentLevelPrefix = 0;
    for (const ScenePrefix& entry : table)
    {
        if (entry.sceneName == *state.loadingLevelName)
        {
            state.currentLevelPrefix = entry.prefix;
            break;
        }
    }
}

void CorvidNetwork::NewSceneLoaded()
{
    CorvidNetworkState& state = State();
    if (state.loadingLevelAndPausedNetwork)
    {
        EndLevelLoadPause();
    }
    // Keys are gathered first, so the list is not changed while it is being walked.
    std::vector<std::int32_t> gone;
    for (const auto& node : state.networkViewList)
    {
        if (!node.Val || !node.Val->GetSceneObject())
        {
            gone.push_back(node.Key);
        }
    }
    for (const std::int32_t id : gone)
    {
        state.networkViewList.Remove(id);
    }
}

void CorvidNetwork::LevelLoadFailed(const std::string& levelName)
{
    LogUtils::Error("Loading level " + levelName + " failed; received messages are dispatched again.");
    CorvidNetworkState& state = State();
    // Another load that paused the traffic keeps it paused until its own end.
    if (!state.loadingLevelAndPausedNetwork || state.loadingLevelName != levelName)
    {
        return;
    }
    EndLevelLoadPause();
}

} // namespace Corvid::Network
