#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvid::Network
{

// Whether two addresses may share a subnet, for choosing between a phone's inner and public address.
class IpAddressUtils
{
public:
    using Bytes = std::vector<std::uint8_t>;

    static const Bytes ClassA;
    static const Bytes ClassB;
    static const Bytes ClassC;

    // The bytes of an IPv4 (4) or IPv6 (16) literal; empty when `text` is none.
    static Bytes Parse(const std::string& text);
    static bool IsIpLiteral(const std::string& text) { return !Parse(text).empty(); }

    // The address AND the mask, byte by byte; std::invalid_argument "Lengths of IP address and subnet
    // mask do not match." when their lengths differ.
    static Bytes GetNetworkAddress(const Bytes& address, const Bytes& mask);
    static bool MayInSameSubnet(const Bytes& first, const Bytes& second, const Bytes& mask);
    // Agreement under ClassA, ClassB or ClassC, in that order: the same first octet.
    static bool MayInSameSubnet(const Bytes& first, const Bytes& second);
};

} // namespace Corvid::Network
