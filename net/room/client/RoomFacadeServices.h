#pragma once

#include "net/room/client/IRoomFacade.h"

namespace Corvid::Network
{

// Where the room client and the driver find the facade's operations.
class RoomFacadeServices
{
public:
    static IRoomFacade& Get();
    // Null restores the do-nothing default.
    static void Set(IRoomFacade* facade);
};

} // namespace Corvid::Network
