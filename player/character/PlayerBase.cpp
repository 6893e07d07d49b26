// PlayerBase: the hit-position text, creation and destruction, queries and the walker's calls.
#include "player/character/PlayerBase.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/RefSlot.h"
#include "engine/loop/Runtime.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/time/Time.h"
#include "framework/routine/RoutineManager.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/sync/SyncTransform.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/AnimationControl.h"
#include "player/character/CharacterServices.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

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
    // Built on first use, so code that registers during static initialisation still finds a live
    // list. The list is shared by all characters of the process.
    static std::vector<std::pair<int, PlayerBase::OnNewPlayerEnter>> handlers;
    return handlers;
}
// Ids count up from 1 and a removed id is not handed out again, so a stale id cannot remove a
// later handler.
int gNextNewPlayerHandler = 1;
} // namespace

// ---------------------------------------------------------------------------------------------
// Hit-position text

std::string PlayerBase::BeHitterSet::ToText() const
{
    // Made an array explicitly: a default-constructed json value is null, so an empty set would be
    // written as null and FromText would refuse it. This way it becomes {"bhsList":[]}, which
    // reads back as an empty set.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // The library writes a NaN or infinite coordinate as null, and FromText then refuses the text
    // because null is not a number.
    for (const Vector3& p : bhsList)
        list.push_back({{"x", p.x}, {"y", p.y}, {"z", p.z}});
    nlohmann::ordered_json document;
    document["bhsList"] = std::move(list);
    return document.dump();
}

// All or nothing: one bad entry refuses the whole text, so a caller never gets a partly filled
// set. An empty list is valid, and unknown extra keys are ignored.
std::optional<PlayerBase::BeHitterSet> PlayerBase::BeHitterSet::FromText(std::string_view text)
{
    // The last argument turns parse exceptions off; a syntax error comes back as a discarded
    // value, tested next.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return std::nullopt;
    const auto list = document.find("bhsList");
    // The length is checked before anything is reserved, so the sender cannot make this copy
    // allocate at will. 128 entries pass, 129 are refused.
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
            // Integers count as numbers too: an x of 3 is read as 3.0f. A missing key, a string or
            // a null ends the parse.
            const auto it = entry.find(key);
            if (it == entry.end() || !it->is_number())
                return std::nullopt;
            *target = it->get<float>();
        }
        // Checked after the narrowing to float: 1e300 is a valid JSON number but is too large for
        // a float and ends up infinite.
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
    // The set answers IsAttackLayer by layer number, while AttackMask builds a bit mask from layer
    // names. A layer added to one must be added to the other.
    _attackLayer.insert(kPlayerLayer);
    _attackLayer.insert(kBreakableObstacleLayer);
}

PlayerBase::~PlayerBase() = default;

// The key strings are separate from the member names, so renaming a member here leaves its key
// unchanged.
void PlayerBase::Fields(Engine::FieldVisitor& f)
{
    f.Field("mainArrowTemplate", mainArrowTemplate);
    f.Field("namePanelObj", namePanelObj);
    f.Field("playerAttackTrigger", playerAttackTrigger);
    f.Field("playerCatchTrigger", playerCatchTrigger);
}

// Until this has run, controller, animationControl and _playerWrap are null, which is why the
// queries below test them first.
void PlayerBase::OnCreated()
{
    controller = GetComponent<AdvancedWalkerController>();
    animationControl = GetComponent<AnimationControl>();
    // A teleport of the walker reaches the peers as a jump, not as a blend across the distance.
    if (Corvid::Network::SyncTransform* sync = GetComponent<Corvid::Network::SyncTransform>();
        sync != nullptr && controller != nullptr)
    {
        // The hook captures a Ref, not the raw pointer, and resolves it on each call; if the
        // component is gone by then, the hook does nothing.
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

// Server bookkeeping comes first because it needs the profile; listener, routines and caches
// follow. A character without a profile skips the server part.
void PlayerBase::OnDestroyed()
{
    // Holding a shared pointer keeps the profile alive through the calls below, even if the roster
    // lets go of it.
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
    // Zero means no listener is registered; setting it back to zero keeps a second call from
    // removing the same id again.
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

// Takes the handle by reference so that the member itself is emptied; calling it again on an empty
// handle does nothing.
void PlayerBase::StopSharedRoutine(Engine::RoutineHandle& handle)
{
    if (!handle)
        return;
    // While the routine manager is being torn down, the routine is not stopped through its handle;
    // the handle is only dropped.
    if (!FrameWork::RoutineManager::IsDisposing())
        handle.Stop();
    handle = Engine::RoutineHandle();
}

// ---------------------------------------------------------------------------------------------
// Queries

bool PlayerBase::IsBattleLocalPlayer()
{
    // Asks the match rather than the network layer, so the answer is false whenever no match
    // exists, even where isLocalPlayer() is true.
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
    // Without a record the identity fields keep the struct's defaults, but the colour is still
    // filled in, Black (2) unless it was changed.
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
    // Stored first and unconditionally; the match is told only when it exists and the character
    // has its record.
    _teamColor = color;
    if (ICharacterMatch* match = ICharacterMatch::Current(); match != nullptr && _playerWrap)
        match->UpdateGroupColor(_playerWrap->UID(), static_cast<int32_t>(color));
}

int32_t PlayerBase::AttackMask()
{
    // Each layer number becomes one bit: layers 8 and 26 would give 256 + 67108864 = 67109120.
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
    // 0 stands for "no view", so callers should not treat it as the id of a character.
    return view != nullptr ? view->ViewID() : 0;
}

PlayerBase* PlayerBase::FindByViewId(int32_t viewId)
{
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(viewId);
    return view != nullptr ? view->GetComponent<PlayerBase>() : nullptr;
}

int PlayerBase::AddOnNewPlayerEnter(OnNewPlayerEnter handler)
{
    // The handler is stored under the current id and the counter moves on only in the return, so
    // both carry the same number.
    NewPlayerHandlers().emplace_back(gNextNewPlayerHandler, std::move(handler));
    return gNextNewPlayerHandler++;
}

void PlayerBase::RemoveOnNewPlayerEnter(int id)
{
    // An unknown or already removed id changes nothing, and the remaining handlers keep their
    // order.
    auto& handlers = NewPlayerHandlers();
    handlers.erase(
        std::remove_if(handlers.begin(), handlers.end(), [id](const auto& h) { return h.first == id; }),
        handlers.end());
}

// Handlers run in order of registration. Because of the copy, one removed during the round still
// runs in it, and one added waits for the next.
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
    // The step through uint32_t stops sign extension: an instance id of -1 becomes 4294967295, not
    // the largest 64-bit value.
    return static_cast<uint64_t>(static_cast<uint32_t>(GetSceneObject()->GetInstanceId()));
}

// The table belongs to the attacker and is keyed by victim, so hits on different victims do not
// block each other. A first attempt always counts.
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
    // The time is renewed even when the attempt is refused, so steady attempts keep the guard
    // closed. With a 0.2 s window, attempts at 1.0, 1.15, 1.3 and 1.55 give yes, no, no, yes.
    it->second = now;
    // The window comes from the attacker's own walker; 0.2 s applies when there is none.
    const float window = controller != nullptr ? controller->pushAttackDuration : 0.2f;
    return now - previous >= window;
}

// ---------------------------------------------------------------------------------------------
// The walker's calls

bool PlayerBase::Skips(SkipRule rule)
{
    // True means this copy must not run the handler.
    switch (rule)
    {
    case SkipRule::None:
        return false;
    case SkipRule::Authority:
        return hasAuthority();
    case SkipRule::Local:
        return isLocalPlayer();
    case SkipRule::LocalUnlessRemote:
        // The local copy skips unless its walker is flagged as being on a remote client. Without a
        // walker that flag counts as unset, so the local copy skips.
        return isLocalPlayer() && !(controller != nullptr && controller->isOnRemoteClient);
    }
    return false;
}

void PlayerBase::Call(WalkerCall call, const WalkerCallArgs& args)
{
    // Replayed ticks of a correction repeat nothing that was sent or shown already.
    if (CorvidNetwork::IsResimulating())
        return;
    // Relays take just the argument they need, args.flag or args.value; the effect calls pass args
    // on whole.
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
            // The three calls share one slot lookup, so the call is told apart again here. Without
            // a slot nothing happens.
            if (call == WalkerCall::SpawnImmuneAll)
                slot->SpawnImmuneAll();
            else if (call == WalkerCall::DestroyImmuneAll)
                slot->DestroyImmuneAll();
            else
                slot->DestroyIceCubeAll();
        }
        break;
    case WalkerCall::LeaveElectricStone:
        // Looked up again if the cached pointer is still null, because RemoveShocked needs a
        // reference to a real walker.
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
        // Without a presentation these effects are dropped silently; the call value goes along so
        // that one entry point can tell them apart.
        if (ICharacterPresentation* presentation = ICharacterPresentation::Current())
            presentation->PlayWalkerEffect(*this, call, args);
        break;
    // A new WalkerCall value lands here and does nothing until it gets a case, and the default
    // keeps compilers from reporting the gap.
    default:
        // The human's commands and the bot's attacks belong to the derived characters.
        break;
    }
}

} // namespace Wobbly
