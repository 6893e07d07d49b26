#pragma once
// Runs its children in order until one fails (Failure) or all succeed (Success).
#include "engine/behaviour/Task.h"

namespace Engine
{

class SequenceTask final : public Task
{
public:
    void OnStart() override { index = 0; }
    TaskStatus OnUpdate() override;

private:
    size_t index = 0;
};

} // namespace Engine
