#include "backend/gateway/WebSocketClient.h"

#include "backend/gateway/GateAddress.h"
#include "engine/services/Log.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace HalberdTransport
{
namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;

namespace
{
std::string& CaFileSetting()
{
    static std::string path = []
    {
        const char* fromEnvironment = std::getenv("CORVID_BACKEND_CA_FILE");
        return std::string(fromEnvironment != nullptr ? fromEnvironment : "");
    }();
    return path;
}

std::atomic<int32_t> liveConnections{0};

bool IsIpLiteral(const std::string& host)
{
    beast::error_code ec;
    net::ip::make_address(host, ec);
    return !ec;
}
} // namespace

struct WebSocketClient::EventQueue
{
    enum class Kind
    {
        Connected,
        Data,
        Error,
        Disconnected,
    };
    struct Event
    {
        uint64_t connection = 0;
        Kind kind = Kind::Data;
        std::vector<uint8_t> data;
        std::string error;
    };

    void Push(Event event)
    {
        std::lock_guard guard(lock);
        events.push_back(std::move(event));
    }
    bool Pop(Event& event)
    {
        std::lock_guard guard(lock);
        if (events.empty())
            return false;
        event = std::move(events.front());
        events.pop_front();
        return true;
    }

    size_t Size()
    {
        std::lock_guard guard(lock);
        return events.size();
    }

    std::mutex lock;
    std::deque<Event> events;
};

// One connection: the connect-and-receive thread runs every operation of the stream on its I/O
// context; the send thread takes queued messages and hands each write to that context, so the
// stream is only ever touched from one thread.
struct WebSocketClient::Connection : std::enable_shared_from_this<WebSocketClient::Connection>
{
    using Kind = EventQueue::Kind;

    Connection(uint64_t id, GateAddress address, std::shared_ptr<EventQueue> events)
        : id(id), address(std::move(address)), events(std::move(events)), tls(ssl::context::tls_client),
          deadline(io), writeDeadline(io)
    {
        ++liveConnections;
    }
    virtual ~Connection() { --liveConnections; }

    // Stream operations, all on the I/O thread.
    virtual void Begin() = 0;
    virtual void WriteOne(const std::vector<uint8_t>& message, std::function<void(bool)> done) = 0;
    virtual void CloseGracefully() = 0;
    virtual void Abort() = 0;

    void Start()
    {
        auto self = shared_from_this();
        receiver = std::thread(
            [self]
            {
                // A connection stopped before its thread ran never begins: Join's final run of the
                // context would otherwise connect it and wait out the receive time-out.
                net::post(self->io,
                          [self]
                          {
                              if (!self->silent)
                                  self->Begin();
                          });
                self->io.run();
                self->Finished();
            });
        sender = std::thread([self] { self->SendLoop(); });
    }

    void Finished()
    {
        {
            std::lock_guard guard(lock);
            closed = true;
        }
        wake.notify_all();
        if (!silent)
            events->Push({id, Kind::Disconnected, {}, {}});
    }

    void Opened()
    {
        {
            std::lock_guard guard(lock);
            open = true;
        }
        wake.notify_all();
        events->Push({id, Kind::Connected, {}, {}});
    }

    void Fail(const std::string& what, const beast::error_code& ec)
    {
        if (!failed && !silent)
            events->Push({id, Kind::Error, {}, what + ": " + ec.message()});
        failed = true;
        Abort();
    }

    void Queue(std::vector<uint8_t> message)
    {
        {
            std::lock_guard guard(lock);
            if (closed)
                return;
            outgoing.push_back(std::move(message));
        }
        wake.notify_all();
    }

    // The completion of one write, shared with the I/O thread's handler.
    struct WriteWait
    {
        std::mutex lock;
        std::condition_variable wake;
        bool finished = false;
    };

    void SendLoop()
    {
        for (;;)
        {
            auto message = std::make_shared<std::vector<uint8_t>>();
            {
                std::unique_lock guard(lock);
                wake.wait(guard, [this] { return closed || (open && !outgoing.empty()); });
                if (closed)
                    return;
                *message = std::move(outgoing.front());
                outgoing.pop_front();
            }
            auto wait = std::make_shared<WriteWait>();
            net::post(io,
                      [self = shared_from_this(), message, wait]
                      {
                          self->WriteOne(*message,
                                         [message, wait](bool)
                                         {
                                             std::lock_guard guard(wait->lock);
                                             wait->finished = true;
                                             wait->wake.notify_all();
                                         });
                      });
            // The I/O thread ends every write (a time-out aborts the stream); a stopped context
            // never runs the handler, so the closed state ends the wait too.
            std::unique_lock guard(wait->lock);
            while (!wait->finished)
            {
                wait->wake.wait_for(guard, std::chrono::milliseconds(20));
                std::lock_guard stateGuard(lock);
                if (closed)
                    return;
            }
        }
    }

    // Called from the main thread: stop everything, no more events, and wait for both threads.
    void Stop()
    {
        silent = true;
        // A stalled TLS or TCP operation ends when the context stops.
        io.stop();
        {
            std::lock_guard guard(lock);
            closed = true;
        }
        wake.notify_all();
        Join();
    }

    // Main thread, once both threads are gone: ends what is left on the context (operations and
    // posted handlers hold the connection, which holds the context).
    void Join()
    {
        if (receiver.joinable() && receiver.get_id() != std::this_thread::get_id())
            receiver.join();
        if (sender.joinable() && sender.get_id() != std::this_thread::get_id())
            sender.join();
        silent = true;
        Abort();
        io.restart();
        io.run();
    }

    void ArmDeadline(net::steady_timer& timer, int32_t milliseconds)
    {
        timer.expires_after(std::chrono::milliseconds(milliseconds));
        timer.async_wait(
            [weak = weak_from_this()](const beast::error_code& ec)
            {
                if (ec)
                    return;
                if (auto self = weak.lock())
                    self->Fail("timed out", net::error::timed_out);
            });
    }

    bool PrepareTls(SSL* handle)
    {
        if (!IsIpLiteral(address.host))
        {
            SSL_set_tlsext_host_name(handle, address.host.c_str());
            return SSL_set1_host(handle, address.host.c_str()) == 1;
        }
        return X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(handle), address.host.c_str()) == 1;
    }

    const uint64_t id;
    const GateAddress address;
    std::shared_ptr<EventQueue> events;
    net::io_context io;
    ssl::context tls;
    tcp::resolver resolver{io};
    net::steady_timer deadline;
    net::steady_timer writeDeadline;
    beast::flat_buffer readBuffer;
    http::response<http::string_body> handshakeReply;
    std::atomic<bool> silent{false};
    bool failed = false;
    bool handshaken = false;

    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::vector<uint8_t>> outgoing;
    bool open = false;
    bool closed = false;
    std::thread receiver;
    std::thread sender;
};

namespace
{
template <class Ws> struct Session final : WebSocketClient::Connection
{
    using Connection::Connection;

    void Begin() override
    {
        if constexpr (std::is_same_v<typename Ws::next_layer_type, tcp::socket>)
            ws.emplace(io);
        else
        {
            tls.set_verify_mode(ssl::verify_peer);
            beast::error_code ec;
            const std::string& ca = WebSocketClient::CaFile();
            if (!ca.empty())
                tls.load_verify_file(ca, ec);
            else
                tls.set_default_verify_paths(ec);
            ws.emplace(io, tls);
            if (!PrepareTls(ws->next_layer().native_handle()))
            {
                Fail("tls", net::error::invalid_argument);
                return;
            }
        }
        ArmDeadline(deadline, WebSocketClient::ReceiveTimeoutMs);
        resolver.async_resolve(
            address.host, std::to_string(address.port),
            [self = Self()](const beast::error_code& ec, tcp::resolver::results_type results)
            {
                if (ec)
                    return self->Fail("resolve", ec);
                // Stopped meanwhile: Abort has closed the socket, which a connect would open again.
                if (self->silent)
                    return;
                net::async_connect(beast::get_lowest_layer(*self->ws), results,
                                   [self](const beast::error_code& error, const tcp::endpoint&)
                                   { self->Connected(error); });
            });
    }

    std::shared_ptr<Session> Self() { return std::static_pointer_cast<Session>(shared_from_this()); }

    void Connected(const beast::error_code& ec)
    {
        if (ec)
            return Fail("connect", ec);
        beast::error_code ignored;
        beast::get_lowest_layer(*ws).set_option(tcp::no_delay(true), ignored);
        if constexpr (std::is_same_v<typename Ws::next_layer_type, tcp::socket>)
            Upgrade();
        else
            ws->next_layer().async_handshake(ssl::stream_base::client,
                                             [self = Self()](const beast::error_code& error)
                                             {
                                                 if (error)
                                                     return self->Fail("tls handshake", error);
                                                 self->Upgrade();
                                             });
    }

    void Upgrade()
    {
        ws->read_message_max(WebSocketClient::MaxMessageBytes);
        ws->auto_fragment(false);
        ws->binary(true);
        const bool defaultPort = address.port == (address.secure ? 443 : 80);
        const std::string hostHeader =
            (address.host.find(':') != std::string::npos ? "[" + address.host + "]" : address.host) +
            (defaultPort ? "" : ":" + std::to_string(address.port));
        ws->async_handshake(handshakeReply, hostHeader, address.target,
                            [self = Self()](const beast::error_code& ec) { self->Upgraded(ec); });
    }

    void Upgraded(const beast::error_code& ec)
    {
        if (ec)
            return Fail("websocket handshake", ec);
        size_t headerBytes = 0;
        for (const auto& field : handshakeReply.base())
            headerBytes += field.name_string().size() + field.value().size() + 4;
        if (headerBytes + handshakeReply.reason().size() + 16 > WebSocketClient::MaxHandshakeBytes)
            return Fail("websocket handshake", net::error::message_size);
        handshaken = true;
        Opened();
        Read();
    }

    void Read()
    {
        ArmDeadline(deadline, WebSocketClient::ReceiveTimeoutMs);
        ws->async_read(readBuffer,
                       [self = Self()](const beast::error_code& ec, size_t)
                       {
                           if (ec)
                           {
                               if (ec == websocket::error::closed)
                               {
                                   self->deadline.cancel();
                                   self->Abort();
                                   return;
                               }
                               return self->Fail("receive", ec);
                           }
                           if (!self->ws->got_binary())
                               return self->Fail("receive", net::error::operation_not_supported);
                           const auto data = self->readBuffer.cdata();
                           const auto* begin = static_cast<const uint8_t*>(data.data());
                           self->events->Push(
                               {self->id, Kind::Data, std::vector<uint8_t>(begin, begin + data.size()), {}});
                           self->readBuffer.consume(self->readBuffer.size());
                           self->Read();
                       });
    }

    void WriteOne(const std::vector<uint8_t>& message, std::function<void(bool)> done) override
    {
        if (!handshaken || failed)
            return done(false);
        ArmDeadline(writeDeadline, WebSocketClient::SendTimeoutMs);
        ws->async_write(net::buffer(message),
                        [self = Self(), done = std::move(done)](const beast::error_code& ec, size_t)
                        {
                            self->writeDeadline.cancel();
                            if (ec)
                                self->Fail("send", ec);
                            done(!ec);
                        });
    }

    void CloseGracefully() override
    {
        if (!handshaken || failed)
            return Abort();
        ArmDeadline(writeDeadline, WebSocketClient::SendTimeoutMs);
        ws->async_close(websocket::close_code::normal,
                        [self = Self()](const beast::error_code&)
                        {
                            // The read loop sees the close (or the abort below) and ends.
                            self->Abort();
                        });
    }

    void Abort() override
    {
        beast::error_code ignored;
        resolver.cancel();
        deadline.cancel();
        writeDeadline.cancel();
        if (ws)
        {
            auto& socket = beast::get_lowest_layer(*ws);
            socket.shutdown(tcp::socket::shutdown_both, ignored);
            socket.close(ignored);
        }
    }

    std::optional<Ws> ws;
};

using PlainSession = Session<websocket::stream<tcp::socket>>;
using TlsSession = Session<websocket::stream<ssl::stream<tcp::socket>>>;
} // namespace

WebSocketClient::WebSocketClient() : _events(std::make_shared<EventQueue>()) {}

WebSocketClient::~WebSocketClient()
{
    if (_connection)
        _connection->Stop();
}

size_t WebSocketClient::QueuedEvents() const
{
    return _events->Size();
}

int32_t WebSocketClient::LiveConnections()
{
    return liveConnections.load();
}

void WebSocketClient::SetCaFile(std::string path)
{
    CaFileSetting() = std::move(path);
}

const std::string& WebSocketClient::CaFile()
{
    return CaFileSetting();
}

void WebSocketClient::Log(LogLevel level, const std::string& text) const
{
    if (static_cast<int32_t>(_logLevel) < static_cast<int32_t>(level))
        return;
    if (level == LogLevel::Error)
        Engine::Log::Error(text);
    else if (level == LogLevel::Warn)
        Engine::Log::Warning(text);
    else
        Engine::Log::Info(text);
}

void WebSocketClient::Connect(const std::string& address)
{
    const std::optional<GateAddress> parsed = GateAddress::Parse(address);
    if (!parsed)
        return;
    if (_connection)
    {
        Log(LogLevel::Error, "Already Connected");
        return;
    }
    ++_connectionId;
    if (parsed->secure)
        _connection = std::make_shared<TlsSession>(_connectionId, *parsed, _events);
    else
        _connection = std::make_shared<PlainSession>(_connectionId, *parsed, _events);
    _connection->Start();
}

bool WebSocketClient::IsConnected() const
{
    return _connection != nullptr;
}

void WebSocketClient::Send(int32_t channel, std::span<const uint8_t> bytes)
{
    (void)channel;
    if (!_connection)
    {
        Log(LogLevel::Error, "Not Connected");
        return;
    }
    if (bytes.empty() || bytes.size() > MaxMessageBytes)
        return;
    _connection->Queue(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void WebSocketClient::Disconnect()
{
    if (_connection)
        net::post(_connection->io, [connection = _connection] { connection->CloseGracefully(); });
}

void WebSocketClient::Shutdown()
{
    if (!_connection)
        return;
    std::shared_ptr<Connection> connection = std::move(_connection);
    _connection.reset();
    connection->Stop();
}

void WebSocketClient::OnLateFrame()
{
    EventQueue::Event event;
    for (int32_t n = 0; n < MaxEventsPerFrame && _events->Pop(event); ++n)
    {
        if (event.connection != _connectionId || !_connection)
            continue; // a connection that was shut down
        try
        {
            switch (event.kind)
            {
            case EventQueue::Kind::Connected:
                if (onConnected)
                    onConnected();
                break;
            case EventQueue::Kind::Data:
                if (onData)
                    onData(event.data, 0);
                break;
            case EventQueue::Kind::Error:
                Log(LogLevel::Warn, "WebSocket error: " + event.error);
                if (onError)
                    onError(event.error);
                break;
            case EventQueue::Kind::Disconnected:
            {
                std::shared_ptr<Connection> connection = std::move(_connection);
                _connection.reset();
                connection->Join();
                if (onDisconnected)
                    onDisconnected();
                break;
            }
            }
        }
        catch (const std::exception& e)
        {
            // One event's handler failing must not lose the events queued behind it.
            Engine::Log::Exception(e.what());
        }
        catch (...)
        {
            Engine::Log::Exception("unknown exception in a WebSocket event handler");
        }
    }
}

void WebSocketClient::OnDestroyed()
{
    Shutdown();
}

} // namespace HalberdTransport
