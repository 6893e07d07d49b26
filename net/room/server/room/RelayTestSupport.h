#pragma once
// Test and benchmark support for the relay over real loopback ENet: the embedded server as the
// battle server runs it, and plain ENet phones driven from one thread.
#include <poll.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <enet/enet.h>

#include "net/room/protocol/CustomEvent.h"
#include "net/room/protocol/DictionaryBodies.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/server/host/ClientManager.h"
#include "net/room/server/host/EmbeddedGameServer.h"
#include "net/room/server/room/ForwardManager.h"
#include "net/room/transport/EnetMemory.h"
#include "net/room/transport/LocalClientConnection.h"
#include "net/room/transport/MessageClient.h"
#include "net/room/transport/TestPorts.h"
#include "net/room/wire/MessageWriter.h"

namespace Corvid::Network::Testing
{

// The embedded server with its room plug-in and its own room client (actor 1 on the in-memory
// link), which makes the room "battle"; the game port opens once the room exists. The own client
// counts the custom events it receives; it hears them on the server's poll thread.
class BattleRoomServer
{
public:
    using Clock = std::chrono::steady_clock;

    // `configure` may adjust the ENet listener before the game port opens.
    explicit BattleRoomServer(const std::function<void(Server::ReliableUdpListener&)>& configure = {})
    {
        port = FreeTestPort(SOCK_DGRAM);
        server = std::make_unique<Server::EmbeddedGameServer>(
            Server::ServerSpawnData::ForGamePort(port, {Server::ForwardManager::Type()}));
        server->StartServer(true, false);
        own.SetMessageReceivedHandler(
            [this](const Message& message, SendMode)
            {
                ownThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
                if (message.Tag() == OperationCode::RaiseEvent)
                {
                    ownEvents.fetch_add(1, std::memory_order_relaxed);
                }
                else if (message.Tag() == OperationCode::JoinRoom)
                {
                    joined = true;
                }
            });
        if (own.Connect(LocalClientConnection::Wrap(server->SpawnNewLocalConnection())))
        {
            return;
        }
        EnterRoomRequest create;
        create.roomName = "battle";
        create.userId = "server";
        MessageWriterPtr writer = MessageWriter::Create();
        create.Write(*writer);
        own.SendMessage(*Message::Create(OperationCode::CreateRoom, *writer), SendMode::Reliable, 0);
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (!joined && Clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (configure)
        {
            configure(*server->EnetListener());
        }
        server->StartServer(false, true);
    }

    ~BattleRoomServer()
    {
        own.Disconnect();
        server.reset();
    }

    BattleRoomServer(const BattleRoomServer&) = delete;
    BattleRoomServer& operator=(const BattleRoomServer&) = delete;

    // Whether the room exists and the game port is open.
    bool Ready() const { return joined.load(); }

    std::uint16_t port = 0;
    std::unique_ptr<Server::EmbeddedGameServer> server;
    MessageClient own;
    std::atomic<bool> joined{false};
    std::atomic<std::uint64_t> ownEvents{0};
    std::atomic<std::thread::id> ownThread{};
};

// Phones that join the room "battle" one at a time and send one stamped 60-byte custom event to
// Others per net tick. Every phone checks that each other phone's events arrive once and in
// order, and times each delivery from its send. Frames that are not such events are kept per
// phone, with their channel.
class RelayPhones
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr int MaximumPhones = 99;
    static constexpr std::size_t EventBodyLength = 60;
    static constexpr std::size_t LatencyBuckets = 20000; // 10 us each, up to 200 ms
    // The battle's net tick: 16.7 a second.
    static constexpr std::chrono::microseconds NetTick{59880};

    struct Frame
    {
        std::uint8_t channel = 0;
        std::vector<std::uint8_t> bytes;
    };

    struct Phone
    {
        ENetHost* host = nullptr;
        ENetPeer* peer = nullptr;
        std::string userId;
        std::uint16_t clientId = 0;
        bool configured = false; // the server told the client id
        std::int32_t actorNr = 0;
        std::size_t joins = 0; // join answers heard: its own and each later phone's
        bool connected = false;
        std::vector<std::uint8_t> event;
        std::uint32_t sent = 0;
        Clock::time_point nextSend;
        // Per sending phone: the next sequence number expected from it.
        std::array<std::uint32_t, MaximumPhones> expected{};
        std::vector<Frame> frames;
    };

    struct Figures
    {
        std::uint64_t deliveries = 0; // while measuring
        std::uint64_t gaps = 0;       // events skipped over
        std::uint64_t duplicated = 0; // events that came again or late
        std::array<std::uint64_t, LatencyBuckets> latency{};
        bool measuring = false;
    };

    struct Datagrams
    {
        std::uint64_t serverSent = 0;
        std::uint64_t serverReceived = 0;
    };

    // The server must listen on `port` already.
    RelayPhones(std::uint16_t port, int count) : _port(port)
    {
        EnetMemory::Initialize();
        phones.resize(static_cast<std::size_t>(std::clamp(count, 0, MaximumPhones)));
    }

    ~RelayPhones()
    {
        for (Phone& phone : phones)
        {
            if (phone.peer != nullptr && phone.connected)
            {
                enet_peer_disconnect_now(phone.peer, 0);
            }
            if (phone.host != nullptr)
            {
                enet_host_destroy(phone.host);
            }
        }
    }

    RelayPhones(const RelayPhones&) = delete;
    RelayPhones& operator=(const RelayPhones&) = delete;

    // Connects and joins the phones one at a time, so that each learns its actor number from its
    // own join answer. Each join waits until every phone in the room has heard of it, so that no
    // join notice arrives after this returns. False when one did not get in within the limit.
    bool Join(std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        for (std::size_t i = 0; i < phones.size(); ++i)
        {
            Phone& phone = phones[i];
            phone.userId = "phone" + std::to_string(i);
            phone.host = enet_host_create(nullptr, 1, 2, 0, 0);
            if (phone.host == nullptr)
            {
                return false;
            }
            ENetAddress address{};
            enet_address_set_host(&address, "127.0.0.1");
            address.port = _port;
            phone.peer = enet_host_connect(phone.host, &address, 2, 0);
            if (phone.peer == nullptr || !WaitForPhone([&] { return phone.configured; }, limit))
            {
                return false;
            }
            EnterRoomRequest join;
            join.roomName = "battle";
            join.userId = phone.userId;
            join.joinMode = 0;
            MessageWriterPtr writer = MessageWriter::Create();
            join.Write(*writer);
            SendFrame(i, Bytes(*Message::Create(OperationCode::JoinRoom, *writer)), true);
            const auto everyoneHeard = [&]
            {
                for (std::size_t j = 0; j <= i; ++j)
                {
                    if (phones[j].joins < i - j + 1)
                    {
                        return false;
                    }
                }
                return phone.actorNr != 0;
            };
            if (!WaitForPhone(everyoneHeard, limit))
            {
                return false;
            }
            phone.event = EventFrame(phone.actorNr);
        }
        return true;
    }

    static std::vector<std::uint8_t> Bytes(const Message& message)
    {
        std::vector<std::uint8_t> bytes(message.FrameLength());
        message.WriteFrame(bytes.data());
        return bytes;
    }

    // A custom event from `actorNr` to Others, not cached, whose body is EventBodyLength bytes: a
    // byte array ends it, and its last 16 bytes carry the sender's index, its sequence number and
    // the send time.
    static std::vector<std::uint8_t> EventFrame(std::int32_t actorNr)
    {
        for (std::size_t padding = 0; padding < 64; ++padding)
        {
            CustomEvent e;
            e.senderActorNr = actorNr;
            e.EventCode = 1;
            e.EventContent = Value(std::vector<std::uint8_t>(16 + padding, 0));
            MessageWriterPtr writer = MessageWriter::Create();
            e.Write(*writer);
            MessagePtr message = Message::Create(OperationCode::RaiseEvent, *writer);
            if (message->DataLength() == EventBodyLength)
            {
                return Bytes(*message);
            }
        }
        return {};
    }

    // Sends a frame from one phone at once: channel 0 reliable, channel 1 unreliable.
    void SendFrame(std::size_t index, const std::vector<std::uint8_t>& bytes, bool reliable)
    {
        Phone& phone = phones[index];
        ENetPacket* packet =
            enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (enet_peer_send(phone.peer, reliable ? 0 : 1, packet) != 0)
        {
            enet_packet_destroy(packet);
        }
        enet_host_flush(phone.host);
    }

    void StartSending(std::chrono::microseconds tick = NetTick)
    {
        _tick = tick;
        const Clock::time_point start = Clock::now();
        const auto count = static_cast<int>(phones.size());
        for (int i = 0; i < count; ++i)
        {
            phones[static_cast<std::size_t>(i)].nextSend = start + tick * i / std::max(1, count);
        }
    }

    // Runs the traffic until `until`: sends what is due (when `sending`), then waits on every
    // phone's socket and services the phones that have something.
    void Drive(Clock::time_point until, bool sending)
    {
        std::vector<pollfd> fds(phones.size());
        for (std::size_t i = 0; i < phones.size(); ++i)
        {
            fds[i].fd = phones[i].host->socket;
            fds[i].events = POLLIN;
        }
        Clock::time_point lastFullService = Clock::now();
        while (Clock::now() < until)
        {
            const Clock::time_point now = Clock::now();
            Clock::time_point next = until;
            for (std::size_t i = 0; i < phones.size(); ++i)
            {
                Phone& phone = phones[i];
                if (sending)
                {
                    if (phone.nextSend <= now)
                    {
                        SendEvent(i);
                        phone.nextSend += _tick;
                    }
                    next = std::min(next, phone.nextSend);
                }
            }
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
            const int timeout = static_cast<int>(std::clamp<std::int64_t>(wait.count(), 0, 5));
            if (::poll(fds.data(), fds.size(), timeout) > 0)
            {
                for (std::size_t i = 0; i < phones.size(); ++i)
                {
                    if ((fds[i].revents & POLLIN) != 0)
                    {
                        Service(phones[i]);
                    }
                }
            }
            if (Clock::now() - lastFullService > std::chrono::milliseconds(20))
            {
                // ENet's timers (pings, resends) run only when a host is serviced.
                ServiceAll();
                lastFullService = Clock::now();
            }
        }
    }

    void ServiceAll()
    {
        for (Phone& phone : phones)
        {
            if (phone.host != nullptr)
            {
                Service(phone);
            }
        }
    }

    std::uint64_t Sent() const
    {
        std::uint64_t sent = 0;
        for (const Phone& phone : phones)
        {
            sent += phone.sent;
        }
        return sent;
    }

    // Events received in order, over all phones.
    std::uint64_t ReceivedInOrder() const
    {
        std::uint64_t total = 0;
        for (const Phone& phone : phones)
        {
            for (std::uint32_t n : phone.expected)
            {
                total += n;
            }
        }
        return total;
    }

    // Events that should have arrived by now and did not (each event goes to every other phone).
    std::uint64_t Missing() const
    {
        const std::uint64_t expected = Sent() * (phones.empty() ? 0 : phones.size() - 1);
        const std::uint64_t received = ReceivedInOrder();
        return expected > received ? expected - received : 0;
    }

    // The server's UDP datagrams, as its phones counted them.
    Datagrams Count() const
    {
        Datagrams d;
        for (const Phone& phone : phones)
        {
            d.serverSent += phone.host->totalReceivedPackets;
            d.serverReceived += phone.host->totalSentPackets;
        }
        return d;
    }

    // Delivery time in milliseconds at quantile p (0..1) of the measured deliveries.
    double Percentile(double p) const
    {
        std::uint64_t total = 0;
        for (std::uint64_t n : figures.latency)
        {
            total += n;
        }
        const auto rank = static_cast<std::uint64_t>(p * static_cast<double>(total));
        std::uint64_t seen = 0;
        for (std::size_t i = 0; i < LatencyBuckets; ++i)
        {
            seen += figures.latency[i];
            if (seen > rank)
            {
                return static_cast<double>(i) * 0.01 + 0.005;
            }
        }
        return static_cast<double>(LatencyBuckets) * 0.01;
    }

    std::vector<Phone> phones;
    Figures figures;

private:
    static std::int64_t NowNanos()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
    }

    template <class Done> bool WaitForPhone(Done done, std::chrono::milliseconds limit)
    {
        const auto deadline = Clock::now() + limit;
        while (!done())
        {
            if (Clock::now() > deadline)
            {
                return false;
            }
            ::poll(nullptr, 0, 1);
            ServiceAll();
        }
        return true;
    }

    void SendEvent(std::size_t index)
    {
        Phone& phone = phones[index];
        const auto sender = static_cast<std::uint32_t>(index);
        const std::uint32_t sequence = phone.sent++;
        const std::int64_t time = NowNanos();
        std::uint8_t* tail = phone.event.data() + phone.event.size() - 16;
        std::memcpy(tail, &sender, 4);
        std::memcpy(tail + 4, &sequence, 4);
        std::memcpy(tail + 8, &time, 8);
        SendFrame(index, phone.event, true);
    }

    void Service(Phone& phone)
    {
        ENetEvent event;
        if (enet_host_service(phone.host, &event, 0) <= 0)
        {
            return;
        }
        do
        {
            Handle(phone, event);
        } while (enet_host_check_events(phone.host, &event) > 0);
    }

    void Handle(Phone& phone, const ENetEvent& event)
    {
        if (event.type == ENET_EVENT_TYPE_CONNECT)
        {
            phone.connected = true;
            return;
        }
        if (event.type != ENET_EVENT_TYPE_RECEIVE)
        {
            return;
        }
        const std::int64_t now = NowNanos();
        const std::uint8_t* data = event.packet->data;
        const std::size_t length = event.packet->dataLength;
        if (length >= 2 && (data[0] & Message::CommandFlag) != 0)
        {
            if (data[1] == Server::ClientManager::ConfigureCommandTag && length >= 4)
            {
                phone.clientId = static_cast<std::uint16_t>((data[2] << 8) | data[3]);
                phone.configured = true;
            }
        }
        else if (length == 2 + EventBodyLength && data[1] == OperationCode::RaiseEvent)
        {
            std::uint32_t sender = 0;
            std::uint32_t sequence = 0;
            std::int64_t sentAt = 0;
            std::memcpy(&sender, data + length - 16, 4);
            std::memcpy(&sequence, data + length - 12, 4);
            std::memcpy(&sentAt, data + length - 8, 8);
            Record(phone, sender, sequence, now - sentAt);
        }
        else if (length >= 2)
        {
            if (data[1] == OperationCode::JoinRoom)
            {
                ++phone.joins;
            }
            if (data[1] == OperationCode::JoinRoom && phone.actorNr == 0)
            {
                MessagePtr message = Message::Create(std::span<const std::uint8_t>(data, length), true);
                JoinAnswer answer;
                MessageReader reader = message->GetReader();
                if (answer.Read(reader) && answer.userId == phone.userId)
                {
                    phone.actorNr = answer.actorNr;
                }
            }
            phone.frames.push_back({event.channelID, {data, data + length}});
        }
        enet_packet_destroy(event.packet);
    }

    void Record(Phone& phone, std::uint32_t sender, std::uint32_t sequence, std::int64_t nanos)
    {
        if (sender >= phone.expected.size())
        {
            ++figures.duplicated;
            return;
        }
        std::uint32_t& expected = phone.expected[sender];
        if (sequence == expected)
        {
            ++expected;
        }
        else if (sequence > expected)
        {
            figures.gaps += sequence - expected;
            expected = sequence + 1;
        }
        else
        {
            ++figures.duplicated;
        }
        if (figures.measuring)
        {
            ++figures.deliveries;
            const auto bucket = static_cast<std::size_t>(std::max<std::int64_t>(0, nanos / 10000));
            ++figures.latency[std::min(bucket, LatencyBuckets - 1)];
        }
    }

    std::uint16_t _port;
    std::chrono::microseconds _tick = NetTick;
};

} // namespace Corvid::Network::Testing
