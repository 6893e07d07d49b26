#include "framework/config/startup/JsonHelper.h"

#include <chrono>

namespace Framework
{

int64_t JsonHelper::ConvertToTimeStamp(int year, int month, int day, int hour, int minute, int second,
                                       int millisecond)
{
    using namespace std::chrono;
    const sys_days date =
        year_month_day{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                       std::chrono::day(static_cast<unsigned>(day))};
    const auto utc = date + hours(hour) + minutes(minute) + seconds(second) + milliseconds(millisecond);
    return duration_cast<milliseconds>(utc.time_since_epoch()).count() - 8LL * 3600 * 1000;
}

} // namespace Framework
