#include "net/room/monitor/NetworkMonitor.h"

#include <algorithm>
#include <chrono>

#include "framework/text/StringFormat.h"

namespace Corvid::Network
{

namespace
{
const auto ProcessStart = std::chrono::steady_clock::now();
} // namespace

NetworkMonitor::MonitorState& NetworkMonitor::State()
{
    static MonitorState state;
    return state;
}

double NetworkMonitor::Now()
{
    auto& s = State();
    if (s.clock)
    {
        return s.clock();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - ProcessStart).count();
}

void NetworkMonitor::Touch()
{
    auto& s = State();
    if (!s.started)
    {
        s.started = true;
        s.lastFlushTime = Now();
    }
}

void NetworkMonitor::Record(std::unique_ptr<IRecord> record)
{
    if (!record)
    {
        return;
    }
    Touch();
    auto& s = State();
    auto it = s.CurrentRecords.find(record->GetRecordKey());
    if (it == s.CurrentRecords.end())
    {
        s._keys.push_back(record->GetRecordKey());
        it = s.CurrentRecords.emplace(record->GetRecordKey(), std::vector<std::unique_ptr<IRecord>>()).first;
    }
    it->second.push_back(std::move(record));
}

std::string NetworkMonitor::FLush()
{
    Touch();
    auto& s = State();
    s._speed.clear();
    s._counts.clear();
    const double now = Now();
    if (s._data.size() >= static_cast<std::size_t>(HistoryColumns))
    {
        s._data.erase(s._data.begin(), s._data.end() - (HistoryColumns - 1));
    }
    else if (s._data.empty())
    {
        s._data.resize(HistoryColumns - 1);
    }
    std::vector<float> column;
    std::vector<std::string> keys;
    const double interval = now - s.lastFlushTime;
    for (auto& key : s._keys)
    {
        auto it = s.CurrentRecords.find(key);
        if (it == s.CurrentRecords.end())
        {
            continue;
        }
        auto& list = it->second;
        if (list.empty())
        {
            s.CurrentRecords.erase(it);
            continue;
        }
        double sum = 0;
        for (const auto& r : list)
        {
            sum += r->GetSize();
        }
        column.push_back(static_cast<float>(sum / scale));
        // Two flushes at the same instant have no rate; report none rather than infinity.
        s._speed.push_back(interval > 0 ? static_cast<float>(sum / 1000.0 / interval) : 0.0f);
        s._counts.push_back(static_cast<int>(list.size()));
        list.clear();
        keys.push_back(std::move(key));
    }
    s._keys = std::move(keys);
    s._data.push_back(std::move(column));
    s.lastFlushTime = Now();
    return std::string();
}

std::vector<MonitorRecord> NetworkMonitor::SortedRecords()
{
    const auto& s = State();
    std::vector<MonitorRecord> rows;
    const std::size_t n = std::min({s._keys.size(), s._speed.size(), s._counts.size()});
    rows.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        rows.push_back({s._keys[i], s._speed[i], s._counts[i]});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const MonitorRecord& a, const MonitorRecord& b) { return a.speed > b.speed; });
    return rows;
}

std::string NetworkMonitor::Report()
{
    std::string text;
    for (const auto& row : SortedRecords())
    {
        text += "\n";
        text += row.key;
        text += FrameWork::Format(" {0} KB/s", row.speed);
        text += FrameWork::Format(" ;Count:{0}", row.count);
    }
    return text;
}

std::string NetworkMonitor::ReportMessage(int intervalSeconds)
{
    return FrameWork::Format("================ network monitor during last {0} seconds: {1}", intervalSeconds,
                             Report());
}

void NetworkMonitor::SetClock(std::function<double()> realtimeSinceStartup)
{
    State().clock = std::move(realtimeSinceStartup);
}

void NetworkMonitor::Reset()
{
    auto& s = State();
    s.CurrentRecords.clear();
    s._keys.clear();
    s._data.clear();
    s._speed.clear();
    s._counts.clear();
    s.lastFlushTime = 0;
    s.started = false;
}

} // namespace Corvid::Network
