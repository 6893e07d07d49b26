/*
 * Runs the movement tasks inside small behaviour trees written as JSON and checks what they return
 * and what they leave behind. Each test places bots in a scene, builds a `BotTree` on a bot's
 * input and ticks it, then compares the status, a tree variable or the state of the input. Tables
 * of cases drive the tests that vary one condition. Global state, such as the current level and
 * the active navigation mesh, has to be cleared again because it points to objects local to a
 * test.
 */
#include "bots/tree-tasks/MovementTasks.h"

#include "bots/AIConfigData.h"
#include "bots/navigation/AIPathPointManager.h"
#include "bots/tree-tasks/TreeTaskTestSupport.h"
#include "engine/physics/SphereCollider.h"
#include "player/walker/WalkerHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Wobbly
{
namespace
{

using Engine::TaskStatus;
using Engine::Vector3;
using Testing::BotTree;

// One-letter names keep the expected status sequences below short enough to read as a row of
// ticks.
constexpr TaskStatus F = TaskStatus::Failure;
constexpr TaskStatus S = TaskStatus::Success;
constexpr TaskStatus R = TaskStatus::Running;

// A level whose state a test sets directly through the public field; the other answers are fixed.
class LevelState final : public IWalkerLevel
{
public:
    GameState state = GameState::Gaming;
    GameState State() const override { return state; }
    bool Is2DGame() const override { return false; }
    std::shared_ptr<const PlayerConfigData> FallbackPlayerConfigData() const override { return nullptr; }
    void StartVibrations(int32_t) override {}
    int32_t SceneId() const override { return 31; }
    void AddNumOfCollision(IWalkerCharacter&) override {}
};

class MovementTest : public Testing::TreeTaskTest
{
protected:
    void TearDown() override
    {
        // The current level is a global pointer to a test's local `LevelState`, so it must not be
        // carried into the next test. The static check distance is put back for the same reason.
        IWalkerLevel::SetCurrent(nullptr);
        AIConfigData::CheckDistance = 1.5f;
        TreeTaskTest::TearDown();
    }
    // A bot the roster counts as playing.
    Bot PlayingBot(Vector3 at, uint64_t uid)
    {
        Bot b = BotAt(at);
        auto profile = std::make_shared<PlayerBasicInfo>();
        profile->UID = uid;
        profile->IsAI = true;
        profile->State = PlayerState::Playing;
        b.character->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
        b.character->AINr = static_cast<int32_t>(uid);
        // The state Playing and this call are what set such a bot apart from one made by `BotAt`
        // alone, which the counting test expects not to be counted.
        roster->OnScenePlayerStart(*b.character);
        return b;
    }
    // A collider on a child of the character, where the start test looks for characters.
    static void Feelable(Engine::SceneObject& character)
    {
        // `AICanStart31` looks for the character on the collider's direct parent, so the collider
        // needs a child object of its own. Its layer must be in the mask that the task is given.
        Engine::SceneObject* body = Engine::SceneObject::Create("Body");
        body->SetLayer(Engine::PhysicsLayers::NameToLayer("Player"));
        body->GetTransform()->SetParent(character.GetTransform(), false);
        body->AddComponent<Engine::SphereCollider>()->SetRadius(0.5f);
    }
    // Returns the whole sequence, so a failed comparison shows at which tick the status went
    // wrong.
    static std::vector<TaskStatus> Ticks(BotTree& tree, int count, float dt)
    {
        std::vector<TaskStatus> out;
        for (int i = 0; i < count; ++i)
            out.push_back(tree.Tick(dt));
        return out;
    }
};

TEST_F(MovementTest, TimerCountsFramesAndStartsTheNextPeriodWithTheOvershoot)
{
    struct Case
    {
        const char* name;
        bool repeat;
        std::vector<TaskStatus> expected;
        float left;
    };
    // Four frames of 0.3 bring the sum to 1.2 and the fifth tick succeeds. Repeating takes off 1
    // and leaves 0.2, and three more frames make 1.1. Without repeating, the sum stays at 1.2 and
    // each later tick succeeds.
    const Case cases[] = {
        {"repeating", true, {F, F, F, F, S, F, F, F}, 1.1f},
        {"once", false, {F, F, F, F, S, S, S, S}, 1.2f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Bot bot = BotAt({0.0f, 0.0f, 0.0f});
        BotTree tree(*bot.input,
                     std::string(R"({"variables": [{"name": "limitedTime", "type": "Float", "value": 1},
                                                              {"name": "isScaleTime", "type": "Bool", "value": true},
                                                              {"name": "isRepeat", "type": "Bool", "value": )") +
                         (c.repeat ? "true" : "false") + R"(}],
                                      "root": {"task": "Timer"}})");
        // The cast holds because the root task in the JSON above is a `Timer`; it gives access to
        // the running sum, which is not a tree variable.
        auto* timer = static_cast<Timer*>(tree.runner.Root());
        const std::vector<TaskStatus> first = Ticks(tree, 5, 0.3f);
        EXPECT_EQ(first, std::vector<TaskStatus>(c.expected.begin(), c.expected.begin() + 5));
        EXPECT_NEAR(timer->timer, c.repeat ? 0.2f : 1.2f, 1e-5f);
        EXPECT_EQ(Ticks(tree, 3, 0.3f), std::vector<TaskStatus>(c.expected.begin() + 5, c.expected.end()));
        EXPECT_NEAR(timer->timer, c.left, 1e-5f);
    }
}

TEST_F(MovementTest, TheArenaStartsAtOnceWithAHumanNearElseAfterTheDelay)
{
    struct Case
    {
        const char* name;
        bool human;
        std::vector<TaskStatus> expected;
    };
    // Ticks every 2.5 s of tree time with a delay of 10 s.
    const Case cases[] = {
        {"a human near", true, {S, S, S, S, S, S}},
        {"only bots near", false, {F, F, F, F, S, S}},
    };
    int k = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The human of the first case is not destroyed in the loop, so the second case needs a
        // place of its own to have only bots near.
        const Vector3 o = CasePlace(k++);
        Bot bot = BotAt(o);
        Bot other = BotAt(o + Vector3(3.0f, 0.0f, 0.0f));
        // This bot can be found in both cases, so the second case proves that a bot in the box
        // does not start the arena.
        Feelable(*other.object);
        if (c.human)
        {
            Engine::SceneObject* human = Engine::SceneObject::Create("Player");
            human->GetTransform()->SetPosition(o + Vector3(0.0f, 0.0f, 4.0f));
            human->AddComponent<Testing::TargetCharacter>();
            Feelable(*human);
        }
        // The mask is worked out at run time and written into the JSON as a number, since the
        // field is an integer and not a layer name.
        const std::string json =
            R"({"root": {"task": "AICanStart31", "fields": {"DelayTime": 10, "Layer": )" +
            std::to_string(BotTask::LayerMask("Player")) + "}}}";
        BotTree tree(*bot.input, json);
        EXPECT_EQ(Ticks(tree, 6, 2.5f), c.expected);
    }
}

TEST_F(MovementTest, ThePassPointIsTheFirstAheadOfTheBot)
{
    auto* manager = Engine::SceneObject::Create("Manager")->AddComponent<AIPathPointManager>();
    Bot bot = PlayingBot({0.0f, 0.0f, 0.0f}, 401);
    // This bot never joins the roster, and the last check expects it to get no points.
    Bot listless = BotAt({0.0f, 0.0f, 0.0f});
    std::vector<Engine::Transform*> points;
    // The order matters: 8 stands before 3, so the test can tell the first point ahead from the
    // nearest one. The point at 0 is level with the bot and must be passed over.
    for (float z : {-5.0f, 0.0f, 8.0f, 3.0f})
    {
        points.push_back(Engine::SceneObject::Create("Pass")->GetTransform());
        points.back()->SetPosition({1.0f, 0.0f, z});
        manager->AddPathPoint(points.back());
    }
    const char* json =
        R"({"variables": [{"name": "passPoint", "type": "Vector3"}], "root": {"task": "GetPassPoint"}})";
    BotTree tree(*bot.input, json);
    EXPECT_EQ(tree.Tick(), S);
    EXPECT_EQ(tree.Get<Vector3>("passPoint"), Vector3(1.0f, 0.0f, 8.0f));
    // At z 9 all four points lie behind the bot, so the step fails.
    bot.object->GetTransform()->SetPosition({0.0f, 0.0f, 9.0f});
    EXPECT_EQ(tree.Tick(), F);
    BotTree none(*listless.input, json);
    EXPECT_EQ(none.Tick(), F);
}

TEST_F(MovementTest, EachTeamHeadsForItsOwnGate)
{
    Engine::SceneObject::Create("Goal01")->GetTransform()->SetPosition({0.0f, 0.0f, 50.0f});
    Engine::SceneObject::Create("Goal02")->GetTransform()->SetPosition({0.0f, 0.0f, -50.0f});
    struct Case
    {
        int32_t group;
        Vector3 destination;
    };
    // Groups 0 and 2 both expect the second gate, which shows that only group 1 is singled out.
    const Case cases[] = {{1, {0.0f, 0.0f, 50.0f}}, {0, {0.0f, 0.0f, -50.0f}}, {2, {0.0f, 0.0f, -50.0f}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.group);
        Bot bot = BotAt({0.0f, 0.0f, 0.0f});
        bot.character->PlayerWrap()->UpdateUserPlayerInfo(std::make_shared<PlayerBasicInfo>(), nullptr);
        bot.character->PlayerWrap()->SetBattleGroupId(c.group);
        BotTree tree(*bot.input, R"({"variables": [{"name": "Destination", "type": "Vector3"}],
                                     "root": {"task": "SetDestination"}})");
        EXPECT_EQ(tree.Tick(), S);
        EXPECT_EQ(tree.Get<Vector3>("Destination"), c.destination);
    }
}

TEST_F(MovementTest, WithoutTheGatesTheDestinationStays)
{
    // The gate references are static, so this test counts on gates of earlier tests being
    // destroyed and their references reading as null. The start value (1, 2, 3) would show any
    // write.
    Bot bot = BotAt({0.0f, 0.0f, 0.0f});
    bot.character->PlayerWrap()->SetBattleGroupId(1);
    BotTree tree(*bot.input,
                 R"({"variables": [{"name": "Destination", "type": "Vector3", "value": [1, 2, 3]}],
                                 "root": {"task": "SetDestination"}})");
    EXPECT_EQ(tree.Tick(), S);
    EXPECT_EQ(tree.Get<Vector3>("Destination"), Vector3(1.0f, 2.0f, 3.0f));
}

TEST_F(MovementTest, StateTasksSetTheBotInput)
{
    struct Case
    {
        const char* task;
        NpcState state;
    };
    const Case cases[] = {{"AIMove", NpcState::FindPath},
                          {"AIStop", NpcState::Stop},
                          {"AIRandomMove", NpcState::ContinuousRandomMove}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.task);
        Bot bot = BotAt({0.0f, 0.0f, 0.0f});
        // Starts from a state that no case expects, so a task that does nothing cannot pass.
        bot.input->SetNpcState(NpcState::Goaltender);
        BotTree tree(*bot.input,
                     std::string(R"({"variables": [{"name": "Target", "type": "Vector3", "value": [0, 0, 5]}],
                                                   "root": {"task": ")") +
                         c.task + R"("}})");
        EXPECT_EQ(tree.Tick(), S);
        EXPECT_EQ(bot.input->GetNpcState(), c.state);
    }
    // A wandering bot keeps its wander goal.
    Bot bot = BotAt({0.0f, 0.0f, 0.0f});
    bot.input->SetNpcState(NpcState::ContinuousRandomMove);
    // Setting the wandering state anew would drop this goal, so finding it unchanged shows that
    // the task left the state alone.
    bot.input->ContinuousTarget = {5.0f, 0.0f, 5.0f};
    BotTree tree(*bot.input, R"({"root": {"task": "AIRandomMove"}})");
    EXPECT_EQ(tree.Tick(), S);
    EXPECT_EQ(bot.input->ContinuousTarget, Vector3(5.0f, 0.0f, 5.0f));
    // Without an input every state task fails.
    Bot bare = MakeBot({0.0f, 0.0f, 0.0f}, false);
    // `CheckArrival` and `BeFool` are conditions, but they too must fail without an input and not
    // report Running or crash.
    for (const char* task : {"AIMove", "AIStop", "AIRandomMove", "AIJump", "CheckArrival", "BeFool"})
    {
        SCOPED_TRACE(task);
        BotTree t(*bare.character, std::string(R"({"root": {"task": ")") + task + R"("}})");
        EXPECT_EQ(t.Tick(), F);
    }
}

TEST_F(MovementTest, ArrivalIsTestedOnTheInputsTargetAndAZeroTargetIsTheBotsOwnPlace)
{
    Engine::NavMeshSource source;
    source.AddQuad({15.0f, 0.0f, 5.0f}, 20.0f, 5.0f);
    Engine::NavMesh mesh;
    mesh.Build(source);
    Engine::NavMesh::SetActive(&mesh);
    Bot bot = BotAt({5.0f, 0.0f, 5.0f});
    BotTree tree(*bot.input, R"({"root": {"task": "CheckArrival", "fields": {"checkDistance": 3}}})");
    // The target is still zero here, so it becomes the bot's own place and the bot has arrived.
    EXPECT_EQ(tree.Tick(), S);
    EXPECT_EQ(bot.input->CheckDistance(), 3.0f);
    // The target is 25 away at first, which is beyond the distance of 3. Moving the bot to x 28
    // leaves 2, which is within it.
    bot.input->target = {30.0f, 0.0f, 5.0f};
    EXPECT_EQ(tree.Tick(), R);
    bot.object->GetTransform()->SetPosition({28.0f, 0.0f, 5.0f});
    EXPECT_EQ(tree.Tick(), S);
    // `mesh` is a local object, so the active pointer is cleared before it goes out of scope.
    Engine::NavMesh::SetActive(nullptr);
}

TEST_F(MovementTest, ABigJumpIsHeldForASecond)
{
    Bot bot = BotAt({0.0f, 0.0f, 0.0f});
    BotTree big(*bot.input, R"({"variables": [{"name": "isBigJump", "type": "Bool", "value": true}],
                                "root": {"task": "AIJump"}})");
    EXPECT_EQ(big.Tick(), S);
    EXPECT_TRUE(bot.input->isJumping);
    // The two checks enclose the release: the jump is still held after 45 steps and has ended
    // after 55.
    Steps(45);
    EXPECT_TRUE(bot.input->isJumping);
    Steps(10);
    EXPECT_FALSE(bot.input->isJumping);

    BotTree small(*bot.input, R"({"root": {"task": "AIJump"}})");
    EXPECT_EQ(small.Tick(), S);
    // The plain jump shows in `isJump`, while `isJumping` stays false because nothing is held.
    EXPECT_TRUE(bot.input->isJump);
    EXPECT_FALSE(bot.input->isJumping);
}

TEST_F(MovementTest, TheGameHasStartedWhileTheLevelPlays)
{
    Bot bot = BotAt({0.0f, 0.0f, 0.0f});
    BotTree tree(*bot.input, R"({"root": {"task": "IsGameStart"}})");
    // No level is set yet, which must read as not started.
    EXPECT_EQ(tree.Tick(), F);
    LevelState level;
    IWalkerLevel::SetCurrent(&level);
    EXPECT_EQ(tree.Tick(), S);
    // Leaving Gaming makes the same tree fail again, so the earlier Success is not remembered.
    level.state = GameState::Ending;
    EXPECT_EQ(tree.Tick(), F);
}

TEST_F(MovementTest, TheFoolsDiceIsTheBotsTuning)
{
    Bot bot = BotAt({0.0f, 0.0f, 0.0f});
    bot.input->SetAILevel(AILevel::Strong);
    BotTree tree(*bot.input, R"({"root": {"task": "BeFool"}})");
    // Chances of 0 and 1 take the luck out of the roll, so both results are certain.
    level.configs[0]->beFool = 0.0f;
    EXPECT_EQ(tree.Tick(), F);
    level.configs[0]->beFool = 1.0f;
    EXPECT_EQ(tree.Tick(), S);
}

TEST_F(MovementTest, ThePlayersCountedAreThePlayingOnes)
{
    Bot a = PlayingBot({0.0f, 0.0f, 0.0f}, 501);
    PlayingBot({3.0f, 0.0f, 0.0f}, 502);
    // A third bot that is not playing: the expected count stays 2.
    BotAt({6.0f, 0.0f, 0.0f});
    BotTree tree(*a.input, R"({"variables": [{"name": "PlayerCount", "type": "Int"}],
                               "root": {"task": "GetCountOfPlayer"}})");
    EXPECT_EQ(tree.Tick(), S);
    EXPECT_EQ(tree.Get<int32_t>("PlayerCount"), 2);
}

} // namespace
} // namespace Wobbly

namespace Wobbly
{
namespace
{

TEST_F(MovementTest, OnTheWayTheArenaBotJumpsOverABombAndAttacksACharacterAhead)
{
    struct Case
    {
        const char* name;
        bool bomb;
        bool character;
        bool jumps;
        bool attacks;
        // Characters just in front of the bomb: more hits than one cast keeps for both layers.
        int crowd = 0;
    };
    // In the last case 40 characters exceed the 32 hits that the shared cast can store, so the
    // bomb behind them may be dropped and must be found by the separate cast on the item layer. No
    // attack is expected there, because a bomb keeps the characters of that direction from being
    // looked at.
    const Case cases[] = {
        {"a bomb ahead", true, false, true, false},
        {"a character ahead", false, true, false, true},
        {"nothing ahead", false, false, false, false},
        {"a bomb behind a crowd", true, false, true, false, 40},
    };
    int k = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Vector3 o = CasePlace(k++);
        Engine::NavMeshSource source;
        source.AddQuad(o + Vector3(0.0f, 0.0f, 10.0f), 5.0f, 15.0f);
        Engine::NavMesh mesh;
        mesh.Build(source);
        Engine::NavMesh::SetActive(&mesh);
        Bot bot = BotAt(o);
        // Bombs and single characters stand 3 ahead, where the forward ray comes down to the
        // height of the bot's position.
        if (c.bomb)
            Testing::PlaceBomb(o + Vector3(0.0f, 0.0f, 3.0f), 1);
        if (c.character)
            BotAt(o + Vector3(0.0f, 0.0f, 3.0f));
        for (int i = 0; i < c.crowd; ++i)
            BotAt(o + Vector3(0.0f, 0.0f, 2.0f));
        // A target 20 away is far outside the arrival distance, so the task goes on to look around
        // and answers Failure in every case.
        bot.input->ResetTarget(o + Vector3(0.0f, 0.0f, 20.0f));
        BotTree tree(*bot.input, R"({"root": {"task": "CheckArrival31"}})");
        EXPECT_EQ(tree.Tick(), F);
        EXPECT_EQ(bot.input->isJumping, c.jumps);
        EXPECT_EQ(bot.input->isAttacking, c.attacks);
        // Each pass builds its own mesh, so the pointer is cleared before that mesh is destroyed
        // at the end of the pass.
        Engine::NavMesh::SetActive(nullptr);
    }
}

} // namespace
} // namespace Wobbly
