#include "engine/loop/EngineTest.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine
{
namespace
{
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Host : public Component
{
};

class RoutineTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        host = SceneObject::Create("host")->AddComponent<Host>();
    }
    Host* host = nullptr;
    std::vector<std::string> log;
};

TEST_F(RoutineTest, ScaledWaitNeverEndsAtTimeScaleZeroButRealtimeWaitDoes)
{
    auto scaled = [this]() -> Routine
    {
        co_await WaitForSeconds(1.0f);
        log.push_back("scaled");
    };
    auto realtime = [this]() -> Routine
    {
        co_await WaitForSecondsRealtime(1.0f);
        log.push_back("realtime");
    };
    Time::SetTimeScale(0.0f);
    host->StartRoutine(scaled());
    host->StartRoutine(realtime());
    Frames(50, 0.1f);
    EXPECT_THAT(log, ElementsAre("realtime"));
    Time::SetTimeScale(1.0f);
    Frames(9, 0.1f);
    EXPECT_THAT(log, ElementsAre("realtime"));
    Frames(2, 0.1f);
    EXPECT_THAT(log, ElementsAre("realtime", "scaled"));
}

TEST_F(RoutineTest, WaitsResumeAtTheirPointsOfTheFrame)
{
    bool flag = false;
    auto body = [&]() -> Routine
    {
        log.push_back("start");
        co_yield {};
        log.push_back("frame " + std::to_string(Time::FrameCount()));
        co_await NextFrame();
        log.push_back("frame " + std::to_string(Time::FrameCount()));
        co_await WaitForEndOfFrame();
        log.push_back(Runtime::Get().Phase() == LoopPhase::EndOfFrame ? "end of frame" : "wrong phase");
        co_await WaitForPhysicsStep();
        log.push_back(Time::InPhysicsStep() ? "physics step" : "not in step");
        co_await WaitUntil([&] { return flag; });
        log.push_back("until");
        co_await WaitWhile([&] { return flag; });
        log.push_back("while");
    };
    host->StartRoutine(body());
    EXPECT_THAT(log, ElementsAre("start")) << "runs to its first wait at once";
    Frames(1, 0.001f);
    Frames(1, 0.001f);
    EXPECT_THAT(log, ElementsAre("start", "frame 1", "frame 2", "end of frame"));
    Frames(1, 0.02f);
    EXPECT_EQ(log.back(), "physics step");
    Frames(3, 0.001f);
    EXPECT_EQ(log.back(), "physics step");
    flag = true;
    Frames(1, 0.001f);
    EXPECT_EQ(log.back(), "until");
    Frames(2, 0.001f);
    EXPECT_EQ(log.back(), "until");
    flag = false;
    Frames(1, 0.001f);
    EXPECT_EQ(log.back(), "while");
    EXPECT_EQ(Runtime::Get().Routines().Count(), 0);
}

TEST_F(RoutineTest, NestedRoutinesRunInsideTheOuterOne)
{
    auto inner = [this](int n) -> Routine
    {
        log.push_back("inner " + std::to_string(n) + " start");
        co_yield {};
        log.push_back("inner " + std::to_string(n) + " end");
    };
    auto outer = [&]() -> Routine
    {
        co_await inner(1);
        log.push_back("between");
        co_await inner(2);
        log.push_back("outer end");
    };
    RoutineHandle h = host->StartRoutine(outer());
    EXPECT_TRUE(h.IsRunning());
    Frames(1, 0.001f);
    EXPECT_THAT(log, ElementsAre("inner 1 start", "inner 1 end", "between", "inner 2 start"));
    Frames(1, 0.001f);
    EXPECT_THAT(log, ElementsAre("inner 1 start", "inner 1 end", "between", "inner 2 start", "inner 2 end",
                                 "outer end"));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, StopByHandleNameAndAll)
{
    auto forever = [this](std::string tag) -> Routine
    {
        for (;;)
        {
            co_yield {};
            log.push_back(tag);
        }
    };
    RoutineHandle a = host->StartRoutine(forever("a"));
    host->StartRoutine("named", forever("b"));
    host->StartRoutine("named", forever("c"));
    host->StartRoutine(forever("d"));
    Frames(1, 0.001f);
    EXPECT_THAT(log, ElementsAre("a", "b", "c", "d"));
    log.clear();
    a.Stop();
    host->StopRoutine("named");
    Frames(1, 0.001f);
    EXPECT_THAT(log, ElementsAre("d"));
    log.clear();
    host->StopAllRoutines();
    Frames(1, 0.001f);
    EXPECT_THAT(log, IsEmpty());
    EXPECT_FALSE(a.IsRunning());
}

TEST_F(RoutineTest, DeactivatedOwnerStopsItsRoutinesButARunnerKeepsGoing)
{
    auto counter = [this](std::string tag) -> Routine
    {
        for (;;)
        {
            co_yield {};
            log.push_back(tag);
        }
    };
    host->StartRoutine(counter("owned"));
    Runtime::Get().Routines().Start(counter("runner"));
    host->SetEnabled(false);
    Frames(1, 0.001f);
    EXPECT_THAT(log, ElementsAre("owned", "runner")) << "disabling a component does not stop its routines";
    log.clear();
    host->GetSceneObject()->SetActive(false);
    Frames(1, 0.001f);
    EXPECT_THAT(log, ElementsAre("runner"));
    // An inactive owner cannot start routines.
    EXPECT_FALSE(host->StartRoutine(counter("refused")));
    host->GetSceneObject()->SetActive(true);
    Frames(1, 0.001f);
    EXPECT_THAT(log, ElementsAre("runner", "runner")) << "stopped routines stay stopped";
}

TEST_F(RoutineTest, DestroyedOwnerStopsRoutinesAndRunsTheirDestructors)
{
    struct Sentinel
    {
        std::vector<std::string>* log;
        ~Sentinel() { log->push_back("frame released"); }
    };
    auto body = [this]() -> Routine
    {
        Sentinel s{&log};
        co_await WaitForSeconds(100.0f);
        log.push_back("never");
    };
    host->StartRoutine(body());
    Object::Destroy(host);
    Frames(1, 0.001f);
    EXPECT_THAT(log, ElementsAre("frame released"));
    EXPECT_EQ(Runtime::Get().Routines().Count(), 0);
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine)
{
    std::vector<std::string> exceptions;
    const int listener = Log::AddMainThreadListener(
        [&](std::string_view message, std::string_view, LogKind kind)
        {
            if (kind == LogKind::Exception)
                exceptions.emplace_back(message);
        });
    auto inner = []() -> Routine
    {
        co_yield {};
        throw std::runtime_error("inner failed");
    };
    auto outer = [&]() -> Routine
    {
        co_await inner();
        log.push_back("outer continued");
    };
    auto other = [this]() -> Routine
    {
        co_yield {};
        co_yield {};
        log.push_back("other done");
    };
    host->StartRoutine(outer());
    host->StartRoutine(other());
    Frames(3, 0.001f);
    Log::RemoveListener(listener);
    EXPECT_THAT(exceptions, ElementsAre("inner failed"));
    EXPECT_THAT(log, ElementsAre("other done"));
}

TEST_F(RoutineTest, RoutineMayStopItself)
{
    RoutineHandle self;
    auto body = [&]() -> Routine
    {
        co_yield {};
        self.Stop();
        log.push_back("after stop");
        co_yield {};
        log.push_back("never");
    };
    self = host->StartRoutine(body());
    Frames(3, 0.001f);
    EXPECT_THAT(log, ElementsAre("after stop"));
}

// What a wait owns is released exactly once: an extra release shows in the counts (and under ASan as
// a double free).
struct Operation
{
    int stage = 0;
    bool Reached(int s) const { return stage >= s; }
};

Routine AwaitStage(std::shared_ptr<Operation> operation, std::string name, std::vector<std::string>* log)
{
    // A named owning predicate is copied by the wait.
    auto reached = [operation, name] { return operation->stage >= 3 && !name.empty(); };
    co_await WaitUntil(reached);
    log->push_back(name.substr(0, 1));
}

Routine AwaitOwnedState(std::shared_ptr<Operation> operation, std::vector<std::string>* log)
{
    const std::string label(40, 'x'); // longer than the small-string buffer
    co_await WaitUntil(&Operation::Reached, operation, 1);
    log->push_back("until");
    auto below = WaitWhile([](const std::shared_ptr<Operation>& op, const std::string& l)
                           { return op->stage < 2 && !l.empty(); },
                           operation, label);
    co_await below;
    log->push_back("while");
    co_await AwaitStage(operation, std::string(40, 'n'), log);
    co_await WaitForSeconds(0.0f);
    log->push_back("end");
}

TEST_F(RoutineTest, WaitsReleaseWhatTheyOwnExactlyOnce)
{
    auto operation = std::make_shared<Operation>();
    host->StartRoutine(AwaitOwnedState(operation, &log));
    EXPECT_EQ(operation.use_count(), 3) << "test, routine parameter, wait argument";
    Frames(2, 0.001f);
    EXPECT_EQ(operation.use_count(), 3);
    operation->stage = 1;
    Frames(1, 0.001f);
    EXPECT_THAT(log, ElementsAre("until"));
    EXPECT_EQ(operation.use_count(), 4) << "test, parameter, named wait and its copy in the routine";
    operation->stage = 2;
    Frames(2, 0.001f);
    EXPECT_THAT(log, ElementsAre("until", "while"));
    operation->stage = 3;
    Frames(2, 0.001f);
    EXPECT_THAT(log, ElementsAre("until", "while", "n", "end"));
    EXPECT_EQ(Runtime::Get().Routines().Count(), 0);
    EXPECT_EQ(operation.use_count(), 1) << "the routines and their waits are gone";
}

TEST(RoutineWaitShape, OwningPredicateWrittenInPlaceIsRefusedAsATemporary)
{
    auto operation = std::make_shared<Operation>();
    std::string text = "a";
    std::function<bool()> check = [] { return true; };
    bool flag = false;
    // Refused by co_await (a static_assert names the safe forms).
    auto ownsPointer = WaitUntil([operation] { return operation->stage > 0; });
    auto ownsString = WaitWhile([text] { return text.empty(); });
    auto ownsFunction = WaitUntil([check] { return check(); });
    auto temporaryFunction = WaitUntil(std::function<bool()>([] { return true; }));
    static_assert(!decltype(ownsPointer)::kSafeTemporary);
    static_assert(!decltype(ownsString)::kSafeTemporary);
    static_assert(!decltype(ownsFunction)::kSafeTemporary);
    static_assert(!decltype(temporaryFunction)::kSafeTemporary);
    // Accepted.
    auto byReference = WaitUntil([&] { return flag; });
    auto boundMember = WaitUntil(&Operation::Reached, operation, 2);
    auto boundLambda = WaitWhile([](const std::string& t) { return t.empty(); }, text);
    auto named = WaitUntil(check);
    static_assert(decltype(byReference)::kSafeTemporary);
    static_assert(decltype(boundMember)::kSafeTemporary);
    static_assert(decltype(boundLambda)::kSafeTemporary);
    static_assert(decltype(named)::kSafeTemporary);
    // The bound forms see the shared state, not a copy of it.
    std::function<bool()> member = std::move(boundMember).Take();
    EXPECT_FALSE(member());
    operation->stage = 2;
    EXPECT_TRUE(member());
    EXPECT_TRUE(named.Copy()());
}

TEST_F(RoutineTest, PredicateMayStopItsOwnRoutine)
{
    RoutineHandle self;
    auto body = [&]() -> Routine
    {
        std::string label(40, 'p');
        // The predicate and the frame it reads must outlive the call that stops the routine.
        co_await WaitUntil(
            [&]
            {
                self.Stop();
                log.push_back(label);
                return true;
            });
        log.push_back("never");
    };
    self = host->StartRoutine(body());
    Frames(3, 0.001f);
    EXPECT_THAT(log, ElementsAre(std::string(40, 'p')));
    EXPECT_FALSE(self.IsRunning());
    EXPECT_EQ(Runtime::Get().Routines().Count(), 0);
}

// --- delayed calls ---

TEST_F(RoutineTest, DelayedCallCancelByName)
{
    host->Invoke("Explode", 1.0f, [this] { log.push_back("explode"); });
    host->Invoke("Beep", 0.5f, [this] { log.push_back("beep"); });
    EXPECT_TRUE(host->IsInvoking("Explode"));
    Frames(6, 0.1f);
    EXPECT_THAT(log, ElementsAre("beep"));
    host->CancelInvoke("Explode");
    EXPECT_FALSE(host->IsInvoking("Explode"));
    EXPECT_FALSE(host->IsInvoking());
    Frames(10, 0.1f);
    EXPECT_THAT(log, ElementsAre("beep"));
}

TEST_F(RoutineTest, RepeatingCallsAndCancelAll)
{
    int ticks = 0;
    host->InvokeRepeating("Tick", 0.25f, 0.5f, [&] { ++ticks; });
    host->Invoke("Other", 5.0f, [this] { log.push_back("other"); });
    Frames(2, 0.1f);
    EXPECT_EQ(ticks, 0);
    Frames(1, 0.1f); // 0.3
    EXPECT_EQ(ticks, 1);
    Frames(10, 0.1f); // 1.3: 0.25, 0.75, 1.25
    EXPECT_EQ(ticks, 3);
    Time::SetMaximumDeltaTime(1.0f);
    Frames(1, 1.0f); // 2.3: 1.75 and 2.25 in one frame
    EXPECT_EQ(ticks, 5);
    host->CancelInvoke();
    Frames(60, 0.1f);
    EXPECT_EQ(ticks, 5);
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(RoutineTest, RepeatingCallCancelledFromInsideAndOrderOfDueCalls)
{
    int ticks = 0;
    host->InvokeRepeating("Tick", 0.0f, 0.1f,
                          [&]
                          {
                              if (++ticks == 3)
                                  host->CancelInvoke("Tick");
                              EXPECT_EQ(host->IsInvoking("Tick"), ticks < 3);
                          });
    host->Invoke("b", 0.05f, [this] { log.push_back("b"); });
    host->Invoke("a", 0.05f, [this] { log.push_back("a"); });
    host->Invoke("first", 0.01f, [this] { log.push_back("first"); });
    Frames(10, 0.1f);
    EXPECT_EQ(ticks, 3);
    EXPECT_THAT(log, ElementsAre("first", "b", "a")) << "by due time, then by call order";
}

TEST_F(RoutineTest, DestroyedComponentCancelsItsCalls)
{
    host->Invoke("Late", 0.5f, [this] { log.push_back("late"); });
    Object::Destroy(host);
    Frames(10, 0.1f);
    EXPECT_THAT(log, IsEmpty());
}

} // namespace
} // namespace Engine
