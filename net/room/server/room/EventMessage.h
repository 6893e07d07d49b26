#pragma once

#include <cstddef>
#include <cstdint>

#include "net/room/wire/Message.h"

namespace Corvid::Network::Server
{

// One entry of a room's cache for late joiners: the entry's own copy of the request as received.
struct EventMessage
{
    std::uint8_t EventCode = 0; // 20 remote call, 21 custom event, 22 instantiation
    std::int32_t ActorNr = 0;   // 0: the room's, removed by no leave
    std::int32_t ViewId = 0;    // remote call: its view; instantiation: its first view id
    MessagePtr Message;
    std::size_t Bytes = 0; // what the copy costs against the caps
};

} // namespace Corvid::Network::Server
