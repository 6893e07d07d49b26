// The status items' test level: its item manager lists every status item, the low obstacle across the
// dash line stops the line, and the ice aimed at the 2 m ledge lands on top of it.
#include "engine/assets/SceneLoader.h"
#include "gear/modes/GearModesComponents.h"
#include "items/Dash.h"
#include "items/IceItem.h"
#include "items/StatusItemTestSupport.h"
#include "player/respawn/ItemSlotAndRespawnComponents.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Wobbly::Testing
{
namespace
{

// Runs the status item checks against a level loaded from content instead of objects built in the
// test.
class StatusSceneTest : public StatusItemsTest
{
protected:
    void SetUp() override
    {
        StatusItemsTest::SetUp();
        // Both registrations come before the load, which has to create the level's components.
        RegisterItemSlotAndRespawnComponents();
        RegisterGearModesComponents();
        // Without the variable the content is looked up from the working directory.
        const char* source = std::getenv("CORVID_SOURCE_DIR");
        store = std::make_unique<Engine::AssetStore>(std::string(source != nullptr ? source : ".") +
                                                     "/content/items_test");
        Engine::SceneLoader loader(*store);
        ASSERT_NE(loader.LoadScene("status_items"), nullptr);
        // A level that loads but logs problems fails too, with one failure for each logged line;
        // the test body still runs after these.
        for (const std::string& line : log.Problems())
            ADD_FAILURE() << line;
    }
    // A member, so the store outlives the loader, which is local to SetUp.
    std::unique_ptr<Engine::AssetStore> store;
};

TEST_F(StatusSceneTest, TheLevelListsTheStatusItemsAndItsGroundShapesTheirAim)
{
    ItemManager* level = ItemManager::instance();
    ASSERT_NE(level, nullptr);
    for (int32_t id : {kHeliCapId, kDashId, kSeeThroughId, kElectricId, kIceId, kHideId, kInkBottleId,
                       kThunderCloudId, kHeliCapAddId})
    {
        // Looked up by id and then asked for its own type, so an entry listed under the wrong id
        // fails.
        ItemBase* item = level->GetItem(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(item->ItemType(), id);
    }
    Holder user = Character("User", Who::Command, {0, 0, 0});
    Steps(2);
    user.slot->SetItem(kDashId);
    PressAndRelease(user, {});
    Steps(1);
    Dash2* dash = LastUsed<Dash2>(user);
    ASSERT_NE(dash, nullptr);
    EXPECT_NEAR(dash->LineReach(), 5.5f, 0.05f) << "the low obstacle stops the line";
    Engine::Object::Destroy(user.c.object);
    Steps(80);

    Holder thrower = Character("Thrower", Who::Command, {-12, 0, 3});
    Steps(1);
    thrower.slot->SetItem(kIceId);
    PressAndRelease(thrower, {-12, 0, 9});
    Steps(1);
    IceCycle* ice = Find<IceCycle>();
    ASSERT_NE(ice, nullptr);
    // Placing and snapping are checked apart: the ice stays at height 0, while the direct call
    // below raises a point to the ledge at 2.
    EXPECT_NEAR(ice->GetTransform()->Position().y, 0.0f, 1e-3f) << "a phone's point is placed as aimed";
    EXPECT_NEAR(StatusHits::SnapToGround({-12, 0, 10}, 5.0f, 1 << 10, 10, 20, -1000).y, 2.0f, 1e-3f)
        << "the aim snaps onto the ledge";
}

} // namespace
} // namespace Wobbly::Testing
