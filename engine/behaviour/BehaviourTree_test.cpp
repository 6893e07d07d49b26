#include "engine/assets/AssetStore.h"
#include "engine/behaviour/BehaviourTreeAsset.h"
#include "engine/behaviour/BehaviourTreeRunner.h"
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskRegistry.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Engine;

namespace
{

std::vector<std::string>* gTrace = nullptr;

void Trace(const std::string& line)
{
    if (gTrace)
        gTrace->push_back(line);
}

// Runs for `updatesToRun` updates, then succeeds; counts in the tree variable "distance".
class CountThree final : public ActionTask
{
public:
    void OnStart() override { Trace("start"); }
    TaskStatus OnUpdate() override
    {
        ++updates;
        distance = distance.Value() + 1.0f;
        Trace("update " + std::to_string(updates));
        return updates >= updatesToRun ? TaskStatus::Success : TaskStatus::Running;
    }
    void OnEnd() override { Trace("end"); }
    void OnReset() override
    {
        updates = 0;
        Trace("reset");
    }
    void Fields(FieldVisitor& f) override { f.Field("updatesToRun", updatesToRun); }

    int32_t updatesToRun = 1;
    int32_t updates = 0;
    SharedFloat distance{this, "distance", -1.0f};
};

class MarkSeen final : public ConditionTask
{
public:
    TaskStatus OnUpdate() override
    {
        seen = true;
        return target.Value() == Vector3(1, 2, 3) ? TaskStatus::Success : TaskStatus::Failure;
    }
    SharedBool seen{this, "Seen"};
    SharedVector3 target{this, "Target"};
    SharedFloat unbound{this, "NotInTheTree", 4.0f};
};

class Result final : public ActionTask
{
public:
    TaskStatus OnUpdate() override { return status; }
    void Fields(FieldVisitor& f) override { f.Field("status", status); }
    TaskStatus status = TaskStatus::Success;
};

class BehaviourTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log::SetEchoToStderr(false);
        TaskRegistry::Register<CountThree>("CountThree");
        TaskRegistry::Register<MarkSeen>("MarkSeen");
        TaskRegistry::Register<Result>("Result");
        gTrace = &trace;
    }
    void TearDown() override { gTrace = nullptr; }

    static std::shared_ptr<const BehaviourTreeAsset> Parse(const char* text)
    {
        LoadErrors errors{"inline"};
        return BehaviourTreeAsset::Parse(nlohmann::json::parse(text), errors);
    }

    std::vector<std::string> trace;
};

TEST_F(BehaviourTreeTest, SequenceWithACustomTaskRunningThreeUpdatesThenRestartsAndResets)
{
    const char* root = std::getenv("CORVID_SOURCE_DIR");
    AssetStore store(std::string(root ? root : ".") + "/content");
    auto asset = BehaviourTreeAsset::Load(store, "engine_anim_test/bt_three_updates");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->Variables().size(), 3u);

    BehaviourTreeRunner tree;
    ASSERT_TRUE(tree.Build(*asset));
    tree.restartWhenComplete = true;
    tree.Start();
    EXPECT_EQ(trace, (std::vector<std::string>{"reset"}));
    trace.clear();

    EXPECT_EQ(tree.Tick(0.1f), TaskStatus::Running);
    EXPECT_EQ(tree.Tick(0.1f), TaskStatus::Running);
    EXPECT_EQ(tree.Tick(0.1f), TaskStatus::Running); // third update succeeds, the wait begins
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "update 1", "update 2", "update 3", "end"}));
    EXPECT_FLOAT_EQ(*tree.GetVariable<float>("distance"), 13.0f); // bound to the tree variable
    EXPECT_EQ(tree.Tick(0.1f), TaskStatus::Running);
    EXPECT_EQ(tree.Tick(0.1f), TaskStatus::Running);
    // 0.3 s after the wait began: the inverter turns MarkSeen's success into the tree's failure.
    EXPECT_EQ(tree.Tick(0.1f), TaskStatus::Failure);
    EXPECT_TRUE(*tree.GetVariable<bool>("Seen"));
    EXPECT_EQ(tree.CompletedRuns(), 1);
    EXPECT_TRUE(tree.IsRunning());

    // The restart reset the custom task at completion; the next tick runs it from its first update.
    EXPECT_EQ(trace.back(), "reset");
    trace.clear();
    EXPECT_EQ(tree.Tick(0.1f), TaskStatus::Running);
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "update 1"}));
}

TEST_F(BehaviourTreeTest, RestartResetsTasksAndWithoutRestartTheTreeStops)
{
    auto asset = Parse(R"({"root": {"task": "CountThree", "fields": {"updatesToRun": 2}}})");
    ASSERT_TRUE(asset);
    BehaviourTreeRunner tree;
    ASSERT_TRUE(tree.Build(*asset));
    tree.restartWhenComplete = true;
    tree.Start();
    tree.Tick(0.1f);
    tree.Tick(0.1f);
    trace.clear();
    // After completing, the restart reset the task: it needs two updates again.
    EXPECT_EQ(tree.Tick(0.1f), TaskStatus::Running);
    EXPECT_EQ(tree.Tick(0.1f), TaskStatus::Success);
    EXPECT_EQ(tree.CompletedRuns(), 2);

    tree.restartWhenComplete = false;
    tree.Tick(0.1f);
    tree.Tick(0.1f);
    EXPECT_FALSE(tree.IsRunning());
    EXPECT_EQ(tree.Tick(0.1f), TaskStatus::Inactive);
}

TEST_F(BehaviourTreeTest, StopAbortsTheRunningTask)
{
    auto asset = Parse(R"({"root": {"task": "Sequence", "children": [{"task": "CountThree",
                          "fields": {"updatesToRun": 5}}]}})");
    BehaviourTreeRunner tree;
    ASSERT_TRUE(tree.Build(*asset));
    tree.Start();
    tree.Tick(0.1f);
    trace.clear();
    tree.Stop();
    EXPECT_EQ(trace, (std::vector<std::string>{"end"}));
    EXPECT_EQ(tree.Root()->Status(), TaskStatus::Inactive);
}

TEST_F(BehaviourTreeTest, CompositeResults)
{
    struct Case
    {
        const char* tree;
        TaskStatus first;
    };
    const Case cases[] = {
        {R"({"task": "Selector", "children": [{"task": "Result", "fields": {"status": 1}},
            {"task": "Result", "fields": {"status": 2}}]})",
         TaskStatus::Success},
        {R"({"task": "Selector", "children": [{"task": "Result", "fields": {"status": 1}}]})",
         TaskStatus::Failure},
        {R"({"task": "Sequence", "children": [{"task": "Result", "fields": {"status": 2}},
            {"task": "Result", "fields": {"status": 1}}]})",
         TaskStatus::Failure},
        {R"({"task": "Parallel", "children": [{"task": "CountThree", "fields": {"updatesToRun": 2}},
            {"task": "Result"}]})",
         TaskStatus::Running},
        {R"({"task": "Parallel", "children": [{"task": "CountThree", "fields": {"updatesToRun": 2}},
            {"task": "Result", "fields": {"status": 1}}]})",
         TaskStatus::Failure},
        {R"({"task": "Inverter", "children": [{"task": "Result", "fields": {"status": 1}}]})",
         TaskStatus::Success},
        {R"({"task": "Repeater", "fields": {"count": 2}, "children": [{"task": "Result"}]})",
         TaskStatus::Running},
        {R"({"task": "Repeater", "fields": {"count": 3, "endOnFailure": true},
            "children": [{"task": "Result", "fields": {"status": 1}}]})",
         TaskStatus::Failure},
        {R"({"task": "Wait", "fields": {"waitTime": 0}})", TaskStatus::Success},
    };
    for (const Case& c : cases)
    {
        auto asset = Parse((std::string(R"({"root": )") + c.tree + "}").c_str());
        ASSERT_TRUE(asset) << c.tree;
        BehaviourTreeRunner tree;
        ASSERT_TRUE(tree.Build(*asset));
        tree.Start();
        EXPECT_EQ(tree.Tick(0.1f), c.first) << c.tree;
    }

    // A parallel succeeds once every child has; a repeater after its count.
    auto parallel = Parse(R"({"root": {"task": "Parallel", "children": [{"task": "CountThree",
                             "fields": {"updatesToRun": 2}}, {"task": "Result"}]}})");
    BehaviourTreeRunner p;
    ASSERT_TRUE(p.Build(*parallel));
    p.Start();
    p.Tick(0.1f);
    EXPECT_EQ(p.Tick(0.1f), TaskStatus::Success);
    auto repeater = Parse(R"({"root": {"task": "Repeater", "fields": {"count": 2},
                             "children": [{"task": "Result"}]}})");
    BehaviourTreeRunner r;
    ASSERT_TRUE(r.Build(*repeater));
    r.Start();
    r.Tick(0.1f);
    EXPECT_EQ(r.Tick(0.1f), TaskStatus::Success);
}

TEST_F(BehaviourTreeTest, UnboundSharedFieldKeepsItsOwnValueAndTypeMismatchDoesNotBind)
{
    auto asset = Parse(R"({"variables": [{"name": "Target", "type": "Float", "value": 2}],
                          "root": {"task": "MarkSeen"}})");
    ASSERT_TRUE(asset);
    BehaviourTreeRunner tree;
    ASSERT_TRUE(tree.Build(*asset));
    auto* task = static_cast<MarkSeen*>(tree.Root());
    EXPECT_FALSE(task->target.IsBound());
    EXPECT_FALSE(task->seen.IsBound());
    EXPECT_FLOAT_EQ(task->unbound.Value(), 4.0f);
    tree.Start();
    EXPECT_EQ(tree.Tick(0.1f), TaskStatus::Failure); // own zero vector
}

TEST_F(BehaviourTreeTest, MalformedAssetsAreRefusedWithErrors)
{
    const char* bad[] = {
        R"({"root": {"children": []}})",
        R"({"variables": [{"name": "a", "type": "Colour"}], "root": {"task": "Wait"}})",
        R"({"variables": [{"name": "a", "type": "Int", "value": 1.5}], "root": {"task": "Wait"}})",
        R"({"variables": [{"name": "a", "type": "Int"}, {"name": "a", "type": "Int"}], "root": {"task": "Wait"}})",
        R"({"variables": []})",
        R"([1, 2])",
    };
    for (const char* text : bad)
    {
        LoadErrors errors{"inline"};
        EXPECT_FALSE(BehaviourTreeAsset::Parse(nlohmann::json::parse(text), errors)) << text;
        EXPECT_FALSE(errors.Empty()) << text;
    }
    // Deep nesting is bounded.
    std::string deep = R"({"task": "Wait"})";
    for (int i = 0; i < 100; ++i)
        deep = R"({"task": "Inverter", "children": [)" + deep + "]}";
    LoadErrors errors{"deep"};
    EXPECT_FALSE(BehaviourTreeAsset::Parse(nlohmann::json::parse(R"({"root": )" + deep + "}"), errors));

    auto unknown = Parse(R"({"root": {"task": "NoSuchTask"}})");
    ASSERT_TRUE(unknown);
    BehaviourTreeRunner tree;
    EXPECT_FALSE(tree.Build(*unknown));
    EXPECT_FALSE(tree.HasTree());
}

} // namespace

#include "engine/behaviour/BehaviourTree.h"
#include "engine/loop/EngineTest.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace
{

// Succeeds when its object stands beyond x = 1; counts its updates in the tree variable "Runs".
class BeyondOne final : public ConditionTask
{
public:
    TaskStatus OnUpdate() override
    {
        runs = runs.Value() + 1;
        Transform* t = GetTransform();
        return t && t->Position().x > 1.0f ? TaskStatus::Success : TaskStatus::Failure;
    }
    SharedInt runs{this, "Runs"};
};

// Records the frame and the time since the previous tick of every tick.
class TickLog final : public ActionTask
{
public:
    static inline std::vector<std::pair<int32_t, float>> logs[3];
    TaskStatus OnUpdate() override
    {
        const size_t i = static_cast<size_t>(GetSceneObject()->GetName().back() - '0');
        logs[i].emplace_back(Time::FrameCount(), DeltaTime());
        return TaskStatus::Running;
    }
};

class BehaviourTreeComponentTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        TaskRegistry::Register<BeyondOne>("BeyondOne");
        TaskRegistry::Register<TickLog>("TickLog");
    }
};

TEST_F(BehaviourTreeComponentTest, TreesWithAnIntervalTickOnTheirPhaseAndSeeTheTimeSinceTheirLastTick)
{
    LoadErrors errors{"inline"};
    auto asset = BehaviourTreeAsset::Parse(nlohmann::json::parse(R"({"root": {"task": "TickLog"}})"), errors);
    ASSERT_TRUE(asset);
    auto& logs = TickLog::logs;
    const int32_t intervals[3] = {1, 2, 2};
    for (int i = 0; i < 3; ++i)
    {
        logs[i].clear();
        BehaviourTree* tree = SceneObject::Create("Bot" + std::to_string(i))->AddComponent<BehaviourTree>();
        tree->SetEnabled(false);
        ASSERT_TRUE(tree->SetExternalBehaviour(asset));
        tree->tickInterval = intervals[i];
        tree->tickPhase = i == 2 ? 1 : 0;
        tree->SetEnabled(true);
    }
    Frames(8, 0.01f);
    EXPECT_EQ(logs[0].size(), 8u);
    ASSERT_EQ(logs[1].size(), 4u);
    ASSERT_EQ(logs[2].size(), 4u);
    for (int k = 0; k < 4; ++k)
    {
        // Alternate frames, never both in one.
        EXPECT_EQ((logs[1][k].first) % 2, 0) << k;
        EXPECT_EQ((logs[2][k].first + 1) % 2, 0) << k;
        if (k > 0)
        {
            EXPECT_NEAR(logs[1][k].second, 0.02f, 1e-5f) << k;
            EXPECT_NEAR(logs[2][k].second, 0.02f, 1e-5f) << k;
        }
    }
}

TEST_F(BehaviourTreeComponentTest, StartsWhenEnabledTicksPerFrameAndRestartsWhenComplete)
{
    LoadErrors errors{"inline"};
    auto asset = BehaviourTreeAsset::Parse(nlohmann::json::parse(R"({
        "variables": [{"name": "Runs", "type": "Int"}],
        "root": {"task": "Selector", "children": [{"task": "BeyondOne"}, {"task": "Wait", "fields": {"waitTime": 1}}]}
    })"),
                                           errors);
    ASSERT_TRUE(asset);
    SceneObject* bot = SceneObject::Create("Bot");
    BehaviourTree* tree = bot->AddComponent<BehaviourTree>();
    tree->SetEnabled(false);
    ASSERT_TRUE(tree->SetExternalBehaviour(asset));
    tree->startWhenEnabled = true;
    tree->restartWhenComplete = true;
    Frames(3);
    EXPECT_FALSE(tree->IsRunning());
    tree->SetEnabled(true);
    EXPECT_TRUE(tree->IsRunning());
    Frames(3, 0.25f); // the condition fails, the wait runs
    EXPECT_EQ(*tree->Runner().GetVariable<int32_t>("Runs"), 1);
    bot->GetTransform()->SetPosition({2, 0, 0});
    Frames(2, 0.25f); // the wait ends (1 s), the tree restarts and the condition now succeeds
    Frames(3, 0.25f);
    EXPECT_EQ(*tree->Runner().GetVariable<int32_t>("Runs"), 4); // once per run: 1 + 3
    EXPECT_GE(tree->Runner().CompletedRuns(), 4);
    tree->SetEnabled(false);
    EXPECT_FALSE(tree->IsRunning());
}

TEST_F(BehaviourTreeComponentTest, MissingTreeAssetIsReported)
{
    const char* root = std::getenv("CORVID_SOURCE_DIR");
    AssetStore store(std::string(root ? root : ".") + "/content");
    EXPECT_FALSE(BehaviourTreeAsset::Load(store, "engine_anim_test/Level_999"));
    SceneObject* bot = SceneObject::Create("Bot");
    BehaviourTree* tree = bot->AddComponent<BehaviourTree>();
    EXPECT_FALSE(tree->SetExternalBehaviour(nullptr));
    Frames(2);
    EXPECT_FALSE(tree->IsRunning());
}

} // namespace
