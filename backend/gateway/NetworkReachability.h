#pragma once
// The device's network reachability as the gateway's reconnection asks it. The engine's query is
// installed by the phone's start-up; until then every check answers reachable.
#include <cstdint>
#include <functional>

namespace HalberdTransport
{

enum class NetworkReachability : int32_t
{
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

using ReachabilityQuery = std::function<NetworkReachability()>;

} // namespace HalberdTransport
