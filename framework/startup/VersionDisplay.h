#pragma once
// The version overlay: "Version: " and the full version in red at the top left, while the version
// record is loaded; its font size follows the screen width, computed once.
#include "engine/scene/Component.h"
#include "framework/startup/OverlayLabel.h"

namespace FrameWork
{

class VersionDisplay : public Engine::Component
{
public:
    void OnLateFrame() override;
    // 0 until the first pass.
    int FontSize() const { return _fontSize; }
    Engine::Text* Label() const { return _label.Label(); }

private:
    OverlayLabel _label;
    int _fontSize = 0;
};

} // namespace FrameWork
