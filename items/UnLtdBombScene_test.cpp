// The item battle's test arena: its item manager holds the bomb item; a bot's bomb placed through its
// item slot sits on the centre of its tile and, at power 2, knocks out the broken wall beside it, stops
// short of the plain wall and destroys the shield on the floor.
#include "engine/assets/SceneLoader.h"
#include "items/ItemBattleTestSupport.h"
#include "items/ThrownItemTestSupport.h"
#include "items/UnLtdBomb.h"
#include "player/respawn/ItemSlotAndRespawnComponents.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

class UnLtdBombSceneTest : public ThrownItemsTest
{
protected:
    void SetUp() override
    {
        ThrownItemsTest::SetUp();
        RegisterItemSlotAndRespawnComponents();
        for (const char* name : {"Item_UnLtdBomb", "UnLtdBomb", "UnLtdBoomArea"})
        {
            auto loaded = ContentTemplate(name);
            ASSERT_NE(loaded, nullptr) << name;
            Corvid::Network::CorvidNetwork::TemplatePool().RegisterTemplate(name, loaded);
        }
        const char* source = std::getenv("CORVID_SOURCE_DIR");
        store = std::make_unique<Engine::AssetStore>(std::string(source != nullptr ? source : ".") +
                                                     "/content/items_test");
    }
    void TearDown() override
    {
        CorvidGameFlowManager::instance = nullptr;
        ThrownItemsTest::TearDown();
    }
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

TEST_F(UnLtdBombSceneTest, ABotsBombKnocksOutTheBrokenWallStopsAtTheWallAndTakesTheShield)
{
    ASSERT_TRUE(Load("itembattle_arena"));
    // The level's rule object comes with the level.
    ItemBattleFlowDouble* flow =
        Engine::SceneObject::Create("LevelFlow")->AddComponent<ItemBattleFlowDouble>();
    CorvidGameFlowManager::instance = flow;
    flow->Play(GameState::Gaming);
    ItemManager* manager = ItemManager::instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->GetItem(1018), nullptr);
    EXPECT_TRUE(ItemBase::IsInstant(1018));
    Engine::SceneObject* broken = Engine::SceneObject::Find("BrokenWall_East");
    Engine::SceneObject* wall = Engine::SceneObject::Find("Wall_West");
    const Engine::Ref<Engine::SceneObject> shield(Engine::SceneObject::Find("AddShield"));
    ASSERT_NE(broken, nullptr);
    ASSERT_NE(wall, nullptr);
    ASSERT_TRUE(shield);

    Holder bot = Character("Bomber", Who::Bot, {0.7f, 0.0f, 1.1f});
    PlayerBase* character = bot.c.object->GetComponent<PlayerBase>();
    flow->inHand[character] = 1;
    flow->power[character] = 2;
    bot.slot->SetItem(1018);
    Steps(1);
    ASSERT_TRUE(bot.slot->NpcUseItem(0.0f));
    Steps(1);
    UnLtdBomb* bomb = Find<UnLtdBomb>();
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->GetTransform()->Position(), Vector3::Zero());
    // The bomber walks off before the fuse ends.
    Move(bot, {0.0f, 0.0f, 40.0f});
    bomb->liveTime = 0.2f;
    Steps(15);
    EXPECT_FALSE(broken->ActiveSelf());
    EXPECT_EQ(flow->brokenWalls[character], 1);
    EXPECT_TRUE(wall->ActiveSelf());
    EXPECT_TRUE(!shield || shield->IsDestroyed());
    int cells = 0;
    for (UnLtdBoomArea* cell : Engine::Object::FindObjectsOfType<UnLtdBoomArea>())
        cells += cell->IsDestroyed() ? 0 : 1;
    // The centre, 2 along +z, 1 towards the broken wall (its face 6 m away), 1 towards the wall, 1
    // towards the shield.
    EXPECT_EQ(cells, 6);
    EXPECT_TRUE(flow->eliminated.empty());
}

} // namespace
} // namespace Wobbly::Testing
