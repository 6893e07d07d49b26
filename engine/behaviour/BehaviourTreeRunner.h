#pragma once
// One running behaviour tree: its own copy of the asset's variables and task tree, ticked by its owner
// (the BehaviourTree component, or a test). Ticking allocates nothing.
#include "engine/behaviour/BehaviourTreeAsset.h"
#include "engine/behaviour/Task.h"
#include "engine/behaviour/TreeVariable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Engine
{

class BehaviourTreeRunner
{
public:
    BehaviourTreeRunner() = default;
    BehaviourTreeRunner(const BehaviourTreeRunner&) = delete;
    BehaviourTreeRunner& operator=(const BehaviourTreeRunner&) = delete;

    // Builds tasks and variables from the asset and binds every shared task field to the variable of its
    // name and type. False (errors logged, tree empty) when a task is unknown.
    // `owner` is the component the tree runs on (tasks reach the scene object through it); may be null.
    bool Build(const BehaviourTreeAsset& asset, Component* owner = nullptr);
    bool HasTree() const { return root != nullptr; }

    // From the top: every task's OnReset, then ticking runs.
    void Start();
    // Aborts the running tasks; ticking does nothing until Start.
    void Stop();
    bool IsRunning() const { return running; }

    // One pass over the tree. When the root finishes the tree restarts (restartWhenComplete) or stops.
    TaskStatus Tick(float deltaTime);

    bool restartWhenComplete = false;
    int32_t CompletedRuns() const { return completedRuns; }
    TaskStatus LastStatus() const { return lastStatus; }

    float DeltaTime() const { return deltaTime; }
    double Time() const { return time; }
    Task* Root() const { return root.get(); }
    Component* Owner() const { return owner.Get(); }

    TreeVariable* FindVariable(std::string_view name);
    template <typename T> bool SetVariable(std::string_view name, T value)
    {
        TreeVariable* v = FindVariable(name);
        if (!v || v->type != TreeVariableTypeOf<T>())
            return false;
        v->value = std::move(value);
        return true;
    }
    template <typename T> const T* GetVariable(std::string_view name)
    {
        TreeVariable* v = FindVariable(name);
        return v && v->type == TreeVariableTypeOf<T>() ? &std::get<T>(v->value) : nullptr;
    }

private:
    void BindShared(Task& task);

    std::vector<TreeVariable> variables; // sized once in Build: bound fields point into it
    std::unique_ptr<Task> root;
    Ref<Component> owner;
    bool running = false;
    int32_t completedRuns = 0;
    TaskStatus lastStatus = TaskStatus::Inactive;
    float deltaTime = 0.0f;
    double time = 0.0;
};

} // namespace Engine
