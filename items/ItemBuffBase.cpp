/*
 * Runs a timed buff from its use to its undo, with two flags guarding the order. `cleaned` makes
 * the undo run once and stops a late server start; `walkerApplied` ties each walker undo to an
 * earlier walker change on the same peer. The effect waits a frame after the use, so a clean-up
 * can arrive before it.
 */
#include "items/ItemBuffBase.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "gear/core/GearCommon.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>

namespace Wobbly
{

void ItemBuffBase::Fields(Engine::FieldVisitor& f)
{
    ItemBase::Fields(f);
    f.Field("liveTime", liveTime);
}

void ItemBuffBase::OnUsed()
{
    StartRoutine(kWaitToCleanRoutine, WaitToClean());
    RpcUse();
    // A host runs `Use` itself through the call; a dedicated server only for what it simulates.
    if (isServerOnly() && ServerSimulatesOwner())
        StartRoutine(WaitToUseOnServer());
}

void ItemBuffBase::RpcUse()
{
    ClientRpc("RpcUseClient");
}

void ItemBuffBase::RpcUseClient()
{
    if (!isClient())
        return;
    StartRoutine(kWaitToUseRoutine, WaitToUse());
}

Engine::Routine ItemBuffBase::WaitToUse()
{
    co_await Engine::NextFrame{};
    Use();
}

Engine::Routine ItemBuffBase::WaitToUseOnServer()
{
    co_await Engine::NextFrame{};
    // A buff cut short within that frame has already had its one clean-up, so applying now would
    // leave the walker changed for good.
    if (!cleaned)
        ApplyWalkerHere();
}

Engine::Routine ItemBuffBase::WaitToClean()
{
    if (!isServer())
        co_return;
    // The lifetime counts from `OnUsed`, so the effect, which starts a frame later, lasts slightly
    // less.
    co_await Engine::WaitForSeconds(liveTime);
    {
        const Corvid::Network::ViewStateScope scope(corvidView());
        Corvid::Network::CorvidNetwork::Destroy(GetSceneObject());
    }
    co_await Engine::NextFrame{};
}

bool ItemBuffBase::ServerSimulatesOwner() const
{
    const AdvancedWalkerController* walker = OwnerWalker();
    return walker != nullptr && (GearCommon::CarriesBot(*walker) || GearCommon::IsCommandEnabled(*walker));
}

void ItemBuffBase::ApplyWalkerHere()
{
    AdvancedWalkerController* walker = OwnerWalker();
    if (walker == nullptr || walkerApplied)
        return;
    // A local AI owner is enough on a client or host; a dedicated server must also find a bot or
    // command-driven walker.
    const bool simulatedHere =
        OwnerIsLocalPlayer() || (OwnerIsLocalAI() && (!isServerOnly() || ServerSimulatesOwner()));
    if (!simulatedHere)
        return;
    // Set before the hook runs, so a nested call cannot apply the change twice.
    walkerApplied = true;
    UseWalker(*walker);
}

void ItemBuffBase::RevokeWalkerHere()
{
    AdvancedWalkerController* walker = OwnerWalker();
    if (walker == nullptr || !walkerApplied)
        return;
    walkerApplied = false;
    CleanWalker(*walker);
}

void ItemBuffBase::AddTriggerPlayer(PlayerBase* player)
{
    Corvid::Network::CorvidNetworkView* view = corvidView();
    if (player == nullptr || view == nullptr || !view->IsMine() || !player->PlayerWrap())
        return;
    const uint64_t uid = player->PlayerWrap()->UID();
    // Matched by UID, so a character reached repeatedly is listed once.
    const bool known = std::any_of(_EffectPlayerList.begin(), _EffectPlayerList.end(),
                                   [uid](const GamePlayerInfoStruct& entry) { return entry.UID == uid; });
    if (!known)
        _EffectPlayerList.push_back(player->ClientPlayerInfo());
}

void ItemBuffBase::Clean()
{
    if (cleaned)
        return;
    // Set before `DoClean`, so an undo that leads back here returns at once.
    cleaned = true;
    DoClean();
}

void ItemBuffBase::OnActivated()
{
    ItemBase::OnActivated();
    _EffectPlayerList.clear();
}

void ItemBuffBase::SendAffectedPlayers()
{
    // The server alone reports: a phone's copy going away must not forge or double the message.
    if (!isServer() || _EffectPlayerList.empty())
        return;
    AdvancedWalkerController* walker = Owner.Get();
    PlayerBase* owner = walker != nullptr ? walker->GetComponent<PlayerBase>() : nullptr;
    IGearMessageRelay* relay = IGearMessageRelay::Current();
    // With the owner gone there is nobody to name as the trigger, and the report is dropped.
    if (owner == nullptr || relay == nullptr)
        return;
    GearEffectMessage message;
    message.TriggerPlayerInfo = owner->ClientPlayerInfo();
    message.TargetPlayerInfoList = _EffectPlayerList;
    message.EffectValue = ItemType();
    relay->ClientRPCGameMessage(message);
}

void ItemBuffBase::OnDeactivated()
{
    ItemBase::OnDeactivated();
    // Must come before the list is cleared, as the message is built from it.
    SendAffectedPlayers();
    _EffectPlayerList.clear();
}

void ItemBuffBase::OnDestroyed()
{
    ItemBase::OnDestroyed();
    // Network removal ends here on each peer, so this call undoes the buff even where the lifetime
    // routine never ran.
    Clean();
}

} // namespace Wobbly
