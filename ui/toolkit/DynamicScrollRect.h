#pragma once
// A scroll view that reports a pull past the end of its content: while the finger moves up by more than
// the hold offset with the content scrolled to its end, the dragging callback is raised; the drag-end
// callback learns whether the drag was such a pull.
#include "engine/math/Vector2.h"
#include "engine/ui/ScrollRect.h"

#include <functional>

namespace FrameWork::UI
{

class DynamicScrollRect : public Engine::ScrollRect
{
public:
    float _holdOffset = 0.0f;
    std::function<void()> _dragingCallBack;
    std::function<void(bool)> _dragEndCallBack;
    Engine::Vector2 _beginDragPosition;

    void SetHoldInfo(float offset, std::function<void()> dragging, std::function<void(bool)> dragEnd);

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

    // False when the finger moved down or the content is not at its end, else whether it moved farther
    // than the hold offset.
    bool PullTest(Engine::Vector2 start, Engine::Vector2 end) const;
};

} // namespace FrameWork::UI
