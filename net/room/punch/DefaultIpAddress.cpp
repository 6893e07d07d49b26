#include "net/room/punch/DefaultIpAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

namespace Corvid::Network
{

std::optional<std::string> ChooseDefaultIPAddress(const AddressSources& sources)
{
    for (const NetworkInterfaceInfo& each : sources.interfaces)
    {
        if (each.up && !each.loopback && each.hasGateway && !each.ipv4Addresses.empty())
        {
            return each.ipv4Addresses.front();
        }
    }
    if (!sources.hostNameAddresses.empty())
    {
        return sources.hostNameAddresses.front();
    }
    return std::nullopt;
}

namespace
{

// Interfaces with a gateway route: the flags column of /proc/net/route has RTF_GATEWAY (0x2).
std::set<std::string> InterfacesWithGateway()
{
    std::set<std::string> names;
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line); // header
    while (std::getline(routes, line))
    {
        std::istringstream fields(line);
        std::string name, destination, gateway;
        unsigned flags = 0;
        if (fields >> name >> destination >> gateway >> std::hex >> flags && (flags & 0x2u) != 0)
        {
            names.insert(name);
        }
    }
    return names;
}

std::string Text(const in_addr& address)
{
    char text[INET_ADDRSTRLEN] = {};
    return inet_ntop(AF_INET, &address, text, sizeof(text)) != nullptr ? std::string(text) : std::string();
}

} // namespace

AddressSources QueryAddressSources()
{
    AddressSources sources;
    const std::set<std::string> withGateway = InterfacesWithGateway();
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0)
    {
        for (const ifaddrs* at = list; at != nullptr; at = at->ifa_next)
        {
            if (at->ifa_name == nullptr)
            {
                continue;
            }
            NetworkInterfaceInfo* info = nullptr;
            for (NetworkInterfaceInfo& known : sources.interfaces)
            {
                if (known.name == at->ifa_name)
                {
                    info = &known;
                }
            }
            if (info == nullptr)
            {
                info = &sources.interfaces.emplace_back();
                info->name = at->ifa_name;
                info->up = (at->ifa_flags & IFF_UP) != 0;
                info->loopback = (at->ifa_flags & IFF_LOOPBACK) != 0;
                info->hasGateway = withGateway.count(info->name) != 0;
            }
            if (at->ifa_addr != nullptr && at->ifa_addr->sa_family == AF_INET)
            {
                const std::string text = Text(reinterpret_cast<const sockaddr_in*>(at->ifa_addr)->sin_addr);
                if (!text.empty())
                {
                    info->ipv4Addresses.push_back(text);
                }
            }
        }
        freeifaddrs(list);
    }
    // The host name is resolved only when no interface serves (a look-up may wait on a resolver).
    char host[256] = {};
    if (!ChooseDefaultIPAddress(sources) && gethostname(host, sizeof(host) - 1) == 0)
    {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        addrinfo* found = nullptr;
        if (getaddrinfo(host, nullptr, &hints, &found) == 0)
        {
            for (const addrinfo* at = found; at != nullptr; at = at->ai_next)
            {
                const std::string text = Text(reinterpret_cast<const sockaddr_in*>(at->ai_addr)->sin_addr);
                if (!text.empty())
                {
                    sources.hostNameAddresses.push_back(text);
                }
            }
            freeaddrinfo(found);
        }
    }
    return sources;
}

} // namespace Corvid::Network
