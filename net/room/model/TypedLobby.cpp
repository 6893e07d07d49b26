#include "net/room/model/TypedLobby.h"

#include "framework/text/StringFormat.h"

namespace Corvid::Network
{

namespace
{
const char* LobbyTypeName(LobbyType type)
{
    switch (type)
    {
    case LobbyType::Default:
        return "Default";
    case LobbyType::SqlLobby:
        return "SqlLobby";
    case LobbyType::AsyncRandomLobby:
        return "AsyncRandomLobby";
    }
    return "Unknown";
}
} // namespace

std::string TypedLobby::ToString() const
{
    return FrameWork::Format("lobby '{0}'[{1}]", Name, LobbyTypeName(Type));
}

} // namespace Corvid::Network
