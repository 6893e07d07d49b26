#pragma once
// Small widgets of the battle interface: a plain number count-down, the medal popup that shows queued
// medals one after the other, and the survival stage's distance strip (how far the chasing monster is
// behind the local player, where the others are, and a warning glow as it closes in). Clients only;
// main thread only.
#include "engine/math/Vector2.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "match/common/GameEventAdapter.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace Engine
{
class ClipAnimation;
class FieldVisitor;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace Wobbly
{
class ChasingMonster;
class PlayerBase;
} // namespace Wobbly

// Nothing calls CountDown; with the numbers at 0 it shows "0" for one second.
class CountDownUI : public Engine::Component
{
public:
    Engine::Ref<Engine::Text> CountDownNum;

    void Fields(Engine::FieldVisitor& f);
    void OnBegin() override;
    void OnDestroyed() override;
    void CountDown();
    void DoCountDown();

private:
    float _num = 0.0f;
    float _initNum = 0.0f;
};

class MedalUI : public Engine::Component
{
public:
    struct Entry
    {
        std::string image;
        std::string description;
        int32_t animation = 0;
    };

    Engine::Ref<Engine::Image> MedalImage;
    Engine::Ref<Engine::Text> tmp;
    Engine::Ref<Engine::ClipAnimation> Anim;
    // Clip names: entry n - 1 is the clip of entrance animation n.
    std::vector<std::string> LevelAnimations;

    void Fields(Engine::FieldVisitor& f);
    void OnCreated() override;
    void OnDestroyed() override;

    void OpenMedalUI(const std::string& medalImage, const std::string& medalDescription,
                     const std::string& baseAnimation);
    Engine::Routine LoadAssets(Entry entry);
    Engine::Routine CloseMedalUI();

    bool HasOpen() const { return hasOpen; }
    bool IsGameOver() const { return isGameOver; }
    const std::deque<Entry>& Queue() const { return open; }

private:
    // Its clip, or its panel tweens, still run.
    static bool Playing(Engine::Ref<MedalUI> popup);
    void Close();

    int32_t animationNum = 0;
    bool isGameOver = false;
    bool hasOpen = false;
    std::deque<Entry> open;
    Wobbly::GameEvent<>::Subscription _gameOver = 0, _gameStart = 0;
};

class StageDistanceUI : public Engine::Component
{
public:
    static constexpr float kSectorDistance = 33.0f;

    Engine::Ref<Wobbly::ChasingMonster> monster;
    Engine::Ref<Engine::RectTransform> monsterIndicator;
    Engine::Ref<Engine::RectTransform> meIndicator;
    // Address of the other players' marker template.
    std::string otherIndicatorTemplate;
    Engine::Ref<Engine::SceneObject> otherIndicatorParent;
    Engine::Vector2 ratio{0.333f, 0.666f};
    std::vector<Engine::Ref<Engine::Image>> warnings;
    float warningDistance = 15.0f;

    void Fields(Engine::FieldVisitor& f);
    void OnBegin() override;
    void OnDestroyed() override;
    void Init();
    Engine::Routine UpdateUI();
    // One frame of the strip (the routine's body).
    void Step();

    float UILength = 0.0f;
    float sectorDistance = 0.0f;
    const std::vector<Engine::Ref<Engine::RectTransform>>& OtherIndicators() const { return otherIndicators; }

private:
    Engine::Ref<Wobbly::PlayerBase> me;
    std::vector<Engine::Ref<Engine::RectTransform>> otherIndicators;
    float meZ = 0.0f;
    float monsterZ = 0.0f;
    std::vector<Engine::Ref<Engine::SceneObject>> playerList;
    Wobbly::GameEvent<>::Subscription _count = 0;
};
