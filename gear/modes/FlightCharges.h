#pragma once
// The flight charges of the item-flight race, as the flight item and the charge-refill gear (which lie
// below the level flows) reach them: the race flow of the current level implements it. Server only.
#include <cstdint>

namespace Wobbly
{

class PlayerBase;

class IFlightCharges
{
public:
    virtual ~IFlightCharges() = default;

    // The racer's charges; 0 for a character the race did not register (bots).
    virtual int32_t GetItemNum(PlayerBase& character) const = 0;
    // Adds the change (negative spends) to the racer of the view, never past the maximum; the clients
    // are told the change actually made. Ignored for a view whose character the race did not register.
    virtual void UpdateItemNum(int32_t viewId, int32_t change) = 0;
    // Uses of the flight item in a row without touching the ground (kept by the flight item).
    virtual int32_t ContinuousDuty(PlayerBase& character) const = 0;
    virtual void SetContinuousDuty(PlayerBase& character, int32_t count) = 0;

    // The current level flow when it is an item-flight race, else null.
    static IFlightCharges* Current();
};

} // namespace Wobbly
