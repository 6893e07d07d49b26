#pragma once

// The bodies that carry one byte-keyed parameter dictionary as object-graph bytes: create and join
// requests, the join answer, set-properties and change-groups. Property tables travel converted
// (byte keys and primitive values as they are, other values as their own graph bytes) and come back
// as tables. Decoding never throws: a missing required entry or a value of the wrong type fails.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/room/wire/MessageReader.h"
#include "net/room/wire/MessageWriter.h"
#include "net/room/wire/Value.h"

namespace Corvid::Network
{

// Tags 9 and 10, client to server. Entries absent from a received request are empty here; the
// server answers those with its own refusals.
struct EnterRoomRequest
{
    std::optional<std::string> roomName;   // 255
    std::optional<Table> playerProperties; // 249, sent only when not empty
    bool broadcast = true;                 // 250
    std::optional<std::string> userId;     // 225
    std::optional<std::uint8_t> joinMode;  // 215
    std::optional<std::string> hgsId;      // 210, always sent, null when none
    std::optional<Table> gameProperties;   // 248, the room options
    std::optional<std::int32_t> playerTtl; // 235

    // False when a property value cannot be converted; nothing is written then.
    bool Write(MessageWriter& writer, std::string* error = nullptr) const;
    bool Read(MessageReader& reader, std::string* error = nullptr);
    bool operator==(const EnterRoomRequest&) const = default;
};

// Tag 10, server to every player of the room when anybody enters.
struct JoinAnswer
{
    std::string roomName;                     // 255
    std::int32_t masterClientId = 0;          // 203
    std::int32_t actorNr = 0;                 // 254, the player who entered
    std::uint16_t clientId = 0;               // 226, that player's connection
    std::string userId;                       // 225
    std::vector<std::int32_t> actorList;      // 252, active players in room order
    Table gameProperties;                     // 248, the room properties
    std::optional<std::string> externalIp;    // 202, together with 201
    std::optional<std::int32_t> externalPort; // 201
    // 249: properties of the active players that have any, by actor number; absent when none has.
    std::vector<std::pair<std::int32_t, Table>> actorProperties;

    bool Write(MessageWriter& writer, std::string* error = nullptr) const;
    bool Read(MessageReader& reader, std::string* error = nullptr);
    bool operator==(const JoinAnswer&) const = default;
};

// Tag 31, client to server and forwarded unchanged to every player.
struct SetPropertiesRequest
{
    Table properties;                    // 251
    std::optional<std::int32_t> actorNr; // 253, player properties of that actor
    bool broadcast = true;               // 250
    std::optional<Table> expectedValues; // 231, sent only when not empty

    // Player properties: 253 present and not -1. Otherwise room properties.
    bool IsForActor() const { return actorNr.has_value() && *actorNr != -1; }

    bool Write(MessageWriter& writer, std::string* error = nullptr) const;
    bool Read(MessageReader& reader, std::string* error = nullptr);
    bool operator==(const SetPropertiesRequest&) const = default;
};

// Tag 35. An empty list means all groups.
struct ChangeGroupsRequest
{
    std::optional<std::vector<std::uint8_t>> groupsToRemove; // 239
    std::optional<std::vector<std::uint8_t>> groupsToAdd;    // 238

    bool Write(MessageWriter& writer, std::string* error = nullptr) const;
    bool Read(MessageReader& reader, std::string* error = nullptr);
    bool operator==(const ChangeGroupsRequest&) const = default;
};

} // namespace Corvid::Network
