#include "match/QueryService.h"

#include "engine/services/Log.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace Wobbly
{
namespace
{
int64_t MonotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}
} // namespace

QueryService::~QueryService()
{
    Stop();
}

bool QueryService::Start(uint16_t query_port)
{
    if (_udp_recv_flag)
        return true;
    _socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (_socket < 0)
    {
        Engine::Log::Error(std::string("query port: no UDP socket: ") + std::strerror(errno));
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(query_port);
    if (::bind(_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        Engine::Log::Error("query port " + std::to_string(query_port) +
                           ": cannot bind: " + std::strerror(errno));
        CloseFd(_socket);
        return false;
    }
    socklen_t length = sizeof address;
    ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    if (::pipe2(_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        Engine::Log::Error(std::string("query port: no wake pipe: ") + std::strerror(errno));
        CloseFd(_socket);
        return false;
    }
    _udp_recv_flag = true;
    _recvThread = std::thread([this] { ReceiveLoop(); });
    Engine::Log::Info("query port " + std::to_string(_port) + " open");
    return true;
}

void QueryService::Stop()
{
    if (_recvThread.joinable())
    {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = ::write(_wakePipe[1], &byte, 1);
        _recvThread.join();
    }
    CloseFd(_socket);
    CloseFd(_wakePipe[0]);
    CloseFd(_wakePipe[1]);
    _udp_recv_flag = false;
}

void QueryService::Publish(const QueryBody& body)
{
    std::lock_guard lock(_snapshotMutex);
    if (_snapshot == body)
        return;
    _snapshot.Name.assign(body.Name);
    _snapshot.Map.assign(body.Map);
    _snapshot.Players = body.Players;
    _snapshot.MaxPlayers = body.MaxPlayers;
}

QueryBody QueryService::Snapshot() const
{
    std::lock_guard lock(_snapshotMutex);
    return _snapshot;
}

void QueryService::ReceiveLoop()
{
    uint8_t recvBuf[1500];
    uint8_t reply[QueryProtocol::kMaxReplySize];
    QueryBody body;
    pollfd fds[2] = {{_socket, POLLIN, 0}, {_wakePipe[0], POLLIN, 0}};
    while (true)
    {
        if (::poll(fds, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents != 0)
            return;
        if ((fds[0].revents & POLLIN) == 0)
            continue;
        sockaddr_in endpoint{};
        socklen_t length = sizeof endpoint;
        const ssize_t received =
            ::recvfrom(_socket, recvBuf, sizeof recvBuf, 0, reinterpret_cast<sockaddr*>(&endpoint), &length);
        if (received < 0 || length != sizeof endpoint || endpoint.sin_family != AF_INET)
            continue;

        std::optional<uint32_t> challenge;
        if (!QueryProtocol::ParseInfoRequest({recvBuf, static_cast<size_t>(received)}, challenge))
        {
            ++_dropped;
            continue;
        }
        const uint32_t address = ntohl(endpoint.sin_addr.s_addr);
        const uint16_t port = ntohs(endpoint.sin_port);
        const int64_t now = MonotonicMs();
        if (!_limiter.Allow(address, now))
        {
            ++_dropped;
            continue;
        }
        size_t size = 0;
        if (challenge && _challenge.Check(*challenge, address, port, now))
        {
            {
                std::lock_guard lock(_snapshotMutex);
                body.Name.assign(_snapshot.Name);
                body.Map.assign(_snapshot.Map);
                body.Players = _snapshot.Players;
                body.MaxPlayers = _snapshot.MaxPlayers;
            }
            size = QueryProtocol::EncodeInfo(body, std::span<uint8_t, QueryProtocol::kMaxReplySize>(reply));
        }
        else
        {
            size = QueryProtocol::EncodeChallenge(_challenge.For(address, port, now),
                                                  std::span<uint8_t, QueryProtocol::kChallengeReplySize>(
                                                      reply, QueryProtocol::kChallengeReplySize));
        }
        // A failed send is not retried: the client asks again.
        if (::sendto(_socket, reply, size, 0, reinterpret_cast<const sockaddr*>(&endpoint), length) >= 0)
            ++_replies;
    }
}

} // namespace Wobbly
