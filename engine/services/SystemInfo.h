#pragma once
// Facts about the device and its graphics, for reports. A headless process has no graphics device:
// its values name the headless engine; tests and a platform layer may set others.
#include <cstdint>
#include <string>

namespace Engine
{

struct DeviceFacts
{
    std::string deviceModel = "Headless";
    std::string deviceName = "Headless";
    std::string deviceType = "Desktop";
    int32_t graphicsDeviceID = 0;
    std::string graphicsDeviceName = "Null Device";
    std::string graphicsDeviceVendor = "None";
    std::string graphicsDeviceVersion = "Null";
    int32_t graphicsDeviceVendorID = 0;
    int32_t graphicsMemorySize = 0; // megabytes
    int32_t systemMemorySize = 0;   // megabytes
    std::string engineVersion = "1.0";
};

class SystemInfo
{
public:
    static const DeviceFacts& Facts();
    static void SetFacts(DeviceFacts facts);
    // Back to the headless values.
    static void Reset();
};

} // namespace Engine
