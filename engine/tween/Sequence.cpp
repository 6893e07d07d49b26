#include "engine/tween/Sequence.h"

#include "engine/tween/SequenceCore.h"
#include "engine/tween/Tweens.h"

namespace Engine
{
namespace
{

SequenceCore* AsSequence(const TweenCorePtr& core)
{
    // A sequence can be changed only before it starts.
    if (!core || core->started || !core->active)
        return nullptr;
    return static_cast<SequenceCore*>(core.get());
}

bool CanNest(const Tween& tween)
{
    const TweenCorePtr& child = tween.Core();
    if (!child || !child->active || child->inSequence || child->started)
    {
        Tweens::Error("a tween that is running, killed or already in a sequence cannot be added to one");
        return false;
    }
    return true;
}

} // namespace

Sequence& Sequence::Append(const Tween& tween)
{
    if (SequenceCore* s = AsSequence(core); s && CanNest(tween))
        s->Append(tween.Core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween)
{
    if (SequenceCore* s = AsSequence(core); s && CanNest(tween))
        s->Join(tween.Core());
    return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& tween)
{
    if (SequenceCore* s = AsSequence(core); s && CanNest(tween))
        s->Insert(atTime, tween.Core());
    return *this;
}

Sequence& Sequence::AppendInterval(float interval)
{
    if (SequenceCore* s = AsSequence(core))
        s->AppendInterval(interval);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback)
{
    if (SequenceCore* s = AsSequence(core))
        InsertCallback(s->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback)
{
    if (SequenceCore* s = AsSequence(core))
    {
        auto call = std::make_shared<EmptyTweenCore>();
        call->onComplete = std::move(callback);
        call->inSequence = true;
        s->Insert(atTime, std::move(call));
    }
    return *this;
}

} // namespace Engine
