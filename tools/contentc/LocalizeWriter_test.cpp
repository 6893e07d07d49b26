#include "tools/contentc/LocalizeWriter.h"

#include "framework/localization/BytesLocalizeParser.h"
#include "framework/localization/LocalizeManager.h"

#include <gtest/gtest.h>

using namespace Corvid::Tools;
using namespace FrameWork::Localization;
using nlohmann::json;

namespace
{
TEST(LocalizeWriter, WritesWhatTheParserReads)
{
    const std::vector<std::string> languages = {"English", "Chinese"};
    const json entries = json::array({{{"key", "K1"}, {"English", "A"}, {"Chinese", "乙"}},
                                      {{"key", "K2"}, {"English", "{0}/{1}"}, {"Chinese", ""}}});
    std::string error;
    const auto bytes = LocalizeWriter::Write(entries, languages, error);
    ASSERT_TRUE(bytes) << error;
    const auto table = BytesLocalizeParser(*bytes, languages).Deserialize(&error);
    ASSERT_TRUE(table) << error;
    ASSERT_EQ(table->size(), 2u);
    EXPECT_EQ(table->at("K1")["English"], "A");
    EXPECT_EQ(table->at("K1")["Chinese"], "乙");
    EXPECT_EQ(table->at("K2")["Chinese"], "");
    EXPECT_EQ(table->at("K2")["French"], "K2");
    // A reader with another column list reads out of step: here the second key is lost.
    const auto wrong = BytesLocalizeParser(*bytes, {"English", "Chinese", "Japanese"}).Deserialize();
    EXPECT_FALSE(wrong && wrong->size() == 2 && wrong->contains("K2"));
}

TEST(LocalizeWriter, RefusesIncompleteOrUnknownColumnsAndRepeatedKeys)
{
    const std::vector<std::string> languages = {"English", "Chinese"};
    const struct
    {
        json entries;
        const char* expected;
    } cases[] = {
        {json::array({{{"key", "K"}, {"English", "A"}}}), "no Chinese text"},
        {json::array({{{"key", "K"}, {"English", "A"}, {"Chinese", "B"}, {"French", "C"}}}),
         "\"French\" is not"},
        {json::array({{{"key", "K"}, {"English", "A"}, {"Chinese", "B"}},
                      {{"key", "K"}, {"English", "A"}, {"Chinese", "B"}}}),
         "repeated key"},
        {json::array({{{"English", "A"}}}), "\"key\""},
    };
    for (const auto& c : cases)
    {
        std::string error;
        EXPECT_FALSE(LocalizeWriter::Write(c.entries, languages, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}
} // namespace
