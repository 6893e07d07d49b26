#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace Corvid::Network
{

// Who writes a body: the room client (to the server, and forwarded unchanged to the players) or
// the server.
enum class BodyDirection : std::uint8_t
{
    ClientToServer,
    ServerToClient,
};

// Every body of the room protocol that has a layout. Tags 0 and 3 carry free bytes, 12 and 56 as
// requests are empty; they have no entry.
enum class BodyKind : std::uint8_t
{
    SendToPlayerHeader,
    SendSerializeHeader,
    CreateRoomRequest,
    JoinRoomRequest,
    JoinAnswer,
    LeaveRoomRequest,
    LeaveNotice,
    GetRoomClientsAnswer,
    JoinRoomFailed,
    RpcEvent,
    RaiseEvent,
    Instantiate,
    DeInstantiate,
    CleanRpcBuffer,
    SetProperties,
    ChangeGroups,
    PingRequest,
    PingAnswer,
    Ownership,
    CloseConnection,
    Backfill,
    BackfillAnswer,
    CancelBackfillAnswer,
    Count,
};

struct BodyInfo
{
    BodyKind kind;
    std::uint8_t tag;
    BodyDirection direction;
    std::string_view name;
};

// The table of bodies with their tags, for tests and tools that walk every body.
class RoomBodyCatalogue
{
public:
    static std::span<const BodyInfo> All();
    static const BodyInfo& Info(BodyKind kind);
    // Decodes a body of the given kind from untrusted bytes into a scratch record; true when it
    // reads. Never throws.
    static bool TryDecode(BodyKind kind, std::span<const std::uint8_t> body);
};

} // namespace Corvid::Network
