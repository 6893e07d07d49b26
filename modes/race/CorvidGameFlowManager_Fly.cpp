/*
 * Gives human racers their flight item and charges shortly after play starts and keeps the count
 * on the server. The hand-out creates an entry per racer in two maps keyed by instance id, and the
 * other methods only look entries up, so before the hand-out, and for bots, a change does nothing
 * and a read gives 0. Changes pass through ChangeItemNum, which caps the count, tells the clients
 * the difference and updates the display. On a client, RpcUpdateItemNum turns that into an event
 * for the local player.
 */
#include "modes/race/CorvidGameFlowManager_Fly.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/services/Log.h"
#include "match/MatchCalls.h"
#include "modes/race/PartyScoreLog.h"
#include "modes/race/RaceServices.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/items/GearItemType.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/roster/PlayerManager.h"

#include <algorithm>

namespace Wobbly
{

// The header repeats the item's number as a plain constant; this stops the build if the enum value
// ever moves away from it.
static_assert(CorvidGameFlowManager_Fly::kFlightItem == static_cast<int32_t>(GearItemType::HeliCapAdd));

void CorvidGameFlowManager_Fly::DoGameStart()
{
    // The routine begins with its wait, so the race's own start of play below runs before any item
    // goes out.
    StartRoutine(HandOutFlightItems());
    CorvidGameFlowManager_Goal::DoGameStart();
}

Engine::Routine CorvidGameFlowManager_Fly::HandOutFlightItems()
{
    co_await Engine::WaitForSeconds(kHandOutDelay);
    // Looked up after the wait, since the roster may have gone during it.
    PlayerManager* roster = Roster();
    if (roster == nullptr)
        co_return;
    const std::vector<PlayerBase*> racing = roster->PlayingPlayerList();
    for (PlayerBase* character : racing)
    {
        // Bots are skipped before any entry is made, which is what keeps later charge changes from
        // touching them.
        if (dynamic_cast<Player*>(character) == nullptr)
            continue;
        if (PlayerItemBehaviour* slot = character->GetComponent<PlayerItemBehaviour>())
        {
            // The first hand-out shows the pick-up; the item handed back after each use does not.
            slot->SetItem(kFlightItem);
            slot->NeedGetItemEffect = false;
        }
        Engine::Log::Info("FlyLevel: " + LevelFlow::Scorer(*character) + " got the flight item");
        const int32_t key = character->GetInstanceId();
        // The entry must exist before ChangeItemNum, which ignores characters without one.
        // Starting from 0 with the default ItemNum of 3, the clients are told +3.
        playerItemNum[key] = 0;
        playerContinuousDuty[key] = 0;
        ChangeItemNum(*character, ItemNum);
    }
}

int32_t CorvidGameFlowManager_Fly::GetItemNum(PlayerBase& character) const
{
    const auto found = playerItemNum.find(character.GetInstanceId());
    return found != playerItemNum.end() ? found->second : 0;
}

void CorvidGameFlowManager_Fly::UpdateItemNum(int32_t viewId, int32_t change)
{
    if (!isServer())
        return;
    if (PlayerBase* character = PlayerBase::FindByViewId(viewId))
        ChangeItemNum(*character, change);
}

void CorvidGameFlowManager_Fly::ChangeItemNum(PlayerBase& character, int32_t change)
{
    const auto found = playerItemNum.find(character.GetInstanceId());
    if (found == playerItemNum.end())
        return;
    const int32_t current = found->second;
    int32_t told = change;
    // Added in 64 bits so a large change cannot overflow. With a maximum of 10, 9 charges and a
    // refill of 3 give 12, so 10 is stored and 1 is told; 7 and 3 reach 10 exactly and tell the
    // full 3.
    if (static_cast<int64_t>(current) + change < ItemMaxNum)
    {
        found->second = current + change;
    }
    else
    {
        // A refill never passes the maximum; the clients hear the change actually made.
        told = ItemMaxNum - current;
        found->second = ItemMaxNum;
    }
    ClientRpc("RpcUpdateItemNum", MatchCalls::Args(character.ViewId(), told));
    // One line per hand-out, use or refill, never per tick.
    Engine::Log::Info("FlyLevel: " + LevelFlow::Scorer(character) + " flight charges " +
                      (told >= 0 ? "+" : "") + std::to_string(told) + ", now " + std::to_string(found->second));
    // A dedicated server has no display to update. Here the new total is shown, while the clients
    // are sent the change.
    if (!isServerOnly())
    {
        if (IRacePresentation* presentation = IRacePresentation::Current())
            presentation->SetPropNum(found->second, ItemMaxNum);
    }
}

int32_t CorvidGameFlowManager_Fly::ContinuousDuty(PlayerBase& character) const
{
    const auto found = playerContinuousDuty.find(character.GetInstanceId());
    return found != playerContinuousDuty.end() ? found->second : 0;
}

void CorvidGameFlowManager_Fly::SetContinuousDuty(PlayerBase& character, int32_t count)
{
    // Writes only to an existing entry, so a character that got no flight item is not added by
    // accident.
    const auto found = playerContinuousDuty.find(character.GetInstanceId());
    if (found != playerContinuousDuty.end())
        found->second = count;
}

void CorvidGameFlowManager_Fly::RpcUpdateItemNum(int32_t viewId, int32_t change)
{
    PlayerBase* character = PlayerBase::FindByViewId(viewId);
    if (character == nullptr)
    {
        Engine::Log::Error("Player Base is Null");
        return;
    }
    // The call names one character by view id; a client for which that is not its own human player
    // raises no event.
    if (dynamic_cast<Player*>(character) != nullptr && character->isLocalPlayer())
        onClientSetPlayerItem.Invoke(*character, change);
}

void CorvidGameFlowManager_Fly::Fields(Engine::FieldVisitor& f)
{
    CorvidGameFlowManager_Goal::Fields(f);
    f.Field("ItemNum", ItemNum);
    f.Field("ItemMaxNum", ItemMaxNum);
    f.Field("OpenItemNumUI", OpenItemNumUI);
}

} // namespace Wobbly
