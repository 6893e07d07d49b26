/*
 * Checks the shared score of the snowball level from both ends of the wire. Points go in through
 * AddScore or AddGroupPoint, the recorder shows which calls were sent, and advancing frames lets
 * the flow react to the score. Client behaviour is tested by switching the runtime type on a level
 * that was started as a server.
 */
#include "modes/race/CorvidGameFlowManager_Snow.h"

#include "modes/race/LevelFlowTestSupport.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

constexpr int32_t kSnowBit = 32;

class SnowTest : public LevelFlowFixture
{
protected:
    void Write(int32_t players, const std::string& fields = R"("gameDuration": 60)")
    {
        WriteFlowLevel(CorvidGameFlowManager_Snow::TypeName, kSnowBit, players, 1, fields);
    }
    CorvidGameFlowManager_Snow* Snow() const { return FlowAs<CorvidGameFlowManager_Snow>(); }
    // Takes the racers in turn: ten points over three racers give the first four and the others
    // three each. At least one racer must exist, because the index is taken modulo their number.
    void Points(int count)
    {
        for (int i = 0; i < count; ++i)
            Snow()->AddScore(1, *racers[static_cast<size_t>(i) % racers.size()]);
    }
};

struct ResultCase
{
    const char* name;
    int points;
    int32_t gameDuration;
    bool won;
};

class SnowResultTest : public SnowTest, public ::testing::WithParamInterface<ResultCase>
{
};

TEST_P(SnowResultTest, OnADedicatedServerTheScoreDecidesAndEveryoneIsToldTheSameResult)
{
    const ResultCase& c = GetParam();
    CallRecorder calls;
    Write(3, R"("gameDuration": )" + std::to_string(c.gameDuration));
    StartLevel();
    Points(c.points);
    EXPECT_EQ(Snow()->Score, c.points) << "the deciding process counts every point it sends";
    EXPECT_EQ(calls.Count("RpcSyncPointClient"), c.points);
    // Scoring does not change the state itself; the flow sees the score at its check in the next
    // frame.
    EXPECT_EQ(Snow()->State(), GameState::Gaming);
    Frames(1, kFrame);
    if (c.won)
    {
        EXPECT_EQ(Snow()->State(), GameState::Ending) << "the next frame ends the level";
    }
    ASSERT_TRUE(UntilLevelOver());
    const std::vector<const CallRecorder::Call*> told = calls.Of("RpcPlayerInfoClient");
    ASSERT_EQ(told.size(), 3u) << "one per character still playing";
    for (const CallRecorder::Call* call : told)
        EXPECT_EQ(CallRecorder::Argument<bool>(*call, 0), c.won);
    EXPECT_TRUE(Winners().empty()) << "the battle's lists stay empty";
    EXPECT_TRUE(Losers().empty());
}

// Ten points end the level long before its 60 seconds. Nine are one short, and the 2 second clock
// brings the time-out quickly.
INSTANTIATE_TEST_SUITE_P(Scores, SnowResultTest,
                         ::testing::Values(ResultCase{"ten", 10, 60, true},
                                           ResultCase{"nine_at_time_out", 9, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SnowTest, AGroupPointCountsOnlyInPlayAndAScoreInAnyState)
{
    CallRecorder calls;
    // The one second intro leaves frames before play in which both ways of scoring can be tried.
    Write(2, R"("gameDuration": 60, "animationDuration": 1.0)");
    UntilIntro();
    ASSERT_NE(Snow()->State(), GameState::Gaming);
    Snow()->AddGroupPoint(1);
    EXPECT_EQ(calls.Count("RpcSyncPointClient"), 0);
    Snow()->AddScore(1, *racers[0]);
    EXPECT_EQ(calls.Count("RpcSyncPointClient"), 1);
    ASSERT_TRUE(FramesUntil([this] { return Snow()->State() == GameState::Gaming; }, kFrame));
    EXPECT_EQ(Snow()->Score, 0) << "play starts from nothing";
    Snow()->AddGroupPoint(2);
    EXPECT_EQ(Snow()->Score, 2);
    // Index 1 is the second call sent: the refused group point sent none and the intro's AddScore
    // sent the first. It carries the increment of 2.
    EXPECT_EQ(CallRecorder::Argument<int32_t>(*calls.Of("RpcSyncPointClient")[1], 0), 2);
}

TEST_F(SnowTest, OnAHostAPointCountsOnceAndTheWidgetHearsIt)
{
    Write(2);
    StartLevel(RuntimeType::host);
    std::vector<int32_t> heard;
    Snow()->onClientAddPoint.Add([&](int32_t points) { heard.push_back(points); });
    Snow()->AddScore(1, *racers[0]);
    // The host runs its own call's handler too.
    Snow()->RpcSyncPointClient(1);
    Frames(4, kFrame);
    // Only AddScore counted. If the handler added on the host too, the score would be 2 or more.
    EXPECT_EQ(Snow()->Score, 1);
    EXPECT_FALSE(heard.empty());
    for (int32_t points : heard)
        EXPECT_EQ(points, 1);
}

TEST_F(SnowTest, APhoneAddsTheServersPointsAndReportsNoneOfItsOwn)
{
    Write(2);
    StartLevel();
    std::vector<int32_t> heard;
    Snow()->onClientAddPoint.Add([&](int32_t points) { heard.push_back(points); });
    // The runtime type is static, so this turns the same level into a client; it is set back below
    // before the fixture continues.
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    Snow()->AddScore(5, *racers[0]);
    EXPECT_EQ(Snow()->Score, 0) << "a phone's report goes nowhere";
    Snow()->RpcSyncPointClient(3);
    Snow()->RpcPlayerInfoClient(true, "snowy", 2);
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
    // The 5 reported as a client was dropped, so only the server's 3 is in the copy.
    EXPECT_EQ(Snow()->Score, 3);
    EXPECT_EQ(heard, (std::vector<int32_t>{3}));
    ASSERT_EQ(Snow()->winnersInfo.size(), 1u);
    EXPECT_EQ(Snow()->winnersInfo[0]->NickName, "snowy");
    EXPECT_EQ(Snow()->winnersInfo[0]->Gender, 2u);
}

TEST_F(SnowTest, TheFieldIsScatteredOverSeveralIntroFrames)
{
    Write(2, R"("gameDuration": 60, "animationDuration": 2.0)");
    Battle(RuntimeType::server);
    ASSERT_TRUE(FramesUntil([this] { return Snow() != nullptr && Snow()->snowballsSpawned > 0; }, kFrame));
    // The routine suspends right after the 50th ball, so the first count seen between frames is
    // exactly one batch.
    EXPECT_EQ(Snow()->snowballsSpawned, CorvidGameFlowManager_Snow::kSnowballsPerFrame);
    // The other 450 balls need nine more batches, one per frame.
    ASSERT_TRUE(FramesUntil([this] { return Snow()->snowballsSpawned == 500; }, kFrame, 20));
}

} // namespace
} // namespace Wobbly::Testing
