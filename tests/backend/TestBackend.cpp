#include "tests/backend/TestBackend.h"

#include "backend/http/AwsSignatureV4.h"
#include "engine/services/MainThreadQueue.h"
#include "protocol/proto/battle.msg.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <thread>

namespace Corvid::Testing
{
namespace
{
namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;
using FrameworkHotfix::AwsSignatureV4;

using Pem = TestCertificates;

std::string ToPem(X509* cert)
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // The data pointer belongs to the BIO, so the text is copied before the BIO is freed.
    std::string out(data, static_cast<size_t>(size));
    BIO_free(bio);
    return out;
}

std::string ToPem(EVP_PKEY* key)
{
    BIO* bio = BIO_new(BIO_s_mem());
    // A null cipher writes the key unencrypted, so the server context can load it without a
    // password.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    std::string out(data, static_cast<size_t>(size));
    BIO_free(bio);
    return out;
}

// Builds the extension from OpenSSL's text form and appends it (position -1). X509_add_ext stores
// a copy, so the local one is freed whether or not it was added.
bool AddExtension(X509* cert, X509V3_CTX& context, int nid, const char* value)
{
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (extension == nullptr)
        return false;
    const bool added = X509_add_ext(cert, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

// A null issuer makes a self-signed CA; otherwise the result is a server certificate signed by the
// issuer's key. The caller owns the certificate and gets null if an extension or the signature
// fails.
X509* MakeCertificate(EVP_PKEY* key, EVP_PKEY* issuerKey, X509* issuer, const char* commonName, long serial)
{
    X509* cert = X509_new();
    // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Validity starts an hour back, so a small clock difference does not make the certificate "not
    // yet valid", and ends two days ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 2 * 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    X509_set_issuer_name(cert, issuer != nullptr ? X509_get_subject_name(issuer) : name);
    X509V3_CTX context;
    // Gives the extension builder both certificates: "hash" is taken from the subject's key,
    // "keyid" from the issuer's identifier. The public key must be set before this is used.
    X509V3_set_ctx(&context, issuer != nullptr ? issuer : cert, cert, nullptr, nullptr, 0);
    // The CA needs this identifier as well, because the server certificate's "keyid" is copied
    // from it.
    bool ok = AddExtension(cert, context, NID_subject_key_identifier, "hash");
    if (issuer == nullptr)
    {
        ok = ok && AddExtension(cert, context, NID_basic_constraints, "critical,CA:TRUE");
        ok = ok && AddExtension(cert, context, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    else
    {
        ok = ok && AddExtension(cert, context, NID_authority_key_identifier, "keyid");
        ok = ok && AddExtension(cert, context, NID_basic_constraints, "CA:FALSE");
        ok = ok && AddExtension(cert, context, NID_key_usage, "critical,digitalSignature");
        ok = ok && AddExtension(cert, context, NID_ext_key_usage, "serverAuth");
        // Clients connect by address, and an address is matched against the IP entries here, so
        // this line has to agree with BaseUrl and with the gateway's Url.
        ok = ok && AddExtension(cert, context, NID_subject_alt_name, "IP:127.0.0.1");
    }
    // Signing comes last because the signature covers all the fields and extensions set above.
    if (!ok || X509_sign(cert, issuerKey, EVP_sha256()) == 0)
    {
        X509_free(cert);
        return nullptr;
    }
    return cert;
}

} // namespace

// mkstemp replaces the six X's in place and creates a new file, so tests running at the same time
// do not share one. The caller removes the file.
bool WriteCaFile(const std::string& caCert, const std::string& prefix, std::string& path)
{
    std::string name = prefix + "XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return false;
    // A short write counts as a failure, since half a certificate could not be loaded.
    const bool written = ::write(fd, caCert.data(), caCert.size()) == static_cast<ssize_t>(caCert.size());
    ::close(fd);
    // Set even when the write failed, so that the owner's destructor still removes the file.
    path = name;
    return written;
}

// Makes new keys, a CA and a server certificate signed by it. A failed step passes null on to the
// next, and the result is then empty.
std::optional<TestCertificates> MakeTestCertificates()
{
    EVP_PKEY* caKey = EVP_EC_gen("P-256");
    EVP_PKEY* serverKey = EVP_EC_gen("P-256");
    X509* ca =
        caKey != nullptr ? MakeCertificate(caKey, caKey, nullptr, "Corvid test backend CA", 1) : nullptr;
    X509* server = ca != nullptr && serverKey != nullptr
                       ? MakeCertificate(serverKey, caKey, ca, "127.0.0.1", 2)
                       : nullptr;
    std::optional<Pem> pem;
    // A server certificate exists only if the CA and both keys do, so this one test covers them
    // all.
    if (server != nullptr)
        pem = Pem{ToPem(ca), ToPem(server), ToPem(serverKey)};
    // OpenSSL's free functions accept null, so the same cleanup serves success and failure.
    X509_free(server);
    X509_free(ca);
    EVP_PKEY_free(serverKey);
    EVP_PKEY_free(caKey);
    return pem;
}

namespace
{

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Turns "%2Fa+b" into "/a b". A percent sign without two hex digits after it is kept as it stands,
// so "100%" is unchanged.
std::string PercentDecode(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0)
        {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            // With the loop's own step this moves past all three characters of the escape.
            i += 2;
        }
        else
            out += text[i] == '+' ? ' ' : text[i];
    }
    return out;
}

// Keeps the order and any repeated names. "a=1&b&&c=%20" gives (a, "1"), (b, "") and (c, " "); the
// empty piece between the two ampersands is skipped. Splitting comes before decoding, so an
// encoded & or = stays inside its value.
std::vector<std::pair<std::string, std::string>> ParseQuery(const std::string& query)
{
    std::vector<std::pair<std::string, std::string>> out;
    size_t start = 0;
    while (start < query.size())
    {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string pair = query.substr(start, end - start);
        const size_t equals = pair.find('=');
        if (!pair.empty())
            out.emplace_back(PercentDecode(pair.substr(0, equals)),
                             equals == std::string::npos ? "" : PercentDecode(pair.substr(equals + 1)));
        start = end + 1;
    }
    return out;
}

// The form is eight date digits, T, six time digits and Z: 16 characters. The length test also
// rejects trailing text, which strptime would leave unread. timegm reads the fields as UTC, where
// mktime would apply the local time zone.
std::optional<std::time_t> ParseAmzDate(const std::string& text)
{
    std::tm utc{};
    if (text.size() != 16 || strptime(text.c_str(), "%Y%m%dT%H%M%SZ", &utc) == nullptr)
        return std::nullopt;
    return timegm(&utc);
}

// The text after `from`, up to `to` or the end of the string; empty when `from` is absent.
// "SignedHeaders=host;x-amz-date, Signature=..." gives "host;x-amz-date".
std::string Between(const std::string& text, const std::string& from, char to)
{
    const size_t start = text.find(from);
    if (start == std::string::npos)
        return {};
    const size_t begin = start + from.size();
    const size_t end = text.find(to, begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

template <class T> std::string Encode(const T& message)
{
    const std::vector<uint8_t> bytes = message.ToByteArray();
    return std::string(bytes.begin(), bytes.end());
}

// MergeFrom adds to what the message already holds, so callers pass a fresh one.
template <class T> bool Decode(const std::string& body, T& message)
{
    return message.MergeFrom(std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size())) ==
           Quillo::Google::Protobuf::ParseError::None;
}

template <class T> Quillo::Google::Protobuf::MsgPtr<T> New()
{
    return FrameworkHotfix::MsgHelper::Acquire<T>();
}

// Bots get the basic and role parts; a joining player also gets a team and a device. Each part is
// filled before it is moved into its parent, since the local pointer is given up by the move.
Quillo::Google::Protobuf::MsgPtr<Halberd::User::UserInfo> UserRecord(const TestBackend::User& user,
                                                                     bool joining)
{
    auto info = New<Halberd::User::UserInfo>();
    info->SetUid(user.uid);
    auto basic = New<Halberd::User::BasicUserInfo>();
    basic->SetNickname(user.nickname);
    basic->SetCurrentRoleId(user.roleId);
    basic->SetLevel(3);
    info->SetBasicUserInfo(std::move(basic));
    auto role = New<Halberd::User::RoleInfo>();
    role->SetRoleId(user.roleId);
    auto appearance = New<Halberd::User::ApperenceInfo>();
    for (const uint32_t cloth : user.clothes)
    {
        auto item = New<Halberd::User::ApperenceItem>();
        item->SetTypeId(cloth);
        appearance->Clothes().push_back(std::move(item));
    }
    role->SetApperenceInfo(std::move(appearance));
    info->RoleInfos().push_back(std::move(role));
    if (joining)
    {
        auto status = New<Halberd::User::PlayerStatus>();
        status->SetTeamId(user.teamId);
        info->SetPlayerStatus(std::move(status));
        auto mobile = New<Halberd::User::AccountMobile>();
        mobile->SetPlatform("android");
        mobile->SetModel("test-phone");
        info->SetAccountMobile(std::move(mobile));
    }
    return info;
}

TestBackend::Reply Protobuf(const std::string& body)
{
    TestBackend::Reply reply;
    reply.body = body;
    return reply;
}

TestBackend::Reply Json(const nlohmann::json& value, int32_t status = 200)
{
    TestBackend::Reply reply;
    reply.status = status;
    reply.body = value.dump();
    return reply;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // The size test must come first: with a longer suffix the unsigned subtraction would wrap.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
} // namespace

struct TestBackend::Impl
{
    struct FaultEntry
    {
        Fault fault = Fault::None;
        double delaySeconds = 0.0;
        // A negative count applies without limit, a positive one is counted down, and 0 means used
        // up.
        int32_t times = -1;
    };

    explicit Impl(TestBackend& owner) : owner(owner), context(ssl::context::tls_server) {}

    TestBackend& owner;
    net::io_context io;
    ssl::context context;
    std::unique_ptr<tcp::acceptor> acceptor;
    std::thread acceptThread;
    // Set under the lock in Stop, but atomic because the loops read it without the lock.
    std::atomic<bool> stopping{false};
    // Main thread: false once the backend is destroyed.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    // Guards the requests, faults, open sockets and session threads below.
    mutable std::mutex lock;
    std::condition_variable wake;
    std::vector<Recorded> requests;
    std::map<std::string, FaultEntry> faults;
    // Native handles of the connections being served. Stop shuts them down from outside to wake
    // threads that are blocked in a read.
    std::set<int> openSockets;
    std::vector<std::thread> sessions;

    // The fault for this request, counted down.
    FaultEntry TakeFault(const std::string& path)
    {
        // With times = 2 the first two requests for the path get the fault and the third is
        // answered normally. The spent entry stays in the map at 0 until it is replaced or
        // cleared.
        std::lock_guard guard(lock);
        const auto found = faults.find(path);
        if (found == faults.end() || found->second.times == 0)
            return {};
        FaultEntry entry = found->second;
        if (found->second.times > 0)
            --found->second.times;
        return entry;
    }

    // Waits for the stop or the time; true when stopping.
    bool Sleep(double seconds)
    {
        std::unique_lock guard(lock);
        return wake.wait_for(guard, std::chrono::duration<double>(seconds),
                             [this] { return stopping.load(); });
    }

    // Computes the answer on the main thread; none when the backend stops first.
    std::optional<Reply> AnswerOnMainThread(const Recorded& request)
    {
        // Shared between the session thread and the posted task. The session may give up on a stop
        // while the task is still queued, so the slot must outlive whichever finishes first.
        struct Slot
        {
            std::mutex lock;
            std::condition_variable done;
            std::optional<Reply> reply;
        };
        auto slot = std::make_shared<Slot>();
        TestBackend* backend = &owner;
        // A drain after the backend is gone must not reach it.
        Engine::MainThreadQueue::Main().Post(
            [slot, backend, alive = alive, request]
            {
                if (!*alive)
                    return;
                // Computed before the slot is locked, so a slow handler does not hold the lock the
                // session thread needs for its own checks.
                Reply reply = backend->Answer(request);
                std::lock_guard guard(slot->lock);
                slot->reply = std::move(reply);
                slot->done.notify_all();
            });
        std::unique_lock guard(slot->lock);
        // Stop signals wake and not this condition, so the wait is cut into 20 ms steps to notice
        // the stop. It also matters when Stop runs on the main thread, which then is not draining
        // the queue.
        while (!slot->reply && !stopping)
            slot->done.wait_for(guard, std::chrono::milliseconds(20));
        return slot->reply;
    }

    void Session(tcp::socket socket)
    {
        // Taken before the socket is moved into the stream.
        const int fd = socket.native_handle();
        {
            std::lock_guard guard(lock);
            // Checked and registered under the lock Stop holds while setting the flag. Either Stop
            // finds the socket and shuts it down, or the session sees the flag and leaves; no
            // connection falls in between.
            if (stopping)
                return;
            openSockets.insert(fd);
        }
        {
            beast::ssl_stream<tcp::socket> stream(std::move(socket), context);
            Serve(stream);
            beast::error_code ignored;
            stream.next_layer().shutdown(tcp::socket::shutdown_both, ignored);
            std::lock_guard guard(lock);
            // The handle is removed before the stream's destructor closes it. Otherwise Stop could
            // shut down a number the system had already given to another socket.
            openSockets.erase(fd);
        }
    }

    void Serve(beast::ssl_stream<tcp::socket>& stream)
    {
        beast::error_code ec;
        stream.handshake(ssl::stream_base::server, ec);
        if (ec)
            return;
        // Kept across requests, because a read may already have taken in the start of the next
        // one.
        beast::flat_buffer buffer;
        while (!stopping)
        {
            // A parser reads one message, so each request needs a new one.
            http::request_parser<http::string_body> parser;
            parser.body_limit(8u << 20);
            http::read(stream, buffer, parser, ec);
            if (ec)
                return;
            const http::request<http::string_body>& in = parser.get();
            Recorded request;
            request.method = std::string(in.method_string());
            const std::string target(in.target());
            const size_t question = target.find('?');
            // Without a question mark the position is npos and the whole target becomes the path.
            // Faults, handlers and Requests match on this part, without the query.
            request.path = target.substr(0, question);
            request.query = question == std::string::npos ? "" : target.substr(question + 1);
            for (const auto& field : in)
            {
                std::string name(field.name_string());
                // Names are stored in lower case so that Answer can look them up whatever the
                // client's spelling. If a header is repeated, the last value stays.
                for (char& c : name)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                request.headers[name] = std::string(field.value());
            }
            request.body = in.body();
            // Taken before a fault is applied, so a scripted delay does not shift the recorded
            // time.
            request.at = std::chrono::steady_clock::now();
            {
                std::lock_guard guard(lock);
                // Recorded before the fault is chosen, so requests that get a fault are counted
                // too.
                requests.push_back(request);
            }
            const FaultEntry fault = TakeFault(request.path);
            switch (fault.fault)
            {
            case Fault::Silence:
            {
                // Holds the connection until the client gives up or the backend stops.
                http::request_parser<http::string_body> next;
                // This read only waits: it returns when the client closes or sends something more,
                // or when Stop shuts the socket down. Nothing is ever answered.
                http::read(stream, buffer, next, ec);
                return;
            }
            case Fault::Delay:
                // After the delay the request goes on to its normal answer; a stop during the wait
                // ends the session.
                if (Sleep(fault.delaySeconds))
                    return;
                break;
            case Fault::Html500:
                Write(stream,
                      Reply{500, "text/html", "<html><body><h1>500 Internal Server Error</h1></body></html>"},
                      ec);
                // Goes on to the next request on the same connection. If the write failed, the
                // next read reports it.
                continue;
            case Fault::Empty200:
                Write(stream, Reply{200, "application/json", ""}, ec);
                continue;
            case Fault::CloseMidReply:
            {
                // Promises 1000 bytes and sends ten, then returns, so the connection closes with
                // the body unfinished. Written by hand because prepare_payload would state the
                // true length.
                const std::string head =
                    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                    "1000\r\n\r\n0123456789";
                net::write(stream, net::buffer(head), ec);
                return;
            }
            case Fault::Oversized:
                Write(stream, Reply{200, "application/json", std::string(OversizedBytes, 'x')}, ec);
                continue;
            case Fault::None:
                break;
            }
            std::optional<Reply> reply = AnswerOnMainThread(request);
            // No answer means the backend is stopping.
            if (!reply)
                return;
            Write(stream, *reply, ec);
            if (ec || !in.keep_alive())
                return;
        }
    }

    static void Write(beast::ssl_stream<tcp::socket>& stream, const Reply& reply, beast::error_code& ec)
    {
        // 11 is Beast's number for HTTP/1.1.
        http::response<http::string_body> out{static_cast<http::status>(reply.status), 11};
        out.set(http::field::content_type, reply.contentType);
        out.body() = reply.body;
        // Sets Content-Length from the body, so the body must be in place first.
        out.prepare_payload();
        http::write(stream, out, ec);
    }

    void AcceptLoop()
    {
        while (!stopping)
        {
            tcp::socket socket(io);
            beast::error_code ec;
            acceptor->accept(socket, ec);
            // Tested before the error, because Stop wakes the blocking accept by shutting the
            // listening socket down.
            if (stopping)
                return;
            if (ec)
                continue;
            // The new thread takes this same lock at the start of Session, so it cannot get
            // further before its entry is in the list.
            std::lock_guard guard(lock);
            sessions.emplace_back([this, s = std::move(socket)]() mutable { Session(std::move(s)); });
        }
    }
};

TestBackend::TestBackend() : _impl(std::make_unique<Impl>(*this)) {}

TestBackend::~TestBackend()
{
    *_impl->alive = false;
    // The flag is cleared first so that queued tasks no longer reach this object; the threads are
    // then joined before the members they use are destroyed.
    Stop();
    if (!_caFile.empty())
        std::remove(_caFile.c_str());
}

std::string TestBackend::BaseUrl() const
{
    return "https://127.0.0.1:" + std::to_string(_port);
}

// Returns false with the reason in error when a step fails. The accept thread starts last, so a
// failed Start leaves no thread to join.
bool TestBackend::Start(std::string* error)
{
    auto fail = [error](const std::string& why)
    {
        if (error != nullptr)
            *error = why;
        return false;
    };
    const std::optional<Pem> pem = MakeTestCertificates();
    if (!pem)
        return fail("the test certificates could not be made");
    if (!WriteCaFile(pem->caCert, "/tmp/corvid-test-backend-ca-", _caFile))
        return fail("the CA file could not be written");
    beast::error_code ec;
    _impl->context.use_certificate_chain(net::buffer(pem->serverCert), ec);
    if (!ec)
        _impl->context.use_private_key(net::buffer(pem->serverKey), ssl::context::pem, ec);
    if (ec)
        return fail("the server certificate was refused: " + ec.message());
    _impl->acceptor = std::make_unique<tcp::acceptor>(_impl->io);
    // Port 0 asks the system for a free port; BaseUrl uses the number read back below.
    const tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"), 0);
    _impl->acceptor->open(endpoint.protocol(), ec);
    if (!ec)
        _impl->acceptor->bind(endpoint, ec);
    if (!ec)
        _impl->acceptor->listen(net::socket_base::max_listen_connections, ec);
    if (ec)
        return fail("cannot listen on 127.0.0.1: " + ec.message());
    _port = _impl->acceptor->local_endpoint().port();
    _impl->acceptThread = std::thread([impl = _impl.get()] { impl->AcceptLoop(); });
    return true;
}

// The order matters: set the flag and shut the sockets, wake the sleepers, end the accept thread,
// then join the sessions. Once the accept thread has ended, no session can be added. A second call
// finds no thread to join and returns.
void TestBackend::Stop()
{
    Impl& impl = *_impl;
    if (!impl.acceptThread.joinable())
        return;
    std::vector<std::thread> sessions;
    {
        std::lock_guard guard(impl.lock);
        impl.stopping = true;
        for (const int fd : impl.openSockets)
            ::shutdown(fd, SHUT_RDWR);
    }
    impl.wake.notify_all();
    ::shutdown(impl.acceptor->native_handle(), SHUT_RDWR);
    impl.acceptThread.join();
    {
        std::lock_guard guard(impl.lock);
        // Moved out so that the joins happen without the lock; a session takes the lock to
        // unregister its socket, so joining while holding it would never end.
        sessions.swap(impl.sessions);
    }
    for (std::thread& session : sessions)
        session.join();
    beast::error_code ignored;
    // Closed only now, when the accept thread no longer uses it.
    impl.acceptor->close(ignored);
}

// A handler replaces the built-in answer for exactly this path. It runs on the main thread, and
// since the map has no lock, handlers should be set there too.
void TestBackend::SetHandler(const std::string& path, std::function<Reply(const Recorded&)> handler)
{
    _handlers[path] = std::move(handler);
}

// Replaces an earlier fault for the path, including what was left of its count.
void TestBackend::SetFault(const std::string& path, Fault fault, double delaySeconds, int32_t times)
{
    std::lock_guard guard(_impl->lock);
    _impl->faults[path] = Impl::FaultEntry{fault, delaySeconds, times};
}

void TestBackend::ClearFaults()
{
    std::lock_guard guard(_impl->lock);
    _impl->faults.clear();
}

// Returns copies, so the result does not change as further requests arrive. An empty path selects
// them all.
std::vector<TestBackend::Recorded> TestBackend::Requests(const std::string& path) const
{
    std::lock_guard guard(_impl->lock);
    std::vector<Recorded> out;
    for (const Recorded& request : _impl->requests)
        if (path.empty() || request.path == path)
            out.push_back(request);
    return out;
}

size_t TestBackend::Count(const std::string& path) const
{
    return Requests(path).size();
}

void TestBackend::ClearRequests()
{
    std::lock_guard guard(_impl->lock);
    _impl->requests.clear();
}

// Runs on the main thread. A test's handler wins over everything built in; then the path, and
// where it matters the method, picks the service. What matches nothing falls through to the 404 at
// the end.
TestBackend::Reply TestBackend::Answer(const Recorded& request)
{
    if (const auto handler = _handlers.find(request.path); handler != _handlers.end())
        return handler->second(request);
    if (request.path == VersionCheckPath)
    {
        // Created as an array so that a scenario without gates sends [] and not null. Names count
        // from 1: the first address becomes gate1.
        nlohmann::json gates = nlohmann::json::array();
        for (size_t i = 0; i < scenario.gateUrls.size(); ++i)
            gates.push_back(
                {{"GateName", "gate" + std::to_string(i + 1)}, {"GateUrl", scenario.gateUrls[i]}});
        const nlohmann::json reply = {{"StatusCode", scenario.versionStatusCode},
                                      {"SubmitState", 0},
                                      {"UpdateUrl", scenario.updateUrl},
                                      {"GateList", gates}};
        return Reply{200, "application/json", reply.dump()};
    }
    const std::string history = "/chat/message/history/query";
    // rfind with position 0 looks only at the start, so this is a prefix test.
    if (request.path.rfind("/v2/project/", 0) == 0)
    {
        // History takes two steps: the POST hands out the request id, and the GET that fetches the
        // messages must carry that id at the end of its path.
        if (request.method == "POST" && EndsWith(request.path, history))
            return Json({{"result", scenario.historyResult},
                         {"offset", 0},
                         {"limit", 0},
                         {"order", "asc"},
                         {"location", "https://chat.backend.invalid/v2/results/" + scenario.historyRequestId},
                         {"request_id", scenario.historyRequestId}});
        if (request.method == "GET" && EndsWith(request.path, history + "/" + scenario.historyRequestId))
            return Json({{"result", scenario.historyResult},
                         {"code", "0"},
                         {"messages", scenario.chatHistory},
                         {"request_id", scenario.historyRequestId}});
    }
    const std::string battle = BattlePrefix;
    if (request.path == battle + "init")
    {
        Halberd::Battle::BattleInitReq in;
        if (!Decode(request.body, in))
            return Reply{400, "text/plain", "bad request"};
        Halberd::Battle::BattleInitRsp out;
        out.SetRetCode(0);
        out.SetErrMsg("success");
        out.SetConferenceId(scenario.conferenceId);
        // Sends as many bots as were asked for, up to those in the scenario: a request for three
        // with two bots listed gets two.
        for (size_t i = 0; i < scenario.bots.size() && i < in.AiAmount(); ++i)
            out.UserInfo().push_back(UserRecord(scenario.bots[i], false));
        return Protobuf(Encode(out));
    }
    if (request.path == battle + "join")
    {
        Halberd::Battle::G2LUserJoinGameReq in;
        if (!Decode(request.body, in))
            return Reply{400, "text/plain", "bad request"};
        Halberd::Battle::L2GUserJoinGameResp out;
        const auto user = scenario.tokens.find(in.UserToken());
        // The token must be known and belong to the uid that was sent. A refusal travels in the
        // message's return code, not as an HTTP error.
        if (user == scenario.tokens.end() || user->second.uid != in.Uid())
        {
            out.SetRetCode(1);
            out.SetErrMsg("token refused");
        }
        else
            out.SetUserInfo(UserRecord(user->second, true));
        return Protobuf(Encode(out));
    }
    if (request.path == battle + "level/init")
    {
        Halberd::Battle::BattleLevelInitReq in;
        if (!Decode(request.body, in))
            return Reply{400, "text/plain", "bad request"};
        Halberd::Battle::BattleLevelInitRsp out;
        for (const auto& camp : in.Camps())
        {
            auto info = New<Halberd::Battle::BattleCampInfo>();
            info->SetCampId(camp->CampId());
            // Gives each camp its own id: with a base of 500, camp 2 gets 502.
            info->SetConferenceId(scenario.levelConferenceBase + camp->CampId());
            out.CampInfos().push_back(std::move(info));
        }
        return Protobuf(Encode(out));
    }
    if (request.path == battle + "leave" || request.path == battle + "finish" ||
        request.path == battle + "level/finish")
        return Protobuf(""); // the all-default reply: retCode 0
    // Checks the request by signing it again with the scenario's keys and comparing the whole
    // authorization header. A difference in method, path, query, signed headers, time or keys
    // changes the result and gives a 403.
    if (request.path.rfind("/auth/v1/projects/", 0) == 0 && EndsWith(request.path, "/token"))
    {
        const auto header = [&request](const std::string& name)
        {
            const auto found = request.headers.find(name);
            return found == request.headers.end() ? std::string() : found->second;
        };
        const std::string authorization = header("authorization");
        const std::optional<std::time_t> when = ParseAmzDate(header("x-amz-date"));
        FrameworkHotfix::SignatureRequest signing;
        signing.method = request.method;
        signing.path = request.path;
        signing.query = ParseQuery(request.query);
        signing.host = header("host");
        signing.payloadHash = header("x-amz-content-sha256");
        // The client names the headers it signed, separated by semicolons; the same ones must go
        // into the repeated signature.
        const std::string signedHeaders = Between(authorization, "SignedHeaders=", ',');
        size_t start = 0;
        while (start < signedHeaders.size())
        {
            size_t end = signedHeaders.find(';', start);
            if (end == std::string::npos)
                end = signedHeaders.size();
            const std::string name = signedHeaders.substr(start, end - start);
            // These two are passed on separately, through signing.host and the time given to Sign.
            if (name != "host" && name != "x-amz-date")
                signing.headers.emplace_back(name, header(name));
            start = end + 1;
        }
        const bool good =
            when && !scenario.secretKey.empty() &&
            FrameworkHotfix::AwsSignatureV4::Sign(signing, scenario.accessKey, scenario.secretKey,
                                                  scenario.region, scenario.service, *when)
                    .authorization == authorization;
        if (!good)
            return Json({{"error", "signature refused"}}, 403);
        return Json({{"token", scenario.issuedToken}});
    }
    // Accepts exactly the token that the /token route above hands out, so a client has to fetch it
    // first.
    const auto bearer = [this, &request]
    {
        const auto found = request.headers.find("authorization");
        return found != request.headers.end() && found->second == "Bearer " + scenario.issuedToken;
    };
    if (request.path.rfind("/v1/session/", 0) == 0)
    {
        if (!bearer())
            return Json({{"error", "unauthorised"}}, 401);
        return Json({{"MatchProperties", scenario.matchProperties}});
    }
    // Searched for anywhere in the path, so whatever comes before it is accepted.
    const size_t backfill = request.path.find("/matchmaker/v1/backfill");
    if (backfill != std::string::npos)
    {
        if (!bearer())
            return Json({{"error", "unauthorised"}}, 401);
        // What follows the route: empty to create a ticket, "/<id>" to update or delete it,
        // "/<id>/approvals" to poll it.
        const std::string rest =
            request.path.substr(backfill + std::string("/matchmaker/v1/backfill").size());
        if (rest.empty() && request.method == "POST")
            return Json({{"id", scenario.ticketId}});
        if (rest == "/" + scenario.ticketId + "/approvals" && request.method == "POST")
        {
            if (scenario.approvals.empty())
                return Json({{"id", scenario.ticketId}});
            // Steps through the list and then repeats the last entry: with two approvals,
            // successive polls get entries 0, 1, 1.
            const size_t index = std::min(_approvalsServed++, scenario.approvals.size() - 1);
            return Json(scenario.approvals[index]);
        }
        if (rest == "/" + scenario.ticketId && request.method == "PUT")
            return scenario.refuseUpdate ? Json({{"error", "refused"}}, 409) : Json(nlohmann::json::object());
        if (rest == "/" + scenario.ticketId && request.method == "DELETE")
            return Json(nlohmann::json::object());
    }
    // Also reached by a known route with the wrong method or another ticket's id.
    return Reply{404, "text/plain", "not found"};
}

} // namespace Corvid::Testing
