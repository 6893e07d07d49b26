#include "engine/behaviour/BehaviourTreeRunner.h"

#include "engine/behaviour/SharedVariable.h"

namespace Engine
{

bool BehaviourTreeRunner::Build(const BehaviourTreeAsset& asset, Component* ownerComponent)
{
    Stop();
    root.reset();
    owner = ownerComponent;
    if (asset.Root().task.empty())
        return false; // an empty asset: no tree
    variables = asset.Variables();
    LoadErrors errors{asset.Name()};
    std::unique_ptr<Task> built = asset.Instantiate(errors);
    if (!built)
    {
        errors.LogAll();
        variables.clear();
        return false;
    }
    if (!errors.Empty())
        errors.LogAll(); // field problems: the fields keep their defaults
    built->Attach(this);
    BindShared(*built);
    root = std::move(built);
    completedRuns = 0;
    lastStatus = TaskStatus::Inactive;
    return true;
}

void BehaviourTreeRunner::BindShared(Task& task)
{
    for (SharedFieldBase* field : task.SharedFields())
        field->Bind(FindVariable(field->Name()));
    for (const auto& child : task.Children())
        BindShared(*child);
}

void BehaviourTreeRunner::Start()
{
    if (!root)
        return;
    root->Abort();
    root->ResetAll();
    running = true;
}

void BehaviourTreeRunner::Stop()
{
    if (root)
        root->Abort();
    running = false;
}

TaskStatus BehaviourTreeRunner::Tick(float dt)
{
    if (!running || !root)
        return TaskStatus::Inactive;
    deltaTime = dt;
    time += static_cast<double>(dt);
    lastStatus = root->Run();
    if (lastStatus != TaskStatus::Running)
    {
        ++completedRuns;
        if (restartWhenComplete)
            root->ResetAll();
        else
            running = false;
    }
    return lastStatus;
}

TreeVariable* BehaviourTreeRunner::FindVariable(std::string_view name)
{
    for (TreeVariable& v : variables)
    {
        if (v.name == name)
            return &v;
    }
    return nullptr;
}

} // namespace Engine
