// Room doors, the stage selector and clock, and the timed level effects, on the test scenes.
#include "gear/core/AnyDoor.h"
#include "gear/core/FloorTestSupport.h"
#include "gear/core/StageSelector.h"
#include "gear/core/TimedLevelEffects.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/sync/PackRoundTrip.h"
#include "sync/generated/Pack_StageSelector.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace Wobbly::Testing
{
namespace
{

using namespace Corvid::Network;

// Maps an angle above 180 degrees to its negative equivalent, so a leaf turned the other way
// compares with a plain negative number: 270 becomes -90, while 90 stays 90.
float SignedZ(const Engine::Transform* leaf)
{
    const float z = leaf->LocalEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

class RoomsTest : public FloorSceneTest
{
protected:
    // Takes the network role before loading, so the scene's components start under it. The glow
    // material is registered first as well, with a value of 7 that cannot be mistaken for the 0
    // expected of an idle door. The one frame at the end counts towards the timings measured
    // later.
    void Open(RuntimeType role = RuntimeType::server)
    {
        As(role);
        auto glow = std::make_shared<Engine::Material>("floors_glow");
        glow->SetFloat(SlideDoor::kGlowProperty, 7.0f);
        Engine::MaterialLibrary::Register(glow);
        ASSERT_NE(Load("floors_rooms"), nullptr);
        Steps(1);
    }
    // Frames until the door is open (or the time is up); the seconds it took.
    static float OpenIn(AnyDoor* door, float limit)
    {
        // The door is asked before each step, so one that is already open yields 0, and one that
        // does not open yields about the limit, which then misses the expected time.
        float t = 0.0f;
        for (; t < limit && !door->IsOpen(); t += kStep)
            Steps(1);
        return t;
    }
};

// Takes each door through the same life: an animated opening, an immediate close, a close in the
// middle of an opening, an immediate opening, and switching the component off and on in both
// states. Each round ends closed, and the gate is checked along with the leaves.
TEST_F(RoomsTest, RoomDoorsOpenAnimatedOrAtOnceAndClose)
{
    Open();
    struct Case
    {
        const char* door;
        float openIn; // seconds, within a few frames
        // Offset of the left leaf from its closed local position; the two angles below are signed
        // degrees about z. The right angle is compared just for doors that have a right leaf.
        Engine::Vector3 leftMoved;
        float leftZ;
        float rightZ;
        bool glows;
    };
    const Case cases[] = {
        {"SwingDoor", 1.02f, {}, 90.0f, -90.0f, false},
        {"OneLeafDoor", 1.02f, {}, -90.0f, 0.0f, false},
        {"GlowDoor", 1.5f, {1, 0, 0}, 0.0f, 0.0f, true},
        {"PlainSlideDoor", 0.5f, {0, -1, 0}, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.door);
        auto* door = Find<AnyDoor>(c.door);
        Engine::Transform* left = door->leftDoor.Get();
        Engine::SceneObject* gate = door->myTeleportGate.Get();
        EXPECT_FALSE(gate->ActiveSelf());
        if (c.glows)
        {
            EXPECT_FLOAT_EQ(door->GetComponent<SlideDoor>()->shineMaterial->GetFloat("Change"), 0.0f)
                << "no glow at the start";
        }
        door->Open();
        EXPECT_TRUE(door->IsOpening());
        // A door without glow shows its gate within the call to Open itself, before a frame has
        // passed; a glowing door still hides it here.
        EXPECT_EQ(gate->ActiveSelf(), !c.glows) << "the gate shows once the glow is done";
        Steps(5);
        door->Open(); // during the opening: nothing
        // The five frames already run are added back. At 0.02 s a frame they make 0.1 s, so a
        // second Open that restarted the animation would overshoot the 0.07 s tolerance.
        const float took = OpenIn(door, 3.0f) + 5 * kStep;
        EXPECT_NEAR(took, c.openIn, 0.07f);
        Steps(1);
        EXPECT_TRUE(gate->ActiveSelf());
        EXPECT_FALSE(door->IsOpening());
        EXPECT_NEAR(SignedZ(left), c.leftZ, 1e-3f);
        if (door->rightDoor)
        {
            EXPECT_NEAR(SignedZ(door->rightDoor.Get()), c.rightZ, 1e-3f);
        }
        // For the swinging doors the expected offset is zero, so this also proves that they turn
        // without sliding.
        EXPECT_NEAR((left->LocalPosition() - (door->OriginalPositionLeft() + c.leftMoved)).Magnitude(), 0.0f,
                    1e-4f);

        // No frame runs between this call and the checks, so the closing has to take full effect
        // inside it.
        door->CloseNow();
        EXPECT_FALSE(door->IsOpen());
        EXPECT_FALSE(gate->ActiveSelf());
        EXPECT_EQ(left->LocalPosition(), door->OriginalPositionLeft());
        EXPECT_NEAR(SignedZ(left), 0.0f, 1e-3f);

        // Closing during an opening puts the leaves back at once.
        door->Open();
        // Both counts stop short of a finished opening: 60 frames are 1.2 s of the glowing door's
        // 1.5 s, and 10 frames are 0.2 s where the quickest door needs 0.5 s.
        Steps(c.glows ? 60 : 10);
        door->CloseNow();
        EXPECT_FALSE(door->IsOpening());
        EXPECT_EQ(left->LocalPosition(), door->OriginalPositionLeft());
        EXPECT_NEAR(SignedZ(left), 0.0f, 1e-3f);

        door->OpenNow();
        EXPECT_TRUE(door->IsOpen());
        EXPECT_NEAR(SignedZ(left), c.leftZ, 1e-3f);
        door->SetEnabled(false);
        // The gate is put into the wrong state while the door is disabled, so the check passes
        // only if enabling the door corrects it. The closed case below does the same the other way
        // round.
        gate->SetActive(false);
        door->SetEnabled(true);
        EXPECT_TRUE(gate->ActiveSelf()) << "enabling an open door shows its gate";
        door->CloseNow();
        gate->SetActive(true);
        door->SetEnabled(false);
        door->SetEnabled(true);
        EXPECT_FALSE(gate->ActiveSelf()) << "enabling a closed door hides it";
    }
}

TEST_F(RoomsTest, DoorsWithoutLeavesEndTheirOpeningAtOnce)
{
    Open();
    auto* swing = Find<OpenDoor>("SwingDoor");
    auto* slide = Find<SlideDoor>("PlainSlideDoor");
    // Both kinds go through the shared base pointer, because the steps are the same and only the
    // final open state differs, which is checked after the loop.
    for (AnyDoor* door : std::array<AnyDoor*, 2>{swing, slide})
    {
        door->leftDoor = nullptr;
        door->rightDoor = nullptr;
        door->Open();
        Steps(1);
        EXPECT_FALSE(door->IsOpening());
    }
    EXPECT_FALSE(swing->IsOpen()) << "a swing door without leaves stays closed";
    EXPECT_TRUE(slide->IsOpen()) << "a slide door without leaves counts as open";
}

// ---------------- stage selector and clock ----------------

using Corvid::Network::Testing::PackRoundTrip;

// Follows one choice from the server to two client copies. The server's pick may be any of the
// three variants, so the test checks its range and then compares everything with that pick instead
// of a fixed number.
TEST_F(RoomsTest, EveryClientShowsTheVariantTheServerChoseOnceTheStateArrivesAndNoneBefore)
{
    Open(RuntimeType::server);
    auto* chosen = Find<StageSelector>("Selector");
    ASSERT_GE(chosen->index, 0);
    ASSERT_LT(chosen->index, 3);
    Engine::Transform* variants = Object("Variants")->GetTransform();
    // Counting the active variants catches a second one left on, which looking at the chosen
    // variant alone would miss.
    int shown = 0;
    for (int i = 0; i < 3; ++i)
        shown += variants->GetChild(i)->GetSceneObject()->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(variants->GetChild(chosen->index)->GetSceneObject()->ActiveSelf());

    // Two clients' copies of the section.
    As(RuntimeType::client);
    std::vector<StageSelector*> copies;
    for (int c = 0; c < 2; ++c)
    {
        Engine::SceneObject* section = Engine::SceneObject::Create("Section" + std::to_string(c));
        for (int i = 0; i < 3; ++i)
            Engine::SceneObject::Create("Variant" + std::to_string(i))
                ->GetTransform()
                ->SetParent(section->GetTransform());
        Engine::SceneObject* owner = Engine::SceneObject::Create("SelectorCopy");
        // The owner stays inactive until its section is assigned, so the selector does not start
        // up without one.
        owner->SetActive(false);
        auto* copy = owner->AddComponent<StageSelector>();
        copy->stages = section->GetTransform();
        owner->SetActive(true);
        copies.push_back(copy);
    }
    // Several frames pass without any state, to show that a client neither picks a variant by
    // itself nor reveals the section while it waits. The index of -1 stands for no choice yet.
    Steps(3);
    for (StageSelector* copy : copies)
    {
        EXPECT_EQ(copy->index, -1);
        EXPECT_FALSE(copy->stages->GetSceneObject()->ActiveInHierarchy()) << "none before the state";
    }
    // Carries the server selector's packed state into each copy, taking the place of the network;
    // the frame after it gives the copies time to apply it.
    for (StageSelector* copy : copies)
        PackRoundTrip(*chosen, *copy);
    Steps(1);
    for (StageSelector* copy : copies)
    {
        // A fatal check, as the variant comparisons below mean little if the index did not arrive.
        // The section itself must be active again, with the chosen child on and the other two off.
        ASSERT_EQ(copy->index, chosen->index);
        EXPECT_TRUE(copy->stages->GetSceneObject()->ActiveSelf());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(copy->stages->GetChild(i)->GetSceneObject()->ActiveSelf(), i == chosen->index);
    }

    // A selector without a section does nothing.
    As(RuntimeType::server);
    Engine::SceneObject* bare = Engine::SceneObject::Create("Bare");
    auto* none = bare->AddComponent<StageSelector>();
    Steps(1);
    EXPECT_EQ(none->index, -1);
}

// Carries the door interface and no behaviour, which is enough for the clock to recognise an
// object as a door.
class DoorMark : public Engine::Component, public IOneWayDoor
{
};

// Builds the same gear under each role. On a plain server or a plain client the clock is gone
// after the start and nothing is logged; on a host it stays and writes one line for each change of
// door.
TEST_F(RoomsTest, TheStageClockLogsEachNewDoorOnAHostOnly)
{
    struct Case
    {
        RuntimeType role;
        bool stays;
    };
    for (const Case& c :
         {Case{RuntimeType::server, false}, Case{RuntimeType::client, false}, Case{RuntimeType::host, true}})
    {
        SCOPED_TRACE(static_cast<int>(c.role));
        As(c.role);
        log.Clear();
        Engine::SceneObject* gear = Engine::SceneObject::Create("MStageGear");
        gear->AddComponent<RecordingGear2>();
        Engine::SceneObject* timer = Engine::SceneObject::Create("Clock");
        timer->GetTransform()->SetParent(gear->GetTransform());
        // Held through a reference and not a raw pointer, since two of the three roles lose the
        // component and the check below must be able to ask whether it still exists.
        const Engine::Ref<StageClock> clock = timer->AddComponent<StageClock>();
        // The returned collider sits on a child while the mark is on the parent, so the clock has
        // to search upwards from the collider that touched it.
        auto door = [](const char* name)
        {
            Engine::SceneObject* d = Engine::SceneObject::Create(name);
            d->AddComponent<DoorMark>();
            Engine::SceneObject* leaf = Engine::SceneObject::Create("Leaf");
            leaf->GetTransform()->SetParent(d->GetTransform());
            return leaf->AddComponent<Engine::BoxCollider>();
        };
        Engine::Collider* first = door("DoorA");
        Engine::Collider* second = door("DoorB");
        Steps(1);
        GameEventAdapter::OnClientGameStart.Invoke();
        Steps(1);
        ASSERT_EQ(static_cast<bool>(clock), c.stays);
        if (!c.stays)
        {
            EXPECT_TRUE(log.Lines(Engine::LogKind::Error).empty());
            continue;
        }
        // One frame has passed since the game start, so the first door is entered at 0.02 + 1.00 =
        // 1.02 s. The second follows 0.50 s later, at 1.52 s in total; each line gives the stage
        // time and then the total.
        Seconds(1.0f);
        clock->OnTriggerEnter(*first);
        clock->OnTriggerEnter(*first);
        Seconds(0.5f);
        clock->OnTriggerEnter(*second);
        // The clock writes its times as error lines, so that is the kind to collect here, and the
        // kind that had to be empty for the other roles.
        const auto lines = log.Lines(Engine::LogKind::Error);
        ASSERT_EQ(lines.size(), 2u) << "the same door twice in a row logs once";
        EXPECT_NE(
            lines[0].find(
                "<color=red>MStageGear</color>: stage 0  <color=red>1.02</color> <color=red>1.02</color>"),
            std::string::npos)
            << lines[0];
        EXPECT_NE(lines[1].find(": stage 1  <color=red>0.50</color> <color=red>1.52</color>"),
                  std::string::npos)
            << lines[1];
    }
}

// ---------------- timed effects ----------------

TEST_F(RoomsTest, TimedEffectsFollowTheirTimersAndEvents)
{
    Open();
    // Electric balls: visible from 0.5 s to 3.5 s of every 6.5 s (each wait ends on a frame, so later
    // cycles drift by up to a frame per phase).
    Engine::SceneObject* ball = Find<ElectricBallGroup>("ElectricBalls")->gearGroup[0].Get();
    ASSERT_NE(ball, nullptr);
    struct Sample
    {
        float at;
        bool visible;
    };
    // Sample times are absolute, so the loop advances by the difference from the previous sample,
    // starting after the frame that Open already ran.
    float now = kStep; // the scene's first frame
    // The second cycle is due from 0.5 + 6.5 = 7.0 s to 3.5 + 6.5 = 10.0 s. Its samples after each
    // switch, at 7.2 s and 10.3 s, leave more room than the 0.1 s of the first cycle, to absorb
    // the drift.
    for (const Sample& s : {Sample{0.4f, false}, Sample{0.6f, true}, Sample{3.4f, true}, Sample{3.6f, false},
                            Sample{6.4f, false}, Sample{6.9f, false}, Sample{7.2f, true}, Sample{9.8f, true},
                            Sample{10.3f, false}})
    {
        Seconds(s.at - now);
        now = s.at;
        EXPECT_EQ(ball->ActiveSelf(), s.visible) << "at " << s.at;
    }

    // Traffic light: the doll's light, an unknown value keeps the current one.
    struct Light
    {
        int32_t change;
        const char* shown;
    };
    auto* traffic = Find<TrafficLight>("TrafficLight");
    const std::pair<const char*, Engine::SceneObject*> lights[] = {{"Green", traffic->GreenLightGO.Get()},
                                                                   {"Yellow", traffic->YellowLightGO.Get()},
                                                                   {"Red", traffic->RedLightGO.Get()}};
    EXPECT_TRUE(traffic->GreenLightGO->ActiveSelf());
    EXPECT_FALSE(traffic->RedLightGO->ActiveSelf());
    // The order matters: 3 comes right after red and -1 right after green, so each unknown value
    // has a different light to preserve.
    for (const Light& l :
         {Light{0, "Yellow"}, Light{1, "Red"}, Light{3, "Red"}, Light{2, "Green"}, Light{-1, "Green"}})
    {
        WoodenManLight::OnLightChange.Invoke(l.change);
        // Looks at all three lights after each event, so a previous light that was left on fails
        // too.
        for (const auto& [each, light] : lights)
            EXPECT_EQ(light->ActiveSelf(), std::string(each) == l.shown) << l.change << " " << each;
    }
}

TEST_F(RoomsTest, CakesStartAtTheirShareOfThePassAndTheLaserBlinks)
{
    Open();
    // The controllers are installed before the game start is raised, because that event is what
    // must move the cakes into their travel state.
    for (int i = 0; i < 4; ++i)
        Object("Cake" + std::to_string(i))
            ->GetComponent<Engine::Animator>()
            ->SetController(StatesController({"Idle", CakeOnConveyAnimatiorController::kTravelState}));
    GameEventAdapter::OnServerGameStart.Invoke();
    for (int i = 0; i < 4; ++i)
    {
        auto* animation = Object("Cake" + std::to_string(i))->GetComponent<Engine::Animator>();
        EXPECT_EQ(animation->GetCurrentStateName(0), CakeOnConveyAnimatiorController::kTravelState);
        // No frame has run since the event, so the time read is the starting offset itself: 0,
        // 0.25, 0.5 and 0.75 of a pass for the four cakes.
        EXPECT_NEAR(animation->GetCurrentAnimatorStateInfo(0).normalizedTime, i / 4.0f, 1e-4f) << i;
        EXPECT_FLOAT_EQ(animation->speed, 0.5f);
    }

    Engine::SceneObject* beam = Object("Laser")->GetTransform()->GetChild(0)->GetSceneObject();
    const bool startsOn = beam->ActiveSelf();
    std::vector<std::pair<float, bool>> changes;
    bool last = startsOn;
    for (float t = kStep; t < 1.0f; t += kStep)
    {
        Steps(1);
        // The assignment inside the call stores the new state in the list and in the variable for
        // the next comparison, so each entry is a real change.
        if (beam->ActiveSelf() != last)
            changes.emplace_back(t, last = beam->ActiveSelf());
    }
    // One blink lasts 0.1 + 0.3 = 0.4 s and holds two changes, so a second has room for four. The
    // first entry must be a switch-off, which means the beam was on at the start; the tolerance
    // allows about one frame of 0.02 s.
    ASSERT_GE(changes.size(), 4u);
    EXPECT_FALSE(changes[0].second);
    EXPECT_NEAR(changes[1].first - changes[0].first, 0.1f, 0.021f) << "off 0.1 s";
    EXPECT_NEAR(changes[2].first - changes[1].first, 0.3f, 0.021f) << "on 0.3 s";
}

TEST_F(RoomsTest, TheIndicatorBallPlaysEachPairAfterTheClientsGameStart)
{
    Open(RuntimeType::client);
    auto* animation = Object("IndicatorBall")->GetComponent<Engine::Animator>();
    animation->SetController(StatesController(
        {"Idle", IndicatorBallLightEffect::kFirstState, IndicatorBallLightEffect::kSecondState}));
    GameEventAdapter::OnClientGameStart.Invoke();
    std::vector<std::pair<float, std::string>> plays;
    float previous = animation->GetCurrentAnimatorStateInfo(0).normalizedTime;
    std::string state = animation->GetCurrentStateName(0);
    for (float t = kStep; t < 5.0f; t += kStep)
    {
        Steps(1);
        const float time = animation->GetCurrentAnimatorStateInfo(0).normalizedTime;
        // A play shows up as a new state name or as a normalized time that runs backwards; the
        // second sign catches a state that is started again while it is already current.
        if (animation->GetCurrentStateName(0) != state || time < previous)
            plays.emplace_back(t, state = animation->GetCurrentStateName(0));
        previous = time;
    }
    // (1, 2) and (3, 1): the first at 1 s and 3 s, the second at 3 s and 4 s.
    ASSERT_GE(plays.size(), 3u);
    // Both states are due at 3 s and may fall into one frame, which leaves a single entry. So the
    // test asks for at least three plays, does not check which state the second entry holds, and
    // reads the final play from the end of the list.
    EXPECT_NEAR(plays[0].first, 1.0f, 0.05f);
    EXPECT_EQ(plays[0].second, IndicatorBallLightEffect::kFirstState);
    EXPECT_NEAR(plays[1].first, 3.0f, 0.05f);
    EXPECT_NEAR(plays.back().first, 4.0f, 0.05f);
    EXPECT_EQ(plays.back().second, IndicatorBallLightEffect::kSecondState);
}

// Lets the test decide whether a bulb counts as occupied.
class BulbDouble : public Engine::Component, public IBulb
{
public:
    bool occupied = false;
    bool isOccupied() const override { return occupied; }
};

// Keeps being entered and playing the cut scene as separate flags, so the test can raise one
// without the other.
class RoomDouble : public Engine::Component, public INewbieRoom
{
public:
    bool inside = false;
    bool cutScene = false;
    bool entered() const override { return inside; }
    bool playingCG() const override { return cutScene; }
};

TEST_F(RoomsTest, TheTeleportPointLightsWithItsBulbsAndTheLastRoomsCutScene)
{
    Engine::SceneObject* point = Engine::SceneObject::Create("TeleportPoint");
    // Inactive while its references are filled in, because the effect reads its bulbs on
    // activation: the checks right after it run without a frame in between.
    point->SetActive(false);
    auto* effect = point->AddComponent<TeleportPointEffect>();
    auto make = [](const char* name) { return Engine::SceneObject::Create(name); };
    effect->leftEffect = make("LeftEffect");
    effect->rightEffect = make("RightEffect");
    effect->finalEffect = make("FinalEffect");
    effect->finalEffectDelay = 0.5f;
    auto* leftBulb = make("LeftBulb")->AddComponent<BulbDouble>();
    // One bulb is occupied and the other is not, so a single activation covers both outcomes.
    leftBulb->occupied = true;
    effect->leftBulb = leftBulb;
    effect->rightBulb = make("RightBulb")->AddComponent<BulbDouble>();
    auto* room = make("LastRoom")->AddComponent<RoomDouble>();
    effect->lastRoom = room;
    point->SetActive(true);
    EXPECT_TRUE(effect->leftEffect->ActiveSelf());
    EXPECT_FALSE(effect->rightEffect->ActiveSelf());
    EXPECT_FALSE(effect->finalEffect->ActiveSelf());
    room->inside = true;
    // Twice the 0.5 s delay, so a delay wrongly started by entering the room would have run out by
    // now.
    Seconds(1.0f);
    EXPECT_FALSE(effect->finalEffect->ActiveSelf()) << "entered is not enough";
    room->cutScene = true;
    // From the start of the cut scene the checks fall at 0.4 s and 0.4 + 0.2 = 0.6 s, on either
    // side of the 0.5 s delay.
    Seconds(0.4f);
    EXPECT_FALSE(effect->finalEffect->ActiveSelf());
    Seconds(0.2f);
    EXPECT_TRUE(effect->finalEffect->ActiveSelf()) << "finalEffectDelay after the cut scene began";
}

} // namespace
} // namespace Wobbly::Testing
