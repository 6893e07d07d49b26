// The item battle's grid bombs on a battle server: the blast's cells along the floor grid and what
// stops an arm, the cells' eliminations and kill credits, the placement on the tile under the owner
// with the bomb supply, the new bomb's protection, and a phone that asks for bombs faster than it has.
#include "engine/physics/SphereCollider.h"
#include "items/ItemBattleTestSupport.h"
#include "items/ItemTriggerArea.h"
#include "items/ThrownItemTestSupport.h"
#include "items/UnLtdBomb.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

// The item id put into a slot before a use; a placed bomb must carry the same number in its
// ItemType.
constexpr int32_t kUnLtdBombId = 1018;
constexpr int kFloorLayer = 10;
constexpr int kShieldLayer = 14;

// Runs a battle in play around a double of its flow. The double holds the numbers set per
// character (power, bombs in hand) and records the outcomes (eliminated, kills, brokenWalls,
// shieldsRemoved), so a test sets the first group and checks the second.
class UnLtdBombTest : public ThrownItemsTest
{
protected:
    void SetUp() override
    {
        ThrownItemsTest::SetUp();
        // The refusal counters are static and outlive a test. Later checks expect exact totals (19
        // and 2), which hold only when counting starts from zero.
        UnLtdBombTransmitter::ResetRefusals();
        for (const char* name : {"Item_UnLtdBomb", "UnLtdBomb", "UnLtdBoomArea"})
        {
            auto loaded = ContentTemplate(name);
            // Stops at the first template that does not load, since line by line below it is
            // registered and dereferenced.
            ASSERT_NE(loaded, nullptr) << name;
            templates[name] = loaded;
            Corvid::Network::CorvidNetwork::TemplatePool().RegisterTemplate(name, loaded);
        }
        ItemManager* manager = Engine::SceneObject::Create("ItemManager")->AddComponent<ItemManager>();
        manager->AddTemplate("Item_UnLtdBomb", *templates["Item_UnLtdBomb"]);
        flow = Engine::SceneObject::Create("LevelFlow")->AddComponent<ItemBattleFlowDouble>();
        // The instance pointer is global, so it has to name this test's own double before play
        // starts.
        CorvidGameFlowManager::instance = flow;
        flow->Play(GameState::Gaming);
    }
    void TearDown() override
    {
        // Cleared before the base tears down, so the global pointer does not carry this test's
        // double into the next test.
        CorvidGameFlowManager::instance = nullptr;
        ThrownItemsTest::TearDown();
    }

    // 4 m "Floor" tiles around the origin, each object at its tile's top centre.
    static void Tiles(int half = 3)
    {
        // Lays (2 * half + 1) squared tiles. With half 3 that is 49 tiles centred from −12 to 12,
        // covering ±14 m; with half 1 it is 9 tiles covering ±6 m.
        for (int i = -half; i <= half; ++i)
        {
            for (int j = -half; j <= half; ++j)
            {
                Engine::SceneObject* tile = Engine::SceneObject::Create("Floor");
                tile->SetLayer(kFloorLayer);
                tile->GetTransform()->SetPosition(
                    {4.0f * static_cast<float>(i), 0.0f, 4.0f * static_cast<float>(j)});
                Engine::BoxCollider* box = tile->AddComponent<Engine::BoxCollider>();
                box->SetSize({4.0f, 1.0f, 4.0f});
                // A box 1 m high centred at −0.5 has its top at y 0, level with the tile object's
                // own position.
                box->SetCenter({0.0f, -0.5f, 0.0f});
            }
        }
    }
    // A wall block on the floor layer whose near face along −x lies at `face`.
    Engine::SceneObject* Wall(float face, WallType::WallTypeEnum type, bool view = true)
    {
        Engine::SceneObject* wall = Engine::SceneObject::Create("Wall");
        wall->SetLayer(kFloorLayer);
        // The box is 2 m deep, so its centre lies 1 m behind the face: a face at 6.5 puts the
        // centre at 7.5 and the wall from 6.5 to 8.5. Across z it spans −2 to 2, the width of one
        // tile.
        wall->GetTransform()->SetPosition({face + 1.0f, 0.0f, 0.0f});
        Engine::BoxCollider* box = wall->AddComponent<Engine::BoxCollider>();
        box->SetSize({2.0f, 4.0f, 4.0f});
        box->SetCenter({0.0f, 2.0f, 0.0f});
        wall->AddComponent<WallType>()->wallType = type;
        // The view gives the wall an id; the wall removal test names a wall by that id.
        if (view)
            GiveView(*wall);
        return wall;
    }
    // A networked shield on the "Shield" layer.
    Engine::SceneObject* Shield(Vector3 at)
    {
        Engine::SceneObject* shield = Engine::SceneObject::Create("AddShield");
        shield->SetLayer(kShieldLayer);
        shield->GetTransform()->SetPosition(at);
        Engine::SphereCollider* sphere = shield->AddComponent<Engine::SphereCollider>();
        // Raised by 1 m with this radius, the sphere spans 0.2 to 1.8 m above the floor. For a
        // shield at x 4 its near side is at 3.2, still inside the tile that runs from 2 to 6.
        sphere->SetRadius(0.8f);
        sphere->SetCenter({0.0f, 1.0f, 0.0f});
        sphere->SetIsTrigger(true);
        GiveView(*shield);
        return shield;
    }
    // Spawns a bomb directly, past the item slot and the bomb supply. The default fuse of 60 s
    // keeps it from going off by itself, so that Detonate sets the moment. Returns null when the
    // spawn fails.
    UnLtdBomb* BombAt(Vector3 at, const Holder& owner, float fuse = 60.0f)
    {
        UnLtdBomb* bomb = Spawn<UnLtdBomb>("UnLtdBomb", at, owner.c.view->ViewID());
        if (bomb != nullptr)
            bomb->liveTime = fuse;
        return bomb;
    }
    // The live cells by direction from `at`: +z, −z, +x, −x, and the centre.
    static std::array<int, 5> Cells(Vector3 at)
    {
        std::array<int, 5> n{};
        for (UnLtdBoomArea* cell : Engine::Object::FindObjectsOfType<UnLtdBoomArea>())
        {
            // The search can still return a cell that is already marked destroyed; it must not
            // count as live.
            if (cell->IsDestroyed())
                continue;
            const Vector3 d = cell->GetTransform()->Position() - at;
            // The centre goes first because it would pass the x test below as well. The limit is
            // on the squared distance, so it means 0.1 m, while the arms allow 0.01 m off their
            // axis. A cell off both axes is not counted.
            if (d.SqrMagnitude() < 0.01f)
                ++n[4];
            else if (std::fabs(d.x) < 0.01f)
                ++n[d.z > 0.0f ? 0 : 1];
            else if (std::fabs(d.z) < 0.01f)
                ++n[d.x > 0.0f ? 2 : 3];
        }
        return n;
    }
    static int LiveBombs()
    {
        int n = 0;
        // Skips destroyed bombs for the same reason as Cells does, so a bomb on its way out does
        // not add to the total.
        for (UnLtdBomb* bomb : Engine::Object::FindObjectsOfType<UnLtdBomb>())
            n += bomb->IsDestroyed() ? 0 : 1;
        return n;
    }

    // Holds a share of each loaded template for the whole test; the item manager is given its
    // template from here by reference.
    std::map<std::string, std::shared_ptr<const Engine::ObjectTemplate>> templates;
    ItemBattleFlowDouble* flow = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The blast

enum class Obstacle
{
    None,
    Wall,
    BrokenWall,
    Bomb,
    Shield,
};

// One row of the blast table. The expected cells use the order of Cells, so index 2, the +x arm,
// is the one an obstacle shortens.
struct BlastCase
{
    const char* name;
    int32_t power;
    // Power at the placing when it differs (read then, raised before the blast).
    int32_t powerAtPlacing;
    Obstacle obstacle;
    // Where the obstacle's near face (a wall) or centre (a bomb, a shield) lies along +x.
    float at;
    std::array<int, 5> cells;
};

class UnLtdBombBlast : public UnLtdBombTest, public ::testing::WithParamInterface<BlastCase>
{
};

// Places a bomb at the origin with one obstacle at most on its +x arm, detonates it and counts the
// cells. The three free arms show the full power, which makes the +x count easy to compare.
TEST_P(UnLtdBombBlast, ArmsRunAlongTheGridToTheFirstObstacle)
{
    const BlastCase& c = GetParam();
    Tiles();
    // Stands 40 m away along −z, well off the tiles, so the blast does not reach the owner.
    Holder owner = Character("Owner", Who::Bot, {0.0f, 0.0f, -40.0f});
    PlayerBase* ownerBase = owner.c.object->GetComponent<PlayerBase>();
    // Zero in powerAtPlacing means that the power does not change between the placing and the
    // blast.
    flow->power[ownerBase] = c.powerAtPlacing > 0 ? c.powerAtPlacing : c.power;
    Engine::SceneObject* obstacle = nullptr;
    UnLtdBomb* reached = nullptr;
    switch (c.obstacle)
    {
    case Obstacle::None:
        break;
    case Obstacle::Wall:
        obstacle = Wall(c.at, WallType::WallTypeEnum::Wall);
        break;
    case Obstacle::BrokenWall:
        obstacle = Wall(c.at, WallType::WallTypeEnum::BrokenWall);
        break;
    case Obstacle::Bomb:
        // The second bomb has the same owner, hence the same power, and a 60 s fuse. If it goes
        // off within a few steps, the first blast must have set it off.
        reached = BombAt({c.at, 0.0f, 0.0f}, owner);
        ASSERT_NE(reached, nullptr);
        obstacle = reached->GetSceneObject();
        break;
    case Obstacle::Shield:
        obstacle = Shield({c.at, 0.0f, 0.0f});
        break;
    }
    UnLtdBomb* bomb = BombAt({0.0f, 0.0f, 0.0f}, owner);
    ASSERT_NE(bomb, nullptr);
    // These steps let the bomb take its power before the next lines compare it and raise the
    // owner's number. Raising it earlier would hide the difference that the last case is about.
    Steps(2);
    EXPECT_EQ(bomb->Power(), flow->power[ownerBase]) << "read once at the placing";
    flow->power[ownerBase] = c.power;
    // The blast may destroy the obstacle or the bomb, and raw pointers would then dangle. A Ref
    // reads as null instead, which is why the checks below test it first.
    const Engine::Ref<Engine::SceneObject> obstacleRef(obstacle);
    const Engine::Ref<UnLtdBomb> reachedRef(reached);
    const Engine::Ref<UnLtdBomb> bombRef(bomb);
    bomb->Detonate();
    Steps(1);
    EXPECT_TRUE(!bombRef || bombRef->Exploded()) << "blown, and removed with its blast";
    // Counted after a single step, before the reached bomb's own blast. A centre cell at x 4 would
    // otherwise be taken for a cell of the +x arm, where the row expects none.
    EXPECT_EQ(Cells({0.0f, 0.0f, 0.0f}), c.cells);
    for (UnLtdBoomArea* cell : Engine::Object::FindObjectsOfType<UnLtdBoomArea>())
        EXPECT_EQ(cell->OwnerId(), owner.c.view->ViewID()) << "every cell, the centre too";
    switch (c.obstacle)
    {
    case Obstacle::Wall:
        // A plain wall stops the arm but stays active, and nobody is credited with breaking it.
        EXPECT_TRUE(obstacleRef->ActiveSelf());
        EXPECT_TRUE(flow->brokenWalls.empty());
        break;
    case Obstacle::BrokenWall:
        // Breaking a wall shows as deactivation, not destruction, so the Ref is still valid here
        // and can be used unchecked.
        EXPECT_FALSE(obstacleRef->ActiveSelf()) << "knocked out";
        EXPECT_EQ(flow->brokenWalls[ownerBase], 1);
        break;
    case Obstacle::Bomb:
        // The chain takes one more step: the first blast reaches the bomb, and its own cells
        // appear after that.
        Steps(1);
        EXPECT_TRUE(!reachedRef || reachedRef->IsDestroyed() || reachedRef->Exploded())
            << "the reached bomb went off by the next frame";
        EXPECT_EQ(Cells({c.at, 0.0f, 0.0f})[4], 1) << "with a blast of its own";
        break;
    case Obstacle::Shield:
        EXPECT_TRUE(!obstacleRef || obstacleRef->IsDestroyed()) << "the shield is destroyed";
        EXPECT_EQ(flow->shieldsRemoved.size(), 1u);
        break;
    case Obstacle::None:
        break;
    }
}

// The wall face at 6.5 lies between the tile centres 4 and 8, so one of two cells is left on that
// arm. The face at 2 is the edge of the bomb's own tile, so none is. The last row places at power
// 1 and raises it to 2, and expects arms of two cells.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnLtdBombBlast,
    ::testing::Values(BlastCase{"OpenFloor", 1, 0, Obstacle::None, 0.0f, {1, 1, 1, 1, 1}},
                      BlastCase{"WallFaceAt6_5", 2, 0, Obstacle::Wall, 6.5f, {2, 2, 1, 2, 1}},
                      BlastCase{"BrokenWallBeside", 2, 0, Obstacle::BrokenWall, 2.0f, {2, 2, 0, 2, 1}},
                      BlastCase{"BombInArm", 1, 0, Obstacle::Bomb, 4.0f, {1, 1, 0, 1, 1}},
                      BlastCase{"ShieldInArm", 2, 0, Obstacle::Shield, 4.0f, {2, 2, 0, 2, 1}},
                      BlastCase{"PowerTakenAfterPlacing", 2, 1, Obstacle::None, 0.0f, {2, 2, 2, 2, 1}}),
    [](const ::testing::TestParamInfo<BlastCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Eliminations

TEST_F(UnLtdBombTest, ACellEliminatesAndCreditsTheOwnerButSparesAShieldAndCreditsNobodyForOnesOwnBomb)
{
    Tiles();
    Holder owner = Character("Owner", Who::Bot, {0.0f, 0.0f, 0.0f});
    Holder inArm = Character("InArm", Who::Bot, {4.0f, 0.0f, 0.0f});
    Holder inCentre = Character("InCentre", Who::Command, {0.5f, 0.0f, 0.5f});
    Holder shielded = Character("Shielded", Who::Bot, {-0.5f, 0.0f, -0.5f});
    Holder away = Character("Away", Who::Bot, {12.0f, 0.0f, 12.0f});
    PlayerBase* shieldedBase = shielded.c.object->GetComponent<PlayerBase>();
    // The shield rides on its character, inside the bomb's own tile (where the arms start).
    Engine::SceneObject* shield = Shield({-0.5f, 0.0f, -0.5f});
    shieldedBase->OpenUnLtdShield(Corvid::Network::CorvidNetworkView::Get(*shield));
    // Stops here if the shield did not open, since the zero eliminations expected of its character
    // rest on it.
    ASSERT_TRUE(shieldedBase->HasUnLtdShield());
    UnLtdBomb* bomb = BombAt({0.0f, 0.0f, 0.0f}, owner);
    Steps(2);
    bomb->Detonate();
    // The cells live through several steps and keep touching the same characters. Counts of
    // exactly 1 below also show that nobody is eliminated twice by one blast.
    Steps(3);
    auto base = [](const Holder& h) { return h.c.object->GetComponent<PlayerBase>(); };
    const std::vector<PlayerBase*>& out = flow->eliminated;
    auto eliminated = [&](const Holder& h) { return std::count(out.begin(), out.end(), base(h)); };
    EXPECT_EQ(eliminated(inArm), 1);
    EXPECT_EQ(eliminated(inCentre), 1) << "the centre cell eliminates too";
    EXPECT_EQ(eliminated(owner), 1) << "its own bomb";
    EXPECT_EQ(eliminated(shielded), 0);
    EXPECT_EQ(eliminated(away), 0);
    EXPECT_TRUE(shieldedBase->HasUnLtdShield()) << "a cell leaves the shield alone";
    // Two kills for the owner (the arm and the centre), none for its own death.
    EXPECT_EQ(flow->kills, (std::vector<PlayerBase*>{base(owner), base(owner)}));
}

TEST_F(UnLtdBombTest, CellsGoAfterTheirLiveTime)
{
    Tiles();
    Holder owner = Character("Owner", Who::Bot, {0.0f, 0.0f, -40.0f});
    // Here the fuse sets the bomb off, not Detonate. The bomb may be gone by the time of the
    // check, hence the Ref.
    const Engine::Ref<UnLtdBomb> bomb(BombAt({0.0f, 0.0f, 0.0f}, owner, 0.1f));
    ASSERT_TRUE(bomb);
    // Ten steps have to outlast the 0.1 s fuse and still end within the life of the cells, because
    // the centre cell must be found alive.
    Steps(10);
    EXPECT_TRUE(!bomb || bomb->IsDestroyed() || bomb->Exploded()) << "the fuse ran out";
    EXPECT_EQ(Cells({0.0f, 0.0f, 0.0f})[4], 1);
    // Cells last 0.5 s.
    Steps(30);
    // An empty-braced array is five zeros: no live cell in the arms or the centre.
    EXPECT_EQ(Cells({0.0f, 0.0f, 0.0f}), (std::array<int, 5>{}));
}

// ---------------------------------------------------------------------------------------------
// Placing

struct PlaceCase
{
    const char* name;
    int32_t inHand;
    bool onTile;
    bool placed;
};

class UnLtdBombPlace : public UnLtdBombTest, public ::testing::WithParamInterface<PlaceCase>
{
};

// Uses the item once through the slot and checks the bomb, the supply and the slot together, so a
// refused use must leave the supply as it was.
TEST_P(UnLtdBombPlace, ABombNeedsOneInHandAndATileAndTheItemStays)
{
    const PlaceCase& c = GetParam();
    Tiles(1);
    // The point (3.1, −1.2) lies in the tile that spans x 2 to 6 and z −2 to 2, centred at (4, 0).
    // The other point, x 40, is far past the 3 by 3 tiles, which end at 6.
    const Vector3 at = c.onTile ? Vector3{3.1f, 0.0f, -1.2f} : Vector3{40.0f, 0.0f, 0.0f};
    Holder bot = Character("Placer", Who::Bot, at);
    PlayerBase* character = bot.c.object->GetComponent<PlayerBase>();
    flow->inHand[character] = c.inHand;
    bot.slot->SetItem(kUnLtdBombId);
    Steps(1);
    // The use reports success in all three cases, even when no bomb results; only the checks below
    // tell them apart.
    ASSERT_TRUE(bot.slot->NpcUseItem(0.0f));
    Steps(2);
    EXPECT_EQ(bot.slot->ItemID(), kUnLtdBombId) << "the bomb item stays";
    EXPECT_EQ(Find<UnLtdBombTransmitter>(), nullptr) << "the transmitter goes after every use";
    UnLtdBomb* bomb = Find<UnLtdBomb>();
    // An assertion rather than an expectation, since the lines after it rely on the bomb being
    // there exactly when the case says so.
    ASSERT_EQ(bomb != nullptr, c.placed);
    EXPECT_EQ(flow->inHand[character], c.placed ? c.inHand - 1 : c.inHand) << "kept when nothing was placed";
    if (bomb == nullptr)
        return;
    EXPECT_EQ(bomb->GetTransform()->Position(), Vector3(4.0f, 0.0f, 0.0f)) << "the centre of the tile";
    EXPECT_EQ(bomb->OwnerId(), bot.c.view->ViewID());
    EXPECT_EQ(bomb->ItemType, kUnLtdBombId);
    // The bomb stands in one of two grid directions, yaw 0 or 90 degrees, within a tenth of a
    // degree.
    const float yaw = bomb->GetTransform()->Rotation().EulerAngles().y;
    EXPECT_TRUE(std::fabs(yaw) < 0.1f || std::fabs(yaw - 90.0f) < 0.1f) << yaw;
}

INSTANTIATE_TEST_SUITE_P(Cases, UnLtdBombPlace,
                         ::testing::Values(PlaceCase{"OneInHand", 1, true, true},
                                           PlaceCase{"NoneInHand", 0, true, false},
                                           PlaceCase{"NoTileUnder", 1, false, false}),
                         [](const ::testing::TestParamInfo<PlaceCase>& info)
                         { return std::string(info.param.name); });

// The owner stands on the very spot where the bomb appears. While the sphere is a trigger it does
// not push bodies apart, so the owner can walk off before it turns solid.
TEST_F(UnLtdBombTest, TheServerProtectsItsNewBombSoThatThePlacerIsNotPushedAway)
{
    Tiles(1);
    Holder owner = Character("Owner", Who::Bot, {0.0f, 0.0f, 0.0f});
    UnLtdBomb* bomb = BombAt({0.0f, 0.0f, 0.0f}, owner);
    Steps(1);
    auto* sphere = bomb->PY_root->GetComponent<Engine::SphereCollider>();
    auto* area = bomb->GetComponent<UnLtdBombTriggerArea>();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->selfProtecting);
    EXPECT_TRUE(sphere->IsTrigger());
    // Far less than the bomb's 60 s fuse, so the bomb is still there when its sphere is looked at
    // again.
    Steps(30);
    EXPECT_FALSE(area->selfProtecting);
    EXPECT_FALSE(sphere->IsTrigger()) << "solid after 0.5 s";
}

// ---------------------------------------------------------------------------------------------
// A phone that asks for more than it has

TEST_F(UnLtdBombTest, TwentyPressesWithOneInHandPlaceOneAtTheServersSnap)
{
    Tiles(1);
    Holder phone = Character("Phone", Who::Command, {-3.5f, 0.0f, 3.0f});
    PlayerBase* character = phone.c.object->GetComponent<PlayerBase>();
    flow->inHand[character] = 1;
    phone.slot->SetItem(kUnLtdBombId);
    Steps(1);
    const int32_t view = phone.c.view->ViewID();
    for (int i = 0; i < 20; ++i)
    {
        phone.slot->CmdGenItemCommand(view);
        Steps(6);
        int unused = 0;
        // Counts the transmitters that are still waiting for a release; with one bomb in hand
        // there may be one at most.
        for (UnLtdBombTransmitter* t : Engine::Object::FindObjectsOfType<UnLtdBombTransmitter>())
            unused += !t->IsDestroyed() && !t->Used() ? 1 : 0;
        EXPECT_LE(unused, 1) << "within the bombs in hand";
    }
    // The first of the twenty presses gets the transmitter, and the other 19 are refused while it
    // waits unused.
    EXPECT_EQ(UnLtdBombTransmitter::Refused(UnLtdBombRefusal::TooManyUnused), 19u);
    // Every release names a place far from the character.
    for (int i = 0; i < 20; ++i)
    {
        // The place (30, 30) has no tile under it. The bomb must appear all the same, on the tile
        // under (−3.5, 3), whose centre is (−4, 4).
        phone.slot->CmdUseItemCommand(0.0f, {30.0f, 0.0f, 30.0f});
        Steps(1);
    }
    EXPECT_EQ(LiveBombs(), 1);
    UnLtdBomb* bomb = Find<UnLtdBomb>();
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->GetTransform()->Position(), Vector3(-4.0f, 0.0f, 4.0f))
        << "the tile under the server's copy";
    // The second round takes 140 steps. A longer fuse keeps this bomb alive through it, so that
    // the final count of 1 means that nothing was added.
    bomb->liveTime = 60.0f;
    EXPECT_EQ(flow->inHand[character], 0);
    EXPECT_EQ(phone.slot->ItemID(), kUnLtdBombId);

    // Press and release twenty times more with none in hand: nothing more is placed.
    for (int i = 0; i < 20; ++i)
    {
        phone.slot->CmdGenItemCommand(view);
        Steps(6);
        phone.slot->CmdUseItemCommand(0.0f, {0.0f, 0.0f, 0.0f});
        Steps(1);
    }
    EXPECT_EQ(LiveBombs(), 1);
    EXPECT_EQ(flow->inHand[character], 0);
}

// Calls the removal directly with the id of a character and of an unbreakable wall. Both have a
// view, so the refusal has to come from what the object is, not from an unknown id.
TEST_F(UnLtdBombTest, AWallRemovalNamingAnythingButABrokenWallIsRefused)
{
    Tiles(1);
    Holder owner = Character("Owner", Who::Bot, {0.0f, 0.0f, -40.0f});
    Holder victim = Character("Victim", Who::Bot, {4.0f, 0.0f, 0.0f});
    Engine::SceneObject* wall = Wall(6.0f, WallType::WallTypeEnum::Wall);
    UnLtdBomb* bomb = BombAt({0.0f, 0.0f, 0.0f}, owner);
    Steps(1);
    bomb->DestroyGo(victim.c.view->ViewID());
    bomb->DestroyGo(Corvid::Network::CorvidNetworkView::Get(*wall)->ViewID());
    // A removed wall is deactivated, so staying active is the sign that nothing was removed.
    EXPECT_TRUE(victim.c.object->ActiveSelf());
    EXPECT_TRUE(wall->ActiveSelf());
    EXPECT_EQ(UnLtdBombTransmitter::Refused(UnLtdBombRefusal::NotAWall), 2u);
}

} // namespace
} // namespace Wobbly::Testing
