#pragma once

#include <cstdint>
#include <functional>

namespace Corvid::Network
{

class CorvidNetworkView;
class CorvidNetworkState;

// Makes the facade state of the peer that made a view current while no state is (engine hooks of
// in-process peers in tests); a state made current by the caller stays.
class ViewStateScope
{
public:
    explicit ViewStateScope(const CorvidNetworkView* view);
    ~ViewStateScope();
    ViewStateScope(const ViewStateScope&) = delete;
    ViewStateScope& operator=(const ViewStateScope&) = delete;

private:
    CorvidNetworkState* own;
};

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
