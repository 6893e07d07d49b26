/*
 * Turns the camera from finger drags on a hint, and lights a separate zone while it is pressed. A
 * press moves the hint's first child to the finger and swaps redPoint for holdPoint and arrow;
 * each drag event passes its delta to the camera. The release puts the child back where
 * OnActivated found it, and the end of the drag hides the hint.
 */
#include "ui/tutorial/NewbieSlideNew.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "match/common/ICameraBinding.h"

namespace Wobbly
{
namespace
{
void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active)
{
    if (Engine::SceneObject* o = object.Get())
        o->SetActive(active);
}
} // namespace

void NewbieSlideNew::Fields(Engine::FieldVisitor& f)
{
    f.Field("backGround", backGround);
    f.Field("redPoint", redPoint);
    f.Field("holdPoint", holdPoint);
    f.Field("arrow", arrow);
    f.Field("leftHitZone", leftHitZone);
}

// The first child is the point that follows the finger, so child order matters; without children
// the moves are skipped.
Engine::Transform* NewbieSlideNew::FirstChild() const
{
    Engine::Transform* self = GetTransform();
    return self->ChildCount() > 0 ? self->GetChild(0) : nullptr;
}

void NewbieSlideNew::Show(bool isPressed)
{
    SetActive(redPoint, !isPressed);
    SetActive(holdPoint, isPressed);
    SetActive(arrow, isPressed);
}

void NewbieSlideNew::OnActivated()
{
    SetActive(backGround, true);
    if (Engine::Transform* child = FirstChild())
        originalPostition = child->Position();
    Show(false);
    SetActive(leftHitZone, true);
}

void NewbieSlideNew::OnDeactivated()
{
    SetActive(backGround, false);
    SetActive(leftHitZone, false);
}

void NewbieSlideNew::OnPointerDown(Engine::PointerEventData& eventData)
{
    dragging = true;
    if (Engine::Transform* child = FirstChild())
        child->SetPosition({eventData.position.x, eventData.position.y, 0.0f});
    Show(true);
}

void NewbieSlideNew::OnPointerUp(Engine::PointerEventData&)
{
    dragging = false;
    if (Engine::Transform* child = FirstChild())
        child->SetPosition(originalPostition);
    Show(false);
}

void NewbieSlideNew::OnDrag(Engine::PointerEventData& eventData)
{
    if (!dragging)
        return;
    // Judged per event, not on the sum: a delta of (1, 1) is about 1.41 long and sets the flag,
    // (1, 0) does not.
    if (!draged && eventData.delta.Magnitude() > 1.0f)
        draged = true;
    if (ICameraBinding* camera = ICameraBinding::instance())
        camera->Rotate(eventData.delta);
}

void NewbieSlideNew::OnEndDrag(Engine::PointerEventData&)
{
    GetSceneObject()->SetActive(false);
}

void NewbieSlideLeftHitZone::Fields(Engine::FieldVisitor& f)
{
    f.Field("stayTime", stayTime);
    f.Field("clearTime", clearTime);
}

void NewbieSlideLeftHitZone::SetAlpha(float alpha)
{
    if (Engine::CanvasGroup* g = group.Get())
        g->alpha = alpha;
}

void NewbieSlideLeftHitZone::OnBegin()
{
    group = GetComponentInChildren<Engine::CanvasGroup>(true);
    SetAlpha(0.0f);
}

void NewbieSlideLeftHitZone::OnPointerDown(Engine::PointerEventData&)
{
    SetAlpha(1.0f);
    // A fade left from the last release would dim the zone while it is held.
    StopRoutine("DoClear");
    inThis = true;
}

void NewbieSlideLeftHitZone::OnPointerUp(Engine::PointerEventData&)
{
    if (!inThis)
        return;
    StopAllRoutines();
    StartRoutine("DoClear", DoClear());
    inThis = false;
}

Engine::Routine NewbieSlideLeftHitZone::DoClear()
{
    co_await Engine::WaitForSeconds(stayTime);
    float t = 0.0f;
    // With clearTime 0.5, t = 0.25 gives alpha 0.5. A clearTime of zero skips the loop and with it
    // the division.
    while (t < clearTime)
    {
        co_yield {};
        t += Engine::Time::DeltaTime();
        SetAlpha(1.0f - t / clearTime);
    }
    // The last step can overshoot, t = 0.51 giving -0.02, so the end value is set outright.
    SetAlpha(0.0f);
}

} // namespace Wobbly
