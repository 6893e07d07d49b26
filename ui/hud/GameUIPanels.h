/*
 * Declares components that are wired through public Refs and keep their running state beside them.
 * Two are driven by match events held in an EventSubscriptions member, and two by setters that a
 * caller uses. The timing constants and default colours here are what the methods work from, so
 * changing them changes the look without touching the logic.
 */
#pragma once
// The small panels of the battle screen: the clock panel's own show and hide (GameTime), the level card
// of the camera intro (GameUILevelInfo), the item-count bar of the item modes (GameUIItemProgress) and a
// mark moved between two points by a value (GameUIScaleMove).
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "match/common/GameEventAdapter.h"
#include "ui/toolkit/IIgnoreUITween.h"

#include <cstdint>
#include <vector>

namespace Engine
{
// The classes below just hold Refs to these types, so forward declarations are enough; code that
// calls through a Ref includes the full header.
class Animator;
class ClipAnimation;
class FieldVisitor;
class Image;
class LabelBase;
class SceneObject;
class Transform;
} // namespace Engine

namespace FrameWork::Tween
{
class Tweener;
}

namespace Wobbly
{

class GameTime : public Engine::Component, public FrameWork::Tween::IIgnoreUITween
{
public:
    void OnCreated() override;
    void OnDestroyed() override;
    void InnerShowGameUI();
    void OnLevelCompleted(const std::string& data);

private:
    Engine::Ref<FrameWork::Tween::Tweener> _tweener;
    EventSubscriptions _hub;
};

class GameUILevelInfo : public Engine::Component, public FrameWork::Tween::IIgnoreUITween
{
public:
    // All three are in seconds. The two delays count from GameStart, so the card starts moving at
    // 2.5 and rests at 3.5.
    static constexpr float kWaitingHighTime = 0.3f;
    static constexpr float kMoveDelay = 2.5f;
    static constexpr float kMoveTime = 1.0f;

    Engine::Ref<Engine::LabelBase> _name;
    Engine::Ref<Engine::LabelBase> _desc;
    Engine::Ref<Engine::SceneObject> _bg;
    Engine::Ref<Engine::Animator> _waitingAnimator;
    Engine::Ref<Engine::SceneObject> _bgpos;
    Engine::Ref<Engine::SceneObject> _Mapbg;

    void Fields(Engine::FieldVisitor& f);
    void OnCreated() override;
    void OnDestroyed() override;
    void DoGameStart();
    void GameStart();
    void ToMoveAndScale();
    void OnClientCameraAnimation() { Close(); }
    void Close();

private:
    EventSubscriptions _hub;
    // The handles are kept so that Close and OnDestroyed can stop a move that is still under way.
    Engine::Tween _scale;
    Engine::Tween _move;
};

class GameUIItemProgress : public Engine::Component
{
public:
    Engine::Ref<Engine::LabelBase> _textPropNum;
    Engine::Ref<Engine::LabelBase> _textPropTmp;
    Engine::Ref<Engine::LabelBase> _textPropMaxNum;
    Engine::Ref<Engine::ClipAnimation> TextmoleculeAnimation;
    Engine::Ref<Engine::ClipAnimation> TextdenominatorAnimation;
    Engine::Ref<Engine::Image> _progressBg;
    Engine::Ref<Engine::Image> _progressBar;
    // The part of the fill not shared among items; SetPropNum leaves half of it at each end of the
    // bar.
    float _extraValue = 0.12f;
    float _extraAddValue = 0.0f;
    // Fill per item. It is recomputed when the maximum changes, so a new _extraValue has no effect
    // on it until then.
    float _singlePercentValue = 1.0f;
    int32_t _curValue = 0;
    int32_t _curMaxValue = 0;
    Engine::Color _textFullColor{1.0f, 0.9254902f, 0.0f, 1.0f};
    Engine::Color _textZeroColor{1.0f, 0.0f, 0.0f, 1.0f};
    // Used for counts that are neither zero nor the maximum.
    Engine::Color _textFullingColor{1.0f, 1.0f, 1.0f, 1.0f};

    void Fields(Engine::FieldVisitor& f);
    void SetPropNum(int32_t num, int32_t maxNum);
    void SetVisible(bool visible);
    void SetTextColor(Engine::Color colour);
    void RefreshProgressBg();
};

class GameUIScaleMove : public Engine::Component
{
public:
    Engine::Ref<Engine::Transform> start;
    Engine::Ref<Engine::Transform> final;
    Engine::Ref<Engine::Transform> _mark;
    // Number of steps, read in OnCreated when IsDiscrete is set; it has to be in place before
    // then, as the step list is not rebuilt later.
    int32_t Count = 0;
    bool IsDiscrete = false;
    bool EffectPosX = false;
    bool EffectPosY = false;

    void Fields(Engine::FieldVisitor& f);
    void OnCreated() override;
    float Value() const { return _value; }
    void SetValue(float value);
    void SetMarkPosY(float val);
    int32_t GetNearIndex(float val) const;
    const std::vector<float>& Steps() const { return _moveVal; }

private:
    // Rising step values from OnCreated; GetNearIndex relies on that order for its search.
    std::vector<float> _moveVal;
    float _value = 0.0f;
};

} // namespace Wobbly
