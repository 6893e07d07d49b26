#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "net/room/client/IDriverView.h"
#include "net/room/protocol/NetworkRpcEvent.h"
#include "net/room/wire/MessageReader.h"

namespace Corvid::Network
{

class Room;
class InstantiateEvent;

// The operations of the network facade that the room client and the network driver call beyond
// the switches of ICorvidNetwork. Until a facade is installed every operation does nothing and
// the message queue runs.
class IRoomFacade
{
public:
    virtual ~IRoomFacade() = default;

    virtual bool IsMessageQueueRunning() const { return true; }
    virtual bool PunchingEnabled() const { return false; }
    // The local ports a punching link may bind; none: the link's built-in ones.
    virtual std::vector<std::uint16_t> PunchPorts() const { return {}; }
    // The facade's offline room; null when it has none.
    virtual Room* OfflineRoom() const { return nullptr; }

    // Receive side of the in-room traffic. `senderActorNr` is the actor whose connection sent the
    // update, -1 when this client cannot tell.
    virtual bool HandleReceiveSerializeForView(std::int32_t viewId, MessageReader& reader,
                                               std::int32_t serverTimestamp, std::uint8_t levelPrefix,
                                               std::int32_t senderActorNr)
    {
        (void)viewId;
        (void)reader;
        (void)serverTimestamp;
        (void)levelPrefix;
        (void)senderActorNr;
        return false;
    }
    virtual void ExecuteRpc(const NetworkRpcEvent& rpcEvent) { (void)rpcEvent; }
    virtual void NetworkInstantiate(const InstantiateEvent& instantiateEvent, bool isRoomObject)
    {
        (void)instantiateEvent;
        (void)isRoomObject;
    }
    // Removes the object of the view locally; false when no such view exists.
    virtual bool RemoveViewObjectLocally(std::int32_t viewId)
    {
        (void)viewId;
        return false;
    }
    virtual void DestroyPlayerObjects(std::int32_t actorNr, bool localOnly)
    {
        (void)actorNr;
        (void)localOnly;
    }
    virtual void RequestViewOwnershipInternal(std::span<const std::int32_t> viewIds,
                                              std::int32_t targetActorNr, std::int32_t senderActorNr)
    {
        (void)viewIds;
        (void)targetActorNr;
        (void)senderActorNr;
    }
    virtual void TransferViewOwnershipInternal(std::span<const std::int32_t> viewIds,
                                               std::int32_t targetActorNr, std::int32_t senderActorNr)
    {
        (void)viewIds;
        (void)targetActorNr;
        (void)senderActorNr;
    }
    virtual void UpdateViewOwnershipInternal(std::span<const std::int32_t> viewIds,
                                             std::int32_t senderActorNr)
    {
        (void)viewIds;
        (void)senderActorNr;
    }
    virtual bool LeaveRoom(bool becomeInactive)
    {
        (void)becomeInactive;
        return false;
    }
    virtual void LoadLevelIfSynced() {}
    // A close-connection request from anyone but the master client was not obeyed (logged already).
    virtual void KickRefused(std::int32_t senderActorNr) { (void)senderActorNr; }

    // Driver side.
    virtual int SerializationRate() const { return 10; }
    virtual void RunViewUpdate() {}
    virtual void FetchServerTimestamp() {}
    virtual void NewSceneLoaded() {}
    virtual void OldSceneUnloaded() {}
    virtual void LocalCleanupAnythingInstantiated(bool destroyObjects) { (void)destroyObjects; }
    virtual std::span<IDriverView* const> Views() const { return {}; }
    // Pairs of view id and owner actor number; target -1 is everyone.
    virtual void OwnershipUpdate(std::span<const std::int32_t> viewOwnerPairs, std::int32_t targetActorNr)
    {
        (void)viewOwnerPairs;
        (void)targetActorNr;
    }
};

} // namespace Corvid::Network
