#include "net/room/protocol/DisconnectCause.h"

namespace Corvid::Network
{

const char* DisconnectCauseName(DisconnectCause cause)
{
    switch (cause)
    {
    case DisconnectCause::None:
        return "None";
    case DisconnectCause::ExceptionOnConnect:
        return "ExceptionOnConnect";
    case DisconnectCause::Exception:
        return "Exception";
    case DisconnectCause::ServerTimeout:
        return "ServerTimeout";
    case DisconnectCause::ClientTimeout:
        return "ClientTimeout";
    case DisconnectCause::DisconnectByServerLogic:
        return "DisconnectByServerLogic";
    case DisconnectCause::CustomAuthenticationFailed:
        return "CustomAuthenticationFailed";
    case DisconnectCause::DisconnectByClientLogic:
        return "DisconnectByClientLogic";
    }
    return "Unknown";
}

} // namespace Corvid::Network
