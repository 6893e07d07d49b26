/*
 * Routes touches to the hooks and keeps the record map in step with them. The four Entered and
 * Exited methods find the walker with GetCharacter, send other objects to OtherEnter or OtherExit,
 * let the record helpers change `characters`, and return null when the touch ends here.
 * ResolveRoots has to run before contacts are routed, since gearLayer is -1 until then.
 */
#include "gear/core/GearBaseCore.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "gear/core/AnimationAgent.h"
#include "gear/core/GearCommon.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

GearBaseCore::GearBaseCore() = default;
GearBaseCore::~GearBaseCore() = default;

// ---------------- hooks (empty in the core) ----------------

void GearBaseCore::SyncAnimMovement(PlayerInfo*, float) {}
void GearBaseCore::AddMovementToChar(PlayerInfo&, float) {}
void GearBaseCore::AddForceToChar(PlayerInfo&, float) {}
void GearBaseCore::BeAttackedByChar(PlayerInfo&) {}
void GearBaseCore::InitGearServer() {}
void GearBaseCore::InitGearClient() {}
bool GearBaseCore::IsReadyToTrigger(float)
{
    return false;
}
void GearBaseCore::CharacterEnter() {}
void GearBaseCore::CharacterExit() {}
void GearBaseCore::SelfEnter(Engine::SceneObject&) {}
void GearBaseCore::SelfExit(Engine::SceneObject&) {}
void GearBaseCore::OtherEnter(Engine::SceneObject&) {}
void GearBaseCore::OtherExit(Engine::SceneObject&) {}
void GearBaseCore::GearCollisionEnter(Engine::SceneObject&) {}
void GearBaseCore::GearCollisionExit(Engine::SceneObject&) {}
void GearBaseCore::ResetGear() {}
bool GearBaseCore::IsWaiting(float, float)
{
    return false;
}

void GearBaseCore::ResetForceTimer()
{
    // Bound by reference, so the records in the map change and not copies of them.
    for (auto& [key, record] : characters)
        record.forceTimer = PlayerInfo::kNewForceTimer;
}

AdvancedWalkerController* GearBaseCore::GetCharacter(Engine::SceneObject& object)
{
    return GearCommon::PlayerWalker(object);
}

// ---------------- start-up ----------------

void GearBaseCore::ResolveRoots()
{
    // Later calls return here, so a root that was replaced after the first call is not
    // overwritten.
    if (rootsResolved)
        return;
    rootsResolved = true;
    GearCommon::Roots roots = GearCommon::ResolveRoots(*GetSceneObject());
    gearLayer = roots.gearLayer;
    PR_root = roots.PR_root;
    PY_root = roots.PY_root;
    animAgent = roots.animAgent;
    animator = roots.animator;
    syncRigid = roots.syncRigid;
}

void GearBaseCore::InitOnConnected()
{
    // Two separate tests, not an else: a host is both and runs the server part first.
    if (isServer())
        InitGearServer();
    if (isClient())
        InitGearClient();
}

// ---------------- records ----------------

GearBaseCore::PlayerInfo* GearBaseCore::FindRecord(const Engine::SceneObject& characterObject)
{
    return GearCommon::FindRecord(characters, characterObject);
}

GearBaseCore::PlayerInfo& GearBaseCore::AddRecord(AdvancedWalkerController& controller)
{
    // A std::map leaves its elements in place, so the reference outlasts other adds and removals
    // until this record itself is erased.
    return GearCommon::AddRecord(characters, controller);
}

void GearBaseCore::RemoveRecord(const Engine::SceneObject& characterObject)
{
    // Erasing an id that has no record does nothing.
    characters.erase(characterObject.GetInstanceId());
}

GearBaseCore::PlayerInfo* GearBaseCore::LocalCharactor()
{
    return GearCommon::LocalRecord(characters);
}

// ---------------- record keeping of the touch routing ----------------

AdvancedWalkerController* GearBaseCore::TriggerEntered(Engine::Collider& collider)
{
    Engine::SceneObject& object = *collider.GetSceneObject();
    AdvancedWalkerController* controller = GetCharacter(object);
    if (controller == nullptr)
    {
        OtherEnter(object);
        return nullptr;
    }
    const GearCommon::Entry entry =
        GearCommon::EnterByTrigger(characters, *controller, collider, disableColliderList);
    if (entry == GearCommon::Entry::Dropped)
        return nullptr;
    // A character that already had a record is neither dropped nor added: it gets no second
    // CharacterEnter, yet its walker is still returned.
    if (entry == GearCommon::Entry::Added)
        CharacterEnter();
    return controller;
}

AdvancedWalkerController* GearBaseCore::TriggerExited(Engine::Collider& collider)
{
    Engine::SceneObject& object = *collider.GetSceneObject();
    AdvancedWalkerController* controller = GetCharacter(object);
    if (controller == nullptr)
    {
        OtherExit(object);
        return nullptr;
    }
    // Looked up by the walker's own object, which need not be the one that carries the collider.
    // False means that no record was removed, so CharacterExit is not called.
    if (!GearCommon::ExitByTrigger(characters, *controller->GetSceneObject()))
        return nullptr;
    CharacterExit();
    return controller;
}

AdvancedWalkerController* GearBaseCore::ContactEntered(const Engine::Contact& contact)
{
    Engine::SceneObject* object = GearCommon::ContactObject(contact);
    if (object == nullptr)
        return nullptr;
    // Does not return: a gear object that is no character gets GearCollisionEnter here and
    // OtherEnter below, the latter with the object itself rather than its parent.
    if (object->GetLayer() == gearLayer)
        GearCollisionEnter(GearCommon::GearObjectOf(*object));
    AdvancedWalkerController* controller = GetCharacter(*object);
    if (controller == nullptr)
    {
        OtherEnter(*object);
        return nullptr;
    }
    // Unlike a trigger entry, a contact that finds an existing record returns null, and an added
    // one does not call CharacterEnter here.
    if (GearCommon::EnterByContact(characters, *controller, contact, disableColliderList) !=
        GearCommon::Entry::Added)
        return nullptr;
    return controller;
}

AdvancedWalkerController* GearBaseCore::ContactExited(const Engine::Contact& contact)
{
    Engine::SceneObject* object = GearCommon::ContactObject(contact);
    if (object == nullptr)
        return nullptr;
    if (object->GetLayer() == gearLayer)
        GearCollisionExit(GearCommon::GearObjectOf(*object));
    AdvancedWalkerController* controller = GetCharacter(*object);
    if (controller == nullptr)
    {
        OtherExit(*object);
        return nullptr;
    }
    Engine::SceneObject& character = *controller->GetSceneObject();
    // Without a record, for instance after a trigger exit removed it, the contact exit ends here,
    // so the caller sees one departure and not two.
    if (FindRecord(character) == nullptr)
        return nullptr;
    RemoveRecord(character);
    return controller;
}

// ---------------- animation ----------------

void GearBaseCore::AnimationEvent(AnimEvent animEvent)
{
    // Only queued, in call order and with repeats kept.
    animationEvents.push_back(animEvent);
}

void GearBaseCore::AnimationTrigger(std::string_view state)
{
    // A gear without an animator, or one whose animator is gone, ignores the call.
    if (Engine::Animator* target = animator.Get())
        target->Play(state);
}

} // namespace Wobbly
