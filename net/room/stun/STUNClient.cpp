#include "net/room/stun/STUNClient.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <random>
#include <stdexcept>
#include <system_error>

#include "framework/log/LogUtils.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

std::atomic<std::int32_t> STUNClient::ReceiveTimeout{5000};

const char* ToString(STUNQueryError error)
{
    switch (error)
    {
    case STUNQueryError::Success: return "Success";
    case STUNQueryError::ServerError: return "ServerError";
    case STUNQueryError::BadResponse: return "BadResponse";
    case STUNQueryError::BadTransactionID: return "BadTransactionID";
    case STUNQueryError::Timedout: return "Timedout";
    case STUNQueryError::NotSupported: return "NotSupported";
    }
    return "Unknown";
}

const char* ToString(STUNNATType type)
{
    switch (type)
    {
    case STUNNATType::Unspecified: return "Unspecified";
    case STUNNATType::OpenInternet: return "OpenInternet";
    case STUNNATType::FullCone: return "FullCone";
    case STUNNATType::Restricted: return "Restricted";
    case STUNNATType::PortRestricted: return "PortRestricted";
    case STUNNATType::Symmetric: return "Symmetric";
    case STUNNATType::SymmetricUDPFirewall: return "SymmetricUDPFirewall";
    }
    return "Unknown";
}

const char* ToString(STUNNatMappingBehavior behavior)
{
    switch (behavior)
    {
    case STUNNatMappingBehavior::EndpointIndependentMapping: return "EndpointIndependentMapping";
    case STUNNatMappingBehavior::AddressDependMapping: return "AddressDependMapping";
    case STUNNatMappingBehavior::AddressAndPortDependMapping: return "AddressAndPortDependMapping";
    }
    return "Unknown";
}

const char* ToString(STUNNatFilteringBehavior behavior)
{
    switch (behavior)
    {
    case STUNNatFilteringBehavior::Unspecified: return "Unspecified";
    case STUNNatFilteringBehavior::EndpointIndependentFiltering: return "EndpointIndependentFiltering";
    case STUNNatFilteringBehavior::AddressDependFiltering: return "AddressDependFiltering";
    case STUNNatFilteringBehavior::AddressAndPortDependFiltering: return "AddressAndPortDependFiltering";
    }
    return "Unknown";
}

std::shared_ptr<STUNSocket> STUNSocket::Open()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        throw std::system_error(errno, std::generic_category(), "STUN socket");
    }
    auto socket = std::make_shared<STUNSocket>(fd);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        throw std::system_error(errno, std::generic_category(), "STUN socket bind");
    }
    return socket;
}

STUNSocket::~STUNSocket()
{
    if (_fd >= 0)
    {
        ::close(_fd);
    }
}

namespace
{

std::string ToText(const std::optional<EndPoint>& endPoint)
{
    return endPoint ? endPoint->address + ":" + std::to_string(endPoint->port) : std::string();
}

// Only IPv4 end points with a port can be reached from the client's IPv4 socket.
std::optional<sockaddr_in> ToSockaddr(const EndPoint& endPoint)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    if (endPoint.port <= 0 || endPoint.port > 0xFFFF ||
        ::inet_pton(AF_INET, endPoint.address.c_str(), &address.sin_addr) != 1)
    {
        return std::nullopt;
    }
    address.sin_port = htons(static_cast<std::uint16_t>(endPoint.port));
    return address;
}

EndPoint FromSockaddr(const sockaddr_in& address)
{
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return EndPoint{text, ntohs(address.sin_port)};
}

// The socket's port, and for a wildcard-bound socket the address of the interface that carries
// traffic to `server` (a connected scratch socket sends nothing but gets the route's source).
std::optional<EndPoint> LocalEndPointOf(int fd, const sockaddr_in& server)
{
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0)
    {
        return std::nullopt;
    }
    if (local.sin_addr.s_addr == htonl(INADDR_ANY))
    {
        const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (probe >= 0)
        {
            sockaddr_in routed{};
            socklen_t routedLength = sizeof routed;
            if (::connect(probe, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0 &&
                ::getsockname(probe, reinterpret_cast<sockaddr*>(&routed), &routedLength) == 0)
            {
                local.sin_addr = routed.sin_addr;
            }
            ::close(probe);
        }
    }
    return FromSockaddr(local);
}

STUNTransactionID NewTransactionID(NATTypeDetectionRFC rfc)
{
    // Straight from the system's entropy source, no seeded generator in between.
    std::random_device entropy;
    STUNTransactionID id{};
    for (std::size_t i = 0; i < id.size(); i += 4)
    {
        const std::uint32_t word = entropy();
        for (std::size_t j = 0; j < 4; ++j)
        {
            id[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
        }
    }
    if (rfc == NATTypeDetectionRFC::Rfc5780)
    {
        // The cookie, then the first 12 random bytes.
        for (std::size_t i = id.size() - 1; i >= 4; --i)
        {
            id[i] = id[i - 4];
        }
        std::copy(STUNMagicCookie.begin(), STUNMagicCookie.end(), id.begin());
    }
    return id;
}

enum class Outcome
{
    Reply,
    NoReply,
    Unparseable,
    WrongID,
};

struct Exchange
{
    Outcome outcome = Outcome::NoReply;
    STUNMessage reply;
};

class Session
{
public:
    Session(const STUNSocket& socket, const STUNTransactionID& id) : _fd(socket.Fd()), _id(id) {}

    // Sends one binding request and waits for one datagram.
    Exchange Run(const sockaddr_in& to, std::optional<STUNChangeRequestAttribute> change)
    {
        STUNMessage request;
        request.MessageType = STUNMessageTypes::BindingRequest;
        request.TransactionID = _id;
        if (change)
        {
            request.Attributes.push_back(std::make_shared<STUNChangeRequestAttribute>(*change));
        }
        const auto bytes = request.GetBytes();
        if (::sendto(_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0)
        {
            throw std::system_error(errno, std::generic_category(), "STUN send");
        }
        Exchange exchange;
        const auto received = STUNUtils::Receive(_fd, STUNClient::ReceiveTimeout.load());
        if (!received)
        {
            exchange.outcome = Outcome::NoReply;
        }
        else if (!exchange.reply.TryParse(*received))
        {
            exchange.outcome = Outcome::Unparseable;
        }
        else if (!STUNUtils::ByteArrayCompare(exchange.reply.TransactionID, _id))
        {
            exchange.outcome = Outcome::WrongID;
        }
        else
        {
            exchange.outcome = Outcome::Reply;
        }
        return exchange;
    }

private:
    int _fd;
    STUNTransactionID _id;
};

void SetReplyError(const STUNMessage& reply, STUNQueryResult& result)
{
    const auto* error = reply.MessageType == STUNMessageTypes::BindingErrorResponse
                            ? reply.Find<STUNErrorCodeAttribute>()
                            : nullptr;
    if (error)
    {
        result.QueryError = STUNQueryError::ServerError;
        result.ServerError = error->Error;
        result.ServerErrorPhrase = error->Phrase;
    }
    else
    {
        result.QueryError = STUNQueryError::BadResponse;
    }
}

// The common reply check: false with the result's error set unless the reply is a binding response.
bool CheckReply(const Exchange& exchange, STUNQueryResult& result)
{
    switch (exchange.outcome)
    {
    case Outcome::NoReply:
        result.QueryError = STUNQueryError::Timedout;
        return false;
    case Outcome::Unparseable:
        result.QueryError = STUNQueryError::BadResponse;
        return false;
    case Outcome::WrongID:
        result.QueryError = STUNQueryError::BadTransactionID;
        return false;
    case Outcome::Reply:
        break;
    }
    if (exchange.reply.MessageType != STUNMessageTypes::BindingResponse)
    {
        SetReplyError(exchange.reply, result);
        return false;
    }
    return true;
}

std::optional<EndPoint> EndPointOf(const STUNEndPointAttribute* attribute)
{
    return attribute ? std::optional<EndPoint>(attribute->EndPoint) : std::nullopt;
}

std::unique_ptr<STUNQueryResult> QueryRfc3489(std::shared_ptr<STUNSocket> socket, const EndPoint& server,
                                              STUNQueryType queryType)
{
    auto result = std::make_unique<STUNQueryResult>();
    result->Socket = socket;
    result->ServerEndPoint = server;
    result->QueryType = queryType;
    const auto serverAddress = ToSockaddr(server);
    if (!serverAddress)
    {
        result->QueryError = STUNQueryError::BadResponse;
        return result;
    }
    Session session(*socket, NewTransactionID(NATTypeDetectionRFC::Rfc3489));

    // Test I
    const Exchange test1 = session.Run(*serverAddress, std::nullopt);
    result->LocalEndPoint = LocalEndPointOf(socket->Fd(), *serverAddress);
    if (!CheckReply(test1, *result))
    {
        return result;
    }
    const auto mapped = EndPointOf(test1.reply.Find<STUNMappedAddressAttribute>());
    if (!mapped)
    {
        result->QueryError = STUNQueryError::BadResponse;
        return result;
    }
    result->PublicEndPoint = mapped;
    const auto changed = EndPointOf(test1.reply.Find<STUNChangedAddressAttribute>());
    if (queryType == STUNQueryType::PublicIP)
    {
        return result;
    }

    // Test II
    const Exchange test2 = session.Run(*serverAddress, STUNChangeRequestAttribute(true, true));
    if (mapped == result->LocalEndPoint)
    {
        if (test2.outcome == Outcome::NoReply)
        {
            result->NATType = STUNNATType::SymmetricUDPFirewall;
        }
        else if (CheckReply(test2, *result))
        {
            result->NATType = STUNNATType::OpenInternet;
        }
        return result;
    }
    if (test2.outcome != Outcome::NoReply)
    {
        if (CheckReply(test2, *result))
        {
            result->NATType = STUNNATType::FullCone;
        }
        return result;
    }
    if (queryType == STUNQueryType::OpenNAT)
    {
        return result;
    }
    // A changed address the socket cannot reach is as useless as none.
    const auto changedAddress = changed ? ToSockaddr(*changed) : std::nullopt;
    if (!changedAddress)
    {
        result->QueryError = STUNQueryError::BadResponse;
        return result;
    }

    // Test I to the changed address
    const Exchange test12 = session.Run(*changedAddress, std::nullopt);
    if (!CheckReply(test12, *result))
    {
        return result;
    }
    const auto mapped2 = EndPointOf(test12.reply.Find<STUNMappedAddressAttribute>());
    if (!mapped2)
    {
        result->QueryError = STUNQueryError::BadResponse;
        return result;
    }
    if (mapped2 != mapped)
    {
        result->NATType = STUNNATType::Symmetric;
        result->PublicEndPoint.reset();
        return result;
    }

    // Test III
    const Exchange test3 = session.Run(*changedAddress, STUNChangeRequestAttribute(false, true));
    switch (test3.outcome)
    {
    case Outcome::NoReply:
        result->NATType = STUNNATType::PortRestricted;
        break;
    case Outcome::Unparseable:
        result->QueryError = STUNQueryError::Timedout;
        break;
    case Outcome::WrongID:
        result->QueryError = STUNQueryError::BadTransactionID;
        break;
    case Outcome::Reply:
        if (test3.reply.MessageType == STUNMessageTypes::BindingResponse)
        {
            result->NATType = STUNNATType::Restricted;
        }
        else
        {
            SetReplyError(test3.reply, *result);
        }
        break;
    }
    return result;
}

std::vector<std::string> HostAddresses()
{
    std::vector<std::string> addresses;
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
    {
        return addresses;
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &list) != 0)
    {
        return addresses;
    }
    for (const addrinfo* entry = list; entry; entry = entry->ai_next)
    {
        char text[INET6_ADDRSTRLEN] = {};
        const void* address = entry->ai_family == AF_INET
                                  ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(entry->ai_addr)->sin_addr)
                                  : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(entry->ai_addr)->sin6_addr);
        if ((entry->ai_family == AF_INET || entry->ai_family == AF_INET6) &&
            ::inet_ntop(entry->ai_family, address, text, sizeof text))
        {
            addresses.emplace_back(text);
        }
    }
    ::freeaddrinfo(list);
    return addresses;
}

std::unique_ptr<STUNQueryResult> QueryRfc5780(std::shared_ptr<STUNSocket> socket, const EndPoint& server,
                                              STUNQueryType queryType)
{
    auto result = std::make_unique<STUNQueryResultEx>();
    result->Socket = socket;
    result->ServerEndPoint = server;
    result->QueryType = queryType;
    result->LocalIpAddresses = HostAddresses();
    const auto serverAddress = ToSockaddr(server);
    if (!serverAddress)
    {
        result->QueryError = STUNQueryError::BadResponse;
        return result;
    }
    Session session(*socket, NewTransactionID(NATTypeDetectionRFC::Rfc5780));

    const Exchange test1 = session.Run(*serverAddress, std::nullopt);
    result->LocalEndPoint = LocalEndPointOf(socket->Fd(), *serverAddress);
    if (!CheckReply(test1, *result))
    {
        return result;
    }
    std::optional<EndPoint> mapped = EndPointOf(test1.reply.Find<STUNXorMappedAddressAttribute>());
    if (mapped)
    {
        result->PublicEndPoint = mapped;
    }
    else if ((mapped = EndPointOf(test1.reply.Find<STUNMappedAddressAttribute>())))
    {
        LogUtils::Warning("Could not find STUNXorMappedAddressAttribute for the response. Fallback to RFC3489");
    }
    else
    {
        LogUtils::Error("Could not find STUNMappedAddressAttribute for the response.");
        result->QueryError = STUNQueryError::BadResponse;
        return result;
    }
    if (mapped == result->LocalEndPoint)
    {
        result->NATType = STUNNATType::OpenInternet;
    }
    auto alternate = EndPointOf(test1.reply.Find<STUNOtherAddressAttribute>());
    if (!alternate)
    {
        alternate = EndPointOf(test1.reply.Find<STUNChangedAddressAttribute>());
    }
    const auto alternatePrimaryPort =
        alternate ? ToSockaddr(EndPoint{alternate->address, server.port}) : std::nullopt;
    const auto alternateAddress = alternate ? ToSockaddr(*alternate) : std::nullopt;
    if (!alternatePrimaryPort || !alternateAddress)
    {
        result->QueryError = STUNQueryError::NotSupported;
        return result;
    }

    // Tests II and III look only at the mapped address of whatever parses.
    const Exchange test2 = session.Run(*alternatePrimaryPort, std::nullopt);
    if (test2.outcome == Outcome::NoReply || test2.outcome == Outcome::Unparseable)
    {
        result->QueryError = STUNQueryError::NotSupported;
        return result;
    }
    const auto mapped2 = EndPointOf(test2.reply.Find<STUNXorMappedAddressAttribute>());
    if (!mapped2 || mapped2 == mapped)
    {
        result->MappingBehavior = STUNNatMappingBehavior::EndpointIndependentMapping;
    }
    else
    {
        const Exchange test3 = session.Run(*alternateAddress, std::nullopt);
        if (test3.outcome == Outcome::NoReply || test3.outcome == Outcome::Unparseable)
        {
            result->QueryError = STUNQueryError::NotSupported;
            return result;
        }
        const auto mapped3 = EndPointOf(test3.reply.Find<STUNXorMappedAddressAttribute>());
        result->MappingBehavior = !mapped3             ? STUNNatMappingBehavior::EndpointIndependentMapping
                                  : mapped3 == mapped2 ? STUNNatMappingBehavior::AddressDependMapping
                                                       : STUNNatMappingBehavior::AddressAndPortDependMapping;
    }
    result->NATType = STUNNATType::Unspecified;
    result->FilteringBehavior = STUNNatFilteringBehavior::Unspecified;
    return result;
}

} // namespace

bool STUNUtils::TryParseHostAndPort(const std::string& text, EndPoint& endPoint)
{
    const auto colon = text.find(':');
    if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos)
    {
        return false;
    }
    const std::string host = text.substr(0, colon);
    const std::string portText = text.substr(colon + 1);
    std::uint16_t port = 0;
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (host.empty() || portText.empty() || error != std::errc() || end != portText.data() + portText.size())
    {
        return false;
    }
    in_addr literal{};
    if (::inet_pton(AF_INET, host.c_str(), &literal) == 1)
    {
        endPoint = EndPoint{host, port};
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || list == nullptr)
    {
        return false;
    }
    sockaddr_in first = *reinterpret_cast<const sockaddr_in*>(list->ai_addr);
    ::freeaddrinfo(list);
    first.sin_port = htons(port);
    endPoint = FromSockaddr(first);
    return true;
}

std::optional<std::vector<std::uint8_t>> STUNUtils::Receive(int fd, std::int32_t timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max<std::int32_t>(timeoutMs, 0));
    pollfd wait{fd, POLLIN, 0};
    while (true)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const int ready = ::poll(&wait, 1, static_cast<int>(std::max<std::int64_t>(left, 0)));
        if (ready < 0 && errno == EINTR)
        {
            continue;
        }
        if (ready <= 0 || (wait.revents & POLLIN) == 0)
        {
            return std::nullopt;
        }
        break;
    }
    std::vector<std::uint8_t> buffer(2048);
    const ssize_t received = ::recvfrom(fd, buffer.data(), buffer.size(), 0, nullptr, nullptr);
    if (received < 0)
    {
        return std::nullopt;
    }
    buffer.resize(static_cast<std::size_t>(received));
    return buffer;
}

bool STUNUtils::ByteArrayCompare(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

std::unique_ptr<STUNQueryResult> STUNClient::Query(const EndPoint& server, STUNQueryType queryType, bool closeSocket,
                                                   NATTypeDetectionRFC rfc)
{
    auto result = Query(STUNSocket::Open(), server, queryType, rfc);
    if (closeSocket)
    {
        result->Socket.reset();
    }
    return result;
}

std::unique_ptr<STUNQueryResult> STUNClient::Query(std::shared_ptr<STUNSocket> socket, const EndPoint& server,
                                                   STUNQueryType queryType, NATTypeDetectionRFC rfc)
{
    switch (rfc)
    {
    case NATTypeDetectionRFC::Rfc3489:
        return QueryRfc3489(std::move(socket), server, queryType);
    case NATTypeDetectionRFC::Rfc5780:
        return QueryRfc5780(std::move(socket), server, queryType);
    }
    return std::make_unique<STUNQueryResult>();
}

std::future<std::unique_ptr<STUNQueryResult>> STUNClient::QueryAsync(const EndPoint& server, STUNQueryType queryType,
                                                                     bool closeSocket)
{
    return std::async(std::launch::async, [server, queryType, closeSocket] {
        return Query(server, queryType, closeSocket, NATTypeDetectionRFC::Rfc3489);
    });
}

std::future<std::unique_ptr<STUNQueryResult>> STUNClient::QueryAsync(std::shared_ptr<STUNSocket> socket,
                                                                     const EndPoint& server, STUNQueryType queryType,
                                                                     NATTypeDetectionRFC rfc)
{
    return std::async(std::launch::async, [socket = std::move(socket), server, queryType, rfc]() mutable {
        return Query(std::move(socket), server, queryType, rfc);
    });
}

const std::vector<std::string>& STUNHelper::DefaultServers()
{
    static const std::vector<std::string> servers{
        "stun.stunprotocol.org:3478",
        "stun.sipgate.net:3478",
        "stun.l.google.com:19302",
    };
    return servers;
}

std::unique_ptr<STUNQueryResult> STUNHelper::Query(const std::vector<std::string>* servers,
                                                   std::int32_t receiveTimeoutMs)
{
    const auto& list = servers && !servers->empty() ? *servers : DefaultServers();
    std::unique_ptr<STUNQueryResult> last;
    for (const std::string& text : list)
    {
        EndPoint server;
        if (!STUNUtils::TryParseHostAndPort(text, server))
        {
            throw std::runtime_error("Failed to resolve STUN server address");
        }
        STUNClient::ReceiveTimeout = receiveTimeoutMs;
        last = STUNClient::Query(server, STUNQueryType::ExactNAT, true, NATTypeDetectionRFC::Rfc3489);
        if (last->QueryError != STUNQueryError::Success)
        {
            LogUtils::Warning(std::string("Query Error: ") + ToString(last->QueryError));
            continue;
        }
        LogUtils::Log("PublicEndPoint: {0}", ToText(last->PublicEndPoint));
        LogUtils::Log("LocalEndPoint: {0}", ToText(last->LocalEndPoint));
        LogUtils::Log("NAT Type: {0}", std::string(ToString(last->NATType)));
        if (const auto* extended = dynamic_cast<const STUNQueryResultEx*>(last.get()))
        {
            LogUtils::Log("MappingBehavior: {0}", std::string(ToString(extended->MappingBehavior)));
            LogUtils::Log("FilteringBehavior: {0}", std::string(ToString(extended->FilteringBehavior)));
        }
        return last;
    }
    LogUtils::Error("Failed to determine NAT type");
    return last;
}

} // namespace Corvid::Network
