#pragma once
// Times against the Unix epoch in UTC.
#include <chrono>
#include <cstdint>
#include <string>

namespace FrameWork::Utils
{

class DateTimeUtils
{
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint DtStart() { return TimePoint{}; }

    // Whole seconds since the epoch, truncated.
    static int64_t Seconds();
    // Seconds since the epoch rounded half to even.
    static int64_t TimeStamp();
    // With bflag as TimeStamp; without, milliseconds rounded the same way.
    static int64_t GetTimeStamp(bool bflag);
    // Whole seconds from the epoch second `second` until now (negative for a future time).
    static int64_t TimeFromNow(int64_t second);
    // "hh:mm:ss", each part at least two digits.
    static std::string ToString(int64_t second);
    static TimePoint ConvertIntDateTime(double d);
    static double ConvertDateTimeInt(TimePoint time);

    // The same computations against a given now, for callers that hold a clock.
    static int64_t TimeStampAt(TimePoint now, bool bflag);
};

} // namespace FrameWork::Utils
