#pragma once

#include <cstdint>

namespace Corvid::Network
{

// Custom-event codes reserved by the library. No message of this system carries them: remote
// calls, instantiation, destruction and ownership travel under their own tags.
struct NetworkEvent
{
    static constexpr std::uint8_t RPC = 200;
    static constexpr std::uint8_t SendSerialize = 201;
    static constexpr std::uint8_t Instantiation = 202;
    static constexpr std::uint8_t CloseConnection = 203;
    static constexpr std::uint8_t Destroy = 204;
    static constexpr std::uint8_t RemoveCachedRPCs = 205;
    static constexpr std::uint8_t SendSerializeReliable = 206;
    static constexpr std::uint8_t DestroyPlayer = 207;
    static constexpr std::uint8_t OwnershipRequest = 209;
    static constexpr std::uint8_t OwnershipTransfer = 210;
    static constexpr std::uint8_t VacantViewIds = 211;
    static constexpr std::uint8_t OwnershipUpdate = 212;
};

} // namespace Corvid::Network
