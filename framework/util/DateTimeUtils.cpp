#include "framework/util/DateTimeUtils.h"

#include "framework/text/StringFormat.h"

#include <cmath>

namespace FrameWork::Utils
{
namespace
{
double SecondsSinceEpoch(DateTimeUtils::TimePoint t)
{
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}
} // namespace

int64_t DateTimeUtils::Seconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int64_t DateTimeUtils::TimeStampAt(TimePoint now, bool bflag)
{
    const double seconds = SecondsSinceEpoch(now);
    // nearbyint rounds half to even in the default rounding mode.
    return static_cast<int64_t>(std::nearbyint(bflag ? seconds : seconds * 1000.0));
}

int64_t DateTimeUtils::TimeStamp()
{
    return TimeStampAt(std::chrono::system_clock::now(), true);
}
int64_t DateTimeUtils::GetTimeStamp(bool bflag)
{
    return TimeStampAt(std::chrono::system_clock::now(), bflag);
}

int64_t DateTimeUtils::TimeFromNow(int64_t second)
{
    const double diff = SecondsSinceEpoch(std::chrono::system_clock::now()) - static_cast<double>(second);
    return static_cast<int64_t>(diff);
}

std::string DateTimeUtils::ToString(int64_t second)
{
    return Format("{0:D2}:{1:D2}:{2:D2}", second / 3600, (second % 3600) / 60, second % 60);
}

DateTimeUtils::TimePoint DateTimeUtils::ConvertIntDateTime(double d)
{
    const auto ms = static_cast<int64_t>(std::llround(d * 1000.0));
    return TimePoint{} + std::chrono::milliseconds(ms);
}

double DateTimeUtils::ConvertDateTimeInt(TimePoint time)
{
    return SecondsSinceEpoch(time);
}

} // namespace FrameWork::Utils
