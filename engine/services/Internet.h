#pragma once
// What the platform says of the internet, and the system browser. A desktop reports the local network
// while any network interface (loopback included) is up; a test sets the answer. Opening a URL on a
// desktop only logs it; a test installs a handler that records it. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine
{

// The engine's reachability numbers.
enum class NetworkReachability : int32_t
{
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class Internet
{
public:
    static NetworkReachability Reachability();
    // A fixed answer (tests); none goes back to asking the interfaces.
    static void SetReachability(std::optional<NetworkReachability> reachability);

    // Hands the URL to the system browser.
    static void OpenURL(std::string_view url);
    // Replaces the desktop's logging (null goes back to it).
    static void SetOpenUrlHandler(std::function<void(const std::string& url)> handler);

    static void Reset();
};

} // namespace Engine
