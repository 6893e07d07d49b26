// The items' test level: every box kind, a group over two boxes and an air box load from the level
// file, and a character standing in a box is served through the real trigger relay.
#include "engine/assets/SceneLoader.h"
#include "engine/physics/PhysicsComponents.h"
#include "gear/core/GearComponents.h"
#include "gear/core/MoveBehaviour.h"
#include "gear/core/RotateBehaviour.h"
#include "gear/modes/GearModesComponents.h"
#include "items/ItemBox.h"
#include "items/ItemBoxGroup.h"
#include "items/ItemTestSupport.h"
#include "items/_AirItemBox.h"
#include "items/_ItemBox.h"
#include "player/respawn/ItemSlotAndRespawnComponents.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Wobbly::Testing
{
namespace
{

class ItemSceneTest : public ItemsTest
{
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        // The loader creates components from the type names in the level file, so every family
        // used there is registered before a scene is loaded.
        RegisterGearComponents();
        Engine::RegisterPhysicsComponents();
        RegisterItemSlotAndRespawnComponents();
        RegisterGearModesComponents();
        // The variable names the source tree; without it the content is looked for under the
        // working directory.
        const char* source = std::getenv("CORVID_SOURCE_DIR");
        store = std::make_unique<Engine::AssetStore>(std::string(source != nullptr ? source : ".") +
                                                     "/content/items_test");
    }
    // A missing object and a missing component both give null, so one assertion covers the two.
    template <class T> T* Find(const char* name)
    {
        Engine::SceneObject* object = Engine::SceneObject::Find(name);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    std::unique_ptr<Engine::AssetStore> store;
};

TEST_F(ItemSceneTest, TheLevelCarriesEveryBoxKindAndServesACharacterStandingInABox)
{
    Engine::SceneLoader loader(*store);
    // The result is kept and not asserted at once, so that every logged problem is reported before
    // a failed load ends the test.
    const bool loaded = loader.LoadScene("items_boxes") != nullptr;
    for (const std::string& line : log.Problems())
        ADD_FAILURE() << line;
    ASSERT_TRUE(loaded);
    ASSERT_NE(ItemManager::instance(), nullptr);
    EXPECT_EQ(ItemManager::instance()->Count(), 3u);
    ASSERT_NE(Find<ItemBox>("ItemBox"), nullptr);
    ItemBoxAssigned* assigned = Find<ItemBoxAssigned>("ItemBoxAssigned");
    ASSERT_NE(assigned, nullptr);
    EXPECT_EQ(assigned->AssignItemId(), kUnLtdShoeId);
    ASSERT_NE(Find<_ItemBox>("SecondBaseBox"), nullptr);
    ASSERT_NE(Find<ItemBoxOnce>("ItemBoxOnce"), nullptr);
    ItemBoxGroup* group = Find<ItemBoxGroup>("ItemBoxGroup");
    ASSERT_NE(group, nullptr);
    // The roll comes from the rule's own item, which the level file supplies.
    EXPECT_EQ(group->GetRandomItemId(0.0f), kShoeId) << "the group's first rule, its template read at start";
    _AirItemBox* air = Find<_AirItemBox>("AirItemBox");
    ASSERT_NE(air, nullptr);
    EXPECT_EQ(air->wayPointList.size(), 3u);

    // The two characters stand in different boxes: the first at the single box, the second at one
    // beneath the group. Neither box is triggered by hand.
    Holder h = Character("Runner", Who::Remote, {-8.0f, 1.0f, 0.0f});
    Holder grouped = Character("Grouped", Who::Remote, {3.0f, 1.0f, 8.0f});
    Steps(10);
    // This box rolls at random, so the check accepts any item id from Invincible up; an empty slot
    // would hold -1.
    EXPECT_GE(h.slot->ItemID(), kInvincibleId) << "the box's relay reports the character, the box serves it";
    // A box that has served is disabled as a component while its object can still be found.
    EXPECT_FALSE(Find<ItemBox>("ItemBox")->IsEnabled());
    EXPECT_EQ(grouped.slot->ItemID(), kShoeId) << "a box beneath the group rolls with the group";
    // With the ten steps above this makes 160, time for the air box to travel its three way
    // points. Its rotation is enabled only at the end of that road, so checking earlier would
    // fail.
    Steps(150);
    EXPECT_TRUE(air->isStart);
    EXPECT_TRUE(air->rotateBehaviour && air->rotateBehaviour->Enabled()) << "spins once it arrived";
}

} // namespace
} // namespace Wobbly::Testing
