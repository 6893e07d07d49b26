#pragma once
// Class-level settings of a class whose fields the tick engine replicates one by one.
#include "net/objects/sync/SerializationFlags.h"

namespace Corvid::Network
{

enum class DefaultKeyRate : int32_t
{
    Never = 0,
    Every = 1,
    Every2nd = 2,
    Every3rd = 3,
    Every4th = 4,
    Every5th = 5,
    Every10th = 10,
};

enum class SyncAs : int32_t
{
    Auto = 0,
    State = 1,
    Trigger = 2,
};

enum class DefaultPackInclusion : int32_t
{
    Explicit = 0,
    AllPublic = 1,
};

struct PackObjectAttribute
{
    DefaultKeyRate defaultKeyRate = DefaultKeyRate::Every5th;
    DefaultPackInclusion defaultInclusion = DefaultPackInclusion::Explicit;
    SyncAs syncAs = SyncAs::State;
    // Method names; unset in this system.
    const char* postSnapCallback = nullptr;
    const char* postApplyCallback = nullptr;

    constexpr PackObjectAttribute() = default;
    constexpr explicit PackObjectAttribute(DefaultKeyRate defaultKeyRate) : defaultKeyRate(defaultKeyRate) {}
};

} // namespace Corvid::Network
