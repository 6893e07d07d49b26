/*
 * Plays races on a battle server and checks who wins, who loses and in what order, along with the
 * recorded times, remote calls and result texts. The full races write a level's settings, let
 * characters arrive at the goal, step frames until the level is over and then read the mode's two
 * result lists. The order of calls matters: arrivals made without a frame between them share one
 * clock reading, and the end of the level is noticed only when a frame runs. The second group of
 * tests steps no frames and calls one flow component directly, with lists and arrival times set by
 * hand.
 */
#include "modes/race/CorvidGameFlowManager_Goal.h"

#include "modes/race/RaceServices.h"
#include "modes/race/RaceTestSupport.h"
#include "net/room/model/Player.h"
#include "player/roster/PlayerAppraisesConfig.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

class RaceTest : public RaceFixture
{
};

// Two places, four racers: a takes the first and c the last, so b and d arrive too late although
// they share c's frame. The order of the calls alone decides, since all three have the same
// arrival time. While the race runs the losers stand in arrival order, b then d; the settlement at
// the level's end turns them round to d then b.
TEST_F(RaceTest, ArrivalsInOneFrameWithOnePlaceLeftQualifyTheFirstSettledAndEndTheLevelNextFrame)
{
    CallRecorder calls;
    WriteRace(4, 2, R"("gameDuration": 60)");
    StartRace();
    PlayerBase *a = racers[0], *b = racers[1], *c = racers[2], *d = racers[3];
    TheGoal()->Arrive(*a);
    Frames(2, kFrame);
    // Read before the three arrivals below. No frame runs between here and them, so each must be
    // recorded with exactly this time.
    const float first = Race()->GameTimeTick();
    // The last place and two more in one frame.
    TheGoal()->Arrive(*c);
    TheGoal()->Arrive(*b);
    TheGoal()->Arrive(*d);
    EXPECT_EQ(Winners(), (std::vector<uint64_t>{Uid(a), Uid(c)}));
    EXPECT_EQ(Losers(), (std::vector<uint64_t>{Uid(b), Uid(d)})) << "arrivals after the last place lose";
    EXPECT_EQ(Race()->ReachGoalDuration(Uid(b)), first) << "their arrival times are recorded";
    // The first racer arrived before any frame was stepped, so its time is zero. That still counts
    // as a recorded time and differs from having none.
    EXPECT_EQ(Race()->ReachGoalDuration(Uid(a)), 0.0f);
    EXPECT_GT(c->PlayerWrap()->QuitTime(), 0);
    for (PlayerBase* character : racers)
        EXPECT_EQ(character->PlayerWrap()->State(), PlayerState::Finished);
    // Late arrivals are announced to the phones as well, which gives four calls for two winners.
    // Calls are kept in sending order, so index 1 is the second arrival, c.
    EXPECT_EQ(calls.Count("RpcOnPlayerGoalClient"), 4);
    EXPECT_EQ(CallRecorder::Argument<int32_t>(*calls.Of("RpcOnPlayerGoalClient")[1], 0), c->ViewId());
    // Taking the last place does not itself change the state. The arrivals of the same frame are
    // therefore still settled as part of the running race.
    EXPECT_EQ(Race()->State(), GameState::Gaming);
    Frames(1, kFrame);
    EXPECT_EQ(Race()->State(), GameState::Ending) << "the end test of the next frame ends the level";
    ASSERT_TRUE(UntilOver());
    // Nobody raced on: the late arrivals, the last settled first.
    EXPECT_EQ(Losers(), (std::vector<uint64_t>{Uid(d), Uid(b)}));
    EXPECT_TRUE(controller->ModeController().WinnersInfo[0]->IsMvpOrSvp)
        << "the first winner of a relax battle";
    EXPECT_FALSE(controller->ModeController().WinnersInfo[1]->IsMvpOrSvp);
}

// With one place, the first arrival ends the race and the other four are ranked by z. Racers 1 to
// 4 stand at 5, 20, 10 and 20, which gives the order 2, 4, 3, 1.
TEST_F(RaceTest, OnceTheWinnersAreThroughTheRestLoseFurthestAlongFirst)
{
    WriteRace(5, 1, R"("gameDuration": 60)");
    StartRace();
    PlaceAt(racers[1], 5.0f);
    PlaceAt(racers[2], 20.0f);
    PlaceAt(racers[3], 10.0f);
    PlaceAt(racers[4], 20.0f);
    TheGoal()->Arrive(*racers[0]);
    ASSERT_TRUE(UntilOver());
    EXPECT_EQ(Winners(), (std::vector<uint64_t>{Uid(racers[0])}));
    // Equal distances keep the roster's order.
    EXPECT_EQ(Losers(),
              (std::vector<uint64_t>{Uid(racers[2]), Uid(racers[4]), Uid(racers[3]), Uid(racers[1])}));
    EXPECT_GT(racers[3]->PlayerWrap()->QuitTime(), 0) << "the unfinished are stamped at the end";
    // The quit time and the goal time are separate records: settlement stamps the first for
    // everyone, while the second exists only for those who arrived or left during the race.
    EXPECT_FALSE(Race()->ReachGoalDuration(Uid(racers[3])).has_value());
}

// Here the two-second clock ends the level instead of an arrival. Racers 0, 1 and 2 stand at z 1,
// 3 and 2 and so lose in the order 1, 2, 0, and the end of the level is still announced exactly
// once.
TEST_F(RaceTest, WhenNobodyArrivesThereAreNoWinnersAndNoMvp)
{
    CallRecorder calls;
    WriteRace(3, 1, R"("gameDuration": 2)");
    StartRace();
    PlaceAt(racers[0], 1.0f);
    PlaceAt(racers[1], 3.0f);
    PlaceAt(racers[2], 2.0f);
    ASSERT_TRUE(UntilOver());
    EXPECT_TRUE(Winners().empty());
    EXPECT_EQ(Losers(), (std::vector<uint64_t>{Uid(racers[1]), Uid(racers[2]), Uid(racers[0])}));
    for (const auto& loser : controller->ModeController().LosersInfo)
        EXPECT_FALSE(loser->IsMvpOrSvp);
    EXPECT_EQ(Race()->_realPlayerCount, 0);
    EXPECT_EQ(calls.Count("RpcLevelOverClient"), 1);
}

TEST_F(RaceTest, AFullRoomOfUnfinishedRacersKeepsTheRosterOrderAtEqualDistances)
{
    // Enough racers that an unstable sort would reorder equal keys (every InnerScore is 0 in a race).
    WriteRace(40, 1, R"("gameDuration": 2)");
    StartRace();
    ASSERT_EQ(racers.size(), 40u);
    // Only four distances are shared among forty racers, so each distance has a group of ten equal
    // keys whose order can be checked.
    for (size_t i = 0; i < racers.size(); ++i)
        PlaceAt(racers[i], static_cast<float>(i % 4));
    ASSERT_TRUE(UntilOver());
    std::vector<uint64_t> expected;
    // Walks the distances from 3 down to 0 and, for each, the roster indices with that remainder:
    // 3, 7 up to 39, then 2, 6 up to 38, and so on down to 0, 4 up to 36.
    for (int z = 3; z >= 0; --z)
        for (size_t i = static_cast<size_t>(z); i < racers.size(); i += 4)
            expected.push_back(Uid(racers[i]));
    EXPECT_EQ(Losers(), expected);
}

// The leaver is furthest along the course at z 30, yet ends below bots at 8 and 4. It was settled
// when it left, and the characters still racing at the end are put ahead of earlier losers.
TEST_F(RaceTest, APlayerWhoLeavesWhileRacingLosesAfterTheUnfinished)
{
    WriteRace(4, 1, R"("gameDuration": 60)");
    Battle(RuntimeType::server);
    ASSERT_TRUE(FramesUntil([this] { return Race() != nullptr; }, kFrame));
    // The human joins before play begins so that it is among the four participants, beside three
    // bots. Its number 7 is the one the leaving notice below must carry for the flow to find the
    // character.
    TestHuman* human = TestHuman::Join(7);
    ASSERT_TRUE(FramesUntil([this] { return Race()->State() == GameState::Gaming; }, kFrame));
    const uint64_t leaver = Uid(human);
    std::vector<PlayerBase*> bots;
    for (PlayerBase* character : roster->PlayingPlayerList())
        if (character != human)
            bots.push_back(character);
    ASSERT_EQ(bots.size(), 3u);
    PlaceAt(bots[1], 4.0f);
    PlaceAt(bots[2], 8.0f);
    PlaceAt(human, 30.0f);

    // Four frames bring the game clock to 1.00 s. The leaving time and the winner's arrival both
    // fall on it, and the table texts below depend on that.
    Frames(4, kFrame);
    const auto participant = std::make_shared<Corvid::Network::Player>("leaver", 7, false);
    Race()->PlayerLeftRoom(participant.get());
    // The second notice checks that a repeated leave adds no second entry to the losers.
    Race()->PlayerLeftRoom(participant.get());
    EXPECT_EQ(Losers(), (std::vector<uint64_t>{leaver})) << "settled once";
    EXPECT_EQ(Race()->ReachGoalDuration(leaver), Race()->GameTimeTick()) << "its leaving time";
    // The leaver's character goes with its participant.
    Engine::Object::DestroyImmediate(human->GetSceneObject());
    TheGoal()->Arrive(*bots[0]);
    ASSERT_TRUE(UntilOver());
    EXPECT_EQ(Losers(), (std::vector<uint64_t>{Uid(bots[2]), Uid(bots[1]), leaver}));
    const std::vector<std::string> table = Race()->ResultTable();
    // Four participants give five lines because one line precedes them, so the index of a line
    // equals its rank.
    ASSERT_EQ(table.size(), 5u);
    EXPECT_NE(table[1].find("race result: 1 | "), std::string::npos) << table[1];
    EXPECT_NE(table[1].find(" | bot | 1.00 s | "), std::string::npos) << table[1];
    EXPECT_NE(table[2].find(" | bot | - | "), std::string::npos) << "still racing at the end: " << table[2];
    EXPECT_NE(table[4].find("race result: 4 | "), std::string::npos) << table[4];
    EXPECT_NE(table[4].find(" | human | left at 1.00 s | "), std::string::npos) << table[4];
}

// The hint number is 3 and three characters race. The number is compared before the arriving
// character is settled, so the first arrival finds three and sends three hints, one of them to the
// arriving character itself. The second arrival finds two and sends none.
TEST_F(RaceTest, TheSweatingHintGoesToEveryoneStillRacingWhenTheirNumberIsReached)
{
    CallRecorder calls;
    WriteRace(3, 2, R"("gameDuration": 60, "sweatingPlayerNum": 3)");
    StartRace();
    TheGoal()->Arrive(*racers[1]);
    const std::vector<const CallRecorder::Call*> hints = calls.Of("RpcGenerateSweatingClient");
    ASSERT_EQ(hints.size(), 3u) << "the arriving character counts among those still racing";
    EXPECT_EQ(CallRecorder::Argument<int32_t>(*hints[1], 0), racers[1]->ViewId());
    TheGoal()->Arrive(*racers[0]);
    EXPECT_EQ(calls.Count("RpcGenerateSweatingClient"), 3) << "only at that number";
}

TEST_F(RaceTest, TheIntroStopsTheBotsAndPlayStartsThemRunningWithoutTheStartBorder)
{
    CallRecorder calls;
    WriteRace(2, 1, R"("gameDuration": 60)");
    // The battle is started directly because the test has to stop at the intro, before play
    // begins.
    Battle(RuntimeType::server);
    ASSERT_TRUE(FramesUntil([&] { return calls.Count("RpcCameraAnimationClient") == 1; }, kFrame));
    ASSERT_FALSE(bots.states.empty());
    EXPECT_EQ(bots.states.back(), NpcState::Stop);
    Engine::SceneObject* border = Race()->startBorder.Get();
    ASSERT_NE(border, nullptr);
    EXPECT_TRUE(border->ActiveSelf());
    ASSERT_TRUE(FramesUntil([this] { return Race()->State() == GameState::Gaming; }, kFrame));
    EXPECT_EQ(bots.states.back(), NpcState::FindPath);
    EXPECT_FALSE(border->ActiveSelf());
    // Nobody has arrived yet, so the text is 0 winners plus 2 characters still racing.
    EXPECT_EQ(Race()->GetPlayerRelateResultStr(*roster->PlayingPlayerList()[0]->PlayerWrap()->BasicInfo()),
              "2")
        << "during play: the winners and the characters still racing";
}

// ---------------- one peer's level flow, without a battle ----------------

class RaceFlowTest : public RaceFixture
{
protected:
    // Sets up a flow component on a bare object with its own network view. The battle object
    // supplies the mode controller whose lists the flow reads, so that controller is initialised
    // first.
    void SetUp() override
    {
        RaceFixture::SetUp();
        AppConfig::Instance()->IsTestOnly = true;
        Battle(RuntimeType::server);
        ASSERT_TRUE(controller->ModeController().Init(true));
        Engine::SceneObject* object = Engine::SceneObject::Create("LevelFlow");
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(2);
        race = object->AddComponent<CorvidGameFlowManager_Goal>();
    }
    // Returns a new object on each call. A test that stores one profile and asks with another of
    // the same UID thereby checks that participants are matched by UID and not by pointer.
    static std::shared_ptr<PlayerBasicInfo> Profile(uint64_t uid)
    {
        auto profile = std::make_shared<PlayerBasicInfo>();
        profile->UID = uid;
        return profile;
    }
    GameModeController& mode() { return controller->ModeController(); }

    CorvidGameFlowManager_Goal* race = nullptr;
};

TEST_F(RaceFlowTest, TheRankTextIsTheWinnersPlaceThenTheLosersAndNothingForOthers)
{
    mode().WinnersInfo = {Profile(1), Profile(2)};
    mode().LosersInfo = {Profile(3), Profile(4)};
    // Places in the lists count only in the Ending state, so the level is ended before the texts
    // are read. Losers are numbered on from the winners: the second loser after two winners is 4.
    race->EndGameImmediate();
    EXPECT_EQ(race->GetPlayerRelateResultStr(*Profile(2)), "2");
    EXPECT_EQ(race->GetPlayerRelateResultStr(*Profile(4)), "4");
    EXPECT_EQ(race->GetPlayerRelateResultStr(*Profile(9)), std::nullopt);
}

// Against a level of 100 s, 30.5 falls in SS and 95 in A. A time of 400 is cut to 100 and so also
// gets A, where the uncut time would fall in B. A participant without a recorded time gets C.
TEST_F(RaceFlowTest, AFinisherIsGradedByItsArrivalTimeCutAtTheLevelsDurationAndTheRestGetC)
{
    std::unique_ptr<Engine::AssetStore> content =
        std::make_unique<Engine::AssetStore>(std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content");
    FrameWork::ResourceLoader::SetAssetStore(content.get());
    // Loading is waited for because the grades below are read from these ranges at once.
    PlayerAppraisesConfig::Init()->Wait();
    race->gameDuration = 100;
    TestHuman* fast = TestHuman::Join(2);
    TestHuman* slow = TestHuman::Join(3);
    TestHuman* late = TestHuman::Join(4);
    TestHuman* none = TestHuman::Join(5);
    race->_reachGoalDuration[fast->PlayerWrap()->UID()] = 30.5f;
    race->_reachGoalDuration[slow->PlayerWrap()->UID()] = 95.0f;
    race->_reachGoalDuration[late->PlayerWrap()->UID()] = 400.0f;
    race->DoAppraises(GameScene::DonotCare);
    // The default race ranges: SS to 59 s, S to 89, A to 119, B beyond.
    EXPECT_EQ(fast->PlayerWrap()->BasicInfo()->GameAppraises[0], Appraise::SS);
    EXPECT_EQ(slow->PlayerWrap()->BasicInfo()->GameAppraises[0], Appraise::A);
    EXPECT_EQ(late->PlayerWrap()->BasicInfo()->GameAppraises[0], Appraise::A)
        << "cut to the 100 s of the level";
    EXPECT_EQ(none->PlayerWrap()->BasicInfo()->GameAppraises[0], Appraise::C);
    EXPECT_TRUE(fast->PlayerWrap()->BasicInfo()->GameAppraise.has_value());
    // The loader was given a plain pointer to a store that this function owns, so the
    // configuration is dropped and the pointer cleared before the store is destroyed.
    PlayerAppraisesConfig::DeInit();
    FrameWork::ResourceLoader::SetAssetStore(nullptr);
}

// A phone's presentation, recorded.
class RecordingPresentation : public IRacePresentation
{
public:
    void SpawnSweating(PlayerBase& character, const std::string& name, Engine::Vector3 position,
                       Engine::Quaternion) override
    {
        spawned.push_back(character.GetName() + ":" + name);
        lastPosition = position;
    }
    void RemoveSweating(PlayerBase& character) override { removed.push_back(character.GetName()); }
    void PlayVictory() override { ++victories; }
    void SetPropNum(int32_t current, int32_t maximum) override { propNums.emplace_back(current, maximum); }

    std::vector<std::string> spawned;
    std::vector<std::string> removed;
    Engine::Vector3 lastPosition;
    int victories = 0;
    std::vector<std::pair<int32_t, int32_t>> propNums;
};

TEST_F(RaceFlowTest, OnAPhoneAnArrivalIsShownAndTheOwnArrivalEndsTheOwnRun)
{
    RecordingPresentation presentation;
    IRacePresentation::SetCurrent(&presentation);
    // The fixture has set up a server; from here the same process plays the phone, so the client
    // handlers are called directly.
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    race->sweatingTemplate = "Sweat";
    TestHuman* own = TestHuman::Join(2);
    auto* view = own->GetSceneObject()->AddComponent<Corvid::Network::CorvidNetworkView>();
    view->SetViewID(700);
    view->SetIsMine(true);
    controller->SetLocalPlayer(own);
    std::vector<IPlayer*> goals;
    std::vector<std::pair<bool, bool>> finishes;
    const auto goalSub = GameEventAdapter::OnClientPlayerGoal.Add([&](IPlayer* p) { goals.push_back(p); });
    const auto finishSub = GameEventAdapter::OnClientPlayerFinish.Add([&](bool win, bool over)
                                                                      { finishes.emplace_back(win, over); });
    LogRecorder errors(Engine::LogKind::Error);
    // Kept so that the replacement below, which looks for a Player component, can be undone at the
    // end of the test. The function is shared by the whole process.
    const auto humanTest = Corvid::Network::NetworkBehaviorAdapter::HasPlayerComponent;
    Corvid::Network::NetworkBehaviorAdapter::HasPlayerComponent = [](const Engine::SceneObject& object)
    { return object.GetComponent<Player>() != nullptr; };

    own->GetTransform()->SetPosition({1, 0, 5});
    // The character stands at height 0 and the effect floats 2 above it, hence the expected
    // position of 1, 2, 5.
    race->RpcGenerateSweatingClient(700);
    ASSERT_EQ(presentation.spawned, (std::vector<std::string>{"Human:Sweat"}));
    EXPECT_EQ(presentation.lastPosition, (Engine::Vector3{1, 2, 5}));
    // No view has the number 701. The handler must log one error and raise no arrival event.
    race->RpcOnPlayerGoalClient(701);
    EXPECT_EQ(errors.Lines(), (std::vector<std::string>{"Player Base is Null"}));
    EXPECT_TRUE(goals.empty());

    race->RpcOnPlayerGoalClient(700);
    EXPECT_EQ(presentation.removed, (std::vector<std::string>{"Human"}));
    ASSERT_EQ(goals.size(), 1u);
    EXPECT_EQ(goals[0], own);
    EXPECT_EQ(own->PlayerWrap()->State(), PlayerState::Finished);
    EXPECT_EQ(presentation.victories, 1);
    // The pair reads as won and level not yet over: the own run ends while others may still race.
    EXPECT_EQ(finishes, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_FALSE(own->GetSceneObject()->ActiveSelf()) << "the character is hidden";

    // The handlers hold references to local lists and the presentation is a local object, so all
    // of them are detached before the function returns.
    Corvid::Network::NetworkBehaviorAdapter::HasPlayerComponent = humanTest;
    GameEventAdapter::OnClientPlayerGoal.Remove(goalSub);
    GameEventAdapter::OnClientPlayerFinish.Remove(finishSub);
    IRacePresentation::SetCurrent(nullptr);
}

} // namespace
} // namespace Wobbly::Testing
