#include "net/room/model/Room.h"

#include "framework/log/LogUtils.h"
#include "net/room/callbacks/InRoomCallbacksContainer.h"
#include "net/room/facade/CorvidNetworkServices.h"
#include "net/room/model/Extensions.h"
#include "net/room/model/IRoomClient.h"
#include "net/room/model/Player.h"
#include "net/room/protocol/GamePropertyKey.h"

namespace Corvid::Network
{

using Utilities::Extensions;
using Utilities::Hashtable;

Room::Room(std::string name_, const Hashtable* roomProperties, bool isOffline_)
    : RoomInfo(std::move(name_), roomProperties), isOffline(isOffline_)
{
}

Room::~Room()
{
    for (auto& [number, player] : players)
    {
        if (player && player->RoomReference == this)
        {
            player->RoomReference = nullptr;
        }
    }
}

bool Room::InternalCacheProperties(const Hashtable* properties)
{
    const std::int32_t before = masterClientId;
    if (!RoomInfo::InternalCacheProperties(properties))
    {
        return false;
    }
    if (before != 0 && masterClientId != before && NetworkingClient)
    {
        NetworkingClient->InRoomCallbackTargets().OnMasterClientSwitched(GetPlayer(masterClientId));
    }
    return true;
}

void Room::SendOption(std::uint8_t key, Value value)
{
    if (!NetworkingClient)
    {
        return;
    }
    Hashtable one;
    one.Set(key, std::move(value));
    NetworkingClient->OpSetPropertiesOfRoom(one, nullptr);
}

void Room::SetIsOpen(bool value)
{
    if (value != isOpen)
    {
        SendOption(GamePropertyKey::IsOpen, Value(value));
    }
    isOpen = value;
}

void Room::SetIsVisible(bool value)
{
    if (value != isVisible && !isOffline)
    {
        SendOption(GamePropertyKey::IsVisible, Value(value));
    }
    isVisible = value;
}

void Room::SetMaxPlayers(std::uint8_t value)
{
    if (value != maxPlayers)
    {
        SendOption(GamePropertyKey::MaxPlayers, Value(value));
    }
    maxPlayers = value;
}

void Room::SetPlayerTtl(std::int32_t value)
{
    if (value != playerTtl && !isOffline)
    {
        SendOption(GamePropertyKey::PlayerTtl, Value(value));
    }
    playerTtl = value;
}

std::shared_ptr<Player> Room::GetPlayerShared(std::int32_t actorNumber) const
{
    const auto it = players.find(actorNumber);
    return it == players.end() ? nullptr : it->second;
}

Player* Room::GetPlayer(std::int32_t actorNumber, bool findMaster) const
{
    const std::int32_t number = (actorNumber == 0 && findMaster) ? masterClientId : actorNumber;
    return GetPlayerShared(number).get();
}

bool Room::AddPlayer(const std::shared_ptr<Player>& player)
{
    if (!player || players.count(player->ActorNumber()) != 0)
    {
        return false;
    }
    StorePlayer(player);
    return true;
}

void Room::StorePlayer(const std::shared_ptr<Player>& player)
{
    if (!player)
    {
        return;
    }
    players[player->ActorNumber()] = player;
    player->RoomReference = this;
}

void Room::RemovePlayer(Player* player)
{
    if (!player)
    {
        FrameWork::LogUtils::Log("player is null when RemovePlayer");
        return;
    }
    const auto it = players.find(player->ActorNumber());
    // Keep the player alive until its room reference is cleared.
    std::shared_ptr<Player> held;
    if (it != players.end() && it->second.get() == player)
    {
        held = std::move(it->second);
        players.erase(it);
    }
    else if (it != players.end())
    {
        players.erase(it);
    }
    player->RoomReference = nullptr;
}

void Room::RemovePlayer(std::int32_t actorNumber)
{
    const auto held = GetPlayerShared(actorNumber);
    RemovePlayer(held.get());
}

bool Room::SetMasterClient(const Player& player)
{
    if (!NetworkingClient)
    {
        return false;
    }
    Hashtable properties;
    properties.Set(GamePropertyKey::MasterClientId, Value(player.ActorNumber()));
    Hashtable expected;
    expected.Set(GamePropertyKey::MasterClientId, Value(masterClientId));
    return NetworkingClient->OpSetPropertiesOfRoom(properties, &expected);
}

bool Room::SetCustomProperties(const Hashtable& properties, const Hashtable* expectedProperties)
{
    if (properties.Empty())
    {
        return false;
    }
    const Hashtable custom = Extensions::StripToStringKeys(&properties);
    if (CorvidNetworkServices::Get().OfflineMode())
    {
        InternalCacheProperties(&custom);
        if (NetworkingClient)
        {
            NetworkingClient->InRoomCallbackTargets().OnRoomPropertiesUpdate(custom);
        }
    }
    return NetworkingClient && NetworkingClient->OpSetPropertiesOfRoom(custom, expectedProperties);
}

Room::LeaveOutcome Room::ApplyLeaveNotice(const LeaveNotice& notice)
{
    LeaveOutcome outcome;
    // Held here so the player outlives its removal until the notifications are done.
    const std::shared_ptr<Player> player = GetPlayerShared(notice.actorNr);
    outcome.knownPlayer = player != nullptr;
    if (player)
    {
        if (notice.isInactive)
        {
            player->SetIsInactive(true);
        }
        else
        {
            player->SetIsInactive(false);
            RemovePlayer(player.get());
        }
    }
    else
    {
        FrameWork::LogUtils::Warning(
            "HandleLeftRoomEvent, actorNr:{0} is not in the room; applying the master switch only",
            notice.actorNr);
    }
    if (notice.masterChanged)
    {
        masterClientId = notice.newMasterClientId;
        if (NetworkingClient)
        {
            NetworkingClient->InRoomCallbackTargets().OnMasterClientSwitched(
                GetPlayer(notice.newMasterClientId));
        }
    }
    if (player)
    {
        player->LeaveReason = static_cast<std::uint8_t>(notice.leaveReason);
        if (NetworkingClient)
        {
            NetworkingClient->InRoomCallbackTargets().OnPlayerLeftRoom(player.get());
        }
    }
    outcome.destroyPlayerObjects = autoCleanUp && !notice.isInactive;
    return outcome;
}

} // namespace Corvid::Network
