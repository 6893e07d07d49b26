#pragma once

// Drives the room plug-in through its framework hooks: fake connections registered with a real
// client manager, frames handed in on the test thread, and room executors on a virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "net/room/protocol/DictionaryBodies.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/protocol/RoomMessageBodies.h"
#include "net/room/server/host/ClientManager.h"
#include "net/room/server/room/ForwardManager.h"
#include "net/room/wire/MessageWriter.h"

namespace Corvid::Network::Server::Testing
{

// Delayed jobs of every room, run when the test moves the clock.
class ManualClock
{
public:
    struct Job
    {
        std::int64_t due = 0;
        std::uint64_t sequence = 0;
        std::function<void()> run;
        FiberTimerPtr timer;
        std::shared_ptr<bool> disposed;
    };

    void Add(Job job)
    {
        job.sequence = _sequence++;
        _jobs.push_back(std::move(job));
    }

    // Runs every job that falls due up to now + ms, in due order.
    void Advance(std::int64_t ms)
    {
        const std::int64_t target = now + ms;
        for (;;)
        {
            auto next = std::min_element(_jobs.begin(), _jobs.end(),
                                         [](const Job& a, const Job& b) {
                                             return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
                                         });
            if (next == _jobs.end() || next->due > target)
            {
                break;
            }
            Job job = std::move(*next);
            _jobs.erase(next);
            now = std::max(now, job.due);
            if (!*job.disposed && !job.timer->IsCancelled())
            {
                job.run();
            }
        }
        now = target;
    }

    std::size_t Pending() const { return _jobs.size(); }

    std::int64_t now = 0;

private:
    std::vector<Job> _jobs;
    std::uint64_t _sequence = 0;
};

class ManualFiber final : public IRoomFiber
{
public:
    explicit ManualFiber(ManualClock& clock) : _clock(clock) {}
    ~ManualFiber() override { Dispose(); }

    void Enqueue(std::function<void()> job) override { Schedule(std::move(job), 0); }
    FiberTimerPtr Schedule(std::function<void()> job, std::int64_t delayMs) override
    {
        auto timer = std::make_shared<FiberTimer>();
        _clock.Add({_clock.now + std::max<std::int64_t>(delayMs, 0), 0, std::move(job), timer, _disposed});
        return timer;
    }
    void Dispose() override { *_disposed = true; }

private:
    ManualClock& _clock;
    std::shared_ptr<bool> _disposed = std::make_shared<bool>(false);
};

struct Received
{
    std::uint64_t sequence = 0; // across all connections, in send order
    std::uint8_t tag = 0;
    std::vector<std::uint8_t> body;
    SendMode mode = SendMode::Reliable;

    MessageReader Reader() const { return MessageReader(body); }
};

// A remote link as the server sees it; it records what the server sends.
class FakeConnection final : public ServerConnection
{
public:
    static std::uint64_t& NextSequence()
    {
        static std::uint64_t sequence = 0;
        return sequence;
    }

    explicit FakeConnection(EndPoint endPoint) : _endPoint(std::move(endPoint)) {}

    bool SendMessageReliable(MessageBufferPtr buffer) override
    {
        return Record(std::move(buffer), SendMode::Reliable);
    }
    bool SendMessageUnreliable(MessageBufferPtr buffer) override
    {
        return Record(std::move(buffer), SendMode::Unreliable);
    }
    bool Disconnect() override
    {
        _state = ConnectionState::Disconnected;
        return true;
    }
    ConnectionState GetConnectionState() const override { return _state; }
    std::optional<EndPoint> GetRemoteEndPoint(std::string_view) const override { return _endPoint; }

    void Deliver(std::span<const std::uint8_t> frame, SendMode mode) { ReportFrame(frame, mode); }
    void Lose(ConnectionLostCause cause)
    {
        _state = ConnectionState::Disconnected;
        ReportLost(cause);
    }

    std::vector<Received> received;
    bool local = false;
    std::uint16_t configuredId = 0;

private:
    bool Record(MessageBufferPtr buffer, SendMode mode)
    {
        MessagePtr m = Message::Create(buffer->Span(), true);
        if (m && m->IsCommandMessage() && m->Tag() == ClientManager::ConfigureCommandTag)
        {
            MessageReader reader = m->GetReader();
            configuredId = reader.ReadUInt16();
        }
        else if (m)
        {
            const auto body = m->Body();
            received.push_back({NextSequence()++, m->Tag(), {body.begin(), body.end()}, mode});
        }
        return true;
    }

    EndPoint _endPoint;
    ConnectionState _state = ConnectionState::Connected;
};

class CapturingWriter final : public IServerLogWriter
{
public:
    void WriteLine(ServerLogLevel, std::string_view, std::string_view message) override
    {
        std::lock_guard guard(lock);
        lines.emplace_back(message);
    }
    int Count(std::string_view text) const
    {
        std::lock_guard guard(lock);
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [text](const std::string& l)
                                              { return l.find(text) != std::string::npos; }));
    }

    mutable std::mutex lock;
    std::vector<std::string> lines;
};

struct Peer
{
    std::shared_ptr<FakeConnection> connection;
    std::uint16_t id = 0;
    std::int32_t actorNr = 0;

    std::vector<Received>& Inbox() { return connection->received; }
    std::vector<Received> Take()
    {
        std::vector<Received> r = std::move(connection->received);
        connection->received.clear();
        return r;
    }
    std::vector<std::uint8_t> Tags() const
    {
        std::vector<std::uint8_t> tags;
        for (const auto& r : connection->received)
        {
            tags.push_back(r.tag);
        }
        return tags;
    }
};

class RoomPluginTest : public ::testing::Test
{
protected:
    static constexpr const char* RoomName = "battle";

    void SetUp() override { Build({}); }

    void Build(ForwardLimits limits)
    {
        plugin.reset();
        logWriter = std::make_shared<CapturingWriter>();
        auto logger = std::make_shared<ServerLogger>();
        const ServerLogLevel levels[] = {ServerLogLevel::Info, ServerLogLevel::Warning, ServerLogLevel::Error,
                                         ServerLogLevel::Fatal};
        logger->AddWriter(logWriter, levels);
        log = logger;
        clients = std::make_shared<ClientManager>(3, log);
        ForwardManagerOptions options;
        options.limits = limits;
        options.clientCallRule = clientCallRule;
        options.viewStates = viewStates;
        options.fiberFactory = [this] { return std::make_unique<ManualFiber>(clock); };
        options.isLocalConnection = [](ServerClient& c)
        {
            auto* fake = dynamic_cast<FakeConnection*>(&c.Connection());
            return fake && fake->local;
        };
        plugin = std::make_unique<ForwardManager>(PluginLoadData{clients, log, nullptr}, options);
    }

    void TearDown() override
    {
        plugin.reset();
        clients->Dispose();
    }

    // The plug-in's rule for remote calls from clients, for the next Build.
    std::function<ClientCallRule(std::int32_t)> clientCallRule;

    // A connection; `local` stands for the process's own in-memory client.
    Peer Connect(bool local = false, EndPoint endPoint = {"203.0.113.7", 50123})
    {
        auto connection = std::make_shared<FakeConnection>(endPoint);
        connection->local = local;
        const std::size_t before = clients->Count();
        EXPECT_TRUE(clients->HandleNewConnection(connection));
        EXPECT_EQ(clients->Count(), before + 1);
        Peer peer;
        peer.connection = connection;
        peer.id = connection->configuredId;
        connection->received.clear();
        return peer;
    }

    void Send(Peer& from, std::uint8_t tag, const MessageWriter& writer, SendMode mode = SendMode::Reliable)
    {
        MessagePtr message = Message::Create(tag, writer);
        MessageBufferPtr frame = message->ToBuffer();
        from.connection->Deliver(frame->Span(), mode);
    }

    template <class Body>
    void SendBody(Peer& from, std::uint8_t tag, const Body& body, SendMode mode = SendMode::Reliable)
    {
        MessageWriterPtr writer = MessageWriter::Create();
        body.Write(*writer);
        Send(from, tag, *writer, mode);
    }

    static EnterRoomRequest Entry(std::string user, std::uint8_t joinMode = 0, std::string room = RoomName)
    {
        EnterRoomRequest r;
        r.roomName = std::move(room);
        r.userId = user;
        r.joinMode = joinMode;
        Table props;
        props.entries.push_back({Value(std::uint8_t{255}), Value("nick-" + user)});
        props.entries.push_back({Value(std::uint8_t{253}), Value(user)});
        r.playerProperties = props;
        Table options;
        options.entries.push_back({Value(std::uint8_t{253}), Value(true)});
        options.entries.push_back({Value(std::uint8_t{254}), Value(true)});
        options.entries.push_back({Value(std::uint8_t{244}), Value("battle-game")});
        options.entries.push_back({Value(std::uint8_t{250}), Value(std::vector<std::string>{})});
        r.gameProperties = options;
        return r;
    }

    // The battle server's own client creates the room and becomes actor 1.
    Peer CreateRoom(std::int32_t playerTtl = 0, std::uint8_t maxPlayers = 0)
    {
        Peer host = Connect(true);
        EnterRoomRequest r = Entry("server");
        if (playerTtl != 0)
        {
            r.playerTtl = playerTtl;
        }
        if (maxPlayers != 0)
        {
            r.gameProperties->entries.push_back({Value(std::uint8_t{255}), Value(maxPlayers)});
        }
        SendBody(host, OperationCode::CreateRoom, r);
        host.actorNr = AnswerOf(host).actorNr;
        host.Take();
        return host;
    }

    Peer JoinPhone(const std::string& user, std::uint8_t mode = 0)
    {
        Peer phone = Connect();
        SendBody(phone, OperationCode::JoinRoom, Entry(user, mode));
        phone.actorNr = AnswerOf(phone).actorNr;
        return phone;
    }

    // The first join answer in the peer's inbox.
    static JoinAnswer AnswerOf(Peer& peer)
    {
        for (const auto& r : peer.Inbox())
        {
            if (r.tag == OperationCode::JoinRoom)
            {
                JoinAnswer a;
                MessageReader reader = r.Reader();
                EXPECT_TRUE(a.Read(reader));
                return a;
            }
        }
        ADD_FAILURE() << "no join answer";
        return {};
    }

    static std::optional<std::int16_t> FailureOf(Peer& peer)
    {
        for (const auto& r : peer.Inbox())
        {
            if (r.tag == OperationCode::JoinRoomFailed)
            {
                MessageReader reader = r.Reader();
                return reader.ReadInt16();
            }
        }
        return std::nullopt;
    }

    std::shared_ptr<Room> TheRoom() { return plugin->Rooms().GetRoom(RoomName); }

    void ClearAll(std::initializer_list<Peer*> peers)
    {
        for (Peer* p : peers)
        {
            p->Take();
        }
    }

    ManualClock clock;
    // What the game tells the room of its views; none: state is relayed unchecked.
    ViewStateBoard* viewStates = nullptr;
    std::shared_ptr<CapturingWriter> logWriter;
    std::shared_ptr<const ServerLogger> log;
    std::shared_ptr<ClientManager> clients;
    std::unique_ptr<ForwardManager> plugin;
};

} // namespace Corvid::Network::Server::Testing
