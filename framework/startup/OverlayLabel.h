#pragma once
// The start-up overlays' drawing: one label on a screen-overlay canvas of its own, placed by a
// rectangle in screen pixels from the top left (the engine has no immediate-mode pass).
#include "engine/math/Color.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace Engine
{
class SceneObject;
}

namespace FrameWork
{

class OverlayLabel
{
public:
    // Above the interface.
    static constexpr int kSortingOrder = 30000;

    // Made under `owner` on first use.
    Engine::Text* Ensure(Engine::SceneObject& owner, std::string_view name);
    // Rectangle from the screen's top left, in pixels.
    void Place(float x, float y, float width, float height);
    void Show(const std::string& text, Engine::Color color, int fontSize);
    void Hide();
    Engine::Text* Label() const { return _label.Get(); }

private:
    Engine::Ref<Engine::SceneObject> _canvas;
    Engine::Ref<Engine::Text> _label;
};

} // namespace FrameWork
