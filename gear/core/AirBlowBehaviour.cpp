#include "gear/core/AirBlowBehaviour.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

namespace Wobbly
{

void AirBlowBehaviour::Init()
{
    material = nullptr;
    if (Engine::SceneObject* look = Air.Get())
        if (Engine::MeshRenderer* mesh = look->GetComponentInChildren<Engine::MeshRenderer>(true))
            material = mesh->GetMaterial();
    // A host starts both sides; the second start must not take a faded force as the full one.
    if (!start)
        tempForce = force;
    start = true;
    SetPower(isOpen ? 1.0f : 0.0f);
}

float AirBlowBehaviour::Power() const
{
    return material ? material->GetFloat(kPowerProperty) : power;
}

void AirBlowBehaviour::SetPower(float value)
{
    power = value;
    if (material)
        material->SetFloat(kPowerProperty, value);
}

void AirBlowBehaviour::OnFrame()
{
    if (!start)
        return;
    const float dt = Engine::Time::DeltaTime();
    timer += dt;
    if (isComplete)
        return;
    float value = Power();
    if (isOpen)
    {
        if (value > 0.0f)
        {
            value -= dt;
            force -= dt;
            if (value < 0.0f)
            {
                value = 0.0f;
                force = 0.0f;
            }
            SetPower(value);
        }
        if (value <= 0.0f && isOnServer)
            Schedule(false);
    }
    else
    {
        if (value < 1.0f)
        {
            value += dt;
            force += dt;
            if (value > 1.0f)
            {
                value = 1.0f;
                force = tempForce;
            }
            SetPower(value);
        }
        if (value >= 1.0f && isOnServer)
            Schedule(true);
    }
}

void AirBlowBehaviour::Schedule(bool toOpen)
{
    isComplete = true;
    Invoke(toOpen ? "CloseToOpen" : "OpenToClose", duration, [this, toOpen] { ChangeState(toOpen); });
}

void AirBlowBehaviour::ChangeState(bool toOpen)
{
    isComplete = false;
    isOpen = toOpen;
    timer = 0.0f;
    // Handlers may subscribe others; call a copy.
    const auto handlers = onEnd;
    for (const auto& [id, handler] : handlers)
        handler(isOpen);
}

int AirBlowBehaviour::AddOnEnd(std::function<void(bool)> handler)
{
    onEnd.emplace_back(nextHandler, std::move(handler));
    return nextHandler++;
}

void AirBlowBehaviour::RemoveOnEnd(int id)
{
    std::erase_if(onEnd, [id](const auto& entry) { return entry.first == id; });
}

void AirBlowBehaviour::Fields(Engine::FieldVisitor& f)
{
    f.Field("duration", duration);
    f.Field("force", force);
    f.Field("Air", Air);
    f.Field("isOpen", isOpen);
}

} // namespace Wobbly
