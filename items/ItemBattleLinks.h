#pragma once
// What the item battle's gear (grid bombs, prop boxes and the boxes its flow drops) asks of the item
// battle's rule object, which comes with the levels' flows: it is the current rule object
// (`CorvidGameFlowManager::instance`) when that implements this interface. Server calls unless said;
// tests install doubles. Main thread only.
#include "match/CorvidGameFlowManager.h"

#include <cstdint>

namespace Corvid::Network
{
class CorvidNetworkView;
}

namespace Wobbly
{

class PlayerBase;

class IItemBattleFlow
{
public:
    static constexpr int32_t InitPower = 1;
    static constexpr int32_t BombMaxPower = 3;
    static constexpr int32_t MaxItemNum = 3;
    static constexpr float BombCD = 3.0f;
    static constexpr float SpeedShoeEffect = 1.5f;

    virtual ~IItemBattleFlow() = default;

    // The character's bomb power (every process keeps it), `InitPower` when none is recorded.
    virtual int32_t GetLocalPlayerPower(PlayerBase& character) const = 0;
    // Bombs the character holds now; 0 for one the flow does not know.
    virtual int32_t BombsInHand(PlayerBase& character) const = 0;
    // Adds the signed count to the bombs in hand and starts the refill while below the capacity.
    virtual void UpdateItemNum(PlayerBase& character, int32_t count) = 0;
    // A wall broken by the character's bomb (the most-walls medal reads the counts at the level end).
    virtual void AddBrokenWall(PlayerBase& character) = 0;
    // The props: capacity (with as many bombs more), power, speed (once) and shield (when it has none).
    virtual void AddPlayerItemMaxNum(PlayerBase& character, int32_t count) = 0;
    virtual void ChangePower(PlayerBase& character, bool raise) = 0;
    virtual void ChangeSpeed(PlayerBase& character) = 0;
    virtual void OpenShield(PlayerBase& character) = 0;
    // Forgets a shield the caller is about to destroy.
    virtual void RemoveUnLtdShield(Corvid::Network::CorvidNetworkView& shield) = 0;
    // A kill credited to the character; the first of the level gives a medal.
    virtual void AddPlayerKillNum(PlayerBase& character) = 0;
    // Eliminates the character while the level is not over.
    virtual void UpdatePlayerHealth(PlayerBase& character) = 0;

    // The current rule object when it runs the item battle, else null.
    static IItemBattleFlow* Current()
    {
        return dynamic_cast<IItemBattleFlow*>(CorvidGameFlowManager::instance);
    }
};

} // namespace Wobbly
