#include "ui/hud/LevelTarget.h"

#include "engine/animation/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/rendering/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/routine/RoutineManager.h"
#include "match/CorvidGameFlowManager.h"
#include "match/GameFlowController.h"
#include "modes/field/CorvidGameFlowManager_UnLtdItem.h"
#include "modes/team/CorvidGameFlowManager_Bulb.h"
#include "ui/hud/ScoreBoard.h"
#include "ui/toolkit/Tweener.h"

using namespace Wobbly;

// ---------------- LevelTargetBase ----------------

void LevelTargetBase::OnCreated()
{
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
    OnRemoved();
}

void LevelTargetBase::OnRemoved()
{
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
    LevelModeConfig = levelModeConfig;
}

void LevelTargetBase::OnLevelCompleted(const std::string&)
{
    _delayedHide.Stop();
    _delayedHide = Engine::RoutineHandle();
    const GameFlowController* controller = GameFlowController::Instance();
    if (controller == nullptr || controller->ModeController().GameMode != GameMode::GroupCompetition)
    {
        HideNow();
        return;
    }
    Engine::Tweens::MoveY(bg, bg->Position().y - kGroupDrop, kGroupDropTime);
    if (FrameWork::RoutineManager* runner = FrameWork::RoutineManager::Instance())
    {
        Engine::Ref<LevelTargetBase> self(this);
        _delayedHide = runner->DelayCall(kGroupHideDelay,
                                         [self]
                                         {
                                             if (LevelTargetBase* widget = self.Get())
                                                 widget->HideNow();
                                         });
    }
}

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
    for (const Engine::Ref<Engine::Animator>* animator : {&group0AddPointAnimator, &group1AddPointAnimator})
        if (Engine::Animator* a = animator->Get(); a != nullptr && a->HasState(0, Engine::Animator::StringToHash("addno")))
            a->Play("addno", 0, 1.0f);
    UpdateScore(0, 0);
    UpdateScore(0, 1);
}

void LevelTargetBall::UpdateTime(int32_t seconds)
{
    if (Engine::Text* text = gameTime.Get())
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", seconds / 60, seconds % 60);
        text->SetText(buffer);
    }
}

void LevelTargetBall::UpdateScore(int32_t point, int32_t index)
{
    // The widget has two teams: a sync point naming another is not this level's.
    if (index < 0 || index > 1)
        return;
    _scores[static_cast<std::size_t>(index)] += point;
    if (Engine::Text* text = group0Score.Get())
        text->SetText(std::to_string(_scores[0]));
    if (Engine::Text* text = group1Score.Get())
        text->SetText(std::to_string(_scores[1]));
    if (ScoreBoard* board = ScoreBoard::instance())
        board->UpdateGroupScore(index, _scores[static_cast<std::size_t>(index)]);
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

void CountDownToDeathUI::InnerShowGameUI()
{
    LevelTargetBase::InnerShowGameUI();
    if (auto* bulb = dynamic_cast<CorvidGameFlowManager_Bulb*>(CorvidGameFlowManager::instance))
    {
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
        GetTransform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    GetSceneObject()->SetActive(false);
}

void CountDownToDeathUI::StartCount(int32_t reviveSeconds)
{
    curreviveTime = reviveSeconds;
    GetSceneObject()->SetActive(true);
    CancelInvoke("CountDown");
    InvokeRepeating("CountDown", 0.0f, 1.0f, [this] { CountDown(); });
}

void CountDownToDeathUI::CountDown()
{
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
    if (Engine::Animator* animator = deathCountAnimator.Get();
        animator != nullptr && animator->HasState(0, Engine::Animator::StringToHash(kReviveState)))
        animator->Play(kReviveState, 0, 0.0f);
}

void CountDownToDeathUI::Unhook()
{
    if (auto* bulb = dynamic_cast<CorvidGameFlowManager_Bulb*>(_bulbFlow.Get()))
        bulb->OnClientPlayerDeath.Remove(_death);
    _bulbFlow = nullptr;
    GameEventAdapter::OnClientLevelCompleted.Remove(_completed);
    _death = 0;
    _completed = 0;
}

void CountDownToDeathUI::OnClientLevelCompleted(const std::string&)
{
    if (_bulbFlow.Get() == nullptr && _completed == 0)
        return;
    CancelInvoke();
    Unhook();
    GetTransform()->SetLocalScale({0.0f, 0.0f, 0.0f});
}

void CountDownToDeathUI::OnRemoved()
{
    LevelTargetBase::OnRemoved();
    CancelInvoke();
    Unhook();
}
