/*
 * Runs the NAT check against a local fake STUN server and looks at the result kept in the facade's
 * shared state. The first check gets answers that echo the request's source and must store a
 * successful result. The second gets an unusable server text and must clear that result without
 * throwing, so the order of the two calls matters.
 */
#include <gtest/gtest.h>

#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/FacadeTestSupport.h"
#include "net/room/stun/STUNClient.h"
#include "net/room/stun/STUNFakeServer.h"

namespace Corvid::Network
{
namespace
{

using CorvidNetworkNatTest = Testing::OfflineFacadeTest;

// Gives the address:port form that the check takes for a server.
std::string Text(const EndPoint& endPoint)
{
    return endPoint.address + ":" + std::to_string(endPoint.port);
}

TEST_F(CorvidNetworkNatTest, KeepsTheQueryResultAndDropsItWhenAServerTextIsUnusable)
{
    // Answers as a server sees a host without NAT: the request's own source, from either port.
    Testing::STUNFakeServer server([](const Testing::STUNFakeServer::Request& request, int& replyFrom) {
        // A request to change the IP is answered from index 1 instead of the default.
        if (const auto* change = request.message.Find<STUNChangeRequestAttribute>(); change && change->ChangeIP)
        {
            replyFrom = 1;
        }
        STUNMessage reply;
        reply.MessageType = STUNMessageTypes::BindingResponse;
        // The reply carries the request's transaction ID, which is how STUN pairs an answer with
        // its question.
        reply.TransactionID = request.message.TransactionID;
        auto mapped = std::make_shared<STUNMappedAddressAttribute>();
        mapped->EndPoint = request.source;
        reply.Attributes.push_back(mapped);
        return std::optional(reply.GetBytes());
    });
    ASSERT_TRUE(server.Bound());
    ASSERT_EQ(CorvidNetwork::State().StunQueryResult, nullptr);

    CorvidNetwork::VerifyNATType({Text(server.Primary())}, 1000);
    const auto result = CorvidNetwork::State().StunQueryResult;
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->QueryError, STUNQueryError::Success);
    EXPECT_EQ(result->NATType, STUNNATType::OpenInternet);
    EXPECT_EQ(result->Socket, nullptr);

    // The state still holds the first result here, so the null below proves that a failed query
    // replaces it.
    EXPECT_NO_THROW(CorvidNetwork::VerifyNATType({"no port"}, 200));
    EXPECT_EQ(CorvidNetwork::State().StunQueryResult, nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogKind::Exception, "Failed to resolve STUN server address"));
}

} // namespace
} // namespace Corvid::Network
