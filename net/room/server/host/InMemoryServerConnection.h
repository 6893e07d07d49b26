#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

#include "net/room/server/host/IPolledListener.h"
#include "net/room/server/host/ServerConnection.h"
#include "net/room/server/host/ServerLogger.h"
#include "net/room/transport/ConcurrentQueue.h"

namespace Corvid::Network::Server
{

enum class InMemoryMessageType : std::uint8_t
{
    None = 0,
    Connect = 1,
    Disconnect = 2,
    Message = 3,
};

struct InMemoryMessageBuffer
{
    MessageBufferPtr _buffer;
    InMemoryMessageType _messageType = InMemoryMessageType::None;
    SendMode _sendMode = SendMode::Reliable;
};

// One in-process link between the embedded server and a room client of the same process. Both
// sides only queue; the poll thread moves the entries, in order, and runs both sides' callbacks.
class InMemoryServerConnection final : public ServerConnection,
                                       public IPolledListener,
                                       public std::enable_shared_from_this<InMemoryServerConnection>
{
public:
    using Registrar = std::function<bool(const std::shared_ptr<ServerConnection>& connection)>;
    using ClientMessageHandler = std::function<void(const MessageBuffer& buffer, SendMode sendMode)>;
    using ClientEventHandler = std::function<void()>;

    InMemoryServerConnection(Registrar registrar, std::shared_ptr<const ServerLogger> log);

    // Server side (any thread).
    bool SendMessageReliable(MessageBufferPtr buffer) override;
    bool SendMessageUnreliable(MessageBufferPtr buffer) override;
    bool Disconnect() override;
    ConnectionState GetConnectionState() const override { return _connectionState.load(); }
    std::optional<EndPoint> GetRemoteEndPoint(std::string_view) const override
    {
        return EndPoint{"0.0.0.0", 0};
    }

    // Client side (any thread); the connection id is ignored.
    bool ClientConnect();
    bool ClientSendMessageReliable(MessageBufferPtr buffer, int connectionId);
    bool ClientSendMessageUnreliable(MessageBufferPtr buffer, int connectionId);
    bool ClientDisconnect();
    // Hands the server side what the client side queued so far and holds what it queues next until
    // the following call: the host's messages of one net tick then reach each phone in one datagram.
    void ReleaseClientSends();
    // Sends go to the server side at once again (no net tick is coming).
    void StopHoldingClientSends();
    // A hold that neither call ends within kHoldLimit lapses (a game thread stuck in a long load).
    static constexpr std::chrono::milliseconds kHoldLimit{250};

    // The client side's callbacks; they run on the poll thread. Replacing or clearing them waits
    // for a callback that is running.
    void SetClientHandlers(ClientMessageHandler message, ClientEventHandler connected,
                           ClientEventHandler disconnected);
    void ClearClientHandlers() { SetClientHandlers(nullptr, nullptr, nullptr); }

    // Registers the connection with the poll thread unless it already runs there.
    void Start();
    void Dispose();
    bool IsDisposed() const { return ceasePolling.load(); }
    bool PollStep() override;
    std::chrono::steady_clock::time_point NextStepDue() const override;

private:
    void Enqueue(ConcurrentQueue<InMemoryMessageBuffer>& queue, InMemoryMessageType type,
                 MessageBufferPtr buffer, SendMode mode);
    void ProcessClientToServer();
    void ProcessServerToClient();

    ConcurrentQueue<InMemoryMessageBuffer> clientToServerQueue;
    ConcurrentQueue<InMemoryMessageBuffer> serverToClientQueue;
    std::atomic<ConnectionState> _connectionState{ConnectionState::Disconnected};
    std::atomic<bool> ceasePolling{false};
    // Entries of clientToServerQueue: queued by the client side, released to the server side, and
    // taken by the poll thread.
    std::atomic<std::int64_t> _clientEntries{0};
    std::atomic<std::int64_t> _releasedEntries{0};
    std::int64_t _takenEntries = 0;
    std::atomic<bool> _holding{false};
    std::atomic<std::chrono::steady_clock::rep> _lastRelease{0};
    Registrar _registrar;
    std::shared_ptr<const ServerLogger> _log;

    std::recursive_mutex _clientHandlerLock;
    ClientMessageHandler ClientHandleMessageReceivedHandler;
    ClientEventHandler ClientHandleConnectionHandler;
    ClientEventHandler ClientHandleDisconnectionHandler;
};

} // namespace Corvid::Network::Server
