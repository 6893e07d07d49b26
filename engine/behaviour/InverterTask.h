#pragma once
// Runs its one child and swaps Success and Failure.
#include "engine/behaviour/Task.h"

namespace Engine
{

class InverterTask final : public Task
{
public:
    TaskStatus OnUpdate() override;
};

} // namespace Engine
