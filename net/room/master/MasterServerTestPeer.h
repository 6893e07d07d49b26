#pragma once
// Test support: a master server on loopback. A reliable-UDP listener of the embedded server, on the
// poll thread, with its own connection registrar; it records every request frame and answers from
// a script per operation (an answer, a failure text, silence, a delay, raw bytes, a disconnect).
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/room/server/host/ReliableUdpListener.h"
#include "net/room/server/host/ServerLogger.h"
#include "net/room/transport/TestPorts.h"
#include "net/room/wire/MessageBuffer.h"

namespace Corvid::Network::Testing
{

class MasterServerTestPeer
{
public:
    using Clock = std::chrono::steady_clock;

    enum class Action
    {
        Answer,     // flag 0 and `text` (a JSON record)
        Fail,       // flag 1 and `text` (the failure text)
        Silence,    // nothing
        Raw,        // `raw` as the whole packet
        Disconnect, // the link is closed
    };

    struct Reply
    {
        Action action = Action::Answer;
        std::string text = "{}";
        std::vector<std::uint8_t> raw;
        int delayMs = 0;

        static Reply Answer(std::string text, int delayMs = 0)
        {
            return Make(Action::Answer, std::move(text), delayMs);
        }
        static Reply Fail(std::string text) { return Make(Action::Fail, std::move(text), 0); }
        static Reply Silence() { return Make(Action::Silence, "", 0); }
        static Reply Disconnect() { return Make(Action::Disconnect, "", 0); }
        static Reply Raw(std::vector<std::uint8_t> bytes)
        {
            Reply reply = Make(Action::Raw, "", 0);
            reply.raw = std::move(bytes);
            return reply;
        }

    private:
        static Reply Make(Action action, std::string text, int delayMs)
        {
            Reply reply;
            reply.action = action;
            reply.text = std::move(text);
            reply.delayMs = delayMs;
            return reply;
        }
    };

    struct Request
    {
        std::uint16_t operation = 0;
        std::uint16_t requestNr = 0;
        std::string body;
    };

    MasterServerTestPeer()
    {
        port = FreeTestPort(SOCK_DGRAM);
        _listener = std::make_shared<Server::ReliableUdpListener>("MasterServerTestPeer", port,
                                                                  std::make_shared<Server::ServerLogger>());
        _listener->SetRegistrar(
            [this](const std::shared_ptr<Server::ServerConnection>& connection)
            {
                auto link = std::make_shared<Link>(*this, connection);
                connection->SetHandler(link);
                std::lock_guard guard(_lock);
                _links.push_back(link);
                return true;
            });
        _listener->StartListening();
        _sender = std::thread([this] { SendLoop(); });
    }

    ~MasterServerTestPeer()
    {
        {
            std::lock_guard guard(_lock);
            _stopping = true;
        }
        _wake.notify_all();
        _sender.join();
        _listener->Dispose();
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (_listener->IsRunning() && Clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::lock_guard guard(_lock);
        _links.clear();
    }

    MasterServerTestPeer(const MasterServerTestPeer&) = delete;
    MasterServerTestPeer& operator=(const MasterServerTestPeer&) = delete;

    // The reply to every later request of `operation`.
    void Script(std::uint16_t operation, Reply reply)
    {
        std::lock_guard guard(_lock);
        _script[operation] = std::move(reply);
    }

    std::vector<Request> Requests() const
    {
        std::lock_guard guard(_lock);
        return _requests;
    }

    std::size_t ConnectionCount() const
    {
        std::lock_guard guard(_lock);
        std::size_t count = 0;
        for (const auto& link : _links)
        {
            count += link->connection->GetConnectionState() == ConnectionState::Connected ? 1 : 0;
        }
        return count;
    }

    // A packet to every connected client, unasked.
    void SendToAll(const std::vector<std::uint8_t>& bytes)
    {
        std::lock_guard guard(_lock);
        for (const auto& link : _links)
        {
            SendBytes(*link->connection, bytes);
        }
    }

    // Waits (up to 5 s) until the server side has seen `count` clients connect.
    bool WaitForConnections(std::size_t count) const
    {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (ConnectionCount() < count)
        {
            if (Clock::now() > deadline)
            {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    void DisconnectAll()
    {
        std::lock_guard guard(_lock);
        for (const auto& link : _links)
        {
            link->connection->Disconnect();
        }
    }

    static std::vector<std::uint8_t> Frame(std::uint16_t operation, std::uint16_t requestNr,
                                           std::uint8_t flag, const std::string& body)
    {
        std::vector<std::uint8_t> bytes{
            static_cast<std::uint8_t>(operation >> 8), static_cast<std::uint8_t>(operation),
            static_cast<std::uint8_t>(requestNr >> 8), static_cast<std::uint8_t>(requestNr), flag};
        bytes.insert(bytes.end(), body.begin(), body.end());
        return bytes;
    }

    std::uint16_t port = 0;

private:
    struct Link final : Server::IServerConnectionHandler
    {
        Link(MasterServerTestPeer& owner_, std::shared_ptr<Server::ServerConnection> connection_)
            : owner(owner_), connection(std::move(connection_))
        {
        }
        void HandleFrame(std::span<const std::uint8_t> frame, SendMode) override
        {
            owner.Handle(*this, frame);
        }
        void HandleConnectionLost(Server::ConnectionLostCause) override {}

        MasterServerTestPeer& owner;
        std::shared_ptr<Server::ServerConnection> connection;
    };

    struct Pending
    {
        Clock::time_point due;
        std::shared_ptr<Server::ServerConnection> connection;
        std::vector<std::uint8_t> bytes;
        bool disconnect = false;
    };

    static void SendBytes(Server::ServerConnection& connection, const std::vector<std::uint8_t>& bytes)
    {
        MessageBufferPtr buffer = MessageBuffer::Create(bytes.size());
        if (!bytes.empty())
        {
            std::memcpy(buffer->Buffer(), bytes.data(), bytes.size());
        }
        buffer->SetRange(0, bytes.size());
        connection.SendMessageReliable(std::move(buffer));
    }

    // Poll thread.
    void Handle(Link& link, std::span<const std::uint8_t> frame)
    {
        if (frame.size() < 4)
        {
            return;
        }
        Request request;
        request.operation = static_cast<std::uint16_t>((frame[0] << 8) | frame[1]);
        request.requestNr = static_cast<std::uint16_t>((frame[2] << 8) | frame[3]);
        request.body.assign(reinterpret_cast<const char*>(frame.data() + 4), frame.size() - 4);
        std::lock_guard guard(_lock);
        _requests.push_back(request);
        Reply reply;
        if (const auto scripted = _script.find(request.operation); scripted != _script.end())
        {
            reply = scripted->second;
        }
        Pending pending;
        pending.due = Clock::now() + std::chrono::milliseconds(reply.delayMs);
        pending.connection = link.connection;
        switch (reply.action)
        {
        case Action::Answer:
            pending.bytes = Frame(request.operation, request.requestNr, 0, reply.text);
            break;
        case Action::Fail:
            pending.bytes = Frame(request.operation, request.requestNr, 1, reply.text);
            break;
        case Action::Raw:
            pending.bytes = reply.raw;
            break;
        case Action::Disconnect:
            pending.disconnect = true;
            break;
        case Action::Silence:
            return;
        }
        _pending.push_back(std::move(pending));
        _wake.notify_all();
    }

    void SendLoop()
    {
        std::unique_lock guard(_lock);
        while (!_stopping)
        {
            const Clock::time_point now = Clock::now();
            for (auto it = _pending.begin(); it != _pending.end();)
            {
                if (it->due <= now)
                {
                    if (it->disconnect)
                    {
                        it->connection->Disconnect();
                    }
                    else
                    {
                        SendBytes(*it->connection, it->bytes);
                    }
                    it = _pending.erase(it);
                }
                else
                {
                    ++it;
                }
            }
            _wake.wait_for(guard, std::chrono::milliseconds(2));
        }
    }

    mutable std::mutex _lock;
    std::condition_variable _wake;
    bool _stopping = false;
    std::shared_ptr<Server::ReliableUdpListener> _listener;
    std::vector<std::shared_ptr<Link>> _links;
    std::map<std::uint16_t, Reply> _script;
    std::vector<Request> _requests;
    std::vector<Pending> _pending;
    std::thread _sender;
};

} // namespace Corvid::Network::Testing
