// The platform test scenes as the level files give them, on a server peer: a border with a rider
// path and a peel, a row of rotators with a spinning plate, a belt with a statue and the hammer, a
// same-frequency platform and a slide with its three volumes; and two runs of a scripted level with
// one seed that must agree pose for pose and call for call.
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/ragdoll/RagdollBuilder.h"
#include "engine/services/Random.h"
#include "gear/core/SlideCameraVolumes.h"
#include "gear/hazards/ConveyorBelts.h"
#include "gear/hazards/HazardComponents.h"
#include "gear/hazards/MoveableBorder.h"
#include "gear/hazards/PlatformTestSupport.h"
#include "gear/hazards/Rotators.h"
#include "gear/hazards/SameFrequency.h"
#include "gear/hazards/SimplePlatforms.h"
#include "gear/hazards/SlideFloor.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/sync/SyncTransform.h"
#include "player/character/PlayerBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

// Without the environment variable the path is relative, so the tests must then run from the
// directory that holds content.
std::string ContentDir()
{
    const char* root = std::getenv("CORVID_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/content";
}

class PlatformSceneTest : public PlatformTest
{
protected:
    // The base fixture comes first, then the component types the level files may name, all before
    // any Load. This runs once per test, and twice in the two-run test, so registering the same
    // type again in one process has to be harmless.
    void SetUp() override
    {
        PlatformTest::SetUp();
        Engine::RegisterPhysicsComponents();
        RegisterHazardComponents();
        Engine::ComponentRegistry::Register<Corvid::Network::CorvidNetworkView>(
            Corvid::Network::CorvidNetworkView::TypeName);
        Engine::ComponentRegistry::Register<Corvid::Network::SyncTransform>("SyncTransform");
    }
    // A failed load is reported with EXPECT because gtest's ASSERT macros need a function that
    // returns void. The single step lets the new objects run once before a test reads them, so
    // every step count in the tests below starts one step after the load.
    Engine::Scene* Load(const std::string& name, Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single)
    {
        Engine::Scene* scene = loader.LoadScene(name, mode);
        EXPECT_NE(scene, nullptr) << name;
        Steps(1);
        return scene;
    }
    // Null means either that no object has the name or that it lacks the component, so callers
    // assert on the result before using it.
    template <class T> static T* Named(const std::string& name)
    {
        Engine::SceneObject* object = Engine::SceneObject::Find(name);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    // A bot with a full ragdoll for the slide. The walker gets its ragdoll master before
    // InitiateRagdollMaster runs on it, and PlayerBase is pointed at the same walker.
    GearCharacter Slider(const std::string& name, Vector3 at)
    {
        GearCharacter c = MakeCharacter(name, Who::Bot, at);
        Engine::RagdollMaster* master = Engine::RagdollBuilder::CreateHumanoid(c.object);
        c.walker->SetRagdollMaster(master);
        c.walker->InitiateRagdollMaster();
        c.object->GetComponent<PlayerBase>()->controller = c.walker;
        return c;
    }

    // The store is declared before the loader because members are built in this order and the
    // loader is constructed from the store.
    Engine::AssetStore store{ContentDir() + "/gear_test"};
    Engine::SceneLoader loader{store};
};

TEST_F(PlatformSceneTest, TheBorderCarriesItsRiderAlongThePathAndThePeelRidesWithIt)
{
    // Installs itself as the current peel lookup, so it must exist before OtherEnter below; its
    // destructor clears the lookup when the test ends.
    NamedItems items;
    Load("platforms_border");
    auto* border = Named<MoveableBorder>("Border");
    ASSERT_NE(border, nullptr);
    ASSERT_EQ(border->wayPointList.size(), 2u);
    Engine::SceneObject* peel = Engine::SceneObject::Find("Peel");
    border->OtherEnter(*peel);
    const Vector3 start = Engine::SceneObject::Find("RiderPath/Start")->GetTransform()->Position();
    const Vector3 on = Engine::SceneObject::Find("RiderPath/OnBorder")->GetTransform()->Position();
    GearCharacter rider = MakeCharacter("Rider", Who::Bot, start);
    rider.object->GetTransform()->SetPosition(on);
    // The rider has to be reported on every step to stay aboard: 40 steps of 0.02 s are 0.8 s of
    // riding.
    for (int i = 0; i < 40; ++i)
    {
        border->SelfStay(*rider.object);
        Steps(1);
    }
    EXPECT_EQ(rider.object->GetTransform()->GetParent(), PhysicsRoot(border)->GetTransform());
    EXPECT_GT(PhysicsRoot(border)->GetTransform()->Position().z, 0.5f);
    EXPECT_GT(peel->GetTransform()->Position().z, 1.5f) << "the peel rides along";
    // No SelfStay is sent during these three steps, which is what makes the border let the rider
    // go.
    Steps(3);
    EXPECT_EQ(rider.object->GetTransform()->GetParent(), nullptr) << "silent rider released";
}

TEST_F(PlatformSceneTest, TheRotatorRowTurnsItsArmRingAndPlateAndTheWheelWaitsForTheGame)
{
    Load("platforms_rotators");
    auto* arm = Named<RotationPointer>("Arm");
    auto* wheel = Named<ScrollWheel>("Wheel");
    auto* plate = Named<SpinningWheelArea>("Plate");
    auto* ring = Named<SpinningWheelRing>("Ring");
    auto* platform = Named<MovingPlatform>("Platform");
    ASSERT_TRUE(arm && wheel && plate && ring && platform);
    EXPECT_NEAR(plate->rotateRadius, 2.0f, 1e-5f) << "from the rim marker";
    for (const char* served : {"Ring", "RingPlateA", "RingPlateB", "Platform"})
        EXPECT_NE(Named<Corvid::Network::SyncTransform>(served), nullptr) << served;
    // 60 steps are 1.2 s, in which the arm makes a quarter turn. The wheel is compared with
    // exactly 0 because it must not have moved at all before the game starts.
    Steps(60);
    EXPECT_NEAR(PhysicsRoot(arm)->GetTransform()->EulerAngles().y, 90.0f, 1.0f);
    EXPECT_EQ(PhysicsRoot(wheel)->GetTransform()->EulerAngles().z, 0.0f);
    EXPECT_GT(platform->GetTransform()->Position().z, 1.0f);
    GameEventAdapter::OnServerGameStart();
    // The list holds plain Component pointers, and the cast down to _CorvidGearBase is unchecked,
    // so only gears with that base may be added to it.
    for (Engine::Component* gear : std::initializer_list<Engine::Component*>{arm, wheel, plate})
        static_cast<_CorvidGearBase*>(gear)->ResetGear();
    Steps(60);
    EXPECT_GT(std::fabs(PhysicsRoot(wheel)->GetTransform()->EulerAngles().z), 1.0f)
        << "rolling with the game";
    GearCharacter rider = MakeCharacter("Rider", Who::Bot, {4, 0, 0});
    // The plate is given both the collider's entry and the object's stay before the step, and that
    // one step must already move the rider by more than 0.02.
    plate->TriggerEnter(*rider.collider);
    plate->SelfStay(*rider.object);
    Steps(1);
    EXPECT_GT(Vector3::Distance(rider.object->GetTransform()->Position(), {4, 0, 0}), 0.02f);
    // This advances 100 frames of 0.02 s, 2 s in all, instead of counting physics steps.
    Frames(100, 0.02f);
    EXPECT_NE(Engine::SceneObject::Find("RingPlateA")->GetTransform()->Rotation(),
              Engine::Quaternion::Identity())
        << "the ring turns its plates on the server";
}

TEST_F(PlatformSceneTest, TheBeltWaitsTwoSecondsThenCarriesItsStatue)
{
    Load("platforms_belt");
    auto* belt = Named<RollConveyorBelt>("Belt");
    auto* statue = Named<MoveableBorderForStatue>("Statue");
    ASSERT_TRUE(belt && statue);
    EXPECT_NEAR(belt->conveyorDirection.x, 3.0f, 1e-5f);
    belt->OtherEnter(*PhysicsRoot(statue));
    // Counting the step in Load, the belt is still blocked after 51 steps (1.02 s) and ready after
    // 111 (2.22 s), so the two checks bracket the two-second wait.
    Steps(50);
    EXPECT_FALSE(belt->canBeTriggered);
    Steps(60);
    EXPECT_TRUE(belt->canBeTriggered);
    EXPECT_GT(statue->GetTransform()->Position().x, 1.0f) << "statues ride from the belt's start";
    auto* hammer = Named<RollingHammer>("Hammer");
    ASSERT_NE(hammer, nullptr);
    EXPECT_NE(hammer->GetTransform()->Position(), Vector3(6, 1, 3)) << "the hammer swings after its delay";
}

TEST_F(PlatformSceneTest, ThreeLandingsTogetherSpeedTheSameFrequencyPlatformUpAndItStopsAgain)
{
    Load("platforms_same_frequency");
    auto* platform = Named<SameFrequency>("SameFrequency");
    ASSERT_NE(platform, nullptr);
    GameEventAdapter::OnServerGameStart();
    // No step runs between the three calls, so they all land within the same moment.
    for (int i = 0; i < 3; ++i)
        platform->CountLanding();
    Steps(12);
    EXPECT_EQ(platform->maxMoveSpeed, 4.0f);
    Steps(60);
    EXPECT_GT(platform->GetTransform()->Position().z, 1.0f);
    // The speed must reach exactly 0, not merely become small; by then 272 steps, about 5.4 s,
    // have passed since the landings.
    Steps(200);
    EXPECT_EQ(platform->planeMoveSpeed, 0.0f);
}

TEST_F(PlatformSceneTest, ABotSlidesFromTheEntryAndLeavesThroughTheExit)
{
    Load("platforms_slide");
    auto* slide = Named<SlideFloor>("Slide");
    auto* inside = Named<CameraTargetRadiusInside>("SlideEntry");
    auto* outside = Named<CameraTargetRadiusOutside>("SlideExit");
    auto* check = Named<CameraTargetRadiusCheck>("SlideCheck");
    ASSERT_TRUE(slide && inside && outside && check);
    // The cast gives both sides the same pointer type, so the check compares the interface address
    // that the entry volume found with the slide's own.
    ASSERT_EQ(inside->Slide(), static_cast<ISlideOwner*>(slide));
    GearCharacter bot = Slider("Bot", {0, 10, 0});
    inside->SelfEnter(*bot.object);
    EXPECT_EQ(slide->playerInSlider.size(), 1u);
    Steps(10);
    outside->SelfEnter(*bot.object);
    // Leaving is only checked 35 steps (0.7 s) after the exit volume is touched, whereas entering
    // counted at once.
    Steps(35);
    EXPECT_TRUE(slide->playerInSlider.empty());
    EXPECT_FALSE(bot.object->GetComponent<PlayerBase>()->inSlider);
    // The bot has already left the slide here; the call is made for its own sake, with no
    // expectation after it.
    check->SelfExit(*bot.object);
}

// ---------------------------------------------------------------------------------------------

// Poses and segment/step ends of a scripted 30 s level, as text.
std::string RunScriptedLevel(PlatformSceneTest& test, const std::function<void(const std::string&)>& load)
{
    // Seeding comes before the scenes load, so random draws made while loading repeat as well. The
    // loading itself is passed in because the fixture's Load is protected and out of reach of a
    // free function.
    Engine::Random::SetSeed(1234);
    for (const char* scene : {"platforms_border", "platforms_rotators", "platforms_belt",
                              "platforms_same_frequency", "platforms_slide"})
        load(scene);
    std::ostringstream calls;
    auto* border = Engine::SceneObject::Find("Border")->GetComponent<MoveableBorder>();
    // The handlers write to a local stream by reference, so the gears must not step after this
    // function returns; the test tears the level down straight after the first run.
    border->Mover()->onEndMove.Add([&calls](int32_t i) { calls << "border " << i << "\n"; });
    for (const char* name : {"Arm", "Wheel", "Plate"})
    {
        auto* gear = Engine::SceneObject::Find(name)->GetComponent<RotatorGear>();
        gear->rotateBehaviour->onEndRotate.Add([&calls, name](int32_t i)
                                               { calls << name << " " << i << "\n"; });
    }
    auto* frequency = Engine::SceneObject::Find("SameFrequency")->GetComponent<SameFrequency>();
    // Started only once the handlers are attached, so that ends raised by the start are recorded
    // too.
    GameEventAdapter::OnServerGameStart();
    std::ostringstream poses;
    // Nine significant digits tell any two different floats apart, so equal text means equal
    // poses.
    poses.precision(9);
    std::vector<Engine::Transform*> watched;
    for (const char* name : {"Border/PY_root", "Arm/PY_root", "Wheel/PY_root", "Plate/PY_root", "RingPlateA",
                             "Platform", "Statue", "Hammer", "SameFrequency"})
        watched.push_back(Engine::SceneObject::Find(name)->GetTransform());
    for (int step = 0; step < 1500; ++step)
    {
        // True at steps 10, 160 and so on up to 1360, which makes ten groups of landings.
        if (step % 150 == 10)
        {
            const int landings = 1 + static_cast<int>(Engine::Random::Range(0, 3));
            for (int i = 0; i < landings; ++i)
                frequency->CountLanding();
            // The count is drawn from the seeded generator and logged, so a drift in the random
            // sequence shows up even if the poses still match.
            calls << "landings " << landings << "\n";
        }
        test.StepOnce();
        // Samples steps 0, 25 up to 1475, after the step has run: 60 samples of nine transforms
        // give 540 lines.
        if (step % 25 == 0)
        {
            for (Engine::Transform* t : watched)
            {
                const Vector3 p = t->Position();
                const Engine::Quaternion q = t->Rotation();
                poses << p.x << ' ' << p.y << ' ' << p.z << ' ' << q.x << ' ' << q.y << ' ' << q.z << ' '
                      << q.w << '\n';
            }
        }
    }
    return calls.str() + poses.str();
}

TEST_F(PlatformSceneTest, TwoRunsOfAScriptedLevelWithOneSeedAgree)
{
    auto load = [this](const std::string& scene) { Load(scene, Engine::LoadSceneMode::Additive); };
    const std::string first = RunScriptedLevel(*this, load);
    // Tearing down and setting up by hand gives the second run a fresh fixture within one test;
    // gtest's own SetUp and TearDown still pair up around the two.
    TearDown();
    SetUp();
    const std::string second = RunScriptedLevel(*this, load);
    // Two runs in which nothing happened would also agree, so these checks first require a
    // sizeable record in which the border and the plate have ended moves.
    EXPECT_GT(first.size(), 1000u);
    EXPECT_NE(first.find("border 1"), std::string::npos);
    EXPECT_NE(first.find("Plate 0"), std::string::npos);
    EXPECT_EQ(first, second);
}

} // namespace
} // namespace Wobbly::Testing
