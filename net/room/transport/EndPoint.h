#pragma once

#include <string>

namespace Corvid::Network
{

// An IP address as text and a port, as a connection reports its remote side.
struct EndPoint
{
    std::string address;
    int port = 0;

    bool operator==(const EndPoint&) const = default;
};

} // namespace Corvid::Network
