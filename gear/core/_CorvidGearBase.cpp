/*
 * Turns trigger and contact callbacks into hook calls that depend on the peer's role. The record
 * functions of the shared base return a walker or null, and only a walker goes on: to
 * RouteOnClient for the client's side, and to the Self hooks when it is a bot on the server. Stays
 * go on only for a character that already has a record. With SetNetTransformParent, remote players
 * are also parented under PY_root and kept in riders until they exit or the gear is destroyed.
 */
#include "gear/core/_CorvidGearBase.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/Transform.h"
#include "gear/core/GearCommon.h"
#include "player/walker/AdvancedWalkerController.h"

#include <vector>

namespace Wobbly
{

_CorvidGearBase::DuckTest _CorvidGearBase::IsDuckNpc = nullptr;

_CorvidGearBase::_CorvidGearBase() = default;
_CorvidGearBase::~_CorvidGearBase() = default;

// ---------------- hooks of this base (empty here) ----------------

void _CorvidGearBase::SelfStay(Engine::SceneObject&) {}
void _CorvidGearBase::SelfStayOnServer(const Engine::Contact&) {}
void _CorvidGearBase::OtherPlayerStay(Engine::SceneObject&) {}

AdvancedWalkerController* _CorvidGearBase::GetCharacter(Engine::SceneObject& object)
{
    if (!object.CompareTag(GearCommon::kPlayerTag))
        return nullptr;
    // The test is optional: while none is installed, a tagged object is judged by its walker
    // alone.
    if (IsDuckNpc != nullptr && IsDuckNpc(object))
        return nullptr;
    return object.GetComponent<AdvancedWalkerController>();
}

// ---------------- rider parenting ----------------

void _CorvidGearBase::OtherPlayerEnter(Engine::SceneObject& characterObject)
{
    if (!SetNetTransformParent || !PY_root || GetCharacter(characterObject) == nullptr)
        return;
    // Read before SetParent, which moves the character into the gear's scene and would hide where
    // it came from.
    const Engine::Scene* scene = characterObject.GetScene();
    const bool kept = scene != nullptr && scene->Name() == Engine::SceneRegistry::kKeptSceneName;
    riders[characterObject.GetInstanceId()] = {&characterObject, kept};
    characterObject.GetTransform()->SetParent(PY_root->GetTransform());
}

void _CorvidGearBase::OtherPlayerExit(Engine::SceneObject& characterObject)
{
    if (!SetNetTransformParent || GetCharacter(characterObject) == nullptr)
        return;
    Unride(characterObject);
}

// Works without a riders entry too: the character is still unparented, but not moved back to the
// kept scene, as nothing recorded that it came from there.
void _CorvidGearBase::Unride(Engine::SceneObject& characterObject)
{
    auto it = riders.find(characterObject.GetInstanceId());
    // Copied out before the erase, which invalidates the iterator.
    const bool kept = it != riders.end() && it->second.second;
    if (it != riders.end())
        riders.erase(it);
    characterObject.GetTransform()->SetParent(nullptr);
    // Parenting moved the character into the level's scene; characters outlive levels.
    if (kept)
        Engine::Object::KeepAcrossLoads(&characterObject);
}

void _CorvidGearBase::OnDestroyed()
{
    // A remote character riding the gear would otherwise go with it.
    std::vector<Engine::SceneObject*> riding;
    // Without a root nobody is collected, and the riders map is just cleared.
    const Engine::Transform* root = PY_root ? PY_root->GetTransform() : nullptr;
    for (const auto& [key, rider] : riders)
    {
        Engine::SceneObject* object = rider.first.Get();
        // A rider that was destroyed or has since been parented elsewhere is left alone. The
        // others are only collected here, because Unride erases from riders and would break this
        // loop.
        if (object != nullptr && root != nullptr && object->GetTransform()->IsChildOf(root))
            riding.push_back(object);
    }
    for (Engine::SceneObject* object : riding)
        Unride(*object);
    riders.clear();
}

// ---------------- start-up ----------------

void _CorvidGearBase::OnStartInit()
{
    NetworkBehaviorAdapter::OnStartInit();
    if (!_isInited)
        ResolveRoots();
}

void _CorvidGearBase::OnStartServer()
{
    // On a host OnStartClient does this work, so InitOnConnected is not run by both start hooks.
    if (!isServerOnly())
        return;
    InitOnConnected();
    _isInited = true;
}

void _CorvidGearBase::OnStartClient()
{
    InitOnConnected();
    _isInited = true;
}

// ---------------- touch routing ----------------

void _CorvidGearBase::RouteOnClient(AdvancedWalkerController& controller, Touch touch)
{
    if (!isClient())
        return;
    Engine::SceneObject& character = *controller.GetSceneObject();
    // 2 means another peer's player and 1 the own one. Other values reach no hook, which is how a
    // bot stays silent on a client.
    const int32_t local = GearCommon::IsLocalPlayer(controller);
    if (local == 2)
    {
        if (touch == Touch::Enter)
            OtherPlayerEnter(character);
        else if (touch == Touch::Stay)
            OtherPlayerStay(character);
        else
            OtherPlayerExit(character);
    }
    else if (local == 1)
    {
        if (touch == Touch::Enter)
            SelfEnter(character);
        else if (touch == Touch::Stay)
            SelfStay(character);
        else
            SelfExit(character);
    }
}

void _CorvidGearBase::TriggerEnter(Engine::Collider& collider)
{
    // CharacterEnter has already been called by the time this returns, so it comes before the Self
    // and OtherPlayer hooks.
    AdvancedWalkerController* controller = TriggerEntered(collider);
    if (controller == nullptr)
        return;
    RouteOnClient(*controller, Touch::Enter);
    // Bots get their Self hooks here and the own player gets them from RouteOnClient, so on a host
    // neither hears an entry twice.
    if (isServer() && GearCommon::IsAI(*controller))
        SelfEnter(*controller->GetSceneObject());
}

void _CorvidGearBase::TriggerStay(Engine::Collider& collider)
{
    // Stops trigger stays only; CollisionStay does not look at this flag.
    if (!careStay)
        return;
    AdvancedWalkerController* controller = GetCharacter(*collider.GetSceneObject());
    // The record is what ties a stay to an entry: a character that was never recorded, or whose
    // record has ended, reports nothing.
    if (controller == nullptr || FindRecord(*controller->GetSceneObject()) == nullptr)
        return;
    if (isServer() && GearCommon::IsAI(*controller))
        SelfStay(*controller->GetSceneObject());
    RouteOnClient(*controller, Touch::Stay);
}

void _CorvidGearBase::TriggerExit(Engine::Collider& collider)
{
    // Null as well while a contact still holds the character's record. The exit hooks then wait
    // for CollisionExit.
    AdvancedWalkerController* controller = TriggerExited(collider);
    if (controller == nullptr)
        return;
    RouteOnClient(*controller, Touch::Exit);
    if (isServer() && GearCommon::IsAI(*controller))
        SelfExit(*controller->GetSceneObject());
}

void _CorvidGearBase::CollisionEnter(const Engine::Contact& contact)
{
    // A character already recorded through a trigger gives null here: the contact refreshes its
    // record and no second SelfEnter follows.
    AdvancedWalkerController* controller = ContactEntered(contact);
    if (controller == nullptr)
        return;
    if (isServer() && GearCommon::IsAI(*controller))
        SelfEnter(*controller->GetSceneObject());
    RouteOnClient(*controller, Touch::Enter);
}

void _CorvidGearBase::CollisionStay(const Engine::Contact& contact)
{
    Engine::SceneObject* object = GearCommon::ContactObject(contact);
    AdvancedWalkerController* controller = object != nullptr ? GetCharacter(*object) : nullptr;
    if (controller == nullptr || FindRecord(*controller->GetSceneObject()) == nullptr)
        return;
    if (isServer())
    {
        if (GearCommon::IsAI(*controller))
            SelfStay(*controller->GetSceneObject());
        // Outside the bot check, so humans reach it too. On a host the own player gets
        // SelfStayOnServer first and then SelfStay from RouteOnClient, while a bot gets SelfStay
        // first.
        SelfStayOnServer(contact);
    }
    RouteOnClient(*controller, Touch::Stay);
}

void _CorvidGearBase::CollisionExit(const Engine::Contact& contact)
{
    AdvancedWalkerController* controller = ContactExited(contact);
    if (controller == nullptr)
        return;
    if (isServer() && GearCommon::IsAI(*controller))
        SelfExit(*controller->GetSceneObject());
    RouteOnClient(*controller, Touch::Exit);
}

// ---------------- level data ----------------

void _CorvidGearBase::Fields(Engine::FieldVisitor& f)
{
    f.Field("disableColliderList", disableColliderList);
    f.Field("OutofControl", OutofControl);
    f.Field("OutofBalance", OutofBalance);
    f.Field("OutofBalanceRate", OutofBalanceRate);
    f.Field("SetNetTransformParent", SetNetTransformParent);
    f.Field("enablePRroot", enablePRroot);
    f.Field("liveTime", liveTime);
}

} // namespace Wobbly
