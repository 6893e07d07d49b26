#include "net/room/server/room/MetricsReporter.h"

#include "net/room/transport/ThreadName.h"

namespace Corvid::Network::Server
{

namespace
{
constexpr auto ForgetAfter = std::chrono::seconds(600);
constexpr const char* Source = "MetricsReporter";
} // namespace

MetricsReporter::MetricsReporter(std::shared_ptr<MetricsCollector> collector,
                                 std::shared_ptr<const ServerLogger> log)
    : _collector(std::move(collector)), _log(std::move(log))
{
    if (_collector)
    {
        _worker = std::thread(&MetricsReporter::Run, this);
    }
}

MetricsReporter::~MetricsReporter()
{
    {
        std::lock_guard guard(_lock);
        _interrupted = true;
    }
    _wake.notify_one();
    _interrupt.notify_one();
    if (_worker.joinable())
    {
        _worker.join();
    }
}

void MetricsReporter::Report(MetricKind kind, std::string_view name, std::string_view description,
                             double value, const std::shared_ptr<const std::string>& gameId)
{
    if (!_collector)
    {
        return;
    }
    {
        std::lock_guard guard(_lock);
        if (_count > HighWater)
        {
            // Too far behind: the oldest reports go first.
            for (std::size_t i = 0; i < Discard; ++i)
            {
                _ring[(_head + i) % Capacity].gameId.reset();
            }
            _head = (_head + Discard) % Capacity;
            _count -= Discard;
        }
        Entry& e = _ring[(_head + _count) % Capacity];
        e.kind = kind;
        e.name = name;
        e.description = description;
        e.value = value;
        e.gameId = gameId;
        ++_count;
    }
    _wake.notify_one();
}

std::size_t MetricsReporter::Pending() const
{
    std::lock_guard guard(_lock);
    return _count;
}

std::string MetricsReporter::TagValue(std::string_view id)
{
    std::string tag = "cor_";
    for (const char c : id)
    {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        tag.push_back(alnum ? c : '_');
    }
    return tag;
}

void MetricsReporter::Run()
{
    NameThisThread("metrics");
    auto lastSweep = std::chrono::steady_clock::now();
    std::array<Entry, Batch> batch;
    for (;;)
    {
        std::size_t taken = 0;
        {
            std::unique_lock guard(_lock);
            _wake.wait(guard, [this] { return _interrupted || _count > 0; });
            if (_interrupted)
            {
                if (_log)
                {
                    _log->Log(ServerLogLevel::Info, Source,
                              "Thread got interrupted. Exiting metrics report with {0} metrics not reported",
                              static_cast<int>(_count));
                }
                return;
            }
            for (; taken < Batch && _count > 0; ++taken)
            {
                batch[taken] = std::move(_ring[_head]);
                _head = (_head + 1) % Capacity;
                --_count;
            }
        }
        const auto now = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < taken; ++i)
        {
            File(batch[i], now);
            batch[i].gameId.reset();
        }
        if (now - lastSweep >= ForgetAfter)
        {
            lastSweep = now;
            std::erase_if(_lastReported, [now](const auto& p) { return now - p.second >= ForgetAfter; });
        }
        std::unique_lock guard(_lock);
        _interrupt.wait_for(guard, BatchPause, [this] { return _interrupted; });
    }
}

void MetricsReporter::File(const Entry& e, std::chrono::steady_clock::time_point now)
{
    // No server registry is configured, so the server id is always absent.
    const MetricTags tags{{"ServerId", TagValue("none")}, {"GameId", TagValue(e.gameId ? *e.gameId : "none")}};
    switch (e.kind)
    {
    case MetricKind::Counter:
        _collector->Counter(e.name, e.description, tags, e.value);
        break;
    case MetricKind::Gauge:
        _collector->Gauge(e.name, e.description, tags, e.value);
        break;
    case MetricKind::Histogram:
        _collector->Histogram(e.name, e.description, tags, e.value);
        break;
    }
    _lastReported[e.name] = now;
}

} // namespace Corvid::Network::Server
