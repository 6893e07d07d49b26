#include "engine/behaviour/SelectorTask.h"

namespace Engine
{

TaskStatus SelectorTask::OnUpdate()
{
    while (index < children.size())
    {
        TaskStatus s = children[index]->Run();
        if (s == TaskStatus::Running)
            return s;
        if (s == TaskStatus::Success)
            return s;
        ++index;
    }
    return TaskStatus::Failure;
}

} // namespace Engine
