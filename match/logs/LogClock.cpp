/*
 * Reads the system clock and splits millisecond counts into UTC fields by std::chrono arithmetic,
 * keeping no state.
 */
#include "match/logs/LogClock.h"

#include <chrono>

namespace Wobbly
{

UtcCivil ToUtcCivil(int64_t unixMs)
{
    using namespace std::chrono;
    const sys_time<milliseconds> t{milliseconds(unixMs)};
    // floor rounds towards the past, so inDay stays within 0 to 86399999 before 1970 too: -1 gives
    // 1969-12-31 23:59:59.999.
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    const int64_t inDay = (t - day).count();
    return UtcCivil{static_cast<int>(ymd.year()),
                    static_cast<int>(static_cast<unsigned>(ymd.month())),
                    static_cast<int>(static_cast<unsigned>(ymd.day())),
                    static_cast<int>(inDay / 3600000),
                    static_cast<int>(inDay / 60000 % 60),
                    static_cast<int>(inDay / 1000 % 60),
                    static_cast<int>(inDay % 1000)};
}

int64_t UtcNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace Wobbly
