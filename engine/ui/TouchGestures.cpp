/*
 * Turns the raw touches of each frame into drag and tap events. Both gesture components remember
 * fingers by id in fixed arrays of ten slots, because a touch's index in the input list is no
 * lasting identity. The drag gesture averages its fingers into one centre and reports that
 * centre's movement. The tap selector records where and when a finger landed, judges it on lifting
 * and passes a hit to the TouchSelectable it finds.
 */
#include "engine/ui/TouchGestures.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Input.h"
#include "engine/services/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"

#include <cmath>

namespace Engine
{

namespace
{
// Without a current event system nothing counts as interface, so the answer is false.
bool OverGui(Vector2 p)
{
    EventSystem* events = EventSystem::Current();
    RaycastResult hit;
    return events != nullptr && events->Raycast(p, hit);
}
} // namespace

void ScreenDragGesture::Fields(FieldVisitor& f)
{
    f.Field("widthFraction", widthFraction);
    f.Field("multiplier", multiplier);
    f.Field("coordinate", coordinate);
    f.Field("ignoreStaticFingers", ignoreStaticFingers);
    f.Field("ignoreStartedOverGui", ignoreStartedOverGui);
}

void ScreenDragGesture::OnFrame()
{
    // Forget fingers that are gone; note new ones.
    const int touches = Input::TouchCount();
    for (int i = 0; i < count_; ++i)
        fingers_[static_cast<size_t>(i)].seen = false;
    Vector2 before, after;
    int counted = 0;
    for (int t = 0; t < touches; ++t)
    {
        const Touch touch = Input::GetTouch(t);
        Finger* f = nullptr;
        for (int i = 0; i < count_ && f == nullptr; ++i)
            if (fingers_[static_cast<size_t>(i)].id == touch.fingerId)
                f = &fingers_[static_cast<size_t>(i)];
        // A new finger starts with its last position equal to its present one, so its first frame
        // adds no movement. Whether it landed on the interface is decided here once and holds
        // until it lifts. With all ten slots taken, a further finger is ignored.
        if (f == nullptr && count_ < static_cast<int>(fingers_.size()))
        {
            f = &fingers_[static_cast<size_t>(count_++)];
            f->id = touch.fingerId;
            f->last = touch.position;
            f->overGui = ignoreStartedOverGui && OverGui(touch.position);
        }
        if (f == nullptr)
            continue;
        f->seen = true;
        const bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        // Both sums take the same fingers, so one that lands or lifts does not make the centre
        // jump.
        if (!f->overGui && !ended)
        {
            before += f->last;
            after += touch.position;
            ++counted;
        }
        f->last = touch.position;
        if (ended)
            f->seen = false;
    }
    int kept = 0;
    // Packs the remaining fingers to the front in their order. kept never passes i, so no slot is
    // overwritten before it is read.
    for (int i = 0; i < count_; ++i)
        if (fingers_[static_cast<size_t>(i)].seen)
            fingers_[static_cast<size_t>(kept++)] = fingers_[static_cast<size_t>(i)];
    count_ = kept;
    if (counted == 0)
        return;
    before /= static_cast<float>(counted);
    after /= static_cast<float>(counted);
    const float edge = widthFraction * static_cast<float>(Screen::Width());
    if (before.x <= edge || after.x <= edge)
        return;
    // At 400 dpi ScaledPixels gives 200 / 400 = 0.5, so a drag of 40 pixels reports 20 before the
    // multiplier.
    float scale = 1.0f;
    if (coordinate == Coordinate::ScaledPixels)
        scale = 200.0f / Screen::Dpi();
    else if (coordinate == Coordinate::ScreenHeight)
        scale = 1.0f / static_cast<float>(Screen::Height());
    const Vector2 delta = (after - before) * (scale * multiplier);
    if (delta == Vector2::Zero() && ignoreStaticFingers)
        return;
    onDrag.Invoke(delta);
}

void TouchSelectable::Select()
{
    onSelect.Invoke(GetSceneObject());
}

void TapSelector::Fields(FieldVisitor& f)
{
    f.Field("maxTapTime", maxTapTime);
    f.Field("maxTapMovement", maxTapMovement);
}

void TapSelector::OnFrame()
{
    const int touches = Input::TouchCount();
    const float now = Time::UnscaledTime();
    for (int t = 0; t < touches; ++t)
    {
        const Touch touch = Input::GetTouch(t);
        Press* p = nullptr;
        for (Press& candidate : presses_)
            if (candidate.live && candidate.id == touch.fingerId)
                p = &candidate;
        // A touch first met after its Began phase gets a press too, timed from this frame. If no
        // slot is free, p stays null and the touch is skipped.
        if (touch.phase == TouchPhase::Began || p == nullptr)
        {
            for (Press& candidate : presses_)
                if (!candidate.live || candidate.id == touch.fingerId)
                {
                    candidate = {touch.fingerId, touch.position, now, true};
                    p = &candidate;
                    break;
                }
        }
        if (p == nullptr || (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled))
            continue;
        // Freed before the tests below, so the slot is released whether or not the touch turns out
        // to be a tap.
        p->live = false;
        // Movement is the straight distance from landing to lifting. A lift at exactly maxTapTime
        // still counts, but one exactly maxTapMovement away does not.
        if (touch.phase == TouchPhase::Canceled || now - p->time > maxTapTime ||
            Vector2::Distance(p->start, touch.position) >= maxTapMovement)
            continue;
        SceneObject* hit = nullptr;
        // A picker that is set replaces the event system entirely, even when it finds nothing.
        if (picker)
            hit = picker(touch.position);
        else if (EventSystem* events = EventSystem::Current())
        {
            RaycastResult result;
            if (events->Raycast(touch.position, result))
                hit = result.gameObject.Get();
        }
        if (hit == nullptr)
            continue;
        if (TouchSelectable* selectable = hit->GetComponentInParent<TouchSelectable>())
            selectable->Select();
    }
}

} // namespace Engine
