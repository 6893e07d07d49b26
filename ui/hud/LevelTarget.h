#pragma once
// Level-target widgets: the objective panels of the battle screen. The base slides the widget in at the
// client's game start and out at the level's end (in a group competition it first drops 100 units and
// goes 6.5 s later), and destroys it once the slide-out ends. The ball game's widget counts the two
// teams' points and feeds the flip score board; the item battle's widget and the bulb game's revive
// count-down belong to the same family. Clients only; main thread only.
#include "engine/math/Color.h"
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
class ClipAnimation;
class FieldVisitor;
class Image;
class SceneObject;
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
class PlayerBase;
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

// The race's widget: players through the goal over the flow's quota. The count shown stops at the quota;
// the warning colour follows the real count, so it stays once more players than the quota are through.
class LevelTargetGoal : public LevelTargetBase
{
public:
    static constexpr const char* kWarningColor = "#6affe4";

    Engine::Ref<Engine::Text> GoalNumText;
    Engine::Ref<Engine::Text> GoalNum;
    Engine::Ref<Engine::ClipAnimation> GoalNumAnimation;

    void Fields(Engine::FieldVisitor& f);
    void OnBegin() override;
    void OnRemoved() override;
    void InnerShowGameUI() override;
    void UpdatePlayerNum();
    int32_t Count() const { return _winnerNum; }

private:
    int32_t _winnerNum = -1;
    Wobbly::GameEvent<Wobbly::IPlayer*>::Subscription _goal = 0;
};

// The survival's widget: players out over the number the level eliminates. Each hub event counts one
// whatever it carries; the show counts one more, so the count starts at 0.
class LevelTargetSurvive : public LevelTargetBase
{
public:
    static constexpr const char* kCountColor = "#73ccff";

    Engine::Ref<Engine::Text> killNumText;
    Engine::Ref<Engine::Text> killNum;
    Engine::Ref<Engine::ClipAnimation> SurviveNumAnimation;

    void Fields(Engine::FieldVisitor& f);
    void OnBegin() override;
    void OnRemoved() override;
    void InnerShowGameUI() override;
    void UpdatePlayerNum();

private:
    int32_t _killedNum = -1;
    Wobbly::GameEvent<int32_t>::Subscription _out = 0;
};

// The hunt's widget: humans left over the most seen.
class LevelTargetHunt : public LevelTargetBase
{
public:
    static constexpr const char* kWarningColor = "#ff97ab";

    Engine::Ref<Engine::Text> humanNum;
    Engine::Ref<Engine::Text> humanNumtext;
    Engine::Ref<Engine::ClipAnimation> HumanNumAnimation;

    void Fields(Engine::FieldVisitor& f);
    void OnBegin() override;
    void OnRemoved() override;
    void UpdateHumanNum(int32_t currentHumanNum);
    int32_t MaxHumanCount() const { return _maxHumanCount; }

private:
    int32_t _maxHumanCount = 0;
    Wobbly::GameEvent<int32_t>::Subscription _humans = 0;
};

// The snow level's widget: the game clock and the local player's snowball points.
class LevelTargetSnow : public LevelTargetBase
{
public:
    Engine::Ref<Engine::Text> playerScoreText;
    Engine::Ref<Engine::Text> gameTime;

    void Fields(Engine::FieldVisitor& f);
    void OnBegin() override;
    void OnRemoved() override;
    void AddPoint(int32_t point);
    void UpdateTime(int32_t seconds);
    int32_t Score() const { return _score; }

private:
    int32_t _score = 0;
    int32_t _winnerNum = 0;
    Wobbly::GameEvent<int32_t>::Subscription _time = 0;
    // Held by reference: the flow may go before the widget.
    Engine::Ref<Engine::Component> _snowFlow;
    Wobbly::GameEvent<int32_t>::Subscription _points = 0;
};

// The flight race's and the item battle's item count; on any other level it hides at start.
class LevelTargetFly : public LevelTargetBase
{
public:
    Engine::Ref<Engine::Text> ItemNumText;

    void Fields(Engine::FieldVisitor& f);
    void OnBegin() override;
    void OnRemoved() override;
    void AddItems(int32_t num);
    int32_t ItemNum() const { return _itemNum; }

private:
    void Unhook();
    int32_t _itemNum = 0;
    Engine::Ref<Engine::Component> _flow;
    uint64_t _items = 0;
    uint64_t _close = 0;
};

// Up to four team scores with their add labels; the leaders get "Champin" once, the others "Ldelteam"
// on every update.
class LevelTargetTeamScore : public LevelTargetBase
{
public:
    static constexpr std::size_t kTeams = 4;

    std::vector<Engine::Ref<Engine::Text>> _groupScore;
    std::vector<Engine::Ref<Engine::Text>> _groupAddScore;
    std::vector<Engine::Ref<Engine::SceneObject>> _scoreItems;
    std::vector<Engine::Ref<Engine::Animator>> _team1TextAnimator;
    std::vector<Engine::Ref<Engine::Animator>> _teamAnimator;
    std::vector<Engine::Ref<Engine::SceneObject>> _scoreBgItems;
    std::vector<Engine::Ref<Engine::SceneObject>> _scoreBg1;
    std::vector<Engine::Color> TeamColors;

    void Fields(Engine::FieldVisitor& f);
    void OnBegin() override;
    void OnRemoved() override;
    void InnerShowGameUI() override;
    void SetLevelConfig(const Wobbly::Template::ILevelMode* levelModeConfig) override;

    void SynScore(int32_t score, int32_t index);
    void UpdateScore(int32_t score, int32_t index);
    const std::array<int32_t, kTeams>& Scores() const { return _scores; }
    const std::vector<int32_t>& Leaders() const { return _maxScoreGroup; }
    int32_t MaxScore() const { return _maxGroupscore; }

private:
    void GetMaxScore();
    void SetChampin(std::size_t team);
    void SetLdelteam(std::size_t team);

    std::array<int32_t, kTeams> _scores{};
    int32_t _maxGroupscore = 0;
    std::vector<int32_t> _maxScoreGroup;
    std::array<bool, kTeams> _laetMaxScoreGroup{};
    Wobbly::PlayerBase* _localPlayer = nullptr;
    Wobbly::GameEvent<int32_t, int32_t>::Subscription _points = 0;
};

// The red-light level's traffic light: sync-point states 2 green, 1 red, 0 yellow; on that level it also
// follows the doll's light, which raises no sync point. Hidden on every other level.
class LevelTargetTrafficLight : public LevelTargetBase
{
public:
    static constexpr const char* kLevelName = "Level_Name_1032";

    Engine::Ref<Engine::SceneObject> GreenImageGO;
    Engine::Ref<Engine::SceneObject> YellowImageGO;
    Engine::Ref<Engine::SceneObject> RedImageGO;

    void Fields(Engine::FieldVisitor& f);
    void OnBegin() override;
    void OnRemoved() override;
    void InnerShowGameUI() override;
    void SetState(int32_t state);

private:
    static bool OnLightLevel();
    void Lights(bool green, bool yellow, bool red);
    Wobbly::GameEvent<int32_t, int32_t>::Subscription _points = 0;
    Wobbly::GameEvent<int32_t>::Subscription _doll = 0;
};

// The snow level's end panel; its button may be bound to ReturnToGameScene.
class LevelEndUISnow : public Engine::Component
{
public:
    void ReturnToGameScene();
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
