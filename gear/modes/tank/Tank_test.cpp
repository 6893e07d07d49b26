// The team wall (open until the start, then only for its team; the scene-wide layer switch held while
// any wall stands) and the tank seat (bound only in the count-down, once per rider, the rider's height
// always free; the phones bind on "SetParent" only from the server's copy).
#include "engine/camera/Camera.h"
#include "engine/physics/Physics.h"
#include "gear/core/GearTestSupport.h"
#include "gear/modes/tank/EnterTank.h"
#include "gear/modes/tank/TeamOnlyArea.h"
#include "match/common/GameEventAdapter.h"
#include "player/walker/WalkerHooks.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Engine::RigidbodyConstraints;

// Stands in for the running level, so that a test can set the state EnterTank::OnContactStay reads
// through IWalkerLevel::Current(). The other overrides return fixed values or do nothing.
class TankLevel : public IWalkerLevel
{
public:
    GameState state = GameState::Counting;
    GameState State() const override { return state; }
    bool Is2DGame() const override { return false; }
    std::shared_ptr<const PlayerConfigData> FallbackPlayerConfigData() const override { return nullptr; }
    void StartVibrations(int32_t) override {}
    int32_t SceneId() const override { return 1; }
    void AddNumOfCollision(IWalkerCharacter&) override {}
};

class TankGearTest : public GearTest
{
protected:
    void SetUp() override
    {
        GearTest::SetUp();
        IWalkerLevel::SetCurrent(&level);
    }
    void TearDown() override
    {
        // The level is a member of the fixture and dies with it, so the global pointer is cleared
        // first; otherwise it would dangle into the next test.
        IWalkerLevel::SetCurrent(nullptr);
        GearTest::TearDown();
    }

    // Adds the collider before the TeamOnlyArea, whose OnCreated looks it up once and keeps the
    // reference.
    TeamOnlyArea* Wall(int32_t team)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("TeamWall");
        object->SetLayer(12);
        object->AddComponent<Engine::BoxCollider>()->SetSize({1.0f, 4.0f, 10.0f});
        TeamOnlyArea* wall = object->AddComponent<TeamOnlyArea>();
        wall->teamNumber = team;
        return wall;
    }
    // The group set here is what the wall compares with its teamNumber.
    GearCharacter Member(const std::string& name, int32_t group)
    {
        GearCharacter c = MakeCharacter(name, Who::Remote);
        c.object->GetComponent<PlayerBase>()->groupId = group;
        return c;
    }
    EnterTank* Tank(RigidbodyConstraints free = RigidbodyConstraints::None)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("Tank");
        auto* view = object->AddComponent<Corvid::Network::CorvidNetworkView>();
        // Taking the next number from the fixture's counter gives each tank made here a different
        // view id.
        view->SetViewID(nextViewId++);
        object->AddComponent<Engine::BoxCollider>()->SetSize({2.0f, 1.0f, 2.0f});
        EnterTank* tank = object->AddComponent<EnterTank>();
        tank->dontFreezenAxis = free;
        return tank;
    }
    // Calls the contact handler directly and then advances one step, so a test decides exactly how
    // many contacts the tank sees without placing bodies so that they overlap.
    static void Touch(EnterTank& tank, const GearCharacter& c, int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
        {
            tank.OnContactStay(ContactWith(c));
            Steps(1);
        }
    }

    TankLevel level;
};

// Drives the wall through its two start events and hands it contacts by hand. The member's group 1
// equals teamNumber 1, so that collider pair is ignored; the other character has group 0 and stays
// blocked.
TEST_F(TankGearTest, EverybodyPassesTheWallBeforeTheStartThenOnlyItsTeam)
{
    TeamOnlyArea* wall = Wall(1);
    GearCharacter member = Member("Member", 1);
    GearCharacter other = Member("Other", 0);
    Steps(1);
    Engine::Collider* solid = wall->selfCollider.Get();
    ASSERT_NE(solid, nullptr);
    EXPECT_FALSE(solid->Enabled()) << "open until the start";
    GameEventAdapter::OnServerGameStart.Invoke();
    EXPECT_TRUE(solid->Enabled());
    wall->OnContactEnter(ContactWith(member));
    wall->OnContactEnter(ContactWith(other));
    EXPECT_TRUE(Engine::Physics::GetIgnoreCollision(*member.collider, *solid));
    EXPECT_FALSE(Engine::Physics::GetIgnoreCollision(*other.collider, *solid));

    // This wall is made after the server start event was raised, so it begins open again and the
    // client count-down event alone has to close it.
    TeamOnlyArea* onPhone = Wall(0);
    Steps(1);
    EXPECT_FALSE(onPhone->selfCollider->Enabled());
    GameEventAdapter::OnClientCount.Invoke();
    EXPECT_TRUE(onPhone->selfCollider->Enabled()) << "a phone's wall closes at its count-down";
}

// The layer switch follows a count shared by the walls: it goes 1, 2 on creation and 1, 0 on
// removal, and the switch is released at 0. The check for exactly 1 also needs walls from earlier
// tests to have left the count.
TEST_F(TankGearTest, RemovingOneOfTwoWallsKeepsTheLayerSwitchUntilTheLastGoes)
{
    TeamOnlyArea* first = Wall(0);
    TeamOnlyArea* second = Wall(1);
    Steps(1);
    EXPECT_TRUE(Engine::Physics::GetIgnoreLayerCollision(TeamOnlyArea::kLayerA, TeamOnlyArea::kLayerB));
    Engine::Object::Destroy(first->GetSceneObject());
    Steps(1);
    EXPECT_TRUE(Engine::Physics::GetIgnoreLayerCollision(TeamOnlyArea::kLayerA, TeamOnlyArea::kLayerB))
        << "the other wall still stands";
    EXPECT_EQ(TeamOnlyArea::LiveWalls(), 1);
    Engine::Object::Destroy(second->GetSceneObject());
    Steps(1);
    EXPECT_FALSE(Engine::Physics::GetIgnoreLayerCollision(TeamOnlyArea::kLayerA, TeamOnlyArea::kLayerB));
}

TEST_F(TankGearTest, ARiderIsBoundOnlyInTheCountDownOnceWithItsHeightFree)
{
    // One axis setting to leave free, and the constraint mask, as a plain sum of bits, that the
    // rider's body must end with.
    struct Case
    {
        RigidbodyConstraints free;
        int32_t expected;
    };
    // The 4 of FreezePositionY is missing from each sum because the height is freed in every case.
    // Freeing FreezeRotationY also takes out 32, giving 90 instead of 122; naming FreezePositionY
    // itself changes nothing, as that bit is cleared anyway.
    for (const Case& c : {Case{RigidbodyConstraints::None, 2 + 8 + 16 + 32 + 64},
                          Case{RigidbodyConstraints::FreezeRotationY, 2 + 8 + 16 + 64},
                          Case{RigidbodyConstraints::FreezePositionY, 2 + 8 + 16 + 32 + 64}})
    {
        SCOPED_TRACE(static_cast<int32_t>(c.free));
        // Set again for each case, since the previous one left the level in the count-down.
        level.state = GameState::Gaming;
        EnterTank* tank = Tank(c.free);
        GearCharacter rider = Member("Rider", 1);
        Steps(1);
        Touch(*tank, rider, 3);
        EXPECT_FALSE(tank->player) << "not outside the count-down";
        EXPECT_EQ(tank->SetParentSent(), 0u);

        level.state = GameState::Counting;
        // A moving body that is not kinematic makes Bind take the branch that clears the velocity.
        rider.body->SetIsKinematic(false);
        rider.body->SetVelocity({3.0f, 0.0f, 0.0f});
        // The first of the ten contacts binds and sends; the other nine stop at the test of
        // `player`.
        Touch(*tank, rider, 10);
        ASSERT_EQ(tank->player.Get(), rider.object->GetComponent<PlayerBase>());
        EXPECT_EQ(tank->GetTransform()->GetParent(), rider.object->GetTransform());
        EXPECT_EQ(static_cast<int32_t>(rider.body->Constraints()), c.expected);
        EXPECT_EQ(tank->SetParentSent(), 1u) << "one call per rider, not one per physics step";

        // A second character touching during the same count-down must neither replace the rider
        // nor cause another call.
        GearCharacter late = Member("Late", 1);
        Steps(1);
        Touch(*tank, late, 3);
        EXPECT_EQ(tank->player.Get(), rider.object->GetComponent<PlayerBase>()) << "the first rider stays";
        EXPECT_EQ(tank->SetParentSent(), 1u);
        Engine::Object::Destroy(rider.object);
        Engine::Object::Destroy(late.object);
        Steps(1);
    }
}

// Calls the client handler directly with view ids, first in the fixture's default role and then as
// a client.
TEST_F(TankGearTest, APhoneBindsTheRiderTheServerNamesAndIgnoresUnknownViews)
{
    EnterTank* tank = Tank();
    GearCharacter rider = Member("Rider", 1);
    Steps(1);
    tank->SetParent(rider.view->ViewID());
    EXPECT_FALSE(tank->player) << "a dedicated server binds from its own contacts only";
    As(RuntimeType::client);
    // An id that leads to no character leaves `player` empty, so the correct id can still bind
    // afterwards.
    tank->SetParent(rider.view->ViewID() + 100);
    EXPECT_FALSE(tank->player);
    tank->SetParent(rider.view->ViewID());
    EXPECT_EQ(tank->player.Get(), rider.object->GetComponent<PlayerBase>());
    EXPECT_EQ(tank->GetTransform()->GetParent(), rider.object->GetTransform());
    // 122 is 2 + 8 + 16 + 32 + 64, the same mask the server's contact path gives when no extra
    // axis is free.
    EXPECT_EQ(static_cast<int32_t>(rider.body->Constraints()), 122);
}

TEST_F(TankGearTest, OnTheRidersPhoneTheBarrelFollowsTheCamerasHeadingUnlessItAims)
{
    // Swaps the static human-character hook for this test alone. The member initialiser saves the
    // old function before the constructor body replaces it, and the destructor restores it however
    // the test ends, so later tests do not inherit the replacement.
    struct HumanTest
    {
        Corvid::Network::NetworkBehaviorAdapter::HumanCharacterTest kept =
            Corvid::Network::NetworkBehaviorAdapter::HasPlayerComponent;
        HumanTest()
        {
            Corvid::Network::NetworkBehaviorAdapter::HasPlayerComponent =
                [](const Engine::SceneObject& object) { return object.GetComponent<Player>() != nullptr; };
        }
        ~HumanTest() { Corvid::Network::NetworkBehaviorAdapter::HasPlayerComponent = kept; }
    } humanTest;
    Engine::SceneObject* cameraObject = Engine::SceneObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Engine::Camera>();
    // Pitch 30 and yaw 90 give a forward with x about 0.87 and a vertical part of size 0.5.
    // Dropping the vertical part and normalising yields (1, 0, 0), so the checks below would fail
    // if the pitch leaked into the barrel.
    cameraObject->GetTransform()->SetRotation(Engine::Quaternion::Euler(30.0f, 90.0f, 0.0f));
    EnterTank* tank = Tank();
    Engine::SceneObject* barrel = Engine::SceneObject::Create("Barrel");
    barrel->GetTransform()->SetParent(tank->GetTransform(), false);
    tank->GunBarrelTF = barrel->GetTransform();
    GearCharacter rider = MakeCharacter("Rider", Who::Own);
    Steps(1);
    // The role must change before SetParent, which binds on a client only; the step after it lets
    // OnLateFrame turn the barrel.
    As(RuntimeType::client);
    tank->SetParent(rider.view->ViewID());
    Steps(1);
    const Engine::Vector3 heading = barrel->GetTransform()->Forward();
    EXPECT_NEAR(heading.x, 1.0f, 1e-4f) << "the camera's forward on the ground plane";
    EXPECT_NEAR(heading.y, 0.0f, 1e-4f);

    tank->isAiming = true;
    // At yaw 180 a barrel that still followed the camera would have x near 0, so an unchanged 1
    // shows that aiming stopped the update.
    cameraObject->GetTransform()->SetRotation(Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    Steps(1);
    EXPECT_NEAR(barrel->GetTransform()->Forward().x, 1.0f, 1e-4f) << "left to the aim";
}

} // namespace
} // namespace Wobbly::Testing
