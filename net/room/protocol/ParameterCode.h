#pragma once

#include <cstdint>

namespace Corvid::Network
{

// Byte keys of the dictionary bodies of create, join, set-properties and change-groups.
struct ParameterCode
{
    static constexpr std::uint8_t RoomName = 255;
    static constexpr std::uint8_t ActorNr = 254;
    static constexpr std::uint8_t TargetActorNr = 253;
    static constexpr std::uint8_t ActorList = 252;
    static constexpr std::uint8_t Properties = 251;
    static constexpr std::uint8_t Broadcast = 250;
    static constexpr std::uint8_t PlayerProperties = 249;
    static constexpr std::uint8_t GameProperties = 248;
    static constexpr std::uint8_t Cache = 247;
    static constexpr std::uint8_t ReceiverGroup = 246;
    static constexpr std::uint8_t CleanupCacheOnLeave = 241;
    static constexpr std::uint8_t Group = 240;
    static constexpr std::uint8_t Remove = 239;
    static constexpr std::uint8_t Add = 238;
    static constexpr std::uint8_t SuppressRoomEvents = 237;
    static constexpr std::uint8_t EmptyRoomTTL = 236;
    static constexpr std::uint8_t PlayerTTL = 235;
    static constexpr std::uint8_t ExpectedValues = 231;
    static constexpr std::uint8_t ClientId = 226;
    static constexpr std::uint8_t UserId = 225;
    static constexpr std::uint8_t JoinMode = 215;
    static constexpr std::uint8_t LobbyName = 213;
    static constexpr std::uint8_t LobbyType = 212;
    static constexpr std::uint8_t LobbyStats = 211;
    static constexpr std::uint8_t HgsId = 210;
    static constexpr std::uint8_t MasterClientId = 203;
    static constexpr std::uint8_t ExternalIp = 202;
    static constexpr std::uint8_t ExternalPort = 201;
};

} // namespace Corvid::Network
