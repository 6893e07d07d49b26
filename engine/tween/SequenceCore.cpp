#include "engine/tween/SequenceCore.h"

namespace Engine
{

void SequenceCore::Insert(float atTime, TweenCorePtr child)
{
    if (!child || child.get() == this)
        return;
    child->inSequence = true;
    float start = (atTime > 0.0f ? atTime : 0.0f) + (child->delay > 0.0f ? child->delay : 0.0f);
    child->delay = 0.0f;
    child->delayElapsed = 0.0f;
    lastStart = start;
    if (child->IsInfinite())
        child->loops = 1; // an endless child would never let the sequence end
    double end = static_cast<double>(start) + child->FullDuration();
    if (end > static_cast<double>(duration))
        duration = static_cast<float>(end);
    items.push_back({start, std::move(child)});
}

void SequenceCore::Render(int64_t loop, float loopTime, bool playBackwards)
{
    float local = playBackwards ? duration - loopTime : loopTime;
    if (renderedLoop >= 0 && loop != renderedLoop)
    {
        // Finish the loop we were in before entering the next one.
        RenderChildren(renderedBackwards ? 0.0f : duration);
        if (loopType == LoopType::Restart)
        {
            for (auto it = items.rbegin(); it != items.rend(); ++it)
                it->tween->Rewind();
            lastLocal = 0.0f;
        }
    }
    renderedLoop = loop;
    renderedBackwards = playBackwards;
    RenderChildren(local);
}

void SequenceCore::RenderChildren(float localTime)
{
    bool forward = localTime >= lastLocal;
    lastLocal = localTime;
    size_t n = items.size();
    for (size_t k = 0; k < n && active; ++k)
    {
        Item& item = items[forward ? k : n - 1 - k];
        TweenCore& child = *item.tween;
        if (!child.active)
            continue;
        if (localTime < item.start && !child.started)
            continue;
        child.Goto(static_cast<double>(localTime) - static_cast<double>(item.start));
    }
}

void SequenceCore::Rewind()
{
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        it->tween->Rewind();
    ResetState();
    renderedLoop = -1;
    renderedBackwards = false;
    lastLocal = 0.0f;
}

void SequenceCore::KillChildren()
{
    for (Item& item : items)
    {
        item.tween->active = false;
    }
}

} // namespace Engine
