#pragma once
// Finger gestures outside the widgets.
// - ScreenDragGesture: each frame in which the fingers that touch (not counting fingers that landed on
//   a graphic that takes touches) have their centre right of `widthFraction` of the screen width both
//   before and after the frame, the centre's movement times the coordinate scale and `multiplier`
//   goes to onDrag. A zero movement goes too unless ignoreStaticFingers.
// - TapSelector: a finger that lifts within maxTapTime seconds of landing, having moved less than
//   maxTapMovement pixels, selects the TouchSelectable at its point (found by `picker`: through a
//   camera into the scene; by default the interface graphic under the finger).
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIEvent.h"

#include <array>
#include <functional>

namespace Engine
{

class FieldVisitor;
class SceneObject;

class ScreenDragGesture : public Component
{
public:
    enum class Coordinate : int32_t
    {
        // Screen pixels.
        Pixels = 0,
        // Pixels of a 200-dpi screen, so a drag covers the same distance on every phone.
        ScaledPixels = 1,
        // Fractions of the screen height.
        ScreenHeight = 2,
    };

    float widthFraction = 0.5f;
    float multiplier = 1.0f;
    Coordinate coordinate = Coordinate::Pixels;
    bool ignoreStaticFingers = false;
    bool ignoreStartedOverGui = true;
    UIEvent<Vector2> onDrag;

    void Fields(FieldVisitor& f);
    void OnFrame() override;

private:
    struct Finger
    {
        int id = 0;
        Vector2 last;
        bool overGui = false;
        bool seen = false;
    };
    std::array<Finger, 10> fingers_{};
    int count_ = 0;
};

class TouchSelectable : public Component
{
public:
    UIEvent<SceneObject*> onSelect;
    // Raises onSelect with this object; called when a finger selects it.
    virtual void Select();
};

class TapSelector : public Component
{
public:
    float maxTapTime = 0.25f;
    float maxTapMovement = 20.0f;
    // Null: the top interface graphic under the point.
    std::function<SceneObject*(Vector2 screenPoint)> picker;

    void Fields(FieldVisitor& f);
    void OnFrame() override;

private:
    struct Press
    {
        int id = 0;
        Vector2 start;
        float time = 0.0f;
        bool live = false;
    };
    std::array<Press, 10> presses_{};
};

} // namespace Engine
