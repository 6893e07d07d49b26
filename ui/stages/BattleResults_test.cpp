// The phone's results: the standings made from what it received, and the result screen on the content's
// panels and results scenes after a level and after the battle.
#include "engine/animation/Animator.h"
#include "engine/animation/ClipAnimation.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCameraBase.h"
#include "engine/loop/LogCapture.h"
#include "engine/loop/Runtime.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/routine/RoutineManager.h"
#include "match/EliminateResultData.h"
#include "match/TeamResistResultData.h"
#include "ui/hud/HudTestSupport.h"
#include "ui/stages/BattleResultScreen.h"
#include "ui/stages/BattleStandings.h"
#include "ui/stages/EliminationStages.h"
#include "ui/stages/ResultPanel.h"
#include "ui/stages/TeamScoreBoard.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Wobbly
{
// The effect components (the seats' leaving effect ends itself through one); their header is the effects'.
void RegisterEffectComponents();
} // namespace Wobbly

namespace Wobbly::Testing
{
namespace
{

using Character = StandingsInput::Character;

// Keeps the row order, so a single comparison checks both who is listed and in which place.
std::vector<std::string> Names(const LevelStandings& standings)
{
    std::vector<std::string> names;
    for (const StandingRow& row : standings.rows)
        names.push_back(row.name);
    return names;
}

// State 0 means still in, 1 out in this level, 2 out in an earlier one.
EliminateData Participant(uint64_t uid, const std::string& name, int32_t state)
{
    EliminateData entry;
    entry.PlayerData.UID = uid;
    entry.PlayerData.NickName = name;
    entry.State = state;
    return entry;
}

// Results reach the screen as JSON text, so the tests build a record and serialize it; each case
// thereby runs through the parser too.
std::string EliminationText(const std::vector<EliminateData>& entries, bool final)
{
    EliminateResultData data;
    data.Data = entries;
    data.IsFinal = final;
    return data.ToJsonText();
}

// An empty name leaves TeamName untouched, and the standings then make up a name from the id plus
// one: id 1 reads as "Team 2".
TeamResistData TeamOf(int32_t id, int32_t total, int32_t level, const std::string& name = "")
{
    TeamResistData team;
    team.BattleTeamId = id;
    team.Scores = total;
    team.LevelScores = level;
    if (!name.empty())
        team.TeamName = name;
    return team;
}

std::string TeamText(const std::vector<TeamResistData>& teams, int32_t round, bool final)
{
    TeamResistResultData data;
    data.Data = teams;
    data.RoundCount = round;
    data.IsFinal = final;
    return data.ToJsonText();
}

// The race's order: arrivals first, then the rest by how far they came; the server's word decides.
TEST(BattleStandingsTest, ARelaxLevelOrdersTheArrivalsThenTheRestByProgress)
{
    // Bo and Ada carry progress 0 as arrivals and appear again among the characters, yet each must
    // be listed once and ahead of the runners. Di (55), Me (30) and Cy (10) follow by progress,
    // which makes the own place 4.
    StandingsInput input;
    input.level = 1;
    input.ownUid = 7;
    input.ownFinish = 0;
    input.arrivals = {{2, "Bo", 0}, {1, "Ada", 0}};
    input.characters = {{1, "Ada", 90}, {3, "Cy", 10}, {7, "Me", 30}, {2, "Bo", 95}, {4, "Di", 55}};
    const LevelStandings standings = StandingsOf(input);
    EXPECT_EQ(standings.kind, ResultKind::Relax);
    EXPECT_EQ(Names(standings), (std::vector<std::string>{"Bo", "Ada", "Di", "Me", "Cy"}));
    EXPECT_EQ(standings.ownRank, 4);
    EXPECT_EQ(standings.outcome, ResultOutcome::Eliminated);
    EXPECT_TRUE(standings.rows[3].own);

    // An arrival without the server's word counts as qualified; the final standings make it a win.
    input.arrivals.insert(input.arrivals.begin(), {7, "Me", 0});
    input.ownFinish = -1;
    // The own arrival now stands before Bo's, so the place moves from 4 to 1. With ownFinish at -1
    // only the arrival itself can tell that the player got through.
    const LevelStandings first = StandingsOf(input);
    EXPECT_EQ(first.ownRank, 1);
    EXPECT_EQ(first.outcome, ResultOutcome::Qualified);
    EXPECT_EQ(FinalStandings(first).outcome, ResultOutcome::Winner);
}

// Those in first, those out now next, those out earlier last; an arrival leads its group.
TEST(BattleStandingsTest, AnEliminationLevelGroupsByStateAndKeepsTheArrivalOrder)
{
    // Cal comes after Ben in the record but has arrived, so Cal leads the group still in. Me and
    // Dee, both out now, keep the record's order, and Ann, listed first but out earlier, ends up
    // last.
    StandingsInput input;
    input.level = 2;
    input.ownUid = 11;
    input.arrivals = {{13, "Cal", 0}};
    input.result =
        EliminationText({Participant(10, "Ann", 2), Participant(11, "Me", 1), Participant(12, "Ben", 0),
                         Participant(13, "Cal", 0), Participant(14, "Dee", 1)},
                        false);
    LevelStandings standings = StandingsOf(input);
    EXPECT_EQ(standings.kind, ResultKind::Elimination);
    EXPECT_EQ(Names(standings), (std::vector<std::string>{"Cal", "Ben", "Me", "Dee", "Ann"}));
    EXPECT_EQ(standings.ownRank, 3);
    EXPECT_EQ(standings.outcome, ResultOutcome::Eliminated);
    EXPECT_FALSE(standings.final);

    // Those out before this level keep the order of their places at the previous level.
    input.previousPlaces = {{30, 5}, {31, 2}};
    input.result = EliminationText(
        {Participant(30, "Far", 2), Participant(31, "Near", 2), Participant(12, "Ben", 0)}, false);
    // Near had place 2 and Far place 5, so Near comes first although the record lists Far before
    // it.
    EXPECT_EQ(Names(StandingsOf(input)), (std::vector<std::string>{"Ben", "Near", "Far"}));

    // Ties the own state and the final flag to an outcome. State 0 counts as qualified during the
    // battle and as the winner at its end; state 1 was covered above.
    struct Case
    {
        int32_t state;
        bool final;
        ResultOutcome outcome;
    };
    for (const Case c : {Case{0, false, ResultOutcome::Qualified}, Case{0, true, ResultOutcome::Winner},
                         Case{2, true, ResultOutcome::Out}})
    {
        input.result = EliminationText({Participant(11, "Me", c.state), Participant(12, "Ben", 0)}, c.final);
        standings = StandingsOf(input);
        // The message names the case, as all three share this line.
        EXPECT_EQ(standings.outcome, c.outcome) << c.state << " " << c.final;
        EXPECT_EQ(standings.final, c.final);
    }
}

// Teams by total, highest first; the own team's place is the phone's; what the level added is the rise
// since the last level's totals; the final decides win or loss.
TEST(BattleStandingsTest, ATeamLevelRanksTheTeamsByTheirTotals)
{
    StandingsInput input;
    input.ownTeam = 2;
    // Team 0 and team 3 are left out on purpose, to cover a team that has no total from before.
    input.teamTotals = {{1, 4}, {2, 6}};
    input.result =
        TeamText({TeamOf(0, 3, 3, "Reds"), TeamOf(1, 9, 5), TeamOf(2, 6, 0), TeamOf(3, 6, 6)}, 2, false);
    LevelStandings standings = StandingsOf(input);
    EXPECT_EQ(standings.kind, ResultKind::Team);
    // The totals are 9, 6, 6 and 3. Ids 2 and 3 tie at 6 and still get separate places, id 2
    // first, which gives the own team place 2.
    EXPECT_EQ(Names(standings), (std::vector<std::string>{"Team 2", "Team 3", "Team 4", "Reds"}));
    EXPECT_EQ(standings.ownRank, 2);
    EXPECT_EQ(standings.rows[0].score, "9");
    EXPECT_EQ(standings.rows[0].before, 4);
    // The new total less the old one: 9 - 4 = 5.
    EXPECT_EQ(standings.rows[0].added, 5);
    EXPECT_EQ(standings.rows[1].before, 6) << "team 2 stood still";
    EXPECT_EQ(standings.rows[1].added, 0);
    EXPECT_EQ(standings.rows[3].before, 0) << "no total before: all of it came now";
    EXPECT_EQ(standings.rows[3].added, 3);
    // A team level that is not the last has no winner or loser yet; only the final standings
    // decide that.
    EXPECT_EQ(standings.outcome, ResultOutcome::None);
    EXPECT_EQ(FinalStandings(standings).outcome, ResultOutcome::Lost);
    // The same result seen from the leading team, so that both final outcomes are covered.
    input.ownTeam = 1;
    EXPECT_EQ(FinalStandings(StandingsOf(input)).outcome, ResultOutcome::Winner);
}

// A result text that is no record (it came over the network) reads as a relax level.
TEST(BattleStandingsTest, ATextThatIsNoRecordReadsAsARelaxLevel)
{
    // Covers empty text, a cut-off object, an array at the top, a Data field of the wrong type,
    // and plain words.
    for (const char* text : {"", "{", "[1,2]", "{\"State\": 1, \"Data\": 5}", "not json"})
    {
        StandingsInput input;
        input.result = text;
        input.characters = {{1, "Ada", 3}};
        const LevelStandings standings = StandingsOf(input);
        EXPECT_EQ(standings.kind, ResultKind::Relax) << text;
        // The single row comes from the characters, so an unreadable result still leaves standings
        // to show.
        EXPECT_EQ(standings.rows.size(), 1u) << text;
    }
}

TEST(BattleStandingsTest, OrdinalSuffixes)
{
    // 11, 12 and 13 take "th" despite their last digit, and so do 111 and 112, while 21 and 101 go
    // back to "st".
    const std::pair<int32_t, const char*> cases[] = {
        {1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},   {11, "th"},  {12, "th"},  {13, "th"},
        {21, "st"}, {22, "nd"}, {23, "rd"}, {101, "st"}, {111, "th"}, {112, "th"}, {60, "th"}};
    // Compares the text; EXPECT_EQ on two const char* would compare addresses.
    for (const auto& [rank, suffix] : cases)
        EXPECT_STREQ(OrdinalSuffix(rank), suffix) << rank;
}

// Runs the screen on the project's real content. The tests fire the match events by hand, step
// time with Frames, and read the panels and the loaded stage.
class BattleResultScreenTest : public HudSceneTest
{
protected:
    void SetUp() override
    {
        HudSceneTest::SetUp();
        // CORVID_SOURCE_DIR names the folder that holds content; without it the current directory
        // is used.
        const char* source = std::getenv("CORVID_SOURCE_DIR");
        content =
            std::make_unique<Engine::AssetStore>(std::string(source != nullptr ? source : ".") + "/content");
        FrameWork::ResourceLoader::SetAssetStore(content.get());
        FrameWork::ResourceLoader::ResetCatalog();
        // Routines and tweens live in shared state, so anything an earlier test left running is
        // dropped before this one starts.
        FrameWork::RoutineManager::Reset();
        Engine::Tweens::Reset();
        Engine::Tweens::Init(false, true, Engine::TweenLogBehaviour::ErrorsOnly);
        // The component types have to be registered before the first event, since that is when
        // panels and stages are built from content.
        Engine::RegisterRenderingComponents();
        Engine::RegisterCameraComponents();
        Engine::ComponentRegistry::Register<Engine::Animator>("Animator");
        Engine::ComponentRegistry::Register<Engine::ClipAnimation>("ClipAnimation");
        RegisterEffectComponents();
        // The screen reads the own uid and team from the local player. The tests count on uid
        // kHumanUid + 1 and team 2 here.
        own = &Human(1, 0, 2, true, "Me");
        screen = Engine::SceneObject::Create("Results")->AddComponent<BattleResultScreen>();
    }
    // The loader was given a bare pointer to the store, so it is reset before the fixture's
    // members, the store among them, are destroyed.
    void TearDown() override
    {
        Engine::Tweens::Reset();
        FrameWork::RoutineManager::Reset();
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        FrameWork::ResourceLoader::ResetCatalog();
        HudSceneTest::TearDown();
    }
    // A missing label yields a text that no test expects, so the check fails with a readable
    // message instead of crashing.
    static std::string Text(const Engine::Ref<Engine::LabelBase>& label)
    {
        return label.Get() != nullptr ? label->GetText() : std::string("<none>");
    }
    // Looks at the whole hierarchy: an object that is active itself but sits under a hidden parent
    // counts as not shown.
    static bool Shown(const Engine::Ref<Engine::SceneObject>& object)
    {
        return object.Get() != nullptr && object->ActiveInHierarchy();
    }
    // Searches as the screen's StageComponent does but loads nothing, so null can also mean that
    // no stage is up.
    template <class T> T* InStage() const
    {
        Engine::Scene* scene = screen->StageScene();
        if (scene == nullptr)
            return nullptr;
        for (Engine::SceneObject* root : scene->GetRootObjects())
            if (T* found = root->GetComponentInChildren<T>(true))
                return found;
        return nullptr;
    }

    std::unique_ptr<Engine::AssetStore> content;
    Engine::LogCapture log;
    PlayerBase* own = nullptr;
    BattleResultScreen* screen = nullptr;
};

// An elimination level: the panel shows the own place and its elimination; the seats stage puts the own
// seat in front and lets those out leave one after another. The game over brings the final standings
// after a moment and the solo stage.
TEST_F(BattleResultScreenTest, AnEliminationLevelShowsThePlaceTheSeatsAndThenTheFinalStandings)
{
    const uint64_t me = kHumanUid + 1;
    // Ann and Ben are still in, Me and Cy are out now. The order is therefore Ann, Ben, Me, Cy,
    // and the panel has to read "3", "rd" and "/4".
    GameEventAdapter::OnClientLevelCompleted.Invoke(
        EliminationText({Participant(20, "Ann", 0), Participant(me, "Me", 1),
                         Participant(21, "<size=300>Ben", 0), Participant(22, "Cy", 1)},
                        false));
    ResultPanel* panel = screen->LevelPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->Shown());
    EXPECT_EQ(Text(panel->Rank), "3");
    EXPECT_EQ(Text(panel->RankSuffix), "rd");
    EXPECT_EQ(Text(panel->Detail), "/4");
    EXPECT_EQ(Text(panel->Level), "1");
    EXPECT_TRUE(Shown(panel->Eliminated));
    EXPECT_FALSE(Shown(panel->Qualified));
    Frames(30);
    EXPECT_FLOAT_EQ(panel->Panel->GetComponent<Engine::CanvasGroup>()->alpha, 1.0f)
        << "its show tween has run";

    auto* seats = InStage<DisuseAdapter>();
    ASSERT_NE(seats, nullptr);
    EXPECT_EQ(screen->StageScene()->Name(), BattleResultScreen::kEliminationScene);
    ASSERT_NE(seats->_currentCam.Get(), nullptr);
    // ShowPlayer brings a seat to the front by its camera, so the current camera must hang under
    // the own seat, index 2.
    EXPECT_EQ(seats->_currentCam->GetTransform()->GetParent()->GetSceneObject(), seats->GetRoleRoot(2))
        << "the own seat (third) in front";
    EXPECT_EQ(seats->GetRoleRoot(2)
                  ->GetTransform()
                  ->Find("Name")
                  ->GetSceneObject()
                  ->GetComponent<Engine::LabelBase>()
                  ->GetText(),
              "Me");
    EXPECT_FALSE(seats->GetRoleRoot(4)->ActiveSelf()) << "no fifth player";
    // Long enough for the own seat's time, the delay after it, and both departures with their 0.3
    // s gaps.
    Frames(300);
    EXPECT_TRUE(seats->GetRoleRoot(0)->ActiveSelf());
    EXPECT_FALSE(seats->GetRoleRoot(2)->ActiveSelf()) << "out in this level";
    EXPECT_FALSE(seats->GetRoleRoot(3)->ActiveSelf());

    GameEventAdapter::OnClientGameOver.Invoke();
    // The final standings wait 1.5 s: 30 frames fall short of that, and the 90 that follow go past
    // it.
    Frames(30);
    EXPECT_TRUE(panel->Shown()) << "the level's panel stays a moment";
    Frames(90);
    ResultPanel* standings = screen->StandingsPanel();
    ASSERT_NE(standings, nullptr);
    EXPECT_TRUE(standings->Shown());
    EXPECT_FALSE(panel->Shown());
    EXPECT_EQ(Text(standings->Rank), "3");
    ASSERT_GE(standings->Rows.size(), 4u);
    EXPECT_EQ(Text(standings->Rows[0]->Name), "Ann");
    // A name's markup shows as written.
    EXPECT_EQ(Text(standings->Rows[1]->Name), Engine::TextMarkup::Escape("<size=300>Ben"));
    // The line above compares with Escape's own output and would pass even if Escape changed
    // nothing; this one proves that the markup was altered.
    EXPECT_NE(Text(standings->Rows[1]->Name), "<size=300>Ben");
    EXPECT_TRUE(Shown(standings->Rows[2]->Mine));
    EXPECT_FALSE(Shown(standings->Rows[0]->Mine));
    EXPECT_FALSE(standings->Rows[4]->GetSceneObject()->ActiveSelf());
    // The scene is still the elimination one; only the component that is looked up differs. The
    // own player is out, so the losing platform shows.
    auto* final = InStage<EliminationAdapter>();
    ASSERT_NE(final, nullptr);
    EXPECT_TRUE(Shown(final->AloneStage));
    EXPECT_TRUE(Shown(final->AloneLosePlatform));
    EXPECT_FALSE(Shown(final->AloneWinPlatform));

    // The next level's intro: the panels go.
    GameEventAdapter::OnClientCameraAnimation.Invoke();
    EXPECT_FALSE(standings->Shown());
    // The capture covers the whole test, so a "no such" message logged in any earlier step fails
    // it here.
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.text.find("no such"), std::string::npos) << line.text;
}

// A team level: the columns in team order take their totals before it and what it added, move to their
// places and show them; the game over raises the winning team's platform.
TEST_F(BattleResultScreenTest, ATeamLevelCountsTheColumnsAndTheFinalRaisesTheWinner)
{
    GameEventAdapter::OnClientLevelCompleted.Invoke(
        TeamText({TeamOf(0, 1, 0, "Reds"), TeamOf(1, 2, 0), TeamOf(2, 3, 0, "Us")}, 1, false));
    // No totals from before, so all 3 points count as added. The records give 0 as the level's
    // score, which shows that the rise is worked out from the totals.
    EXPECT_EQ(Text(screen->LevelPanel()->Detail), "3 (+3)");
    // The next level's load takes the stage away.
    Engine::Runtime::Get().Scenes().UnloadScene(screen->StageScene());
    // The own team goes from 3 to 4, hence "4 (+1)", and stands second behind team 1 with 5. The
    // record is final, so the level panel already says lost.
    GameEventAdapter::OnClientLevelCompleted.Invoke(
        TeamText({TeamOf(0, 2, 0, "Reds"), TeamOf(1, 5, 0), TeamOf(2, 4, 0, "Us")}, 2, true));
    ResultPanel* panel = screen->LevelPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Text(panel->Rank), "2");
    EXPECT_EQ(Text(panel->Detail), "4 (+1)");
    EXPECT_TRUE(Shown(panel->Lost));
    auto* board = InStage<TeamScoreAdapter>();
    ASSERT_NE(board, nullptr);
    // Looked up by name because the screen drops the unused column from TeamScoreSettings, which
    // leaves three entries.
    Engine::Transform* fourth = board->GetTransform()->Find("Column4");
    ASSERT_EQ(board->TeamScoreSettings.size(), 3u) << "three teams";
    EXPECT_EQ(Text(board->TeamScoreSettings[0]->TeamName), "Reds");
    EXPECT_EQ(Text(board->TeamScoreSettings[2]->TeamName), "Us");
    ASSERT_NE(fourth, nullptr);
    EXPECT_FALSE(fourth->GetSceneObject()->ActiveSelf());
    // Still true right after the event, which shows that the movement has begun and the places are
    // not due yet.
    EXPECT_TRUE(board->_anibegin);
    Frames(360); // the columns move for 4 s
    EXPECT_FALSE(board->_anibegin) << "the finish callback ran";
    // Totals {2, 5, 4} in id order give ranks {3, 1, 2}, one for each column.
    EXPECT_EQ(Text(board->TeamScoreSettings[1]->RankNum), "1");
    EXPECT_EQ(Text(board->TeamScoreSettings[2]->RankNum), "2");
    EXPECT_EQ(Text(board->TeamScoreSettings[0]->RankNum), "3");

    GameEventAdapter::OnClientGameOver.Invoke();
    Frames(120);
    auto* final = InStage<EliminationAdapter>();
    ASSERT_NE(final, nullptr);
    EXPECT_TRUE(Shown(final->TeamStage));
    ASSERT_GE(final->TeamPlatforms.size(), 2u);
    // The team ids are 0, 1 and 2, so the winner, id 1, stands on the platform at index 1.
    EXPECT_TRUE(final->TeamPlatforms[1]->GetChild(1)->GetSceneObject()->ActiveSelf())
        << "the winners' platform";
    EXPECT_FALSE(final->TeamPlatforms[0]->GetChild(1)->GetSceneObject()->ActiveSelf());
    ASSERT_NE(screen->StandingsPanel(), nullptr);
    // Id 1 was sent without a name and so reads "Team 2"; the own team, id 2, is called "Us".
    EXPECT_EQ(Text(screen->StandingsPanel()->Rows[0]->Name), "Team 2");
}

// A relax race: the own place among the arrivals and the runners; a win raises the solo stage's winning
// platform. A new level's results replace another kind's stage.
TEST_F(BattleResultScreenTest, ARelaxRaceShowsThePlaceAmongArrivalsAndRunners)
{
    PlayerBase& ada = Human(2, 0, -1, false, "Ada");
    PlayerBase& bo = Human(3, 0, -1, false, "Bo");
    ada.GetTransform()->SetPosition({0, 0, 50});
    bo.GetTransform()->SetPosition({0, 0, 10});
    own->GetTransform()->SetPosition({0, 0, 20});
    // Has to come before the goals, because the game start empties the list of arrivals.
    GameEventAdapter::OnClientGameStart.Invoke();
    GameEventAdapter::OnClientPlayerGoal.Invoke(&ada);
    GameEventAdapter::OnClientPlayerGoal.Invoke(own);
    GameEventAdapter::OnClientPlayerFinish.Invoke(true, false);
    // An empty result is read as a relax level, so the order comes from the arrivals and positions
    // gathered on the phone: Ada and Me arrived, Bo is still running.
    GameEventAdapter::OnClientLevelCompleted.Invoke("");
    EXPECT_EQ(Names(screen->Standings()), (std::vector<std::string>{"Ada", "Me", "Bo"}));
    ASSERT_NE(screen->LevelPanel(), nullptr);
    EXPECT_EQ(Text(screen->LevelPanel()->Rank), "2");
    EXPECT_TRUE(Shown(screen->LevelPanel()->Qualified));
    auto* stage = InStage<EliminationAdapter>();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(screen->StageScene()->Name(), BattleResultScreen::kRelaxScene);
    EXPECT_TRUE(Shown(stage->AloneWinPlatform));

    GameEventAdapter::OnClientLevelCompleted.Invoke(TeamText({TeamOf(0, 1, 1)}, 1, false));
    // StageScene looks for the relax scene first, so getting the team scene here proves that the
    // relax one was unloaded.
    EXPECT_EQ(screen->StageScene()->Name(), BattleResultScreen::kTeamScene) << "one stage at a time";
}

} // namespace
} // namespace Wobbly::Testing
