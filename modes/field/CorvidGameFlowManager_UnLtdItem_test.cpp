/*
 * Runs levels of the grid-bomb battle on a server and checks the flow's records, its remote calls
 * and its result lists. A test writes the level's numbers, starts the level, then drives the flow
 * through its own methods, through blast cells or through a real bomb, and runs frames by hand so
 * that time-based steps fall at known moments. Recorded calls show what clients would be told,
 * while the flow's lookups show what the server keeps. Tables of cases cover props, drops and
 * medals, and the fixture supplies the roster of characters used throughout.
 */
#include "modes/field/CorvidGameFlowManager_UnLtdItem.h"

#include "engine/physics/Rigidbody.h"
#include "gear/core/GearFactory.h"
#include "items/ItemTriggerArea.h"
#include "items/PropBox.h"
#include "items/UnLtdBomb.h"
#include "modes/field/ItemBattleTestSupport.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Player.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

namespace Wobbly::Testing
{
namespace
{

using PropsType = CorvidGameFlowManager_UnLtdItem::PropsType;
using Corvid::Network::CorvidNetwork;
using Engine::Vector3;

class ItemBattleTest : public ItemBattleFixture
{
protected:
    // Every uid of the roster is in exactly one of the result lists.
    void ExpectEachListedOnce()
    {
        // The sum of 1 catches a character that is missing from both lists or present in both. The
        // size check below then rules out surplus entries, such as a uid listed twice or one
        // outside the roster.
        const std::vector<uint64_t> winners = Winners(), losers = Losers();
        for (PlayerBase* character : racers)
            EXPECT_EQ(Contains(winners, Uid(character)) + Contains(losers, Uid(character)), 1)
                << "uid " << Uid(character);
        EXPECT_EQ(winners.size() + losers.size(), racers.size());
    }
    // A blast cell of the owner's bomb reached by the character.
    static void Blast(PlayerBase& owner, PlayerBase& victim)
    {
        // The cell is made without a bomb, so the owner's view id is its one link to the character
        // to be credited. The entry is called directly instead of waiting for a physics contact,
        // and the cell is destroyed at once so that it cannot act in later frames.
        Engine::SceneObject* object = Engine::SceneObject::Create("Cell");
        auto* cell = object->AddComponent<UnLtdBoomArea>();
        cell->SetOwnerId(owner.ViewId());
        cell->OnPlayerEnterServer(victim);
        Engine::Object::DestroyImmediate(object);
    }
};

TEST_F(ItemBattleTest, TheStockRefillsOneBombEveryCooldownUpToItsMaximumInRealTime)
{
    Write(2, 1);
    StartLevel();
    CorvidGameFlowManager_UnLtdItem* flow = Item();
    PlayerBase& a = *racers[0];
    EXPECT_EQ(flow->BombsInHand(a), 1);
    EXPECT_EQ(flow->GetPlayerItemMaxNum(a), 1);
    EXPECT_FALSE(flow->RefillRunning(a));
    // Three raises from a maximum of 1 go 1, 2, 3 and then stay at 3, so the last one must give
    // neither a higher maximum nor a bomb.
    for (int i = 0; i < 3; ++i)
        flow->AddPlayerItemMaxNum(a, 1);
    EXPECT_EQ(flow->GetPlayerItemMaxNum(a), 3) << "raised only while below MaxItemNum";
    EXPECT_EQ(flow->BombsInHand(a), 3) << "each raise gives its bomb at once";
    // The game runs slowed: the refill keeps to real seconds.
    Engine::Time::SetTimeScale(0.5f);
    // The three bombs are taken within one frame, so the single refill starts from an empty stock
    // and its times can be counted from here.
    for (int i = 0; i < 3; ++i)
        flow->UpdateItemNum(a, -1);
    EXPECT_EQ(flow->BombsInHand(a), 0) << "nothing left to place";
    EXPECT_TRUE(flow->RefillRunning(a));
    struct Check
    {
        float at;
        int32_t stock;
    };
    // With a cooldown of 3 seconds the bombs are due at 3, 6 and 9 seconds, and the checks stand
    // just before and after those moments. At half speed a refill on game time would bring its
    // first bomb after 6 real seconds, so the check at 3.25 would find 0. The check at 15 shows
    // that nothing is added past the maximum.
    const Check checks[] = {{2.5f, 0}, {3.25f, 1}, {5.75f, 1}, {6.25f, 2}, {9.25f, 3}, {15.0f, 3}};
    float elapsed = 0.0f;
    for (const Check& check : checks)
    {
        // The small tolerance absorbs the rounding error of the summed frame times, which could
        // otherwise run one frame too many before a check.
        while (elapsed < check.at - 1e-3f)
        {
            Frames(1, kFrame);
            elapsed += kFrame;
        }
        EXPECT_EQ(flow->BombsInHand(a), check.stock) << "after " << check.at << " s";
    }
    EXPECT_FALSE(flow->RefillRunning(a)) << "stops at the maximum";
    EXPECT_EQ(flow->BombsInHand(*racers[1]), 1) << "the other's stock is its own";
}

TEST_F(ItemBattleTest, AHumansCountChangesReachItsPhoneOnceEach)
{
    CallRecorder calls;
    Write(2, 1);
    // The level is started step by step here, because the human has to join after the flow exists
    // and before play begins.
    Battle(RuntimeType::server);
    ASSERT_TRUE(FramesUntil([this] { return Item() != nullptr; }, kFrame));
    TestHuman::Join(7);
    ASSERT_TRUE(FramesUntil([this] { return Item()->State() == GameState::Gaming; }, kFrame));
    GiveViews();
    PlayerBase* human = nullptr;
    // The human's place in the roster is not assumed: the cast succeeds for a human's character
    // and gives null for a bot.
    for (PlayerBase* character : racers)
        if (dynamic_cast<Player*>(character) != nullptr)
            human = character;
    ASSERT_NE(human, nullptr);
    CorvidGameFlowManager_UnLtdItem* flow = Item();
    // The list is fetched anew on each use, since the recorder goes on collecting calls while the
    // test runs.
    auto updates = [&] { return calls.Of("RpcUpdateItemNum"); };
    // Views are given after the start: the start's count went out for a view-less human.
    const size_t before = updates().size();
    flow->AddPlayerItemMaxNum(*human, 1);
    ASSERT_EQ(updates().size(), before + 1) << "one change per Num prop";
    const CallRecorder::Call& raised = *updates().back();
    EXPECT_EQ(CallRecorder::Argument<int32_t>(raised, 0), human->ViewId());
    // The arguments after the view id are the change, the new stock and the new maximum. One raise
    // from 1 of 1 therefore sends 1, 2, 2.
    EXPECT_EQ(CallRecorder::Argument<int32_t>(raised, 1), 1);
    EXPECT_EQ(CallRecorder::Argument<int32_t>(raised, 2), 2);
    EXPECT_EQ(CallRecorder::Argument<int32_t>(raised, 3), 2);
    const int coolDowns = calls.Count("RpcStartGameUICD");
    // Placing a bomb takes the stock from 2 to 1, below the maximum of 2, so the refill starts and
    // the phone is told once to show its cooldown.
    flow->UpdateItemNum(*human, -1);
    ASSERT_EQ(updates().size(), before + 2);
    EXPECT_EQ(CallRecorder::Argument<int32_t>(*updates().back(), 1), -1);
    EXPECT_EQ(CallRecorder::Argument<int32_t>(*updates().back(), 2), 1);
    EXPECT_EQ(calls.Count("RpcStartGameUICD"), coolDowns + 1);
    PlayerBase* bot = racers[0] == human ? racers[1] : racers[0];
    flow->AddPlayerItemMaxNum(*bot, 1);
    EXPECT_EQ(updates().size(), before + 2) << "a bot has no count display";
}

// One row of the prop table. Power, maximum, stock and the collected props are totals after all
// props taken; the tips and the three call counts cover the measured prop alone.
struct PropCase
{
    const char* name;
    PropsType prop;
    // Props of that kind taken before the one measured.
    int taken;
    // Stock equals maximum in every row, because a raise gives its bomb at once and no bomb is
    // placed.
    int32_t power, maximum, stock;
    int tips, powerCalls, speedCalls, shieldCalls;
    size_t speedUps;
    // A kind is listed once however often it was taken, and a shield is not listed, so it is not
    // among the props that can be dropped later.
    std::vector<PropsType> collected;
};

class ItemBattlePropTest : public ItemBattleTest, public ::testing::WithParamInterface<PropCase>
{
protected:
    static void Take(CorvidGameFlowManager_UnLtdItem& flow, PlayerBase& character, PropsType prop)
    {
        // There is no default branch, so a new kind of prop does nothing here until it gets its
        // own case.
        switch (prop)
        {
        case PropsType::Power:
            return flow.ChangePower(character, true);
        case PropsType::Num:
            return flow.AddPlayerItemMaxNum(character, 1);
        case PropsType::Speed:
            return flow.ChangeSpeed(character);
        case PropsType::Shield:
            return flow.OpenShield(character);
        }
    }
};

TEST_P(ItemBattlePropTest, APropAtItsMaximumDoesOnlyWhatIsLeft)
{
    const PropCase& c = GetParam();
    Write(2, 1);
    StartLevel();
    CorvidGameFlowManager_UnLtdItem* flow = Item();
    PlayerBase& a = *racers[0];
    for (int i = 0; i < c.taken; ++i)
        Take(*flow, a, c.prop);
    // The recorder is created after the earlier props were taken, so their calls stay out of the
    // counts below.
    CallRecorder calls;
    Take(*flow, a, c.prop);
    EXPECT_EQ(flow->GetLocalPlayerPower(a), c.power);
    EXPECT_EQ(flow->GetPlayerItemMaxNum(a), c.maximum);
    EXPECT_EQ(flow->BombsInHand(a), c.stock);
    EXPECT_EQ(calls.Count("RpcOpenPropTips"), c.tips);
    EXPECT_EQ(calls.Count("RpcChangePower"), c.powerCalls);
    EXPECT_EQ(calls.Count("RpcChangeSpeed"), c.speedCalls);
    EXPECT_EQ(calls.Count("OpenUnLtdShield"), c.shieldCalls);
    // The entry is looked up with count first, because indexing a map with a missing key would
    // insert it and change the state under test.
    EXPECT_EQ(flow->playerSpeedUpDic.count(a.ViewId()) != 0 ? flow->playerSpeedUpDic[a.ViewId()] : 0,
              static_cast<int32_t>(c.speedUps))
        << "the server speeds up its own copy, once";
    EXPECT_EQ(flow->PlayerProps(a), c.collected);
    EXPECT_EQ(a.HasUnLtdShield(), c.prop == PropsType::Shield);
    // A second shield prop on a shielded character must leave a single shield alive, which is why
    // both shield rows expect 1.
    EXPECT_EQ(flow->playerShieldList.size(), c.prop == PropsType::Shield ? 1u : 0u);
    EXPECT_EQ(flow->GetLocalPlayerPower(*racers[1]), 1) << "the other keeps its own";
}

// The two maximum rows measure a third prop: the value goes 1, 2, 3 and stays. They differ in what
// is still sent, since power at its maximum sends its change without a tip, while a bomb-count
// prop at its maximum still opens the tip. A second speed prop opens a tip but speeds nothing up,
// and a second shield prop does nothing at all.
INSTANTIATE_TEST_SUITE_P(
    Props, ItemBattlePropTest,
    ::testing::Values(
        PropCase{"Power", PropsType::Power, 0, 2, 1, 1, 1, 1, 0, 0, 0, {PropsType::Power}},
        PropCase{"PowerAtMaximum", PropsType::Power, 2, 3, 1, 1, 0, 1, 0, 0, 0, {PropsType::Power}},
        PropCase{"Num", PropsType::Num, 0, 1, 2, 2, 1, 0, 0, 0, 0, {PropsType::Num}},
        PropCase{"NumAtMaximum", PropsType::Num, 2, 1, 3, 3, 1, 0, 0, 0, 0, {PropsType::Num}},
        PropCase{"Speed", PropsType::Speed, 0, 1, 1, 1, 1, 0, 1, 0, 1, {PropsType::Speed}},
        PropCase{"SecondSpeed", PropsType::Speed, 1, 1, 1, 1, 1, 0, 0, 0, 1, {PropsType::Speed}},
        PropCase{"Shield", PropsType::Shield, 0, 1, 1, 1, 1, 0, 0, 1, 0, {}},
        PropCase{"Shielded", PropsType::Shield, 1, 1, 1, 1, 0, 0, 0, 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemBattleTest, TheQuotaEndsTheLevelAndEveryoneIsListedOnce)
{
    CallRecorder calls;
    Write(5, 2);
    StartLevel();
    CorvidGameFlowManager_UnLtdItem* flow = Item();
    // The two survivors stand at z 4 and 9, against their roster order, so the winners' list can
    // come out right only by sorting on z.
    PlaceAt(racers[3], 4.0f);
    PlaceAt(racers[4], 9.0f);
    flow->UpdatePlayerHealth(*racers[0]);
    flow->UpdatePlayerHealth(*racers[0]);
    EXPECT_EQ(flow->LoserCount, 1) << "a second cell of the blast finds it out already";
    flow->UpdatePlayerHealth(*racers[1]);
    flow->UpdatePlayerHealth(*racers[2]);
    EXPECT_EQ(flow->LoserCount, 3) << "the quota is 5 - 2";
    // The quota is full, but the flow does not leave play until its next frame. A hit in between
    // must be refused, or a level meant for two winners would end with one.
    flow->UpdatePlayerHealth(*racers[3]);
    EXPECT_EQ(flow->LoserCount, 3) << "past the quota nobody goes out";
    EXPECT_EQ(calls.Count("RpcOnPlayerKilledClient"), 3);
    EXPECT_EQ(calls.Count("RpcCloseUI"), 3);
    EXPECT_EQ(racers[1]->PlayerWrap()->State(), PlayerState::Finished);
    EXPECT_FALSE(racers[1]->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(flow->State(), GameState::Gaming);
    Frames(1, kFrame);
    EXPECT_EQ(flow->State(), GameState::Ending);
    ASSERT_TRUE(UntilLevelOver());
    EXPECT_EQ(Winners(), (std::vector<uint64_t>{Uid(racers[4]), Uid(racers[3])})) << "furthest z first";
    ExpectEachListedOnce();
    EXPECT_EQ(calls.Count("RpcResetSpeed"), 1);
}

TEST_F(ItemBattleTest, LeaversAreLosersWithoutCountingTowardTheQuota)
{
    Write(3, 1);
    Battle(RuntimeType::server);
    ASSERT_TRUE(FramesUntil([this] { return Item() != nullptr; }, kFrame));
    TestHuman* leaver = TestHuman::Join(7);
    ASSERT_TRUE(FramesUntil([this] { return Item()->State() == GameState::Gaming; }, kFrame));
    GiveViews();
    // Both passes report a participant numbered 7, the number the human joined with, so the second
    // report must find it listed already.
    for (int repeat = 0; repeat < 2; ++repeat)
    {
        const auto participant = std::make_shared<Corvid::Network::Player>("leaver", 7, false);
        Item()->PlayerLeftRoom(participant.get());
    }
    EXPECT_EQ(Item()->LoserCount, 0);
    EXPECT_EQ(Losers(), (std::vector<uint64_t>{Uid(leaver)})) << "listed once";
    // The quota is 3 - 1 = 2 and the out count is still 0, so frames may pass without ending the
    // level. It is ended by hand below to check the final lists.
    Frames(2, kFrame);
    EXPECT_EQ(Item()->State(), GameState::Gaming) << "leavers alone never reach the quota";
    Item()->EndGameImmediate();
    ASSERT_TRUE(UntilLevelOver());
    ExpectEachListedOnce();
}

TEST_F(ItemBattleTest, WinnersFillingTheRosterEndTheFirstFrameOfPlay)
{
    // As many winners as characters makes the quota 0, which an out count of 0 already meets, so
    // the level ends without anyone going out.
    Write(3, 3);
    StartLevel();
    Frames(1, kFrame);
    EXPECT_EQ(Item()->State(), GameState::Ending);
    ASSERT_TRUE(UntilLevelOver());
    EXPECT_EQ(Winners().size(), 3u);
}

// One row of the drop table. The number of drops is the smaller of the three props held and the
// directions left free.
struct DropCase
{
    const char* name;
    bool floor;
    // Walls beside the victim's cell: forward, back, left, right.
    std::array<bool, 4> walls;
    size_t drops;
};

class ItemBattleDropTest : public ItemBattleTest, public ::testing::WithParamInterface<DropCase>
{
};

TEST_P(ItemBattleDropTest, TheOutDropTheirPropsInFreeDirectionsEachKindOnce)
{
    const DropCase& c = GetParam();
    CallRecorder calls;
    Write(3, 1);
    StartLevel();
    CorvidGameFlowManager_UnLtdItem* flow = Item();
    PlayerBase& victim = *racers[0];
    // The victim stands off the cell's centre on purpose, so that a drop at the centre of the
    // floor can be told from a drop at the character's own position.
    const Vector3 cell(40.0f, 0.0f, 40.0f);
    victim.GetTransform()->SetPosition(cell + Vector3(0.6f, 0.0f, -0.4f));
    if (c.floor)
        Box(cell, false);
    const Vector3 sides[] = {Vector3::Forward(), Vector3::Back(), Vector3::Left(), Vector3::Right()};
    // Cells are 4 units apart, so each wall fills the whole neighbouring cell on its side.
    for (size_t i = 0; i < 4; ++i)
        if (c.walls[i])
            Box(cell + sides[i] * 4.0f, true);
    Frames(1, kFrame);
    // Three different kinds are collected, so up to three drops are possible and a repeated kind
    // would show.
    flow->ChangePower(victim, true);
    flow->AddPlayerItemMaxNum(victim, 1);
    flow->ChangeSpeed(victim);
    ASSERT_EQ(flow->PlayerProps(victim).size(), 3u);
    flow->UpdatePlayerHealth(victim);
    const std::vector<const CallRecorder::Call*> sets = calls.Of("PropSet");
    ASSERT_EQ(sets.size(), c.drops);
    // A dropped prop leaves the character's record and one without a free direction stays: with
    // one open side, 1 is dropped and 2 remain.
    EXPECT_EQ(flow->PlayerProps(victim).size(), 3u - c.drops);
    // With a floor the drop is 0.7 above the cell's centre, without one 0.2 above the character.
    // The two points are about 0.88 apart, so the tolerance of 0.5 below still tells them apart.
    const Vector3 expected = c.floor ? cell + Vector3(0.0f, 0.7f, 0.0f) : cell + Vector3(0.6f, 0.2f, -0.4f);
    std::set<int32_t> kinds;
    for (const CallRecorder::Call* set : sets)
    {
        Corvid::Network::CorvidNetworkView* view =
            CorvidNetwork::GetNetworkView(CallRecorder::Argument<int32_t>(*set, 0));
        ASSERT_NE(view, nullptr);
        const BombChange* prop = view->GetComponent<BombChange>();
        ASSERT_NE(prop, nullptr);
        kinds.insert(static_cast<int32_t>(prop->itemBuffType));
        EXPECT_LT(Vector3::Distance(view->GetTransform()->Position(), expected), 0.5f)
            << "dropped at " << view->GetTransform()->Position().x << ", "
            << view->GetTransform()->Position().y;
        // The body is looked for on the named child, not on the object that carries the view,
        // because that child is what gets thrown.
        const Engine::Transform* body = view->GetTransform()->Find("PY_root");
        ASSERT_NE(body, nullptr);
        EXPECT_NE(body->GetSceneObject()->GetComponent<Engine::Rigidbody>(), nullptr)
            << "thrown on the server too";
        const auto direction = CallRecorder::Argument<Corvid::Network::CorvidVector3>(*set, 1);
        const Vector3 side(direction.x, direction.y, direction.z);
        // Between unit directions the distance is 0 for the same side, about 1.41 for a
        // neighbouring side and 2 for the opposite one, so 0.5 separates a throw at a wall from
        // the others.
        for (size_t i = 0; i < 4; ++i)
        {
            if (c.walls[i])
            {
                EXPECT_GT(Vector3::Distance(side, sides[i]), 0.5f) << "never toward a wall";
            }
        }
    }
    EXPECT_EQ(kinds.size(), c.drops) << "never a kind twice";
}

INSTANTIATE_TEST_SUITE_P(Drops, ItemBattleDropTest,
                         ::testing::Values(DropCase{"FourOpen", true, {false, false, false, false}, 3},
                                           DropCase{"OneOpen", true, {true, true, true, false}, 1},
                                           DropCase{"Walled", true, {true, true, true, true}, 0},
                                           DropCase{"NoFloor", false, {false, false, false, false}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemBattleTest, BlastsSpareShieldsAndOwnBombsCreditNobody)
{
    // Five characters and one winner give a quota of 4, so the two that go out here leave the
    // level in play.
    Write(5, 1);
    StartLevel();
    CountMedals();
    CorvidGameFlowManager_UnLtdItem* flow = Item();
    PlayerBase &a = *racers[0], &b = *racers[1], &c = *racers[2], &d = *racers[3];
    flow->OpenShield(b);
    Blast(a, b);
    EXPECT_EQ(flow->LoserCount, 0) << "the shield ignores the blast";
    EXPECT_EQ(flow->Kills(a), 0);
    // A character caught by its own bomb counts as out but earns no kill, and it must not use up
    // the first blood that the next blast earns.
    Blast(c, c);
    EXPECT_EQ(flow->LoserCount, 1);
    EXPECT_EQ(flow->Kills(c), 0) << "no kill by one's own bomb";
    EXPECT_FALSE(flow->firstBlood);
    Blast(a, d);
    EXPECT_EQ(flow->Kills(a), 1);
    EXPECT_TRUE(flow->firstBlood);
    EXPECT_EQ(MedalsOf(&a), (std::vector<uint32_t>{CorvidGameFlowManager_UnLtdItem::kFirstBloodMedal}));
    EXPECT_TRUE(MedalsOf(&c).empty());
}

TEST_F(ItemBattleTest, AGridBombBlastsAsFarAsItsOwnersPowerAndItsBrokenWallEarnsTheMedal)
{
    // The real templates of the bomb and its blast cell are registered under their names, and the
    // test stops here if either cannot be loaded.
    for (const char* name : {"UnLtdBomb", "UnLtdBoomArea"})
    {
        auto loaded = content->LoadTemplate(FrameWork::ResourceLoader::Resolve(name));
        ASSERT_NE(loaded, nullptr) << name;
        CorvidNetwork::TemplatePool().RegisterTemplate(name, loaded);
    }
    Write(3, 1);
    StartLevel();
    CountMedals();
    CorvidGameFlowManager_UnLtdItem* flow = Item();
    PlayerBase& owner = *racers[1];
    // The owner is moved well off the floor laid below, which reaches only from -8 to 8, so that
    // its own bomb does not put it out.
    PlaceAt(&owner, -40.0f);
    // Five by five floor cells give each arm of a bomb of power 2 its full two cells in every
    // direction.
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j)
            Box({4.0f * static_cast<float>(i), 0.0f, 4.0f * static_cast<float>(j)}, false);
    // A breakable wall two cells along +z: the arm stops one cell short of it.
    Engine::SceneObject* wall = Box({0.0f, 0.0f, 8.0f}, true);
    wall->AddComponent<WallType>()->wallType = WallType::WallTypeEnum::BrokenWall;
    wall->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(700);
    const Engine::Ref<Engine::SceneObject> wallRef(wall);
    flow->ChangePower(owner, true);
    Engine::SceneObject* placed =
        GearFactory::Instance()->Generate("UnLtdBomb", Vector3::Zero(), Engine::Quaternion::Identity());
    ASSERT_NE(placed, nullptr);
    auto* bomb = placed->GetComponent<UnLtdBomb>();
    bomb->SetOwnerId(owner.ViewId());
    // The long life keeps the bomb from going off by itself before the test has read its power and
    // detonates it.
    bomb->liveTime = 60.0f;
    Frames(1, kFrame);
    EXPECT_EQ(bomb->Power(), 2) << "the owner's power in the flow";
    bomb->Detonate();
    Frames(1, kFrame);
    std::array<int, 4> arms{};
    // Cells are counted per arm in the order +z, -z, +x, -x. The centre cell belongs to no arm and
    // is skipped, as are cells already destroyed.
    for (UnLtdBoomArea* cell : Engine::Object::FindObjectsOfType<UnLtdBoomArea>())
    {
        const Vector3 d = cell->GetTransform()->Position();
        if (cell->IsDestroyed() || d.SqrMagnitude() < 0.01f)
            continue;
        if (std::fabs(d.x) < 0.01f)
            ++arms[d.z > 0.0f ? 0 : 1];
        else if (std::fabs(d.z) < 0.01f)
            ++arms[d.x > 0.0f ? 2 : 3];
    }
    // The wall stands in the second cell along +z, so that arm has 1 cell while the three others
    // reach the full 2.
    EXPECT_EQ(arms, (std::array<int, 4>{1, 2, 2, 2}));
    EXPECT_FALSE(wallRef->ActiveSelf()) << "knocked out";
    EXPECT_EQ(flow->BrokenWalls(owner), 1);
    // The broken-wall medal is given at the level's end, so the level has to finish before the
    // medals are read.
    flow->EndGameImmediate();
    ASSERT_TRUE(UntilLevelOver());
    EXPECT_EQ(MedalsOf(&owner), (std::vector<uint32_t>{CorvidGameFlowManager_UnLtdItem::kBrokenWallsMedal}));
    EXPECT_TRUE(MedalsOf(racers[0]).empty());
}

// One row of the medal table; position i in each array stands for the same character of the
// roster.
struct MedalCase
{
    const char* name;
    std::array<int32_t, 3> walls;
    std::array<int32_t, 3> kills;
    // Who gets the broken-wall medal; who reaches the kill medal's count.
    size_t wallBreaker;
    std::array<bool, 3> killers;
};

class ItemBattleMedalTest : public ItemBattleTest, public ::testing::WithParamInterface<MedalCase>
{
};

TEST_P(ItemBattleMedalTest, TheLevelEndGivesTheKillAndBrokenWallMedals)
{
    const MedalCase& c = GetParam();
    Write(3, 1);
    StartLevel();
    CountMedals();
    CorvidGameFlowManager_UnLtdItem* flow = Item();
    // The first kill of the level is credited beforehand, so that only the end's medals are read.
    flow->firstBlood = true;
    for (size_t i = 0; i < 3; ++i)
    {
        for (int32_t w = 0; w < c.walls[i]; ++w)
            flow->AddBrokenWall(*racers[i]);
        // These kills are added straight to the records, so nobody goes out and all three
        // characters are still in play when the level is ended.
        for (int32_t k = 0; k < c.kills[i]; ++k)
            flow->AddPlayerKillNum(*racers[i]);
    }
    flow->EndGameImmediate();
    ASSERT_TRUE(UntilLevelOver());
    for (size_t i = 0; i < 3; ++i)
    {
        std::vector<uint32_t> expected;
        if (c.killers[i])
            expected.push_back(CorvidGameFlowManager_UnLtdItem::kKillsMedal);
        if (i == c.wallBreaker)
            expected.push_back(CorvidGameFlowManager_UnLtdItem::kBrokenWallsMedal);
        EXPECT_EQ(MedalsOf(racers[i]), expected) << "character " << i;
    }
}

// The kill medal goes to everyone with enough kills: of 3, 2 and 4, the first and last qualify.
// The broken-wall medal goes to a single character, and a tie falls to the earliest: walls of 1, 2
// and 2 choose index 1. With no walls broken at all the tie at 0 still gives it to index 0.
INSTANTIATE_TEST_SUITE_P(
    Medals, ItemBattleMedalTest,
    ::testing::Values(MedalCase{"NoWallsTheFirst", {0, 0, 0}, {0, 0, 0}, 0, {false, false, false}},
                      MedalCase{"TieTheEarliest", {1, 2, 2}, {3, 2, 4}, 1, {true, false, true}},
                      MedalCase{"MostWalls", {0, 1, 3}, {0, 0, 0}, 2, {false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Wobbly::Testing
