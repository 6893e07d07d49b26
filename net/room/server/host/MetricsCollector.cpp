#include "net/room/server/host/MetricsCollector.h"

namespace Corvid::Network::Server
{

void MetricsCollector::Counter(std::string_view name, std::string_view, const MetricTags&, double increment)
{
    std::lock_guard guard(_lock);
    auto it = _values.find(name);
    if (it == _values.end())
    {
        _values.emplace(std::string(name), increment);
    }
    else
    {
        it->second += increment;
    }
}

void MetricsCollector::Gauge(std::string_view name, std::string_view, const MetricTags&, double value)
{
    std::lock_guard guard(_lock);
    _values.insert_or_assign(std::string(name), value);
}

void MetricsCollector::Histogram(std::string_view name, std::string_view description, const MetricTags& tags,
                                 double value)
{
    Gauge(name, description, tags, value);
}

double MetricsCollector::Value(std::string_view name) const
{
    std::lock_guard guard(_lock);
    auto it = _values.find(name);
    return it != _values.end() ? it->second : 0.0;
}

} // namespace Corvid::Network::Server
