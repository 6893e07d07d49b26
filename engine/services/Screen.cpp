#include "engine/services/Screen.h"

#include <cmath>

namespace Engine
{

namespace
{
struct ScreenState
{
    int32_t width = Screen::kDefaultWidth;
    int32_t height = Screen::kDefaultHeight;
    bool fullScreen = true;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    float dpi = Screen::kDefaultDpi;
    uint32_t version = 0;
    int32_t sleepTimeout = Screen::kSystemSetting;
};

ScreenState& State()
{
    static ScreenState state;
    return state;
}
} // namespace

int32_t Screen::Width()
{
    return State().width;
}
int32_t Screen::Height()
{
    return State().height;
}
bool Screen::FullScreen()
{
    return State().fullScreen;
}
ScreenOrientation Screen::Orientation()
{
    return State().orientation;
}
float Screen::Dpi()
{
    return State().dpi;
}
uint32_t Screen::Version()
{
    return State().version;
}

int32_t Screen::SleepTimeout()
{
    return State().sleepTimeout;
}
void Screen::SetSleepTimeout(int32_t timeout)
{
    State().sleepTimeout = timeout;
}

void Screen::SetResolution(int32_t width, int32_t height, bool fullScreen)
{
    ScreenState& s = State();
    s.width = width < 1 ? 1 : width;
    s.height = height < 1 ? 1 : height;
    s.fullScreen = fullScreen;
    ++s.version;
}

void Screen::SetOrientation(ScreenOrientation orientation)
{
    ScreenState& s = State();
    if (s.orientation == orientation)
        return;
    s.orientation = orientation;
    ++s.version;
}

void Screen::SetDpi(float dpi)
{
    State().dpi = std::isfinite(dpi) && dpi > 0.0f ? dpi : kDefaultDpi;
}

void Screen::Reset()
{
    const uint32_t version = State().version;
    State() = ScreenState{};
    State().version = version + 1;
}

} // namespace Engine
