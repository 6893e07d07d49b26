// Received frames as both ends take them in: the tagged-message client (configure command, ping
// acknowledgements, game frames) and the server's client object (length checks, strikes, pings,
// plug-in dispatch). Neither may crash or read out of bounds, whatever arrives.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/services/Log.h"
#include "net/room/server/host/ClientManager.h"
#include "net/room/transport/MessageClient.h"

namespace
{

using namespace Corvid::Network;

class NullConnection final : public Server::ServerConnection
{
public:
    bool SendMessageReliable(MessageBufferPtr) override { return true; }
    bool SendMessageUnreliable(MessageBufferPtr) override { return true; }
    bool Disconnect() override { return true; }
    ConnectionState GetConnectionState() const override { return ConnectionState::Connected; }
    std::optional<EndPoint> GetRemoteEndPoint(std::string_view) const override
    {
        return EndPoint{"0.0.0.0", 0};
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool quiet = []
    {
        Engine::Log::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    const std::span<const std::uint8_t> frame(data, size);

    MessageClient client;
    std::size_t seen = 0;
    client.SetMessageReceivedHandler(
        [&](const Message& message, SendMode)
        {
            MessageReader reader = message.GetReader();
            seen += reader.ReadString().size() + message.DataLength();
        });
    client.HandleMessageReceived(frame, size % 2 ? SendMode::Reliable : SendMode::Unreliable);

    auto log = std::make_shared<Server::ServerLogger>();
    auto manager = std::make_shared<Server::ClientManager>(3, log);
    manager->AddClientConnectedHandler(
        [&](Server::ServerClient& serverClient)
        {
            serverClient.AddMessageReceivedHandler(
                [&](Server::ServerClient&, const Message& message, SendMode)
                {
                    MessageReader reader = message.GetReader();
                    std::vector<std::int32_t> values;
                    reader.ReadInt32s(values);
                    seen += values.size();
                });
        });
    auto connection = std::make_shared<NullConnection>();
    manager->HandleNewConnection(connection);
    if (auto serverClient = manager->GetClient(0))
    {
        for (int i = 0; i < 4; ++i)
        {
            serverClient->HandleFrame(frame, SendMode::Reliable);
        }
    }
    return seen == static_cast<std::size_t>(-1);
}
