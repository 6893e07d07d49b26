#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvid::Network::Server
{

using MetricTags = std::vector<std::pair<std::string, std::string>>;

// The server's metrics collector. No metrics writer is configured, so it only keeps the latest
// value of each metric (a counter's total) for whoever asks. Safe from any thread.
class MetricsCollector
{
public:
    void Counter(std::string_view name, std::string_view description, const MetricTags& tags,
                 double increment = 1);
    void Gauge(std::string_view name, std::string_view description, const MetricTags& tags, double value);
    void Histogram(std::string_view name, std::string_view description, const MetricTags& tags, double value);

    // The latest value (a counter's total, a histogram's last sample); 0 for an unknown metric.
    double Value(std::string_view name) const;

private:
    mutable std::mutex _lock;
    std::map<std::string, double, std::less<>> _values;
};

} // namespace Corvid::Network::Server
