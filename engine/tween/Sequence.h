#pragma once
// A handle to a sequence: tweens, intervals and callbacks on one time line, played as one tween.
// Tweens put into a sequence are driven by it alone; their own loops and delays place them on it.
#include "engine/tween/Tween.h"

namespace Engine
{

class Sequence : public Tween
{
public:
    Sequence() = default;
    explicit Sequence(TweenCorePtr core) : Tween(std::move(core)) {}

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atTime, const Tween& tween);
    Sequence& AppendInterval(float interval);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);
};

} // namespace Engine
