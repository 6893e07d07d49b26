#pragma once
// A button with press-repeat and drag events: while held it raises onPress every 0.2 s of game time
// (the first 0.2 s after the press); drag steps of the pressing pointer go to OnDragging; a drag end
// puts the button back at its anchored position.
#include "engine/math/Vector2.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIEvent.h"

#include <functional>

namespace Engine
{
class RectTransform;
}

namespace FrameWork
{

class UIButton : public Engine::Button,
                 public Engine::IBeginDragHandler,
                 public Engine::IDragHandler,
                 public Engine::IEndDragHandler
{
public:
    // The toolkit's event without arguments.
    using ButtonPressedEvent = Engine::UIEvent<>;

    ButtonPressedEvent onPress;
    ButtonPressedEvent onPointerDown;
    ButtonPressedEvent onPointerUp;
    std::function<void()> OnDragBegin;
    std::function<void()> OnDragEnd;
    std::function<void(Engine::PointerEventData&)> OnDragging;
    // Carried, not read.
    float Delay = 0.0f;

    static constexpr float kRepeatInterval = 0.2f;
    static constexpr int32_t kNoPointer = -10;

    bool Pressing() const { return _pressing; }
    int32_t PressingPointer() const { return _pointerId; }

    void OnCreated() override;
    void OnFrame() override;
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

private:
    bool _pressing = false;
    float _lastPressTime = 0.0f;
    int32_t _pointerId = kNoPointer;
    Engine::Ref<Engine::RectTransform> _rect;
    Engine::Vector2 _anchoredPosition;
};

} // namespace FrameWork
