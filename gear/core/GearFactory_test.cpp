/*
 * Exercises the gear factory in one process by switching the runtime role and the registered flow
 * controller between calls. Effects go out through GenerateEffect and come back through
 * ReturnEffectInstance, which pairs an instance named "Spark(Clone)" with the queue "Spark". A
 * returned instance waits inactive under the factory's transform until the next request takes it.
 * The fixture starts each test as a client with a controller present, the state in which effects
 * are produced, and single tests then take one condition away.
 */
#include "gear/core/GearFactory.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "gear/core/GearTestSupport.h"
#include "match/common/IGameFlowController.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

// Reports that nothing is waiting and drops player notifications. What counts here is its
// presence: with null registered in its place, GenerateEffect returns null even on a host.
class PresentController : public IGameFlowController
{
public:
    bool IsWaiting() const override { return false; }
    void NotifyCurrentPlayers(int32_t, const PlayerWrapper&) override {}
};

// Parses a template whose root has an id and a name but no components. The name decides the pool
// queue: "Spark" gives instances called "Spark(Clone)" and a queue called "Spark".
std::shared_ptr<const Engine::ObjectTemplate> Template(const std::string& name)
{
    const nlohmann::json document = {{"root", {{"id", 1}, {"name", name}}}};
    Engine::LoadErrors errors(name);
    return Engine::ObjectTemplate::Parse(document, name, errors);
}

class GearFactoryTest : public GearTest
{
protected:
    void SetUp() override
    {
        GearTest::SetUp();
        // The registry gets a pointer to a fixture member, so it must be cleared before the
        // fixture dies.
        IGameFlowController::SetInstance(&controller);
        As(RuntimeType::client);
        spark = Template("Spark");
    }
    void TearDown() override
    {
        // Without this the registered pointer would dangle as soon as the fixture and its
        // controller are destroyed.
        IGameFlowController::SetInstance(nullptr);
        GearTest::TearDown();
    }

    PresentController controller;
    std::shared_ptr<const Engine::ObjectTemplate> spark;
};

TEST_F(GearFactoryTest, TheFactoryLivesOnItsOwnObjectAcrossLoads)
{
    GearFactory* factory = GearFactory::Instance();
    EXPECT_EQ(GearFactory::Instance(), factory);
    EXPECT_EQ(factory->GetSceneObject()->GetName(), "GearFactory");
    EXPECT_EQ(factory->GetSceneObject()->GetScene()->Name(), Engine::SceneRegistry::kKeptSceneName);
}

TEST_F(GearFactoryTest, AnEffectInstanceComesBackUnderItsTemplatesNameAndIsReused)
{
    GearFactory* factory = GearFactory::Instance();
    Engine::SceneObject* hand = Engine::SceneObject::Create("Hand");
    // The hand is off the origin so that world and local positions differ: an effect placed at (4,
    // 5, 6) under it would end up at (4, 6, 6) if the position were taken as local.
    hand->GetTransform()->SetPosition({0, 1, 0});
    Engine::SceneObject* first =
        factory->GenerateEffect(spark.get(), {1, 2, 3}, Engine::Quaternion::Identity(), nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "Spark(Clone)");
    EXPECT_EQ(first->GetTransform()->Position(), Engine::Vector3(1, 2, 3));
    EXPECT_TRUE(factory->HasQueue("Spark"));

    factory->ReturnEffectInstance(first);
    factory->ReturnEffectInstance(first); // given back twice: still one idle instance
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->GetTransform()->GetParent(), factory->GetTransform());
    EXPECT_EQ(factory->PooledCount("Spark"), 1u);

    Engine::SceneObject* again =
        factory->GenerateEffect(spark.get(), {4, 5, 6}, Engine::Quaternion::Identity(), hand->GetTransform());
    EXPECT_EQ(again, first) << "reused";
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_EQ(again->GetTransform()->GetParent(), hand->GetTransform());
    EXPECT_EQ(again->GetTransform()->Position(), Engine::Vector3(4, 5, 6)) << "the world pose is kept";
    EXPECT_EQ(factory->PooledCount("Spark"), 0u);
    Engine::SceneObject* second =
        factory->GenerateEffect(spark.get(), {}, Engine::Quaternion::Identity(), nullptr);
    EXPECT_NE(second, first) << "an empty queue makes a fresh copy";
}

TEST_F(GearFactoryTest, AnInstanceOfAnUnknownTemplateStaysHiddenAndAClearedPoolMakesFreshCopies)
{
    GearFactory* factory = GearFactory::Instance();
    // Instantiated straight from its template, so the factory has no queue for the name. Returning
    // it hides and parents it but creates no queue either.
    Engine::SceneObject* smoke = Template("Smoke")->Instantiate();
    factory->ReturnEffectInstance(smoke);
    EXPECT_FALSE(smoke->ActiveSelf());
    EXPECT_EQ(smoke->GetTransform()->GetParent(), factory->GetTransform());
    EXPECT_FALSE(factory->HasQueue("Smoke"));

    Engine::SceneObject* first =
        factory->GenerateEffect(spark.get(), {}, Engine::Quaternion::Identity(), nullptr);
    factory->ReturnEffectInstance(first);
    factory->ClearPool(); // on a client nothing is destroyed
    // One step gives a destruction that was put off the chance to run before the checks.
    Steps(1);
    EXPECT_FALSE(first->IsDestroyed());
    EXPECT_FALSE(smoke->IsDestroyed());
    EXPECT_FALSE(first->ActiveSelf());
    // The first instance is still alive, so a different pointer here shows that clearing emptied
    // the idle queue.
    Engine::SceneObject* fresh =
        factory->GenerateEffect(spark.get(), {}, Engine::Quaternion::Identity(), nullptr);
    EXPECT_NE(fresh, first);
}

TEST_F(GearFactoryTest, EffectsExistOnlyOnClientsWithABattleControllerAndSubGearOnlyOnServers)
{
    GearFactory* factory = GearFactory::Instance();
    EXPECT_EQ(factory->Generate("Bomb", {}, Engine::Quaternion::Identity()), nullptr)
        << "a client spawns no gear";
    // Role and controller both allow effects at this point, which leaves the null template as the
    // only reason for the refusal.
    EXPECT_EQ(factory->GenerateEffect(nullptr, {}, Engine::Quaternion::Identity(), nullptr), nullptr);
    As(RuntimeType::server);
    EXPECT_EQ(factory->GenerateEffect(spark.get(), {}, Engine::Quaternion::Identity(), nullptr), nullptr);
    EXPECT_EQ(factory->Generate("Bomb", {}, Engine::Quaternion::Identity()), nullptr) << "outside a room";
    EXPECT_EQ(factory->SubGearCount(), 0u);
    // A host may show effects, so the null result below comes from the missing controller alone;
    // the same call succeeds once the controller is back.
    As(RuntimeType::host);
    IGameFlowController::SetInstance(nullptr);
    EXPECT_EQ(factory->GenerateEffect(spark.get(), {}, Engine::Quaternion::Identity(), nullptr), nullptr);
    IGameFlowController::SetInstance(&controller);
    EXPECT_NE(factory->GenerateEffect(spark.get(), {}, Engine::Quaternion::Identity(), nullptr), nullptr);
    // Destroy leaves alone what the factory did not create.
    Engine::SceneObject* stranger = Engine::SceneObject::Create("Stranger");
    factory->Destroy(stranger);
    Steps(1);
    EXPECT_FALSE(stranger->IsDestroyed());
}

TEST_F(GearFactoryTest, DisposeMakesTheNextUseANewFactoryWhileTheOldOneGoesFiveSecondsLater)
{
    GearFactory* old = GearFactory::Instance();
    // A Ref is kept because it turns false once the object is destroyed, where a raw pointer would
    // only dangle.
    const Engine::Ref<Engine::SceneObject> oldObject = old->GetSceneObject();
    old->Dispose();
    GearFactory* next = GearFactory::Instance();
    EXPECT_NE(next, old);
    EXPECT_FALSE(next->HasQueue("Spark"));
    // 20 frames of 0.2 s make 4 s, still inside the five-second delay.
    Frames(20, 0.2f);
    EXPECT_TRUE(oldObject) << "still there for up to 5 s";
    // Six more frames bring the total to 5.2 s, past the delay.
    Frames(6, 0.2f);
    EXPECT_FALSE(oldObject);
    // The old factory's late destruction must not unregister the one that replaced it.
    EXPECT_EQ(GearFactory::Instance(), next);
}

} // namespace
} // namespace Wobbly::Testing
