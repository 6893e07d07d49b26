#pragma once
// A node of a behaviour tree. Custom tasks derive from ActionTask or ConditionTask and override the
// hooks: OnStart when the task begins a run, OnUpdate on every tick of the run (Failure, Success or
// Running), OnEnd when the run ends (finished or aborted), OnReset when the tree (re)starts from the top.
// Own fields authored in the tree asset are read through Fields; tree variables are SharedVariable fields.
#include "engine/assets/FieldVisitor.h"
#include "engine/behaviour/TaskStatus.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class BehaviourTreeRunner;
class SceneObject;
class SharedFieldBase;
class Transform;

class Task
{
public:
    Task() = default;
    virtual ~Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    virtual void OnStart() {}
    virtual TaskStatus OnUpdate() { return TaskStatus::Success; }
    virtual void OnEnd() {}
    virtual void OnReset() {}
    virtual void Fields(FieldVisitor&) {}
    virtual bool IsCondition() const { return false; }

    TaskStatus Status() const { return status; }
    // The type name the tree asset used.
    const std::string& TypeName() const { return typeName; }
    BehaviourTreeRunner* Tree() const { return tree; }
    // The scene object and transform the tree runs on (null outside a BehaviourTree component).
    SceneObject* GetSceneObject() const;
    Transform* GetTransform() const;
    // Seconds since the previous tick of the tree.
    float DeltaTime() const;

    const std::vector<std::unique_ptr<Task>>& Children() const { return children; }
    void AddChild(std::unique_ptr<Task> child);
    const std::vector<SharedFieldBase*>& SharedFields() const { return shared; }

    // Starts the task if it is not running, updates it once and ends it when it finished.
    TaskStatus Run();
    // Ends a running task (children first) without a result.
    void Abort();
    // OnReset on this task and every task under it; statuses back to Inactive.
    void ResetAll();

protected:
    std::vector<std::unique_ptr<Task>> children;

private:
    friend class SharedFieldBase;
    friend class BehaviourTreeAsset;
    friend class BehaviourTreeRunner;
    void Attach(BehaviourTreeRunner* runner);

    TaskStatus status = TaskStatus::Inactive;
    std::string typeName;
    BehaviourTreeRunner* tree = nullptr;
    std::vector<SharedFieldBase*> shared;
};

class ActionTask : public Task
{
};

class ConditionTask : public Task
{
public:
    bool IsCondition() const override { return true; }
};

} // namespace Engine
