#pragma once
// The interface's event dispatcher. Each frame, first among the frame hooks (early group), it turns the
// touches of Input (one pointer per finger id) or, while no finger touches, the primary mouse button
// into pointer events for the top-most graphic under each pointer:
// - down to the nearest handler up from the hit (else the nearest click handler takes the press);
// - up to the object that took the down, wherever the pointer is then, and a click when it is released
//   over the same click handler;
// - begin-drag once the pointer has moved pixelDragThreshold pixels from the press, then drag on each
//   move and end-drag at the release, to the nearest drag handler up from the pressed hit; a drag that
//   starts on another object than the press sends the press its up and cancels the click;
// - enter and exit as the pointer comes over and leaves objects (touches enter at the press and exit
//   at the release).
// Graphics are hit through the GraphicRaycaster of their root canvas; canvas groups that do not block
// raycasts and refusing raycast filters let the touch through to what lies beneath. Without an
// enabled dispatcher no interface event happens.
#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"

#include <array>
#include <vector>

namespace Engine
{

class Canvas;
class FieldVisitor;

// Marks a root canvas whose graphics take touches.
class GraphicRaycaster : public Component
{
public:
    void Fields(FieldVisitor&) {}
};

class EventSystem : public Component
{
public:
    static constexpr int kExecutionOrder = -1000;

    int32_t pixelDragThreshold = 10;

    // The dispatcher that ran last, or that was enabled last; null when none is live.
    static EventSystem* Current();

    // The top-most graphic under a screen point, over every raycast canvas.
    bool Raycast(Vector2 screenPoint, RaycastResult& result);
    // Whether a pointer (finger id, or -1 for the mouse) is over a graphic that takes touches.
    bool IsPointerOverGameObject(int32_t pointerId) const;
    // The live pointer state, or null.
    const PointerEventData* GetPointer(int32_t pointerId) const;
    // Objects being pressed and dragged, per pointer (for tests and tools).
    int ActivePointerCount() const;

    void Fields(FieldVisitor& f);
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;

    static constexpr int32_t kMousePointerId = -1;

private:
    struct Pointer
    {
        PointerEventData data;
        Vector2 lastPosition;
        bool live = false;
    };

    Pointer* FindPointer(int32_t id);
    Pointer* AddPointer(int32_t id, Vector2 position);
    void CollectCanvases();
    void ProcessPress(Pointer& p, bool pressed, bool released, bool isTouch, bool canceled);
    void ProcessDrag(Pointer& p);
    void EnterAndExit(PointerEventData& data, SceneObject* newEnter);
    void ProcessMouse();
    // Releases every pointer (the dispatcher was disabled).
    void ReleaseAll();

    std::array<Pointer, 11> pointers_{};
    std::vector<Canvas*> canvases_;
};

} // namespace Engine
