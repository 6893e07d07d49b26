#pragma once
// Engine time. The frame loop advances a virtual clock; tests advance it by calling Runtime::Frame
// with the delta they want and may set the clocks directly. In the physics step, DeltaTime() and
// TimeSinceStart() read the fixed step and the physics clock.
#include <cstdint>

namespace Engine
{

class Time
{
public:
    // --- game clock ---
    // Scaled seconds of the current frame (the fixed step inside the physics step).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Game time in seconds since start (the physics clock inside the physics step).
    static float TimeSinceStart();
    static double TimeSinceStartAsDouble();
    static float UnscaledTime();
    static double UnscaledTimeAsDouble();
    static int32_t FrameCount();
    // 1 is real speed; 0 stops game time (scaled waits, physics steps); clamped to [0, 100].
    static float TimeScale();
    static void SetTimeScale(float scale);
    // A frame's scaled delta is capped at this, so that a long stall runs a bounded number of steps.
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);

    // --- physics clock ---
    // Length of one physics step (0.02 s by default); values below 0.0001 s are raised to it.
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    // Game time at the start of the current (or last) physics step.
    static float FixedTime();
    static double FixedTimeAsDouble();
    static bool InPhysicsStep();

    // --- real clock ---
    // Real seconds since start. Advanced by the frames' unscaled deltas (and by AdvanceRealtime).
    static float RealtimeSinceStartup();
    static double RealtimeSinceStartupAsDouble();
    static int64_t RealtimeSinceStartupMs();
    // Milliseconds on a 32-bit counter that wraps (from INT32_MAX to INT32_MIN), like a system tick count.
    static int32_t TickCount();

    // --- wall clock ---
    // Follows real time from the moment it was set (or the system clock at start).
    static int64_t UnixTimeMs();
    // 100-ns ticks since 0001-01-01 00:00 (UTC and local).
    static int64_t UtcTicks();
    static int64_t LocalTicks();
    static int64_t LocalOffsetMinutes();

    // --- set by tests ---
    static void SetWallClock(int64_t unixMs);
    static void SetLocalOffsetMinutes(int64_t minutes);
    static void SetTickCount(int32_t ticks);
    // Real time passes without a frame (for real-time waits and the wall clock).
    static void AdvanceRealtime(double seconds);
    // Back to the start: all clocks zero, scale 1, default step; the wall clock from the system.
    static void Reset();

    // --- used by the frame loop ---
    static void BeginFrame(double unscaledDelta);
    static void BeginPhysicsStep();
    static void EndPhysicsStep();
    // True while another physics step is due in this frame.
    static bool PhysicsStepDue();

    static constexpr float kDefaultFixedDeltaTime = 0.02f;
    static constexpr float kDefaultMaximumDeltaTime = 1.0f / 3.0f;
    // Ticks between 0001-01-01 and 1970-01-01.
    static constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
};

} // namespace Engine
