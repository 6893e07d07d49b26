#pragma once
// The item-flight race: at the start of play every human racer gets the flight item, which stays in its
// item slot, and a number of flight charges; the flight item spends one per use and the charge-refill
// gear adds some, never past `ItemMaxNum`. Bots race without it. The charges live on the server for the
// level; each change goes to the clients, where the local player's widget hears it.
#include "gear/modes/FlightCharges.h"
#include "match/common/GameEventAdapter.h"
#include "modes/race/CorvidGameFlowManager_Goal.h"

#include <cstdint>
#include <unordered_map>

namespace Wobbly
{

class CorvidGameFlowManager_Fly : public CorvidGameFlowManager_Goal, public IFlightCharges
{
public:
    static constexpr const char* TypeName = "CorvidGameFlowManager_Fly";
    // The flight item (GearItemType::HeliCapAdd).
    static constexpr int32_t kFlightItem = 1019;
    // The flight items go out this long after play starts.
    static constexpr float kHandOutDelay = 0.5f;

    // Starts the hand-out, then the race's start of play.
    void DoGameStart() override;

    // ---------------- IFlightCharges (server) ----------------
    int32_t GetItemNum(PlayerBase& character) const override;
    void UpdateItemNum(int32_t viewId, int32_t change) override;
    int32_t ContinuousDuty(PlayerBase& character) const override;
    void SetContinuousDuty(PlayerBase& character, int32_t count) override;

    // Client: the local player's charges changed by `change`.
    void RpcUpdateItemNum(int32_t viewId, int32_t change);

    void Fields(Engine::FieldVisitor& f);

    int32_t ItemNum = 3;
    int32_t ItemMaxNum = 10;
    // Not read by any step.
    bool OpenItemNumUI = false;
    // Per human racer (keyed by the character object's instance id, never reused).
    std::unordered_map<int32_t, int32_t> playerItemNum;
    std::unordered_map<int32_t, int32_t> playerContinuousDuty;
    // Client: the local player's charges changed (the change).
    GameEvent<PlayerBase&, int32_t> onClientSetPlayerItem{"CorvidGameFlowManager_Fly.onClientSetPlayerItem"};

    CORVID_RPC_CLASS(CorvidGameFlowManager_Fly, CorvidGameFlowManager_Goal,
                     CORVID_RPC_SERVER_ONLY(RpcUpdateItemNum))

private:
    Engine::Routine HandOutFlightItems();
    void ChangeItemNum(PlayerBase& character, int32_t change);
};

} // namespace Wobbly
