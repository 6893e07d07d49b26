/*
 * Checks the STUN codec byte for byte, then the host-and-port parser, and finally the client and
 * helper against a fake server on loopback. The codec tests build datagrams by hand, so an encoder
 * and a decoder that share a mistake cannot hide it from each other. The client tests turn a table
 * row into an answer callback, let a query run against it, and compare the verdict, the end points
 * and the number of requests that arrived. Callbacks needing the server's own address read it
 * through a pointer that must be set after the server is built and before the first query.
 */
#include "net/room/stun/STUNClient.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/loop/LogCapture.h"
#include "net/room/stun/STUNFakeServer.h"

namespace Corvid::Network
{
namespace
{

using Testing::STUNFakeServer;
using Bytes = std::vector<std::uint8_t>;

// Long enough for a loopback reply on a loaded machine; every expected silence costs one wait.
constexpr std::int32_t kTimeoutMs = 400;

// Joins byte strings in order, so a message can be composed from a shared attribute and
// hand-written ones. The caller pads each part itself.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
    {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// A header with the given attribute bytes and declared length.
Bytes StunMessage(std::uint16_t type, const STUNTransactionID& id, const Bytes& attributes, int declaredLength = -1)
{
    // A negative declared length means the true size. Other values let a test lie in the header:
    // 16 over the 12 bytes of kMapped points past the datagram, and 8 cuts the attribute short.
    const auto length = static_cast<std::uint16_t>(declaredLength < 0 ? attributes.size() : declaredLength);
    // Both fields go out high byte first, so type 0x0101 with 12 attribute bytes starts 01 01 00
    // 0C.
    Bytes bytes{static_cast<std::uint8_t>(type >> 8), static_cast<std::uint8_t>(type),
                static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
    // The 16 bytes here complete the 20-byte header. The magic cookie has no field of its own; it
    // is the first four bytes of the ID.
    bytes.insert(bytes.end(), id.begin(), id.end());
    return Concat({bytes, attributes});
}

// Starts with the magic cookie, which the XOR-encoded addresses below depend on: changing a byte
// here changes what they decode to.
const STUNTransactionID kCookieID{0x21, 0x12, 0xA4, 0x42, 0xb7, 0xe7, 0xa7, 0x01,
                                  0xbc, 0x34, 0xd6, 0x86, 0xfa, 0x87, 0xdf, 0xae};
// Type 1, length 8, a zero byte, family 1 (IPv4), then port 0x0D96, which is 13 * 256 + 150 =
// 3478, and the four address bytes.
const Bytes kMapped{0x00, 0x01, 0x00, 0x08, 0x00, 0x01, 0x0D, 0x96, 192, 0, 2, 1}; // 192.0.2.1:3478

TEST(STUNMessageTest, BindingRequestWithChangeRequestEncodesByteExact)
{
    STUNMessage request;
    request.MessageType = STUNMessageTypes::BindingRequest;
    request.TransactionID = kCookieID;
    // The value is a 32-bit flag word: 4 asks for another IP and 2 for another port, so both
    // together give the 6 expected below.
    request.Attributes.push_back(std::make_shared<STUNChangeRequestAttribute>(true, true));
    EXPECT_EQ(request.GetBytes(), StunMessage(0x0001, kCookieID, {0x00, 0x03, 0x00, 0x04, 0x00, 0x00, 0x00, 0x06}));

    // Assigning the list replaces the earlier attribute instead of adding a second one, leaving
    // only the port flag, 2.
    request.Attributes = {std::make_shared<STUNChangeRequestAttribute>(false, true)};
    EXPECT_EQ(request.GetBytes(), StunMessage(0x0001, kCookieID, {0x00, 0x03, 0x00, 0x04, 0x00, 0x00, 0x00, 0x02}));
}

TEST(STUNMessageTest, XorMappedAddressDecodesForBothFamilies)
{
    // The sample responses' addresses of RFC 5769: 192.0.2.1 and 2001:db8:1234:5678:11:2233:4455:6677, port 32853.
    struct Case
    {
        Bytes attribute;
        EndPoint expected;
    };
    // The port is XORed with the first two ID bytes: 0xA147 ^ 0x2112 = 0x8055 = 32853. The IPv4
    // address uses the first four, E1 12 A6 43 ^ 21 12 A4 42 = C0 00 02 01, or 192.0.2.1. The IPv6
    // address uses all sixteen, so that row also covers the part of the ID after the cookie.
    const Case cases[] = {
        {{0x00, 0x20, 0x00, 0x08, 0x00, 0x01, 0xa1, 0x47, 0xe1, 0x12, 0xa6, 0x43}, {"192.0.2.1", 32853}},
        {{0x00, 0x20, 0x00, 0x14, 0x00, 0x02, 0xa1, 0x47, 0x01, 0x13, 0xa9, 0xfa, 0xa5, 0xd3, 0xf1, 0x79,
          0xbc, 0x25, 0xf4, 0xb5, 0xbe, 0xd2, 0xb9, 0xd9},
         {"2001:db8:1234:5678:11:2233:4455:6677", 32853}},
    };
    for (const Case& c : cases)
    {
        STUNMessage message;
        ASSERT_TRUE(message.TryParse(StunMessage(0x0101, kCookieID, c.attribute)));
        EXPECT_EQ(message.MessageType, STUNMessageTypes::BindingResponse);
        const auto* xored = message.Find<STUNXorMappedAddressAttribute>();
        ASSERT_NE(xored, nullptr);
        EXPECT_EQ(xored->EndPoint, c.expected);
        // Both address attributes share a base class, but the lookup casts to the exact sibling
        // asked for, so an XORed address must not turn up as a plain one.
        EXPECT_EQ(message.Find<STUNMappedAddressAttribute>(), nullptr);
        // And back to the same bytes.
        EXPECT_EQ(message.GetBytes(), StunMessage(0x0101, kCookieID, c.attribute));
    }
}

TEST(STUNMessageTest, MalformedMessagesAreRefused)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    // Apart from the short header, the rows keep the header well formed or spoil only its length.
    // In the padding row a 5-byte value needs 3 more bytes to reach a multiple of four, but the
    // message ends at once. The last two rows have sound lengths and a good address in front; they
    // are refused because those attribute classes fail every parse, which rejects the whole
    // message.
    const Case cases[] = {
        {"short header", Bytes(19, 0)},
        {"header length past the datagram", StunMessage(0x0101, kCookieID, kMapped, 16)},
        {"attribute length past the message length", StunMessage(0x0101, kCookieID, kMapped, 8)},
        {"attribute length past the datagram",
         StunMessage(0x0101, kCookieID, {0x00, 0x01, 0xFF, 0xF0, 0x00, 0x01, 0x0D, 0x96, 192, 0, 2, 1})},
        {"attribute header cut", StunMessage(0x0101, kCookieID, {0x00, 0x01, 0x00})},
        {"padding past the message length",
         StunMessage(0x0101, kCookieID, {0x80, 0x22, 0x00, 0x05, 'a', 'b', 'c', 'd', 'e'})},
        {"IPv4 address with a longer value",
         StunMessage(0x0101, kCookieID, {0x00, 0x01, 0x00, 0x0C, 0x00, 0x01, 0x0D, 0x96, 192, 0, 2, 1, 0, 0, 0, 0})},
        {"IPv6 family with an IPv4 length",
         StunMessage(0x0101, kCookieID, {0x00, 0x01, 0x00, 0x08, 0x00, 0x02, 0x0D, 0x96, 192, 0, 2, 1})},
        {"unknown address family",
         StunMessage(0x0101, kCookieID, {0x00, 0x01, 0x00, 0x08, 0x00, 0x03, 0x0D, 0x96, 192, 0, 2, 1})},
        {"error code shorter than its fixed part", StunMessage(0x0111, kCookieID, {0x00, 0x09, 0x00, 0x03, 0, 0, 4, 0})},
        {"change request of the wrong size",
         StunMessage(0x0001, kCookieID, {0x00, 0x03, 0x00, 0x08, 0, 0, 0, 6, 0, 0, 0, 0})},
        {"message integrity", Concat({StunMessage(0x0101, kCookieID, Concat({kMapped, Bytes{0x00, 0x08, 0x00, 0x14}, Bytes(20, 7)}))})},
        {"reflected from",
         StunMessage(0x0101, kCookieID, Concat({kMapped, Bytes{0x00, 0x0B, 0x00, 0x08, 0x00, 0x01, 0, 1, 1, 2, 3, 4}}))},
    };
    for (const Case& c : cases)
    {
        // A fresh message for each row, since a failed parse may leave one partly filled.
        STUNMessage message;
        EXPECT_FALSE(message.TryParse(c.bytes)) << c.what;
    }
}

TEST(STUNMessageTest, UnknownAttributesAreSkippedWithTheirPadding)
{
    // A SOFTWARE-like attribute of 5 bytes padded to 8, then MAPPED-ADDRESS and an error code.
    const Bytes bytes = StunMessage(
        0x0111, kCookieID,
        Concat({Bytes{0x80, 0x22, 0x00, 0x05, 'c', 'o', 'r', 'v', 'o', 0, 0, 0}, kMapped,
                Bytes{0x00, 0x09, 0x00, 0x0B, 0x00, 0x00, 0x04, 20, 'U', 'n', 'k', 'n', 'o', 'w', 'n', 0}}));
    STUNMessage message;
    // The parser has to step over 4 header bytes, 5 value bytes and 3 padding bytes to land on the
    // mapped address. Skipping only the declared 5 would misread everything after it.
    ASSERT_TRUE(message.TryParse(bytes));
    // The unknown attribute leaves no entry behind, so only the address and the error code are
    // counted.
    ASSERT_EQ(message.Attributes.size(), 2u);
    ASSERT_NE(message.Find<STUNMappedAddressAttribute>(), nullptr);
    EXPECT_EQ(message.Find<STUNMappedAddressAttribute>()->EndPoint, (EndPoint{"192.0.2.1", 3478}));
    const auto* error = message.Find<STUNErrorCodeAttribute>();
    ASSERT_NE(error, nullptr);
    // The code is split into a hundreds digit and a remainder: 4 * 100 + 20 = 420.
    EXPECT_EQ(error->Error, STUNErrorCodes::UnknownAttribute);
    // The declared length 11 covers the 4 fixed bytes and 7 letters. The zero that follows is
    // padding and must not end up in the phrase.
    EXPECT_EQ(error->Phrase, "Unknown");
}

TEST(STUNUtilsTest, HostAndPortTexts)
{
    struct Case
    {
        const char* text;
        bool ok;
        EndPoint expected;
    };
    // Port 65536 is one above what 16 bits hold. More than one colon is refused, which rules out
    // IPv6 literals even in brackets. The localhost row expects the IPv4 loopback address, and the
    // last row relies on the reserved .invalid domain never resolving.
    const Case cases[] = {
        {"127.0.0.1:3478", true, {"127.0.0.1", 3478}},
        {"localhost:19302", true, {"127.0.0.1", 19302}},
        {"127.0.0.1", false, {}},
        {"127.0.0.1:", false, {}},
        {":3478", false, {}},
        {"127.0.0.1:65536", false, {}},
        {"127.0.0.1:34x", false, {}},
        {"127.0.0.1:-1", false, {}},
        {"a:1:2", false, {}},
        {"::1", false, {}},
        {"[::1]:3478", false, {}},
        {"no-such-host.invalid:3478", false, {}},
    };
    for (const Case& c : cases)
    {
        EndPoint endPoint;
        EXPECT_EQ(STUNUtils::TryParseHostAndPort(c.text, endPoint), c.ok) << c.text;
        // The end point is compared only after success; its content after a refusal is left
        // unspecified.
        if (c.ok)
        {
            EXPECT_EQ(endPoint, c.expected) << c.text;
        }
    }
}

// How the fake server's NAT looks to it. An empty mapping reports the request's real source.
struct Behaviour
{
    // Reported by the socket with index 0; the next field belongs to the other socket. Different
    // values in the two imitate a NAT whose mapping depends on the destination.
    std::optional<EndPoint> mappedPrimary = std::nullopt;
    std::optional<EndPoint> mappedAlternate = std::nullopt;
    // False means silence, as if the NAT or firewall had dropped the reply. It governs any request
    // with the IP flag, whether or not the port flag is set too.
    bool answerChangeIPAndPort = false;
    bool answerChangePort = false;
    // Has an effect only together with answerChangePort, which is checked first.
    bool garbleChangePort = false;
    // Overrides all the other settings.
    bool silent = false;
    bool withChangedAddress = true;
    std::optional<EndPoint> changedAddress = std::nullopt; // instead of the alternate port
};

// The server takes its callback at construction, yet the callback needs the server's alternate
// address. The pointer is therefore captured by reference and filled in later; the caller's
// variable must outlive the callback. The behaviour is copied, so it has no such constraint.
STUNFakeServer::Answer AnswerAs(const Behaviour& behaviour, const STUNFakeServer*& self)
{
    return [behaviour, &self](const STUNFakeServer::Request& request, int& replyFrom) -> std::optional<Bytes> {
        const auto* change = request.message.Find<STUNChangeRequestAttribute>();
        if (behaviour.silent)
        {
            return std::nullopt;
        }
        // The IP flag is tested before the port flag, because a request carrying both must count
        // as a change of IP and port.
        if (change && change->ChangeIP)
        {
            if (!behaviour.answerChangeIPAndPort)
            {
                return std::nullopt;
            }
            // Flips between socket 0 and socket 1, so the reply comes from a source the client has
            // not sent this request to.
            replyFrom = 1 - request.socketIndex;
        }
        else if (change && change->ChangePort)
        {
            if (!behaviour.answerChangePort)
            {
                return std::nullopt;
            }
            if (behaviour.garbleChangePort)
            {
                // Three bytes are fewer than the 20-byte header, so the client receives something
                // that cannot parse, which is a different case from silence.
                return Bytes{0x01, 0x01, 0x00};
            }
            replyFrom = 1 - request.socketIndex;
        }
        const auto& mapped = request.socketIndex == 0 ? behaviour.mappedPrimary : behaviour.mappedAlternate;
        STUNMessage reply;
        reply.MessageType = STUNMessageTypes::BindingResponse;
        // Echoed because the client reports a reply with another ID as BadTransactionID.
        reply.TransactionID = request.message.TransactionID;
        auto mappedAttribute = std::make_shared<STUNMappedAddressAttribute>();
        // Without a configured mapping the client is told its own source address, which is how it
        // concludes that there is no NAT.
        mappedAttribute->EndPoint = mapped.value_or(request.source);
        reply.Attributes.push_back(mappedAttribute);
        if (behaviour.withChangedAddress)
        {
            auto changed = std::make_shared<STUNChangedAddressAttribute>();
            // The argument of value_or is evaluated even when an address is configured, so self
            // must be set by the time any such reply is built.
            changed->EndPoint = behaviour.changedAddress.value_or(self->Alternate());
            reply.Attributes.push_back(changed);
        }
        return reply.GetBytes();
    };
}

// The receive timeout is static and so shared by all clients. It is shortened for each test and
// put back to the helper's default afterwards, not to whatever value it had before.
class STUNClientTest : public ::testing::Test
{
protected:
    void SetUp() override { STUNClient::ReceiveTimeout = kTimeoutMs; }
    void TearDown() override { STUNClient::ReceiveTimeout = STUNHelper::DefaultReceiveTimeout; }
};

TEST_F(STUNClientTest, ClassifiesTheNatFromTheServersAnswers)
{
    // Documentation addresses that cannot equal the loopback source, so the client must decide it
    // is behind a NAT. The second differs only in port, which is enough to make the mapping
    // symmetric.
    const EndPoint nat{"198.51.100.7", 40000};
    const EndPoint natOtherPort{"198.51.100.7", 40001};
    struct Case
    {
        const char* what;
        Behaviour behaviour;
        STUNQueryType queryType;
        STUNQueryError error;
        STUNNATType type;
        // Expected public end point: the NAT's, the local one (no NAT), or none.
        enum class Public { Nat, Local, None } publicEndPoint;
        // Requests the server should have seen, which shows how far the sequence of tests went.
        int requests;
    };
    using P = Case::Public;
    const Case cases[] = {
        {"open internet", {.answerChangeIPAndPort = true}, STUNQueryType::ExactNAT, STUNQueryError::Success,
         STUNNATType::OpenInternet, P::Local, 2},
        {"firewall that drops unsolicited replies", {}, STUNQueryType::ExactNAT, STUNQueryError::Success,
         STUNNATType::SymmetricUDPFirewall, P::Local, 2},
        {"full cone", {.mappedPrimary = nat, .mappedAlternate = nat, .answerChangeIPAndPort = true},
         STUNQueryType::ExactNAT, STUNQueryError::Success, STUNNATType::FullCone, P::Nat, 2},
        {"symmetric", {.mappedPrimary = nat, .mappedAlternate = natOtherPort}, STUNQueryType::ExactNAT,
         STUNQueryError::Success, STUNNATType::Symmetric, P::None, 3},
        {"restricted", {.mappedPrimary = nat, .mappedAlternate = nat, .answerChangePort = true},
         STUNQueryType::ExactNAT, STUNQueryError::Success, STUNNATType::Restricted, P::Nat, 4},
        {"port restricted", {.mappedPrimary = nat, .mappedAlternate = nat}, STUNQueryType::ExactNAT,
         STUNQueryError::Success, STUNNATType::PortRestricted, P::Nat, 4},
        {"unparseable answer to test III",
         {.mappedPrimary = nat, .mappedAlternate = nat, .answerChangePort = true, .garbleChangePort = true},
         STUNQueryType::ExactNAT, STUNQueryError::Timedout, STUNNATType::Unspecified, P::Nat, 4},
        {"UDP blocked", {.silent = true}, STUNQueryType::ExactNAT, STUNQueryError::Timedout,
         STUNNATType::Unspecified, P::None, 1},
        {"public address only", {.mappedPrimary = nat}, STUNQueryType::PublicIP, STUNQueryError::Success,
         STUNNATType::Unspecified, P::Nat, 1},
        {"open-NAT query stops without an answer to test II", {.mappedPrimary = nat}, STUNQueryType::OpenNAT,
         STUNQueryError::Success, STUNNATType::Unspecified, P::Nat, 2},
        {"behind a NAT without a changed address", {.mappedPrimary = nat, .withChangedAddress = false},
         STUNQueryType::ExactNAT, STUNQueryError::BadResponse, STUNNATType::Unspecified, P::Nat, 2},
        {"changed address the IPv4 socket cannot reach",
         {.mappedPrimary = nat, .changedAddress = EndPoint{"2001:db8::1", 3479}}, STUNQueryType::ExactNAT,
         STUNQueryError::BadResponse, STUNNATType::Unspecified, P::Nat, 2},
        {"changed address without a port",
         {.mappedPrimary = nat, .changedAddress = EndPoint{"127.0.0.1", 0}}, STUNQueryType::ExactNAT,
         STUNQueryError::BadResponse, STUNNATType::Unspecified, P::Nat, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Declared before the server so that it is destroyed after it, since the callback holds a
        // reference to it.
        const STUNFakeServer* self = nullptr;
        STUNFakeServer server(AnswerAs(c.behaviour, self));
        // Must come before the query, or a reply with a changed address would go through a null
        // pointer.
        self = &server;
        ASSERT_TRUE(server.Bound());
        const auto result = STUNClient::Query(server.Primary(), c.queryType, true);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->QueryError, c.error);
        EXPECT_EQ(result->NATType, c.type);
        // The last argument of the query asked for the socket to be closed, so the result carries
        // none.
        EXPECT_EQ(result->Socket, nullptr);
        EXPECT_EQ(result->ServerEndPoint, server.Primary());
        ASSERT_TRUE(result->LocalEndPoint.has_value());
        EXPECT_EQ(result->LocalEndPoint->address, "127.0.0.1");
        EXPECT_NE(result->LocalEndPoint->port, 0);
        switch (c.publicEndPoint)
        {
        case P::Nat:
            // An empty optional is unequal to any end point, so this also proves that one was
            // reported.
            EXPECT_EQ(result->PublicEndPoint, nat);
            break;
        case P::Local:
            EXPECT_EQ(result->PublicEndPoint, result->LocalEndPoint);
            break;
        case P::None:
            // Covers the symmetric case as well as blocked UDP: with a mapping per destination, no
            // single public end point holds for other peers.
            EXPECT_FALSE(result->PublicEndPoint.has_value());
            break;
        }
        EXPECT_EQ(server.Requests(), c.requests);
    }
}

TEST_F(STUNClientTest, RepliesToTestOneAreChecked)
{
    // Length 16 is the 4 fixed bytes plus the 12 characters of the phrase, already a multiple of
    // four, so no padding follows.
    const auto errorCode = Bytes{0x00, 0x09, 0x00, 0x10, 0x00, 0x00, 0x04, 20, 'U', 'n', 'k', 'n',
                                 'o',  'w',  'n',  ' ',  'A',  't',  't',  'r'};
    struct Case
    {
        const char* what;
        // Takes the request's ID so that a row can echo it and fail for its own reason; only the
        // wrong-transaction row ignores it.
        std::function<Bytes(const STUNTransactionID&)> reply;
        STUNQueryError error;
    };
    // An error reply counts as ServerError only if it carries an error code; without one it is a
    // BadResponse like the other unusable replies. The last row shows that an unknown attribute
    // does no harm, with 1 value byte and 3 of padding ahead of the address.
    const Case cases[] = {
        {"error reply", [&](const auto& id) { return StunMessage(0x0111, id, errorCode); }, STUNQueryError::ServerError},
        {"error reply without an error code", [](const auto& id) { return StunMessage(0x0111, id, kMapped); },
         STUNQueryError::BadResponse},
        {"another message type", [](const auto& id) { return StunMessage(0x0102, id, kMapped); },
         STUNQueryError::BadResponse},
        {"other transaction", [](const auto&) { return StunMessage(0x0101, kCookieID, kMapped); },
         STUNQueryError::BadTransactionID},
        {"message integrity",
         [](const auto& id) {
             return StunMessage(0x0101, id, Concat({kMapped, Bytes{0x00, 0x08, 0x00, 0x14}, Bytes(20, 7)}));
         },
         STUNQueryError::BadResponse},
        {"no mapped address", [](const auto& id) { return StunMessage(0x0101, id, {}); }, STUNQueryError::BadResponse},
        {"unknown attribute before the mapped address",
         [](const auto& id) { return StunMessage(0x0101, id, Concat({Bytes{0x80, 0x22, 0x00, 0x01, 'x', 0, 0, 0}, kMapped})); },
         STUNQueryError::Success},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        STUNFakeServer server([&](const STUNFakeServer::Request& request, int&) -> std::optional<Bytes> {
            return c.reply(request.message.TransactionID);
        });
        ASSERT_TRUE(server.Bound());
        // The public-address query ends after test I, so the row's reply is the only one that
        // decides the result.
        const auto result = STUNClient::Query(server.Primary(), STUNQueryType::PublicIP, true);
        EXPECT_EQ(result->QueryError, c.error);
        if (c.error == STUNQueryError::ServerError)
        {
            EXPECT_EQ(result->ServerError, STUNErrorCodes::UnknownAttribute);
            EXPECT_EQ(result->ServerErrorPhrase, "Unknown Attr");
        }
        if (c.error == STUNQueryError::Success)
        {
            EXPECT_EQ(result->PublicEndPoint, (EndPoint{"192.0.2.1", 3478}));
        }
    }
}

TEST_F(STUNClientTest, QueriesUseOneFreshTransactionIdAndKeepTheSocketOpenWhenAsked)
{
    // The lock and the list are declared before the server because its callback uses them for as
    // long as the server lives.
    std::mutex lock;
    std::vector<STUNTransactionID> ids;
    const STUNFakeServer* self = nullptr;
    auto answer = AnswerAs({.answerChangeIPAndPort = true}, self);
    // Wraps the ordinary answer to record each ID before replying, so the list is in order of
    // arrival.
    STUNFakeServer server([&](const STUNFakeServer::Request& request, int& replyFrom) {
        std::lock_guard guard(lock);
        ids.push_back(request.message.TransactionID);
        return answer(request, replyFrom);
    });
    self = &server;
    ASSERT_TRUE(server.Bound());
    // Passing false leaves the socket open and hands it over in the result; the valid descriptor
    // below confirms that it was not closed.
    const auto first = STUNClient::Query(server.Primary(), STUNQueryType::ExactNAT, false);
    ASSERT_NE(first->Socket, nullptr);
    EXPECT_GE(first->Socket->Fd(), 0);
    // Waiting on the future here finishes the second query before the IDs are read.
    const auto second = STUNClient::QueryAsync(server.Primary(), STUNQueryType::ExactNAT, true).get();
    EXPECT_EQ(second->NATType, STUNNATType::OpenInternet);
    // Being declared after the server, this guard is released before the server is destroyed, so a
    // callback waiting for the lock cannot hold up the shutdown.
    std::lock_guard guard(lock);
    // An open-internet verdict takes two requests, so two queries give four IDs. The first pair
    // must match, the second pair must match, and the pairs must differ.
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_EQ(ids[2], ids[3]);
    EXPECT_NE(ids[0], ids[2]);
}

TEST_F(STUNClientTest, HelperMovesOnFromASilentServerAndStopsAtAnUnusableText)
{
    // An empty optional means that no reply is sent, so the client runs into its timeout.
    STUNFakeServer silent([](const STUNFakeServer::Request&, int&) { return std::optional<Bytes>(); });
    const STUNFakeServer* self = nullptr;
    STUNFakeServer open(AnswerAs({.answerChangeIPAndPort = true}, self));
    self = &open;
    ASSERT_TRUE(silent.Bound() && open.Bound());
    const auto text = [](const EndPoint& endPoint) { return endPoint.address + ":" + std::to_string(endPoint.port); };

    Engine::LogCapture log;
    // The silent server comes first, so success is possible only if the helper goes on after a
    // timeout.
    const std::vector<std::string> servers{text(silent.Primary()), text(open.Primary())};
    const auto result = STUNHelper::Query(&servers, kTimeoutMs);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->QueryError, STUNQueryError::Success);
    EXPECT_EQ(result->NATType, STUNNATType::OpenInternet);
    EXPECT_EQ(result->ServerEndPoint, open.Primary());
    // The failed attempt is logged even though the query as a whole succeeds.
    EXPECT_TRUE(log.Contains("Query Error: Timedout"));
    EXPECT_TRUE(log.ContainsAnyKind("NAT Type: OpenInternet"));

    const std::vector<std::string> failing{text(silent.Primary())};
    // With no server left to try, the helper returns the last failed result instead of null or an
    // exception.
    const auto last = STUNHelper::Query(&failing, kTimeoutMs);
    EXPECT_EQ(last->QueryError, STUNQueryError::Timedout);
    EXPECT_TRUE(log.Contains("Failed to determine NAT type"));

    // The open server has already answered the earlier query, so the check at the end compares
    // with this count and not with zero.
    const int before = open.Requests();
    // Two colons make the first text unusable, whereas the second names a server that would
    // answer.
    const std::vector<std::string> unusable{"stun.example:3478:1", text(open.Primary())};
    EXPECT_THROW(
        {
            try
            {
                STUNHelper::Query(&unusable, kTimeoutMs);
            }
            catch (const std::runtime_error& e)
            {
                EXPECT_STREQ(e.what(), "Failed to resolve STUN server address");
                // The inner catch exists to check the message; without the rethrow the outer macro
                // would see no exception and fail.
                throw;
            }
        },
        std::runtime_error);
    // An unchanged count proves that the helper stopped at the bad text, unlike with a silent
    // server, where it tries the next one.
    EXPECT_EQ(open.Requests(), before);
}

} // namespace
} // namespace Corvid::Network
