// The game-server link: connecting, and its callbacks (received messages handed to the main thread,
// disconnects).
#include "net/room/client/NetworkingClient.h"

#include <mutex>
#include <type_traits>

#include "framework/log/LogUtils.h"
#include "net/room/client/IMasterServerLink.h"
#include "net/room/client/NetworkHandler.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

namespace
{
// A received message on its way from the link's thread to the main thread. Its task captures only
// the slot's address, which std::function keeps in place: the hand-over allocates nothing once
// the pools are warm.
struct ReceivedSlot
{
    std::weak_ptr<int> token;
    NetworkingClient* client = nullptr;
    MessagePtr message;
    SendMode sendMode = SendMode::Reliable;
};

// Shared by every client of the process and by the link threads. A slot whose task is dropped
// unrun (a cleared queue) stays out until the process ends.
class ReceivedSlots
{
public:
    ReceivedSlot* Acquire()
    {
        std::lock_guard guard(_lock);
        if (_free.empty())
        {
            _all.push_back(std::make_unique<ReceivedSlot>());
            _free.reserve(_all.capacity());
            return _all.back().get();
        }
        ReceivedSlot* slot = _free.back();
        _free.pop_back();
        return slot;
    }

    void Release(ReceivedSlot* slot)
    {
        slot->message.reset();
        slot->token.reset();
        slot->client = nullptr;
        std::lock_guard guard(_lock);
        _free.push_back(slot);
    }

private:
    std::mutex _lock;
    std::vector<std::unique_ptr<ReceivedSlot>> _all;
    std::vector<ReceivedSlot*> _free;
};

ReceivedSlots& TheReceivedSlots()
{
    // Never destroyed: a link thread may still hand over a message while statics go at exit.
    static ReceivedSlots* slots = new ReceivedSlots();
    return *slots;
}
} // namespace

// --- connection ---

void NetworkingClient::SubscribeLinkEvents()
{
    // Setting replaces: each handler is subscribed once however often Connect runs.
    GameServerPeer->SetMessageReceivedHandler([this](const Message& message, SendMode sendMode)
                                              { OnMessageReceived(message, sendMode); });
    GameServerPeer->SetDisconnectedHandler([this](bool local, int socketError, const ConnectionError* error)
                                           { OnGameServerDisconnected(local, socketError, error); });
}

bool NetworkingClient::Connect(const std::string& address, int port, ServerConnection serverKind)
{
    if (State() == ClientState::Disconnecting)
    {
        return false;
    }
    DisconnectedCause = DisconnectCause::None;
    Queues();
    auto completion = [this](std::exception_ptr error) { GameServerConnectionCallback(error); };
    ClientState next = state;
    switch (serverKind)
    {
    case ServerConnection::MasterServer:
        if (MasterServerPeer)
        {
            MasterServerPeer->Connect(address, port);
        }
        next = ClientState::ConnectingToMasterServer;
        break;
    case ServerConnection::GameServer:
        SubscribeLinkEvents();
        GameServerPeer->ConnectInBackground(address, port, false, Server::SerializableObjectCacheSettings(),
                                            completion);
        next = ClientState::ConnectingToGameServer;
        break;
    case ServerConnection::HostGameServer:
        SubscribeLinkEvents();
        if (ServerMode == Corvid::Network::ServerMode::Client)
        {
            GameServerPeer->ConnectInBackground(address, port, false,
                                                Server::SerializableObjectCacheSettings(), completion);
        }
        else
        {
            GameServerPeer->ConnectInBackground(Server::SerializableObjectCacheSettings(), completion);
        }
        next = ClientState::ConnectingToHostGameServer;
        break;
    default:
        server = serverKind;
        return true;
    }
    server = serverKind;
    SetState(next);
    return true;
}

void NetworkingClient::ConnectInBackground(const std::string& address, int port,
                                           const Server::SerializableObjectCacheSettings& objectCacheSettings)
{
    Queues();
    SubscribeLinkEvents();
    GameServerPeer->ConnectInBackground(address, port, false, objectCacheSettings,
                                        [this](std::exception_ptr error)
                                        { GameServerConnectionCallback(error); });
}

void NetworkingClient::GameServerConnectionCallback(std::exception_ptr error)
{
    const bool connected = GameServerPeer->GetConnectionState() == ConnectionState::Connected;
    if (error || !connected)
    {
        if (connected)
        {
            std::string text;
            try
            {
                std::rethrow_exception(error);
            }
            catch (const std::exception& e)
            {
                text = e.what();
            }
            catch (...)
            {
            }
            LogUtils::Log("Failed to connect to server: " + text);
        }
        else
        {
            LogUtils::Log("Failed to connect to server within timeout");
        }
        OnStatusChanged(StatusCode::ExceptionOnConnect);
        OnStatusChanged(StatusCode::Disconnect);
        return;
    }
    LogUtils::Log("Connected to the game server");
    OnStatusChanged(StatusCode::Connect);
}

void NetworkingClient::OnMessageReceived(const Message& message, SendMode sendMode)
{
    // The link's thread: copy, and hand the copy to the main thread.
    MessagePtr copy = message.Clone();
    ReceivedSlot* slot = TheReceivedSlots().Acquire();
    slot->token = _lifeToken;
    slot->client = this;
    slot->message = std::move(copy);
    slot->sendMode = sendMode;
    auto task = [slot]()
    {
        // Back to the pool however the handler ends (a body that does not read throws).
        struct Return
        {
            ReceivedSlot* slot;
            ~Return() { TheReceivedSlots().Release(slot); }
        } giveBack{slot};
        if (!slot->token.expired())
        {
            ReceivedMessageArgs arguments{slot->message.get(), slot->sendMode};
            slot->client->MessageReceived(arguments);
        }
    };
    // One trivially copied pointer: std::function stores it without allocating.
    static_assert(std::is_trivially_copyable_v<decltype(task)> && sizeof(task) == sizeof(slot));
    _queues->dispatchTaskQueue.Enqueue(task);
}

void NetworkingClient::OnGameServerDisconnected(bool local, int socketError, const ConnectionError* error)
{
    if (!local)
    {
        LogUtils::Log("Disconnected from server, error: " + std::to_string(socketError));
    }
    const bool hasKind = error != nullptr;
    const ConnectionErrorKind kind = hasKind ? error->kind : ConnectionErrorKind::Socket;
    std::string text = hasKind ? error->message : std::string();
    QueueTask(
        [this, hasKind, kind, text = std::move(text)]()
        {
            if (hasKind && kind == ConnectionErrorKind::EnetTimeout)
            {
                OnStatusChanged(StatusCode::TimeoutDisconnect);
            }
            else if (hasKind && kind == ConnectionErrorKind::EnetDisconnect)
            {
                OnStatusChanged(StatusCode::DisconnectByServerLogic);
            }
            else
            {
                LogUtils::Log("Disconnected from server, unknown exception: " + text);
            }
            OnStatusChanged(StatusCode::Disconnect);
        });
}

} // namespace Corvid::Network
