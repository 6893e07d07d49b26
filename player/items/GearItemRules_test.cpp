// The tests on item ids and the mix rule, checked against the id table and the buff table written out
// by hand (not derived from the masks).
#include "player/items/GearItemRules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Wobbly
{
namespace
{

using T = GearItemType;
using M = GearItemMixType;

constexpr int32_t Id(T type)
{
    return static_cast<int32_t>(type);
}

TEST(GearItemRules, InstantAndBuffFollowTheIdTableOverTheWholeRange)
{
    // The two sets differ only in 1018 and 1019, which are used at once but are not buffs. The
    // loop runs past both ends of the id range, so it also covers 1020 and 1021, which are items
    // but belong to neither set.
    const std::set<int32_t> instant = {1001, 1006, 1007, 1009, 1010, 1012, 1014, 1018, 1019};
    const std::set<int32_t> buff = {1001, 1006, 1007, 1009, 1010, 1012, 1014};
    for (int32_t id = -1; id <= 1025; ++id)
    {
        EXPECT_EQ(GearItemRules::IsInstant(id), instant.count(id) == 1) << id;
        EXPECT_EQ(GearItemRules::IsBuff(id), buff.count(id) == 1) << id;
    }
    // The extremes show that the range is tested before the subtraction and the shift: INT32_MIN -
    // 1001 would overflow.
    EXPECT_FALSE(GearItemRules::IsInstant(INT32_MIN));
    EXPECT_FALSE(GearItemRules::IsBuff(INT32_MAX));
}

TEST(GearItemRules, BuffAgainstBuffFollowsTheAsymmetricTable)
{
    // This order has to match the letters in the rows. Row 2, column 1 is I, so an active HeliCap
    // refuses an AcceleratedShoe, while row 1, column 2 is O, so a HeliCap replaces an active
    // AcceleratedShoe.
    const T buffs[7] = {T::Invincible, T::AcceleratedShoe, T::HeliCap, T::Dash,
                        T::SeeThrough, T::Electric,        T::Hide};
    // Rows: the active buff; columns: the new one.
    const char* rows[7] = {"OSSOSSO", "SOOOSSS", "SIOOSSI", "IIIOSSI", "SSSSOSS", "SSSSSOS", "OSOOSOO"};
    int checked = 0;
    for (int r = 0; r < 7; ++r)
    {
        for (int c = 0; c < 7; ++c)
        {
            const char cell = rows[r][c];
            const M expected = cell == 'O' ? M::Override : cell == 'I' ? M::Immune : M::Superposition;
            EXPECT_EQ(GearItemRules::GetGearItemMixType(Id(buffs[r]), Id(buffs[c])), expected)
                << "active " << Id(buffs[r]) << " new " << Id(buffs[c]);
            ++checked;
        }
        // The same buff again always overrides.
        EXPECT_EQ(GearItemRules::GetGearItemMixType(Id(buffs[r]), Id(buffs[r])), M::Override);
    }
    EXPECT_EQ(checked, 49);
}

TEST(GearItemRules, PairsWithANonBuff)
{
    struct Case
    {
        T active;
        T fresh;
        M expected;
    };
    // Each pair has at least one item that is not a buff, so the table is not consulted. Only
    // Sticky against HeliCap or Dash gives anything but Superposition; HeliCapAdd and the UnLtd
    // items do not inherit the rules of the buffs they resemble.
    const Case cases[] = {
        {T::Sticky, T::HeliCap, M::Override},
        {T::Sticky, T::Dash, M::Override},
        {T::HeliCap, T::Sticky, M::Immune},
        {T::Dash, T::Sticky, M::Immune},
        {T::Sticky, T::Hide, M::Superposition},
        {T::Sticky, T::Sticky, M::Superposition},
        {T::Invincible, T::Sticky, M::Superposition},
        {T::Bomb, T::Bomb, M::Superposition},
        {T::Dash, T::UnLtdBomb, M::Superposition},
        {T::UnLtdBomb, T::Dash, M::Superposition},
        {T::HeliCap, T::HeliCapAdd, M::Superposition},
        {T::Invincible, T::UnLtdAcceleratedShoe, M::Superposition},
        {T::UnLtdAcceleratedShoe, T::AcceleratedShoe, M::Superposition},
        {T::Empty, T::Invincible, M::Superposition},
        {T::Dash, T::UnLimitedCannonballTransmitter, M::Superposition},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GearItemRules::GetGearItemMixType(Id(c.active), Id(c.fresh)), c.expected)
            << Id(c.active) << " then " << Id(c.fresh);
    // Ids outside the enumeration must be turned away before the table lookup, where BuffIndex
    // would give -1 as an index.
    EXPECT_EQ(GearItemRules::GetGearItemMixType(999, 1001), M::Superposition);
    EXPECT_EQ(GearItemRules::GetGearItemMixType(1001, 5000), M::Superposition);
}

} // namespace
} // namespace Wobbly
