#pragma once
// An effect whose particles run `pauseDelay` seconds, stand still until `pauseTime`, then run again.
// `pauseTime` is read after the first wait, so a spawner may set it right after enabling the effect.
// Items also find their look variants by it among a world object's presentation children, so it lives
// below both the items and the interface.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class EffectPause : public Engine::Component
{
public:
    float pauseDelay = 0.0f;
    float pauseTime = 0.0f;

    void OnActivated() override;
    void Fields(Engine::FieldVisitor& f);

private:
    Engine::Routine PauseRoutine();
};

} // namespace Wobbly
