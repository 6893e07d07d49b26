#pragma once
// Scripted fingers for tests and the headless client: per finger a queue of steps (press at a point,
// move to a point over n frames, hold for n frames, release) played one frame at a time. Step() writes
// the touches of the next frame into Input; Frame() steps and runs one engine frame. Fingers play their
// queues side by side; a finger is gone after the frame of its release.
#include "engine/math/Vector2.h"
#include "engine/services/Input.h"

#include <deque>
#include <vector>

namespace Engine
{

class TouchScript
{
public:
    TouchScript& Press(int fingerId, Vector2 position);
    // Reaches `position` on the n-th frame (at least one), in equal steps.
    TouchScript& Move(int fingerId, Vector2 position, int frames = 1);
    TouchScript& Hold(int fingerId, int frames);
    TouchScript& Release(int fingerId);
    // Press, then release on the next frame.
    TouchScript& Tap(int fingerId, Vector2 position) { return Press(fingerId, position).Release(fingerId); }

    // True while a finger has steps left or is still down.
    bool Busy() const;
    // Injects the touches for the next frame.
    void Step();
    // Step() and one engine frame of `delta` seconds.
    void Frame(float delta = 1.0f / 60.0f);
    // Frames until no finger has steps left.
    void RunToEnd(float delta = 1.0f / 60.0f, int maxFrames = 100000);

private:
    enum class Kind
    {
        Press,
        Move,
        Hold,
        Release,
    };
    struct Action
    {
        Kind kind;
        Vector2 position;
        int frames = 1;
        int done = 0;
        Vector2 from;
    };
    struct Finger
    {
        int id = 0;
        bool down = false;
        bool released = false;
        Vector2 position;
        std::deque<Action> actions;
    };
    Finger& Get(int fingerId);

    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
};

} // namespace Engine
