#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "net/room/server/host/MetricsCollector.h"
#include "net/room/server/host/ServerLogger.h"

namespace Corvid::Network::Server
{

enum class MetricKind : std::uint8_t
{
    Counter,
    Gauge,
    Histogram,
};

// The room plug-in's metrics: reports wait in a fixed ring and a thread of their own files them into
// the collector at one a millisecond, in batches of up to ten every ten milliseconds (a wake per report
// cost more than the filing). Names and descriptions must be texts that outlive the
// reporter (literals or static tables); filing a report never allocates.
class MetricsReporter
{
public:
    static constexpr std::size_t Capacity = 1024;
    static constexpr std::size_t HighWater = 1000;
    static constexpr std::size_t Discard = 500;
    static constexpr std::size_t Batch = 10;
    static constexpr auto BatchPause = std::chrono::milliseconds(10);

    // No collector: every report is dropped and no thread runs.
    MetricsReporter(std::shared_ptr<MetricsCollector> collector, std::shared_ptr<const ServerLogger> log);
    ~MetricsReporter();
    MetricsReporter(const MetricsReporter&) = delete;
    MetricsReporter& operator=(const MetricsReporter&) = delete;

    void Report(MetricKind kind, std::string_view name, std::string_view description, double value,
                const std::shared_ptr<const std::string>& gameId);
    std::size_t Pending() const;

    // "cor_" and the id with every character but ASCII letters and digits as "_".
    static std::string TagValue(std::string_view id);

private:
    struct Entry
    {
        MetricKind kind = MetricKind::Counter;
        std::string_view name;
        std::string_view description;
        double value = 0;
        std::shared_ptr<const std::string> gameId;
    };

    void Run();
    // Into the collector; `now` stamps the batch, for forgetting metrics not reported for long.
    void File(const Entry& e, std::chrono::steady_clock::time_point now);

    std::shared_ptr<MetricsCollector> _collector;
    std::shared_ptr<const ServerLogger> _log;
    mutable std::mutex _lock;
    std::condition_variable _wake;
    std::condition_variable _interrupt; // apart from _wake, so that reports do not cut the batch pause
    std::array<Entry, Capacity> _ring;
    std::size_t _head = 0;
    std::size_t _count = 0;
    bool _interrupted = false;
    // Worker only: when each metric was last filed.
    std::map<std::string_view, std::chrono::steady_clock::time_point> _lastReported;
    std::thread _worker;
};

} // namespace Corvid::Network::Server
