/*
 * Declares the single object that stands behind both of the room layer's interfaces, one for
 * general network state and one for the work on rooms and views. Code in the room layer holds only
 * interface pointers and so needs no include of the facade or the view classes. A new method in
 * either interface needs an override here and a forwarding body.
 */
#pragma once

#include "net/room/client/IRoomFacade.h"
#include "net/room/facade/ICorvidNetwork.h"

namespace Corvid::Network
{

// The facade as the room layer sees it: every call goes to CorvidNetwork's current state.
class CorvidNetworkRoomServices final : public ICorvidNetwork, public IRoomFacade
{
public:
    // Installs the one instance with both room-layer service points.
    static void Install();

    bool OfflineMode() const override;
    bool EnableNetworkMonitor() const override;
    Player* LocalPlayer() const override;
    // Null while the facade has no client, so callers must check.
    IRoomClient* NetworkingClient() const override;

    bool IsMessageQueueRunning() const override;
    bool PunchingEnabled() const override;
    std::vector<std::uint16_t> PunchPorts() const override;
    Room* OfflineRoom() const override;
    bool HandleReceiveSerializeForView(std::int32_t viewId, MessageReader& reader,
                                       std::int32_t serverTimestamp, std::uint8_t levelPrefix,
                                       std::int32_t senderActorNr) override;
    void RunViewUpdate() override;
    void ExecuteRpc(const NetworkRpcEvent& rpcEvent) override;
    void NetworkInstantiate(const InstantiateEvent& instantiateEvent, bool isRoomObject) override;
    // False means that no view has this id and nothing was removed.
    bool RemoveViewObjectLocally(std::int32_t viewId) override;
    void DestroyPlayerObjects(std::int32_t actorNr, bool localOnly) override;
    void KickRefused(std::int32_t senderActorNr) override;
    void RequestViewOwnershipInternal(std::span<const std::int32_t> viewIds, std::int32_t targetActorNr,
                                      std::int32_t senderActorNr) override;
    void TransferViewOwnershipInternal(std::span<const std::int32_t> viewIds, std::int32_t targetActorNr,
                                       std::int32_t senderActorNr) override;
    // Despite its name, viewIds holds pairs of view id and owner number, in the layout
    // OwnershipUpdate sends.
    void UpdateViewOwnershipInternal(std::span<const std::int32_t> viewIds,
                                     std::int32_t senderActorNr) override;
    // Online, false can also mean that there was no room to leave.
    bool LeaveRoom(bool becomeInactive) override;
    void LoadLevelIfSynced() override;
    int SerializationRate() const override;
    void FetchServerTimestamp() override;
    void NewSceneLoaded() override;
    void OldSceneUnloaded() override;
    void LocalCleanupAnythingInstantiated(bool destroyObjects) override;
    std::span<IDriverView* const> Views() const override;
    void OwnershipUpdate(std::span<const std::int32_t> viewOwnerPairs, std::int32_t targetActorNr) override;
};

} // namespace Corvid::Network
