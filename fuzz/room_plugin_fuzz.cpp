// The room plug-in on hostile traffic: the input is a sequence of frames, each handed to one of
// three connections (the server's own and two phones), after the room has been created and
// joined. Nothing may crash, leak or leave the room in a state that later frames trip over.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "net/room/protocol/DictionaryBodies.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/server/host/ClientManager.h"
#include "net/room/server/room/ForwardManager.h"
#include "net/room/wire/MessageWriter.h"

using namespace Corvid::Network;
using namespace Corvid::Network::Server;

namespace
{

class FuzzConnection final : public ServerConnection
{
public:
    bool SendMessageReliable(MessageBufferPtr) override { return true; }
    bool SendMessageUnreliable(MessageBufferPtr) override { return true; }
    bool Disconnect() override { return true; }
    ConnectionState GetConnectionState() const override { return ConnectionState::Connected; }
    std::optional<EndPoint> GetRemoteEndPoint(std::string_view) const override
    {
        return EndPoint{"10.0.0.2", 2};
    }
    void Deliver(std::span<const std::uint8_t> frame, SendMode mode) { ReportFrame(frame, mode); }
    void Lose() { ReportLost(ConnectionLostCause::EnetTimeout); }
    bool local = false;
};

// Delayed jobs are kept and dropped with the room: the fuzzer drives the poll thread's paths.
class InlineFiber final : public IRoomFiber
{
public:
    void Enqueue(std::function<void()> job) override { pending.push_back(std::move(job)); }
    FiberTimerPtr Schedule(std::function<void()> job, std::int64_t) override
    {
        pending.push_back(std::move(job));
        return std::make_shared<FiberTimer>();
    }
    void Dispose() override { pending.clear(); }
    std::vector<std::function<void()>> pending;
};

void Enter(FuzzConnection& c, std::uint8_t tag, const char* user)
{
    EnterRoomRequest r;
    r.roomName = "battle";
    r.userId = user;
    r.joinMode = 0;
    r.playerTtl = 1000;
    MessageWriterPtr w = MessageWriter::Create();
    r.Write(*w);
    MessagePtr m = Message::Create(tag, *w);
    c.Deliver(m->ToBuffer()->Span(), SendMode::Reliable);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto log = std::make_shared<ServerLogger>();
    auto clients = std::make_shared<ClientManager>(1000, log);
    ForwardManagerOptions options;
    options.limits.maxCachedPerActor = 16;
    options.limits.maxCachedPerRoom = 32;
    options.fiberFactory = [] { return std::make_unique<InlineFiber>(); };
    options.isLocalConnection = [](ServerClient& c)
    { return static_cast<FuzzConnection&>(c.Connection()).local; };
    {
        ForwardManager plugin(PluginLoadData{clients, log, nullptr}, options);
        std::vector<std::shared_ptr<FuzzConnection>> links;
        for (int i = 0; i < 3; ++i)
        {
            auto c = std::make_shared<FuzzConnection>();
            c->local = i == 0;
            clients->HandleNewConnection(c);
            links.push_back(c);
        }
        Enter(*links[0], OperationCode::CreateRoom, "server");
        Enter(*links[1], OperationCode::JoinRoom, "a");
        Enter(*links[2], OperationCode::JoinRoom, "b");

        // Each frame: one byte (connection and send mode, or a drop-out), one length byte, the frame.
        std::size_t at = 0;
        while (at + 2 <= size)
        {
            const std::uint8_t control = data[at];
            const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
            at += 2;
            FuzzConnection& link = *links[control % 3];
            if ((control & 0xF0) == 0xF0)
            {
                link.Lose();
                continue;
            }
            link.Deliver(std::span(data + at, length),
                         (control & 0x08) ? SendMode::Reliable : SendMode::Unreliable);
            at += length;
        }
    }
    clients->Dispose();
    return 0;
}
