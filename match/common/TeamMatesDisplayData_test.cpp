/*
 * Checks the exact JSON text of a preview, its way back through Parse, and that malformed,
 * out-of-range and oversized texts are refused with a reason.
 */
#include "match/common/TeamMatesDisplayData.h"

#include <gtest/gtest.h>

namespace Wobbly
{
namespace
{
TEST(TeamMatesDisplayData, TravelsAsJsonOfItsFields)
{
    TeamMatesDisplayData preview;
    preview.teamName = "Ann";
    preview.data.push_back({"Ann", 10, std::vector<uint32_t>{3, 4}});
    // The keys of an absent name and absent clothes stay in the text and hold null.
    preview.data.push_back({std::nullopt, 20, std::nullopt});
    const std::string text = preview.ToString();
    EXPECT_EQ(text, R"({"data":[{"nickName":"Ann","roleId":10,"clothes":[3,4]},)"
                    R"({"nickName":null,"roleId":20,"clothes":null}],"teamName":"Ann"})");

    const std::optional<TeamMatesDisplayData> back = TeamMatesDisplayData::Parse(text);
    ASSERT_TRUE(back);
    // The record has no equality operator, so the round trip is compared by its text.
    EXPECT_EQ(back->ToString(), text);

    // Members in another order and unknown members read the same.
    const auto reordered =
        TeamMatesDisplayData::Parse(R"({"teamName":"B","x":1,"data":[{"roleId":30,"nickName":"Bo"}]})");
    ASSERT_TRUE(reordered);
    EXPECT_EQ(reordered->teamName, "B");
    ASSERT_EQ(reordered->data.size(), 1u);
    EXPECT_EQ(reordered->data[0].roleId, 30u);
    EXPECT_EQ(reordered->data[0].nickName, "Bo");
}

TEST(TeamMatesDisplayData, MalformedOrOversizedTextIsRefused)
{
    std::string error;
    EXPECT_FALSE(TeamMatesDisplayData::Parse("[1,2", &error));
    EXPECT_NE(error.find("team-mate preview"), std::string::npos);
    // The role id is unsigned, so -1 is refused although the JSON itself is well formed.
    EXPECT_FALSE(TeamMatesDisplayData::Parse(R"({"data":[{"roleId":-1}]})", &error));
    // Blanks before a valid object: 70 KiB exceeds the limit of 64 KiB, so the size alone causes
    // the refusal.
    EXPECT_FALSE(TeamMatesDisplayData::Parse(std::string(70 * 1024, ' ') + "{}", &error));
    EXPECT_NE(error.find("bytes"), std::string::npos);
}

} // namespace
} // namespace Wobbly
