// PlayerBase: the start position, control, the avatar and the participants' profiles.
#include "player/character/PlayerBase.h"

#include "engine/ragdoll/RagdollBehaviour.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "framework/tables/ConfigManager.h"
#include "framework/text/StringFormat.h"
#include "net/objects/adaptor/CorvidNetworkManager.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/CharacterArgs.h"
#include "player/character/CharacterServices.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

using Corvid::Network::CorvidNetworkView;
using Engine::Vector3;

// ---------------------------------------------------------------------------------------------
// Start position and control

void PlayerBase::SetStartPosition()
{
    if (ICharacterRespawn* respawn = GetComponent<ICharacterRespawn>())
        respawn->ResetPositionToStartOrSave();
}

// A zero or negative delay resets within this call; a positive one, such as 1.5, leaves the reset
// to Invoke, which runs the overload without arguments later.
void PlayerBase::SetStartPosition(float delay)
{
    if (delay <= 0.0f)
    {
        SetStartPosition();
        return;
    }
    Invoke("SetStartPosition", delay, [this] { SetStartPosition(); });
}

// Puts the character on the start point numbered PlayerStartPointIndex, whereas SetStartPosition
// leaves the choice of place to the respawn component. A missing manager and a missing point are
// handled alike.
void PlayerBase::InnerResetStartPosition()
{
    Corvid::Network::CorvidNetworkManager* manager = Corvid::Network::CorvidNetworkManager::singleton();
    Engine::Transform* point =
        manager != nullptr ? manager->GetStartPosition(PlayerStartPointIndex) : nullptr;
    if (point == nullptr)
    {
        // Without that start point the character stays where it is.
        Engine::Log::Warning(
            FrameWork::Format("No start point {0} for {1}", PlayerStartPointIndex, GetName()));
        return;
    }
    GetTransform()->SetPosition(point->Position());
    GetTransform()->SetRotation(point->Rotation());
    // The respawn component is told only after the move, so a missing start point leaves its save
    // group untouched.
    if (ICharacterRespawn* respawn = GetComponent<ICharacterRespawn>())
        respawn->ClearSaveGroupAndRegenerate();
}

void PlayerBase::SetPosition(Vector3 position, Engine::Quaternion rotation)
{
    // The move goes through the walker and not through the transform, so a character without a
    // controller stays where it is.
    if (controller != nullptr)
        controller->ResetPosition(position, rotation);
}

void PlayerBase::TargetRpcSetPosition(Vector3 position, Engine::Quaternion rotation)
{
    // On an instance that is not the local player the call has no effect.
    if (isLocalPlayer())
        SetPosition(position, rotation);
}

void PlayerBase::ResetCamera()
{
    if (ICharacterPresentation* presentation = ICharacterPresentation::Current())
        presentation->ResetCamera(GetTransform());
}

void PlayerBase::EnableControl(bool enable)
{
    if (controller == nullptr)
        return;
    // The server block is the inverse of enable: EnableControl(false) sets it to true and then
    // disables input, so both switches agree after each call.
    controller->SetIsBlockInputByServer(!enable);
    if (enable)
        controller->EnableInput();
    else
        controller->DisableInput();
}

void PlayerBase::EnableCameraControl(bool enable)
{
    // Camera input is switched on its own; the server block set by EnableControl is not touched
    // here.
    if (controller == nullptr)
        return;
    if (enable)
        controller->EnableCameraInput();
    else
        controller->DisableCameraInput();
}

// ---------------------------------------------------------------------------------------------
// Avatar and profiles

void PlayerBase::CreateAvatar()
{
    // Both the record and its profile may still be absent. The avatar is then built without
    // clothes from a profile, and the horn effect is skipped.
    const std::shared_ptr<PlayerBasicInfo> profile = _playerWrap ? _playerWrap->BasicInfo() : nullptr;
    if (IAvatarBuilder* builder = GetComponentInChildren<IAvatarBuilder>(true))
    {
        // This pointer reaches into the profile, which the local shared pointer keeps alive for
        // the whole method. A profile without Clothes passes null, which differs from passing an
        // empty list.
        const std::vector<uint32_t>* clothes = profile && profile->Clothes ? &*profile->Clothes : nullptr;
        builder->GenerateCustomAvatar(RoleId(), clothes, skinType, isLocalPlayer());
    }
    const ICharacterMatch* match = ICharacterMatch::Current();
    // The profile test comes first, so the dereference for the match is never reached with null. A
    // running match decides who is a top player; without one the configuration does.
    const bool top = profile && (match != nullptr ? match->IsTopPlayer(*profile)
                                                  : ConfigManager::ShouldShowBigDevilEffect(profile.get()));
    if (top && controller != nullptr)
        controller->SpawnMonsterHornEffect();
    SetRagdollMaster();
    CacheMaterials();
}

void PlayerBase::SetRagdollMaster()
{
    if (controller == nullptr)
        return;
    if (Engine::RagdollBehaviour* behaviour = controller->GetRagdollBehaviour())
    {
        // The handler captures the walker itself and not this character, so the subscription must
        // not outlive the walker.
        AdvancedWalkerController* walker = controller;
        getUpListener = behaviour->onGetUpFixedPosition.Add([walker] { walker->OnRagdollMasterGetUp(); });
    }
}

void PlayerBase::TargetRpcSetPlayerInfo(Corvid::Network::Player* target,
                                        const std::shared_ptr<PlayerBasicInfo>& info)
{
    if (target == nullptr || !info)
        return;
    // The profile is wrapped by value, because ReceiveProfile unwraps it as a PlayerBasicInfo and
    // not as a shared pointer.
    TargetRpc("TargetRpcSetPlayerInfoTarget", target, Args(Corvid::Network::CustomObject{*info}));
}

void PlayerBase::ReceiveProfile(const Corvid::Network::CustomObject& info)
{
    // The pointer form of any_cast gives null for an empty object or another type instead of
    // throwing, so a malformed call ends in the warning below.
    const PlayerBasicInfo* profile = std::any_cast<PlayerBasicInfo>(&info.object);
    if (profile == nullptr || !_playerWrap)
    {
        Engine::Log::Warning("A profile call on " + GetName() + " carried no profile");
        return;
    }
    // The record must be updated first, since CreateAvatar reads the profile back from it.
    // Listeners hear of the player last, when the avatar call has been made.
    _playerWrap->UpdateUserPlayerInfo(std::make_shared<PlayerBasicInfo>(*profile), nullptr);
    CreateAvatar();
    RaiseOnNewPlayerEnter();
}

void PlayerBase::RpcSetPlayerInfoClient(const Corvid::Network::CustomObject& info)
{
    ReceiveProfile(info);
}

void PlayerBase::TargetRpcSetPlayerInfoTarget(const Corvid::Network::CustomObject& info)
{
    ReceiveProfile(info);
}

void PlayerBase::OnPlayerEnteredRoom(Corvid::Network::Player* player)
{
    (void)player;
    // Who entered does not matter: the character raises its own event again, and only where its
    // view is owned, so other copies stay silent.
    CorvidNetworkView* view = View();
    if (view != nullptr && view->IsMine())
        RaiseOnNewPlayerEnter();
}

} // namespace Wobbly
