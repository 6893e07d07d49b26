#pragma once

#include <cstdint>
#include <map>
#include <string_view>

namespace Corvid::Network
{

// Tags of the room protocol. Two names share 31: the request as the sender writes it and the
// forwarded copy as the receivers see it.
struct OperationCode
{
    static constexpr std::uint8_t SendToAll = 0;
    static constexpr std::uint8_t SendToPlayer = 1;
    static constexpr std::uint8_t SendToOthers = 3;
    static constexpr std::uint8_t SendSerialize = 4;
    static constexpr std::uint8_t CreateRoom = 9;
    static constexpr std::uint8_t JoinRoom = 10;
    static constexpr std::uint8_t LeaveRoom = 11;
    static constexpr std::uint8_t GetRoomClients = 12;
    static constexpr std::uint8_t JoinRoomFailed = 13;
    static constexpr std::uint8_t JoinRandomRoom = 14;
    static constexpr std::uint8_t JoinLobby = 15;
    static constexpr std::uint8_t LeaveLobby = 16;
    static constexpr std::uint8_t GetRoomList = 17;
    static constexpr std::uint8_t RpcEvent = 20;
    static constexpr std::uint8_t RaiseEvent = 21;
    static constexpr std::uint8_t Instantiate = 22;
    static constexpr std::uint8_t DeInstantiate = 23;
    static constexpr std::uint8_t CleanRPCBuffer = 24;
    static constexpr std::uint8_t GetProperties = 30;
    static constexpr std::uint8_t SetProperties = 31;
    static constexpr std::uint8_t PropertiesChanged = 31;
    static constexpr std::uint8_t ChangeGroups = 35;
    static constexpr std::uint8_t Ping = 40;
    static constexpr std::uint8_t AuthenticateOnce = 51;
    static constexpr std::uint8_t Authenticate = 52;
    static constexpr std::uint8_t OwnershipEvent = 53;
    static constexpr std::uint8_t CloseConnection = 54;
    static constexpr std::uint8_t Backfill = 55;
    static constexpr std::uint8_t CancelBackfill = 56;

    // Code to constant name, built once in declaration order, so that 31 reads "PropertiesChanged".
    static const std::map<std::uint8_t, std::string_view>& operationNames();

    // The name of a listed code; empty for any other.
    static std::string_view Name(std::uint8_t code);
    // The name of a listed code, or the code in decimal for any other: keys of traffic records
    // need a text for every tag that arrives. Never allocates.
    static std::string_view NameOrNumber(std::uint8_t code);
};

} // namespace Corvid::Network
