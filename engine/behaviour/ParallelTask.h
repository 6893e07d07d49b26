#pragma once
// Runs all its children on every tick: Failure as soon as one fails (the others are aborted), Success
// when all have succeeded.
#include "engine/behaviour/Task.h"

#include <vector>

namespace Engine
{

class ParallelTask final : public Task
{
public:
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    std::vector<TaskStatus> results;
};

} // namespace Engine
