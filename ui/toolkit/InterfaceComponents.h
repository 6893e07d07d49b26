#pragma once
// Small reusable components of the battle and lobby screens:
// - UIRowImage: a preview camera's picture whose taps select the 3D object under the tapped point.
// - UIToggleChildren: shows one list of objects and hides another by its toggle's state.
// - UISliderCamp: a floor under its slider's value.
// - UIAutoChangeLine: wraps a text by a weighted count of UTF-16 units (ideographs count 2).
// - ContentSizeByChild: the height a child's rectangle asks of its container.
// - PanelTweenContainer: plays the curve tweeners of its object and reports the first finish.
// - UICommonAnimatorController: show and hide states of a group of animators, with delayed callbacks.
// - ClickAnimationPlayer, ModelFollowButton, DragRotate, AvatarNameSetting: tap-to-animate, scale
//   following, drag turning and the lobby's name plate references.
#include "engine/math/Vector2.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/TouchGestures.h"
#include "engine/ui/UIEvent.h"
#include "ui/toolkit/EventDelegate.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class Animator;
class Camera;
class Canvas;
class FieldVisitor;
class Image;
class LabelBase;
class RectTransform;
class SceneObject;
class Slider;
class SpriteRenderer;
class Toggle;
class Transform;
} // namespace Engine

namespace FrameWork::Tween
{
class Tweener;
}

namespace FrameWork
{

class UIRowImage : public Engine::RawImage,
                   public Engine::IPointerClickHandler,
                   public Engine::IBeginDragHandler,
                   public Engine::IDragHandler
{
public:
    Engine::Ref<Engine::Canvas> _canvas;
    float RotateRatio = 1.0f;
    std::function<void(Engine::PointerEventData&)> OnDragCallBack;
    std::function<void(Engine::PointerEventData&)> OnBeginDragCallBack;

    void SetCamera(Engine::Camera* camera);
    // The viewport point of the preview camera under a screen point.
    Engine::Vector2 ViewportPoint(Engine::Vector2 screenPoint);
    // Casts from the preview camera through the screen point; true when a selectable object was hit.
    bool SelectAt(Engine::Vector2 screenPoint);

    void OnBegin() override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;

private:
    Engine::Ref<Engine::Camera> _previewCamera;
};

class UIToggleChildren : public Engine::Component
{
public:
    std::vector<Engine::Ref<Engine::SceneObject>> _enableItems;
    std::vector<Engine::Ref<Engine::SceneObject>> _disableItems;

    void OnCreated() override;
    void OnActivated() override;
    void OnDestroyed() override;
    void Fields(Engine::FieldVisitor& f);

private:
    void Apply(bool on);
    Engine::Ref<Engine::Toggle> _toggle;
    int _listener = -1;
};

class UISliderCamp : public Engine::Component
{
public:
    float MinValue = 0.0f;

    // MinValue, or MinValue of the maximum on a whole-number slider.
    float Floor() const;
    void OnCreated() override;
    void OnDestroyed() override;
    void Fields(Engine::FieldVisitor& f);

private:
    void OnChanged(float value);
    Engine::Ref<Engine::Slider> _slider;
    int _listener = -1;
};

class UIAutoChangeLine : public Engine::Component
{
public:
    int32_t _maxCharCount = 0;

    // The wrapped text: "\r\n" after every unit at which the running weight reaches _maxCharCount.
    static std::string Wrap(std::string_view content, int32_t maxCharCount);
    void ChangeLine(std::string_view content);
    void Fields(Engine::FieldVisitor& f);
};

class ContentSizeByChild : public Engine::Component
{
public:
    Engine::Vector2 _offset;
    Engine::Vector2 _defaultSize;
    int32_t _newHeight = 0;

    Engine::Vector2 GetSize(const Engine::RectTransform& child);
    void OnCreated() override;
    void Fields(Engine::FieldVisitor& f);
};

class PanelTweenContainer : public Engine::Component
{
public:
    Engine::UIEvent<> Completed;

    void PlayTweens(bool forward);
    void ResetTween();
    // A tween of the panel is still running (a finished one disables itself).
    bool IsPlaying() const;
    void OnCreated() override;

private:
    void OnComplete();
    std::vector<Engine::Ref<Tween::Tweener>> _tweens;
    Tween::EventDelegate::Callback _completion;
};

class UICommonAnimatorController : public Engine::Component
{
public:
    std::vector<Engine::Ref<Engine::Animator>> UICommonAniList;
    float AniShowDelayTime = 0.0f;
    float AniHideDelayTime = 0.0f;
    std::function<void()> OnAfterShowAni;
    std::function<void()> OnAfterHideAni;

    void PlayHideAni();
    void OnActivated() override;
    void Fields(Engine::FieldVisitor& f);

private:
    void PlayAll(std::string_view state);
    void CancelPending();
    Engine::RoutineHandle _pending;
};

} // namespace FrameWork

namespace Game
{

class ClickAnimationPlayer : public Engine::TouchSelectable
{
public:
    std::string _stateName;
    void OnCreated() override;
    void Select() override;
    void Fields(Engine::FieldVisitor& f);

private:
    Engine::Ref<Engine::Animator> _animator;
};

} // namespace Game

class ModelFollowButton : public Engine::Component
{
public:
    Engine::Ref<Engine::Image> _image;
    void OnFrame() override;
    void Fields(Engine::FieldVisitor& f);
};

class DragRotate : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IDragHandler
{
public:
    Engine::Ref<Engine::Transform> RotateTrans;

    void OnCreated() override;
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void Fields(Engine::FieldVisitor& f);

private:
    Engine::Vector2 _last;
};

class AvatarNameSetting : public Engine::Component
{
public:
    Engine::Ref<Engine::LabelBase> Name;
    Engine::Ref<Engine::SpriteRenderer> SexIcon;
    Engine::Ref<Engine::SpriteRenderer> MvpIcon;
    void Fields(Engine::FieldVisitor& f);
};

namespace FrameWork::UI
{
void RegisterInterfaceComponents();
}
