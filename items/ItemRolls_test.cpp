// The item rolls: the uniform manager, the rank-aware manager with its rules and fallbacks, and the box
// group's timed weighted rules.
#include "items/ItemBoxGroup.h"
#include "items/ItemTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace Wobbly::Testing
{
namespace
{

// Builds ranks from positions alone: the managers under test read tagged characters and their z,
// so no controllers or network are needed.
class ItemRollsTest : public ItemsTest
{
protected:
    // Eight tagged characters, the leader at z = 8 down to the last at z = 1.
    void EightInLine()
    {
        for (int i = 0; i < 8; ++i)
        {
            Engine::SceneObject* o = Engine::SceneObject::Create("Runner" + std::to_string(i));
            o->SetTag("Player");
            o->GetTransform()->SetPosition({0.0f, 0.0f, static_cast<float>(8 - i)});
        }
    }
    // The weights come in the order defencial, ofencial, revival, vehicle, so `Rule(3, 0, 0, 0,
    // 1)` starts at rank 3 and gives vehicles only.
    static ItemManagerRank::ItemRule Rule(int32_t minRank, float d, float o, float r, float v)
    {
        ItemManagerRank::ItemRule rule;
        rule.minRank = minRank;
        rule.defencialRatio = d;
        rule.ofencialRatio = o;
        rule.revivalRatio = r;
        rule.vehicleRatio = v;
        return rule;
    }
};

TEST_F(ItemRollsTest, RanksPickTheirRulesWithNegativeRanksCountedFromTheBack)
{
    EightInLine();
    ItemManagerRank* manager = Manager<ItemManagerRank>({kInvincibleId, kShoeId});
    // With eight characters, a minimum of -2 means the last two, from rank 7 on. Ranks 1 and 2
    // thus take rule 0, ranks 3 to 6 rule 1, and ranks 7 and 8 rule 2.
    manager->itemRules = {Rule(0, 1, 0, 0, 0), Rule(3, 0, 0, 0, 1), Rule(-2, 1, 0, 0, 1)};
    const int expectedRule[8] = {0, 0, 1, 1, 1, 1, 2, 2};
    for (int i = 0; i < 8; ++i)
    {
        const float z = static_cast<float>(8 - i);
        // Each z is that of a character, which counts itself: at z = 8 only the leader is level or
        // ahead, giving 1, and at z = 1 all eight are, giving 8.
        const int32_t rank = manager->GetRank(z);
        EXPECT_EQ(rank, i + 1) << "the leader is first, level characters count as ahead";
        EXPECT_EQ(manager->currentPlayerNum, 8);
        // Addresses are compared, so an equal copy of the rule would not pass.
        EXPECT_EQ(manager->GetItemRule(rank), &manager->itemRules[static_cast<size_t>(expectedRule[i])])
            << "rank " << rank;
    }
    // Characters added after the first ranking are not seen.
    Engine::SceneObject::Create("Late")->SetTag("Player");
    manager->GetRank(0.0f);
    // The total stays at the first ranking's value, so negative ranks go on counting back from 8.
    EXPECT_EQ(manager->currentPlayerNum, 8);
}

TEST_F(ItemRollsTest, TheRankRollDrawsFromTheTypeAndFallsBackToTheWholeList)
{
    EightInLine();
    ItemManagerRank* manager = Manager<ItemManagerRank>({kInvincibleId, kShoeId});
    manager->InitItemLists();
    ASSERT_EQ(manager->defencialItems.size(), 1u); // Invincible
    ASSERT_EQ(manager->vehicleItems.size(), 1u);   // the shoe

    struct Case
    {
        // With both flags false the case expects the fallback, where both items must turn up.
        ItemManagerRank::ItemRule rule;
        bool onlyInvincible;
        bool onlyShoe;
    };
    const Case cases[] = {
        {Rule(0, 1, 0, 0, 0), true, false},
        {Rule(0, 0, 0, 0, 1), false, true},
        // An empty type list and all-zero weights fall back to a uniform draw over every template.
        {Rule(0, 0, 1, 0, 0), false, false},
        {Rule(0, 0, 0, 0, 0), false, false},
    };
    for (const Case& c : cases)
    {
        // A single rule from rank 0 covers every rank; z = 3 stands for rank 6 here.
        manager->itemRules = {c.rule};
        std::map<int32_t, int> seen;
        for (int i = 0; i < 400; ++i)
            ++seen[manager->GetRandomItemId(3.0f)];
        // Works both ways: the shoe must be absent when only Invincible is allowed and present in
        // every other case.
        EXPECT_EQ(seen.count(kShoeId) == 0, c.onlyInvincible);
        EXPECT_EQ(seen.count(kInvincibleId) == 0, c.onlyShoe);
        if (!c.onlyInvincible && !c.onlyShoe)
        {
            // A uniform draw gives about 200 of 400 with a deviation of 10, so 120 leaves ample
            // room for chance.
            EXPECT_GT(seen[kShoeId], 120) << "uniform fallback";
        }
    }
    manager->itemRules.clear();
    // No rules give a null rule, and a null rule gives a null list.
    EXPECT_EQ(manager->GetItemRule(1), nullptr);
    EXPECT_EQ(manager->GetItemList(nullptr), nullptr);
}

TEST_F(ItemRollsTest, TheUniformManagerIgnoresZAndAnEmptyListRollsNothing)
{
    ItemManager* manager = Manager({kInvincibleId, kShoeId});
    for (float z : {-100.0f, 0.0f, 250.0f})
    {
        std::map<int32_t, int> seen;
        for (int i = 0; i < 2000; ++i)
            ++seen[manager->GetRandomItemId(z)];
        // 2000 even draws deviate by about 22, so the margin of 120 is over five deviations.
        EXPECT_NEAR(seen[kInvincibleId], 1000, 120) << z;
        EXPECT_NEAR(seen[kShoeId], 1000, 120) << z;
    }
    EXPECT_EQ(manager->GetItem(kShoeId)->ItemType(), kShoeId);
    EXPECT_EQ(manager->GetItem(1003), nullptr);
    EXPECT_EQ(manager->ObjectNameOf(kShoeId), "Item_AcceleratedShoe");

    // A manager without templates answers -1, the value that also marks an empty slot.
    ItemManager* empty = Engine::SceneObject::Create("Empty")->AddComponent<ItemManager>();
    EXPECT_EQ(empty->GetRandomItemId(0.0f), -1);
}

TEST_F(ItemRollsTest, TheGroupsRulesSwitchOnTimeAndDrawByWeight)
{
    ItemBoxGroup* group = MakeGear<ItemBoxGroup>("Group");
    auto ratio = [](int32_t type, float weight)
    {
        ItemBoxGroup::ItemRatio r;
        r.type = type;
        r.ratio = weight;
        return r;
    };
    group->itemRules.resize(3);
    group->itemRules[0].items = {ratio(1001, 1.0f)};
    group->itemRules[0].exitTime = 30.0f;
    group->itemRules[1].items = {ratio(1006, 1.0f)};
    group->itemRules[1].exitTime = 60.0f;
    // The last rule gets no exit time, as there is nothing to move on to. Weights 1 and 3 give
    // 1006 three quarters of the draws.
    group->itemRules[2].items = {ratio(1001, 1.0f), ratio(1006, 3.0f)};
    Steps(1);
    // The group's clock is read from this reset, after one step has let the component start.
    group->ResetGear();
    Frames(290, 0.1f); // 29 s
    EXPECT_EQ(group->index, 0);
    EXPECT_EQ(group->GetRandomItemId(0.0f), 1001);
    Frames(20, 0.1f); // 31 s
    EXPECT_EQ(group->index, 1);
    EXPECT_EQ(group->GetRandomItemId(0.0f), 1006);
    // Exit times count from the reset and not from the rule's own start: the second rule ends at
    // 60 s, although it has been in force for only about 30. The checks at 29, 31 and 61 s keep a
    // second away from each limit, so rounding in the 0.1 s frames cannot decide them.
    Frames(300, 0.1f); // 61 s
    EXPECT_EQ(group->index, 2);
    Frames(100, 0.1f);
    EXPECT_EQ(group->index, 2) << "the last rule stays in force";

    std::map<int32_t, int> seen;
    for (int i = 0; i < 4000; ++i)
        ++seen[group->GetRandomItemId(0.0f)];
    // 4000 draws at three quarters deviate by about 27, so 150 is more than five deviations.
    EXPECT_NEAR(seen[1006], 3000, 150);
    EXPECT_NEAR(seen[1001], 1000, 150);

    group->itemRules[2].items = {ratio(1003, 0.0f), ratio(1004, 0.0f)};
    EXPECT_EQ(group->GetRandomItemId(0.0f), 1003) << "all-zero weights give the first item";
    group->itemRules[2].items.clear();
    EXPECT_EQ(group->GetRandomItemId(0.0f), -1);
    // An index beyond the three rules gives -1 instead of reading past the end.
    group->index = 7;
    EXPECT_EQ(group->GetRandomItemId(0.0f), -1);
}

} // namespace
} // namespace Wobbly::Testing
