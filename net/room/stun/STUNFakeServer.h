#pragma once
// Test support: a STUN server on two loopback ports that answers binding requests as a chosen NAT
// would make a real server see them.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "net/room/stun/STUNMessage.h"
#include "net/room/transport/TestPorts.h"

namespace Corvid::Network::Testing
{

class STUNFakeServer
{
public:
    // What a request got from a socket of the server: the reply bytes, or none for silence.
    struct Request
    {
        int socketIndex = 0; // 0 primary, 1 alternate
        STUNMessage message;
        EndPoint source;
    };
    using Answer = std::function<std::optional<std::vector<std::uint8_t>>(const Request&, int& replyFrom)>;

    explicit STUNFakeServer(Answer answer) : _answer(std::move(answer))
    {
        for (int i = 0; i < 2; ++i)
        {
            _ports[i] = FreeTestPort(SOCK_DGRAM);
            _fds[i] = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(_ports[i]);
            _bound = _bound && _fds[i] >= 0 &&
                     ::bind(_fds[i], reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        }
        _thread = std::thread([this] { Serve(); });
    }
    ~STUNFakeServer()
    {
        _stop = true;
        _thread.join();
        for (int fd : _fds)
        {
            if (fd >= 0)
            {
                ::close(fd);
            }
        }
    }
    STUNFakeServer(const STUNFakeServer&) = delete;
    STUNFakeServer& operator=(const STUNFakeServer&) = delete;

    bool Bound() const { return _bound; }
    EndPoint Primary() const { return {"127.0.0.1", _ports[0]}; }
    EndPoint Alternate() const { return {"127.0.0.1", _ports[1]}; }
    int Requests() const { return _requests; }

private:
    void Serve()
    {
        pollfd fds[2] = {{_fds[0], POLLIN, 0}, {_fds[1], POLLIN, 0}};
        while (!_stop)
        {
            if (::poll(fds, 2, 10) <= 0)
            {
                continue;
            }
            for (int i = 0; i < 2; ++i)
            {
                if ((fds[i].revents & POLLIN) != 0)
                {
                    ServeOne(i);
                }
            }
        }
    }

    void ServeOne(int index)
    {
        std::uint8_t buffer[2048];
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t received =
            ::recvfrom(_fds[index], buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
        Request request;
        if (received < 0 || !request.message.TryParse(std::span(buffer, static_cast<std::size_t>(received))))
        {
            return;
        }
        ++_requests;
        request.socketIndex = index;
        request.source = {"127.0.0.1", ntohs(from.sin_port)};
        int replyFrom = index;
        const auto reply = _answer(request, replyFrom);
        if (reply)
        {
            ::sendto(_fds[replyFrom], reply->data(), reply->size(), 0, reinterpret_cast<const sockaddr*>(&from),
                     sizeof from);
        }
    }

    Answer _answer;
    std::uint16_t _ports[2] = {};
    int _fds[2] = {-1, -1};
    bool _bound = true;
    std::atomic<bool> _stop{false};
    std::atomic<int> _requests{0};
    std::thread _thread;
};

} // namespace Corvid::Network::Testing
