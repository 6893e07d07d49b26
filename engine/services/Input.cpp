#include "engine/services/Input.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <unordered_map>

namespace Engine
{
namespace
{
struct Button
{
    bool held = false;
    bool down = false;
    bool up = false;
    // Injected since the last NewFrame.
    bool pendingHeld = false;
    bool pendingDown = false;
    bool pendingUp = false;

    void Inject(bool pressed)
    {
        if (pressed && !pendingHeld)
            pendingDown = true;
        if (!pressed && pendingHeld)
            pendingUp = true;
        pendingHeld = pressed;
    }

    void Roll()
    {
        held = pendingHeld;
        down = pendingDown;
        up = pendingUp;
        pendingDown = false;
        pendingUp = false;
    }
};

struct Axis
{
    float value = 0.0f;
    float pending = 0.0f;
};

// Lookups by string_view without building a std::string.
struct NameHash
{
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct State
{
    std::unordered_map<std::string, Button, NameHash, std::equal_to<>> buttons;
    std::unordered_map<std::string, Axis, NameHash, std::equal_to<>> axes;
    std::array<Button, static_cast<size_t>(KeyCode::Count)> keys{};
    Vector2 mousePosition;
    Vector2 pendingMousePosition;
    std::array<Touch, Input::kMaxTouches> touches{};
    int touchCount = 0;
    std::array<Touch, Input::kMaxTouches> pendingTouches{};
    int pendingTouchCount = 0;
};

State& GetState()
{
    static State state;
    return state;
}

const Button* FindButton(std::string_view name)
{
    const auto& buttons = GetState().buttons;
    const auto it = buttons.find(name);
    return it != buttons.end() ? &it->second : nullptr;
}

Button* KeySlot(KeyCode key)
{
    const auto i = static_cast<int32_t>(key);
    if (i <= 0 || i >= static_cast<int32_t>(KeyCode::Count))
        return nullptr;
    return &GetState().keys[static_cast<size_t>(i)];
}

KeyCode MouseKey(int button)
{
    if (button < 0 || button > 2)
        return KeyCode::None;
    return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::Mouse0) + button);
}
} // namespace

void Input::NewFrame()
{
    State& s = GetState();
    for (auto& [name, b] : s.buttons)
        b.Roll();
    for (auto& [name, a] : s.axes)
        a.value = a.pending;
    for (Button& k : s.keys)
        k.Roll();
    s.mousePosition = s.pendingMousePosition;
    s.touches = s.pendingTouches;
    s.touchCount = s.pendingTouchCount;
}

bool Input::GetButton(std::string_view name)
{
    const Button* b = FindButton(name);
    return b != nullptr && b->held;
}

bool Input::GetButtonDown(std::string_view name)
{
    const Button* b = FindButton(name);
    return b != nullptr && b->down;
}

bool Input::GetButtonUp(std::string_view name)
{
    const Button* b = FindButton(name);
    return b != nullptr && b->up;
}

float Input::GetAxis(std::string_view name)
{
    const auto& axes = GetState().axes;
    const auto it = axes.find(name);
    return it != axes.end() ? it->second.value : 0.0f;
}

bool Input::GetKey(KeyCode key)
{
    const Button* b = KeySlot(key);
    return b != nullptr && b->held;
}

bool Input::GetKeyDown(KeyCode key)
{
    const Button* b = KeySlot(key);
    return b != nullptr && b->down;
}

bool Input::GetKeyUp(KeyCode key)
{
    const Button* b = KeySlot(key);
    return b != nullptr && b->up;
}

bool Input::GetMouseButton(int button)
{
    return GetKey(MouseKey(button));
}
bool Input::GetMouseButtonDown(int button)
{
    return GetKeyDown(MouseKey(button));
}
bool Input::GetMouseButtonUp(int button)
{
    return GetKeyUp(MouseKey(button));
}
Vector2 Input::MousePosition()
{
    return GetState().mousePosition;
}

int Input::TouchCount()
{
    return GetState().touchCount;
}

Touch Input::GetTouch(int index)
{
    const State& s = GetState();
    if (index < 0 || index >= s.touchCount)
        return {};
    return s.touches[static_cast<size_t>(index)];
}

void Input::SetButton(std::string_view name, bool pressed)
{
    auto& buttons = GetState().buttons;
    auto it = buttons.find(name);
    if (it == buttons.end())
        it = buttons.emplace(std::string(name), Button{}).first;
    it->second.Inject(pressed);
}

void Input::SetAxis(std::string_view name, float value)
{
    auto& axes = GetState().axes;
    auto it = axes.find(name);
    if (it == axes.end())
        it = axes.emplace(std::string(name), Axis{}).first;
    it->second.pending = value;
}

void Input::SetKey(KeyCode key, bool pressed)
{
    if (Button* b = KeySlot(key))
        b->Inject(pressed);
}

void Input::SetMouseButton(int button, bool pressed)
{
    SetKey(MouseKey(button), pressed);
}
void Input::SetMousePosition(Vector2 position)
{
    GetState().pendingMousePosition = position;
}

void Input::SetTouches(std::span<const Touch> touches)
{
    State& s = GetState();
    const size_t n = std::min(touches.size(), static_cast<size_t>(kMaxTouches));
    std::copy_n(touches.begin(), n, s.pendingTouches.begin());
    s.pendingTouchCount = static_cast<int>(n);
}

void Input::Reset()
{
    GetState() = State{};
}

} // namespace Engine
