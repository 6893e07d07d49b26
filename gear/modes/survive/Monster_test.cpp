// The chasing monster and its trigger volume on an offline server: the start wait, the speed steps, the
// position check, the eat budget, the two variants, and what the volume does to what it touches.
#include "gear/core/EventLogTestSupport.h"
#include "gear/modes/survive/MonsterTrigger.h"
#include "gear/modes/survive/SurviveTestSupport.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

// Shared fixture for the monster and trigger tests. Its helpers build monsters, stages, doors and
// trigger volumes in code, and `calls` lets a test count the RPCs that were sent by name.
class MonsterTest : public SurviveTest
{
protected:
    // The object stays inactive until the view has its id and the component is attached, so
    // activation finds both in place. The default id 700 suits a test with one monster; a test
    // that makes more must pass different ids.
    template <class M> M* MakeMonster(Vector3 at = {}, int32_t viewId = 700)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("Monster");
        object->SetActive(false);
        object->GetTransform()->SetPosition(at);
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(viewId);
        M* monster = object->AddComponent<M>();
        object->SetActive(true);
        return monster;
    }
    // A stage of `index` with a view, optionally followed by another.
    Hotstage* MakeStage(const char* name, int32_t index, int32_t viewId, Vector3 at = {})
    {
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        object->SetActive(false);
        object->GetTransform()->SetPosition(at);
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(viewId);
        Hotstage* stage = object->AddComponent<Hotstage>();
        stage->type = HotStageType::Obstacle;
        stage->stageIndex = index;
        // Not started: the tests drive these stages by hand.
        stage->SetEnabled(false);
        object->SetActive(true);
        return stage;
    }
    // An end door under the stage: a trigger and a solid collider on layer 11.
    SingleWayDoor* MakeDoor(Hotstage& stage, int32_t viewId)
    {
        // The door is parented to its stage while still inactive, so it already belongs to that
        // stage when it is activated. The parts get the names "Trigger" and "Solid", by which
        // `Part` finds them again.
        Engine::SceneObject* object = Engine::SceneObject::Create("EndDoor");
        object->SetActive(false);
        object->GetTransform()->SetParent(stage.GetTransform(), false);
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(viewId);
        auto* door = object->AddComponent<SingleWayDoor>();
        door->SetEnabled(false);
        for (const bool trigger : {true, false})
        {
            Engine::SceneObject* part = Engine::SceneObject::Create(trigger ? "Trigger" : "Solid");
            part->GetTransform()->SetParent(object->GetTransform(), false);
            part->SetLayer(MonsterTriggerBase::kGearLayer);
            part->AddComponent<Engine::BoxCollider>()->SetIsTrigger(trigger);
        }
        object->SetActive(true);
        return door;
    }
    // Dereferences the lookup without a check, so the name must be one that `MakeDoor` gave:
    // "Trigger" or "Solid".
    static Engine::Collider& Part(SingleWayDoor& door, const char* name)
    {
        return *door.GetTransform()->Find(name)->GetSceneObject()->GetComponent<Engine::Collider>();
    }
    // Hangs the volume under the monster, so it travels along with it. M must be the type that T's
    // `monster` reference holds: `Monster` for `MonsterTrigger`, `MonsterLevel31` for
    // `MonsterTriggerLevel31`.
    template <class T, class M> T* Trigger(M& monster)
    {
        Engine::SceneObject* volume = Engine::SceneObject::Create("Volume");
        volume->GetTransform()->SetParent(monster.GetTransform(), false);
        volume->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
        T* trigger = volume->AddComponent<T>();
        trigger->monster = Engine::Ref<M>(&monster);
        return trigger;
    }

    CallLog calls;
};

TEST_F(MonsterTest, TheMonsterWaitsThenMovesByTheOvershootAndTheFrame)
{
    // Frames of 9/32 s: the wait of 5 s ends 1/16 s into the eighteenth frame.
    constexpr float dt = 0.28125f;
    Flow<SurviveFlowDouble>(GameState::Gaming);
    Monster* monster = MakeMonster<Monster>({0, 0, 10});
    monster->speed = 2.0f;
    // The start may take a few frames, so up to three are allowed; the position is checked from
    // the moment `hasStarted` is set.
    for (int i = 0; i < 3 && !monster->hasStarted; ++i)
        Frames(1, dt);
    ASSERT_TRUE(monster->hasStarted);
    // The condition looks one frame ahead, so the loop ends just before the frame that crosses the
    // limit. That frame is then run on its own below.
    while (monster->tickTime + dt <= monster->beforeStart)
    {
        Frames(1, dt);
        ASSERT_FLOAT_EQ(monster->GetTransform()->Position().z, 10.0f) << monster->tickTime;
    }
    EXPECT_FALSE(monster->_endWait);
    const float overshoot = monster->tickTime + dt - monster->beforeStart;
    EXPECT_GT(overshoot, 0.0f);
    Frames(1, dt);
    // The crossing frame moves the monster by the overshoot plus a whole frame: (0.0625 + 0.28125)
    // * 2 = 0.6875, so z becomes 10.6875. The frame after it adds just 0.28125 * 2, giving 11.25.
    EXPECT_NEAR(monster->GetTransform()->Position().z, 10.0f + (overshoot + dt) * 2.0f, 1e-4f);
    EXPECT_TRUE(monster->_endWait);
    Frames(1, dt);
    EXPECT_NEAR(monster->GetTransform()->Position().z, 10.0f + (overshoot + 2 * dt) * 2.0f, 1e-4f);
}

// Being switched off and on again before play must cost the monster neither its start nor its
// position check. Frames run in each state, so whatever was begun before the hiding is really
// interrupted.
TEST_F(MonsterTest, AMonsterTheLevelHidesUntilPlayStillStartsAndEats)
{
    SurviveFlowDouble* flow = Flow<SurviveFlowDouble>(GameState::Counting);
    Monster* monster = MakeMonster<Monster>({0, 0, 10});
    Frames(2, 0.02f);
    // The level's rule object hides the monster at its start and shows it when play starts.
    monster->GetSceneObject()->SetActive(false);
    Frames(2, 0.02f);
    monster->GetSceneObject()->SetActive(true);
    flow->Play(GameState::Gaming);
    Frames(2, 0.02f);
    ASSERT_TRUE(monster->hasStarted);
    // At z 6 the player is 4 behind the monster at z 10, past the limit of 3. The twelve frames
    // last 0.24 s, far less than the start wait, so the player is eaten while the monster still
    // stands.
    GearCharacter behind = Member("Behind", 0, 1, Who::Remote, {0, 0.5f, 6.0f});
    Frames(12, 0.02f);
    EXPECT_EQ(flow->killed, std::vector<PlayerBase*>{&Character(behind)});
}

// The expected values fit steps taken from the list in turn, starting over after the last, plus
// 0.2 for each earlier call with the same argument: 1.0 + 0, 2.0 + 0.2, then 1.0 + 0.4.
TEST_F(MonsterTest, EachEntryAddsTheNextStepAndTheKindsEarlierEntries)
{
    Monster* monster = MakeMonster<Monster>();
    monster->accelerations = {1.0f, 2.0f};
    const float expected[] = {1.0f, 2.2f, 1.4f};
    for (const float step : expected)
    {
        // Compares differences, so the speed the monster starts with does not matter.
        const float before = monster->speed;
        monster->AddSpeed(1);
        EXPECT_NEAR(monster->speed - before, step, 1e-5f);
    }
    EXPECT_EQ(calls.Count("RpcSetSpeedClient"), 3);
}

// With the monster at y 10, z 10, "Level" is exactly 3 behind and 9.5 below and is spared, so the
// limits are strict. "Behind" is 3.01 behind. "Below" is 10.01 below and is eaten although it is
// 10 ahead.
TEST_F(MonsterTest, OnlyPlayersMoreThanThreeBehindOrTenBelowAreEaten)
{
    SurviveFlowDouble* flow = Flow<SurviveFlowDouble>(GameState::Gaming);
    Monster* monster = MakeMonster<Monster>({0, 10, 10});
    GearCharacter level = Member("Level", 0, 1, Who::Remote, {0, 0.5f, 7.0f});
    GearCharacter behind = Member("Behind", 0, 2, Who::Remote, {0, 0.5f, 6.99f});
    GearCharacter below = Member("Below", 0, 3, Who::Remote, {0, -0.01f, 20.0f});
    // Called directly instead of through frames, so the monster cannot move and shift these narrow
    // distances.
    monster->CheckPlayers();
    EXPECT_EQ(flow->killed, (std::vector<PlayerBase*>{&Character(behind), &Character(below)}));
    (void)level;
}

// Each pair holds the number of players to eat and the seconds to wait. The stage's index 1
// selects {2, 3}; with the first pair, {5, 1}, two players would not stop the monster.
TEST_F(MonsterTest, AFullStageStopsTheMonsterForItsWaitingTime)
{
    Flow<SurviveFlowDouble>(GameState::Gaming);
    Monster* monster = MakeMonster<Monster>();
    monster->speed = 3.0f;
    monster->eatAndWaitings = {{5, 1}, {2, 3}};
    Hotstage* stage = MakeStage("Stage1", 1, 801);
    monster->lastStage = Engine::Ref<Hotstage>(stage);
    GearCharacter a = Member("A", 0, 1);
    GearCharacter b = Member("B", 0, 2);
    monster->EatOnePerson(Character(a));
    EXPECT_FLOAT_EQ(monster->speed, 3.0f);
    monster->EatOnePerson(Character(b));
    EXPECT_FLOAT_EQ(monster->speed, 0.0f);
    EXPECT_EQ(calls.Count("RpcOpenColliderArea"), 1);
    // 145 frames of 0.02 s reach 2.9 s, just short of the 3 s wait, and the next ten reach 3.1 s.
    // The margin on both sides keeps the test independent of the exact frame in which the speed
    // comes back.
    Frames(145, 0.02f);
    EXPECT_FLOAT_EQ(monster->speed, 0.0f) << "2.9 s";
    Frames(10, 0.02f);
    EXPECT_FLOAT_EQ(monster->speed, 3.0f);
    EXPECT_EQ(calls.Count("RpcDoAnimator"), 2) << "Attack, then Run";
    // The budget of 2 is used up, so a third meal takes it to -1. The stop belongs to the moment
    // it reaches zero, and the speed stays at 3.
    monster->EatOnePerson(Character(a));
    EXPECT_FLOAT_EQ(monster->speed, 3.0f) << "a budget below zero stops nothing";
}

// Both variants take over the next stage's direction on entry. `MonsterLevel31` also takes its
// `monsterSpeed` of 6, while `Monster` ends at 1. On a full stop one plays an animation and the
// other opens a door, and each row also checks that the other's call is absent.
TEST_F(MonsterTest, TheTwoVariantsDifferAtTheEntryAndTheFullStop)
{
    struct Case
    {
        bool level31;
        float speedAfterEntry;
        const char* fullCall;
        const char* notCalled;
    };
    const Case cases[] = {
        {false, 1.0f, "RpcDoAnimator", "RpcOpenDoorClient"},
        {true, 6.0f, "RpcOpenDoorClient", "RpcDoAnimator"},
    };
    // Both rounds share one scene, so the ids count on through it: 710 to 712 in the first round,
    // 713 to 715 in the second.
    int32_t view = 710;
    for (const Case& c : cases)
    {
        // Drops the calls of the round before, so the counts below belong to this variant alone.
        calls.calls.clear();
        ChasingMonster* monster = c.level31
                                      ? static_cast<ChasingMonster*>(MakeMonster<MonsterLevel31>({}, view++))
                                      : MakeMonster<Monster>({}, view++);
        Hotstage* stage = MakeStage("Entered", 0, view++);
        Hotstage* next = MakeStage("Next", 1, view++, {0, 0, 39});
        next->monsterSpeed = 6.0f;
        next->direction = {0, 0.5f, 0.5f};
        stage->nextStage = Engine::Ref<Hotstage>(next);
        monster->EnterStage(*stage);
        EXPECT_FLOAT_EQ(monster->speed, c.speedAfterEntry) << c.level31;
        EXPECT_TRUE(Near(monster->Direction(), next->direction));
        EXPECT_EQ(calls.Count("RpcSetDirectionClient"), 1);
        // A budget of one makes the first meal the full stop, so one eaten player is enough to see
        // the variant's call.
        monster->eatAndWaitings = {{1, 1}};
        GearCharacter eaten = Member(c.level31 ? "Eaten31" : "Eaten", 0, c.level31 ? 2 : 1);
        monster->EatOnePerson(Character(eaten));
        EXPECT_EQ(calls.Count(c.fullCall), 1) << c.level31;
        EXPECT_EQ(calls.Count(c.notCalled), 0) << c.level31;
    }
}

// Adds nothing to `MonsterTest`; googletest names a suite after its fixture class, so the trigger
// tests get a suite of their own.
class MonsterTriggerTest : public MonsterTest
{
};

// The flow decides what a touch means. The survive flow gets the character reported as killed and
// the object stays active; under another flow nothing more is reported and the object itself is
// removed.
TEST_F(MonsterTriggerTest, ATouchedCharacterIsEatenUnderTheSurviveFlowAndRemovedUnderAnother)
{
    SurviveFlowDouble* survive = Flow<SurviveFlowDouble>(GameState::Gaming);
    Monster* monster = MakeMonster<Monster>();
    auto* trigger = Trigger<MonsterTrigger>(*monster);
    GearCharacter eaten = Member("Eaten", 0, 1);
    trigger->OnTriggerEnter(*eaten.collider);
    EXPECT_EQ(survive->killed, std::vector<PlayerBase*>{&Character(eaten)});
    EXPECT_TRUE(eaten.object->ActiveSelf());

    Flow<OtherFlowDouble>(GameState::Gaming);
    GearCharacter removed = Member("Removed", 0, 2);
    trigger->OnTriggerEnter(*removed.collider);
    EXPECT_EQ(survive->killed.size(), 1u);
    EXPECT_FALSE(removed.object->ActiveSelf()) << "removed from the network";
}

// `nextStage` is left unset, so the monster has nowhere to go on to. No frame runs between the
// touch and the checks, so both objects must already read as inactive when the handler returns.
TEST_F(MonsterTriggerTest, AnEndDoorWithoutSuccessorRemovesTheStageAndTheMonster)
{
    Flow<SurviveFlowDouble>(GameState::Gaming);
    Monster* monster = MakeMonster<Monster>();
    auto* trigger = Trigger<MonsterTrigger>(*monster);
    Hotstage* last = MakeStage("Last", 3, 820);
    SingleWayDoor* door = MakeDoor(*last, 821);
    Engine::SceneObject* stageObject = last->GetSceneObject();
    Engine::SceneObject* monsterObject = monster->GetSceneObject();
    trigger->OnTriggerEnter(Part(*door, "Trigger"));
    EXPECT_FALSE(stageObject->ActiveSelf());
    EXPECT_FALSE(monsterObject->ActiveSelf());
}

// The solid part has to come first: once the trigger part has been left, the stage is gone and the
// other check would prove nothing.
TEST_F(MonsterTriggerTest, LeavingThroughTheDoorsTriggerRemovesTheStageBehind)
{
    Flow<SurviveFlowDouble>(GameState::Gaming);
    Monster* monster = MakeMonster<Monster>();
    auto* trigger = Trigger<MonsterTrigger>(*monster);
    Hotstage* behind = MakeStage("Behind", 1, 830);
    SingleWayDoor* door = MakeDoor(*behind, 831);
    trigger->OnTriggerExit(Part(*door, "Solid"));
    EXPECT_TRUE(behind->GetSceneObject()->ActiveSelf()) << "a solid collider removes nothing";
    trigger->OnTriggerExit(Part(*door, "Trigger"));
    EXPECT_FALSE(behind->GetSceneObject()->ActiveSelf());
}

// A one-use item box as the items bring it.
class BoxDouble : public Engine::Component, public ISurviveItemBox
{
};

// The interface asks for an item type; no check here reads the value.
class ItemDouble : public Engine::Component, public IItemWorldObject
{
public:
    int32_t WorldItemType() const override { return 3; }
};

// The marker component and the view sit on the root, but the touched collider and its layer are on
// a child. An inactive root therefore shows that the trigger climbed from the part to the whole
// object.
TEST_F(MonsterTriggerTest, ItemBoxesItemsAndGearInTheWayGoAsAWhole)
{
    Flow<SurviveFlowDouble>(GameState::Gaming);
    Monster* monster = MakeMonster<Monster>();
    auto* trigger = Trigger<MonsterTrigger>(*monster);
    int32_t view = 850;
    // A networked root with a part whose collider the volume touches.
    auto whole = [&view](const char* name, int32_t layer, auto add)
    {
        Engine::SceneObject* root = Engine::SceneObject::Create(name);
        root->SetActive(false);
        root->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(view++);
        add(*root);
        Engine::SceneObject* part = Engine::SceneObject::Create("Part");
        part->GetTransform()->SetParent(root->GetTransform(), false);
        part->SetLayer(layer);
        Engine::Collider* collider = part->AddComponent<Engine::BoxCollider>();
        root->SetActive(true);
        return std::make_pair(root, collider);
    };
    // The box shares layer 11 with the gear below, so the two differ by their component and not by
    // their layer.
    const auto box = whole("Box", MonsterTriggerBase::kGearLayer,
                           [](Engine::SceneObject& o) { o.AddComponent<BoxDouble>(); });
    const auto item = whole("Item", MonsterTriggerBase::kItemLayer,
                            [](Engine::SceneObject& o) { o.AddComponent<ItemDouble>(); });
    const auto gear =
        whole("Gear", MonsterTriggerBase::kGearLayer,
              [](Engine::SceneObject& o) { o.AddComponent<RecordingGear>()->SetEnabled(false); });
    for (const auto& [root, collider] : {box, item, gear})
    {
        trigger->OnTriggerEnter(*collider);
        EXPECT_FALSE(root->ActiveSelf()) << root->GetName();
    }
    // Has no network view and no parent, so it takes the local path. The step before the lookup
    // leaves time for a removal that is not immediate.
    Engine::SceneObject* loose = Engine::SceneObject::Create("Loose");
    loose->SetLayer(MonsterTriggerBase::kGearLayer);
    trigger->OnTriggerEnter(*loose->AddComponent<Engine::BoxCollider>());
    Steps(1);
    EXPECT_EQ(Engine::SceneObject::Find("Loose"), nullptr) << "a plain object goes locally";
}

// Captures the event log around each test. Capture starts after the base fixture is set up and
// stops before it is torn down, so it runs entirely within the base fixture's lifetime.
class MonsterLogTest : public MonsterTest
{
protected:
    void SetUp() override
    {
        MonsterTest::SetUp();
        eventLog.Start();
    }
    void TearDown() override
    {
        eventLog.Stop();
        MonsterTest::TearDown();
    }
    std::vector<std::string> Records(const std::string& part) { return eventLog.Records(part); }

    EventLogCapture eventLog{"survive"};
};

// Both players are eliminated although the scene has no gate. The missing gate shows up in two
// places: as an error in the engine log and as a record in the event log, the latter for the human
// alone.
TEST_F(MonsterLogTest, InScene19WithoutTheGateTheEliminationStillHappensAndIsLogged)
{
    SurviveFlowDouble* flow = Flow<SurviveFlowDouble>(GameState::Gaming);
    level.sceneId = 19;
    Monster* monster = MakeMonster<Monster>();
    auto* trigger = Trigger<MonsterTrigger>(*monster);
    GearCharacter human = Member("Human", 0, 1);
    GearCharacter bot = Member("Bot", 0, 2, Who::Bot);
    trigger->OnTriggerEnter(*human.collider);
    trigger->OnTriggerEnter(*bot.collider);
    EXPECT_EQ(flow->killed.size(), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogKind::Error, "level 19 gate can't find !"));
    const std::vector<std::string> records = Records("gate can't find");
    EXPECT_EQ(records.size(), 1u) << "no record for the bot";
}

// Here the flow's `level9` flag selects the record, not the scene id. The blocks are given as b
// before a, so the expected text shows that they are written in the stage's order, with a # after
// each, and are not sorted.
TEST_F(MonsterLogTest, TheLevel9FlowLogsTheStageAndItsBlocks)
{
    SurviveFlowDouble* flow = Flow<SurviveFlowDouble>(GameState::Gaming);
    flow->level9 = true;
    Monster* monster = MakeMonster<Monster>();
    Hotstage* stage = MakeStage("Passed", 2, 840);
    stage->stageBlockTemplatesUsed = {SurviveKey("block_b"), SurviveKey("block_a")};
    monster->lastStage = Engine::Ref<Hotstage>(stage);
    auto* trigger = Trigger<MonsterTrigger>(*monster);
    GearCharacter human = Member("Human", 0, 1);
    trigger->OnTriggerEnter(*human.collider);
    EXPECT_EQ(Records("survive_block_b#survive_block_a#").size(), 1u);
}

} // namespace
} // namespace Wobbly::Testing
