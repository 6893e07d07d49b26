#pragma once
// The screen the process shows: its size in pixels, its orientation and its density. Headless, so the
// process (the client shell, a test) sets them; 1920 x 1080 landscape until set. Main thread only.
#include <cstdint>

namespace Engine
{

// The engine's orientation numbers.
enum class ScreenOrientation : int32_t
{
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};

class Screen
{
public:
    static constexpr int32_t kDefaultWidth = 1920;
    static constexpr int32_t kDefaultHeight = 1080;
    static constexpr float kDefaultDpi = 326.0f;

    static int32_t Width();
    static int32_t Height();
    // Sizes below 1 pixel are raised to 1. Each change counts up Version().
    static void SetResolution(int32_t width, int32_t height, bool fullScreen = true);
    static bool FullScreen();
    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);
    // Pixels per inch; a non-finite or non-positive value keeps the default.
    static float Dpi();
    static void SetDpi(float dpi);
    // Counts changes of size and orientation, so that layouts can tell that they are stale.
    static uint32_t Version();
    // Seconds of no touch before the display sleeps; kNeverSleep keeps it on.
    static constexpr int32_t kNeverSleep = -1;
    static constexpr int32_t kSystemSetting = -2;
    static int32_t SleepTimeout();
    static void SetSleepTimeout(int32_t timeout);

    // 1920 x 1080, landscape left, the default density; for tests.
    static void Reset();
};

} // namespace Engine
