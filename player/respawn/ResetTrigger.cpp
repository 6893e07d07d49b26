/*
 * Turns a character's contact with a trigger volume into a reset, an elimination or a removal. The
 * decision is made on the server side; the contact is filtered by role, tag, match state and
 * required components before anything changes. The reset itself is left to the character's
 * `ResetBehaviourBase`, which may ignore it while its lock holds. The level variants replace the
 * contact handling with their own and share the state test.
 */
#include "player/respawn/ResetTrigger.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "match/common/IGameFlowController.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/PlayerBase.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/respawn/ResetBehaviourBase.h"
#include "player/respawn/RespawnServices.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/WalkerHooks.h"

namespace Wobbly
{

using Corvid::Network::CorvidNetworkView;
using Corvid::Network::NetworkBehaviorAdapter;

namespace
{

constexpr const char* kPlayerTag = "Player";

// False for every state when no level is running, so a test that refuses a state lets the contact
// through in that case.
bool InState(GameState state)
{
    const IWalkerLevel* level = IWalkerLevel::Current();
    return level != nullptr && level->State() == state;
}

} // namespace

// The role alone is not enough: a server or host without a game flow controller is refused too.
bool ResetTrigger::OnBattleServer()
{
    const RuntimeType role = NetworkBehaviorAdapter::RuntimeType;
    return IGameFlowController::Instance() != nullptr &&
           (role == RuntimeType::server || role == RuntimeType::host);
}

void ResetTrigger::NetworkDestroy(CorvidNetworkView* view)
{
    if (view != nullptr && OnBattleServer())
        Corvid::Network::CorvidNetwork::Destroy(view);
}

void ResetTrigger::Fields(Engine::FieldVisitor& f)
{
    f.Field("Finished_NoReset", Finished_NoReset);
}

void ResetTrigger::OnTriggerEnter(Engine::Collider& other)
{
    if (!OnBattleServer() || !other.CompareTag(kPlayerTag))
        return;
    Engine::SceneObject& object = *other.GetSceneObject();
    // Characters with this component are passed over entirely, before the fall is counted.
    if (object.GetComponent<IDuckCharacterInput>() != nullptr)
        return;
    ResetBehaviourBase* reset = object.GetComponent<ResetBehaviourBase>();
    if (object.GetComponent<CorvidNetworkView>() == nullptr || reset == nullptr)
        return;
    PlayerBase* character = object.GetComponent<PlayerBase>();
    // With the flag clear, a contact resets the character. With it set, the contact ends the
    // character's run, but only while the match is in the gaming state.
    if (!Finished_NoReset)
    {
        reset->DoReset();
    }
    else if (InState(GameState::Gaming) && character != nullptr)
    {
        if (PlayerManager* roster = PlayerManager::Instance())
            roster->OnScenePlayerFinish(*character);
        character->EnableControl(false);
        // Deactivating also makes the character's reset behaviour forget its save point. The
        // component pointers fetched above stay usable, since the object is only switched off, not
        // destroyed.
        object.SetActive(false);
        character->NotifySelfPlayerFinished(false);
        IPlayerEventLog* log = IPlayerEventLog::Current();
        const IPlayerLevelFlow* flow = IPlayerLevelFlow::Current();
        const bool human = !CarriesBotCharacter(object);
        if (human && log != nullptr && flow != nullptr && character->PlayerWrap())
        {
            if (flow->FlowKind() == RespawnFlowKind::Bump)
                log->LogLevel8Fail(*character->PlayerWrap());
            else if (flow->FlowKind() == RespawnFlowKind::TeamBump)
                log->LogLevel13Fail(*character->PlayerWrap());
        }
    }
    // Counts contacts, not completed resets: it also rises when the reset was ignored by the lock
    // or when the finish branch was skipped because of the match state.
    if (character != nullptr)
        ++character->FallToResetCount;
}

void ResetTriggerForLevel32::Fields(Engine::FieldVisitor& f)
{
    f.Field("destoryNotReset", destoryNotReset);
    f.Field("woodenMan", woodenMan);
}

void ResetTriggerForLevel32::OnTriggerEnter(Engine::Collider& other)
{
    // Contacts before and after play are dropped; states not named here, and a missing level, let
    // them pass.
    if (!ResetTrigger::OnBattleServer() || InState(GameState::Waiting) || InState(GameState::Ending) ||
        InState(GameState::Over))
        return;
    if (!other.CompareTag(kPlayerTag))
        return;
    Engine::SceneObject& object = *other.GetSceneObject();
    CorvidNetworkView* view = object.GetComponent<CorvidNetworkView>();
    ResetBehaviourBase* reset = object.GetComponent<ResetBehaviourBase>();
    AdvancedWalkerController* walker = object.GetComponent<AdvancedWalkerController>();
    PlayerItemBehaviour* slot = object.GetComponent<PlayerItemBehaviour>();
    // All four components are required even when the object is only going to be destroyed, so an
    // incomplete character is left alone in both modes.
    if (view == nullptr || reset == nullptr || walker == nullptr || slot == nullptr)
        return;
    if (destoryNotReset)
    {
        ResetTrigger::NetworkDestroy(view);
        return;
    }
    reset->DoReset();
    if (PlayerBase* character = object.GetComponent<PlayerBase>())
        character->PlayerStuck();
    // Null when the field is empty or its object is not an `IWoodenMan`; the reset still happens
    // and just the doll's part is left out.
    IWoodenMan* doll = dynamic_cast<IWoodenMan*>(woodenMan.Get());
    // A bot's state is cleared here directly: its doll block, frozen animation speed and ice
    // cubes. For a human the doll is told the view's id instead.
    if (CarriesBotCharacter(object))
    {
        if (doll != nullptr)
        {
            doll->StartIgnoreWoodenMan(*walker);
            doll->ResetIsBlockFlase(*walker);
        }
        walker->RevokeAnimationSpeedScale(kFrozenAnimationScale);
        slot->DestroyIceCubeAll();
    }
    else if (doll != nullptr)
    {
        doll->DoPlayerResetInLevel32(view->ViewID());
    }
}

void ResetTriggerForLevel6::OnBegin()
{
    NetworkBehaviorAdapter::OnBegin();
    // Peers other than the server remove their own copy of the trigger, so no contact is handled
    // there.
    if (!isServer())
        GetSceneObject()->Destroy();
}

void ResetTriggerForLevel6::OnTriggerEnter(Engine::Collider& other)
{
    // Contacts in the ready state are ignored. Unlike the base trigger, this one asks for no game
    // flow controller and does not count the fall.
    if (!isServer() || !other.CompareTag(kPlayerTag) || InState(GameState::Ready))
        return;
    Engine::SceneObject& object = *other.GetSceneObject();
    ResetBehaviourBase* reset = object.GetComponent<ResetBehaviourBase>();
    if (object.GetComponent<CorvidNetworkView>() != nullptr && reset != nullptr)
        reset->DoReset();
}

} // namespace Wobbly
