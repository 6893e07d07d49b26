/*
 * Turns on the particle renderers below the object at activation and starts a routine that pauses
 * and replays those systems, looking them up afresh at each step.
 */
#include "gear/core/EffectPause.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/rendering/ParticleSystem.h"

namespace Wobbly
{

void EffectPause::OnActivated()
{
    for (Engine::ParticleSystem* particles : GetComponentsInChildren<Engine::ParticleSystem>(true))
        if (Engine::ParticleSystemRenderer* renderer = particles->GetRenderer())
            renderer->SetEnabled(true);
    StartRoutine(PauseRoutine());
}

Engine::Routine EffectPause::PauseRoutine()
{
    co_await Engine::WaitForSeconds(pauseDelay);
    for (Engine::ParticleSystem* particles : GetComponentsInChildren<Engine::ParticleSystem>(true))
        particles->Pause(false);
    // Both times count from activation, so a pauseDelay of 1 and a pauseTime of 3 keep the
    // particles still for 2 seconds.
    co_await Engine::WaitForSeconds(pauseTime - pauseDelay);
    for (Engine::ParticleSystem* particles : GetComponentsInChildren<Engine::ParticleSystem>(true))
        particles->Play(false);
}

void EffectPause::Fields(Engine::FieldVisitor& f)
{
    f.Field("pauseDelay", pauseDelay);
    f.Field("pauseTime", pauseTime);
}

} // namespace Wobbly
