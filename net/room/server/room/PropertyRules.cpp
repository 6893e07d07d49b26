#include "net/room/server/room/PropertyRules.h"

#include "net/room/protocol/ActorProperties.h"
#include "net/room/protocol/GamePropertyKey.h"

namespace Corvid::Network::Server
{

bool PropertyRules::RoomTypesOk(const Table& properties)
{
    for (const auto& e : properties.entries)
    {
        const auto* key = e.key.Get<std::uint8_t>();
        if (!key)
        {
            continue;
        }
        const Value& v = e.value;
        switch (*key)
        {
        case GamePropertyKey::MaxPlayers:
            if (!v.Is<std::uint8_t>())
            {
                return false;
            }
            break;
        case GamePropertyKey::IsVisible:
        case GamePropertyKey::IsOpen:
            if (!v.Is<bool>())
            {
                return false;
            }
            break;
        case GamePropertyKey::PropsListedInLobby:
            if (!v.Is<std::vector<std::string>>() && !v.Is<ObjectArray>())
            {
                return false;
            }
            break;
        case GamePropertyKey::MasterClientId:
        case GamePropertyKey::PlayerTtl:
        case GamePropertyKey::EmptyRoomTtl:
            if (!v.Is<std::int32_t>())
            {
                return false;
            }
            break;
        case GamePropertyKey::GameId:
            if (!v.Is<std::string>())
            {
                return false;
            }
            break;
        default:
            break;
        }
    }
    return true;
}

bool PropertyRules::PlayerTypesOk(const Table& properties)
{
    for (const auto& e : properties.entries)
    {
        const auto* key = e.key.Get<std::uint8_t>();
        if (!key)
        {
            continue;
        }
        switch (*key)
        {
        case ActorProperties::PlayerName:
        case ActorProperties::UserId:
        case ActorProperties::PunchInfo:
            if (!e.value.Is<std::string>())
            {
                return false;
            }
            break;
        case ActorProperties::IsInactive:
            if (!e.value.Is<bool>())
            {
                return false;
            }
            break;
        default:
            break;
        }
    }
    return true;
}

bool PropertyRules::PlayerMayWrite(const Table& properties, const std::string& ownUserId)
{
    for (const auto& e : properties.entries)
    {
        const auto* key = e.key.Get<std::uint8_t>();
        if (!key)
        {
            if (!e.key.Is<std::string>())
            {
                return false;
            }
            continue;
        }
        if (*key == ActorProperties::PlayerName || *key == ActorProperties::PunchInfo)
        {
            continue;
        }
        if (*key == ActorProperties::UserId)
        {
            const auto* text = e.value.Get<std::string>();
            if (text && *text == ownUserId)
            {
                continue;
            }
        }
        return false;
    }
    return true;
}

} // namespace Corvid::Network::Server
