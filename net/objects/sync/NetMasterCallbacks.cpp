#include "net/objects/sync/NetMasterCallbacks.h"

#include <algorithm>

namespace Corvid::Network
{

namespace
{
constexpr size_t kInitialCapacity = 64;

bool IsLive(const Engine::Component* component)
{
    return component == nullptr || (!component->IsDestroyed() && component->IsActiveAndEnabled());
}
} // namespace

NetMasterCallbacks::NetMasterCallbacks()
{
    pendingRegistrations.reserve(kInitialCapacity);
    postCallbackActions.reserve(16);
    postSimulateActions.reserve(16);
    postSerializationActions.reserve(16);
}

template <class I>
void NetMasterCallbacks::Apply(std::vector<Entry<I>>& list, I* item, Engine::Component* component,
                               bool doRegister)
{
    if (item == nullptr)
        return;
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const Entry<I>& e) { return e.item == item; });
    if (doRegister)
    {
        if (found == list.end())
            list.push_back({item, component});
    }
    else if (found != list.end())
    {
        list.erase(found);
    }
}

void NetMasterCallbacks::RegisterTargets(const Targets& t, bool doRegister, bool delay)
{
    if (callbacksLocked || delay)
    {
        pendingRegistrations.push_back({t, doRegister});
        return;
    }
    Apply(onPreFrames, t.preFrame, t.component, doRegister);
    Apply(onPostFrames, t.postFrame, t.component, doRegister);
    Apply(onPreLateFrames, t.preLateFrame, t.component, doRegister);
    Apply(onPostLateFrames, t.postLateFrame, t.component, doRegister);
    Apply(onIncrementFrames, t.incrementFrame, t.component, doRegister);
    Apply(onPreSimulates, t.preSimulate, t.component, doRegister);
    Apply(onPostSimulates, t.postSimulate, t.component, doRegister);
    Apply(onSnapshots, t.snapshot, t.component, doRegister);
    Apply(onInterpolates, t.interpolate, t.component, doRegister);
    Apply(onPreQuits, t.preQuit, t.component, doRegister);
    Apply(OnCorrections, t.correction, t.component, doRegister);
}

template <class I, class Fn>
void NetMasterCallbacks::Run(std::vector<Entry<I>>& list, bool filtered, Fn&& call)
{
    callbacksLocked = true;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i)
    {
        const Entry<I>& e = list[i];
        if (!filtered || IsLive(e.component))
            call(*e.item);
    }
    Unlock();
}

void NetMasterCallbacks::Unlock()
{
    callbacksLocked = false;
    // Index loop: an applied registration may queue nothing (the lock is clear), so the queue is stable.
    for (size_t i = 0; i < pendingRegistrations.size(); ++i)
        RegisterTargets(pendingRegistrations[i].targets, pendingRegistrations[i].doRegister, false);
    pendingRegistrations.clear();
    RunActions(postCallbackActions);
}

void NetMasterCallbacks::RunActions(std::vector<std::function<void()>>& actions)
{
    // Actions queued by an action run in the same pass, after it.
    for (size_t i = 0; i < actions.size(); ++i)
    {
        auto action = std::move(actions[i]);
        if (action)
            action();
    }
    actions.clear();
}

void NetMasterCallbacks::OnPreFrameCallbacks()
{
    Run(onPreFrames, false, [](IOnPreFrame& c) { c.OnPreFrame(); });
}
void NetMasterCallbacks::OnPostFrameCallbacks()
{
    Run(onPostFrames, true, [](IOnPostFrame& c) { c.OnPostFrame(); });
}
void NetMasterCallbacks::OnPreLateFrameCallbacks()
{
    Run(onPreLateFrames, false, [](IOnPreLateFrame& c) { c.OnPreLateFrame(); });
}
void NetMasterCallbacks::OnPostLateFrameCallbacks()
{
    Run(onPostLateFrames, true, [](IOnPostLateFrame& c) { c.OnPostLateFrame(); });
}
void NetMasterCallbacks::OnIncrementFrameCallbacks(int32_t frameId, int32_t subFrameId, int32_t prevFrameId,
                                                   int32_t prevSubFrameId)
{
    Run(onIncrementFrames, false,
        [&](IOnIncrementFrame& c) { c.OnIncrementFrame(frameId, subFrameId, prevFrameId, prevSubFrameId); });
}
void NetMasterCallbacks::OnPreSimulateCallbacks(int32_t frameId, int32_t subFrameId)
{
    Run(onPreSimulates, true, [&](IOnPreSimulate& c) { c.OnPreSimulate(frameId, subFrameId); });
}
void NetMasterCallbacks::OnPostSimulateCallbacks(int32_t frameId, int32_t subFrameId, bool isNetTick)
{
    Run(onPostSimulates, false,
        [&](IOnPostSimulate& c) { c.OnPostSimulate(frameId, subFrameId, isNetTick); });
}
void NetMasterCallbacks::OnSnapshotCallbacks(int32_t frameId)
{
    Run(onSnapshots, false, [&](IOnTickSnapshot& c) { c.OnSnapshot(frameId); });
}
void NetMasterCallbacks::OnInterpolateCallbacks(int32_t prevFrameId, int32_t frameId, float t)
{
    Run(onInterpolates, false, [&](IOnInterpolate& c) { c.OnInterpolate(prevFrameId, frameId, t); });
}
void NetMasterCallbacks::OnPreQuitCallbacks()
{
    Run(onPreQuits, false, [](IOnPreQuit& c) { c.OnPreQuit(); });
}
void NetMasterCallbacks::OnCorrectionStartCallbacks()
{
    callbacksLocked = true;
    for (size_t i = 0; i < OnCorrections.size(); ++i)
        OnCorrections[i].item->OnCorrectionStart();
}
void NetMasterCallbacks::OnCorrectionEndCallbacks()
{
    callbacksLocked = true;
    for (size_t i = 0; i < OnCorrections.size(); ++i)
        OnCorrections[i].item->OnCorrectionEnd();
}

} // namespace Corvid::Network
