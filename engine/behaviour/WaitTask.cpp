#include "engine/behaviour/WaitTask.h"

#include "engine/behaviour/BehaviourTreeRunner.h"

namespace Engine
{

void WaitTask::OnStart()
{
    startTime = Tree() ? Tree()->Time() : 0.0;
}

TaskStatus WaitTask::OnUpdate()
{
    double now = Tree() ? Tree()->Time() : 0.0;
    return now - startTime >= static_cast<double>(waitTime) - 1e-6 ? TaskStatus::Success
                                                                   : TaskStatus::Running;
}

} // namespace Engine
