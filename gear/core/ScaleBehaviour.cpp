/*
 * Plays scale steps one tween at a time: Init places `_index` one before the start and calls
 * MoveToNext, and each tween's completion runs OnStepEnd, which either starts the next step or
 * leaves the object waiting. MoveToNextIf is the outside way to advance, and `advanceWhenDone`
 * carries its request over to OnStepEnd when a tween is still running.
 */
#include "gear/core/ScaleBehaviour.h"

#include <utility>

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "gear/core/GearCommon.h"

namespace Wobbly
{

void ScaleBehaviour::OnDestroyed()
{
    tween.Kill(false);
}

void ScaleBehaviour::Init()
{
    Init(0);
}

void ScaleBehaviour::Init(int32_t startIndex)
{
    tween.Kill(false);
    isMoving = false;
    advanceWhenDone = false;
    // MoveToNext increments before use, so Init(2) stores 1 here and starts step 2.
    _index = startIndex - 1;
    isFirstime = true;
    MoveToNext();
}

int32_t ScaleBehaviour::preIndex() const
{
    if (_index == 0)
        return static_cast<int32_t>(wayPointList.size()) - 1;
    return _index - 1;
}

void ScaleBehaviour::MoveToNextIf(int32_t preIndexValue)
{
    // Drops late or repeated reports: a report for step 1 does nothing once `_index` is 2.
    if (_index != preIndexValue)
        return;
    // Still running the step the server finished: go on when it ends here, not beside it.
    if (tween.IsActive() && !tween.IsComplete())
    {
        advanceWhenDone = true;
        return;
    }
    MoveToNext();
}

void ScaleBehaviour::MoveToNext()
{
    if (wayPointList.empty())
        return;
    _index += 1;
    if (_index >= static_cast<int32_t>(wayPointList.size()))
    {
        if (!isLoop)
            return;
        _index = 0;
    }
    // A start index below the list (a negative start) begins with the first step.
    if (_index < 0)
        _index = 0;
    wpt = wayPointList[static_cast<size_t>(_index)];
    target = wpt.targetV3;
    dur = wpt.moveDuration;
    delay = isFirstime ? startDelay : wpt.stayTime;
    tween = Engine::Tweens::Scale(GetTransform(), target, dur)
                .SetEase(wpt.ease)
                .SetDelay(delay)
                .OnPlay(
                    [this]
                    {
                        if (!onStartScale.Empty())
                            onStartScale.Invoke(preIndex());
                    })
                .OnComplete([this] { OnStepEnd(); });
    isMoving = true;
    isFirstime = false;
}

void ScaleBehaviour::OnStepEnd()
{
    isMoving = false;
    GearCommon::RefitColliders(*GetSceneObject());
    // The finished index must be sent before MoveToNext changes `_index`.
    onEndScale.Invoke(_index);
    // Clearing the flag while reading it lets one report advance only one step.
    const bool reported = std::exchange(advanceWhenDone, false);
    if (isOnServer || reported)
        MoveToNext();
}

void ScaleBehaviour::Fields(Engine::FieldVisitor& f)
{
    f.Field("isLoop", isLoop);
    f.Field("startDelay", startDelay);
    f.Field("wayPointList", wayPointList);
}

} // namespace Wobbly
