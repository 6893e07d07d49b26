#pragma once
// The device's own cameras (the lobby's camera preview). Headless: the platform layer or a test says
// which cameras exist and answers the permission request; a camera texture records what was asked of
// it and carries no frames. Main thread only.
#include "engine/rendering/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{

class DeviceCamera
{
public:
    enum class Permission : int32_t
    {
        Undecided = 0,
        Pending = 1,
        Granted = 2,
        Denied = 3,
    };

    // Asks the user; a permission already given or refused stays as it is.
    static void RequestPermission();
    static bool PermissionPending() { return State() == Permission::Pending; }
    static bool HasPermission() { return State() == Permission::Granted; }
    static Permission State();
    // The user's answer (the platform layer, a test).
    static void AnswerPermission(bool granted);

    static const std::vector<std::string>& Devices();
    static bool HasDevices() { return !Devices().empty(); }
    static void SetDevices(std::vector<std::string> names);

    // No devices, no permission.
    static void Reset();
};

class DeviceCameraTexture : public Texture2D
{
public:
    DeviceCameraTexture(std::string device, int32_t requestedWidth, int32_t requestedHeight,
                        int32_t requestedFps)
        : deviceName(std::move(device)), requestedWidth(requestedWidth), requestedHeight(requestedHeight),
          requestedFPS(requestedFps)
    {
    }
    std::string deviceName;
    int32_t requestedWidth = 0;
    int32_t requestedHeight = 0;
    int32_t requestedFPS = 0;

    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }

private:
    bool playing_ = false;
};

} // namespace Engine
