#pragma once

#include <cstdint>

namespace Corvid::Network
{

enum class JoinMode : std::uint8_t
{
    Default = 0, // join only
    CreateIfNotExists = 1,
    JoinOrRejoin = 2,
    RejoinOnly = 3,
};

enum class LobbyType : std::uint8_t
{
    Default = 0,
    SqlLobby = 2,
    AsyncRandomLobby = 3,
};

// Declared, not sent.
enum class MatchmakingMode : std::uint8_t
{
    FillRoom = 0,
    SerialMatching = 1,
    RandomMatching = 2,
};

} // namespace Corvid::Network
