/*
 * Runs a slide-to-the-right lesson in which the player drags a marker up to slideFinish. Init
 * shows the resting state, OnPointerDown the held state and OnBeginDrag the dragging state; each
 * calls Clear first and then switches on its own parts. OnDrag moves the marker and its companions
 * and turns the camera. Letting go early returns to Init, while coming close enough to the end
 * sets finished, which makes the handlers ignore further input, and calls Finish.
 */
#include "ui/tutorial/NewbieSlide.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "match/common/ICameraBinding.h"

#include <algorithm>

namespace Wobbly
{
namespace
{
// Touches come in screen pixels on every platform this build runs on.
constexpr float kTouchScaling = 1.0f;

void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active)
{
    if (Engine::SceneObject* o = object.Get())
        o->SetActive(active);
}

Engine::RectTransform* Rect(const Engine::Ref<Engine::SceneObject>& object)
{
    Engine::SceneObject* o = object.Get();
    return o != nullptr ? o->GetComponent<Engine::RectTransform>() : nullptr;
}

// A missing object or rectangle counts as x = 0.
float AnchoredX(const Engine::Ref<Engine::SceneObject>& object)
{
    const Engine::RectTransform* rect = Rect(object);
    return rect != nullptr ? rect->AnchoredPosition().x : 0.0f;
}

void MoveRight(Engine::RectTransform* rect, float dx)
{
    if (rect == nullptr)
        return;
    Engine::Vector2 p = rect->AnchoredPosition();
    p.x += dx;
    rect->SetAnchoredPosition(p);
}
} // namespace

void NewbieSlide::Fields(Engine::FieldVisitor& f)
{
    f.Field("background", background);
    f.Field("whitePoint", whitePoint);
    f.Field("arrow", arrow);
    f.Field("holdPoint", holdPoint);
    f.Field("redPoint", redPoint);
    f.Field("targetPoint", targetPoint);
    f.Field("slideText", slideText);
    f.Field("slideLine", slideLine);
    f.Field("slideBar", slideBar);
    f.Field("slideFinish", slideFinish);
}

void NewbieSlide::Clear()
{
    Engine::Transform* parent = GetTransform()->GetParent();
    if (parent == nullptr)
        return;
    // The last child is left active. This object sits under the same parent, so it must be the
    // last child or Clear would switch it off too.
    const int last = parent->ChildCount() - 1;
    for (int i = 0; i < last; ++i)
        parent->GetChild(i)->GetSceneObject()->SetActive(false);
}

void NewbieSlide::OnActivated()
{
    if (finished)
        return;
    Init();
    // Comes after Init, whose Clear would otherwise hide a background under the same parent.
    SetActive(background, true);
}

void NewbieSlide::Init()
{
    Clear();
    // whitePoint moves along with the drag, so after an early release the new left limit is the
    // place already reached.
    left = AnchoredX(whitePoint);
    right = AnchoredX(slideFinish);
    SetActive(whitePoint, true);
    SetActive(arrow, true);
}

void NewbieSlide::OnPointerDown(Engine::PointerEventData&)
{
    if (finished)
        return;
    Clear();
    SetActive(holdPoint, true);
    SetActive(targetPoint, true);
    SetActive(slideText, true);
    if (Engine::SceneObject* line = slideLine.Get())
        if (Engine::Transform* lineParent = line->GetTransform()->GetParent())
            lineParent->GetSceneObject()->SetActive(true);
}

void NewbieSlide::OnBeginDrag(Engine::PointerEventData&)
{
    if (finished)
        return;
    Clear();
    SetActive(redPoint, true);
    SetActive(slideBar, true);
    SetActive(targetPoint, true);
}

void NewbieSlide::OnDrag(Engine::PointerEventData& eventData)
{
    Engine::RectTransform* red = Rect(redPoint);
    if (finished || red == nullptr)
        return;
    // Moves to the left are ignored, and so is a pointer still left of the marker: progress never
    // goes back.
    if (eventData.delta.x < 0.0f || eventData.position.x < red->GetTransform()->Position().x)
        return;
    const float before = red->AnchoredPosition().x;
    // std::clamp needs left to be no greater than right. With right = 400, a marker at 390 and a
    // delta of 25 stops at 400.
    const float x = std::clamp(before + eventData.delta.x, left, right);
    red->SetAnchoredPosition({x, red->AnchoredPosition().y});
    finished = right - x < kFinishDistance;
    if (Engine::RectTransform* bar = Rect(slideBar))
        bar->SetAnchoredPosition(red->AnchoredPosition());
    // The distance really moved, 10 in that example and not 25, keeps the other parts in step with
    // the marker.
    const float dx = x - before;
    MoveRight(GetComponent<Engine::RectTransform>(), dx);
    MoveRight(Rect(whitePoint), dx);
    MoveRight(Rect(arrow), dx);
    MoveRight(Rect(holdPoint), dx);
    MoveRight(Rect(slideLine), dx);
    // The hint goes at the first accepted move; later SetActive calls find the reference empty and
    // skip it.
    if (Engine::SceneObject* words = slideText.Get())
        Engine::Object::Destroy(words);
    if (ICameraBinding* camera = ICameraBinding::instance())
        camera->Rotate(eventData.delta * kTouchScaling);
    // finished is already set here, so the release that follows does not call Init over the end
    // state.
    if (finished)
        Finish();
}

void NewbieSlide::OnPointerUp(Engine::PointerEventData&)
{
    if (!finished)
        Init();
}

void NewbieSlide::OnEndDrag(Engine::PointerEventData&)
{
    if (!finished)
        Init();
}

void NewbieSlide::Finish()
{
    Clear();
    SetActive(slideFinish, true);
    SetActive(background, false);
    // Removes the whole lesson, this component included; the delay leaves slideFinish on screen
    // for a while.
    if (Engine::Transform* parent = GetTransform()->GetParent())
        Engine::Object::Destroy(parent->GetSceneObject(), kRemoveDelay);
}

} // namespace Wobbly
