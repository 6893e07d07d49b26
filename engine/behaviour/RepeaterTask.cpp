#include "engine/behaviour/RepeaterTask.h"

namespace Engine
{

TaskStatus RepeaterTask::OnUpdate()
{
    if (children.empty())
        return TaskStatus::Failure;
    TaskStatus s = children.front()->Run();
    if (s == TaskStatus::Running)
        return s;
    ++done;
    if (s == TaskStatus::Failure && endOnFailure)
        return TaskStatus::Failure;
    if (!repeatForever && done >= count)
        return TaskStatus::Success;
    return TaskStatus::Running; // the next run starts on the next tick
}

} // namespace Engine
