#pragma once

#include <cstdint>
#include <vector>

#include "net/room/wire/MessageReader.h"
#include "net/room/wire/MessageWriter.h"
#include "net/room/wire/Value.h"

namespace Corvid::Network
{

// Receivers of a custom event without explicit targets.
enum class ReceiveGroup : std::uint8_t
{
    Others = 0,
    All = 1,
    MasterClient = 2,
};

// What the server keeps of a custom event for late joiners; it acts on 4 and 5 only.
enum class EventCaching : std::uint8_t
{
    DoNotCache = 0,
    AddToRoomCache = 4,
    AddToRoomCacheGlobal = 5,
    RemoveFromRoomCache = 6,
    RemoveFromRoomCacheForActorsLeft = 7,
};

struct RaiseEventOptions
{
    std::vector<std::int32_t> TargetActors;
    ReceiveGroup Receivers = ReceiveGroup::Others;
    EventCaching CachingOption = EventCaching::DoNotCache;

    // One shared instance with the defaults.
    static const RaiseEventOptions Default;

    bool operator==(const RaiseEventOptions&) const = default;
};

inline const RaiseEventOptions RaiseEventOptions::Default{};

// Body of tag 21, and the event record handed to custom-event handlers.
class CustomEvent
{
public:
    std::int32_t senderActorNr = 0;
    std::uint8_t EventCode = 0;
    Corvid::Network::RaiseEventOptions RaiseEventOptions;
    Value EventContent;

    bool Write(MessageWriter& writer) const;
    bool Read(MessageReader& reader);
    // Sender, code and options; the content stays unread.
    bool ReadRoute(MessageReader& reader);

    bool operator==(const CustomEvent&) const = default;
};

} // namespace Corvid::Network
