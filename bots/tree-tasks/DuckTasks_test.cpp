// The duck level's tree tasks on small fields: the own team's gate, the free duck nearest the gate, a
// duck given up when another player took it over or it ran too far, the pursuit point just beyond the
// duck, and the level tree, which loads with known tasks and sends a bot behind a duck.
#include "bots/DuckTestSupport.h"
#include "bots/tree-tasks/DuckTasks.h"
#include "bots/tree-tasks/TreeTaskTestSupport.h"
#include "engine/assets/AssetStore.h"
#include "engine/physics/BoxCollider.h"
#include "framework/loading/ResourceLoader.h"
#include "gear/modes/party/DuckGate.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/walker/WalkerHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

namespace Wobbly::Testing
{
namespace
{

using Engine::TaskStatus;
using Engine::TransformRef;
using Engine::Vector3;

// The least a level must answer for the tree test: play is under way in scene 23, the same number
// the test uses to find its tree. The other answers are neutral.
class Gaming final : public IWalkerLevel
{
public:
    GameState State() const override { return GameState::Gaming; }
    bool Is2DGame() const override { return false; }
    std::shared_ptr<const PlayerConfigData> FallbackPlayerConfigData() const override { return nullptr; }
    void StartVibrations(int32_t) override {}
    int32_t SceneId() const override { return 23; }
    void AddNumOfCollision(IWalkerCharacter&) override {}
};

// Builds on the duck fixture and adds the task registry, a navigation mesh and helpers for gates,
// ground and one-task trees.
class DuckTaskTest : public DuckTest
{
protected:
    void SetUp() override
    {
        DuckTest::SetUp();
        // Both sets are registered before a test builds a tree, because a tree refers to its tasks
        // by name.
        RegisterTreeTasks();
        RegisterDuckTreeTasks();
    }
    void TearDown() override
    {
        // The current level is a local object of the test body, which has ended by now, so the
        // pointer to it is cleared first.
        IWalkerLevel::SetCurrent(nullptr);
        // CheckDistance is static and outlives a test; putting it back keeps one test from
        // changing the next.
        AIConfigData::CheckDistance = 1.5f;
        // The active mesh is a member of this fixture and must be deactivated before the fixture
        // goes.
        Engine::NavMesh::SetActive(nullptr);
        DuckTest::TearDown();
    }

    // A gate of the team with a solid back wall below its trigger volume.
    static DuckGate* Gate(Vector3 at, int32_t teamId)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("DuckGate");
        object->GetTransform()->SetPosition(at);
        object->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
        auto* gate = object->AddComponent<DuckGate>();
        gate->teamId = teamId;
        Engine::SceneObject* back = Engine::SceneObject::Create("Back");
        back->GetTransform()->SetParent(object->GetTransform(), false);
        back->AddComponent<Engine::BoxCollider>()->SetSize({4.0f, 2.0f, 0.5f});
        return gate;
    }
    // Walkable ground tagged "Path" with a navigation mesh over it.
    void Ground(Vector3 center, float half)
    {
        // The box is one unit high and lowered by half of that, so its top lies at the height of
        // `center`, level with the navigation quad. A half of 30 gives a field 60 wide.
        Engine::SceneObject* ground = Box(center - Vector3(0, 0.5f, 0), {2 * half, 1.0f, 2 * half}, "Ground");
        ground->SetTag("Path");
        source.AddQuad(center, half, half);
        // The mesh is built from the quad before it is made active, so that path queries find the
        // finished ground.
        mesh.Build(source);
        Engine::NavMesh::SetActive(&mesh);
    }
    // A single-task tree on the bot, with the variables the duck tasks share.
    static std::string OneTask(const std::string& task, const std::string& fields = "{}")
    {
        // TeamId and TeamID, and likewise PlayerViewId and PlayerViewID, are declared as separate
        // variables. A test must set the spelling that its task uses.
        return R"({"variables": [
            {"name": "DuckDoorTransform", "type": "Transform"}, {"name": "DuckTransform", "type": "Transform"},
            {"name": "TeamId", "type": "Int"}, {"name": "PlayerViewId", "type": "Int"},
            {"name": "PlayerViewID", "type": "Int"}, {"name": "TeamID", "type": "Int"},
            {"name": "MovingDuck", "type": "Bool", "value": true}, {"name": "IgnoreYAxis", "type": "Bool", "value": true},
            {"name": "TargetPos", "type": "Vector3"}],
            "root": {"task": ")" +
               task + R"(", "fields": )" + fields + "}}";
    }
    // Kept as members because the active mesh is used after Ground has returned.
    Engine::NavMeshSource source;
    Engine::NavMesh mesh;
};

// Runs the gate search for each mix of battle team and group, with both gates well inside the
// default radius.
TEST_F(DuckTaskTest, ABotLooksForTheGateOfItsTeam)
{
    struct Case
    {
        int32_t battleTeam;
        int32_t group;
        int32_t gate; // teamId found, 0 for none
    };
    DuckGate* red = Gate({-10, 0, 30}, 1);
    DuckGate* blue = Gate({10, 0, 30}, 2);
    int index = 0;
    // The first two cases have no group and fall back to the battle team, the next two use the
    // group: group 1 looks for gate 1 + 1 = 2. The last has neither, so it looks for team 0, which
    // no gate has.
    for (const Case c : {Case{0, -1, 1}, Case{1, -1, 2}, Case{-1, 1, 2}, Case{-1, 0, 1}, Case{-1, -1, 0}})
    {
        SCOPED_TRACE(testing::Message() << "battle team " << c.battleTeam << " group " << c.group);
        // Gives each bot its own place and view id, 41 to 45, as the bots of earlier cases are
        // still in the scene.
        ++index;
        Bot bot = Chaser({0, 0, static_cast<float>(index)}, 40 + index);
        bot.character->PlayerWrap()->UpdateUserPlayerInfo(std::make_shared<PlayerBasicInfo>(), nullptr);
        bot.character->PlayerWrap()->SetBattleTeamId(c.battleTeam);
        bot.character->groupId = c.group;
        Steps(1);
        BotTree tree(*bot.character, OneTask("AIFindDucksDoor"));
        ASSERT_TRUE(tree.built);
        const TaskStatus status = tree.Tick();
        EXPECT_EQ(status, c.gate != 0 ? TaskStatus::Success : TaskStatus::Failure);
        const Engine::Transform* found = tree.Get<TransformRef>("DuckDoorTransform").Get();
        EXPECT_EQ(found, c.gate == 1 ? red->GetTransform() : c.gate == 2 ? blue->GetTransform() : nullptr);
        // Holds in the failing case too, since the id is written in Begin, before the search.
        EXPECT_EQ(tree.Get<int32_t>("PlayerViewId"), 40 + index);
    }
}

// Checks the choice of duck in three stages: free ducks present, the chosen one destroyed, and
// only chased ducks left.
TEST_F(DuckTaskTest, TheFreeDuckNearestTheGateIsChosenWhereverTheBotStands)
{
    const Vector3 gate(0, 0, 30);
    Engine::SceneObject* gateObject = Engine::SceneObject::Create("Gate");
    gateObject->GetTransform()->SetPosition(gate);
    Duck five = MakeDuck(gate + Vector3(0, 0, -5));
    Duck eight = MakeDuck(gate + Vector3(8, 0, 0));
    // At 3 from the gate this duck is the nearest, but the chaser recorded below rules it out,
    // which leaves those at 5 and 8.
    Duck chased = MakeDuck(gate + Vector3(0, 0, -3));
    chased.input->firstControlledPlayerViewId = 99;
    Steps(1);
    // At the first place the bot is about 1.4 from the duck at 8 and about 10.8 from the one at 5.
    // Choosing by distance to the bot would fail there.
    for (const Vector3 at : {gate + Vector3(9, 0, 1), gate + Vector3(0, 0, -6), gate + Vector3(-20, 0, 0)})
    {
        Bot bot = Chaser(at, 0);
        BotTree tree(*bot.character, OneTask("AIFindDucks", R"({"Layer": 256})"));
        tree.Set<TransformRef>("DuckDoorTransform", TransformRef(gateObject->GetTransform()));
        EXPECT_EQ(tree.Tick(), TaskStatus::Success);
        EXPECT_EQ(tree.Get<TransformRef>("DuckTransform").Get(), five.object->GetTransform());
    }
    // Each update sees the ducks there are now: a duck gone is not chosen again.
    Bot bot = Chaser(gate + Vector3(0, 0, -6), 0);
    BotTree tree(*bot.character, OneTask("AIFindDucks", R"({"Layer": 256})"));
    tree.Set<TransformRef>("DuckDoorTransform", TransformRef(gateObject->GetTransform()));
    EXPECT_EQ(tree.Tick(), TaskStatus::Success);
    Engine::Object::DestroyImmediate(five.object);
    Steps(1);
    // Emptied so that the value read afterwards can only come from the second tick.
    tree.Set<TransformRef>("DuckTransform", TransformRef());
    EXPECT_EQ(tree.Tick(), TaskStatus::Success);
    EXPECT_EQ(tree.Get<TransformRef>("DuckTransform").Get(), eight.object->GetTransform());
    // Only chased ducks left: one of them is taken anyway.
    eight.input->firstControlledPlayerViewId = 98;
    tree.Set<TransformRef>("DuckTransform", TransformRef());
    EXPECT_EQ(tree.Tick(), TaskStatus::Success);
    // Two chased ducks remain and the pick is random, so the test asks only that some duck was
    // taken.
    EXPECT_NE(tree.Get<TransformRef>("DuckTransform").Get(), nullptr);
}

// Two chasers press one duck; who is recorded as first decides whether the bot keeps it.
TEST_F(DuckTaskTest, ADuckTakenOverByAnotherPlayerIsDroppedAtTheNextArrivalCheck)
{
    struct Case
    {
        int32_t firstChaser;
        bool kept;
    };
    Flow();
    int index = 0;
    for (const Case c : {Case{50, true}, Case{51, false}})
    {
        SCOPED_TRACE(c.firstChaser);
        const Vector3 o = CasePlace(index++);
        Duck duck = MakeDuck(o);
        Bot self = MakeBot(o + Vector3(0, 0, -3));
        self.object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(50);
        Chaser(o + Vector3(3, 0, 0), 51);
        Steps(2);
        // The task drops a duck only if several players drive it, so without this the second case
        // would prove nothing.
        ASSERT_TRUE(duck.input->ControlledByMultiPlayer());
        // Set after the steps, so that the recorded chaser is the one the case asks for, whatever
        // the steps put there.
        duck.input->firstControlledPlayerViewId = c.firstChaser;
        BotTree tree(*self.character, OneTask("CheckArrival23"));
        // The tree holds this single task and no other that would fill in the bot's id, so the
        // test does it.
        tree.Set<int32_t>("PlayerViewID", 50);
        tree.Set<TransformRef>("DuckTransform", TransformRef(duck.object->GetTransform()));
        const TaskStatus status = tree.Tick();
        EXPECT_EQ(tree.Get<TransformRef>("DuckTransform").Get() != nullptr, c.kept);
        // Status is checked only for a dropped duck. For a kept one it depends on whether the bot
        // has arrived, which is not the point here.
        if (!c.kept)
        {
            EXPECT_EQ(status, TaskStatus::Success);
        }
    }
}

TEST_F(DuckTaskTest, ADuckThatRanTooFarIsGivenUp)
{
    struct Case
    {
        float distance;
        bool moving;
        bool kept;
    };
    int index = 0;
    // Around the default limit of 20: 25 while driving drops the duck, 15 keeps it, and 25 without
    // driving keeps it as well.
    for (const Case c : {Case{25, true, false}, Case{15, true, true}, Case{25, false, true}})
    {
        SCOPED_TRACE(testing::Message() << c.distance << " moving " << c.moving);
        const Vector3 o = CasePlace(index++);
        // A bare object will do, because the task reads nothing from the duck but its position.
        Engine::SceneObject* duck = Engine::SceneObject::Create("Duck");
        duck->GetTransform()->SetPosition(o + Vector3(c.distance, 0, 0));
        Bot bot = MakeBot(o);
        BotTree tree(*bot.character, OneTask("AIChangeDucks"));
        tree.Set<bool>("MovingDuck", c.moving);
        tree.Set<TransformRef>("DuckTransform", TransformRef(duck->GetTransform()));
        EXPECT_EQ(tree.Tick(), TaskStatus::Success);
        EXPECT_EQ(tree.Get<TransformRef>("DuckTransform").Get() != nullptr, c.kept);
    }
}

// Draws the pursuit point 200 times and checks its distance and angle from the line that runs from
// the gate through the duck.
TEST_F(DuckTaskTest, ThePursuitPointLiesOneToTwoBeyondTheDuckWithinTenDegrees)
{
    Ground({0, 0, 0}, 30.0f);
    Engine::SceneObject* gate = Engine::SceneObject::Create("Gate");
    gate->GetTransform()->SetPosition({0, 0, 25});
    Engine::SceneObject* duck = Engine::SceneObject::Create("Duck");
    duck->GetTransform()->SetPosition({3, 0, 10});
    Bot bot = MakeBot({-5, 0, 0});
    Steps(1);
    BotTree tree(*bot.character, OneTask("AIPursueDucksing"));
    tree.Set<TransformRef>("DuckDoorTransform", TransformRef(gate->GetTransform()));
    tree.Set<TransformRef>("DuckTransform", TransformRef(duck->GetTransform()));
    // The gate is at (0, 0, 25) and the duck at (3, 0, 10), so the line is (3, 0, -15), slanted on
    // purpose: a point that merely went backwards along z would be off by about 11 degrees.
    const Vector3 away = (duck->GetTransform()->Position() - gate->GetTransform()->Position()).Normalized();
    float widest = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        ASSERT_EQ(tree.Tick(), TaskStatus::Success);
        const Vector3 offset = tree.Get<Vector3>("TargetPos") - duck->GetTransform()->Position();
        EXPECT_GE(offset.Magnitude(), 1.0f - 1e-4f);
        EXPECT_LE(offset.Magnitude(), 2.0f + 1e-4f);
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives no
        // number, hence the clamp.
        const float cosine = std::clamp(Vector3::Dot(offset.Normalized(), away), -1.0f, 1.0f);
        const float degrees = std::acos(cosine) * 180.0f / 3.14159265f;
        EXPECT_LE(degrees, 10.0f + 1e-2f);
        widest = std::max(widest, degrees);
    }
    EXPECT_GT(widest, 5.0f) << "the turn is drawn, not fixed";
    // Off the walkable ground the point is refused.
    duck->GetTransform()->SetPosition({3, 0, 60});
    EXPECT_EQ(tree.Tick(), TaskStatus::Failure);
}

TEST_F(DuckTaskTest, AnOpponentNearTheDrivingBotIsAttackedATeamMateOrDuckIsNot)
{
    struct Case
    {
        int32_t otherGroup;
        bool duck;
        bool attacks;
    };
    int index = 0;
    // The bot is in group 0, so its team key is 1. Group 1 gives 2 and is attacked, group 0 gives
    // 1 and is spared, and the duck is spared for being a duck, whatever its team.
    for (const Case c : {Case{1, false, true}, Case{0, false, false}, Case{-1, true, false}})
    {
        SCOPED_TRACE(index);
        // Each case has its own place, and the other character stands 1.5 away, inside the default
        // attack distance of 3.
        const Vector3 o = CasePlace(index++);
        Bot self = MakeBot(o);
        self.character->groupId = 0;
        if (c.duck)
            MakeDuck(o + Vector3(1.5f, 0, 0));
        else
            Chaser(o + Vector3(1.5f, 0, 0), 0).character->groupId = c.otherGroup;
        Steps(1);
        BotTree tree(*self.character, OneTask("AIMoveDucksAttack", R"({"Layer": 256})"));
        tree.Set<int32_t>("TeamID", 1);
        // Cleared just before the tick, so that a true value afterwards comes from this task.
        self.input->isAttack = false;
        EXPECT_EQ(tree.Tick(), TaskStatus::Success);
        EXPECT_EQ(self.input->isAttack, c.attacks);
    }
}

// Loads the real tree from the content folder, first for errors alone and then to drive a bot for
// one tick.
TEST_F(DuckTaskTest, TheDuckLevelTreeLoadsAndSendsItsBotBehindADuck)
{
    // CORVID_SOURCE_DIR must be set in the environment, as its value is the root under which the
    // content is found.
    auto content =
        std::make_unique<Engine::AssetStore>(std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content");
    FrameWork::ResourceLoader::SetAssetStore(content.get());
    FrameWork::ResourceLoader::ResetCatalog();
    const std::string path = FrameWork::ResourceLoader::Resolve(NpcBehaviour::TreeAddress(23));
    ASSERT_TRUE(content->Exists(path));
    const auto asset = Engine::BehaviourTreeAsset::Load(*content, path);
    ASSERT_NE(asset, nullptr);
    Engine::LoadErrors errors{asset->Name()};
    EXPECT_NE(asset->Instantiate(errors), nullptr);
    // Every load message becomes a failure of its own, so one run shows all the problems in the
    // tree.
    for (const std::string& message : errors.Messages())
        ADD_FAILURE() << message;

    Flow();
    Ground({0, 0, 0}, 30.0f);
    Gate({0, 0, 25}, 1);
    Duck duck = MakeDuck({0, 0, 10});
    Bot bot = MakeBot({-6, 0, 0});
    bot.object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(60);
    // Group 0 makes the bot look for teamId 1, the number given to the gate above.
    bot.character->groupId = 0;
    Steps(2);
    Gaming level;
    IWalkerLevel::SetCurrent(&level);
    Engine::BehaviourTreeRunner runner;
    ASSERT_TRUE(runner.Build(*asset, bot.input));
    runner.restartWhenComplete = true;
    runner.Start();
    EXPECT_EQ(runner.Tick(0.05f), TaskStatus::Running);
    EXPECT_EQ(runner.GetVariable<TransformRef>("DuckTransform")->Get(), duck.object->GetTransform());
    const Vector3 aim = *runner.GetVariable<Vector3>("TargetPos");
    // With the duck at z 10 and the gate at z 25, a point 1 to 2 beyond within ten degrees lies
    // between about z 8 and 9. The limits 7.5 and 9.5 leave some room.
    EXPECT_GT(aim.z, 10.0f - 2.5f);
    EXPECT_LT(aim.z, 10.0f - 0.5f) << "behind the duck, seen from the gate";
    ASSERT_TRUE(bot.input->HasPath());
    EXPECT_EQ(bot.input->GetNpcState(), NpcState::FindPath);
    // The loader holds a plain pointer to the store owned by this test, so it is taken back before
    // the store is destroyed.
    FrameWork::ResourceLoader::SetAssetStore(nullptr);
    FrameWork::ResourceLoader::ResetCatalog();
}

} // namespace
} // namespace Wobbly::Testing
