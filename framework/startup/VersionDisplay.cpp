#include "framework/startup/VersionDisplay.h"

#include "engine/services/Screen.h"
#include "framework/startup/AppEntry.h"

namespace FrameWork
{

void VersionDisplay::OnLateFrame()
{
    const auto& version = AppEntry::VersionConfig();
    if (!version)
    {
        _label.Hide();
        return;
    }
    if (_fontSize == 0)
    {
        _fontSize = static_cast<int>(static_cast<int64_t>(Engine::Screen::Width()) * 30 / 2000);
        _label.Ensure(*GetSceneObject(), "VersionDisplay");
        _label.Place(10.0f, 100.0f, 800.0f, 600.0f);
    }
    _label.Show("Version: " + version->FullVersion(), Engine::Color(1.0f, 0.0f, 0.0f, 1.0f), _fontSize);
}

} // namespace FrameWork
