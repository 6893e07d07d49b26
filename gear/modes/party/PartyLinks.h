#pragma once
// What the party gear asks of the classes above it (the survival, snow and pearl level flows, the duck
// bots): small interfaces those classes implement when they land. A flow is reached as the current rule
// object (`CorvidGameFlowManager::instance`) asked for the interface; a duck's scoring as a component of
// the duck. Tests install doubles. Main thread only.
#include "gear/modes/SurviveFlowLinks.h"

#include <cstdint>
#include <vector>

namespace Wobbly
{

class PlayerBase;

// The snow level's flow. Server calls.
class ISnowFlow
{
public:
    virtual ~ISnowFlow() = default;
    virtual void AddScore(int32_t score, PlayerBase& character) = 0;

    static ISnowFlow* Current();
};

// The pearl level's flow, as its scoring areas bank the pearls of a character's cup. Server calls.
class IPearlBank
{
public:
    virtual ~IPearlBank() = default;
    // Adds the points of `pearls` pearls to the group's score; false, banking nothing, for a group the
    // level does not have.
    virtual bool BankPearls(PlayerBase& character, int32_t groupIndex, int32_t pearls, int32_t points) = 0;

    static IPearlBank* Current();
};

// A duck's worth and the players its warning area holds (the duck bot's input and its AI).
class IDuckGateDuck
{
public:
    virtual ~IDuckGateDuck() = default;
    virtual int32_t DuckScore() const = 0;
    virtual std::vector<PlayerBase*> WarningAreaPlayers() const = 0;
};

} // namespace Wobbly
