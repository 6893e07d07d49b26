#include "match/QueryRateLimiter.h"

#include <gtest/gtest.h>

namespace Wobbly
{
namespace
{
constexpr uint32_t kVictim = 0x0A000001; // 10.0.0.1

TEST(QueryRateLimiter, ABurstThenOneReplyPerRefill)
{
    QueryRateLimiter limiter;
    for (int i = 0; i < QueryRateLimiter::kBurst; ++i)
        EXPECT_TRUE(limiter.Allow(kVictim, 1000)) << i;
    EXPECT_FALSE(limiter.Allow(kVictim, 1000));
    EXPECT_FALSE(limiter.Allow(kVictim, 1000 + QueryRateLimiter::kRefillMs - 1));
    EXPECT_TRUE(limiter.Allow(kVictim, 1000 + QueryRateLimiter::kRefillMs));
    EXPECT_FALSE(limiter.Allow(kVictim, 1000 + QueryRateLimiter::kRefillMs));
    // A long pause refills no more than a burst.
    int allowed = 0;
    for (int i = 0; i < 10; ++i)
        allowed += limiter.Allow(kVictim, 1000000) ? 1 : 0;
    EXPECT_EQ(allowed, QueryRateLimiter::kBurst);
}

TEST(QueryRateLimiter, OtherSourcesDoNotBuyTheVictimMoreReplies)
{
    // Spoofed requests "from" the victim mixed with a flood from every other address: the replies that
    // reach the victim in one instant stay within one burst.
    QueryRateLimiter limiter;
    int toVictim = 0;
    for (uint32_t other = 1; other < 20000; ++other)
    {
        limiter.Allow(0x0B000000u + other * 7919u, 5000);
        toVictim += limiter.Allow(kVictim, 5000) ? 1 : 0;
    }
    EXPECT_LE(toVictim, QueryRateLimiter::kBurst);
}

TEST(QueryRateLimiter, DistinctSourcesHaveTheirOwnBuckets)
{
    QueryRateLimiter limiter;
    for (int i = 0; i < QueryRateLimiter::kBurst; ++i)
        limiter.Allow(kVictim, 0);
    EXPECT_FALSE(limiter.Allow(kVictim, 0));
    EXPECT_TRUE(limiter.Allow(kVictim + 1, 0));
    EXPECT_TRUE(limiter.Allow(0x7F000001, 0));
}

} // namespace
} // namespace Wobbly
