#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/room/monitor/IRecord.h"
#include "net/room/monitor/MonitorRecords.h"

namespace Corvid::Network
{

// Process-wide traffic statistics: records filed under text keys between two flushes, turned into
// rates, counts and a 20-column history at each flush. Main thread only. Recording sites test the
// facade's monitor switch first, so a switched-off monitor is never reached.
class NetworkMonitor
{
public:
    static constexpr int HistoryColumns = 20;
    static constexpr float scale = 5120.0f;

    static void Record(std::unique_ptr<IRecord> record);
    template <class R> static void Record(R record)
    {
        Record(std::unique_ptr<IRecord>(new R(std::move(record))));
    }

    // Computes the rates of the interval since the last flush; returns the empty text.
    static std::string FLush();

    static const std::vector<float>& Speed() { return State()._speed; }
    static const std::vector<int>& Counts() { return State()._counts; }
    static const std::vector<std::vector<float>>& Data() { return State()._data; }
    static const std::vector<std::string>& Keys() { return State()._keys; }

    // Rows of the last flush, busiest first; equal speeds keep the key order.
    static std::vector<MonitorRecord> SortedRecords();
    // Per row: a line break, the key, " {speed} KB/s", " ;Count:{count}".
    static std::string Report();
    // The line the network driver logs after a flush.
    static std::string ReportMessage(int intervalSeconds);

    // Real time since start in seconds; tests set their own clock. An empty function restores the
    // process clock.
    static void SetClock(std::function<double()> realtimeSinceStartup);
    // Forgets every record, key and column, as at process start.
    static void Reset();

private:
    struct MonitorState
    {
        std::map<std::string, std::vector<std::unique_ptr<IRecord>>> CurrentRecords;
        std::vector<std::string> _keys;
        std::vector<std::vector<float>> _data;
        std::vector<float> _speed;
        std::vector<int> _counts;
        double lastFlushTime = 0;
        bool started = false;
        std::function<double()> clock;
    };
    static MonitorState& State();
    static double Now();
    static void Touch();
};

} // namespace Corvid::Network
