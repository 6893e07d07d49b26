// The results and lobby stages on the authored results scene: the team board's texts, point count,
// materials and finish callback, the elimination stages, the seats and the lobby's team slots.
#include "engine/animation/Animator.h"
#include "engine/animation/ClipAnimation.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCameraBase.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/routine/RoutineManager.h"
#include "match/common/GameEventAdapter.h"
#include "ui/stages/EliminationStages.h"
#include "ui/stages/TeamScoreBoard.h"
#include "ui/toolkit/ToolkitTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace Wobbly
{
namespace
{
// The content folder below CORVID_SOURCE_DIR, or below the working directory when the variable is
// not set.
std::string ContentDir()
{
    const char* root = std::getenv("CORVID_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/content";
}

// Loads the authored TeamResults scene afresh for each test and keeps its board at hand. Time
// moves only when a test calls Frames, so loads, waits and tweens advance in known steps.
class StagesTest : public FrameWork::Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        FrameWork::RoutineManager::Reset();
        Tweens::Init(false, true, TweenLogBehaviour::ErrorsOnly);
        // The store has to exist before the loader below is built on it, and the component types
        // are registered before the scene that names them is read.
        UseStore(ContentDir());
        RegisterUIComponents();
        RegisterRenderingComponents();
        RegisterCameraComponents();
        ComponentRegistry::Register<Animator>("Animator");
        ComponentRegistry::Register<ClipAnimation>("ClipAnimation");
        RegisterStageComponents();
        SceneLoader loader(*store);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use board and
        // its four columns without checking them again.
        ASSERT_NE(loader.LoadScene("TeamResults"), nullptr);
        board = SceneObject::Find("TeamScoreBoard")->GetComponent<TeamScoreAdapter>();
        ASSERT_NE(board, nullptr);
        ASSERT_EQ(board->TeamScoreSettings.size(), 4u);
    }
    void TearDown() override
    {
        // The loader was given a raw pointer to the fixture's store, so it is detached before the
        // fixture destroys that store.
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        FrameWork::ResourceLoader::ResetCatalog();
        FrameWork::RoutineManager::Reset();
        ToolkitTest::TearDown();
    }
    // Replaces the store in use. The catalog is reset along with it, so that addresses are not
    // looked up with entries from the former directory.
    void UseStore(const std::string& dir)
    {
        store = std::make_unique<AssetStore>(dir);
        FrameWork::ResourceLoader::SetAssetStore(store.get());
        FrameWork::ResourceLoader::ResetCatalog();
    }
    TeamScoreSetting* Column(int i) { return board->TeamScoreSettings[static_cast<size_t>(i)].Get(); }
    static std::string TextOf(const Ref<LabelBase>& label)
    {
        return label.Get() != nullptr ? label->GetText() : "<none>";
    }
    // Both an unset renderer and a renderer without a material give an empty name.
    static std::string MaterialOf(const Ref<Renderer>& r)
    {
        auto m = r.Get() != nullptr ? r->GetSharedMaterial() : nullptr;
        return m ? m->name : "";
    }
    // Matches the start of the name, because rfind with position 0 can succeed only there. Objects
    // with a suffix after the name are counted too, so tests compare with a count taken
    // beforehand.
    static int CountNamed(const std::string& name)
    {
        int n = 0;
        for (Transform* t : Object::FindObjectsOfType<Transform>(true))
            n += t->GetSceneObject()->GetName().rfind(name, 0) == 0 ? 1 : 0;
        return n;
    }

    std::unique_ptr<AssetStore> store;
    TeamScoreAdapter* board = nullptr;
};
} // namespace

TEST_F(StagesTest, ScoresShowThreeDigitsAndShortInputIsRefused)
{
    for (auto [score, text] :
         {std::pair{7, "007"}, std::pair{42, "042"}, std::pair{100, "100"}, std::pair{0, "000"}})
        EXPECT_EQ(TeamScoreSetting::ScoreText(score), text);
    const int32_t before[] = {7, 42, 100, 5};
    board->SetTeamBeforeScores(before);
    EXPECT_EQ(TextOf(Column(0)->_team_Scoreboard01), "007");
    EXPECT_EQ(TextOf(Column(2)->_team_Scoreboard01), "100");
    // Two scores for four columns are refused and counted. The empty list after it returns
    // silently, which is why one refusal is expected and column 0 keeps "007".
    const int32_t shorter[] = {1, 2};
    board->SetTeamBeforeScores(shorter);
    board->SetTeamBeforeScores({});
    EXPECT_EQ(TextOf(Column(0)->_team_Scoreboard01), "007");
    EXPECT_EQ(board->Refusals(), 1);
}

TEST_F(StagesTest, ThePointCountStepsOnePauseApart)
{
    TeamScoreSetting* column = Column(0);
    column->ShowAddScore(3);
    // The count runs up to its first wait inside this call, so "+2" of the 3 points shows before a
    // frame has passed.
    column->DoMoveColumn(1, 3.0f, 0.0f, 0.25f, board->MoveCurve);
    EXPECT_EQ(TextOf(column->_team_Scoreboard01), "+2");
    EXPECT_EQ(TextOf(column->TeamAddScore), "+2");
    std::vector<std::string> seen;
    for (int i = 0; i < 10; ++i)
    {
        Frames(1, 0.1f);
        seen.push_back(TextOf(column->_team_Scoreboard01) + (column->_addAniF ? " done" : ""));
    }
    // A pause of 0.25 s takes three frames of 0.1 s, and the next pause starts from the frame that
    // ended the last. The text therefore changes on frames 3 and 6, and the count is done on frame
    // 9.
    EXPECT_EQ(seen, (std::vector<std::string>{"+2", "+2", "+1", "+1", "+1", "+0", "+0", "+0", "+0 done",
                                              "+0 done"}));
    EXPECT_FALSE(column->TeamAddScore->Enabled());

    // With no points the count loop has no steps, so its flag is set within the call itself and
    // the label is switched off at once.
    TeamScoreSetting* none = Column(1);
    none->ShowAddScore(0);
    none->DoMoveColumn(1, 3.0f, 0.0f, 0.3f, board->MoveCurve);
    EXPECT_TRUE(none->_addAniF);
    EXPECT_FALSE(none->TeamAddScore->Enabled());
    EXPECT_FALSE(none->IsAniFinish()); // its column still moves
}

TEST_F(StagesTest, RanksShowTheirDigitAndSuffix)
{
    struct Case
    {
        int rank;
        const char* digit;
        const char* suffix;
    };
    TeamScoreSetting* column = Column(0);
    // Rank 0 is taken as rank 1, which is why the first two cases expect the same texts.
    for (const Case& c :
         {Case{0, "1", "st"}, Case{1, "1", "st"}, Case{2, "2", "nd"}, Case{3, "3", "rd"}, Case{4, "4", "th"}})
    {
        column->SetRank(c.rank);
        EXPECT_EQ(TextOf(column->RankNum), c.digit) << c.rank;
        EXPECT_EQ(TextOf(column->RankNumPlus), c.suffix) << c.rank;
        EXPECT_EQ(TextOf(column->_team_Scoreboard00), c.digit) << c.rank;
    }
    // The loop ended on rank 4, whose colour is at index 3.
    EXPECT_EQ(column->RankNum->GetColor(), column->RankColors[3]);
    column->SetRank(5); // no such rank: refused
    EXPECT_EQ(TextOf(column->RankNum), "4");
}

TEST_F(StagesTest, TheFinishCallbackRunsOncePerAnimationWhenEveryColumnIsDone)
{
    int finished = 0;
    board->AniFinishCallback = [&] { ++finished; };
    for (int i = 0; i < 4; ++i)
        Column(i)->ShowAddScore(i); // the longest count: 3 x 0.3 s, well inside the move
    const int32_t ranks[] = {1, 2, 3, 4};
    // The count of the last column ends after about 0.9 s, so it is the move that decides when the
    // callback runs: after 3.9 s, but by 4.2 s.
    board->DoTeamBarOffset(ranks);
    Frames(39, 0.1f); // 3.9 s
    EXPECT_EQ(finished, 0);
    Frames(3, 0.1f);
    EXPECT_EQ(finished, 1);
    // Column i was given rank i + 1, and the rank is the index into RankPos.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(Column(i)->GetTransform()->Position().y, board->RankPos[static_cast<size_t>(i + 1)],
                    1e-4f);
    // Two more seconds with every column still finished must not run the callback again.
    Frames(20, 0.1f);
    EXPECT_EQ(finished, 1);
    // The same ranks move no column to a new height, yet the tween still takes its full time and
    // ends in a second callback.
    board->DoTeamBarOffset(ranks);
    Frames(45, 0.1f);
    EXPECT_EQ(finished, 2);

    // Ranks with no height, or fewer ranks than columns, start nothing.
    const int32_t past[] = {1, 2, 3, 5};
    const int32_t shorter[] = {1, 2, 3};
    board->DoTeamBarOffset(past);
    board->DoTeamBarOffset(shorter);
    board->SetTeamBarOffset(past, 2);
    // Rank 5 is refused by both calls that receive it and the short list by one, which makes
    // three. None of them may set _anibegin, or OnFrame would report an end.
    EXPECT_EQ(board->Refusals(), 3);
    EXPECT_FALSE(board->_anibegin);
}

TEST_F(StagesTest, MaterialsComeByRankAndAFailedLoadEndsTheCall)
{
    TeamScoreSetting* first = Column(0);
    // The total becomes 10 + 5 = 15. It shows as "015" once the material steps for rank 1 are
    // through, replacing the "+5" written first.
    first->SetBeginScore1(10, 5);
    const int32_t ranks[] = {1, 0, 3, 2};
    board->SetTeamBarOffset(ranks, 2);
    Frames(10);
    // Column 0 stands at the height of rank 1. Column 1 has rank 0, which is a valid height but
    // gets no materials.
    EXPECT_NEAR(first->GetTransform()->Position().y, 3.0f, 1e-5f);
    EXPECT_NEAR(Column(1)->GetTransform()->Position().y, -2.0f, 1e-5f);
    EXPECT_EQ(MaterialOf(first->_team_Platform), "Elimination_Team_Platform_No1");
    EXPECT_EQ(MaterialOf(first->_team_Emission02), "Elimination_Team_Emission01_No1");
    EXPECT_EQ(MaterialOf(first->_team_Body), "Elimination_Team_Body_No1");
    EXPECT_EQ(MaterialOf(first->_Bg_Platform), "Elimination_Team_Scoreboard_GB");
    EXPECT_EQ(TextOf(first->_team_Scoreboard00), "1");
    EXPECT_EQ(TextOf(first->_team_Scoreboard01), "015");
    EXPECT_EQ(MaterialOf(Column(1)->_team_Platform), ""); // no rank, no materials
    EXPECT_EQ(MaterialOf(Column(3)->_team_Body), "Elimination_Team_Body_No2");

    // A store that lacks the rank-2 platform: the call ends before the platform and everything after.
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "stage_materials";
    std::filesystem::create_directories(dir / "ui/stages");
    // These are the first two materials that the rank-2 steps ask for; the third, the platform, is
    // left out of both the directory and the catalog.
    for (const char* name : {"Elimination_Team_Scoreboard_GB", "Elimination_Team_Emission01_No2"})
        std::filesystem::copy_file(ContentDir() + "/ui/stages/" + name + ".json",
                                   dir / "ui/stages" / (std::string(name) + ".json"),
                                   std::filesystem::copy_options::overwrite_existing);
    std::ofstream(dir / "catalog.json")
        << R"({"addresses": {"Elimination_Team_Scoreboard_GB": "ui/stages/Elimination_Team_Scoreboard_GB.json",
                             "Elimination_Team_Emission01_No2": "ui/stages/Elimination_Team_Emission01_No2.json"}})";
    UseStore(dir.string());
    TeamScoreSetting* second = Column(1);
    // Puts "3" on the scoreboard first. The material steps would write "2" as one of their last
    // acts, so a "3" that stays shows that they ended early.
    second->SetRank(3);
    second->OnTeamMaterial(2);
    second->SetBeginScore1(4, 2); // its material is missing too: the "+2" never shows
    Frames(10);
    // What was loaded before the failure stays applied; the steps are not rolled back.
    EXPECT_EQ(MaterialOf(second->_team_Emission01), "Elimination_Team_Emission01_No2");
    EXPECT_EQ(MaterialOf(second->_team_Platform), "");
    EXPECT_EQ(MaterialOf(second->_team_Body), "");
    EXPECT_EQ(TextOf(second->_team_Scoreboard00), "3");
    EXPECT_NE(TextOf(second->_team_Scoreboard01), "+2");
    second->OnTeamMaterial(0); // refused: ranks are 1 to 4
    second->OnTeamMaterial(5);
    EXPECT_GE(CountLines("has no materials"), 2);
}

TEST_F(StagesTest, TheBannerFollowsTheOwnTeamFlag)
{
    Column(0)->SetTeamInfo("Red", true);
    Column(1)->SetTeamInfo("Blue", false);
    // Banner sprites arrive asynchronously, so a few frames pass before they are compared.
    Frames(3);
    ASSERT_NE(Column(0)->TeamBg->sprite, nullptr);
    ASSERT_NE(Column(1)->TeamBg->sprite, nullptr);
    EXPECT_NE(Column(0)->TeamBg->sprite, Column(1)->TeamBg->sprite);
    EXPECT_EQ(TextOf(Column(1)->TeamName), "Blue");
    EXPECT_EQ(Column(1)->TeamName->GetColor(), Column(1)->OtherTeamColor);
    Column(0)->SetFinalCam();
    EXPECT_EQ(Column(0)->FinalVCam->Priority(), 12);
    Column(0)->ResetCam();
    EXPECT_EQ(Column(0)->FinalVCam->Priority(), -1);
}

TEST_F(StagesTest, TheTeamStageHighlightsOnlyTheIndexedTeam)
{
    auto* stage = SceneObject::Find("EliminationStage")->GetComponent<EliminationAdapter>();
    ASSERT_EQ(stage->TeamPlatforms.size(), 4u);
    stage->ShowAloneStage(false);
    EXPECT_TRUE(stage->AloneLosePlatform->ActiveSelf());
    EXPECT_FALSE(stage->AloneWinPlatform->ActiveSelf());
    // Index 2 highlights one platform. 4 and -1 match none, so all four platforms must then show
    // child 0 and hide child 1.
    for (int index : {2, 4, -1})
    {
        stage->ShowTeamStage(index);
        EXPECT_FALSE(stage->AloneStage->ActiveSelf());
        for (int b = 0; b < 4; ++b)
        {
            Transform* platform = stage->TeamPlatforms[static_cast<size_t>(b)].Get();
            EXPECT_EQ(platform->GetChild(1)->GetSceneObject()->ActiveSelf(), b == index) << index << " " << b;
            EXPECT_EQ(platform->GetChild(0)->GetSceneObject()->ActiveSelf(), b != index) << index << " " << b;
        }
        EXPECT_FALSE(stage->TeamRolePoints[3]->ActiveSelf()); // one avatar: no stand
        EXPECT_TRUE(stage->TeamRolePoints[0]->ActiveSelf());
    }
}

TEST_F(StagesTest, SeatsAreCheckedAndAWeedOutHidesItsSeatOnce)
{
    auto* seats = SceneObject::Find("DisuseStage")->GetComponent<DisuseAdapter>();
    EXPECT_NE(seats->GetRoleRoot(0), nullptr);
    // Indices outside the seats give null and are not counted as refusals, as the total of 2
    // further down shows.
    EXPECT_EQ(seats->GetRoleRoot(4), nullptr);
    EXPECT_EQ(seats->GetRoleRoot(-1), nullptr);
    SceneObject* seat = seats->GetRoleRoot(1);
    const int before = CountNamed("Team_Effect");
    seats->WeedOut(1);
    // The repeated call must add nothing beyond the two effect objects expected in all.
    seats->WeedOut(1);
    EXPECT_EQ(CountNamed("Team_Effect"), before + 2);
    // The seat is still visible right after the call and goes only as time passes, here within
    // half a second.
    EXPECT_TRUE(seat->ActiveSelf());
    Frames(5, 0.1f);
    EXPECT_FALSE(seat->ActiveSelf());
    seats->WeedOut(9);
    seats->ShowPlayer(-3);
    EXPECT_EQ(seats->Refusals(), 2);
    EXPECT_EQ(CountNamed("Team_Effect"), before + 2);

    seats->ShowPlayer(2);
    auto* seatCamera = seats->GetRoleRoot(2)->GetComponentInChildren<VirtualCameraBase>(true);
    EXPECT_EQ(seatCamera->Priority(), 100);
    // Going back to all players lowers the seat camera from 100 to 1 and gives the main camera
    // 100.
    seats->ShowAllPlayer();
    EXPECT_EQ(seatCamera->Priority(), 1);
    EXPECT_EQ(seats->MainVCam->Priority(), 100);
}

TEST_F(StagesTest, ATeamSlotSpawnsItsMatchEffectOnlyWhenTaken)
{
    SceneObject* slotObject = SceneObject::Create("Slot");
    // The object stays inactive until the slot's fields are set, so that they are in place when it
    // is activated.
    slotObject->SetActive(false);
    auto* slot = slotObject->AddComponent<Game::PlayerRoleContainer>();
    SceneObject* road = SceneObject::Create("Road");
    slot->_selectRoadWay = road;
    slot->_effectPos = {0, 1, 0};
    slotObject->SetActive(true);
    const int before = CountNamed("Team_Effect");
    // The slot is still empty, so the event must neither spawn an effect nor set EffectObj.
    GameEventAdapter::OnTeamMatchSuccess.Invoke();
    Frames(3);
    EXPECT_TRUE(slot->IsEmpty());
    EXPECT_EQ(CountNamed("Team_Effect"), before);
    EXPECT_EQ(slot->EffectObj.Get(), nullptr);

    // Lighting the slot is what takes it; the same event now spawns the effect as a child of the
    // slot, at _effectPos in local space.
    slot->SetLight();
    EXPECT_TRUE(road->ActiveSelf());
    GameEventAdapter::OnTeamMatchSuccess.Invoke();
    Frames(3);
    ASSERT_NE(slot->EffectObj.Get(), nullptr);
    EXPECT_EQ(slot->EffectObj->GetTransform()->GetParent(), slotObject->GetTransform());
    EXPECT_EQ(slot->EffectObj->GetTransform()->LocalPosition(), Vector3(0, 1, 0));
    // Switching the slot off must remove its effect as well; one frame is allowed for that before
    // the count is compared with the start.
    slotObject->SetActive(false);
    Frames(1);
    EXPECT_EQ(slot->EffectObj.Get(), nullptr);
    EXPECT_EQ(CountNamed("Team_Effect"), before);
}

} // namespace Wobbly
