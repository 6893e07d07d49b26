#include "engine/loop/EngineTest.h"
#include "engine/loop/HookRecorder.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace Engine
{
namespace
{
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LifecycleTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        HookLog::Take();
    }
};

TEST_F(LifecycleTest, HookOrderAcrossAHierarchy)
{
    SceneObject* root = SceneObject::Create("root");
    root->SetActive(false);
    SceneObject* child = SceneObject::Create("child");
    child->GetTransform()->SetParent(root->GetTransform());
    SceneObject* grandchild = SceneObject::Create("grandchild");
    grandchild->GetTransform()->SetParent(child->GetTransform());
    root->AddComponent<HookRecorder>();
    child->AddComponent<HookRecorder>();
    grandchild->AddComponent<HookRecorder>();
    EXPECT_THAT(HookLog::Take(), IsEmpty()) << "nothing is created under an inactive root";

    root->SetActive(true);
    EXPECT_THAT(HookLog::Take(),
                ElementsAre("root:Created", "root:Activated", "child:Created", "child:Activated",
                            "grandchild:Created", "grandchild:Activated"));

    Runtime::Get().Frame(0.001f); // far shorter than a physics step
    EXPECT_THAT(HookLog::Take(),
                ElementsAre("root:Begin", "child:Begin", "grandchild:Begin", "root:Frame", "child:Frame",
                            "grandchild:Frame", "root:LateFrame", "child:LateFrame", "grandchild:LateFrame"));

    child->SetActive(false);
    EXPECT_THAT(HookLog::Take(), ElementsAre("child:Deactivated", "grandchild:Deactivated"));
    EXPECT_FALSE(grandchild->ActiveInHierarchy());
    EXPECT_TRUE(grandchild->ActiveSelf());

    child->SetActive(true);
    EXPECT_THAT(HookLog::Take(), ElementsAre("child:Activated", "grandchild:Activated"))
        << "created only once";

    Object::Destroy(root);
    EXPECT_THAT(HookLog::Take(), IsEmpty()) << "destruction waits for the end of the frame";
    Runtime::Get().Frame(0.001f);
    EXPECT_THAT(HookLog::Take(),
                ElementsAre("root:Frame", "child:Frame", "grandchild:Frame", "root:LateFrame",
                            "child:LateFrame", "grandchild:LateFrame", "root:Deactivated",
                            "child:Deactivated", "grandchild:Deactivated", "root:Destroyed",
                            "child:Destroyed", "grandchild:Destroyed"));
    EXPECT_EQ(Runtime::Get().ObjectCount(), 0);
}

TEST_F(LifecycleTest, ComponentAddedToAnActiveObjectIsCreatedAtOnce)
{
    SceneObject* o = SceneObject::Create("o");
    auto* r = o->AddComponent<HookRecorder>();
    EXPECT_THAT(HookLog::Take(), ElementsAre("o:Created", "o:Activated"));
    r->SetEnabled(false);
    EXPECT_THAT(HookLog::Take(), ElementsAre("o:Deactivated"));
    Runtime::Get().Frame(0.001f);
    EXPECT_THAT(HookLog::Take(), IsEmpty()) << "a disabled component neither begins nor runs";
    r->SetEnabled(true);
    Runtime::Get().Frame(0.001f);
    EXPECT_THAT(HookLog::Take(), ElementsAre("o:Activated", "o:Begin", "o:Frame", "o:LateFrame"));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotActivated)
{
    SceneObject* o = SceneObject::Create("o");
    o->SetActive(false);
    auto* r = o->AddComponent<HookRecorder>();
    r->SetEnabled(false);
    o->SetActive(true);
    EXPECT_THAT(HookLog::Take(), ElementsAre("o:Created"));
}

TEST_F(LifecycleTest, DeferredDestroyAndAbsentHandles)
{
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child");
    child->GetTransform()->SetParent(parent->GetTransform());
    Ref<SceneObject> parentRef = parent;
    Ref<HookRecorder> childRecorder = child->AddComponent<HookRecorder>();
    Ref<Transform> childTransform = child->GetTransform();
    HookLog::Take();

    Object::Destroy(parent);
    EXPECT_TRUE(parentRef);
    EXPECT_TRUE(parent->IsDestroyRequested());
    EXPECT_FALSE(parent->IsDestroyed());
    EXPECT_EQ(SceneObject::Find("child"), child) << "still there until the frame ends";

    Runtime::Get().Frame(0.001f);
    EXPECT_FALSE(parentRef);
    EXPECT_EQ(parentRef.Get(), nullptr);
    EXPECT_FALSE(childRecorder);
    EXPECT_FALSE(childTransform);
    EXPECT_TRUE(parentRef.WasAssigned());
    Ref<HookRecorder> copy = childRecorder;
    EXPECT_FALSE(copy);
    EXPECT_EQ(SceneObject::Find("child"), nullptr);
    EXPECT_EQ(Runtime::Get().ObjectCount(), 0);
}

TEST_F(LifecycleTest, DestroyImmediateAndComponentOnly)
{
    SceneObject* o = SceneObject::Create("o");
    Ref<HookRecorder> r = o->AddComponent<HookRecorder>();
    HookLog::Take();
    Object::DestroyImmediate(r.Get());
    EXPECT_THAT(HookLog::Take(), ElementsAre("o:Deactivated", "o:Destroyed"));
    EXPECT_FALSE(r);
    EXPECT_EQ(o->GetComponent<HookRecorder>(), nullptr);
    EXPECT_EQ(o->ComponentCount(), 1);

    // Destroying a component leaves the object.
    Ref<HookRecorder> second = o->AddComponent<HookRecorder>();
    Object::Destroy(second);
    Runtime::Get().Frame(0.001f);
    EXPECT_FALSE(second);
    EXPECT_FALSE(o->IsDestroyed());

    // The Transform cannot go on its own.
    Object::Destroy(o->GetTransform());
    Runtime::Get().Frame(0.001f);
    EXPECT_NE(o->GetTransform(), nullptr);
    EXPECT_FALSE(o->IsDestroyed());
}

TEST_F(LifecycleTest, DestroyAfterADelayUsesGameTime)
{
    Ref<SceneObject> o = SceneObject::Create("o");
    Object::Destroy(o, 0.5f);
    Frames(4, 0.1f);
    EXPECT_TRUE(o);
    Time::SetTimeScale(0.0f);
    Frames(10, 0.1f);
    EXPECT_TRUE(o) << "a delay in game time does not pass while time stands still";
    Time::SetTimeScale(1.0f);
    Frames(1, 0.1f);
    EXPECT_FALSE(o);
}

class DestroysOther : public Component
{
public:
    Ref<SceneObject> victim;
    bool immediate = true;
    void OnFrame() override
    {
        HookLog::Add("killer:Frame");
        if (immediate)
            Object::DestroyImmediate(victim);
        else
            Object::Destroy(victim);
    }
};

TEST_F(LifecycleTest, ComponentDestroyedDuringAPassIsNotCalledAfterwards)
{
    SceneObject* killer = SceneObject::Create("killer");
    auto* k = killer->AddComponent<DestroysOther>();
    SceneObject* victim = SceneObject::Create("victim");
    victim->AddComponent<HookRecorder>();
    k->victim = victim;
    Runtime::Get().Frame(0.001f);
    // The victim began in the frame pass (before any frame hook), then was destroyed by the killer.
    EXPECT_THAT(HookLog::Take(), ElementsAre("victim:Created", "victim:Activated", "victim:Begin",
                                             "killer:Frame", "victim:Deactivated", "victim:Destroyed"));
    Runtime::Get().Frame(0.001f);
    EXPECT_THAT(HookLog::Take(), ElementsAre("killer:Frame"));
}

class SelfDestroyer : public Component
{
public:
    void OnFrame() override
    {
        Object::DestroyImmediate(GetSceneObject());
        // Memory stays valid until the end of the frame, so touching members here is fine.
        HookLog::Add(std::string("after:") + (IsDestroyed() ? "destroyed" : "alive"));
    }
};

TEST_F(LifecycleTest, HookMayDestroyItsOwnObjectImmediately)
{
    SceneObject::Create("o")->AddComponent<SelfDestroyer>();
    Runtime::Get().Frame(0.001f);
    EXPECT_THAT(HookLog::Take(), ElementsAre("after:destroyed"));
}

class Thrower : public Component
{
public:
    void OnFrame() override { throw std::runtime_error("frame went wrong"); }
    void OnPhysicsStep() override { throw std::runtime_error("step went wrong"); }
};

TEST_F(LifecycleTest, HookExceptionsAreLoggedAndTheLoopGoesOn)
{
    std::vector<std::string> exceptions;
    const int listener = Log::AddMainThreadListener(
        [&](std::string_view message, std::string_view, LogKind kind)
        {
            if (kind == LogKind::Exception)
                exceptions.emplace_back(message);
        });
    SceneObject::Create("bad")->AddComponent<Thrower>();
    SceneObject::Create("good")->AddComponent<HookRecorder>();
    HookLog::Take();
    Runtime::Get().Frame(0.02f);
    Runtime::Get().Frame(0.001f);
    Log::RemoveListener(listener);
    EXPECT_THAT(exceptions, ElementsAre("step went wrong", "frame went wrong", "frame went wrong"));
    EXPECT_THAT(HookLog::Take(), ElementsAre("good:Begin", "good:PhysicsStep", "good:Frame", "good:LateFrame",
                                             "good:Frame", "good:LateFrame"));
}

// --- frame order ---

struct EarlyRecorder : HookRecorder
{
    static constexpr int kExecutionOrder = -100;
};
struct LateRecorder : HookRecorder
{
    static constexpr int kExecutionOrder = 100;
};

class FakeWorld : public IPhysicsWorld
{
public:
    void Step(float dt) override
    {
        HookLog::Add("world:Step " + std::to_string(static_cast<int>(dt * 1000 + 0.5f)));
    }
    void DispatchContacts() override { HookLog::Add("world:Contacts"); }
};

class WaitingRoutines : public Component
{
public:
    void OnBegin() override
    {
        StartRoutine(Physics());
        StartRoutine(EndOfFrame());
        StartRoutine(Frames());
    }
    Routine Physics()
    {
        for (;;)
        {
            co_await WaitForPhysicsStep();
            HookLog::Add("routine:PhysicsStep");
        }
    }
    Routine EndOfFrame()
    {
        for (;;)
        {
            co_await WaitForEndOfFrame();
            HookLog::Add("routine:EndOfFrame");
        }
    }
    Routine Frames()
    {
        for (;;)
        {
            co_yield {};
            HookLog::Add("routine:NextFrame");
        }
    }
};

TEST_F(LifecycleTest, FrameOrderWithThreePhysicsSteps)
{
    FakeWorld world;
    Runtime& runtime = Runtime::Get();
    runtime.SetPhysicsWorld(&world);
    // Created in mixed order; execution order decides.
    SceneObject::Create("late")->AddComponent<LateRecorder>();
    SceneObject::Create("normal")->AddComponent<HookRecorder>();
    SceneObject::Create("early")->AddComponent<EarlyRecorder>();
    runtime.AddPhysicsStepCallback(-1000, [] { HookLog::Add("tick:PhysicsStep"); });
    runtime.AddPhysicsStepCallback(50, [] { HookLog::Add("commands:PhysicsStep"); });
    SceneObject* waiter = SceneObject::Create("waiter");
    waiter->AddComponent<WaitingRoutines>();
    // Started now, its first OnBegin runs at the first physics step; run one frame to get going.
    runtime.Frame(0.0f);
    HookLog::Take();
    Object::Destroy(SceneObject::Find("normal"), 0.0f);

    runtime.Frame(0.06f);
    const std::vector<std::string> step = {"tick:PhysicsStep",     "early:PhysicsStep",  "normal:PhysicsStep",
                                           "commands:PhysicsStep", "late:PhysicsStep",   "world:Step 20",
                                           "world:Contacts",       "routine:PhysicsStep"};
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), step.begin(), step.end());
    for (const char* line : {"early:Frame", "normal:Frame", "late:Frame", "routine:NextFrame",
                             "early:LateFrame", "normal:LateFrame", "late:LateFrame", "routine:EndOfFrame",
                             "normal:Deactivated", "normal:Destroyed"})
        expected.emplace_back(line);
    EXPECT_EQ(HookLog::Take(), expected);
    EXPECT_EQ(Time::FrameCount(), 2);
    EXPECT_FLOAT_EQ(Time::FixedTime(), 0.06f);
    runtime.SetPhysicsWorld(nullptr);
}

TEST_F(LifecycleTest, PhysicsStepsFollowScaledTime)
{
    SceneObject::Create("o")->AddComponent<HookRecorder>();
    HookLog::Take();
    auto countSteps = []
    {
        int steps = 0;
        for (const std::string& line : HookLog::Take())
            steps += line == "o:PhysicsStep";
        return steps;
    };
    Time::SetTimeScale(0.5f);
    Runtime::Get().Frame(0.08f);
    EXPECT_EQ(countSteps(), 2);
    Time::SetTimeScale(0.0f);
    Runtime::Get().Frame(0.08f);
    EXPECT_EQ(countSteps(), 0);
    Time::SetTimeScale(1.0f);
    Runtime::Get().Frame(10.0f); // capped by the maximum delta
    EXPECT_EQ(countSteps(), 16);
    Time::SetFixedDeltaTime(0.05f);
    Runtime::Get().Frame(0.1f);
    EXPECT_EQ(countSteps(), 2);
}

TEST_F(LifecycleTest, DeltaTimeInsideThePhysicsStepIsTheFixedStep)
{
    std::vector<float> deltas;
    const int id = Runtime::Get().AddPhysicsStepCallback(0, [&] { deltas.push_back(Time::DeltaTime()); });
    Runtime::Get().Frame(0.05f);
    EXPECT_THAT(deltas, ElementsAre(0.02f, 0.02f));
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    Runtime::Get().RemoveCallback(id);
    Runtime::Get().Frame(0.05f);
    EXPECT_EQ(deltas.size(), 2u);
}

class CallbackRemover : public Component
{
};

TEST_F(LifecycleTest, ComponentAddedDuringAPassJoinsFromTheNextPass)
{
    SceneObject* spawner = SceneObject::Create("spawner");
    int spawned = 0;
    Runtime::Get().AddFrameCallback(0,
                                    [&]
                                    {
                                        if (spawned++ == 0)
                                            SceneObject::Create("new")->AddComponent<HookRecorder>();
                                    });
    (void)spawner;
    Runtime::Get().Frame(0.001f);
    // Begins before its first late frame; its first OnFrame is in the next frame.
    EXPECT_THAT(HookLog::Take(), ElementsAre("new:Created", "new:Activated", "new:Begin", "new:LateFrame"));
    Runtime::Get().Frame(0.001f);
    EXPECT_THAT(HookLog::Take(), ElementsAre("new:Frame", "new:LateFrame"));
}

TEST_F(LifecycleTest, ApplicationQuitAndPause)
{
    SceneObject::Create("o")->AddComponent<HookRecorder>();
    SceneObject* off = SceneObject::Create("off");
    off->AddComponent<HookRecorder>();
    off->SetActive(false);
    HookLog::Take();
    Runtime::Get().SetPaused(true);
    Runtime::Get().SetPaused(true);
    Runtime::Get().SetPaused(false);
    Runtime::Get().RaiseApplicationQuit();
    Runtime::Get().RaiseApplicationQuit();
    EXPECT_THAT(HookLog::Take(), ElementsAre("o:Pause", "o:Resume", "o:Quit"));
}

TEST_F(LifecycleTest, RunEndsOnQuitAfterRaisingQuitHooks)
{
    SceneObject::Create("o")->AddComponent<HookRecorder>();
    Runtime::Get().SetTargetFrameRate(0);
    int frames = 0;
    Runtime::Get().AddFrameCallback(0,
                                    [&]
                                    {
                                        if (++frames == 3)
                                            Application::Quit();
                                    });
    Runtime::Get().Run();
    Application::Reset();
    EXPECT_EQ(frames, 3);
    auto lines = HookLog::Take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "o:Quit");
}

} // namespace
} // namespace Engine
