// Door leaves, the timed pairs and the polarity doors on the battle server.
#include "gear/core/DoorLeaves.h"
#include "gear/core/PolarityDoors.h"

#include "engine/services/Random.h"
#include "gear/core/DoorTestSupport.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

// The leaves in these tests have no parent and no rotation, so a leaf's own right axis is the
// world x axis and X reads the travelled distance straight from the position.
class DoorLeafTest : public GearTest
{
protected:
    Door* Leaf(Vector3 position = {})
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("Leaf");
        object->GetTransform()->SetPosition(position);
        return object->AddComponent<Door>();
    }
    static float X(const Door* door) { return door->GetTransform()->Position().x; }
};

TEST_F(DoorLeafTest, AMoveOfThreeAtHalfAFrameTakesSixFramesAndRecordsTheEndInTheSeventh)
{
    Door* leaf = Leaf();
    leaf->Move(Vector3::Right(), 0.5f, 3.0f, true);
    EXPECT_FLOAT_EQ(X(leaf), 0.5f) << "the first step lands in the frame of the call";
    // Move itself made the first step, so four frames give 0.5 + 4 * 0.5 = 2.5 and a fifth reaches
    // 3.0. The leaf then stands on its target for one frame before isOpen turns true, so code that
    // waits for isOpen reacts a frame after the pose is reached.
    Steps(4);
    EXPECT_FLOAT_EQ(X(leaf), 2.5f);
    EXPECT_FALSE(leaf->isOpen);
    Steps(1);
    EXPECT_FLOAT_EQ(X(leaf), 3.0f) << "six steps";
    EXPECT_FALSE(leaf->isOpen);
    Steps(1);
    EXPECT_TRUE(leaf->isOpen) << "recorded in the seventh frame";
    EXPECT_FLOAT_EQ(X(leaf), 3.0f);
}

TEST_F(DoorLeafTest, TheLastStepIsShortenedSoEveryMoveEndsExactlyOnItsDistance)
{
    struct Case
    {
        float speed, distance;
        bool smooth;
    };
    // Per frame, 0.5 divides 3 evenly, while 0.7 makes four steps to 2.8 and leaves 0.2 for the
    // fifth. Per second, with frames of 0.02 s, 2.0 gives 75 steps of 0.04, and 1.3 gives 38 steps
    // of 0.026 to 0.988 and a last one of 0.012.
    for (const Case c :
         {Case{0.5f, 3.0f, false}, Case{0.7f, 3.0f, false}, Case{2.0f, 3.0f, true}, Case{1.3f, 1.0f, true}})
    {
        Door* leaf = Leaf();
        // The direction of length 3 would carry the leaf too far if MoveSmooth did not normalise
        // it.
        if (c.smooth)
            leaf->MoveSmooth({3, 0, 0}, c.speed, c.distance, true);
        else
            leaf->Move(Vector3::Right(), c.speed, c.distance, true);
        Steps(200);
        EXPECT_TRUE(leaf->isOpen);
        EXPECT_NEAR(X(leaf), c.distance, 1e-5f) << c.speed << " " << c.distance;
    }
}

TEST_F(DoorLeafTest, ASecondMoveReplacesTheRunningOneAndEndsOnItsOwnTarget)
{
    Door* leaf = Leaf();
    leaf->Move(Vector3::Right(), 0.5f, 3.0f, true);
    Steps(2);
    ASSERT_FLOAT_EQ(X(leaf), 1.5f);
    // The new distance counts from where the leaf stands, not from where it began: 1.5 - 3.0 =
    // -1.5. Had the first move gone on, its remaining 1.5 would have ended at 0.
    leaf->Move(Vector3::Left(), 0.5f, 3.0f, false);
    Steps(20);
    EXPECT_FLOAT_EQ(X(leaf), -1.5f) << "the first move no longer adds its steps";
    EXPECT_FALSE(leaf->isOpen);
    EXPECT_FALSE(leaf->IsMoving());
}

TEST_F(DoorLeafTest, AMoveThatCannotProgressLandsAtOnce)
{
    Door* leaf = Leaf();
    // At speed 0 no frame would bring the leaf nearer, so the whole distance and the flag are
    // applied within the call; no frame is stepped before the checks.
    leaf->Move(Vector3::Right(), 0.0f, 2.0f, true);
    EXPECT_FLOAT_EQ(X(leaf), 2.0f);
    EXPECT_TRUE(leaf->isOpen);
}

// A pair with both leaves under the gear.
template <class Pair> Pair* MakePair(float delay, float speed)
{
    Rooted r = MakeRooted("Pair");
    Door* left = Engine::SceneObject::Create("Left")->AddComponent<Door>();
    Door* right = Engine::SceneObject::Create("Right")->AddComponent<Door>();
    Pair* pair = r.object->AddComponent<Pair>();
    pair->leftDoor = left;
    pair->rightDoor = right;
    pair->firstOpenDelay = delay;
    pair->switchSpeed = speed;
    pair->moveDistance = 1.0f;
    // Activation comes last, once the leaves and timings are in place.
    r.object->SetActive(true);
    return pair;
}

TEST_F(DoorLeafTest, ARythmedPairFirstOpensAfterTwiceItsDelayAndThenKeepsItsRhythm)
{
    auto* pair = MakePair<RythmedDoor>(0.5f, 0.25f);
    pair->openDuration = 1.0f;
    pair->closeDuration = 1.0f;
    // The delay of 0.5 s is 25 frames, so 26 cover the count that sets isActive. The cycle then
    // waits the same delay again before it moves a leaf.
    Steps(26);
    EXPECT_TRUE(pair->isActive) << "the delay was counted";
    EXPECT_TRUE(pair->canBeTriggered);
    EXPECT_FLOAT_EQ(pair->leftDoor->GetTransform()->Position().x, 0.0f);
    Steps(26);
    EXPECT_LT(pair->leftDoor->GetTransform()->Position().x, 0.0f) << "and waited a second time";
    Steps(10);
    EXPECT_TRUE(pair->BothOpen());
    EXPECT_FLOAT_EQ(pair->leftDoor->GetTransform()->Position().x, -1.0f);
    EXPECT_FLOAT_EQ(pair->rightDoor->GetTransform()->Position().x, 1.0f);
    // 60 frames are 1.2 s: enough for the openDuration of 1 s and the closing steps of 0.25, but
    // too short for the closeDuration after them, so the pair is met shut.
    Steps(60);
    EXPECT_TRUE(pair->NoneOpen());
    EXPECT_FLOAT_EQ(pair->leftDoor->GetTransform()->Position().x, 0.0f);
}

TEST_F(DoorLeafTest, ARandomPairWithCertainRollsSwitchesOnEveryRoll)
{
    Engine::Random::SetSeed(7);
    auto* pair = MakePair<RandomDoor>(0.0f, 1.0f);
    pair->switchProbability = 1.0f;
    pair->randomCycle = 0.5f;
    int switches = 0;
    bool last = pair->BothOpen() && !pair->NoneOpen();
    // 300 frames are 6 s and a half cycle takes a little over 0.5 s, so about 11 fit; the bound of
    // 9 leaves room for the frames spent on starting and moving.
    for (int i = 0; i < 300; ++i)
    {
        Steps(1);
        const bool open = pair->BothOpen() && !pair->NoneOpen();
        switches += open != last;
        last = open;
    }
    // Each half cycle: a roll, a one-frame move and a wait of 0.5 s.
    EXPECT_GE(switches, 9);
    pair->switchProbability = 0.0f;
    int rolls = 0;
    for (int i = 0; i < 1000; ++i)
        rolls += pair->GetRandomBool();
    EXPECT_EQ(rolls, 0) << "only a roll of exactly 0 passes";
}

// The two doors move along different axes, plus on x and minus on z, so each one's travel is read
// from its own coordinate.
class PolarityTest : public GearTest
{
protected:
    void SetUp() override
    {
        GearTest::SetUp();
        Engine::SceneObject* object = Engine::SceneObject::Create("Polarity");
        // The system's object stays inactive until the groups, the handle and its stick are
        // linked, so that its start finds them.
        object->SetActive(false);
        positive = Engine::SceneObject::Create("Positive");
        negative = Engine::SceneObject::Create("Negative");
        plus = Engine::SceneObject::Create("PlusDoor")->AddComponent<PolarityDoor>();
        plus->GetTransform()->SetParent(positive->GetTransform(), false);
        plus->moveDisplacement = {4, 0, 0};
        minus = Engine::SceneObject::Create("MinusDoor")->AddComponent<PolarityDoor>();
        minus->GetTransform()->SetParent(negative->GetTransform(), false);
        minus->moveDisplacement = {0, 0, 4};
        stick = Engine::SceneObject::Create("Stick");
        handle = Engine::SceneObject::Create("Handle")->AddComponent<PolarityDoorsHandle>();
        handle->stick = stick;
        system = object->AddComponent<PolarityDoorsSystem>();
        system->positiveDoorsGroup = positive->GetTransform();
        system->negetiveDoorsGroup = negative->GetTransform();
        system->handle = handle;
        object->SetActive(true);
        Steps(1);
    }
    static Vector3 At(const PolarityDoor* door) { return door->GetTransform()->Position(); }

    Engine::SceneObject* positive = nullptr;
    Engine::SceneObject* negative = nullptr;
    Engine::SceneObject* stick = nullptr;
    PolarityDoor* plus = nullptr;
    PolarityDoor* minus = nullptr;
    PolarityDoorsHandle* handle = nullptr;
    PolarityDoorsSystem* system = nullptr;
};

TEST_F(PolarityTest, TheServerOpensThePositiveGroupAndAStrikeSwapsTheGroupsAtTwoUnitsASecond)
{
    EXPECT_EQ(At(plus), Vector3(4, 0, 0)) << "positive doors start open";
    EXPECT_TRUE(plus->isOpen);
    EXPECT_EQ(At(minus), Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(plus->speed, 2.0f);
    EXPECT_NEAR(stick->GetTransform()->EulerAngles().z, 30.0f, 1e-3f);
    ASSERT_TRUE(handle->_grabbedReady);

    handle->Attacked();
    EXPECT_FALSE(handle->IsPositive);
    // A tilt of -30 degrees reads as 330 because the angle is reported from 0 to 360.
    EXPECT_NEAR(stick->GetTransform()->EulerAngles().z, 330.0f, 1e-3f);
    Steps(50);
    EXPECT_NEAR(At(plus).x, 2.0f, 0.05f) << "2 units in one second";
    EXPECT_NEAR(At(minus).z, 2.0f, 0.05f);
    // The whole way of 4 units takes 2 s, or 100 frames; 50 + 60 = 110 frames cover it.
    Steps(60);
    EXPECT_NEAR(At(plus).x, 0.0f, 1e-4f);
    EXPECT_NEAR(At(minus).z, 4.0f, 1e-4f);
    EXPECT_FALSE(plus->isOpen);
    EXPECT_TRUE(minus->isOpen);
}

TEST_F(PolarityTest, AStrikeInTheCoolDownDoesNothingAndALaterOneReturnsBothGroups)
{
    handle->Attacked();
    Steps(10);
    handle->Attacked();
    EXPECT_FALSE(handle->IsPositive) << "0.2 s into the 1 s cool-down";
    // 10 + 50 frames put the next strike 1.2 s after the first, past the cool-down. The doors are
    // still under way then, plus near 4 - 60 * 0.04 = 1.6, so the test also covers a reversal in
    // mid-move.
    Steps(50);
    ASSERT_TRUE(handle->_grabbedReady);
    handle->Attacked();
    EXPECT_TRUE(handle->IsPositive);
    Steps(150);
    EXPECT_NEAR(At(plus).x, 4.0f, 1e-4f);
    EXPECT_NEAR(At(minus).z, 0.0f, 1e-4f);
}

TEST_F(PolarityTest, OnlyAnAttackingCharactersAttackVolumeStrikesOnTheServer)
{
    GearCharacter hitter = MakeCharacter("Hitter", Who::Bot);
    Engine::SceneObject* volume = Engine::SceneObject::Create("Attack");
    volume->SetTag(Attackable::AttackTriggerTag);
    // The parent link is the only tie between the volume and the walker whose isAttacking flag
    // decides the outcome.
    volume->GetTransform()->SetParent(hitter.object->GetTransform(), false);
    Engine::Collider* collider = volume->AddComponent<Engine::BoxCollider>();
    handle->OnTriggerEnter(*collider);
    EXPECT_TRUE(handle->IsPositive) << "not attacking";
    hitter.walker->isAttacking = true;
    // This hit follows in the same frame, so it also shows that a refused hit starts no cool-down.
    handle->OnTriggerEnter(*collider);
    EXPECT_FALSE(handle->IsPositive);
}

} // namespace
} // namespace Wobbly::Testing
