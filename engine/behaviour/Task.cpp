#include "engine/behaviour/Task.h"

#include "engine/behaviour/BehaviourTreeRunner.h"
#include "engine/behaviour/SharedVariable.h"

namespace Engine
{

SharedFieldBase::SharedFieldBase(Task* owner, std::string name, TreeVariableType type)
    : name(std::move(name)), type(type)
{
    if (owner)
        owner->shared.push_back(this);
}

bool SharedFieldBase::Bind(TreeVariable* variable)
{
    bound = variable && variable->type == type ? variable : nullptr;
    return bound != nullptr;
}

SceneObject* Task::GetSceneObject() const
{
    Component* c = tree ? tree->Owner() : nullptr;
    return c ? c->GetSceneObject() : nullptr;
}

Transform* Task::GetTransform() const
{
    Component* c = tree ? tree->Owner() : nullptr;
    return c ? c->GetTransform() : nullptr;
}

float Task::DeltaTime() const
{
    return tree ? tree->DeltaTime() : 0.0f;
}

void Task::AddChild(std::unique_ptr<Task> child)
{
    if (!child)
        return;
    child->Attach(tree);
    children.push_back(std::move(child));
}

void Task::Attach(BehaviourTreeRunner* runner)
{
    tree = runner;
    for (auto& child : children)
        child->Attach(runner);
}

TaskStatus Task::Run()
{
    if (status != TaskStatus::Running)
        OnStart();
    TaskStatus result = OnUpdate();
    if (result == TaskStatus::Inactive)
        result = TaskStatus::Failure;
    status = result;
    if (result != TaskStatus::Running)
        OnEnd();
    return result;
}

void Task::Abort()
{
    if (status != TaskStatus::Running)
        return;
    for (auto& child : children)
        child->Abort();
    status = TaskStatus::Inactive;
    OnEnd();
}

void Task::ResetAll()
{
    for (auto& child : children)
        child->ResetAll();
    status = TaskStatus::Inactive;
    OnReset();
}

} // namespace Engine
