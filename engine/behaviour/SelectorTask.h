#pragma once
// Runs its children in order until one succeeds (Success) or all fail (Failure).
#include "engine/behaviour/Task.h"

namespace Engine
{

class SelectorTask final : public Task
{
public:
    void OnStart() override { index = 0; }
    TaskStatus OnUpdate() override;

private:
    size_t index = 0;
};

} // namespace Engine
