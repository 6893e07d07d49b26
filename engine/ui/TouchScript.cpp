/*
 * Plays queued finger actions as touch input, one frame at a time. The building calls only append
 * to a finger's queue; Step takes the front action of each finger, works out its position and
 * phase, and hands the full touch list to Input. Frame then runs the engine on that list, and
 * RunToEnd repeats this while any finger is busy.
 */
#include "engine/ui/TouchScript.h"

#include "engine/loop/Runtime.h"

#include <algorithm>

namespace Engine
{

// Adds the finger on first use. The reference holds only until the next finger is added, since the
// vector may then move its elements, so callers use it at once.
TouchScript::Finger& TouchScript::Get(int fingerId)
{
    for (Finger& f : fingers_)
        if (f.id == fingerId)
            return f;
    fingers_.push_back({});
    fingers_.back().id = fingerId;
    return fingers_.back();
}

TouchScript& TouchScript::Press(int fingerId, Vector2 position)
{
    Get(fingerId).actions.push_back({Kind::Press, position, 1, 0, {}});
    return *this;
}

// At least one frame is stored, which also keeps Step from dividing by zero.
TouchScript& TouchScript::Move(int fingerId, Vector2 position, int frames)
{
    Get(fingerId).actions.push_back({Kind::Move, position, std::max(1, frames), 0, {}});
    return *this;
}

TouchScript& TouchScript::Hold(int fingerId, int frames)
{
    if (frames > 0)
        Get(fingerId).actions.push_back({Kind::Hold, {}, frames, 0, {}});
    return *this;
}

TouchScript& TouchScript::Release(int fingerId)
{
    Get(fingerId).actions.push_back({Kind::Release, {}, 1, 0, {}});
    return *this;
}

// A finger left down with no release queued keeps this true, so RunToEnd would go on to its
// maxFrames.
bool TouchScript::Busy() const
{
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [](const Finger& f) { return !f.actions.empty() || f.down; });
}

void TouchScript::Step()
{
    touches_.clear();
    // Fingers released in the last frame are gone now.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                  [](const Finger& f) { return f.released && f.actions.empty(); }),
                   fingers_.end());
    for (Finger& f : fingers_)
    {
        f.released = false;
        Touch t;
        t.fingerId = f.id;
        const Vector2 before = f.position;
        TouchPhase phase = TouchPhase::Stationary;
        // Taken before the action runs, so a release, which clears down, still reports its Ended
        // touch in this frame.
        bool present = f.down;
        if (!f.actions.empty())
        {
            Action& a = f.actions.front();
            switch (a.kind)
            {
            case Kind::Press:
                f.position = a.position;
                f.down = true;
                present = true;
                phase = TouchPhase::Began;
                f.actions.pop_front();
                break;
            case Kind::Move:
                // The start is read on the first step, since earlier actions decide where the
                // finger is by then. From 1500 to 1520 in two frames gives 1510, then 1520.
                if (a.done == 0)
                    a.from = f.position;
                ++a.done;
                f.position = Vector2::LerpUnclamped(
                    a.from, a.position, static_cast<float>(a.done) / static_cast<float>(a.frames));
                // Sets the exact target, free of rounding. The action is read before pop_front,
                // which destroys it.
                if (a.done >= a.frames)
                {
                    f.position = a.position;
                    f.actions.pop_front();
                }
                phase = f.position == before ? TouchPhase::Stationary : TouchPhase::Moved;
                break;
            case Kind::Hold:
                if (++a.done >= a.frames)
                    f.actions.pop_front();
                break;
            case Kind::Release:
                phase = TouchPhase::Ended;
                f.down = false;
                f.released = true;
                f.actions.pop_front();
                break;
            }
        }
        if (!present)
            continue;
        t.position = f.position;
        // A finger pressed again elsewhere has not travelled there, so its first touch reports no
        // movement.
        t.deltaPosition = phase == TouchPhase::Began ? Vector2::Zero() : f.position - before;
        t.phase = phase;
        touches_.push_back(t);
    }
    Input::SetTouches(touches_);
}

void TouchScript::Frame(float delta)
{
    // Touches go in first, so that the engine frame sees them.
    Step();
    Runtime::Get().Frame(delta);
}

void TouchScript::RunToEnd(float delta, int maxFrames)
{
    for (int i = 0; i < maxFrames && Busy(); ++i)
        Frame(delta);
    // The frame that shows the last release has run; clear the list for the next.
    Step();
}

} // namespace Engine
