#pragma once

#include <cstdint>

namespace Corvid::Network
{

// The leave reason of a leave notice and the client's disconnect cause.
enum class DisconnectCause : std::uint8_t
{
    None = 0,
    ExceptionOnConnect = 1,
    Exception = 2,
    ServerTimeout = 3,
    ClientTimeout = 4,
    DisconnectByServerLogic = 5,
    CustomAuthenticationFailed = 6,
    DisconnectByClientLogic = 7,
};

const char* DisconnectCauseName(DisconnectCause cause);

} // namespace Corvid::Network
