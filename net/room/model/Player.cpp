#include "net/room/model/Player.h"

#include "framework/log/LogUtils.h"
#include "net/room/callbacks/InRoomCallbacksContainer.h"
#include "net/room/facade/CorvidNetworkServices.h"
#include "net/room/model/Extensions.h"
#include "net/room/model/IRoomClient.h"
#include "net/room/model/Room.h"
#include "net/room/protocol/ActorProperties.h"

namespace Corvid::Network
{

using Utilities::Extensions;
using Utilities::Hashtable;

namespace
{
IRoomClient* ClientOf(const Player& player)
{
    return player.RoomReference ? player.RoomReference->NetworkingClient : nullptr;
}

IRoomClient* OfflineClientOf(const Player& player)
{
    if (auto* client = ClientOf(player))
    {
        return client;
    }
    return CorvidNetworkServices::Get().NetworkingClient();
}
} // namespace

Player::Player(std::string nickName_, std::int32_t actorNumber_, bool isLocal, const Hashtable* properties)
    : actorNumber(actorNumber_), _isLocal(isLocal)
{
    SetNickName(nickName_);
    InternalCacheProperties(properties);
}

void Player::SetNickName(const std::string& value)
{
    if (!nickName.empty() && nickName == value)
    {
        return;
    }
    nickName = value;
    if (_isLocal)
    {
        SetPlayerNameProperty();
    }
}

bool Player::SetPlayerNameProperty()
{
    if (!RoomReference)
    {
        return false;
    }
    if (CorvidNetworkServices::Get().OfflineMode())
    {
        return true;
    }
    IRoomClient* client = ClientOf(*this);
    if (!client)
    {
        return false;
    }
    Hashtable properties;
    properties.Set(ActorProperties::PlayerName, Value(nickName));
    return client->OpSetPropertiesOfActor(actorNumber, properties, nullptr);
}

bool Player::IsMasterClient() const
{
    return RoomReference && RoomReference->MasterClientId() == actorNumber;
}

Player* Player::Get(std::int32_t number) const
{
    return RoomReference ? RoomReference->GetPlayer(number) : nullptr;
}

void Player::ChangeLocalID(std::int32_t newId)
{
    if (!_isLocal)
    {
        return;
    }
    Room* room = RoomReference;
    if (!room)
    {
        actorNumber = newId;
        return;
    }
    // The room holds the last owning reference; keep the player alive across the move.
    std::shared_ptr<Player> self = room->GetPlayerShared(actorNumber);
    if (self.get() != this)
    {
        self = weak_from_this().lock();
    }
    room->RemovePlayer(this);
    actorNumber = newId;
    if (self)
    {
        room->StorePlayer(self);
    }
}

bool Player::InternalCacheProperties(const Hashtable* properties)
{
    if (!properties || properties->Empty() || properties == &_customProperties)
    {
        return true;
    }
    if (const auto* name = properties->Find(Value(ActorProperties::PlayerName)))
    {
        if (const auto* text = name->Get<std::string>())
        {
            if (_isLocal)
            {
                if (*text != nickName)
                {
                    SetPlayerNameProperty();
                }
            }
            else
            {
                SetNickName(*text);
            }
        }
    }
    if (const auto* id = properties->Find(Value(ActorProperties::UserId)))
    {
        if (id->IsNull())
        {
            _userId.reset();
        }
        else if (const auto* text = id->Get<std::string>())
        {
            _userId = *text;
        }
        else
        {
            return false;
        }
    }
    if (const auto* inactive = properties->Find(Value(ActorProperties::IsInactive)))
    {
        const auto* flag = inactive->Get<bool>();
        if (!flag)
        {
            return false;
        }
        _isInactive = *flag;
    }
    if (const auto* punch = properties->Find(Value(ActorProperties::PunchInfo)))
    {
        if (punch->IsNull())
        {
            _punchInfo.clear();
        }
        else if (const auto* text = punch->Get<std::string>())
        {
            _punchInfo = *text;
        }
        else
        {
            return false;
        }
    }
    Extensions::MergeStringKeys(_customProperties, properties);
    Extensions::StripKeysWithNullValues(_customProperties);
    return true;
}

bool Player::SetCustomProperties(const Hashtable& properties, const Hashtable* expectedProperties)
{
    if (properties.Empty())
    {
        return false;
    }
    const Hashtable custom = Extensions::StripToStringKeys(&properties);
    auto& facade = CorvidNetworkServices::Get();
    if (facade.OfflineMode())
    {
        InternalCacheProperties(&custom);
        if (IRoomClient* client = OfflineClientOf(*this))
        {
            client->InRoomCallbackTargets().OnPlayerPropertiesUpdate(facade.LocalPlayer(), custom);
        }
        return true;
    }
    if (IRoomClient* client = ClientOf(*this); client && client->InRoom())
    {
        if (expectedProperties && !expectedProperties->Empty())
        {
            const Hashtable expected = Extensions::StripToStringKeys(expectedProperties);
            return client->OpSetPropertiesOfActor(actorNumber, custom, &expected);
        }
        return client->OpSetPropertiesOfActor(actorNumber, custom, nullptr);
    }
    if (_isLocal && (!expectedProperties || expectedProperties->Empty()))
    {
        Extensions::Merge(_customProperties, &custom);
        Extensions::StripKeysWithNullValues(_customProperties);
        return true;
    }
    return false;
}

bool Player::SetPunchInfo(const std::string& infoJson)
{
    auto& facade = CorvidNetworkServices::Get();
    IRoomClient* client = ClientOf(*this);
    if (!client || facade.OfflineMode())
    {
        FrameWork::LogUtils::Warning("Could not set punch info when not connected");
        return false;
    }
    if (facade.LocalPlayer() != this)
    {
        FrameWork::LogUtils::Warning("Could not set punch info for other players");
        return false;
    }
    FrameWork::LogUtils::Log("Publishing self punch info " + infoJson);
    Hashtable properties;
    properties.Set(ActorProperties::PunchInfo, Value(infoJson));
    return client->OpSetPropertiesOfActor(actorNumber, properties, nullptr);
}

bool Player::IsSpectator() const
{
    const auto* flag = _customProperties[Value(ActorProperties::IsSpectator)].Get<bool>();
    return flag && *flag;
}

void Player::SetIsSpectator(bool value)
{
    IRoomClient* client = ClientOf(*this);
    if (!_isLocal || !client || !client->InRoom())
    {
        return;
    }
    const auto* stored = _customProperties[Value(ActorProperties::IsSpectator)].Get<bool>();
    if (stored && *stored == value)
    {
        return;
    }
    Hashtable properties;
    properties.Set(Value(ActorProperties::IsSpectator), Value(value));
    SetCustomProperties(properties);
}

} // namespace Corvid::Network
