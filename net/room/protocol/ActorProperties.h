#pragma once

#include <cstdint>

namespace Corvid::Network
{

// Keys of player property tables: bytes for the protocol's own entries, strings for the rest.
struct ActorProperties
{
    static constexpr std::uint8_t PlayerName = 255; // string, the nick name
    static constexpr std::uint8_t IsInactive = 254; // bool
    static constexpr std::uint8_t UserId = 253;     // string
    static constexpr std::uint8_t PunchInfo = 252;  // string, JSON
    static constexpr const char* CorvidUserName = "corvid_un";
    static constexpr const char* CorvidFullName = "corvid_fn";
    static constexpr const char* CorvidGender = "corvid_gd";
    static constexpr const char* IsSpectator = "IsSpectator";
};

} // namespace Corvid::Network
