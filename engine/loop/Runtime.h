#pragma once
// The one engine instance of the process: scenes, objects, the hook lists, routines, time and the
// frame loop. Tests drive it with Frame(delta); servers call Run(). Runtime::Reset() gives a fresh
// engine (see EngineTest.h for the test fixture).
//
// A frame (see ARCHITECTURE.md, "Engine frame order"):
//   main-thread queue; time advances; physics steps for the elapsed fixed time (OnPhysicsStep by
//   execution order with physics-step callbacks, then the physics world step, contact dispatch and
//   routines waiting for the step); OnFrame; delayed calls and routines; OnLateFrame; end-of-frame
//   routines; delayed and deferred destruction.
#include "engine/loop/HookList.h"
#include "engine/loop/IPhysicsWorld.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRegistry.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine
{

class Component;
class FrameProbe;
class Object;
class SceneObject;

enum class LoopPhase : int32_t
{
    Idle = 0, // between frames
    PhysicsStep,
    Frame,
    Routines,
    LateFrame,
    EndOfFrame,
    Destruction,
};

class Runtime
{
public:
    static Runtime& Get();
    // Drops everything (no hooks run: objects are simply released) and starts a fresh engine with
    // default settings and time. Handles to old objects read as absent.
    static void Reset();

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // --- the loop ---
    // One frame in which `deltaSeconds` of real (unscaled) time passed.
    void Frame(float deltaSeconds);
    // Runs frames on the real clock until a quit is requested (Application::Quit or RequestQuit), then
    // raises OnApplicationQuit. With a target frame rate the loop sleeps to keep it; at 0 or below
    // it runs as fast as possible.
    void Run();
    void RequestQuit(int exitCode = 0);
    // Raises OnApplicationQuit on every component of the loaded scenes (once per runtime).
    void RaiseApplicationQuit();
    // Raises OnApplicationPause(paused) when the state changes.
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
    LoopPhase Phase() const { return phase_; }
    bool InFrame() const { return phase_ != LoopPhase::Idle; }

    // --- plug-ins ---
    // Times each frame and its phases into the probe (null: none).
    void SetFrameProbe(FrameProbe* probe) { probe_ = probe; }
    FrameProbe* GetFrameProbe() const { return probe_; }
    void SetPhysicsWorld(IPhysicsWorld* world) { physicsWorld_ = world; }
    IPhysicsWorld* PhysicsWorld() const { return physicsWorld_; }
    // Callbacks that run in a hook pass among the components, by execution order (ties: components and
    // callbacks by the order they were registered). Physics-step callbacks all run before the
    // physics world step. Returns an id for RemoveCallback.
    int AddPhysicsStepCallback(int order, std::function<void()> callback);
    int AddFrameCallback(int order, std::function<void()> callback);
    int AddLateFrameCallback(int order, std::function<void()> callback);
    void RemoveCallback(int id);

    SceneRegistry& Scenes() { return scenes_; }
    // The active scene; an empty "Untitled" one is made when there is none.
    Scene* DefaultScene();
    RoutineScheduler& Routines() { return routines_; }

    // --- objects (used by SceneObject, Component and Object) ---
    int32_t NextInstanceId() { return nextInstanceId_++; }
    uint64_t NextSequence() { return nextSequence_++; }
    void RequestDestroy(Object* object, float delay);
    void DestroyImmediate(Object* object);
    // Frees objects destroyed earlier (done at the end of every frame).
    void ReleaseDestroyed();
    void Retire(std::unique_ptr<Object> object);
    // Called when a component becomes active and enabled, or stops being so.
    void OnComponentActivated(Component* component);
    void OnComponentDeactivated(Component* component);
    // Runs a hook, catching and logging what it throws.
    template <class F> static void Guard(const Component* component, const char* hook, F&& call);
    static void LogHookException(const Component* component, const char* hook, const char* what);

    // Live scene objects (roots and children) in all scenes.
    int ObjectCount() const { return objectCount_; }

private:
    friend class SceneObject;

    void PhysicsStep();
    void RunBegins();
    void ProcessDestruction();
    int AddCallback(HookList& list, int order, std::function<void()> callback);

    SceneRegistry scenes_;
    RoutineScheduler routines_;
    HookList physicsStep_;
    HookList frame_;
    HookList lateFrame_;
    std::vector<Ref<Component>> begins_;
    std::vector<Ref<Component>> beginsRunning_;

    struct Callback
    {
        int id;
        HookList* list;
        int order;
        uint64_t sequence;
        std::unique_ptr<std::function<void()>> function;
    };
    std::vector<Callback> callbacks_;
    std::vector<std::unique_ptr<std::function<void()>>> retiredCallbacks_;
    int nextCallbackId_ = 1;

    struct DelayedDestroy
    {
        Ref<Object> object;
        double time;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Ref<Object>> pendingDestroys_;
    std::vector<std::unique_ptr<Object>> graveyard_;

    IPhysicsWorld* physicsWorld_ = nullptr;
    FrameProbe* probe_ = nullptr;
    LoopPhase phase_ = LoopPhase::Idle;
    int targetFrameRate_ = 60;
    int32_t nextInstanceId_ = 1;
    uint64_t nextSequence_ = 1;
    int objectCount_ = 0;
    bool paused_ = false;
    bool quitRaised_ = false;
    bool tearingDown_ = false;
};

template <class F> void Runtime::Guard(const Component* component, const char* hook, F&& call)
{
    try
    {
        call();
    }
    catch (const std::exception& e)
    {
        LogHookException(component, hook, e.what());
    }
    catch (...)
    {
        LogHookException(component, hook, "unknown exception");
    }
}

} // namespace Engine
