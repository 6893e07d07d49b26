#pragma once

#include <string>

#include "net/room/protocol/MatchmakingTypes.h"

namespace Corvid::Network
{

class TypedLobby
{
public:
    std::string Name;
    LobbyType Type = LobbyType::Default;

    TypedLobby() = default;
    TypedLobby(std::string name, LobbyType type) : Name(std::move(name)), Type(type) {}

    // A shared lobby with no name and type Default.
    static const TypedLobby Default;

    bool IsDefault() const { return Name.empty(); }
    // "lobby '{name}'[{type}]"
    std::string ToString() const;
};

inline const TypedLobby TypedLobby::Default{};

} // namespace Corvid::Network
