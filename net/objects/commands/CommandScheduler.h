#pragma once
// Runs predicted commands, late in every physics step of its tick engine: on the battle server the
// inputs due from every command behaviour, one physics step per executed tick; on a client the
// correction of a mispredicted tick (restore, then re-simulate every tick after it, with the whole
// physics world stepped once per tick and bodies of correction listeners frozen), then the capture
// of the local input and the prediction of the ticks the lead allows.
//
// Registrations and removals asked for while a pass runs take effect when it ends; a behaviour
// removed during a pass is not called again in it.
#include "net/objects/commands/CommandTicks.h"
#include "net/objects/commands/ICommandCallback.h"
#include "net/objects/commands/RateLimitedLog.h"
#include "net/objects/sync/TickInterfaces.h"

#include <cstdint>
#include <vector>

namespace Corvid::Network
{

class NetMaster;

class CommandScheduler final : public ICommandScheduler
{
public:
    // Becomes the tick engine's scheduler; takes hijackPhysics and aheadTicks from its settings.
    explicit CommandScheduler(NetMaster& master);
    ~CommandScheduler() override;
    CommandScheduler(const CommandScheduler&) = delete;
    CommandScheduler& operator=(const CommandScheduler&) = delete;

    // The scheduler of a tick engine, or null.
    static CommandScheduler* Of(NetMaster* master);
    // True exactly inside a correction bracket (of any scheduler of the process): one-off effects
    // (sounds, effects, remote calls, random knock-downs, gear forces) stay silent then.
    static bool IsResimulating() { return isResimulating; }

    const CommandTicks& Ticks() const { return ticks; }
    void StepOneSubFrame(int32_t& frameId, int32_t& subFrameId) const
    {
        ticks.StepOneSubFrame(frameId, subFrameId);
    }
    int32_t Minus(int32_t frameIdA, int32_t subFrameIdA, int32_t frameIdB, int32_t subFrameIdB) const
    {
        return ticks.Minus(frameIdA, subFrameIdA, frameIdB, subFrameIdB);
    }

    bool CommandEnabled() const { return commandEnabled; }
    // Switches every registered behaviour (and those parked by an earlier switch) on or off.
    void SetCommandEnabled(bool enabled);
    bool SimulatePhysicsUpdate() const { return simulatePhysicsUpdate; }
    // A change sets the physics engine's automatic stepping to the opposite first.
    void SetSimulatePhysicsUpdate(bool value);
    int32_t AheadTicks() const { return aheadTicks; }
    void SetAheadTicks(int32_t value) { aheadTicks = value; }
    int32_t RealAheadTicks() const { return realAheadTicks; }
    int32_t RealDelayedTicks() const { return realDelayedTicks; }
    int32_t RealTotalDelayedTicks() const { return realTotalDelayedTicks; }
    int32_t LatestSimulateFrameId() const { return latestSimulateFrameId; }
    int32_t LatestSimulateSubFrameId() const { return latestSimulateSubFrameId; }
    int32_t KeyFrame() const { return keyFrame; }
    int32_t KeySubFrame() const { return keySubFrame; }

    // --- registry ---
    void Register(ICommandCallback& callback, ICommandBehaviour* behaviour, int32_t viewId);
    void Unregister(ICommandCallback& callback);
    // Disabled by the command switch: kept, so that switching commands on enables it again.
    void Park(ICommandCallback& callback);
    bool IsRegistered(const ICommandCallback& callback) const;
    size_t RegisteredCount() const;

    // --- ICommandScheduler ---
    void OnPreSimulate(int32_t frameId, int32_t subFrameId) override;
    void OnPostSimulate() override;

    // Client: whether to correct now, and the tick (frame -1 when none).
    bool CheckShouldDoCorrection(int32_t& correctedFrameId, int32_t& correctedSubFrameId);

    // Forgets every tick it ran and its counts, as a new scheduler of the same tick engine; the
    // registry and the settings stay. Not during a pass.
    void ResetTicks();

    // --- what happened (tests and diagnostics) ---
    int64_t Corrections() const { return corrections; }
    int64_t ResimulatedTicks() const { return resimulatedTicks; }
    int32_t LastResimulatedTicks() const { return lastResimulatedTicks; }
    int64_t SimulatedTicks() const { return simulatedTicks; }
    int64_t PhysicsSteps() const { return physicsSteps; }
    uint32_t SkippedPredictions() const
    {
        return tooManyPredictions.Occurrences() + invalidLead.Occurrences();
    }

private:
    struct Entry
    {
        ICommandCallback* callback = nullptr;
        ICommandBehaviour* behaviour = nullptr;
        int32_t viewId = 0;
        int32_t due = 0;
        bool parked = false;
        bool Live() const { return callback != nullptr && !parked; }
    };
    class PassLock;

    void ServerStep(int32_t frameId, int32_t subFrameId);
    void Correct(int32_t correctedFrameId, int32_t correctedSubFrameId);
    void Simulate(int32_t targetFrame, int32_t targetSubFrame, bool isResimulate);
    void PhysicsStep();
    void Add(const Entry& entry);
    void EndPass();
    Entry* Find(const ICommandCallback& callback);
    const Entry* Find(const ICommandCallback& callback) const;

    static bool isResimulating;

    NetMaster& master;
    CommandTicks ticks;
    std::vector<Entry> entries;
    std::vector<Entry> pendingAdds;
    int32_t passDepth = 0;
    bool compactAfterPass = false;

    bool commandEnabled = false;
    bool simulatePhysicsUpdate = false;
    int32_t aheadTicks = 0;
    int32_t keyFrame = -1;
    int32_t keySubFrame = -1;
    int32_t realAheadTicks = -1;
    int32_t realDelayedTicks = -1;
    int32_t realTotalDelayedTicks = -1;
    int32_t latestSimulateFrameId = -1;
    int32_t latestSimulateSubFrameId = 2;
    bool simulateFlag = false;

    int64_t corrections = 0;
    int64_t resimulatedTicks = 0;
    int32_t lastResimulatedTicks = 0;
    int64_t simulatedTicks = 0;
    int64_t physicsSteps = 0;
    RateLimitedLog tooEarly;
    RateLimitedLog invalidLead;
    RateLimitedLog tooManyPredictions;
    RateLimitedLog nothingSimulated;
    RateLimitedLog severalTicks;
};

} // namespace Corvid::Network
