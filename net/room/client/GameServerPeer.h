#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "net/room/model/Hashtable.h"
#include "net/room/server/host/SerializableObjectCacheSettings.h"
#include "net/room/transport/MessageClient.h"

namespace Corvid::Network
{

class EnetClientConnection;
class EnterRoomParams;
class LocalClientConnection;
class NetworkingClient;
struct DispatchQueues;

// The room client's link to the game server: one tagged-message client over an ENet connection
// (a phone) or the in-memory connection to the own embedded server (battle server, host). Builds
// the room requests and keeps the offset between the local tick count and the server's.
class GameServerPeer
{
public:
    // Runs on the main thread, queued by the connect thread; null error on success.
    using ConnectCallback = std::function<void(std::exception_ptr error)>;

    explicit GameServerPeer(NetworkingClient& client);
    ~GameServerPeer();
    GameServerPeer(const GameServerPeer&) = delete;
    GameServerPeer& operator=(const GameServerPeer&) = delete;

    // Remote link over ENet. noDelay has no effect on this link.
    void ConnectInBackground(const std::string& address, int port, bool noDelay,
                             const Server::SerializableObjectCacheSettings& cacheSettings,
                             ConnectCallback callback);
    // In-memory link to the embedded server that the driver runs.
    void ConnectInBackground(const Server::SerializableObjectCacheSettings& cacheSettings,
                             ConnectCallback callback);
    void Disconnect();

    ConnectionState GetConnectionState() const;
    std::uint16_t ID() const;
    std::int32_t ServerTimeOffset = 0;
    std::int32_t ServerTimeInMilliSeconds() const;

    bool SendMessage(const Message& message, SendMode sendMode, int connectionId);
    void FetchServerTimeStamp();
    // Last ENet round trip in milliseconds; 0 in server and host mode; -1 before any ENet connect.
    int GetPing() const;

    bool OpCreateRoom(const EnterRoomParams& entryParameters);
    bool OpJoinRoom(const EnterRoomParams& entryParameters);
    bool OpSetPropertiesOfRoom(const std::string& roomName, const Utilities::Hashtable& properties,
                               const Utilities::Hashtable* expectedProperties);
    bool OpSetPropertiesOfActor(std::int32_t actorNr, const Utilities::Hashtable& properties,
                                const Utilities::Hashtable* expectedProperties);
    bool OpChangeGroups(const std::optional<std::vector<std::uint8_t>>& groupsToRemove,
                        const std::optional<std::vector<std::uint8_t>>& groupsToAdd);

    // The room client's handlers of the link's events; setting replaces, so each is subscribed
    // once. They run on the link's thread.
    void SetMessageReceivedHandler(MessageClient::MessageReceivedHandler handler);
    void SetDisconnectedHandler(MessageClient::DisconnectedHandler handler);

    MessageClient* ClientBase() const { return clientBase.get(); }
    EnetClientConnection* EnetConnection() const { return enetConnnection.get(); }
    LocalClientConnection* LocalConnection() const { return localConnection.get(); }

private:
    void EnsureClient(const Server::SerializableObjectCacheSettings& cacheSettings);
    void StartConnect(std::shared_ptr<ClientConnection> connection, std::string connectedLine,
                      std::string failedLine, ConnectCallback callback);
    bool SendRequest(std::uint8_t tag, const MessageWriter& writer);
    bool JoinOrCreateRoom(std::uint8_t tag, const EnterRoomParams& entryParameters);

    NetworkingClient& _client;
    std::unique_ptr<MessageClient> clientBase;
    std::shared_ptr<EnetClientConnection> enetConnnection;
    std::shared_ptr<LocalClientConnection> localConnection;

    // Read on the link's threads, written on the main thread.
    mutable std::mutex _handlerLock;
    MessageClient::MessageReceivedHandler _messageReceived;
    MessageClient::DisconnectedHandler _disconnected;
};

} // namespace Corvid::Network
