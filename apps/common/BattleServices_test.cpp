// What the battle services install while they live, and what they take back.
#include "apps/common/BattleServices.h"

#include "engine/loop/EngineTest.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/SceneObject.h"
#include "framework/config/AppConfig.h"
#include "gear/core/BreakableObstacle.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/PolarityDoors.h"
#include "gear/core/_CorvidGearBase.h"
#include "match/CorvidGameFlowManager.h"
#include "match/GameFlowController.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/sync/NetMaster.h"
#include "player/character/CharacterServices.h"
#include "player/character/CharacterTestSupport.h"
#include "player/respawn/RespawnServices.h"
#include "player/walker/AdvancedWalkerController.h"
#include "ui/hud/GameMessageManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Wobbly
{
namespace
{

// Counts its resets so that a test can tell one call from none or two. It derives from
// CorvidGearBase and the class after it from _CorvidGearBase, one for each search that
// ResetAllGear makes.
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
        // The network facade is static state shared by the tests of a process, so it is cleared
        // before a test as well as after. The fresh AppConfig must be in place before a test makes
        // a BattleServices, whose constructor reads the platform from it.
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

// Installs and withdraws everything once per role, so the second round also shows that new
// services can be made when the former ones are gone. Among the relays only the event log depends
// on the role: set for server, null for host.
TEST_F(BattleServicesTest, TheRelaysLiveAsLongAsTheServicesAndTheEventLogOnlyOnADedicatedServer)
{
    for (const RuntimeType role : {RuntimeType::server, RuntimeType::host})
    {
        AppConfig::Instance()->SetPlatform(role);
        {
            // The inner block ends the object's life, so the checks after it see what the
            // destructor leaves behind.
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

// Both counting gears sit on one object. A count of exactly 1 each shows that a gear is reached
// through its own base and is not reset a second time through the other.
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

// Walker A is only shocked and walker B only inked, so an effect leaking from one list into the
// other would show. A is added twice, yet one removal has to clear it, which holds only if the
// list keeps no duplicates.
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

// One walker is in both lists with its flag unset, the other has only the flag. That separates the
// two ways of being inked: the list works for both roles, the flag for the server alone.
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
        // Holds on the server too, since this walker's own flag was never set and cannot stand in
        // for the emptied list.
        EXPECT_FALSE(gear.IsInked(*listed));
        Engine::Object::Destroy(listed->GetSceneObject());
        Engine::Object::Destroy(flagged->GetSceneObject());
    }
}

// A character's battle messages and attacks through this program's relays instead of the test's fakes.
class BattleServicesCharacterTest : public Testing::CharacterTest
{
protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        // The services bring the program's own physics world.
        world.reset();
        services = std::make_unique<BattleServices>();
    }
    void TearDown() override
    {
        // The message model goes first, because the callback registered by Listen captures this
        // fixture and must not outlive it. The services follow while what the base fixture set up
        // still stands.
        GameMessageManager::Reset();
        services.reset();
        CharacterTest::TearDown();
    }

    // The view id is how a call such as AttackedByCatch_All(1002) names a character, while the uid
    // and the nick are what a battle message shows. Setting all three lets a test follow a hit
    // from the call to the message.
    Character Named(uint64_t uid, const std::string& nick, Engine::Vector3 at, int32_t viewId)
    {
        Character c = MakeCharacter(at);
        c.view->SetViewID(viewId);
        c.player->PlayerWrap()->UpdateUserPlayerInfo(Profile(uid, nick), nullptr);
        return c;
    }
    // A phone's message model listening with the given active ids; it records what it hands on.
    std::vector<GameMessageStruct>& Listen(std::initializer_list<int32_t> active)
    {
        // The active ids are message type numbers: {1, 5} stands for Attack and PlayerDrop. The
        // returned reference is the fixture's own list, which fills later as events are raised.
        GameMessageManager& model = GameMessageManager::Instance();
        model.AddListener();
        model.GetBattleMessageMap() = std::unordered_set<int32_t>(active);
        model.RegisterGameBattleMessage([this](const GameMessageStruct& m) { handed.push_back(m); });
        return handed;
    }
    static Engine::SceneObject* Obstacle(Engine::Vector3 at)
    {
        Engine::SceneObject* o = Engine::SceneObject::Create("Obstacle");
        o->SetLayer(Engine::PhysicsLayers::NameToLayer("BreakableObstacle"));
        o->GetTransform()->SetPosition(at);
        o->AddComponent<Engine::BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
        o->AddComponent<BreakableObstacle>();
        return o;
    }

    std::unique_ptr<BattleServices> services;
    std::vector<GameMessageStruct> handed;
};

// Bo drops twice, but the first drop finds no listener and is lost, not queued. Two messages
// therefore arrive after Listen, the hit and the second drop, in the order they were raised.
TEST_F(BattleServicesCharacterTest, AHitAndADropReachThePhonesMessageModelOnlyWhileItListens)
{
    Character ada = Named(1, "Ada", {0.0f, 0.75f, 0.0f}, 1001);
    Character bo = Named(2, "Bo", {3.0f, 0.75f, 0.0f}, 1002);
    ICharacterEvents& events = *ICharacterEvents::Current();
    EXPECT_FALSE(events.HasBattleMessageListeners()) << "a dedicated server builds no message";
    bo.player->OnPlayerDrop();
    EXPECT_TRUE(GameMessageManager::Instance().GetAllMessage().empty());

    Listen({1, 5});
    EXPECT_TRUE(events.HasBattleMessageListeners());
    // Called on the attacker with the victim's view id: Ada hits Bo, so the message has Ada as its
    // trigger and Bo, uid 2, as its one target.
    ada.player->AttackedByCatch_All(1002);
    bo.player->OnPlayerDrop();
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0].MessageType, GameMessageType::Attack);
    EXPECT_EQ(handed[0].TriggerPlayerInfo.NickName, "Ada");
    ASSERT_TRUE(handed[0].HasTargets());
    EXPECT_EQ(handed[0].TargetPlayerInfoList->size(), 1u);
    EXPECT_EQ(handed[0].FirstTarget().UID, 2u);
    EXPECT_EQ(handed[0].EffectValue, -1);
    EXPECT_EQ(handed[1].MessageType, GameMessageType::PlayerDrop);
    EXPECT_FALSE(handed[1].TriggerPlayerInfo.IsValid()) << "a fall names no trigger player";
    EXPECT_EQ(handed[1].FirstTarget().NickName, "Bo");

    GameMessageManager::Instance().RemoveListener();
    EXPECT_FALSE(events.HasBattleMessageListeners());
}

// The level flows raise their own kinds through the same seam: each arrives as the kind it was raised as.
TEST_F(BattleServicesCharacterTest, EveryRaisedKindArrivesWithItsTriggerTargetsAndValue)
{
    // The type is the number raised and arrives is the kind expected at the phone's model. Listing
    // both pins the match between the two enums that the cast in RaiseBattleMessage depends on.
    struct Case
    {
        int32_t type;
        GameMessageType arrives;
        int32_t effect;
    };
    // The effect values vary between -1, 0 and 2, so a relay that lost the value and left one
    // default for every message would fail some of these cases.
    const std::vector<Case> cases{
        {1, GameMessageType::Attack, -1},        {3, GameMessageType::BreakOccupy, 0},
        {4, GameMessageType::PlayerDead, 0},     {5, GameMessageType::PlayerDrop, 0},
        {6, GameMessageType::PlayerAddScore, 2}, {7, GameMessageType::ReachGoal, -1}};
    // All six kinds raised below are active, so the handed list must be as long as the case list,
    // and index i pairs each message with its case.
    Listen({1, 3, 4, 5, 6, 7});
    GamePlayerInfoStruct trigger{7, 10, 0, 1, 1, 3, "Ada"};
    GamePlayerInfoStruct target{8, 10, 0, 2, 2, 5, "Bo"};
    for (const Case& c : cases)
    {
        CharacterBattleMessage raised;
        raised.type = static_cast<CharacterMessageType>(c.type);
        raised.trigger = trigger;
        raised.targets = {target};
        raised.effectValue = c.effect;
        ICharacterEvents::Current()->RaiseBattleMessage(raised);
    }
    ASSERT_EQ(handed.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
    {
        EXPECT_EQ(handed[i].MessageType, cases[i].arrives) << i;
        EXPECT_EQ(handed[i].TriggerPlayerInfo, trigger) << i;
        EXPECT_TRUE(handed[i].TargetPlayerInfoList == std::vector<GamePlayerInfoStruct>{target}) << i;
        EXPECT_EQ(handed[i].EffectValue, cases[i].effect) << i;
        EXPECT_FALSE(handed[i].IsCombineMessage) << i;
    }
}

// Covers two routes to an obstacle: the catch is given the object it struck, while the jump attack
// finds its targets by an overlap. Each route has its own obstacle, and the check between the
// attacks shows that the catch leaves the other one alone.
TEST_F(BattleServicesCharacterTest, ACharactersCatchAndJumpAttackBreakTheObstaclesTheyHit)
{
    Character ada = Named(1, "Ada", {0.0f, 0.75f, 0.0f}, 1001);
    Engine::SceneObject* caught = Obstacle({0.0f, 0.75f, 1.0f});
    // With edges of 1 this box spans 0 to 1 in x and y and -0.5 to 0.5 in z, so Ada's position (0,
    // 0.75, 0) lies on its face.
    Engine::SceneObject* jumpedOn = Obstacle({0.5f, 0.5f, 0.0f});
    Engine::SceneObject* plain = Engine::SceneObject::Create("Wall");
    Steps(1);

    ada.player->BeAttackedByCatch(*caught);
    EXPECT_TRUE(caught->GetComponent<BreakableObstacle>()->isBreaking);
    EXPECT_FALSE(jumpedOn->GetComponent<BreakableObstacle>()->isBreaking);
    ada.player->JumpAttackOnServer();
    EXPECT_TRUE(jumpedOn->GetComponent<BreakableObstacle>()->isBreaking) << "the jump's overlap reaches it";
    EXPECT_FALSE(ICharacterGear::Current()->AttackBreakable(*plain, *ada.player)) << "nothing to break";
    EXPECT_TRUE(ICharacterGear::Current()->AttackBreakable(*caught, *ada.player))
        << "a breaking obstacle still takes the hit and ignores it";
}

// IsPositive goes through four readings: true at the start, false after the first strike, still
// false after the second one during the cool-down, and true again after the third.
TEST_F(BattleServicesCharacterTest, ACatchAttackOnAPolarityHandlesBarStrikesTheHandleOncePerCoolDown)
{
    Character ada = Named(1, "Ada", {0.0f, 0.75f, 0.0f}, 1001);
    Engine::SceneObject* lever = Engine::SceneObject::Create("Handle");
    auto* handle = lever->AddComponent<PolarityDoorsHandle>();
    // The 60 steps further down have to outlast this value, or the third strike would be ignored
    // like the second.
    handle->coolDown = 1.0f;
    // The bar the attack reaches is a child of the handle.
    Engine::SceneObject* bar = Engine::SceneObject::Create("Bar");
    bar->GetTransform()->SetParent(lever->GetTransform(), false);
    // These steps run between parenting the bar and the first strike. The test itself puts no
    // BreakableObstacle on the bar, though AttackBreakable finds one there later.
    Steps(2);
    ASSERT_TRUE(handle->IsPositive);

    ada.player->BeAttackedByCatch(*bar);
    EXPECT_FALSE(handle->IsPositive) << "struck through its bar";
    // The result is true although the strike changes nothing, because it reports that an obstacle
    // was found and not what the hit did.
    EXPECT_TRUE(ICharacterGear::Current()->AttackBreakable(*bar, *ada.player));
    EXPECT_FALSE(handle->IsPositive) << "a strike during the cool-down counts for nothing";
    Steps(60);
    EXPECT_TRUE(ICharacterGear::Current()->AttackBreakable(*bar, *ada.player));
    EXPECT_TRUE(handle->IsPositive) << "the next strike after the cool-down flips it back";
}

} // namespace
} // namespace Wobbly
