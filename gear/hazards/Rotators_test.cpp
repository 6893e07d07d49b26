// Rotators, belts, the hammer and the slide on one peer: the knock of an arm, the carry of a plate,
// a wheel waiting for the game, belt timing and speed, statues on a belt, and the slide's speed rule
// with its volumes.
#include "bots/BotCharacter.h"
#include "bots/inputs/NpcCharacterInput.h"
#include "engine/physics/HingeJoint.h"
#include "engine/ragdoll/RagdollBuilder.h"
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/services/Random.h"
#include "gear/core/GearPresentation.h"
#include "gear/core/SlideCameraVolumes.h"
#include "gear/hazards/ConveyorBelts.h"
#include "gear/hazards/MoveableBorder.h"
#include "gear/hazards/PlatformTestSupport.h"
#include "gear/hazards/Rotators.h"
#include "gear/hazards/SlideFloor.h"
#include "player/character/PlayerBase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Wobbly::Testing
{
namespace
{

using Engine::Quaternion;
using Engine::Vector3;

constexpr float kPi = 3.1415927f;

// Rig for the turning gear, with a fixed seed so that runs repeat.
class RotatorTest : public PlatformTest
{
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        // A bot's wandering draws from the shared generator.
        Engine::Random::SetSeed(5);
    }
    // Builds a gear with a mover on its physics root but doesn't activate it. The set-up copies
    // the fields into the mover's step, so a test has to change them before it calls Activate.
    template <class G> G* Rotator(const std::string& name, float angle, float duration, float interval = 0.0f)
    {
        G* gear = MakeRootedGear<G>(name);
        PhysicsRoot(gear)->template AddComponent<RotateBehaviour>();
        gear->angle = angle;
        gear->duration = duration;
        gear->interval = interval;
        return gear;
    }
    static float Yaw(Engine::Component* gear) { return PhysicsRoot(gear)->GetTransform()->EulerAngles().y; }
};

// Covers both branches of the arm's push: no stored contact, and one contact with a sideways
// normal.
TEST_F(RotatorTest, AnArmThrowsATriggerOnlyTouchStraightUpAndAContactSidewaysAndUp)
{
    auto* arm = Rotator<RotationPointer>("Arm", 90, 1);
    Activate(arm);
    GearCharacter bot = MakeCharacter("Bot", Who::Bot);
    // The bot has no record with a collision, so the sum of normals is zero and only the lift of 1
    // remains.
    arm->SelfStay(*bot.object);
    EXPECT_EQ(bot.walker->GetForce(Engine::ForceMode::VelocityChange), Vector3(0, 1, 0));

    GearCharacter hit = MakeCharacter("Hit", Who::Bot);
    Engine::Contact contact = ContactWith(hit);
    contact.contacts[0].normal = {1, 0, 0};
    // CollisionEnter creates the record that SelfStay reads its normals from, which is why it is
    // asserted before the push is checked.
    arm->CollisionEnter(contact);
    ASSERT_NE(arm->FindRecord(*hit.object), nullptr);
    arm->SelfStay(*hit.object);
    const Vector3 push = hit.walker->GetForce(Engine::ForceMode::VelocityChange);
    // The normal (1, 0, 0) becomes (-0.8, 0, 0) and is turned by -40 degrees, which gives about
    // (-0.61, 0, -0.51). The lift is compared separately, since it is set afterwards.
    const Vector3 expected = Quaternion::AngleAxis(-40.0f, Vector3::Up()) * Vector3(-0.8f, 0, 0);
    EXPECT_NEAR(push.x, expected.x, 1e-5f);
    EXPECT_NEAR(push.z, expected.z, 1e-5f);
    EXPECT_EQ(push.y, 1.0f);
}

TEST_F(RotatorTest, AnArmTurnsByItsStepOnTheServerAndRestoresItsOriginAtGameStart)
{
    // A short turn followed by a long pause: twelve steps finish the turn and end inside the
    // pause, so the yaw can be read at rest.
    auto* arm = Rotator<RotationPointer>("Arm", 90, 0.2f, 1.0f);
    Activate(arm);
    ASSERT_NE(arm->rotateBehaviour.Get(), nullptr);
    EXPECT_TRUE(arm->rotateBehaviour->isOnServer);
    Steps(12);
    EXPECT_NEAR(Yaw(arm), 90.0f, 1.0f);
    // The reset acts at once, so the yaw is read without another step.
    arm->ResetGear();
    EXPECT_NEAR(Yaw(arm), 0.0f, 1e-3f);

    // The same values without a RotateBehaviour. initBehaviour then returns false, and the gear
    // must bear that without turning.
    auto* still = MakeRootedGear<RotationPointer>("NoMover");
    still->angle = 90;
    still->duration = 0.2f;
    Activate(still);
    Steps(12);
    EXPECT_EQ(Yaw(still), 0.0f) << "no mover on the root: it stays still";
}

TEST_F(RotatorTest, APlateCarriesAtItsRimSpeedNothingAtTheCentreAndNobodyInAPause)
{
    struct Case
    {
        float rotateRadius;
        float interval;
        Vector3 at;
        float speed; // expected |carry| per second
    };
    // The plate's turning speed in radians per second, about 1.571 for 90 degrees in one second.
    const float omega = 90.0f / 1.0f / 180.0f * kPi;
    // The expected speeds are about 3.14, 1.57, 0 and 4.71. A rotateRadius of zero and a rider
    // standing beyond the radius are both included, because the speed depends on the rider's
    // distance alone. The rider at (0, 1, 0) is above the centre, so its horizontal offset is
    // zero.
    for (const Case& c : {Case{2, 0, {2, 0, 0}, 2 * omega}, Case{0, 0, {1, 0.5f, 0}, omega},
                          Case{2, 0, {0, 1, 0}, 0}, Case{2, 0, {0, 0, -3}, 3 * omega}})
    {
        auto* plate = Rotator<SpinningWheelArea>("Plate", 90, 1, c.interval);
        plate->rotateRadius = c.rotateRadius;
        Activate(plate);
        const Vector3 carry = plate->CarryVelocity(c.at);
        EXPECT_NEAR(carry.Magnitude(), c.speed, 1e-4f) << c.at.x << "," << c.at.z;
        EXPECT_EQ(carry.y, 0.0f);
        // A tangent is at right angles to the offset, so the dot product is zero whichever way the
        // plate turns.
        EXPECT_NEAR(Vector3::Dot(carry, {c.at.x, 0, c.at.z}), 0.0f, 1e-4f) << "along the tangent";

        GearCharacter bot = MakeCharacter("Bot", Who::Bot, c.at);
        plate->SelfStay(*bot.object);
        // SelfStay only hands the movement to the walker; the step that follows applies it, and
        // the distance is then the speed times one step.
        Steps(1);
        const Vector3 moved = At(bot) - c.at;
        EXPECT_NEAR(moved.Magnitude(), c.speed * kStep, 1e-4f);
    }
}

TEST_F(RotatorTest, BetweenTurnsAPausedPlateCarriesNobodyAndAnExitKeepsTheBotsLock)
{
    // The turn takes 0.2 seconds and the pause 0.5, so after twelve steps the plate stands still
    // with canTrigger switched off by the end event.
    auto* plate = Rotator<SpinningWheelArea>("Plate", 90, 0.2f, 0.5f);
    plate->rotateRadius = 2;
    // The exit adds the plate's velocity only when a rim mark is set. With one here, a velocity of
    // zero proves that the pause stopped it and not a missing mark.
    plate->radiusTransform = Engine::SceneObject::Create("Rim");
    plate->radiusTransform->GetTransform()->SetPosition({2, 0, 0});
    Activate(plate);
    Steps(12);
    ASSERT_FALSE(plate->canTrigger) << "the turn has ended and the pause runs";
    GearCharacter bot = MakeCharacter("Bot", Who::Bot, {2, 0, 0});
    // A kinematic body would hide a velocity given at the exit, so it is made dynamic first.
    bot.body->SetIsKinematic(false);
    plate->SelfStay(*bot.object);
    Steps(1);
    EXPECT_NEAR(At(bot).z, 0.0f, 1e-5f);
    IBotCharacterRules::SetCurrent(&BotCharacter::Rules());
    // The lock is set by hand, since an entry during the pause would not set it. The exit has to
    // leave it on.
    bot.object->AddComponent<NpcCharacterInput>()->randomMoveLocker = true;
    plate->SelfExit(*bot.object);
    EXPECT_EQ(bot.walker->GetVelocity().x, 0.0f);
    EXPECT_EQ(bot.walker->GetVelocity().z, 0.0f);
    EXPECT_TRUE(bot.object->GetComponent<NpcCharacterInput>()->randomMoveLocker);
    // The rules are shared by the whole process, so they are taken out again before other tests
    // run.
    IBotCharacterRules::SetCurrent(nullptr);
    ASSERT_TRUE(StepsUntil([&] { return plate->canTrigger; }, 100)) << "the next turn carries again";

    // With no interval the plate has no end listener, so canTrigger stays on through several
    // turns.
    auto* steady = Rotator<SpinningWheelArea>("Steady", 90, 0.2f, 0.0f);
    Activate(steady);
    Steps(30);
    EXPECT_TRUE(steady->canTrigger) << "without a pause the plate always carries";
}

TEST_F(RotatorTest, AWheelWithoutReadyRollStartsOnlyWithTheGame)
{
    auto* wheel = Rotator<ScrollWheel>("Wheel", 90, 0.2f, 1.0f);
    // Has to be set before Activate, because the mover's start delay is read there.
    wheel->readyRoll = false;
    Activate(wheel);
    Steps(30);
    EXPECT_EQ(Yaw(wheel), 0.0f);
    // The reset replaces the endless delay with the gear's own, which is zero here, so the first
    // turn is over within the next twelve steps.
    wheel->ResetGear();
    Steps(12);
    EXPECT_NEAR(Yaw(wheel), 90.0f, 1.0f);

    // The counterpart: a ready wheel turns without any reset.
    auto* ready = Rotator<ScrollWheel>("Ready", 90, 0.2f, 1.0f);
    Activate(ready);
    Steps(12);
    EXPECT_NEAR(Yaw(ready), 90.0f, 1.0f);
}

TEST_F(RotatorTest, AReceivedRotationIsTakenOnlyWhenUsable)
{
    // The role is chosen before the plate is made, so that its set-up runs as a client's.
    As(RuntimeType::client);
    auto* plate = Rotator<SpinningWheelArea>("Plate", 90, 0.2f);
    Activate(plate);
    const float nan = std::nanf("");
    const Quaternion placed = PhysicsRoot(plate)->GetTransform()->Rotation();
    // A part that is no number, a length of 2, a length of zero and an infinite part. Each must be
    // counted once and leave the root where it was.
    for (const Quaternion& bad : {Quaternion{nan, 0, 0, 1}, Quaternion{0, 0, 0, 2}, Quaternion{0, 0, 0, 0},
                                  Quaternion{0, INFINITY, 0, 0}})
        plate->RpcSyncStatus(bad);
    EXPECT_EQ(plate->refusedRotations, 4);
    EXPECT_EQ(PhysicsRoot(plate)->GetTransform()->Rotation(), placed);
    // A unit rotation is taken at once; no step runs between the call and the check.
    const Quaternion good = Quaternion::Euler(0, 30, 0);
    plate->RpcSyncStatus(good);
    EXPECT_NEAR(Yaw(plate), 30.0f, 1e-3f);
}

// ---------------------------------------------------------------------------------------------

class BeltTest : public PlatformTest
{
protected:
    RollConveyorBelt* Belt(float startDelay, float forceV = 0.0f, float scrollV = 0.0f)
    {
        // Along +x: a character's own drift in this rig is along y and z.
        auto* belt = MakeRootedGear<RollConveyorBelt>("Belt");
        // The yaw of 90 degrees turns the belt's forward direction onto +x, which is why the tests
        // below read x for the belt's speed and expect z to stay at zero.
        belt->GetTransform()->SetEulerAngles({0, 90, 0});
        belt->forceSpeed_U = 2.0f;
        belt->scrollSpeed_U = 1.0f;
        belt->forceSpeed_V = forceV;
        belt->scrollSpeed_V = scrollV;
        // All values are in place before Activate, since the belt works out its direction and
        // speed during set-up.
        belt->startDelay = startDelay;
        Activate(belt);
        return belt;
    }
    // A bot whose belt collider touches the belt.
    GearCharacter Rider(RollConveyorBelt* belt, Vector3 at = {})
    {
        // The touch goes through a trigger collider on the bot's belt child and is handed to
        // TriggerEnter directly, so no physics overlap has to be waited for.
        GearCharacter bot = MakeCharacter("Bot", Who::Bot, at);
        Engine::SceneObject* touch = BeltCollider(bot);
        auto* collider = touch->AddComponent<Engine::BoxCollider>();
        collider->SetIsTrigger(true);
        belt->TriggerEnter(*collider);
        return bot;
    }
};

TEST_F(BeltTest, ABeltRunsAtItsVSpeedWhenVScrollsForwardElseAtItsUSpeed)
{
    struct Case
    {
        float forceV, scrollV, speed;
    };
    // The U speed is 2 throughout. The V force of 5 counts only when its scroll value is above
    // zero; at 0 and at -1 the belt falls back to 2.
    for (const Case& c : {Case{5, 1, 5}, Case{5, 0, 2}, Case{5, -1, 2}, Case{0, 0, 2}})
    {
        RollConveyorBelt* belt = Belt(0, c.forceV, c.scrollV);
        EXPECT_NEAR(belt->conveyorDirection.x, c.speed, 1e-5f) << c.forceV << " " << c.scrollV;
        EXPECT_NEAR(belt->conveyorDirection.z, 0.0f, 1e-5f);
    }
}

TEST_F(BeltTest, ABeltWithADelayOfTwoSecondsCarriesNothingUntilThen)
{
    RollConveyorBelt* belt = Belt(2.0f);
    GearCharacter bot = Rider(belt);
    // The rider is listed even though the belt is still waiting, so the lack of movement below
    // comes from the delay and not from a missed entry.
    ASSERT_EQ(belt->characters.size(), 1u);
    // 99 steps end just short of the delay, and the ten after them pass it. The gap leaves room
    // for rounding in the summed step times.
    Steps(99);
    EXPECT_EQ(At(bot).x, 0.0f);
    EXPECT_FALSE(belt->canBeTriggered);
    Steps(10);
    EXPECT_TRUE(belt->canBeTriggered);
    EXPECT_GT(At(bot).x, 0.0f);
    const float x = At(bot).x;
    Steps(1);
    // Once it runs, one step moves the rider by the belt's speed of 2 times the step length.
    EXPECT_NEAR(At(bot).x - x, 2.0f * kStep, 1e-4f);

    // A reset sets the timer back to zero, so a belt that was running has to stop and wait again;
    // five steps are far too few to get past the delay.
    belt->ResetGear();
    EXPECT_EQ(belt->timer, 0.0f);
    Steps(5);
    EXPECT_FALSE(belt->canBeTriggered) << "each game start waits the delay again";
}

TEST_F(BeltTest, SteppingOffARunningBeltAddsItsVelocityOnce)
{
    RollConveyorBelt* belt = Belt(0.0f);
    GearCharacter bot = Rider(belt);
    bot.body->SetIsKinematic(false);
    bot.walker->SetVelocity({1, 0, 0});
    belt->SelfExit(*bot.object->GetTransform()->Find("BeltCollider")->GetSceneObject());
    // The bot's own 1 plus the belt's 2 makes 3. A second addition would show as 5.
    EXPECT_NEAR(bot.walker->GetVelocity().x, 3.0f, 1e-5f);
}

TEST_F(BeltTest, AStatueMovesOnlyWhileItsMoverStandsAndGoesTwelveSecondsAfterLeaving)
{
    RollConveyorBelt* belt = Belt(0.0f);
    auto* statue = MakeRootedGear<MoveableBorderForStatue>("Statue");
    MoveBehaviour* mover = PhysicsRoot(statue)->AddComponent<MoveBehaviour>();
    Engine::Rigidbody* body = PhysicsRoot(statue)->AddComponent<Engine::Rigidbody>();
    // Without gravity the statue's position changes only through the belt or its mover.
    body->SetUseGravity(false);
    Activate(statue);
    belt->OtherEnter(*PhysicsRoot(statue));
    // While it rides, the body is kinematic, so that physics doesn't work against the belt;
    // leaving the belt makes it dynamic again.
    EXPECT_TRUE(body->IsKinematic());
    Steps(10);
    EXPECT_NEAR(statue->GetTransform()->Position().x, 10 * 2.0f * kStep, 1e-4f);
    // The flag stands in for a running mover. The belt has to hold back while it is set, or both
    // would move the statue.
    mover->isMoving = true;
    const float x = statue->GetTransform()->Position().x;
    Steps(10);
    EXPECT_EQ(statue->GetTransform()->Position().x, x) << "its own mover moves it";
    mover->isMoving = false;

    // A Ref can still be asked after the object is destroyed, which a raw pointer can't.
    const Engine::Ref<Engine::SceneObject> object(statue->GetSceneObject());
    belt->OtherExit(*PhysicsRoot(statue));
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(belt->moveableBorderForStatues.empty());
    // 550 frames of 0.02 seconds are 11 seconds, and the 100 that follow bring it to 13, so the
    // two checks lie on either side of the twelfth second.
    Frames(11 * 50, 0.02f);
    EXPECT_TRUE(object);
    Frames(2 * 50, 0.02f);
    EXPECT_FALSE(object);
}

TEST_F(BeltTest, PeelsAndBoxesRideAndGoneOnesAreDropped)
{
    NamedItems items;
    RollConveyorBelt* belt = Belt(0.0f);
    Engine::SceneObject* peel = Engine::SceneObject::Create("Peel");
    Engine::SceneObject* box = Engine::SceneObject::Create("Box");
    belt->OtherEnter(*peel);
    // The peel enters twice on purpose: it must be listed once, or it would be moved twice per
    // step.
    belt->OtherEnter(*peel);
    belt->OtherEnter(*box);
    EXPECT_EQ(belt->bananaPeels.size(), 1u);
    Steps(5);
    EXPECT_NEAR(peel->GetTransform()->Position().x, 5 * 2.0f * kStep, 1e-4f);
    EXPECT_NEAR(box->GetTransform()->Position().x, 5 * 2.0f * kStep, 1e-4f);
    // The box vanishes without an exit call. The belt has to notice the empty reference during its
    // next step and drop the entry.
    Engine::Object::DestroyImmediate(box);
    Steps(1);
    EXPECT_TRUE(belt->airItemBoxes.empty());
    belt->OtherExit(*peel);
    EXPECT_TRUE(belt->bananaPeels.empty());
}

TEST_F(BeltTest, ABeltOfNoDepthScrollsNoTextureAndReportsItsLevelData)
{
    auto* belt = MakeRootedGear<RollConveyorBelt>("Flat");
    // A z scale of zero would make a scroll speed derived from the scale infinite, so the belt has
    // to give zero, keep its direction finite and log an error.
    belt->GetTransform()->SetLocalScale({1, 1, 0});
    belt->forceSpeed_U = 2.0f;
    belt->scrollSpeed_U = 1.0f;
    Activate(belt);
    EXPECT_EQ(belt->uvSpeed_U, 0.0f);
    EXPECT_EQ(belt->uvSpeed_V, 0.0f);
    EXPECT_TRUE(std::isfinite(belt->conveyorDirection.z));
    EXPECT_TRUE(log.Contains(Engine::LogKind::Error, "has local Z scale 0"));
}

TEST_F(BeltTest, TheHammersFirstSwingStartsFromRestAfterItsDelay)
{
    Engine::SceneObject* pivot = Engine::SceneObject::Create("Pivot");
    pivot->GetTransform()->SetPosition({0, 5, 0});
    auto* hammer = MakeRootedGear<RollingHammer>("Hammer", {3, 1, 0});
    hammer->m_anchor = pivot;
    hammer->firstMoveDelay = 0.1f;
    Activate(hammer);
    // The hammer hangs at (3, 1, 0) - (0, 5, 0) = (3, -4, 0) from the pivot, and the cross product
    // with straight down is (0, 0, -3). The length of that offset, 5, is the radius checked at the
    // end.
    EXPECT_EQ(hammer->m_rotateAxis, Vector3::Cross(Vector3(3, -4, 0), Vector3::Down()));
    // Four steps stay within the delay of 0.1 seconds and three more pass it. Until then both the
    // speed w and the position have to be exactly unchanged.
    Steps(4);
    EXPECT_EQ(hammer->w, 0.0f);
    EXPECT_EQ(hammer->GetTransform()->Position(), Vector3(3, 1, 0));
    Steps(3);
    EXPECT_NE(hammer->w, 0.0f);
    EXPECT_LT(hammer->GetTransform()->Position().x, 3.0f) << "it swings down towards the vertical";
    // The swing may change the angle but not the distance from the pivot.
    EXPECT_NEAR(Vector3::Distance(hammer->GetTransform()->Position(), {0, 5, 0}), 5.0f, 1e-3f);
}

// ---------------------------------------------------------------------------------------------

class RecordingCamera : public ICameraBinding
{
public:
    // Registers itself as the current camera for as long as it lives, so a test only has to
    // declare one as a local variable. The destructor clears the entry, which would otherwise
    // point to a dead object.
    RecordingCamera() { SetInstance(this); }
    ~RecordingCamera() override { SetInstance(nullptr); }
    void Rotate(Engine::Vector2) override { calls.push_back("Rotate"); }
    void SetUpdateMode(int) override { calls.push_back("SetUpdateMode"); }
    void setWorldUp(Engine::Transform*) override { calls.push_back("setWorldUp"); }
    void setTargetRadius(float radius) override
    {
        // The radius is cut to a whole number, so that a call can be compared as plain text, as in
        // "setTargetRadius 3".
        calls.push_back("setTargetRadius " + std::to_string(static_cast<int>(radius)));
        modified = true;
    }
    void resetRadius() override
    {
        calls.push_back("resetRadius");
        modified = false;
    }
    // Answers from the calls made so far, so gear that asks whether the radius was changed gets a
    // consistent reply.
    bool targetRadiusModified() const override { return modified; }
    void ResetCamera() override { calls.push_back("ResetCamera"); }
    std::vector<std::string> calls;
    bool modified = false;
};

class SlideTest : public PlatformTest
{
protected:
    // A character with a full ragdoll, which the slide tests need because they read and set the
    // velocity of its first muscle. The closing step lets the new parts settle in before the test
    // acts.
    GearCharacter Slider(const std::string& name, Who who)
    {
        GearCharacter c = MakeCharacter(name, who, {0, 1, 0});
        Engine::RagdollMaster* master = Engine::RagdollBuilder::CreateHumanoid(c.object);
        c.walker->SetRagdollMaster(master);
        c.walker->InitiateRagdollMaster();
        // Character templates carry the walker before the character component is created.
        c.object->GetComponent<PlayerBase>()->controller = c.walker;
        Steps(1);
        return c;
    }
    static PlayerBase* PlayerOf(const GearCharacter& c) { return c.object->GetComponent<PlayerBase>(); }
    SlideFloor* Slide()
    {
        auto* slide = MakeRootedGear<SlideFloor>("Slide");
        Activate(slide);
        return slide;
    }
};

TEST_F(SlideTest, ABodyDriftingUphillTurnsDownhillAtTheMinimumAndAFastFallKeepsItsVerticalSpeed)
{
    SlideFloor* slide = Slide();
    Engine::SceneObject* object = Engine::SceneObject::Create("Body");
    Engine::Rigidbody* body = object->AddComponent<Engine::Rigidbody>();
    body->SetUseGravity(false);
    struct Case
    {
        Vector3 before;
        Vector3 after;
    };
    // The result is about 0.75.
    const float h = 30.0f / std::sqrt(1.0f + 1600.0f); // the horizontal share of (1, -40) at 30
    for (const Case& c :
         {Case{{2, -1, 0}, {-15, -1, 0}},
          Case{{-2, 0, 1}, {-15 * 2 / std::sqrt(5.0f), 0, 15 / std::sqrt(5.0f)}}, Case{{0, 0, 0}, {0, 0, 0}},
          Case{{-1, -40, 0}, {-h, -40, 0}}, Case{{-20, 0, 0}, {-20, 0, 0}}})
    {
        body->SetVelocity(c.before);
        slide->ClampBody(*body);
        const Vector3 v = body->Velocity();
        EXPECT_NEAR(v.x, c.after.x, 1e-3f) << c.before.x << "," << c.before.y;
        // Compared exactly, because the rule must not touch the vertical speed at all.
        EXPECT_EQ(v.y, c.after.y);
        EXPECT_NEAR(v.z, c.after.z, 1e-3f);
    }
}

TEST_F(SlideTest, ABotEntersFreeSlidingOnTheServerWithoutACameraCall)
{
    RecordingCamera camera;
    SlideFloor* slide = Slide();
    auto* inside = MakeRootedGear<CameraTargetRadiusInside>("Inside");
    // The volume is linked to its slide before it is activated, since entering it has to list the
    // player there.
    inside->ownerSlider = slide;
    Activate(inside);
    GearCharacter bot = Slider("Bot", Who::Bot);
    inside->SelfEnter(*bot.object);
    EXPECT_TRUE(PlayerOf(bot)->inSlider);
    EXPECT_TRUE(bot.walker->isPlayerOutOfControl);
    ASSERT_EQ(slide->playerInSlider.size(), 1u);
    // A second entry without an exit must not list the player twice.
    inside->SelfEnter(*bot.object);
    EXPECT_EQ(slide->playerInSlider.size(), 1u) << "listed once";
    // A bot has no camera of its own, so its slide must not move the one on this peer.
    EXPECT_TRUE(camera.calls.empty());
    Steps(3);
    // After each physics step the character stands where its first muscle is.
    const Engine::Rigidbody* hips = bot.walker->GetRagdollMaster()->muscles.front().rigidbody.Get();
    // Checked first, because the next line reads the position through this pointer.
    ASSERT_NE(hips, nullptr);
    EXPECT_EQ(At(bot), hips->Position());
}

TEST_F(SlideTest, TheOwnHumanOnItsClientMovesTheCameraCloseAndBack)
{
    As(RuntimeType::client);
    RecordingCamera camera;
    auto* inside = MakeRootedGear<CameraTargetRadiusInside>("Inside");
    auto* check = MakeRootedGear<CameraTargetRadiusCheck>("Check");
    Activate(inside);
    Activate(check);
    GearCharacter own = Slider("Own", Who::Own);
    inside->SelfEnter(*own.object);
    // The exit is reported by a different volume from the entry, which shows that the two work
    // together only through the camera's state.
    check->SelfExit(*own.object);
    EXPECT_EQ(camera.calls, (std::vector<std::string>{"setTargetRadius 3", "ResetCamera"}));
}

TEST_F(SlideTest, AnExitPushesTwentyUnitsATenthAfterEntryAndEndsTheSlideHalfASecondLater)
{
    SlideFloor* slide = Slide();
    auto* inside = MakeRootedGear<CameraTargetRadiusInside>("Inside");
    inside->ownerSlider = slide;
    auto* outside = MakeRootedGear<CameraTargetRadiusOutside>("Outside");
    outside->ownerSlider = slide;
    Activate(inside);
    Activate(outside);
    GearCharacter bot = Slider("Bot", Who::Bot);
    inside->SelfEnter(*bot.object);
    Engine::Rigidbody* hips = bot.walker->GetRagdollMaster()->muscles.front().rigidbody.Get();
    ASSERT_NE(hips, nullptr);
    outside->SelfEnter(*bot.object);
    // Keep the slide's rule out of the way to see the push itself.
    slide->RemovePlayerIntoSlider(*PlayerOf(bot));
    hips->SetVelocity(Vector3::Zero());
    // Four steps after the exit the push is still to come, and after six it has happened, which
    // brackets the tenth of a second.
    Steps(4);
    EXPECT_GT(hips->Velocity().x, -1.0f) << "not yet";
    Steps(2);
    EXPECT_LT(hips->Velocity().x, -15.0f) << "pushed against the volume's right";
    EXPECT_TRUE(PlayerOf(bot)->inSlider);
    // Listed again, so that the last check can show that the end of the slide removes the player.
    slide->AddPlayerIntoSlider(*PlayerOf(bot));
    // These bring the count to 29 steps, and the three after them to 32. The slide ends between
    // the two, half a second after the push.
    Steps(23);
    EXPECT_TRUE(PlayerOf(bot)->inSlider);
    Steps(3);
    EXPECT_FALSE(PlayerOf(bot)->inSlider);
    EXPECT_TRUE(slide->playerInSlider.empty());
}

} // namespace
} // namespace Wobbly::Testing

namespace Wobbly::Testing
{
namespace
{

TEST_F(RotatorTest, AHostKeepsTheCrossesBodyAndHingeAndAPhoneMirrorsTheAngleOnly)
{
    struct Case
    {
        RuntimeType role;
        bool kept;
    };
    // A host is server and client at once, so the client set-up runs there too and must leave the
    // body and the hinge alone.
    for (const Case& c : {Case{RuntimeType::host, true}, Case{RuntimeType::client, false}})
    {
        As(c.role);
        auto* cross = MakeRootedGear<_SpinningCrossManual>("Cross");
        Engine::SceneObject* root = PhysicsRoot(cross);
        Engine::Rigidbody* body = root->AddComponent<Engine::Rigidbody>();
        root->AddComponent<Engine::HingeJoint>();
        // The client set-up returns early without this reference, and the cross would then neither
        // lose its parts nor mirror anything.
        cross->rigid = body;
        Activate(cross);
        // One step gives the destroyed components time to go before they are looked for.
        Steps(1);
        EXPECT_EQ(root->GetComponent<Engine::Rigidbody>() != nullptr, c.kept) << static_cast<int>(c.role);
        EXPECT_EQ(root->GetComponent<Engine::HingeJoint>() != nullptr, c.kept);
        if (!c.kept)
        {
            // Stands in for a synchronised value. The tilts of 10 are there to be ignored.
            cross->rotateAngle = {10, 40, 10};
            // A frame of 0.02 seconds leaves 98 percent of the gap, so after 200 frames about 1.8
            // percent of the 40 degrees remains, roughly 0.7, which is within the tolerance of 1.
            Frames(200, 0.02f);
            EXPECT_NEAR(root->GetTransform()->EulerAngles().y, 40.0f, 1.0f)
                << "it follows the received angle";
        }
    }
}

} // namespace
} // namespace Wobbly::Testing
