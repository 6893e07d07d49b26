#include "net/room/client/GameServerPeer.h"

#include <stdexcept>

#include "framework/log/LogUtils.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/client/RoomFacadeServices.h"
#include "net/room/facade/CorvidNetworkServices.h"
#include "net/room/monitor/MonitorMessageInfo.h"
#include "net/room/protocol/DictionaryBodies.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/protocol/RoomMessageBodies.h"
#include "net/room/transport/EnetClientConnection.h"
#include "net/room/transport/LocalClientConnection.h"
#include "net/room/wire/NetSupport.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

GameServerPeer::GameServerPeer(NetworkingClient& client) : _client(client) {}

GameServerPeer::~GameServerPeer()
{
    // Joins the connect thread and detaches the connection before the connections go.
    clientBase.reset();
}

void GameServerPeer::EnsureClient(const Server::SerializableObjectCacheSettings& cacheSettings)
{
    if (clientBase)
    {
        return;
    }
    // In server and host mode the embedded server has set the process's pools already.
    if (_client.ServerMode == ServerMode::Client)
    {
        try
        {
            Server::ApplyObjectCacheSettings(cacheSettings.ToClientObjectCacheSettings());
        }
        catch (const std::exception& e)
        {
            LogUtils::Error(std::string("Object cache settings not applied: ") + e.what());
        }
    }
    clientBase = std::make_unique<MessageClient>();
    clientBase->SetMessageReceivedHandler(
        [this](const Message& message, SendMode sendMode)
        {
            std::lock_guard guard(_handlerLock);
            if (_messageReceived)
            {
                _messageReceived(message, sendMode);
            }
        });
    clientBase->SetDisconnectedHandler(
        [this](bool local, int socketError, const ConnectionError* error)
        {
            std::lock_guard guard(_handlerLock);
            if (_disconnected)
            {
                _disconnected(local, socketError, error);
            }
        });
}

void GameServerPeer::SetMessageReceivedHandler(MessageClient::MessageReceivedHandler handler)
{
    std::lock_guard guard(_handlerLock);
    _messageReceived = std::move(handler);
}

void GameServerPeer::SetDisconnectedHandler(MessageClient::DisconnectedHandler handler)
{
    std::lock_guard guard(_handlerLock);
    _disconnected = std::move(handler);
}

void GameServerPeer::StartConnect(std::shared_ptr<ClientConnection> connection, std::string connectedLine,
                                  std::string failedLine, ConnectCallback callback)
{
    std::shared_ptr<DispatchQueues> queues = _client.Queues();
    clientBase->ConnectInBackground(
        connection,
        [queues, connection, connectedLine = std::move(connectedLine), failedLine = std::move(failedLine),
         callback = std::move(callback)](std::exception_ptr error)
        {
            // The connect thread only queues: the line is written on the main thread, so a process that
            // quits while a connect is pending never logs into a torn-down log sink.
            const bool connected = connection->GetConnectionState() == ConnectionState::Connected;
            queues->dispatchTaskQueue.Enqueue(
                [callback, error, line = connected ? connectedLine : failedLine]()
                {
                    LogUtils::Log(line);
                    if (callback)
                    {
                        callback(error);
                    }
                });
        });
}

void GameServerPeer::ConnectInBackground(const std::string& address, int port, bool noDelay,
                                         const Server::SerializableObjectCacheSettings& cacheSettings,
                                         ConnectCallback callback)
{
    (void)noDelay;
    EnsureClient(cacheSettings);
    ServerTimeOffset = 0;
    localConnection.reset();
    enetConnnection = std::make_shared<EnetClientConnection>(address, port);
    enetConnnection->SetPunchingEnabled(RoomFacadeServices::Get().PunchingEnabled());
    if (std::vector<std::uint16_t> ports = RoomFacadeServices::Get().PunchPorts(); !ports.empty())
    {
        enetConnnection->SetTryHostPorts(std::move(ports));
    }
    const std::string where = address + " on port " + std::to_string(port) + ".";
    StartConnect(enetConnnection, "Connected to " + where, "Connection failed to " + where,
                 std::move(callback));
}

void GameServerPeer::ConnectInBackground(const Server::SerializableObjectCacheSettings& cacheSettings,
                                         ConnectCallback callback)
{
    EnsureClient(cacheSettings);
    ServerTimeOffset = 0;
    NetworkHandler* driver = NetworkHandler::Instance();
    std::shared_ptr<Server::InMemoryServerConnection> serverConnection =
        driver ? driver->AcquireLocalConnection() : nullptr;
    try
    {
        localConnection = LocalClientConnection::Wrap(std::move(serverConnection));
    }
    catch (...)
    {
        // No embedded server runs: the connect fails at once, through the same main-thread path.
        LogUtils::Log("Connection failed to local connection.");
        std::exception_ptr error = std::current_exception();
        _client.Queues()->dispatchTaskQueue.Enqueue(
            [callback = std::move(callback), error]()
            {
                if (callback)
                {
                    callback(error);
                }
            });
        return;
    }
    StartConnect(localConnection, "Connected to local connection.", "Connection failed to local connection.",
                 std::move(callback));
}

void GameServerPeer::Disconnect()
{
    if (clientBase)
    {
        clientBase->Disconnect();
    }
}

ConnectionState GameServerPeer::GetConnectionState() const
{
    return clientBase ? clientBase->GetConnectionState() : ConnectionState::Disconnected;
}

std::uint16_t GameServerPeer::ID() const
{
    return clientBase ? clientBase->ID() : 0;
}

std::int32_t GameServerPeer::ServerTimeInMilliSeconds() const
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ServerTimeOffset) +
                                     static_cast<std::uint32_t>(_client.TickCount()));
}

bool GameServerPeer::SendMessage(const Message& message, SendMode sendMode, int connectionId)
{
    if (CorvidNetworkServices::Get().EnableNetworkMonitor())
    {
        _client.Callbacks().MonitorCallbacksTargets.OnMonitorMessageOut(MonitorMessageInfo(
            OperationCode::NameOrNumber(message.Tag()), static_cast<int>(message.DataLength())));
    }
    return clientBase && clientBase->SendMessage(message, sendMode, connectionId);
}

void GameServerPeer::FetchServerTimeStamp()
{
    if (!clientBase || clientBase->GetConnectionState() != ConnectionState::Connected)
    {
        return;
    }
    if (_client.ServerMode == ServerMode::Client)
    {
        if (enetConnnection)
        {
            enetConnnection->EnqueueCommand({GameServerCommandType::ClientRequestsStatusUpdate, 0});
        }
        MessageWriterPtr writer = MessageWriter::Create();
        PingRequest{_client.TickCount()}.Write(*writer);
        SendRequest(OperationCode::Ping, *writer);
        return;
    }
    // The local clock is the server clock.
    ServerTimeOffset = 0;
}

int GameServerPeer::GetPing() const
{
    if (_client.ServerMode != ServerMode::Client)
    {
        return 0;
    }
    if (!enetConnnection)
    {
        return -1;
    }
    return static_cast<int>(enetConnnection->ClientStatistics().RTT);
}

bool GameServerPeer::SendRequest(std::uint8_t tag, const MessageWriter& writer)
{
    MessagePtr message = Message::Create(tag, writer);
    return SendMessage(*message, SendMode::Reliable, 0);
}

bool GameServerPeer::JoinOrCreateRoom(std::uint8_t tag, const EnterRoomParams& entryParameters)
{
    const EnterRoomRequest request = entryParameters.ToRequest(_client.HgsId);
    MessageWriterPtr writer = MessageWriter::Create();
    std::string error;
    if (!request.Write(*writer, &error))
    {
        LogUtils::Error("Room request " + std::string(OperationCode::Name(tag)) + " not sent: " + error);
        return false;
    }
    return SendRequest(tag, *writer);
}

bool GameServerPeer::OpCreateRoom(const EnterRoomParams& entryParameters)
{
    return JoinOrCreateRoom(OperationCode::CreateRoom, entryParameters);
}

bool GameServerPeer::OpJoinRoom(const EnterRoomParams& entryParameters)
{
    return JoinOrCreateRoom(OperationCode::JoinRoom, entryParameters);
}

namespace
{
bool WriteSetProperties(const SetPropertiesRequest& request, MessageWriter& writer)
{
    std::string error;
    if (!request.Write(writer, &error))
    {
        LogUtils::Error("SetProperties not sent: " + error);
        return false;
    }
    return true;
}
} // namespace

bool GameServerPeer::OpSetPropertiesOfRoom(const std::string& roomName,
                                           const Utilities::Hashtable& properties,
                                           const Utilities::Hashtable* expectedProperties)
{
    (void)roomName;
    if (properties.Empty())
    {
        LogUtils::Log("OpSetPropertiesOfRoom not sent. gameProperties must be not null nor empty.");
        return false;
    }
    SetPropertiesRequest request;
    request.properties = properties.AsTable();
    request.broadcast = true;
    if (expectedProperties && !expectedProperties->Empty())
    {
        request.expectedValues = expectedProperties->AsTable();
    }
    MessageWriterPtr writer = MessageWriter::Create();
    return WriteSetProperties(request, *writer) && SendRequest(OperationCode::SetProperties, *writer);
}

bool GameServerPeer::OpSetPropertiesOfActor(std::int32_t actorNr, const Utilities::Hashtable& properties,
                                            const Utilities::Hashtable* expectedProperties)
{
    if (actorNr < 0 || properties.Empty())
    {
        LogUtils::Log("OpSetPropertiesOfActor not sent. ActorNr must be > 0 and actorProperties must be not "
                      "null nor empty.");
        return false;
    }
    SetPropertiesRequest request;
    request.properties = properties.AsTable();
    request.actorNr = actorNr;
    request.broadcast = true;
    if (expectedProperties && !expectedProperties->Empty())
    {
        request.expectedValues = expectedProperties->AsTable();
    }
    MessageWriterPtr writer = MessageWriter::Create();
    return WriteSetProperties(request, *writer) && SendRequest(OperationCode::SetProperties, *writer);
}

bool GameServerPeer::OpChangeGroups(const std::optional<std::vector<std::uint8_t>>& groupsToRemove,
                                    const std::optional<std::vector<std::uint8_t>>& groupsToAdd)
{
    ChangeGroupsRequest request{groupsToRemove, groupsToAdd};
    MessageWriterPtr writer = MessageWriter::Create();
    std::string error;
    if (!request.Write(*writer, &error))
    {
        LogUtils::Error("ChangeGroups not sent: " + error);
        return false;
    }
    return SendRequest(OperationCode::ChangeGroups, *writer);
}

} // namespace Corvid::Network
