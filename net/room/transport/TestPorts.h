#pragma once
// Test support: loopback ports for servers that tests start.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <bitset>
#include <cstdint>
#include <mutex>
#include <random>

namespace Corvid::Network::Testing
{

inline bool CanBindPort(int type, std::uint16_t port)
{
    const int fd = ::socket(AF_INET, type, 0);
    if (fd < 0)
    {
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// A port of socket `type` (SOCK_DGRAM, SOCK_STREAM) that was free a moment ago. It is picked below the
// kernel's ephemeral range: a port the kernel handed out would go back to its pool, where the client
// sockets that tests running alongside open could take it before the server binds it.
inline std::uint16_t FreeTestPort(int type)
{
    static std::mutex lock;
    static std::mt19937 random(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
    // Two picks in a row are for two servers: never the same port twice in one process.
    static std::bitset<65536> issued;
    std::lock_guard guard(lock);
    std::uniform_int_distribution<int> pick(20000, 32000);
    for (int attempt = 0; attempt < 200; ++attempt)
    {
        const auto port = static_cast<std::uint16_t>(pick(random));
        if (!issued.test(port) && CanBindPort(type, port))
        {
            issued.set(port);
            return port;
        }
    }
    return 0;
}

} // namespace Corvid::Network::Testing
