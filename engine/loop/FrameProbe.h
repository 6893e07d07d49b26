#pragma once
// Wall-clock figures of the frames the runtime runs while a probe is attached: the frame's whole time
// (mean, 99th percentile, maximum) and the time of each phase of the frame. Fixed storage: recording a
// frame never allocates, so a battle server can keep a probe attached for its whole life.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace Engine
{

class FrameProbe
{
public:
    enum Phase : int32_t
    {
        Queue = 0,    // the main-thread queue (network replies and callbacks from other threads)
        PhysicsSteps, // the physics steps due in the frame, with their hooks and the world step
        FrameHooks,
        Routines,
        LateFrame,
        EndOfFrame,
        Destruction,
        kPhases,
    };
    static const char* PhaseName(Phase phase);

    struct Figures
    {
        uint64_t frames = 0;
        double meanMs = 0.0;
        double p99Ms = 0.0;
        double maxMs = 0.0;
        // The phase that took the most time over the frames counted, and its mean per frame.
        Phase slowest = Queue;
        double slowestMeanMs = 0.0;
    };

    // Frames are measured always and counted into the figures only while counting is on; a gate, when
    // set, decides that at the start of each frame.
    void SetCounting(bool counting) { _counting = counting; }
    void SetGate(std::function<bool()> gate) { _gate = std::move(gate); }
    bool Counting() const { return _counting; }
    Figures Read() const;
    void Reset();
    // "<frames> frames, mean <m> ms, p99 <p> ms, max <x> ms, slowest phase <name> (<s> ms a frame)".
    static std::string Describe(const Figures& figures);

    // Called by the runtime: the frame begins, a phase has ended, the frame has ended.
    void BeginFrame();
    void EndPhase(Phase phase);
    void EndFrame();
    // Counts one frame of the given length and phase times (what EndFrame does with the clock's).
    void CountFrame(double frameMs, const std::array<double, kPhases>& phaseMs);

    // The histogram's resolution and reach; longer frames count in its last bucket (the maximum stays
    // exact).
    static constexpr double kBucketMs = 0.02;
    static constexpr int kBuckets = 10000;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point _frameStart{};
    Clock::time_point _phaseStart{};
    std::array<double, kPhases> _phaseNow{};
    std::array<double, kPhases> _phaseTotals{};
    std::array<uint32_t, kBuckets> _histogram{};
    uint64_t _frames = 0;
    double _totalMs = 0.0;
    double _maxMs = 0.0;
    bool _counting = true;
    std::function<bool()> _gate;
};

} // namespace Engine
