// The item battle's box level: prop boxes of every kind, a box field over five item boxes and a spawner
// over ten points load from the level file; a character standing in the power box is served through
// the real relay, the field runs its first round and the spawner makes its props at the game start.
#include "engine/assets/SceneLoader.h"
#include "items/ItemBattleBoxTestSupport.h"
#include "items/ItemBoxField.h"
#include "items/ItemSpawner.h"
#include "items/_ItemBox.h"
#include "match/common/GameEventAdapter.h"
#include "player/respawn/ItemSlotAndRespawnComponents.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Wobbly::Testing
{
namespace
{

class ItemBattleBoxSceneTest : public ItemBattleBoxTest
{
protected:
    void SetUp() override
    {
        ItemBattleBoxTest::SetUp();
        RegisterItemSlotAndRespawnComponents();
        const char* source = std::getenv("CORVID_SOURCE_DIR");
        store = std::make_unique<Engine::AssetStore>(std::string(source != nullptr ? source : ".") +
                                                     "/content/items_test");
    }
    template <class T> T* Find(const char* name)
    {
        Engine::SceneObject* object = Engine::SceneObject::Find(name);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    std::unique_ptr<Engine::AssetStore> store;
};

TEST_F(ItemBattleBoxSceneTest, TheBoxLevelLoadsAndItsGearServes)
{
    Engine::SceneLoader loader(*store);
    const bool loaded = loader.LoadScene("itembattle_boxes") != nullptr;
    auto* flow = Flow<ItemBattleFlowDouble>();
    for (const std::string& line : log.Problems())
        ADD_FAILURE() << line;
    ASSERT_TRUE(loaded);
    for (const char* name : {"PropPower", "PropNum", "PropSpeed", "PropShield"})
        ASSERT_NE(Find<BombChange>(name), nullptr) << name;
    EXPECT_EQ(Find<BombChange>("PropShield")->itemBuffType, BombChange::ItemBuffType::Shield);
    auto* field = Find<ItemBoxManager>("BoxField");
    ASSERT_NE(field, nullptr);
    auto* spawner = Find<RandomCreatItem>("Spawner");
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->CreatItemGameobject.size(), 10u);
    ASSERT_NE(Find<CreatePropPoint>("PropPoint"), nullptr);

    Holder h = Character("Runner", Who::Remote, {-12.0f, 1.0f, -12.0f});
    Steps(10);
    EXPECT_EQ(field->BoxCount(), 5u);
    EXPECT_EQ(flow->GetLocalPlayerPower(*h.c.object->GetComponent<PlayerBase>()), 2)
        << "the power box's relay reports the character, the box serves it";
    EXPECT_FALSE(Find<BombChange>("PropPower")->IsEnabled());

    GameEventAdapter::OnServerGameStart.Invoke();
    EXPECT_LE(spawner->CreatedNum, 3);
    EXPECT_EQ(static_cast<size_t>(spawner->GetTransform()->ChildCount()),
              static_cast<size_t>(spawner->CreatedNum));

    Steps(250); // 2 s before the start, 2 s of beams
    EXPECT_EQ(field->state, ItemBoxFieldBase::State::Stay);
    int shown = 0;
    for (size_t i = 0; i < field->BoxCount(); ++i)
        shown += field->IsBoxEnabled(i) ? 1 : 0;
    EXPECT_EQ(shown, 2);
}

} // namespace
} // namespace Wobbly::Testing
