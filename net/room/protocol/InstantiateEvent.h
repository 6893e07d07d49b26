#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/room/wire/CorvidVector.h"
#include "net/room/wire/MessageReader.h"
#include "net/room/wire/MessageWriter.h"
#include "net/room/wire/Value.h"

namespace Corvid::Network
{

// Body of tag 22. The rotation travels x, y, z, w (the typed-value quaternion is w, x, y, z).
class InstantiateEvent
{
public:
    std::int32_t senderActorNr = 0;
    std::vector<std::int32_t> viewIDs;
    std::uint8_t group = 0;
    std::string templateName;
    CorvidVector3 position;
    CorvidQuaternion rotation;
    std::int32_t instantiateId = 0;
    std::int32_t serverTimestamp = 0;
    bool isRoomObject = false;
    std::uint8_t levelPrefix = 0;
    Value data;               // null or an object array
    std::int32_t actorNr = 0; // not sent

    bool Write(MessageWriter& writer) const;
    bool Read(MessageReader& reader);
    // Sender and view ids; the rest stays unread.
    bool ReadRoute(MessageReader& reader);

    bool operator==(const InstantiateEvent& other) const;
};

} // namespace Corvid::Network
