#pragma once

// The fixed-layout bodies of the room protocol, one record per body, fields in wire order. Each
// Read never throws and reports a short body with false; the caller drops the message.
#include <cstdint>
#include <string>

#include "net/room/protocol/DisconnectCause.h"
#include "net/room/protocol/ErrorCode.h"
#include "net/room/wire/MessageReader.h"
#include "net/room/wire/MessageWriter.h"

namespace Corvid::Network
{

// Tag 4: the batch header; the view records that follow are read by the views themselves.
struct SendSerializeHeader
{
    std::uint16_t clientId = 0;
    std::int32_t serverTimestamp = 0;
    std::uint8_t group = 0;
    std::uint8_t levelPrefix = 0;

    void Write(MessageWriter& writer) const;
    bool Read(MessageReader& reader);
    bool operator==(const SendSerializeHeader&) const = default;
};

// Tag 1: the target actor; the free payload follows.
struct SendToPlayerHeader
{
    std::int32_t targetActorNr = 0;

    void Write(MessageWriter& writer) const;
    bool Read(MessageReader& reader);
    bool operator==(const SendToPlayerHeader&) const = default;
};

// Tag 11, client to server.
struct LeaveRoomRequest
{
    std::uint16_t clientId = 0;
    bool becomeInactive = false;

    void Write(MessageWriter& writer) const;
    bool Read(MessageReader& reader);
    bool operator==(const LeaveRoomRequest&) const = default;
};

// Tag 11, server to clients.
struct LeaveNotice
{
    // The master client id when no active player remains.
    static constexpr std::int32_t NoMaster = INT32_MIN;

    std::int32_t actorNr = 0;
    bool masterChanged = false;
    std::int32_t newMasterClientId = NoMaster;
    bool isInactive = false;
    DisconnectCause leaveReason = DisconnectCause::None;

    void Write(MessageWriter& writer) const;
    bool Read(MessageReader& reader);
    bool operator==(const LeaveNotice&) const = default;
};

// Tag 12, server to client: the decimal client ids of the room joined by ",".
struct GetRoomClientsAnswer
{
    std::string clientIds;

    void Write(MessageWriter& writer) const;
    bool Read(MessageReader& reader);
    bool operator==(const GetRoomClientsAnswer&) const = default;
};

// Tag 13.
struct JoinRoomFailedBody
{
    Corvid::Network::ErrorCode errorCode = Corvid::Network::ErrorCode::Ok;

    void Write(MessageWriter& writer) const;
    bool Read(MessageReader& reader);
    bool operator==(const JoinRoomFailedBody&) const = default;
};

// Tag 23. On receipt only the id is used, as a view id.
struct DeInstantiateBody
{
    std::uint16_t clientId = 0;
    bool isSceneObject = false; // false: id is an instantiation id; true: a view id
    std::int32_t id = 0;

    void Write(MessageWriter& writer) const;
    bool Read(MessageReader& reader);
    bool operator==(const DeInstantiateBody&) const = default;
};

// Tag 24.
struct CleanRpcBufferBody
{
    std::uint16_t clientId = 0;
    std::int32_t viewId = 0;

    void Write(MessageWriter& writer) const;
    bool Read(MessageReader& reader);
    bool operator==(const CleanRpcBufferBody&) const = default;
};

// Tag 40, client to server.
struct PingRequest
{
    std::int32_t clientTickCount = 0;

    void Write(MessageWriter& writer) const;
    bool Read(MessageReader& reader);
    bool operator==(const PingRequest&) const = default;
};

// Tag 40, server to client.
struct PingAnswer
{
    std::int32_t clientTickCount = 0; // echoed
    std::int32_t serverTickCount = 0;

    void Write(MessageWriter& writer) const;
    bool Read(MessageReader& reader);
    bool operator==(const PingAnswer&) const = default;
};

// Tag 55, server to client.
struct BackfillAnswer
{
    bool success = false;
    std::int32_t remainingSlots = 0; // on success
    std::string error;               // on failure

    void Write(MessageWriter& writer) const;
    bool Read(MessageReader& reader);
    bool operator==(const BackfillAnswer&) const = default;
};

// Tag 56, server to client.
struct CancelBackfillAnswer
{
    bool success = false;
    std::string error; // on failure

    void Write(MessageWriter& writer) const;
    bool Read(MessageReader& reader);
    bool operator==(const CancelBackfillAnswer&) const = default;
};

} // namespace Corvid::Network
