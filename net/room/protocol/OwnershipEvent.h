#pragma once

#include <cstdint>
#include <vector>

#include "net/room/wire/MessageReader.h"
#include "net/room/wire/MessageWriter.h"

namespace Corvid::Network
{

enum class OwnershipOperationType : std::uint8_t
{
    REQUEST = 0,
    TRANSFER = 1,
    UPDATE = 2,
};

// Body of tag 53.
class OwnershipEvent
{
public:
    std::int32_t targetActorNr = 0;
    std::int32_t senderActorNr = 0;
    std::int32_t serverTimestamp = 0;
    OwnershipOperationType operationType = OwnershipOperationType::REQUEST;
    std::vector<std::int32_t> viewsToOperate;

    void Write(MessageWriter& writer) const;
    bool Read(MessageReader& reader);

    bool operator==(const OwnershipEvent&) const = default;
};

} // namespace Corvid::Network
