#pragma once
// The command scheduler's view of a command behaviour (its operations in the order the scheduler's
// passes use them), and the switch the scheduler throws on every behaviour when commands are
// turned on or off.
#include <cstdint>

namespace Corvid::Network
{

class ICommandCallback
{
public:
    virtual ~ICommandCallback() = default;

    // This process simulates the behaviour (the controller, or every client for a server-driven one).
    virtual bool NeedSimulate() = 0;
    // No correction may run now.
    virtual bool SkipAllCorrection() = 0;
    // The newest accepted server result differs from the local one; outputs its tick either way.
    virtual bool NeedCorrection(int32_t& correctFrameId, int32_t& correctSubFrameId) = 0;
    // Advances the blend of a pending correction of that tick.
    virtual void DoSmooth(int32_t targetFr, int32_t targetSubFr) = 0;
    // Executes the command of a tick, or with resetState restores the state from its result.
    virtual void ExecuteCommand(int32_t targetFr, int32_t targetSubFr, bool resetState, bool isResimulate,
                                bool& isKeyFrame) = 0;
    // Per-tick work after every command of the tick ran.
    virtual void DoSimulate(int32_t targetFr, int32_t targetSubFr, bool isResimulate) = 0;
    // Server: stores the result of the tick executed last.
    virtual void CollectServerResult() = 0;
    // Client: stores the result of a simulated tick.
    virtual void CollectClientResult(int32_t targetFr, int32_t targetSubFr, bool isResimulate) = 0;
    // Server: executes every input due in this step.
    virtual void ServerPreSimulate(int32_t targetFr, int32_t targetSubFr) = 0;
    // Controller: captures the local input into the tick's input record.
    virtual void SimulateController(int32_t targetFr, int32_t targetSubFr, bool& isMilestoneFrame) = 0;
    virtual void BeforeCorrection() = 0;
    virtual void AfterCorrection() = 0;

    // Server, one physics step per executed tick: how many ticks are due in this step (decided once
    // per step), then one tick per call while any is left.
    virtual int32_t ServerTicksDue(int32_t targetFr, int32_t targetSubFr) = 0;
    virtual bool ServerExecuteTick() = 0;
    // Server: the physics step about to run has no tick of this behaviour (hold true: its object
    // waits where its last tick left it), or the next tick is about to run (false).
    virtual void ServerHold(bool hold) { (void)hold; }
};

class ICommandBehaviour
{
public:
    virtual ~ICommandBehaviour() = default;
    // Enables or disables the behaviour and its object's place in the server-client exchange.
    virtual void SetCommandEnabled(bool enabled) = 0;
    // The scheduler it registered with is going away.
    virtual void OnSchedulerGone() = 0;
};

} // namespace Corvid::Network
