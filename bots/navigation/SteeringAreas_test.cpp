// The steering and pull volumes on small fixtures: bots built as the templates build them, contacts
// handed to the volumes directly, physics steps run by the engine.
#include "bots/BotTestSupport.h"
#include "bots/navigation/AIMovementGear.h"
#include "bots/navigation/AutoAddNavMeshObstacle.h"
#include "bots/navigation/CurveAttackArea.h"
#include "bots/navigation/DefendArea.h"
#include "bots/navigation/DodgeArea.h"
#include "bots/navigation/FallArea32.h"
#include "bots/navigation/GravitationArea.h"
#include "bots/navigation/WarningArea.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/SphereCollider.h"
#include "player/respawn/RespawnServices.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Wobbly
{
namespace
{

using Engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class SteeringAreaTest : public Testing::BotTest
{
protected:
    // A bot hanging in the air (no floor: its input stays put) that nobody drives.
    Bot StillBot(Vector3 at)
    {
        Bot bot = MakeBot(at);
        // Without an input the walker has nothing to act on, and the kinematic body does not fall,
        // so offsets between bot and volume keep their exact values.
        bot.walker->SetInput(nullptr);
        bot.object->GetComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        return bot;
    }
    // The position is set before the component is added, so the volume is in place when it is
    // created. No collider is added here; a test that wants real contacts adds one itself.
    template <class T> static T* Volume(Vector3 at)
    {
        Engine::SceneObject* o = Engine::SceneObject::Create("Volume");
        o->GetTransform()->SetPosition(at);
        return o->AddComponent<T>();
    }
};

TEST_F(SteeringAreaTest, DodgeSidestepsOnTheSideOfTheTargetAndClearsOnExit)
{
    struct Case
    {
        Vector3 center;
        Vector3 expected;
    };
    // The distance from the bot at the origin to either centre (1 and 5 along the axes). The
    // sidestep is 1.5 long and at right angles to that line: for the centre (1, 0, 5) it is 1.5 *
    // (-5, 0, 1) / r, about (-1.47, 0, 0.29), away from the volume's side of the line to the
    // target.
    const float r = std::sqrt(26.0f);
    const Case cases[] = {
        {{1.0f, 0.0f, 5.0f}, {-7.5f / r, 0.0f, 1.5f / r}},
        {{-1.0f, 0.0f, 5.0f}, {7.5f / r, 0.0f, 1.5f / r}},
    };
    for (const Case& c : cases)
    {
        ExpectNear(DodgeArea::Sidestep(c.center, Vector3::Zero(), {0.0f, 0.0f, 10.0f}, 1.5f), c.expected);
        Bot bot = StillBot(Vector3::Zero());
        Steps(1);
        bot.input->target = {0.0f, 0.0f, 10.0f};
        auto* dodge = Volume<DodgeArea>(c.center);
        dodge->OnTriggerEnter(*bot.capsule);
        Steps(1);
        bot.input->target = {0.0f, 0.0f, 10.0f};
        ExpectNear(bot.input->reviseTarget, c.expected, 0.02f);
        dodge->OnTriggerExit(*bot.capsule);
        EXPECT_EQ(bot.input->reviseTarget, Vector3::Zero());
        EXPECT_EQ(dodge->InsideCount(), 0u);
        Engine::Object::DestroyImmediate(bot.object);
    }
}

TEST_F(SteeringAreaTest, ObjectsWithoutTheTagOrABotInputAreNotTracked)
{
    Bot human = StillBot(Vector3::Zero());
    // Each of the two bots lacks one of the conditions: this one keeps its tag and loses the
    // input, the other keeps the input and loses the tag.
    Engine::Object::DestroyImmediate(human.input);
    Bot untagged = StillBot({0.0f, 0.0f, 3.0f});
    untagged.object->SetTag("Untagged");
    auto* dodge = Volume<DodgeArea>({1.0f, 0.0f, 0.0f});
    dodge->OnTriggerEnter(*human.capsule);
    dodge->OnTriggerEnter(*untagged.capsule);
    EXPECT_EQ(dodge->InsideCount(), 0u);
}

TEST_F(SteeringAreaTest, CurveAttackTurnsByTwiceTheAngleToTheSideDirection)
{
    struct Case
    {
        float theta;
        Vector3 expected;
    };
    // Measured like theta, the result lies at 180 degrees plus twice theta: 0 gives 180, 45 gives
    // 270, which is (0, 0, -1), and 90 gives a full turn back to (1, 0, 0).
    const Case cases[] = {
        {0.0f, {-1.0f, 0.0f, 0.0f}}, {45.0f, {0.0f, 0.0f, -1.0f}}, {90.0f, {1.0f, 0.0f, 0.0f}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.theta);
        const float rad = c.theta * Engine::Mathf::Deg2Rad;
        // Side "0" turns from the red direction (1, 0, 0), counter-clockwise seen from above.
        const Vector3 offset(3.0f * std::cos(rad), 0.0f, 3.0f * std::sin(rad));
        ExpectNear(CurveAttackArea::Curve({1.0f, 0.0f, 0.0f}, offset), c.expected);
        // The volume stands away from the origin, so the result is right only if the offset is
        // taken from the volume's centre and not from the bot's world position.
        Bot bot = StillBot(Vector3(10.0f, 0.0f, 10.0f) + offset);
        bot.input->tag = "0";
        auto* curve = Volume<CurveAttackArea>({10.0f, 0.0f, 10.0f});
        curve->OnTriggerEnter(*bot.capsule);
        Steps(1);
        ExpectNear(bot.input->reviseTarget, c.expected, 0.02f);
        curve->OnTriggerExit(*bot.capsule);
        EXPECT_EQ(bot.input->reviseTarget, Vector3::Zero());
        Engine::Object::DestroyImmediate(bot.object);
        Engine::Object::DestroyImmediate(curve->GetSceneObject());
    }
    // The other side turns from the blue direction (0, 0, 1).
    ExpectNear(CurveAttackArea::Curve({0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 2.0f}), {-1.0f, 0.0f, 0.0f});
}

// A ball whose answers are plain fields, so a test can change speed and direction between two
// contacts. It sits on the same object as the collider passed to the volume.
class Ball : public Engine::Component, public IDefendAreaBall
{
public:
    Vector3 velocity;
    int32_t viewId = 0;
    bool command = false;
    Vector3 BallVelocity() const override { return velocity; }
    int32_t BallViewId() const override { return viewId; }
    bool IsCommandBall() const override { return command; }
};

TEST_F(SteeringAreaTest, DefendPredictsTheCrossingClampsItToTheBoxAndKeepsItsIdlePoint)
{
    Engine::SceneObject* goal = Engine::SceneObject::Create("Defend");
    auto* box = goal->AddComponent<Engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({4.0f, 2.0f, 2.0f});
    auto* defend = goal->AddComponent<DefendArea>();
    EXPECT_EQ(defend->intTag, 0);

    // No ball: the idle point holds for 2 s, then a new one is drawn inside the box.
    Steps(150);
    const Vector3 idle = defend->DefendTarget(Vector3::Zero());
    // Half of the box size (4, 2, 2) on each side of the centre gives the limits 2 for x and 1 for
    // z.
    EXPECT_LE(std::fabs(idle.x), 2.0f);
    EXPECT_LE(std::fabs(idle.z), 1.0f);
    // These steps end within the hold of the idle point, and the 60 after them pass its end.
    Steps(50);
    EXPECT_EQ(defend->DefendTarget(Vector3::Zero()), idle);
    Steps(60);
    EXPECT_NE(defend->DefendTarget(Vector3::Zero()), idle);

    Engine::SceneObject* ballObject = Engine::SceneObject::Create("Ball");
    ballObject->GetTransform()->SetPosition({-10.0f, 0.0f, 0.0f});
    auto* collider = ballObject->AddComponent<Engine::SphereCollider>();
    auto* ball = ballObject->AddComponent<Ball>();
    ball->velocity = {5.0f, 0.0f, 1.0f};
    ball->viewId = 41;
    defend->OnTriggerEnter(*collider);
    Steps(1);
    // From x = -10 at speed 5 the ball needs 2 s to reach x = 0, and in that time it drifts 1 * 2
    // = 2 along z.
    EXPECT_NEAR(defend->minTime, 2.0f, 1e-4f);
    EXPECT_NEAR(defend->defendTarget.z, 2.0f, 1e-4f);
    EXPECT_EQ(defend->currentBall, 41);
    // The predicted z of 2 lies outside the box, so the answer is cut to its half depth of 1,
    // while defendTarget keeps the uncut value.
    ExpectNear(defend->DefendTarget(Vector3::Zero()), {0.0f, 0.0f, 1.0f});

    // A ball moving away is not followed; the followed one leaving clears the prediction.
    ball->velocity = {-5.0f, 0.0f, 0.0f};
    // The exit comes from the followed ball, so prediction and time go back to their empty values.
    // Entering again with the reversed velocity must then not produce a new prediction.
    defend->OnTriggerExit(*collider);
    EXPECT_EQ(defend->defendTarget, Vector3::Zero());
    EXPECT_EQ(defend->minTime, DefendArea::kNoBallTime);
    defend->OnTriggerEnter(*collider);
    Steps(1);
    EXPECT_EQ(defend->defendTarget, Vector3::Zero());

    // A side that is no number follows nothing.
    Engine::SceneObject* other = Engine::SceneObject::Create("Defend");
    // Switched off while the component is added, so that the tag is already set when the volume
    // first reads it.
    other->SetActive(false);
    auto* odd = other->AddComponent<DefendArea>();
    odd->tag = "left";
    other->SetActive(true);
    EXPECT_EQ(odd->intTag, -1);
}

// Has no data or behaviour of its own; its presence beside the bot's input is what makes the
// warning area skip the character.
class DuckInput : public Engine::Component, public IDuckCharacterInput
{
};

TEST_F(SteeringAreaTest, WarningSkipsDucksAndDropsInactiveCharacters)
{
    Engine::SceneObject* area = Engine::SceneObject::Create("Warning");
    auto* warning = area->AddComponent<WarningArea>();
    EXPECT_EQ(warning->Radius(), WarningArea::kDefaultRadius);
    // Without a sphere collider the call changes nothing and the default stays. Once the collider
    // exists, the value 6 is kept.
    warning->SetRadius(9.0f);
    EXPECT_EQ(warning->Radius(), WarningArea::kDefaultRadius);
    area->AddComponent<Engine::SphereCollider>()->SetIsTrigger(true);
    warning->SetRadius(6.0f);
    EXPECT_EQ(warning->Radius(), 6.0f);

    Bot a = StillBot({0.0f, 0.0f, 1.0f});
    Bot b = StillBot({0.0f, 0.0f, 2.0f});
    Bot duck = StillBot({0.0f, 0.0f, 3.0f});
    duck.object->AddComponent<DuckInput>();
    for (const Bot* bot : {&a, &b, &duck})
        warning->OnTriggerEnter(*bot->capsule);
    // A second entry of the same bot must not add it twice: with the duck skipped, a and b make
    // two.
    warning->OnTriggerEnter(*a.capsule);
    ASSERT_EQ(warning->Players().size(), 2u);
    // The character goes inactive without a call to OnTriggerExit, so the next step has to drop it
    // from the list.
    b.object->SetActive(false);
    Steps(1);
    ASSERT_EQ(warning->Players().size(), 1u);
    EXPECT_EQ(warning->Players()[0].player.Get(), a.character);
    warning->OnTriggerExit(*a.capsule);
    EXPECT_TRUE(warning->Players().empty());
}

TEST_F(SteeringAreaTest, GravitationDrawsUpToItsLimitAndTheBoxSwitchClearsThePull)
{
    auto* lure = Volume<GravitationArea>({0.0f, 0.0f, 5.0f});
    Bot first = StillBot({0.0f, 0.0f, 2.0f});
    Bot second = StillBot({1.0f, 0.0f, 2.0f});
    lure->OnTriggerEnter(*first.capsule);
    lure->OnTriggerEnter(*second.capsule);
    // The pull is the whole way from bot to volume: (0, 0, 5) - (0, 0, 2) = (0, 0, 3). One bot
    // fills the volume, so the second gets none.
    ExpectNear(first.input->reviseTarget, {0.0f, 0.0f, 3.0f});
    EXPECT_EQ(second.input->reviseTarget, Vector3::Zero());
    EXPECT_EQ(lure->DrawnCount(), 1);
    lure->OnTriggerExit(*first.capsule);
    EXPECT_EQ(first.input->reviseTarget, Vector3::Zero());
    // The exit has freed the place, so this entry succeeds with (0, 0, 5) - (1, 0, 2) = (-1, 0,
    // 3).
    lure->OnTriggerEnter(*second.capsule);
    ExpectNear(second.input->reviseTarget, {-1.0f, 0.0f, 3.0f});

    // The item box emptied: the pull ends and nobody new is drawn until it refills.
    IItemBoxLure& box = *lure;
    box.Enable(false);
    EXPECT_EQ(second.input->reviseTarget, Vector3::Zero());
    EXPECT_EQ(lure->DrawnCount(), 0);
    lure->OnTriggerEnter(*first.capsule);
    EXPECT_EQ(first.input->reviseTarget, Vector3::Zero());
    box.Enable(true);
    lure->OnTriggerEnter(*first.capsule);
    EXPECT_EQ(lure->DrawnCount(), 1);

    // A bot destroyed while drawn sends no exit; it no longer holds the place.
    Engine::Object::DestroyImmediate(first.object);
    lure->OnTriggerEnter(*second.capsule);
    EXPECT_EQ(lure->DrawnCount(), 1);
    ExpectNear(second.input->reviseTarget, {-1.0f, 0.0f, 3.0f});

    // A box used up at once goes with its volume: the bot drawn to it is let go.
    Engine::Object::DestroyImmediate(lure->GetSceneObject());
    EXPECT_EQ(second.input->reviseTarget, Vector3::Zero());
}

TEST_F(SteeringAreaTest, AGravitationVolumeThatGoesAwayEndsThePullOfTheBotItDrew)
{
    // A lure around something a bot collects: the bot reaches it, and volume and thing go together.
    for (const bool destroy : {true, false})
    {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off");
        auto* lure = Volume<GravitationArea>({0.0f, 0.0f, 5.0f});
        // A real trigger this time: the bot is 3 away and the radius is 4, so the engine reports
        // the contact during the steps.
        auto* sphere = lure->GetSceneObject()->AddComponent<Engine::SphereCollider>();
        sphere->SetIsTrigger(true);
        sphere->SetRadius(4.0f);
        Bot bot = StillBot({0.0f, 0.0f, 2.0f});
        Steps(2);
        ASSERT_EQ(lure->DrawnCount(), 1);
        ExpectNear(bot.input->reviseTarget, {0.0f, 0.0f, 3.0f});
        if (destroy)
            Engine::Object::Destroy(lure->GetSceneObject());
        else
            lure->GetSceneObject()->SetActive(false);
        // The steps give the removal or the switching off time to reach the bot before the check.
        Steps(2);
        EXPECT_EQ(bot.input->reviseTarget, Vector3::Zero());
        Engine::Object::DestroyImmediate(bot.object);
        if (!destroy)
            Engine::Object::DestroyImmediate(lure->GetSceneObject());
    }
}

TEST_F(SteeringAreaTest, PullFadesToTheRimNeverPassesTheEndAndEndsAfterHalfASecond)
{
    struct Case
    {
        Vector3 offset;
        Vector3 expected;
    };
    // The strength is force * (1 - d * d / (r * r)), here with force 10 and radius 4: 10 * (1 - 4
    // / 16) = 7.5 at distance 2, about 0.49 at 3.9 and 0 at the rim.
    const Case cases[] = {
        {{2.0f, 0.0f, 0.0f}, {-2.0f, 0.0f, 0.0f}}, // 7.5 toward the end, limited to the 2 left
        {{0.0f, 0.0f, 3.9f}, {0.0f, 0.0f, -10.0f * (1.0f - 3.9f * 3.9f / 16.0f)}},
        {{4.0f, 0.0f, 0.0f}, Vector3::Zero()},
    };
    for (const Case& c : cases)
        ExpectNear(AIMovementGear::Pull(c.offset, 10.0f, 4.0f), c.expected);

    Engine::SceneObject* end = Engine::SceneObject::Create("End");
    end->GetTransform()->SetPosition({0.0f, 50.0f, 0.0f});
    auto* gear = Volume<AIMovementGear>({0.0f, 50.0f, 0.0f});
    gear->endPoint = end->GetTransform();
    gear->force = 0.5f;
    gear->radius = 40.0f;
    Bot bot = StillBot({0.0f, 50.0f, 20.0f});
    // The value 3 serves as a marker: it shows whether the volume has put the scale back to 1.
    bot.walker->setJumpMovementScale(3.0f);
    gear->OnTriggerEnter(*bot.capsule);
    // A weak pull far out: the routine runs its 0.5 s and ends without resetting the jump scale.
    Steps(40);
    EXPECT_EQ(bot.walker->jumpMovementScale, 3.0f);
    // At 45 the bot is beyond the radius of 40, where a single step is enough to reset the scale.
    Bot outside = StillBot({0.0f, 50.0f, 45.0f});
    outside.walker->setJumpMovementScale(3.0f);
    gear->OnTriggerEnter(*outside.capsule);
    Steps(1);
    EXPECT_EQ(outside.walker->jumpMovementScale, 1.0f);
}

TEST_F(SteeringAreaTest, FallVolumeHoldsTheBotAndLeavingSendsItBackToItsRoute)
{
    auto* fall = Volume<FallArea32>({0.0f, 10.0f, 0.0f});
    Engine::SceneObject* end = Engine::SceneObject::Create("End");
    fall->endTransForm = end->GetTransform();
    Bot bot = StillBot({0.0f, 10.0f, 0.0f});
    Steps(1);
    fall->OnTriggerEnter(*bot.capsule);
    EXPECT_TRUE(bot.input->IsAIStayGear());
    fall->OnTriggerStay(*bot.capsule);
    EXPECT_TRUE(bot.input->IsAIStayGear());
    fall->OnTriggerExit(*bot.capsule);
    EXPECT_FALSE(bot.input->IsAIStayGear());
    EXPECT_EQ(bot.input->GetNpcState(), NpcState::FindPath);

    auto* reset = Volume<ResetPosition>({0.0f, 10.0f, 0.0f});
    reset->targetIndex = 2;
    const std::vector<NpcCharacterInput::Waypoint> path = {
        {{0, 0, 10}, 0.0f}, {{0, 0, 20}, 0.0f}, {{0, 0, 30}, 0.0f}};
    // The route has to be there first, because targetIndex 2 selects one of its points, the third,
    // at z = 30.
    bot.input->resetPath(&path);
    reset->OnTriggerEnter(*bot.capsule);
    EXPECT_EQ(bot.input->CurrentCheckPoint(), 2);
    EXPECT_EQ(bot.input->target, Vector3(0, 0, 30));
}

TEST_F(SteeringAreaTest, ObstacleAidGivesEachSolidBoxObjectOneCarvingObstacleTheLastBoxWins)
{
    Engine::SceneObject* root = Engine::SceneObject::Create("Crates");
    // Kept off until all boxes are in place, so that the aid finds the finished tree when the root
    // is switched on.
    root->SetActive(false);
    auto* first = root->AddComponent<Engine::BoxCollider>();
    first->SetSize({1.0f, 1.0f, 1.0f});
    auto* second = root->AddComponent<Engine::BoxCollider>();
    second->SetSize({3.0f, 2.0f, 4.0f});
    second->SetCenter({0.0f, 1.0f, 0.0f});
    Engine::SceneObject* child = Engine::SceneObject::Create("Crate");
    child->GetTransform()->SetParent(root->GetTransform(), false);
    // A trigger is not solid, so this child must stay without an obstacle.
    child->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
    Engine::SceneObject* solid = Engine::SceneObject::Create("Crate");
    solid->GetTransform()->SetParent(root->GetTransform(), false);
    solid->AddComponent<Engine::BoxCollider>()->SetSize({2.0f, 2.0f, 2.0f});
    root->AddComponent<AutoAddNavMeshObstacle>();
    root->SetActive(true);
    Steps(1);
    // Two boxes on the root share one obstacle, and the size and centre checked below are those of
    // the second box.
    EXPECT_EQ(root->GetComponents<Engine::NavMeshObstacle>().size(), 1u);
    const Engine::NavMeshObstacle* obstacle = root->GetComponent<Engine::NavMeshObstacle>();
    EXPECT_EQ(obstacle->size, Vector3(3.0f, 2.0f, 4.0f));
    EXPECT_EQ(obstacle->center, Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(obstacle->carving);
    EXPECT_FALSE(obstacle->carveOnlyStationary);
    EXPECT_FLOAT_EQ(obstacle->carvingMoveThreshold, 0.1f);
    EXPECT_EQ(child->GetComponent<Engine::NavMeshObstacle>(), nullptr);
    ASSERT_NE(solid->GetComponent<Engine::NavMeshObstacle>(), nullptr);
    EXPECT_EQ(solid->GetComponent<Engine::NavMeshObstacle>()->size, Vector3(2.0f, 2.0f, 2.0f));
}

TEST_F(SteeringAreaTest, ServerVolumesSwitchThemselvesOffOnAPureClient)
{
    // Set before the volumes are made, because the check runs when each is created.
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    const std::vector<Engine::Component*> volumes = {
        Volume<DodgeArea>({}),   Volume<ParallelDodgeArea>({}), Volume<CurveAttackArea>({}),
        Volume<WarningArea>({}), Volume<GravitationArea>({}),   Volume<AIMovementGear>({}),
        Volume<FallArea32>({}),  Volume<ResetPosition>({}),
    };
    for (Engine::Component* volume : volumes)
        EXPECT_FALSE(volume->GetSceneObject()->ActiveSelf()) << typeid(*volume).name();
    EXPECT_TRUE(Volume<DefendArea>({})->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(Volume<AutoAddNavMeshObstacle>({})->GetSceneObject()->ActiveSelf());
}

} // namespace
} // namespace Wobbly
