/*
 * Four battle-screen components turn match events or direct calls into changes on the labels,
 * images, tweens and transforms they hold through Refs, testing a Ref before using it. GameTime
 * and GameUILevelInfo subscribe in OnCreated and drop their subscriptions in OnDestroyed; the
 * level card opens on one event, shrinks and moves through a delayed call, and resets on a later
 * event. GameUIItemProgress and GameUIScaleMove listen to nothing: a caller pushes numbers in and
 * the result is shown at once.
 */
#include "ui/hud/GameUIPanels.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ClipAnimation.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/loading/AssetAddressExt.h"
#include "framework/localization/LocalizeManager.h"
#include "framework/routine/RoutineManager.h"
#include "match/CorvidGameFlowManager.h"
#include "ui/toolkit/Tweener.h"

#include "framework/text/StringFormat.h"
#include <algorithm>

namespace Wobbly
{

namespace
{
// With no flow manager the answer is false, so a panel created then behaves as on an ordinary
// level.
bool NewbieLevel()
{
    const CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
    return flow != nullptr && flow->FlowType == GameFlowType::Newbie;
}

void Show(const Engine::Ref<Engine::SceneObject>& object, bool shown)
{
    if (Engine::SceneObject* o = object.Get())
        o->SetActive(shown);
}

void Show(const Engine::Ref<Engine::LabelBase>& label, bool shown)
{
    if (Engine::LabelBase* l = label.Get())
        l->GetSceneObject()->SetActive(shown);
}
} // namespace

// ---------------- GameTime ----------------

void GameTime::OnCreated()
{
    // The check comes before the subscriptions, so on a newbie level the panel hides itself and
    // adds no handler that could play its tween later.
    if (NewbieLevel())
    {
        GetSceneObject()->SetActive(false);
        return;
    }
    _hub.Add(GameEventAdapter::OnClientGameStart, [this]() { InnerShowGameUI(); });
    _hub.Add(GameEventAdapter::OnClientLevelCompleted,
             [this](const std::string& data) { OnLevelCompleted(data); });
    _tweener = GetComponent<FrameWork::Tween::Tweener>();
}

void GameTime::OnDestroyed()
{
    // The handlers capture this, so they must be gone before the component is; a later event would
    // otherwise call into a destroyed object.
    _hub.Clear();
}

void GameTime::InnerShowGameUI()
{
    if (FrameWork::Tween::Tweener* tweener = _tweener.Get())
        tweener->Play(true);
}

// The result string is ignored; the tween that faded the clock in is played the other way.
void GameTime::OnLevelCompleted(const std::string&)
{
    if (FrameWork::Tween::Tweener* tweener = _tweener.Get())
        tweener->Play(false);
}

// ---------------- GameUILevelInfo ----------------

void GameUILevelInfo::Fields(Engine::FieldVisitor& f)
{
    f.Field("_name", _name);
    f.Field("_desc", _desc);
    f.Field("_bg", _bg);
    f.Field("_waitingAnimator", _waitingAnimator);
    f.Field("_bgpos", _bgpos);
    f.Field("_Mapbg", _Mapbg);
}

void GameUILevelInfo::OnCreated()
{
    // The camera event opens the card and the count event closes it. The second handler goes
    // through OnClientCameraAnimation, which, despite its name, just calls Close.
    _hub.Add(GameEventAdapter::OnClientCameraAnimation, [this]() { DoGameStart(); });
    _hub.Add(GameEventAdapter::OnClientCount, [this]() { OnClientCameraAnimation(); });
}

void GameUILevelInfo::OnDestroyed()
{
    _hub.Clear();
    // These tweens write to the transform of _Mapbg, a separate object, so they are stopped here
    // and not left running without an owner.
    _scale.Kill();
    _move.Kill();
}

void GameUILevelInfo::DoGameStart()
{
    Engine::Log::Info("GameUILevelInfo DoGameStart");
    GameStart();
}

void GameUILevelInfo::GameStart()
{
    Show(_name, true);
    Show(_desc, true);
    Show(_bg, true);
    // Without a flow manager the card still opens, with the text its labels already hold.
    if (const CorvidGameFlowManager* flow = CorvidGameFlowManager::instance)
    {
        if (Engine::LabelBase* name = _name.Get())
            name->SetText(FrameWork::Localization::LocalizeManager::GetLang(flow->levelName));
        if (Engine::LabelBase* desc = _desc.Get())
            desc->SetText(FrameWork::Localization::LocalizeManager::GetLang(flow->levelDesc));
    }
    // The bool is raised here and lowered by the first delayed call, which gives the animator a
    // pulse of 0.3 seconds.
    if (Engine::Animator* animator = _waitingAnimator.Get())
    {
        animator->SetEnabled(true);
        animator->SetBool("Waitinghigh", true);
    }
    FrameWork::RoutineManager* runner = FrameWork::RoutineManager::Instance();
    if (runner == nullptr)
        return;
    // The delayed calls may fire after this component is destroyed, so they hold a Ref and resolve
    // it when they run instead of capturing this.
    Engine::Ref<GameUILevelInfo> self(this);
    runner->DelayCall(kWaitingHighTime,
                      [self]()
                      {
                          if (GameUILevelInfo* info = self.Get())
                              if (Engine::Animator* animator = info->_waitingAnimator.Get())
                                  animator->SetBool("Waitinghigh", false);
                      });
    runner->DelayCall(kMoveDelay,
                      [self]()
                      {
                          if (GameUILevelInfo* info = self.Get())
                              info->ToMoveAndScale();
                      });
}

// Shrinks the card to 0.6 while sliding it vertically. Only the height comes from _bgpos: a card
// at (5, 2, 0) with a marker at (9, 7, 3) ends at (5, 7, 0). Without a marker the card keeps its
// place and just shrinks.
void GameUILevelInfo::ToMoveAndScale()
{
    Engine::SceneObject* card = _Mapbg.Get();
    if (card == nullptr)
        return;
    Engine::Transform* t = card->GetTransform();
    _scale = Engine::Tweens::Scale(t, {0.6f, 0.6f, 1.0f}, kMoveTime);
    const Engine::Vector3 own = t->Position();
    const float y = _bgpos.Get() != nullptr ? _bgpos->GetTransform()->Position().y : own.y;
    _move = Engine::Tweens::Move(t, {own.x, y, own.z}, kMoveTime);
}

void GameUILevelInfo::Close()
{
    Show(_name, false);
    Show(_desc, false);
    Show(_bg, false);
    if (Engine::SceneObject* card = _Mapbg.Get())
    {
        // Both tweens stop before the scale and position are written, since a running one would
        // overwrite the reset on its next step.
        _scale.Kill();
        _move.Kill();
        card->GetTransform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        card->GetTransform()->SetLocalPosition({1.0f, 1.0f, 1.0f});
    }
}

// ---------------- GameUIItemProgress ----------------

void GameUIItemProgress::Fields(Engine::FieldVisitor& f)
{
    // The running values, such as _curValue and _singlePercentValue, are not visited: SetPropNum
    // works them out from its arguments and _extraValue.
    f.Field("_textPropNum", _textPropNum);
    f.Field("_textPropTmp", _textPropTmp);
    f.Field("_textPropMaxNum", _textPropMaxNum);
    f.Field("TextmoleculeAnimation", TextmoleculeAnimation);
    f.Field("TextdenominatorAnimation", TextdenominatorAnimation);
    f.Field("_progressBg", _progressBg);
    f.Field("_progressBar", _progressBar);
    f.Field("_extraValue", _extraValue);
    f.Field("_textFullColor", _textFullColor);
    f.Field("_textZeroColor", _textZeroColor);
    f.Field("_textFullingColor", _textFullingColor);
}

void GameUIItemProgress::SetPropNum(int32_t num, int32_t maxNum)
{
    SetVisible(true);
    // The old pair is kept for comparison, so sending 2 of 4 twice plays no heartbeat the second
    // time.
    const int32_t previous = _curValue;
    const int32_t previousMax = _curMaxValue;
    _curValue = num;
    _curMaxValue = maxNum;
    if (Engine::LabelBase* t = _textPropNum.Get())
        t->SetText(FrameWork::Format("{0}", num));
    if (Engine::LabelBase* t = _textPropMaxNum.Get())
        t->SetText(FrameWork::Format("{0}", maxNum));
    // Equality is tested first, so 0 of 0 takes the full colour and not the zero colour.
    SetTextColor(num == maxNum ? _textFullColor : num != 0 ? _textFullingColor : _textZeroColor);
    if (num != previous)
        if (Engine::ClipAnimation* clip = TextmoleculeAnimation.Get())
            clip->Play("heartbeat");
    // Half of _extraValue pads each end of the bar and the rest is shared among the items. With
    // 0.12 and a maximum of 4, the pad is 0.06 and the share 0.22, so 0, 2 and 4 items fill 0.06,
    // 0.5 and 0.94.
    if (maxNum != previousMax)
    {
        _extraAddValue = _extraValue * 0.5f;
        // A maximum of 0 has no share per item: the numbers show over an empty bar.
        _singlePercentValue = maxNum > 0 ? (1.0f - _extraValue) / static_cast<float>(maxNum) : 0.0f;
        if (maxNum > 0)
            RefreshProgressBg();
        if (Engine::ClipAnimation* clip = TextdenominatorAnimation.Get())
            clip->Play("heartbeat");
    }
    if (Engine::Image* bar = _progressBar.Get())
    {
        const float fill =
            maxNum > 0 ? _extraAddValue + _singlePercentValue * static_cast<float>(num) : _extraValue * 0.5f;
        bar->SetFillAmount(fill);
    }
}

void GameUIItemProgress::SetVisible(bool visible)
{
    GetSceneObject()->SetActive(visible);
}

void GameUIItemProgress::SetTextColor(Engine::Color colour)
{
    for (const Engine::Ref<Engine::LabelBase>* text : {&_textPropNum, &_textPropTmp, &_textPropMaxNum})
        if (Engine::LabelBase* t = text->Get())
            t->SetColor(colour);
}

// The addresses are built from _curMaxValue, so SetPropNum stores the new maximum before calling
// this; a maximum of 4 asks for "toolbarbg004" and "toolbar004".
void GameUIItemProgress::RefreshProgressBg()
{
    if (Engine::Image* bg = _progressBg.Get())
        FrameWork::AssetAddressExt::LoadSpriteAsync(bg, FrameWork::Format("toolbarbg00{0}", _curMaxValue),
                                                    false);
    if (Engine::Image* bar = _progressBar.Get())
        FrameWork::AssetAddressExt::LoadSpriteAsync(bar, FrameWork::Format("toolbar00{0}", _curMaxValue),
                                                    false);
}

// ---------------- GameUIScaleMove ----------------

void GameUIScaleMove::Fields(Engine::FieldVisitor& f)
{
    f.Field("start", start);
    f.Field("final", final);
    f.Field("_mark", _mark);
    f.Field("Count", Count);
    f.Field("IsDiscrete", IsDiscrete);
    f.Field("EffectPosX", EffectPosX);
    f.Field("EffectPosY", EffectPosY);
    f.Field("_value", _value);
}

// Spreads Count steps evenly over 0 to 1: a Count of 5 gives 0, 0.25, 0.5, 0.75 and 1. If
// IsDiscrete is off the list stays empty and the mark moves smoothly.
void GameUIScaleMove::OnCreated()
{
    if (!IsDiscrete || Count < 1)
        return;
    _moveVal.assign(static_cast<size_t>(Count), 0.0f);
    for (int32_t i = 1; i < Count; ++i)
        _moveVal[static_cast<size_t>(i)] =
            _moveVal[static_cast<size_t>(i - 1)] + 1.0f / static_cast<float>(Count - 1);
    // Repeated float addition can end slightly above 1, and a value of 1 would then fall back to
    // the step before. A Count of 1 leaves 1 as the single step.
    _moveVal.back() = 1.0f;
}

// The clamped input is stored before snapping, so Value can return 0.6 while a discrete mark
// stands at 0.5.
void GameUIScaleMove::SetValue(float value)
{
    _value = std::clamp(value, 0.0f, 1.0f);
    SetMarkPosY(_value);
}

void GameUIScaleMove::SetMarkPosY(float val)
{
    if (IsDiscrete && !_moveVal.empty())
        val = _moveVal[static_cast<size_t>(GetNearIndex(val))];
    Engine::Transform* from = start.Get();
    Engine::Transform* to = final.Get();
    Engine::Transform* mark = _mark.Get();
    if (from == nullptr || to == nullptr || mark == nullptr)
        return;
    // An axis whose flag is off stays at the start point's coordinate, and z is taken from the
    // start point too.
    const Engine::Vector3 span = to->Position() - from->Position();
    mark->SetPosition(from->Position() + Engine::Vector3(EffectPosX ? span.x * val : 0.0f,
                                                         EffectPosY ? span.y * val : 0.0f, 0.0f));
}

// Binary search for the last step not above val, so it rounds down. With five steps and 0.6, the
// search narrows to lo = 3, where 0.75 is the first larger step, and returns 2, the step 0.5. A
// value below the first step gives 0.
int32_t GameUIScaleMove::GetNearIndex(float val) const
{
    if (Count < 1 || _moveVal.empty())
        return 0;
    int32_t lo = 0;
    int32_t hi = std::min(Count, static_cast<int32_t>(_moveVal.size()));
    while (lo < hi)
    {
        const int32_t mid = (lo + hi) / 2;
        if (val < _moveVal[static_cast<size_t>(mid)])
            hi = mid;
        else
            lo = mid + 1;
    }
    return std::max(lo - 1, 0);
}

} // namespace Wobbly
