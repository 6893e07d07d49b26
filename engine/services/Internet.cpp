#include "engine/services/Internet.h"

#include "engine/services/Log.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace Engine
{

namespace
{
struct InternetState
{
    std::optional<NetworkReachability> fixed;
    std::function<void(const std::string&)> openUrl;
};

InternetState& State()
{
    static InternetState state;
    return state;
}

bool AnyInterfaceUp()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return false;
    bool up = false;
    for (ifaddrs* entry = list; entry != nullptr && !up; entry = entry->ifa_next)
        up = (entry->ifa_flags & IFF_UP) != 0;
    ::freeifaddrs(list);
    return up;
}
} // namespace

NetworkReachability Internet::Reachability()
{
    if (State().fixed)
        return *State().fixed;
    return AnyInterfaceUp() ? NetworkReachability::ReachableViaLocalAreaNetwork
                            : NetworkReachability::NotReachable;
}

void Internet::SetReachability(std::optional<NetworkReachability> reachability)
{
    State().fixed = reachability;
}

void Internet::OpenURL(std::string_view url)
{
    const std::string text(url);
    if (State().openUrl)
    {
        auto handler = State().openUrl; // the handler may replace itself
        handler(text);
        return;
    }
    Log::Info("Application: open URL " + text);
}

void Internet::SetOpenUrlHandler(std::function<void(const std::string& url)> handler)
{
    State().openUrl = std::move(handler);
}

void Internet::Reset()
{
    State() = InternetState{};
}

} // namespace Engine
