// The authored survive content on an offline server: the level-9 course grows stage by stage with its
// monster and wall, the level-19 spawner sends its walls down the course on carriers that play their
// clip, and the monster variants of their test scene differ at each stage entry.
#include "bots/BotComponents.h"
#include "bots/navigation/AIPathPointManager.h"
#include "engine/animation/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "gear/core/LevelUtilities.h"
#include "gear/hazards/ElectricStone.h"
#include "gear/hazards/HazardComponents.h"
#include "gear/hazards/Rotators.h"
#include "gear/hazards/WoodLogs.h"
#include "gear/modes/survive/ForwardDoor.h"
#include "gear/modes/survive/MonsterTrigger.h"
#include "gear/modes/survive/ObstacleSpawners.h"
#include "gear/modes/survive/SurviveTestSupport.h"
#include "items/ItemComponents.h"
#include "items/_ItemBox.h"
#include "modes/LevelSceneComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace Wobbly::Testing
{
namespace
{

// Loads the real level content next to the base fixture's own setup. A test registers its network
// templates first, then loads the level, then steps it.
class SurviveLevelTest : public SurviveTest
{
protected:
    // Scenes name their components by string, so each type a level uses has to be registered
    // before Level() loads it.
    void SetUp() override
    {
        SurviveTest::SetUp();
        RegisterHazardComponents();
        RegisterLevelSceneComponents();
        // The pass points of level 19 and their manager, a bots' part.
        Engine::ComponentRegistry::Register<AIPathPointManager>("AIPathPointManager");
        Engine::ComponentRegistry::Register<AIPathPointLevel19>("AIPathPointLevel19");
        RegisterItemComponents();
        RegisterBotComponents();
    }
    // Directs the resource loader to the same store as the scene loader, so that gear creating
    // objects while the level runs finds its templates there. The scene is added to what is
    // already loaded. On failure the logged errors become test failures and the result is null,
    // which callers assert.
    Engine::Scene* Level(std::string_view name)
    {
        FrameWork::ResourceLoader::SetAssetStore(&levelStore);
        Engine::Scene* scene = levels.LoadScene(name, Engine::LoadSceneMode::Additive);
        if (scene == nullptr)
            for (const std::string& line : log.Lines(Engine::LogKind::Error))
                ADD_FAILURE() << line;
        return scene;
    }
    // The pool key is the full path, for example "templates/survive/End_Door". The assertion
    // leaves only this helper: a missing template fails the test and skips the remaining names,
    // but the test body goes on.
    void NetworkContent(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
        {
            const std::string key = std::string("templates/survive/") + name;
            auto loaded = levelStore.LoadTemplate(key);
            ASSERT_NE(loaded, nullptr) << key;
            Corvid::Network::CorvidNetwork::TemplatePool().RegisterTemplate(key, loaded);
        }
    }
    // Null means either that the path leads to no object or that the object lacks the component.
    template <class T> static T* Of(std::string_view path)
    {
        Engine::SceneObject* object = Engine::SceneObject::Find(path);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    // Names are cut at the first bracket, so "Item_Box(Clone)" counts as "Item_Box"; a name
    // without a bracket is kept whole. Being a set, it tells whether a piece is present, not how
    // many there are.
    static std::set<std::string> ChildNames(const Hotstage& stage)
    {
        std::set<std::string> names;
        for (Engine::Transform* child : stage.GetTransform()->Children())
        {
            const std::string& name = child->GetSceneObject()->GetName();
            names.insert(name.substr(0, name.find('(')));
        }
        return names;
    }

    // Must stay declared before `levels`, which is constructed from it and is destroyed first.
    Engine::AssetStore levelStore{ContentRoot()};
    Engine::SceneLoader levels{levelStore};
};

TEST_F(SurviveLevelTest, TheLevel9CourseGrowsOneStageOfEachKindWithItsGearAheadOfTheLeader)
{
    // The pool is filled before the level loads, because the course builds itself during the steps
    // that follow.
    NetworkContent({"Stage_Obstacle", "Stage_WoodLog", "Stage_ElectricStone", "End_Door", "Item_Box",
                    "Lane_Sweeper", "Wood_Spawner", "Stone_PropA", "Stone_PropB", "WoodLog_Normal",
                    "WoodLog_Elastic"});
    // Counting is enough for the stages to be laid out, while the wall and the monster still wait;
    // the end of the test depends on that difference.
    SurviveFlowDouble* flow = Flow<SurviveFlowDouble>(GameState::Counting);
    ASSERT_NE(Level("Level_9_art"), nullptr);
    Steps(3);
    Hotstage* start = Of<Hotstage>("StartStage");
    ASSERT_NE(start, nullptr);
    // Item boxes before the end of every stage, the start stage's included, each used up at once.
    EXPECT_EQ(start->GetComponentsInChildren<ItemBoxOnce>().size(), 4u);

    Hotstage* stones = start->NextStage();
    ASSERT_NE(stones, nullptr);
    EXPECT_EQ(stones->type, HotStageType::ElectricStone);
    const std::set<std::string> pieces = ChildNames(*stones);
    for (const char* name : {"Stone_Plain", "Stone_Pillar", "Stone_PropA", "Stone_PropB",
                             "Tile_Wall_Electric", "Item_Box", "Gate", "End_Door", "Tile_Floor", "Tile_Wall"})
        EXPECT_EQ(pieces.count(name), 1u) << name;
    // The layout itself must not be left among the children; only the pieces count as the stage's
    // content.
    EXPECT_EQ(pieces.count("Stone_Layout"), 0u);
    // One stone, three pillars, four props and the four walls of the block region shock.
    const std::vector<ElectricStonePlain*> shocking = stones->GetComponentsInChildren<ElectricStonePlain>();
    EXPECT_EQ(shocking.size(), 12u);
    for (const ElectricStonePlain* stone : shocking)
        EXPECT_LE(stone->rootLevel, 1) << "the monster takes the stone, never the stage under it";
    EXPECT_EQ(stones->GetComponentsInChildren<ItemBoxOnce>().size(), 4u);

    // Entering a stage creates the one two places further on: entering the start stage gives the
    // stones their successor, and entering the stones gives the logs theirs.
    Enter(*start);
    Steps(2);
    Hotstage* logs = stones->NextStage();
    ASSERT_NE(logs, nullptr);
    EXPECT_EQ(logs->type, HotStageType::WoodLog);
    EXPECT_EQ(ChildNames(*logs).count("Wood_Wall"), 1u);
    auto* spawner = logs->GetComponentInChildren<WoodLogSpawner>();
    ASSERT_NE(spawner, nullptr);
    // Its logs grow out of it, slide across the lane and roll down the stage.
    Seconds(6.0f);
    // Logs come out one after another and are in different states at any moment, so one that has
    // reached `rolling` is sufficient.
    const std::vector<WoodLog*> rolled = spawner->GetComponentsInChildren<WoodLog>();
    ASSERT_FALSE(rolled.empty());
    EXPECT_TRUE(std::any_of(rolled.begin(), rolled.end(),
                            [](const WoodLog* log) { return log->state == WoodLog::WoodLogState::rolling; }));

    Enter(*stones);
    Steps(2);
    Hotstage* obstacle = logs->NextStage();
    ASSERT_NE(obstacle, nullptr);
    EXPECT_EQ(obstacle->type, HotStageType::Obstacle);
    for (const char* name : {"Block_Hammer", "Block_Spikes", "Block_Roller", "Block_Pusher", "Lane_Sweeper"})
        EXPECT_EQ(ChildNames(*obstacle).count(name), 1u) << name;
    // The other lane's sweeper arm turns round.
    auto* sweeper = obstacle->GetComponentInChildren<RotationPointer>();
    ASSERT_NE(sweeper, nullptr);
    ASSERT_NE(sweeper->GetPY_root(), nullptr);
    // Kept as a copy, so that it still holds the old rotation after the arm has turned.
    const Engine::Quaternion before = sweeper->GetPY_root()->GetTransform()->Rotation();
    Seconds(0.5f);
    EXPECT_GT(Engine::Quaternion::Angle(before, sweeper->GetPY_root()->GetTransform()->Rotation()), 20.0f);

    // The third entry. Stones, logs and obstacles have been created by now, so the chain gets its
    // closing piece instead of a fourth stage.
    Enter(*logs);
    Steps(2);
    EXPECT_NE(Engine::SceneObject::Find("Closing(Clone)"), nullptr) << "stageSum 3 closes the chain";

    auto* wall = Of<Level09_ForwardDoor>("ForwardWall");
    auto* monster = Of<Monster>("Monster");
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(monster, nullptr);
    // Many steps have run by now, all in Counting, and none of them may have started the wall.
    // Only the change to Gaming does.
    EXPECT_FALSE(wall->HasStarted());
    flow->Play(GameState::Gaming);
    Seconds(1.0f);
    EXPECT_TRUE(wall->HasStarted());
    EXPECT_TRUE(monster->hasStarted);
    // These two lists hold what the scene file sets for the monster, so their sizes show that its
    // data was read.
    EXPECT_EQ(monster->eatAndWaitings.size(), 4u);
    EXPECT_EQ(monster->accelerations.size(), 2u);
}

// Follows one wall from the gate to the end of its carrier's clip, measuring distances over whole
// seconds.
TEST_F(SurviveLevelTest, TheLevel19GateSendsItsWallsDownTheCourseFastThenSlowAndTheirCarriersGo)
{
    NetworkContent({"Level19_Group_A", "Level19_Group_B", "Level19_Group_C", "Level19_Carrier"});
    Flow<SurviveFlowDouble>(GameState::Gaming);
    ASSERT_NE(Level("Level_19_art"), nullptr);
    Steps(1);
    GameStart();
    auto* spawner = Of<ObstacleDevelop>("gate");
    ASSERT_NE(spawner, nullptr);
    // The first entry is a draw between A and B, so both are accepted, and whatever differs
    // between them is read from the wall further down.
    EXPECT_TRUE(spawner->currentGroupName == "templates/survive/Level19_Group_A" ||
                spawner->currentGroupName == "templates/survive/Level19_Group_B")
        << spawner->currentGroupName;
    EXPECT_EQ(spawner->childCount, 3);
    EXPECT_TRUE(
        log.Contains(Engine::LogKind::Log, "ObstacleDevelop gate: group " + spawner->currentGroupName));
    // Long enough for the first carrier and too short for the second, so the only child of the
    // block root is the one to follow.
    Seconds(0.6f);
    ASSERT_EQ(spawner->blockRoot->ChildCount(), 1);
    Engine::Transform* carrier = spawner->blockRoot->GetChild(0);
    Engine::Transform* holder = carrier->Find("Object");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->ChildCount(), 1);
    Engine::SceneObject* wall = holder->GetChild(0)->GetSceneObject();
    EXPECT_TRUE(wall->GetComponentInChildren<Engine::BoxCollider>(true)->Enabled())
        << "the wall is solid now";
    const JudgeAnimSpeed* tuning = wall->GetComponent<JudgeAnimSpeed>();
    ASSERT_NE(tuning, nullptr);
    // A fast wall multiplies the speed of its carrier's clip. Both the expected distances and
    // their tolerances are scaled by it, which lets one set of numbers serve either kind of wall.
    const float scale = tuning->IsFast ? tuning->FastSpeed : 1.0f;

    // The clip's 4 units a clip second, at the animator's fast speed 2.5, then from z 55 at 0.75.
    const float start = carrier->Position().z;
    EXPECT_LT(start, 80.0f);
    Seconds(1.0f);
    // 4 units times 2.5 is 10 units in the second, before the scale.
    EXPECT_NEAR(start - carrier->Position().z, 10.0f * scale, 0.5f * scale);
    // Waits until z is below 50, well past the change of speed at 55, so that the second measured
    // next lies wholly in the slow part: 4 times 0.75 is 3 units. The step limit ends the wait if
    // the carrier gets stuck.
    for (int i = 0; i < 1000 && carrier->Position().z > 50.0f; ++i)
        Steps(1);
    const float slow = carrier->Position().z;
    Seconds(1.0f);
    EXPECT_NEAR(slow - carrier->Position().z, 3.0f * scale, 0.2f * scale);
    EXPECT_NEAR(wall->GetTransform()->Position().y, 6.5f, 1e-3f) << "standing on the floor";

    // At the clip's end the carrier removes itself; by then the monster's volume has taken the wall.
    const Engine::Ref<Engine::Transform> gone(carrier);
    // Only the Ref may be used from here on, since `carrier` dangles as soon as the object has
    // been removed.
    for (int i = 0; i < 2000 && gone; ++i)
        Steps(1);
    EXPECT_FALSE(gone) << "the carrier is removed at the end of its clip";
}

TEST_F(SurviveLevelTest, APhonesCarrierFollowsTheServerAndPlaysNoClipOfItsOwn)
{
    // The role is set before the carrier exists, so the carrier comes up as a client's copy from
    // its first frame.
    As(RuntimeType::client);
    // Set by hand because this test loads no level, which would otherwise do it.
    FrameWork::ResourceLoader::SetAssetStore(&levelStore);
    Engine::SceneObject* carrier = levelStore.Instantiate("templates/survive/Level19_Carrier");
    ASSERT_NE(carrier, nullptr);
    Seconds(1.0f);
    // Without a controller the animator has nothing to play. No server sends positions here
    // either, so the carrier has to be where it was created after a whole second.
    EXPECT_EQ(carrier->GetComponent<Engine::Animator>()->Controller(), nullptr);
    EXPECT_FLOAT_EQ(carrier->GetTransform()->Position().z, 0.0f);
}

TEST_F(SurviveLevelTest, TheMonsterVariantsTakeTheirSpeedsAtEachEntry)
{
    Flow<SurviveFlowDouble>(GameState::Gaming);
    ASSERT_NE(Load("survive_variants"), nullptr);
    Steps(1);
    Hotstage* start = Of<Hotstage>("StartStage");
    Hotstage* slow = Of<Hotstage>("StageSlow");
    Hotstage* fast = Of<Hotstage>("StageFast");
    ASSERT_TRUE(start != nullptr && slow != nullptr && fast != nullptr);
    // The stages of this scene do not grow from one another, so the test links them itself and has
    // the positions calculated only when the chain is complete.
    start->nextStage = Engine::Ref<Hotstage>(slow);
    slow->nextStage = Engine::Ref<Hotstage>(fast);
    for (Hotstage* stage : {start, slow, fast})
        stage->CalculatePosition();

    // One monster with the speeds expected after entering the start stage and then the slow stage.
    struct Row
    {
        const char* monster;
        float afterFirst;
        float afterSecond;
    };
    // Speed 1 and the step 0.5 each entry; the level-31 monster first takes the stage's own speed.
    const Row rows[] = {{"Monster", 1.5f, 2.0f}, {"MonsterLevel31", 4.5f, 7.5f}};
    // The plain monster goes from 1 to 1.5 to 2.0. For the other the speed is replaced before the
    // step is added, so 4.5 is 4 + 0.5 and 7.5 is 7 + 0.5, with nothing carried over from the
    // first entry.
    for (const Row& row : rows)
    {
        ChasingMonster* monster = Engine::SceneObject::Find(row.monster)->GetComponent<ChasingMonster>();
        auto* volume = Engine::SceneObject::Find(std::string(row.monster) + "/Volume")
                           ->GetComponent<MonsterTriggerBase>();
        ASSERT_NE(monster, nullptr);
        ASSERT_NE(volume, nullptr);
        // The handler is called directly with the end door's collider, so the entry depends
        // neither on physics nor on the monster's position.
        volume->OnTriggerEnter(
            *Engine::SceneObject::Find("StartStage/EndDoor/Trigger")->GetComponent<Engine::Collider>());
        EXPECT_FLOAT_EQ(monster->speed, row.afterFirst) << row.monster;
        // The stage just entered becomes the last one, and the monster heads for its successor.
        EXPECT_EQ(monster->lastStage.Get(), start);
        volume->OnTriggerEnter(
            *Engine::SceneObject::Find("StageSlow/EndDoor/Trigger")->GetComponent<Engine::Collider>());
        EXPECT_FLOAT_EQ(monster->speed, row.afterSecond) << row.monster;
        EXPECT_EQ(monster->nextStage.Get(), fast);
    }
}

} // namespace
} // namespace Wobbly::Testing
