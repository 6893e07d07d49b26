#include "player/items/GearItemRules.h"

#include <array>
#include <cstddef>

namespace Wobbly::GearItemRules
{
namespace
{

constexpr int32_t Id(GearItemType type)
{
    return static_cast<int32_t>(type);
}

// The buffs in the order of the table's rows and columns.
constexpr std::array<GearItemType, 7> kBuffs = {
    GearItemType::Invincible, GearItemType::AcceleratedShoe, GearItemType::HeliCap, GearItemType::Dash,
    GearItemType::SeeThrough, GearItemType::Electric,        GearItemType::Hide,
};

constexpr GearItemMixType S = GearItemMixType::Superposition;
constexpr GearItemMixType O = GearItemMixType::Override;
constexpr GearItemMixType I = GearItemMixType::Immune;

// Row: the active buff; column: the new one.
constexpr std::array<std::array<GearItemMixType, 7>, 7> kBuffMix = {{
    {O, S, S, O, S, S, O}, // Invincible
    {S, O, O, O, S, S, S}, // AcceleratedShoe
    {S, I, O, O, S, S, I}, // HeliCap
    {I, I, I, O, S, S, I}, // Dash
    {S, S, S, S, O, S, S}, // SeeThrough
    {S, S, S, S, S, O, S}, // Electric
    {O, S, O, O, S, O, O}, // Hide
}};

int BuffIndex(int32_t id)
{
    for (std::size_t i = 0; i < kBuffs.size(); ++i)
    {
        if (Id(kBuffs[i]) == id)
            return static_cast<int>(i);
    }
    return -1;
}

bool IsHeliCapOrDash(int32_t id)
{
    return id == Id(GearItemType::HeliCap) || id == Id(GearItemType::Dash);
}

} // namespace

GearItemMixType GetGearItemMixType(int32_t previous, int32_t current)
{
    if (!IsBuff(previous) || !IsBuff(current))
    {
        // The user's own sticky item gives way to a heli-cap or a dash, and cannot join them.
        if (previous == Id(GearItemType::Sticky) && IsHeliCapOrDash(current))
            return O;
        if (current == Id(GearItemType::Sticky) && IsHeliCapOrDash(previous))
            return I;
        return S;
    }
    return kBuffMix[static_cast<std::size_t>(BuffIndex(previous))]
                   [static_cast<std::size_t>(BuffIndex(current))];
}

} // namespace Wobbly::GearItemRules
