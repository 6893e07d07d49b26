/*
 * Implements small interface components that react to engine callbacks and widget events: taps,
 * drags, toggle and slider changes, tween finishes and delayed calls. The toggle and slider
 * components subscribe in OnCreated, keep the listener number and unsubscribe in OnDestroyed.
 * Their closures, like the one of the tween container, hold an Engine::Ref to the component and
 * test it before calling back, so an event may arrive after the component is gone. Fields hands a
 * component's settings to the field visitor, and RegisterInterfaceComponents makes the types known
 * to the registry by name.
 */
#include "ui/toolkit/InterfaceComponents.h"

#include "engine/animation/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/camera/Camera.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/badword/Utf16Text.h"
#include "framework/routine/RoutineManager.h"
#include "ui/hud/TouchSelectableCallBack.h"
#include "ui/toolkit/Tweener.h"

#include <algorithm>
#include <cmath>

namespace FrameWork
{

void UIRowImage::SetCamera(Engine::Camera* camera)
{
    _previewCamera = camera;
}

void UIRowImage::OnBegin()
{
    // A canvas assigned beforehand is kept; the parents are searched only when none is set.
    if (_canvas.Get() == nullptr)
        _canvas = GetComponentInParent<Engine::Canvas>();
}

// Undoes the widget's position and scale, then measures from the rectangle's corner in fractions
// of its size. For a 200 wide rectangle centred at x 960 with scale 1, r.x is -100, so x 1010
// gives (50 + 100) / 200 = 0.75. Nothing is clamped: a point beside the rectangle gives a value
// below 0 or above 1.
Engine::Vector2 UIRowImage::ViewportPoint(Engine::Vector2 p)
{
    Engine::RectTransform* rect = GetComponent<Engine::RectTransform>();
    if (rect == nullptr)
        return {};
    const Engine::Vector3 origin = rect->GetTransform()->Position();
    const Engine::Vector3 scale = rect->GetTransform()->LossyScale();
    const Engine::Rect r = rect->GetRect();
    // Each of these four values is a divisor below, so a flattened or empty rectangle returns
    // early.
    if (scale.x == 0.0f || scale.y == 0.0f || r.width == 0.0f || r.height == 0.0f)
        return {};
    return {((p.x - origin.x) / scale.x - r.x) / r.width, ((p.y - origin.y) / scale.y - r.y) / r.height};
}

bool UIRowImage::SelectAt(Engine::Vector2 screenPoint)
{
    Engine::Camera* camera = _previewCamera.Get();
    if (camera == nullptr)
        return false;
    const Engine::Vector2 v = ViewportPoint(screenPoint);
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(camera->ViewportPointToRay({v.x, v.y, 0.0f}), hit))
        return false;
    // The selectable is looked up on the collider's own object, not on its parents, so both
    // components must sit on the same object.
    Engine::SceneObject* object = hit.collider != nullptr ? hit.collider->GetSceneObject() : nullptr;
    auto* selectable = object != nullptr ? object->GetComponent<Game::TouchSelectableCallBack>() : nullptr;
    if (selectable == nullptr)
        return false;
    // Listeners receive the object that was hit, so one listener can serve several models.
    selectable->CallBack().Invoke(object);
    return true;
}

void UIRowImage::OnPointerClick(Engine::PointerEventData& eventData)
{
    SelectAt(eventData.position);
}

void UIRowImage::OnBeginDrag(Engine::PointerEventData& eventData)
{
    // Calling an empty std::function throws, so a preview without a drag handler has to be tested
    // for here.
    if (OnBeginDragCallBack)
        OnBeginDragCallBack(eventData);
}

void UIRowImage::OnDrag(Engine::PointerEventData& eventData)
{
    if (OnDragCallBack)
        OnDragCallBack(eventData);
}

void UIToggleChildren::OnCreated()
{
    _toggle = GetComponent<Engine::Toggle>();
    if (Engine::Toggle* toggle = _toggle.Get())
    {
        Engine::Ref<UIToggleChildren> self(this);
        // The returned number is the only way back to this subscription; OnDestroyed needs it.
        _listener = toggle->onValueChanged.AddListener(
            [self](bool on)
            {
                if (UIToggleChildren* me = self.Get())
                    me->Apply(on);
            });
    }
}

// The toggle reports changes only, so the lists are brought in line with its present state
// whenever this object becomes active.
void UIToggleChildren::OnActivated()
{
    if (Engine::Toggle* toggle = _toggle.Get())
        Apply(toggle->IsOn());
}

void UIToggleChildren::OnDestroyed()
{
    // A negative number means that no subscription was made. Resetting it afterwards keeps a
    // second call from removing a listener again.
    if (Engine::Toggle* toggle = _toggle.Get(); toggle != nullptr && _listener >= 0)
        toggle->onValueChanged.RemoveListener(_listener);
    _listener = -1;
}

// Empty references are skipped. An object in both lists follows the second loop: with on true it
// is shown first and then hidden.
void UIToggleChildren::Apply(bool on)
{
    for (auto& item : _enableItems)
        if (Engine::SceneObject* o = item.Get())
            o->SetActive(on);
    for (auto& item : _disableItems)
        if (Engine::SceneObject* o = item.Get())
            o->SetActive(!on);
}

void UIToggleChildren::Fields(Engine::FieldVisitor& f)
{
    f.Field("_enableItems", _enableItems);
    f.Field("_disableItems", _disableItems);
}

// On a whole-number slider MinValue acts as a fraction: 0.2 with a maximum of 10 gives a floor of
// 2. Otherwise 0.2 is the floor itself. The maximum is read at each call, so changing it later
// moves the floor too.
float UISliderCamp::Floor() const
{
    const Engine::Slider* slider = _slider.Get();
    if (slider != nullptr && slider->WholeNumbers())
        return MinValue * slider->MaxValue();
    return MinValue;
}

void UISliderCamp::OnCreated()
{
    _slider = GetComponent<Engine::Slider>();
    if (Engine::Slider* slider = _slider.Get())
    {
        Engine::Ref<UISliderCamp> self(this);
        _listener = slider->onValueChanged.AddListener(
            [self](float value)
            {
                if (UISliderCamp* me = self.Get())
                    me->OnChanged(value);
            });
    }
}

// Runs inside the slider's own change event, and SetValue can raise that event again. The
// comparison is strict, so a value equal to the floor is not written a second time and the nesting
// ends.
void UISliderCamp::OnChanged(float value)
{
    Engine::Slider* slider = _slider.Get();
    const float floor = Floor();
    if (slider != nullptr && value < floor)
        slider->SetValue(floor);
}

void UISliderCamp::OnDestroyed()
{
    if (Engine::Slider* slider = _slider.Get(); slider != nullptr && _listener >= 0)
        slider->onValueChanged.RemoveListener(_listener);
    _listener = -1;
}

void UISliderCamp::Fields(Engine::FieldVisitor& f)
{
    f.Field("MinValue", MinValue);
}

namespace
{
// Both bounds are inclusive, so U+4E01 and U+9FFE weigh 2 while U+4E00 and U+9FFF weigh 1.25. Each
// half of a surrogate pair also weighs 1.25, which makes an emoji outside the basic plane count
// 2.5.
float UnitWeight(char16_t unit)
{
    return unit >= 0x4E01 && unit <= 0x9FFE ? 2.0f : 1.25f;
}
} // namespace

std::string UIAutoChangeLine::Wrap(std::string_view content, int32_t maxCharCount)
{
    const std::u16string units = Utf16Text::FromUtf8(content);
    std::u16string out;
    // Only an estimate of the room for breaks; the string grows if a small limit adds more.
    out.reserve(units.size() + units.size() / 2);
    const float limit = static_cast<float>(maxCharCount);
    float sum = 0.0f;
    for (size_t i = 0; i < units.size(); ++i)
    {
        const char16_t u = units[i];
        out.push_back(u);
        sum += UnitWeight(u);
        // The unit is already in the output when the limit is tested, so a line may exceed the
        // limit by part of one character. A limit of 0 or less is reached by every character.
        bool reached = sum >= limit;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF)
        {
            // A pair is one character: a break due at its first half follows its second.
            out.push_back(units[++i]);
            sum += UnitWeight(units[i]);
            reached = reached || sum >= limit;
        }
        if (reached)
        {
            // A break is added after the last character too if that one reaches the limit, so the
            // result can end in an empty line.
            out += u"\r\n";
            // The excess is dropped, not carried into the next line. Line breaks already in the
            // content do not reset the sum; they weigh 1.25 per unit like other light characters.
            sum = 0.0f;
        }
    }
    return Utf16Text::ToUtf8(out);
}

// Expects unwrapped text: passing a wrapped result in again would count its breaks and add more.
// Without a label on the object nothing happens.
void UIAutoChangeLine::ChangeLine(std::string_view content)
{
    if (Engine::LabelBase* label = GetComponent<Engine::LabelBase>())
        label->SetText(Wrap(content, _maxCharCount));
}

void UIAutoChangeLine::Fields(Engine::FieldVisitor& f)
{
    f.Field("_maxCharCount", _maxCharCount);
}

void ContentSizeByChild::OnCreated()
{
    // Taken once at creation, this size is the minimum height and the fixed width for GetSize;
    // later changes of the rectangle do not alter it.
    if (Engine::RectTransform* rect = GetComponent<Engine::RectTransform>())
        _defaultSize = rect->SizeDelta();
}

// Only computes the size; applying it is left to the caller. With a default height of 100, an
// offset of 20 and a child 95.7 high, 115.7 is cut to 115. A child 50 high gives 70, so the
// default 100 stands.
Engine::Vector2 ContentSizeByChild::GetSize(const Engine::RectTransform& child)
{
    const float h = std::max(_defaultSize.y, _offset.y + child.GetRect().height);
    _newHeight = static_cast<int32_t>(h);
    return {_defaultSize.x, static_cast<float>(_newHeight)};
}

void ContentSizeByChild::Fields(Engine::FieldVisitor& f)
{
    f.Field("_offset", _offset);
}

void PanelTweenContainer::OnCreated()
{
    // The list is gathered once, so a tweener added to the object after this component was created
    // is not played.
    for (Tween::Tweener* t : GetComponents<Tween::Tweener>())
        _tweens.emplace_back(t);
    Engine::Ref<PanelTweenContainer> self(this);
    // One callback object, so that replaying finds the entry already listed.
    _completion = Tween::EventDelegate::Callback(
        [self]
        {
            if (PanelTweenContainer* me = self.Get())
                me->OnComplete();
        });
}

void PanelTweenContainer::PlayTweens(bool forward)
{
    for (auto& ref : _tweens)
        if (Tween::Tweener* t = ref.Get())
        {
            t->Play(forward);
            t->AddOnFinished(_completion);
        }
}

// True until the last tweener has stopped, which can be well after Completed was raised.
bool PanelTweenContainer::IsPlaying() const
{
    for (const auto& ref : _tweens)
        if (const Tween::Tweener* t = ref.Get(); t != nullptr && t->Enabled())
            return true;
    return false;
}

// Runs for each tweener that finishes, but the first run empties the listener list, so the later
// ones reach nobody. With durations of 0.1, 0.2 and 0.3 subscribers are told at about 0.1. A
// subscription therefore lasts for one completion, and a listener added during Invoke is cleared
// as well.
void PanelTweenContainer::OnComplete()
{
    Completed.Invoke();
    Completed.RemoveAllListeners();
}

void PanelTweenContainer::ResetTween()
{
    for (auto& ref : _tweens)
        if (Tween::Tweener* t = ref.Get())
            t->ResetToBeginning();
}

void UICommonAnimatorController::PlayAll(std::string_view state)
{
    for (auto& ref : UICommonAniList)
        if (Engine::Animator* a = ref.Get())
            a->Play(state);
}

// Show and hide share this one handle, so at most one delayed callback is waiting at a time.
void UICommonAnimatorController::CancelPending()
{
    _pending.Stop();
    _pending = {};
}

void UICommonAnimatorController::OnActivated()
{
    // Without this, a hide callback still waiting from before would fire after the object is shown
    // again.
    CancelPending();
    PlayAll("show");
    // On the shared runner, so that the call still comes after this object is hidden.
    if (OnAfterShowAni)
        if (RoutineManager* runner = RoutineManager::Instance())
            _pending = runner->DelayCall(AniShowDelayTime, OnAfterShowAni);
}

// Does not deactivate the object; the caller does that. A waiting show callback is cancelled even
// when there is no hide callback to replace it.
void UICommonAnimatorController::PlayHideAni()
{
    PlayAll("Hide");
    CancelPending();
    if (OnAfterHideAni)
        if (RoutineManager* runner = RoutineManager::Instance())
            _pending = runner->DelayCall(AniHideDelayTime, OnAfterHideAni);
}

void UICommonAnimatorController::Fields(Engine::FieldVisitor& f)
{
    f.Field("UICommonAniList", UICommonAniList);
    f.Field("AniShowDelayTime", AniShowDelayTime);
    f.Field("AniHideDelayTime", AniHideDelayTime);
}

} // namespace FrameWork

namespace Game
{

void ClickAnimationPlayer::OnCreated()
{
    _animator = GetComponent<Engine::Animator>();
}

void ClickAnimationPlayer::Select()
{
    // The base selection runs first and in any case; the animation is an addition that needs both
    // an animator and a state name.
    Engine::TouchSelectable::Select();
    if (Engine::Animator* a = _animator.Get(); a != nullptr && !_stateName.empty())
        a->Play(_stateName);
}

void ClickAnimationPlayer::Fields(Engine::FieldVisitor& f)
{
    f.Field("_stateName", _stateName);
}

} // namespace Game

// Copies the local scale each frame, so differing parent scales are not evened out.
void ModelFollowButton::OnFrame()
{
    if (Engine::Image* image = _image.Get())
        GetTransform()->SetLocalScale(image->GetTransform()->LocalScale());
}

void ModelFollowButton::Fields(Engine::FieldVisitor& f)
{
    f.Field("_image", _image);
}

void DragRotate::OnCreated()
{
    // Without an assigned target the component turns its own object.
    if (RotateTrans.Get() == nullptr)
        RotateTrans = GetTransform();
}

void DragRotate::OnPointerDown(Engine::PointerEventData& eventData)
{
    // Without this the first drag would be measured from where the previous gesture ended, and the
    // model would jump.
    _last = eventData.position;
}

void DragRotate::OnDrag(Engine::PointerEventData& eventData)
{
    Engine::Transform* t = RotateTrans.Get();
    if (t == nullptr)
        return;
    // One unit of drag is one unit of yaw, against the direction of movement: from 90, a drag of
    // 30 to the right gives 60. The other two angles are set to zero.
    const float yaw = t->EulerAngles().y - (eventData.position.x - _last.x);
    t->SetRotation(Engine::Quaternion::Euler({0.0f, yaw, 0.0f}));
    // Each event adds only the movement since the one before it.
    _last = eventData.position;
}

void DragRotate::Fields(Engine::FieldVisitor& f)
{
    f.Field("RotateTrans", RotateTrans);
}

void AvatarNameSetting::Fields(Engine::FieldVisitor& f)
{
    f.Field("Name", Name);
    f.Field("SexIcon", SexIcon);
    f.Field("MvpIcon", MvpIcon);
}

namespace FrameWork::UI
{
// The string is the key, separate from the C++ name: ClickAnimationPlayer lives in namespace Game
// but is registered without it. Changing a string cuts off whatever looks the type up by it.
void RegisterInterfaceComponents()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<UIRowImage>("UIRowImage");
    ComponentRegistry::Register<UIToggleChildren>("UIToggleChildren");
    ComponentRegistry::Register<UISliderCamp>("UISliderCamp");
    ComponentRegistry::Register<UIAutoChangeLine>("UIAutoChangeLine");
    ComponentRegistry::Register<ContentSizeByChild>("ContentSizeByChild");
    ComponentRegistry::Register<PanelTweenContainer>("PanelTweenContainer");
    ComponentRegistry::Register<UICommonAnimatorController>("UICommonAnimatorController");
    ComponentRegistry::Register<Game::ClickAnimationPlayer>("ClickAnimationPlayer");
    ComponentRegistry::Register<ModelFollowButton>("ModelFollowButton");
    ComponentRegistry::Register<DragRotate>("DragRotate");
    ComponentRegistry::Register<AvatarNameSetting>("AvatarNameSetting");
}
} // namespace FrameWork::UI
