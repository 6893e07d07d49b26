// The chained logs of a log stage, the simple logs and their spawner, and the burst models, on a
// battle server and a host in an offline room.
#include "engine/rendering/Renderer.h"
#include "framework/loading/ResourceLoader.h"
#include "gear/hazards/ThrowerTestSupport.h"
#include "gear/hazards/WoodLogs.h"
#include "match/common/GameEventAdapter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

// Gives each test the throwers_logs level with its two spawners, and reads the logs back from the
// spawners' children, so the tests follow the objects really spawned instead of keeping their own
// list.
class WoodLogsTest : public ThrowerSpawnTest
{
protected:
    void SetUp() override
    {
        ThrowerSpawnTest::SetUp();
        Templates({"throwers_log_normal", "throwers_log_elastic", "throwers_log_simple"});
        Load("throwers_logs");
        spawner = Gear<WoodLogSpawner>("LogSpawner");
        simple = Gear<WoodLogSpawnerSimple>("SimpleSpawner");
        // A fatal failure here makes GoogleTest skip the test body, so the tests use both pointers
        // without checking them.
        ASSERT_NE(spawner, nullptr);
        ASSERT_NE(simple, nullptr);
        spawner->beforeStart = 1000.0f; // the tests spawn the chains themselves
    }
    // Read afresh on each call, because a chain gains logs while it runs and loses those that
    // burst.
    std::vector<WoodLog*> Logs() const { return spawner->GetComponentsInChildren<WoodLog>(true); }
    // True for an empty list as well, as std::all_of is, so callers also compare the number of
    // logs.
    bool AllRolling() const
    {
        const auto logs = Logs();
        return std::all_of(logs.begin(), logs.end(),
                           [](WoodLog* l) { return l->state == WoodLog::WoodLogState::rolling; });
    }

    WoodLogSpawner* spawner = nullptr;
    WoodLogSpawnerSimple* simple = nullptr;
};

TEST_F(WoodLogsTest, ANormalChainHasThreeLogsAndAnElasticOneTwoAllRollingOnceTheLastArrives)
{
    struct Case
    {
        bool elastic;
        size_t logs;
    };
    for (const Case& c : {Case{false, 3u}, Case{true, 2u}})
    {
        SCOPED_TRACE(c.elastic);
        // The logs of the previous pass must be gone at once, or they would be counted with the
        // new chain. Logs() returns its own vector, so destroying while walking it leaves the loop
        // intact.
        for (WoodLog* old : Logs())
            Engine::Object::DestroyImmediate(old->GetSceneObject());
        ASSERT_NE(spawner->SpawnFirstWoodLog(c.elastic), nullptr);
        ASSERT_TRUE(StepsUntil([&] { return AllRolling() && Logs().size() == c.logs; }, 300));
        // Thirty further steps let the chain roll clear of its start and give a surplus log time
        // to appear, which is why the count is taken again afterwards.
        Steps(30);
        const auto logs = Logs();
        EXPECT_EQ(logs.size(), c.logs);
        for (WoodLog* log : logs)
        {
            EXPECT_EQ(log->IsElastic(), c.elastic);
            EXPECT_LT(log->GetTransform()->Position().z, -0.5f)
                << "rolled down the stage, against its direction";
            // Hidden stage: the new logs' stage-block renderers are off.
            for (Engine::Renderer* r : log->GetComponentsInChildren<Engine::Renderer>(true))
            {
                EXPECT_TRUE(!r->CompareTag("HotStageBlock") || !r->Enabled());
            }
        }
    }
}

// Hits the first log before it has released the next one, the moment at which a chain could stop
// short, and then follows both the burst log and the remaining two.
TEST_F(WoodLogsTest, ALogHitWhileGrowingStillReleasesItsChainAndIsGoneOneSecondLater)
{
    for (RuntimeType role : {RuntimeType::server, RuntimeType::host})
    {
        SCOPED_TRACE(static_cast<int>(role));
        As(role);
        for (WoodLog* old : Logs())
            Engine::Object::DestroyImmediate(old->GetSceneObject());
        Engine::SceneObject* first = spawner->SpawnFirstWoodLog(false);
        ASSERT_NE(first, nullptr);
        Steps(2);
        WoodLog* log = first->GetComponent<WoodLog>();
        ASSERT_EQ(log->state, WoodLog::WoodLogState::growing);
        GearCharacter bot = Walker("Bot", Who::Bot, {0.0f, 0.0f, 100.0f}); // far: only the call below touches
        log->OnTriggerEnter(*bot.collider);
        EXPECT_TRUE(first->GetComponent<WoodBroken>()->IsBroken());
        EXPECT_FALSE(first->GetComponent<Engine::CapsuleCollider>()->Enabled()) << "hits once";
        EXPECT_TRUE(log->spawned) << "the hit spawned the next log";
        // The reference reads null once the object is destroyed, where the plain pointer would
        // dangle.
        Engine::Ref<Engine::SceneObject> burst(first);
        // 48 steps must leave the log in place and 53 must not, which brackets the one-second
        // delay without depending on the exact step.
        Steps(48);
        EXPECT_NE(burst.Get(), nullptr) << "still showing its pieces";
        Steps(5);
        EXPECT_EQ(burst.Get(), nullptr) << "removed over the network after 1 s";
        ASSERT_TRUE(StepsUntil([&] { return Logs().size() == 2u && AllRolling(); }, 300))
            << "the rest of the chain still rolls";
        Engine::Object::DestroyImmediate(bot.object);
    }
}

TEST_F(WoodLogsTest, ACleanerBurstsARollingLog)
{
    ASSERT_NE(spawner->SpawnFirstWoodLog(true), nullptr);
    ASSERT_TRUE(StepsUntil([&] { return AllRolling() && Logs().size() == 2u; }, 300));
    WoodLog* log = Logs().front();
    Engine::SceneObject::Find("Cleaner")->GetComponent<WoodLogCleaner>()->OnTriggerEnter(
        *log->GetComponent<Engine::Collider>());
    EXPECT_TRUE(log->GetComponent<WoodBroken>()->IsBroken());
}

TEST_F(WoodLogsTest, TheSimpleSpawnerSpeedsUpToItsMinimumAndThe21stLogRemovesTheFirst)
{
    GameEventAdapter::OnServerGameStart.Invoke();
    // Keeps a reference to each log in the order it was first seen, also after its removal, so the
    // front is the oldest. The frame limit ends the loop if logs stop coming.
    std::vector<Engine::Ref<Engine::SceneObject>> seen;
    for (int frame = 0; frame < 1000 && seen.size() < 21; ++frame)
    {
        Steps(1);
        for (WoodLogSimple* log : simple->GetComponentsInChildren<WoodLogSimple>(true))
        {
            Engine::Ref<Engine::SceneObject> object(log->GetSceneObject());
            // One removed this frame is still listed among the children, but reads as gone.
            const bool known =
                std::any_of(seen.begin(), seen.end(), [&](const auto& r) { return r.Get() == object.Get(); });
            // A removed log compares equal to any earlier entry that reads null, and a null must
            // not be added as a new log either; both tests keep the count at real logs.
            if (object.Get() != nullptr && !known)
                seen.push_back(object);
        }
    }
    ASSERT_EQ(seen.size(), 21u);
    EXPECT_EQ(seen.front().Get(), nullptr) << "the oldest went for the 21st";
    EXPECT_NE(seen[1].Get(), nullptr);
    EXPECT_EQ(simple->LiveCount(), 20u);
    EXPECT_FLOAT_EQ(simple->interval, 0.2f) << "ends exactly at the minimum";
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const auto& line)
                            { return line.text.find("the oldest goes") != std::string::npos; }),
              1)
        << "logged once";
    // A dedicated server rolls its copy too, where its bots meet it; the call rolls it on the phones.
    EXPECT_EQ(seen[1]->GetComponent<WoodLogSimple>()->state, WoodLogSimple::State::rolling);
}

TEST_F(WoodLogsTest, SimpleLogsComeOutTurnedAsTheirTemplateAndRollThatWayOnTheServer)
{
    // The template's root is turned half round: its logs roll towards -z, as the level laid it out.
    const std::string path = "templates/throwers_log_simple_back.json";
    auto loaded = store.LoadTemplate(path);
    ASSERT_NE(loaded, nullptr);
    Corvid::Network::CorvidNetwork::TemplatePool().RegisterTemplate(path, loaded);
    FrameWork::ResourceLoader::SetAssetStore(&store);
    // Set before the start event, so that the first log already comes from this template.
    simple->woodLogSimple = path;
    GameEventAdapter::OnServerGameStart.Invoke();
    WoodLogSimple* log = nullptr;
    ASSERT_TRUE(StepsUntil(
        [&]
        {
            const auto logs = simple->GetComponentsInChildren<WoodLogSimple>(true);
            log = logs.empty() ? nullptr : logs.front();
            return log != nullptr && log->state == WoodLogSimple::State::rolling;
        },
        100));
    const Vector3 start = log->GetPY_root()->GetTransform()->Position();
    // Half a turn takes +z to -z, so the forward direction is about (0, 0, -1).
    EXPECT_NEAR(log->forward.z, -1.0f, 1e-4f);
    Steps(25);
    EXPECT_LT(log->GetPY_root()->GetTransform()->Position().z, start.z - 0.5f)
        << "rolled back down the course";
    // The loader was given a plain pointer to the fixture's store, which must not stay set once
    // the fixture is gone.
    FrameWork::ResourceLoader::SetAssetStore(nullptr);
}

TEST_F(WoodLogsTest, ALogOutsideAStageRemovesItselfAndAnUnknownViewSetsNothing)
{
    // Instantiated directly, not by a spawner, so it has no log stage above it.
    Engine::SceneObject* stray = Corvid::Network::CorvidNetwork::Instantiate("WoodLog_normal", {0, 0, 100},
                                                                             Engine::Quaternion::Identity());
    ASSERT_NE(stray, nullptr);
    Engine::Ref<Engine::SceneObject> ref(stray);
    Steps(2);
    EXPECT_EQ(ref.Get(), nullptr);
    As(RuntimeType::client);
    // Neither id leads to a log, so the calls must return without moving anything; the simple
    // spawner staying without a parent stands for that.
    spawner->ClientSetWood(987654);
    spawner->ClientSetWood(3221); // a view without a log
    EXPECT_EQ(simple->GetTransform()->GetParent(), nullptr);
}

} // namespace
} // namespace Wobbly::Testing
