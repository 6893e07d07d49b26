#pragma once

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

} // namespace Corvid::Network
