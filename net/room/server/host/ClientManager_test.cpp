#include "net/room/server/host/ClientManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Corvid::Network::Server
{
namespace
{

class Link final : public ServerConnection
{
public:
    bool SendMessageReliable(MessageBufferPtr) override { return true; }
    bool SendMessageUnreliable(MessageBufferPtr) override { return true; }
    bool Disconnect() override { return true; }
    ConnectionState GetConnectionState() const override { return ConnectionState::Connected; }
    std::optional<EndPoint> GetRemoteEndPoint(std::string_view) const override { return std::nullopt; }
    void Lose() { ReportLost(ConnectionLostCause::EnetTimeout); }
};

TEST(ClientManagerTest, ALostClientComesBackUnderTheIdSetForTheNextConnection)
{
    auto clients = std::make_shared<ClientManager>(10, std::make_shared<ServerLogger>());
    std::vector<std::uint16_t> ids;
    clients->AddClientConnectedHandler([&](ServerClient& client) { ids.push_back(client.ID()); });
    std::vector<std::shared_ptr<Link>> links;
    for (int i = 0; i < 3; ++i)
    {
        links.push_back(std::make_shared<Link>());
        ASSERT_TRUE(clients->HandleNewConnection(links.back()));
    }
    links[1]->Lose();
    ASSERT_EQ(clients->GetClient(1), nullptr);

    // The freed id again; a taken one gives the next free id after it.
    clients->SetNextId(1);
    links.push_back(std::make_shared<Link>());
    ASSERT_TRUE(clients->HandleNewConnection(links.back()));
    clients->SetNextId(0);
    links.push_back(std::make_shared<Link>());
    ASSERT_TRUE(clients->HandleNewConnection(links.back()));
    EXPECT_EQ(ids, (std::vector<std::uint16_t>{0, 1, 2, 1, 3}));
    EXPECT_NE(clients->GetClient(1), nullptr);
    clients->Dispose();
}

} // namespace
} // namespace Corvid::Network::Server
