// Elastic walls, the elastic area on its border, the fountain, the speed bump and the accelerator box,
// on the elastic scene, on the server for bots.
#include "framework/audio/SoundTestSupport.h"
#include "gear/core/MoveBehaviour.h"
#include "gear/hazards/CarriedItems.h"
#include "gear/hazards/ElasticGear.h"
#include "gear/hazards/StatusGearLinks.h"
#include "gear/hazards/StatusTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Wobbly::Testing
{
namespace
{

// Pi / 180, since std::sin and std::cos below take radians while the cases are written in degrees.
constexpr float kDegToRad = 0.01745329f;

// The border's mover as the moveable border would give it.
class BorderDouble : public IBorderMover
{
public:
    // Gives null until ready is set, which keeps the elastic area in its waiting loop for as long
    // as a test wants.
    MoveBehaviour* BorderMover(Engine::SceneObject& object) override
    {
        return ready ? object.GetComponent<MoveBehaviour>() : nullptr;
    }
    bool ready = false;
};

// Peels are objects named "BananaPeel", or their children.
class PeelDouble : public ICarriedItems
{
public:
    Engine::SceneObject* FindAirItemBox(Engine::SceneObject&) override { return nullptr; }
    Engine::SceneObject* FindBananaPeel(Engine::SceneObject& touching) override
    {
        // The search starts at the touching object itself and climbs its parents, so a collider on
        // a child part still leads to the whole peel.
        for (Engine::Transform* t = touching.GetTransform(); t != nullptr; t = t->GetParent())
            if (t->GetSceneObject()->GetName() == "BananaPeel")
                return t->GetSceneObject();
        return nullptr;
    }
};

class ElasticGearTest : public StatusGearTest
{
protected:
    void SetUp() override
    {
        StatusGearTest::SetUp();
        // Both doubles are installed before the scene loads, so gear that begins during loading
        // already finds them.
        IBorderMover::SetCurrent(&borders);
        ICarriedItems::SetCurrent(&peels);
        Load("status_elastic");
    }
    void TearDown() override
    {
        // The doubles are members of this fixture, so the global pointers are cleared before the
        // fixture is destroyed and they would dangle.
        ICarriedItems::SetCurrent(nullptr);
        IBorderMover::SetCurrent(nullptr);
        StatusGearTest::TearDown();
    }
    // Size of the velocity change queued on the character; zero means that no bounce took place.
    static float Bounce(const GearCharacter& c)
    {
        return Queued(c, Engine::ForceMode::VelocityChange).Magnitude();
    }

    BorderDouble borders;
    PeelDouble peels;
    RecordingSoundOutput sounds;
};

TEST_F(ElasticGearTest, AWallThrowsATouchingCharacterAwayFromTheContactWithASound)
{
    auto* wall = Gear<ElasticBehaviour>("ElasticWall");
    GearCharacter bot = Walker("Bot", Who::Bot, {0.0f, 0.0f, -1.0f});
    wall->CollisionEnter(ContactWithNormal(bot, {0.0f, 0.0f, 1.0f}));
    const Engine::Vector3 v = Queued(bot, Engine::ForceMode::VelocityChange);
    // The wall's power in the scene is 8 and the push runs against the contact normal, hence -8 on
    // z.
    EXPECT_NEAR(v.z, -8.0f, 1e-4f);
    ASSERT_EQ(sounds.played.size(), 1u);
    EXPECT_EQ(sounds.played[0].sound, SoundType::Collide);

    GearCharacter ghost = Walker("Ghost", Who::Bot, {1.0f, 0.0f, -1.0f});
    ghost.walker->isInvincible = true;
    wall->CollisionEnter(ContactWithNormal(ghost, {0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(Bounce(ghost), 0.0f) << "an invincible character passes";
    // GetCharacter gives null for an invincible walker, so the gear does not even keep a record of
    // it.
    EXPECT_EQ(wall->FindRecord(*ghost.object), nullptr);
}

TEST_F(ElasticGearTest, APressedCharacterBouncesOnceAndAgainOnlyAfterAGap)
{
    auto* wall = Gear<_ElasticBehaviour>("SecondElasticWall");
    GearCharacter bot = Walker("Bot", Who::Bot, {10.0f, 0.0f, -1.0f});
    const Engine::Contact contact = ContactWithNormal(bot, {0.0f, 0.0f, 1.0f});
    wall->CollisionEnter(contact);
    int bounces = 0;
    // Each step is 0.02 s, so the reports stay well inside the 0.1 s debounce and only the first
    // one bounces.
    for (int step = 0; step < 50; ++step) // pressed for 1 s
    {
        // Cleared on each pass so that one queued bounce is not counted again in the following
        // steps.
        ClearQueued(bot);
        wall->CollisionStay(contact);
        bounces += Bounce(bot) > 0.0f ? 1 : 0;
        Steps(1);
    }
    EXPECT_EQ(bounces, 1);
    // The pause exceeds 0.1 s, so the next report counts as a new touch.
    Steps(8); // 0.16 s without reports
    ClearQueued(bot);
    wall->CollisionStay(contact);
    EXPECT_NEAR(Bounce(bot), 10.0f, 1e-4f);
}

TEST_F(ElasticGearTest, ATumblingCharacterLosesAFifthOnEachBounceAndOneInControlNever)
{
    auto* wall = Gear<_ElasticBehaviour>("SecondElasticWall");
    struct Case
    {
        bool tumbling;
        std::vector<float> factors;
    };
    // With a power of 10, the tumbling walker gets 10, 8, 6.4 and 5.12, and the one in control
    // gets 10 each time.
    for (const Case& c : {Case{true, {1.0f, 0.8f, 0.64f, 0.512f}}, Case{false, {1.0f, 1.0f, 1.0f, 1.0f}}})
    {
        SCOPED_TRACE(c.tumbling);
        // The wall keeps its factor per walker, so each case needs a bot of its own to start from
        // 1.
        GearCharacter bot = Walker(c.tumbling ? "Tumbling" : "Steady", Who::Bot, {10.0f, 0.0f, -1.0f});
        bot.walker->isPlayerOutOfControl = c.tumbling;
        const Engine::Contact contact = ContactWithNormal(bot, {0.0f, 0.0f, 1.0f});
        wall->CollisionEnter(contact);
        for (float factor : c.factors)
        {
            ClearQueued(bot);
            wall->CollisionStay(contact);
            EXPECT_NEAR(Bounce(bot), 10.0f * factor, 1e-3f);
            // The gap must be longer than the debounce time, or the next report would be refused
            // and the loss could not be measured.
            Steps(10); // 0.2 s apart
        }
    }
}

TEST_F(ElasticGearTest, WithoutLateralElasticityContactsNearlyAcrossTheForwardAxisDoNotBounce)
{
    auto* wall = Gear<_ElasticBehaviour>("SecondElasticWall");
    wall->LateralElasticity = false;
    struct Case
    {
        float angle; // between the push direction and the gear's forward (+z)
        bool bounces;
    };
    int n = 0;
    // The angles lie on both sides of the 15 degree limit around 90: 76 and 104 are 14 away and
    // are refused, 70 and 110 are 20 away and bounce.
    for (const Case& c : {Case{70.0f, true}, Case{76.0f, false}, Case{90.0f, false}, Case{104.0f, false},
                          Case{110.0f, true}, Case{0.0f, true}})
    {
        SCOPED_TRACE(c.angle);
        // No time passes between the cases, so reusing a bot would run into the debounce instead
        // of the angle test.
        GearCharacter bot = Walker("Bot" + std::to_string(n++), Who::Bot, {10.0f, 0.0f, -1.0f});
        const Engine::Vector3 push{std::sin(c.angle * kDegToRad), 0.0f, std::cos(c.angle * kDegToRad)};
        // The wall negates the normal, so the wanted push direction is passed in reversed.
        const Engine::Contact contact = ContactWithNormal(bot, -push);
        wall->CollisionEnter(contact);
        wall->CollisionStay(contact);
        EXPECT_EQ(Bounce(bot) > 0.0f, c.bounces);
    }
}

TEST_F(ElasticGearTest, TheElasticAreaLaunchesOnlyDuringItsSegmentAndLeavingThenStopsTheCharacter)
{
    auto* area = Gear<ElasticArea>("ElasticBorder");
    auto* mover = area->GetSceneObject()->AddComponent<MoveBehaviour>();
    // The mover component is there, but the double still hides it, so the area polls without
    // result during these steps.
    Steps(2);
    borders.ready = true; // the border's mover exists from now on
    // Gives the waiting routine one more turn to find the mover and subscribe; before that,
    // onStartMove would reach nobody.
    Steps(1);
    GearCharacter bot = Walker("Bot", Who::Bot, {40.0f, 0.0f, 0.0f});
    bot.body->SetIsKinematic(false);
    area->TriggerEnter(*bot.collider);
    struct Case
    {
        int32_t segment;
        bool launches;
    };
    // Segment 1 is the launching one in this scene, with a push of 12 along y. Segment 2 follows
    // to show that the launch is switched off again.
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, false}})
    {
        SCOPED_TRACE(c.segment);
        mover->onStartMove.Invoke(c.segment);
        ClearQueued(bot);
        area->TriggerStay(*bot.collider);
        const Engine::Vector3 v = Queued(bot, Engine::ForceMode::VelocityChange);
        EXPECT_NEAR(v.y, c.launches ? 12.0f : 0.0f, 1e-4f);
    }
    // The loop ended on segment 2 with the area inactive. It has to be active again, or the exit
    // would leave the speed of 5 from (3, 4, 0) untouched.
    mover->onStartMove.Invoke(1);
    bot.body->SetVelocity({3.0f, 4.0f, 0.0f});
    area->TriggerExit(*bot.collider);
    EXPECT_NEAR(bot.body->Velocity().Magnitude(), 0.0f, 1e-4f);
}

TEST_F(ElasticGearTest, ASpeedBumpHalvesWalkAndAnimationWhileInsideAndRestoresBoth)
{
    auto* bump = Gear<SpeedBump>("SpeedBump");
    GearCharacter bot = Walker("Bot", Who::Bot, {30.0f, 0.0f, 0.0f});
    bump->TriggerEnter(*bot.collider);
    bump->TriggerEnter(*bot.collider); // a second collider of it: slowed once
    EXPECT_FLOAT_EQ(bot.walker->movementScale, 0.5f);
    EXPECT_FLOAT_EQ(bot.walker->jumpMovementScale, 0.8f);
    // A single entry shows that the second enter added no further factor.
    EXPECT_EQ(bot.walker->animationSpeedScales, (std::vector<float>{0.5f}));
    // One exit is enough to restore everything, although there were two enters.
    bump->TriggerExit(*bot.collider);
    EXPECT_FLOAT_EQ(bot.walker->movementScale, 1.0f);
    EXPECT_FLOAT_EQ(bot.walker->jumpMovementScale, 1.0f);
    EXPECT_TRUE(bot.walker->animationSpeedScales.empty());

    // Removal with a walker still slowed ends its effect.
    bump->TriggerEnter(*bot.collider);
    // Destroys the bump at once, so its OnDestroyed has run by the time the scale is checked.
    Engine::Object::DestroyImmediate(bump->GetSceneObject());
    EXPECT_FLOAT_EQ(bot.walker->movementScale, 1.0f);
}

TEST_F(ElasticGearTest, TheFountainPushesOutwardAndCarriesBananaPeels)
{
    auto* fountain = Gear<FountainGear>("Fountain");
    GearCharacter bot = Walker("Bot", Who::Bot, {22.0f, 0.0f, 0.0f});
    bot.body->SetIsKinematic(false);
    fountain->TriggerEnter(*bot.collider);
    for (int step = 0; step < 10; ++step)
    {
        fountain->TriggerStay(*bot.collider);
        Steps(1);
    }
    // Ten steps of 0.02 s at force 2 add up to about 0.4 units, so 22.2 is passed with room to
    // spare.
    EXPECT_GT(bot.object->GetTransform()->Position().x, 22.2f);
    // The speed is zeroed so that the exit kick, equal to the force of 2, can be read by itself.
    bot.body->SetVelocity(Engine::Vector3::Zero());
    fountain->TriggerExit(*bot.collider);
    EXPECT_NEAR(bot.body->Velocity().x, 2.0f, 1e-3f) << "a last outward kick";

    Engine::SceneObject* peel = Engine::SceneObject::Create("BananaPeel");
    Engine::SceneObject* part = Engine::SceneObject::Create("PeelPart");
    part->GetTransform()->SetParent(peel->GetTransform());
    // The collider sits on the child, so the fountain has to attach the parent peel and not the
    // part that touched it.
    auto* partCollider = part->AddComponent<Engine::BoxCollider>();
    fountain->TriggerEnter(*partCollider);
    // The repeated enter must not list the peel twice.
    fountain->TriggerEnter(*partCollider);
    ASSERT_EQ(fountain->bananaPeels.size(), 1u);
    EXPECT_EQ(peel->GetTransform()->GetParent(), fountain->GetPY_root()->GetTransform());
    fountain->TriggerExit(*partCollider);
    EXPECT_TRUE(fountain->bananaPeels.empty());
    EXPECT_EQ(peel->GetTransform()->GetParent(), nullptr);
}

TEST_F(ElasticGearTest, TheAcceleratorBoxIsAlwaysReadyAndBoostsAlongItsDirection)
{
    auto* box = Gear<AcceleratorBox>("AcceleratorBox");
    GearCharacter bot = Walker("Bot", Who::Bot, {50.0f, 0.0f, 0.0f});
    GearCharacter outside = Walker("Outside", Who::Bot, {60.0f, 0.0f, 0.0f});
    box->TriggerEnter(*bot.collider);
    Steps(50);
    EXPECT_TRUE(box->canBeTriggered);
    // Each force step adds accDir x accelerator, (0, 0, 1) x 30 in the scene.
    const Engine::Vector3 boost = Queued(bot, Engine::ForceMode::Acceleration);
    EXPECT_EQ(boost.x, 0.0f);
    EXPECT_EQ(boost.y, 0.0f);
    // The number of force steps is left open: the total has to hold at least one boost of 30 and
    // be a multiple of it.
    EXPECT_GE(boost.z, 30.0f);
    EXPECT_NEAR(std::fmod(boost.z, 30.0f), 0.0f, 1e-3f);
    EXPECT_EQ(Queued(outside, Engine::ForceMode::Acceleration).SqrMagnitude(), 0.0f) << "only who touches it";
}

} // namespace
} // namespace Wobbly::Testing
