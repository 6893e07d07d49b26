#pragma once

#include "net/room/facade/ICorvidNetwork.h"

namespace Corvid::Network
{

// Where the room code finds the network facade. Until one is installed every switch reads off and
// there is no local player or client.
class CorvidNetworkServices
{
public:
    static ICorvidNetwork& Get();
    // Installs the facade; null restores the switched-off default.
    static void Set(ICorvidNetwork* facade);
};

} // namespace Corvid::Network
