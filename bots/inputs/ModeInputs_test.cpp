// The bot inputs of the bumper, capture and hunt modes on small fixtures: the aim-point choice, the
// capture states, start delay and arrival, the roaming, escape and attack rules of the hunt, and the
// bot set-up's choice of these inputs by the level's bot mode.
#include "bots/inputs/ModeInputs.h"

#include "bots/AIProvider.h"
#include "bots/BotComponents.h"
#include "bots/BotTestSupport.h"
#include "bots/inputs/NpcCharacterInputBumpper.h"
#include "bots/inputs/NpcCharacterInputHunt.h"
#include "bots/inputs/NpcCharacterInputOccupy.h"
#include "bots/navigation/AiPoint.h"
#include "bots/navigation/WarningArea.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneLoader.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/SphereCollider.h"
#include "gear/core/GearComponents.h"
#include "gear/modes/GearModesComponents.h"
#include "gear/modes/bump/BumpperGenerator.h"
#include "gear/modes/capture/Bulb.h"
#include "gear/modes/capture/BulbManager.h"
#include "match/common/GameEventAdapter.h"
#include "modes/LevelSceneComponents.h"
#include "player/character/AnimationControl.h"
#include "player/character/AvatarStandIns.h"
#include "player/character/CharacterComponents.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerWrapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Wobbly
{
namespace
{

using Engine::Vector3;

// Shared ground for every test here: it owns the navigation mesh and builds bots that carry one
// chosen input type. Tests that need path-finding call FloorWithMesh first; the others run with no
// mesh of their own.
class ModeInputTest : public Testing::BotTest
{
protected:
    void SetUp() override
    {
        BotTest::SetUp();
        Engine::RegisterPhysicsComponents();
        RegisterBotComponents();
    }
    void TearDown() override
    {
        // The active mesh is held by raw pointer, so it is withdrawn before reset() frees it. A
        // test that built no mesh skips the call.
        if (mesh)
            Engine::NavMesh::SetActive(nullptr);
        mesh.reset();
        BotTest::TearDown();
    }

    // Adding 0.5 before the cast rounds to the nearest whole step; a quotient that lands just
    // below a whole number would otherwise lose a step.
    static void Seconds(float seconds) { Steps(static_cast<int>(seconds / kStep + 0.5f)); }

    // A floor of 200 x 200 with its navigation mesh.
    void FloorWithMesh()
    {
        Floor();
        Engine::NavMeshSource source;
        // Centre height -0.5 plus half height 0.5 puts the walkable top at y = 0, and the half
        // widths of 100 give the 200 x 200 extent.
        source.AddBox({0.0f, -0.5f, 0.0f}, {100.0f, 0.5f, 100.0f});
        mesh = std::make_unique<Engine::NavMesh>();
        ASSERT_TRUE(mesh->Build(source));
        Engine::NavMesh::SetActive(mesh.get());
    }

    // Keeps the input under its concrete type, so tests can call mode-specific methods without a
    // cast. The pointer does not own the component, which belongs to the bot's object and is not
    // to be used once that object is destroyed.
    template <class T> struct ModeBot
    {
        Bot bot;
        T* input = nullptr;
    };
    template <class T> ModeBot<T> MakeModeBot(Vector3 at, int32_t group = 0, int32_t nr = 0)
    {
        ModeBot<T> b;
        b.bot = MakeBot(at, false);
        b.bot.character->AINr = nr;
        b.bot.character->groupId = group;
        // The word template is required because b depends on T. The new component is then stored
        // both in the bot record and in the walker; without SetInput the walker would not be
        // driven by the input under test.
        b.input = b.bot.object->template AddComponent<T>();
        b.bot.input = b.input;
        b.bot.walker->SetInput(b.input);
        return b;
    }
    // A character of a group standing somewhere, for the volumes and points to record.
    static Testing::TargetCharacter* Somebody(Vector3 at, int32_t group)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("Somebody");
        object->SetTag("Player");
        object->GetTransform()->SetPosition(at);
        // The hunt tests fetch this collider and hand it to the warning volume's OnTriggerEnter,
        // so a character without one could not be recorded there.
        object->AddComponent<Engine::CapsuleCollider>();
        auto* character = object->AddComponent<Testing::TargetCharacter>();
        character->groupId = group;
        return character;
    }

    std::unique_ptr<Engine::NavMesh> mesh;
};

// ---------------------------------------------------------------------------------------------
// Bumper arena

std::vector<Engine::Ref<Engine::SceneObject>>
AimPoints(const std::vector<Vector3>& at, const std::vector<int32_t>& scores, const std::vector<bool>& usable)
{
    // The three lists run in parallel and the length of the first sets the count, so scores and
    // usable need at least as many entries as at. The result keeps that order, which the tie rule
    // and the expected indices rely on.
    std::vector<Engine::Ref<Engine::SceneObject>> points;
    for (size_t i = 0; i < at.size(); ++i)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("AiPoint" + std::to_string(i));
        object->GetTransform()->SetPosition(at[i]);
        auto* point = object->AddComponent<AiPoint>();
        point->Score = scores[i];
        point->CanUse = usable[i];
        points.emplace_back(object);
    }
    return points;
}

TEST_F(ModeInputTest, TheAimPointIsTheLowestScoreLessDistanceAndCostsSixtyMore)
{
    // Each point is worth its score minus its distance from the bot, and the lowest value wins.
    // With scores 0 and 30 at distances 5 and 20 the values are -5 and 10, so the near point is
    // taken.
    struct Case
    {
        const char* name;
        std::vector<Vector3> at;
        std::vector<int32_t> scores;
        std::vector<bool> usable;
        std::vector<int> chosen; // by successive bots at the origin in one step
        std::vector<int32_t> scoresAfter;
    };
    // The last three multi-choice rows follow from the added 60. Points at 10 and 12 start at -10
    // and -12; the second is taken and rises to 48, so the next bot takes the first. Points at 10
    // and 80 start at -10 and -80; after one choice the far one stands at -20 and still wins. With
    // no usable point the first is charged each time, giving 120.
    const Case cases[] = {
        {"the far point wins", {{5, 0, 0}, {20, 0, 0}}, {0, 0}, {true, true}, {1}, {0, 60}},
        {"a low score beats distance", {{5, 0, 0}, {20, 0, 0}}, {0, 30}, {true, true}, {0}, {60, 30}},
        {"equal values: the earlier", {{0, 0, 10}, {10, 0, 0}}, {0, 0}, {true, true}, {0}, {60, 0}},
        {"an unusable point is passed", {{5, 0, 0}, {20, 0, 0}}, {0, 0}, {true, false}, {0}, {60, 0}},
        {"two bots in one step spread", {{10, 0, 0}, {12, 0, 0}}, {0, 0}, {true, true}, {1, 0}, {60, 60}},
        {"the +60 can keep the same point", {{10, 0, 0}, {80, 0, 0}}, {0, 0}, {true, true}, {1, 1}, {0, 120}},
        {"none usable: the first", {{5, 0, 0}, {20, 0, 0}}, {0, 0}, {false, false}, {0, 0}, {120, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto points = AimPoints(c.at, c.scores, c.usable);
        // Scores are left as each call changed them, so a later choice in the same case sees the
        // cost of the earlier ones.
        for (int expected : c.chosen)
        {
            AiPoint* chosen = NpcCharacterInputBumpper::ChooseAimPoint(points, Vector3::Zero());
            EXPECT_EQ(chosen, points[static_cast<size_t>(expected)]->GetComponent<AiPoint>());
        }
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(points[i]->GetComponent<AiPoint>()->Score, c.scoresAfter[i]) << i;
    }
    // An empty list gives null instead of a fallback point, so callers have to be ready for no
    // result.
    EXPECT_EQ(NpcCharacterInputBumpper::ChooseAimPoint({}, Vector3::Zero()), nullptr);
}

TEST_F(ModeInputTest, ABumperBotHeadsForItsAimPointEveryFourSecondsOnceSentOnItsPath)
{
    FloorWithMesh();
    Engine::SceneObject* generatorObject = Engine::SceneObject::Create("BumpperGenerator");
    auto* generator = generatorObject->AddComponent<BumpperGenerator>();
    // The near point's score outweighs any difference of distance on the floor, so the bot chooses the
    // far one wherever its wandering took it.
    generator->availablePoints = AimPoints({{10, 0, 0}, {-20, 0, 0}}, {100, 0}, {true, true});
    // The generator resets its points through the gear's interface, which the aim point answers.
    IBumpAimPoint* aim = generator->availablePoints[1]->GetComponent<IBumpAimPoint>();
    ASSERT_NE(aim, nullptr);
    // Odd values are written through the interface and one is read back from the component, which
    // shows that both are the same object. They are put back before the bot exists, because the
    // scores checked below count up from 0.
    aim->SetCanUse(false);
    aim->SetScore(7);
    EXPECT_FALSE(generator->availablePoints[1]->GetComponent<AiPoint>()->CanUse);
    aim->SetCanUse(true);
    aim->SetScore(0);

    auto b = MakeModeBot<NpcCharacterInputBumpper>({0.0f, kStandHeight, 0.0f});
    // Slightly longer than one four-second period, so a choice made while wandering would already
    // have shown up as a path or a raised score.
    Seconds(4.2f);
    // Still wandering before the level's start of play: no choice.
    EXPECT_FALSE(b.input->HasPath());
    EXPECT_EQ(generator->availablePoints[1]->GetComponent<AiPoint>()->Score, 0);
    b.input->SetNpcState(NpcState::FindPath);
    // One period fits in this wait, hence exactly one charge of 60 below. A choice made on every
    // step would drive the score far higher.
    Seconds(4.0f);
    ASSERT_TRUE(b.input->HasPath());
    EXPECT_NEAR(b.input->Path().back().position.x, -20.0f, 0.5f);
    EXPECT_EQ(generator->availablePoints[1]->GetComponent<AiPoint>()->Score, 60);
    // Four seconds later it chooses again, the same point for the same reason.
    Seconds(4.0f);
    // After the first choice the scores are 100 and 60. The points lie 30 apart, so distance can
    // shift the comparison by at most 30, less than the gap of 40, and the far point wins again.
    EXPECT_EQ(generator->availablePoints[0]->GetComponent<AiPoint>()->Score, 100);
    EXPECT_EQ(generator->availablePoints[1]->GetComponent<AiPoint>()->Score, 120);
}

TEST_F(ModeInputTest, ABumperBotWithoutAGeneratorHasNoAimPoint)
{
    FloorWithMesh();
    auto b = MakeModeBot<NpcCharacterInputBumpper>({0.0f, kStandHeight, 0.0f});
    Steps(1);
    b.input->SetNpcState(NpcState::FindPath);
    // Longer than one choice period, so the missing path comes from the missing generator and not
    // from a choice that was not yet due.
    Seconds(4.5f);
    EXPECT_FALSE(b.input->HasPath());
    EXPECT_EQ(b.input->bumpperGenerator.Get(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Capture points

Bulb* MakeBulb(Vector3 at)
{
    // The scene object owns the returned component. Tests that need the point to vanish destroy
    // that object, not the Bulb itself.
    Engine::SceneObject* object = Engine::SceneObject::Create("Bulb");
    object->GetTransform()->SetPosition(at);
    Bulb* bulb = object->AddComponent<Bulb>();
    // Only its place and its entries matter to the input.
    bulb->SetEnabled(false);
    return bulb;
}

TEST_F(ModeInputTest, ACaptureBotDoesNothingForItsFirstHalfSecond)
{
    FloorWithMesh();
    Bulb* bulb = MakeBulb({0.0f, 0.0f, 12.0f});
    auto b = MakeModeBot<NpcCharacterInputOccupy>({0.0f, kStandHeight, 0.0f});
    // Its start step runs in the first frame, which counts to the delay.
    Steps(1);
    // The bot gets everything it needs to plan at once: a state, a point and the path-finding
    // order. Only the start delay can then explain why it stays still.
    b.input->SetOccupyState(OccupyState::Occupy);
    b.input->SetBulb(bulb);
    b.input->SetNpcState(NpcState::FindPath);
    // Together with the first step this stays below TimerLimit; the further 0.3 seconds after the
    // checks carry the timer past it.
    Seconds(0.4f);
    EXPECT_LT(b.input->Timer(), NpcCharacterInputOccupy::TimerLimit);
    EXPECT_FALSE(b.input->HasPath());
    EXPECT_EQ(b.input->horizontal, 0.0f);
    EXPECT_EQ(b.input->vertical, 0.0f);
    EXPECT_NEAR(b.bot.object->GetTransform()->Position().z, 0.0f, 0.01f);
    Seconds(0.3f);
    ASSERT_TRUE(b.input->HasPath());
    EXPECT_NEAR(b.input->Path().back().position.z, 12.0f, 0.5f);
    EXPECT_GT(b.input->vertical, 0.0f);
    // A path and a forward input alone would not prove movement, so the bot gets a second to leave
    // its starting place.
    Seconds(1.0f);
    EXPECT_GT(b.bot.object->GetTransform()->Position().z, 1.0f);
}

TEST_F(ModeInputTest, WritingFindSendsTheBotWanderingAboutHalfOfTheTime)
{
    auto b = MakeModeBot<NpcCharacterInputOccupy>({0.0f, kStandHeight, 0.0f});
    Bulb* bulb = MakeBulb({0.0f, 0.0f, 12.0f});
    // Seeded after the bot and the point are made, so random draws during their creation cannot
    // shift the sequence that the loop counts.
    Engine::Random::SetSeed(11);
    int wandering = 0;
    constexpr int kWrites = 1000;
    for (int i = 0; i < kWrites; ++i)
    {
        // A write that turns into wandering drops the point, so it is given again each round;
        // otherwise the check for a kept point would fail after the first such write.
        b.input->SetBulb(bulb);
        b.input->SetOccupyState(OccupyState::Find);
        const OccupyState state = b.input->GetOccupyState();
        ASSERT_TRUE(state == OccupyState::Find || state == OccupyState::RandomMove);
        if (state == OccupyState::RandomMove)
        {
            ++wandering;
            EXPECT_EQ(b.input->GetBulb(), nullptr);
        }
        else
        {
            EXPECT_EQ(b.input->GetBulb(), bulb);
        }
    }
    // For 1000 even draws the standard deviation is about 16, so the band of 450 to 550 spans
    // roughly three on either side. The fixed seed makes the count repeatable.
    EXPECT_GT(wandering, kWrites * 45 / 100);
    EXPECT_LT(wandering, kWrites * 55 / 100);
    // Other states are stored as given.
    b.input->SetOccupyState(OccupyState::Occupy);
    EXPECT_EQ(b.input->GetOccupyState(), OccupyState::Occupy);
    b.input->SetOccupyState(OccupyState::RandomMove);
    EXPECT_EQ(b.input->GetOccupyState(), OccupyState::RandomMove);
}

// Height must not count. A waypoint 1 aside and 5 below is about 5.1 away in space but only 1 on
// the plane, which is within 1.5; one 2 aside is outside it at any height.
TEST_F(ModeInputTest, AWanderingCaptureBotArrivesOnTheHorizontalPlane)
{
    struct Case
    {
        const char* name;
        Vector3 waypoint;
        bool arrives;
    };
    // The shared arrival distance is 1.5.
    const Case cases[] = {
        {"3 above", {0.0f, kStandHeight + 3.0f, 0.0f}, true},
        {"1 aside and 5 below", {1.0f, kStandHeight - 5.0f, 0.0f}, true},
        {"2 aside", {2.0f, kStandHeight, 0.0f}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto b = MakeModeBot<NpcCharacterInputOccupy>({0.0f, kStandHeight, 0.0f});
        Steps(1);
        Bulb* bulb = MakeBulb({0.0f, 0.0f, 12.0f});
        // The first waypoint lies 30 away and the second is made current below, so a check against
        // the wrong entry would not report an arrival.
        const std::vector<NpcCharacterInput::Waypoint> path = {{{0.0f, 0.0f, 30.0f}, 0.0f},
                                                               {c.waypoint, 0.0f}};
        b.input->SetOccupyState(OccupyState::RandomMove);
        // The point serves as a marker. The state alone cannot show an arrival that rolled
        // RandomMove again, but that roll also clears the point, while no arrival leaves both
        // untouched.
        b.input->SetBulb(bulb);
        b.input->resetPath(&path);
        b.input->setCurrentCheckPoint(1);
        // Called directly and not through a step, so the bot has not moved and its distance to the
        // waypoint is exactly the one in the table.
        b.input->CheckArrival();
        // Arrival writes Find, which passes or sends the bot wandering afresh without its point.
        const bool wroteFind =
            b.input->GetOccupyState() == OccupyState::Find || b.input->GetBulb() == nullptr;
        EXPECT_EQ(wroteFind, c.arrives);
        b.bot.object->Destroy();
    }
}

// The bot is in group 0, and both 1 and 2 count as enemies. In the first case the team-mate
// entered earlier and is passed over, then group 1 is taken ahead of group 2 because it comes
// first in the list.
TEST_F(ModeInputTest, AnOccupyingBotGoesForTheFirstEnemyOnItsPoint)
{
    FloorWithMesh();
    struct Case
    {
        const char* name;
        std::vector<std::pair<Vector3, int32_t>> present; // place and group, in order of entry
        Vector3 goal;
    };
    const Case cases[] = {
        {"the first enemy after a team-mate",
         {{{4.0f, 0.0f, 10.0f}, 0}, {{-4.0f, 0.0f, 12.0f}, 1}, {{2.0f, 0.0f, 14.0f}, 2}},
         {-4.0f, 0.0f, 12.0f}},
        {"only team-mates: the point", {{{4.0f, 0.0f, 10.0f}, 0}}, {0.0f, 0.0f, 12.0f}},
        {"nobody: the point", {}, {0.0f, 0.0f, 12.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Bulb* bulb = MakeBulb({0.0f, 0.0f, 12.0f});
        // The entries are written straight into the list, since the disabled bulb is not relied on
        // to record anyone. Their order is the order of entry that the choice depends on.
        for (const auto& [at, group] : c.present)
            bulb->playerEnterTime.emplace_back(Engine::Ref<PlayerBase>(Somebody(at, group)), 0.0f);
        auto b = MakeModeBot<NpcCharacterInputOccupy>({0.0f, kStandHeight, 0.0f}, 0, 3);
        // Lets the half-second start delay run out first; before that the bot would not plan at
        // all.
        Seconds(0.6f);
        b.input->SetOccupyState(OccupyState::Occupy);
        b.input->SetBulb(bulb);
        // The bot re-plans on its slot of every 4th frame.
        Steps(4);
        ASSERT_TRUE(b.input->HasPath());
        // The end of the path is compared with a tolerance of 0.5, still far less than the 4 units
        // that separate the enemy from the point on this axis.
        EXPECT_NEAR(b.input->Path().back().position.x, c.goal.x, 0.5f);
        EXPECT_NEAR(b.input->Path().back().position.z, c.goal.z, 0.5f);
        // The bot and the bulb go, but the standing characters stay in the scene. They do not
        // disturb the next case, whose new bulb lists only its own entries.
        b.bot.object->Destroy();
        bulb->GetSceneObject()->Destroy();
        Steps(1);
    }
}

TEST_F(ModeInputTest, AnOccupyingBotWhosePointIsGoneLooksAgainAndASearchingBotForgetsItsPoint)
{
    Engine::Random::SetSeed(5);
    auto b = MakeModeBot<NpcCharacterInputOccupy>({0.0f, kStandHeight, 0.0f});
    Seconds(0.6f);
    Bulb* bulb = MakeBulb({0.0f, 0.0f, 12.0f});
    b.input->SetOccupyState(OccupyState::Occupy);
    b.input->SetBulb(bulb);
    // The bot is not told about this. It has to notice during its own steps that the point it
    // holds no longer exists.
    bulb->GetSceneObject()->Destroy();
    Steps(2);
    // Looking again means writing Find, which may come out as Find or RandomMove, so the test only
    // rules out Occupy.
    EXPECT_NE(b.input->GetOccupyState(), OccupyState::Occupy);
    EXPECT_EQ(b.input->GetBulb(), nullptr);

    b.input->SetOccupyState(OccupyState::Occupy);
    b.input->SetBulb(MakeBulb({0.0f, 0.0f, 12.0f}));
    // RandomMove written directly is stored as given and leaves the point alone, unlike a
    // RandomMove that results from writing Find. The step after it must not clear the point
    // either.
    b.input->SetOccupyState(OccupyState::RandomMove);
    Steps(1);
    EXPECT_NE(b.input->GetBulb(), nullptr);
    // Find: the capture-point manager decides afresh.
    while (b.input->GetOccupyState() != OccupyState::Find)
        b.input->SetOccupyState(OccupyState::Find);
    // The loop above may have passed through wandering results that cleared the point, so a new
    // one is set once Find has held. The null below is then the work of the step.
    b.input->SetBulb(MakeBulb({0.0f, 0.0f, 12.0f}));
    Steps(1);
    EXPECT_EQ(b.input->GetBulb(), nullptr);
}

// An end-to-end run: the level's own capture points and manager steer four bots, and the test
// waits until one of them occupies a bulb. No state or point is set by hand here, unlike in the
// tests above.
TEST_F(ModeInputTest, CaptureBotsOnTheAuthoredCaptureLevelGoToItsBulbsAndHoldThem)
{
    // The component types have to be registered before LoadScene, which creates the level's
    // objects from them.
    RegisterGearComponents();
    Wobbly::Testing::RegisterCharacterTestComponents();
    RegisterGearModesComponents();
    RegisterLevelSceneComponents();
    GameEventAdapter::Dispose();
    // CORVID_SOURCE_DIR must be set in the environment; the level is read from the content folder
    // beneath it.
    Engine::AssetStore store(std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content");
    Engine::SceneLoader loader(store);
    ASSERT_NE(loader.LoadScene("Level_11_art", Engine::LoadSceneMode::Additive), nullptr);
    Engine::NavMeshSource source;
    // A flat 60 x 60 surface stands in for the level's ground in path-finding. It goes into the
    // fixture's mesh member, so TearDown withdraws and frees it as usual.
    source.AddBox({0.0f, -0.5f, 0.0f}, {30.0f, 0.5f, 30.0f});
    mesh = std::make_unique<Engine::NavMesh>();
    ASSERT_TRUE(mesh->Build(source));
    Engine::NavMesh::SetActive(mesh.get());
    std::vector<NpcCharacterInputOccupy*> bots;
    for (int i = 0; i < 4; ++i)
    {
        // The bots stand in a row at x = -16, -14, -12 and -10, all in group 0, with consecutive
        // numbers from 40 to 43.
        auto b = MakeModeBot<NpcCharacterInputOccupy>({-16.0f + 2.0f * i, kStandHeight, 0.0f}, 0, 40 + i);
        auto profile = std::make_shared<PlayerBasicInfo>();
        profile->UID = 400u + static_cast<uint64_t>(i);
        profile->IsAI = true;
        profile->State = PlayerState::Playing;
        b.bot.character->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
        // The profile, marked as a playing AI with its own UID, is attached before the character
        // enters the roster, so the entry is complete from the start.
        roster->OnScenePlayerStart(*b.bot.character);
        bots.push_back(b.input);
    }
    // Gives the loaded objects and the bots one frame to start before the start-of-play event is
    // fired.
    Steps(1);
    GameEventAdapter::OnServerGameStart.Invoke();
    for (NpcCharacterInputOccupy* input : bots)
        input->SetNpcState(NpcState::FindPath);
    const std::vector<Bulb*> bulbs = Engine::Object::FindObjectsOfType<Bulb>();
    // The manager takes some of the level's bulbs away at the start of play.
    ASSERT_FALSE(bulbs.empty());
    // The manager sends the bots to bulbs; a bot stepping onto an unlit one holds it.
    bool held = false;
    // At most 1000 steps, ending after the first one in which a bot holds a bulb. All bots are
    // still checked in that step.
    for (int step = 0; step < 20 * 50 && !held; ++step)
    {
        Steps(1);
        for (NpcCharacterInputOccupy* input : bots)
        {
            const Bulb* bulb = input->GetBulb();
            // Bots that are searching, wandering or without a point are passed over; the position
            // check applies only to those that claim to occupy one.
            if (input->GetOccupyState() != OccupyState::Occupy || bulb == nullptr)
                continue;
            Vector3 offset = input->Position() - bulb->GetTransform()->Position();
            offset.y = 0.0f;
            // Inside the bulb's 4 x 4 volume.
            EXPECT_LE(std::fabs(offset.x), 2.5f);
            // Half of the 4-unit volume is 2, and the extra 0.5 allows for a bot whose centre is
            // slightly outside while its body touches the edge.
            EXPECT_LE(std::fabs(offset.z), 2.5f);
            held = true;
        }
    }
    EXPECT_TRUE(held);
    GameEventAdapter::Dispose();
}

// ---------------------------------------------------------------------------------------------
// Hunt

TEST_F(ModeInputTest, RoamingDestinationsLieWithin52OfTheOriginElseTheOrigin)
{
    FloorWithMesh();
    struct Case
    {
        const char* name;
        Vector3 from;
        bool origin;
    };
    // Destinations lie 40 from the bot. From 25 off centre some directions end as far out as 65
    // and must be refused, while others come as close as 15. From 95 out even the best direction
    // ends at 55, beyond 52, so only the origin is left.
    const Case cases[] = {
        {"at the origin", {0.0f, kStandHeight, 0.0f}, false},
        {"off centre", {20.0f, kStandHeight, -15.0f}, false},
        {"too far out for every direction", {95.0f, kStandHeight, 0.0f}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto b = MakeModeBot<NpcCharacterInputHunt>(c.from);
        Steps(1);
        // The direction is drawn at random, so a single draw could satisfy the limits by luck;
        // sixteen make a broken limit likely to show.
        for (int draw = 0; draw < 16; ++draw)
        {
            const Vector3 destination = b.input->RoamingDestination();
            if (c.origin)
            {
                EXPECT_EQ(destination, Vector3::Zero());
                continue;
            }
            EXPECT_LE(destination.Magnitude(), NpcCharacterInputHunt::kRoamLimit);
            EXPECT_NEAR(Vector3::Distance(destination, b.input->Position()), 40.0f, 0.01f);
        }
        b.bot.object->Destroy();
    }
    // Without a navigation mesh no direction qualifies.
    Engine::NavMesh::SetActive(nullptr);
    auto b = MakeModeBot<NpcCharacterInputHunt>({0.0f, kStandHeight, 0.0f});
    Steps(1);
    EXPECT_EQ(b.input->RoamingDestination(), Vector3::Zero());
    Engine::NavMesh::SetActive(mesh.get());
}

// A hunt bot with its warning volume (a sphere below its character, switched off as templates have it).
WarningArea* AddWarning(Engine::SceneObject& bot, bool withSphere = true)
{
    // Call this before the bot's first step, because the hunt input looks for its volume and
    // switches it on when it starts.
    Engine::SceneObject* object = Engine::SceneObject::Create("WarningArea");
    object->GetTransform()->SetParent(bot.GetTransform(), false);
    if (withSphere)
    {
        auto* sphere = object->AddComponent<Engine::SphereCollider>();
        sphere->SetIsTrigger(true);
        // Deliberately different from 19, so the radius test can tell that the start of the input
        // wrote the value.
        sphere->SetRadius(3.0f);
    }
    auto* warning = object->AddComponent<WarningArea>();
    object->SetActive(false);
    return warning;
}

TEST_F(ModeInputTest, TheWarningRadiusIs19AtStartAnd4WithoutASphere)
{
    struct Case
    {
        const char* name;
        bool volume;
        bool sphere;
        float atStart;
        float afterWrite;
    };
    // A write takes effect only with a sphere: 19 times 1.5 gives 28.5. Without one the attempted
    // 4 times 1.5 = 6 is dropped and the reading stays at 4.
    const Case cases[] = {
        {"with a sphere", true, true, 19.0f, 28.5f},
        {"a volume without a sphere", true, false, 4.0f, 4.0f},
        {"no volume", false, false, 4.0f, 4.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Bot bot = MakeBot({0.0f, kStandHeight, 0.0f}, false);
        WarningArea* warning = c.volume ? AddWarning(*bot.object, c.sphere) : nullptr;
        auto* input = bot.object->AddComponent<NpcCharacterInputHunt>();
        bot.walker->SetInput(input);
        Steps(1);
        EXPECT_EQ(input->Warning(), warning);
        if (warning != nullptr)
        {
            EXPECT_TRUE(warning->GetSceneObject()->ActiveSelf());
        }
        EXPECT_FLOAT_EQ(input->WarningRadius(), c.atStart);
        input->SetWarningRadius(input->WarningRadius() * 1.5f);
        EXPECT_FLOAT_EQ(input->WarningRadius(), c.afterWrite);
        bot.object->Destroy();
        Steps(1);
    }
}

TEST_F(ModeInputTest, AHuntedBotFleesFromItsHuntersAndStandsBetweenTwoOppositeOnes)
{
    FloorWithMesh();
    struct Case
    {
        const char* name;
        std::vector<std::pair<Vector3, int32_t>> near; // offsets from the bot and groups
        HuntState state;
        Vector3 escapeOffset;
    };
    // The flight runs 40 units against the summed offsets of the hunters. An offset of (3, 0, 0)
    // gives (-40, 0, 0), so the hunter's distance does not alter the length. Offsets of 4 and -4
    // cancel, leaving no direction and the bot's own place as the goal, yet the state is still
    // Escape.
    const Case cases[] = {
        {"one hunter to the east", {{{3.0f, 0.0f, 0.0f}, 1}}, HuntState::Escape, {-40.0f, 0.0f, 0.0f}},
        {"one hunter to the north, a fellow to the west",
         {{{0.0f, 0.0f, 5.0f}, 1}, {{-2.0f, 0.0f, 0.0f}, 0}},
         HuntState::Escape,
         {0.0f, 0.0f, -40.0f}},
        {"two opposite hunters", {{{4.0f, 0.0f, 0.0f}, 1}, {{-4.0f, 0.0f, 0.0f}, 1}}, HuntState::Escape, {}},
        {"only fellows", {{{3.0f, 0.0f, 0.0f}, 0}}, HuntState::FreeMove, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto b = MakeModeBot<NpcCharacterInputHunt>({0.0f, kStandHeight, 0.0f}, 0);
        WarningArea* warning = AddWarning(*b.bot.object);
        Steps(1);
        const Vector3 own = b.input->Position();
        Vector3 sum;
        std::vector<Engine::SceneObject*> others;
        for (const auto& [offset, group] : c.near)
        {
            Testing::TargetCharacter* other = Somebody(own + offset, group);
            others.push_back(other->GetSceneObject());
            // The entry is reported by hand, so the case does not depend on the physics step
            // finding the overlap.
            warning->OnTriggerEnter(*other->GetSceneObject()->GetComponent<Engine::Collider>());
            // Only hunters count towards the sum; the fellow to the west in the second case must
            // not bend the flight.
            if (group == 1)
                sum = sum + offset;
        }
        EXPECT_EQ(b.input->EscapePoint(sum), own + c.escapeOffset);
        // Run directly instead of waiting for the next timed decision, so the bot still stands
        // where the offsets were measured from.
        b.input->HuntDecision();
        EXPECT_EQ(b.input->GetHuntState(), c.state);
        // The opposite-hunters case is left out, as a goal at the bot's own place says nothing
        // about a path.
        if (c.state == HuntState::Escape && !(c.escapeOffset == Vector3::Zero()))
        {
            ASSERT_TRUE(b.input->HasPath());
            EXPECT_NEAR(b.input->Path().back().position.x, own.x + c.escapeOffset.x, 0.5f);
            EXPECT_NEAR(b.input->Path().back().position.z, own.z + c.escapeOffset.z, 0.5f);
        }
        b.bot.object->Destroy();
        for (Engine::SceneObject* other : others)
            other->Destroy();
        Steps(1);
    }
}

// The attack key pressed, or the attack it started.
bool Attacking(const AdvancedWalkerController& walker)
{
    return walker.isAttackKeyDown() ||
           walker.playerAttackState != AdvancedWalkerController::AttackState::DetectAttackIdle;
}

TEST_F(ModeInputTest, AHunterGoesForTheHuntedButAttacksOnlyOnceTheLevelStartedTheHunt)
{
    FloorWithMesh();
    auto b = MakeModeBot<NpcCharacterInputHunt>({0.0f, kStandHeight, 0.0f}, 1);
    WarningArea* warning = AddWarning(*b.bot.object);
    b.bot.object->AddComponent<AnimationControl>();
    b.bot.walker->Setup();
    Seconds(0.5f);
    ASSERT_TRUE(b.bot.walker->IsGrounded());
    // The fellow stands as near as the prey and is recorded first, so neither distance nor order
    // can explain the choice of the prey; only the group does.
    Testing::TargetCharacter* fellow = Somebody({-3.0f, 0.0f, 0.0f}, 1);
    Testing::TargetCharacter* prey = Somebody({0.0f, 0.0f, 3.0f}, 0);
    warning->OnTriggerEnter(*fellow->GetSceneObject()->GetComponent<Engine::Collider>());
    warning->OnTriggerEnter(*prey->GetSceneObject()->GetComponent<Engine::Collider>());
    // Setting the state on the input itself starts the path-finding but leaves isHuntStart false.
    // The later call through AIProvider is what sets the flag.
    b.input->SetNpcState(NpcState::FindPath);
    EXPECT_FALSE(b.input->isHuntStart);

    // Decisions once a second; before the start of the hunt none of them presses attack.
    int presses = 0;
    for (int i = 0; i < 150; ++i)
    {
        Steps(1);
        presses += Attacking(*b.bot.walker) ? 1 : 0;
    }
    EXPECT_EQ(b.input->GetHuntState(), HuntState::Hunt);
    ASSERT_TRUE(b.input->HasPath());
    EXPECT_NEAR(b.input->Path().back().position.z, 3.0f, 0.5f);
    EXPECT_EQ(presses, 0);

    // The level's state formatting marks hunt bots started.
    AIProvider::SetNpcState(*b.bot.character, NpcState::FindPath);
    EXPECT_TRUE(b.input->isHuntStart);
    // The prey is still recorded in the volume, so the started hunt is the only new condition. The
    // loop ends with the first attack seen.
    for (int i = 0; i < 150 && presses == 0; ++i)
    {
        Steps(1);
        presses += Attacking(*b.bot.walker) ? 1 : 0;
    }
    EXPECT_GT(presses, 0);
}

// ---------------------------------------------------------------------------------------------
// The bot set-up

TEST_F(ModeInputTest, TheBotSetUpAttachesTheModeInputsByTheLevelsBotMode)
{
    struct Case
    {
        NPCType type;
        // A plain function pointer is enough because the lambdas below capture nothing. Each
        // dynamic_cast tests the real type of the attached component.
        bool (*is)(NpcCharacterInput*);
    };
    const Case cases[] = {
        {NPCType::Occupy,
         [](NpcCharacterInput* i) { return dynamic_cast<NpcCharacterInputOccupy*>(i) != nullptr; }},
        {NPCType::Bumpper,
         [](NpcCharacterInput* i) { return dynamic_cast<NpcCharacterInputBumpper*>(i) != nullptr; }},
        {NPCType::Hunt,
         [](NpcCharacterInput* i) { return dynamic_cast<NpcCharacterInputHunt*>(i) != nullptr; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The level's mode has to be set before DoReset, which reads it to choose the input.
        level.npcType = c.type;
        Bot b = MakeBot({0.0f, kStandHeight, 0.0f}, false);
        b.object->AddComponent<Corvid::Network::CorvidNetworkView>();
        b.object->AddComponent<NpcBehaviour>()->DoReset(true);
        NpcCharacterInput* input = b.object->GetComponent<NpcCharacterInput>();
        ASSERT_NE(input, nullptr);
        EXPECT_TRUE(c.is(input));
        // Attaching the component is not enough; the walker must also have been given this same
        // input, or the bot would not act on it.
        EXPECT_EQ(b.walker->GetCharacterInput(), input);
        // The capture points find the capture input through their interface.
        EXPECT_EQ(b.object->GetComponent<IOccupyBotInput>() != nullptr, c.type == NPCType::Occupy);
    }
}

} // namespace
} // namespace Wobbly
