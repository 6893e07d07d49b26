#pragma once
// Runs its one child count times (or for ever), one run per tick at most; with endOnFailure a failing
// run ends it with Failure.
#include "engine/behaviour/Task.h"

namespace Engine
{

class RepeaterTask final : public Task
{
public:
    void OnStart() override { done = 0; }
    TaskStatus OnUpdate() override;
    void Fields(FieldVisitor& f) override
    {
        f.Field("count", count);
        f.Field("repeatForever", repeatForever);
        f.Field("endOnFailure", endOnFailure);
    }

    int32_t count = 1;
    bool repeatForever = false;
    bool endOnFailure = false;

private:
    int32_t done = 0;
};

} // namespace Engine
