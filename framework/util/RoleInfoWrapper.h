#pragma once
#include <cstdint>

namespace FrameWork
{

struct RoleInfoWrapper
{
    uint32_t roleId = 0;
    uint32_t roleLv = 0;
};

} // namespace FrameWork
