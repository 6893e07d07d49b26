#pragma once
// Input as game code reads it: named virtual buttons and axes, keys, the pointer and the touch list.
// There are no devices in a headless process; tests, bots and the client shell inject values. What is
// injected becomes visible at the next NewFrame, which the frame loop calls at the start of each frame
// so that every hook of one frame sees the same input. A press and release between two frames shows as
// both a down and an up edge in the next frame. Main thread only.
#include "engine/math/Vector2.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Engine
{

enum class KeyCode : int32_t
{
    None = 0,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Mouse0,
    Mouse1,
    Mouse2,
    Count,
};

enum class TouchPhase : int32_t
{
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4,
};

struct Touch
{
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input
{
public:
    // Rolls the frame: edges of the last frame clear, injected values become current.
    static void NewFrame();

    // Unknown names read as released / 0.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static float GetAxis(std::string_view name);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // Pointer buttons 0 (primary) to 2.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition();

    static int TouchCount();
    // A touch of this frame by index; a default Touch outside [0, TouchCount()).
    static Touch GetTouch(int index);

    // Injection. The first use of a button or axis name allocates its slot; later uses do not.
    static void SetButton(std::string_view name, bool pressed);
    static void SetAxis(std::string_view name, float value);
    static void SetKey(KeyCode key, bool pressed);
    static void SetMouseButton(int button, bool pressed);
    static void SetMousePosition(Vector2 position);
    // At most kMaxTouches are kept; the rest are dropped.
    static void SetTouches(std::span<const Touch> touches);

    static constexpr int kMaxTouches = 10;

    // Everything released, no names, no touches; for tests.
    static void Reset();
};

} // namespace Engine
