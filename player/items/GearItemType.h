#pragma once
// Item ids and the answer of the mix rule. The ids travel wherever an item is meant (the item slot,
// item templates, gear, battle messages, event-log records), so they live below every folder that
// names an item.
#include <cstdint>

namespace Wobbly
{

enum class GearItemType : int32_t
{
    Empty = -1,
    Invincible = 1001,
    BananaPeel = 1002,
    Bomb = 1003,
    Boomerang = 1004,
    Wind = 1005,
    AcceleratedShoe = 1006,
    HeliCap = 1007,
    Magnet = 1008,
    Dash = 1009,
    SeeThrough = 1010,
    Sticky = 1011,
    Electric = 1012,
    Ice = 1013,
    Hide = 1014,
    Smoke = 1015,
    InkBottle = 1016,
    ThunderCloud = 1017,
    UnLtdBomb = 1018,
    HeliCapAdd = 1019,
    UnLimitedCannonballTransmitter = 1020,
    UnLtdAcceleratedShoe = 1021,
};

// The category of an item template for the rank-aware roll.
enum class GearItemMainType : int32_t
{
    defencial = 1,
    ofencial = 2,
    revival = 3,
    vehicle = 4,
};

// What happens when an item is used while another one is still active on the same character.
enum class GearItemMixType : int32_t
{
    Superposition = 0, // both stay
    Override = 1,      // the active one is removed
    Immune = 2,        // the new one is refused
};

constexpr int32_t ItemIdOf(GearItemType type)
{
    return static_cast<int32_t>(type);
}

// The enumeration's name of an id, as logs show it; empty for an id outside it.
constexpr const char* GearItemTypeName(int32_t id)
{
    constexpr const char* names[] = {"Invincible",
                                     "BananaPeel",
                                     "Bomb",
                                     "Boomerang",
                                     "Wind",
                                     "AcceleratedShoe",
                                     "HeliCap",
                                     "Magnet",
                                     "Dash",
                                     "SeeThrough",
                                     "Sticky",
                                     "Electric",
                                     "Ice",
                                     "Hide",
                                     "Smoke",
                                     "InkBottle",
                                     "ThunderCloud",
                                     "UnLtdBomb",
                                     "HeliCapAdd",
                                     "UnLimitedCannonballTransmitter",
                                     "UnLtdAcceleratedShoe"};
    if (id == ItemIdOf(GearItemType::Empty))
        return "Empty";
    const int32_t k = id - ItemIdOf(GearItemType::Invincible);
    return k >= 0 && k < static_cast<int32_t>(sizeof(names) / sizeof(names[0])) ? names[k] : "";
}

} // namespace Wobbly
