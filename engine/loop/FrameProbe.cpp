#include "engine/loop/FrameProbe.h"

#include <algorithm>
#include <cstdio>

namespace Engine
{

namespace
{
double Ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}
} // namespace

const char* FrameProbe::PhaseName(Phase phase)
{
    switch (phase)
    {
    case Queue: return "main-thread queue";
    case PhysicsSteps: return "physics steps";
    case FrameHooks: return "frame hooks";
    case Routines: return "routines";
    case LateFrame: return "late frame";
    case EndOfFrame: return "end of frame";
    case Destruction: return "destruction";
    case kPhases: break;
    }
    return "?";
}

void FrameProbe::BeginFrame()
{
    if (_gate)
        _counting = _gate();
    _frameStart = Clock::now();
    _phaseStart = _frameStart;
    _phaseNow.fill(0.0);
}

void FrameProbe::EndPhase(Phase phase)
{
    const Clock::time_point now = Clock::now();
    _phaseNow[phase] += Ms(now - _phaseStart);
    _phaseStart = now;
}

void FrameProbe::EndFrame()
{
    if (_counting)
        CountFrame(Ms(Clock::now() - _frameStart), _phaseNow);
}

void FrameProbe::CountFrame(double ms, const std::array<double, kPhases>& phaseMs)
{
    ++_frames;
    _totalMs += ms;
    _maxMs = std::max(_maxMs, ms);
    const int bucket = std::min(kBuckets - 1, static_cast<int>(ms / kBucketMs));
    ++_histogram[bucket];
    for (int p = 0; p < kPhases; ++p)
        _phaseTotals[p] += phaseMs[p];
}

FrameProbe::Figures FrameProbe::Read() const
{
    Figures f;
    f.frames = _frames;
    if (_frames == 0)
        return f;
    f.meanMs = _totalMs / static_cast<double>(_frames);
    f.maxMs = _maxMs;
    // The bucket holding the frame at the 99th percentile, read at its upper edge (never above the
    // maximum).
    const uint64_t rank = (_frames * 99 + 99) / 100;
    uint64_t seen = 0;
    for (int b = 0; b < kBuckets; ++b)
    {
        seen += _histogram[b];
        if (seen >= rank)
        {
            f.p99Ms = std::min(_maxMs, (b + 1) * kBucketMs);
            break;
        }
    }
    const auto slowest = std::max_element(_phaseTotals.begin(), _phaseTotals.end());
    f.slowest = static_cast<Phase>(slowest - _phaseTotals.begin());
    f.slowestMeanMs = *slowest / static_cast<double>(_frames);
    return f;
}

void FrameProbe::Reset()
{
    _histogram.fill(0);
    _phaseTotals.fill(0.0);
    _frames = 0;
    _totalMs = 0.0;
    _maxMs = 0.0;
}

std::string FrameProbe::Describe(const Figures& f)
{
    char text[192];
    std::snprintf(text, sizeof text, "%llu frames, mean %.3f ms, p99 %.3f ms, max %.3f ms, slowest phase %s (%.3f ms a frame)",
                  static_cast<unsigned long long>(f.frames), f.meanMs, f.p99Ms, f.maxMs, PhaseName(f.slowest),
                  f.slowestMeanMs);
    return text;
}

} // namespace Engine
