#pragma once

#include <cstdint>
#include <string>

#include "net/room/wire/MessageReader.h"
#include "net/room/wire/MessageWriter.h"

namespace Corvid::Network
{

// Body of tag 55 as the client sends it.
class BackfillEvent
{
public:
    std::string matchMakingKey; // "{GameId}-{GameScene}-{MaxPlayers}"
    std::int32_t playerCount = 0;
    std::int32_t secondsToWait = 0;

    void Write(MessageWriter& writer) const;
    // The wait is read when the body carries it, so that it is not lost on the way.
    bool Read(MessageReader& reader);

    bool operator==(const BackfillEvent&) const = default;
};

} // namespace Corvid::Network
