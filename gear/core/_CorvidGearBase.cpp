#include "gear/core/_CorvidGearBase.h"

#include "engine/animation/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/Transform.h"
#include "gear/core/AnimationAgent.h"
#include "gear/core/GearCommon.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

_CorvidGearBase::DuckTest _CorvidGearBase::IsDuckNpc = nullptr;

_CorvidGearBase::_CorvidGearBase() = default;
_CorvidGearBase::~_CorvidGearBase() = default;

// ---------------- hooks (empty in the base) ----------------

void _CorvidGearBase::SyncAnimMovement(PlayerInfo*, float) {}
void _CorvidGearBase::AddMovementToChar(PlayerInfo&, float) {}
void _CorvidGearBase::AddForceToChar(PlayerInfo&, float) {}
void _CorvidGearBase::BeAttackedByChar(PlayerInfo&) {}
void _CorvidGearBase::InitGearServer() {}
void _CorvidGearBase::InitGearClient() {}
bool _CorvidGearBase::IsReadyToTrigger(float)
{
    return false;
}
void _CorvidGearBase::CharacterEnter() {}
void _CorvidGearBase::CharacterExit() {}
void _CorvidGearBase::SelfEnter(Engine::SceneObject&) {}
void _CorvidGearBase::SelfStay(Engine::SceneObject&) {}
void _CorvidGearBase::SelfExit(Engine::SceneObject&) {}
void _CorvidGearBase::SelfStayOnServer(const Engine::Contact&) {}
void _CorvidGearBase::OtherPlayerStay(Engine::SceneObject&) {}
void _CorvidGearBase::OtherEnter(Engine::SceneObject&) {}
void _CorvidGearBase::OtherExit(Engine::SceneObject&) {}
void _CorvidGearBase::GearCollisionEnter(Engine::SceneObject&) {}
void _CorvidGearBase::GearCollisionExit(Engine::SceneObject&) {}
void _CorvidGearBase::ResetGear() {}
bool _CorvidGearBase::IsWaiting(float, float)
{
    return false;
}

void _CorvidGearBase::ResetForceTimer()
{
    for (auto& [key, record] : characters)
        record.forceTimer = PlayerInfo::kNewForceTimer;
}

AdvancedWalkerController* _CorvidGearBase::GetCharacter(Engine::SceneObject& object)
{
    if (!object.CompareTag(GearCommon::kPlayerTag))
        return nullptr;
    if (IsDuckNpc != nullptr && IsDuckNpc(object))
        return nullptr;
    return object.GetComponent<AdvancedWalkerController>();
}

// ---------------- rider parenting ----------------

void _CorvidGearBase::OtherPlayerEnter(Engine::SceneObject& characterObject)
{
    if (!SetNetTransformParent || !PY_root || GetCharacter(characterObject) == nullptr)
        return;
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

void _CorvidGearBase::Unride(Engine::SceneObject& characterObject)
{
    auto it = riders.find(characterObject.GetInstanceId());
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
    const Engine::Transform* root = PY_root ? PY_root->GetTransform() : nullptr;
    for (const auto& [key, rider] : riders)
    {
        Engine::SceneObject* object = rider.first.Get();
        if (object != nullptr && root != nullptr && object->GetTransform()->IsChildOf(root))
            riding.push_back(object);
    }
    for (Engine::SceneObject* object : riding)
        Unride(*object);
    riders.clear();
}

// ---------------- start-up ----------------

void _CorvidGearBase::Init()
{
    if (_isInited || rootsResolved)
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

void _CorvidGearBase::OnStartInit()
{
    NetworkBehaviorAdapter::OnStartInit();
    Init();
}

void _CorvidGearBase::OnStartServer()
{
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

void _CorvidGearBase::InitOnConnected()
{
    if (isServer())
        InitGearServer();
    if (isClient())
        InitGearClient();
}

// ---------------- records ----------------

_CorvidGearBase::PlayerInfo* _CorvidGearBase::FindRecord(const Engine::SceneObject& characterObject)
{
    return GearCommon::FindRecord(characters, characterObject);
}

_CorvidGearBase::PlayerInfo& _CorvidGearBase::AddRecord(AdvancedWalkerController& controller)
{
    return GearCommon::AddRecord(characters, controller);
}

void _CorvidGearBase::RemoveRecord(const Engine::SceneObject& characterObject)
{
    characters.erase(characterObject.GetInstanceId());
}

_CorvidGearBase::PlayerInfo* _CorvidGearBase::LocalCharactor()
{
    return GearCommon::LocalRecord(characters);
}

// ---------------- trigger routing ----------------

void _CorvidGearBase::TriggerEnter(Engine::Collider& collider)
{
    Engine::SceneObject& object = *collider.GetSceneObject();
    AdvancedWalkerController* controller = GetCharacter(object);
    if (controller == nullptr)
    {
        OtherEnter(object);
        return;
    }
    Engine::SceneObject& character = *controller->GetSceneObject();
    const GearCommon::Entry entry =
        GearCommon::EnterByTrigger(characters, *controller, collider, disableColliderList);
    if (entry == GearCommon::Entry::Dropped)
        return;
    if (entry == GearCommon::Entry::Added)
        CharacterEnter();
    if (isClient())
    {
        const int32_t local = GearCommon::IsLocalPlayer(*controller);
        if (local == 2)
            OtherPlayerEnter(character);
        else if (local == 1)
            SelfEnter(character);
    }
    if (isServer() && GearCommon::IsAI(*controller))
        SelfEnter(character);
}

void _CorvidGearBase::TriggerStay(Engine::Collider& collider)
{
    if (!careStay)
        return;
    AdvancedWalkerController* controller = GetCharacter(*collider.GetSceneObject());
    if (controller == nullptr)
        return;
    Engine::SceneObject& character = *controller->GetSceneObject();
    if (FindRecord(character) == nullptr)
        return;
    if (isServer() && GearCommon::IsAI(*controller))
        SelfStay(character);
    if (isClient())
    {
        const int32_t local = GearCommon::IsLocalPlayer(*controller);
        if (local == 2)
            OtherPlayerStay(character);
        else if (local == 1)
            SelfStay(character);
    }
}

void _CorvidGearBase::TriggerExit(Engine::Collider& collider)
{
    Engine::SceneObject& object = *collider.GetSceneObject();
    AdvancedWalkerController* controller = GetCharacter(object);
    if (controller == nullptr)
    {
        OtherExit(object);
        return;
    }
    Engine::SceneObject& character = *controller->GetSceneObject();
    if (!GearCommon::ExitByTrigger(characters, character))
        return;
    CharacterExit();
    if (isClient())
    {
        const int32_t local = GearCommon::IsLocalPlayer(*controller);
        if (local == 2)
            OtherPlayerExit(character);
        else if (local == 1)
            SelfExit(character);
    }
    if (isServer() && GearCommon::IsAI(*controller))
        SelfExit(character);
}

// ---------------- contact routing ----------------

void _CorvidGearBase::CollisionEnter(const Engine::Contact& contact)
{
    Engine::SceneObject* object = GearCommon::ContactObject(contact);
    if (object == nullptr)
        return;
    if (object->GetLayer() == gearLayer)
        GearCollisionEnter(GearCommon::GearObjectOf(*object));
    AdvancedWalkerController* controller = GetCharacter(*object);
    if (controller == nullptr)
    {
        OtherEnter(*object);
        return;
    }
    Engine::SceneObject& character = *controller->GetSceneObject();
    if (GearCommon::EnterByContact(characters, *controller, contact, disableColliderList) !=
        GearCommon::Entry::Added)
        return;
    if (isServer() && GearCommon::IsAI(*controller))
        SelfEnter(character);
    if (isClient())
    {
        const int32_t local = GearCommon::IsLocalPlayer(*controller);
        if (local == 2)
            OtherPlayerEnter(character);
        else if (local == 1)
            SelfEnter(character);
    }
}

void _CorvidGearBase::CollisionStay(const Engine::Contact& contact)
{
    Engine::SceneObject* object = GearCommon::ContactObject(contact);
    AdvancedWalkerController* controller = object != nullptr ? GetCharacter(*object) : nullptr;
    if (controller == nullptr)
        return;
    Engine::SceneObject& character = *controller->GetSceneObject();
    if (FindRecord(character) == nullptr)
        return;
    if (isServer())
    {
        if (GearCommon::IsAI(*controller))
            SelfStay(character);
        SelfStayOnServer(contact);
    }
    if (isClient())
    {
        const int32_t local = GearCommon::IsLocalPlayer(*controller);
        if (local == 2)
            OtherPlayerStay(character);
        else if (local == 1)
            SelfStay(character);
    }
}

void _CorvidGearBase::CollisionExit(const Engine::Contact& contact)
{
    Engine::SceneObject* object = GearCommon::ContactObject(contact);
    if (object == nullptr)
        return;
    if (object->GetLayer() == gearLayer)
        GearCollisionExit(GearCommon::GearObjectOf(*object));
    AdvancedWalkerController* controller = GetCharacter(*object);
    if (controller == nullptr)
    {
        OtherExit(*object);
        return;
    }
    Engine::SceneObject& character = *controller->GetSceneObject();
    if (FindRecord(character) == nullptr)
        return;
    RemoveRecord(character);
    if (isServer() && GearCommon::IsAI(*controller))
        SelfExit(character);
    if (isClient())
    {
        const int32_t local = GearCommon::IsLocalPlayer(*controller);
        if (local == 2)
            OtherPlayerExit(character);
        else if (local == 1)
            SelfExit(character);
    }
}

// ---------------- animation ----------------

void _CorvidGearBase::AnimationEvent(AnimEvent animEvent)
{
    animationEvents.push_back(animEvent);
}

void _CorvidGearBase::AnimationTrigger(std::string_view state)
{
    if (Engine::Animator* target = animator.Get())
        target->Play(state);
}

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
