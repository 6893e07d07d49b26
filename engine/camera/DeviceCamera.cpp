/*
 * Keeps the permission state and the device names in statics shared by all callers. A request only
 * moves an undecided state to pending; the answer then settles it, and a reset allows asking
 * again.
 */
#include "engine/camera/DeviceCamera.h"

namespace Engine
{

namespace
{
DeviceCamera::Permission& PermissionState()
{
    static DeviceCamera::Permission state = DeviceCamera::Permission::Undecided;
    return state;
}

std::vector<std::string>& DeviceList()
{
    static std::vector<std::string> devices;
    return devices;
}
} // namespace

void DeviceCamera::RequestPermission()
{
    if (PermissionState() == Permission::Undecided)
        PermissionState() = Permission::Pending;
}

DeviceCamera::Permission DeviceCamera::State()
{
    return PermissionState();
}

// Stores the answer whatever the state was, so it also works without a request before it.
void DeviceCamera::AnswerPermission(bool granted)
{
    PermissionState() = granted ? Permission::Granted : Permission::Denied;
}

const std::vector<std::string>& DeviceCamera::Devices()
{
    return DeviceList();
}

void DeviceCamera::SetDevices(std::vector<std::string> names)
{
    DeviceList() = std::move(names);
}

void DeviceCamera::Reset()
{
    PermissionState() = Permission::Undecided;
    DeviceList().clear();
}

} // namespace Engine
