/*
 * These tests pin the hunt rules by driving the flow as a server would: a fixture starts a battle
 * of sixteen bots, twelve humans and four ghosts, and the tests feed catches straight into
 * OnAttacking instead of going through hit tests. The effects are read back from the side lists,
 * the recorded remote calls, the fake bot inputs and, once the level is over, the winner and loser
 * lists. The side lists shrink as humans are caught or players leave, so tests that need someone
 * later copy the list first. The best-catcher rule is checked apart from this, as a pure function
 * without a battle.
 */
#include "modes/team/CorvidGameFlowManager_Hunt.h"

#include "engine/physics/PhysicsLayers.h"
#include "engine/rendering/Renderer.h"
#include "match/HuntBotLinks.h"
#include "modes/team/SideFlowTestSupport.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/room/model/Player.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Hunt = CorvidGameFlowManager_Hunt;

// A hunt bot's input as the flow sees it: a warning radius and an attack interval.
class FakeHuntInput : public Engine::Component, public IHuntBotInput
{
public:
    float WarningRadius() override { return radius; }
    void SetWarningRadius(float value) override { radius = value; }
    void SetAttackInterval(float seconds) override { interval = seconds; }
    // Both start values differ from what the flow sets, so a change shows: 10 grows to 15 for a
    // human or 12 for a ghost, and an interval of 1 becomes 6 for a ghost only.
    float radius = 10.0f;
    float interval = 1.0f;
};

// The path graph as the flow tells it of catches.
class RecordingGraph : public IHuntPathGraph
{
public:
    // The graph is a global slot, so it holds this object just for the object's lifetime; a test
    // creates it before the catches it wants recorded.
    RecordingGraph() { IHuntPathGraph::SetCurrent(this); }
    ~RecordingGraph() override { IHuntPathGraph::SetCurrent(nullptr); }
    void removePlayer(Engine::SceneObject& character) override { removed.push_back(&character); }
    std::vector<Engine::SceneObject*> removed;
};

// ---------------- the best catcher ----------------

struct CatcherCase
{
    const char* name;
    std::vector<std::pair<int32_t, float>> ghosts;
    // Indices into ghosts, in ascending order; each ghosts entry is a catch count and the time of
    // the last catch.
    std::vector<size_t> best;
};

class HuntBestCatcherTest : public ::testing::TestWithParam<CatcherCase>
{
};

TEST_P(HuntBestCatcherTest, TheMostCatchesAndOfThoseTheEarliestLastCatchEarn)
{
    EXPECT_EQ(Hunt::BestCatchers(GetParam().ghosts), GetParam().best);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HuntBestCatcherTest,
    ::testing::Values(CatcherCase{"equal_catches_later_earlier", {{3, 40.f}, {3, 35.f}}, {1}},
                      CatcherCase{"equal_catches_earlier_first", {{3, 35.f}, {3, 40.f}}, {0}},
                      CatcherCase{"fewer_later", {{3, 30.f}, {2, 10.f}}, {0}},
                      // Mended: a later ghost with more catches earns it.
                      CatcherCase{"more_catches_later", {{2, 20.f}, {3, 50.f}}, {1}},
                      CatcherCase{"same_count_same_time", {{2, 5.f}, {2, 5.f}}, {0, 1}},
                      CatcherCase{"no_catches", {{0, 0.f}, {0, 0.f}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------- the flow in a battle ----------------

class HuntFlowTest : public SideFlowFixture
{
protected:
    Hunt* Flow_() const { return FlowAs<Hunt>(); }
    // Sixteen bots with hunt inputs; competition groups of 12 and 4 (the 4 last in roster order).
    void StartHunt(GameState until = GameState::Gaming, const std::string& fields = R"("gameDuration": 600)")
    {
        // The callback adds the inputs and groups as part of the start-up, because the sides and
        // the ghosts' attack interval are set on the way to Gaming.
        StartSides(Hunt::TypeName, 16, until, fields,
                   [this]
                   {
                       for (PlayerBase* character : racers)
                           character->GetSceneObject()->AddComponent<FakeHuntInput>();
                       // Each pair is a number of bots and their competition group, taken in
                       // roster order: three runs of four make twelve in group 0, and the last
                       // four are group 1.
                       CompetitionGroups({{4, 0}, {4, 0}, {4, 0}, {4, 1}});
                   });
    }
    void Catch(size_t ghost, size_t human)
    {
        // Both indices refer to the lists as they are now. A caught human drops out of Humans(),
        // so repeating index 0 catches the next human each time.
        Flow_()->OnAttacking(*Flow_()->Ghosts()[ghost], *Flow_()->Humans()[human]);
    }
    static float Radius(PlayerBase* character) { return character->GetComponent<FakeHuntInput>()->radius; }
};

struct SidesCase
{
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> groups;
    // Roster index of the first human; the humans are one unbroken run from there.
    size_t humansFrom;
    size_t humans;
};

class HuntSidesTest : public HuntFlowTest, public ::testing::WithParamInterface<SidesCase>
{
};

TEST_P(HuntSidesTest, TheLargerSideAreHumansAndOnATieSideB)
{
    const SidesCase& c = GetParam();
    StartHunt();
    CompetitionGroups(c.groups);
    // Created after the start, so the calls of the first side split are not counted and the single
    // expected count update comes from the SetPlayerGroup below.
    CallRecorder calls;
    Flow_()->SetPlayerGroup(GameMode::GroupCompetition);
    for (size_t i = 0; i < racers.size(); ++i)
    {
        const bool human = i >= c.humansFrom && i < c.humansFrom + c.humans;
        EXPECT_EQ(Flow_()->getPlayerTeam(*racers[i]), human ? HuntTeam::human : HuntTeam::ghost) << i;
        // The group id follows the side and not the competition group: with eight and eight, the
        // bots of competition group 1 are the humans and get id 0.
        EXPECT_EQ(racers[i]->GetGroupId(), human ? 0 : 1) << i;
    }
    ASSERT_EQ(calls.Count("RpcClientsUIUpdateHumanNum"), 1);
    EXPECT_EQ(CallRecorder::Argument<int32_t>(*calls.Of("RpcClientsUIUpdateHumanNum")[0], 0),
              static_cast<int32_t>(c.humans));
}

INSTANTIATE_TEST_SUITE_P(Cases, HuntSidesTest,
                         ::testing::Values(SidesCase{"four_and_twelve", {{4, 1}, {12, 0}}, 4, 12},
                                           SidesCase{"eight_and_eight", {{8, 0}, {8, 1}}, 8, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HuntFlowTest, TheIntroDressesTheSidesAndPlayGivesTheGhostBotsTheirAttackInterval)
{
    // Must exist before the start, since the skin layer calls go out on the way to Gaming.
    CallRecorder calls;
    StartHunt();
    ASSERT_EQ(Flow_()->Ghosts().size(), 4u);
    ASSERT_EQ(Flow_()->Humans().size(), 12u);
    for (PlayerBase* ghost : Flow_()->Ghosts())
    {
        EXPECT_EQ(ghost->TeamColorType(), PlayerBase::TeamColor::White);
        EXPECT_EQ(ghost->GetComponent<FakeHuntInput>()->interval, 6.0f);
    }
    for (PlayerBase* human : Flow_()->Humans())
    {
        EXPECT_EQ(human->TeamColorType(), PlayerBase::TeamColor::Black);
        // Humans keep the fake's own value, which shows that the interval goes to ghosts alone.
        EXPECT_EQ(human->GetComponent<FakeHuntInput>()->interval, 1.0f);
    }
    EXPECT_EQ(calls.Count("ChangeSkinMeshLayer"), 16);
    EXPECT_EQ(calls.Count("DisableRagdoll"), 0) << "bots, and not scene 28";
}

TEST_F(HuntFlowTest, CatchesNumberTheCaughtAndFreeHumansTakeTheNextNumbersAndHeadTheWinners)
{
    StartHunt();
    RecordingGraph graph;
    CallRecorder calls;
    PlayerBase* first = Flow_()->Humans()[0];
    PlayerBase* second = Flow_()->Humans()[1];
    PlayerBase* ghost = Flow_()->Ghosts()[2];
    Catch(2, 0);
    Catch(2, 0);
    // Numbers count up from 0 in the order of being caught, so a lower number means caught
    // earlier.
    EXPECT_EQ(first->PlayerWrap()->BasicInfo()->InnerScore, 0);
    EXPECT_EQ(second->PlayerWrap()->BasicInfo()->InnerScore, 1);
    EXPECT_EQ(ghost->PlayerWrap()->Level5PlayerCaughtCount, 2);
    // A ghost's score is its number of catches, unlike a human's, which is a place in the order.
    EXPECT_EQ(ghost->PlayerWrap()->BasicInfo()->InnerScore, 2);
    EXPECT_EQ(graph.removed,
              (std::vector<Engine::SceneObject*>{first->GetSceneObject(), second->GetSceneObject()}));
    EXPECT_EQ(calls.Count("RpcPlayerCaught"), 2);
    EXPECT_EQ(CallRecorder::Argument<int32_t>(*calls.Of("RpcClientsUIUpdateHumanNum").back(), 0), 10);
    // Copied while the level still runs: the ten humans left take numbers 2 to 11 in this order
    // when it ends.
    const std::vector<PlayerBase*> free = Flow_()->Humans();
    Flow()->EndGameImmediate();
    ASSERT_TRUE(UntilLevelOver());
    const std::vector<uint64_t> winners = Winners();
    // The caught humans win with their side, so all twelve are listed, from the highest number
    // down to 0.
    ASSERT_EQ(winners.size(), 12u);
    EXPECT_EQ(winners.front(), Uid(free.back())) << "the last free human took number 11";
    EXPECT_EQ(free.back()->PlayerWrap()->BasicInfo()->InnerScore, 11);
    EXPECT_EQ(winners.back(), Uid(first));
    EXPECT_EQ(Losers().size(), 4u);
    EXPECT_TRUE(EachListedOnce());
}

TEST_F(HuntFlowTest, TheLastCatchEndsTheLevelAtTheNextTickAndTheGhostsWin)
{
    StartHunt();
    const std::vector<PlayerBase*> ghosts = Flow_()->Ghosts();
    // Eleven of the twelve humans are caught, shared among the four ghosts, which leaves one free.
    for (int32_t i = 0; i < 11; ++i)
        Catch(static_cast<size_t>(i % 4), 0);
    Frames(2, kFrame);
    EXPECT_EQ(Flow()->State(), GameState::Gaming);
    // The catch itself does not end the level; the flow notices that no human is free on its next
    // tick, hence the single frame after it.
    Catch(1, 0);
    Frames(1, kFrame);
    EXPECT_NE(Flow()->State(), GameState::Gaming);
    ASSERT_TRUE(UntilLevelOver());
    std::vector<uint64_t> winners = Winners();
    std::vector<uint64_t> want;
    for (PlayerBase* ghost : ghosts)
        want.push_back(Uid(ghost));
    // Sorted because only membership matters here, not the order among the ghosts.
    std::sort(winners.begin(), winners.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(winners, want);
    EXPECT_EQ(Losers().size(), 12u);
    EXPECT_TRUE(EachListedOnce());
}

TEST_F(HuntFlowTest, AtSixHumansLeftTheBotsWarningRadiiGrowOnce)
{
    StartHunt();
    for (int32_t i = 0; i < 5; ++i)
        Catch(0, 0);
    // Seven free humans are one above kRadiusLockHumans, so nothing has grown yet.
    const std::vector<PlayerBase*> humans = Flow_()->Humans();
    ASSERT_EQ(humans.size(), 7u);
    EXPECT_EQ(Radius(humans[0]), 10.0f);
    Catch(0, 0);
    // Starts at 1 because humans[0] was just caught. With six left, a human's radius is 10 * 1.5 =
    // 15 and a ghost's 10 * 1.2 = 12.
    for (size_t i = 1; i < humans.size(); ++i)
        EXPECT_FLOAT_EQ(Radius(humans[i]), 15.0f) << i;
    for (PlayerBase* ghost : Flow_()->Ghosts())
        EXPECT_FLOAT_EQ(Radius(ghost), 12.0f);
    // This catches humans[1], so humans[2] is checked next. A second growth would give 22.5 for it
    // and 14.4 for the ghosts.
    Catch(1, 0);
    EXPECT_FLOAT_EQ(Radius(humans[2]), 15.0f) << "once";
    EXPECT_FLOAT_EQ(Radius(Flow_()->Ghosts()[0]), 12.0f) << "once";
}

TEST_F(HuntFlowTest, CatchesOutsidePlayByAHumanOrOfAGhostAreIgnored)
{
    StartHunt();
    PlayerBase& ghost = *Flow_()->Ghosts()[0];
    PlayerBase& human = *Flow_()->Humans()[0];
    Flow_()->OnAttacking(human, *Flow_()->Humans()[1]);
    Flow_()->OnAttacking(ghost, *Flow_()->Ghosts()[1]);
    Flow_()->OnAttacking(human, ghost);
    EXPECT_EQ(Flow_()->FreeHumans(), 12);
    // Takes the flow out of Gaming, so even a ghost catching a free human no longer counts; that
    // is the fourth ignored catch after the three refused for their roles.
    Flow()->EndGameImmediate();
    Flow_()->OnAttacking(ghost, human);
    EXPECT_EQ(Flow_()->FreeHumans(), 12);
    EXPECT_EQ(Flow_()->ignoredCatches, 4);
}

TEST_F(HuntFlowTest, MedalsGoToTheBestCatcherTheFreeHumansAndTheHumansLongestNearGhosts)
{
    StartHunt();
    LoadMedals();
    const std::vector<PlayerBase*> ghosts = Flow_()->Ghosts();
    // Copied before the catches, so indices 0 to 3 are the humans caught below and 4 to 11 the
    // survivors.
    const std::vector<PlayerBase*> humans = Flow_()->Humans();
    // Two catches each; the first ghost's last catch is the earlier one.
    for (const auto& [ghost, time] : {std::pair{0, 10.0f}, {0, 12.0f}, {1, 20.0f}, {1, 30.0f}})
    {
        // The clock is set by hand to give each catch its time: both ghosts reach two catches, and
        // the last ones at 12 and 30 decide for ghost 0.
        Flow_()->gameTimeTick = time;
        Catch(static_cast<size_t>(ghost), 0);
    }
    // Two equal longest times, both of which earn the medal; the shorter time of humans[8] earns
    // none.
    humans[5]->PlayerWrap()->ghostWithin10Time = 4.0f;
    humans[7]->PlayerWrap()->ghostWithin10Time = 4.0f;
    humans[8]->PlayerWrap()->ghostWithin10Time = 1.0f;
    Flow()->EndGameImmediate();
    ASSERT_TRUE(UntilLevelOver());
    for (size_t i = 0; i < ghosts.size(); ++i)
        EXPECT_EQ(HasMedal(ghosts[i], Hunt::kBestCatcherMedal), i == 0) << i;
    for (size_t i = 0; i < humans.size(); ++i)
    {
        EXPECT_EQ(HasMedal(humans[i], Hunt::kSurvivorMedal), i >= 4) << i;
        EXPECT_EQ(HasMedal(humans[i], Hunt::kNearGhostMedal), i == 5 || i == 7) << i;
    }
}

TEST_F(HuntFlowTest, SkinLayerCallsSetTheColourIdAndTheSkinsLayerOnThisPeer)
{
    Engine::PhysicsLayers::LoadFile(Engine::PhysicsLayers::kDefaultPath);
    // The layer checks below compare looked-up numbers, so they mean something only if the names
    // resolve.
    ASSERT_GE(Engine::PhysicsLayers::NameToLayer("Enemy"), 0);
    StartHunt();
    PlayerBase* character = racers[0];
    Engine::SceneObject* skin = Engine::SceneObject::Create("Skin");
    skin->GetTransform()->SetParent(character->GetTransform(), false);
    skin->AddComponent<Engine::SkinnedMeshRenderer>();
    struct Case
    {
        int32_t team;
        PlayerBase::TeamColor colour;
        const char* layer;
    };
    // Team 1 dresses as a ghost and 0 as a human; 7 is no side at all and falls back to the human
    // look.
    for (const Case& c :
         {Case{1, PlayerBase::TeamColor::White, "Enemy"}, Case{0, PlayerBase::TeamColor::Black, "TeamMember"},
          Case{7, PlayerBase::TeamColor::Black, "TeamMember"}})
    {
        Flow_()->ChangeSkinMeshLayer(character->ViewId(), c.team);
        EXPECT_EQ(character->TeamColorType(), c.colour) << c.team;
        EXPECT_EQ(skin->GetLayer(), Engine::PhysicsLayers::NameToLayer(c.layer)) << c.team;
    }
    // An id that belongs to no character here must be tolerated.
    Flow_()->ChangeSkinMeshLayer(99999, 1);
    Flow_()->DisableRagdoll(character->ViewId());
    EXPECT_TRUE(character->GetSceneObject()->ActiveSelf());
    Flow_()->RpcPlayerCaught(character->ViewId());
    EXPECT_FALSE(character->GetSceneObject()->ActiveSelf());
    // The last case left this skin on TeamMember, so the catch handler itself moved it to Enemy.
    EXPECT_EQ(skin->GetLayer(), Engine::PhysicsLayers::NameToLayer("Enemy"));
    EXPECT_EQ(Flow_()->observingStarts, 0) << "not this peer's own character";
}

TEST_F(HuntFlowTest, ALeavingGhostIsSettledWithTheGhosts)
{
    StartHunt();
    PlayerBase* ghost = Flow_()->Ghosts()[0];
    // The leaver is matched to its character by the player number, so it has to carry the ghost's.
    const auto participant = std::make_shared<Corvid::Network::Player>("leaver", ghost->GetPlayerNr(), false);
    Flow_()->PlayerLeftRoomServer(participant.get());
    EXPECT_EQ(Flow_()->Ghosts().size(), 3u);
    Flow()->EndGameImmediate();
    ASSERT_TRUE(UntilLevelOver());
    // Twelve humans are still free, so the ghosts lose, and the leaver is listed with them exactly
    // once.
    EXPECT_TRUE(Contains(Losers(), Uid(ghost)));
    EXPECT_TRUE(EachListedOnce());
}

TEST_F(HuntFlowTest, ACaughtLocalPlayerWatchesThreeSecondsLaterAndFinishesInARelaxedBattle)
{
    StartHunt();
    TestHuman* local = TestHuman::Join(77);
    auto* view = local->GetSceneObject()->AddComponent<Corvid::Network::CorvidNetworkView>();
    view->SetViewID(900);
    // Owning the view through the local actor number is what makes this character count as the
    // local player's.
    view->SetOwnerActorNr(Corvid::Network::CorvidNetwork::LocalPlayer()->ActorNumber());
    // The hook is global, so it is saved here and put back at the end. Nothing in between may
    // return early, which is why the checks are EXPECT and not ASSERT.
    const auto humanTest = Corvid::Network::NetworkBehaviorAdapter::HasPlayerComponent;
    Corvid::Network::NetworkBehaviorAdapter::HasPlayerComponent = [](const Engine::SceneObject& object)
    { return object.GetComponent<Player>() != nullptr; };
    const bool isLocal = local->isLocalPlayer();
    int finishes = 0;
    EventSubscriptions events;
    events.Add(GameEventAdapter::OnClientPlayerFinish,
               [&](bool win, bool over) { finishes += !win && !over ? 1 : 0; });
    Flow_()->RpcPlayerCaught(900);
    EXPECT_FALSE(local->GetSceneObject()->ActiveSelf());
    // The delay is 3 seconds: 2.75 is still short of it, and another 0.5 makes 3.25. The wait runs
    // on although the character is already inactive.
    Run(2.75f);
    EXPECT_EQ(Flow_()->observingStarts, 0);
    Run(0.5f);
    EXPECT_EQ(Flow_()->observingStarts, 1);
    EXPECT_EQ(finishes, 1);
    Corvid::Network::NetworkBehaviorAdapter::HasPlayerComponent = humanTest;
    EXPECT_TRUE(isLocal);
}

} // namespace
} // namespace Wobbly::Testing
