#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/room/wire/MessageReader.h"
#include "net/room/wire/MessageWriter.h"
#include "net/room/wire/Value.h"

namespace Corvid::Network
{

// Target of a remote call as the sender chose it; the sender maps the local-execution targets
// onto the first five before sending.
enum class RpcTarget : std::uint8_t
{
    All = 0,
    Others = 1,
    MasterClient = 2,
    AllBuffered = 3,
    OthersBuffered = 4,
    AllViaServer = 5,
    AllBufferedViaServer = 6,
};

// Body of tag 20.
class NetworkRpcEvent
{
public:
    std::int32_t ViewId = 0;
    std::int32_t SenderActorNr = 0;
    std::int32_t ServerTimestamp = 0;
    RpcTarget Target = RpcTarget::All;
    std::vector<std::int32_t> TargetActors;
    std::int32_t MethodHashCode = 0;
    Value Parameters; // null or an object array
    std::int16_t Prefix = 0;
    std::string MethodName; // not sent

    // False when the parameters have no typed encoding.
    bool Write(MessageWriter& writer) const;
    // Never throws; false on a short or malformed body.
    bool Read(MessageReader& reader);
    // The leading fields the server routes by (view id to target actors); the rest stays unread.
    bool ReadRoute(MessageReader& reader);

    bool operator==(const NetworkRpcEvent& other) const;
};

} // namespace Corvid::Network
