#include "engine/behaviour/SequenceTask.h"

namespace Engine
{

TaskStatus SequenceTask::OnUpdate()
{
    while (index < children.size())
    {
        TaskStatus s = children[index]->Run();
        if (s == TaskStatus::Running)
            return s;
        if (s == TaskStatus::Failure)
            return s;
        ++index;
    }
    return TaskStatus::Success;
}

} // namespace Engine
