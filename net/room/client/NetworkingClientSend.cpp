// Sending: operations to the game server, whether one can be sent, and custom events over punched links.
#include "net/room/client/NetworkingClient.h"

#include "framework/log/LogUtils.h"
#include "net/room/client/IPunchManager.h"
#include "net/room/client/RoomFacadeServices.h"
#include "net/room/facade/CorvidNetworkServices.h"
#include "net/room/monitor/MonitorRecords.h"
#include "net/room/monitor/NetworkMonitor.h"
#include "net/room/protocol/CloseConnectionEvent.h"
#include "net/room/protocol/InstantiateEvent.h"
#include "net/room/protocol/NetworkRpcEvent.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/protocol/OwnershipEvent.h"
#include "net/room/protocol/RoomMessageBodies.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;
using Utilities::Hashtable;

bool NetworkingClient::OpLeaveRoom(bool becomeInactive, bool sendAuthCookie)
{
    (void)sendAuthCookie;
    SetState(ClientState::Leaving);
    MessageWriterPtr writer = MessageWriter::Create();
    LeaveRoomRequest{ID(), becomeInactive}.Write(*writer);
    SendBuilt(OperationCode::LeaveRoom, *writer, SendMode::Reliable, 0);
    return true;
}

bool NetworkingClient::CheckIfOpCanBeSent(std::uint8_t operationCode, const char* operationName) const
{
    bool linkExists = false;
    switch (operationCode)
    {
    case 11:
    case 21:
    case 30:
    case 31:
        linkExists = GameServerPeer != nullptr;
        break;
    case 15:
    case 16:
        linkExists = MasterServerPeer != nullptr;
        break;
    default:
        linkExists = GameServerPeer != nullptr || MasterServerPeer != nullptr;
        break;
    }
    if (!linkExists)
    {
        LogUtils::Error("Operation {0} ({1}) can't be sent because peer is null", operationName,
                        static_cast<int>(operationCode));
        return false;
    }
    const ClientState s = State();
    bool ready = false;
    switch (operationCode)
    {
    case 9:
    case 10:
        ready = s == ClientState::ConnectedToMasterServer || s == ClientState::JoinedLobby ||
                s == ClientState::ConnectedToGameServer;
        break;
    case 11:
    case 21:
    case 30:
    case 31:
    case 35:
        ready = InRoom();
        break;
    case 14:
    case 15:
        ready = s == ClientState::ConnectedToMasterServer || s == ClientState::JoinedLobby;
        break;
    case 16:
        ready = s == ClientState::JoinedLobby;
        break;
    case 51:
    case 52:
        ready = IsConnectedAndReady() || s == ClientState::ConnectingToMasterServer ||
                s == ClientState::ConnectingToGameServer;
        break;
    default:
        ready = IsConnected();
        break;
    }
    if (!ready)
    {
        LogUtils::Error(
            "Operation {0} ({1}) not called because client is not connected or not ready yet, client "
            "state: {2}",
            operationName, static_cast<int>(operationCode), ClientStateName(s));
        return false;
    }
    return true;
}

// --- sending ---

bool NetworkingClient::SendBuilt(std::uint8_t tag, const MessageWriter& writer, SendMode sendMode,
                                 int connectionId)
{
    if (!GameServerPeer)
    {
        return false;
    }
    MessagePtr message = Message::Create(tag, writer);
    return GameServerPeer->SendMessage(*message, sendMode, connectionId);
}

bool NetworkingClient::SendMessage(const Message& message, SendMode sendMode)
{
    return GameServerPeer && GameServerPeer->SendMessage(message, sendMode, 0);
}

bool NetworkingClient::OpRaiseRpcEvent(const NetworkRpcEvent& rpcEvent)
{
    if (!GameServerPeer)
    {
        return false;
    }
    MessageWriterPtr writer = MessageWriter::Create();
    if (!rpcEvent.Write(*writer))
    {
        LogUtils::Error("RPC " + rpcEvent.MethodName + " not sent: its parameters have no encoding");
        return false;
    }
    if (CorvidNetworkServices::Get().EnableNetworkMonitor())
    {
        NetworkMonitor::Record(RPCRecord("R-" + std::to_string(rpcEvent.ViewId) + "-" + rpcEvent.MethodName,
                                         static_cast<int>(writer->Length()),
                                         FrameWork::LocalDateTime::Now()));
    }
    return SendBuilt(OperationCode::RpcEvent, *writer, SendMode::Reliable, 0);
}

bool NetworkingClient::OpRaiseCustomEvent(CustomEvent& customEvent, const Models::SendOptions& sendOptions)
{
    if (!GameServerPeer || CorvidNetworkServices::Get().OfflineMode())
    {
        return false;
    }
    const SendMode mode = sendOptions.SendMode;
    auto sendToServer = [&]()
    {
        MessageWriterPtr writer = MessageWriter::Create();
        if (!customEvent.Write(*writer))
        {
            LogUtils::Error("Custom event {0} not sent: its content has no encoding",
                            static_cast<int>(customEvent.EventCode));
            return false;
        }
        return SendBuilt(OperationCode::RaiseEvent, *writer, mode, 0);
    };
    if (mode == SendMode::Reliable || !RoomFacadeServices::Get().PunchingEnabled() ||
        ServerMode != Corvid::Network::ServerMode::Client || !PunchManager)
    {
        return sendToServer();
    }

    auto addReceiver = [this](std::int32_t actorNr)
    {
        for (const std::int32_t known : _actorsToSendTo)
        {
            if (known == actorNr)
            {
                return;
            }
        }
        _actorsToSendTo.push_back(actorNr);
    };
    _actorsToSendTo.clear();
    RaiseEventOptions& options = customEvent.RaiseEventOptions;
    if (!options.TargetActors.empty())
    {
        for (const std::int32_t actorNr : options.TargetActors)
        {
            addReceiver(actorNr);
        }
    }
    else if (CurrentRoom)
    {
        switch (options.Receivers)
        {
        case ReceiveGroup::All:
        case ReceiveGroup::Others:
            for (const auto& [actorNr, player] : CurrentRoom->Players())
            {
                if (!player->IsInactive() && (options.Receivers == ReceiveGroup::All || !player->IsLocal()))
                {
                    addReceiver(actorNr);
                }
            }
            break;
        case ReceiveGroup::MasterClient:
            addReceiver(CurrentRoom->MasterClientId());
            break;
        default:
            LogUtils::Warning("Unrecognized send target");
            break;
        }
    }
    if (_actorsToSendTo.empty())
    {
        return true;
    }

    _reusable.clear();
    {
        MessageWriterPtr writer = MessageWriter::Create();
        if (!customEvent.Write(*writer))
        {
            _actorsToSendTo.clear();
            return false;
        }
        MessagePtr message = Message::Create(OperationCode::RaiseEvent, *writer);
        for (const std::int32_t actorNr : _actorsToSendTo)
        {
            if (PunchManager->HasPunchedConnection(actorNr))
            {
                MessagePtr copy = message->Clone();
                GameServerPeer->SendMessage(*copy, mode, actorNr);
                _reusable.push_back(actorNr);
            }
        }
    }
    std::erase_if(_actorsToSendTo,
                  [this](std::int32_t actorNr)
                  {
                      for (const std::int32_t sent : _reusable)
                      {
                          if (sent == actorNr)
                          {
                              return true;
                          }
                      }
                      return false;
                  });
    _reusable.clear();
    if (_actorsToSendTo.empty())
    {
        return true;
    }
    options.TargetActors.assign(_actorsToSendTo.begin(), _actorsToSendTo.end());
    _actorsToSendTo.clear();
    return sendToServer();
}

bool NetworkingClient::OpRaiseInstantiateEvent(const InstantiateEvent& instantiateEvent)
{
    if (!GameServerPeer)
    {
        return false;
    }
    MessageWriterPtr writer = MessageWriter::Create();
    if (!instantiateEvent.Write(*writer))
    {
        LogUtils::Error("Instantiation of " + instantiateEvent.templateName +
                        " not sent: its data has no encoding");
        return false;
    }
    return SendBuilt(OperationCode::Instantiate, *writer, SendMode::Reliable, 0);
}

bool NetworkingClient::OpRaiseOwnershipEvent(const OwnershipEvent& ownershipEvent)
{
    if (!GameServerPeer || CorvidNetworkServices::Get().OfflineMode())
    {
        return false;
    }
    LogUtils::Log("OpRaiseOwnershipEvent" + std::to_string(ownershipEvent.senderActorNr) + " " +
                  std::to_string(ownershipEvent.targetActorNr));
    MessageWriterPtr writer = MessageWriter::Create();
    ownershipEvent.Write(*writer);
    return SendBuilt(OperationCode::OwnershipEvent, *writer, SendMode::Reliable, 0);
}

bool NetworkingClient::OpCloseConnection(const CloseConnectionEvent& closeEvent)
{
    if (!GameServerPeer)
    {
        return false;
    }
    MessageWriterPtr writer = MessageWriter::Create();
    closeEvent.Write(*writer);
    return SendBuilt(OperationCode::CloseConnection, *writer, SendMode::Reliable, 0);
}

bool NetworkingClient::OpChangeGroups(const std::optional<std::vector<std::uint8_t>>& groupsToRemove,
                                      const std::optional<std::vector<std::uint8_t>>& groupsToAdd)
{
    return GameServerPeer && GameServerPeer->OpChangeGroups(groupsToRemove, groupsToAdd);
}

bool NetworkingClient::OpSetPropertiesOfRoom(const Hashtable& properties, const Hashtable* expectedProperties)
{
    if (CorvidNetworkServices::Get().OfflineMode() ||
        !CheckIfOpCanBeSent(OperationCode::SetProperties, "SetProperties"))
    {
        return false;
    }
    if (properties.Empty())
    {
        LogUtils::Log("OpSetPropertiesOfRoom() failed. gameProperties must not be null nor empty.");
        return false;
    }
    return GameServerPeer->OpSetPropertiesOfRoom(CurrentRoom ? CurrentRoom->Name() : std::string(),
                                                 properties, expectedProperties);
}

bool NetworkingClient::OpSetPropertiesOfActor(std::int32_t actorNr, const Hashtable& properties,
                                              const Hashtable* expectedProperties)
{
    if (CorvidNetworkServices::Get().OfflineMode() ||
        !CheckIfOpCanBeSent(OperationCode::SetProperties, "SetProperties"))
    {
        return false;
    }
    if (properties.Empty())
    {
        LogUtils::Log("OpSetPropertiesOfActor() failed. actorProperties must not be null nor empty.");
        return false;
    }
    return GameServerPeer->OpSetPropertiesOfActor(actorNr, properties, expectedProperties);
}

} // namespace Corvid::Network
