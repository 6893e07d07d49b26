#include "net/room/model/RoomOptions.h"

#include "net/room/model/Extensions.h"
#include "net/room/protocol/GamePropertyKey.h"

namespace Corvid::Network
{

Utilities::Hashtable RoomOptions::ToGameProperties() const
{
    Utilities::Hashtable table;
    table.Set(GamePropertyKey::IsOpen, Value(isOpen));
    table.Set(GamePropertyKey::IsVisible, Value(isVisible));
    table.Set(GamePropertyKey::GameId, Value(GameId.empty() ? std::string("!none") : GameId));
    table.Set(GamePropertyKey::PropsListedInLobby, Value(CustomRoomPropertiesForLobby));
    if (CustomRoomProperties)
    {
        Utilities::Extensions::MergeStringKeys(table, &*CustomRoomProperties);
    }
    if (MaxPlayers != 0)
    {
        table.Set(GamePropertyKey::MaxPlayers, Value(MaxPlayers));
    }
    return table;
}

} // namespace Corvid::Network
