#include "engine/behaviour/InverterTask.h"

namespace Engine
{

TaskStatus InverterTask::OnUpdate()
{
    if (children.empty())
        return TaskStatus::Failure;
    TaskStatus s = children.front()->Run();
    if (s == TaskStatus::Success)
        return TaskStatus::Failure;
    if (s == TaskStatus::Failure)
        return TaskStatus::Success;
    return s;
}

} // namespace Engine
