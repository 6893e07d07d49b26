/*
 * Moves one material parameter through a single rise and fall. OnFrame does the rise, then sets
 * lightToDark, which ends its own work, and leaves the fall to a repeating DarkLight call that
 * cancels itself at the bottom. Both read the value back from the material, so the material and
 * not timer holds the progress.
 */
#include "bots/level/Floor.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

namespace Wobbly
{

static constexpr float kBright = 2.0f;
static constexpr float kDark = -2.0f;
static constexpr float kPausedInterval = 1.0f / 60.0f;

void Floor::Fields(Engine::FieldVisitor& f)
{
    f.Field("DarkToLightSpeed", DarkToLightSpeed);
    f.Field("LightToDarkSpeed", LightToDarkSpeed);
}

void Floor::OnActivated()
{
    if (auto* renderer = GetSceneObject()->GetComponent<Engine::Renderer>())
        material = renderer->GetMaterial();
}

void Floor::OnFrame()
{
    if (lightToDark || !material)
        return;
    timer = material->GetFloat(kParameter);
    if (timer < kBright)
    {
        // The last step may overshoot: at speed 4 and 0.02 s frames it ends below 2.08.
        timer += Engine::Time::DeltaTime() * DarkToLightSpeed;
        material->SetFloat(kParameter, timer);
        return;
    }
    lightToDark = true;
    // At the current frame time; a paused frame (no time passing) would repeat the call without end.
    const float frame = Engine::Time::DeltaTime();
    InvokeRepeating(kDimInvoke, 0.0f, frame > 0.0f ? frame : kPausedInterval, [this] { DarkLight(); });
}

void Floor::DarkLight()
{
    if (!material)
        return;
    timer = material->GetFloat(kParameter);
    if (timer > kDark)
    {
        timer -= Engine::Time::DeltaTime() * LightToDarkSpeed;
        material->SetFloat(kParameter, timer);
        return;
    }
    CancelInvoke(kDimInvoke);
}

} // namespace Wobbly
