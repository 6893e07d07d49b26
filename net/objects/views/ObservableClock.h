#pragma once

#include <cstdint>
#include <functional>

namespace Corvid::Network
{

class CorvidNetworkView;

// The server time, in milliseconds, that a ready-made observable goes by: the facade's, under its
// view's state. Tests set `serverTime` to drive it by hand.
struct ObservableClock
{
    std::function<std::int32_t()> serverTime;

    std::int32_t Now(const CorvidNetworkView* view) const;
    // a - b on the wrapping 32-bit millisecond clock.
    static std::int32_t Elapsed(std::int32_t a, std::int32_t b)
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
    }
};

} // namespace Corvid::Network
