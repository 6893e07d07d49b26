#pragma once
// Test support: loopback ports for servers that tests start.
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <bitset>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <system_error>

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

// Takes `port` for this process until it ends, against every other test process of the machine: a lock
// on a file named after the port (an open file description of its own, so a second take in this process
// fails too). A server binds its port some time after the pick (a battle server only once its room is
// made), and a test process beside it must not pick the same port in between. Without the folder the
// bind check alone stands.
inline bool TakePortAcrossProcesses(std::uint16_t port)
{
    static const std::filesystem::path folder = []
    {
        std::error_code error;
        const std::filesystem::path path = std::filesystem::temp_directory_path(error) / "corvid-test-ports";
        std::filesystem::create_directories(path, error);
        return path;
    }();
    const std::string file = (folder / std::to_string(port)).string();
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
    {
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        ::close(fd);
        return false;
    }
    // The descriptor stays open: the lock goes with the process.
    return true;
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
        if (!issued.test(port) && CanBindPort(type, port) && TakePortAcrossProcesses(port))
        {
            issued.set(port);
            return port;
        }
    }
    return 0;
}

} // namespace Corvid::Network::Testing
