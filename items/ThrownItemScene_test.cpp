// The thrown items' test level: its item manager lists every thrown and placed item, a bot's bomb
// thrown through its item slot lands on a floor tile and blasts; and the trail recorder's scene on a
// host draws the bomb's and the boomerang's curves.
#include "engine/assets/SceneLoader.h"
#include "engine/rendering/LineRenderer.h"
#include "gear/modes/GearModesComponents.h"
#include "items/Bomb.h"
#include "items/ItemTrailerMaker.h"
#include "items/ThrownItemTestSupport.h"
#include "player/respawn/ItemSlotAndRespawnComponents.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

// Adds scene loading to the thrown-item fixture. SetUp has to run before Load, because it
// registers component types and creates the store that Load dereferences.
class ThrownItemSceneTest : public ThrownItemsTest
{
protected:
    void SetUp() override
    {
        ThrownItemsTest::SetUp();
        RegisterItemSlotAndRespawnComponents();
        RegisterGearModesComponents();
        // Without CORVID_SOURCE_DIR the content is looked up from the working directory, as
        // ./content/items_test.
        const char* source = std::getenv("CORVID_SOURCE_DIR");
        store = std::make_unique<Engine::AssetStore>(std::string(source != nullptr ? source : ".") +
                                                     "/content/items_test");
    }
    // Returns whether the loader gave back a scene. Each problem in the log also becomes a
    // non-fatal failure, so a scene that loads with complaints returns true and still fails the
    // test.
    bool Load(const char* scene)
    {
        Engine::SceneLoader loader(*store);
        const bool loaded = loader.LoadScene(scene) != nullptr;
        for (const std::string& line : log.Problems())
            ADD_FAILURE() << line;
        return loaded;
    }
    std::unique_ptr<Engine::AssetStore> store;
};

TEST_F(ThrownItemSceneTest, TheLevelListsEveryThrownItemAndABotsBombBlastsOnAFloorTile)
{
    ASSERT_TRUE(Load("items_thrown"));
    ItemManager* manager = ItemManager::instance();
    ASSERT_NE(manager, nullptr);
    // The count pins the list from the other side: the loop below proves that these seven ids
    // exist, and the count proves that there is nothing besides them.
    EXPECT_EQ(manager->Count(), 7u);
    for (int32_t id : {1002, 1003, 1004, 1005, 1008, 1011, 1015})
    {
        ItemBase* item = manager->GetItem(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(item->ItemType(), id);
        EXPECT_FALSE(ItemBase::IsInstant(id));
    }

    Holder bot = Character("Thrower", Who::Bot, {0.0f, 1.0f, -8.0f});
    bot.slot->SetItem(1003);
    Steps(1);
    ASSERT_TRUE(bot.slot->NpcUseItem(0.5f));
    Bomb* bomb = nullptr;
    // The throw is delayed, so the bomb is polled for, one step at a time and for at most 30
    // steps.
    for (int i = 0; i < 30 && bomb == nullptr; ++i)
    {
        Steps(1);
        bomb = Find<Bomb>();
    }
    ASSERT_NE(bomb, nullptr) << "thrown after the transmitter's delay";
    EXPECT_EQ(bomb->OwnerId(), bot.c.view->ViewID());
    // The bomb may be destroyed during the loop, so from here on it is reached through the Ref and
    // not through the raw pointer.
    const Engine::Ref<Bomb> alive(bomb);
    bool dropped = false;
    for (int i = 0; i < 200 && alive && !alive->IsDestroyed(); ++i)
    {
        Steps(1);
        // Stays true once set. The Ref is tested again because the step just taken may have
        // removed the bomb.
        dropped = dropped || (alive && !alive->InScriptedFlight());
    }
    EXPECT_TRUE(dropped);
    BoomArea* area = Find<BoomArea>();
    ASSERT_NE(area, nullptr);
    EXPECT_LT(area->GetTransform()->Position().y, 1.0f) << "on the floor tiles";
    // The thrower stands at z = -8, so the blast has to lie more than 2 units in front of it.
    EXPECT_GT(area->GetTransform()->Position().z, -6.0f) << "ahead of the thrower";
}

TEST_F(ThrownItemSceneTest, TheRecorderDrawsTheBombsAndTheBoomerangsCurvesOnAHost)
{
    As(RuntimeType::host);
    Holder designer = Character("Designer", Who::Own, {0.0f, 1.0f, 0.0f});
    ASSERT_TRUE(Load("items_recorder"));
    Steps(40);
    EXPECT_TRUE(designer.c.object->ActiveSelf()) << "the recorder fires from the first character";
    Engine::SceneObject* bombTrail = Engine::SceneObject::Find("BombTrail");
    Engine::SceneObject* boomerangTrail = Engine::SceneObject::Find("BoomerangTrail");
    ASSERT_NE(bombTrail, nullptr);
    ASSERT_NE(boomerangTrail, nullptr);
    ItemTrailerMaker* recorder = Engine::SceneObject::Find("TrailRecorder")->GetComponent<ItemTrailerMaker>();
    ASSERT_EQ(recorder->itemTrails.size(), 2u);
    const ItemTrailerMaker::ItemTrail& bomb = recorder->itemTrails[0];
    // Index 50 has to fall on t = 0.5, so the samples are 1/100 apart and the end point is not
    // among them. With a spacing of 1/99, z would be about 5.05 and miss the tolerance.
    ASSERT_EQ(bomb.positions.size(), 100u);
    // The bomb's points (0, 0, 0), (0, 3, 5), (0, 0, 10) at t = 0.5.
    EXPECT_NEAR(bomb.positions[50].y, 1.5f, 1e-4f);
    // At t = 0.5 the three points weigh 0.25, 0.5 and 0.25, so y = 0.5 * 3 = 1.5 and z = 0.5 * 5 +
    // 0.25 * 10 = 5.
    EXPECT_NEAR(bomb.positions[50].z, 5.0f, 1e-4f);
    Engine::LineRenderer* line = bombTrail->GetComponent<Engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    // The line holds half as many points as the 100 recorded samples.
    EXPECT_EQ(line->PositionCount(), 50);
    EXPECT_EQ(line->GetPosition(0), Vector3::Zero());
    EXPECT_FALSE(line->useWorldSpace);
    EXPECT_FLOAT_EQ(line->widthMultiplier, 0.3f);
    // A single step has to carry the new width to the line, so the recorder must keep applying it
    // after the curve is drawn.
    recorder->width = 0.6f;
    Steps(1);
    EXPECT_FLOAT_EQ(line->widthMultiplier, 0.6f) << "tunable while the scene runs";
    const ItemTrailerMaker::ItemTrail& boomerang = recorder->itemTrails[1];
    ASSERT_EQ(boomerang.positions.size(), 100u);
    EXPECT_NEAR(boomerang.positions[50].x, 2.5f, 1e-4f);
    EXPECT_NEAR(boomerang.positions[50].z, 6.0f, 1e-4f);
}

TEST(ItemTrailerMakerMarkers, AMarkerFacesAlongTheCurve)
{
    struct Case
    {
        Vector3 d;
        Vector3 euler;
    };
    // The expected pitch is minus the angle between d and the z axis: 0 along it, 90 degrees for
    // either sideways direction and 45 for (0, 1, 1). The yaw carries the side, +90 for +x and -90
    // for -x.
    for (const Case& c :
         {Case{{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}}, Case{{1.0f, 0.0f, 0.0f}, {-90.0f, 90.0f, 0.0f}},
          Case{{-1.0f, 0.0f, 0.0f}, {-90.0f, -90.0f, 0.0f}}, Case{{0.0f, 1.0f, 1.0f}, {-45.0f, 0.0f, 0.0f}}})
    {
        const Vector3 euler = ItemTrailerMaker::MarkerEuler(c.d);
        EXPECT_NEAR(euler.x, c.euler.x, 1e-3f);
        EXPECT_NEAR(euler.y, c.euler.y, 1e-3f);
    }
}

} // namespace
} // namespace Wobbly::Testing
