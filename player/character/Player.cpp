#include "player/character/Player.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/RefSlot.h"
#include "engine/loop/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ragdoll/RagdollBehaviour.h"
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "framework/config/AppConfig.h"
#include "framework/text/StringFormat.h"
#include "match/common/IGameFlowController.h"
#include "net/objects/adaptor/CorvidNetworkManager.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/room/model/Player.h"
#include "net/room/protocol/NetworkRpcEvent.h"
#include "player/character/AnimationControl.h"
#include "player/character/CharacterArgs.h"
#include "player/character/CharacterRendering.h"
#include "player/character/CharacterServices.h"
#include "player/character/SpeedBallTarget.h"
#include "player/commands/PlayerCommandController.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace Wobbly
{

using Corvid::Network::AuthResult;
using Corvid::Network::CorvidNetwork;
using Engine::Vector3;

namespace
{
bool Finite(Vector3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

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

// Animator speeds and attack parameters a fair phone relays stay within this.
constexpr float kMaxAnimationValue = 10.0f;
// A gear the character touches lies within this of it.
constexpr float kMaxGearDistance = 15.0f;

const char* AttackTypeName(int32_t type)
{
    return type == static_cast<int32_t>(AdvancedWalkerController::AttackType::CatchAttack) ? "CatchAttack"
                                                                                           : "SpecialAttack";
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
// Button art of the local player

std::string Player::ButtonSkinName(const std::string& skin)
{
    return skin == "duckling" ? "duck" : skin;
}

Engine::Routine Player::ChangeAttackButton()
{
    while (!PlayerWrap() || !PlayerWrap()->BasicInfo())
        co_await Engine::NextFrame();
    if (ICharacterPresentation* presentation = ICharacterPresentation::Current())
        presentation->SetAttackImg("btnhit_" + ButtonSkinName(skinType));
}

Engine::Routine Player::TriggerAttackBtnSpecialEffect()
{
    if (ICharacterPresentation* p = ICharacterPresentation::Current())
        p->PlayAttackBtnEffect(true);
    co_await Engine::WaitForSeconds(0.2f);
    if (ICharacterPresentation* p = ICharacterPresentation::Current())
        p->PlayAttackBtnEffect(false);
}

Engine::Routine Player::TriggerJumpBtnSpecialEffect()
{
    if (ICharacterPresentation* p = ICharacterPresentation::Current())
        p->PlayJumpBtnEffect(true);
    co_await Engine::WaitForSeconds(0.2f);
    if (ICharacterPresentation* p = ICharacterPresentation::Current())
        p->PlayJumpBtnEffect(false);
}

void Player::SetAttackButtonToSpecial()
{
    ICharacterPresentation* p = ICharacterPresentation::Current();
    if (!isLocalPlayer() || !isAttackButtonNormal || p == nullptr)
        return;
    const std::string normal = p->GetAttackSkillNormalSprite();
    if (normal.empty())
    {
        Engine::Log::Error("Failed to Get Attack Image");
        return;
    }
    if (attackNormalSprite.empty())
        attackNormalSprite = normal;
    if (attackSpecialSprite.empty())
        attackSpecialSprite = p->LoadIconSp("btnskill_" + ButtonSkinName(skinType));
    p->SetAttackSkillSprite(attackSpecialSprite);
    p->SetAttackSkillIconVisible(true);
    isAttackButtonNormal = false;
    StartRoutine(TriggerAttackBtnSpecialEffect());
}

void Player::SetAttackButtonToNormal()
{
    ICharacterPresentation* p = ICharacterPresentation::Current();
    if (!isLocalPlayer() || isAttackButtonNormal || p == nullptr)
        return;
    const std::string normal = p->GetAttackSkillNormalSprite();
    if (normal.empty())
    {
        Engine::Log::Error("Failed to Get Attack Image");
        return;
    }
    if (attackNormalSprite.empty())
        attackNormalSprite = normal;
    p->SetAttackSkillSprite(attackNormalSprite);
    p->SetAttackSkillIconVisible(false);
    isAttackButtonNormal = true;
}

void Player::SetJumpButtonToSpecial()
{
    ICharacterPresentation* p = ICharacterPresentation::Current();
    if (!isLocalPlayer() || !isJumpButtonNormal || p == nullptr)
        return;
    const std::string normal = p->GetJumpSkillNormalSprite();
    if (normal.empty())
    {
        Engine::Log::Error("Failed to Get Jump Image");
        return;
    }
    if (jumpNormalSprite.empty())
        jumpNormalSprite = normal;
    if (jumpSpecialSprite.empty())
        jumpSpecialSprite = p->LoadIconSp("btnskill_" + ButtonSkinName(skinType));
    p->SetJumpSkillSprite(jumpSpecialSprite);
    if (skinType == "fish")
    {
        p->JumpBtnCrossFadeAlpha(1.0f, 0.0f);
        p->SetJumpSpriteVisible(false);
        p->JumpBtnCrossFadeAlpha(0.0f, 3.0f);
    }
    p->SetJumpSkillIconVisible(true);
    isJumpButtonNormal = false;
    StartRoutine(TriggerJumpBtnSpecialEffect());
}

void Player::SetJumpButtonToNormal()
{
    ICharacterPresentation* p = ICharacterPresentation::Current();
    if (!isLocalPlayer() || isJumpButtonNormal || p == nullptr)
        return;
    p->SetJumpSkillIconVisible(false);
    p->SetJumpSpriteVisible(true);
    p->JumpBtnCrossFadeAlpha(1.0f, 0.0f);
    isJumpButtonNormal = true;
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

// ---------------------------------------------------------------------------------------------
// Commands of the owner (CommandRpc sends only from the view's controller or on a server)

void Player::CmdOnLoseBalance()
{
    CommandRpc("CmdOnLoseBalanceCommand");
}
void Player::CmdOnRegainBalance()
{
    CommandRpc("CmdOnRegainBalanceCommand");
}
void Player::CmdOnUpperBodyLoseBalance()
{
    CommandRpc("CmdOnUpperBodyLoseBalanceCommand");
}
void Player::CmdSetAnimatorSpeed(float value)
{
    CommandRpc("CmdSetAnimatorSpeedCommand", Args(value));
}
void Player::CmdSetRagdollMasterEnable(bool enable)
{
    CommandRpc("CmdSetRagdollMasterEnableCommand", Args(enable));
}
void Player::CmdFrozen(bool enable)
{
    CommandRpc("CmdFrozenCommand", Args(enable));
}
void Player::CmdSetAttackSpeed(float value)
{
    CommandRpc("CmdSetAttackSpeedCommand", Args(value));
}
void Player::CmdOnJumpAttack()
{
    CommandRpc("CmdOnJumpAttackCommand");
}
void Player::CmdOnAttack(Vector3 value)
{
    CommandRpc("CmdOnAttackCommand", Args(value));
}
void Player::CmdOnUserInput(bool hasInput)
{
    CommandRpc("CmdOnUserInputCommand", Args(hasInput));
}
void Player::CmdSetForceRun(bool forceRun)
{
    CommandRpc("CmdSetForceRunCommand", Args(forceRun));
}
void Player::CmdOnFirstJump()
{
    CommandRpc("CmdOnFirstJumpCommand");
}
void Player::CmdOnDoubleJump()
{
    CommandRpc("CmdOnDoubleJumpCommand");
}
void Player::CmdOnLand(Vector3 value)
{
    CommandRpc("CmdOnLandCommand", Args(value));
}
void Player::CmdOnAttackEnd(Vector3 value)
{
    CommandRpc("CmdOnAttackEndCommand", Args(value));
}
void Player::CmdOnSpecialAttack()
{
    CommandRpc("CmdOnSpecialAttackCommand");
}
void Player::CmdOnJumpAttackEnd()
{
    if (hasAuthority())
        CommandRpc("CmdOnJumpAttackEndCommand");
}
void Player::CmdOnAttackPush()
{
    CommandRpc("CmdOnAttackPushCommand");
}
void Player::CmdOnThrow()
{
    CommandRpc("CmdOnThrowCommand");
}
void Player::CmdSetInRagdollMode(bool mode)
{
    CommandRpc("CmdSetInRagdollModeCommand", Args(mode));
}
void Player::CmdPushAttack(int32_t attackType)
{
    CommandRpc("CmdPushAttackCommand", Args(std::string(AttackTypeName(attackType))));
}
void Player::CmdSpecialAttack()
{
    CommandRpc("CmdSpecialAttackCommand");
}
void Player::CmdJumpAttack()
{
    CommandRpc("CmdJumpAttackCommand");
}
void Player::CmdAttackSeesaw(int32_t seesawViewId, float rotateSpeed)
{
    CommandRpc("CmdAttackSeesawCommand", Args(seesawViewId, rotateSpeed));
}
void Player::CmdAttackSpeedBall(int32_t playerViewId, int32_t ballViewId, Vector3 gearPosition, Vector3 force)
{
    CommandRpc("CmdAttackSpeedBallCommand", Args(playerViewId, ballViewId, gearPosition, force));
}

void Player::PlayerStuck()
{
    if (isStuck)
        return;
    CommandRpc("CmdPlayerStuck");
    isStuck = true;
}

// ---------------------------------------------------------------------------------------------
// Server handlers

bool Player::Refuse(const char* what)
{
    ++refusedCommands;
    // At the 1st, 2nd, 4th ... refusal: a hostile phone cannot flood the log.
    if ((refusedCommands & (refusedCommands - 1)) == 0)
        Engine::Log::Warning(FrameWork::Format("Refused {0} from actor {1} on {2} ({3} so far)", what,
                                               GetPlayerNr(), GetName(), refusedCommands));
    return false;
}

bool Player::AttackRequestDue(double& last, float interval, const char* what)
{
    // The server simulates a command-driven character and decides its attacks itself.
    if (IsCommandEnabled())
        return Refuse(what);
    const double now = Engine::Time::TimeSinceStartAsDouble();
    if (last >= 0.0 && now - last < interval)
        return Refuse(what);
    last = now;
    return true;
}

void Player::CmdOnLoseBalanceCommand()
{
    RpconLoseBalance();
}
void Player::CmdOnRegainBalanceCommand()
{
    RpconRegainBalance();
}
void Player::CmdOnUpperBodyLoseBalanceCommand()
{
    RpconUpperBodyLoseBalance();
}
void Player::CmdSetAnimatorSpeedCommand(float value)
{
    if (!std::isfinite(value) || value < 0.0f || value > kMaxAnimationValue)
        return (void)Refuse("CmdSetAnimatorSpeedCommand");
    RpcSetAnimatorSpeed(value);
}
void Player::CmdSetRagdollMasterEnableCommand(bool enable)
{
    RpcSetRagdollMasterEnable(enable);
}
void Player::CmdFrozenCommand(bool enable)
{
    RpcFrozen(enable);
}
void Player::CmdSetAttackSpeedCommand(float value)
{
    if (!std::isfinite(value) || value < -kMaxAnimationValue || value > kMaxAnimationValue)
        return (void)Refuse("CmdSetAttackSpeedCommand");
    RpcSetAttackSpeed(value);
}
void Player::CmdOnJumpAttackCommand()
{
    RpcOnJumpAttack();
}
void Player::CmdOnAttackCommand(Vector3 value)
{
    if (!Finite(value))
        return (void)Refuse("CmdOnAttackCommand");
    RpcOnAttack(value);
}
void Player::CmdOnUserInputCommand(bool hasInput)
{
    RpcOnUserInput(hasInput);
}
void Player::CmdSetForceRunCommand(bool forceRun)
{
    RpcSetForceRun(forceRun);
}
void Player::CmdOnFirstJumpCommand()
{
    // A command-driven character's jumps are relayed by the server's own simulation of it.
    if (!IsCommandEnabled())
        RpcOnFirstJump();
}
void Player::CmdOnDoubleJumpCommand()
{
    if (!IsCommandEnabled())
        RpcOnDoubleJump();
}
void Player::CmdOnLandCommand(Vector3 value)
{
    if (!Finite(value))
        return (void)Refuse("CmdOnLandCommand");
    RpcOnLand(value);
}
void Player::CmdOnAttackEndCommand(Vector3 value)
{
    if (!Finite(value))
        return (void)Refuse("CmdOnAttackEndCommand");
    RpcOnAttackEnd(value);
}
void Player::CmdOnSpecialAttackCommand()
{
    RpcOnSpecialAttack();
}
void Player::CmdOnJumpAttackEndCommand()
{
    RpcOnJumpAttackEnd();
}
void Player::CmdOnAttackPushCommand()
{
    RpcOnAttackPush();
}
void Player::CmdOnThrowCommand()
{
    RpcOnThrow();
}
void Player::CmdSetInRagdollModeCommand(bool mode)
{
    RpcSetInRagdollMode(mode);
}

void Player::CmdPushAttackCommand(const std::string& attackType)
{
    if (attackType != "CatchAttack" && attackType != "SpecialAttack")
    {
        Engine::Log::Error(
            FrameWork::Format("Could not parse {0} to type AdvancedWalkerController.AttackType", attackType));
        return;
    }
    const float window = controller != nullptr ? controller->pushAttackDuration : 0.2f;
    if (!AttackRequestDue(lastPushAttackRequest, window, "CmdPushAttackCommand"))
        return;
    StartPlayerAttackDetect();
}

void Player::CmdSpecialAttackCommand()
{
    const float window = controller != nullptr ? controller->pushAttackDuration : 0.2f;
    if (!AttackRequestDue(lastSpecialAttackRequest, window, "CmdSpecialAttackCommand"))
        return;
    StartPlayerAttackDetect();
}

void Player::CmdJumpAttackCommand()
{
    // A fair phone lands one jump attack per cool-down; half of it leaves room for network jitter.
    const float interval = controller != nullptr ? controller->jumpAttackCD * 0.5f : 0.75f;
    if (!AttackRequestDue(lastJumpAttackRequest, interval, "CmdJumpAttackCommand"))
        return;
    JumpAttackOnServer();
}

void Player::CmdAttackSeesawCommand(int32_t seesawViewId, float rotateSpeed)
{
    if (!std::isfinite(rotateSpeed))
        return (void)Refuse("CmdAttackSeesawCommand");
    if (CorvidNetwork::GetNetworkView(seesawViewId) == nullptr)
        return;
    if (ICharacterGear* gear = ICharacterGear::Current())
        gear->AttackSeesaw(seesawViewId, rotateSpeed, *this);
}

void Player::CmdAttackSpeedBallCommand(int32_t playerViewId, int32_t ballViewId, Vector3 gearPosition,
                                       Vector3 force)
{
    // A phone kicks only with its own character, and only a ball near it.
    if (playerViewId != ViewId() || !Finite(gearPosition) || !Finite(force) ||
        Vector3::Distance(gearPosition, GetTransform()->Position()) > kMaxGearDistance)
        return (void)Refuse("CmdAttackSpeedBallCommand");
    Corvid::Network::CorvidNetworkView* ball = CorvidNetwork::GetNetworkView(ballViewId);
    if (ball == nullptr)
        return;
    // The kick is always this character's, whatever view id the phone named.
    if (ISpeedBallTarget* target = ball->GetSceneObject()->GetComponent<ISpeedBallTarget>())
        if (!target->KickFromCommand(*this, gearPosition, force))
            return (void)Refuse("CmdAttackSpeedBallCommand");
}

// ---------------------------------------------------------------------------------------------
// Attacks of the human attacker (server copy)

void Player::OnAttackPlayer(Engine::SceneObject& detected)
{
    if (controller == nullptr)
        return;
    if (controller->GetAttackType() == AdvancedWalkerController::AttackType::CatchAttack)
        BeAttackedByCatch(detected);
    else
        BeAttackedBySpecial(detected);
}

namespace
{
// The character of the touched object itself (not of a child such as a ragdoll part), with a walker
// that is not invincible.
PlayerBase* VictimOf(Engine::SceneObject& detected, const PlayerBase& attacker)
{
    PlayerBase* victim = detected.GetComponent<PlayerBase>();
    if (victim == nullptr || victim == &attacker)
        return nullptr;
    AdvancedWalkerController* walker = detected.GetComponent<AdvancedWalkerController>();
    if (walker == nullptr || walker->IsInvincible())
        return nullptr;
    return victim;
}
} // namespace

void Player::BeAttackedByCatch(Engine::SceneObject& detected)
{
    if (PlayerBase* victim = VictimOf(detected, *this))
    {
        ICharacterMatch* match = ICharacterMatch::Current();
        if ((match != nullptr && match->IsSameGroup(*this, *victim)) || !PassesRepeatGuard(*victim))
        {
            TargetRpcPushPlayer(BasePlayer());
            return;
        }
        BeHitterSet record;
        record.bhsList.push_back(victim->GetTransform()->Position());
        victim->InteruptAttack();
        ClientRpc("AttackedByCatch_All", Args(victim->ViewId()));
        victim->BeCatchAttacked(*this, *controller);
        TargetRpcPushPlayerWithPos(BasePlayer(), record.ToText());
        return;
    }
    if (ICharacterGear* gear = ICharacterGear::Current())
        gear->AttackBreakable(detected, *this);
    TargetRpcPushPlayer(BasePlayer());
}

void Player::BeAttackedBySpecial(Engine::SceneObject& detected)
{
    PlayerBase* victim = VictimOf(detected, *this);
    if (victim == nullptr)
    {
        if (ICharacterGear* gear = ICharacterGear::Current())
            gear->AttackBreakable(detected, *this);
        return;
    }
    ICharacterMatch* match = ICharacterMatch::Current();
    if ((match != nullptr && match->IsSameGroup(*this, *victim)) || !PassesRepeatGuard(*victim))
        return;
    if (ICharacterGear* gear = ICharacterGear::Current();
        gear != nullptr && victim->GetController() != nullptr && gear->IsShocked(*victim->GetController()))
        GetElectricBuff();
    const float clock = match != nullptr ? match->GameTime() : Engine::Time::TimeSinceStart();
    if (const auto& record = victim->PlayerWrap())
    {
        ++record->CharacterBeAttackCount;
        record->CharacterBeAttackTimer = clock;
    }
    if (const auto& record = PlayerWrap())
    {
        ++record->CharacterAttackCount;
        record->CharacterAttackTimer = clock;
    }
    BeHitterSet hits;
    hits.bhsList.push_back(victim->GetTransform()->Position());
    victim->InteruptAttack();
    victim->BeCommonAttacked(*this, *controller);
    TargetRpcBumpedIntoPlayer(BasePlayer(), hits.ToText());
    ClientRpc("AttackedBySpecial_All", Args(victim->ViewId()));
}

void Player::JumpAttackOnServer()
{
    if (controller == nullptr)
        return;
    const Vector3 origin = GetTransform()->Position();
    const auto hits = Engine::Physics::SphereCastAll(origin, controller->jumpAttackRadius, Vector3::Down(),
                                                     0.0f, AttackMask());
    // Each character once, however many of its colliders lie in the sphere.
    std::vector<PlayerBase*> struck;
    for (const Engine::RaycastHit& hit : hits)
    {
        if (hit.collider == nullptr)
            continue;
        Engine::SceneObject* object = hit.collider->GetSceneObject();
        if (PlayerBase* victim = object->GetComponent<PlayerBase>())
        {
            if (victim == this || std::find(struck.begin(), struck.end(), victim) != struck.end())
                continue;
            struck.push_back(victim);
            const Vector3 away = (victim->GetTransform()->Position() - origin).Normalized();
            victim->BeJumpAttacked(*this, away * controller->jumpAttackPower);
        }
        else if (ICharacterGear* gear = ICharacterGear::Current())
        {
            gear->AttackBreakable(*object, *this);
        }
    }
    TargetRpcJumpAttack(BasePlayer());
}

void Player::TargetRpcPushPlayer(Corvid::Network::Player* participant)
{
    TargetRpc("TargetRpcPushPlayerTarget", participant);
}
void Player::TargetRpcPushPlayerWithPos(Corvid::Network::Player* participant, const std::string& hitText)
{
    TargetRpc("TargetRpcPushPlayerWithPosTarget", participant, Args(hitText));
}
void Player::TargetRpcBumpedIntoPlayer(Corvid::Network::Player* participant, const std::string& hitText)
{
    TargetRpc("TargetRpcBumpedIntoPlayerTarget", participant, Args(hitText));
}
void Player::TargetRpcJumpAttack(Corvid::Network::Player* participant)
{
    TargetRpc("TargetRpcJumpAttackTarget", participant);
}

// ---------------------------------------------------------------------------------------------
// Victim side

void Player::BeJumpAttacked(PlayerBase& attacker, Vector3 knockBack)
{
    PlayerBase::BeJumpAttacked(attacker, knockBack);
    if (IsCommandEnabled())
        ApplyBeJumpAttacked(knockBack);
    TargetRpc("TargetRpcBeJumpAttacked", BasePlayer(), Args(knockBack));
}

void Player::BeCommonAttacked(PlayerBase& attacker, AdvancedWalkerController& attackerWalker)
{
    PlayerBase::BeCommonAttacked(attacker, attackerWalker);
    const Vector3 forward = attackerWalker.getForward();
    if (IsCommandEnabled())
        ApplyBePushed(forward);
    TargetRpc("TargetRpcBePushedTarget", BasePlayer(), Args(forward));
}

void Player::BeCatchAttacked(PlayerBase& attacker, AdvancedWalkerController& attackerWalker)
{
    PlayerBase::BeCatchAttacked(attacker, attackerWalker);
    const Vector3 forward = attackerWalker.getForward();
    if (IsCommandEnabled())
        ApplyBePushed(forward);
    TargetRpc("TargetRpcBePushedTarget", BasePlayer(), Args(forward));
}

void Player::ApplyBePushed(Vector3 attackerForward)
{
    if (controller == nullptr || controller->isPlayerOutOfControl || controller->IsInvincible())
        return;
    controller->ClearSpeedStatus();
    controller->StartCharacterFlash();
    controller->OutOfControlAndFallDown(attackerForward * controller->pushPower,
                                        Engine::ForceMode::Acceleration);
    controller->SpawnAttackEffect(controller->getPosition());
}

void Player::ApplyBeJumpAttacked(Vector3 knockBack)
{
    if (controller == nullptr || controller->isPlayerOutOfControl || controller->IsInvincible())
        return;
    controller->StartCharacterFlash();
    controller->addVelocityChangeIgnoreMass(knockBack);
    controller->OutOfControlAndFallDown(knockBack, Engine::ForceMode::VelocityChange);
}

void Player::TargetRpcBePushedTarget(Vector3 attackerForward)
{
    if (Finite(attackerForward))
        ApplyBePushed(attackerForward);
}

void Player::TargetRpcBeJumpAttacked(Vector3 knockBack)
{
    if (Finite(knockBack))
        ApplyBeJumpAttacked(knockBack);
}

// ---------------------------------------------------------------------------------------------
// Attacker's owner

void Player::TargetRpcPushPlayerTarget()
{
    if (controller != nullptr)
        controller->DoStopGhostAttack();
}

void Player::TargetRpcPushPlayerWithPosTarget(const std::string& hitText)
{
    if (controller == nullptr)
        return;
    controller->DoStopGhostAttack();
    if (const std::optional<BeHitterSet> hits = BeHitterSet::FromText(hitText))
        for (const Vector3& p : hits->bhsList)
            controller->SpawnAttackEffect(p);
}

void Player::TargetRpcBumpedIntoPlayerTarget(const std::string& hitText)
{
    if (controller == nullptr)
        return;
    if (const std::optional<BeHitterSet> hits = BeHitterSet::FromText(hitText))
        for (const Vector3& p : hits->bhsList)
            controller->SpawnAttackEffect(p);
}

void Player::TargetRpcJumpAttackTarget()
{
    if (controller != nullptr)
        controller->DoStopJumpAttack();
}

// ---------------------------------------------------------------------------------------------
// Relays held by the human character

void Player::RpcOnJumpAttack()
{
    ClientRpc("RpcOnJumpAttackClient");
}
void Player::RpcOnSpecialAttack()
{
    ClientRpc("RpcOnSpecialAttackClient");
}
void Player::RpcOnJumpAttackEnd()
{
    ClientRpc("RpcOnJumpAttackEndClient");
}
void Player::RpcOnJumpAttackClient()
{
    if (!Skips(SkipRule::Local) && animationControl != nullptr)
        animationControl->OnJumpAttack();
}
void Player::RpcOnSpecialAttackClient()
{
    if (!Skips(SkipRule::Local) && animationControl != nullptr)
        animationControl->OnSpecialAttack();
}
void Player::RpcOnJumpAttackEndClient()
{
    if (!Skips(SkipRule::Local) && animationControl != nullptr)
        animationControl->OnJumpAttackEnd();
}

// ---------------------------------------------------------------------------------------------
// Diagnostic heartbeat

std::string Player::HeartbeatText(int32_t frame, float frameDuration, int32_t hour, int32_t minute,
                                  int32_t second, int32_t millisecond)
{
    const int32_t fps = frameDuration > 0.0f ? static_cast<int32_t>(1.0f / frameDuration) : 0;
    return "Frame:" + std::to_string(frame) + " FPS:" + std::to_string(fps) +
           "\nTime:" + std::to_string(hour) + ":" + std::to_string(minute) + ":" + std::to_string(second) +
           ":" + std::to_string(millisecond) + "\n";
}

Engine::Routine Player::networkHeartbeatTest()
{
    while (true)
    {
        co_await Engine::NextFrame();
        if (!bNetworkDelayTest)
            continue;
        ++gFrameCount;
        const auto now = std::chrono::system_clock::now();
        const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&seconds, &local);
        const int32_t ms = static_cast<int32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
        if (ICharacterPresentation* p = ICharacterPresentation::Current())
            p->SetDebugTimeText(HeartbeatText(gFrameCount, Engine::Time::DeltaTime(), local.tm_hour,
                                              local.tm_min, local.tm_sec, ms));
        CmdHeartbeatTime(gFrameCount, local.tm_hour, local.tm_min, local.tm_sec, ms);
    }
}

void Player::CmdHeartbeatTime(int32_t frame, int32_t hour, int32_t minute, int32_t second,
                              int32_t millisecond)
{
    if (Corvid::Network::CorvidNetworkView* view = View())
        view->RPC(kHeartbeatCall, Corvid::Network::RpcTarget::Others,
                  Args(frame, hour, minute, second, millisecond));
}

void Player::RpcHeartbeatTimeClient(int32_t frame, int32_t hour, int32_t minute, int32_t second,
                                    int32_t millisecond)
{
    if (isServerOnly())
        return;
    if (ICharacterPresentation* p = ICharacterPresentation::Current())
        p->SetDebugTimeText(
            HeartbeatText(frame, Engine::Time::DeltaTime(), hour, minute, second, millisecond));
}

} // namespace Wobbly
