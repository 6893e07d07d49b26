#include "framework/util/IdGenerater.h"

#include "framework/storage/LocalStorage.h"
#include "framework/storage/PreferenceKeys.h"
#include "framework/util/DateTimeUtils.h"

#include <atomic>

namespace FrameWork::Utils
{
namespace
{
std::atomic<uint16_t> _value{0};
}

int64_t IdGenerater::GenerateId()
{
    return GenerateId(DateTimeUtils::Seconds());
}

int64_t IdGenerater::GenerateId(int64_t unixSeconds)
{
    const uint16_t v = static_cast<uint16_t>(_value.fetch_add(1) + 1);
    const uint64_t id = (static_cast<uint64_t>(APP_ID) << 48) + (static_cast<uint64_t>(unixSeconds) << 16);
    return static_cast<int64_t>((id & ~uint64_t{0xFFFF}) | v);
}

int32_t IdGenerater::GetAppIdFromId(int64_t id)
{
    return static_cast<int32_t>(id >> 48);
}

std::string IdGenerater::DeviceUniqueIdentifier()
{
    const std::string fresh = std::to_string(GenerateId());
    const std::string value = LocalStorage::GetString(PreferenceKeys::DeviceUniqueIdentifier, fresh);
    LocalStorage::SetString(PreferenceKeys::DeviceUniqueIdentifier, value);
    return value;
}

} // namespace FrameWork::Utils
