/*
 * Checks the text form of a player record and the table built from such texts. Parsing reports no
 * error: a refused text yields the default record, so the cases compare with that. The table test
 * covers duplicates, the empty last piece, misses and a refill.
 */
#include "match/common/PlayerInfoList.h"

#include <gtest/gtest.h>

namespace Wobbly
{
namespace
{
TEST(GamePlayerInfoStruct, FromText)
{
    const GamePlayerInfoStruct empty;
    EXPECT_EQ(empty.GroupColor, 2);
    const struct
    {
        // Refused are a wrong number of fields, a non-number, a negative unsigned value, an empty
        // last number and a uid one above the 64-bit maximum; the maximum itself and an empty
        // nickname pass.
        const char* text;
        GamePlayerInfoStruct expected;
    } cases[] = {
        {"5|10|0|1|2|Ann|3", {5, 10, 0, 1, 2, 3, "Ann"}},
        {"5|10|0|1|2|Ann", empty},
        {"5|10|0|1|2|Ann|3|4", empty},
        {"", empty},
        {"18446744073709551615|4294967295|1|-1|-2||6",
         {18446744073709551615u, 4294967295u, 1, -1, -2, 6, ""}},
        {"x|10|0|1|2|Ann|3", empty},
        {"5|-10|0|1|2|Ann|3", empty},
        {"5|10|0|1|2|Ann|", empty},
        {"18446744073709551616|1|0|1|2|A|3", empty},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GamePlayerInfoStruct::FromText(c.text), c.expected) << c.text;
}

TEST(GamePlayerInfoStruct, TextRoundTripAndValidity)
{
    const GamePlayerInfoStruct info{42, 20, 9, 1, 2, 5, "Bo"};
    EXPECT_EQ(info.ToText(), "42|20|9|1|2|Bo|5");
    EXPECT_EQ(GamePlayerInfoStruct::FromText(info.ToText()), info);
    EXPECT_TRUE(info.IsValid());
    EXPECT_FALSE((GamePlayerInfoStruct{42, 0, 0, 0, 0, 2, ""}).IsValid());
    EXPECT_FALSE((GamePlayerInfoStruct{0, 20, 0, 0, 0, 2, ""}).IsValid());
}

TEST(PlayerInfoList, InitFromTheLevelFlowsListText)
{
    PlayerInfoList list;
    list.InitPlayerList("5|10|0|1|2|Ann|3,6|20|0|1|2|Bo|4,5|30|0|0|0|Dup|1,");
    const auto& all = list.GetAllPlayerInfo();
    // Four pieces with uids 5, 6, 5 and 0 leave three entries.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(list.GetPlayerinfoByUID(5).NickName, "Ann"); // the later record of uid 5 is dropped
    EXPECT_EQ(list.GetPlayerinfoByUID(6).GroupColor, 4);
    EXPECT_EQ(list.GetPlayerinfoByUID(0), GamePlayerInfoStruct{}); // the empty last piece

    const GamePlayerInfoStruct missing = list.GetPlayerinfoByUID(77);
    EXPECT_EQ(missing.UID, 0u);
    EXPECT_EQ(missing.GroupColor, 0);

    list.UpdateGroupColor(6, 1);
    // An update of an unknown uid must not create an entry, hence the size of 3 below.
    list.UpdateGroupColor(77, 1);
    EXPECT_EQ(list.GetPlayerinfoByUID(6).GroupColor, 1);
    EXPECT_EQ(all.size(), 3u);

    // Without a trailing comma there is no empty piece, so one entry remains after the refill.
    list.InitPlayerList("9|1|0|0|0|Cy|2");
    EXPECT_EQ(list.GetAllPlayerInfo().size(), 1u);
}

} // namespace
} // namespace Wobbly
