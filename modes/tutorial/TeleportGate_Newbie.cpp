/*
 * Handles a character that touches the gate: bots are turned away first, and a player goes on to
 * the effect, the choice of save group and the respawn. The group is set before DoReset is called,
 * so that the respawn can use it. The entry counter lives on the gate and moves only in
 * SetPlayerSavePoint.
 */
#include "modes/tutorial/TeleportGate_Newbie.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/core/GearFactory.h"
#include "match/CorvidGameFlowManager.h"
#include "modes/tutorial/CorvidGameFlowManager_Newbie.h"
#include "modes/tutorial/GuideCharacterInput.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/PlayerBase.h"
#include "player/respawn/ResetBehaviourBase.h"
#include "player/respawn/SavePointGroup.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{
namespace
{
// Null when the character has no respawn behaviour; both callers check for it.
ResetBehaviourBase* RespawnOf(PlayerBase& character)
{
    return character.GetSceneObject()->GetComponentInChildren<ResetBehaviourBase>(true);
}

// The roster record says bot; a character without one is asked for its kind.
bool IsBot(const PlayerBase& character)
{
    const std::shared_ptr<PlayerWrapper>& record = character.PlayerWrap();
    // The record can exist without its basic info, so both are tested before IsAI is read.
    if (record && record->BasicInfo())
        return record->BasicInfo()->IsAI;
    return character.Kind() == CharacterKind::Bot;
}
} // namespace

void TeleportGate_Newbie::OnTriggerEnter(Engine::Collider& other)
{
    if (!isServer())
        return;
    Engine::SceneObject* object = other.GetSceneObject();
    if (object == nullptr)
        return;
    auto* view = object->GetComponent<Corvid::Network::CorvidNetworkView>();
    auto* character = object->GetComponent<PlayerBase>();
    if (view == nullptr || character == nullptr)
        return;
    // Bots leave here, before the effect, the counter and the respawn.
    if (IsBot(*character))
    {
        CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
        // The cast gives null for a missing flow as well as for one of another type. The condition
        // below tests it before reading flow->FlowType, so a null flow is never dereferenced.
        auto* tutorial = dynamic_cast<CorvidGameFlowManager_Newbie*>(flow);
        if (object->GetComponent<GuideCharacterInput>() != nullptr && tutorial != nullptr &&
            flow->FlowType == GameFlowType::Newbie)
            tutorial->ResetGuide();
        return;
    }
    // Comes before the respawn, so the effect appears where the character fell in.
    ShowEffect(*character);
    SetPlayerSavePoint(*view);
    if (AdvancedWalkerController* walker = character->GetController())
    {
        walker->DisableInput();
        walker->DisableRagdoll(true);
    }
    if (ResetBehaviourBase* respawn = RespawnOf(*character))
    {
        // Cleared so that DoReset starts with the flag false, whatever an earlier reset left in
        // it.
        respawn->reseting = false;
        respawn->DoReset();
    }
}

void TeleportGate_Newbie::ShowEffect(const PlayerBase& character)
{
    GearFactory* factory = GearFactory::Instance();
    if (factory == nullptr || inEffect.empty())
        return;
    // Loaded at the first entry and then kept. While it is still null, each entry tries to load
    // again.
    if (!_effectTemplate)
        _effectTemplate = Engine::AssetStore::Main().LoadTemplate(inEffect);
    if (!_effectTemplate)
        return;
    const Engine::Transform* at = character.GetTransform();
    factory->GenerateEffect(_effectTemplate.get(), at->Position(), at->Rotation(), nullptr);
}

// Without a character or a respawn behaviour it returns before the counter moves, so such an entry
// does not use up one of the allowed returns.
void TeleportGate_Newbie::SetPlayerSavePoint(Corvid::Network::CorvidNetworkView& view)
{
    auto* character = view.GetSceneObject()->GetComponent<PlayerBase>();
    ResetBehaviourBase* respawn = character != nullptr ? RespawnOf(*character) : nullptr;
    if (respawn == nullptr)
        return;
    ++enterTimeCount;
    // With teleportTime 2, entries 1 and 2 get the last group, and entries 3, 4 and later get the
    // next one. With 0 the first entry already goes on.
    if (enterTimeCount <= teleportTime)
        respawn->SetSaveGroup(lastPointGroup.Get());
    else
    {
        // Set before the event is raised, so a listener finds the new group in place; the respawn
        // itself has not run yet when the entry came through OnTriggerEnter.
        respawn->SetSaveGroup(nextPointGroup.Get());
        teleportEvent.Invoke();
    }
}

// enterTimeCount is not among the authored fields: it is run-time state that starts at 0.
void TeleportGate_Newbie::Fields(Engine::FieldVisitor& f)
{
    f.Field("teleportTime", teleportTime);
    f.Field("lastPointGroup", lastPointGroup);
    f.Field("nextPointGroup", nextPointGroup);
    f.Field("inEffect", inEffect);
    f.Field("teleportEvent", teleportEvent);
}

} // namespace Wobbly
