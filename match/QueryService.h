#pragma once
// Answers server-information queries on the query port (a plain UDP socket: the query protocol is not
// ENet traffic). Only the info request is answered: without a valid challenge with a challenge reply,
// with one with the info reply; every reply is rate-limited per source address. The reply is built from
// a snapshot that the main thread publishes; the receive thread never touches game objects.
#include "match/QueryChallenge.h"
#include "match/QueryProtocol.h"
#include "match/QueryRateLimiter.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Wobbly
{

class QueryService
{
public:
    QueryService() = default;
    ~QueryService();
    QueryService(const QueryService&) = delete;
    QueryService& operator=(const QueryService&) = delete;

    // Opens the socket on every local IPv4 address at `query_port` (0 picks a free port) and starts the
    // receive thread. False (logged) when the port cannot be opened. A second start does nothing.
    bool Start(uint16_t query_port);
    // Stops the thread and closes the socket.
    void Stop();
    bool IsOpen() const { return _udp_recv_flag; }
    // The bound port (useful after a start on port 0).
    uint16_t Port() const { return _port; }

    // Main thread: the values the next replies show.
    void Publish(const QueryBody& body);
    QueryBody Snapshot() const;

    // Replies sent and requests refused (unknown, bad challenge or over the rate); read by tests.
    uint64_t RepliesSent() const { return _replies; }
    uint64_t RequestsDropped() const { return _dropped; }

private:
    void ReceiveLoop();

    int _socket = -1;
    int _wakePipe[2] = {-1, -1};
    uint16_t _port = 0;
    std::atomic<bool> _udp_recv_flag{false};
    std::thread _recvThread;

    mutable std::mutex _snapshotMutex;
    QueryBody _snapshot;

    QueryChallenge _challenge;
    QueryRateLimiter _limiter;
    std::atomic<uint64_t> _replies{0};
    std::atomic<uint64_t> _dropped{0};
};

} // namespace Wobbly
