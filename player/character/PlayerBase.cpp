#include "player/character/PlayerBase.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/RefSlot.h"
#include "engine/loop/Runtime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ragdoll/RagdollBehaviour.h"
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "framework/routine/RoutineManager.h"
#include "framework/tables/ConfigManager.h"
#include "framework/text/StringFormat.h"
#include "net/objects/adaptor/CorvidNetworkManager.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/sync/SyncTransform.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/AnimationControl.h"
#include "player/character/CharacterArgs.h"
#include "player/character/CharacterRendering.h"
#include "player/character/CharacterServices.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/PlayerConfigData.h"
#include "player/walker/TriggerArea.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Engine::Vector3;

namespace
{
// A hit text holds at most this many positions (one per character of a full battle and some).
constexpr size_t kMaxHitPositions = 128;

// The handlers of the shared new-character event (added and removed on the main thread).
std::vector<std::pair<int, PlayerBase::OnNewPlayerEnter>>& NewPlayerHandlers()
{
    static std::vector<std::pair<int, PlayerBase::OnNewPlayerEnter>> handlers;
    return handlers;
}
int gNextNewPlayerHandler = 1;

const char* const kTriggerSwitches[] = {"_TriggerRed", "_TriggerBlue", "_TriggerYellow", "_TriggerPurple"};

// The team texture suffix and suit switch of a colour; null for White and Black.
struct ColorArt
{
    const char* suffix;
    const char* trigger;
};
const ColorArt* ArtOf(PlayerBase::TeamColor color)
{
    static const ColorArt blue{"01", "_TriggerBlue"};
    static const ColorArt yellow{"02", "_TriggerYellow"};
    static const ColorArt red{"03", "_TriggerRed"};
    static const ColorArt purple{"04", "_TriggerPurple"};
    switch (color)
    {
    case PlayerBase::TeamColor::Blue:
        return &blue;
    case PlayerBase::TeamColor::Yellow:
        return &yellow;
    case PlayerBase::TeamColor::Red:
        return &red;
    case PlayerBase::TeamColor::Purple:
        return &purple;
    default:
        return nullptr;
    }
}

std::optional<PlayerBase::TeamColor> ParseTeamColor(std::string_view name)
{
    static const std::pair<const char*, PlayerBase::TeamColor> names[] = {
        {"White", PlayerBase::TeamColor::White}, {"Black", PlayerBase::TeamColor::Black},
        {"Blue", PlayerBase::TeamColor::Blue},   {"Purple", PlayerBase::TeamColor::Purple},
        {"Red", PlayerBase::TeamColor::Red},     {"Yellow", PlayerBase::TeamColor::Yellow}};
    for (const auto& [n, c] : names)
        if (name == n)
            return c;
    return std::nullopt;
}

const char* TeamColorName(PlayerBase::TeamColor color)
{
    switch (color)
    {
    case PlayerBase::TeamColor::White:
        return "White";
    case PlayerBase::TeamColor::Black:
        return "Black";
    case PlayerBase::TeamColor::Blue:
        return "Blue";
    case PlayerBase::TeamColor::Purple:
        return "Purple";
    case PlayerBase::TeamColor::Red:
        return "Red";
    case PlayerBase::TeamColor::Yellow:
        return "Yellow";
    }
    return "Black";
}

// The role's skin name: the bone-rig asset name before its first "_".
std::string SkinOfRole(uint32_t roleId)
{
    const std::string rig = ConfigManager::GetSkeleton(roleId);
    return rig.substr(0, rig.find('_'));
}

Engine::Transform* FollowTarget(PlayerBase& character)
{
    return character.GetTransform();
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Hit-position text

std::string PlayerBase::BeHitterSet::ToText() const
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Vector3& p : bhsList)
        list.push_back({{"x", p.x}, {"y", p.y}, {"z", p.z}});
    nlohmann::ordered_json document;
    document["bhsList"] = std::move(list);
    return document.dump();
}

std::optional<PlayerBase::BeHitterSet> PlayerBase::BeHitterSet::FromText(std::string_view text)
{
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return std::nullopt;
    const auto list = document.find("bhsList");
    if (list == document.end() || !list->is_array() || list->size() > kMaxHitPositions)
        return std::nullopt;
    BeHitterSet set;
    set.bhsList.reserve(list->size());
    for (const nlohmann::json& entry : *list)
    {
        if (!entry.is_object())
            return std::nullopt;
        Vector3 p;
        for (auto [key, target] : {std::pair{"x", &p.x}, std::pair{"y", &p.y}, std::pair{"z", &p.z}})
        {
            const auto it = entry.find(key);
            if (it == entry.end() || !it->is_number())
                return std::nullopt;
            *target = it->get<float>();
        }
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return std::nullopt;
        set.bhsList.push_back(p);
    }
    return set;
}

// ---------------------------------------------------------------------------------------------
// Creation and destruction

PlayerBase::PlayerBase()
{
    _attackLayer.insert(kPlayerLayer);
    _attackLayer.insert(kBreakableObstacleLayer);
}

PlayerBase::~PlayerBase() = default;

void PlayerBase::Fields(Engine::FieldVisitor& f)
{
    f.Field("mainArrowTemplate", mainArrowTemplate);
    f.Field("namePanelObj", namePanelObj);
    f.Field("playerAttackTrigger", playerAttackTrigger);
    f.Field("playerCatchTrigger", playerCatchTrigger);
}

void PlayerBase::OnCreated()
{
    controller = GetComponent<AdvancedWalkerController>();
    animationControl = GetComponent<AnimationControl>();
    // A teleport of the walker reaches the peers as a jump, not as a blend across the distance.
    if (Corvid::Network::SyncTransform* sync = GetComponent<Corvid::Network::SyncTransform>();
        sync != nullptr && controller != nullptr)
    {
        const Engine::Ref<Corvid::Network::SyncTransform> target(sync);
        controller->SetTeleportHook(
            [target]
            {
                if (Corvid::Network::SyncTransform* s = target.Get())
                    s->FlagTeleport();
            });
    }
    _playerWrap = std::make_shared<PlayerWrapper>(this);
    // Refused (and without effect) once the first character has registered it.
    PlayerBasicInfo::RegisterCustomType();
    Engine::Object::KeepAcrossLoads(GetSceneObject());
}

void PlayerBase::OnDestroyed()
{
    const std::shared_ptr<PlayerBasicInfo> profile = _playerWrap ? _playerWrap->BasicInfo() : nullptr;
    if (isServer() && profile)
    {
        const AppConfig* config = AppConfig::Instance();
        ICharacterMatch* match = ICharacterMatch::Current();
        if (config != nullptr && config->Config().matchMakingConfig.enableMatchMaking && !profile->IsAI &&
            match != nullptr)
            match->ReleaseMatchedTicket(profile->UID, profile->TicketId.value_or(std::string()));
        if (PlayerManager* roster = PlayerManager::Instance())
            roster->OnScenePlayerStop(*this);
    }
    if (isClient() && sceneLoadedHandler != 0)
    {
        Engine::Runtime::Get().Scenes().RemoveListener(sceneLoadedHandler);
        sceneLoadedHandler = 0;
    }
    StopSharedRoutine(attackTriggerRoutine);
    StopSharedRoutine(playerVisibleRoutine);
    _materialCaches.reset();
    _textureCaches.reset();
}

void PlayerBase::StopSharedRoutine(Engine::RoutineHandle& handle)
{
    if (!handle)
        return;
    if (!FrameWork::RoutineManager::IsDisposing())
        handle.Stop();
    handle = Engine::RoutineHandle();
}

// ---------------------------------------------------------------------------------------------
// Queries

bool PlayerBase::IsBattleLocalPlayer()
{
    ICharacterMatch* match = ICharacterMatch::Current();
    return match != nullptr && match->LocalPlayer() == this;
}

uint32_t PlayerBase::RoleId() const
{
    return _playerWrap ? _playerWrap->RoleId() : 0;
}

Engine::RagdollMaster* PlayerBase::RagdollMaster() const
{
    return controller != nullptr ? controller->GetRagdollMaster() : nullptr;
}

GamePlayerInfoStruct PlayerBase::ClientPlayerInfo() const
{
    GamePlayerInfoStruct info;
    if (_playerWrap)
    {
        info.UID = _playerWrap->UID();
        info.RoleId = _playerWrap->RoleId();
        info.LobbyTeamId = _playerWrap->LobbyTeamId();
        info.BattleTeamId = _playerWrap->BattleTeamId();
        info.BattleGroupId = _playerWrap->BattleGroupId();
        info.NickName = _playerWrap->NickName();
    }
    info.GroupColor = static_cast<int32_t>(_teamColor);
    return info;
}

void PlayerBase::SetTeamColorType(TeamColor color)
{
    _teamColor = color;
    if (ICharacterMatch* match = ICharacterMatch::Current(); match != nullptr && _playerWrap)
        match->UpdateGroupColor(_playerWrap->UID(), static_cast<int32_t>(color));
}

int32_t PlayerBase::AttackMask()
{
    return (1 << Engine::PhysicsLayers::NameToLayer("Player")) |
           (1 << Engine::PhysicsLayers::NameToLayer("BreakableObstacle"));
}

void PlayerBase::SetPlayerAttackTriggerList(std::vector<Engine::Ref<Engine::SceneObject>> list)
{
    playerAttackTrigger = std::move(list);
}

void PlayerBase::SetPlayerCatchTriggerList(std::vector<Engine::Ref<Engine::SceneObject>> list)
{
    playerCatchTrigger = std::move(list);
}

CorvidNetworkView* PlayerBase::View() const
{
    return CorvidNetworkView::Get(*this);
}

int32_t PlayerBase::ViewId() const
{
    CorvidNetworkView* view = View();
    return view != nullptr ? view->ViewID() : 0;
}

PlayerBase* PlayerBase::FindByViewId(int32_t viewId)
{
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(viewId);
    return view != nullptr ? view->GetComponent<PlayerBase>() : nullptr;
}

int PlayerBase::AddOnNewPlayerEnter(OnNewPlayerEnter handler)
{
    NewPlayerHandlers().emplace_back(gNextNewPlayerHandler, std::move(handler));
    return gNextNewPlayerHandler++;
}

void PlayerBase::RemoveOnNewPlayerEnter(int id)
{
    auto& handlers = NewPlayerHandlers();
    handlers.erase(
        std::remove_if(handlers.begin(), handlers.end(), [id](const auto& h) { return h.first == id; }),
        handlers.end());
}

void PlayerBase::RaiseOnNewPlayerEnter()
{
    // A copy: a handler may add or remove handlers.
    const auto handlers = NewPlayerHandlers();
    for (const auto& [id, handler] : handlers)
        if (handler)
            handler(*this);
}

uint64_t PlayerBase::GuardKey() const
{
    if (_playerWrap && _playerWrap->BasicInfo())
        return _playerWrap->UID();
    return static_cast<uint64_t>(static_cast<uint32_t>(GetSceneObject()->GetInstanceId()));
}

bool PlayerBase::PassesRepeatGuard(PlayerBase& victim)
{
    const float now = Engine::Time::TimeSinceStart();
    const uint64_t key = victim.GuardKey();
    auto it = alreadyAttackedPlayer.find(key);
    if (it == alreadyAttackedPlayer.end())
    {
        alreadyAttackedPlayer.emplace(key, now);
        return true;
    }
    const float previous = it->second;
    it->second = now;
    const float window = controller != nullptr ? controller->pushAttackDuration : 0.2f;
    return now - previous >= window;
}

// ---------------------------------------------------------------------------------------------
// The walker's calls

bool PlayerBase::Skips(SkipRule rule)
{
    switch (rule)
    {
    case SkipRule::None:
        return false;
    case SkipRule::Authority:
        return hasAuthority();
    case SkipRule::Local:
        return isLocalPlayer();
    case SkipRule::LocalUnlessRemote:
        return isLocalPlayer() && !(controller != nullptr && controller->isOnRemoteClient);
    }
    return false;
}

void PlayerBase::Call(WalkerCall call, const WalkerCallArgs& args)
{
    // Replayed ticks of a correction repeat nothing that was sent or shown already.
    if (CorvidNetwork::IsResimulating())
        return;
    switch (call)
    {
    case WalkerCall::RpcOnFirstJump:
        RpcOnFirstJump();
        break;
    case WalkerCall::RpcOnDoubleJump:
        RpcOnDoubleJump();
        break;
    case WalkerCall::RpcOnUserInput:
        RpcOnUserInput(args.flag);
        break;
    case WalkerCall::RpcFrozen:
        RpcFrozen(args.flag);
        break;
    case WalkerCall::RpcSetAnimatorSpeed:
        RpcSetAnimatorSpeed(args.value);
        break;
    case WalkerCall::RpcSetForceRun:
        RpcSetForceRun(args.flag);
        break;
    case WalkerCall::RpconUpperBodyLoseBalance:
        RpconUpperBodyLoseBalance();
        break;
    case WalkerCall::RpcSetRagdollMasterEnable:
        RpcSetRagdollMasterEnable(args.flag);
        break;
    case WalkerCall::RpcOnBlowState:
        RpcOnBlowState();
        break;
    case WalkerCall::RpcSetInRagdollMode:
        RpcSetInRagdollMode(args.flag);
        break;
    case WalkerCall::ResetSkin:
        ResetSkin();
        break;
    case WalkerCall::SpawnImmuneAll:
    case WalkerCall::DestroyImmuneAll:
    case WalkerCall::DestroyIceCubeAll:
        // The item slot shows these on every peer.
        if (PlayerItemBehaviour* slot = GetComponent<PlayerItemBehaviour>())
        {
            if (call == WalkerCall::SpawnImmuneAll)
                slot->SpawnImmuneAll();
            else if (call == WalkerCall::DestroyImmuneAll)
                slot->DestroyImmuneAll();
            else
                slot->DestroyIceCubeAll();
        }
        break;
    case WalkerCall::LeaveElectricStone:
        if (controller == nullptr)
            controller = GetComponent<AdvancedWalkerController>();
        if (ICharacterGear* gear = ICharacterGear::Current(); gear != nullptr && controller != nullptr)
            gear->RemoveShocked(*controller);
        break;
    case WalkerCall::SpawnFirstJumpEffect:
    case WalkerCall::SpawnSecondJumpEffect:
    case WalkerCall::SpawnBumpIntoEffect:
    case WalkerCall::SpawnBeAttackEffect:
    case WalkerCall::SpawnGhostAttackEffect:
    case WalkerCall::SpawnJumpAttackEffect:
    case WalkerCall::SpawnMonsterHornEffect:
    case WalkerCall::DestroySpeedUpEffect:
        if (ICharacterPresentation* presentation = ICharacterPresentation::Current())
            presentation->PlayWalkerEffect(*this, call, args);
        break;
    default:
        // The human's commands and the bot's attacks belong to the derived characters.
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Start position and control

void PlayerBase::SetStartPosition()
{
    if (ICharacterRespawn* respawn = GetComponent<ICharacterRespawn>())
        respawn->ResetPositionToStartOrSave();
}

void PlayerBase::SetStartPosition(float delay)
{
    if (delay <= 0.0f)
    {
        SetStartPosition();
        return;
    }
    Invoke("SetStartPosition", delay, [this] { SetStartPosition(); });
}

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
    if (ICharacterRespawn* respawn = GetComponent<ICharacterRespawn>())
        respawn->ClearSaveGroupAndRegenerate();
}

void PlayerBase::SetPosition(Vector3 position, Engine::Quaternion rotation)
{
    if (controller != nullptr)
        controller->ResetPosition(position, rotation);
}

void PlayerBase::TargetRpcSetPosition(Vector3 position, Engine::Quaternion rotation)
{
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
    controller->SetIsBlockInputByServer(!enable);
    if (enable)
        controller->EnableInput();
    else
        controller->DisableInput();
}

void PlayerBase::EnableCameraControl(bool enable)
{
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
    const std::shared_ptr<PlayerBasicInfo> profile = _playerWrap ? _playerWrap->BasicInfo() : nullptr;
    if (IAvatarBuilder* builder = GetComponentInChildren<IAvatarBuilder>(true))
    {
        const std::vector<uint32_t>* clothes = profile && profile->Clothes ? &*profile->Clothes : nullptr;
        builder->GenerateCustomAvatar(RoleId(), clothes, skinType, isLocalPlayer());
    }
    const ICharacterMatch* match = ICharacterMatch::Current();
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
        AdvancedWalkerController* walker = controller;
        getUpListener = behaviour->onGetUpFixedPosition.Add([walker] { walker->OnRagdollMasterGetUp(); });
    }
}

void PlayerBase::TargetRpcSetPlayerInfo(Corvid::Network::Player* target,
                                        const std::shared_ptr<PlayerBasicInfo>& info)
{
    if (target == nullptr || !info)
        return;
    TargetRpc("TargetRpcSetPlayerInfoTarget", target, Args(Corvid::Network::CustomObject{*info}));
}

void PlayerBase::ReceiveProfile(const Corvid::Network::CustomObject& info)
{
    const PlayerBasicInfo* profile = std::any_cast<PlayerBasicInfo>(&info.object);
    if (profile == nullptr || !_playerWrap)
    {
        Engine::Log::Warning("A profile call on " + GetName() + " carried no profile");
        return;
    }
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
    CorvidNetworkView* view = View();
    if (view != nullptr && view->IsMine())
        RaiseOnNewPlayerEnter();
}

// ---------------------------------------------------------------------------------------------
// Attacks and hits, the parts every character shares

bool PlayerBase::AttackWindowOpen() const
{
    return attackWindowOpen;
}

void PlayerBase::StartPlayerAttackDetect()
{
    FrameWork::RoutineManager* runner = FrameWork::RoutineManager::Instance();
    if (attackTriggerRoutine && runner != nullptr)
        runner->StopRoutine(attackTriggerRoutine);
    attackTriggerRoutine =
        runner != nullptr ? runner->StartRoutine(EnableAttackTriggerThenResume()) : Engine::RoutineHandle();
}

Engine::Routine PlayerBase::EnableAttackTriggerThenResume()
{
    // Runs on the shared runner: the character may be gone at any wait.
    const Engine::Ref<PlayerBase> self(this);
    const bool catchAttack = controller != nullptr &&
                             controller->GetAttackType() == AdvancedWalkerController::AttackType::CatchAttack;
    for (const auto& trigger : catchAttack ? playerCatchTrigger : playerAttackTrigger)
        if (Engine::SceneObject* o = trigger.Get())
            o->SetActive(true);
    attackWindowOpen = true;
    co_await Engine::WaitForSeconds(controller != nullptr ? controller->pushAttackDuration : 0.2f);
    if (!self)
        co_return;
    if (ICharacterMatch* match = ICharacterMatch::Current();
        match != nullptr && Kind() == CharacterKind::Human && _playerWrap && _playerWrap->BasicInfo())
    {
        const bool nowCatch = controller != nullptr && controller->GetAttackType() ==
                                                           AdvancedWalkerController::AttackType::CatchAttack;
        const Vector3 p = GetTransform()->Position();
        const std::string position = FrameWork::Format("({0:F2}, {1:F2}, {2:F2})", p.x, p.y, p.z);
        for (const auto& trigger : nowCatch ? playerCatchTrigger : playerAttackTrigger)
        {
            Engine::SceneObject* o = trigger.Get();
            TriggerArea* area = o != nullptr ? o->GetComponent<TriggerArea>() : nullptr;
            if (area == nullptr)
                continue;
            match->LogPlayerAttack(*_playerWrap->BasicInfo(), position, area->IsHit());
            area->SetIsHit(false);
        }
    }
    for (const auto* list : {&playerCatchTrigger, &playerAttackTrigger})
        for (const auto& trigger : *list)
            if (Engine::SceneObject* o = trigger.Get())
                o->SetActive(false);
    attackWindowOpen = false;
}

void PlayerBase::InteruptAttack()
{
    if (!attackTriggerRoutine)
        return;
    if (FrameWork::RoutineManager* runner = FrameWork::RoutineManager::Instance())
        runner->StopRoutine(attackTriggerRoutine);
    for (const auto* list : {&playerCatchTrigger, &playerAttackTrigger})
        for (const auto& trigger : *list)
            if (Engine::SceneObject* o = trigger.Get())
                o->SetActive(false);
    attackWindowOpen = false;
}

void PlayerBase::BeJumpAttacked(PlayerBase& attacker, Vector3 knockBack)
{
    (void)knockBack;
    for (const OnBeAttacked& handler : onBeJumpAttacked)
        if (handler)
            handler(attacker);
    ClientRpc("BeAttackedByJump_All", Args(attacker.ViewId()));
}

void PlayerBase::BeCommonAttacked(PlayerBase& attacker, AdvancedWalkerController& attackerWalker)
{
    (void)attackerWalker;
    for (const OnBeAttacked& handler : onBeCommonAttacked)
        if (handler)
            handler(attacker);
}

void PlayerBase::BeCatchAttacked(PlayerBase& attacker, AdvancedWalkerController& attackerWalker)
{
    (void)attackerWalker;
    for (const OnBeAttacked& handler : onBeCatchAttacked)
        if (handler)
            handler(attacker);
}

void PlayerBase::GetElectricBuff()
{
    ICharacterGear* gear = ICharacterGear::Current();
    if (controller == nullptr || controller->IsInvincible() ||
        (gear != nullptr && gear->IsShocked(*controller)))
        return;
    if (gear != nullptr)
        gear->AddShocked(*controller);
    controller->DisableInputButNotAnimation();
    controller->ApplyAnimationSpeedScale(0.0f);
    if (Engine::Rigidbody* body = GetComponent<Engine::Rigidbody>())
    {
        body->SetConstraints(Engine::RigidbodyConstraints::FreezeAll);
        body->SetCollisionDetectionMode(Engine::CollisionDetectionMode::ContinuousSpeculative);
        body->SetIsKinematic(true);
    }
    if (ICharacterItemSlot* slot = GetComponent<ICharacterItemSlot>())
        slot->EndAllItemEffects();
    controller->RestoreInput(1.0f, 0.0f);
    for (const auto& mesh : controller->skinnedMeshList())
        if (Engine::Component* c = mesh.Get())
            c->SetEnabled(false);
    if (ICharacterPresentation* presentation = ICharacterPresentation::Current())
        presentation->SpawnElectricShockEffect(*this, SkinOfRole(RoleId()));
}

void PlayerBase::LocalSpecialAttackDetect()
{
    if (controller == nullptr || controller->isPlayerOutOfControl)
        return;
    const Vector3 forward = controller->getForward();
    float halfHeight = 1.0f;
    if (const auto* capsule = GetComponent<Engine::CapsuleCollider>())
        halfHeight = capsule->Height() * 0.5f;
    const Vector3 center = GetTransform()->Position() + forward * 2.0f + Vector3::Up() * halfHeight;
    const auto hits = Engine::Physics::BoxCastAll(center, {0.7f, 0.7f, 0.7f}, forward,
                                                  Engine::Quaternion::Identity(), 0.0f, AttackMask());
    ICharacterMatch* match = ICharacterMatch::Current();
    for (const Engine::RaycastHit& hit : hits)
    {
        if (hit.collider == nullptr)
            continue;
        PlayerBase* other = hit.collider->GetSceneObject()->GetComponent<PlayerBase>();
        if (other == nullptr || other == this || other->controller == nullptr ||
            other->controller->IsInvincible())
            continue;
        if (match != nullptr && match->IsSameGroup(*this, *other))
            continue;
        other->controller->NotifyEnterRagdoll(false, forward * 2.0f);
    }
}

void PlayerBase::PushObject(const std::vector<Engine::Rigidbody*>& bodies)
{
    if (controller == nullptr)
        return;
    const Vector3 impulse = controller->getForward() * controller->pushPower;
    for (Engine::Rigidbody* body : bodies)
        if (body != nullptr && body->GetComponent<PlayerBase>() == nullptr)
            body->AddForce(impulse, Engine::ForceMode::Impulse);
}

void PlayerBase::RpcFlyPlayerBySeesaw(int32_t seesawViewId, float rotateSpeed)
{
    ClientRpc("RpcFlyPlayerBySeesawClient", Args(seesawViewId, rotateSpeed));
}

void PlayerBase::RpcFlyPlayerBySeesawClient(int32_t seesawViewId, float rotateSpeed)
{
    if (ICharacterGear* gear = ICharacterGear::Current())
        gear->FlyLocalPlayerBySeesaw(seesawViewId, rotateSpeed);
}

void PlayerBase::RaiseAttackMessage(PlayerBase& attacker, PlayerBase& victim)
{
    ICharacterEvents* events = ICharacterEvents::Current();
    if (events == nullptr || !events->HasBattleMessageListeners())
        return;
    CharacterBattleMessage message;
    message.type = CharacterMessageType::Attack;
    message.trigger = attacker.ClientPlayerInfo();
    message.targets.push_back(victim.ClientPlayerInfo());
    message.effectValue = -1;
    message.triggerTime = Engine::Time::TimeSinceStart();
    events->RaiseBattleMessage(message);
}

void PlayerBase::AttackedByCatch_All(int32_t victimViewId)
{
    if (PlayerBase* victim = FindByViewId(victimViewId))
        RaiseAttackMessage(*this, *victim);
}

void PlayerBase::AttackedBySpecial_All(int32_t victimViewId)
{
    if (PlayerBase* victim = FindByViewId(victimViewId))
        RaiseAttackMessage(*this, *victim);
}

void PlayerBase::BeAttackedByJump_All(int32_t attackerViewId)
{
    if (PlayerBase* attacker = FindByViewId(attackerViewId))
        RaiseAttackMessage(*attacker, *this);
}

// ---------------------------------------------------------------------------------------------
// Relays: the server's senders and every client's handlers

void PlayerBase::RpconLoseBalance()
{
    ClientRpc("RpconLoseBalanceClient");
}
void PlayerBase::RpconRegainBalance()
{
    ClientRpc("RpconRegainBalanceClient");
}
void PlayerBase::RpconUpperBodyLoseBalance()
{
    ClientRpc("RpconUpperBodyLoseBalanceClient");
}
void PlayerBase::RpcSetAnimatorSpeed(float value)
{
    ClientRpc("RpcSetAnimatorSpeedClient", Args(value));
}
void PlayerBase::RpcSetRagdollMasterEnable(bool enable)
{
    ClientRpc("RpcSetRagdollMasterEnableClient", Args(enable));
}
void PlayerBase::RpcFrozen(bool enable)
{
    ClientRpc("RpcFrozenClient", Args(enable));
}
void PlayerBase::RpcSetAttackSpeed(float value)
{
    ClientRpc("RpcSetAttackSpeedClient", Args(value));
}
void PlayerBase::RpcOnAttack(Vector3 value)
{
    ClientRpc("RpcOnAttackClient", Args(value));
}
void PlayerBase::RpcOnUserInput(bool hasInput)
{
    ClientRpc("RpcOnUserInputClient", Args(hasInput));
}
void PlayerBase::RpcSetForceRun(bool forceRun)
{
    ClientRpc("RpcSetForceRunClient", Args(forceRun));
}
void PlayerBase::RpcOnFirstJump()
{
    ClientRpc("RpcOnFirstJumpClient");
}
void PlayerBase::RpcOnDoubleJump()
{
    ClientRpc("RpcOnDoubleJumpClient");
}
void PlayerBase::RpcOnLand(Vector3 value)
{
    ClientRpc("RpcOnLandClient", Args(value));
}
void PlayerBase::RpcOnAttackEnd(Vector3 value)
{
    ClientRpc("RpcOnAttackEndClient", Args(value));
}
void PlayerBase::RpcOnAttackPush()
{
    ClientRpc("RpcOnAttackPushClient");
}
void PlayerBase::RpcOnThrow()
{
    ClientRpc("RpcOnThrowClient");
}
void PlayerBase::RpcSetInRagdollMode(bool mode)
{
    ClientRpc("RpcSetInRagdollModeClient", Args(mode));
}
void PlayerBase::RpcOnBlowState()
{
    ClientRpc("RpcOnBlowStateClient");
}
void PlayerBase::RpcSetTurnDegree(float degree)
{
    ClientRpc("RpcSetTurnDegreeClient", Args(degree));
}

void PlayerBase::RpconLoseBalanceClient()
{
    if (!Skips(SkipRule::LocalUnlessRemote) && controller != nullptr)
        controller->NotifyEnterRagdoll(true, Vector3::Zero());
}
void PlayerBase::RpconRegainBalanceClient()
{
    if (!Skips(SkipRule::LocalUnlessRemote) && controller != nullptr)
        controller->NotifyExitRagdoll();
}
void PlayerBase::RpconUpperBodyLoseBalanceClient()
{
    if (Skips(SkipRule::Local))
        return;
    if (Engine::RagdollMaster* master = RagdollMaster())
        master->EnterUpperBodyLooseBalanceState();
}
void PlayerBase::RpcSetAnimatorSpeedClient(float value)
{
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->SetAnimatorSpeed(value);
}
void PlayerBase::RpcSetRagdollMasterEnableClient(bool enable)
{
    if (Skips(SkipRule::Authority))
        return;
    if (Engine::RagdollMaster* master = RagdollMaster())
        master->GetSceneObject()->SetActive(enable);
}
void PlayerBase::RpcFrozenClient(bool enable)
{
    if (Skips(SkipRule::Authority))
        return;
    if (Engine::RagdollMaster* master = RagdollMaster())
        master->Frozen(enable);
}
void PlayerBase::RpcSetAttackSpeedClient(float value)
{
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->SetAttackParam(value);
}
void PlayerBase::RpcOnAttackClient(Vector3 value)
{
    (void)value;
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->OnAttack();
}
void PlayerBase::RpcOnUserInputClient(bool hasInput)
{
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->OnUserInput(hasInput);
}
void PlayerBase::RpcSetForceRunClient(bool forceRun)
{
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->SetForceRun(forceRun);
}
void PlayerBase::RpcOnFirstJumpClient()
{
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->OnFirstJump();
}
void PlayerBase::RpcOnDoubleJumpClient()
{
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->OnDoubleJump();
}
void PlayerBase::RpcOnLandClient(Vector3 value)
{
    (void)value;
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->OnLand();
}
void PlayerBase::RpcOnAttackEndClient(Vector3 value)
{
    (void)value;
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->OnAttackEnd();
}
void PlayerBase::RpcOnAttackPushClient()
{
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->OnAttackPush();
}
void PlayerBase::RpcOnThrowClient()
{
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->OnThrow();
}
void PlayerBase::RpcSetInRagdollModeClient(bool mode)
{
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->PureSetInRagdollMode(mode);
}
void PlayerBase::RpcOnBlowStateClient()
{
    if (animationControl != nullptr)
        animationControl->OnBlowState();
}
void PlayerBase::RpcSetTurnDegreeClient(float degree)
{
    if (!Skips(SkipRule::Authority) && animationControl != nullptr)
        animationControl->SetTurnDegree(degree);
}

// ---------------------------------------------------------------------------------------------
// Team colours, materials and markers

std::vector<Engine::SkinnedMeshRenderer*> PlayerBase::SkinnedMeshes() const
{
    std::vector<Engine::SkinnedMeshRenderer*> out;
    if (controller == nullptr)
        return out;
    for (const auto& mesh : controller->skinnedMeshList())
        if (auto* renderer = dynamic_cast<Engine::SkinnedMeshRenderer*>(mesh.Get()))
            out.push_back(renderer);
    return out;
}

void PlayerBase::SetTeamColorOnClient(std::string_view colorName)
{
    const std::optional<TeamColor> color = ParseTeamColor(colorName);
    if (!color)
    {
        Engine::Log::Error("Could not parse " + std::string(colorName));
        return;
    }
    if (skinType.empty())
        skinType = SkinOfRole(RoleId());
    const ColorArt* art = ArtOf(*color);
    if (art == nullptr)
        return;
    const std::string texture = skinType + "_diffuse_" + art->suffix;
    const bool found = CharacterAssets::HasTexture(texture);
    if (IAvatarBuilder* builder = GetComponentInChildren<IAvatarBuilder>(true))
        builder->AddCacheAsset(texture, found);
    if (!found)
        return;
    const std::string model = skinType == "duckling" ? "duck" : skinType;
    for (Engine::SkinnedMeshRenderer* renderer : SkinnedMeshes())
    {
        const std::shared_ptr<Engine::Material> material = renderer->GetMaterial();
        if (!material)
            continue;
        const std::string& name = renderer->GetSceneObject()->GetName();
        if (name == model + "_lod1" || name == "Temp" || name == model + "_lod2" || name == model + "_lod3")
        {
            material->SetTexture(CharacterAssets::kBaseMap, texture);
        }
        else if (name.find("suit") != std::string::npos || name.find("equipment") != std::string::npos)
        {
            for (const char* trigger : kTriggerSwitches)
                material->SetInt(trigger, 0);
            material->SetInt(art->trigger, 1);
        }
    }
}

int32_t PlayerBase::GetSkinLayerByTeam()
{
    ICharacterMatch* match = ICharacterMatch::Current();
    PlayerBase* local = match != nullptr ? match->LocalPlayer() : nullptr;
    const bool sameGroup = local != nullptr && match->IsSameGroup(*local, *this);
    return Engine::PhysicsLayers::NameToLayer(sameGroup ? "TeamMember" : "Enemy");
}

void PlayerBase::GenerateMainArrow()
{
    if (ICharacterPresentation* presentation = ICharacterPresentation::Current())
        presentation->SpawnEffect(mainArrowTemplate, GetTransform()->Position() + Vector3::Up() * 2.7f,
                                  GetTransform()->Rotation(), GetTransform());
}

void PlayerBase::GenerateGroupArrow(std::string_view arrowName)
{
    static const std::pair<const char*, TeamColor> arrows[] = {{"arrowsGroup0", TeamColor::Red},
                                                               {"arrowsGroup1", TeamColor::Blue},
                                                               {"arrowsGroup2", TeamColor::Yellow},
                                                               {"arrowsGroup3", TeamColor::Purple}};
    for (const auto& [name, color] : arrows)
    {
        if (arrowName == name)
        {
            SetTeamColorOnClient(TeamColorName(color));
            SetTeamColorType(color);
            return;
        }
    }
    SetTeamColorType(TeamColor::Black);
}

void PlayerBase::RpcGenerateGroupArrow(const std::string& arrowName, int32_t teamColor)
{
    GenerateGroupArrow(arrowName);
    const bool defined = teamColor >= static_cast<int32_t>(TeamColor::White) &&
                         teamColor <= static_cast<int32_t>(TeamColor::Yellow);
    SetTeamColorType(defined ? static_cast<TeamColor>(teamColor) : TeamColor::Black);
}

void PlayerBase::CacheMaterials()
{
    if (!_materialCaches)
        _materialCaches = std::make_shared<std::map<std::string, std::shared_ptr<Engine::Material>>>();
    if (!_textureCaches)
        _textureCaches = std::make_shared<std::map<std::string, std::string>>();
    for (Engine::SkinnedMeshRenderer* renderer : GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
    {
        const std::string& name = renderer->GetSceneObject()->GetName();
        AddMaterialCache(name, renderer->GetMaterial());
        if (name.find("_lod") != std::string::npos)
            AddMaterialCache("Temp", renderer->GetMaterial());
    }
}

void PlayerBase::AddMaterialCache(const std::string& name, const std::shared_ptr<Engine::Material>& material)
{
    if (!_materialCaches || !_textureCaches || _materialCaches->count(name) != 0 || !material ||
        !material->HasProperty(CharacterAssets::kBaseMap))
        return;
    // The material as built: later recolouring changes the renderer's instance, not the cache.
    (*_materialCaches)[name] = std::make_shared<Engine::Material>(*material);
    (*_textureCaches)[name] = std::string(material->GetTexture(CharacterAssets::kBaseMap));
}

void PlayerBase::ResetMaterials()
{
    if (!_materialCaches || !_textureCaches)
        return;
    for (Engine::SkinnedMeshRenderer* renderer : GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
    {
        const std::string& name = renderer->GetSceneObject()->GetName();
        auto cached = _materialCaches->find(name);
        if (cached == _materialCaches->end())
            continue;
        for (const char* trigger : kTriggerSwitches)
            cached->second->SetInt(trigger, 0);
        auto material = std::make_shared<Engine::Material>(*cached->second);
        material->SetTexture(CharacterAssets::kBaseMap, (*_textureCaches)[name]);
        renderer->SetMaterial(std::move(material));
    }
}

void PlayerBase::SetMat(const std::string& materialName)
{
    ClientRpc("RpcSetMatClient", Args(materialName));
}

void PlayerBase::RpcSetMatClient(const std::string& materialName)
{
    if (materialName.empty())
    {
        ResetMaterials();
        return;
    }
    const std::vector<Engine::SkinnedMeshRenderer*> renderers =
        GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true);
    if (renderers.empty())
        return;
    const std::shared_ptr<Engine::Material> material = CharacterAssets::FindMaterial(materialName);
    if (IAvatarBuilder* builder = GetComponentInChildren<IAvatarBuilder>(true))
        builder->AddCacheAsset(materialName, material != nullptr);
    if (!material)
        return;
    for (Engine::SkinnedMeshRenderer* renderer : renderers)
        renderer->SetMaterial(std::make_shared<Engine::Material>(*material));
}

void PlayerBase::RpcAddPointLightToGhost(const Corvid::Network::CustomObject& color, float intensity,
                                         float range)
{
    PointLight* light = GetComponent<PointLight>();
    if (light == nullptr)
        light = GetSceneObject()->AddComponent<PointLight>();
    if (const auto* c = std::any_cast<Engine::Color>(&color.object))
        light->color = *c;
    light->range = range;
    light->intensity = intensity;
}

void PlayerBase::SetGroupId(int32_t id)
{
    groupId = id;
    if (_playerWrap)
        _playerWrap->SetBattleGroupId(id);
    ClientRpc("RpcSetGroupID", Args(groupId));
}

void PlayerBase::SetBattleTeamId(int32_t id)
{
    if (_playerWrap)
        _playerWrap->SetBattleTeamId(id);
    ClientRpc("RpcSetBattleTeamId", Args(id));
}

void PlayerBase::RpcSetGroupID(int32_t id)
{
    if (_playerWrap)
        _playerWrap->SetBattleGroupId(id);
}

void PlayerBase::RpcSetBattleTeamId(int32_t id)
{
    if (_playerWrap)
        _playerWrap->SetBattleTeamId(id);
}

void PlayerBase::RPCSetGroupId(int32_t teamId, int32_t newGroupId)
{
    groupId = newGroupId;
    if (_playerWrap)
    {
        _playerWrap->SetBattleTeamId(teamId);
        _playerWrap->SetBattleGroupId(newGroupId);
    }
}

void PlayerBase::RPCSetGroupConferenceId(const std::string& conferenceId)
{
    uint64_t id = 0;
    const char* end = conferenceId.data() + conferenceId.size();
    const auto [ptr, ec] = std::from_chars(conferenceId.data(), end, id);
    if (ec != std::errc() || ptr != end || conferenceId.empty())
    {
        Engine::Log::Warning("Could not parse the conference id " + conferenceId);
        return;
    }
    if (_playerWrap)
        _playerWrap->GroupConferenceId = id;
    if (ICharacterMatch* match = ICharacterMatch::Current())
        match->SetGroupConferenceId(id);
    if (ICharacterEvents* events = ICharacterEvents::Current();
        events != nullptr && events->HasConferenceIdListeners())
        events->RaiseGroupConferenceId(id);
}

void PlayerBase::SetTeamFlag(int32_t index)
{
    Engine::SceneObject* panel = namePanelObj.Get();
    if (index <= 0 || panel == nullptr)
        return;
    if (namePanelText == nullptr)
    {
        const auto labels = panel->GetComponentsInChildren<NamePanelText>(true);
        for (NamePanelText* label : labels)
        {
            if (label->kind == NamePanelText::Kind::Name && namePanelText == nullptr)
                namePanelText = label;
            if (label->kind == NamePanelText::Kind::TeamNumber && teamNumberText == nullptr)
                teamNumberText = label;
        }
        if (Engine::Transform* flag = panel->GetTransform()->Find("rankicon"))
            m_FlagSp = flag->GetSceneObject();
    }
    ShowNamePanel();
    ShowTeamFlag(true);
    FillNamePanel(_playerWrap ? _playerWrap->NickName() : std::string());
    SetLobbyTeamNumber(index);
}

void PlayerBase::SetLobbyTeamNumber(int32_t number)
{
    NamePanelText* label = teamNumberText.Get();
    if (label == nullptr)
    {
        Engine::Log::Error("Text is Null");
        return;
    }
    label->text = FrameWork::Format("{0}", number);
}

void PlayerBase::SetTeamNumber()
{
    if (NamePanelText* label = teamNumberText.Get())
        label->text = FrameWork::Format("{0}", _playerWrap ? _playerWrap->BattleTeamId() : -1);
}

void PlayerBase::ShowTeamFlag(bool visible)
{
    if (Engine::SceneObject* flag = m_FlagSp.Get())
        flag->SetActive(visible);
}

void PlayerBase::ShowNamePanel()
{
    if (Engine::SceneObject* panel = namePanelObj.Get())
        panel->SetActive(true);
}

void PlayerBase::HideNamePanel()
{
    if (Engine::SceneObject* panel = namePanelObj.Get())
        panel->SetActive(false);
}

void PlayerBase::HideFlags()
{
    HideNamePanel();
}

void PlayerBase::FillNamePanel(const std::string& name)
{
    if (NamePanelText* label = namePanelText.Get())
        label->text = name;
}

// ---------------------------------------------------------------------------------------------
// Visibility, finishing and status effects

void PlayerBase::SetVisible(bool visible)
{
    InnerEnableSimulate(visible);
    ClientRpc("RpcEnableSimulateClient", Args(visible));
}

void PlayerBase::RpcEnableSimulateClient(bool visible)
{
    if (!visible)
        ResetMaterials();
    InnerEnableSimulate(visible);
}

void PlayerBase::InnerEnableSimulate(bool visible)
{
    if (visible)
    {
        GetSceneObject()->SetActive(true);
    }
    else if (isClient() && sceneLoadedHandler == 0)
    {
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
    if (controller != nullptr)
        for (Engine::Component* c : controller->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
            c->SetEnabled(true);
}

void PlayerBase::EnableSimulate(bool visible)
{
    if (controller != nullptr)
        controller->EnableSimulate(visible);
}

void PlayerBase::ClientDeactiveObject(Engine::Scene* scene, int32_t loadMode)
{
    (void)scene;
    (void)loadMode;
    if (sceneLoadedHandler != 0)
    {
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
    RaiseCharacterMessage(CharacterMessageType::BreakOccupy, killer.ClientPlayerInfo(), *this);
}

namespace
{
// Ink hits from a phone ask for a short darkness; longer ones are refused as unsound.
constexpr float kMaxInkSeconds = 30.0f;
bool SoundInkTimes(float darkTime, float cleanTime)
{
    return std::isfinite(darkTime) && std::isfinite(cleanTime) && darkTime >= 0.0f && cleanTime >= 0.0f &&
           darkTime <= kMaxInkSeconds && cleanTime <= kMaxInkSeconds;
}
} // namespace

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
    if (!SoundInkTimes(darkTime, cleanTime))
        return;
    if (FrameWork::RoutineManager* runner = FrameWork::RoutineManager::Instance())
        runner->StartRoutine(DoHitByInkBottle(darkTime, cleanTime));
}

Engine::Routine PlayerBase::DoHitByInkBottle(float darkTime, float cleanTime)
{
    const Engine::Ref<PlayerBase> self(this);
    const Engine::Ref<AdvancedWalkerController> walker(controller);
    ICharacterGear* gear = ICharacterGear::Current();
    if (!walker || (gear != nullptr && gear->IsInked(*walker)))
        co_return;
    if (gear != nullptr)
        gear->AddInked(*walker);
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
    savedMaterias.clear();
    std::shared_ptr<Engine::Material> ink;
    if (ICharacterPresentation* p = ICharacterPresentation::Current())
        ink = CharacterAssets::FindMaterial(p->InkSkinMaterial());
    for (Engine::SkinnedMeshRenderer* renderer : GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
    {
        if (!renderer->Enabled() || renderer->MaterialCount() == 0)
            continue;
        savedMaterias.emplace_back(Engine::Ref<Engine::SkinnedMeshRenderer>(renderer),
                                   renderer->GetMaterial());
        if (ink)
            renderer->SetMaterial(std::make_shared<Engine::Material>(*ink));
    }
    co_await Engine::WaitForSeconds(darkTime);
    if (presentation != nullptr && ICharacterPresentation::Current() == presentation)
        presentation->CleanInkImage(cleanTime);
    co_await Engine::WaitForSeconds(cleanTime);
    if (self)
        ResetSkin();
    if (presentation != nullptr && ICharacterPresentation::Current() == presentation)
        presentation->ShowInkImage(false);
    if (ICharacterGear* g = ICharacterGear::Current(); g != nullptr && walker)
        g->RemoveInked(*walker);
}

void PlayerBase::ResetSkin()
{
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
    if (controller != nullptr && std::isfinite(scale) && scale > 0.0f)
        controller->SelfCharacterSetScale(scale, isLocalPlayer());
}

void PlayerBase::RpcSetPlayerConfigStatus(int32_t status)
{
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
    if (controller != nullptr && (attackType == 0 || attackType == 1))
        controller->setAttackType(static_cast<AdvancedWalkerController::AttackType>(attackType));
}

void PlayerBase::PlayerStuck()
{
    isStuck = true;
}

void PlayerBase::CmdPlayerStuck()
{
    if (isServer())
        isStuck = true;
}

void PlayerBase::OpenUnLtdShield(CorvidNetworkView* view)
{
    if (view == nullptr)
        return;
    Engine::SceneObject* shield = view->GetSceneObject();
    _unLtdShield = shield;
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
    return respawn != nullptr ? respawn->SaveGroupIndex() : 0;
}

} // namespace Wobbly
