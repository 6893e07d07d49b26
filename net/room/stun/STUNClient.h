#pragma once
// NAT-type discovery over plain POSIX UDP (RFC 3489 classic procedure, RFC 5780 mapping behaviour).
// Every query blocks its thread: each test waits up to `STUNClient::ReceiveTimeout`.
#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/room/stun/STUNMessage.h"

namespace Corvid::Network
{

enum class STUNQueryType : std::int32_t
{
    PublicIP = 0,
    OpenNAT = 1,
    ExactNAT = 2,
};

enum class STUNQueryError : std::int32_t
{
    Success = 0,
    ServerError = 1,
    BadResponse = 2,
    BadTransactionID = 3,
    Timedout = 4,
    NotSupported = 5,
};

enum class STUNNATType : std::int32_t
{
    Unspecified = 0,
    OpenInternet = 1,
    FullCone = 2,
    Restricted = 3,
    PortRestricted = 4,
    Symmetric = 5,
    SymmetricUDPFirewall = 6,
};

enum class NATTypeDetectionRFC : std::int32_t
{
    Rfc3489 = 0,
    Rfc5780 = 1,
};

enum class STUNNatMappingBehavior : std::int32_t
{
    EndpointIndependentMapping = 0,
    AddressDependMapping = 1,
    AddressAndPortDependMapping = 2,
};

enum class STUNNatFilteringBehavior : std::int32_t
{
    Unspecified = 0,
    EndpointIndependentFiltering = 1,
    AddressDependFiltering = 2,
    AddressAndPortDependFiltering = 3,
};

const char* ToString(STUNQueryError error);
const char* ToString(STUNNATType type);
const char* ToString(STUNNatMappingBehavior behavior);
const char* ToString(STUNNatFilteringBehavior behavior);

// An IPv4 UDP socket; closed with its last owner.
class STUNSocket
{
public:
    // Bound to the wildcard address and port 0. Throws std::system_error when the platform refuses.
    static std::shared_ptr<STUNSocket> Open();
    explicit STUNSocket(int fd) : _fd(fd) {}
    ~STUNSocket();
    STUNSocket(const STUNSocket&) = delete;
    STUNSocket& operator=(const STUNSocket&) = delete;
    int Fd() const { return _fd; }

private:
    int _fd;
};

struct STUNQueryResult
{
    virtual ~STUNQueryResult() = default;
    STUNQueryType QueryType = STUNQueryType::PublicIP;
    STUNQueryError QueryError = STUNQueryError::Success;
    STUNErrorCodes ServerError{};
    std::string ServerErrorPhrase;
    // The socket of the query, or none once closed; an open socket still holds its NAT mapping.
    std::shared_ptr<STUNSocket> Socket;
    std::optional<EndPoint> ServerEndPoint;
    STUNNATType NATType = STUNNATType::Unspecified;
    std::optional<EndPoint> PublicEndPoint;
    std::optional<EndPoint> LocalEndPoint;
};

struct STUNQueryResultEx : STUNQueryResult
{
    STUNNatMappingBehavior MappingBehavior = STUNNatMappingBehavior::EndpointIndependentMapping;
    STUNNatFilteringBehavior FilteringBehavior = STUNNatFilteringBehavior::Unspecified;
    std::vector<std::string> LocalIpAddresses;
};

class STUNUtils
{
public:
    // "host:port" with an IPv4 literal or a name resolved to its first IPv4 address.
    static bool TryParseHostAndPort(const std::string& text, EndPoint& endPoint);
    // One datagram from any sender, or none when the socket stays unreadable for `timeoutMs`.
    static std::optional<std::vector<std::uint8_t>> Receive(int fd, std::int32_t timeoutMs);
    static bool ByteArrayCompare(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);
};

class STUNClient
{
public:
    // The wait for each reply in milliseconds; process-wide.
    static std::atomic<std::int32_t> ReceiveTimeout;

    // On a socket of its own; with `closeSocket` the result's socket is closed and cleared.
    static std::unique_ptr<STUNQueryResult> Query(const EndPoint& server, STUNQueryType queryType, bool closeSocket,
                                                  NATTypeDetectionRFC rfc = NATTypeDetectionRFC::Rfc3489);
    // On the given socket. A send failure throws std::system_error.
    static std::unique_ptr<STUNQueryResult> Query(std::shared_ptr<STUNSocket> socket, const EndPoint& server,
                                                  STUNQueryType queryType, NATTypeDetectionRFC rfc);
    static std::future<std::unique_ptr<STUNQueryResult>> QueryAsync(const EndPoint& server,
                                                                     STUNQueryType queryType, bool closeSocket);
    static std::future<std::unique_ptr<STUNQueryResult>> QueryAsync(std::shared_ptr<STUNSocket> socket,
                                                                     const EndPoint& server,
                                                                     STUNQueryType queryType,
                                                                     NATTypeDetectionRFC rfc);
};

class STUNHelper
{
public:
    static const std::vector<std::string>& DefaultServers();
    static constexpr std::int32_t DefaultReceiveTimeout = 5000;

    // Tries the servers in order (none or an empty list: the default list) and returns the first
    // result without error, else the last one. An unusable server text throws std::runtime_error
    // "Failed to resolve STUN server address". Blocks for up to four receive timeouts per server.
    static std::unique_ptr<STUNQueryResult> Query(const std::vector<std::string>* servers = nullptr,
                                                  std::int32_t receiveTimeoutMs = DefaultReceiveTimeout);
};

} // namespace Corvid::Network
