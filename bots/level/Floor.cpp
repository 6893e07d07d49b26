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
        timer += Engine::Time::DeltaTime() * DarkToLightSpeed;
        material->SetFloat(kParameter, timer);
        return;
    }
    lightToDark = true;
    InvokeRepeating(kDimInvoke, 0.0f, Engine::Time::DeltaTime(), [this] { DarkLight(); });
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
