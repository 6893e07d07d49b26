#include "match/QueryChallenge.h"

#include <gtest/gtest.h>

namespace Wobbly
{
namespace
{
TEST(QueryChallenge, BoundToAddressPortAndWindow)
{
    std::array<uint8_t, 32> secret{};
    secret[0] = 1;
    const QueryChallenge challenge(secret);
    const uint32_t address = 0x7F000001;
    const int64_t now = 10 * QueryChallenge::kWindowMs + 5;
    const uint32_t value = challenge.For(address, 40000, now);

    EXPECT_EQ(value, challenge.For(address, 40000, now + 100));
    EXPECT_TRUE(challenge.Check(value, address, 40000, now));
    EXPECT_TRUE(challenge.Check(value, address, 40000, now + QueryChallenge::kWindowMs)); // previous window
    EXPECT_FALSE(challenge.Check(value, address, 40000, now + 2 * QueryChallenge::kWindowMs));
    EXPECT_FALSE(challenge.Check(value, address, 40001, now));
    EXPECT_FALSE(challenge.Check(value, address + 1, 40000, now));
    EXPECT_FALSE(challenge.Check(0xFFFFFFFFu, address, 40000, now));
    EXPECT_FALSE(QueryChallenge(std::array<uint8_t, 32>{}).Check(value, address, 40000, now));
}

TEST(QueryChallenge, FreshSecretsDiffer)
{
    EXPECT_NE(QueryChallenge().For(1, 2, 3), QueryChallenge().For(1, 2, 3));
}

} // namespace
} // namespace Wobbly
