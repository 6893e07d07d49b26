#pragma once
// A self-contained drag hint: drag a point from the left end of a bar to its right end. Finishing
// removes the widget's parent 5 s later.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventData.h"

namespace Engine
{
class FieldVisitor;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class NewbieSlide : public Engine::Component,
                    public Engine::IPointerDownHandler,
                    public Engine::IPointerUpHandler,
                    public Engine::IBeginDragHandler,
                    public Engine::IDragHandler,
                    public Engine::IEndDragHandler
{
public:
    // Within this many units of the right end the slide is done.
    static constexpr float kFinishDistance = 5.0f;
    static constexpr float kRemoveDelay = 5.0f;

    Engine::Ref<Engine::SceneObject> background;
    Engine::Ref<Engine::SceneObject> whitePoint;
    Engine::Ref<Engine::SceneObject> arrow;
    Engine::Ref<Engine::SceneObject> holdPoint;
    Engine::Ref<Engine::SceneObject> redPoint;
    Engine::Ref<Engine::SceneObject> targetPoint;
    Engine::Ref<Engine::SceneObject> slideText;
    Engine::Ref<Engine::SceneObject> slideLine;
    Engine::Ref<Engine::SceneObject> slideBar;
    Engine::Ref<Engine::SceneObject> slideFinish;
    bool finished = false;
    float left = 0.0f;
    float right = 0.0f;

    bool Finished() const { return finished; }
    void Clear();
    void Init();
    void Finish();

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

    void Fields(Engine::FieldVisitor& f);
    void OnActivated() override;
};

} // namespace Wobbly
