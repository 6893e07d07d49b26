/*
 * Stands in for the flow so that a test can drive gear and then read what the gear asked for.
 * Running values sit in maps keyed by character, single events in vectors in call order, and a
 * test may preset or inspect them directly. The pointers are not owned.
 */
#pragma once
// A double of the item battle's rule object for the grid-bomb and prop-box tests: it keeps power,
// capacity and bombs in hand by the flow's caps (no refill timer) and records every other call.
#include "items/ItemBattleLinks.h"
#include "match/FlowDoubleTestSupport.h"

#include <algorithm>
#include <map>
#include <vector>

namespace Wobbly::Testing
{

class ItemBattleFlowDouble : public FlowDouble<IItemBattleFlow>
{
public:
    int32_t GetLocalPlayerPower(PlayerBase& character) const override
    {
        // `find` keeps the read from adding an entry; `operator[]` would record a power of 0,
        // below `InitPower`.
        const auto it = power.find(&character);
        return it != power.end() ? it->second : InitPower;
    }
    int32_t BombsInHand(PlayerBase& character) const override
    {
        const auto it = inHand.find(&character);
        return it != inHand.end() ? it->second : 0;
    }
    // The sum is not clamped: a character without an entry starts at 0, so a count of -1 leaves
    // -1.
    void UpdateItemNum(PlayerBase& character, int32_t count) override { inHand[&character] += count; }
    void AddBrokenWall(PlayerBase& character) override { ++brokenWalls[&character]; }
    void AddPlayerItemMaxNum(PlayerBase& character, int32_t count) override
    {
        int32_t& cap = capacity.try_emplace(&character, 1).first->second;
        // The cap is tested before the addition. With a count of 1 the capacity goes 1, 2, 3, and
        // the next call changes neither capacity nor bombs in hand.
        if (cap < MaxItemNum)
        {
            cap += count;
            inHand[&character] += count;
        }
    }
    // The flag is ignored and each call raises by one: from the initial 1, three calls give 2, 3
    // and 3.
    void ChangePower(PlayerBase& character, bool) override
    {
        int32_t& p = power.try_emplace(&character, InitPower).first->second;
        p = std::min(p + 1, BombMaxPower);
    }
    void ChangeSpeed(PlayerBase& character) override { ++speedUps[&character]; }
    void OpenShield(PlayerBase& character) override { shieldsOpened.push_back(&character); }
    void RemoveUnLtdShield(Corvid::Network::CorvidNetworkView& shield) override
    {
        shieldsRemoved.push_back(&shield);
    }
    void AddPlayerKillNum(PlayerBase& character) override { kills.push_back(&character); }
    void UpdatePlayerHealth(PlayerBase& character) override { eliminated.push_back(&character); }

    std::map<PlayerBase*, int32_t> power;
    std::map<PlayerBase*, int32_t> capacity;
    std::map<PlayerBase*, int32_t> inHand;
    std::map<PlayerBase*, int32_t> brokenWalls;
    std::map<PlayerBase*, int32_t> speedUps;
    std::vector<PlayerBase*> shieldsOpened;
    std::vector<Corvid::Network::CorvidNetworkView*> shieldsRemoved;
    std::vector<PlayerBase*> kills;
    std::vector<PlayerBase*> eliminated;
};

} // namespace Wobbly::Testing
