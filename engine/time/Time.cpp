#include "engine/time/Time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace Engine
{
namespace
{
struct TimeState
{
    double unscaledDelta = 0.0;
    double delta = 0.0;
    double time = 0.0;
    double unscaledTime = 0.0;
    int32_t frameCount = 0;
    float scale = 1.0f;
    float maximumDelta = Time::kDefaultMaximumDeltaTime;
    float fixedDelta = Time::kDefaultFixedDeltaTime;
    double fixedTime = 0.0;
    bool inPhysicsStep = false;
    double realtime = 0.0;
    // Wall clock and tick count follow real time from where they were set.
    int64_t wallBaseMs = 0;
    double wallBaseRealtime = 0.0;
    int64_t localOffsetMinutes = 0;
    int64_t tickBase = 0;
    double tickBaseRealtime = 0.0;
};

TimeState& State()
{
    static TimeState state;
    static bool initialised = false;
    if (!initialised)
    {
        initialised = true;
        Time::Reset();
    }
    return state;
}

int64_t SystemUnixMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemLocalOffsetMinutes()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int64_t>(local.tm_gmtoff) / 60;
}
} // namespace

float Time::DeltaTime()
{
    const TimeState& s = State();
    return s.inPhysicsStep ? s.fixedDelta : static_cast<float>(s.delta);
}
float Time::UnscaledDeltaTime()
{
    return static_cast<float>(State().unscaledDelta);
}
float Time::TimeSinceStart()
{
    return static_cast<float>(TimeSinceStartAsDouble());
}
double Time::TimeSinceStartAsDouble()
{
    const TimeState& s = State();
    return s.inPhysicsStep ? s.fixedTime : s.time;
}
float Time::UnscaledTime()
{
    return static_cast<float>(State().unscaledTime);
}
double Time::UnscaledTimeAsDouble()
{
    return State().unscaledTime;
}
int32_t Time::FrameCount()
{
    return State().frameCount;
}
float Time::TimeScale()
{
    return State().scale;
}
void Time::SetTimeScale(float scale)
{
    if (!(scale >= 0.0f)) // NaN too
        scale = 0.0f;
    State().scale = std::min(scale, 100.0f);
}
float Time::MaximumDeltaTime()
{
    return State().maximumDelta;
}
void Time::SetMaximumDeltaTime(float seconds)
{
    State().maximumDelta = std::max(seconds, State().fixedDelta);
}
float Time::FixedDeltaTime()
{
    return State().fixedDelta;
}
void Time::SetFixedDeltaTime(float seconds)
{
    if (!(seconds >= 0.0001f))
        seconds = 0.0001f;
    TimeState& s = State();
    s.fixedDelta = seconds;
    s.maximumDelta = std::max(s.maximumDelta, seconds);
}
float Time::FixedTime()
{
    return static_cast<float>(State().fixedTime);
}
double Time::FixedTimeAsDouble()
{
    return State().fixedTime;
}
bool Time::InPhysicsStep()
{
    return State().inPhysicsStep;
}
float Time::RealtimeSinceStartup()
{
    return static_cast<float>(State().realtime);
}
double Time::RealtimeSinceStartupAsDouble()
{
    return State().realtime;
}
int64_t Time::RealtimeSinceStartupMs()
{
    return static_cast<int64_t>(std::floor(State().realtime * 1000.0 + 1e-6));
}
int32_t Time::TickCount()
{
    const TimeState& s = State();
    const int64_t ms =
        s.tickBase + static_cast<int64_t>(std::floor((s.realtime - s.tickBaseRealtime) * 1000.0 + 1e-6));
    // Wraps like a 32-bit counter.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ms)));
}
int64_t Time::UnixTimeMs()
{
    const TimeState& s = State();
    return s.wallBaseMs + static_cast<int64_t>(std::floor((s.realtime - s.wallBaseRealtime) * 1000.0 + 1e-6));
}
int64_t Time::UtcTicks()
{
    return kUnixEpochTicks + UnixTimeMs() * 10000;
}
int64_t Time::LocalTicks()
{
    return UtcTicks() + State().localOffsetMinutes * 60 * 10000000LL;
}
int64_t Time::LocalOffsetMinutes()
{
    return State().localOffsetMinutes;
}
void Time::SetWallClock(int64_t unixMs)
{
    TimeState& s = State();
    s.wallBaseMs = unixMs;
    s.wallBaseRealtime = s.realtime;
}
void Time::SetLocalOffsetMinutes(int64_t minutes)
{
    State().localOffsetMinutes = minutes;
}
void Time::SetTickCount(int32_t ticks)
{
    TimeState& s = State();
    s.tickBase = ticks;
    s.tickBaseRealtime = s.realtime;
}
void Time::AdvanceRealtime(double seconds)
{
    if (seconds > 0.0)
        State().realtime += seconds;
}
void Time::Reset()
{
    TimeState& s = State();
    s = TimeState{};
    s.wallBaseMs = SystemUnixMs();
    s.localOffsetMinutes = SystemLocalOffsetMinutes();
}

void Time::BeginFrame(double unscaledDelta)
{
    TimeState& s = State();
    if (!(unscaledDelta >= 0.0))
        unscaledDelta = 0.0;
    ++s.frameCount;
    s.unscaledDelta = unscaledDelta;
    s.unscaledTime += unscaledDelta;
    s.realtime += unscaledDelta;
    s.delta = std::min(unscaledDelta, static_cast<double>(s.maximumDelta)) * s.scale;
    s.time += s.delta;
}
bool Time::PhysicsStepDue()
{
    const TimeState& s = State();
    // A little slack so that float deltas summing to whole steps give those steps.
    return s.fixedTime + s.fixedDelta <= s.time + s.fixedDelta * 1e-4;
}
void Time::BeginPhysicsStep()
{
    TimeState& s = State();
    s.fixedTime += s.fixedDelta;
    s.inPhysicsStep = true;
}
void Time::EndPhysicsStep()
{
    State().inPhysicsStep = false;
}

} // namespace Engine
