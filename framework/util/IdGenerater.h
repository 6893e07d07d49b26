#pragma once
// 64-bit ids: the application id in the top 16 bits, the UTC second in the middle, a wrapping 16-bit
// counter in the low bits.
#include <cstdint>
#include <string>

namespace FrameWork::Utils
{

class IdGenerater
{
public:
    static constexpr int64_t APP_ID = 3232493;

    static int64_t GenerateId();
    static int64_t GenerateId(int64_t unixSeconds);
    static int32_t GetAppIdFromId(int64_t id);
    // The device id stored in the preference "DeviceUniqueIdentifier"; the first call fixes it.
    static std::string DeviceUniqueIdentifier();
};

} // namespace FrameWork::Utils
