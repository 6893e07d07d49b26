/*
 * Parses address literals into bytes and compares two addresses by the network part that a mask
 * leaves; both comparisons rest on GetNetworkAddress and its length check.
 */
#include "net/room/http/IpAddressUtils.h"

#include <arpa/inet.h>

#include <stdexcept>

namespace Corvid::Network
{

const IpAddressUtils::Bytes IpAddressUtils::ClassA{255, 0, 0, 0};
const IpAddressUtils::Bytes IpAddressUtils::ClassB{255, 255, 0, 0};
const IpAddressUtils::Bytes IpAddressUtils::ClassC{255, 255, 255, 0};

IpAddressUtils::Bytes IpAddressUtils::Parse(const std::string& text)
{
    // 16 bytes hold either family; a match as IPv4 fills the first four, and the rest is cut off.
    Bytes bytes(16);
    if (::inet_pton(AF_INET, text.c_str(), bytes.data()) == 1)
    {
        bytes.resize(4);
        return bytes;
    }
    if (::inet_pton(AF_INET6, text.c_str(), bytes.data()) == 1)
    {
        return bytes;
    }
    return {};
}

IpAddressUtils::Bytes IpAddressUtils::GetNetworkAddress(const Bytes& address, const Bytes& mask)
{
    if (address.size() != mask.size())
    {
        throw std::invalid_argument("Lengths of IP address and subnet mask do not match.");
    }
    Bytes network(address.size());
    for (std::size_t i = 0; i < address.size(); ++i)
    {
        network[i] = static_cast<std::uint8_t>(address[i] & mask[i]);
    }
    return network;
}

bool IpAddressUtils::MayInSameSubnet(const Bytes& first, const Bytes& second, const Bytes& mask)
{
    return GetNetworkAddress(first, mask) == GetNetworkAddress(second, mask);
}

bool IpAddressUtils::MayInSameSubnet(const Bytes& first, const Bytes& second)
{
    // A pair that agrees under ClassB or ClassC also agrees under ClassA, so the first octet
    // decides. Anything but two 4-byte addresses throws, also the empty result of a failed Parse.
    return MayInSameSubnet(first, second, ClassA) || MayInSameSubnet(first, second, ClassB) ||
           MayInSameSubnet(first, second, ClassC);
}

} // namespace Corvid::Network
