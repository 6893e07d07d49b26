#pragma once
// The state behind a Sequence handle: child tweens placed on one time line.
#include "engine/tween/TweenCore.h"

#include <vector>

namespace Engine
{

class SequenceCore final : public TweenCore
{
public:
    struct Item
    {
        float start = 0.0f;
        TweenCorePtr tween;
    };

    // Places a child (its delay shifts it) and grows the duration to cover it; the end of the last
    // appended child is where Append and AppendInterval go next.
    void Insert(float atTime, TweenCorePtr child);
    void Append(TweenCorePtr child) { Insert(duration, std::move(child)); }
    // Starts with the previously appended child.
    void Join(TweenCorePtr child) { Insert(lastStart, std::move(child)); }
    void AppendInterval(float interval) { duration += interval > 0.0f ? interval : 0.0f; }

    const std::vector<Item>& Items() const { return items; }
    void Rewind() override;

protected:
    void Render(int64_t loop, float loopTime, bool playBackwards) override;
    void KillChildren() override;

private:
    void RenderChildren(float localTime);

    std::vector<Item> items;
    float lastStart = 0.0f;
    int64_t renderedLoop = -1;
    bool renderedBackwards = false;
    float lastLocal = 0.0f;
};

} // namespace Engine
