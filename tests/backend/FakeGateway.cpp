/*
 * Runs a scripted WebSocket server whose sockets are all handled on one I/O thread. Impl::Accept
 * makes a plain or TLS session for each socket; the session reads frames in a loop and hands them
 * to Impl::OnFrame, which decodes, records and answers them. Calls from the test thread either
 * take the lock, to change the script or read the records, or post to the I/O context, because the
 * session list and the held answers have no lock. Start has to succeed before posted work can run,
 * and Stop closes everything on the I/O thread before joining it.
 */
#include "tests/backend/FakeGateway.h"

#include "backend/gateway/Utils.h"
#include "protocol/proto/packet.msg.h"
#include "tests/backend/TestBackend.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

namespace Corvid::Testing
{
namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;
using HalberdTransport::Utils;

namespace
{
// The span only points into the string, so the string must outlive it.
std::span<const uint8_t> Bytes(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Common face of the plain and TLS sessions, so that Impl can keep both in one list. Sessions must
// be owned by a shared_ptr, since their handlers and the held answers take references from
// shared_from_this or weak_from_this.
struct SessionBase : std::enable_shared_from_this<SessionBase>
{
    virtual ~SessionBase() = default;
    virtual void Start() = 0;
    virtual void Write(std::vector<uint8_t> frame) = 0;
    virtual void Drop() = 0;
    // True from the finished WebSocket upgrade until Closed. Read and written on the I/O thread,
    // so it needs no lock.
    bool open = false;
    int32_t number = 0;
};
} // namespace

struct FakeGateway::Impl
{
    // The acceptor is built from io, so io must stay declared above it; that order also destroys
    // the acceptor first.
    explicit Impl(FakeGateway& owner) : owner(owner), tls(ssl::context::tls_server), acceptor(io) {}

    FakeGateway& owner;
    net::io_context io;
    ssl::context tls;
    tcp::acceptor acceptor;
    std::thread thread;
    bool secure = false;

    // Guards the script, the records and the two counters below, which the test thread and the I/O
    // thread share.
    mutable std::mutex lock;
    bool answerLogin = true;
    bool answerHeartbeat = true;
    Relogin relogin = Relogin::Accept;
    std::string heldRoute;
    std::vector<Received> received;
    int32_t connections = 0;
    // Raised after the WebSocket upgrade, while connections is raised at the TCP accept. A client
    // that fails the TLS handshake therefore counts in connections but not here.
    int32_t open = 0;
    // I/O thread only.
    std::vector<std::shared_ptr<SessionBase>> sessions;
    // Answers kept back, already encoded. The weak pointer remembers which connection an answer
    // belongs to without keeping that session alive.
    std::vector<std::pair<std::weak_ptr<SessionBase>, std::vector<uint8_t>>> held;

    void Accept();
    void OnFrame(SessionBase& session, std::vector<uint8_t> frame);
    // The session accepted last, even if it has closed since: sessions stay in the list until
    // Stop. Writing to a closed one does nothing.
    std::shared_ptr<SessionBase> Newest() { return sessions.empty() ? nullptr : sessions.back(); }
};

namespace
{
// One session body for both transports; Ws is the WebSocket stream over a bare socket or over a
// TLS stream.
template <class Ws> struct GatewaySession final : SessionBase
{
    template <class... A>
    GatewaySession(FakeGateway::Impl& impl, A&&... args) : impl(impl), ws(std::forward<A>(args)...)
    {
    }

    // Handlers capture this pointer, which keeps the session alive while an operation is pending.
    // It works only once a shared_ptr owns the session, so Start is called after make_shared and
    // not from the constructor.
    std::shared_ptr<GatewaySession> Self()
    {
        return std::static_pointer_cast<GatewaySession>(shared_from_this());
    }

    void Start() override
    {
        // The choice must be made at compile time: a bare tcp::socket has no async_handshake, so
        // the other branch would not compile for it.
        if constexpr (std::is_same_v<typename Ws::next_layer_type, tcp::socket>)
            Upgrade();
        else
            ws.next_layer().async_handshake(ssl::stream_base::server,
                                            [self = Self()](const beast::error_code& ec)
                                            {
                                                if (!ec)
                                                    self->Upgrade();
                                            });
    }

    void Upgrade()
    {
        // A message above 4 MiB (4 x 1,048,576 bytes) makes the read fail, which ends the session
        // through Closed.
        ws.read_message_max(4u << 20);
        // Frames hold arbitrary bytes; a text message would have to be valid UTF-8.
        ws.binary(true);
        ws.async_accept(
            [self = Self()](const beast::error_code& ec)
            {
                if (ec)
                    return;
                // Set before the first read, because Write discards frames while open is false and
                // the first request may be answered at once.
                self->open = true;
                {
                    std::lock_guard guard(self->impl.lock);
                    ++self->impl.open;
                }
                self->Read();
            });
    }

    void Read()
    {
        ws.async_read(buffer,
                      [self = Self()](const beast::error_code& ec, size_t)
                      {
                          if (ec)
                              return self->Closed();
                          // The bytes are copied out before consume, which invalidates the view.
                          // Without the consume, the next message would be appended to this one.
                          const auto data = self->buffer.cdata();
                          const auto* begin = static_cast<const uint8_t*>(data.data());
                          std::vector<uint8_t> frame(begin, begin + data.size());
                          self->buffer.consume(self->buffer.size());
                          self->impl.OnFrame(*self, std::move(frame));
                          // The next read starts after the frame is handled, so one read is
                          // pending at a time and requests are answered in the order they arrive.
                          self->Read();
                      });
    }

    void Closed()
    {
        // Can be reached twice for one session: Drop calls it, then the aborted read's handler
        // calls it again. The test on open keeps the count from falling twice.
        if (!open)
            return;
        open = false;
        std::lock_guard guard(impl.lock);
        --impl.open;
    }

    void Write(std::vector<uint8_t> frame) override
    {
        if (!open)
            return;
        // A WebSocket stream allows one write at a time. A size of 1 means nothing was in flight,
        // so the write starts here; with two quick calls the second sees size 2 and leaves its
        // frame to WriteNext's handler.
        outgoing.push_back(std::move(frame));
        if (outgoing.size() == 1)
            WriteNext();
    }

    void WriteNext()
    {
        // The buffer refers to the front frame without copying it, so that frame stays queued
        // until the handler pops it. Adding to the back of a deque does not move it.
        ws.async_write(net::buffer(outgoing.front()),
                       [self = Self()](const beast::error_code& ec, size_t)
                       {
                           self->outgoing.pop_front();
                           if (ec)
                               return;
                           if (!self->outgoing.empty())
                               self->WriteNext();
                       });
    }

    void Drop() override
    {
        beast::error_code ignored;
        // Works on the TCP socket beneath TLS and WebSocket, so neither layer says goodbye. Errors
        // are ignored because the peer may already have gone.
        beast::get_lowest_layer(ws).shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(ws).close(ignored);
        Closed();
    }

    FakeGateway::Impl& impl;
    Ws ws;
    beast::flat_buffer buffer;
    std::deque<std::vector<uint8_t>> outgoing;
};
} // namespace

void FakeGateway::Impl::Accept()
{
    // The raw this is enough here, since the destructor joins the I/O thread through Stop before
    // Impl is destroyed.
    acceptor.async_accept(
        [this](const beast::error_code& ec, tcp::socket socket)
        {
            // Stop closes the acceptor, which completes the pending accept with an error and ends
            // the chain of accepts here.
            if (ec)
                return;
            std::shared_ptr<SessionBase> session;
            if (secure)
                session = std::make_shared<GatewaySession<websocket::stream<ssl::stream<tcp::socket>>>>(
                    *this, std::move(socket), tls);
            else
                session = std::make_shared<GatewaySession<websocket::stream<tcp::socket>>>(*this,
                                                                                           std::move(socket));
            {
                std::lock_guard guard(lock);
                session->number = ++connections;
            }
            sessions.push_back(session);
            session->Start();
            Accept();
        });
}

// Undoes Frame in reverse: the flag byte comes off, bit 2 means XOR and is undone first, then bit
// 1 means gzip. Flag 3 takes both steps, flag 2 only the XOR. A frame that is empty, does not
// inflate or does not parse is dropped without a record or an answer.
void FakeGateway::Impl::OnFrame(SessionBase& session, std::vector<uint8_t> frame)
{
    Received entry;
    entry.connection = session.number;
    if (frame.empty())
        return;
    entry.flag = frame[0];
    std::vector<uint8_t> body(frame.begin() + 1, frame.end());
    if ((entry.flag & 2) != 0)
        Utils::EncryptSelf(body, owner._key);
    if ((entry.flag & 1) != 0)
    {
        std::vector<uint8_t> inflated;
        if (Utils::GzipDeCompress(body, inflated) != Utils::InflateResult::Ok)
            return;
        body = std::move(inflated);
    }
    Halberd::Packet::CGLMessage envelope;
    if (envelope.MergeFrom(body) != Quillo::Google::Protobuf::ParseError::None)
        return;
    entry.route = envelope.CmdId();
    entry.seqId = envelope.SeqId();
    entry.payload = envelope.Payload();
    bool answerLogin, answerHeartbeat, hold;
    Relogin reloginScript;
    {
        // The script is copied in one go so that building and sending the answer need no lock. The
        // request is recorded before it is answered, so a test that has seen the answer will find
        // it in Requests.
        std::lock_guard guard(lock);
        received.push_back(entry);
        answerLogin = this->answerLogin;
        answerHeartbeat = this->answerHeartbeat;
        reloginScript = relogin;
        // Decided on arrival. ReleaseAnswers clears the route before it posts, so an answer judged
        // held here is already in the list when the posted handler runs on this thread.
        hold = !heldRoute.empty() && entry.route == heldRoute;
    }
    std::string reply;
    bool answer = true;
    if (entry.route == "halberd.account.login" || entry.route == "halberd.account.loginTest")
    {
        answer = answerLogin;
        reply = "login-ok";
    }
    else if (entry.route == "halberd.heartbeat")
    {
        answer = answerHeartbeat;
        reply = "beat";
    }
    else if (entry.route == "halberd.relogin")
    {
        Halberd::Packet::C2GRelogin request;
        (void)request.MergeFrom(Bytes(entry.payload));
        Halberd::Packet::G2CReloginResp response;
        response.SetUid(request.Uid());
        response.SetResult(reloginScript == Relogin::Refuse ? 1u : 0u);
        answer = reloginScript != Relogin::Silent;
        const auto bytes = response.ToByteArray();
        reply.assign(bytes.begin(), bytes.end());
    }
    else
    {
        reply = entry.payload; // echoed
    }
    // An envelope numbered 0 is recorded but gets no answer, as there is no number to match a
    // reply to.
    if (!answer || entry.seqId == 0)
        return;
    std::vector<uint8_t> frameOut = FakeGateway::Frame(owner._key, entry.route, entry.seqId, reply, false);
    if (hold)
        held.emplace_back(session.weak_from_this(), std::move(frameOut));
    else
        session.Write(std::move(frameOut));
}

// Impl is built before _key, which is fine because its constructor only stores the reference and
// reads the key later.
FakeGateway::FakeGateway(std::string key) : _impl(std::make_unique<Impl>(*this)), _key(std::move(key)) {}

FakeGateway::~FakeGateway()
{
    // Must come first: the I/O thread reads _key and the sessions until it is joined.
    Stop();
    if (!_caFile.empty())
        std::remove(_caFile.c_str());
}

// Returns false with the reason in error when a step fails. The thread is started last, so after a
// failure Stop has nothing to join.
bool FakeGateway::Start(bool secure, std::string* error)
{
    auto fail = [error](const std::string& why)
    {
        if (error != nullptr)
            *error = why;
        return false;
    };
    _secure = secure;
    _impl->secure = secure;
    beast::error_code ec;
    if (secure)
    {
        const std::optional<TestCertificates> pem = MakeTestCertificates();
        if (!pem)
            return fail("the test certificates could not be made");
        if (!WriteCaFile(pem->caCert, "/tmp/corvid-fake-gateway-ca-", _caFile))
            return fail("the CA file could not be written");
        _impl->tls.use_certificate_chain(net::buffer(pem->serverCert), ec);
        if (!ec)
            _impl->tls.use_private_key(net::buffer(pem->serverKey), ssl::context::pem, ec);
        if (ec)
            return fail("the server certificate was refused: " + ec.message());
    }
    // Port 0 lets the system choose a free port, which is read back below for Url, so several
    // gateways can run side by side.
    const tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"), 0);
    _impl->acceptor.open(endpoint.protocol(), ec);
    if (!ec)
        _impl->acceptor.bind(endpoint, ec);
    if (!ec)
        _impl->acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec)
        return fail("cannot listen on 127.0.0.1: " + ec.message());
    _port = _impl->acceptor.local_endpoint().port();
    // The first accept is queued before the thread starts; with no work pending, io.run() would
    // return at once.
    _impl->Accept();
    _impl->thread = std::thread([impl = _impl.get()] { impl->io.run(); });
    return true;
}

void FakeGateway::Stop()
{
    // Makes a second Stop, or one without a successful Start, do nothing.
    if (!_impl->thread.joinable())
        return;
    net::post(_impl->io,
              [impl = _impl.get()]
              {
                  beast::error_code ignored;
                  impl->acceptor.close(ignored);
                  for (auto& session : impl->sessions)
                      session->Drop();
                  impl->sessions.clear();
              });
    // With the acceptor and every socket closed, each operation ends with an error and the context
    // runs out of work, so no handler is left holding a session.
    _impl->thread.join();
}

std::string FakeGateway::Url() const
{
    return std::string(_secure ? "wss" : "ws") + "://127.0.0.1:" + std::to_string(_port) + "/gate";
}

void FakeGateway::SetAnswerLogin(bool answer)
{
    std::lock_guard guard(_impl->lock);
    _impl->answerLogin = answer;
}
void FakeGateway::SetAnswerHeartbeat(bool answer)
{
    std::lock_guard guard(_impl->lock);
    _impl->answerHeartbeat = answer;
}
void FakeGateway::SetRelogin(Relogin relogin)
{
    std::lock_guard guard(_impl->lock);
    _impl->relogin = relogin;
}

void FakeGateway::HoldAnswers(const std::string& route)
{
    std::lock_guard guard(_impl->lock);
    _impl->heldRoute = route;
}

// Stops holding new answers and then sends the held ones in the order they came.
void FakeGateway::ReleaseAnswers()
{
    {
        std::lock_guard guard(_impl->lock);
        _impl->heldRoute.clear();
    }
    net::post(_impl->io,
              [impl = _impl.get()]
              {
                  for (auto& [session, frame] : impl->held)
                      if (auto open = session.lock())
                          open->Write(std::move(frame));
                  impl->held.clear();
              });
}

std::vector<uint8_t> FakeGateway::Frame(const std::string& key, const std::string& route, uint32_t seqId,
                                        const std::string& payload, bool gzip)
{
    Halberd::Packet::LGCMessage envelope;
    envelope.SetCmdId(route);
    envelope.SetSeqId(seqId);
    envelope.SetPayload(payload);
    std::vector<uint8_t> body = envelope.ToByteArray();
    // Compression comes before the XOR, and the flag byte goes in front afterwards, so the
    // receiver can read it without the key.
    if (gzip)
        body = Utils::GzipCompress(body);
    Utils::EncryptSelf(body, key);
    body.insert(body.begin(), static_cast<uint8_t>(gzip ? 3 : 2));
    return body;
}

void FakeGateway::SendRaw(std::vector<uint8_t> frame)
{
    net::post(_impl->io,
              [impl = _impl.get(), frame = std::move(frame)]() mutable
              {
                  // With no connection yet the frame is dropped, not queued for a later one.
                  if (auto session = impl->Newest())
                      session->Write(std::move(frame));
              });
}

void FakeGateway::Push(const std::string& route, const std::string& payload, bool gzip)
{
    SendRaw(Frame(_key, route, 0, payload, gzip));
}

void FakeGateway::PushKick()
{
    Push("halberd.kicked", "");
}

void FakeGateway::SendUnparsable()
{
    // All three bytes have the varint continuation bit set, so the first protobuf tag never ends.
    // They are XORed and flagged 2 so that the client undoes the XOR and fails in the parser.
    std::vector<uint8_t> body{0xFF, 0xFF, 0xFF};
    Utils::EncryptSelf(body, _key);
    body.insert(body.begin(), 2);
    SendRaw(std::move(body));
}

void FakeGateway::SendBomb()
{
    // Twice the inflation limit in zeros, which compresses to a small frame. Flag 1 marks gzip
    // alone, so no XOR is applied.
    std::vector<uint8_t> body = Utils::GzipCompress(std::vector<uint8_t>(Utils::MaxInflatedBytes * 2, 0));
    body.insert(body.begin(), 1);
    SendRaw(std::move(body));
}

void FakeGateway::SendOversized()
{
    SendRaw(std::vector<uint8_t>(64513, 0));
}

void FakeGateway::DropConnection()
{
    net::post(_impl->io,
              [impl = _impl.get()]
              {
                  if (auto session = impl->Newest())
                      session->Drop();
              });
}

std::vector<FakeGateway::Received> FakeGateway::Requests(const std::string& route) const
{
    std::lock_guard guard(_impl->lock);
    std::vector<Received> out;
    for (const Received& entry : _impl->received)
        if (route.empty() || entry.route == route)
            out.push_back(entry);
    return out;
}

int32_t FakeGateway::Connections() const
{
    std::lock_guard guard(_impl->lock);
    return _impl->connections;
}

int32_t FakeGateway::OpenConnections() const
{
    std::lock_guard guard(_impl->lock);
    return _impl->open;
}

} // namespace Corvid::Testing
