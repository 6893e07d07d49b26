#include "net/room/client/RoomFacadeServices.h"

namespace Corvid::Network
{

namespace
{
IRoomFacade& Default()
{
    static IRoomFacade none;
    return none;
}

IRoomFacade* Installed = nullptr;
} // namespace

IRoomFacade& RoomFacadeServices::Get()
{
    return Installed ? *Installed : Default();
}

void RoomFacadeServices::Set(IRoomFacade* facade)
{
    Installed = facade;
}

} // namespace Corvid::Network
