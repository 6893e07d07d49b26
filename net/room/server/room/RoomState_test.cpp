#include <gtest/gtest.h>

#include "net/room/server/room/GroupManager.h"
#include "net/room/server/room/PropertyBag.h"
#include "net/room/server/room/Room.h"

namespace Corvid::Network::Server
{
namespace
{

Table Pairs(std::initializer_list<ValuePair> entries)
{
    return Table{std::vector<ValuePair>(entries)};
}

struct CompareCase
{
    const char* name;
    Value a;
    Value b;
    bool equal;
};

class PropertyValueComparerTest : public ::testing::TestWithParam<CompareCase>
{
};

TEST_P(PropertyValueComparerTest, Compares)
{
    EXPECT_EQ(PropertyValueComparer::Compare(GetParam().a, GetParam().b), GetParam().equal);
    EXPECT_EQ(PropertyValueComparer::Compare(GetParam().b, GetParam().a), GetParam().equal);
}

INSTANTIATE_TEST_SUITE_P(
    Values, PropertyValueComparerTest,
    ::testing::Values(CompareCase{"BothNull", Value(), Value(), true},
                      CompareCase{"NullAndZero", Value(), Value(std::int32_t{0}), false},
                      CompareCase{"SameText", Value("abc"), Value("abc"), true},
                      CompareCase{"TextCaseMatters", Value("abc"), Value("ABC"), false},
                      CompareCase{"ByteIsNotInt", Value(std::uint8_t{5}), Value(std::int32_t{5}), false},
                      CompareCase{"TablesInTheSameOrder",
                                  Value(Pairs({{Value("a"), Value(1)}, {Value("b"), Value(2)}})),
                                  Value(Pairs({{Value("a"), Value(1)}, {Value("b"), Value(2)}})), true},
                      CompareCase{"TablesInAnotherOrder",
                                  Value(Pairs({{Value("a"), Value(1)}, {Value("b"), Value(2)}})),
                                  Value(Pairs({{Value("b"), Value(2)}, {Value("a"), Value(1)}})), false},
                      CompareCase{"CollectionsWalkedSideBySide", Value(std::vector<std::int32_t>{1, 2}),
                                  Value(ObjectArray{{Value(std::int32_t{1}), Value(std::int32_t{2})}}), true},
                      CompareCase{"ShorterCollection", Value(std::vector<std::int32_t>{1, 2}),
                                  Value(std::vector<std::int32_t>{1}), false}),
    [](const ::testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.name); });

TEST(PropertyBagTest, SetReportsChangesAndKeepsNullValues)
{
    PropertyBag bag;
    EXPECT_TRUE(bag.Set(Value("k"), Value("v")));
    EXPECT_FALSE(bag.Set(Value("k"), Value("v")));
    EXPECT_TRUE(bag.Set(Value("k"), Value()));
    ASSERT_NE(bag.GetProperty(Value("k")), nullptr);
    EXPECT_TRUE(bag.GetProperty(Value("k"))->IsNull());
    EXPECT_EQ(bag.Count(), 1u);
}

TEST(RoomStateTest, NewRoomDefaultsAndMasterOfTheLowestActiveNumber)
{
    Room room("r", nullptr, nullptr);
    ASSERT_NE(room.Properties().GetProperty(std::uint8_t{255}), nullptr);
    EXPECT_EQ(*room.Properties().GetProperty(std::uint8_t{255}), Value(std::uint8_t{0}));
    EXPECT_EQ(room.IsOpen(), std::optional<bool>(true));
    EXPECT_EQ(room.IsVisible(), std::optional<bool>(true));
    room.Properties().Set(Value(std::uint8_t{253}), Value("yes"));
    EXPECT_EQ(room.IsOpen(), std::nullopt);

    std::vector<std::shared_ptr<Actor>> actors;
    for (const std::int32_t n : {1, 4, 2})
    {
        actors.push_back(std::make_shared<Actor>(nullptr, n, "u" + std::to_string(n), &room));
        room.AddActor(actors.back());
    }
    room.AddActor(std::make_shared<Actor>(nullptr, 4, "dup", &room));
    EXPECT_EQ(room.PlayerCount(), 3u);
    EXPECT_EQ(room.MasterClientId(), 1);
    room.RemoveActor(1, false);
    EXPECT_EQ(room.MasterClientId(), 2);
    room.RemoveActor(4, false);
    EXPECT_EQ(room.MasterClientId(), 2);
}

TEST(GroupTest, MembershipIsNeverDuplicatedAndRemovingAnAbsentGroupChangesNothing)
{
    GroupManager groups;
    Actor actor(nullptr, 1, "u", nullptr);
    groups.AddActorToGroup(3, actor);
    groups.AddActorToGroup(3, actor);
    EXPECT_EQ(groups.GetActorGroup(3).Members().size(), 1u);
    EXPECT_EQ(actor.Groups().size(), 1u);
    actor.RemoveGroup(9);
    EXPECT_EQ(actor.Groups().size(), 1u);
    actor.Deactivate();
    EXPECT_TRUE(groups.GetActorGroup(3).Members().empty());
    EXPECT_EQ(actor.Groups().size(), 1u);
    actor.Reactivate(nullptr);
    EXPECT_EQ(groups.GetActorGroup(3).Members().size(), 1u);
}

} // namespace
} // namespace Corvid::Network::Server
