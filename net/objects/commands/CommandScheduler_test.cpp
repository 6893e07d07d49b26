/*
 * Drives a command scheduler by hand, one physics step at a time, and compares the exact sequence
 * of calls it makes on scripted behaviours. The scripts and the correction listener append to one
 * shared trace, so the order between behaviours and passes is checked along with the calls;
 * counters, physics step counts and captured log lines cover the rest. A client test typically
 * runs quiet ticks through (5, 2), sets a result on its script and makes the step under test,
 * while a server test sets the ticks due. The last test needs a real behaviour, because a script
 * only records being switched off and stays registered.
 */
#include "net/objects/commands/CommandScheduler.h"

#include "engine/loop/EngineTest.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "net/objects/commands/CommandTestDoubles.h"
#include "net/objects/facade/CorvidNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Corvid::Network;
using namespace Corvid::Network::Testing;

namespace
{

std::string Tick(int32_t f, int32_t s)
{
    return std::to_string(f) + "." + std::to_string(s);
}

// A scripted command behaviour that writes what the scheduler asks of it into a trace; a call made
// while IsResimulating is set is marked with '*'.
class Script : public ICommandCallback, public ICommandBehaviour
{
public:
    Script(std::string name, std::vector<std::string>& trace) : name(std::move(name)), trace(trace) {}

    std::string name;
    std::vector<std::string>& trace;
    bool simulate = true;
    bool skip = false;
    bool need = false;
    // NeedCorrection hands this tick over even while need is false. The scheduler measures its
    // lead from it as well, so a test can steer the prediction without causing a correction; -1
    // stands for no result.
    int32_t resultFrame = -1;
    int32_t resultSub = -1;
    // The tick that ExecuteCommand reports as a key tick. Ticks start at (0, 0), so the default of
    // -1 matches none of them.
    int32_t keyFrame = -1;
    int32_t keySub = -1;
    // The setting due stays as the test wrote it, while left is the budget of the current step,
    // refilled from due by each ServerTicksDue call. With due 3, three calls of ServerExecuteTick
    // return true and a fourth returns false.
    int32_t due = 0;
    int32_t left = 0;
    bool enabled = true;
    // Writes the server's holds into the trace too.
    bool traceHolds = false;
    // Called at the end of ExecuteCommand, thus in the middle of a pass, which lets a test change
    // the registry there.
    std::function<void()> onExecute;

    void Note(const std::string& what)
    {
        trace.push_back(name + " " + what + (CorvidNetwork::IsResimulating() ? "*" : ""));
    }

    bool NeedSimulate() override { return simulate; }
    bool SkipAllCorrection() override { return skip; }
    bool NeedCorrection(int32_t& f, int32_t& s) override
    {
        f = resultFrame;
        s = resultSub;
        return need;
    }
    void DoSmooth(int32_t f, int32_t s) override { Note("smooth " + Tick(f, s)); }
    void ExecuteCommand(int32_t f, int32_t s, bool resetState, bool isResimulate, bool& isKeyFrame) override
    {
        Note("exec " + Tick(f, s) + (resetState ? " reset" : "") + (isResimulate ? " resim" : ""));
        // Written on every call, so the key tick is flagged again when it is restored or replayed.
        isKeyFrame = f == keyFrame && s == keySub;
        if (onExecute)
            onExecute();
    }
    void DoSimulate(int32_t f, int32_t s, bool isResimulate) override
    {
        Note("sim " + Tick(f, s) + (isResimulate ? " resim" : ""));
    }
    void CollectServerResult() override { Note("collect"); }
    void CollectClientResult(int32_t f, int32_t s, bool) override { Note("collect " + Tick(f, s)); }
    void ServerPreSimulate(int32_t, int32_t) override {}
    void SimulateController(int32_t f, int32_t s, bool& milestone) override
    {
        milestone = false;
        Note("capture " + Tick(f, s));
    }
    void BeforeCorrection() override { Note("before"); }
    void AfterCorrection() override { Note("after"); }
    int32_t ServerTicksDue(int32_t, int32_t) override { return left = due; }
    bool ServerExecuteTick() override
    {
        if (left <= 0)
            return false;
        --left;
        Note("run");
        return true;
    }
    void ServerHold(bool hold) override
    {
        // Traced only on request: in each round the server tells every behaviour to hold or to go,
        // and the tests that look only at runs and results leave those entries out of their lists.
        if (traceHolds)
            Note(hold ? "hold" : "go");
    }
    void SetCommandEnabled(bool value) override { enabled = value; }
    void OnSchedulerGone() override {}
};

// Shows where the listeners' part of a correction lies in the trace. Its entries carry no '*', so
// they prove the order only, not the state of the flag at that moment.
class Listener : public IOnCorrection
{
public:
    explicit Listener(std::vector<std::string>& trace) : trace(trace) {}
    std::vector<std::string>& trace;
    void OnCorrectionStart() override { trace.push_back("start"); }
    void OnCorrectionEnd() override { trace.push_back("end"); }
};

class CommandSchedulerTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The callback captures the fixture, so TearDown removes it before anything else.
        logHandle = Engine::Log::AddMainThreadListener(
            [this](std::string_view m, std::string_view, Engine::LogKind) { logged.emplace_back(m); });
    }
    // Makes a fresh peer and scheduler with commands on; actor 1 gets the server pass, actor 2 the
    // client pass. A test may call it again: the old scheduler goes with its ticks and registry,
    // while scripts, trace and log lines stay.
    void Build(int32_t local)
    {
        // The scheduler holds a reference to the master inside the peer, so it has to go first.
        // TearDown keeps the same order.
        scheduler.reset();
        tick.reset();
        network.local = local;
        tick = std::make_unique<TickPeer>(network);
        scheduler = std::make_unique<CommandScheduler>(*tick->master);
        scheduler->SetCommandEnabled(true);
        tick->master->Callbacks().RegisterCallbackInterfaces(listener, true);
    }
    void TearDown() override
    {
        Engine::Log::RemoveListener(logHandle);
        EngineTest::TearDown();
        scheduler.reset();
        tick.reset();
        scripts.clear();
        // Automatic stepping is a setting of the whole process. A test that ends after
        // OnPreSimulate, without OnPostSimulate, could otherwise leave it off for the next one.
        Engine::Physics::SetAutoSimulation(true);
    }
    // Client steps from (0, 0) through the given tick, without results.
    void RunThrough(int32_t frame, int32_t sub)
    {
        int32_t f = 0;
        int32_t s = 0;
        while (true)
        {
            // The step comes before the comparison, so the target tick is run too: (5, 2) takes 18
            // steps at three sub-frames per frame. The target must be a tick that stepping
            // reaches; sub-frame 3 would never match and the loop would not end.
            scheduler->OnPreSimulate(f, s);
            scheduler->OnPostSimulate();
            if (f == frame && s == sub)
                break;
            scheduler->Ticks().StepOneSubFrame(f, s);
        }
        // The trace then holds only the step under test. The scheduler's counters keep what these
        // steps added.
        trace.clear();
    }
    bool Logged(const std::string& text) const
    {
        for (const std::string& line : logged)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    // Scripts outlive the scheduler, which tells its behaviours when it goes.
    Script& NewScript(const char* name)
    {
        // Held by pointer, so references returned earlier stay valid when the vector grows.
        scripts.push_back(std::make_unique<Script>(name, trace));
        return *scripts.back();
    }

    std::vector<std::unique_ptr<Script>> scripts;
    FakeNetwork network;
    std::unique_ptr<TickPeer> tick;
    std::unique_ptr<CommandScheduler> scheduler;
    std::vector<std::string> trace;
    Listener listener{trace};
    std::vector<std::string> logged;
    int logHandle = 0;
};

// Pins the whole order of a correction. The restored tick is executed with reset but neither
// simulated nor collected, each later tick gets all three calls, and the local input is captured
// only after the bracket has closed, so no capture carries the '*'.
TEST_F(CommandSchedulerTest, ACorrectionRestoresThenReplaysEveryLaterTickInsideTheBracket)
{
    Build(2);
    Script& a = NewScript("A");
    scheduler->Register(a, &a, 2001);
    RunThrough(5, 2);
    EXPECT_EQ(scheduler->LatestSimulateFrameId(), 5);
    // The server's result for (4, 1) differs: restore it, replay (4, 2) .. (5, 2), then predict.
    a.need = true;
    a.resultFrame = 4;
    a.resultSub = 1;
    scheduler->OnPreSimulate(6, 0);
    const std::vector<std::string> expected = {"start",
                                               "A before*",
                                               "A smooth 4.1*",
                                               "A exec 4.1 reset resim*",
                                               "A exec 4.2 resim*",
                                               "A sim 4.2 resim*",
                                               "A collect 4.2*",
                                               "A exec 5.0 resim*",
                                               "A sim 5.0 resim*",
                                               "A collect 5.0*",
                                               "A exec 5.1 resim*",
                                               "A sim 5.1 resim*",
                                               "A collect 5.1*",
                                               "A exec 5.2 resim*",
                                               "A sim 5.2 resim*",
                                               "A collect 5.2*",
                                               "A after*",
                                               "end",
                                               "A capture 6.0",
                                               "A exec 6.0",
                                               "A sim 6.0",
                                               "A collect 6.0"};
    EXPECT_EQ(trace, expected);
    EXPECT_FALSE(CommandScheduler::IsResimulating());
    // Counts (4, 2), (5, 0), (5, 1) and (5, 2); the restored tick (4, 1) is not a replayed one.
    EXPECT_EQ(scheduler->LastResimulatedTicks(), 4);
    EXPECT_EQ(scheduler->Corrections(), 1);
}

// The smallest correction that still replays something: (5, 1) is restored and (5, 2) alone
// follows.
TEST_F(CommandSchedulerTest, ACorrectionOfTheTickBeforeTheLatestReplaysTheLatest)
{
    Build(2);
    Script& a = NewScript("A");
    scheduler->Register(a, &a, 2001);
    RunThrough(5, 2);
    a.need = true;
    a.resultFrame = 5;
    a.resultSub = 1;
    scheduler->OnPreSimulate(6, 0);
    EXPECT_EQ(scheduler->LastResimulatedTicks(), 1);
    // Entries 0 to 2 are the listener's start, the script's before and its smooth, so the restore
    // is entry 3. It has no simulate or collect of its own, which makes the first replayed tick
    // entry 4.
    EXPECT_EQ(trace[3], "A exec 5.1 reset resim*");
    EXPECT_EQ(trace[4], "A exec 5.2 resim*");
    // Lead 1 with AheadTicks 3: the current tick is predicted, nothing beyond it.
    EXPECT_EQ(trace.back(), "A collect 6.0");
    EXPECT_EQ(scheduler->LatestSimulateFrameId(), 6);
    EXPECT_EQ(scheduler->LatestSimulateSubFrameId(), 0);
}

TEST_F(CommandSchedulerTest, AResultAheadOfTheLatestSimulatedTickIsCaughtUpWithAWarning)
{
    Build(2);
    Script& a = NewScript("A");
    scheduler->Register(a, &a, 2001);
    RunThrough(5, 2);
    a.resultFrame = 6;
    a.resultSub = 1;
    // The result for (6, 1) lies two ticks after the latest simulated (5, 2), hence the 2 in the
    // warning. Ticks 6.0 and 6.1 are executed without a capture to catch up; then the input of 7.0
    // is captured and 6.2 and 7.0 are predicted.
    scheduler->OnPreSimulate(7, 0);
    EXPECT_EQ(scheduler->Corrections(), 0);
    EXPECT_TRUE(Logged("Correction came too early (by <b>2</b>). Consider to increase AheadTicks"));
    const std::vector<std::string> expected = {"A exec 6.0",   "A sim 6.0",     "A collect 6.0", "A exec 6.1",
                                               "A sim 6.1",    "A collect 6.1", "A capture 7.0", "A exec 6.2",
                                               "A sim 6.2",    "A collect 6.2", "A exec 7.0",    "A sim 7.0",
                                               "A collect 7.0"};
    EXPECT_EQ(trace, expected);
    EXPECT_TRUE(Logged("<b>2</b> command is executed in one fixed update interval."));
}

TEST_F(CommandSchedulerTest, TheLeadDecidesHowManyTicksAStepPredicts)
{
    struct Case
    {
        // Seen from the current tick (9, 0), the results lie 12, 13, 11 and 19 ticks back, and the
        // last one 48 ticks ahead. The step from 12 to 11 is where a second prediction is added;
        // the two extremes predict nothing and warn instead.
        int32_t resultFrame, resultSub; // with the latest simulated tick (5, 2) and the current (9, 0)
        int32_t predicted;
        const char* warning;
    };
    for (const Case c :
         {Case{5, 0, 1, nullptr}, Case{4, 2, 1, nullptr}, Case{5, 1, 2, nullptr},
          Case{2, 2, 0, "(too many) prediction"}, Case{25, 0, 0, "Advanced Frame is not a valid number"}})
    {
        // Without this a warning logged by an earlier case could satisfy a later one.
        logged.clear();
        Build(2);
        Script& a = NewScript("A");
        scheduler->Register(a, &a, 2001);
        RunThrough(5, 2);
        a.resultFrame = c.resultFrame;
        a.resultSub = c.resultSub;
        // The count already includes the 18 ticks of RunThrough, so only the difference belongs to
        // this step.
        const int64_t before = scheduler->SimulatedTicks();
        scheduler->OnPreSimulate(9, 0);
        EXPECT_EQ(scheduler->SimulatedTicks() - before, c.predicted) << c.resultFrame << "." << c.resultSub;
        if (c.warning != nullptr)
        {
            EXPECT_TRUE(Logged(c.warning)) << c.warning;
        }
        scheduler->Unregister(a);
    }
}

TEST_F(CommandSchedulerTest, AfterAResetAClientSchedulerRunsAsAFreshOne)
{
    Build(2);
    Script& a = NewScript("A");
    scheduler->Register(a, &a, 2001);
    // Six frames of predictions and a result of an earlier tick that differs, at the first step
    // (nothing simulated yet to correct) and at the last (a correction).
    const auto run = [&]
    {
        trace.clear();
        int32_t f = 0;
        int32_t s = 0;
        for (int32_t i = 0; i <= 18; ++i)
        {
            a.need = i == 0 || i == 18;
            a.resultFrame = a.need ? 4 : -1;
            a.resultSub = a.need ? 1 : -1;
            scheduler->OnPreSimulate(f, s);
            scheduler->OnPostSimulate();
            scheduler->Ticks().StepOneSubFrame(f, s);
        }
        std::vector<std::string> seen = trace;
        // The counters are running totals, so adding them to the trace also shows whether
        // ResetTicks clears them. At the last step the tick is (6, 0), and the correction of (4,
        // 1) replays 4 ticks.
        seen.push_back(std::to_string(scheduler->Corrections()) + " " +
                       std::to_string(scheduler->SimulatedTicks()) + " " +
                       std::to_string(scheduler->ResimulatedTicks()) + " " +
                       std::to_string(scheduler->RealAheadTicks()));
        return seen;
    };
    const std::vector<std::string> fresh = run();
    // This run starts again at (0, 0) while the scheduler still remembers reaching (6, 0). It
    // proves that the comparison after the reset can tell a used scheduler from a fresh one.
    EXPECT_NE(run(), fresh) << "the first run left its ticks behind";
    scheduler->ResetTicks();
    EXPECT_EQ(run(), fresh);
    EXPECT_TRUE(scheduler->IsRegistered(a));
}

TEST_F(CommandSchedulerTest, WithCommandsOffNothingRunsAndPhysicsStepsItself)
{
    Build(2);
    Script& a = NewScript("A");
    scheduler->Register(a, &a, 2001);
    // The script only notes the switch and does not park itself, so the empty trace shows that the
    // scheduler itself stays idle, even with a behaviour still in its registry.
    scheduler->SetCommandEnabled(false);
    EXPECT_FALSE(a.enabled);
    scheduler->OnPreSimulate(0, 0);
    scheduler->OnPostSimulate();
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(Engine::Physics::AutoSimulation());
    scheduler->SetCommandEnabled(true);
    EXPECT_TRUE(a.enabled);
}

TEST_F(CommandSchedulerTest, AKeyTickLaterThanTheCorrectionBlocksIt)
{
    Build(2);
    Script& a = NewScript("A");
    a.keyFrame = 5;
    a.keySub = 0;
    scheduler->Register(a, &a, 2001);
    RunThrough(5, 2);
    a.need = true;
    a.resultFrame = 4;
    a.resultSub = 2;
    scheduler->OnPreSimulate(6, 0);
    // The result for (4, 2) asks for a correction, but the key tick (5, 0) was executed after it,
    // so restoring (4, 2) would mean replaying across the key tick.
    EXPECT_EQ(scheduler->Corrections(), 0);
    EXPECT_EQ(scheduler->KeyFrame(), 5);
    // A correction for the key tick itself goes through and clears it.
    a.resultFrame = 5;
    a.resultSub = 0;
    scheduler->OnPreSimulate(6, 1);
    EXPECT_EQ(scheduler->Corrections(), 1);
}

TEST_F(CommandSchedulerTest, RegistrationsDuringAPassWaitForItsEnd)
{
    Build(2);
    Script& a = NewScript("A");
    Script& b = NewScript("B");
    Script& c = NewScript("C");
    scheduler->Register(a, &a, 2001);
    scheduler->Register(b, &b, 2002);
    // A adds C and removes B while the pass runs: C joins after it, B is not called again.
    a.onExecute = [&]
    {
        scheduler->Register(c, &c, 2003);
        scheduler->Unregister(b);
        // Makes the hook run once; a second run would register C again. It has to stay the last
        // statement, since the assignment destroys this closure and the references it captured.
        a.onExecute = nullptr;
    };
    scheduler->OnPreSimulate(0, 0);
    const std::vector<std::string> first = {"A capture 0.0", "B capture 0.0", "A exec 0.0", "A sim 0.0",
                                            "A collect 0.0"};
    EXPECT_EQ(trace, first);
    // A and C: both the removal and the addition have taken effect by the time OnPreSimulate
    // returns.
    EXPECT_EQ(scheduler->RegisteredCount(), 2u);
    trace.clear();
    scheduler->OnPreSimulate(0, 1);
    const std::vector<std::string> second = {"A capture 0.1", "C capture 0.1", "A exec 0.1",
                                             "C exec 0.1",    "A sim 0.1",     "C sim 0.1",
                                             "A collect 0.1", "C collect 0.1"};
    EXPECT_EQ(trace, second);
}

TEST_F(CommandSchedulerTest, TheServerStepsPhysicsOncePerExecutedTick)
{
    Engine::PhysicsWorld world;
    Build(1);
    Script& a = NewScript("A");
    Script& b = NewScript("B");
    a.due = 3;
    b.due = 1;
    scheduler->Register(a, &a, 2001);
    scheduler->Register(b, &b, 3001);
    const uint64_t before = world.StepCount();
    scheduler->OnPreSimulate(0, 0);
    EXPECT_FALSE(Engine::Physics::AutoSimulation());
    // The rounds follow the behaviour with the most ticks due: A's 3 and B's 1 share the first
    // round, so the world steps 3 times, not 4. In the rounds after it B is neither simulated nor
    // collected.
    EXPECT_EQ(world.StepCount() - before, 3u);
    const std::vector<std::string> expected = {"A run",     "B run",     "A sim 0.0", "B sim 0.0",
                                               "A collect", "B collect", "A run",     "A sim 0.0",
                                               "A collect", "A run",     "A sim 0.0", "A collect"};
    EXPECT_EQ(trace, expected);
    scheduler->OnPostSimulate();
    EXPECT_TRUE(Engine::Physics::AutoSimulation());
    // Nothing due still steps the world once.
    a.due = b.due = 0;
    trace.clear();
    scheduler->OnPreSimulate(0, 1);
    // The fourth step belongs to the idle pass. Both behaviours are still simulated in it, but
    // without an executed tick there is no result to collect.
    EXPECT_EQ(world.StepCount() - before, 4u);
    const std::vector<std::string> idle = {"A sim 0.1", "B sim 0.1"};
    EXPECT_EQ(trace, idle);
}

TEST_F(CommandSchedulerTest, ABehaviourWithoutATickInARoundIsHeldThroughItsPhysicsStep)
{
    Engine::PhysicsWorld world;
    Build(1);
    Script& a = NewScript("A");
    Script& b = NewScript("B");
    a.traceHolds = b.traceHolds = true;
    a.due = 3;
    b.due = 1;
    scheduler->Register(a, &a, 2001);
    scheduler->Register(b, &b, 3001);
    scheduler->OnPreSimulate(0, 0);
    scheduler->OnPostSimulate();
    // B's one tick runs in the first round; the world steps twice more with B held.
    const std::vector<std::string> expected = {
        "A go",      "A run",     "B go",   "B run",     "A sim 0.0", "B sim 0.0", "A collect",
        "B collect", "A go",      "A run",  "B hold",    "A sim 0.0", "A collect", "A go",
        "A run",     "B hold",    "A sim 0.0", "A collect"};
    // Each go or hold precedes the physics step of its round, and a go comes directly before the
    // run it allows. B's hold in rounds two and three keeps it from being moved by steps that
    // belong to A's ticks.
    EXPECT_EQ(trace, expected);
    // Nothing due: both wait through the step; a tick due again lets B go before it runs.
    a.due = b.due = 0;
    trace.clear();
    scheduler->OnPreSimulate(0, 1);
    scheduler->OnPostSimulate();
    b.due = 1;
    scheduler->OnPreSimulate(0, 2);
    // In the first round of a pass a held behaviour is simulated all the same, as A is at 0.2;
    // only B, which ran a tick, is collected.
    const std::vector<std::string> waiting = {"A hold", "B hold", "A sim 0.1", "B sim 0.1",
                                              "A hold", "B go",   "B run",     "A sim 0.2",
                                              "B sim 0.2", "B collect"};
    EXPECT_EQ(trace, waiting);
}

TEST_F(CommandSchedulerTest, AClientStepsTheWorldOncePerSimulatedAndReplayedTick)
{
    Engine::PhysicsWorld world;
    Build(2);
    Script& a = NewScript("A");
    scheduler->Register(a, &a, 2001);
    RunThrough(5, 2);
    const uint64_t before = world.StepCount();
    a.need = true;
    a.resultFrame = 3;
    a.resultSub = 2;
    scheduler->OnPreSimulate(6, 0);
    // Six ticks replayed, one predicted.
    EXPECT_EQ(scheduler->LastResimulatedTicks(), 6);
    // The replay covers (4, 0) to (5, 2) and the prediction (6, 0), which makes 6 + 1 steps.
    // Restoring (3, 2) takes no step of its own.
    EXPECT_EQ(world.StepCount() - before, 7u);
}

// Tells apart the two ways a behaviour gets disabled. The command switch parks it, so the next
// switch brings it back; a direct SetEnabled(false) drops it from the set that the switch
// restores.
TEST_F(CommandSchedulerTest, SwitchingCommandsOffAndOnBringsBehavioursBack)
{
    DelayedLink link;
    CommandPeer peer(link, 2);
    AxisBehaviour* behaviour = peer.MakeCharacter(2, 2001);
    CommandScheduler& s = *peer.scheduler;
    ASSERT_TRUE(s.IsRegistered(behaviour->Callback()));
    EXPECT_TRUE(behaviour->NetObj()->serverClientNetObject);
    s.SetCommandEnabled(false);
    EXPECT_FALSE(behaviour->Enabled());
    EXPECT_FALSE(s.IsRegistered(behaviour->Callback()));
    EXPECT_FALSE(behaviour->NetObj()->serverClientNetObject);
    s.SetCommandEnabled(true);
    EXPECT_TRUE(behaviour->Enabled());
    EXPECT_TRUE(s.IsRegistered(behaviour->Callback()));
    EXPECT_TRUE(behaviour->NetObj()->serverClientNetObject);
    // A behaviour that appears while commands are off waits for them too.
    s.SetCommandEnabled(false);
    AxisBehaviour* late = peer.MakeCharacter(2, 2002);
    EXPECT_FALSE(late->Enabled());
    s.SetCommandEnabled(true);
    EXPECT_TRUE(late->Enabled());
    EXPECT_EQ(s.RegisteredCount(), 2u);
    // Disabled by other code, it leaves for good.
    late->SetEnabled(false);
    // A full off and on cycle is needed here, as only switching on again would revive a behaviour
    // that had been parked by mistake.
    s.SetCommandEnabled(false);
    s.SetCommandEnabled(true);
    EXPECT_FALSE(late->Enabled());
    EXPECT_EQ(s.RegisteredCount(), 1u);
}

} // namespace
