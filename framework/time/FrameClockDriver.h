#pragma once
// Advances the framework clock and its timers once per engine frame, in every process role (client,
// host and battle server alike), so that a timer started anywhere fires.
namespace FrameWork
{

class FrameClockDriver
{
public:
    // Early in the frame pass, before default-order components, so they see this frame's clock.
    static constexpr int kOrder = -1000;

    // Registers with the current runtime (call again after Runtime::Reset); never registers twice.
    static void Attach();
    static void Detach();
    static bool Attached();
    // The per-frame step: TickManager, then TimerManager.
    static void Step();
};

} // namespace FrameWork
