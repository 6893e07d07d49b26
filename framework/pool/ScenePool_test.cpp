#include "framework/pool/Pool.h"
#include "framework/pool/PoolAble.h"
#include "framework/pool/PoolManager.h"
#include "framework/util/EngineUtil.h"
#include "framework/util/ExtensionsUtils.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/loop/EngineTest.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

using FrameWork::Pool;
using FrameWork::PoolManager;
using FrameWork::Utils::EngineUtil;

namespace
{

class ScenePoolTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        Engine::EngineTest::SetUp();
        Engine::LoadErrors errors("bullet.json");
        _template = Engine::ObjectTemplate::Parse(nlohmann::json::parse(R"({"root": {"name": "Bullet"}})"),
                                                  "bullet.json", errors);
        ASSERT_NE(_template, nullptr);
    }
    std::shared_ptr<const Engine::ObjectTemplate> _template;
};

TEST_F(ScenePoolTest, PreloadsUnderAnInactiveRootAndReusesRecycledObjects)
{
    Pool pool("bullets", _template, 2, nullptr);
    ASSERT_NE(pool.Root(), nullptr);
    EXPECT_EQ(pool.Root()->GetSceneObject()->GetName(), "Pool_bullets");
    EXPECT_FALSE(pool.Root()->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(pool.QueuedCount(), 2u);

    Engine::SceneObject* a = pool.GetItem();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetTransform()->GetParent(), pool.Root());
    EXPECT_NE(a->GetComponent<FrameWork::PoolAble>(), nullptr);
    a->GetTransform()->SetParent(nullptr);
    a->GetTransform()->SetLocalPosition({1, 2, 3});
    pool.Recycle(a);
    EXPECT_EQ(a->GetTransform()->GetParent(), pool.Root());
    EXPECT_EQ(a->GetTransform()->LocalPosition(), Engine::Vector3::Zero());

    pool.GetItem();
    pool.GetItem();
    EXPECT_EQ(pool.QueuedCount(), 0u);
    EXPECT_NE(pool.GetItem(), nullptr); // empty queue: a new copy
}

TEST_F(ScenePoolTest, ObjectsFromOutsideAreNotTaken)
{
    Pool pool("p", _template, 0, nullptr);
    Engine::SceneObject* stranger = Engine::SceneObject::Create("stranger");
    pool.Recycle(stranger);
    pool.Recycle(nullptr);
    EXPECT_EQ(pool.QueuedCount(), 0u);
    EXPECT_EQ(stranger->GetTransform()->GetParent(), nullptr);
}

TEST_F(ScenePoolTest, PoolAbleRecyclesAfterItsDelay)
{
    Pool pool("p", _template, 0, nullptr);
    Engine::SceneObject* item = pool.GetItem();
    item->GetTransform()->SetParent(nullptr);
    item->GetComponent<FrameWork::PoolAble>()->Recycle(0.5f);
    Frames(1, 0.25f);
    EXPECT_EQ(pool.QueuedCount(), 0u);
    Frames(1, 0.25f);
    EXPECT_EQ(pool.QueuedCount(), 1u);
}

TEST_F(ScenePoolTest, ManagerKeepsTheFirstPoolOfAName)
{
    PoolManager* manager = PoolManager::Instance();
    EXPECT_EQ(PoolManager::Instance(), manager);
    Pool* first = manager->CreatePool("x", _template, 1);
    EXPECT_EQ(manager->CreatePool("x", nullptr, 5), first);
    EXPECT_EQ(manager->GetPool("x"), first);
    EXPECT_EQ(manager->GetPool("y"), nullptr);
    EXPECT_EQ(first->QueuedCount(), 1u);
}

TEST_F(ScenePoolTest, EngineUtilFindsAndClearsChildren)
{
    Engine::SceneObject* root = Engine::SceneObject::Create("root");
    Engine::SceneObject* a = EngineUtil::AddChild(root, "a");
    Engine::SceneObject* b = EngineUtil::AddChild(a, "b");
    EXPECT_EQ(EngineUtil::FindChild(root, "b"), b);
    EXPECT_EQ(EngineUtil::FindChild(root, "a/b"), b);
    EXPECT_EQ(EngineUtil::FindChild(root, "none"), nullptr);
    EXPECT_EQ(EngineUtil::FindChild(static_cast<Engine::SceneObject*>(nullptr), "a"), nullptr);
    EngineUtil::SetLayer(root, 5, true);
    EXPECT_EQ(b->GetLayer(), 5);
    EXPECT_EQ(EngineUtil::LayerMask(33), 2);
    EngineUtil::RemoveAllChild(root);
    EXPECT_EQ(root->GetTransform()->ChildCount(), 0);
    EXPECT_TRUE(a->IsDestroyed());
    EXPECT_EQ(FrameWork::ExtensionsUtils::SafeAddComponent<FrameWork::PoolAble>(
                  static_cast<Engine::SceneObject*>(nullptr)),
              nullptr);
    auto* added = FrameWork::ExtensionsUtils::SafeAddComponent<FrameWork::PoolAble>(root);
    EXPECT_EQ(FrameWork::ExtensionsUtils::SafeAddComponent<FrameWork::PoolAble>(root), added);
}

} // namespace
