#pragma once
// Pointer events as the dispatcher hands them to interface components, and the handler interfaces a
// component implements to receive them. A pointer is a finger (its id) or the mouse (-1).
#include "engine/math/Vector2.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace Engine
{

class Canvas;
class IScreenCamera;
class SceneObject;

// The top-most graphic under a pointer.
struct RaycastResult
{
    Ref<SceneObject> gameObject;
    Ref<Canvas> canvas;
    Vector2 screenPosition;
    int depth = -1;
    int sortingOrder = 0;
    bool IsValid() const { return gameObject.Get() != nullptr; }
};

class PointerEventData
{
public:
    enum class InputButton : int32_t
    {
        Left = 0,
        Right = 1,
        Middle = 2,
    };

    int32_t pointerId = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    InputButton button = InputButton::Left;
    // The object under the pointer, the one the press went to (it gets the up and the click), the one
    // that was hit at the press, and the one being dragged.
    Ref<SceneObject> pointerEnter;
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> rawPointerPress;
    Ref<SceneObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    const IScreenCamera* pressEventCamera = nullptr;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int32_t clickCount = 0;
    float clickTime = 0.0f;
    // Set by a handler that has dealt with the event.
    bool used = false;

    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }
};

class IPointerEnterHandler
{
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler
{
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler
{
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler
{
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler
{
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler
{
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler
{
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler
{
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler
{
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

} // namespace Engine
