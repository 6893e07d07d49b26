// The ball emitter on a peer in an offline room (so that the gear factory's network spawns run): the
// timetable, the start positions with their clips, the flow's refill requests, serials and the state
// of play.
#include "gear/modes/ball/BallTestSupport.h"
#include "gear/modes/ball/SpeedBallEmitter.h"

#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/pools/INetworkTemplatePool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Wobbly::Testing
{
namespace
{
using Corvid::Network::CorvidNetwork;
using Corvid::Network::ObjectArray;

// One ball as the flow received it. Type, velocity and clip come from the network instantiation
// data, so the tests check what would be sent to other peers, not the emitter's own fields.
struct Emission
{
    // Sum of the fixture's own frames, counted from the first Run and including time spent outside
    // play, so it can differ from the emitter's PlayingClock.
    float time;
    BallType type;
    float sideX; // x of the start velocity: > 0 to the left of forward (+z), < 0 to the right
    std::string clip;
    Engine::Vector3 position;
    int32_t serial;
};

class SpeedBallEmitterTest : public BallTest
{
protected:
    void SetUp() override
    {
        BallTest::SetUp();
        CorvidNetwork::SetOfflineMode(true);
        ASSERT_TRUE(CorvidNetwork::CreateRoom(Corvid::Network::EnterRoomParams{}));
        for (const char* file : {"ball_plain", "ball_predicted", "ball_nothing"})
        {
            auto loaded = store.LoadTemplate(std::string("templates/") + file + ".json");
            ASSERT_NE(loaded, nullptr) << file;
            // Registered under the root object's name, not the file name, which is why MakeEmitter
            // asks for "BallPlain" and not "ball_plain".
            CorvidNetwork::TemplatePool().RegisterTemplate(loaded->Root().name, loaded);
        }
    }

    // Builds an emitter whose start position i lies at x = 10 * i, so a recorded ball's x tells
    // which position it came from. The clip list is taken as given and may be shorter than the
    // positions.
    SpeedBallEmitter* MakeEmitter(int positions, std::vector<std::string> clips)
    {
        SpeedBallEmitter* emitter = MakeGear<SpeedBallEmitter>("Emitter");
        emitter->smallBallTemplate = "BallPlain";
        emitter->mediumBallTemplate = "BallPredicted";
        // Gold and medium share one template here, so a ball's type can be told only from its
        // instantiation data.
        emitter->goldBallTemplate = "BallPredicted";
        for (int i = 0; i < positions; ++i)
        {
            Engine::SceneObject* at = Engine::SceneObject::Create("Start" + std::to_string(i));
            at->GetTransform()->SetPosition({10.0f * static_cast<float>(i), 0.0f, 0.0f});
            emitter->startPosList.emplace_back(at->GetTransform());
        }
        emitter->startAnimList = std::move(clips);
        return emitter;
    }

    // Frames of 0.02 s for `seconds`, recording each new ball the flow's bot director gets.
    void Run(float seconds)
    {
        // Rounds instead of truncating, because a float quotient just below a whole number would
        // lose a frame; 0.1 s gives 5 frames.
        const int steps = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < steps; ++i)
        {
            Steps(1);
            elapsed += kStep;
            // The index survives between runs, so a ball is recorded once, in the frame it first
            // shows up, even if several arrive together.
            while (seen < flow->botBalls.size())
            {
                Engine::SceneObject* ball = flow->botBalls[seen++];
                // The items are read by position: 0 is the type as a byte, 1 the start velocity, 2
                // the clip name. A change to that order has to be made here too.
                const auto* data = ball->GetComponent<Corvid::Network::CorvidNetworkView>()
                                       ->InstantiationData()
                                       .Get<ObjectArray>();
                const auto* base = ball->GetComponent<SpeedBallBase>();
                const auto& v = *data->items[1].Get<Corvid::Network::CorvidVector3>();
                emissions.push_back({elapsed, static_cast<BallType>(*data->items[0].Get<uint8_t>()), v.x,
                                     *data->items[2].Get<std::string>(), ball->GetTransform()->Position(),
                                     base->speedBallId});
            }
        }
    }

    float elapsed = 0.0f;
    size_t seen = 0;
    std::vector<Emission> emissions;
};

TEST_F(SpeedBallEmitterTest, ABidirectionalGoldRuleEmitsRightLeftRightLeftTwoSecondsApartFromItsTime)
{
    Flow();
    SpeedBallEmitter* emitter = MakeEmitter(3, {"ClipA", "ClipB", "ClipC"});
    emitter->emitterRules.push_back({BallType::Gold, BallDirection::Left, 30.0f, 2, true});
    // Long enough to expand the rules, far too short for the entry at 30 s. A count of 2 on both
    // sides makes 2 * 2 = 4 single balls.
    Run(0.1f);
    ASSERT_EQ(emitter->Queue().size(), 4u);
    // With 2 s between balls the last one is due at about 30 + 3 * 2 = 36 s, so 40.1 s in total
    // leaves room.
    Run(40.0f);
    ASSERT_EQ(emissions.size(), 4u);
    EXPECT_GE(emissions[0].time, 30.0f);
    for (size_t i = 0; i < emissions.size(); ++i)
    {
        EXPECT_EQ(emissions[i].type, BallType::Gold);
        EXPECT_EQ(emissions[i].sideX < 0.0f, i % 2 == 0) << "Right first, then Left: ball " << i;
        // The shared counter rests at -1 and the first ball takes the next number, 0.
        EXPECT_EQ(emissions[i].serial, static_cast<int32_t>(i)) << "serials start at 0";
        if (i > 0)
        {
            // The small allowance absorbs the rounding from adding up many 0.02 s frames.
            EXPECT_GE(emissions[i].time - emissions[i - 1].time, 2.0f - 1e-3f);
        }
    }
    // Positions 0, 1, 2, 0 with the clip of the same index.
    const std::vector<std::string> clips = {"ClipA", "ClipB", "ClipC", "ClipA"};
    const std::vector<float> xs = {0.0f, 10.0f, 20.0f, 0.0f};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(emissions[i].clip, clips[i]);
        EXPECT_NEAR(emissions[i].position.x, xs[i], 1e-4f);
    }
    // Four balls over three positions leave the index at 4 % 3 = 1, ready for the next ball.
    EXPECT_EQ(emitter->startPosIndex, 1);
}

TEST_F(SpeedBallEmitterTest, AStartPositionBeyondTheClipListEmitsWithoutAClipAndTheLoadSaysSo)
{
    Flow();
    SpeedBallEmitter* emitter = MakeEmitter(3, {"ClipA", "ClipB"});
    emitter->emitterRules.push_back({BallType::Small, BallDirection::Left, 0.0f, 3, false});
    // The balls come at about 2, 4 and 6 s and use positions 0, 1 and 2; only the last has no
    // clip.
    Run(7.0f);
    EXPECT_TRUE(log.Contains("has 2 emission clips for 3 start positions"));
    ASSERT_EQ(emissions.size(), 3u);
    // A missing clip is sent as the text "null", so the item is still present in the data.
    EXPECT_EQ(emissions[2].clip, "null");
    // The plain ball gets its type and velocity on the server instance.
    const auto* plain = flow->botBalls[0]->GetComponent<SpeedBall>();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Bonus, 1);
    // Turning the start velocity to a side keeps its length, so the default speed of 10 remains,
    // less a little rounding.
    EXPECT_GT(plain->startVelocity.Magnitude(), 9.99f);
}

TEST_F(SpeedBallEmitterTest, ARefillGoesBeforeADueTimetableEntryAndOneAtTwoMediumBallsIsDropped)
{
    Flow();
    SpeedBallEmitter* emitter = MakeEmitter(1, {});
    emitter->isEmitNewBall = true;
    emitter->emitterRules.push_back({BallType::Small, BallDirection::Left, 0.0f, 1, false});
    // Expands the timetable first. Its entry is due at 0 s but held back by the interval, so the
    // refill really has something to overtake.
    Run(0.1f);
    flow->RequestBalls(2);
    ASSERT_EQ(emitter->Queue().size(), 3u);
    Run(7.0f);
    ASSERT_EQ(emissions.size(), 3u);
    EXPECT_EQ(emissions[0].type, BallType::Medium);
    EXPECT_EQ(emissions[1].type, BallType::Medium);
    EXPECT_EQ(emissions[2].type, BallType::Small);
    EXPECT_EQ(emissions[0].clip, "null");
    EXPECT_EQ(flow->served, 1) << "the request is served by the next emission, once";
    EXPECT_EQ(flow->botBalls[0]->GetComponent<SpeedBallCmd>()->Bonus, 2);

    // Sets the flow's count by hand, so the limit is tested apart from the balls emitted above.
    flow->medium = 2;
    flow->RequestBalls(2);
    EXPECT_TRUE(emitter->Queue().empty()) << "dropped at two medium balls";
    // Longer than the 2 s interval, so a wrongly queued ball would have appeared.
    Run(3.0f);
    EXPECT_EQ(emissions.size(), 3u);
    EXPECT_EQ(flow->served, 1);
}

TEST_F(SpeedBallEmitterTest, NothingIsEmittedAndNoClockRunsOutsideGaming)
{
    Flow(GameState::Counting);
    SpeedBallEmitter* emitter = MakeEmitter(1, {});
    emitter->emitterRules.push_back({BallType::Medium, BallDirection::Left, 1.0f, 1, false});
    // Five seconds would satisfy both the rule's 1 s and the 2 s interval if the clocks ran.
    Run(5.0f);
    EXPECT_TRUE(emissions.empty());
    EXPECT_FLOAT_EQ(emitter->PlayingClock(), 0.0f);
    flow->Play(GameState::Gaming);
    // The rule is due after 1 s, but the interval holds the ball until 2 s; the next run reaches
    // 2.2 s.
    Run(1.9f);
    EXPECT_TRUE(emissions.empty()) << "the interval counts from the start of play";
    Run(0.3f);
    ASSERT_EQ(emissions.size(), 1u);
    EXPECT_EQ(flow->medium, 1) << "a medium rule counts its ball";
    flow->Play(GameState::Ending);
    emitter->emitterRules.clear();
}

TEST_F(SpeedBallEmitterTest, ATemplateWithoutABallLogsAndStopsTheEmission)
{
    Flow();
    SpeedBallEmitter* emitter = MakeEmitter(1, {});
    emitter->mediumBallTemplate = "BallNothing";
    emitter->emitterRules.push_back({BallType::Medium, BallDirection::Left, 0.0f, 1, false});
    Run(2.5f);
    EXPECT_TRUE(log.Contains("No speed ball script was found for "));
    // The failed entry is taken off the queue and not retried, and no medium ball is counted for
    // it.
    EXPECT_TRUE(emitter->Queue().empty());
    EXPECT_EQ(flow->medium, 0);
}

} // namespace
} // namespace Wobbly::Testing

namespace Wobbly::Testing
{
namespace
{

// A phone's copy of either call is refused by every receiver and by the room's relay.
TEST(BallCallTableTest, TheBallsCallsComeOnlyFromTheServer)
{
    using Corvid::Network::RpcDirection;
    const auto direction = [](const Corvid::Network::RpcClassMethods& table, std::string_view name)
    {
        for (const auto& method : table.Methods())
            if (method.Name() == name)
                return method.Direction();
        // An unknown name yields a value the expectations reject, so a renamed or unregistered
        // call fails the test.
        return RpcDirection::Unrestricted;
    };
    EXPECT_EQ(direction(SpeedBallEmitter::CorvidRpcClassTable(), "RpcEmitterBallStart"),
              RpcDirection::ClientRpc);
    EXPECT_EQ(direction(SpeedBall::CorvidRpcClassTable(), "RpcLockRotationAndYOnClient"),
              RpcDirection::ClientRpc);
}

} // namespace
} // namespace Wobbly::Testing
