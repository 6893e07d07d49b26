#pragma once
// Internal: helpers shared by the CorvidNetwork sources.
#include "net/room/client/NetworkHandler.h"

namespace Corvid::Network::FacadeDetail
{

inline bool ApplicationQuitting()
{
    return NetworkHandler::applicationIsQuitting;
}

} // namespace Corvid::Network::FacadeDetail
