/*
 * Adds pull detection to Engine::ScrollRect. Each drag event goes to the base class first, so the
 * content has reacted before PullTest measures the drag from the position stored at its start.
 */
#include "ui/toolkit/DynamicScrollRect.h"

#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace FrameWork::UI
{

void DynamicScrollRect::SetHoldInfo(float offset, std::function<void()> dragging,
                                    std::function<void(bool)> dragEnd)
{
    _holdOffset = offset;
    _dragingCallBack = std::move(dragging);
    _dragEndCallBack = std::move(dragEnd);
}

void DynamicScrollRect::OnBeginDrag(Engine::PointerEventData& eventData)
{
    Engine::ScrollRect::OnBeginDrag(eventData);
    _beginDragPosition = eventData.position;
}

void DynamicScrollRect::OnDrag(Engine::PointerEventData& eventData)
{
    Engine::ScrollRect::OnDrag(eventData);
    // Raised again on each drag event for as long as the test holds.
    if (PullTest(_beginDragPosition, eventData.position) && _dragingCallBack)
        _dragingCallBack();
}

void DynamicScrollRect::OnEndDrag(Engine::PointerEventData& eventData)
{
    Engine::ScrollRect::OnEndDrag(eventData);
    const bool pulled = PullTest(_beginDragPosition, eventData.position);
    // Called for every drag, with false when it was no pull.
    if (_dragEndCallBack)
        _dragEndCallBack(pulled);
}

bool DynamicScrollRect::PullTest(Engine::Vector2 start, Engine::Vector2 end) const
{
    // Screen y grows upwards, so a smaller end value is a downward move.
    if (end.y < start.y)
        return false;
    const Engine::RectTransform* contentRect = content.Get();
    const Engine::RectTransform* viewRect = viewport.Get();
    if (contentRect != nullptr && viewRect != nullptr)
    {
        // Height still hidden below the view: content 1000, scrolled 550, view 400 leaves 50, so
        // no pull; scrolled 600 leaves 0. The 0.1 absorbs rounding. Without a content or viewport,
        // distance alone decides.
        const double left = static_cast<double>(contentRect->SizeDelta().y) -
                            static_cast<double>(contentRect->AnchoredPosition().y) -
                            static_cast<double>(viewRect->SizeDelta().y);
        if (left > 0.1)
            return false;
    }
    return std::fabs(start.y - end.y) > _holdOffset;
}

} // namespace FrameWork::UI
