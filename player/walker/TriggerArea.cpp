#include "player/walker/TriggerArea.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "player/walker/WalkerHooks.h"

namespace Wobbly
{

void TriggerArea::Init()
{
    owner = nullptr;
    for (Engine::Transform* t = GetTransform()->GetParent(); t != nullptr; t = t->GetParent())
    {
        if (auto* character = t->GetSceneObject()->GetComponent<IWalkerCharacter>())
        {
            owner = character;
            return;
        }
    }
}

void TriggerArea::OnBegin()
{
    Init();
}

void TriggerArea::OnTriggerEnter(Engine::Collider& other)
{
    Report(other);
}

void TriggerArea::OnTriggerStay(Engine::Collider& other)
{
    Report(other);
}

void TriggerArea::Report(Engine::Collider& other)
{
    // Contacts arrive even while the area is switched off.
    if (owner == nullptr || !IsActiveAndEnabled())
        return;
    if (!owner->IsAttackLayer(other.GetSceneObject()->GetLayer()))
        return;
    Engine::Rigidbody* body = other.AttachedRigidbody();
    if (body == nullptr)
        return;
    // The area rides on its own character's body, which is no victim.
    if (const auto* own = GetComponent<Engine::Collider>();
        own != nullptr && own->AttachedRigidbody() == body)
        return;
    for (const Engine::Ref<Engine::Rigidbody>& known : playersRigidInArea)
    {
        if (known.Get() == body)
            return;
    }
    isHit = true;
    owner->OnAttackPlayer(*other.GetSceneObject());
    playersRigidInArea.emplace_back(body);
}

void TriggerArea::OnDeactivated()
{
    // Each activation of the attack hits each body at most once.
    playersRigidInArea.clear();
}

} // namespace Wobbly
