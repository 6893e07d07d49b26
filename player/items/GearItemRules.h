#pragma once
// The tests on item ids that the slot, the gear and the items share: is an item used at once, is it a
// buff, and what a newly used item does to one still active on the same character. Pure functions of
// the ids; the items' base class answers with these.
#include "player/items/GearItemType.h"

#include <cstdint>

namespace Wobbly::GearItemRules
{

// Used at once on a press, without aiming.
constexpr bool IsInstant(int32_t id)
{
    // Range first: an id off the wire may be any integer.
    return id >= 1001 && id <= 1019 && ((0x62B61 >> (id - 1001)) & 1) != 0;
}

// Acts on its own user for a time.
constexpr bool IsBuff(int32_t id)
{
    return id >= 1001 && id <= 1014 && ((0x2B61 >> (id - 1001)) & 1) != 0;
}

// `previous` is still active on the character, `current` is being used now. Not symmetric.
GearItemMixType GetGearItemMixType(int32_t previous, int32_t current);

} // namespace Wobbly::GearItemRules
