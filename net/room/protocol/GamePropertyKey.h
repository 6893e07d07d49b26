#pragma once

#include <cstdint>

namespace Corvid::Network
{

// Byte keys of room property tables; custom room properties use string keys.
struct GamePropertyKey
{
    static constexpr std::uint8_t MaxPlayers = 255;          // byte, 0 = no limit
    static constexpr std::uint8_t IsVisible = 254;           // bool
    static constexpr std::uint8_t IsOpen = 253;              // bool
    static constexpr std::uint8_t PlayerCount = 252;         // byte
    static constexpr std::uint8_t Removed = 251;             // bool
    static constexpr std::uint8_t PropsListedInLobby = 250;  // string array
    static constexpr std::uint8_t CleanupCacheOnLeave = 249; // bool
    static constexpr std::uint8_t MasterClientId = 248;      // int32
    static constexpr std::uint8_t ExpectedUsers = 247;
    static constexpr std::uint8_t PlayerTtl = 246;    // int32, milliseconds
    static constexpr std::uint8_t EmptyRoomTtl = 245; // int32
    static constexpr std::uint8_t GameId = 244;       // string
    static constexpr std::uint8_t CustomProperties = 199;
};

// Custom room properties that the room layers read themselves.
struct CustomRoomPropertyKey
{
    // int32: the actor of the authoritative server participant; the master client when absent.
    static constexpr const char* ServerPlayerNr = "ServerPlayerNr";
};

} // namespace Corvid::Network
