// The bulb managers: removals at the start, the group lamps, the level's end, the capture counts and
// the steering of the occupy bots.
#include "gear/modes/capture/CaptureTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace Wobbly::Testing
{
namespace
{

// Tests hang their bulbs under managerObject first and add the manager afterwards, because its
// first frame collects them. The flow double exists before either, so the manager can end the
// level through it.
class BulbManagerTest : public CaptureTest
{
protected:
    void SetUp() override
    {
        CaptureTest::SetUp();
        flow = Flow<BulbFlowDouble>();
        managerObject = Engine::SceneObject::Create("BulbManager");
    }
    Engine::Transform* Group(const std::string& name)
    {
        Engine::SceneObject* group = Engine::SceneObject::Create(name);
        group->GetTransform()->SetParent(managerObject->GetTransform());
        return group->GetTransform();
    }
    Engine::Transform* Lamp(const std::string& name)
    {
        Engine::SceneObject* lamp = Engine::SceneObject::Create(name);
        return lamp->GetTransform();
    }
    // Call this once the bulbs are parented and their groupIndex is set: the single step already
    // counts them and logs a stray group, before any GameStart().
    BulbManager* Manager()
    {
        manager = managerObject->AddComponent<BulbManager>();
        Steps(1);
        return manager;
    }
    // Brings in a new member, steps frames until the bulb is occupied and takes the member out
    // again. A failed ASSERT here leaves only this helper, so the calling test runs on to its own
    // checks.
    void Capture(Bulb& bulb, int32_t team, int32_t nr)
    {
        GearCharacter c = Member("Capturer" + std::to_string(nr), team, nr);
        bulb.OnPlayerEnterServer(Character(c));
        ASSERT_GT(FramesUntil([&] { return bulb.IsOccupied(); }), 0);
        bulb.OnPlayerExitServer(Character(c));
    }
    // The returned double is the input that CalculatePath() steers. Tests set its state and bulb
    // by hand, then read back its target and the number of targets it was given.
    OccupyBotDouble* Bot(const std::string& name, int32_t team, int32_t nr, Engine::Vector3 at)
    {
        GearCharacter c = Member(name, team, nr, Who::Bot, at);
        return c.object->AddComponent<OccupyBotDouble>();
    }

    BulbFlowDouble* flow = nullptr;
    Engine::SceneObject* managerObject = nullptr;
    BulbManager* manager = nullptr;
    CallLog calls;
};

// Seven bulbs go in: three small and one big on the left, two small and one big on the right. The
// start takes one big bulb (6 left), then one small from the left (3 down to 2) and one from the
// right (2 down to 1), which leaves 4.
TEST_F(BulbManagerTest, TheStartRemovesOneBigBulbAndThinsEachGroupToItsKeepCount)
{
    Engine::Transform* left = Group("Left");
    Engine::Transform* right = Group("Right");
    std::vector<Bulb*> all;
    for (int i = 0; i < 3; ++i)
        all.push_back(MakeBulb("LeftSmall" + std::to_string(i), {float(i), 0, 0}, left));
    // The left bulbs keep their default groupIndex; the sum over groups 0 and 1 below comes out at
    // 4 only if that default is one of the two.
    all.push_back(MakeBulb("BigLeft", {5, 0, 0}, left));
    all.back()->isBigBulb = true;
    for (int i = 0; i < 2; ++i)
    {
        all.push_back(MakeBulb("RightSmall" + std::to_string(i), {float(i), 0, 10}, right));
        all.back()->groupIndex = 1;
    }
    all.push_back(MakeBulb("BigRight", {5, 0, 10}, right));
    all.back()->isBigBulb = true;
    all.back()->groupIndex = 1;
    // Manager() is not used here, as it steps at once; the lists below have to be filled before
    // the component's first frame.
    managerObject->AddComponent<BulbManager>();
    manager = managerObject->GetComponent<BulbManager>();
    manager->lightGroupTran = {Engine::Ref<Engine::Transform>(left), Engine::Ref<Engine::Transform>(right)};
    // Indexed by light group: two small bulbs stay in group 0 and one in group 1. Big bulbs are
    // not part of these numbers.
    manager->groupKeepBulbCount = {2, 1};
    Engine::Transform* lamp = Lamp("LampLeft");
    manager->groupLightTran = {Engine::Ref<Engine::Transform>(lamp)};
    Steps(1);
    EXPECT_EQ(manager->leftBulbCount, 7);
    // A bulb's ID equals its index in bulbArray, and the numbering does not restart for each
    // group.
    EXPECT_EQ(manager->bulbArray[4]->bulbID, 4);
    GameStart();
    EXPECT_EQ(manager->leftBulbCount, 4);
    // Only the sum is fixed, since either big bulb may go: losing the left one leaves 2 + 2,
    // losing the right one 3 + 1.
    EXPECT_EQ(manager->groupLeftBulbCount[0] + manager->groupLeftBulbCount[1], 4);
    int hidden = 0;
    int bigHidden = 0;
    // Removed bulbs are deactivated, not destroyed, so the pointers in this list can still be read
    // after the start.
    for (Bulb* bulb : all)
        if (!bulb->GetSceneObject()->ActiveSelf())
        {
            ++hidden;
            bigHidden += bulb->isBigBulb ? 1 : 0;
        }
    EXPECT_EQ(hidden, 3);
    EXPECT_EQ(bigHidden, 1);
    // One delete call goes out per removed bulb, while a single call turns off the lamps of all
    // groups.
    EXPECT_EQ(calls.Count("RpcDeleteBulbClient"), 3);
    EXPECT_EQ(calls.Count("RpcGroupLightOffClient"), 1);
    EXPECT_FALSE(lamp->GetSceneObject()->ActiveSelf()) << "the server keeps the lamps' state too";
}

// The log's counts add up over the test. The first capture empties group 0, so 0, 2 and 3 are sent
// (3). The second leaves C unlit in group 1, so the same three go again (6). The third lights
// group 1 as well and sends all four (10).
TEST_F(BulbManagerTest, TheLastBulbEndsTheLevelAndLitGroupsAreSentAgainAtEveryCapture)
{
    Bulb* a = MakeBulb("A", {0, 0, 0}, managerObject->GetTransform());
    Bulb* b = MakeBulb("B", {10, 0, 0}, managerObject->GetTransform());
    Bulb* c = MakeBulb("C", {20, 0, 0}, managerObject->GetTransform());
    b->groupIndex = c->groupIndex = 1;
    Manager();
    GameStart();
    // Groups without bulbs (2 and 3) count as lit.
    Capture(*a, 0, 1);
    EXPECT_EQ(calls.Count("RpcGroupLightUpClient"), 3);
    Capture(*b, 1, 2);
    EXPECT_EQ(calls.Count("RpcGroupLightUpClient"), 6) << "groups 0, 2, 3 again; group 1 not yet lit";
    EXPECT_TRUE(flow->IsGaming());
    Capture(*c, 1, 3);
    EXPECT_EQ(calls.Count("RpcGroupLightUpClient"), 10);
    EXPECT_EQ(flow->State(), GameState::Ending);
    EXPECT_EQ(manager->leftBulbCount, 0);
}

// All bots start at x = 0, so distance alone would send all four to the first bulb. The 50 charged
// to the team for a chosen bulb outweighs the 30 units to the farthest one, so each later bot
// prefers a bulb that is still free.
TEST_F(BulbManagerTest, TheCostsSpreadFourBotsOverFourBulbs)
{
    std::vector<Bulb*> bulbs;
    for (int i = 0; i < 4; ++i)
        bulbs.push_back(
            MakeBulb("Bulb" + std::to_string(i), {10.0f * i, 0, 0}, managerObject->GetTransform()));
    Manager();
    std::vector<OccupyBotDouble*> bots;
    for (int i = 0; i < 4; ++i)
        bots.push_back(Bot("Bot" + std::to_string(i), 0, 100 + i, {0, 1, 0}));
    manager->CalculatePath();
    std::set<float> targets;
    for (OccupyBotDouble* bot : bots)
    {
        EXPECT_EQ(bot->targets, 1);
        // The bots stand at height 1, so a target height of 0 shows that the bulb's position is
        // used as it is.
        EXPECT_EQ(bot->target.y, 0.0f);
        targets.insert(bot->target.x);
    }
    EXPECT_EQ(targets, (std::set<float>{0, 10, 20, 30}));
    // Exactly one bot chose this bulb: its own team is charged 50 and another team 30. A second
    // bot would have added to both.
    EXPECT_EQ(bulbs[0]->AiScore(0), BulbManager::kFindOwnCost);
    EXPECT_EQ(bulbs[0]->AiScore(1), BulbManager::kFindOtherCost);
}

// The result depends on the order of the pass. First finds no cost, stays and charges 200 to team
// 0 and 150 to the others. Second then meets 200, which reaches kLeaveBulbCost, and leaves. Enemy
// meets 150, stays, and adds its own 150 to team 0.
TEST_F(BulbManagerTest, AHoldingBotLeavesABulbATeamMateEarlierInThePassHolds)
{
    Bulb* held = MakeBulb("Held", {0, 0, 0}, managerObject->GetTransform());
    Bulb* free = MakeBulb("Free", {10, 0, 0}, managerObject->GetTransform());
    Manager();
    OccupyBotDouble* first = Bot("First", 0, 201, {0, 0, 0});
    OccupyBotDouble* second = Bot("Second", 0, 202, {0, 0, 0});
    OccupyBotDouble* enemy = Bot("Enemy", 1, 203, {0, 0, 0});
    for (OccupyBotDouble* bot : {first, second, enemy})
    {
        bot->state = OccupyState::Occupy;
        bot->bulb = held;
    }
    manager->CalculatePath();
    EXPECT_EQ(first->state, OccupyState::Occupy);
    EXPECT_EQ(first->targets, 0);
    EXPECT_EQ(second->state, OccupyState::Find);
    EXPECT_EQ(second->target.x, 10.0f);
    EXPECT_EQ(enemy->state, OccupyState::Occupy) << "another team's holder costs 150 only";
    // 200 from First plus 150 from Enemy gives 350. Second adds nothing here, as its charge goes
    // to the bulb it now heads for.
    EXPECT_EQ(held->AiScore(0), BulbManager::kOccupyOwnCost + BulbManager::kOccupyOtherCost);
    (void)free;
}

TEST_F(BulbManagerTest, ARandomMovingBotWandersForTwoSecondsOfPassesThenLooks)
{
    MakeBulb("Only", {5, 0, 5}, managerObject->GetTransform());
    Manager();
    OccupyBotDouble* bot = Bot("Wanderer", 0, 301, {0, 0, 0});
    bot->state = OccupyState::RandomMove;
    // Just short of the limit, so the first pass still wanders and the second finds the two
    // seconds used up.
    bot->randomMoveTimer = IOccupyBotInput::randomMoveTimeLimit - 0.001f;
    manager->CalculatePath();
    EXPECT_EQ(bot->target.x, 5.0f);
    EXPECT_EQ(bot->state, OccupyState::RandomMove);
    manager->CalculatePath();
    EXPECT_EQ(bot->state, OccupyState::Find);
    EXPECT_EQ(bot->bulb, nullptr);
    EXPECT_EQ(bot->randomMoveTimer, 0.0f);
}

// At one capture each, A wins because its entry came first; B needs a strictly higher count, 2
// against 1, to pass it. Before any capture there is no profile to return.
TEST_F(BulbManagerTest, MostCapturesKeepsTheFirstOnATie)
{
    Manager();
    GearCharacter a = Member("A", 0, 1);
    GearCharacter b = Member("B", 0, 2);
    EXPECT_EQ(manager->MostOccupyPlayer(), nullptr);
    manager->AddOccupyCount(&Character(a));
    manager->AddOccupyCount(&Character(b));
    // A null character is accepted and must not disturb the ranking.
    manager->AddOccupyCount(nullptr);
    EXPECT_EQ(manager->MostOccupyPlayer(), Character(a).PlayerWrap()->BasicInfo());
    manager->AddOccupyCount(&Character(b));
    EXPECT_EQ(manager->MostOccupyPlayer(), Character(b).PlayerWrap()->BasicInfo());
}

// The stray bulb still counts in leftBulbCount, so the level waits for it and ends with it.
// Leaving it out of the total as well would end the level too early.
TEST_F(BulbManagerTest, ALightGroupOutsideZeroToThreeIsLoggedAndLeftOutOfTheGroupCounts)
{
    Bulb* stray = MakeBulb("Stray", {}, managerObject->GetTransform());
    stray->groupIndex = 7;
    Manager();
    EXPECT_TRUE(log.Contains(Engine::LogKind::Warning, "outside 0 to 3"));
    EXPECT_EQ(manager->leftBulbCount, 1);
    GameStart();
    Capture(*stray, 0, 1);
    EXPECT_EQ(manager->leftBulbCount, 0);
    EXPECT_EQ(flow->State(), GameState::Ending);
}

TEST_F(BulbManagerTest, GroupLampsAndFloorsFollowTheirCalls)
{
    Manager();
    Engine::Transform* lamp = Lamp("Lamp");
    Engine::Transform* floor = Lamp("Floor");
    Engine::SceneObject* tile = Engine::SceneObject::Create("Tile");
    // The renderer sits on a child of the floor, so the material change has to reach the objects
    // below the listed transform.
    tile->GetTransform()->SetParent(floor);
    auto* renderer = tile->AddComponent<Engine::MeshRenderer>();
    // Only group 0 has entries; the calls must cope with lists shorter than kGroups.
    manager->groupLightTran = {Engine::Ref<Engine::Transform>(lamp)};
    manager->groupFloorTran = {Engine::Ref<Engine::Transform>(floor)};
    manager->groupFloorMat = {Engine::MaterialLibrary::Get("floor_off")};
    manager->turnOnFloorMaterial = Engine::MaterialLibrary::Get("floor_on");
    manager->RpcGroupLightOffClient();
    EXPECT_FALSE(lamp->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(renderer->GetSharedMaterial()->name, "floor_off");
    manager->RpcGroupLightUpClient(0);
    EXPECT_TRUE(lamp->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(renderer->GetSharedMaterial()->name, "floor_on");
    // Passing means no more than that an index outside 0 to 3 is survived, as nothing is checked
    // afterwards.
    manager->RpcGroupLightUpClient(9);
}

// A stands on both top bulbs and B on topA alone, so only number 1 is in both sets. The uncaptured
// "side" bulb does not empty the answer, because its name keeps it out.
TEST_F(BulbManagerTest, Level14KeepsTheOwnersAndTellsWhoStoodOnEveryTopBulb)
{
    Engine::SceneObject* object = Engine::SceneObject::Create("Level14");
    Bulb* topA = MakeBulb("topA", {0, 0, 0}, object->GetTransform());
    Bulb* topB = MakeBulb("topB", {10, 0, 0}, object->GetTransform());
    MakeBulb("side", {20, 0, 0}, object->GetTransform());
    auto* level14 = object->AddComponent<BulbMgr_Level14>();
    Steps(1);
    GameStart();
    GearCharacter a = Member("A", 0, 1);
    GearCharacter b = Member("B", 0, 2);
    for (Bulb* top : {topA, topB})
        top->OnPlayerEnterServer(Character(a));
    topA->OnPlayerEnterServer(Character(b));
    ASSERT_GT(FramesUntil([&] { return topA->IsOccupied() && topB->IsOccupied(); }), 0);
    EXPECT_EQ(level14->TopOccupyPlayer(), std::vector<int32_t>{1});
    EXPECT_EQ(level14->scores[0], 6);
    // The bulb was team 0's, so its 3 points move: 6 becomes 3 and team 1 rises from 0 to 3.
    level14->OnOccupyComplete(*topA, 1);
    EXPECT_EQ(level14->scores[0], 3);
    EXPECT_EQ(level14->scores[1], 3);
}

} // namespace
} // namespace Wobbly::Testing
