#pragma once
// The tick loop's callback lists. Objects join every list whose interface they implement; while a
// list runs, (un)registrations are queued and applied in request order when the runner finishes.
#include "engine/scene/Component.h"
#include "net/objects/sync/TickInterfaces.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Corvid::Network
{

class NetMasterCallbacks
{
public:
    // The interfaces one object implements (null where it does not).
    struct Targets
    {
        Engine::Component* component = nullptr;
        IOnPreFrame* preFrame = nullptr;
        IOnPostFrame* postFrame = nullptr;
        IOnPreLateFrame* preLateFrame = nullptr;
        IOnPostLateFrame* postLateFrame = nullptr;
        IOnIncrementFrame* incrementFrame = nullptr;
        IOnPreSimulate* preSimulate = nullptr;
        IOnPostSimulate* postSimulate = nullptr;
        IOnTickSnapshot* snapshot = nullptr;
        IOnInterpolate* interpolate = nullptr;
        IOnPreQuit* preQuit = nullptr;
        IOnCorrection* correction = nullptr;
    };
    template <class T> static Targets TargetsOf(T& obj);

    NetMasterCallbacks();

    template <class T> void RegisterCallbackInterfaces(T& obj, bool doRegister, bool delay = false)
    {
        RegisterTargets(TargetsOf(obj), doRegister, delay);
    }
    void RegisterTargets(const Targets& targets, bool doRegister, bool delay);

    void OnPreFrameCallbacks();
    void OnPostFrameCallbacks();
    void OnPreLateFrameCallbacks();
    void OnPostLateFrameCallbacks();
    void OnIncrementFrameCallbacks(int32_t frameId, int32_t subFrameId, int32_t prevFrameId,
                                   int32_t prevSubFrameId);
    void OnPreSimulateCallbacks(int32_t frameId, int32_t subFrameId);
    void OnPostSimulateCallbacks(int32_t frameId, int32_t subFrameId, bool isNetTick);
    void OnSnapshotCallbacks(int32_t frameId);
    void OnInterpolateCallbacks(int32_t prevFrameId, int32_t frameId, float t);
    void OnPreQuitCallbacks();
    // Leave the lock set: registrations wait until the next ordinary runner finishes.
    void OnCorrectionStartCallbacks();
    void OnCorrectionEndCallbacks();

    // Runs and removes the queued actions.
    static void RunActions(std::vector<std::function<void()>>& actions);

    bool callbacksLocked = false;
    std::vector<std::function<void()>> postCallbackActions;
    std::vector<std::function<void()>> postSimulateActions;
    std::vector<std::function<void()>> postSerializationActions;

    // Entries of the pre-frame list (each list holds an object once).
    size_t PreFrameCount() const { return onPreFrames.size(); }

private:
    template <class I> struct Entry
    {
        I* item = nullptr;
        Engine::Component* component = nullptr;
    };
    struct Registration
    {
        Targets targets;
        bool doRegister = true;
    };
    template <class I>
    static void Apply(std::vector<Entry<I>>& list, I* item, Engine::Component* component, bool doRegister);
    template <class I, class Fn> void Run(std::vector<Entry<I>>& list, bool filtered, Fn&& call);
    void Unlock();

    std::vector<Entry<IOnPreFrame>> onPreFrames;
    std::vector<Entry<IOnPostFrame>> onPostFrames;
    std::vector<Entry<IOnPreLateFrame>> onPreLateFrames;
    std::vector<Entry<IOnPostLateFrame>> onPostLateFrames;
    std::vector<Entry<IOnIncrementFrame>> onIncrementFrames;
    std::vector<Entry<IOnPreSimulate>> onPreSimulates;
    std::vector<Entry<IOnPostSimulate>> onPostSimulates;
    std::vector<Entry<IOnTickSnapshot>> onSnapshots;
    std::vector<Entry<IOnInterpolate>> onInterpolates;
    std::vector<Entry<IOnPreQuit>> onPreQuits;
    std::vector<Entry<IOnCorrection>> OnCorrections;
    std::vector<Registration> pendingRegistrations;
};

template <class T> NetMasterCallbacks::Targets NetMasterCallbacks::TargetsOf(T& obj)
{
    Targets t;
    t.component = dynamic_cast<Engine::Component*>(&obj);
    t.preFrame = dynamic_cast<IOnPreFrame*>(&obj);
    t.postFrame = dynamic_cast<IOnPostFrame*>(&obj);
    t.preLateFrame = dynamic_cast<IOnPreLateFrame*>(&obj);
    t.postLateFrame = dynamic_cast<IOnPostLateFrame*>(&obj);
    t.incrementFrame = dynamic_cast<IOnIncrementFrame*>(&obj);
    t.preSimulate = dynamic_cast<IOnPreSimulate*>(&obj);
    t.postSimulate = dynamic_cast<IOnPostSimulate*>(&obj);
    t.snapshot = dynamic_cast<IOnTickSnapshot*>(&obj);
    t.interpolate = dynamic_cast<IOnInterpolate*>(&obj);
    t.preQuit = dynamic_cast<IOnPreQuit*>(&obj);
    t.correction = dynamic_cast<IOnCorrection*>(&obj);
    return t;
}

} // namespace Corvid::Network
