#pragma once
// Level-target widgets: the objective panels of the battle screen. The base slides the widget in at the
// client's game start and out at the level's end (in a group competition it first drops 100 units and
// goes 6.5 s later), and destroys it once the slide-out ends. The ball game's widget counts the two
// teams' points and feeds the flip score board; the item battle's widget and the bulb game's revive
// count-down belong to the same family. Clients only; main thread only.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "match/common/GameEventAdapter.h"
#include "ui/toolkit/IIgnoreUITween.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
class Animator;
class FieldVisitor;
class Image;
class Sprite;
class Text;
class Transform;
} // namespace Engine

namespace FrameWork::Tween
{
class Tweener;
}

namespace Wobbly
{
class CorvidGameFlowManager_Bulb;
class CorvidGameFlowManager_UnLtdItem;
namespace Template
{
class ILevelMode;
}
} // namespace Wobbly

class LevelTargetBase : public Engine::Component, public FrameWork::Tween::IIgnoreUITween
{
public:
    static constexpr float kGroupDrop = 100.0f;
    static constexpr float kGroupDropTime = 0.5f;
    static constexpr float kGroupHideDelay = 6.5f;

    void OnCreated() override;
    void OnDestroyed() override;

    virtual void InnerShowGameUI();
    // The removal hook: subclasses run the base's first, then drop their own subscriptions.
    virtual void OnRemoved();
    virtual void SetLevelConfig(const Wobbly::Template::ILevelMode* levelModeConfig);
    void OnLevelCompleted(const std::string& result);

    const Wobbly::Template::ILevelMode* LevelModeConfig = nullptr;

protected:
    void HideNow();

    Engine::Ref<FrameWork::Tween::Tweener> Tweener;
    Engine::Transform* bg = nullptr;
    Engine::RoutineHandle _delayedHide;
    Wobbly::GameEvent<>::Subscription _gameStart = 0;
    Wobbly::GameEvent<const std::string&>::Subscription _levelCompleted = 0;
};

class LevelTargetBall : public LevelTargetBase
{
public:
    Engine::Ref<Engine::Text> group0Score;
    Engine::Ref<Engine::Text> group1Score;
    Engine::Ref<Engine::Text> gameTime;
    Engine::Ref<Engine::Text> group0AddPointText;
    Engine::Ref<Engine::Text> group1AddPointText;
    Engine::Ref<Engine::Animator> group0AddPointAnimator;
    Engine::Ref<Engine::Animator> group1AddPointAnimator;

    void Fields(Engine::FieldVisitor& f);
    void OnBegin() override;
    void OnRemoved() override;
    void InnerShowGameUI() override;

    // Adds to a team's score (teams 0 and 1; another index is ignored) and passes the new total to the
    // score board when there is one.
    void UpdateScore(int32_t point, int32_t index);
    void UpdateTime(int32_t seconds);
    const std::array<int32_t, 2>& Scores() const { return _scores; }

private:
    std::array<int32_t, 2> _scores{0, 0};
    Wobbly::GameEvent<int32_t>::Subscription _time = 0;
    Wobbly::GameEvent<int32_t, int32_t>::Subscription _points = 0;
};

// The item battle's widget: it shows nothing by itself; its routine has no caller.
class LevelTargetUnltd : public LevelTargetBase
{
public:
    Engine::Ref<Engine::Text> PlayerHealthText;
    Wobbly::CorvidGameFlowManager_UnLtdItem* gameflow = nullptr;

    void Fields(Engine::FieldVisitor& f);
    void OnBegin() override;
    void InnerShowGameUI() override;
    void UpdatePlayerHealth();
    Engine::Routine Init();
    int32_t CurrentHealth() const { return _currentHealth; }

private:
    static bool NoFlow();
    int32_t _currentHealth = 1;
};

// The bulb game's revive count-down: one sprite per second left.
class CountDownToDeathUI : public LevelTargetBase
{
public:
    static constexpr const char* kReviveState = "resurrctionNO";

    Engine::Ref<Engine::Image> deathCountImage;
    Engine::Ref<Engine::Animator> deathCountAnimator;
    // Sprite addresses; entry k shows the number k + 1.
    std::vector<std::string> DeathCountSprites;

    void Fields(Engine::FieldVisitor& f);
    void InnerShowGameUI() override;
    void OnRemoved() override;

    void StartCount(int32_t reviveSeconds);
    void CountDown();
    void OnClientLevelCompleted(const std::string& result);
    int32_t SecondsLeft() const { return curreviveTime; }

private:
    void Unhook();
    int32_t curreviveTime = 0;
    Engine::Ref<Engine::Component> _bulbFlow;
    Wobbly::GameEvent<int32_t>::Subscription _death = 0;
    Wobbly::GameEvent<const std::string&>::Subscription _completed = 0;
};
