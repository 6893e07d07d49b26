// The level's objective widgets driven by hub and flow events on a client, and their level-over exit.
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipAnimation.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/picture/PictureWriter.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "framework/tables/CompetitionLevels.h"
#include "gear/core/FloorGearLinks.h"
#include "match/FlowDoubleTestSupport.h"
#include "match/GameModeController.h"
#include "modes/field/CorvidGameFlowManager_UnLtdItem.h"
#include "modes/race/CorvidGameFlowManager_Fly.h"
#include "modes/race/CorvidGameFlowManager_Snow.h"
#include "modes/team/CorvidGameFlowManager_Hunt.h"
#include "ui/hud/HudTestSupport.h"
#include "ui/hud/LevelTarget.h"
#include "ui/toolkit/TweenScale.h"

#include <gtest/gtest.h>

using namespace Wobbly;
using namespace Wobbly::Testing;
using Engine::UITesting::MakeRect;
using Engine::UITesting::MakeWidget;

namespace
{
// An empty argument for FlowDouble: the tests built on PlainFlow need the static instance, a level
// name and the player numbers, and none of a particular flow's events.
struct NoLinks
{
};
using PlainFlow = FlowDouble<NoLinks>;

// Turns a widget's colour constant into a comparable colour. A string that does not parse is not
// reported, so pass the same well-formed "#rrggbb" text the widget itself uses.
Engine::Color Hex(const char* html)
{
    Engine::Color c;
    Engine::TextMarkup::ParseColor(html, c);
    return c;
}

// Compares red, green and blue with a tolerance and leaves alpha out. One step of an 8-bit channel
// is about 0.0039, so two steps apart (0.0078) still counts as the same colour and three (0.0118)
// does not.
bool Same(Engine::Color a, Engine::Color b)
{
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f;
}

// The tests share one order of work: Flow() and Row() set the rules, Widget() builds the panel
// switched off, the test wires the references, switches the object on and runs a frame so the
// widget can begin, and then raises events. Wiring after the switch-on, or raising events before
// that frame, would meet a widget that is not ready.
class LevelTargetTest : public HudSceneTest
{
protected:
    void SetUp() override
    {
        HudSceneTest::SetUp();
        Engine::Tweens::Reset();
        Engine::Tweens::Init(false, true, Engine::TweenLogBehaviour::ErrorsOnly);
    }
    // The flow instance is a static pointer to a component of this test's scene, so it is cleared
    // before the base tears down; left set, it would carry over into the next test.
    void TearDown() override
    {
        CorvidGameFlowManager::instance = nullptr;
        Engine::Tweens::Reset();
        HudSceneTest::TearDown();
    }
    // The level's rules on an object whose own hooks stay out of the test.
    template <class F = PlainFlow> F* Flow(int32_t playerNum = 8, int32_t winnerNum = 5, const std::string& name = "")
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("Rules");
        // Comes before AddComponent, and the object is not switched on afterwards; that order is
        // what keeps the flow's own hooks from running.
        object->SetActive(false);
        F* flow = object->AddComponent<F>();
        flow->levelName = name;
        // Set by hand because the flow's hooks do not run. A second call in the same test replaces
        // the instance but leaves the earlier flow's object in the scene, so pointers to the
        // earlier flow stay usable.
        CorvidGameFlowManager::instance = flow;
        // The counting widgets take their quotas from these two: the goal widget shows WinnerNum
        // (5 gives "/5"), the survive widget the difference, so 8 players and 3 winners also give
        // "/5".
        controller->ModeController().PlayerNum = playerNum;
        controller->ModeController().WinnerNum = winnerNum;
        return flow;
    }
    // The level's relax row for scene 7.
    void Row(RowValues values, GameMode mode = GameMode::Relax)
    {
        // The caller names just the columns under test. LevelId has to equal the SceneId set
        // below, and the table filled has to be the one for the mode, or the lookup finds no row
        // and the thresholds are missing.
        values.numbers["Id"] = 1;
        values.numbers["LevelId"] = 7;
        if (mode == GameMode::GroupCompetition)
            Table<Game::Template::CompetitionLevels>("competitionlevels", {values});
        else
            Table<Game::Template::RelaxLevels>("relaxlevels", {values});
        controller->ModeController().SceneId = 7;
        controller->ModeController().GameMode = mode;
    }
    // The widget on an inactive object with its slide tween; the caller wires it and switches it on.
    template <class W> W* Widget(Engine::SceneObject*& object, bool tween = true)
    {
        // The object is handed back through the reference parameter, which overwrites the previous
        // pointer; a test that builds a second widget has to destroy the first one before this
        // call.
        object = MakeRect(canvas, "target", {0.5f, 0.85f}, {0, 0}, {460, 90});
        object->SetActive(false);
        object->AddComponent<Engine::Image>()->SetColor({0.1f, 0.15f, 0.3f, 0.85f});
        if (tween)
        {
            // Grows the panel from nothing to full size in 0.2 s. It is added before the widget
            // and left disabled, so that it plays when the widget shows itself and not at the
            // moment the object is switched on.
            auto* scale = object->AddComponent<FrameWork::Tween::TweenScale>();
            scale->From = {0, 0, 1};
            scale->To = {1, 1, 1};
            scale->Duration = 0.2f;
            scale->SetEnabled(false);
        }
        return object->AddComponent<W>();
    }
    Engine::Text* Label(Engine::SceneObject* parent, const char* name, Engine::Vector2 at, float size = 40)
    {
        Engine::Text* t = MakeWidget<Engine::Text>(parent, name, {0.5f, 0.5f}, at, {100, 60});
        t->SetFontSize(size);
        t->SetAlignment(Engine::TextAnchor::MiddleCenter);
        return t;
    }
    // Builds two half-second clips that hold nothing but a name and a length, enough for IsPlaying
    // to answer. Automatic play is off, so a playing "heartbeat" means the widget started it.
    static Engine::ClipAnimation* Beat(Engine::SceneObject* object)
    {
        auto* anim = object->AddComponent<Engine::ClipAnimation>();
        anim->playAutomatically = false;
        for (const char* name : {"idle", "heartbeat"})
        {
            auto clip = std::make_shared<Engine::AnimationClip>();
            clip->name = name;
            clip->length = 0.5f;
            anim->AddClip(clip);
        }
        return anim;
    }
    // An animator with the widget's states and triggers; triggers stay set until the test reads them.
    static Engine::Animator* Animator(Engine::SceneObject* parent)
    {
        // No transitions are defined, so nothing in the controller consumes a trigger, and the
        // widget reaches "addno" by playing the state directly. That is why a trigger can be read
        // long after it was fired.
        auto controllerAsset = std::make_shared<Engine::AnimatorController>();
        for (const char* trigger : {"Champin", "Ldelteam"})
        {
            Engine::AnimatorControllerParameter p;
            p.name = trigger;
            p.type = Engine::AnimatorControllerParameterType::Trigger;
            controllerAsset->parameters.push_back(p);
        }
        Engine::AnimatorControllerLayer layer;
        layer.name = "Base";
        for (const char* state : {"idle", "addno"})
        {
            Engine::AnimatorState s;
            s.name = state;
            s.length = 1.0f;
            layer.states.push_back(s);
        }
        layer.defaultState = "idle";
        controllerAsset->layers.push_back(layer);
        Engine::LoadErrors errors("team animator");
        // Runs after all parameters, states and layers are in place. A malformed controller fails
        // here, rather than later as a trigger that seems not to have been fired.
        EXPECT_TRUE(controllerAsset->Prepare(errors));
        Engine::SceneObject* o = MakeRect(parent, "anim", {0.5f, 0.5f}, {0, 0}, {1, 1});
        auto* animator = o->AddComponent<Engine::Animator>();
        animator->SetController(controllerAsset);
        return animator;
    }
    // Whether the trigger was fired since the last look.
    static bool Fired(Engine::Animator* animator, const char* trigger)
    {
        // Reading also clears, so each call answers for the time since the previous one. Asking
        // twice within a step gives false the second time; keep the result if it is needed again.
        const bool set = animator->GetBool(trigger);
        animator->ResetTrigger(trigger);
        return set;
    }
};
} // namespace

// ---------------- counts ----------------

TEST_F(LevelTargetTest, TheGoalCountStopsAtTheQuotaWhileTheWarningFollowsTheRealCount)
{
    Flow(20, 5);
    Row({{{"NumberWarning", 2}, {"NumberHeartbeat", 1}}, {}});
    Engine::SceneObject* object = nullptr;
    auto* goal = Widget<LevelTargetGoal>(object);
    goal->GoalNumText = Label(object, "count", {-40, 0});
    goal->GoalNum = Label(object, "quota", {40, 0});
    goal->GoalNumAnimation = Beat(object);
    object->SetActive(true);
    Frames(1);
    // The widget's count starts at -1 and the show raises it to 0, which the first step checks
    // before any goal. Without this event the first player through would read as 0.
    GameEventAdapter::OnClientGameStart.Invoke();

    struct Step
    {
        int goals; // players through before the look
        const char* count;
        bool warning;
        bool beat;
    };
    // The thresholds compare with the places left. With a quota of 5, a third goal leaves 2 and
    // brings the warning colour (NumberWarning 2); a fourth leaves 1 and starts the heartbeat
    // (NumberHeartbeat 1). The last step takes the real count to 7 while the label stays at 5 and
    // the warning stays on.
    const Step steps[] = {
        {0, "0", false, false}, {2, "2", false, false}, {1, "3", true, false},
        {1, "4", true, true},   {1, "5", true, true},   {2, "5", true, true},
    };
    for (const Step& s : steps)
    {
        for (int k = 0; k < s.goals; ++k)
            GameEventAdapter::OnClientPlayerGoal.Invoke(nullptr);
        SCOPED_TRACE(goal->Count());
        EXPECT_EQ(goal->GoalNumText->GetText(), s.count);
        EXPECT_EQ(goal->GoalNum->GetText(), "/5");
        EXPECT_TRUE(Same(goal->GoalNumText->GetColor(), s.warning ? Hex("#6affe4") : Engine::Color::White()));
        EXPECT_TRUE(Same(goal->GoalNum->GetColor(), Engine::Color::White()));
        // No frame runs between the steps, so a beat begun at the fourth goal is still playing in
        // the later ones. The step from 3 to 4 is the one that pins down where the beat starts.
        EXPECT_EQ(goal->GoalNumAnimation->IsPlaying("heartbeat"), s.beat);
    }

    // Without a row (another mode) both labels stay white.
    controller->ModeController().GameMode = static_cast<GameMode>(0);
    // Changing the mode raises no event; the colours are worked out again on the next goal. The
    // count label was in the warning colour until then, so white here shows that the missing row
    // resets it.
    GameEventAdapter::OnClientPlayerGoal.Invoke(nullptr);
    EXPECT_TRUE(Same(goal->GoalNumText->GetColor(), Engine::Color::White()));
}

// Three of five is the first count in the warning colour, so the picture shows both label colours.
// The widget gets no tween and therefore stands at full size without waiting for a show.
TEST_F(LevelTargetTest, PictureOfTheGoalWidgetAtThreeOfFive)
{
    Flow(20, 5);
    Row({{{"NumberWarning", 2}, {"NumberHeartbeat", 1}}, {}});
    Engine::SceneObject* object = nullptr;
    auto* goal = Widget<LevelTargetGoal>(object, false);
    Engine::Text* title = MakeWidget<Engine::Text>(object, "title", {0.5f, 0.5f}, {-95, 0}, {170, 60});
    title->SetFontSize(30);
    title->SetAlignment(Engine::TextAnchor::MiddleRight);
    title->SetText("Qualified");
    goal->GoalNumText = Label(object, "count", {40, 0}, 44);
    goal->GoalNum = Label(object, "quota", {110, 0}, 36);
    object->SetActive(true);
    Frames(1);
    GameEventAdapter::OnClientGameStart.Invoke();
    for (int k = 0; k < 3; ++k)
        GameEventAdapter::OnClientPlayerGoal.Invoke(nullptr);
    // Asserted, not just expected, so that a wrong count stops the test before a misleading
    // picture is written.
    ASSERT_EQ(goal->GoalNumText->GetText(), "3");
    Frames(2);
    Engine::PictureWriter writer;
    ASSERT_TRUE(writer.WritePng(Engine::PictureWriter::PicturesFolder() + "/level_target_goal.png",
                                Engine::Color(0.55f, 0.7f, 0.85f, 1)));
    // Zero means that each character of the labels had a glyph to draw.
    EXPECT_EQ(writer.UnknownGlyphs(), 0);
    Engine::PictureWriter::ReleaseSharedCaches();
}

TEST_F(LevelTargetTest, SurviveCountsEveryEventWhateverItCarriesAndHuntKeepsItsMaximum)
{
    // Eight alive, three go through: five to knock out.
    Flow(8, 3);
    Engine::SceneObject* object = nullptr;
    auto* survive = Widget<LevelTargetSurvive>(object);
    survive->killNumText = Label(object, "count", {-40, 0});
    survive->killNum = Label(object, "quota", {40, 0});
    survive->SurviveNumAnimation = Beat(object);
    object->SetActive(true);
    Frames(1);
    GameEventAdapter::OnClientGameStart.Invoke();
    EXPECT_EQ(survive->killNumText->GetText(), "0");
    EXPECT_EQ(survive->killNum->GetText(), "/5");
    // Three events carrying 7, -2 and 0 make a count of 3, so the argument plays no part. The
    // colour and the beat checked below appear although this test has laid no row yet.
    for (int argument : {7, -2, 0})
        GameEventAdapter::OnUpdateHumanNum.Invoke(argument);
    EXPECT_EQ(survive->killNumText->GetText(), "3");
    EXPECT_TRUE(Same(survive->killNumText->GetColor(), Hex("#73ccff")));
    EXPECT_TRUE(survive->SurviveNumAnimation->IsPlaying("heartbeat"));
    // Both widgets listen to OnUpdateHumanNum and read it differently, one as a tick and the other
    // as the number of humans left. The first has to be gone before the hunt's events are raised,
    // and before its pointer is reused.
    Engine::Object::DestroyImmediate(object);

    // The hunt: the flow's human count at start, then each event's count over the largest seen.
    auto* hunt = Flow<CorvidGameFlowManager_Hunt>();
    Row({{{"NumberWarning", 2}, {"NumberHeartbeat", 1}}, {}});
    (void)hunt;
    auto* widget = Widget<LevelTargetHunt>(object);
    widget->humanNum = Label(object, "count", {-40, 0});
    widget->humanNumtext = Label(object, "max", {40, 0});
    widget->HumanNumAnimation = Beat(object);
    object->SetActive(true);
    Frames(1);
    // The label is already filled after the first frame, without a game-start event: this widget
    // takes the flow's count when it begins.
    EXPECT_EQ(widget->humanNum->GetText(), "0") << "the flow's count at start";
    struct Step
    {
        int humans;
        const char* max;
        bool warning;
        bool beat;
    };
    // The maximum moves up and not down: 6, still 6 at three humans, then 8 for the rest. The
    // thresholds compare with the humans left, not with the distance to the maximum, so 3 is
    // plain, 2 warns and 1 also beats.
    const Step steps[] = {{6, "/6", false, false}, {3, "/6", false, false}, {8, "/8", false, false},
                          {2, "/8", true, false},  {1, "/8", true, true}};
    for (const Step& s : steps)
    {
        // A beat lasts 0.5 s. Without this wait, one begun before the step would still be playing
        // and be taken for this step's.
        Frames(40); // the last beat ends
        GameEventAdapter::OnUpdateHumanNum.Invoke(s.humans);
        SCOPED_TRACE(s.humans);
        EXPECT_EQ(widget->humanNum->GetText(), std::to_string(s.humans));
        EXPECT_EQ(widget->humanNumtext->GetText(), s.max);
        EXPECT_TRUE(Same(widget->humanNum->GetColor(), s.warning ? Hex("#ff97ab") : Engine::Color::White()));
        EXPECT_EQ(widget->HumanNumAnimation->IsPlaying("heartbeat"), s.beat);
    }
}

TEST_F(LevelTargetTest, TheBallClockReadsMinutesAndSecondsAndTheSnowWidgetAddsTheFlowsPoints)
{
    Flow();
    Engine::SceneObject* object = nullptr;
    auto* ball = Widget<LevelTargetBall>(object);
    ball->gameTime = Label(object, "time", {0, 0});
    object->SetActive(true);
    Frames(1);
    // 754 seconds are 12 x 60 + 34. The second value, 5, shows that both parts are padded to two
    // digits. The ball widget's score labels stay unwired, as the clock does not need them.
    GameEventAdapter::OnGameTimeSync.Invoke(754);
    EXPECT_EQ(ball->gameTime->GetText(), "12:34");
    GameEventAdapter::OnGameTimeSync.Invoke(5);
    EXPECT_EQ(ball->gameTime->GetText(), "00:05");
    Engine::Object::DestroyImmediate(object);

    auto* snow = Flow<CorvidGameFlowManager_Snow>();
    auto* widget = Widget<LevelTargetSnow>(object);
    widget->playerScoreText = Label(object, "score", {-40, 0});
    widget->gameTime = Label(object, "time", {40, 0});
    object->SetActive(true);
    Frames(1);
    // The points come from the flow's own event and not from the hub, and they add up: 3 and then
    // 2 read as 5.
    snow->onClientAddPoint.Invoke(3);
    snow->onClientAddPoint.Invoke(2);
    GameEventAdapter::OnGameTimeSync.Invoke(61);
    EXPECT_EQ(widget->playerScoreText->GetText(), "5");
    EXPECT_EQ(widget->gameTime->GetText(), "01:01");
    // Proves that the widget was subscribed; without it, the zero after the destruction would also
    // pass for a widget that had not hooked in at all.
    ASSERT_EQ(snow->onClientAddPoint.Count(), 1u);
    // A widget gone at level over no longer hears the flow.
    Engine::Object::DestroyImmediate(object);
    EXPECT_EQ(snow->onClientAddPoint.Count(), 0u);
    // Raised with the widget already destroyed: a subscription left behind would call into a dead
    // object here.
    snow->onClientAddPoint.Invoke(4);
}

TEST_F(LevelTargetTest, TheItemCountRunsOnTheFlightAndItemFlowsOnlyAndLetsGoOfThem)
{
    PlayerBase& me = Human(1, 0, 0, true);
    enum class Kind
    {
        Fly,
        Items,
        Other
    };
    struct Case
    {
        Kind kind;
        const char* shown;
        bool activeAfter; // after the item battle's close
    };
    for (const Case& c : {Case{Kind::Fly, "5", true}, Case{Kind::Items, "5", false}, Case{Kind::Other, "", false}})
    {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Flow() replaces the static instance on each call, so exactly one of the three calls may
        // run per case; the conditions keep the other two from overwriting it.
        CorvidGameFlowManager_Fly* fly = c.kind == Kind::Fly ? Flow<CorvidGameFlowManager_Fly>() : nullptr;
        CorvidGameFlowManager_UnLtdItem* items =
            c.kind == Kind::Items ? Flow<CorvidGameFlowManager_UnLtdItem>() : nullptr;
        if (c.kind == Kind::Other)
            Flow();
        Engine::SceneObject* object = nullptr;
        auto* widget = Widget<LevelTargetFly>(object);
        widget->ItemNumText = Label(object, "items", {0, 0});
        object->SetActive(true);
        Frames(1);
        if (c.kind == Kind::Other)
        {
            EXPECT_FALSE(object->ActiveSelf()) << "no item flow: hidden at start";
            Engine::Object::DestroyImmediate(object);
            continue;
        }
        // 2 and then 3 must read as "5", so the widget adds to the count instead of replacing it.
        // The two flows pass the player differently, one by reference and the other by pointer,
        // hence the branch.
        for (int num : {2, 3})
        {
            if (fly != nullptr)
                fly->onClientSetPlayerItem.Invoke(me, num);
            else
                items->onClientSetPlayerItem.Invoke(&me, num);
        }
        EXPECT_EQ(widget->ItemNumText->GetText(), c.shown);
        if (items != nullptr)
            items->OnClientCloseUI.Invoke();
        EXPECT_EQ(object->ActiveSelf(), c.activeAfter);
        // In the item battle the close event has already switched the object off, so the counts
        // below also cover a widget that is destroyed while hidden.
        Engine::Object::DestroyImmediate(object);
        // Gone with the level's end, it no longer hears the flow.
        if (fly != nullptr)
        {
            EXPECT_EQ(fly->onClientSetPlayerItem.Count(), 0u);
        }
        if (items != nullptr)
        {
            EXPECT_EQ(items->onClientSetPlayerItem.Count(), 0u);
            EXPECT_EQ(items->OnClientCloseUI.Count(), 0u);
            items->onClientSetPlayerItem.Invoke(&me, 1);
        }
    }
}

// ---------------- team scores ----------------

namespace
{
// Keeps the raw animators next to the widget so tests can read states and triggers by team index.
// An entry of text may be null; the object belongs to the scene, and a test that builds several
// destroys each before the next.
struct TeamWidget
{
    LevelTargetTeamScore* widget = nullptr;
    Engine::SceneObject* object = nullptr;
    std::vector<Engine::Animator*> team;
    std::vector<Engine::Animator*> text;
};
} // namespace

class TeamScoreTest : public LevelTargetTest
{
protected:
    // Builds the whole panel for one row. With addScore an event carries an increment, without it
    // the team's new total; percent puts "%" behind the numbers. Four columns are built whatever
    // the group count, so a smaller count shows that the widget hides the surplus.
    TeamWidget Make(bool addScore, bool percent, int groups = 4)
    {
        Flow();
        Row({{{"GroupCount", groups}, {"AddScore", addScore ? 1 : 0}, {"ShowPercent", percent ? 1 : 0}}, {}});
        TeamWidget t;
        t.widget = Widget<LevelTargetTeamScore>(t.object);
        t.object->GetComponent<Engine::Image>()->SetEnabled(false);
        const Engine::Color colors[] = {{0.95f, 0.3f, 0.3f, 1}, {0.3f, 0.5f, 0.95f, 1}, {0.3f, 0.85f, 0.4f, 1},
                                        {0.95f, 0.8f, 0.2f, 1}};
        for (int k = 0; k < 4; ++k)
        {
            // Columns are 100 wide and 110 apart, centred at -165, -55, 55 and 165. They span -215
            // to 215 and so fit the 460-wide panel.
            Engine::SceneObject* item = MakeRect(t.object, "team", {0.5f, 0.5f}, {-165.0f + 110.0f * k, 0}, {100, 84});
            item->AddComponent<Engine::Image>()->SetColor({0.1f, 0.12f, 0.2f, 0.9f});
            Engine::SceneObject* bg = MakeRect(item, "pulse", {0.5f, 0.5f}, {0, 0}, {100, 84});
            Engine::SceneObject* mine = MakeRect(item, "mine", {0.5f, 0.5f}, {0, -38}, {80, 6});
            mine->AddComponent<Engine::Image>()->SetColor({1, 1, 1, 1});
            t.widget->_scoreItems.emplace_back(item);
            t.widget->_scoreBgItems.emplace_back(bg);
            t.widget->_scoreBg1.emplace_back(mine);
            t.widget->_groupScore.emplace_back(Label(item, "score", {0, 4}, 34));
            t.widget->_groupAddScore.emplace_back(Label(item, "add", {0, 60}, 24));
            // The fourth team gets no add-label animator, so the widget is also run with an empty
            // reference in that list.
            t.text.push_back(k == 3 ? nullptr : Animator(item));
            t.widget->_team1TextAnimator.emplace_back(t.text.back());
            t.team.push_back(Animator(item));
            t.widget->_teamAnimator.emplace_back(t.team.back());
            t.widget->TeamColors.push_back(colors[k]);
        }
        t.object->SetActive(true);
        Frames(1);
        // The row is handed over explicitly, once the widget has begun; syncs that arrive without
        // a row are ignored.
        t.widget->SetLevelConfig(ConfigManager::GetRelaxLevel(7));
        return t;
    }
};

TEST_F(TeamScoreTest, IncrementsAndTotalsWriteTheAddLabelSizedByTheStep)
{
    Human(1, 0, 1, true).PlayerWrap()->SetBattleGroupId(1);
    struct Case
    {
        bool addScore;
        bool percent;
        std::vector<int> events; // team 0's event values
        std::vector<const char*> add; // the add label after each
        std::vector<const char*> total;
        std::vector<float> font;
        std::vector<bool> restarted; // "addno" played again
    };
    // A step of 6 is written at size 32, a step of 4 at 28, and 3 or less at 24. In the totals
    // case the repeated 6 is a step of zero and leaves label, size and animation alone, while 10
    // after 6 reads "+4" and 7 after 10 reads "-3". An increment of 0, in contrast, is written
    // without a plus and does restart the animation.
    const Case cases[] = {
        {true, false, {6, 4, 3, 0}, {"+6", "+4", "+3", "0"}, {"6", "10", "13", "13"}, {32, 28, 24, 24},
         {true, true, true, true}},
        {true, true, {0}, {"0%"}, {"0%"}, {24}, {true}},
        {false, false, {6, 6, 10, 7}, {"+6", "+6", "+4", "-3"}, {"6", "6", "10", "7"}, {32, 32, 28, 24},
         {true, false, true, true}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.addScore ? (c.percent ? "increments, percent" : "increments") : "totals");
        TeamWidget t = Make(c.addScore, c.percent);
        GameEventAdapter::OnClientGameStart.Invoke();
        EXPECT_TRUE(t.widget->_scoreBg1[1]->ActiveSelf()) << "the own team's highlight";
        EXPECT_FALSE(t.widget->_scoreBg1[0]->ActiveSelf());
        EXPECT_TRUE(Same(t.widget->_groupScore[1]->GetColor(), Engine::Color::White()));
        EXPECT_TRUE(Same(t.widget->_groupScore[0]->GetColor(), t.widget->TeamColors[0]));
        for (std::size_t i = 0; i < c.events.size(); ++i)
        {
            SCOPED_TRACE(i);
            // Puts the animator back to "idle", since "addno" left over from the previous event
            // would look like a restart.
            t.text[0]->Play("idle", 0, 0.0f);
            const std::string before = t.widget->_groupAddScore[0]->GetText();
            GameEventAdapter::OnClientSyncPoint.Invoke(c.events[i], 0);
            EXPECT_EQ(t.widget->_groupAddScore[0]->GetText(), c.add[i]);
            EXPECT_EQ(t.widget->_groupScore[0]->GetText(), c.total[i]);
            EXPECT_FLOAT_EQ(t.widget->_groupAddScore[0]->FontSize(), c.font[i]);
            EXPECT_EQ(t.text[0]->GetCurrentAnimatorStateInfo(0).IsName("addno"), c.restarted[i]);
            if (!c.restarted[i])
            {
                EXPECT_EQ(t.widget->_groupAddScore[0]->GetText(), before);
            }
        }
        Engine::Object::DestroyImmediate(t.object);
    }
    // The pulse scale follows the same steps.
    TeamWidget t = Make(true, false);
    // No game start is raised for this widget, so scores are taken before the panel is shown. Each
    // step is read at once, without a frame in between: the scale is set directly.
    for (auto [step, scale] : {std::pair{6, 1.2f}, {4, 1.0f}, {3, 0.8f}})
    {
        GameEventAdapter::OnClientSyncPoint.Invoke(step, 2);
        EXPECT_FLOAT_EQ(t.widget->_scoreBgItems[2]->GetTransform()->LocalScale().x, scale);
    }
}

TEST_F(TeamScoreTest, TiedLeadersCheerOnceTrailingTeamsOnEveryUpdateAndStrangeTeamsAreIgnored)
{
    Human(1, 0, 0, true);
    TeamWidget t = Make(true, false, 3);
    GameEventAdapter::OnClientGameStart.Invoke();
    EXPECT_FALSE(t.widget->_scoreItems[3]->ActiveSelf()) << "three teams shown";
    // Clears whatever the setup and the game start fired, so the first step sees just its own
    // triggers.
    for (Engine::Animator* a : t.team)
        Fired(a, "Champin"), Fired(a, "Ldelteam");

    struct Step
    {
        int points;
        int team;
        std::array<bool, 4> champin;
        std::array<bool, 4> ldelteam;
    };
    // The totals run 5-0-0, 5-5-0, 5-5-1, 8-5-1, 8-7-1. Team 1 cheers when it draws level, and
    // team 0 does not cheer again, neither then nor when it pulls ahead alone, as it led all
    // along. The fourth team is hidden but still gets the trailing trigger on each valid update.
    const Step steps[] = {
        {5, 0, {true, false, false, false}, {false, true, true, true}},
        {5, 1, {false, true, false, false}, {false, false, true, true}},
        {1, 2, {false, false, false, false}, {false, false, true, true}},
        {3, 0, {false, false, false, false}, {false, true, true, true}},
        {2, 1, {false, false, false, false}, {false, true, true, true}},
        // Teams outside the widget's four: nothing moves.
        {9, 4, {false, false, false, false}, {false, false, false, false}},
        {9, -1, {false, false, false, false}, {false, false, false, false}},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(::testing::Message() << s.points << " to team " << s.team);
        GameEventAdapter::OnClientSyncPoint.Invoke(s.points, s.team);
        for (std::size_t k = 0; k < 4; ++k)
        {
            EXPECT_EQ(Fired(t.team[k], "Champin"), s.champin[k]) << k;
            EXPECT_EQ(Fired(t.team[k], "Ldelteam"), s.ldelteam[k]) << k;
        }
    }
    EXPECT_EQ(t.widget->Scores(), (std::array<int32_t, 4>{8, 7, 1, 0}));
    EXPECT_EQ(t.widget->Leaders(), std::vector<int32_t>{0});
}

TEST_F(TeamScoreTest, WithoutARowEverySyncIsIgnored)
{
    Human(1, 0, 0, true);
    TeamWidget t = Make(true, false);
    // Takes away the row that Make() handed over. The row is still in the table, so the ignored
    // sync shows that the widget goes by the row it was given and does not look one up.
    t.widget->SetLevelConfig(nullptr);
    GameEventAdapter::OnClientSyncPoint.Invoke(4, 0);
    EXPECT_EQ(t.widget->Scores()[0], 0);
}

TEST_F(TeamScoreTest, PictureOfTheTeamScoresWithALeader)
{
    Human(1, 0, 2, true).PlayerWrap()->SetBattleGroupId(2);
    TeamWidget t = Make(true, true);
    GameEventAdapter::OnClientGameStart.Invoke();
    for (auto [points, team] : {std::pair{30, 0}, {55, 1}, {20, 2}, {5, 3}})
        GameEventAdapter::OnClientSyncPoint.Invoke(points, team);
    // The points are increments on empty scores, so they equal the totals, and team 1 leads with
    // 55.
    EXPECT_EQ(t.widget->Leaders(), std::vector<int32_t>{1});
    Frames(30); // the show tween ends
    Engine::PictureWriter writer;
    ASSERT_TRUE(writer.WritePng(Engine::PictureWriter::PicturesFolder() + "/level_target_team_scores.png",
                                Engine::Color(0.55f, 0.7f, 0.85f, 1)));
    EXPECT_EQ(writer.UnknownGlyphs(), 0);
    Engine::PictureWriter::ReleaseSharedCaches();
}

// ---------------- traffic light ----------------

TEST_F(LevelTargetTest, TheTrafficLightFollowsSyncStatesAndOnTheRedLightLevelTheDoll)
{
    struct Case
    {
        const char* level;
        bool shown;
    };
    for (const Case& c : {Case{"Level_Name_1032", true}, Case{"Level_Name_1001", false}})
    {
        SCOPED_TRACE(c.level);
        Flow(8, 5, c.level);
        Engine::SceneObject* object = nullptr;
        auto* light = Widget<LevelTargetTrafficLight>(object);
        light->GreenImageGO = MakeRect(object, "green", {0.5f, 0.5f}, {-60, 0}, {40, 40});
        light->YellowImageGO = MakeRect(object, "yellow", {0.5f, 0.5f}, {0, 0}, {40, 40});
        light->RedImageGO = MakeRect(object, "red", {0.5f, 0.5f}, {60, 0}, {40, 40});
        // Yellow is lit going in, so green alone after the game start shows that the widget itself
        // switched the others off.
        light->YellowImageGO->SetActive(true);
        object->SetActive(true);
        Frames(1);
        GameEventAdapter::OnClientGameStart.Invoke();
        EXPECT_EQ(object->ActiveSelf(), c.shown);
        auto lights = [&]
        {
            // Reads each lamp's own switch, which still answers while the panel around it is
            // hidden, as it is in the second case.
            return std::array<bool, 3>{light->GreenImageGO->ActiveSelf(), light->YellowImageGO->ActiveSelf(),
                                       light->RedImageGO->ActiveSelf()};
        };
        EXPECT_EQ(lights(), (std::array<bool, 3>{true, false, false}));
        struct Step
        {
            int state;
            bool doll; // raised by the doll rather than as a sync point
            std::array<bool, 3> lit; // green, yellow, red
        };
        // States 1 and 2 give red and green; 0 and the unlisted 7 both end on yellow. The sync's
        // second argument is 3 throughout and has no effect on the lamps.
        const Step steps[] = {
            {1, false, {false, false, true}}, {0, false, {false, true, false}}, {7, false, {false, true, false}},
            {2, false, {true, false, false}}, {1, true, {false, false, true}},  {0, true, {false, true, false}},
        };
        // Remembers the lamps for the doll's steps on the other level: they were left green by
        // state 2 and have to stay so through both doll events.
        std::array<bool, 3> was = lights();
        for (const Step& s : steps)
        {
            SCOPED_TRACE(::testing::Message() << s.state << (s.doll ? " doll" : " sync"));
            if (s.doll)
                WoodenManLight::OnLightChange.Invoke(s.state);
            else
                GameEventAdapter::OnClientSyncPoint.Invoke(s.state, 3);
            // Away from the red-light level the doll moves nothing.
            const std::array<bool, 3> expected = s.doll && !c.shown ? was : s.lit;
            EXPECT_EQ(lights(), expected);
            was = lights();
        }
        Engine::Object::DestroyImmediate(object);
        // The doll's event is static and outlives the widget, so a subscription left here would
        // still be in place for the next case.
        EXPECT_EQ(WoodenManLight::OnLightChange.Count(), 0u);
    }
}

// ---------------- level over ----------------

TEST_F(LevelTargetTest, AtLevelOverTheWidgetHidesAtOnceOrInAGroupCompetitionDropsAndGoesLater)
{
    struct Case
    {
        GameMode mode;
        bool secondLevelOver;
    };
    for (const Case& c : {Case{GameMode::Relax, false}, Case{GameMode::GroupCompetition, false},
                          Case{GameMode::GroupCompetition, true}})
    {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.mode) << " " << c.secondLevelOver);
        Flow();
        controller->ModeController().GameMode = c.mode;
        Engine::SceneObject* object = nullptr;
        Widget<LevelTargetSurvive>(object);
        // Turns null once the object is destroyed, whereas the raw pointer would dangle; the
        // checks for existence go through this reference.
        Engine::Ref<Engine::SceneObject> alive(object);
        object->SetActive(true);
        Frames(1);
        GameEventAdapter::OnClientGameStart.Invoke();
        // 0.75 s, well past the 0.2 s show, so the height read next is the resting one.
        Frames(15, 0.05f);
        const float y = object->GetTransform()->Position().y;
        GameEventAdapter::OnClientLevelCompleted.Invoke("win");
        if (c.mode != GameMode::GroupCompetition)
        {
            Frames(15, 0.05f);
            EXPECT_EQ(alive.Get(), nullptr) << "hidden and gone once the tween ran back";
            continue;
        }
        // 0.6 s, just over the 0.5 s the drop takes, so the panel has arrived 100 units lower.
        Frames(12, 0.05f);
        EXPECT_NEAR(object->GetTransform()->Position().y, y - 100.0f, 0.5f);
        // Seconds since the latest level over; the remaining wait is worked out from it.
        float waited = 0.6f;
        if (c.secondLevelOver)
        {
            Frames(60, 0.05f); // 3.6 s into the first wait
            GameEventAdapter::OnClientLevelCompleted.Invoke("win");
            Frames(12, 0.05f);
            // The second level over drops the panel by another 100 from where it stood, hence 200
            // below the start.
            EXPECT_NEAR(object->GetTransform()->Position().y, y - 200.0f, 0.5f);
            waited = 0.6f;
        }
        // Runs about 5.6 s more, up to some 6.2 s after the latest level over; the 0.3 s margin
        // absorbs a frame lost to rounding. In the repeated case that is 9.8 s after the first
        // one, so the panel survives only if the second event replaced the first wait.
        Frames(static_cast<int>((6.5f - waited - 0.3f) / 0.05f), 0.05f);
        ASSERT_NE(alive.Get(), nullptr) << "still there before the 6.5 s";
        // One more second reaches about 7.2 s, enough for the 6.5 s delay and the 0.2 s tween
        // back, after which the object is destroyed.
        Frames(20, 0.05f);
        EXPECT_EQ(alive.Get(), nullptr) << "hidden 6.5 s after the (last) level over";
    }
}
