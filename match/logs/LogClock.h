#pragma once
// The UTC wall clock of the log writers: milliseconds since 1970 and their calendar fields.
#include <cstdint>

namespace Wobbly
{

struct UtcCivil
{
    int year, month, day, hour, minute, second, millisecond;
};

UtcCivil ToUtcCivil(int64_t unixMs);
// Milliseconds since 1970-01-01 00:00:00 UTC by the system clock.
int64_t UtcNowMs();

} // namespace Wobbly
