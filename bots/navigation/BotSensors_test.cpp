// The trigger sensor, the warning volume, the attack and random-move behaviours and the arena points on
// small fixtures.
#include "bots/BotTestSupport.h"
#include "bots/navigation/AiAttackBehaviour.h"
#include "bots/navigation/AiPoint.h"
#include "bots/navigation/AiRandomMoveBehaviour.h"
#include "bots/navigation/AiTriggerArea.h"
#include "engine/physics/Physics.h"
#include "bots/navigation/BotSchedule.h"
#include "bots/navigation/WarningArea.h"
#include "engine/physics/SphereCollider.h"
#include "net/objects/views/CorvidNetworkView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace Wobbly
{
namespace
{

using Engine::Vector3;

// Fixture for tests that either call the trigger callbacks by hand, to choose exactly who is
// inside, or step the physics to see whether real overlaps reach them. The helpers build a sensor
// and compare its answers without regard to order.
class BotSensorTest : public Testing::BotTest
{
protected:
    // A sensor sphere on a child of the bot, as the bot template carries it.
    static AiTriggerArea* SensorOn(Bot& bot, float radius = 2.0f)
    {
        Engine::SceneObject* child = Engine::SceneObject::Create("AiTriggerArea");
        child->SetLayer(2);
        child->GetTransform()->SetParent(bot.object->GetTransform(), false);
        auto* body = child->AddComponent<Engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* sphere = child->AddComponent<Engine::SphereCollider>();
        sphere->SetIsTrigger(true);
        sphere->SetRadius(radius);
        auto* sensor = child->AddComponent<AiTriggerArea>();
        // The owner is set only after the component is created, so OnCreated cannot rely on it.
        // From here on the sensor no longer asks for the tag.
        sensor->selfPlayer = bot.character;
        return sensor;
    }
    // A set also hides duplicates, so tests about double entries compare the list's size instead.
    static std::set<PlayerBase*> AsSet(const std::vector<PlayerBase*>& list)
    {
        return {list.begin(), list.end()};
    }
};

// The bots stand 30 m apart and the sphere reaches 2 m, so the entries come from the direct calls
// alone.
TEST_F(BotSensorTest, GroupsAnswerByTheOwnersGroup)
{
    Bot owner = MakeBot({0.0f, 50.0f, 0.0f});
    AiTriggerArea* sensor = SensorOn(owner);
    Bot a = MakeBot({0.0f, 50.0f, 30.0f});
    Bot b = MakeBot({0.0f, 50.0f, 60.0f});
    Bot c = MakeBot({0.0f, 50.0f, 90.0f});
    a.character->groupId = 2;
    b.character->groupId = 3;
    c.character->groupId = -1;
    for (const Bot* bot : {&a, &b, &c})
        sensor->OnTriggerEnter(*bot->capsule);
    struct Case
    {
        int32_t owner;
        AiGroupType group;
        std::set<PlayerBase*> expected;
    };
    // For an owner of group 2, a is of the same group, while b (3) and c (-1) both count as
    // different. For an owner of -1 the same-group answer is empty although c is -1 too, and all
    // three count as different.
    const Case cases[] = {
        {2, AiGroupType::SameGroup, {a.character}},
        {2, AiGroupType::DiffGroup, {b.character, c.character}},
        {2, AiGroupType::All, {a.character, b.character, c.character}},
        {-1, AiGroupType::SameGroup, {}},
        {-1, AiGroupType::DiffGroup, {a.character, b.character, c.character}},
        {-1, AiGroupType::All, {a.character, b.character, c.character}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(std::to_string(k.owner) + " " + std::to_string(static_cast<int>(k.group)));
        // The entries stay as they are between cases; the owner's group is read afresh at each
        // question.
        owner.character->groupId = k.owner;
        EXPECT_EQ(AsSet(sensor->Players(k.group)), k.expected);
    }
    // Nobody of the owner's own group without a group: the shared, read-only empty answer.
    owner.character->groupId = -1;
    EXPECT_EQ(&sensor->Players(AiGroupType::SameGroup), &AiTriggerArea::EmptyList());

    // A character entering twice stands twice; one exit takes one; a switched-off one goes.
    sensor->OnTriggerEnter(*a.capsule);
    EXPECT_EQ(sensor->Players(AiGroupType::All).size(), 4u);
    sensor->OnTriggerExit(*a.capsule);
    EXPECT_EQ(sensor->Players(AiGroupType::All).size(), 3u);
    b.object->SetActive(false);
    // The step lets OnFrame drop the switched-off bot. Players itself skips only destroyed
    // characters, so without the step b would still be in the answer.
    Steps(1);
    EXPECT_EQ(AsSet(sensor->Players(AiGroupType::All)), (std::set<PlayerBase*>{a.character, c.character}));
}

// HasAnyPlayer and Players differ here on purpose of the check: the first needs only a listed
// character, the second also needs an owner whose group it can compare.
TEST_F(BotSensorTest, WithoutAnOwnerOnlyTaggedCharactersCountAndEveryAnswerIsEmpty)
{
    Engine::SceneObject* object = Engine::SceneObject::Create("Sensor");
    auto* sensor = object->AddComponent<AiTriggerArea>();
    Bot tagged = MakeBot({0.0f, 50.0f, 0.0f});
    Bot untagged = MakeBot({0.0f, 50.0f, 30.0f});
    untagged.object->SetTag("Untagged");
    sensor->OnTriggerEnter(*untagged.capsule);
    EXPECT_FALSE(sensor->HasAnyPlayer());
    sensor->OnTriggerEnter(*tagged.capsule);
    EXPECT_TRUE(sensor->HasAnyPlayer());
    for (AiGroupType group : {AiGroupType::SameGroup, AiGroupType::DiffGroup, AiGroupType::All})
        EXPECT_TRUE(sensor->Players(group).empty());
}

TEST_F(BotSensorTest, TheSensorSeesOtherCharactersThroughPhysicsButNotItsOwnBot)
{
    Floor();
    Bot owner = MakeBot({0.0f, kStandHeight, 0.0f});
    AiTriggerArea* sensor = SensorOn(owner, 2.0f);
    Bot near = MakeBot({1.5f, kStandHeight, 0.0f});
    Bot far = MakeBot({8.0f, kStandHeight, 0.0f});
    for (const Bot* b : {&owner, &near, &far})
    {
        // With no input and a kinematic body the bots stay where they are put, so the distances of
        // 1.5 m and 8 m hold against the radius of 2 m.
        b->walker->SetInput(nullptr);
        b->object->GetComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    }
    Steps(3);
    EXPECT_EQ(AsSet(sensor->Players(AiGroupType::All)), (std::set<PlayerBase*>{near.character}));
    // Its own bot's capsule is left out of the physics after it first met the sensor.
    auto* sphere = sensor->GetComponent<Engine::SphereCollider>();
    auto* ownCapsule = owner.object->GetComponent<Engine::Collider>();
    EXPECT_TRUE(Engine::Physics::GetIgnoreCollision(*sphere, *ownCapsule));
    // The ignored pair must be the owner's alone; other characters still need their enter and exit
    // events.
    EXPECT_FALSE(Engine::Physics::GetIgnoreCollision(*sphere, *near.object->GetComponent<Engine::Collider>()));
    // The sensor follows its bot: moved next to the far one, it sees that one instead.
    owner.object->GetTransform()->SetPosition({8.0f, kStandHeight, 1.5f});
    // The owner now stands 1.5 m from the far bot and about 6.7 m from the near one, so these
    // steps must bring both an exit and an enter.
    Steps(3);
    EXPECT_EQ(AsSet(sensor->Players(AiGroupType::All)), (std::set<PlayerBase*>{far.character}));
}

TEST_F(BotSensorTest, AWarningVolumeRidesWithItsRunningTurningCharacterAndFindsWhomItReaches)
{
    // A character's body moving by velocity and turning every step, its warning volume on a child
    // with a kinematic body of its own, as the bot template carries it.
    Floor();
    Engine::SceneObject* runner = Engine::SceneObject::Create("Runner");
    runner->SetTag("Player");
    runner->SetLayer(8);
    runner->GetTransform()->SetPosition({0.0f, kStandHeight, 0.0f});
    auto* body = runner->AddComponent<Engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
    runner->AddComponent<Engine::CapsuleCollider>();
    Engine::SceneObject* child = Engine::SceneObject::Create("WarningArea");
    child->SetLayer(2);
    child->GetTransform()->SetParent(runner->GetTransform(), false);
    child->GetTransform()->SetLocalPosition({0.0f, 0.5f, 0.0f});
    auto* kinematic = child->AddComponent<Engine::Rigidbody>();
    kinematic->SetIsKinematic(true);
    kinematic->SetUseGravity(false);
    auto* sphere = child->AddComponent<Engine::SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(3.0f);
    auto* warning = child->AddComponent<WarningArea>();
    // Beside the end of the way, 2.5 m from it.
    Bot waiting = MakeBot({36.0f, kStandHeight, 20.5f});
    waiting.walker->SetInput(nullptr);
    waiting.object->GetComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    // The run covers 36 m in x and 18 m in z: 300 steps of 0.02 s make 6 s, at 6 and 3 m/s. The
    // waiting bot at z = 20.5 is then 2.5 m away, inside the radius of 3 m, though it was far
    // outside at the start.
    for (int i = 0; i < 300; ++i)
    {
        // Written again at each step, with gravity off, so the runner keeps a straight way at
        // constant speed while its rotation changes.
        body->SetVelocity({6.0f, 0.0f, 3.0f});
        runner->GetTransform()->SetRotation(
            Engine::Quaternion::Euler(0.0f, static_cast<float>(i) * 7.0f, 0.0f));
        Steps(1);
    }
    ASSERT_NEAR(runner->GetTransform()->Position().x, 36.0f, 0.5f);
    // If the child's own body stayed behind or drifted as the parent moved and turned, its local
    // position would leave the (0, 0.5, 0) set above.
    const Vector3 local = child->GetTransform()->LocalPosition();
    EXPECT_NEAR(local.x, 0.0f, 0.2f);
    EXPECT_NEAR(local.y, 0.5f, 0.2f);
    EXPECT_NEAR(local.z, 0.0f, 0.2f);
    ASSERT_EQ(warning->Players().size(), 1u);
    EXPECT_EQ(warning->Players()[0].player.Get(), waiting.character);
}

TEST_F(BotSensorTest, TheWanderProbeLeavesTheBotsOwnSensorOut)
{
    Floor();
    Bot bot = MakeBot({0.0f, kStandHeight, 0.0f});
    SensorOn(bot, 2.0f);
    Steps(1);
    bot.input->randomMoveTimer = -100.0f;
    bot.input->ContinuousTarget = Vector3::Zero();
    // A probe that took the bot's own 2 m sphere for an obstacle would give the bot a new
    // direction, and ContinuousTarget would no longer be zero.
    Steps(15);
    // Open floor all round: nothing to turn back from.
    EXPECT_EQ(bot.input->ContinuousTarget, Vector3::Zero());
}

TEST_F(BotSensorTest, TheAttackHabitTakesTheSharedChanceWhenCreatedSoTheSetUpsValueHolds)
{
    AIConfigData::AttackProbability = 0.05f;
    level.npcType = NPCType::Bumpper;
    Bot bot = MakeBot({0.0f, kStandHeight, 0.0f}, false);
    bot.object->AddComponent<Corvid::Network::CorvidNetworkView>();
    auto* setUp = bot.object->AddComponent<NpcBehaviour>();
    auto* attack = bot.object->AddComponent<AiAttackBehaviour>();
    // Checked before any step: the shared chance is taken inside AddComponent, through OnCreated.
    EXPECT_EQ(attack->probability, 0.05f);
    setUp->AiAttackBehaviour = attack;
    setUp->DoReset(true);
    // The steps give OnBegin and OnFrame a chance to run after the set-up. Were the shared chance
    // read there, it would put 0.05 back over the set-up's 0.5.
    Steps(2);
    EXPECT_EQ(attack->probability, 0.5f);
    EXPECT_EQ(attack->attackInterval, 0.5f);
    EXPECT_TRUE(attack->Enable());
}

TEST_F(BotSensorTest, TheAttackHabitTriesOncePerIntervalWhenSomebodyIsNearAndItStandsOnTheGround)
{
    Floor();
    Bot bot = MakeBot({0.0f, kStandHeight, 0.0f});
    AiTriggerArea* sensor = SensorOn(bot, 2.0f);
    auto* attack = bot.object->AddComponent<AiAttackBehaviour>();
    attack->awc = bot.walker;
    attack->aiTriggerArea = sensor;
    // A chance of 1 takes luck out of the test, so presses depend on the sensor, the ground and
    // the timer.
    attack->probability = 1.0f;
    attack->attackInterval = 0.5f;
    Steps(2);
    // Standing still, attacks allowed.
    bot.input->SetNpcState(NpcState::SmallAreaContinuousRandomMove);
    int presses = 0;
    int tries = 0;
    // A try shows as the timer falling, since OnFrame otherwise only adds to it. The attack key is
    // cleared after each frame so that one press is not counted again in the next.
    const auto count = [&](int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            const float before = attack->attackIntervalTick;
            Steps(1);
            tries += attack->attackIntervalTick < before ? 1 : 0;
            if (bot.walker->isAttackKeyDown())
                ++presses;
            bot.walker->resetAttackKey();
        }
    };
    // With steps of 0.02 s a cycle takes about 26 frames, 25 to fill 0.5 s and one to restart, so
    // 100 frames hold three or four tries depending on where the timer stood.
    count(100);
    EXPECT_EQ(presses, 0) << "nobody near";
    // Tries are counted although nothing was pressed, because the timer restarts before the sensor
    // is asked.
    EXPECT_GE(tries, 3);
    EXPECT_LE(tries, 4);
    tries = 0;
    Bot other = MakeBot({1.0f, kStandHeight, 0.0f});
    other.walker->SetInput(nullptr);
    // Two frames let the new bot, 1 m away, enter the sensor before the longer count begins.
    count(2);
    EXPECT_TRUE(sensor->HasAnyPlayer());
    EXPECT_TRUE(bot.walker->IsGrounded());
    count(102);
    // One try every 0.5 s plus the frame that restarts the timer; the first press comes 0.5 s after
    // its try (later ones may fall into the attack it started).
    EXPECT_GE(tries, 3);
    EXPECT_LE(tries, 4);
    EXPECT_GE(presses, 1);
}

TEST_F(BotSensorTest, RandomMoveDriftsApartFromTheSameSideOnly)
{
    Bot own = MakeBot({0.0f, 50.0f, 0.0f});
    own.input->tag = "1";
    Engine::SceneObject* child = Engine::SceneObject::Create("RandomMove");
    child->GetTransform()->SetParent(own.object->GetTransform(), false);
    // The child has no collider, so bots get into the list only through the direct calls below.
    auto* drift = child->AddComponent<AiRandomMoveBehaviour>();
    drift->Input = own.input;
    Bot mate = MakeBot({1.0f, 50.0f, 0.0f});
    mate.input->tag = "1";
    Bot rival = MakeBot({-1.0f, 50.0f, 0.0f});
    rival.input->tag = "0";

    drift->OnTriggerEnter(*mate.capsule);
    EXPECT_EQ(drift->InsideCount(), 0u) << "not accepting while switched off";
    drift->SetEnable(true);
    drift->OnTriggerEnter(*mate.capsule);
    drift->OnTriggerEnter(*rival.capsule);
    EXPECT_EQ(drift->InsideCount(), 1u);
    // 30 steps are 0.6 s, longer than the 0.5 s interval, so at least one tick has written
    // `reviseTarget` before it is read.
    Steps(30);
    for (int i = 0; i < 20; ++i)
    {
        // 13 steps are 0.26 s, about half an interval, so the samples also cover frames between
        // ticks, where the last direction must still stand.
        Steps(13);
        const Vector3 revise = own.input->reviseTarget;
        // Length 1 rules out the cleared zero vector; the extra 0.01 degrees below allows for
        // rounding at the edge of the range.
        EXPECT_NEAR(revise.Magnitude(), 1.0f, 1e-4f);
        EXPECT_LE(Vector3::Angle(revise, Vector3::Forward()), 45.01f);
    }
    own.input->randomMoveLocker = true;
    // The mate is still listed, so the zero that follows comes from the lock alone.
    Steps(30);
    EXPECT_EQ(own.input->reviseTarget, Vector3::Zero());
    own.input->randomMoveLocker = false;
    // With the lock lifted again, the empty list must be enough to keep the target at zero.
    drift->OnTriggerExit(*mate.capsule);
    Steps(30);
    EXPECT_EQ(own.input->reviseTarget, Vector3::Zero());
    drift->OnTriggerEnter(*mate.capsule);
    // Switching on what is already on still empties the list.
    drift->SetEnable(true);
    EXPECT_EQ(drift->InsideCount(), 0u);
}

TEST_F(BotSensorTest, AnAlarmObjectMakesAnArenaPointUnusableUntilAnotherObjectEnters)
{
    auto* point = Engine::SceneObject::Create("Point")->AddComponent<AiPoint>();
    Engine::SceneObject* alarm = Box({0, 0, 0}, {1, 1, 1}, "AlarmClock");
    Engine::SceneObject* other = Box({0, 0, 0}, {1, 1, 1}, "Crate");
    // The name check is case-sensitive, so "alarm" counts as an ordinary object and makes the
    // point usable again.
    Engine::SceneObject* lower = Box({0, 0, 0}, {1, 1, 1}, "alarm");
    EXPECT_TRUE(point->CanUse);
    point->OnTriggerEnter(*alarm->GetComponent<Engine::BoxCollider>());
    EXPECT_FALSE(point->CanUse);
    point->OnTriggerEnter(*lower->GetComponent<Engine::BoxCollider>());
    EXPECT_TRUE(point->CanUse);
    // Makes the point unusable first, so that the crate's effect can be seen.
    point->OnTriggerEnter(*alarm->GetComponent<Engine::BoxCollider>());
    point->OnTriggerEnter(*other->GetComponent<Engine::BoxCollider>());
    EXPECT_TRUE(point->CanUse);
}

TEST_F(BotSensorTest, BotScheduleSpreadsFirstWakeUpsTreesAndReplans)
{
    EXPECT_EQ(BotSchedule::FirstWait(0.2f, 0), 0.2f);
    // Bot 32 has slot 32 of 64, half a period early: 0.2 * (1 - 0.5) = 0.1.
    EXPECT_FLOAT_EQ(BotSchedule::FirstWait(0.2f, 32), 0.1f);
    // Bot 80 wraps to slot 16, a quarter of a period early: 4 * 0.75 = 3.
    EXPECT_FLOAT_EQ(BotSchedule::FirstWait(4.0f, 64 + 16), 3.0f);
    EXPECT_EQ(BotSchedule::FirstWait(1.0f, -1), 1.0f);
    // 59 bots of a 0.2 s routine at 60 frames a second: at most 6 wake in one frame.
    int perFrame[12] = {};
    // The period is 12 frames and 64 slots share them, about 5.3 bots a frame. The small addition
    // keeps exact results from rounding down a frame: bot 16 waits 9 frames, which must not become
    // 8. Bot 0 waits all 12 and wraps to index 0.
    for (int32_t nr = 0; nr < 59; ++nr)
        ++perFrame[static_cast<int>(BotSchedule::FirstWait(0.2f, nr) * 60.0f + 1e-3f) % 12];
    for (int n : perFrame)
        EXPECT_LE(n, 6);
    EXPECT_NE(BotSchedule::TreePhase(4), BotSchedule::TreePhase(5));
    // Eight consecutive bot numbers fill the four re-plan slots twice, so each frame has exactly
    // two re-plans.
    for (int64_t frame = 0; frame < 8; ++frame)
    {
        int replans = 0;
        for (int32_t nr = 0; nr < 8; ++nr)
            replans += BotSchedule::IsReplanFrame(nr, frame) ? 1 : 0;
        EXPECT_EQ(replans, 2) << frame;
    }
}

TEST_F(BotSensorTest, SensorAndRandomMoveSwitchThemselvesOffOnAPureClient)
{
    // Set before the components are added, because they look at the role in OnCreated. The objects
    // must be off at once, without a step.
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    auto* sensor = Engine::SceneObject::Create("Sensor")->AddComponent<AiTriggerArea>();
    auto* drift = Engine::SceneObject::Create("Drift")->AddComponent<AiRandomMoveBehaviour>();
    EXPECT_FALSE(sensor->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(drift->GetSceneObject()->ActiveSelf());
}

} // namespace
} // namespace Wobbly
