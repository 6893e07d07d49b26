// Player: start-up and ragdoll settings by role, the position record, destruction, the walker's calls.
#include "player/character/Player.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/RefSlot.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ragdoll/RagdollBehaviour.h"
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "framework/config/AppConfig.h"
#include "framework/text/StringFormat.h"
#include "match/common/IGameFlowController.h"
#include "net/objects/adaptor/CorvidNetworkManager.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/room/model/Player.h"
#include "player/character/CharacterArgs.h"
#include "player/character/CharacterServices.h"
#include "player/commands/PlayerCommandController.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

using Corvid::Network::AuthResult;
using Corvid::Network::CorvidNetwork;
using Engine::Vector3;

namespace
{
// The backend's user records exist only on a battle server that is not configured as independent.
bool LobbyAvailable(const Player& character)
{
    if (!character.isServerOnly())
        return false;
    const AppConfig* config = AppConfig::Instance();
    return config != nullptr && !config->Config().isIndependent;
}

bool MatchmakingEnabled()
{
    const AppConfig* config = AppConfig::Instance();
    return config != nullptr && config->Config().matchMakingConfig.enableMatchMaking;
}
} // namespace

Player::Player() = default;
Player::~Player() = default;

void Player::Fields(Engine::FieldVisitor& f)
{
    PlayerBase::Fields(f);
    f.Field("LocalPlayerOnly", LocalPlayerOnly);
    f.Field("bNetworkDelayTest", bNetworkDelayTest);
}

void Player::OnCreated()
{
    PlayerBase::OnCreated();
    // The diagnostic heartbeat goes from the owner's phone straight to every other participant.
    CorvidNetwork::Authority().AllowFromAnyPeer(kHeartbeatCall);
}

int32_t Player::GetPlayerNr() const
{
    return basePlayerNr;
}

// ---------------------------------------------------------------------------------------------
// Start-up by role

void Player::Kick(AuthResult code)
{
    Corvid::Network::CorvidNetworkManager* manager = Corvid::Network::CorvidNetworkManager::singleton();
    Corvid::Network::CorvidNetworkAuthenticator* authenticator =
        manager != nullptr ? manager->authenticator.Get() : nullptr;
    Engine::Log::Warning(FrameWork::Format("Refused the character of actor {0}: code {1}", GetPlayerNr(),
                                           static_cast<int32_t>(code)));
    if (authenticator != nullptr && BasePlayer() != nullptr)
        authenticator->KickUser(BasePlayer(), code);
}

void Player::OnStartServer()
{
    PlayerBase::OnStartServer();
    if (GetComponent<PlayerCommandController>() != nullptr)
        isCommandPlayer = true;
    Corvid::Network::CorvidNetworkView* view = View();
    basePlayer = view != nullptr ? view->OwnerShared() : nullptr;
    basePlayerNr = view != nullptr && view->Owner() != nullptr ? view->Owner()->ActorNumber() : -1;

    std::shared_ptr<PlayerBasicInfo> profile;
    std::shared_ptr<UserDeviceInfo> device;
    if (LobbyAvailable(*this))
    {
        Corvid::Network::CorvidNetworkManager* manager = Corvid::Network::CorvidNetworkManager::singleton();
        const Corvid::Network::CorvidNetworkAuthenticator* authenticator =
            manager != nullptr ? manager->authenticator.Get() : nullptr;
        // The texts the server authenticated, not what the phone may have written since.
        const auto* kept = authenticator != nullptr && BasePlayer() != nullptr
                               ? authenticator->FindAuthenticated(BasePlayer()->ActorNumber())
                               : nullptr;
        if (kept == nullptr || kept->basicInfo.empty())
            return Kick(AuthResult::Auth_InvalideBasicInfo);
        if (kept->deviceInfo.empty())
            return Kick(AuthResult::Auth_InvalideDeviceInfo);
        std::string error;
        std::optional<PlayerBasicInfo> basic = PlayerBasicInfo::Parse(kept->basicInfo, &error);
        if (!basic)
        {
            Engine::Log::Error("basicInfo of actor " + std::to_string(GetPlayerNr()) + ": " + error);
            return Kick(AuthResult::Auth_InvalideBasicInfo);
        }
        std::optional<UserDeviceInfo> deviceRecord = UserDeviceInfo::Parse(kept->deviceInfo, &error);
        if (!deviceRecord)
        {
            Engine::Log::Error("deviceInfo of actor " + std::to_string(GetPlayerNr()) + ": " + error);
            return Kick(AuthResult::Auth_InvalideDeviceInfo);
        }
        if (MatchmakingEnabled())
        {
            ICharacterMatch* match = ICharacterMatch::Current();
            if (match == nullptr ||
                !match->IsMatchedTicket(basic->UID, basic->TicketId.value_or(std::string())))
                return Kick(AuthResult::Auth_InvalideMatcheId);
        }
        profile = std::make_shared<PlayerBasicInfo>(std::move(*basic));
        device = std::make_shared<UserDeviceInfo>(std::move(*deviceRecord));
    }
    else
    {
        ICharacterMatch* match = ICharacterMatch::Current();
        profile = match != nullptr ? match->GenerateProfile(0) : nullptr;
        if (!profile)
        {
            // Without the match flow a participant still needs a profile of its own.
            profile = std::make_shared<PlayerBasicInfo>();
            profile->UID = static_cast<uint64_t>(std::max(GetPlayerNr(), 0));
            profile->NickName = "Player" + std::to_string(GetPlayerNr());
            profile->State = PlayerState::Playing;
        }
    }
    PlayerWrap()->UpdateUserPlayerInfo(profile, device);

    PlayerManager* roster = PlayerManager::Instance();
    if (roster != nullptr && roster->HasPlayerByUid(profile->UID))
        return Kick(AuthResult::Auth_DuplicateUid);
    if (const IGameFlowController* flow = IGameFlowController::Instance();
        flow != nullptr && !flow->IsWaiting())
        return Kick(AuthResult::Auth_PrepareFailed);

    // Before its profile and the others' go out, so that every phone hears the names that stay.
    if (ICharacterMatch* match = ICharacterMatch::Current())
        match->ClaimNickName(*profile);

    const bool dedicated = isServerOnly();
    if (dedicated)
    {
        if (isCommandPlayer)
            CreateAvatar();
        else
            CreateAvatarOnServer();
    }
    HandleUselessBehaviours();
    ClientRpc("RpcSetPlayerInfoClient", Args(Corvid::Network::CustomObject{*profile}));
    SendPlayerInfoToTarget(*this);
    if (roster != nullptr)
        roster->OnScenePlayerStart(*this);
    if (dedicated)
        positionRecordRoutine = StartRoutine("RecordPlayerPosInLast10Sec", RecordPlayerPosInLast10Sec());
}

void Player::OnStartClient()
{
    PlayerBase::OnStartClient();
    if (const PlayerCommandController* commands = GetComponent<PlayerCommandController>();
        commands != nullptr && commands->Enabled())
        isCommandPlayer = true;
    Corvid::Network::CorvidNetworkView* view = View();
    basePlayer = view != nullptr ? view->OwnerShared() : nullptr;
    basePlayerNr = view != nullptr && view->Owner() != nullptr ? view->Owner()->ActorNumber() : -1;
    HandleUselessBehaviours();
}

void Player::OnStartLocalPlayer()
{
    PlayerBase::OnStartLocalPlayer();
    if (ICharacterMatch* match = ICharacterMatch::Current())
    {
        match->SetLocalPlayer(this);
        match->SpawnUi();
        match->InitLevelCamera();
    }
    GenerateMainArrow();
    if (ICharacterRespawn* respawn = GetComponent<ICharacterRespawn>())
        respawn->ResetPositionToStartOrSave();
    attackButtonRoutine = StartRoutine(ChangeAttackButton());
    // Idle until the debug overlay's network test switches it on.
    StartRoutine(networkHeartbeatTest());
    if (ICharacterPresentation* presentation = ICharacterPresentation::Current())
        presentation->PlayBornSound(GetTransform());
}

void Player::CreateAvatarOnServer()
{
    std::string skin = skinType;
    if (IAvatarBuilder* builder = GetComponentInChildren<IAvatarBuilder>(true))
        builder->GenerateCustomAvatar(RoleId(), nullptr, skin, false);
    skinType = skin;
    HandleClientRagdollMasterSettings();
}

void Player::SendPlayerInfoToTarget(Player& target)
{
    PlayerManager* roster = PlayerManager::Instance();
    if (roster == nullptr || target.BasePlayer() == nullptr)
        return;
    for (const auto& [nr, character] : roster->NrPlayingPlayerDict())
    {
        (void)nr;
        if (character == nullptr || character == &target)
            continue;
        character->TargetRpcSetPlayerInfo(target.BasePlayer(), character->PlayerWrap()->BasicInfo());
    }
}

void Player::FillPlayerStartIndex(int32_t index)
{
    TargetRpc("TargetRpcFillPlayerStartIndex", BasePlayer(), Args(index));
}

void Player::TargetRpcFillPlayerStartIndex(int32_t index)
{
    PlayerStartPointIndex = index;
    InnerResetStartPosition();
}

// ---------------------------------------------------------------------------------------------
// Ragdoll settings by role

void Player::SetRagdollMaster()
{
    PlayerBase::SetRagdollMaster();
    if (isLocalPlayer())
        HandleSelfPlayerRagdollMasterSettings();
    else
        HandleClientRagdollMasterSettings();
}

void Player::HandleSelfPlayerRagdollMasterSettings()
{
    SetRagdollMasterOnClient(false, false);
    if (controller == nullptr)
        return;
    const int32_t playerLayer = Engine::PhysicsLayers::NameToLayer("Player");
    for (const auto& mesh : controller->skinnedMeshList())
        if (Engine::Component* c = mesh.Get())
            c->GetSceneObject()->SetLayer(playerLayer);
    if (Engine::RagdollBehaviour* behaviour = controller->GetRagdollBehaviour())
    {
        behaviour->onLoseBalance.Remove(loseBalanceListener);
        behaviour->onRegainBalance.Remove(regainBalanceListener);
        loseBalanceListener = behaviour->onLoseBalance.Add([this] { CmdOnLoseBalance(); });
        regainBalanceListener = behaviour->onRegainBalance.Add([this] { CmdOnRegainBalance(); });
    }
    controller->DisableRagdoll(true);
}

void Player::HandleClientRagdollMasterSettings()
{
    if (controller == nullptr || controller->GetRagdollMaster() == nullptr)
        return;
    SetRagdollMasterOnClient(true, false);
    const int32_t layer = GetSkinLayerByTeam();
    for (const auto& mesh : controller->skinnedMeshList())
        if (Engine::Component* c = mesh.Get())
            c->GetSceneObject()->SetLayer(layer);
}

void Player::SetRagdollMasterOnClient(bool remote, bool changeListeners)
{
    if (controller == nullptr)
        return;
    controller->SetIsBlockInputByServer(false);
    controller->EnableInput();
    controller->isOnRemoteClient = remote;
    if (Engine::RagdollMaster* master = controller->GetRagdollMaster())
        master->isRemoteCopy = remote;
    Engine::RagdollBehaviour* behaviour = controller->GetRagdollBehaviour();
    if (behaviour == nullptr)
        return;
    behaviour->canMoveTarget = !remote;
    behaviour->canGetUp = !remote;
    behaviour->isRemoteCopy = remote;
    if (!changeListeners)
        return;
    behaviour->onLoseBalance.Remove(loseBalanceListener);
    behaviour->onRegainBalance.Remove(regainBalanceListener);
    loseBalanceListener = regainBalanceListener = 0;
    if (!remote)
    {
        loseBalanceListener = behaviour->onLoseBalance.Add([this] { CmdOnLoseBalance(); });
        regainBalanceListener = behaviour->onRegainBalance.Add([this] { CmdOnRegainBalance(); });
    }
}

void Player::HandleUselessBehaviours()
{
    if (isLocalPlayer())
        return;
    const bool pureClient = isClientOnly();
    for (auto it = LocalPlayerOnly.rbegin(); it != LocalPlayerOnly.rend(); ++it)
    {
        Engine::Object* entry = it->Get();
        if (entry == nullptr)
            continue;
        if (auto* object = dynamic_cast<Engine::SceneObject*>(entry))
        {
            Engine::Object::DestroyImmediate(object);
        }
        else if (auto* body = dynamic_cast<Engine::Rigidbody*>(entry))
        {
            if (pureClient)
                Engine::Object::DestroyImmediate(body);
        }
        else if (auto* component = dynamic_cast<Engine::Component*>(entry))
        {
            component->SetEnabled(false);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Position record and destruction

Engine::Routine Player::RecordPlayerPosInLast10Sec()
{
    while (true)
    {
        posRecord.push_back(GetTransform()->Position());
        while (posRecord.size() > kPositionRecordLength)
            posRecord.pop_front();
        co_await Engine::WaitForSeconds(1.0f);
    }
}

std::string Player::GetPosRecordString()
{
    std::string text;
    for (const Vector3& p : posRecord)
        text += FrameWork::Format("({0:F2}, {1:F2}, {2:F2})", p.x, p.y, p.z);
    posRecord.clear();
    return text;
}

void Player::OnDestroyed()
{
    StopRoutine("RecordPlayerPosInLast10Sec");
    ICharacterMatch* match = ICharacterMatch::Current();
    const std::shared_ptr<PlayerBasicInfo> profile = PlayerWrap() ? PlayerWrap()->BasicInfo() : nullptr;
    if (match != nullptr && profile)
        match->LogLeaveReason(*profile, GetPosRecordString());
    if (controller != nullptr)
        if (Engine::RagdollBehaviour* behaviour = controller->GetRagdollBehaviour())
        {
            behaviour->onLoseBalance.Remove(loseBalanceListener);
            behaviour->onRegainBalance.Remove(regainBalanceListener);
        }
    PlayerBase::OnDestroyed();
}

// ---------------------------------------------------------------------------------------------
// The walker's calls of a human character

void Player::Call(WalkerCall call, const WalkerCallArgs& args)
{
    if (CorvidNetwork::IsResimulating())
        return;
    switch (call)
    {
    case WalkerCall::CmdOnFirstJump:
        return CmdOnFirstJump();
    case WalkerCall::CmdOnDoubleJump:
        return CmdOnDoubleJump();
    case WalkerCall::CmdOnUserInput:
        return CmdOnUserInput(args.flag);
    case WalkerCall::CmdFrozen:
        return CmdFrozen(args.flag);
    case WalkerCall::CmdSetAnimatorSpeed:
        return CmdSetAnimatorSpeed(args.value);
    case WalkerCall::CmdSetForceRun:
        return CmdSetForceRun(args.flag);
    case WalkerCall::CmdOnUpperBodyLoseBalance:
        return CmdOnUpperBodyLoseBalance();
    case WalkerCall::CmdSetRagdollMasterEnable:
        return CmdSetRagdollMasterEnable(args.flag);
    case WalkerCall::CmdPushAttack:
        return CmdPushAttack(args.number);
    case WalkerCall::CmdSpecialAttack:
        return CmdSpecialAttack();
    case WalkerCall::CmdOnSpecialAttack:
        return CmdOnSpecialAttack();
    case WalkerCall::CmdJumpAttack:
        return CmdJumpAttack();
    case WalkerCall::CmdSetInRagdollMode:
        return CmdSetInRagdollMode(args.flag);
    case WalkerCall::CmdOnAttack:
        return CmdOnAttack(args.vector);
    case WalkerCall::CmdOnAttackEnd:
        return CmdOnAttackEnd(args.vector);
    case WalkerCall::CmdSetAttackSpeed:
        return CmdSetAttackSpeed(args.value);
    case WalkerCall::CmdOnJumpAttackEnd:
        return CmdOnJumpAttackEnd();
    case WalkerCall::CmdOnAttackPush:
        return CmdOnAttackPush();
    case WalkerCall::CmdOnThrow:
        return CmdOnThrow();
    case WalkerCall::SetAttackButtonToSpecial:
        return SetAttackButtonToSpecial();
    case WalkerCall::SetAttackButtonToNormal:
        return SetAttackButtonToNormal();
    case WalkerCall::SetJumpButtonToSpecial:
        return SetJumpButtonToSpecial();
    case WalkerCall::SetJumpButtonToNormal:
        return SetJumpButtonToNormal();
    default:
        return PlayerBase::Call(call, args);
    }
}

} // namespace Wobbly
