// Breaking floors on the test scenes: the darkening tiles, the ice tiles and the tower floors with the
// storey record and its medal.
#include "engine/assets/ObjectTemplate.h"
#include "engine/physics/SphereCollider.h"
#include "gear/core/BrokenFloor.h"
#include "gear/core/BrokenFloorManager.h"
#include "gear/core/BrokenFloorSeveral.h"
#include "gear/core/BrokenFloorUseAnim.h"
#include "gear/core/FloorTestSupport.h"
#include "gear/core/GearFactory.h"
#include "match/common/IGameFlowController.h"
#include "player/items/GearItemType.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Wobbly::Testing
{
namespace
{

// Three different channels, none of them 0 or 1, so a shade is measurable on each and a tile that
// fell back to the default white originalColor would not match.
constexpr Engine::Color kTileColour{0.8f, 0.6f, 0.4f, 1.0f};

// Stands in for a thrown item: the tile learns the item's type through IItemWorldObject, and a
// test sets that type freely.
class ItemDouble : public Engine::Component, public IItemWorldObject
{
public:
    int32_t type = 0;
    int32_t WorldItemType() const override { return type; }
};

// A match flow that is never waiting and ignores player counts, for the client test that needs an
// instance to be registered.
class FlowDouble : public IGameFlowController
{
public:
    bool IsWaiting() const override { return false; }
    void NotifyCurrentPlayers(int32_t, const PlayerWrapper&) override {}
};

class BrokenFloorTest : public FloorSceneTest
{
protected:
    // The material is registered before a test loads its scene, because the tests expect the
    // loaded tiles to carry kTileColour from the start.
    void SetUp() override
    {
        FloorSceneTest::SetUp();
        auto tile = std::make_shared<Engine::Material>("floors_tile");
        tile->SetColor(kTileColour);
        Engine::MaterialLibrary::Register(tile);
    }
    static Engine::Color Colour(BrokenFloorSeveral* tile)
    {
        return tile->PR_root->GetComponent<Engine::MeshRenderer>()->GetMaterial()->GetColor();
    }
    // The trigger box is looked up by name so that tests can read its scale: a hidden tile shrinks
    // this box to zero, whereas its solid box is switched off.
    static Engine::Transform* TriggerBox(BrokenFloorSeveral* tile)
    {
        return tile->PY_root->GetTransform()->Find("Trigger");
    }
    // A character standing on a tile of the field (inside its trigger box).
    static Engine::Vector3 On(const char* tile)
    {
        return Object(tile)->GetTransform()->Position() + Engine::Vector3(0, 0.5f, 0);
    }
    // GoogleTest builds a new fixture for each test, so the counts are totals for one test and
    // include calls sent by any tile in the scene.
    CallLog calls;
};

// Follows one full cycle on the server. The two waits after the break, 0.9 s and then 0.2 s,
// bracket the moment of vanishing: still visible at the first check, gone at the second. One
// RpcSetActiveClient hides the tile and a second one shows it, hence the counts 1 and 2.
TEST_F(BrokenFloorTest, AOneStepTileBreaksAtOnceVanishesAndComesBackWithItsColour)
{
    ASSERT_NE(Load("floors_field"), nullptr);
    auto* tile = Find<BrokenFloorSeveral>("Storey6/Tile00");
    ASSERT_NE(tile, nullptr);
    Steps(1);
    GearCharacter bot = MakeCharacter("Bot", Who::Bot, On("Storey6/Tile00"));
    Steps(2);
    ASSERT_EQ(calls.Count("RpcChangeColorClient"), 1) << "the first character breaks it at once";
    EXPECT_EQ(IntArgument(calls.calls[0].arguments, 0), 1);
    EXPECT_EQ(tile->alreadyBrokenTimes, 1);

    Seconds(0.9f);
    EXPECT_TRUE(tile->Visible());
    Seconds(0.2f);
    EXPECT_FALSE(tile->Visible()) << "gone beforeBrokenTime after the break";
    EXPECT_EQ(TriggerBox(tile)->LocalScale(), Engine::Vector3::Zero());
    EXPECT_FALSE(tile->PY_root->GetTransform()->Find("Solid")->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(calls.Count("RpcSetActiveClient"), 1);

    // The bot has to leave before the tile returns; standing there, it would take the next step at
    // once and alreadyBrokenTimes would not read 0.
    bot.object->GetTransform()->SetPosition({50, 0, 50});
    Seconds(5.1f);
    EXPECT_TRUE(tile->Visible()) << "back after resetTime";
    EXPECT_EQ(TriggerBox(tile)->LocalScale(), Engine::Vector3::One());
    EXPECT_EQ(tile->alreadyBrokenTimes, 0);
    EXPECT_EQ(calls.Count("RpcSetActiveClient"), 2);
    EXPECT_EQ(Colour(tile), kTileColour);
}

// The first step falls on entry and the second after one cool-down with the bot still there.
// Leaving then must freeze the count at 2 and end the waiting routine, without resetting the tile.
TEST_F(BrokenFloorTest, AThreeStepTileLeftAfterTheSecondStepStaysAtTwoThirds)
{
    ASSERT_NE(Load("floors_field"), nullptr);
    auto* tile = Find<BrokenFloorSeveral>("Storey6/Tile01");
    Steps(1);
    GearCharacter bot = MakeCharacter("Bot", Who::Bot, On("Storey6/Tile01"));
    Steps(2);
    EXPECT_EQ(tile->alreadyBrokenTimes, 1);
    Seconds(1.05f);
    EXPECT_EQ(tile->alreadyBrokenTimes, 2) << "one step per occupied cool-down";
    bot.object->GetTransform()->SetPosition({50, 0, 50});
    Seconds(3.0f);
    EXPECT_EQ(tile->alreadyBrokenTimes, 2) << "an empty tile takes no step";
    EXPECT_FALSE(tile->waitToTriggerCo.IsRunning());
    EXPECT_TRUE(tile->Visible());

    // Two simulation steps are enough for the third count, since no cool-down is pending and a new
    // entry counts at once, as the first one did.
    bot.object->GetTransform()->SetPosition(On("Storey6/Tile01"));
    Steps(2);
    EXPECT_EQ(tile->alreadyBrokenTimes, 3) << "a later entry goes on from there";
    Seconds(1.1f);
    EXPECT_FALSE(tile->Visible());
}

// Calls the handlers directly on a client, as if the server's messages had arrived. The shade is
// the fraction of steps taken, blended from the original colour to black: for round 2 of 3, red
// goes from 0.8 to about 0.267 and green from 0.6 to 0.2. The last round is fully black and starts
// the tremble.
TEST_F(BrokenFloorTest, ClientsShadeTrembleHideAndShowTheTileFromTheCalls)
{
    As(RuntimeType::client);
    ASSERT_NE(Load("floors_field"), nullptr);
    Steps(1);
    struct Case
    {
        const char* tile;
        int32_t round;
        float shade;
        bool trembles;
    };
    // The tile of 0 steps takes a round past it: dark, never a division by zero.
    for (const Case& c :
         {Case{"Storey6/Tile01", 2, 2.0f / 3.0f, false}, Case{"Storey6/Tile01", 3, 1.0f, true},
          Case{"Storey6/Tile02", 1, 1.0f, true}, Case{"Storey6/Tile00", 1, 1.0f, true}})
    {
        SCOPED_TRACE(std::string(c.tile) + " round " + std::to_string(c.round));
        auto* tile = Find<BrokenFloorSeveral>(c.tile);
        // The first two cases share a tile, so round 3 arrives on one that is already darkened.
        // Shades are expected from the original colour each time, not on top of the previous
        // shade.
        tile->RpcChangeColorClient(c.round);
        const Engine::Color expected = Engine::Color::Lerp(kTileColour, Engine::Color::Black(), c.shade);
        const Engine::Color shown = Colour(tile);
        EXPECT_TRUE(std::isfinite(shown.r));
        EXPECT_NEAR(shown.r, expected.r, 1e-5f);
        EXPECT_NEAR(shown.g, expected.g, 1e-5f);
        EXPECT_EQ(tile->doTrembleCo.IsRunning(), c.trembles);
        if (!c.trembles)
            continue;
        float furthest = 0.0f;
        for (int i = 0; i < 30; ++i)
        {
            Steps(1);
            // The physics root stays put and serves as the centre, so the offset is the tremble
            // alone: sideways only, and never beyond trembleDistance.
            const Engine::Vector3 offset =
                tile->PR_root->GetTransform()->Position() - tile->PY_root->GetTransform()->Position();
            EXPECT_NEAR(offset.y, 0.0f, 1e-5f);
            EXPECT_LE(offset.Magnitude(), tile->trembleDistance + 1e-4f);
            furthest = std::max(furthest, offset.Magnitude());
        }
        // Without this check a tile that never moved would pass the bounds tested in the loop.
        EXPECT_GT(furthest, 0.0f) << "it trembles";
        // Hiding has to end the tremble as well, otherwise the routine would go on moving the
        // presentation root and the tile would come back off centre.
        tile->RpcSetActiveClient(false);
        EXPECT_FALSE(tile->Visible());
        EXPECT_FALSE(tile->doTrembleCo.IsRunning());
        tile->RpcSetActiveClient(true);
        EXPECT_TRUE(tile->Visible());
        EXPECT_EQ(Colour(tile), kTileColour);
        EXPECT_EQ(tile->PR_root->GetTransform()->Position(), tile->PY_root->GetTransform()->Position())
            << "centred again";
    }
    EXPECT_TRUE(calls.calls.empty()) << "clients send nothing";
}

// ---------------- ice ----------------

class IceFloorTest : public BrokenFloorTest
{
protected:
    void SetUp() override
    {
        BrokenFloorTest::SetUp();
        // IceNumber is static and outlives the scene, so it is emptied before and after each test
        // to keep one test's standing counts out of the next.
        BrokenFloor::IceNumber.clear();
        ASSERT_NE(Load("floors_ice"), nullptr);
        left = Find<BrokenFloor>("IceLeft");
        right = Find<BrokenFloor>("IceRight");
        ASSERT_NE(left, nullptr);
        // One step lets the tiles start; hits before isInited is set would test a tile that is not
        // ready.
        Steps(1);
        ASSERT_TRUE(left->isInited);
    }
    void TearDown() override
    {
        BrokenFloor::IceNumber.clear();
        BrokenFloorTest::TearDown();
    }
    // A thrown item whose blast volume touches the tile.
    void Hit(BrokenFloor* tile, int32_t type)
    {
        // Each hit builds a new item with its own blast collider, so repeated hits never come from
        // the same object. The collider sits on a child and the type on its parent, so the tile
        // has to search upwards to find the type.
        Engine::SceneObject* item = Engine::SceneObject::Create("Thrown");
        item->AddComponent<ItemDouble>()->type = type;
        Engine::SceneObject* blast = Engine::SceneObject::Create("Blast");
        blast->GetTransform()->SetParent(item->GetTransform());
        tile->TriggerEnter(*blast->AddComponent<Engine::SphereCollider>());
    }
    BrokenFloor* left = nullptr;
    BrokenFloor* right = nullptr;
};

// The first bomb counts 1, the peel is ignored and the boomerang makes 2, which arms the tile.
// From there the checks at 0.45 s and 0.55 s bracket the break.
TEST_F(IceFloorTest, TwoBombOrBoomerangHitsArmItAndTheBreakFollowsTheLeadTime)
{
    int breaks = 0;
    left->onBreak.AddListener([&] { ++breaks; });
    Hit(left, ItemIdOf(GearItemType::Bomb));
    Hit(left, ItemIdOf(GearItemType::BananaPeel));
    Steps(5);
    EXPECT_EQ(left->alreadyTriggerTimes, 1) << "other items are ignored";
    Hit(left, ItemIdOf(GearItemType::Boomerang));
    Seconds(0.2f);
    // If this hit restarted the lead time, the break could come no earlier than 0.65 s after
    // arming and the check at 0.55 s would fail; if it armed the tile again, a second break would
    // show up later.
    Hit(left, ItemIdOf(GearItemType::Bomb)); // a third hit during the lead time
    Seconds(0.25f);
    EXPECT_EQ(breaks, 0);
    Seconds(0.1f);
    EXPECT_EQ(breaks, 1) << "crushingLeadTime after arming";
    EXPECT_FALSE(left->PY_root->ActiveSelf());
    EXPECT_FALSE(left->PR_root->ActiveSelf());
    EXPECT_EQ(calls.Count("RpcSetActive"), 1);
    EXPECT_EQ(calls.Count("RpcGenerateIceBoom"), 1);
    EXPECT_EQ(left->alreadyTriggerTimes, 0);
    Seconds(1.05f);
    EXPECT_EQ(calls.Count("RpcDestoryBrokenFloor"), 1) << "the burst goes after 1 s";
    Seconds(6.0f);
    EXPECT_EQ(breaks, 1) << "a third hit changed nothing";
    EXPECT_FALSE(left->PY_root->ActiveSelf()) << "resetTime 0 stays broken";
    EXPECT_EQ(calls.Count("RpcReGenerateFloor"), 0);

    // Two bombs in a row arm the tile as well, so the hits need not differ in type. The left tile
    // has sent no RpcReGenerateFloor by now, so the single one counted below belongs to this tile.
    Hit(right, ItemIdOf(GearItemType::Bomb));
    Hit(right, ItemIdOf(GearItemType::Bomb));
    Seconds(0.6f);
    EXPECT_FALSE(right->PY_root->ActiveSelf());
    Seconds(3.0f);
    EXPECT_TRUE(right->PY_root->ActiveSelf()) << "regenerated after resetTime";
    EXPECT_EQ(calls.Count("RpcReGenerateFloor"), 1);
}

TEST_F(IceFloorTest, AClientShowsTheBurstAndReturnsItToThePoolAfterTheBreak)
{
    As(RuntimeType::client);
    FlowDouble flow;
    IGameFlowController::SetInstance(&flow);
    // The smallest template that parses: one named root. The pool is asked for the same name,
    // IceBoom, further down.
    const nlohmann::json document = {{"root", {{"id", 1}, {"name", "IceBoom"}}}};
    Engine::LoadErrors errors("IceBoom");
    left->iceBoomTemplate = Engine::ObjectTemplate::Parse(document, "IceBoom", errors);
    left->RpcSetActive();
    left->RpcGenerateIceBoom();
    EXPECT_FALSE(left->PY_root->ActiveSelf());
    ASSERT_TRUE(left->BF);
    // The plain pointer is kept because BF is emptied when the burst is given back, while the
    // object itself lives on, inactive, in the pool.
    Engine::SceneObject* burst = left->BF.Get();
    EXPECT_TRUE(burst->ActiveSelf());
    EXPECT_EQ(burst->GetTransform()->Position(), left->GetTransform()->Position());
    left->RpcDestoryBrokenFloor();
    EXPECT_FALSE(left->BF);
    EXPECT_FALSE(burst->ActiveSelf()) << "back in the pool";
    EXPECT_EQ(GearFactory::Instance()->PooledCount("IceBoom"), 1u);
    left->RpcReGenerateFloor();
    EXPECT_TRUE(left->PY_root->ActiveSelf());
    // The flow double lives on this function's stack, so the global pointer to it has to be
    // dropped before the function returns.
    IGameFlowController::SetInstance(nullptr);
}

// The bot walks from one tile (x = 0) to the overlap of both (1), to the second alone (2.6) and
// off the ice (20). The inertia set by the first tile stays while the count goes from 2 to 1, and
// only the count reaching 0 clears it.
TEST_F(IceFloorTest, InertiaHoldsUntilBothTilesAreLeftAndNoCharacterKeepsItAfterAReload)
{
    GearCharacter bot = MakeCharacter("Bot", Who::Bot, {0, 0.5f, 0});
    Steps(2);
    EXPECT_FLOAT_EQ(bot.walker->inertia, 0.8f);
    bot.object->GetTransform()->SetPosition({1, 0.5f, 0});
    Steps(2);
    EXPECT_EQ(BrokenFloor::StandingCount(*bot.walker), 2);
    EXPECT_FLOAT_EQ(bot.walker->inertia, 0.8f) << "the tile entered first";
    bot.object->GetTransform()->SetPosition({2.6f, 0.5f, 0});
    Steps(2);
    EXPECT_EQ(BrokenFloor::StandingCount(*bot.walker), 1) << "leaving one only lowers the count";
    EXPECT_FLOAT_EQ(bot.walker->inertia, 0.8f);
    bot.object->GetTransform()->SetPosition({20, 0.5f, 0});
    Steps(2);
    EXPECT_EQ(BrokenFloor::StandingCount(*bot.walker), 0);
    EXPECT_FLOAT_EQ(bot.walker->inertia, 0.0f);

    // Standing on both when the level goes.
    bot.object->GetTransform()->SetPosition({1, 0.5f, 0});
    Steps(2);
    ASSERT_EQ(BrokenFloor::StandingCount(*bot.walker), 2);
    // Loading another scene removes the tiles under a bot that never walked off them. The tiles
    // must then release their counts and the inertia themselves, since the bot outlives the level.
    ASSERT_NE(Load("floors_button"), nullptr);
    Steps(2);
    EXPECT_TRUE(BrokenFloor::IceNumber.empty());
    EXPECT_FLOAT_EQ(bot.walker->inertia, 0.0f) << "nobody slides into the next level";
}

// ---------------- tower floors ----------------

class TowerFloorTest : public FloorSceneTest
{
protected:
    // The checks on the medal table pin down what the tests compute with: a medal table of at
    // least 26 entries and a threshold of 5. If a fatal check fails here, GoogleTest skips the
    // test body.
    void SetUp() override
    {
        FloorSceneTest::SetUp();
        LoadMedalTable();
        ASSERT_GE(PlayerMedal::MedalConfigurations().size(), 26u);
        ASSERT_EQ(FloorGear::MedalConfigValue(BrokenFloorManager::kCrossFloorConfigRow), 5);
        ASSERT_NE(Load("floors_field"), nullptr);
        Steps(1);
        manager = BrokenFloorManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    // A contact of the character with a tower tile, as the server hears it.
    static void Touch(BrokenFloorUseAnim* tile, const GearCharacter& c)
    {
        // The enter comes before the stay, as physics reports them; the break itself hangs on the
        // stay handler.
        const Engine::Contact contact = ContactWith(c);
        tile->CollisionEnter(contact);
        tile->CollisionStay(contact);
    }
    static PlayerBase* Of(const GearCharacter& c) { return c.object->GetComponent<PlayerBase>(); }
    BrokenFloorManager* manager = nullptr;
    CallLog calls;
};

TEST_F(TowerFloorTest, SkippingMoreStoreysThanTheConfiguredValueAwardsTheMedal)
{
    GearCharacter diver = Racer("Diver", Who::Remote, 301);
    GearCharacter climber = Racer("Climber", Who::Remote, 302);
    GearCharacter stranger = Racer("Stranger", Who::Remote, 303);
    manager->AddPlayer(Of(diver));
    manager->AddPlayer(Of(climber));
    // Registration records the starting storey with 0 touches, while -1 means no record at all,
    // either for that storey or for that player.
    EXPECT_EQ(manager->GetPlayerFloorLevelNum(Of(diver), FloorLevel::Zero), 0);
    EXPECT_EQ(manager->GetPlayerFloorLevelNum(Of(diver), FloorLevel::Sixth), -1);
    EXPECT_EQ(manager->GetPlayerFloorLevelNum(Of(stranger), FloorLevel::Zero), -1);

    // This touch changes the climber's later result: the jump to storey 6 is then measured from 1
    // instead of 0 and stays at the limit.
    Touch(Find<BrokenFloorUseAnim>("Storey1/LowTile"), climber);
    EXPECT_EQ(manager->GetPlayerFloorLevelNum(Of(climber), FloorLevel::First), 1);
    EXPECT_TRUE(Medals(climber).empty());

    // 6 - 0 > 5 awards; 6 - 1 does not.
    Touch(Find<BrokenFloorUseAnim>("Storey6/Tile10"), diver);
    Touch(Find<BrokenFloorUseAnim>("Storey6/Tile11"), climber);
    EXPECT_EQ(Medals(diver), std::vector<uint32_t>{BrokenFloorUseAnim::kCrossFloorMedal});
    EXPECT_TRUE(Medals(climber).empty());
    EXPECT_EQ(manager->GetPlayerFloorLevelNum(Of(diver), FloorLevel::Sixth), 1);
    EXPECT_EQ(manager->GetPlayerFloorLevelNum(Of(climber), FloorLevel::Sixth), 1);

    // A player without an entry counts nothing and wins nothing.
    Touch(Find<BrokenFloorUseAnim>("Storey6/Tile12"), stranger);
    EXPECT_TRUE(Medals(stranger).empty());
    EXPECT_EQ(manager->GetPlayerFloorLevelNum(Of(stranger), FloorLevel::Sixth), -1);
    EXPECT_EQ(calls.Count("RpcAnimationPlay"), 4) << "every first touch breaks its tile";
}

// Touches three times but expects two calls, since the repeat tile's second touch comes while its
// flag is down. The checks fall at 0.86, 0.92 and 5.12 s after the break, on either side of the
// 0.9 s hiding and just past the return.
TEST_F(TowerFloorTest, ATowerTileBreaksOnceAndOnlyTheRepeatVariantComesBack)
{
    GearCharacter runner = Racer("Runner", Who::Remote, 304);
    auto* once = Find<BrokenFloorUseAnim>("Storey6/Tile10");
    auto* repeat = Find<BrokenFloorUseAnim_Repeat>("Storey6/Tile20");
    Touch(once, runner);
    Touch(repeat, runner);
    Touch(repeat, runner);
    EXPECT_EQ(calls.Count("RpcAnimationPlay"), 2) << "only the first touch";
    EXPECT_FALSE(once->isFirst);
    Seconds(0.86f);
    EXPECT_TRUE(once->GetSceneObject()->ActiveSelf());
    Seconds(0.06f);
    EXPECT_FALSE(once->GetSceneObject()->ActiveSelf()) << "gone 0.9 s after the break";
    EXPECT_FALSE(repeat->GetSceneObject()->ActiveSelf());
    Seconds(4.2f);
    EXPECT_TRUE(repeat->GetSceneObject()->ActiveSelf()) << "back ResetTime after the break";
    EXPECT_TRUE(repeat->isFirst);
    EXPECT_FALSE(once->GetSceneObject()->ActiveSelf());
}

} // namespace
} // namespace Wobbly::Testing
