/*
 * Runs the registered command callbacks tick by tick and, if set to, steps physics itself.
 * OnPreSimulate does the work of a fixed step: the server branch executes the ticks that are due,
 * while a client first applies a correction by replaying up to its latest simulated tick, then
 * collects inputs and predicts within a bounded lead. OnPostSimulate must follow, since it hands
 * physics stepping back to the engine. The latest simulated tick and the pending key tick carry
 * over between steps. Callbacks may register or unregister during a walk; the list itself is
 * reshaped when the walk ends.
 */
#include "net/objects/commands/CommandScheduler.h"

#include "engine/physics/Physics.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "framework/text/StringFormat.h"
#include "net/objects/sync/NetMaster.h"

#include <algorithm>

namespace Corvid::Network
{

bool CommandScheduler::isResimulating = false;

// Marks a walk over the registry: registrations wait until the outermost walk ends.
class CommandScheduler::PassLock
{
public:
    explicit PassLock(CommandScheduler& scheduler) : scheduler(scheduler) { ++scheduler.passDepth; }
    ~PassLock()
    {
        // Walks nest: a callback that calls SetCommandEnabled inside OnPreSimulate takes the depth
        // to 2, and its lock, leaving at 1, must not reshape the list the outer loop is still
        // indexing.
        if (--scheduler.passDepth == 0)
            scheduler.EndPass();
    }
    PassLock(const PassLock&) = delete;
    PassLock& operator=(const PassLock&) = delete;

private:
    CommandScheduler& scheduler;
};

CommandScheduler::CommandScheduler(NetMaster& master) : master(master), ticks(master.Settings())
{
    // Plain stores: the physics engine's stepping is not touched here.
    simulatePhysicsUpdate = master.Settings().hijackPhysics;
    aheadTicks = master.Settings().aheadTicks;
    latestSimulateSubFrameId = ticks.S - 1;
    entries.reserve(64);
    pendingAdds.reserve(16);
    master.SetCommandScheduler(this);
}

CommandScheduler::~CommandScheduler()
{
    for (Entry& e : entries)
        if (e.callback != nullptr && e.behaviour != nullptr)
            e.behaviour->OnSchedulerGone();
    for (Entry& e : pendingAdds)
        if (e.behaviour != nullptr)
            e.behaviour->OnSchedulerGone();
    if (master.CommandScheduler() == this)
        master.SetCommandScheduler(nullptr);
}

CommandScheduler* CommandScheduler::Of(NetMaster* master)
{
    return master != nullptr ? dynamic_cast<CommandScheduler*>(master->CommandScheduler()) : nullptr;
}

CommandScheduler::Entry* CommandScheduler::Find(const ICommandCallback& callback)
{
    for (Entry& e : entries)
        if (e.callback == &callback)
            return &e;
    return nullptr;
}

const CommandScheduler::Entry* CommandScheduler::Find(const ICommandCallback& callback) const
{
    for (const Entry& e : entries)
        if (e.callback == &callback)
            return &e;
    return nullptr;
}

void CommandScheduler::Register(ICommandCallback& callback, ICommandBehaviour* behaviour, int32_t viewId)
{
    Add({&callback, behaviour, viewId});
}

void CommandScheduler::Add(const Entry& add)
{
    // Growing entries here could move its storage while a loop holds a reference into it, and the
    // new callback would join halfway through the step. The queue holds one entry per callback,
    // the newest winning.
    if (passDepth > 0)
    {
        for (Entry& e : pendingAdds)
            if (e.callback == add.callback)
            {
                e = add;
                return;
            }
        pendingAdds.push_back(add);
        return;
    }
    // Registering twice overwrites the slot, its parked mark included, so the callback keeps its
    // place in the order.
    if (Entry* e = Find(*add.callback))
    {
        *e = add;
        return;
    }
    entries.push_back(add);
}

void CommandScheduler::Unregister(ICommandCallback& callback)
{
    // Cancels a registration still waiting, which would otherwise come back when the walk ends.
    std::erase_if(pendingAdds, [&](const Entry& e) { return e.callback == &callback; });
    Entry* e = Find(callback);
    if (e == nullptr)
        return;
    if (passDepth > 0)
    {
        // Not called again in this pass; the slot goes when it ends.
        e->callback = nullptr;
        compactAfterPass = true;
        return;
    }
    entries.erase(entries.begin() + (e - entries.data()));
}

// Keeps the slot, unlike Unregister, so a later Register brings the callback back at the same
// place. A waiting registration is marked as well, or it would replace the parked slot with an
// unparked one.
void CommandScheduler::Park(ICommandCallback& callback)
{
    for (Entry& e : pendingAdds)
        if (e.callback == &callback)
            e.parked = true;
    if (Entry* e = Find(callback))
        e->parked = true;
}

bool CommandScheduler::IsRegistered(const ICommandCallback& callback) const
{
    // Looks at entries alone: a first registration made during a walk reads as absent until the
    // walk ends.
    const Entry* e = Find(callback);
    return e != nullptr && !e->parked;
}

size_t CommandScheduler::RegisteredCount() const
{
    return static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.Live(); }));
}

void CommandScheduler::EndPass()
{
    // A callback that left and came back within one walk loses its place: from A, B, C with A
    // doing so, the emptied slot is erased, then A is appended, giving B, C, A.
    if (compactAfterPass)
    {
        std::erase_if(entries, [](const Entry& e) { return e.callback == nullptr; });
        compactAfterPass = false;
    }
    // Index loop: a registration applied here queues nothing (no pass runs).
    for (size_t i = 0; i < pendingAdds.size(); ++i)
    {
        const Entry add = pendingAdds[i];
        Add(add);
    }
    pendingAdds.clear();
}

// Back to the state before the first tick, where -1 means none yet. The next client step therefore
// makes no correction and starts from whatever tick it is given. Registered callbacks and the
// enabled and physics settings stay.
void CommandScheduler::ResetTicks()
{
    keyFrame = -1;
    keySubFrame = -1;
    realAheadTicks = -1;
    realDelayedTicks = -1;
    realTotalDelayedTicks = -1;
    latestSimulateFrameId = -1;
    latestSimulateSubFrameId = ticks.S - 1;
    simulateFlag = false;
    corrections = 0;
    resimulatedTicks = 0;
    lastResimulatedTicks = 0;
    simulatedTicks = 0;
    physicsSteps = 0;
    for (RateLimitedLog* log :
         {&tooEarly, &invalidLead, &tooManyPredictions, &nothingSimulated, &severalTicks})
        log->Reset();
}

void CommandScheduler::SetCommandEnabled(bool enabled)
{
    if (enabled == commandEnabled)
        return;
    // Set before the walk, so a behaviour that calls back in with the same value returns at once.
    // Parked behaviours are told too, since the loop checks only for null.
    commandEnabled = enabled;
    PassLock lock(*this);
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].callback != nullptr && entries[i].behaviour != nullptr)
            entries[i].behaviour->SetCommandEnabled(enabled);
}

void CommandScheduler::SetSimulatePhysicsUpdate(bool value)
{
    if (value == simulatePhysicsUpdate)
        return;
    Engine::Physics::SetAutoSimulation(!value);
    simulatePhysicsUpdate = value;
}

void CommandScheduler::PhysicsStep()
{
    Engine::Physics::Simulate(Engine::Time::FixedDeltaTime());
    ++physicsSteps;
}

void CommandScheduler::OnPreSimulate(int32_t frameId, int32_t subFrameId)
{
    if (!commandEnabled)
        return;
    simulateFlag = true;
    // With the engine's own stepping left on, the world would advance once more beside the steps
    // taken in PhysicsStep.
    if (simulatePhysicsUpdate)
        Engine::Physics::SetAutoSimulation(false);
    PassLock lock(*this);
    if (master.Network().IsServerClient())
    {
        ServerStep(frameId, subFrameId);
        return;
    }

    int32_t correctedFrameId = -1;
    int32_t correctedSubFrameId = -1;
    if (CheckShouldDoCorrection(correctedFrameId, correctedSubFrameId))
    {
        Correct(correctedFrameId, correctedSubFrameId);
    }
    else if (correctedFrameId != -1 && latestSimulateFrameId != -1)
    {
        // The corrected tick may have overtaken the client. With latest 10 and corrected 13, n is
        // 3 and ticks 11, 12 and 13 run at once, which brings the latest tick level with the
        // corrected one.
        const int32_t n = ticks.Minus(correctedFrameId, correctedSubFrameId, latestSimulateFrameId,
                                      latestSimulateSubFrameId);
        if (n != CommandTicks::kInvalid && n > 0)
        {
            if (tooEarly.Count())
                Engine::Log::Warning(FrameWork::Format(
                    "Correction came too early (by <b>{0}</b>). Consider to increase AheadTicks", n));
            for (int32_t i = 0; i < n; ++i)
            {
                ticks.StepOneSubFrame(latestSimulateFrameId, latestSimulateSubFrameId);
                Simulate(latestSimulateFrameId, latestSimulateSubFrameId, false);
            }
        }
    }

    // Inputs are taken for the current tick, after any correction and before the prediction below.
    // A milestone becomes the key tick, which holds back corrections until the corrected tick has
    // reached it.
    for (size_t i = 0; i < entries.size(); ++i)
    {
        Entry& e = entries[i];
        if (!e.Live() || !e.callback->NeedSimulate())
            continue;
        bool milestone = false;
        e.callback->SimulateController(frameId, subFrameId, milestone);
        if (milestone)
        {
            keyFrame = frameId;
            keySubFrame = subFrameId;
        }
    }

    // With no tick simulated yet, or no corrected tick known, there is no lead to measure, so the
    // client jumps straight to the current tick.
    if (latestSimulateFrameId == -1 || correctedFrameId == -1)
    {
        latestSimulateFrameId = frameId;
        latestSimulateSubFrameId = subFrameId;
        Simulate(frameId, subFrameId, false);
    }
    else
    {
        // How many ticks the client is past the corrected one. With aheadTicks 3 the limit below
        // is 8: a lead of 9 runs nothing this step, so the lead can shrink as later corrected
        // ticks arrive.
        const int32_t lead = ticks.Minus(latestSimulateFrameId, latestSimulateSubFrameId, correctedFrameId,
                                         correctedSubFrameId);
        if (lead == CommandTicks::kInvalid)
        {
            if (invalidLead.Count())
                Engine::Log::Warning(
                    "Advanced Frame is not a valid number: " +
                    FrameWork::Format("latest simulated: {0} - {1}; ", latestSimulateFrameId,
                                      latestSimulateSubFrameId) +
                    FrameWork::Format("corrected: {0} - {1}", correctedFrameId, correctedSubFrameId));
        }
        else if (lead > 2 * aheadTicks + 2)
        {
            if (tooManyPredictions.Count())
                Engine::Log::Warning(
                    FrameWork::Format("Local client has made <b>{0}</b> (too many) prediction before "
                                      "a correction come. Skipping this prediction.",
                                      lead));
        }
        else
        {
            const auto atCurrent = [&]
            { return latestSimulateFrameId == frameId && latestSimulateSubFrameId == subFrameId; };
            int32_t count = 0;
            // Tops the lead up to aheadTicks but stops at the current tick, the last one inputs
            // were collected for. With aheadTicks 4 and lead 2 at most two ticks run; with lead 4
            // or 5 none do, and the branch below takes a single one.
            while (count < aheadTicks - lead && !atCurrent())
            {
                ticks.StepOneSubFrame(latestSimulateFrameId, latestSimulateSubFrameId);
                Simulate(latestSimulateFrameId, latestSimulateSubFrameId, false);
                ++count;
            }
            if (count == 0)
            {
                if (atCurrent())
                {
                    if (nothingSimulated.Count())
                        Engine::Log::Warning("No command is simulated for this tick");
                }
                else
                {
                    ticks.StepOneSubFrame(latestSimulateFrameId, latestSimulateSubFrameId);
                    Simulate(latestSimulateFrameId, latestSimulateSubFrameId, false);
                }
            }
            else if (count >= 2 && severalTicks.Count())
            {
                Engine::Log::Warning(
                    FrameWork::Format("<b>{0}</b> command is executed in one fixed update interval.", count));
            }
        }
    }

    // With current tick 20, latest 18 and corrected 15 these become 3 ahead, 2 delayed and 5 in
    // total. kInvalid is a marker, not a distance, so it is passed on instead of being added.
    realAheadTicks =
        ticks.Minus(latestSimulateFrameId, latestSimulateSubFrameId, correctedFrameId, correctedSubFrameId);
    realDelayedTicks = ticks.Minus(frameId, subFrameId, latestSimulateFrameId, latestSimulateSubFrameId);
    realTotalDelayedTicks =
        realAheadTicks == CommandTicks::kInvalid || realDelayedTicks == CommandTicks::kInvalid
            ? CommandTicks::kInvalid
            : realAheadTicks + realDelayedTicks;
}

void CommandScheduler::ServerStep(int32_t frameId, int32_t subFrameId)
{
    if (!simulatePhysicsUpdate)
    {
        // The platform steps physics once after this step.
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].Live())
            {
                // Stored before any tick is executed, because the next loop uses the ticks up and
                // the collection at the end still needs to know who had some.
                entries[i].due = entries[i].callback->ServerTicksDue(frameId, subFrameId);
                entries[i].callback->ServerHold(entries[i].due == 0);
            }
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].Live())
                while (entries[i].callback != nullptr && entries[i].callback->ServerExecuteTick())
                {
                }
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].Live())
                entries[i].callback->DoSimulate(frameId, subFrameId, false);
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].Live() && entries[i].due > 0)
                entries[i].callback->CollectServerResult();
        return;
    }

    // One physics step per executed tick: round r runs the r-th due tick of every behaviour that has
    // one, so that each behaviour's state and its bodies advance together. A step with nothing due
    // still steps the world once. A behaviour without a tick in a round holds its object for that
    // round's physics step: an object moves only by its ticks, so that a stalled stream neither
    // coasts its object nor, caught up, buys it distance.
    int32_t rounds = 1;
    // With A due 2, B due 0 and C due 1 there are two rounds. Round 0 executes A and C and holds
    // B; round 1 executes A and holds B and C. Each round takes one physics step, then collects
    // results from those that had a tick in it.
    for (size_t i = 0; i < entries.size(); ++i)
    {
        Entry& e = entries[i];
        e.due = e.Live() ? e.callback->ServerTicksDue(frameId, subFrameId) : 0;
        rounds = std::max(rounds, e.due);
    }
    for (int32_t round = 0; round < rounds; ++round)
    {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].Live())
            {
                entries[i].callback->ServerHold(round >= entries[i].due);
                if (round < entries[i].due)
                    entries[i].callback->ServerExecuteTick();
            }
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].Live() && (round == 0 || round < entries[i].due))
                entries[i].callback->DoSimulate(frameId, subFrameId, false);
        PhysicsStep();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].Live() && round < entries[i].due)
                entries[i].callback->CollectServerResult();
    }
}

// Even on false, a tick reported by the callbacks stays in the out parameters, and OnPreSimulate
// measures the lead from it. One simulating callback that skips corrections blocks them for all.
bool CommandScheduler::CheckShouldDoCorrection(int32_t& correctedFrameId, int32_t& correctedSubFrameId)
{
    correctedFrameId = -1;
    correctedSubFrameId = -1;
    if (master.Network().IsServerClient() || latestSimulateFrameId == -1)
        return false;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const Entry& e = entries[i];
        if (e.Live() && e.callback->NeedSimulate() && e.callback->SkipAllCorrection())
            return false;
    }
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const Entry& e = entries[i];
        if (!e.Live() || !e.callback->NeedSimulate())
            continue;
        const bool need = e.callback->NeedCorrection(correctedFrameId, correctedSubFrameId);
        // While a key tick is pending, a correction older than it is held back. With key tick 12,
        // corrected tick 10 returns false and keeps the key; corrected tick 12 clears it and lets
        // the callback's own answer decide.
        if (keyFrame != -1)
        {
            if (correctedFrameId == -1)
                return false;
            if (ticks.LooseCompareFrames(keyFrame, keySubFrame, correctedFrameId, correctedSubFrameId) > 0)
                return false;
            keyFrame = -1;
            keySubFrame = -1;
        }
        if (need)
            return true;
    }
    return false;
}

void CommandScheduler::Correct(int32_t correctedFrameId, int32_t correctedSubFrameId)
{
    NetMasterCallbacks& callbacks = master.Callbacks();
    callbacks.OnCorrectionStartCallbacks();
    // The flag is raised after the start callbacks and put back before the end callbacks, so both
    // run outside the resimulating state. The catch below closes the bracket when a callback
    // throws; otherwise frozen bodies would stay frozen.
    const bool wasResimulating = isResimulating;
    isResimulating = true;
    const auto endBracket = [&]
    {
        isResimulating = wasResimulating;
        callbacks.OnCorrectionEndCallbacks();
    };
    try
    {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].Live())
                entries[i].callback->BeforeCorrection();
        for (size_t i = 0; i < entries.size(); ++i)
        {
            Entry& e = entries[i];
            if (!e.Live() || !e.callback->NeedSimulate())
                continue;
            e.callback->DoSmooth(correctedFrameId, correctedSubFrameId);
            bool key = false;
            e.callback->ExecuteCommand(correctedFrameId, correctedSubFrameId, true, true, key);
            if (key)
            {
                keyFrame = correctedFrameId;
                keySubFrame = correctedSubFrameId;
            }
        }
        // Every tick after the corrected one is replayed, the latest simulated one included, so that
        // the state after the bracket is again the state after the latest simulated tick.
        const int32_t replay = ticks.Minus(latestSimulateFrameId, latestSimulateSubFrameId, correctedFrameId,
                                           correctedSubFrameId);
        // Corrected 10 and latest 13 give three replays: 11, 12 and 13. The corrected tick itself
        // was executed in the loop above. An invalid or negative distance replays nothing.
        int32_t frame = correctedFrameId;
        int32_t subFrame = correctedSubFrameId;
        int32_t replayed = 0;
        for (int32_t i = 0; replay != CommandTicks::kInvalid && i < replay; ++i)
        {
            ticks.StepOneSubFrame(frame, subFrame);
            Simulate(frame, subFrame, true);
            ++replayed;
        }
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].Live())
                entries[i].callback->AfterCorrection();
        ++corrections;
        resimulatedTicks += replayed;
        lastResimulatedTicks = replayed;
    }
    catch (...)
    {
        endBracket();
        throw;
    }
    endBracket();
}

// One tick in separate walks: the commands of all callbacks, then their simulation, one shared
// physics step, then the results. In a single loop the first callback would collect its result
// before the others had acted.
void CommandScheduler::Simulate(int32_t targetFrame, int32_t targetSubFrame, bool isResimulate)
{
    for (size_t i = 0; i < entries.size(); ++i)
    {
        Entry& e = entries[i];
        if (!e.Live() || !e.callback->NeedSimulate())
            continue;
        bool key = false;
        e.callback->ExecuteCommand(targetFrame, targetSubFrame, false, isResimulate, key);
        if (key)
        {
            keyFrame = latestSimulateFrameId;
            keySubFrame = latestSimulateSubFrameId;
        }
    }
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Live() && entries[i].callback->NeedSimulate())
            entries[i].callback->DoSimulate(targetFrame, targetSubFrame, isResimulate);
    if (simulatePhysicsUpdate)
        PhysicsStep();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Live() && entries[i].callback->NeedSimulate())
            entries[i].callback->CollectClientResult(targetFrame, targetSubFrame, false);
    if (!isResimulate)
        ++simulatedTicks;
}

void CommandScheduler::OnPostSimulate()
{
    // simulateFlag lets this through when commands were disabled after OnPreSimulate began;
    // otherwise the engine's stepping would stay off.
    if (!commandEnabled && !simulateFlag)
        return;
    if (simulatePhysicsUpdate)
        Engine::Physics::SetAutoSimulation(true);
    simulateFlag = false;
}

} // namespace Corvid::Network
