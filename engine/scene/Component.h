#pragma once
// The base of every component. A component lives on one scene object; the runtime calls its hooks.
// Only the hooks a class overrides are called: AddComponent<T> detects the overrides, so a component
// that overrides nothing costs nothing per frame.
//
// Execution order: a class may declare `static constexpr int kExecutionOrder = <n>;`. Within one hook
// pass, components run by ascending order, then by the order in which they were added. Negative
// orders form the early group (before every default-order component), positive the late group.
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class Collider;
struct Contact;
class SceneObject;
class Transform;

// One bit per hook.
enum class Hook : uint32_t
{
    Created = 1u << 0,
    Begin = 1u << 1,
    Activated = 1u << 2,
    Deactivated = 1u << 3,
    Frame = 1u << 4,
    LateFrame = 1u << 5,
    PhysicsStep = 1u << 6,
    ContactEnter = 1u << 7,
    ContactStay = 1u << 8,
    ContactExit = 1u << 9,
    TriggerEnter = 1u << 10,
    TriggerStay = 1u << 11,
    TriggerExit = 1u << 12,
    Destroyed = 1u << 13,
    ApplicationQuit = 1u << 14,
    ApplicationPause = 1u << 15,
};
using HookMask = uint32_t;
constexpr HookMask kAllHooks = 0xFFFFu;

// Contact and trigger phases, for SceneObject::SendContact / SendTrigger.
enum class ContactPhase : int32_t
{
    Enter = 0,
    Stay = 1,
    Exit = 2,
};

class Component : public Object
{
public:
    Component() = default;
    ~Component() override;

    SceneObject* GetSceneObject() const { return sceneObject_; }
    Transform* GetTransform() const;

    // The scene object's name and tag.
    const std::string& GetName() const override;
    void SetName(std::string_view name) override;
    const std::string& GetTag() const;
    bool CompareTag(std::string_view tag) const;

    // A disabled component gets no frame, physics-step or late-frame hooks (contacts and triggers still
    // arrive, so that a component may enable itself in response). Enabling raises OnActivated and
    // disabling OnDeactivated when the scene object is active in the hierarchy.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on a scene object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return activated_; }

    // Forwards to the scene object (defined in SceneObject.h).
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // --- routines; they stop when the scene object is deactivated or the component destroyed ---
    // Runs the routine up to its first wait now. Refused (empty handle, warning) on an inactive object.
    RoutineHandle StartRoutine(Routine routine);
    RoutineHandle StartRoutine(std::string_view name, Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    // Stops every routine of this component started under `name`.
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    // --- delayed calls by name, in game time; cancelled when the component is destroyed ---
    void Invoke(std::string_view name, float delay, std::function<void()> call);
    // First call after `delay`, then every `interval` seconds.
    void InvokeRepeating(std::string_view name, float delay, float interval, std::function<void()> call);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    // --- hooks ---
    // Once, when the component is added to an object active in the hierarchy, else when the object
    // first becomes active. Runs even when the component is disabled.
    virtual void OnCreated() {}
    // Once, before the component's first OnPhysicsStep or OnFrame (only while enabled).
    virtual void OnBegin() {}
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnContactEnter(const Contact& contact) { (void)contact; }
    virtual void OnContactStay(const Contact& contact) { (void)contact; }
    virtual void OnContactExit(const Contact& contact) { (void)contact; }
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    // Once, when the component is destroyed, if OnCreated ran.
    virtual void OnDestroyed() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }

    HookMask Hooks() const { return hooks_; }
    int ExecutionOrder() const { return executionOrder_; }

protected:
    void DestroyNow() override;

private:
    friend class SceneObject;
    friend class Runtime;
    friend class HookList;
    friend class RoutineScheduler;

    SceneObject* sceneObject_ = nullptr;
    HookMask hooks_ = kAllHooks;
    int executionOrder_ = 0;
    // Position among all components ever added; the tie-break of the execution order.
    uint64_t sequence_ = 0;
    bool enabled_ = true;
    bool created_ = false;   // OnCreated ran
    bool begun_ = false;     // OnBegin ran (or is not overridden)
    bool activated_ = false; // OnActivated ran and OnDeactivated did not since; in the hook lists
    bool beginQueued_ = false;
    // Started routines still running; lets deactivation skip the scheduler when there are none.
    uint32_t routineCount_ = 0;
    // Activation and deactivation of the scene object's tree.
    void ActivateFromHierarchy();
    void Activate();
    void Deactivate();
};

namespace Detail
{
// A hook counts as overridden unless T's member resolves to the one declared in Component. A hook
// overridden as private cannot be named here and counts as overridden too (it is then merely called).
#define CORVID_HOOK_BIT(T, Name, Bit)                                                                        \
    ((requires { requires std::same_as<decltype(&T::Name), decltype(&Component::Name)>; })                   \
         ? 0u                                                                                                \
         : static_cast<HookMask>(Hook::Bit))

template <class T> constexpr HookMask HookMaskOf()
{
    return CORVID_HOOK_BIT(T, OnCreated, Created) | CORVID_HOOK_BIT(T, OnBegin, Begin) |
           CORVID_HOOK_BIT(T, OnActivated, Activated) | CORVID_HOOK_BIT(T, OnDeactivated, Deactivated) |
           CORVID_HOOK_BIT(T, OnFrame, Frame) | CORVID_HOOK_BIT(T, OnLateFrame, LateFrame) |
           CORVID_HOOK_BIT(T, OnPhysicsStep, PhysicsStep) | CORVID_HOOK_BIT(T, OnContactEnter, ContactEnter) |
           CORVID_HOOK_BIT(T, OnContactStay, ContactStay) | CORVID_HOOK_BIT(T, OnContactExit, ContactExit) |
           CORVID_HOOK_BIT(T, OnTriggerEnter, TriggerEnter) | CORVID_HOOK_BIT(T, OnTriggerStay, TriggerStay) |
           CORVID_HOOK_BIT(T, OnTriggerExit, TriggerExit) | CORVID_HOOK_BIT(T, OnDestroyed, Destroyed) |
           CORVID_HOOK_BIT(T, OnApplicationQuit, ApplicationQuit) |
           CORVID_HOOK_BIT(T, OnApplicationPause, ApplicationPause);
}
#undef CORVID_HOOK_BIT

template <class T> constexpr int ExecutionOrderOf()
{
    if constexpr (requires { T::kExecutionOrder; })
        return static_cast<int>(T::kExecutionOrder);
    else
        return 0;
}
} // namespace Detail

} // namespace Engine

// The scene object completes this header (templates above are defined there).
#include "engine/scene/SceneObject.h"
