#pragma once
// The phone's own IPv4 address for its punch record: the first IPv4 address of an interface that is
// up, is not loopback and has a gateway; else the first IPv4 address of the device's host name.
#include <optional>
#include <string>
#include <vector>

namespace Corvid::Network
{

struct NetworkInterfaceInfo
{
    std::string name;
    bool up = false;
    bool loopback = false;
    bool hasGateway = false;
    std::vector<std::string> ipv4Addresses;
};

// What the choice reads; the system's one below, tests their own.
struct AddressSources
{
    std::vector<NetworkInterfaceInfo> interfaces;
    std::vector<std::string> hostNameAddresses;
};

std::optional<std::string> ChooseDefaultIPAddress(const AddressSources& sources);

// The system's interfaces (getifaddrs), their gateways (/proc/net/route) and, when no interface
// serves, the host name's IPv4 addresses.
AddressSources QueryAddressSources();

} // namespace Corvid::Network
