/*
 * Makes the owner's walker invincible for the buff's life and surrounds it with a solid, enlarged
 * capsule. OnUsed sets the flag, clears ink and builds the shield; Use starts the clock, the
 * walker changes and the effect; DoClean takes them back. Live buffs are kept in one shared list,
 * so that one ending does not strip a walker another still covers.
 */
#include "items/Invincible.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include "framework/audio/GameSoundPlayer.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/items/ItemSlotServices.h"
#include "player/walker/AdvancedWalkerController.h"
#include <vector>

namespace Wobbly
{

void Invincible::Fields(Engine::FieldVisitor& f)
{
    ItemBuffBase::Fields(f);
    f.Field("shieldMutiplier", shieldMutiplier);
}

void Invincible::OnUsed()
{
    if (AdvancedWalkerController* walker = OwnerWalker())
    {
        walker->isInvincible = true;
        walker->SetInked(false);
    }
    ItemBuffBase::OnUsed();
    OpenShield();
}

void Invincible::OpenShield()
{
    AdvancedWalkerController* walker = OwnerWalker();
    // OnUsed and Use can both ask for the shield; once `cc` is set, the second request adds no
    // further collider.
    if (walker == nullptr || cc)
        return;
    Engine::SceneObject* object = GetSceneObject();
    Engine::Rigidbody* body = object->GetOrAddComponent<Engine::Rigidbody>();
    // Kinematic and free of gravity, the shield follows the walker it is parented to below instead
    // of falling.
    body->SetUseGravity(false);
    body->SetIsKinematic(true);
    Engine::CapsuleCollider* shield = object->AddComponent<Engine::CapsuleCollider>();
    if (Engine::CapsuleCollider* own = walker->GetComponent<Engine::CapsuleCollider>())
    {
        shield->SetSharedMaterial(own->SharedMaterial());
        shield->SetCenter(own->Center());
        shield->SetDirection(own->Direction());
        // With `shieldMutiplier` 1.2, a body of radius 0.5 and height 2 gets a shield of 0.6 and
        // 2.4.
        shield->SetRadius(own->Radius() * shieldMutiplier);
        shield->SetHeight(own->Height() * shieldMutiplier);
        // The shield encloses the owner's capsule; without this physics would keep pushing the two
        // apart.
        Engine::Physics::IgnoreCollision(*shield, *own);
    }
    shield->SetIsTrigger(false);
    cc = shield;
    object->GetTransform()->SetParent(walker->GetTransform(), false);
    object->GetTransform()->SetLocalPosition(Engine::Vector3::Zero());
}

void Invincible::OnFrame()
{
    ItemBuffBase::OnFrame();
    // Counts from Use, not from creation; DoClean subtracts it to find the time left.
    if (startUse)
        currentLiveTime += Engine::Time::DeltaTime();
}

void Invincible::UseWalker(AdvancedWalkerController& walker)
{
    walker.ResetAllDebuff();
    walker.DisableRagdoll(false);
    walker.isInvincible = true;
}

void Invincible::CleanWalker(AdvancedWalkerController& walker)
{
    walker.EnableRagdoll();
    walker.enableStayCheck = true;
}

void Invincible::Use()
{
    if (!isServer())
        OpenShield();
    AdvancedWalkerController* walker = OwnerWalker();
    if (walker == nullptr)
        return;
    startUse = true;
    ApplyWalkerHere();
    walker->isInvincible = true;
    if (IItemSlotPresentation* presentation = IItemSlotPresentation::Current())
        presentation->SpawnInvincibleEffect(*walker->GetSceneObject());
    GameSoundPlayer::Play(SoundType::Invincible, walker->GetTransform());
}

void Invincible::DoClean()
{
    AdvancedWalkerController* walker = OwnerWalker();
    if (walker == nullptr)
        return;
    RevokeWalkerHere();
    // When two buffs overlap and the first ends, the second is found and the flag stays true.
    walker->isInvincible = AnotherOneActive(*walker);
    // Removes the effect just for a buff cut short: with `liveTime` 10 and 4 elapsed, 6 remain to
    // compare with `kEffectKeepTime`.
    if (liveTime - currentLiveTime > kEffectKeepTime)
    {
        if (IItemSlotPresentation* presentation = IItemSlotPresentation::Current())
            presentation->DestroyInvincibleEffect(*walker->GetSceneObject());
    }
}

namespace
{
// Holds plain pointers, so the constructor and destructor must keep it in step with the living
// buffs.
std::vector<Invincible*>& LiveInvincibles()
{
    static std::vector<Invincible*> live;
    return live;
}
} // namespace

Invincible::Invincible()
{
    LiveInvincibles().push_back(this);
}

Invincible::~Invincible()
{
    std::erase(LiveInvincibles(), this);
}

bool Invincible::AnotherOneActive(AdvancedWalkerController& walker) const
{
    for (const Invincible* other : LiveInvincibles())
    {
        // Cleaned or destroyed buffs can still be listed, so they are passed over.
        if (other != this && !other->Cleaned() && !other->IsDestroyed() && other->Owner.Get() == &walker)
            return true;
    }
    return false;
}

// OpenShield exempts just the owner's main capsule. Its other colliders are exempted here as they
// touch, while other walkers still hit the shield.
void Invincible::OnContactEnter(const Engine::Contact& contact)
{
    Engine::CapsuleCollider* shield = cc.Get();
    if (shield == nullptr || contact.collider == nullptr || !OwnerPlayer)
        return;
    Engine::SceneObject* other = contact.collider->GetSceneObject();
    AdvancedWalkerController* walker =
        other != nullptr ? other->GetComponentInParent<AdvancedWalkerController>() : nullptr;
    if (walker == nullptr)
        return;
    // The owner's own bones and body never collide with its shield.
    if (Corvid::Network::CorvidNetworkView::Get(*walker) == OwnerPlayer.Get())
        Engine::Physics::IgnoreCollision(*contact.collider, *shield);
}

} // namespace Wobbly
