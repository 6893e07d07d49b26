/*
 * Answers which character touched a gear and keeps the touch records for it. An entry arrives with
 * a walker and goes through EnterByTrigger or EnterByContact, which test the disabling volumes
 * first and then drop, keep or add the record under the character object's instance id.
 * ExitByTrigger reads the contact stored by those two to decide whether it may remove the record.
 * The class holds no state of its own: the caller owns the map and passes it in. Role tests read
 * one process-wide value, while ownership tests read the character's own network view.
 */
#include "gear/core/GearCommon.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/core/AnimationAgent.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/Player.h"
#include "player/character/Player_AI.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{
namespace
{
// Read anew on each call, so a change of the adapter's role shows in the next test.
RuntimeType Role()
{
    return Corvid::Network::NetworkBehaviorAdapter::RuntimeType;
}

// A gear without the named child stands in for it, so ResolveRoots can use both roots without a
// null test.
Engine::SceneObject* ChildOrSelf(Engine::SceneObject& gear, const char* name)
{
    Engine::Transform* child = gear.GetTransform()->Find(name);
    return child != nullptr ? child->GetSceneObject() : &gear;
}
} // namespace

bool GearCommon::IsServer()
{
    // A host counts as server and as client: there IsServer and IsClient are both true, and both
    // "Only" tests are false.
    return Role() == RuntimeType::server || Role() == RuntimeType::host;
}

bool GearCommon::IsClient()
{
    return Role() == RuntimeType::client || Role() == RuntimeType::host;
}

bool GearCommon::IsServerOnly()
{
    return Role() == RuntimeType::server;
}

bool GearCommon::IsClientOnly()
{
    return Role() == RuntimeType::client;
}

AdvancedWalkerController* GearCommon::PlayerWalker(const Engine::SceneObject& object)
{
    // The tag is required as well as the component: an untagged object gives null even if it has a
    // walker.
    if (!object.CompareTag(kPlayerTag))
        return nullptr;
    return object.GetComponent<AdvancedWalkerController>();
}

// A three-way code, not a truth value: another peer's player gives 2, which is also non-zero, so a
// caller looking for its own player must compare with 1.
int32_t GearCommon::IsLocalPlayer(const AdvancedWalkerController& controller)
{
    const Engine::SceneObject* object = controller.GetSceneObject();
    if (object == nullptr)
        return 0;
    const auto* view = object->GetComponent<Corvid::Network::CorvidNetworkView>();
    if (view == nullptr || object->GetComponent<Player>() == nullptr)
        return 0;
    return view->IsMine() ? 1 : 2;
}

bool GearCommon::IsAI(const AdvancedWalkerController& controller)
{
    // Stricter than CarriesBot: a bot object without a network view fails here and passes there.
    const Engine::SceneObject* object = controller.GetSceneObject();
    return object != nullptr && object->GetComponent<Corvid::Network::CorvidNetworkView>() != nullptr &&
           object->GetComponent<Player_AI>() != nullptr;
}

bool GearCommon::CarriesBot(const AdvancedWalkerController& controller)
{
    const Engine::SceneObject* object = controller.GetSceneObject();
    return object != nullptr && object->GetComponent<Player_AI>() != nullptr;
}

bool GearCommon::IsCommandEnabled(const AdvancedWalkerController& controller)
{
    const Engine::SceneObject* object = controller.GetSceneObject();
    // A bot or a controller without an object leaves this null, and the answer is then false.
    const Player* human = object != nullptr ? object->GetComponent<Player>() : nullptr;
    return human != nullptr && human->IsCommandEnabled();
}

bool GearCommon::IsOwnPlayer(const Engine::SceneObject& object)
{
    const auto* view = object.GetComponent<Corvid::Network::CorvidNetworkView>();
    return view != nullptr && view->IsMine() && object.GetComponent<Player>() != nullptr;
}

Engine::SceneObject* GearCommon::ContactObject(const Engine::Contact& contact)
{
    // The body goes first because a collider may sit on a child of the object that carries the
    // body; the collider's object is used only when there is no body.
    if (contact.rigidbody != nullptr)
        return contact.rigidbody->GetSceneObject();
    return contact.collider != nullptr ? contact.collider->GetSceneObject() : nullptr;
}

std::string GearCommon::CharacterName(const Engine::SceneObject& characterObject)
{
    const PlayerBase* character = characterObject.GetComponent<PlayerBase>();
    // The wrapper can be unset on a character, so it is tested before the nickname is read.
    if (character != nullptr && character->PlayerWrap())
        return character->PlayerWrap()->NickName();
    return characterObject.GetName();
}

void GearCommon::RefitColliders(Engine::SceneObject& root)
{
    for (Engine::Collider* collider : root.GetComponentsInChildren<Engine::Collider>(false))
    {
        // Skipping disabled colliders matters: the off and on pair below would otherwise leave
        // them enabled.
        if (!collider->Enabled())
            continue;
        collider->SetEnabled(false);
        collider->SetEnabled(true);
    }
}

bool GearCommon::InsideAny(const std::vector<Engine::Ref<Engine::Collider>>& volumes, Engine::Vector3 point)
{
    for (const Engine::Ref<Engine::Collider>& volume : volumes)
    {
        // The bounds are tested, not the exact shape. References that no longer resolve are
        // skipped, and an empty list gives false.
        if (const Engine::Collider* collider = volume.Get();
            collider != nullptr && collider->GetBounds().Contains(point))
            return true;
    }
    return false;
}

Engine::SceneObject& GearCommon::GearObjectOf(Engine::SceneObject& object)
{
    // Goes up one level only, not to the top of the hierarchy.
    Engine::Transform* parent = object.GetTransform()->GetParent();
    return parent != nullptr ? *parent->GetSceneObject() : object;
}

GearPlayerInfo* GearCommon::FindRecord(Records& records, const Engine::SceneObject& characterObject)
{
    // The pointer leads into the map itself: it survives other insertions but dangles once this
    // record is erased.
    auto it = records.find(characterObject.GetInstanceId());
    return it != records.end() ? &it->second : nullptr;
}

GearPlayerInfo& GearCommon::AddRecord(Records& records, AdvancedWalkerController& controller)
{
    GearPlayerInfo& record = records[controller.GetSceneObject()->GetInstanceId()];
    // The index above returns an existing record unchanged, so this reset is what clears an old
    // contact.
    record = GearPlayerInfo{};
    record.character = controller.GetSceneObject();
    record.awc = &controller;
    return record;
}

GearPlayerInfo* GearCommon::LocalRecord(Records& records)
{
    for (auto& [key, record] : records)
    {
        // A record can outlive its character object; such a record is passed over, not removed.
        const Engine::SceneObject* object = record.character.Get();
        if (object != nullptr && IsOwnPlayer(*object))
            return &record;
    }
    return nullptr;
}

GearCommon::Entry GearCommon::EnterByTrigger(Records& records, AdvancedWalkerController& controller,
                                             const Engine::Collider& volume,
                                             const std::vector<Engine::Ref<Engine::Collider>>& disabling)
{
    const Engine::SceneObject& character = *controller.GetSceneObject();
    // The character's own position plays no part here: a volume centred inside a disabling
    // collider drops whoever enters it.
    if (InsideAny(disabling, volume.GetBounds().center))
    {
        records.erase(character.GetInstanceId());
        return Entry::Dropped;
    }
    if (GearPlayerInfo* record = FindRecord(records, character))
    {
        // Without this reset an earlier contact would make ExitByTrigger refuse to remove the
        // record.
        record->collision.reset();
        return Entry::Kept;
    }
    AddRecord(records, controller);
    return Entry::Added;
}

GearCommon::Entry GearCommon::EnterByContact(Records& records, AdvancedWalkerController& controller,
                                             const Engine::Contact& contact,
                                             const std::vector<Engine::Ref<Engine::Collider>>& disabling)
{
    const Engine::SceneObject& character = *controller.GetSceneObject();
    const Engine::Collider* own = character.GetComponent<Engine::Collider>();
    // A character without a collider on its own object skips the disabling test, so its entry is
    // accepted.
    if (own != nullptr && InsideAny(disabling, own->GetBounds().center))
    {
        records.erase(character.GetInstanceId());
        return Entry::Dropped;
    }
    if (GearPlayerInfo* record = FindRecord(records, character))
    {
        // The newest contact replaces the stored one; the rest of the record is left as it was.
        record->collision = GearContact::From(contact);
        return Entry::Kept;
    }
    AddRecord(records, controller).collision = GearContact::From(contact);
    return Entry::Added;
}

bool GearCommon::ExitByTrigger(Records& records, const Engine::SceneObject& characterObject)
{
    const GearPlayerInfo* record = FindRecord(records, characterObject);
    // For example, a trigger entry adds a record, a contact entry then stores its contact, and the
    // trigger exit returns false with the record still there. Without the contact entry the same
    // exit erases it and returns true.
    if (record == nullptr || record->collision.has_value())
        return false;
    records.erase(characterObject.GetInstanceId());
    return true;
}

GearCommon::Roots GearCommon::ResolveRoots(Engine::SceneObject& gear)
{
    Roots roots;
    roots.gearLayer = Engine::PhysicsLayers::NameToLayer(kGearLayerName);
    roots.PR_root = ChildOrSelf(gear, kPresentationRootName);
    roots.PY_root = ChildOrSelf(gear, kPhysicsRootName);
    // Activated before the component searches below, so that they run on an active presentation
    // root.
    roots.PR_root->SetActive(true);
    roots.animAgent = gear.GetComponentInChildren<AnimationAgent>();
    Engine::Animator* animator = nullptr;
    // The animator beside the animation agent is preferred; the first one found under the
    // presentation root is the fallback, and the result may still be null.
    if (AnimationAgent* agent = roots.animAgent.Get())
        animator = agent->GetComponent<Engine::Animator>();
    if (animator == nullptr)
        animator = roots.PR_root->GetComponentInChildren<Engine::Animator>();
    roots.animator = animator;
    // Without a "PY_root" child this searches from the gear's own object.
    roots.syncRigid = roots.PY_root->GetComponentInChildren<Engine::Rigidbody>();
    return roots;
}

} // namespace Wobbly
