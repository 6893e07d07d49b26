/*
 * Forwards the room layer's calls to the static CorvidNetwork facade, so that the room layer can
 * reach views, remote calls and ownership through interfaces. Install must run before the room
 * layer uses either service point. The adapter keeps no state of its own; what it returns is read
 * from the facade at the time of the call. A few methods do more than forward: they fix an
 * argument, reduce a call to a count or look up the view first.
 */
#include "net/objects/facade/CorvidNetworkRoomServices.h"

#include "framework/log/LogUtils.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/client/RoomFacadeServices.h"
#include "net/room/facade/CorvidNetworkServices.h"
#include "net/room/settings/ServerSettings.h"

namespace Corvid::Network
{

// The instance is a function-local static, created on the first call and alive until the program
// ends, so the pointers handed out stay valid. Calling it again registers the same object.
void CorvidNetworkRoomServices::Install()
{
    static CorvidNetworkRoomServices services;
    CorvidNetworkServices::Set(&services);
    RoomFacadeServices::Set(&services);
}

bool CorvidNetworkRoomServices::OfflineMode() const
{
    return CorvidNetwork::OfflineMode();
}

bool CorvidNetworkRoomServices::EnableNetworkMonitor() const
{
    return CorvidNetwork::EnableNetworkMonitor();
}

Player* CorvidNetworkRoomServices::LocalPlayer() const
{
    return CorvidNetwork::LocalPlayer();
}

IRoomClient* CorvidNetworkRoomServices::NetworkingClient() const
{
    // Converts the concrete client to the room layer's interface; the pointer stays null while
    // there is no client.
    return CorvidNetwork::NetworkingClient();
}

bool CorvidNetworkRoomServices::IsMessageQueueRunning() const
{
    return CorvidNetwork::IsMessageQueueRunning();
}

// Returns a copy of the configured list, so the caller may keep or change it without touching the
// settings.
std::vector<std::uint16_t> CorvidNetworkRoomServices::PunchPorts() const
{
    return CorvidNetwork::CorvidServerSettings().PunchPorts;
}

bool CorvidNetworkRoomServices::PunchingEnabled() const
{
    return CorvidNetwork::PunchingEnabled();
}

Room* CorvidNetworkRoomServices::OfflineRoom() const
{
    return CorvidNetwork::OfflineRoom();
}

bool CorvidNetworkRoomServices::HandleReceiveSerializeForView(std::int32_t viewId, MessageReader& reader,
                                                              std::int32_t serverTimestamp,
                                                              std::uint8_t levelPrefix,
                                                              std::int32_t senderActorNr)
{
    return CorvidNetwork::HandleReceiveSerializeForView(viewId, reader, serverTimestamp, levelPrefix,
                                                        senderActorNr);
}

void CorvidNetworkRoomServices::KickRefused(std::int32_t senderActorNr)
{
    (void)senderActorNr;
    // Only the count is raised, under the same kind that CloseConnection uses for a local kick by
    // a client that is not master. The sender's number is not needed for that.
    CorvidNetwork::Authority().CountLogged(AuthorityRefusal::KickNotFromMaster);
}

void CorvidNetworkRoomServices::RunViewUpdate()
{
    CorvidNetwork::RunViewUpdate();
}

void CorvidNetworkRoomServices::ExecuteRpc(const NetworkRpcEvent& rpcEvent)
{
    // The true marks the call as received, which turns on the direction checks and makes the
    // event's sender available through RpcSenderActorNr while the methods run.
    CorvidNetwork::ExecuteRpc(rpcEvent, true);
}

void CorvidNetworkRoomServices::NetworkInstantiate(const InstantiateEvent& instantiateEvent,
                                                   bool isRoomObject)
{
    CorvidNetwork::NetworkInstantiate(instantiateEvent, isRoomObject);
}

bool CorvidNetworkRoomServices::RemoveViewObjectLocally(std::int32_t viewId)
{
    // The room layer knows views only by id, while removal works on the scene object, so the view
    // is looked up first. An unknown id is an ordinary outcome and is reported by the result,
    // without a log line.
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(viewId);
    if (!view)
    {
        return false;
    }
    CorvidNetwork::RemoveInstantiatedObject(view->GetSceneObject(), true);
    return true;
}

void CorvidNetworkRoomServices::DestroyPlayerObjects(std::int32_t actorNr, bool localOnly)
{
    CorvidNetwork::DestroyPlayerObjects(actorNr, localOnly);
}

void CorvidNetworkRoomServices::RequestViewOwnershipInternal(std::span<const std::int32_t> viewIds,
                                                             std::int32_t targetActorNr,
                                                             std::int32_t senderActorNr)
{
    // The target number is passed along, but the facade does not use it: the view's option and the
    // sender decide.
    CorvidNetwork::RequestViewOwnershipInternal(viewIds, targetActorNr, senderActorNr);
}

void CorvidNetworkRoomServices::TransferViewOwnershipInternal(std::span<const std::int32_t> viewIds,
                                                              std::int32_t targetActorNr,
                                                              std::int32_t senderActorNr)
{
    CorvidNetwork::TransferViewOwnershipInternal(viewIds, targetActorNr, senderActorNr);
}

void CorvidNetworkRoomServices::UpdateViewOwnershipInternal(std::span<const std::int32_t> viewIds,
                                                            std::int32_t senderActorNr)
{
    // Applies an update that was received; OwnershipUpdate at the end is its counterpart and sends
    // one.
    CorvidNetwork::UpdateViewOwnershipInternal(viewIds, senderActorNr);
}

bool CorvidNetworkRoomServices::LeaveRoom(bool becomeInactive)
{
    return CorvidNetwork::LeaveRoom(becomeInactive);
}

void CorvidNetworkRoomServices::LoadLevelIfSynced()
{
    CorvidNetwork::LoadLevelIfSynced();
}

int CorvidNetworkRoomServices::SerializationRate() const
{
    return CorvidNetwork::SerializationRate();
}

void CorvidNetworkRoomServices::FetchServerTimestamp()
{
    CorvidNetwork::FetchServerTimestamp();
}

void CorvidNetworkRoomServices::NewSceneLoaded()
{
    CorvidNetwork::NewSceneLoaded();
}

void CorvidNetworkRoomServices::OldSceneUnloaded()
{
    CorvidNetwork::OldSceneUnloaded();
}

void CorvidNetworkRoomServices::LocalCleanupAnythingInstantiated(bool destroyObjects)
{
    CorvidNetwork::LocalCleanupAnythingInstantiated(destroyObjects);
}

std::span<IDriverView* const> CorvidNetworkRoomServices::Views() const
{
    // The span does not own the list it refers to.
    return CorvidNetwork::DriverViews();
}

void CorvidNetworkRoomServices::OwnershipUpdate(std::span<const std::int32_t> viewOwnerPairs,
                                                std::int32_t targetActorNr)
{
    CorvidNetwork::OwnershipUpdate(viewOwnerPairs, targetActorNr);
}

} // namespace Corvid::Network
