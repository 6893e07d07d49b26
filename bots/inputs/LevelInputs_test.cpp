// The level bot inputs of the breaking floor, the red-light level, the survive track and the pass
// points, on small fixtures and on the bots' test scenes (content/bots_test/scenes), and the bot
// set-up's choice of them.
#include "bots/inputs/LevelInputs.h"

#include "bots/BotComponents.h"
#include "bots/BotTestSupport.h"
#include "bots/inputs/NpcCharacterInputLevel15.h"
#include "bots/inputs/NpcCharacterInputLevel19.h"
#include "bots/inputs/NpcCharacterInputLevel25.h"
#include "bots/inputs/NpcCharacterInputLevel32.h"
#include "bots/inputs/NpcCharacterInputLevel9.h"
#include "bots/inputs/NpcCompanions.h"
#include "bots/navigation/AIPathPointManager.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneLoader.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/Scene.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/core/GearComponents.h"
#include "gear/core/_GearTriggerArea.h"
#include "gear/modes/survive/SurviveLinks.h"
#include "player/roster/PlayerBasicInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace Wobbly
{
namespace
{

using Engine::Vector3;
using Waypoint = NpcCharacterInput::Waypoint;

// Keeps what the set-up chose for the attack habit. The interval is dropped, since no test here
// looks at it; the starting 0.3 is what a level that leaves the probability alone must show.
class AttackHabit : public Engine::Component, public IAiAttackBehaviour
{
public:
    bool enable = false;
    AiGroupType group = AiGroupType::SameGroup;
    float probability = 0.3f;
    void SetEnable(bool value) override { enable = value; }
    void SetAiGroupType(AiGroupType value) override { group = value; }
    void SetAttackInterval(float) override {}
    void SetProbability(float value) override { probability = value; }
};

// Adds to the bot fixture what the level inputs need around them: a bot with a given input type,
// floor tiles, a test scene from content and a navigation mesh baked from it. The store, the
// loader and the mesh belong to the fixture; the scene is only pointed to.
class LevelInputTest : public Testing::BotTest
{
protected:
    // A test scene names its components, so their types have to be registered before
    // LoadTestScene. The last test also counts on this for the set-up's table of level inputs,
    // which it does not fill itself.
    void SetUp() override
    {
        BotTest::SetUp();
        Engine::RegisterPhysicsComponents();
        RegisterGearComponents();
        RegisterBotComponents();
    }
    // The two events are static, so a subscriber left over from one test would be called in the
    // next. The mesh goes before the base fixture takes the rest down.
    void TearDown() override
    {
        WoodenManLight::OnLightChange.Clear();
        SurviveEvents::OnOpenDoor.Clear();
        NavMeshOff();
        BotTest::TearDown();
    }

    // Adding one half before the cut rounds to the nearest whole step, so a quotient that falls
    // just short of a whole number loses none. This holds for times from zero up.
    static void Seconds(float seconds) { Steps(static_cast<int>(seconds / kStep + 0.5f)); }

    // Keeps the input under its exact type next to the bot, so a test reaches the level's own
    // fields without a cast.
    template <class T> struct LevelBot
    {
        Bot bot;
        T* input = nullptr;
    };
    // A bot with the level's input, in the roster as playing when asked.
    template <class T> LevelBot<T> MakeLevelBot(Vector3 at, bool playing = false, uint64_t uid = 300)
    {
        LevelBot<T> b;
        b.bot = MakeBot(at, false);
        b.input = b.bot.object->template AddComponent<T>();
        b.bot.input = b.input;
        // The input goes straight to the walker, past the bot set-up, so a test has exactly the
        // input type it names.
        b.bot.walker->SetInput(b.input);
        if (playing)
        {
            // The profile with its Playing state has to be on the character before the roster
            // hears of it. The pass point tests need this: the path point manager has no list for
            // a bot that was not entered.
            auto profile = std::make_shared<PlayerBasicInfo>();
            profile->UID = uid;
            profile->IsAI = true;
            profile->State = PlayerState::Playing;
            b.bot.character->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
            // The uid serves as the bot number too, so bots of one test need different uids.
            b.bot.character->AINr = static_cast<int32_t>(uid);
            roster->OnScenePlayerStart(*b.bot.character);
        }
        return b;
    }

    // A floor tile as the breaking floor has them: a thin box on the layer "Floor" with a gear volume.
    static Engine::SceneObject* Tile(Vector3 at, float size = 0.6f)
    {
        Engine::SceneObject* tile = Box(at, {size, 0.2f, size}, "Tile");
        tile->SetLayer(10);
        // FloorProbe passes over a hit whose object lacks this component, so without it the box
        // would be ground but no candidate.
        tile->AddComponent<_GearTriggerArea>();
        return tile;
    }

    // Needs CORVID_SOURCE_DIR to hold the root of the sources, since content/bots_test is looked
    // up below it. The store and the loader are kept in the fixture, because the loader is built
    // on the store.
    void LoadTestScene(const char* name)
    {
        store = std::make_unique<Engine::AssetStore>(std::string(std::getenv("CORVID_SOURCE_DIR")) +
                                                     "/content/bots_test");
        loader = std::make_unique<Engine::SceneLoader>(*store);
        scene = loader->LoadScene(name, Engine::LoadSceneMode::Additive);
        ASSERT_NE(scene, nullptr) << name;
    }
    // Takes the static colliders of the loaded scene, so LoadTestScene comes first; a scene
    // without one fails here. The mesh becomes the active one only after it was built.
    void BakeNavMesh()
    {
        Engine::NavMeshSource source;
        ASSERT_GT(source.AddStaticColliders(scene), 0);
        mesh = std::make_unique<Engine::NavMesh>();
        ASSERT_TRUE(mesh->Build(source));
        Engine::NavMesh::SetActive(mesh.get());
    }
    // The active mesh is a plain pointer to the fixture's, so it is withdrawn before the mesh is
    // freed. Without a baked mesh the active one is left as it is.
    void NavMeshOff()
    {
        if (mesh)
            Engine::NavMesh::SetActive(nullptr);
        mesh.reset();
    }

    // Members are destroyed in reverse order, so the loader goes before the store it was built on.
    std::unique_ptr<Engine::AssetStore> store;
    std::unique_ptr<Engine::SceneLoader> loader;
    Engine::Scene* scene = nullptr;
    std::unique_ptr<Engine::NavMesh> mesh;
};

// Where the first ring's cast k (1..12) of a bot at the origin meets the top of a thin tile at y = 0.
Vector3 FirstRingHit(int k)
{
    // The cast goes 4.5 out for 6 down. From 6.75 up to the tile's top at 0.1, half its thickness
    // of 0.2, it drops 6.65, which makes 4.5 * 6.65 / 6 = 4.9875 units outward.
    const float reach = 4.5f * (0.75f + 6.0f - 0.1f) / 6.0f;
    // The casts stand 30 degrees apart, so k = 1 is 30 degrees to the side and k = 12 is a full
    // turn, straight ahead again.
    return Engine::Quaternion::Euler(0.0f, 30.0f * static_cast<float>(k), 0.0f) * Vector3(0.0f, 0.0f, reach);
}

// ---------------------------------------------------------------------------------------------
// Breaking floor

TEST_F(LevelInputTest, BreakingFloorTakesTheOnlyCandidateOrTheFirstOfTwoAndLongJumpsWithoutOne)
{
    Floor();
    struct Case
    {
        const char* name;
        int tiles;
    };
    for (const Case c : {Case{"no tile", 0}, Case{"one tile", 1}, Case{"two tiles", 2}})
    {
        // With two candidates the first has to win for each of the six seeds, so the choice cannot
        // rest on a draw.
        for (uint32_t seed = 1; seed <= 6; ++seed)
        {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            Engine::Random::SetSeed(seed);
            std::vector<Engine::SceneObject*> tiles;
            for (int k = 1; k <= c.tiles; ++k)
                tiles.push_back(Tile(FirstRingHit(k)));
            // The tiles are laid before the bot is made, as the search already runs in its first
            // step.
            auto b = MakeLevelBot<NpcCharacterInputLevel_15>({0.0f, kStandHeight, 0.0f});
            Steps(1);
            NpcCharacterInputLevel_15& input = *b.input;
            if (c.tiles == 0)
            {
                // Nothing was found, so the request stays open and the bot jumps on the spot in
                // the meantime.
                EXPECT_TRUE(input._find);
                EXPECT_FALSE(input.HasPath());
                EXPECT_GE(input.PendingLongJumps(), 1u);
                EXPECT_TRUE(input.isJumping);
                EXPECT_EQ(input.FloorRays(), 36);
            }
            else
            {
                ASSERT_EQ(input._currentTarget.Point.Get(), tiles.front()->GetTransform());
                EXPECT_FALSE(input._find);
                ASSERT_EQ(input.Path().size(), 1u);
                EXPECT_EQ(input.Path()[0].position, tiles.front()->GetTransform()->Position());
                EXPECT_EQ(input._lastTarget, tiles.front()->GetTransform()->Position());
                // About 5 units away: a long jump toward it.
                EXPECT_TRUE(input._currentTarget.NeedJump);
                EXPECT_TRUE(input.isJumping);
                // 36 rays find the candidates, one more per candidate settles it on its floor.
                EXPECT_EQ(input.FloorRays(), 36 + c.tiles);
            }
            // Bot and tiles go at once; otherwise the next seed's rays would still meet the old
            // tiles and the ray counts would be off.
            Engine::Object::DestroyImmediate(b.bot.object);
            for (Engine::SceneObject* tile : tiles)
                Engine::Object::DestroyImmediate(tile);
        }
    }
}

TEST_F(LevelInputTest, BreakingFloorSkipsTheLastTileAndHeadsForTheCentreWhenFarBelowItsTarget)
{
    Engine::SceneObject* near = Tile(FirstRingHit(1));
    auto b = MakeLevelBot<NpcCharacterInputLevel_15>({0.0f, kStandHeight, 0.0f});
    // Closes the request, so the first step does not already take the tile; SetTarget is then
    // called by hand.
    b.input->_find = false;
    Steps(1);
    // A tile within 2 units of the last one is no candidate.
    b.input->_lastTarget = near->GetTransform()->Position() + Vector3(1.5f, 0.0f, 0.0f);
    b.bot.object->GetTransform()->SetRotation(Engine::Quaternion::Identity());
    NpcCharacterInputLevel_15::PathPoint chosen;
    // The only tile lies 1.5 units from the last target, inside the 2 units that are ruled out, so
    // no candidate remains.
    EXPECT_FALSE(b.input->SetTarget(Vector3::Zero(), chosen));

    struct Case
    {
        float above;
        bool toCentre;
    };
    const Vector3 at(10.0f, kStandHeight, 10.0f);
    // The limit is 15 units: a waypoint 14.9 above the bot is kept, one 15.1 above is exchanged
    // for the centre.
    for (const Case c : {Case{14.9f, false}, Case{15.1f, true}})
    {
        SCOPED_TRACE(c.above);
        b.bot.object->GetTransform()->SetPosition(at);
        b.bot.object->GetTransform()->SetRotation(Engine::Quaternion::Identity());
        // Cleared for each case, so a true afterwards can only come from resetPath.
        b.input->_find = false;
        const std::vector<Waypoint> up = {{Vector3(4.0f, kStandHeight + c.above, 4.0f), 0.0f}};
        b.input->resetPath(&up);
        ASSERT_EQ(b.input->Path().size(), 1u);
        if (c.toCentre)
        {
            // The centre is x 0 and z 0 at the bot's own height, and the open request lets it look
            // for a tile again on the way.
            EXPECT_EQ(b.input->Path()[0].position, Vector3(0.0f, kStandHeight, 0.0f));
            EXPECT_TRUE(b.input->_find);
            const Vector3 toCentre = (Vector3(0.0f, kStandHeight, 0.0f) - at).Normalized();
            // A dot product above 0.99 means the bot faces the centre to within about 8 degrees.
            EXPECT_GT(Vector3::Dot(b.bot.object->GetTransform()->Forward(), toCentre), 0.99f);
        }
        else
        {
            EXPECT_EQ(b.input->Path()[0].position, up[0].position);
            EXPECT_FALSE(b.input->_find);
        }
    }
}

TEST_F(LevelInputTest, ALongJumpHoldsTheKeyForASecondAndAStandingBotKeepsJumping)
{
    // In the air: only the jump asked for.
    auto air = MakeLevelBot<NpcCharacterInputLevel_15>({0.0f, 30.0f, 0.0f});
    // Without an open request the step looks for no tile, so it adds no long jump of its own.
    air.input->_find = false;
    Steps(1);
    air.input->LongJump();
    EXPECT_TRUE(air.input->isJumping);
    // 0.9 seconds lie inside the hold of one second and 1.1 seconds behind it, so the check does
    // not hang on the exact step in which the key is let go.
    Seconds(0.9f);
    EXPECT_TRUE(air.input->isJumping);
    Seconds(0.2f);
    EXPECT_FALSE(air.input->isJumping);
    EXPECT_EQ(air.input->PendingLongJumps(), 0u);

    // On a floor: a new long jump every frame.
    Floor();
    auto standing = MakeLevelBot<NpcCharacterInputLevel_15>({5.0f, kStandHeight, 0.0f});
    standing.input->_find = false;
    // Kinematic, so the jumps cannot lift it off the floor and each of the ten frames finds it
    // standing.
    standing.bot.object->GetComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    Steps(10);
    // One jump is added per step, and after ten steps the hold of the first has not run out yet,
    // so all ten are still pending.
    EXPECT_EQ(standing.input->PendingLongJumps(), 10u);
    EXPECT_TRUE(standing.input->isJumping);
}

TEST_F(LevelInputTest, BreakingFloorBotsChooseTilesOfTheTestSceneAndNeverTheSameTwiceInARow)
{
    LoadTestScene("bots_level15");
    auto b = MakeLevelBot<NpcCharacterInputLevel_15>({0.0f, 0.85f, 0.0f});
    Steps(1);
    b.input->SetNpcState(NpcState::FindPath);
    b.input->SetAILevel(AILevel::Strong);
    std::vector<Engine::Transform*> chosen;
    for (int i = 0; i < 8; ++i)
    {
        // Opens the next request by hand; the step that finds a tile closes it again.
        b.input->_find = true;
        Steps(1);
        ASSERT_FALSE(b.input->_find);
        Engine::Transform* tile = b.input->_currentTarget.Point.Get();
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->GetSceneObject()->GetLayer(), 10);
        if (!chosen.empty())
        {
            // Compared with the tile just before only. An older tile may be chosen again, as the
            // input remembers just its last target.
            EXPECT_GT(Vector3::Distance(tile->Position(), chosen.back()->Position()), 2.0f);
        }
        chosen.push_back(tile);
    }
}

// ---------------------------------------------------------------------------------------------
// Red light

TEST_F(LevelInputTest, RedLightBotsStopAtAWatchByChanceUnlessAVolumeHoldsThem)
{
    struct Case
    {
        const char* name;
        bool held;
        float waitReallyWait;
        int phase;
        bool stoppedBefore;
        bool stopped;
    };
    // Phases 0 and 1 are a watch, at which a free bot stops with the chance waitReallyWait; phases
    // 2 and 3 are a turn away, which sets a free bot walking. A held bot stays as it was. The
    // chances 1.0 and 0.0 keep the rows clear of the random draw.
    const Case cases[] = {
        {"watch 0, sure", false, 1.0f, 0, false, true},
        {"watch 1, sure", false, 1.0f, 1, false, true},
        {"watch, never", false, 0.0f, 0, false, false},
        {"turn away walks on", false, 1.0f, 2, true, false},
        {"held ignores a watch", true, 1.0f, 0, false, false},
        {"held ignores a turn away", true, 1.0f, 3, true, true},
    };
    Floor();
    auto b = MakeLevelBot<NpcCharacterInputLevel32>({0.0f, kStandHeight, 0.0f});
    Steps(1);
    // Strong reads the tuning at index 0, which is the entry the cases change.
    b.input->SetAILevel(AILevel::Strong);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        level.configs[0]->waitReallyWait = c.waitReallyWait;
        b.input->SetIsAIStayGear(c.held);
        b.input->stop = c.stoppedBefore;
        // The jump key is pressed before the light changes, so letting go of it can be seen.
        b.input->JumpStart();
        WoodenManLight::OnLightChange.Invoke(c.phase);
        EXPECT_EQ(b.input->stop, c.stopped);
        // A bot that stops lets go of the jump key.
        EXPECT_EQ(b.input->isJumping, !(c.stopped && !c.stoppedBefore));
    }

    // Seeded draws: the share that stops follows the tuning, the same for the same seed.
    b.input->SetIsAIStayGear(false);
    level.configs[0]->waitReallyWait = 0.5f;
    // Seeds at its start, so a second call replays the same 400 draws and must count the same
    // stops.
    const auto count = [&]()
    {
        Engine::Random::SetSeed(11);
        int stops = 0;
        for (int i = 0; i < 400; ++i)
        {
            // Cleared before each change, since otherwise one stop would be counted again in the
            // rounds after it.
            b.input->stop = false;
            WoodenManLight::OnLightChange.Invoke(0);
            stops += b.input->stop ? 1 : 0;
        }
        return stops;
    };
    const int stops = count();
    // With a chance of 0.5, 400 draws give 200 stops on average with a standard deviation of 10,
    // so the bounds lie five deviations away on either side.
    EXPECT_GT(stops, 150);
    EXPECT_LT(stops, 250);
    EXPECT_EQ(count(), stops);

    // Removing the input unsubscribes it.
    const size_t subscribed = WoodenManLight::OnLightChange.Count();
    Engine::Object::DestroyImmediate(b.input);
    // Compared with the count before rather than with zero, so other subscribers do not matter.
    EXPECT_EQ(WoodenManLight::OnLightChange.Count(), subscribed - 1);
}

TEST_F(LevelInputTest, TheFallVolumeOfTheTestSceneHoldsTheBotAndHandsItATileOnlyAfterItsPathEnded)
{
    LoadTestScene("bots_level32");
    const Engine::SceneObject* minus = Engine::SceneObject::Find("Tile_0");
    const Engine::SceneObject* ahead = Engine::SceneObject::Find("Tile_1");
    ASSERT_NE(minus, nullptr);
    ASSERT_NE(ahead, nullptr);
    auto b = MakeLevelBot<NpcCharacterInputLevel32>({0.0f, kStandHeight, 0.0f});
    Steps(1);
    b.input->SetAILevel(AILevel::Strong);
    // With a sure stop at a watch, a bot that walks on can only be held by the volume.
    level.configs[0]->waitReallyWait = 1.0f;
    // A sure first jump makes the jump flag checked below independent of the seed.
    level.configs[0]->firstJump = 1.0f;
    // The volume has to notice the bot in a physics step before it can hold it.
    Steps(2);
    // Held by the volume: the doll is ignored, and no tile is taken before a path has ended.
    EXPECT_TRUE(b.input->IsAIStayGear());
    WoodenManLight::OnLightChange.Invoke(0);
    EXPECT_FALSE(b.input->stop);
    EXPECT_FALSE(b.input->HasPath());

    // The three rays of the farther ring meet the three tiles toward the end point, in turn order;
    // the last of them is never drawn.
    const Vector3 end = Engine::SceneObject::Find("FallEnd")->GetTransform()->Position();
    for (uint32_t seed = 1; seed <= 8; ++seed)
    {
        SCOPED_TRACE(seed);
        Engine::Random::SetSeed(seed);
        // Each seed starts at the same spot with the request open and the jump flag down, so what
        // is found afterwards comes from this SpecialTarget.
        b.bot.object->GetTransform()->SetPosition({0.0f, kStandHeight, 0.0f});
        b.input->_find = true;
        b.input->isJump = false;
        b.input->SpecialTarget(end);
        ASSERT_EQ(b.input->DetectFloors(end).size(), 3u);
        EXPECT_FALSE(b.input->_find);
        ASSERT_EQ(b.input->Path().size(), 1u);
        const Vector3 to = b.input->Path()[0].position;
        // Which of the two it is depends on the seed, so both count as right.
        EXPECT_TRUE(to == minus->GetTransform()->Position() || to == ahead->GetTransform()->Position());
        // Farther than 5: a jump with the tuning's sure first jump.
        EXPECT_TRUE(b.input->isJump);
        // Closed until the bot reaches it.
        const Vector3 before = b.input->Path()[0].position;
        b.input->SpecialTarget(end);
        EXPECT_EQ(b.input->Path()[0].position, before);
    }
    // Reaching the tile, on the plane, opens the next request.
    const Vector3 tile = b.input->Path()[0].position;
    // 1 unit beside the tile and 3 above it is about 3.2 units away in space but only 1 on the
    // plane, and only the plane distance may count.
    b.bot.object->GetTransform()->SetPosition({tile.x + 1.0f, tile.y + 3.0f, tile.z});
    b.input->CheckArrival();
    EXPECT_TRUE(b.input->_find);
}

// ---------------------------------------------------------------------------------------------
// Survive track

TEST_F(LevelInputTest, AStageEndPointIsShiftedTwoUnitsToARandomSideUnlessItIsAReset)
{
    Floor();
    auto b = MakeLevelBot<NpcCharacterInputLevel9>({0.0f, kStandHeight, 0.0f});
    Steps(1);
    const Vector3 end(1.0f, 0.0f, 40.0f);
    bool left = false;
    bool right = false;
    // Twelve seeds are drawn so that both sides turn up; a single one could show only one of them.
    for (uint32_t seed = 1; seed <= 12; ++seed)
    {
        Engine::Random::SetSeed(seed);
        // The flag marks a reset. With false the x of 1 becomes 3 or -1 while z stays 40; with
        // true the point is taken as it is.
        SurviveEvents::OnOpenDoor.Invoke(end, false);
        const float dx = b.input->currTarget.x - end.x;
        EXPECT_FLOAT_EQ(std::fabs(dx), 2.0f);
        EXPECT_EQ(b.input->currTarget.z, end.z);
        left = left || dx < 0.0f;
        right = right || dx > 0.0f;
    }
    EXPECT_TRUE(left && right);
    SurviveEvents::OnOpenDoor.Invoke(end, true);
    EXPECT_EQ(b.input->currTarget, end);

    // Only while enabled.
    b.input->SetEnabled(false);
    // Sent as a reset, so an input that still listened would take exactly this point, without a
    // random shift, and the check would show it.
    SurviveEvents::OnOpenDoor.Invoke({5.0f, 0.0f, 5.0f}, true);
    EXPECT_EQ(b.input->currTarget, end);
    b.input->SetEnabled(true);
    SurviveEvents::OnOpenDoor.Invoke({5.0f, 0.0f, 5.0f}, true);
    // Enabling subscribes the input again; the point sent while it was off was lost, not kept for
    // later.
    EXPECT_EQ(b.input->currTarget, Vector3(5.0f, 0.0f, 5.0f));
}

TEST_F(LevelInputTest, ASurviveBotStuckForHalfASecondStartsItsPathTwoUnitsToASide)
{
    Floor();
    struct Case
    {
        const char* name;
        bool moving;
        NpcState state;
        bool offset;
    };
    // The offset needs both a bot that does not get on and the state FindPath; the second and
    // third rows each take one of the two away.
    const Case cases[] = {
        {"stuck on its path", false, NpcState::FindPath, true},
        {"moving on its path", true, NpcState::FindPath, false},
        {"stuck while wandering", false, NpcState::ContinuousRandomMove, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto b = MakeLevelBot<NpcCharacterInputLevel9>({0.0f, kStandHeight, 0.0f});
        // Only the test moves it.
        b.bot.object->GetComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        Steps(1);
        // Set after the first step, so the case's state is the one that holds while the timer
        // runs.
        b.input->SetNpcState(c.state);
        SurviveEvents::OnOpenDoor.Invoke({0.0f, 0.0f, 30.0f}, true);
        // These 24 steps still lie within the half second, so the offset has to be zero after each
        // of them; the check falls into the four steps that follow.
        for (int i = 0; i < 24; ++i)
        {
            // A tenth of a unit forward per step is enough to count as moving.
            if (c.moving)
                b.bot.object->GetTransform()->SetPosition({0.0f, kStandHeight, 0.1f * static_cast<float>(i)});
            Steps(1);
            EXPECT_EQ(b.input->posOffset, Vector3::Zero()) << i;
        }
        // The check comes once the timer has passed half a second.
        for (int i = 24; i < 28; ++i)
        {
            if (c.moving)
                b.bot.object->GetTransform()->SetPosition({0.0f, kStandHeight, 0.1f * static_cast<float>(i)});
            Steps(1);
        }
        if (c.offset)
        {
            // The side is drawn at random, so only the size of the shift is fixed: 2 units along
            // x.
            EXPECT_FLOAT_EQ(std::fabs(b.input->posOffset.x), 2.0f);
            EXPECT_EQ(b.input->posOffset.y, 0.0f);
            EXPECT_EQ(b.input->posOffset.z, 0.0f);
        }
        else
        {
            EXPECT_EQ(b.input->posOffset, Vector3::Zero());
        }
        // The timer is not past its limit after the check, so it started over instead of running
        // on.
        EXPECT_LE(b.input->timer, b.input->timeLimit);
        Engine::Object::DestroyImmediate(b.bot.object);
    }
}

TEST_F(LevelInputTest, ASurviveBotWandersForASecondEveryThreeBySureChance)
{
    Floor();
    auto b = MakeLevelBot<NpcCharacterInputLevel9>({0.0f, kStandHeight, 0.0f});
    Steps(1);
    b.input->SetAILevel(AILevel::Strong);
    // A chance of 1 makes the bot wander at each draw, so only the timing is tested.
    level.configs[0]->beFool = 1.0f;
    b.input->SetNpcState(NpcState::FindPath);
    // At 2.9 seconds the first draw is still to come, at 3.1 it has been made, and a second later
    // the wandering is over and the bot is back on its path.
    Seconds(2.9f);
    EXPECT_EQ(b.input->GetNpcState(), NpcState::FindPath);
    Seconds(0.2f);
    EXPECT_EQ(b.input->GetNpcState(), NpcState::ContinuousRandomMove);
    Seconds(1.0f);
    EXPECT_EQ(b.input->GetNpcState(), NpcState::FindPath);
    level.configs[0]->beFool = 0.0f;
    Seconds(3.0f);
    EXPECT_EQ(b.input->GetNpcState(), NpcState::FindPath);
}

// ---------------------------------------------------------------------------------------------
// Pass points

TEST_F(LevelInputTest, APassPointBotHeadsForTheNearestAheadAndConsumesItOnReachingItsX)
{
    LoadTestScene("bots_level19");
    // Bakes from the scene's colliders, so it comes after the load; the bots made below then find
    // their paths on the mesh.
    BakeNavMesh();
    // The manager comes with the loaded scene and is reached through its static pointer.
    AIPathPointManager* manager = AIPathPointManager::Instance;
    ASSERT_NE(manager, nullptr);
    // Away from the pass points' x, which would count as reached at once.
    auto first = MakeLevelBot<NpcCharacterInputLevel19>({-10.0f, 4.75f, 0.0f}, true, 301);
    auto second = MakeLevelBot<NpcCharacterInputLevel19>({-7.0f, 4.75f, 0.0f}, true, 302);
    // Both inputs are off while the points are added, so neither bot chooses from a list that is
    // only half filled.
    first.input->SetEnabled(false);
    second.input->SetEnabled(false);
    std::vector<Engine::Transform*> points;
    for (int k = 0; k < 5; ++k)
    {
        points.push_back(Engine::SceneObject::Find("PassPoint_" + std::to_string(k))->GetTransform());
        // The bots are in the roster by now, and the points end up in a list for each of them.
        manager->AddPathPoint(points.back());
    }
    first.input->SetEnabled(true);
    Steps(1);
    // Behind it at z -6, ahead at 8, 16, 24 and 34: the one at z 8.
    ASSERT_EQ(first.input->cuTransform.Get(), points[1]);
    EXPECT_FALSE(first.input->_find);
    EXPECT_EQ(first.input->GetNpcState(), NpcState::FindPath);
    ASSERT_TRUE(first.input->HasPath());
    // The last waypoint is where the path ends, which is not the pass point itself but a spot in
    // front of it.
    const Vector3 goal = first.input->Path().back().position;
    const float side = goal.x - points[1]->Position().x;
    // The goal is shifted along x by a drawn amount from -2.5 to 1.5, and it lies 5 units short of
    // the pass point, so near z 3 for the point at z 8.
    EXPECT_GE(side, -2.5f);
    EXPECT_LE(side, 1.5f);
    EXPECT_NEAR(goal.z, points[1]->Position().z - 5.0f, 0.5f);

    // Level with the goal's x while still behind the pass point in z: reached.
    first.input->setCurrentCheckPoint(static_cast<int32_t>(first.input->Path().size()) - 1);
    // At z -3 the bot is still about 6 units short of the goal near z 3, but only 1 unit off in x,
    // so the arrival rests on x alone.
    first.bot.object->GetTransform()->SetPosition({goal.x + 1.0f, 4.75f, -3.0f});
    first.input->CheckArrival();
    EXPECT_EQ(first.input->cuTransform.Get(), nullptr);
    EXPECT_TRUE(first.input->_find);
    // Each bot has a list of its own: reaching the point shortens the first bot's list from 5 to 4
    // and leaves the second bot's alone.
    EXPECT_EQ(manager->PathPoints(*first.bot.character)->size(), 4u);
    EXPECT_EQ(manager->PathPoints(*second.bot.character)->size(), 5u);
    // Then the nearest ahead of its new place.
    Steps(1);
    // The point at z 8 is consumed, so from z -3 the nearest one ahead is now the one at z 16.
    EXPECT_EQ(first.input->cuTransform.Get(), points[2]);
}

TEST_F(LevelInputTest, PassPointChoiceTakesTheLaterOfEqualOnesAndNothingWithoutAList)
{
    Floor();
    auto* manager = Engine::SceneObject::Create("Manager")->AddComponent<AIPathPointManager>();
    auto bot = MakeLevelBot<NpcCharacterInputLevel19>({0.0f, kStandHeight, 0.0f}, true, 310);
    // Not entered in the roster as playing, so the manager has no list for this bot.
    auto listless = MakeLevelBot<NpcCharacterInputLevel19>({0.0f, kStandHeight, 0.0f});
    bot.input->SetEnabled(false);
    Engine::Transform* a = Engine::SceneObject::Create("A")->GetTransform();
    Engine::Transform* c = Engine::SceneObject::Create("C")->GetTransform();
    // 3 units to either side and 10 ahead, both points are about 10.4 units away, so only their
    // order in the list can decide.
    a->SetPosition({-3.0f, 0.0f, 10.0f});
    c->SetPosition({3.0f, 0.0f, 10.0f});
    manager->AddPathPoint(a);
    manager->AddPathPoint(c);
    bot.input->SetEnabled(true);
    Steps(1);
    // On equal distance the point added later wins over the one before it.
    EXPECT_EQ(bot.input->cuTransform.Get(), c);
    EXPECT_EQ(listless.input->cuTransform.Get(), nullptr);
    // The request stays open when there is no list, so nothing has been settled for this bot.
    EXPECT_TRUE(listless.input->_find);
    EXPECT_EQ(manager->PathPoints(*listless.bot.character), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The bot set-up

TEST_F(LevelInputTest, TheBotSetUpAttachesTheLevelInputsByScene)
{
    struct Case
    {
        uint16_t scene;
        NPCType type;
        // Each row brings its own type check as a function, as a C++ type cannot be stored in the
        // table as a value.
        bool (*is)(NpcCharacterInput*);
        float probability;
        bool enable;
    };
    // Scene 19 is the one row whose probability changes, from 0.3 to 0.2, and the Level25 row is
    // the one chosen by mode. Scene 3 has no entry and gets the generic input; typeid checks it
    // because dynamic_cast would accept a subclass as well.
    const Case cases[] = {
        {32, NPCType::Normal,
         [](NpcCharacterInput* i) { return dynamic_cast<NpcCharacterInputLevel32*>(i) != nullptr; }, 0.3f,
         true},
        {15, NPCType::Normal,
         [](NpcCharacterInput* i) { return dynamic_cast<NpcCharacterInputLevel_15*>(i) != nullptr; }, 0.3f,
         true},
        {9, NPCType::Normal,
         [](NpcCharacterInput* i) { return dynamic_cast<NpcCharacterInputLevel9*>(i) != nullptr; }, 0.3f,
         true},
        {19, NPCType::Normal,
         [](NpcCharacterInput* i) { return dynamic_cast<NpcCharacterInputLevel19*>(i) != nullptr; }, 0.2f,
         true},
        {25, NPCType::Level25,
         [](NpcCharacterInput* i) { return dynamic_cast<NpcCharacterInputLevel25*>(i) != nullptr; }, 0.3f,
         false},
        {3, NPCType::Normal, [](NpcCharacterInput* i) { return typeid(*i) == typeid(NpcCharacterInput); },
         0.3f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scene);
        match.sceneId = c.scene;
        level.npcType = c.type;
        // Made without an input, unlike MakeLevelBot, because here the set-up has to choose and
        // attach it.
        Bot b = MakeBot({0.0f, kStandHeight, 0.0f}, false);
        b.object->AddComponent<Corvid::Network::CorvidNetworkView>();
        auto* setUp = b.object->AddComponent<NpcBehaviour>();
        auto* attack = b.object->AddComponent<AttackHabit>();
        setUp->AiAttackBehaviour = attack;
        setUp->DoReset(true);
        NpcCharacterInput* input = b.object->GetComponent<NpcCharacterInput>();
        ASSERT_NE(input, nullptr);
        EXPECT_TRUE(c.is(input));
        EXPECT_EQ(b.walker->GetCharacterInput(), input);
        EXPECT_EQ(attack->enable, c.enable);
        EXPECT_EQ(attack->probability, c.probability);
        // The group is compared only where the habit is enabled; the Level25 row says nothing
        // about it.
        if (c.enable)
        {
            EXPECT_EQ(attack->group, AiGroupType::All);
        }
    }
}

} // namespace
} // namespace Wobbly
