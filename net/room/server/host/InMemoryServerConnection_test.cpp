#include "net/room/server/host/InMemoryServerConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/room/wire/Message.h"
#include "net/room/wire/MessageWriter.h"

namespace Corvid::Network::Server
{
namespace
{

// Records the tags of the frames the server side is handed.
class Tags final : public IServerConnectionHandler
{
public:
    void HandleFrame(std::span<const std::uint8_t> frame, SendMode) override
    {
        MessagePtr message = Message::Create(frame, true);
        seen += message ? static_cast<char>('0' + message->Tag()) : '?';
    }
    void HandleConnectionLost(ConnectionLostCause) override { lost = true; }
    std::string seen;
    bool lost = false;
};

// The link stepped by hand, as the poll thread would step it.
class HeldSendsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        link = std::make_shared<InMemoryServerConnection>(
            [this](const std::shared_ptr<ServerConnection>& connection)
            {
                connection->SetHandler(tags);
                return true;
            },
            std::make_shared<ServerLogger>());
        link->ClientConnect();
        link->PollStep();
    }
    void Send(std::uint8_t tag)
    {
        MessagePtr message = Message::Create(tag, *MessageWriter::Create());
        if (tag % 2 == 0)
            link->ClientSendMessageReliable(message->ToBuffer(), 0);
        else
            link->ClientSendMessageUnreliable(message->ToBuffer(), 0);
    }
    std::string Step()
    {
        link->PollStep();
        return std::exchange(tags->seen, {});
    }

    std::shared_ptr<Tags> tags = std::make_shared<Tags>();
    std::shared_ptr<InMemoryServerConnection> link;
};

TEST_F(HeldSendsTest, WithoutAHoldEverySendGoesAtTheNextStep)
{
    Send(1);
    Send(2);
    EXPECT_EQ(Step(), "12");
}

TEST_F(HeldSendsTest, SendsAfterAReleaseWaitForTheNextReleaseAndKeepTheirOrder)
{
    Send(1);
    link->ReleaseClientSends();
    Send(2);
    Send(3);
    EXPECT_EQ(Step(), "1") << "what came before the release goes";
    EXPECT_EQ(Step(), "") << "what came after waits, step after step";
    Send(4);
    link->ReleaseClientSends();
    Send(5);
    EXPECT_EQ(Step(), "234");
    EXPECT_EQ(Step(), "");
}

TEST_F(HeldSendsTest, TheEndOfTheHoldOrADisconnectLetsEverythingGo)
{
    link->ReleaseClientSends();
    Send(1);
    Send(2);
    EXPECT_EQ(Step(), "");
    link->StopHoldingClientSends();
    EXPECT_EQ(Step(), "12");
    Send(3);
    EXPECT_EQ(Step(), "3") << "no hold until the next release";

    link->ReleaseClientSends();
    Send(4);
    link->ClientDisconnect();
    EXPECT_EQ(Step(), "4");
    EXPECT_TRUE(tags->lost);
}

} // namespace
} // namespace Corvid::Network::Server
