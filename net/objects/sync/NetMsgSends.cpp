#include "net/objects/sync/NetMsgSends.h"

#include "engine/services/Log.h"

#include <algorithm>

namespace Corvid::Network
{

NetMsgSends::NetMsgSends(ITickNetwork& network)
    : network(network), reusableBuffer(BufferBytes, 0), reusableNetObjBuffer(BufferBytes, 0)
{
    opts[0].Receivers = ReceiveGroup::Others;
    opts[1].Receivers = ReceiveGroup::All;
    opts[2].Receivers = ReceiveGroup::MasterClient;
    targetOpts.Receivers = ReceiveGroup::Others;
    targetOpts.TargetActors.assign(1, 0);
    newPlayers.reserve(64);
}

void NetMsgSends::AddNewPlayer(int32_t actorNumber)
{
    if (std::find(newPlayers.begin(), newPlayers.end(), actorNumber) == newPlayers.end())
        newPlayers.push_back(actorNumber);
}

bool NetMsgSends::Send(std::span<const uint8_t> buffer, int32_t bitLength, SerializationFlags flags,
                       bool flush, int32_t targetActor)
{
    if (!network.InRoom() || network.OfflineMode() || !network.HasPlayerList())
        return false;
    if (!HasFlag(flags, SerializationFlags::SendToSelf) && !sendWhenSolo && targetActor < 0 &&
        network.PlayerCount() < 2)
        return false;

    bool reliable = !unreliableCapable || HasFlag(flags, SerializationFlags::ForceReliable);
    if (!newPlayers.empty())
    {
        reliable = true;
        newPlayers.clear();
    }

    const size_t bytes = std::min(buffer.size(), static_cast<size_t>((bitLength + 7) / 8));
    const auto content = buffer.first(bytes);
    const Models::SendOptions& sendOptions =
        reliable ? Models::SendOptions::SendReliable : Models::SendOptions::SendUnreliable;
    if (flush && !warnOnce)
    {
        warnOnce = true;
        Engine::Log::Warning("Immediate flush is used but we have not implement it");
    }
    if (targetActor >= 0)
    {
        targetOpts.TargetActors[0] = targetActor;
        network.RaiseEvent(SERVER_CLIENT_MSG_ID, content, targetOpts, sendOptions);
    }
    else
    {
        const RaiseEventOptions& options = HasFlag(flags, SerializationFlags::SendToSelf) ? opts[1] : opts[0];
        network.RaiseEvent(DEF_MSG_ID, content, options, sendOptions);
    }
    return true;
}

bool NetMsgSends::SendServerClientToRoom(std::span<const uint8_t> buffer, int32_t bitLength,
                                         SerializationFlags flags)
{
    if (!network.InRoom() || network.OfflineMode() || !network.HasPlayerList() || network.PlayerCount() < 2)
        return false;
    const bool reliable = !unreliableCapable || HasFlag(flags, SerializationFlags::ForceReliable);
    const size_t bytes = std::min(buffer.size(), static_cast<size_t>((bitLength + 7) / 8));
    network.RaiseEvent(SERVER_CLIENT_MSG_ID, buffer.first(bytes), opts[0],
                       reliable ? Models::SendOptions::SendReliable : Models::SendOptions::SendUnreliable);
    return true;
}

} // namespace Corvid::Network
