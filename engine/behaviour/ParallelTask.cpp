#include "engine/behaviour/ParallelTask.h"

namespace Engine
{

void ParallelTask::OnStart()
{
    results.assign(children.size(), TaskStatus::Inactive);
}

TaskStatus ParallelTask::OnUpdate()
{
    bool allDone = true;
    for (size_t i = 0; i < children.size(); ++i)
    {
        if (results[i] == TaskStatus::Success)
            continue;
        results[i] = children[i]->Run();
        if (results[i] == TaskStatus::Failure)
        {
            for (auto& child : children)
                child->Abort();
            return TaskStatus::Failure;
        }
        if (results[i] == TaskStatus::Running)
            allDone = false;
    }
    return allDone ? TaskStatus::Success : TaskStatus::Running;
}

} // namespace Engine
