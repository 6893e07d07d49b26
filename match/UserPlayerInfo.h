#pragma once
// One user's profile and device record, as the backend's user record gives them.
#include "player/roster/PlayerBasicInfo.h"

#include <memory>

namespace Wobbly
{

struct UserPlayerInfo
{
    UserPlayerInfo(std::shared_ptr<PlayerBasicInfo> basicInfo, std::shared_ptr<UserDeviceInfo> deviceInfo)
        : BasicInfo(std::move(basicInfo)), DeviceInfo(std::move(deviceInfo))
    {
    }

    std::shared_ptr<PlayerBasicInfo> BasicInfo;
    std::shared_ptr<UserDeviceInfo> DeviceInfo;
};

} // namespace Wobbly
