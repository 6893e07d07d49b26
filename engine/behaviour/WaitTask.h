#pragma once
// Succeeds once waitTime seconds of tree time have passed since it started.
#include "engine/behaviour/Task.h"

namespace Engine
{

class WaitTask final : public ActionTask
{
public:
    void OnStart() override;
    TaskStatus OnUpdate() override;
    void Fields(FieldVisitor& f) override { f.Field("waitTime", waitTime); }

    float waitTime = 1.0f;

private:
    double startTime = 0.0;
};

} // namespace Engine
