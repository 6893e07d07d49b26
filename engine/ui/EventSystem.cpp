/*
 * Turns each frame's touches, or the mouse when there are none, into pointer events on interface
 * components. OnFrame first collects the canvases that take touches, then takes each pointer
 * through a raycast, the press and release step and the drag step. Each pointer keeps its state
 * between frames in a slot of pointers_, from its first sight until it is released. Raycast reads
 * the canvas list built at the start of the frame, so it depends on CollectCanvases having run.
 */
#include "engine/ui/EventSystem.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace Engine
{

namespace
{
Ref<EventSystem>& TheCurrent()
{
    static Ref<EventSystem> current;
    return current;
}

// Two presses of one object within this many seconds count as a double click.
constexpr float kDoubleClickTime = 0.3f;
} // namespace

// Gives null while the registered system is inactive or disabled; it does not look for another
// one.
EventSystem* EventSystem::Current()
{
    EventSystem* e = TheCurrent().Get();
    return e != nullptr && e->IsActiveAndEnabled() ? e : nullptr;
}

void EventSystem::Fields(FieldVisitor& f)
{
    f.Field("pixelDragThreshold", pixelDragThreshold);
}

void EventSystem::OnActivated()
{
    TheCurrent() = this;
}

void EventSystem::OnDeactivated()
{
    // Must come before the system goes quiet: components that hold a press or a drag still get
    // their up and end events.
    ReleaseAll();
    // Another system may have registered itself since, and its entry must survive.
    if (TheCurrent().Get() == this)
        TheCurrent() = nullptr;
}

void EventSystem::CollectCanvases()
{
    Canvas::RootCanvases(canvases_);
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [](Canvas* c)
                                   {
                                       // Only the root's own raycaster is looked at, so it decides
                                       // for the graphics of canvases nested below it as well.
                                       const auto* r = c->GetComponent<GraphicRaycaster>();
                                       return r == nullptr || !r->Enabled();
                                   }),
                    canvases_.end());
    for (Canvas* c : canvases_)
        c->CollectGraphics();
}

bool EventSystem::Raycast(Vector2 screenPoint, RaycastResult& result)
{
    // Cleared first, so a miss leaves an invalid result and not the hit of the previous frame.
    result = RaycastResult{};
    // Top first: canvases are in drawing order, graphics too.
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it)
    {
        Canvas* canvas = *it;
        const IScreenCamera* camera = canvas->ScreenCamera();
        const std::vector<Graphic*>& graphics = canvas->OrderedGraphics();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
        {
            Graphic* graphic = *g;
            // A skipped graphic does not block: the search goes on to those drawn beneath it.
            if (!graphic->raycastTarget || !graphic->IsActiveAndEnabled() || graphic->Depth() < 0)
                continue;
            if (!graphic->Raycast(screenPoint, camera))
                continue;
            result.gameObject = graphic->GetSceneObject();
            result.canvas = canvas;
            result.screenPosition = screenPoint;
            result.depth = graphic->Depth();
            result.sortingOrder = canvas->sortingOrder;
            return true;
        }
    }
    return false;
}

EventSystem::Pointer* EventSystem::FindPointer(int32_t id)
{
    for (Pointer& p : pointers_)
        if (p.live && p.data.pointerId == id)
            return &p;
    return nullptr;
}

EventSystem::Pointer* EventSystem::AddPointer(int32_t id, Vector2 position)
{
    for (Pointer& p : pointers_)
    {
        if (p.live)
            continue;
        // The slot may have served an earlier finger, so its whole state is wiped before reuse.
        p = Pointer{};
        p.live = true;
        p.data.pointerId = id;
        p.data.position = position;
        p.lastPosition = position;
        return &p;
    }
    // With every slot taken the caller drops this pointer for the frame. A finger that stays down
    // is tried again on the next one.
    return nullptr;
}

// The result points into a slot that is updated every frame and reused for other pointers, so look
// it up again instead of keeping it.
const PointerEventData* EventSystem::GetPointer(int32_t pointerId) const
{
    for (const Pointer& p : pointers_)
        if (p.live && p.data.pointerId == pointerId)
            return &p.data;
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int32_t pointerId) const
{
    const PointerEventData* data = GetPointer(pointerId);
    return data != nullptr && data->pointerCurrentRaycast.IsValid();
}

int EventSystem::ActivePointerCount() const
{
    return static_cast<int>(
        std::count_if(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.live; }));
}

void EventSystem::EnterAndExit(PointerEventData& data, SceneObject* newEnter)
{
    SceneObject* old = data.pointerEnter.Get();
    if (old == newEnter)
        return;
    SceneObject* oldHandler = ExecuteEvents::GetEventHandler<IPointerExitHandler>(old);
    SceneObject* newHandler = ExecuteEvents::GetEventHandler<IPointerEnterHandler>(newEnter);
    // Handlers are compared, not just objects: when the old and new object resolve to the same
    // handler, it gets neither an exit nor an enter.
    if (oldHandler != newHandler || newEnter == nullptr)
        ExecuteEvents::Execute<IPointerExitHandler>(oldHandler,
                                                    [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    // Changed between the two calls, so an exit handler still sees the old object in pointerEnter
    // and an enter handler sees the new one.
    data.pointerEnter = newEnter;
    if (newHandler != nullptr && (oldHandler != newHandler || old == nullptr))
        ExecuteEvents::Execute<IPointerEnterHandler>(newHandler, [&](IPointerEnterHandler& h)
                                                     { h.OnPointerEnter(data); });
}

// Handles the press before the release, so one call with both flags set performs a complete tap. A
// cancelled release still sends the up and the end of a drag, but no click.
void EventSystem::ProcessPress(Pointer& p, bool pressed, bool released, bool isTouch, bool canceled)
{
    PointerEventData& data = p.data;
    SceneObject* over = data.pointerCurrentRaycast.gameObject.Get();
    if (pressed)
    {
        data.eligibleForClick = true;
        data.delta = Vector2::Zero();
        data.dragging = false;
        // Set before the handlers run, so OnInitializePotentialDrag can switch the threshold off
        // for this press.
        data.useDragThreshold = true;
        data.used = false;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        const Canvas* canvas = data.pointerCurrentRaycast.canvas.Get();
        // Written only at a press, so a drag that wanders over another canvas keeps the camera of
        // the canvas it started on.
        data.pressEventCamera = canvas != nullptr ? canvas->ScreenCamera() : nullptr;
        // A finger enters its object when it lands; the mouse is handled by ProcessMouse, since it
        // also hovers without a press.
        if (isTouch)
            EnterAndExit(data, over);
        SceneObject* pressedBy = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        // An object that handles clicks but not presses must still become pointerPress, or the
        // release below would find nothing to match and send no click.
        if (pressedBy == nullptr)
            pressedBy = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        const float now = Time::UnscaledTime();
        if (pressedBy != nullptr && pressedBy == data.pointerPress.Get() &&
            now - data.clickTime < kDoubleClickTime)
            ++data.clickCount;
        else
            data.clickCount = 1;
        data.clickTime = now;
        data.pointerPress = pressedBy;
        data.rawPointerPress = over;
        // Looked up separately from the press target, so a button inside a scroll area can take
        // the press while the area takes the drag.
        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
        if (SceneObject* drag = data.pointerDrag.Get())
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
    if (released)
    {
        if (SceneObject* press = data.pointerPress.Get())
            ExecuteEvents::Execute<IPointerUpHandler>(press,
                                                      [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // The click needs the object now under the pointer to resolve to the one that was pressed,
        // so sliding off before lifting gives no click.
        SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        if (!canceled && data.eligibleForClick && clickHandler != nullptr &&
            data.pointerPress.Get() == clickHandler)
            ExecuteEvents::Execute<IPointerClickHandler>(clickHandler, [&](IPointerClickHandler& h)
                                                         { h.OnPointerClick(data); });
        // The flags are cleared after this call, so OnEndDrag still sees dragging set and
        // pointerDrag filled.
        if (data.dragging)
            if (SceneObject* drag = data.pointerDrag.Get())
                ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
        data.dragging = false;
        data.pointerDrag = nullptr;
        // A lifted finger is over nothing, while the mouse stays where it is and keeps its hover.
        if (isTouch)
            EnterAndExit(data, nullptr);
    }
}

void EventSystem::ProcessDrag(Pointer& p)
{
    PointerEventData& data = p.data;
    SceneObject* drag = data.pointerDrag.Get();
    if (drag == nullptr || !data.IsPointerMoving())
        return;
    if (!data.dragging)
    {
        const float threshold = static_cast<float>(pixelDragThreshold);
        // Measured from the press position and not per frame, so slow movement adds up. With a
        // threshold of 10, an offset of (6, 8) gives 36 + 64 = 100 and starts the drag.
        const bool far = !data.useDragThreshold ||
                         (data.pressPosition - data.position).SqrMagnitude() >= threshold * threshold;
        if (!far)
            return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    // Once a different object takes over the drag, the pressed one gets its up early and loses the
    // click. If one object is both, it keeps the press and can still be clicked.
    if (SceneObject* press = data.pointerPress.Get(); press != nullptr && press != drag)
    {
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    // Read again because the handlers above receive the event data by reference and can change the
    // target.
    if (SceneObject* d = data.pointerDrag.Get())
        ExecuteEvents::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::ProcessMouse()
{
    const Vector2 position = Input::MousePosition();
    Pointer* p = FindPointer(kMousePointerId);
    if (p == nullptr)
        p = AddPointer(kMousePointerId, position);
    if (p == nullptr)
        return;
    PointerEventData& data = p->data;
    data.position = position;
    data.delta = position - p->lastPosition;
    p->lastPosition = position;
    data.button = PointerEventData::InputButton::Left;
    Raycast(position, data.pointerCurrentRaycast);
    const bool pressed = Input::GetMouseButtonDown(0);
    const bool released = Input::GetMouseButtonUp(0);
    // A press and release within one frame shows both edges: press first.
    ProcessPress(*p, pressed, false, false, false);
    // Runs every frame, with or without a button held, since this is what produces hover events
    // for the mouse.
    EnterAndExit(data, data.pointerCurrentRaycast.gameObject.Get());
    // On the frame of the release the button no longer counts as held, yet the last movement must
    // reach the drag before the release ends it.
    if (Input::GetMouseButton(0) || released)
        ProcessDrag(*p);
    if (released)
        ProcessPress(*p, false, true, false, false);
}

void EventSystem::OnFrame()
{
    // Claimed again every frame, so with several running systems the last one to run holds the
    // entry.
    TheCurrent() = this;
    CollectCanvases();
    const int count = Input::TouchCount();
    // Fingers that are gone without an end (the list was replaced) are released.
    for (Pointer& p : pointers_)
    {
        if (!p.live || p.data.pointerId == kMousePointerId)
            continue;
        bool present = false;
        for (int i = 0; i < count && !present; ++i)
            present = Input::GetTouch(i).fingerId == p.data.pointerId;
        if (!present)
        {
            Raycast(p.data.position, p.data.pointerCurrentRaycast);
            // Released as cancelled: a press or drag held by the lost finger is closed without a
            // click.
            ProcessPress(p, false, true, true, true);
            p.live = false;
        }
    }
    if (count > 0)
    {
        if (Pointer* mouse = FindPointer(kMousePointerId))
        {
            // Touches replace the mouse. It leaves its object, and a press or drag it holds is
            // cancelled, before the slot is given up.
            EnterAndExit(mouse->data, nullptr);
            if (mouse->data.pointerPress.Get() != nullptr || mouse->data.dragging)
                ProcessPress(*mouse, false, true, false, true);
            mouse->live = false;
        }
    }
    for (int i = 0; i < count; ++i)
    {
        const Touch t = Input::GetTouch(i);
        Pointer* p = FindPointer(t.fingerId);
        // A finger without a slot counts as beginning whatever its phase, so one first seen in
        // mid-movement still gets a press. If it has already ended, press and release both happen
        // in the call below.
        const bool began = p == nullptr || t.phase == TouchPhase::Began;
        if (p == nullptr)
            p = AddPointer(t.fingerId, t.position);
        if (p == nullptr)
            continue;
        PointerEventData& data = p->data;
        data.position = t.position;
        // At a beginning, lastPosition may belong to an earlier touch with the same id, so the
        // difference would be a false jump.
        data.delta = began ? Vector2::Zero() : t.position - p->lastPosition;
        p->lastPosition = t.position;
        Raycast(t.position, data.pointerCurrentRaycast);
        const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        ProcessPress(*p, began, ended, true, t.phase == TouchPhase::Canceled);
        if (!ended)
            ProcessDrag(*p);
        else
            p->live = false;
    }
    if (count == 0)
        ProcessMouse();
}

void EventSystem::ReleaseAll()
{
    for (Pointer& p : pointers_)
    {
        if (!p.live)
            continue;
        ProcessPress(p, false, true, p.data.pointerId != kMousePointerId, true);
        // Needed for the mouse, whose hover ProcessPress leaves alone. For a finger it was already
        // cleared, and the call returns at once.
        EnterAndExit(p.data, nullptr);
        p.live = false;
    }
}

} // namespace Engine
