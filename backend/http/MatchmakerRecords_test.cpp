#include "backend/http/MatchmakerRecords.h"

#include <gtest/gtest.h>

namespace Wobbly
{
namespace
{
TEST(MatchmakerRecords, Base64IsStrict)
{
    struct Case
    {
        const char* text;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"", std::string()},          {"Zg==", std::string("f")}, {"Zm8=", std::string("fo")},
        {"Zm9v", std::string("foo")}, {"Zm9", std::nullopt},      {"Zm9v!A==", std::nullopt},
        {"Z===", std::nullopt},       {"%%%", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeBase64(c.text), c.bytes) << c.text;
    EXPECT_EQ(EncodeBase64("foob"), "Zm9vYg==");
}

TEST(MatchmakerRecords, RecordsKeepDefaultsAndRefuseWrongTypes)
{
    const auto props =
        MatchProperties::Parse(R"({"Level": 3, "Unknown": [1], "TicketIdPlayerIdsMap": {"t": ["1", "2"]}})");
    ASSERT_TRUE(props);
    EXPECT_EQ(props->Level, 3);
    EXPECT_EQ(props->GameMode, 1);
    ASSERT_TRUE(props->TicketIdPlayerIdsMap);
    EXPECT_EQ(props->TicketIdPlayerIdsMap->at("t"), (std::vector<std::string>{"1", "2"}));
    for (const char* bad :
         {R"({"Level": "3"})", R"({"Level": 1.5})", R"({"TicketIdPlayerIdsMap": {"t": [1]}})", "[1]",
          "<html>", R"({"Level": 99999999999})"})
        EXPECT_FALSE(MatchProperties::Parse(bad)) << bad;
    EXPECT_FALSE(BackFillToken::Parse(R"({"token": 5})"));
    EXPECT_EQ(BackFillToken::Parse(R"({"token": "t"})")->token, "t");
}

TEST(MatchmakerRecords, TheTicketPropertyTravelsAsBase64OfItsJson)
{
    ThornwickBackfillTicketConfig config;
    config.PlayersNeeded = 4;
    config.Region = "eu";
    config.TicketIdPlayerIdsMap = TicketIdPlayerIds{{"t-1", {"7"}}};
    const auto read = ThornwickBackfillTicketConfig::FromProperty(EncodeBase64(config.ToJson()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->PlayersNeeded, 4);
    EXPECT_EQ(read->Region, "eu");
    EXPECT_EQ(read->TicketIdPlayerIdsMap, config.TicketIdPlayerIdsMap);
    EXPECT_FALSE(ThornwickBackfillTicketConfig::FromProperty("not base64"));

    BackfillTicketBody body;
    body.connection = "1.2.3.4:7777";
    body.attributes = {{"level", 2}, {"basisPoint", 1}};
    body.properties = {{"p", {1, 255}}};
    EXPECT_EQ(
        body.ToJson(),
        R"({"connection":"1.2.3.4:7777","attributes":{"level":2.0,"basisPoint":1.0},"properties":{"p":[1,255]}})");

    const auto ticket = TicketRollResponse::Parse(
        R"({"id": "x", "created": 5, "assignment": {"connection": "c", "matchProperties": "{\"Level\": 2}"}})");
    ASSERT_TRUE(ticket && ticket->assignment);
    ASSERT_TRUE(ticket->assignment->MatchProperties());
    EXPECT_EQ(ticket->assignment->MatchProperties()->Level, 2);
}

} // namespace
} // namespace Wobbly
