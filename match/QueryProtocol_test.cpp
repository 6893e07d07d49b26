#include "match/QueryProtocol.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Wobbly
{
namespace
{
std::vector<uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

const std::string kRequest = std::string("\xFF\xFF\xFF\xFFTSource Engine Query", 24) + std::string(1, '\0');

TEST(QueryProtocol, InfoRequestsWithAndWithoutChallenge)
{
    const struct
    {
        const char* name;
        std::string datagram;
        bool info;
        std::optional<uint32_t> challenge;
    } cases[] = {
        {"plain", kRequest, true, std::nullopt},
        {"challenge", kRequest + std::string("\x78\x56\x34\x12", 4), true, 0x12345678u},
        {"empty", "", false, std::nullopt},
        {"header only", "\xFF\xFF\xFF\xFF", false, std::nullopt},
        {"truncated", kRequest.substr(0, 24), false, std::nullopt},
        {"short challenge", kRequest + "\x01\x02", false, std::nullopt},
        {"long", kRequest + "\x01\x02\x03\x04\x05", false, std::nullopt},
        {"player request", std::string("\xFF\xFF\xFF\xFF\x55\xFF\xFF\xFF\xFF", 9), false, std::nullopt},
        {"wrong text", std::string("\xFF\xFF\xFF\xFFTSource Engine Quarry", 24) + std::string(1, '\0'), false,
         std::nullopt},
        {"split header", std::string("\xFE\xFF\xFF\xFFTSource Engine Query", 24) + std::string(1, '\0'),
         false, std::nullopt},
    };
    for (const auto& c : cases)
    {
        const std::vector<uint8_t> bytes = Bytes(c.datagram);
        std::optional<uint32_t> challenge = 99u;
        EXPECT_EQ(QueryProtocol::ParseInfoRequest(bytes, challenge), c.info) << c.name;
        EXPECT_EQ(challenge, c.challenge) << c.name;
    }
}

TEST(QueryProtocol, ChallengeReply)
{
    std::array<uint8_t, QueryProtocol::kChallengeReplySize> out{};
    EXPECT_EQ(QueryProtocol::EncodeChallenge(0x12345678u, out), 9u);
    EXPECT_EQ(out, (std::array<uint8_t, 9>{0xFF, 0xFF, 0xFF, 0xFF, 'A', 0x78, 0x56, 0x34, 0x12}));
}

TEST(QueryProtocol, InfoReplyWithTwelveOfForty)
{
    std::array<uint8_t, QueryProtocol::kMaxReplySize> out{};
    const size_t size = QueryProtocol::EncodeInfo({"Wobbly", "level_3_art", 12, 40}, out);
    const std::string expected = std::string("\xFF\xFF\xFF\xFF\x49\x02", 6) + "Wobbly" +
                                 std::string(1, '\0') + "level_3_art" + std::string(5, '\0') +
                                 std::string("\x0C\x28\x00ll\x01\x01", 7) + "1.0.0.0" + std::string(1, '\0');
    EXPECT_EQ(std::string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(size)), expected);
}

TEST(QueryProtocol, CountsAreClampedAndLongTextsCutOnACharacter)
{
    std::array<uint8_t, QueryProtocol::kMaxReplySize> out{};
    // 255 ASCII bytes then a two-byte character: it would straddle the cut, so it goes whole.
    const std::string map = std::string(255, 'm') + "\xC3\xA9" + "tail";
    const size_t size = QueryProtocol::EncodeInfo({"", map, 300, -2}, out);
    const std::string reply(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(size));
    const size_t mapStart = 7;
    EXPECT_EQ(reply.substr(mapStart, 256), std::string(255, 'm') + std::string(1, '\0'));
    const size_t counts = mapStart + 256 + 2 + 2;
    EXPECT_EQ(static_cast<uint8_t>(reply[counts]), 255);
    EXPECT_EQ(static_cast<uint8_t>(reply[counts + 1]), 0);
}

} // namespace
} // namespace Wobbly
