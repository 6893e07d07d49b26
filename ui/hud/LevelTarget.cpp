/*
 * Shows a level's objective on the battle screen: scores, clock, quota, lights or a revive
 * countdown, with one widget class per kind of level. LevelTargetBase listens for game start,
 * which leads to InnerShowGameUI, and for level completion, which leads through HideNow to the
 * destruction of the scene object. Subclasses add their own subscriptions and drop them in
 * OnRemoved after calling the base version. The events outlive the widgets, so handlers hold a Ref
 * and do nothing once the widget is gone. Labels and animators may be unset; the code skips those
 * it lacks.
 */
#include "ui/hud/LevelTarget.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ClipAnimation.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/rendering/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "framework/tables/ILevelMode.h"
#include "framework/text/StringFormat.h"
#include "gear/core/FloorGearLinks.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/routine/RoutineManager.h"
#include "match/CorvidGameFlowManager.h"
#include "match/GameFlowController.h"
#include "modes/field/CorvidGameFlowManager_UnLtdItem.h"
#include "modes/race/CorvidGameFlowManager_Fly.h"
#include "modes/race/CorvidGameFlowManager_Snow.h"
#include "modes/team/CorvidGameFlowManager_Hunt.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerWrapper.h"
#include "modes/team/CorvidGameFlowManager_Bulb.h"
#include "ui/hud/PlayerTeamInfo.h"
#include "ui/hud/ScoreBoard.h"
#include "ui/toolkit/Tweener.h"

#include <algorithm>

using namespace Wobbly;

namespace
{
void SetLabel(const Engine::Ref<Engine::Text>& label, const std::string& text)
{
    if (Engine::Text* t = label.Get())
        t->SetText(text);
}

void Tint(const Engine::Ref<Engine::Text>& label, Engine::Color color)
{
    if (Engine::Text* t = label.Get())
        t->SetColor(color);
}

Engine::Color Hex(const char* html)
{
    Engine::Color color = Engine::Color::White();
    Engine::TextMarkup::ParseColor(html, color);
    return color;
}

// The level's row; a table that cannot be read counts as a level without one.
const Template::ILevelMode* LevelRow()
{
    try
    {
        return CurrentLevelMode();
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

// The count label in the warning colour while `remaining` is within the row's warning number, with the
// heartbeat within its heartbeat number; white otherwise.
void WarningStep(int32_t remaining, bool mayBeat, const char* warning, const Engine::Ref<Engine::Text>& count,
                 const Engine::Ref<Engine::Text>& quota, const Engine::Ref<Engine::ClipAnimation>& animation)
{
    const Template::ILevelMode* row = LevelRow();
    // The limit itself already warns: with a warning number of 3, a remaining 4 stays white and 3
    // is coloured. Without a row there is no warning at all.
    if (row == nullptr || row->NumberWarning() < remaining)
    {
        Tint(count, Engine::Color::White());
        Tint(quota, Engine::Color::White());
        return;
    }
    Tint(count, Hex(warning));
    Tint(quota, Engine::Color::White());
    // Reached only inside the warning range, so a heartbeat number above the warning number does
    // not make the beat start earlier.
    if (row->NumberHeartbeat() >= remaining && mayBeat)
        if (Engine::ClipAnimation* anim = animation.Get())
            anim->Play("heartbeat");
}

// Minutes and seconds with two digits each: 125 seconds give 125 / 60 = 2 and 125 % 60 = 5, so
// "02:05".
std::string Clock(int32_t seconds)
{
    return FrameWork::Format("{0:00}:{1:00}", seconds / 60, seconds % 60);
}
} // namespace

// ---------------- LevelTargetBase ----------------

void LevelTargetBase::OnCreated()
{
    // The handlers capture a Ref instead of `this`, because the events are shared and may be
    // raised after this widget has been destroyed.
    Engine::Ref<LevelTargetBase> self(this);
    _gameStart = GameEventAdapter::OnClientGameStart.Add(
        [self]
        {
            if (LevelTargetBase* widget = self.Get())
                widget->InnerShowGameUI();
        });
    _levelCompleted = GameEventAdapter::OnClientLevelCompleted.Add(
        [self](const std::string& result)
        {
            if (LevelTargetBase* widget = self.Get())
                widget->OnLevelCompleted(result);
        });
    Tweener = GetComponent<FrameWork::Tween::Tweener>();
    bg = GetTransform();
}

void LevelTargetBase::OnDestroyed()
{
    // Teardown lives in OnRemoved so that subclasses can add their own unsubscribing to it.
    OnRemoved();
}

void LevelTargetBase::OnRemoved()
{
    // Stops the pending hide first, so that the timer started in OnLevelCompleted does not outlive
    // the widget.
    _delayedHide.Stop();
    _delayedHide = Engine::RoutineHandle();
    GameEventAdapter::OnClientGameStart.Remove(_gameStart);
    GameEventAdapter::OnClientLevelCompleted.Remove(_levelCompleted);
}

void LevelTargetBase::InnerShowGameUI()
{
    if (FrameWork::Tween::Tweener* tweener = Tweener.Get())
        tweener->Play(true);
}

void LevelTargetBase::SetLevelConfig(const Template::ILevelMode* levelModeConfig)
{
    // Keeps the pointer and not a copy, so the row has to stay loaded for as long as the widget
    // reads it. Null is allowed; the readers check for it.
    LevelModeConfig = levelModeConfig;
}

void LevelTargetBase::OnLevelCompleted(const std::string&)
{
    // A repeated completion replaces the pending hide instead of adding a second timer.
    _delayedHide.Stop();
    _delayedHide = Engine::RoutineHandle();
    const GameFlowController* controller = GameFlowController::Instance();
    // Only the group competition delays the hide; any other mode, or a missing controller, hides
    // at once.
    if (controller == nullptr || controller->ModeController().GameMode != GameMode::GroupCompetition)
    {
        HideNow();
        return;
    }
    // The target is relative to where the widget stands now, so the drop has the same length on
    // any layout.
    Engine::Tweens::MoveY(bg, bg->Position().y - kGroupDrop, kGroupDropTime);
    if (FrameWork::RoutineManager* runner = FrameWork::RoutineManager::Instance())
    {
        Engine::Ref<LevelTargetBase> self(this);
        // The routine manager runs the timer, not this widget, so the callback has to check that
        // the widget still exists.
        _delayedHide = runner->DelayCall(kGroupHideDelay,
                                         [self]
                                         {
                                             if (LevelTargetBase* widget = self.Get())
                                                 widget->HideNow();
                                         });
    }
}

// Plays the opening tween backwards and destroys the scene object when it has finished. Without a
// tweener the widget is neither hidden nor destroyed here.
void LevelTargetBase::HideNow()
{
    FrameWork::Tween::Tweener* tweener = Tweener.Get();
    if (tweener == nullptr)
        return;
    tweener->Play(false);
    Engine::Ref<LevelTargetBase> self(this);
    tweener->SetOnFinished(FrameWork::Tween::EventDelegate::Callback(
        [self]
        {
            LevelTargetBase* widget = self.Get();
            if (widget == nullptr)
                return;
            if (FrameWork::Tween::Tweener* t = widget->Tweener.Get())
                t->OnFinished.clear();
            Engine::Object::Destroy(widget->GetSceneObject());
        }));
}

// ---------------- LevelTargetBall ----------------

void LevelTargetBall::Fields(Engine::FieldVisitor& f)
{
    f.Field("group0Score", group0Score);
    f.Field("group1Score", group1Score);
    f.Field("gameTime", gameTime);
    f.Field("group0AddPointText", group0AddPointText);
    f.Field("group1AddPointText", group1AddPointText);
    f.Field("group0AddPointAnimator", group0AddPointAnimator);
    f.Field("group1AddPointAnimator", group1AddPointAnimator);
}

void LevelTargetBall::OnBegin()
{
    // Time and points arrive through separate events; the point event carries the change in score
    // and the team's index.
    Engine::Ref<LevelTargetBall> self(this);
    _time = GameEventAdapter::OnGameTimeSync.Add(
        [self](int32_t seconds)
        {
            if (LevelTargetBall* widget = self.Get())
                widget->UpdateTime(seconds);
        });
    _points = GameEventAdapter::OnClientSyncPoint.Add(
        [self](int32_t point, int32_t index)
        {
            if (LevelTargetBall* widget = self.Get())
                widget->UpdateScore(point, index);
        });
}

void LevelTargetBall::OnRemoved()
{
    LevelTargetBase::OnRemoved();
    GameEventAdapter::OnGameTimeSync.Remove(_time);
    GameEventAdapter::OnClientSyncPoint.Remove(_points);
}

void LevelTargetBall::InnerShowGameUI()
{
    LevelTargetBase::InnerShowGameUI();
    for (const Engine::Ref<Engine::Text>* label : {&group0AddPointText, &group1AddPointText})
        if (Engine::Text* text = label->Get())
            text->SetText("");
    // A normalised time of 1 puts the state at its end, so the add-point effect rests in its final
    // pose instead of playing at game start. An animator without the state is left alone.
    for (const Engine::Ref<Engine::Animator>* animator : {&group0AddPointAnimator, &group1AddPointAnimator})
        if (Engine::Animator* a = animator->Get(); a != nullptr && a->HasState(0, Engine::Animator::StringToHash("addno")))
            a->Play("addno", 0, 1.0f);
    // Adding zero points redraws the labels without changing a score.
    UpdateScore(0, 0);
    UpdateScore(0, 1);
}

void LevelTargetBall::UpdateTime(int32_t seconds)
{
    SetLabel(gameTime, Clock(seconds));
}

void LevelTargetBall::UpdateScore(int32_t point, int32_t index)
{
    // The widget has two teams: a sync point naming another is not this level's.
    if (index < 0 || index > 1)
        return;
    // The point is a difference, not a total: a team at 2 that receives 1 shows 3. Both labels are
    // rewritten, but the score board hears only of the team that changed.
    _scores[static_cast<std::size_t>(index)] += point;
    SetLabel(group0Score, FrameWork::Format("{0}", _scores[0]));
    SetLabel(group1Score, FrameWork::Format("{0}", _scores[1]));
    if (ScoreBoard* board = ScoreBoard::instance())
        board->UpdateGroupScore(index, _scores[static_cast<std::size_t>(index)]);
}

// ---------------- LevelTargetGoal ----------------

void LevelTargetGoal::Fields(Engine::FieldVisitor& f)
{
    f.Field("GoalNumText", GoalNumText);
    f.Field("GoalNum", GoalNum);
    f.Field("GoalNumAnimation", GoalNumAnimation);
}

void LevelTargetGoal::OnBegin()
{
    Engine::Ref<LevelTargetGoal> self(this);
    // The player in the event is ignored, since any goal counts one towards the quota.
    _goal = GameEventAdapter::OnClientPlayerGoal.Add(
        [self](IPlayer*)
        {
            if (LevelTargetGoal* widget = self.Get())
                widget->UpdatePlayerNum();
        });
}

void LevelTargetGoal::OnRemoved()
{
    LevelTargetBase::OnRemoved();
    GameEventAdapter::OnClientPlayerGoal.Remove(_goal);
}

void LevelTargetGoal::InnerShowGameUI()
{
    LevelTargetBase::InnerShowGameUI();
    UpdatePlayerNum();
}

void LevelTargetGoal::UpdatePlayerNum()
{
    // Each call counts one more, including the one from InnerShowGameUI, so this must not be
    // called just to redraw.
    ++_winnerNum;
    const CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
    const int32_t quota = flow != nullptr ? flow->WinnerNum() : 0;
    // The shown number stops at the quota: with a quota of 8, a ninth goal still reads 8. Without
    // a flow the quota is 0 and the label reads 0 or less.
    SetLabel(GoalNumText, FrameWork::Format("{0}", std::min(_winnerNum, quota)));
    SetLabel(GoalNum, FrameWork::Format("/{0}", quota));
    // The beat only while someone is through: the warning may already hold at a quota of one or two.
    WarningStep(quota - _winnerNum, _winnerNum > 0, kWarningColor, GoalNumText, GoalNum, GoalNumAnimation);
}

// ---------------- LevelTargetSurvive ----------------

void LevelTargetSurvive::Fields(Engine::FieldVisitor& f)
{
    f.Field("killNumText", killNumText);
    f.Field("killNum", killNum);
    f.Field("SurviveNumAnimation", SurviveNumAnimation);
}

void LevelTargetSurvive::OnBegin()
{
    Engine::Ref<LevelTargetSurvive> self(this);
    // The number in the event is ignored: one event counts as one player out.
    _out = GameEventAdapter::OnUpdateHumanNum.Add(
        [self](int32_t)
        {
            if (LevelTargetSurvive* widget = self.Get())
                widget->UpdatePlayerNum();
        });
}

void LevelTargetSurvive::OnRemoved()
{
    LevelTargetBase::OnRemoved();
    GameEventAdapter::OnUpdateHumanNum.Remove(_out);
}

void LevelTargetSurvive::InnerShowGameUI()
{
    LevelTargetBase::InnerShowGameUI();
    UpdatePlayerNum();
}

void LevelTargetSurvive::UpdatePlayerNum()
{
    // As with the goal widget, every call raises the count, including the one at game start.
    ++_killedNum;
    const CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
    // On phones PlayerNum is the alive count of this round, so this is the round's quota of players out.
    const int32_t quota = flow != nullptr ? flow->PlayerNum() - flow->WinnerNum() : 0;
    // With 20 players and 12 winners the quota is 8. The count is written as it is and is not
    // capped at that number.
    SetLabel(killNumText, FrameWork::Format("{0}", _killedNum));
    SetLabel(killNum, FrameWork::Format("/{0}", quota));
    Tint(killNumText, Hex(kCountColor));
    Tint(killNum, Engine::Color::White());
    // The beat plays on every change here, without asking the level's row for a warning number.
    if (Engine::ClipAnimation* anim = SurviveNumAnimation.Get())
        anim->Play("heartbeat");
}

// ---------------- LevelTargetHunt ----------------

void LevelTargetHunt::Fields(Engine::FieldVisitor& f)
{
    f.Field("humanNum", humanNum);
    f.Field("humanNumtext", humanNumtext);
    f.Field("HumanNumAnimation", HumanNumAnimation);
}

void LevelTargetHunt::OnBegin()
{
    Engine::Ref<LevelTargetHunt> self(this);
    _humans = GameEventAdapter::OnUpdateHumanNum.Add(
        [self](int32_t humans)
        {
            if (LevelTargetHunt* widget = self.Get())
                widget->UpdateHumanNum(humans);
        });
    // Takes the number the flow already has, so that the label is right before the first update
    // event arrives. In another mode the cast gives null and the label waits for the event.
    if (const auto* hunt = dynamic_cast<const CorvidGameFlowManager_Hunt*>(CorvidGameFlowManager::instance))
        UpdateHumanNum(hunt->HumanCount());
}

void LevelTargetHunt::OnRemoved()
{
    LevelTargetBase::OnRemoved();
    GameEventAdapter::OnUpdateHumanNum.Remove(_humans);
}

void LevelTargetHunt::UpdateHumanNum(int32_t currentHumanNum)
{
    // The total is the highest number seen so far: 5 and then 3 read "3" and "/5", while a later 6
    // raises the total to 6.
    _maxHumanCount = std::max(_maxHumanCount, currentHumanNum);
    SetLabel(humanNum, FrameWork::Format("{0}", currentHumanNum));
    SetLabel(humanNumtext, FrameWork::Format("/{0}", _maxHumanCount));
    // Fewer humans left is the warning here, so the current number itself is the remaining one.
    WarningStep(currentHumanNum, true, kWarningColor, humanNum, humanNumtext, HumanNumAnimation);
}

// ---------------- LevelTargetSnow ----------------

void LevelTargetSnow::Fields(Engine::FieldVisitor& f)
{
    f.Field("playerScoreText", playerScoreText);
    f.Field("gameTime", gameTime);
}

void LevelTargetSnow::OnBegin()
{
    Engine::Ref<LevelTargetSnow> self(this);
    _time = GameEventAdapter::OnGameTimeSync.Add(
        [self](int32_t seconds)
        {
            if (LevelTargetSnow* widget = self.Get())
                widget->UpdateTime(seconds);
        });
    if (auto* snow = dynamic_cast<CorvidGameFlowManager_Snow*>(CorvidGameFlowManager::instance))
    {
        // The flow is remembered so that OnRemoved unsubscribes from this very object, even if the
        // global instance has changed by then.
        _snowFlow = snow;
        _points = snow->onClientAddPoint.Add(
            [self](int32_t point)
            {
                if (LevelTargetSnow* widget = self.Get())
                    widget->AddPoint(point);
            });
    }
}

void LevelTargetSnow::OnRemoved()
{
    // The points event belongs to the flow and not to the shared adapter, so it needs its own
    // removal, and only if that flow still exists.
    LevelTargetBase::OnRemoved();
    GameEventAdapter::OnGameTimeSync.Remove(_time);
    // A widget gone at level over must not hear the flow's later points.
    if (auto* snow = dynamic_cast<CorvidGameFlowManager_Snow*>(_snowFlow.Get()))
        snow->onClientAddPoint.Remove(_points);
    // Clears the link, so that a second removal finds no flow to unsubscribe from.
    _snowFlow = nullptr;
    _points = 0;
}

void LevelTargetSnow::AddPoint(int32_t point)
{
    // The event carries the change, so the running total is kept here.
    _score += point;
    SetLabel(playerScoreText, FrameWork::Format("{0}", _score));
}

void LevelTargetSnow::UpdateTime(int32_t seconds)
{
    SetLabel(gameTime, Clock(seconds));
}

// ---------------- LevelTargetFly ----------------

void LevelTargetFly::Fields(Engine::FieldVisitor& f)
{
    f.Field("ItemNumText", ItemNumText);
}

void LevelTargetFly::OnBegin()
{
    Engine::Ref<LevelTargetFly> self(this);
    CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
    // Two kinds of flow feed this widget. Their item events differ in signature, one passing the
    // player by reference and one by pointer, so each needs its own handler.
    if (auto* fly = dynamic_cast<CorvidGameFlowManager_Fly*>(flow))
    {
        _flow = fly;
        _items = fly->onClientSetPlayerItem.Add(
            [self](PlayerBase&, int32_t num)
            {
                if (LevelTargetFly* widget = self.Get())
                    widget->AddItems(num);
            });
    }
    else if (auto* items = dynamic_cast<CorvidGameFlowManager_UnLtdItem*>(flow))
    {
        _flow = items;
        _items = items->onClientSetPlayerItem.Add(
            [self](PlayerBase*, int32_t num)
            {
                if (LevelTargetFly* widget = self.Get())
                    widget->AddItems(num);
            });
        // Only this flow can close the widget early; it is switched off but not destroyed, so its
        // subscriptions stay until OnRemoved.
        _close = items->OnClientCloseUI.Add(
            [self]
            {
                if (LevelTargetFly* widget = self.Get())
                    widget->GetSceneObject()->SetActive(false);
            });
    }
    else
    {
        // Any other flow, or none, has no items to count, so the widget hides itself.
        GetSceneObject()->SetActive(false);
    }
}

void LevelTargetFly::OnRemoved()
{
    LevelTargetBase::OnRemoved();
    Unhook();
}

void LevelTargetFly::Unhook()
{
    // A widget gone at level over must not hear the flow's later events.
    Engine::Component* flow = _flow.Get();
    // The ids belong to the event they came from, so the flow's type decides where they are
    // removed. A destroyed flow fails both casts, and then only the fields are reset.
    if (auto* fly = dynamic_cast<CorvidGameFlowManager_Fly*>(flow))
        fly->onClientSetPlayerItem.Remove(_items);
    else if (auto* items = dynamic_cast<CorvidGameFlowManager_UnLtdItem*>(flow))
    {
        items->onClientSetPlayerItem.Remove(_items);
        items->OnClientCloseUI.Remove(_close);
    }
    _flow = nullptr;
    _items = 0;
    _close = 0;
}

void LevelTargetFly::AddItems(int32_t num)
{
    // The number is a change that may also be negative: 3 and then -1 leave 2.
    _itemNum += num;
    SetLabel(ItemNumText, FrameWork::Format("{0}", _itemNum));
}

// ---------------- LevelTargetTeamScore ----------------

void LevelTargetTeamScore::Fields(Engine::FieldVisitor& f)
{
    f.Field("_groupScore", _groupScore);
    f.Field("_groupAddScore", _groupAddScore);
    f.Field("_scoreItems", _scoreItems);
    f.Field("_team1TextAnimator", _team1TextAnimator);
    f.Field("_teamAnimator", _teamAnimator);
    f.Field("_scoreBgItems", _scoreBgItems);
    f.Field("_scoreBg1", _scoreBg1);
    f.Field("TeamColors", TeamColors);
}

void LevelTargetTeamScore::OnBegin()
{
    _maxGroupscore = 0;
    _maxScoreGroup.reserve(kTeams);
    Engine::Ref<LevelTargetTeamScore> self(this);
    _points = GameEventAdapter::OnClientSyncPoint.Add(
        [self](int32_t score, int32_t index)
        {
            // Whether the number is a total or a change depends on the level's row, which SynScore
            // looks up.
            if (LevelTargetTeamScore* widget = self.Get())
                widget->SynScore(score, index);
        });
}

void LevelTargetTeamScore::OnRemoved()
{
    LevelTargetBase::OnRemoved();
    GameEventAdapter::OnClientSyncPoint.Remove(_points);
}

void LevelTargetTeamScore::SetLevelConfig(const Template::ILevelMode* levelModeConfig)
{
    // The row has to be stored first, because SynScore returns early without one.
    LevelTargetBase::SetLevelConfig(levelModeConfig);
    SynScore(0, 0);
    // With a group count of 3, items 0 to 2 are shown and later ones hidden. Without a row the
    // count is 0 and every item is hidden.
    const int32_t groups = levelModeConfig != nullptr ? levelModeConfig->GroupCount() : 0;
    for (std::size_t i = 0; i < _scoreItems.size(); ++i)
        if (Engine::SceneObject* item = _scoreItems[i].Get())
            item->SetActive(static_cast<int32_t>(i) < groups);
}

void LevelTargetTeamScore::InnerShowGameUI()
{
    LevelTargetBase::InnerShowGameUI();
    const GameFlowController* controller = GameFlowController::Instance();
    _localPlayer = controller != nullptr ? controller->LocalPlayer() : nullptr;
    // -1 matches no index, so without a local player or its wrapper no team is highlighted.
    const int32_t own = _localPlayer != nullptr && _localPlayer->PlayerWrap() ? _localPlayer->PlayerWrap()->BattleGroupId() : -1;
    for (std::size_t k = 0; k < _scoreBg1.size(); ++k)
    {
        const bool mine = static_cast<int32_t>(k) == own;
        if (Engine::SceneObject* highlight = _scoreBg1[k].Get())
            highlight->SetActive(mine);
        // The own team's score is white against its highlight; the others take their team colour,
        // or white where the list is too short.
        if (k < _groupScore.size())
            Tint(_groupScore[k], mine || k >= TeamColors.size() ? Engine::Color::White() : TeamColors[k]);
    }
    for (std::size_t k = 0; k < _groupScore.size() && k < kTeams; ++k)
    {
        if (k < _groupAddScore.size())
            SetLabel(_groupAddScore[k], "");
        // Zeroed before the redraw, so that UpdateScore sees a change of 0 instead of a drop from
        // an earlier score.
        _scores[k] = 0;
        UpdateScore(0, static_cast<int32_t>(k));
    }
}

// Turns an incoming number into the team's new total and passes it on to UpdateScore. Nothing
// happens until a level row is set.
void LevelTargetTeamScore::SynScore(int32_t score, int32_t index)
{
    // A team this widget does not have is not this level's.
    if (LevelModeConfig == nullptr || index < 0 || index >= static_cast<int32_t>(kTeams))
        return;
    const std::size_t team = static_cast<std::size_t>(index);
    // In adding mode 2 on top of 10 gives 12. Otherwise the number is the total itself, and an
    // unchanged total is dropped so that the effect does not replay.
    if (LevelModeConfig->AddScore())
        score = _scores[team] + score;
    else if (score == _scores[team])
        return;
    // Played from time 0, so points in quick succession restart the effect.
    if (team < _team1TextAnimator.size())
        if (Engine::Animator* animator = _team1TextAnimator[team].Get();
            animator != nullptr && animator->HasState(0, Engine::Animator::StringToHash("addno")))
            animator->Play("addno", 0, 0.0f);
    UpdateScore(score, index);
}

void LevelTargetTeamScore::UpdateScore(int32_t score, int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(kTeams))
        return;
    const std::size_t team = static_cast<std::size_t>(index);
    // Read before the new score is stored below, or the difference would always be 0.
    const int32_t old = _scores[team];
    const int32_t diff = score - old;
    // Bigger gains look bigger: 6 and more give size 32 and scale 1.2, 4 and 5 give 28 and 1.0,
    // and 3 or less, losses included, give 24 and 0.8.
    const float fontSize = diff > 5 ? 32.0f : diff > 3 ? 28.0f : 24.0f;
    const float scale = diff > 5 ? 1.2f : diff > 3 ? 1.0f : 0.8f;
    const char* percent = LevelModeConfig != nullptr && LevelModeConfig->ShowPercent() ? "%" : "";
    if (team < _groupAddScore.size())
        if (Engine::Text* add = _groupAddScore[team].Get())
        {
            add->SetFontSize(fontSize);
            // Only a gain needs a sign added, since a negative number brings its own: 10 to 14
            // reads "+4" and 14 to 10 reads "-4".
            add->SetText(FrameWork::Format("{0}{1}{2}", old < score ? "+" : "", diff, percent));
        }
    if (team < _scoreBgItems.size())
        if (Engine::SceneObject* bg = _scoreBgItems[team].Get())
            bg->GetTransform()->SetLocalScale({scale, scale, 1.0f});
    _scores[team] = score;
    // Must come after the score is stored, because it compares the stored scores of all teams.
    GetMaxScore();
    if (team < _groupScore.size())
        SetLabel(_groupScore[team], FrameWork::Format("{0}{1}", score, percent));
}

void LevelTargetTeamScore::GetMaxScore()
{
    // Finds the best score and every team that holds it, so a tie has several leaders: with two
    // teams on 5 and the rest lower, both are marked.
    _maxGroupscore = *std::max_element(_scores.begin(), _scores.end());
    _maxScoreGroup.clear();
    // While the best score is 0 nobody leads, and the animators are left as they are.
    if (_maxGroupscore == 0)
        return;
    for (std::size_t k = 0; k < kTeams; ++k)
        if (_scores[k] == _maxGroupscore)
            _maxScoreGroup.push_back(static_cast<int32_t>(k));
    for (std::size_t j = 0; j < _scoreItems.size() && j < kTeams; ++j)
    {
        if (std::find(_maxScoreGroup.begin(), _maxScoreGroup.end(), static_cast<int32_t>(j)) != _maxScoreGroup.end())
            SetChampin(j);
        else
            SetLdelteam(j);
    }
}

void LevelTargetTeamScore::SetChampin(std::size_t team)
{
    // The mark keeps the trigger from firing again on each score update while the team stays in
    // the lead.
    if (_laetMaxScoreGroup[team])
        return;
    _laetMaxScoreGroup[team] = true;
    if (team < _teamAnimator.size())
        if (Engine::Animator* animator = _teamAnimator[team].Get())
        {
            animator->SetEnabled(true);
            animator->SetTrigger("Champin");
        }
}

void LevelTargetTeamScore::SetLdelteam(std::size_t team)
{
    // Clearing the mark lets the team's animation fire again when it regains the lead.
    _laetMaxScoreGroup[team] = false;
    if (team < _teamAnimator.size())
        if (Engine::Animator* animator = _teamAnimator[team].Get())
        {
            animator->SetEnabled(true);
            animator->SetTrigger("Ldelteam");
        }
}

// ---------------- LevelTargetTrafficLight ----------------

void LevelTargetTrafficLight::Fields(Engine::FieldVisitor& f)
{
    f.Field("GreenImageGO", GreenImageGO);
    f.Field("YellowImageGO", YellowImageGO);
    f.Field("RedImageGO", RedImageGO);
}

void LevelTargetTrafficLight::OnBegin()
{
    Engine::Ref<LevelTargetTrafficLight> self(this);
    // Here the point number of the event is the light's state, and the team index has no use.
    _points = GameEventAdapter::OnClientSyncPoint.Add(
        [self](int32_t state, int32_t)
        {
            if (LevelTargetTrafficLight* widget = self.Get())
                widget->SetState(state);
        });
    // The red-light level's flow raises no sync point: there the lights follow the doll.
    _doll = WoodenManLight::OnLightChange.Add(
        [self](int32_t phase)
        {
            // The doll's event is shared, so a widget in another level has to ignore it.
            if (LevelTargetTrafficLight* widget = self.Get(); widget != nullptr && OnLightLevel())
                widget->SetState(phase);
        });
}

void LevelTargetTrafficLight::OnRemoved()
{
    LevelTargetBase::OnRemoved();
    GameEventAdapter::OnClientSyncPoint.Remove(_points);
    WoodenManLight::OnLightChange.Remove(_doll);
}

bool LevelTargetTrafficLight::OnLightLevel()
{
    const CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
    // Read from the current flow at each call, so the answer follows the level that is running at
    // that moment.
    return flow != nullptr && flow->levelName == kLevelName;
}

void LevelTargetTrafficLight::InnerShowGameUI()
{
    LevelTargetBase::InnerShowGameUI();
    // The widget hides itself outside the light level. The lights are still set to green below, so
    // their state is defined in either case.
    if (!OnLightLevel())
        GetSceneObject()->SetActive(false);
    Lights(true, false, false);
}

void LevelTargetTrafficLight::SetState(int32_t state)
{
    // The numbers do not follow the order of the lights: 2 is green, 1 is red and 0 is yellow. An
    // unknown state changes nothing.
    switch (state)
    {
    case 2:
        Lights(true, false, false);
        break;
    case 1:
        Lights(false, false, true);
        break;
    case 0:
        Lights(false, true, false);
        break;
    default:
        break;
    }
}

void LevelTargetTrafficLight::Lights(bool green, bool yellow, bool red)
{
    if (Engine::SceneObject* o = GreenImageGO.Get())
        o->SetActive(green);
    if (Engine::SceneObject* o = YellowImageGO.Get())
        o->SetActive(yellow);
    if (Engine::SceneObject* o = RedImageGO.Get())
        o->SetActive(red);
}

// ---------------- LevelEndUISnow ----------------

void LevelEndUISnow::ReturnToGameScene()
{
    GetSceneObject()->SetActive(false);
}

// ---------------- LevelTargetUnltd ----------------

void LevelTargetUnltd::Fields(Engine::FieldVisitor& f)
{
    f.Field("PlayerHealthText", PlayerHealthText);
}

void LevelTargetUnltd::OnBegin()
{
    GetSceneObject()->SetActive(false);
}

void LevelTargetUnltd::InnerShowGameUI()
{
    LevelTargetBase::InnerShowGameUI();
    // Switched off again after the base has played its tween, so the widget stays hidden at game
    // start.
    GetSceneObject()->SetActive(false);
}

void LevelTargetUnltd::UpdatePlayerHealth()
{
    --_currentHealth;
}

bool LevelTargetUnltd::NoFlow()
{
    return CorvidGameFlowManager::instance == nullptr;
}

Engine::Routine LevelTargetUnltd::Init()
{
    // Waits until a flow exists. The condition is a static function, so checking it does not touch
    // the widget.
    co_await Engine::WaitWhile(&LevelTargetUnltd::NoFlow);
    gameflow = dynamic_cast<CorvidGameFlowManager_UnLtdItem*>(CorvidGameFlowManager::instance);
    UpdatePlayerHealth();
}

// ---------------- CountDownToDeathUI ----------------

void CountDownToDeathUI::Fields(Engine::FieldVisitor& f)
{
    f.Field("deathCountImage", deathCountImage);
    f.Field("deathCountAnimator", deathCountAnimator);
    f.Field("DeathCountSprites", DeathCountSprites);
}

// Hooks up to the bulb flow if that is the running mode and then hides the widget; it appears only
// when StartCount is called after a death.
void CountDownToDeathUI::InnerShowGameUI()
{
    LevelTargetBase::InnerShowGameUI();
    if (auto* bulb = dynamic_cast<CorvidGameFlowManager_Bulb*>(CorvidGameFlowManager::instance))
    {
        // Drops earlier subscriptions first, so that a second game start does not make one death
        // start the count twice.
        Unhook();
        _bulbFlow = bulb;
        Engine::Ref<CountDownToDeathUI> self(this);
        _death = bulb->OnClientPlayerDeath.Add(
            [self](int32_t seconds)
            {
                if (CountDownToDeathUI* widget = self.Get())
                    widget->StartCount(seconds);
            });
        _completed = GameEventAdapter::OnClientLevelCompleted.Add(
            [self](const std::string& result)
            {
                if (CountDownToDeathUI* widget = self.Get())
                    widget->OnClientLevelCompleted(result);
            });
        // Undoes the zero scale that OnClientLevelCompleted leaves behind.
        GetTransform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    GetSceneObject()->SetActive(false);
}

void CountDownToDeathUI::StartCount(int32_t reviveSeconds)
{
    curreviveTime = reviveSeconds;
    // Active again before the repeating call is set up, since InnerShowGameUI and the end of a
    // count leave the object off.
    GetSceneObject()->SetActive(true);
    // A new death during a running count restarts it; without the cancel two timers would each
    // take a second off.
    CancelInvoke("CountDown");
    InvokeRepeating("CountDown", 0.0f, 1.0f, [this] { CountDown(); });
}

void CountDownToDeathUI::CountDown()
{
    // The check comes before the decrement, so the last picture stays for its full second. From 3,
    // the ticks show sprites 2, 1 and 0, and the fourth tick hides the widget and stops the timer.
    if (curreviveTime < 1)
    {
        GetSceneObject()->SetActive(false);
        CancelInvoke();
        return;
    }
    --curreviveTime;
    if (Engine::Image* image = deathCountImage.Get())
    {
        // A time without its sprite shows none; the count goes on.
        const std::size_t index = static_cast<std::size_t>(curreviveTime);
        std::shared_ptr<const Engine::Sprite> sprite =
            index < DeathCountSprites.size() ? FrameWork::ResourceLoader::Load<Engine::Sprite>(DeathCountSprites[index])
                                             : nullptr;
        image->SetEnabled(sprite != nullptr);
        image->SetSprite(std::move(sprite));
    }
    // Restarted from time 0 on every tick, so each number gets its own animation.
    if (Engine::Animator* animator = deathCountAnimator.Get();
        animator != nullptr && animator->HasState(0, Engine::Animator::StringToHash(kReviveState)))
        animator->Play(kReviveState, 0, 0.0f);
}

void CountDownToDeathUI::Unhook()
{
    // Reaches the flow through the remembered Ref, so a flow that is already gone is skipped. The
    // completion event is shared and is removed either way.
    if (auto* bulb = dynamic_cast<CorvidGameFlowManager_Bulb*>(_bulbFlow.Get()))
        bulb->OnClientPlayerDeath.Remove(_death);
    _bulbFlow = nullptr;
    GameEventAdapter::OnClientLevelCompleted.Remove(_completed);
    _death = 0;
    _completed = 0;
}

void CountDownToDeathUI::OnClientLevelCompleted(const std::string&)
{
    // Neither hook is held, so there is no count to stop and the scale is left alone.
    if (_bulbFlow.Get() == nullptr && _completed == 0)
        return;
    // Stops the timer, so that no later tick changes the sprite after the level is over.
    CancelInvoke();
    Unhook();
    // A zero scale keeps the widget invisible without switching the object off, until the next
    // game start in this mode restores it.
    GetTransform()->SetLocalScale({0.0f, 0.0f, 0.0f});
}

void CountDownToDeathUI::OnRemoved()
{
    LevelTargetBase::OnRemoved();
    // The repeating call captures `this` directly, unlike the event handlers, so it has to be
    // cancelled before the widget goes away.
    CancelInvoke();
    Unhook();
}
