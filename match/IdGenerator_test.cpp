#include "match/IdGenerator.h"

#include "engine/time/Time.h"

#include <gtest/gtest.h>

namespace Wobbly
{
namespace
{
class IdGeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Engine::Time::Reset();
        IdGenerator::Reset();
    }
    void TearDown() override { Engine::Time::Reset(); }
};

TEST_F(IdGeneratorTest, TimeSinceTheEpoch)
{
    Engine::Time::SetWallClock(IdGenerator::kEpochUnixMs + 1500);
    EXPECT_EQ(IdGenerator::Milliseconds(), 1500);
    EXPECT_EQ(IdGenerator::Seconds(), 1);
    EXPECT_EQ(IdGenerator::Ticks(), 15000000);
}

TEST_F(IdGeneratorTest, ServerBattleIdIsSecondsAboveTheServerId)
{
    Engine::Time::SetWallClock(IdGenerator::kEpochUnixMs + 1000);
    EXPECT_EQ(IdGenerator::ServerGenBattleId(7), (uint64_t{1} << 32) + 7);
}

TEST_F(IdGeneratorTest, ServerBattleIdsDoNotWrapOrRepeat)
{
    // 2040: milliseconds since 2000 are far beyond 32 bits; the ids still grow.
    const int64_t in2040 = 2208988800000;
    Engine::Time::SetWallClock(in2040);
    const uint64_t first = IdGenerator::ServerGenBattleId(7);
    EXPECT_EQ(first >> 32, static_cast<uint64_t>((in2040 - IdGenerator::kEpochUnixMs) / 1000));
    const uint64_t sameSecond = IdGenerator::ServerGenBattleId(7);
    EXPECT_GT(sameSecond, first);
    EXPECT_EQ(sameSecond & 0xFFFFFFFFu, 7u);
    Engine::Time::SetWallClock(in2040 + 50LL * 24 * 3600 * 1000); // past a 32-bit millisecond wrap
    EXPECT_GT(IdGenerator::ServerGenBattleId(7), sameSecond);
}

TEST_F(IdGeneratorTest, BattleIdLayout)
{
    Engine::Time::SetWallClock(IdGenerator::kEpochUnixMs + 123456);
    for (const uint16_t scene : {uint16_t{0}, uint16_t{5}, uint16_t{1023}, uint16_t{1029}})
    {
        const uint64_t id = IdGenerator::GenBattleId(scene);
        EXPECT_EQ(id >> 20, 123456u);
        EXPECT_EQ((id >> 10) & 0x3FF, scene & 0x3FFu) << "the scene never spills into the time";
        EXPECT_LT(id & 0x3FF, 1024u);
    }
}

} // namespace
} // namespace Wobbly
