// Game-start spawners on the server: the cap over ten candidate points, no cap, the weighted pick
// with zero ratios and with an empty list, and the prop point that makes nothing at the start.
#include "engine/services/Random.h"
#include "items/ItemBattleBoxTestSupport.h"
#include "items/ItemSpawner.h"
#include "match/common/GameEventAdapter.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

class ItemSpawnerTest : public ItemBattleBoxTest
{
protected:
    // The view is added before the spawner, which uses it when it instantiates. The cap and lists
    // are set before the first step, so they are in place when the game starts. Points stand 4
    // apart along x.
    RandomCreatItem* MakeSpawner(int32_t cap, std::vector<RandomCreatItem::ItemInfo> items, int points = 10)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("Spawner");
        GiveView(*object);
        auto* spawner = object->AddComponent<RandomCreatItem>();
        spawner->CreatNum = cap;
        spawner->Item = std::move(items);
        for (int i = 0; i < points; ++i)
        {
            Engine::SceneObject* point = Engine::SceneObject::Create("Point" + std::to_string(i));
            point->GetTransform()->SetPosition({static_cast<float>(4 * i), 0.5f, 8.0f});
            spawner->CreatItemGameobject.emplace_back(point);
        }
        return spawner;
    }
    // Created objects are children of the spawner while the points are not, so the children are
    // exactly what it made.
    static std::vector<Engine::SceneObject*> Made(const RandomCreatItem& spawner)
    {
        std::vector<Engine::SceneObject*> made;
        for (Engine::Transform* child : spawner.GetTransform()->Children())
            made.push_back(child->GetSceneObject());
        return made;
    }
};

TEST_F(ItemSpawnerTest, TheCapBoundsWhatTenPointsMakeAtTheGameStart)
{
    struct Case
    {
        int32_t cap;
        size_t most;
    };
    // A cap of 20 cannot yield more than 10, since each point makes at most one object.
    for (const Case& c : {Case{3, 3}, Case{0, 0}, Case{20, 10}})
    {
        SCOPED_TRACE(c.cap);
        // The toss makes the number vary, so the upper bound is checked over eight fixed seeds.
        for (uint32_t seed = 1; seed <= 8; ++seed)
        {
            Engine::Random::SetSeed(seed);
            auto* spawner = MakeSpawner(c.cap, {{"AddPower", 1.0f}, {"AddNum", 1.0f}});
            // The spawner subscribes in its server start-up, which this step runs; an event raised
            // before it would find no handler.
            Steps(1);
            EXPECT_TRUE(Made(*spawner).empty()) << "nothing before the game starts";
            GameEventAdapter::OnServerGameStart.Invoke();
            const std::vector<Engine::SceneObject*> made = Made(*spawner);
            EXPECT_LE(made.size(), c.most);
            EXPECT_EQ(static_cast<size_t>(spawner->CreatedNum), made.size());
            // Ten tosses can all be lost, if only once in 1024, so the lower bound is tied to one
            // seed whose outcome is repeatable.
            if (c.cap == 3 && seed == 1)
            {
                EXPECT_GE(made.size(), 1u) << "an even chance per point";
            }
            for (Engine::SceneObject* object : made)
                EXPECT_NE(object->GetComponent<BombChange>(), nullptr) << "the drawn template, networked";
            // Ends the spawner's subscription at once; otherwise it would answer the next round's
            // game start too.
            Engine::Object::DestroyImmediate(spawner->GetSceneObject());
        }
    }
}

TEST_F(ItemSpawnerTest, ZeroRatiosTakeTheFirstEntryAndAnEmptyListMakesNothing)
{
    auto* spawner = MakeSpawner(10, {{"AddSpeed", 0.0f}, {"AddNum", 0.0f}});
    // Twenty picks in a row show that the first entry is the rule and not luck.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(spawner->RandomItem(), 0);
    Steps(1);
    GameEventAdapter::OnServerGameStart.Invoke();
    ASSERT_FALSE(Made(*spawner).empty());
    // Entry 0 is AddSpeed, so every object made must carry the speed buff.
    for (Engine::SceneObject* object : Made(*spawner))
        EXPECT_EQ(object->GetComponent<BombChange>()->itemBuffType, BombChange::ItemBuffType::Speed);

    auto* empty = MakeSpawner(10, {});
    EXPECT_EQ(empty->RandomItem(), -1);
    Steps(1);
    // The first spawner is still subscribed and answers this event too; the checks look only at
    // the children and count of the empty one.
    GameEventAdapter::OnServerGameStart.Invoke();
    EXPECT_TRUE(Made(*empty).empty());
    EXPECT_EQ(empty->CreatedNum, 0);
}

TEST_F(ItemSpawnerTest, APropPointMakesNothingAtTheStartAndItsPropWhenAsked)
{
    Engine::SceneObject* object = Engine::SceneObject::Create("PropPoint");
    object->GetTransform()->SetPosition({2.0f, 0.5f, 2.0f});
    GiveView(*object);
    auto* point = object->AddComponent<CreatePropPoint>();
    point->itemType = CreatePropPoint::ItemType::AddPower;
    Steps(1);
    GameEventAdapter::OnServerGameStart.Invoke();
    // The search covers the whole scene, because a prop made by the point would not be its child.
    EXPECT_TRUE(Engine::Object::FindObjectsOfType<BombChange>().empty());
    point->RpcCreatProp();
    const std::vector<BombChange*> props = Engine::Object::FindObjectsOfType<BombChange>();
    // Exactly one prop proves that the earlier game start left nothing behind.
    ASSERT_EQ(props.size(), 1u);
    EXPECT_EQ(props[0]->itemBuffType, BombChange::ItemBuffType::Power);
    EXPECT_NEAR(props[0]->GetTransform()->Position().x, 2.0f, 1e-4f);
}

} // namespace
} // namespace Wobbly::Testing
