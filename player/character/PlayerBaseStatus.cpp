// PlayerBase: visibility, finishing and status effects (ink, medals, scale, shield, stuck).
#include "player/character/PlayerBase.h"

#include "engine/loop/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "framework/routine/RoutineManager.h"
#include "framework/text/StringFormat.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/CharacterArgs.h"
#include "player/character/CharacterRendering.h"
#include "player/character/CharacterServices.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/PlayerConfigData.h"

#include <cmath>

namespace Wobbly
{

using Corvid::Network::CorvidNetworkView;
using Engine::Vector3;

namespace
{
Engine::Transform* FollowTarget(PlayerBase& character)
{
    return character.GetTransform();
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Visibility, finishing and status effects

void PlayerBase::SetVisible(bool visible)
{
    // The change is applied here at once and then sent to the clients, whose handler ends in the
    // same InnerEnableSimulate.
    InnerEnableSimulate(visible);
    ClientRpc("RpcEnableSimulateClient", Args(visible));
}

void PlayerBase::RpcEnableSimulateClient(bool visible)
{
    // Materials are reset only on the way to hidden, and before the walker is frozen and its
    // simulation switched.
    if (!visible)
        ResetMaterials();
    InnerEnableSimulate(visible);
}

// Showing activates the object immediately. Hiding does not deactivate it here: a client waits for
// the next scene load and lets ClientDeactiveObject do it. The freeze, gear, simulation and status
// steps below run for both values.
void PlayerBase::InnerEnableSimulate(bool visible)
{
    if (visible)
    {
        GetSceneObject()->SetActive(true);
    }
    else if (isClient() && sceneLoadedHandler == 0)
    {
        // The character may be destroyed before the next scene loads, so the listener holds a
        // checked reference and not this. A nonzero handler id marks a pending listener, which
        // keeps a second hide from registering another.
        const Engine::Ref<PlayerBase> self(this);
        sceneLoadedHandler = Engine::Runtime::Get().Scenes().AddLoadedListener(
            [self](Engine::Scene& scene, Engine::LoadSceneMode mode)
            {
                if (PlayerBase* character = self.Get())
                    character->ClientDeactiveObject(&scene, static_cast<int32_t>(mode));
            });
    }
    if (controller != nullptr)
        controller->setFreeze(!visible);
    if (ICharacterGear* gear = ICharacterGear::Current())
        gear->ResetBotBehaviour(*this, visible);
    EnableSimulate(visible);
    if (controller != nullptr)
        controller->UpdatePlayerConfigStatus(PlayerConfigStatus::Normal);
    // These renderers are enabled for both values of visible; being hidden is not expressed
    // through them.
    if (controller != nullptr)
        for (Engine::Component* c : controller->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
            c->SetEnabled(true);
}

void PlayerBase::EnableSimulate(bool visible)
{
    if (controller != nullptr)
        controller->EnableSimulate(visible);
}

// Neither the scene nor the load mode is looked at, so the first load reported after hiding
// triggers the deactivation.
void PlayerBase::ClientDeactiveObject(Engine::Scene* scene, int32_t loadMode)
{
    (void)scene;
    (void)loadMode;
    if (sceneLoadedHandler != 0)
    {
        // The listener is removed before the object is deactivated, so an exception from SetActive
        // cannot leave it registered. The zero id lets a later hide register again.
        Engine::Runtime::Get().Scenes().RemoveListener(sceneLoadedHandler);
        sceneLoadedHandler = 0;
    }
    try
    {
        GetSceneObject()->SetActive(false);
    }
    catch (const std::exception&)
    {
        // The object may be going away with the old scene; nothing to do then.
    }
}

void PlayerBase::NotifySelfPlayerFinished(bool isElimination)
{
    ClientRpc("RpcSelfPlayerFinished", Args(isElimination));
}

void PlayerBase::RpcSelfPlayerFinished(bool isElimination)
{
    EnableControl(false);
    if (FrameWork::RoutineManager* runner = FrameWork::RoutineManager::Instance())
    {
        // The delayed call belongs to the shared runner and can outlast the character, so the
        // object is looked up again when the 1.3 seconds are over.
        const Engine::Ref<Engine::SceneObject> object(GetSceneObject());
        playerVisibleRoutine = runner->DelayCall(1.3f,
                                                 [object]
                                                 {
                                                     if (Engine::SceneObject* o = object.Get())
                                                         o->SetActive(false);
                                                 });
    }
    if (isLocalPlayer())
    {
        ICharacterMatch* match = ICharacterMatch::Current();
        // In Elimination mode a player finished with isElimination true does not start observing,
        // while one finished with false does. In other modes observing starts whatever the flag
        // says. Without a match neither the flag nor observing is touched.
        const bool elimination = match != nullptr && match->CurrentGameMode() == GameMode::Elimination;
        if (elimination)
            selfPlayerFinished = true;
        if (!(elimination && isElimination) && match != nullptr)
            match->StartObserving();
    }
    GetSceneObject()->SetActive(false);
    OnPlayerDead();
}

namespace
{
// Listeners are checked first, so no player information is gathered when nobody would receive it.
// The message names one target; death and drop pass an empty trigger, and only a broken occupation
// names another player.
void RaiseCharacterMessage(CharacterMessageType type, const GamePlayerInfoStruct& trigger, PlayerBase& target)
{
    ICharacterEvents* events = ICharacterEvents::Current();
    if (events == nullptr || !events->HasBattleMessageListeners())
        return;
    CharacterBattleMessage message;
    message.type = type;
    message.trigger = trigger;
    message.targets.push_back(target.ClientPlayerInfo());
    events->RaiseBattleMessage(message);
}
} // namespace

void PlayerBase::OnPlayerDead()
{
    RaiseCharacterMessage(CharacterMessageType::PlayerDead, {}, *this);
}

void PlayerBase::OnPlayerDrop()
{
    if (ICharacterPresentation* presentation = ICharacterPresentation::Current())
        presentation->PlayBornSound(FollowTarget(*this));
    RaiseCharacterMessage(CharacterMessageType::PlayerDrop, {}, *this);
}

void PlayerBase::OnPlayerBreakOccupy(PlayerBase& killer)
{
    // The killer is the trigger and this character the target; swapping them would credit the
    // wrong side.
    RaiseCharacterMessage(CharacterMessageType::BreakOccupy, killer.ClientPlayerInfo(), *this);
}

namespace
{
// Ink hits from a phone ask for a short darkness; longer ones are refused as unsound.
constexpr float kMaxInkSeconds = 30.0f;
// Both limits are inclusive: 0 and 30 pass, 30.5 and -1 do not. NaN and infinity are turned away
// by the finite test.
bool SoundInkTimes(float darkTime, float cleanTime)
{
    return std::isfinite(darkTime) && std::isfinite(cleanTime) && darkTime >= 0.0f && cleanTime >= 0.0f &&
           darkTime <= kMaxInkSeconds && cleanTime <= kMaxInkSeconds;
}
} // namespace

// Off the server this only sends a command and changes nothing locally. On the server it marks the
// walker as inked, schedules the recovery and has the clients play the effect.
void PlayerBase::HitByInkBottle(float darkTime, float cleanTime)
{
    if (!isServer())
    {
        CommandRpc("CmdHitByInkBottleCmd", Args(darkTime, cleanTime));
        return;
    }
    // A character put together after its creation finds its walker now.
    if (controller == nullptr)
        controller = GetComponent<AdvancedWalkerController>();
    if (controller != nullptr)
        controller->SetInked(true);
    // The server's mark lasts for darkTime only, while the clients' effect also runs through
    // cleanTime. With 3 and 2 seconds the mark is cleared after 3, but skins return after about
    // 0.2 + 3 + 2 = 5.2 seconds.
    Invoke("RecoverInkBuff", darkTime, [this] { RecoverInkBuff(); });
    ClientRpc("RpcHitByInkBottleClient", Args(darkTime, cleanTime));
}

void PlayerBase::CmdHitByInkBottleCmd(float darkTime, float cleanTime)
{
    if (!isServer())
        return;
    // The server inks from its own splashes with their own times: a phone's report decides nothing.
    if (Corvid::Network::CorvidNetwork::RpcSenderActorNr() >= 0)
    {
        Engine::Log::Warning(FrameWork::Format("Refused an ink hit reported by a phone for {0}", GetName()));
        ++refusedCommands;
        return;
    }
    // Times are tested before HitByInkBottle, because there they go straight into a timer and into
    // the call to the clients.
    if (!SoundInkTimes(darkTime, cleanTime))
    {
        Engine::Log::Warning(
            FrameWork::Format("Refused ink times {0}, {1} for {2}", darkTime, cleanTime, GetName()));
        ++refusedCommands;
        return;
    }
    HitByInkBottle(darkTime, cleanTime);
}

void PlayerBase::RecoverInkBuff()
{
    if (controller != nullptr)
        controller->SetInked(false);
}

void PlayerBase::RpcHitByInkBottleClient(float darkTime, float cleanTime)
{
    // The receiver tests the times again, as they become the waits of the routine. That routine
    // runs on the shared runner and not on this character, so it can outlive the character.
    if (!SoundInkTimes(darkTime, cleanTime))
        return;
    if (FrameWork::RoutineManager* runner = FrameWork::RoutineManager::Instance())
        runner->StartRoutine(DoHitByInkBottle(darkTime, cleanTime));
}

// Plays one ink hit in four stages: mark the walker and show the screen image, swap the skins
// after 0.2 seconds, start cleaning after darkTime, and restore everything after cleanTime.
Engine::Routine PlayerBase::DoHitByInkBottle(float darkTime, float cleanTime)
{
    // The routine is suspended several times, and the character or its walker may be destroyed
    // meanwhile. Both are therefore held as checked references and tested after a wait before use.
    const Engine::Ref<PlayerBase> self(this);
    const Engine::Ref<AdvancedWalkerController> walker(controller);
    ICharacterGear* gear = ICharacterGear::Current();
    // A walker the gear service already lists as inked is left alone. A second overlapping run
    // would otherwise save the ink as the original material and restore ink at the end.
    if (!walker || (gear != nullptr && gear->IsInked(*walker)))
        co_return;
    if (gear != nullptr)
        gear->AddInked(*walker);
    // This stays null for characters other than the local battle player, which also skips the two
    // later image steps for them.
    ICharacterPresentation* presentation = nullptr;
    if (IsBattleLocalPlayer())
    {
        presentation = ICharacterPresentation::Current();
        if (presentation != nullptr)
            presentation->ShowInkImage(true);
    }
    co_await Engine::WaitForSeconds(0.2f);
    if (!self)
        co_return;
    // The list holds the materials of the current hit only; leftovers of an earlier hit are
    // dropped before new ones are saved.
    savedMaterias.clear();
    std::shared_ptr<Engine::Material> ink;
    if (ICharacterPresentation* p = ICharacterPresentation::Current())
        ink = CharacterAssets::FindMaterial(p->InkSkinMaterial());
    for (Engine::SkinnedMeshRenderer* renderer : GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
    {
        if (!renderer->Enabled() || renderer->MaterialCount() == 0)
            continue;
        // The original is saved before the swap. If no ink material was found the renderer keeps
        // its own, and the later restore just sets the same one again.
        savedMaterias.emplace_back(Engine::Ref<Engine::SkinnedMeshRenderer>(renderer),
                                   renderer->GetMaterial());
        // Each renderer gets its own copy, so a change to one inked skin reaches neither the
        // others nor the loaded material.
        if (ink)
            renderer->SetMaterial(std::make_shared<Engine::Material>(*ink));
    }
    co_await Engine::WaitForSeconds(darkTime);
    // The service may have been replaced during the wait. Comparing the old pointer with the
    // current one avoids calling an object that is gone.
    if (presentation != nullptr && ICharacterPresentation::Current() == presentation)
        presentation->CleanInkImage(cleanTime);
    co_await Engine::WaitForSeconds(cleanTime);
    // Restoring skins needs this character's members and so needs it alive. Removing the inked
    // mark further down needs only the walker, so it still happens when just the character is
    // gone.
    if (self)
        ResetSkin();
    if (presentation != nullptr && ICharacterPresentation::Current() == presentation)
        presentation->ShowInkImage(false);
    if (ICharacterGear* g = ICharacterGear::Current(); g != nullptr && walker)
        g->RemoveInked(*walker);
}

void PlayerBase::ResetSkin()
{
    // Renderers that were destroyed, disabled or stripped of materials since the hit are skipped.
    // The saved entries stay in the list until the next hit clears it.
    for (const auto& [renderer, material] : savedMaterias)
    {
        Engine::SkinnedMeshRenderer* r = renderer.Get();
        if (r != nullptr && r->Enabled() && r->MaterialCount() != 0)
            r->SetMaterial(material);
    }
}

void PlayerBase::PlayerGetMedal(const std::string& imageName, const std::string& medalDescription,
                                const std::string& baseMapAnimation)
{
    ClientRpc("RpcPlayerGetMedal", Args(ViewId(), imageName, medalDescription, baseMapAnimation));
}

void PlayerBase::RpcPlayerGetMedal(int32_t viewId, const std::string& imageName,
                                   const std::string& medalDescription, const std::string& baseMapAnimation)
{
    // The call reaches all clients, and each looks up the character by view id. The medal opens
    // only where that character is the local player.
    PlayerBase* character = FindByViewId(viewId);
    if (character == nullptr || !character->isLocalPlayer())
        return;
    if (ICharacterPresentation* presentation = ICharacterPresentation::Current())
        presentation->OpenMedalUI(imageName, medalDescription, baseMapAnimation);
}

void PlayerBase::CharacterSetScale(float scale)
{
    ClientRpc("RpcCharacterSetScale", Args(scale));
}

void PlayerBase::RpcCharacterSetScale(float scale)
{
    // Zero, negative, NaN and infinite scales are ignored, so the walker keeps its present size.
    if (controller != nullptr && std::isfinite(scale) && scale > 0.0f)
        controller->SelfCharacterSetScale(scale, isLocalPlayer());
}

void PlayerBase::RpcSetPlayerConfigStatus(int32_t status)
{
    // The number comes from the network and may match no status, so it is range-checked before the
    // cast. Ghost is the highest value accepted.
    if (controller != nullptr && status >= 0 && status <= static_cast<int32_t>(PlayerConfigStatus::Ghost))
        controller->UpdatePlayerConfigStatus(static_cast<PlayerConfigStatus>(status));
}

void PlayerBase::TargetRpcSetAttackType(int32_t attackType)
{
    if (isLocalPlayer())
        setAttackType(attackType);
}

void PlayerBase::setAttackType(int32_t attackType)
{
    // Only 0 and 1 are cast to an attack type; other numbers leave the current type in place.
    if (controller != nullptr && (attackType == 0 || attackType == 1))
        controller->setAttackType(static_cast<AdvancedWalkerController::AttackType>(attackType));
}

void PlayerBase::PlayerStuck()
{
    isStuck = true;
}

void PlayerBase::CmdPlayerStuck()
{
    // This is the receiving end of the command; off the server the flag is left alone.
    if (isServer())
        isStuck = true;
}

void PlayerBase::OpenUnLtdShield(CorvidNetworkView* view)
{
    if (view == nullptr)
        return;
    Engine::SceneObject* shield = view->GetSceneObject();
    _unLtdShield = shield;
    // The parent must be set before the local values, which are relative to it. The shield then
    // sits at the character's origin, unrotated and at local scale one.
    Engine::Transform* t = shield->GetTransform();
    t->SetParent(GetTransform());
    t->SetLocalRotation(Engine::Quaternion::Identity());
    t->SetLocalScale(Vector3::One());
    t->SetLocalPosition(Vector3::Zero());
}

void PlayerBase::CloseUnLtdShield()
{
    if (_unLtdShield)
        Engine::Object::Destroy(_unLtdShield);
}

bool PlayerBase::HasUnLtdShield() const
{
    return static_cast<bool>(_unLtdShield);
}

void PlayerBase::CmdAccountPlayerPearl(int32_t playerNr, int32_t groupIndex)
{
    if (ICharacterMatch* match = ICharacterMatch::Current())
        match->AccountPlayerPearl(playerNr, groupIndex);
}

int32_t PlayerBase::GetSaveGroupIndex() const
{
    const ICharacterRespawn* respawn = GetComponent<ICharacterRespawn>();
    // A character without a respawn component reports group 0, which callers cannot tell from a
    // real group 0.
    return respawn != nullptr ? respawn->SaveGroupIndex() : 0;
}

} // namespace Wobbly
