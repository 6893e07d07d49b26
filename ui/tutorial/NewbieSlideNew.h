#pragma once
// The camera-drag hint of the first room: the player drags on it and the follow camera turns; the
// step script waits until the drag is done. The left hit zone beside it lights up while pressed.
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventData.h"

namespace Engine
{
class FieldVisitor;
class CanvasGroup;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class NewbieSlideNew : public Engine::Component,
                       public Engine::IPointerDownHandler,
                       public Engine::IPointerUpHandler,
                       public Engine::IDragHandler,
                       public Engine::IEndDragHandler
{
public:
    Engine::Ref<Engine::SceneObject> backGround;
    Engine::Ref<Engine::SceneObject> redPoint;
    Engine::Ref<Engine::SceneObject> holdPoint;
    Engine::Ref<Engine::SceneObject> arrow;
    Engine::Ref<Engine::SceneObject> leftHitZone;
    Engine::Vector3 originalPostition;
    bool draged = false;
    bool dragging = false;

    // A drag has happened and the finger is up again.
    bool Dragged() const { return draged && !dragging; }
    void Show(bool isPressed);

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

    void Fields(Engine::FieldVisitor& f);
    void OnActivated() override;
    void OnDeactivated() override;

private:
    Engine::Transform* FirstChild() const;
};

class NewbieSlideLeftHitZone : public Engine::Component,
                               public Engine::IPointerDownHandler,
                               public Engine::IPointerUpHandler
{
public:
    float stayTime = 0.5f;
    float clearTime = 0.5f;
    Engine::Ref<Engine::CanvasGroup> group;
    bool inThis = false;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;

    void Fields(Engine::FieldVisitor& f);
    void OnBegin() override;

private:
    Engine::Routine DoClear();
    void SetAlpha(float alpha);
};

} // namespace Wobbly
