#pragma once

#include <cstdint>
#include <string>

#include "net/room/wire/MessageReader.h"
#include "net/room/wire/MessageWriter.h"

namespace Corvid::Network
{

// Body of tag 54.
class CloseConnectionEvent
{
public:
    std::int32_t targetActorNr = 0;
    std::int32_t senderActorNr = 0;
    std::int32_t serverTimestamp = 0;
    std::string closeConnectionMsg; // empty when built without one

    void Write(MessageWriter& writer) const;
    bool Read(MessageReader& reader);

    bool operator==(const CloseConnectionEvent&) const = default;
};

} // namespace Corvid::Network
