/*
 * Moves a character that touches the gate by changing its save-point group and scheduling a reset
 * onto it, while clients are told by remote call to play the effect. Both gates do their own
 * checks on entry and then share Teleport(), which sends the effect call, switches the group,
 * stops the walker and starts the delayed reset. `_pending` links one entry to the next:
 * Teleport() adds the character with the time its reset is due, and ResetPending() refuses it
 * until then. The team gate also reports a goal to the bulb flow before teleporting.
 */
#include "gear/modes/capture/TeleportGate.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/core/GearFactory.h"
#include "gear/modes/capture/CaptureLinks.h"
#include "match/logs/AcLogConvert.h"
#include "match/logs/Aclogger.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/wire/Value.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/respawn/ResetBehaviourBase.h"
#include "player/respawn/RespawnServices.h"
#include "player/respawn/SavePointGroup.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>

namespace Wobbly
{
namespace
{
using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;

constexpr int32_t kArrivalSavePoint = 99;

Value OneInt(int32_t value)
{
    return Value(ObjectArray{{Value(value)}});
}
} // namespace

// Looks only at the collider's own object, so a collider on a child object without a PlayerBase of
// its own yields null and is ignored by the gates.
PlayerBase* TeleportGate::CharacterOf(Engine::Collider& other)
{
    Engine::SceneObject* object = other.GetSceneObject();
    if (object == nullptr)
        return nullptr;
    return object->GetComponent<PlayerBase>();
}

ResetBehaviourBase* TeleportGate::RespawnOf(PlayerBase& character)
{
    Engine::SceneObject* object = character.GetSceneObject();
    return object != nullptr ? object->GetComponentInChildren<ResetBehaviourBase>(true) : nullptr;
}

// Not a pure query: it first drops entries whose character is gone or whose time has come, then
// searches the rest. A character that entered at 10.0 is refused at 10.2 and can pass again from
// 10.5 on, since an entry due exactly now is dropped too.
bool TeleportGate::ResetPending(const PlayerBase& character)
{
    const float now = Engine::Time::TimeSinceStart();
    _pending.erase(std::remove_if(_pending.begin(), _pending.end(),
                                  [now](const auto& entry) { return !entry.first || entry.second <= now; }),
                   _pending.end());
    return std::any_of(_pending.begin(), _pending.end(),
                       [&character](const auto& entry) { return entry.first.Get() == &character; });
}

void TeleportGate::OnTriggerEnter(Engine::Collider& other)
{
    if (!isServer() || !CaptureFlow::IsGaming())
        return;
    PlayerBase* character = CharacterOf(other);
    if (character == nullptr || character->View() == nullptr || ResetPending(*character))
        return;
    Teleport(*character, RespawnOf(*character));
}

void TeleportGate::Teleport(PlayerBase& character, ResetBehaviourBase* respawn)
{
    CorvidNetworkView* view = character.View();
    if (view == nullptr)
        return;
    const int32_t viewId = view->ViewID();
    FloorGear::ClientRpc(*this, "RpcSpawnEffectClient", OneInt(viewId));
    // The group must change before the reset runs, because the reset is meant to land on the new
    // group.
    SetPlayerSavePoint(*view);
    const bool bot = CarriesBotCharacter(*character.GetSceneObject());
    // The host's own player already has its new group from the direct call above, so no remote
    // call is needed for it; bots are left out as well.
    if (!bot && !character.isLocalPlayer())
        FloorGear::ClientRpc(*this, "RpcSetPlayerSavePointClient", OneInt(viewId));
    if (dynamic_cast<Player*>(&character) != nullptr)
        if (AdvancedWalkerController* walker = character.GetController())
        {
            walker->DisableInput();
            walker->DisableRagdoll(true);
        }
    if (respawn != nullptr)
    {
        // The reset and the pending entry use the same delay, so the gate refuses the character
        // for as long as the reset is outstanding. Without a respawn behaviour neither is set up.
        respawn->WaitToReset(kResetDelay);
        _pending.emplace_back(Engine::Ref<PlayerBase>(&character),
                              Engine::Time::TimeSinceStart() + kResetDelay);
    }
}

// Runs on the server from Teleport() and on clients from the remote call, so it must not rely on
// server-only state.
void TeleportGate::SetPlayerSavePoint(CorvidNetworkView& view)
{
    PlayerBase* character = view.GetSceneObject()->GetComponent<PlayerBase>();
    if (character == nullptr)
        return;
    if (ResetBehaviourBase* respawn = RespawnOf(*character))
        respawn->SetSaveGroup(pointGroup.Get());
}

void TeleportGate::RpcSpawnEffectClient(int32_t viewId)
{
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(viewId);
    // A client that does not know the view, or a gate without an effect, shows nothing.
    if (view == nullptr || effect.empty())
        return;
    // Loaded at the first passage and kept for later ones; after a failed load the pointer stays
    // null and the next passage tries again.
    if (!_effectTemplate)
        _effectTemplate = Engine::AssetStore::Main().LoadTemplate(effect);
    if (!_effectTemplate)
        return;
    const Engine::Transform* at = view->GetTransform();
    GearFactory::Instance()->GenerateEffect(_effectTemplate.get(), at->Position(), at->Rotation(), nullptr);
}

void TeleportGate::RpcSetPlayerSavePointClient(int32_t viewId)
{
    if (CorvidNetworkView* view = CorvidNetwork::GetNetworkView(viewId))
        SetPlayerSavePoint(*view);
}

void TeleportGate::Fields(Engine::FieldVisitor& f)
{
    f.Field("pointGroup", pointGroup);
    f.Field("effect", effect);
}

// ---------------- TeleportGate_Team ----------------

void TeleportGate_Team::OnTriggerEnter(Engine::Collider& other)
{
    // Repeats the base gate's checks instead of calling it, because scoring has to come after the
    // checks and before the teleport.
    if (!isServer() || !CaptureFlow::IsGaming())
        return;
    PlayerBase* character = CharacterOf(other);
    if (character == nullptr)
        return;
    ResetBehaviourBase* respawn = RespawnOf(*character);
    // Unlike the base gate, this one needs a respawn behaviour. With `teamId` 1, a character of
    // group 0 gets neither a goal nor the effect. The pending check also keeps a second collider
    // of the same character from scoring again.
    if (respawn == nullptr || character->GetGroupId() != teamId || ResetPending(*character))
        return;
    // Without a bulb flow the goal and the log entry are skipped, but the character is still
    // teleported.
    if (IBulbFlow* flow = IBulbFlow::Current())
    {
        flow->ReportGoal(character->GetGroupId(), character->ViewId());
        flow->AddRelese(*character);
        // Only humans with a roster record and basic info are logged.
        const std::shared_ptr<PlayerWrapper>& record = character->PlayerWrap();
        if (Aclogger* log = Aclogger::instance; log != nullptr && record && record->BasicInfo() &&
                                                !CarriesBotCharacter(*character->GetSceneObject()))
            log->AcLogSavePoint(ToAcLogProfile(*record->BasicInfo()), kArrivalSavePoint);
    }
    if (character->View() != nullptr)
        Teleport(*character, respawn);
}

void TeleportGate_Team::Fields(Engine::FieldVisitor& f)
{
    // Needed so that a team gate also visits `pointGroup` and `effect`, not just its team.
    TeleportGate::Fields(f);
    f.Field("teamId", teamId);
}

} // namespace Wobbly
