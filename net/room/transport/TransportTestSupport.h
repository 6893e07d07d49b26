#pragma once
// Shared by the transport and server tests: waiting with a bound, capturing log lines, and a bare
// ENet host that plays the other side of a link through the plain ENet API.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <enet/enet.h>

#include "engine/services/Log.h"
#include "net/room/transport/EnetMemory.h"
#include "net/room/transport/TestPorts.h"

namespace Corvid::Network::Testing
{

// Generous: the suite also runs under sanitizers on busy machines. Nothing asserts on timing.
inline constexpr auto WaitLimit = std::chrono::seconds(20);

inline bool WaitUntil(const std::function<bool()>& condition, const std::function<void()>& pump = {},
                      std::chrono::milliseconds limit = WaitLimit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (pump)
        {
            pump();
        }
        if (condition())
        {
            return true;
        }
        if (!pump)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return condition();
}

class LogCapture
{
public:
    LogCapture()
    {
        Engine::Log::SetEchoToStderr(false);
        _handle = Engine::Log::AddAnyThreadListener(
            [this](std::string_view message, std::string_view, Engine::LogKind)
            {
                std::lock_guard guard(_lock);
                _lines.emplace_back(message);
            });
    }
    ~LogCapture() { Engine::Log::RemoveListener(_handle); }

    int Count(std::string_view text) const
    {
        std::lock_guard guard(_lock);
        return static_cast<int>(std::count_if(_lines.begin(), _lines.end(),
                                              [text](const std::string& line)
                                              { return line.find(text) != std::string::npos; }));
    }
    bool Contains(std::string_view text) const { return Count(text) > 0; }

private:
    mutable std::mutex _lock;
    std::vector<std::string> _lines;
    int _handle = 0;
};

struct RawReceived
{
    std::uint8_t channel = 0;
    std::vector<std::uint8_t> bytes;
};

// A bare ENet host driven from the test thread.
class RawEnetHost
{
public:
    explicit RawEnetHost(std::uint16_t port = 0, std::size_t peers = 8, std::size_t channels = 3)
    {
        EnetMemory::Initialize();
        ENetAddress address{};
        address.host = ENET_HOST_ANY;
        address.port = port;
        host = enet_host_create(&address, peers, channels, 0, 0);
    }
    ~RawEnetHost()
    {
        if (host != nullptr)
        {
            enet_host_destroy(host);
        }
    }
    RawEnetHost(const RawEnetHost&) = delete;
    RawEnetHost& operator=(const RawEnetHost&) = delete;

    std::uint16_t Port() const { return host->address.port; }

    ENetPeer* Connect(std::uint16_t port, std::size_t channels = 2, std::uint32_t data = 0)
    {
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        return enet_host_connect(host, &address, channels, data);
    }

    void Pump(std::uint32_t timeoutMs = 1)
    {
        ENetEvent event;
        while (enet_host_service(host, &event, timeoutMs) > 0)
        {
            timeoutMs = 0;
            switch (event.type)
            {
            case ENET_EVENT_TYPE_CONNECT:
                connected.push_back(event.peer);
                connectData.push_back(event.data);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                disconnected.push_back(event.peer);
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                received.push_back(
                    {event.channelID, {event.packet->data, event.packet->data + event.packet->dataLength}});
                enet_packet_destroy(event.packet);
                break;
            default:
                break;
            }
        }
    }

    bool Send(ENetPeer* peer, std::uint8_t channel, const std::vector<std::uint8_t>& bytes, bool reliable)
    {
        ENetPacket* packet =
            enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (enet_peer_send(peer, channel, packet) != 0)
        {
            enet_packet_destroy(packet);
            return false;
        }
        enet_host_flush(host);
        return true;
    }

    bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = WaitLimit)
    {
        return WaitUntil(
            condition, [this]() { Pump(1); }, limit);
    }

    ENetHost* host = nullptr;
    std::vector<ENetPeer*> connected;
    std::vector<std::uint32_t> connectData;
    std::vector<ENetPeer*> disconnected;
    std::vector<RawReceived> received;
};

// A UDP port that was free a moment ago.
inline std::uint16_t FreeUdpPort()
{
    return FreeTestPort(SOCK_DGRAM);
}

// Whether something holds the UDP port on every local address.
inline bool UdpPortInUse(std::uint16_t port)
{
    EnetMemory::Initialize();
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    ENetHost* probe = enet_host_create(&address, 1, 1, 0, 0);
    if (probe == nullptr)
    {
        return true;
    }
    enet_host_destroy(probe);
    return false;
}

inline std::vector<std::uint8_t> Frame(std::uint8_t flags, std::uint8_t tag,
                                       std::vector<std::uint8_t> body = {})
{
    std::vector<std::uint8_t> frame(body.size() + 2);
    frame[0] = flags;
    frame[1] = tag;
    std::copy(body.begin(), body.end(), frame.begin() + 2);
    return frame;
}

inline std::vector<std::uint8_t> Int32Be(std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

} // namespace Corvid::Network::Testing
