/*
 * Turns pointer and frame calls into press, repeat and drag events, with the pressing flag, last
 * press time and pointer id as shared state.
 */
#include "ui/toolkit/UIButton.h"

#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace FrameWork
{

void UIButton::OnCreated()
{
    Engine::Button::OnCreated();
    // The rest position is read once, here; OnEndDrag returns to it even if the button was moved
    // since.
    _rect = GetComponent<Engine::RectTransform>();
    if (_rect.Get() != nullptr)
        _anchoredPosition = _rect->AnchoredPosition();
}

void UIButton::OnPointerDown(Engine::PointerEventData& eventData)
{
    Engine::Button::OnPointerDown(eventData);
    onPointerDown.Invoke();
    _pressing = true;
    _lastPressTime = Engine::Time::TimeSinceStart();
    _pointerId = eventData.pointerId;
}

void UIButton::OnPointerUp(Engine::PointerEventData& eventData)
{
    Engine::Button::OnPointerUp(eventData);
    _pressing = false;
    onPointerUp.Invoke();
    // Cleared after the event, so its listeners can still read PressingPointer().
    _pointerId = kNoPointer;
}

void UIButton::OnFrame()
{
    if (!_pressing)
        return;
    const float now = Engine::Time::TimeSinceStart();
    if (now - _lastPressTime > kRepeatInterval)
    {
        onPress.Invoke();
        // Restarting from now means a frame of 0.5 s raises one onPress, not two.
        _lastPressTime = now;
    }
}

void UIButton::OnBeginDrag(Engine::PointerEventData&)
{
    if (OnDragBegin)
        OnDragBegin();
}

void UIButton::OnDrag(Engine::PointerEventData& eventData)
{
    if (eventData.pointerId == _pointerId && OnDragging)
        OnDragging(eventData);
}

void UIButton::OnEndDrag(Engine::PointerEventData&)
{
    if (Engine::RectTransform* rect = _rect.Get())
        rect->SetAnchoredPosition(_anchoredPosition);
    if (OnDragEnd)
        OnDragEnd();
}

} // namespace FrameWork
