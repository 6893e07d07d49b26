#pragma once

#include <cstdint>
#include <string>

namespace Corvid::Network
{

// What a random join expects of the room it is matched to.
class OpJoinRandomRoomParams
{
public:
    static constexpr std::int32_t MaxSecondsToWait = 3600;

    std::uint16_t SecondsToWait = 30;
    std::uint8_t ExpectedMaxPlayers = 0;
    std::uint8_t ExpectedMinPlayers = 0;
    std::string ExpectedGameId;
    std::string ExpectedSceneId;
};

} // namespace Corvid::Network
