/*
 * Runs the position, rotation and scale movers through counted physics steps and checks both the
 * transform and the indices their events report. Fifty steps make one second, so the counts follow
 * from the stay times and durations, often with a step or two to spare. Each fixture builds one
 * kind of mover and records its events in `starts` and `ends`. The position and scale tests call
 * Init themselves, while the rotator tests leave it to the first step.
 */
#include "gear/core/MoveBehaviour.h"
#include "gear/core/RotateBehaviour.h"
#include "gear/core/ScaleBehaviour.h"

#include "gear/core/GearTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;
using ::testing::ElementsAre;

// The linear default makes half the time half the way, which the checks in the middle of a segment
// rely on. The target is a position, a turn or a scale, depending on the mover that gets it.
TransformStruct Point(Vector3 target, float stay, float duration, Engine::Ease ease = Engine::Ease::Linear)
{
    TransformStruct point;
    point.targetV3 = target;
    point.ease = ease;
    point.stayTime = stay;
    point.moveDuration = duration;
    return point;
}

class MoverTest : public GearTest
{
protected:
    // A mover at (5, 0, 0) between (5, 2, 0) and (5, 0, 0): 2 s a segment, 1 s at each end.
    MoveBehaviour* Mover(bool loop, bool onServer)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("Border");
        // Has to be set before Init, which takes this position as the origin that the global
        // targets are added to.
        object->GetTransform()->SetPosition({5, 0, 0});
        auto* mover = object->AddComponent<MoveBehaviour>();
        mover->isLoop = loop;
        mover->wayPointList = {Point({0, 2, 0}, 1.0f, 2.0f), Point({0, 0, 0}, 1.0f, 2.0f)};
        mover->SetIsServer(onServer);
        mover->onStartMove.Add([this](int32_t index) { starts.push_back(index); });
        mover->onEndMove.Add([this](int32_t index) { ends.push_back(index); });
        return mover;
    }
    static float Y(const MoveBehaviour* mover) { return mover->GetTransform()->Position().y; }

    // Shared by all movers a test creates through Mover, in the order the events arrive.
    std::vector<int32_t> starts;
    std::vector<int32_t> ends;
};

// At 2 units in 100 steps the mover advances 0.02 a step, so the tolerance of 0.05 in the middle
// of a segment allows about two steps of lag. The segments end near steps 100, 250 and 400, with
// stays of 50 steps between them.
TEST_F(MoverTest, OnTheServerTheSegmentsChainWithTheirStayTimes)
{
    MoveBehaviour* mover = Mover(true, true);
    mover->Init();
    Steps(50);
    EXPECT_NEAR(Y(mover), 1.0f, 0.05f);
    EXPECT_TRUE(mover->isMoving);
    // Half of the elapsed fraction 0.5, plus 0.5 for waypoint 0.
    EXPECT_NEAR(mover->MovePercentage(), 0.75f, 0.02f) << "0.5 and half the fraction towards waypoint 0";
    Steps(51);
    EXPECT_NEAR(Y(mover), 2.0f, 1e-4f);
    EXPECT_NEAR(mover->GetTransform()->Position().x, 5.0f, 1e-4f);
    Steps(25);
    EXPECT_NEAR(Y(mover), 2.0f, 1e-4f) << "waits its stay time";
    EXPECT_FALSE(mover->isMoving);
    // Step 201 in all: the stay ended near step 150, and one of the segment's two seconds has
    // passed since.
    Steps(75);
    EXPECT_NEAR(Y(mover), 1.0f, 0.05f);
    EXPECT_NEAR(mover->MovePercentage(), 0.25f, 0.02f) << "half the fraction towards waypoint 1";
    Steps(52);
    EXPECT_NEAR(Y(mover), 0.0f, 1e-4f);
    Steps(150);
    EXPECT_NEAR(Y(mover), 2.0f, 0.05f) << "loops";
    Steps(5);
    EXPECT_THAT(starts, ElementsAre(0, 1, 0));
    EXPECT_THAT(ends, ElementsAre(0, 1, 0));
}

TEST_F(MoverTest, OnAClientEachSegmentWaitsForTheServersIndex)
{
    MoveBehaviour* mover = Mover(true, false);
    mover->Init();
    // The segment ends near step 100 and its successor on a server would start near step 150, so a
    // mover that chained by itself would already have left the height of 2.
    Steps(160);
    EXPECT_NEAR(Y(mover), 2.0f, 1e-4f) << "stays at the end of the segment";
    EXPECT_THAT(ends, ElementsAre(0));
    mover->MoveToNextIf(1); // a late or wrong index
    Steps(100);
    EXPECT_NEAR(Y(mover), 2.0f, 1e-4f);
    mover->MoveToNextIf(0);
    mover->MoveToNextIf(0); // repeated: ignored, the index is 1 now
    // The index advances as soon as the segment is set up, before its stay time, which is why the
    // second call no longer matches.
    EXPECT_EQ(mover->Index(), 1);
    Steps(50);
    EXPECT_NEAR(Y(mover), 2.0f, 1e-4f) << "the stay time first";
    Steps(102);
    EXPECT_NEAR(Y(mover), 0.0f, 1e-4f);
    EXPECT_THAT(ends, ElementsAre(0, 1));
}

TEST_F(MoverTest, AServerIndexForASegmentStillUnderWayTakesEffectWhenItEnds)
{
    MoveBehaviour* mover = Mover(true, false);
    mover->Init();
    Steps(50);
    ASSERT_TRUE(mover->isMoving);
    mover->MoveToNextIf(0); // the server finished segment 0 before this peer did
    EXPECT_EQ(mover->Index(), 0) << "no second move beside the running one";
    // A second report during the same segment must not advance the mover twice.
    mover->MoveToNextIf(0);
    // Step 102 in all, just past the end of the segment, so the stored report has been used.
    Steps(52);
    EXPECT_THAT(ends, ElementsAre(0)) << "ends once, with its own index";
    EXPECT_EQ(mover->Index(), 1) << "then goes on";
    Steps(50 + 102);
    EXPECT_NEAR(Y(mover), 0.0f, 1e-4f);
    EXPECT_THAT(ends, ElementsAre(0, 1));
    // Longer than the stay of 50 steps, so a report that was not cleared would show as movement
    // towards waypoint 0.
    Steps(100);
    EXPECT_NEAR(Y(mover), 0.0f, 1e-4f) << "and waits for index 1";
}

TEST_F(MoverTest, WithoutLoopTheMoverStopsAndStartDelayHoldsOnlyForTheFirstSegment)
{
    MoveBehaviour* mover = Mover(false, true);
    mover->startDelay = 0.5f;
    mover->Init();
    Steps(25);
    EXPECT_NEAR(Y(mover), 0.0f, 1e-4f) << "the start delay";
    Steps(100);
    EXPECT_NEAR(Y(mover), 2.0f, 1e-4f);
    // Fifty steps of stay and 25 of movement cover a quarter of the way down from 2, giving 1.5.
    // With the start delay of 25 steps instead, the mover would already be at 1.
    Steps(75); // the second segment waits its stay time of 1 s, not the start delay
    EXPECT_NEAR(Y(mover), 1.5f, 0.05f);
    Steps(200);
    EXPECT_NEAR(Y(mover), 0.0f, 1e-4f);
    EXPECT_EQ(mover->Index(), 2) << "stopped past the last waypoint";
    EXPECT_THAT(ends, ElementsAre(0, 1));

    // Init again: from here, and with the start delay again.
    mover->Init();
    // The last waypoint brought the object back to its first position, so the new origin is (5, 0,
    // 0) again and the start delay takes these 25 steps.
    Steps(25);
    EXPECT_NEAR(Y(mover), 0.0f, 1e-4f);
    Steps(50);
    EXPECT_NEAR(Y(mover), 1.0f, 0.05f);
}

TEST_F(MoverTest, AnEmptyListLeavesTheObjectAndLocalModeMovesTheLocalPosition)
{
    MoveBehaviour* empty = Mover(true, true);
    empty->wayPointList.clear();
    empty->Init();
    Steps(10);
    EXPECT_EQ(empty->GetTransform()->Position(), Vector3(5, 0, 0));
    // MoveToNext returns on an empty list before it touches the index, so the value from Init
    // remains.
    EXPECT_EQ(empty->Index(), -1);

    Engine::SceneObject* parent = Engine::SceneObject::Create("Rail");
    parent->GetTransform()->SetPosition({0, 10, 0});
    MoveBehaviour* local = Mover(false, true);
    local->GetTransform()->SetParent(parent->GetTransform(), false);
    local->moveMode = MoveMode::Local;
    // A local target does not get the origin added: x goes from 5 to 1, and the height of 10 comes
    // from the parent alone.
    local->wayPointList = {Point({1, 0, 0}, 0.0f, 0.2f)};
    local->Init();
    Steps(20);
    EXPECT_NEAR(local->GetTransform()->LocalPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(local->GetTransform()->Position().y, 10.0f, 1e-4f);
}

TEST_F(MoverTest, HighSpeedSegmentsEndExactlyOnTheTargetWithAKinematicBody)
{
    MoveBehaviour* mover = Mover(true, true);
    mover->useHighSpeedPhysics = true;
    // 0.7 units in 0.3 s: the steps do not divide the segment.
    mover->wayPointList = {Point({0, 0.7f, 0}, 0.0f, 0.3f), Point({0, 0, 0}, 1.0f, 0.0f)};
    mover->Init();
    Engine::Rigidbody* body = mover->GetComponent<Engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(body->UseGravity());
    EXPECT_EQ(body->GetCollisionDetectionMode(), Engine::CollisionDetectionMode::ContinuousSpeculative);
    std::vector<Vector3> atEnds;
    mover->onEndMove.Add([&](int32_t) { atEnds.push_back(mover->highSpeedEndPos); });
    float highest = 0.0f;
    Steps(3);
    EXPECT_GT(mover->MovePercentage(), 0.0f);
    // Stops at the first reported end, with a limit of 20 steps so that a mover that never arrives
    // fails the test instead of hanging it. The segment itself takes about 15.
    for (int i = 0; i < 20 && ends.empty(); ++i)
    {
        highest = std::max(highest, Y(mover));
        Steps(1);
    }
    ASSERT_THAT(ends, ElementsAre(0));
    // The end is reported when the last move is issued, and the body carries it out in the next
    // physics step.
    Steps(1);
    EXPECT_EQ(mover->GetTransform()->Position(), Vector3(5, 0.7f, 0)) << "exactly on the target";
    EXPECT_LE(highest, 0.7f) << "never past it";
    // Now in the stay before the next segment, which has not yet replaced the start and end
    // points.
    EXPECT_FLOAT_EQ(mover->MovePercentage(), 1.0f);
    // The next segment has no duration: after its stay it arrives at once instead of dividing by zero.
    Steps(50);
    EXPECT_THAT(ends, ElementsAre(0, 1));
    Steps(1);
    EXPECT_EQ(mover->GetTransform()->Position(), Vector3(5, 0, 0));
}

TEST_F(MoverTest, HighSpeedProgressOfASegmentOfNoLengthIsZero)
{
    MoveBehaviour* mover = Mover(false, false);
    mover->useHighSpeedPhysics = true;
    // The target equals the origin, so the end comes within three steps although the duration is a
    // full second.
    mover->wayPointList = {Point({0, 0, 0}, 0.0f, 1.0f)};
    mover->Init();
    Steps(3);
    EXPECT_THAT(ends, ElementsAre(0)) << "already there";
    EXPECT_EQ(mover->MovePercentage(), 0.0f);
}

TEST_F(MoverTest, BetterPhysicsCarriesKinematicChildBodiesAsSeparateBodies)
{
    MoveBehaviour* mover = Mover(false, true);
    mover->useBetterPhysic = true;
    mover->wayPointList = {Point({0, 0, 3}, 0.0f, 0.5f)};
    // The deck is a kinematic body with a solid collider and gets carried. The sensor differs in
    // having a trigger collider and has to stay a child.
    Engine::SceneObject* deck = Engine::SceneObject::Create("Deck");
    deck->GetTransform()->SetParent(mover->GetTransform(), false);
    deck->GetTransform()->SetLocalPosition({0, 1, 0});
    auto* deckBody = deck->AddComponent<Engine::Rigidbody>();
    deckBody->SetIsKinematic(true);
    deck->AddComponent<Engine::BoxCollider>();
    Engine::SceneObject* sensor = Engine::SceneObject::Create("Sensor");
    sensor->GetTransform()->SetParent(mover->GetTransform(), false);
    sensor->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    sensor->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
    mover->Init();
    // Carried bodies move up to the mover's own parent, and this mover has none.
    EXPECT_EQ(deck->GetTransform()->GetParent(), nullptr) << "no longer inherits the mover's transform";
    EXPECT_EQ(sensor->GetTransform()->GetParent(), mover->GetTransform()) << "a trigger is not carried";
    ASSERT_EQ(mover->rigidBodyUnderControl.size(), 1u);
    // The segment takes 25 steps, and the rest lets the deck catch up. Its offset (0, 1, 0) added
    // to the mover's (5, 0, 3) gives (5, 1, 3).
    Steps(40);
    EXPECT_NEAR(deck->GetTransform()->Position().z, 3.0f, 1e-3f);
    EXPECT_NEAR(deck->GetTransform()->Position().y, 1.0f, 1e-3f);
    EXPECT_NEAR(deck->GetTransform()->Position().x, 5.0f, 1e-3f);
}

class RotatorTest : public GearTest
{
protected:
    RotateBehaviour* Rotator(RotateBehaviour::TriggerMode mode, std::vector<TransformStruct> steps)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("Arm");
        auto* rotator = object->AddComponent<RotateBehaviour>();
        rotator->mode = mode;
        rotator->isLoop = true;
        rotator->wayPointList = std::move(steps);
        rotator->onStartRotate.Add([this](int32_t index) { starts.push_back(index); });
        rotator->onEndRotate.Add([this](int32_t index) { ends.push_back(index); });
        return rotator;
    }
    // The angle to identity has no sign, so the side the forward axis leans to supplies it. Near
    // 180 degrees that axis has almost no sideways part and the sign can fall either way.
    static float Yaw(const RotateBehaviour* rotator)
    {
        const Engine::Quaternion q = rotator->GetTransform()->Rotation();
        return Engine::Quaternion::Angle(q, Engine::Quaternion::Identity()) *
               (Engine::Vector3::Dot(q * Engine::Vector3::Forward(), Engine::Vector3::Right()) < 0 ? -1.0f
                                                                                                   : 1.0f);
    }

    std::vector<int32_t> starts;
    std::vector<int32_t> ends;
};

TEST_F(RotatorTest, ATimerRotatorSwingsBackAndForthReportingPreIndex)
{
    RotateBehaviour* rotator = Rotator(RotateBehaviour::TriggerMode::Timer,
                                       {Point({0, 90, 0}, 0.5f, 0.5f), Point({0, -90, 0}, 0.5f, 0.5f)});
    Steps(1); // starts: Init runs the first step
    Steps(25);
    EXPECT_NEAR(Yaw(rotator), 90.0f, 0.5f);
    // Half a second of stay and half a second of turning back by 90 degrees.
    Steps(50);
    EXPECT_NEAR(Yaw(rotator), 0.0f, 0.5f);
    // The reported index is the one before the step being run: step 0 of this looping list of two
    // reports 1, and step 1 reports 0.
    EXPECT_THAT(starts, ElementsAre(1, 0));
    EXPECT_THAT(ends, ElementsAre(1, 0));
    Steps(50);
    EXPECT_NEAR(Yaw(rotator), 90.0f, 0.5f);
}

TEST_F(RotatorTest, ATriggerRotatorTurnsOneStepPerCallWithoutDelay)
{
    RotateBehaviour* rotator = Rotator(RotateBehaviour::TriggerMode::Trigger,
                                       {Point({0, 90, 0}, 2.0f, 0.2f), Point({0, 90, 0}, 2.0f, 0.2f)});
    Steps(20);
    EXPECT_NEAR(Yaw(rotator), 0.0f, 1e-3f) << "nothing moves after Init";
    rotator->MoveToNext();
    // The turn takes 10 steps. With the stay time of 2 s it would not even have begun.
    Steps(11);
    EXPECT_NEAR(Yaw(rotator), 90.0f, 0.5f) << "no stay time in Trigger mode";
    Steps(50);
    EXPECT_NEAR(Yaw(rotator), 90.0f, 0.5f) << "and no chaining";
    rotator->MoveToNext();
    Steps(11);
    // Compared without its sign, which is not stable at half a turn.
    EXPECT_NEAR(std::abs(Yaw(rotator)), 180.0f, 0.5f) << "each step turns further";
}

TEST_F(RotatorTest, WritingIndexPutsTheRotatorOnAStep)
{
    RotateBehaviour* rotator = Rotator(RotateBehaviour::TriggerMode::Trigger,
                                       {Point({0, 10, 0}, 0, 0.1f), Point({0, 10, 0}, 0, 0.1f),
                                        Point({0, 10, 0}, 0, 0.1f), Point({0, 10, 0}, 0, 0.1f)});
    Steps(1);
    rotator->SetIndex(3);
    EXPECT_EQ(rotator->Index(), 3);
    rotator->MoveToNext();
    EXPECT_EQ(rotator->Index(), 0) << "step 0";
    Steps(2);
    // Step 0 was entered from index 3, and that earlier index is the one reported.
    EXPECT_THAT(starts, ElementsAre(3));
    rotator->SetIndex(7);
    // An index beyond the four steps becomes 0 and is not wrapped, which would give 3.
    EXPECT_EQ(rotator->Index(), 0) << "past the end of a looping list";
}

class ScalerTest : public GearTest
{
protected:
    ScaleBehaviour* Scaler(bool onServer)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("Door");
        auto* scaler = object->AddComponent<ScaleBehaviour>();
        scaler->isLoop = true;
        // Stay and movement take 10 steps each, so a chained step needs about 20.
        scaler->wayPointList = {Point({1, 0.1f, 1}, 0.2f, 0.2f), Point({1, 1, 1}, 0.2f, 0.2f)};
        scaler->SetIsServer(onServer);
        scaler->onStartScale.Add([this](int32_t index) { starts.push_back(index); });
        scaler->onEndScale.Add([this](int32_t index) { ends.push_back(index); });
        return scaler;
    }
    std::vector<int32_t> starts;
    std::vector<int32_t> ends;
};

TEST_F(ScalerTest, InitWithAStartIndexBeginsThereAndAClientWaitsForTheFinishedIndex)
{
    ScaleBehaviour* scaler = Scaler(false);
    // Begins on waypoint 1 without its stay time, so 11 steps are enough for the movement of 10.
    scaler->Init(1);
    EXPECT_EQ(scaler->Index(), 1);
    EXPECT_TRUE(scaler->isMoving) << "moving from the call on";
    Steps(11);
    EXPECT_NEAR(scaler->GetTransform()->LocalScale().y, 1.0f, 1e-4f);
    EXPECT_FALSE(scaler->isMoving);
    EXPECT_THAT(starts, ElementsAre(0)) << "preIndex at the start";
    EXPECT_THAT(ends, ElementsAre(1)) << "the finished index at the end";
    // Long enough for another stay and movement, so a second end would show if a client chained.
    Steps(30);
    EXPECT_THAT(ends, ElementsAre(1)) << "a client does not chain";
    scaler->MoveToNextIf(0);
    EXPECT_EQ(scaler->Index(), 1) << "not the finished index";
    // Only the index that just finished is accepted, and the step after the last wraps to 0.
    scaler->MoveToNextIf(1);
    EXPECT_EQ(scaler->Index(), 0);
    Steps(22);
    EXPECT_NEAR(scaler->GetTransform()->LocalScale().y, 0.1f, 1e-4f);
}

TEST_F(ScalerTest, OnTheServerStepsChain)
{
    ScaleBehaviour* scaler = Scaler(true);
    scaler->Init();
    Steps(11);
    EXPECT_NEAR(scaler->GetTransform()->LocalScale().y, 0.1f, 1e-4f);
    // A stay and a movement of 10 steps each, with two to spare. The third step would end only
    // near step 50, so two ends are expected.
    Steps(22);
    EXPECT_NEAR(scaler->GetTransform()->LocalScale().y, 1.0f, 1e-4f);
    EXPECT_THAT(ends, ElementsAre(0, 1));
}

} // namespace
} // namespace Wobbly::Testing
