// What the battle services install while they live, and what they take back.
#include "apps/common/BattleServices.h"

#include "engine/loop/EngineTest.h"
#include "engine/scene/SceneObject.h"
#include "framework/config/AppConfig.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/_CorvidGearBase.h"
#include "match/CorvidGameFlowManager.h"
#include "match/GameFlowController.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/sync/NetMaster.h"
#include "player/character/CharacterServices.h"
#include "player/respawn/RespawnServices.h"
#include "player/walker/AdvancedWalkerController.h"

#include <gtest/gtest.h>

#include <memory>

namespace Wobbly
{
namespace
{

class CountingGear : public CorvidGearBase
{
public:
    void ResetGear() override { ++resets; }
    int resets = 0;
};

class CountingOtherGear : public _CorvidGearBase
{
public:
    void ResetGear() override { ++resets; }
    int resets = 0;
};

class BattleServicesTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Corvid::Network::CorvidNetwork::ResetProcessState();
        Corvid::Network::CorvidNetwork::StaticReset();
        AppConfig::SetInstance(std::make_unique<AppConfig>());
    }
    void TearDown() override
    {
        Corvid::Network::CorvidNetwork::ResetProcessState();
        AppConfig::SetInstance(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(BattleServicesTest, TheRelaysLiveAsLongAsTheServicesAndTheEventLogOnlyOnADedicatedServer)
{
    for (const RuntimeType role : {RuntimeType::server, RuntimeType::host})
    {
        AppConfig::Instance()->SetPlatform(role);
        {
            BattleServices services;
            EXPECT_NE(ICharacterGear::Current(), nullptr);
            EXPECT_NE(ICharacterEvents::Current(), nullptr);
            EXPECT_EQ(IPlayerEventLog::Current() != nullptr, role == RuntimeType::server);
            EXPECT_EQ(Corvid::Network::NetMaster::single, &services.TickEngine().Master());
            EXPECT_EQ(services.TickEngine().Settings().aheadTicks, BattleTickEngine::kAheadTicks);
            EXPECT_TRUE(CorvidGameFlowManager::ResetAllGear && CorvidGameFlowManager::ClearGearFactoryPool &&
                        CorvidGameFlowManager::DisposeGearFactory && GameFlowController::LevelResultReport);
        }
        EXPECT_EQ(ICharacterGear::Current(), nullptr);
        EXPECT_EQ(ICharacterEvents::Current(), nullptr);
        EXPECT_EQ(IPlayerEventLog::Current(), nullptr);
        EXPECT_EQ(Corvid::Network::NetMaster::single, nullptr);
        EXPECT_FALSE(CorvidGameFlowManager::ResetAllGear || GameFlowController::LevelResultReport);
    }
}

TEST_F(BattleServicesTest, TheGameStartResetsEveryGearOfBothBases)
{
    BattleServices services;
    Engine::SceneObject* object = Engine::SceneObject::Create("Gear");
    CountingGear* first = object->AddComponent<CountingGear>();
    CountingOtherGear* second = object->AddComponent<CountingOtherGear>();
    CorvidGameFlowManager::ResetAllGear();
    EXPECT_EQ(first->resets, 1);
    EXPECT_EQ(second->resets, 1);
}

TEST_F(BattleServicesTest, ShockedAndInkedWalkersAreKeptOnceEachAndApart)
{
    BattleServices services;
    ICharacterGear& gear = *ICharacterGear::Current();
    Engine::SceneObject* a = Engine::SceneObject::Create("A");
    Engine::SceneObject* b = Engine::SceneObject::Create("B");
    AdvancedWalkerController* walkerA = a->AddComponent<AdvancedWalkerController>();
    AdvancedWalkerController* walkerB = b->AddComponent<AdvancedWalkerController>();
    gear.AddShocked(*walkerA);
    gear.AddShocked(*walkerA);
    gear.AddInked(*walkerB);
    EXPECT_TRUE(gear.IsShocked(*walkerA));
    EXPECT_FALSE(gear.IsShocked(*walkerB));
    EXPECT_TRUE(gear.IsInked(*walkerB));
    gear.RemoveShocked(*walkerA);
    EXPECT_FALSE(gear.IsShocked(*walkerA)) << "one removal takes a walker added twice";
    EXPECT_TRUE(gear.IsInked(*walkerB));
}

TEST_F(BattleServicesTest, TheLevelEndEmptiesTheListsAndADedicatedServerCountsTheWalkersInkFlag)
{
    for (const RuntimeType role : {RuntimeType::server, RuntimeType::host})
    {
        AppConfig::Instance()->SetPlatform(role);
        BattleServices services;
        ICharacterGear& gear = *ICharacterGear::Current();
        AdvancedWalkerController* listed =
            Engine::SceneObject::Create("Listed")->AddComponent<AdvancedWalkerController>();
        AdvancedWalkerController* flagged =
            Engine::SceneObject::Create("Flagged")->AddComponent<AdvancedWalkerController>();
        gear.AddShocked(*listed);
        gear.AddInked(*listed);
        flagged->SetInked(true);
        // A host's own ink routine must still run for its player: only a dedicated server reads the flag.
        EXPECT_EQ(gear.IsInked(*flagged), role == RuntimeType::server);
        CorvidGameFlowManager::ClearGearFactoryPool();
        EXPECT_FALSE(gear.IsShocked(*listed));
        EXPECT_FALSE(gear.IsInked(*listed));
        Engine::Object::Destroy(listed->GetSceneObject());
        Engine::Object::Destroy(flagged->GetSceneObject());
    }
}

} // namespace
} // namespace Wobbly
