#pragma once
#include <cstdint>

namespace Engine
{

// What a behaviour-tree task answers on each update.
enum class TaskStatus : int32_t
{
    Inactive = 0, // not run yet, or stopped
    Failure = 1,
    Success = 2,
    Running = 3,
};

} // namespace Engine
