#pragma once
// Bases of the components whose state advances by per-tick commands under the command scheduler.
//
// CommandBehaviour: predicted by the client that controls the object. That client captures its
// input every tick, executes it at once and sends the inputs of each frame to the battle server;
// the server executes the same inputs through a jitter buffer and sends its results back; the
// client compares and corrects. ServerBehaviour: driven by the server alone; every client runs the
// same commands and is corrected by the server's results.
//
// TInput and TResult are the behaviour's own records (ISerializableCommandItem, the result also
// ISmooth). The ring holds F + 1 frames of S commands each, allocated once.
//
// Section in the server-client message (event 214): active (1; 0 ends it); hasResult (1) and the
// result; CommandBehaviour only: hasInputs (1) and the S inputs of the frame.
//
// The server executes a client's inputs only forward, never more ticks over any window of
// PaceWindowSeconds than it stepped in that window (a backlog after a stall catches up inside the
// window, at most 2 * maxDejitterBuffer ticks a step; a flood or a restarted stream buys nothing); inputs
// for ticks already executed are dropped, inputs further ahead of the executed tick than the tick
// ring's acceptable distance are refused (and the stream restarts at the next frame), and every
// input record passes SanitizeInput before it is stored.
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "framework/text/StringFormat.h"
#include "net/objects/commands/CommandInputLimits.h"
#include "net/objects/commands/CommandScheduler.h"
#include "net/objects/commands/ISerializableCommandItem.h"
#include "net/objects/commands/InputRun.h"
#include "net/objects/commands/RateLimitedLog.h"
#include "net/objects/sync/ArraySerializeExt.h"
#include "net/objects/sync/FramedSyncObject.h"

#include <algorithm>
#include <array>
#include <concepts>
#include <memory>
#include <vector>

namespace Corvid::Network
{

template <class TResult> struct Correction
{
    // The local result when the server's arrived, and the server's.
    TResult CorrectionFrom;
    TResult CorrectionTo;
    int32_t SmoothPos = 0;
    // Blend steps in total; 0 while no correction of this tick is pending.
    int32_t SmoothSize = 0;
};

template <class TInput, class TResult> struct Command
{
    TInput Input;
    TResult Result;
    Network::Correction<TResult> Correction;
};

template <class TInput, class TResult> class InputFrame final : public FrameBase
{
public:
    explicit InputFrame(int32_t subFrames = 3) : Commands(static_cast<size_t>(subFrames)) {}

    std::vector<Command<TInput, TResult>> Commands;

    void CopyFrom(const FrameBase& sourceFrame) override
    {
        frameId = sourceFrame.frameId;
        FrameBase::CopyFrom(sourceFrame);
        const auto* source = dynamic_cast<const InputFrame*>(&sourceFrame);
        if (source == nullptr)
        {
            Engine::Log::Error("Could not convert FrameBase to InputFrame");
            return;
        }
        const size_t n = std::min(Commands.size(), source->Commands.size());
        for (size_t i = 0; i < n; ++i)
        {
            Commands[i].Input.CopyFrom(source->Commands[i].Input);
            Commands[i].Result.CopyFrom(source->Commands[i].Result);
        }
    }
};

// What the two bases share: the ring, the latest-tick bookkeeping, the result half of the wire
// section, corrections and registration with the scheduler.
template <class TInput, class TResult>
class CommandBehaviourBase : public FramedSyncObject<InputFrame<TInput, TResult>>,
                             public ICommandBehaviour,
                             public IOnServerClientSerialize
{
    static_assert(std::derived_from<TInput, ISerializableCommandItem<TInput>>, "inputs serialise themselves");
    static_assert(std::derived_from<TResult, ISerializableCommandItem<TResult>>,
                  "results serialise themselves");
    static_assert(std::derived_from<TResult, ISmooth<TResult>>, "results blend");

public:
    using Frame = InputFrame<TInput, TResult>;
    using CommandType = Command<TInput, TResult>;
    using Base = FramedSyncObject<Frame>;

    // --- settings (per object) ---
    bool dejitterEnabled = true;
    int32_t dejitterBuffer = 3;
    int32_t maxDejitterBuffer = 6;
    int32_t minDejitterBuffer = 3;
    int32_t interpolationWindowSize = 6;
    static inline int32_t bufSizeSamplingCount = 20;

    // --- state ---
    int32_t dejitterSampleSum = 0;
    int32_t dejitterSampleCount = 0;
    int32_t latestSentServerFrameId = -1;
    int32_t latestSentServerSubFrameId = -1;
    int32_t latestReceivedServerFrameId = -1;
    int32_t latestSentClientFrameId = -1;
    int32_t latestReceivedClientFrameId = -1;
    int32_t latestReceivedClientSubFrameId = -1;
    int32_t latestExecuteServerFrameId = -1;
    int32_t latestExecuteServerSubFrameId = 2;
    int32_t latestExecuteClientFrameId = -1;
    int32_t latestExecuteClientSubFrameId = -1;
    int32_t latestCollectedServerFrameId = -1;
    int32_t latestCollectedServerSubFrameId = -1;
    int32_t latestCollectedClientFrameId = -1;
    int32_t latestCollectedClientSubFrameId = -1;

    CommandBehaviourBase() = default;
    ~CommandBehaviourBase() override { LeaveScheduler(false); }

    // The battle server (the server-client).
    bool isServer() const
    {
        NetMaster* master = MasterOf();
        return master != nullptr && master->Network().IsServerClient();
    }
    const CommandTicks& Ticks() const { return ticks; }
    ICommandCallback& Callback() { return callback; }
    // The command of a tick; the scratch slot's first for a tick outside the ring.
    CommandType& CommandAt(int32_t frameId, int32_t subFrameId)
    {
        if (frameId < 0 || frameId >= ticks.F || subFrameId < 0 || subFrameId >= ticks.S ||
            static_cast<size_t>(frameId) >= this->frames.size())
            return this->offtickFrame->Commands[0];
        return this->frames[static_cast<size_t>(frameId)]->Commands[static_cast<size_t>(subFrameId)];
    }

    // Results that arrived out of order or where none may come from (dropped), and their sum.
    uint32_t DroppedResults() const { return irregularResults.Occurrences() + refusedResults.Occurrences(); }

    // Forgets every tick, as a behaviour just created on the same tick engine: blank commands in
    // the ring, no latest ticks, no jitter samples, no counts. Settings stay, the jitter buffer as it
    // adapted included. Not during a scheduler pass.
    virtual void ResetCommands()
    {
        const TInput blankInput{};
        const TResult blankResult{};
        for (auto& frame : this->frames)
        {
            frame->Clear();
            for (CommandType& command : frame->Commands)
            {
                command.Input.CopyFrom(blankInput);
                command.Result.CopyFrom(blankResult);
                command.Correction.CorrectionFrom.CopyFrom(blankResult);
                command.Correction.CorrectionTo.CopyFrom(blankResult);
                command.Correction.SmoothPos = 0;
                command.Correction.SmoothSize = 0;
            }
        }
        dejitterSampleSum = 0;
        dejitterSampleCount = 0;
        latestSentServerFrameId = latestSentServerSubFrameId = -1;
        latestReceivedServerFrameId = latestSentClientFrameId = -1;
        latestReceivedClientFrameId = latestReceivedClientSubFrameId = -1;
        latestExecuteServerFrameId = -1;
        latestExecuteServerSubFrameId = ticks.S - 1;
        latestExecuteClientFrameId = latestExecuteClientSubFrameId = -1;
        latestCollectedServerFrameId = latestCollectedServerSubFrameId = -1;
        latestCollectedClientFrameId = latestCollectedClientSubFrameId = -1;
        irregularResults.Reset();
        refusedResults.Reset();
        earlyResults.Reset();
    }

    // --- engine and tick-engine hooks ---
    void OnNetCreated() override
    {
        if (NetMaster* master = MasterOf())
            ticks = CommandTicks(master->Settings());
        latestExecuteServerSubFrameId = ticks.S - 1;
        Base::OnNetCreated();
    }
    void OnActivated() override { JoinScheduler(); }
    void OnDeactivated() override { LeaveScheduler(parkingBySwitch); }
    void OnPostEnable() override
    {
        Base::OnPostEnable();
        JoinScheduler();
    }
    void OnPostDisable() override
    {
        Base::OnPostDisable();
        LeaveScheduler(parkingBySwitch);
    }
    void OnDestroyed() override { LeaveScheduler(false); }

    // ICommandBehaviour
    void SetCommandEnabled(bool enabled) override
    {
        parkingBySwitch = !enabled;
        this->SetEnabled(enabled);
        parkingBySwitch = false;
        if (this->netObj != nullptr)
            this->netObj->ResetServerClientNetObject(enabled);
    }
    void OnSchedulerGone() override { scheduler = nullptr; }

    bool SkipWhenEmpty() const override { return false; }

protected:
    // --- what a concrete behaviour provides ---
    virtual bool SkipAllCorrection() { return false; }
    virtual void ExecuteCommand(CommandType& command, bool resetState, bool isResimulate,
                                bool& isMilestoneFrame) = 0;
    virtual void DoSimulate(int32_t targetFr, int32_t targetSubFr, bool isResimulate) = 0;
    virtual void CollectResult(TResult& result, bool isResimulate) = 0;
    virtual bool LocalAndRemoteResultEqual(const CommandType& command) = 0;
    virtual void BeforeCorrection() {}
    virtual void AfterCorrection() {}
    // Server: a physics step without a tick of this object is about to run (true): the object holds
    // still, to go on from where its last tick left it when its next tick runs (false).
    virtual void ServerHold(bool hold) { (void)hold; }

    // --- differences between the two bases ---
    virtual bool NeedSimulate() = 0;
    virtual bool IsLocalSimulator() = 0;
    virtual bool CanRestore() const = 0;
    virtual void CaptureInput(int32_t frameId, int32_t subFrameId, bool& isMilestoneFrame) = 0;
    virtual int32_t TicksDue(int32_t frameId, int32_t subFrameId) = 0;
    virtual bool ExecuteTick() = 0;

    void PopulateFrames() override
    {
        const int32_t F = ticks.F;
        this->frames.clear();
        this->frames.reserve(static_cast<size_t>(F + 1));
        for (int32_t i = 0; i <= F; ++i)
        {
            this->frames.push_back(std::make_unique<Frame>(ticks.S));
            this->frames.back()->frameId = i;
        }
    }

    NetMaster* MasterOf() const { return this->netObj != nullptr ? this->netObj->Master() : nullptr; }

    // The result half of the section; the outputs are the tick of a result written.
    void WriteResult(std::span<uint8_t> buffer, int32_t& bitposition, int32_t& originFrameId,
                     int32_t& originSubFrameId)
    {
        using Compression::ArraySerializeExt;
        const bool fresh = isServer() && latestCollectedServerFrameId != -1 &&
                           (latestCollectedServerFrameId != latestSentServerFrameId ||
                            latestCollectedServerSubFrameId != latestSentServerSubFrameId);
        ArraySerializeExt::WriteBool(buffer, fresh, bitposition);
        if (!fresh)
            return;
        latestSentServerFrameId = latestCollectedServerFrameId;
        latestSentServerSubFrameId = latestCollectedServerSubFrameId;
        originFrameId = latestSentServerFrameId;
        originSubFrameId = latestSentServerSubFrameId;
        CommandAt(originFrameId, originSubFrameId).Result.Serialize(buffer, bitposition);
    }

    void ReadResult(int32_t originFrameId, int32_t originSubFrameId, std::span<const uint8_t> buffer,
                    int32_t& bitposition)
    {
        using Compression::ArraySerializeExt;
        if (!ArraySerializeExt::ReadBool(buffer, bitposition))
            return;
        const bool inRing = originFrameId >= 0 && originFrameId < ticks.F && originSubFrameId >= 0 &&
                            originSubFrameId < ticks.S;
        // Results come only from the server, for ticks of the ring.
        if (isServer() || !inRing)
        {
            this->offtickFrame->Commands[0].Result.Deserialize(buffer, bitposition);
            if (refusedResults.Count())
                Engine::Log::Warning(FrameWork::Format("Refused a result for {0} at {1} - {2} ({3} so far).",
                                                       this->GetName(), originFrameId, originSubFrameId,
                                                       refusedResults.Occurrences()));
            return;
        }
        if (latestReceivedClientFrameId != -1 &&
            ticks.LooseCompareFrames(originFrameId, originSubFrameId, latestReceivedClientFrameId,
                                     latestReceivedClientSubFrameId) <= 0)
        {
            if (irregularResults.Count())
                Engine::Log::Warning(
                    "Correction came in irregular order. " +
                    FrameWork::Format("Latest :{0} - {1}; ", latestReceivedClientFrameId,
                                      latestReceivedClientSubFrameId) +
                    FrameWork::Format("Received {0} - {1}", originFrameId, originSubFrameId));
            this->offtickFrame->Commands[0].Result.Deserialize(buffer, bitposition);
            return;
        }
        CommandType& command = CommandAt(originFrameId, originSubFrameId);
        command.Correction.CorrectionTo.Deserialize(buffer, bitposition);
        if (latestCollectedClientFrameId != -1 &&
            ticks.LooseCompareFrames(originFrameId, originSubFrameId, latestCollectedClientFrameId,
                                     latestCollectedClientSubFrameId) <= 0)
        {
            command.Correction.CorrectionFrom.CopyFrom(command.Result);
        }
        else
        {
            if (earlyResults.Count())
                Engine::Log::Warning("Server correction came before local simulation. This could be caused "
                                     "by network turbulence");
            command.Correction.CorrectionFrom.CopyFrom(command.Correction.CorrectionTo);
            command.Result.CopyFrom(command.Correction.CorrectionTo);
        }
        command.Correction.SmoothPos = 0;
        command.Correction.SmoothSize = std::max(interpolationWindowSize, 1);
        latestReceivedClientFrameId = originFrameId;
        latestReceivedClientSubFrameId = originSubFrameId;
    }

    void ExecuteServerCommand(int32_t frameId, int32_t subFrameId)
    {
        bool milestone = false;
        ExecuteCommand(CommandAt(frameId, subFrameId), false, false, milestone);
    }

    CommandTicks ticks;
    RateLimitedLog irregularResults;
    RateLimitedLog refusedResults;
    RateLimitedLog earlyResults;

private:
    // The scheduler's view of this behaviour.
    class Adapter final : public ICommandCallback
    {
    public:
        explicit Adapter(CommandBehaviourBase& owner) : owner(owner) {}
        bool NeedSimulate() override { return owner.NeedSimulate(); }
        bool SkipAllCorrection() override { return owner.SkipAllCorrection(); }
        bool NeedCorrection(int32_t& correctFrameId, int32_t& correctSubFrameId) override
        {
            return owner.NeedCorrectionAt(correctFrameId, correctSubFrameId);
        }
        void DoSmooth(int32_t f, int32_t s) override { owner.DoSmoothAt(f, s); }
        void ExecuteCommand(int32_t f, int32_t s, bool resetState, bool isResimulate,
                            bool& isKeyFrame) override
        {
            owner.ExecuteCommandAt(f, s, resetState, isResimulate, isKeyFrame);
        }
        void DoSimulate(int32_t f, int32_t s, bool isResimulate) override
        {
            owner.DoSimulate(f, s, isResimulate);
        }
        void CollectServerResult() override { owner.CollectServerResultNow(); }
        void CollectClientResult(int32_t f, int32_t s, bool isResimulate) override
        {
            owner.CollectClientResultAt(f, s, isResimulate);
        }
        void ServerPreSimulate(int32_t f, int32_t s) override
        {
            if (owner.TicksDue(f, s) > 0)
                while (owner.ExecuteTick())
                {
                }
        }
        void SimulateController(int32_t f, int32_t s, bool& isMilestoneFrame) override
        {
            isMilestoneFrame = false;
            owner.CaptureInput(f, s, isMilestoneFrame);
        }
        void BeforeCorrection() override { owner.BeforeCorrection(); }
        void AfterCorrection() override { owner.AfterCorrection(); }
        int32_t ServerTicksDue(int32_t f, int32_t s) override { return owner.TicksDue(f, s); }
        bool ServerExecuteTick() override { return owner.ExecuteTick(); }
        void ServerHold(bool hold) override { owner.ServerHold(hold); }

    private:
        CommandBehaviourBase& owner;
    };

    bool NeedCorrectionAt(int32_t& correctFrameId, int32_t& correctSubFrameId)
    {
        correctFrameId = latestReceivedClientFrameId;
        correctSubFrameId = latestReceivedClientSubFrameId;
        if (latestReceivedClientFrameId == -1 || latestExecuteClientFrameId == -1)
            return false;
        if (ticks.LooseCompareFrames(latestExecuteClientFrameId, latestExecuteClientSubFrameId,
                                     latestReceivedClientFrameId, latestReceivedClientSubFrameId) < 0)
            return false;
        return !LocalAndRemoteResultEqual(
            CommandAt(latestReceivedClientFrameId, latestReceivedClientSubFrameId));
    }

    void DoSmoothAt(int32_t frameId, int32_t subFrameId)
    {
        CommandType& command = CommandAt(frameId, subFrameId);
        Network::Correction<TResult>& c = command.Correction;
        // Only a tick with a pending correction blends; another behaviour's tick keeps its result.
        if (c.SmoothSize <= 0)
            return;
        c.SmoothPos = std::min(c.SmoothPos + 1, c.SmoothSize);
        command.Result.Smooth(c.CorrectionFrom, c.CorrectionTo,
                              static_cast<float>(c.SmoothPos) / static_cast<float>(c.SmoothSize));
    }

    void ExecuteCommandAt(int32_t frameId, int32_t subFrameId, bool resetState, bool isResimulate,
                          bool& isKeyFrame)
    {
        isKeyFrame = false;
        if (!isResimulate)
        {
            if (isServer())
            {
                latestExecuteServerFrameId = frameId;
                latestExecuteServerSubFrameId = subFrameId;
            }
            if (IsLocalSimulator())
            {
                latestExecuteClientFrameId = frameId;
                latestExecuteClientSubFrameId = subFrameId;
            }
        }
        // A tick without a result of its own has nothing to restore.
        if (resetState && !CanRestore())
            return;
        ExecuteCommand(CommandAt(frameId, subFrameId), resetState, isResimulate, isKeyFrame);
    }

    void CollectServerResultNow()
    {
        if (latestExecuteServerFrameId == -1)
            return;
        CollectResult(CommandAt(latestExecuteServerFrameId, latestExecuteServerSubFrameId).Result, false);
        latestCollectedServerFrameId = latestExecuteServerFrameId;
        latestCollectedServerSubFrameId = latestExecuteServerSubFrameId;
    }

    void CollectClientResultAt(int32_t frameId, int32_t subFrameId, bool isResimulate)
    {
        CommandType& command = CommandAt(frameId, subFrameId);
        CollectResult(command.Result, isResimulate);
        // A freshly simulated tick has no pending correction (the slot is reused every cycle).
        command.Correction.SmoothPos = 0;
        command.Correction.SmoothSize = 0;
        if (!isResimulate)
        {
            latestCollectedClientFrameId = frameId;
            latestCollectedClientSubFrameId = subFrameId;
        }
    }

    void JoinScheduler()
    {
        if (!this->IsActiveAndEnabled() || this->netObj == nullptr)
            return;
        scheduler = CommandScheduler::Of(MasterOf());
        if (scheduler == nullptr)
            return;
        scheduler->Register(callback, this, this->ViewID());
        const bool enabled = scheduler->CommandEnabled();
        this->netObj->ResetServerClientNetObject(enabled);
        if (!enabled)
        {
            parkingBySwitch = true;
            this->SetEnabled(false);
            parkingBySwitch = false;
        }
    }

    void LeaveScheduler(bool park)
    {
        if (scheduler == nullptr)
            return;
        if (park)
        {
            scheduler->Park(callback);
            return;
        }
        scheduler->Unregister(callback);
        scheduler = nullptr;
    }

    Adapter callback{*this};
    CommandScheduler* scheduler = nullptr;
    bool parkingBySwitch = false;
};

// Predicted by the client that controls the object.
template <class TInput, class TResult> class CommandBehaviour : public CommandBehaviourBase<TInput, TResult>
{
public:
    using Base = CommandBehaviourBase<TInput, TResult>;
    using typename Base::CommandType;

    bool EnableCorrection = true;

    // The view is the local participant's (its controller).
    bool isController() const { return this->IsMine(); }

    // Input records refused (non-finite) or clamped before the server ran them, and input frames
    // refused for a lead too far ahead, dropped for arriving after their ticks ran, or ticks the
    // server dropped to keep to its own pace.
    uint32_t RefusedInputs() const { return refusedInputs.Occurrences(); }
    uint32_t ClampedInputs() const { return clampedInputs.Occurrences(); }
    uint32_t RefusedLeads() const { return refusedLeads.Occurrences(); }
    uint32_t LateInputs() const { return lateInputs.Occurrences(); }
    uint32_t DroppedTicks() const { return droppedTicks; }
    // Input frames that never came and ran on the held newest input instead.
    uint32_t HeldFrames() const { return heldFrames; }
    // Ticks the server may still run in the current pace window.
    int32_t TickCredit() const
    {
        const int32_t window = PaceWindowSteps();
        return std::min<int32_t>(window, static_cast<int32_t>(paceStep) + 1) - paceSum +
               paceRing[static_cast<size_t>(paceStep % window)];
    }
    static constexpr float PaceWindowSeconds = 2.0f;

    void ResetCommands() override
    {
        Base::ResetCommands();
        paceRing.fill(0);
        paceSum = 0;
        paceStep = 0;
        pendingTicks = 0;
        ownTick = false;
        ownFrameId = ownSubFrameId = -1;
        droppedTicks = 0;
        heldFrames = 0;
        for (RateLimitedLog* log :
             {&refusedInputs, &clampedInputs, &refusedLeads, &lateInputs, &droppedTickLog})
            log->Reset();
    }

    // --- IOnServerClientSerialize ---
    SerializationFlags OnNetSerialize(std::span<uint8_t> buffer, int32_t& bitposition, SerializationFlags,
                                      int32_t frameId, int32_t& originFrameId,
                                      int32_t& originSubFrameId) override
    {
        using Compression::ArraySerializeExt;
        originFrameId = -1;
        originSubFrameId = -1;
        if (!this->IsActiveAndEnabled())
        {
            ArraySerializeExt::WriteBool(buffer, false, bitposition);
            return SerializationFlags::None;
        }
        ArraySerializeExt::WriteBool(buffer, true, bitposition);
        this->WriteResult(buffer, bitposition, originFrameId, originSubFrameId);
        const bool inputs = isController() && frameId >= 0 && frameId < this->ticks.F;
        ArraySerializeExt::WriteBool(buffer, inputs, bitposition);
        if (inputs)
        {
            InputRun::Write(buffer, bitposition, this->ticks.S,
                            [&](int32_t s) -> const TInput& { return this->CommandAt(frameId, s).Input; });
            this->latestSentClientFrameId = frameId;
        }
        return SerializationFlags::HasContent;
    }

    void OnNetDeserialize(int32_t originFrameId, int32_t originSubFrameId, std::span<const uint8_t> buffer,
                          int32_t& bitposition) override
    {
        using Compression::ArraySerializeExt;
        if (!ArraySerializeExt::ReadBool(buffer, bitposition))
            return;
        this->ReadResult(originFrameId, originSubFrameId, buffer, bitposition);
        if (!ArraySerializeExt::ReadBool(buffer, bitposition))
            return;
        auto& scratch = this->offtickFrame->Commands;
        InputRun::Read(buffer, bitposition, this->ticks.S,
                       [&](int32_t s) -> TInput& { return scratch[static_cast<size_t>(s)].Input; });
        AcceptInputs(originFrameId);
    }

protected:
    // Clamps a client's input record in place to what a fair client can send; Refused for a record
    // that cannot be made sound (the server then runs a neutral input for that tick).
    virtual InputCheck SanitizeInput(TInput& input) = 0;
    // Makes a copy of the newest input fit to stand in for a lost tick: one-shot parts (a press that
    // lands in one tick) come out, what is held stays.
    virtual void HoldInput(TInput&) {}
    virtual void SimulateController(TInput& input, bool& isMilestoneFrame) = 0;

    bool SkipAllCorrection() override { return !EnableCorrection; }
    bool NeedSimulate() override { return isController(); }
    bool IsLocalSimulator() override { return isController(); }
    bool CanRestore() const override { return this->latestCollectedClientFrameId != -1; }

    void CaptureInput(int32_t frameId, int32_t subFrameId, bool& isMilestoneFrame) override
    {
        SimulateController(this->CommandAt(frameId, subFrameId).Input, isMilestoneFrame);
    }

    int32_t TicksDue(int32_t frameId, int32_t subFrameId) override
    {
        pendingTicks = 0;
        ownTick = false;
        if (!this->isServer())
            return 0;
        if (isController())
        {
            // The server drives this object itself: its own current tick, once.
            ownTick = true;
            ownFrameId = frameId;
            ownSubFrameId = subFrameId;
            return pendingTicks = 1;
        }
        // No faster than the server's own steps: over the last window of steps (this one
        // included) no more ticks than steps.
        const int32_t window = PaceWindowSteps();
        const size_t slot = static_cast<size_t>(paceStep % window);
        paceSum -= paceRing[slot];
        paceRing[slot] = 0;
        ++paceStep;
        const int32_t room = std::min<int32_t>(window, static_cast<int32_t>(paceStep)) - paceSum;
        if (this->latestReceivedServerFrameId == -1 || this->latestExecuteServerFrameId == -1)
            return 0;
        const CommandTicks& t = this->ticks;
        int32_t d = this->latestReceivedServerFrameId - this->latestExecuteServerFrameId;
        if (d < 0)
            d += t.F;
        const int32_t buffered = t.S * (d + 1) - this->latestExecuteServerSubFrameId - 1;
        int32_t due = 0;
        if (!this->dejitterEnabled)
            due = std::max(buffered, 0);
        else if (buffered > this->dejitterBuffer)
            due = buffered - this->dejitterBuffer;
        else if (buffered >= 1)
            due = 1;

        // A backlog beyond the pace is dropped, oldest first, rather than run at once.
        const int32_t run = std::clamp(std::min(due, 2 * this->maxDejitterBuffer), 0, std::max(room, 0));
        paceRing[slot] = static_cast<uint8_t>(run);
        paceSum += run;
        const int32_t drop = due - run;
        if (drop > 0)
        {
            t.StepXSubFrames(drop, this->latestExecuteServerFrameId, this->latestExecuteServerSubFrameId);
            droppedTicks += static_cast<uint32_t>(drop);
            if (droppedTickLog.Count())
                Engine::Log::Warning(
                    FrameWork::Format("Dropped {0} input ticks of {1} that came faster than the "
                                      "server runs ({2} so far).",
                                      drop, this->GetName(), droppedTicks));
        }

        if (this->dejitterEnabled)
        {
            this->dejitterSampleSum += buffered - due;
            ++this->dejitterSampleCount;
            if (this->dejitterSampleCount >= this->bufSizeSamplingCount)
            {
                const int32_t average = this->dejitterSampleSum / this->dejitterSampleCount;
                if (average < this->minDejitterBuffer)
                    this->dejitterBuffer = std::min(this->dejitterBuffer + 1, this->maxDejitterBuffer);
                else if (average > this->minDejitterBuffer)
                    this->dejitterBuffer = std::max(this->dejitterBuffer - 1, this->minDejitterBuffer);
                this->dejitterSampleSum = 0;
                this->dejitterSampleCount = 0;
            }
        }
        return pendingTicks = run;
    }

    bool ExecuteTick() override
    {
        if (pendingTicks <= 0)
            return false;
        --pendingTicks;
        if (ownTick)
        {
            this->latestExecuteServerFrameId = this->latestExecuteClientFrameId = ownFrameId;
            this->latestExecuteServerSubFrameId = this->latestExecuteClientSubFrameId = ownSubFrameId;
            bool milestone = false;
            SimulateController(this->CommandAt(ownFrameId, ownSubFrameId).Input, milestone);
            this->ExecuteServerCommand(ownFrameId, ownSubFrameId);
            return true;
        }
        this->ticks.StepOneSubFrame(this->latestExecuteServerFrameId, this->latestExecuteServerSubFrameId);
        this->ExecuteServerCommand(this->latestExecuteServerFrameId, this->latestExecuteServerSubFrameId);
        return true;
    }

private:
    // Server: the inputs of frame r from the owner, read into the scratch slot.
    void AcceptInputs(int32_t r)
    {
        const CommandTicks& t = this->ticks;
        if (!this->isServer() || isController() || r < 0 || r >= t.F)
            return;
        if (this->latestExecuteServerFrameId == -1)
        {
            // The first frame of a stream starts the server at its first tick. The tick credit carries
            // over: a client that forces restarts earns no ticks by them.
            this->latestExecuteServerFrameId = r == 0 ? t.F - 1 : r - 1;
            this->latestExecuteServerSubFrameId = t.S - 1;
            this->latestReceivedServerFrameId = -1;
        }
        // Ticks from the latest executed one to the end of frame r, the shorter way round the ring.
        int32_t lead =
            (r - this->latestExecuteServerFrameId) * t.S + (t.S - 1) - this->latestExecuteServerSubFrameId;
        if (lead > t.total / 2)
            lead -= t.total;
        else if (lead <= -t.total / 2)
            lead += t.total;
        if (lead <= 0)
        {
            lateInputs.Count();
            return;
        }
        if (lead > t.acceptable)
        {
            if (refusedLeads.Count())
                Engine::Log::Warning(FrameWork::Format(
                    "Refused inputs of {0} from actor {1}: {2} ticks ahead of the "
                    "server ({3} so far).",
                    this->GetName(), this->netObj->OwnerActorNr(), lead, refusedLeads.Occurrences()));
            // Out of step: start again at the next frame.
            this->latestExecuteServerFrameId = -1;
            this->latestExecuteServerSubFrameId = t.S - 1;
            this->latestReceivedServerFrameId = -1;
            return;
        }
        HoldOverLostFrames(r);
        auto& scratch = this->offtickFrame->Commands;
        for (int32_t s = 0; s < t.S; ++s)
        {
            TInput& input = scratch[static_cast<size_t>(s)].Input;
            switch (SanitizeInput(input))
            {
            case InputCheck::Accepted:
                break;
            case InputCheck::Clamped:
                clampedInputs.Count();
                break;
            case InputCheck::Refused:
                input.CopyFrom(neutralInput);
                if (refusedInputs.Count())
                    Engine::Log::Warning(FrameWork::Format(
                        "Refused a non-finite input of {0} from actor {1} ({2} "
                        "so far).",
                        this->GetName(), this->netObj->OwnerActorNr(), refusedInputs.Occurrences()));
                break;
            }
            this->CommandAt(r, s).Input.CopyFrom(input);
        }
        if (this->latestReceivedServerFrameId == -1 ||
            t.LooseCompareFrames(r, 0, this->latestReceivedServerFrameId, 0) > 0)
            this->latestReceivedServerFrameId = r;
    }

    // Frames between the newest received one and r were lost on the way (the inputs travel
    // unreliable): their slots still hold inputs of a lap ago. They get the newest received input,
    // held, instead; a late copy that still arrives before its ticks run overwrites them. None of them
    // has run yet, since the server never runs past the newest received frame.
    void HoldOverLostFrames(int32_t r)
    {
        const CommandTicks& t = this->ticks;
        const int32_t newest = this->latestReceivedServerFrameId;
        if (newest == -1 || t.LooseCompareFrames(r, 0, newest, 0) <= 0)
            return;
        const TInput& last = this->CommandAt(newest, t.S - 1).Input;
        for (int32_t f = (newest + 1) % t.F; f != r; f = (f + 1) % t.F)
        {
            for (int32_t s = 0; s < t.S; ++s)
            {
                TInput& input = this->CommandAt(f, s).Input;
                input.CopyFrom(last);
                HoldInput(input);
            }
            ++heldFrames;
        }
    }

    // Server steps in the pace window, from the fixed step (at most the ring's size).
    static int32_t PaceWindowSteps()
    {
        const float dt = Engine::Time::FixedDeltaTime();
        const auto steps = static_cast<int32_t>(dt > 0.0f ? PaceWindowSeconds / dt + 0.5f : 100.0f);
        return std::clamp<int32_t>(steps, 1, static_cast<int32_t>(PaceRingSize));
    }
    static constexpr size_t PaceRingSize = 512;

    TInput neutralInput;
    // Ticks run in each of the last steps, their sum, and the steps so far.
    std::array<uint8_t, PaceRingSize> paceRing{};
    int32_t paceSum = 0;
    int64_t paceStep = 0;
    int32_t pendingTicks = 0;
    bool ownTick = false;
    int32_t ownFrameId = -1;
    int32_t ownSubFrameId = -1;
    uint32_t droppedTicks = 0;
    uint32_t heldFrames = 0;
    RateLimitedLog refusedInputs;
    RateLimitedLog clampedInputs;
    RateLimitedLog refusedLeads;
    RateLimitedLog lateInputs;
    RateLimitedLog droppedTickLog;
};

// Driven by the server alone; every client runs the same commands and is corrected.
template <class TInput, class TResult> class ServerBehaviour : public CommandBehaviourBase<TInput, TResult>
{
public:
    using Base = CommandBehaviourBase<TInput, TResult>;
    using typename Base::CommandType;

    bool isClient() const { return !this->isServer(); }

    void ResetCommands() override
    {
        Base::ResetCommands();
        pending = false;
        targetFrameId = targetSubFrameId = -1;
    }

    // The server drives the object alone: its results go to every phone.
    void OnNetCreated() override
    {
        Base::OnNetCreated();
        if (this->netObj != nullptr)
            this->netObj->serverNetObject = true;
    }

    SerializationFlags OnNetSerialize(std::span<uint8_t> buffer, int32_t& bitposition, SerializationFlags,
                                      int32_t, int32_t& originFrameId, int32_t& originSubFrameId) override
    {
        using Compression::ArraySerializeExt;
        originFrameId = -1;
        originSubFrameId = -1;
        if (!this->IsActiveAndEnabled())
        {
            ArraySerializeExt::WriteBool(buffer, false, bitposition);
            return SerializationFlags::None;
        }
        ArraySerializeExt::WriteBool(buffer, true, bitposition);
        this->WriteResult(buffer, bitposition, originFrameId, originSubFrameId);
        return SerializationFlags::HasContent;
    }

    void OnNetDeserialize(int32_t originFrameId, int32_t originSubFrameId, std::span<const uint8_t> buffer,
                          int32_t& bitposition) override
    {
        if (Compression::ArraySerializeExt::ReadBool(buffer, bitposition))
            this->ReadResult(originFrameId, originSubFrameId, buffer, bitposition);
    }

protected:
    bool NeedSimulate() override { return isClient(); }
    bool IsLocalSimulator() override { return isClient(); }
    bool CanRestore() const override { return this->latestReceivedClientFrameId != -1; }
    void CaptureInput(int32_t, int32_t, bool&) override {}

    int32_t TicksDue(int32_t frameId, int32_t subFrameId) override
    {
        pending = this->isServer();
        targetFrameId = frameId;
        targetSubFrameId = subFrameId;
        return pending ? 1 : 0;
    }
    bool ExecuteTick() override
    {
        if (!pending)
            return false;
        pending = false;
        this->latestExecuteServerFrameId = targetFrameId;
        this->latestExecuteServerSubFrameId = targetSubFrameId;
        this->ExecuteServerCommand(targetFrameId, targetSubFrameId);
        return true;
    }

private:
    bool pending = false;
    int32_t targetFrameId = -1;
    int32_t targetSubFrameId = -1;
};

} // namespace Corvid::Network
