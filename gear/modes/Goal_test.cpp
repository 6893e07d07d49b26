/*
 * Checks the finish volume and the guard goal against a fake level, whose state and scene id the
 * tests set, and against a logger and a statue presentation that just record their calls. The
 * fixture puts one goal in the scene and notes the name of each character its event reports; tests
 * drive it through physics, the trigger handler or Arrive. The medal tests also load the medal
 * table and name the active scene, since the goal looks at both the id and the name. As switches
 * the role between server, host and client.
 */
#include "gear/modes/Goal.h"

#include "engine/assets/AssetStore.h"
#include "engine/loop/Runtime.h"
#include "engine/scene/Scene.h"
#include "framework/loading/ResourceLoader.h"
#include "gear/core/GearTestSupport.h"
#include "match/logs/Aclogger.h"
#include "player/roster/PlayerMedal.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/WalkerTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace Wobbly::Testing
{
namespace
{

// The event log's save-point records, kept instead of written.
class RecordingLog : public Aclogger
{
public:
    explicit RecordingLog(Settings settings) : Aclogger(std::move(settings)) {}
    void AcLogSavePoint(const AcLogProfile& profile, int32_t index) override
    {
        savePoints.emplace_back(profile.UID, index);
    }
    std::vector<std::pair<uint64_t, int32_t>> savePoints;
};

class StatuePresentation : public IGoalStatuePresentation
{
public:
    // Notes the call before answering, so refused copies count as well; with answer false it plays
    // a guard without a model.
    bool CopyGuardLook(Engine::Transform& statue, Engine::SceneObject& guard) override
    {
        copies.emplace_back(statue.GetSceneObject()->GetName(), guard.GetName());
        return answer;
    }
    bool answer = true;
    std::vector<std::pair<std::string, std::string>> copies;
};

class GoalTest : public GearTest
{
protected:
    void SetUp() override
    {
        GearTest::SetUp();
        // The goal asks the current level for its state and scene id on an arrival. Scene 7 is
        // outside 1 to 3, so tests that do not set the id get no first-level medals.
        IWalkerLevel::SetCurrent(&level);
        level.state = GameState::Gaming;
        level.sceneId = 7;
        goal = MakeGear<Goal>("Goal", {0, 0, 50});
        // A box 2 deep around z = 50 reaches from 49 to 51, so a character waiting at z = 40 is
        // well outside.
        goal->GetSceneObject()->GetComponent<Engine::BoxCollider>()->SetSize({10, 4, 2});
        arrivals = goal->onGoal.Add([this](PlayerBase& c) { arrived.push_back(c.GetName()); });
    }
    void TearDown() override
    {
        // These are process-wide pointers to members of the fixture or locals of a test, so they
        // are cleared before the fixture goes; the medal table is dropped so that the next test
        // does not inherit it.
        IWalkerLevel::SetCurrent(nullptr);
        IGoalStatuePresentation::SetCurrent(nullptr);
        PlayerMedal::ResetMedalConfigurations();
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        GearTest::TearDown();
    }

    // A racer with a profile of that uid.
    GearCharacter Racer(const std::string& name, Who who, uint64_t uid, Engine::Vector3 at = {})
    {
        GearCharacter c = MakeCharacter(name, who, at);
        auto profile = std::make_shared<PlayerBasicInfo>();
        profile->UID = uid;
        profile->IsAI = who == Who::Bot;
        // The goal logs arrivals and gives medals just for characters whose record holds a
        // profile, so each racer needs one.
        c.object->GetComponent<PlayerBase>()->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
        return c;
    }
    static PlayerBase& Character(const GearCharacter& c) { return *c.object->GetComponent<PlayerBase>(); }
    // Medals are kept in one group per level; the ids are joined into one list in stored order.
    static std::vector<uint32_t> Medals(const GearCharacter& c)
    {
        std::vector<uint32_t> ids;
        for (const auto& level : Character(c).PlayerWrap()->BasicInfo()->Medals.Medals())
            ids.insert(ids.end(), level.ids.begin(), level.ids.end());
        return ids;
    }
    void LoadMedalTable()
    {
        // Needs CORVID_SOURCE_DIR set in the environment, with a content folder below it.
        content = std::make_unique<Engine::AssetStore>(std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content");
        FrameWork::ResourceLoader::SetAssetStore(content.get());
        PlayerMedal::ResetMedalConfigurations();
        PlayerMedal::InitPlayerMedal()->Wait();
        ASSERT_GE(PlayerMedal::MedalConfigurations().size(), 47u);
    }
    static void ActiveScene(const std::string& name)
    {
        Engine::SceneRegistry& scenes = Engine::Runtime::Get().Scenes();
        // AwardMedals reads the name of the active scene, so it must be in place before the
        // arrival.
        scenes.SetActiveScene(scenes.CreateScene(name));
    }

    FakeLevel level;
    Goal* goal = nullptr;
    Goal::OnGoal::Subscription arrivals = 0;
    std::vector<std::string> arrived;
    std::unique_ptr<Engine::AssetStore> content;
};

TEST_F(GoalTest, ACharacterEnteringTheVolumeArrivesOnceAndOnlyWhileTheLevelPlays)
{
    GearCharacter runner = Racer("Runner", Who::Bot, 201, {0, 0, 40});
    GearCharacter other = Racer("Other", Who::Remote, 202, {3, 0, 30});
    level.state = GameState::Counting;
    // Refused without a trace: the same character arrives normally further down, which would fail
    // if this entry had been recorded.
    goal->OnTriggerEnter(*other.collider);
    EXPECT_TRUE(arrived.empty()) << "not while counting down";

    level.state = GameState::Gaming;
    // Into the volume by physics: the trigger's entry is the arrival.
    runner.object->GetTransform()->SetPosition({0, 0, 50});
    // Physics needs steps after the move before it reports the entry.
    Steps(2);
    ASSERT_EQ(arrived, (std::vector<std::string>{"Runner"}));
    runner.object->GetTransform()->SetPosition({0, 0, 40});
    Steps(2);
    runner.object->GetTransform()->SetPosition({0, 0, 50});
    Steps(2);
    goal->OnTriggerEnter(*runner.collider);
    EXPECT_EQ(arrived.size(), 1u) << "a character counts once however often it enters";
    EXPECT_TRUE(goal->HasArrived(Character(runner)));

    // A collider whose object carries no character (an attack volume) is no arrival.
    Engine::SceneObject* fist = Engine::SceneObject::Create("Fist");
    auto* box = fist->AddComponent<Engine::BoxCollider>();
    box->SetIsTrigger(true);
    goal->OnTriggerEnter(*box);
    As(RuntimeType::client);
    goal->OnTriggerEnter(*other.collider);
    EXPECT_EQ(arrived.size(), 1u) << "a client decides nothing";
    As(RuntimeType::server);
    goal->OnTriggerEnter(*other.collider);
    EXPECT_EQ(arrived, (std::vector<std::string>{"Runner", "Other"}));
    ASSERT_EQ(goal->goalPlayers.size(), 2u);
    EXPECT_EQ(goal->goalPlayers[1].Get(), &Character(other)) << "in order of arrival";

    level.state = GameState::Ending;
    GearCharacter late = Racer("Late", Who::Bot, 203);
    goal->Arrive(Character(late));
    EXPECT_EQ(arrived.size(), 2u) << "not once the level is decided";
}

TEST_F(GoalTest, OnlyHumansLeaveTheArrivalRecordInTheEventLog)
{
    Aclogger::Settings settings;
    // The process id keeps test processes that run side by side out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("goal_log_" + std::to_string(::getpid()));
    settings.logPath = folder.string();
    auto log = std::make_unique<RecordingLog>(settings);
    GearCharacter human = Racer("Human", Who::Remote, 301);
    GearCharacter bot = Racer("Bot", Who::Bot, 302);
    goal->Arrive(Character(bot));
    goal->Arrive(Character(human));
    EXPECT_EQ(arrived.size(), 2u) << "bots raise the arrival like humans";
    ASSERT_EQ(log->savePoints.size(), 1u);
    EXPECT_EQ(log->savePoints[0], std::make_pair(uint64_t{301}, Goal::kArrivalSavePoint));
    // The logger goes before its folder, so that nothing of it is left using the path.
    log.reset();
    std::filesystem::remove_all(folder);
}

TEST_F(GoalTest, InTheFirstLevelsTheFirstArrivalAndEveryArrivalThatNeverFellEarnMedals)
{
    LoadMedalTable();
    ActiveScene("level_1_art");
    level.sceneId = 1;
    GearCharacter faller = Racer("Faller", Who::Bot, 401);
    GearCharacter clean = Racer("Clean", Who::Bot, 402);
    Character(faller).FallToResetCount = 2;
    goal->Arrive(Character(faller));
    goal->Arrive(Character(clean));
    EXPECT_EQ(Medals(faller), (std::vector<uint32_t>{Goal::kFirstArrivalMedal}));
    EXPECT_EQ(Medals(clean), (std::vector<uint32_t>{Goal::kNeverFellMedal}));
    EXPECT_FALSE(goal->isFirstArrive);

    // Scene 4 gives no arrival medal.
    level.sceneId = 4;
    // A fresh goal still has its first-arrival medal to give, so the empty result comes from scene
    // id 4 alone; the active scene is still level_1_art.
    Goal* other = MakeGear<Goal>("Goal4");
    GearCharacter third = Racer("Third", Who::Bot, 403);
    other->Arrive(Character(third));
    EXPECT_TRUE(Medals(third).empty());
}

TEST_F(GoalTest, InTheRedLightLevelTheFirstArrivalAndTheNeverFrozenEarnTheirMedals)
{
    LoadMedalTable();
    ActiveScene("level_32_art");
    // Id 32 is outside 1 to 3, so just the branch on the scene name gives medals here.
    level.sceneId = 32;
    GearCharacter frozen = Racer("Frozen", Who::Bot, 501);
    GearCharacter free = Racer("Free", Who::Bot, 502);
    Character(frozen).SetIsStuck(true);
    goal->Arrive(Character(frozen));
    goal->Arrive(Character(free));
    EXPECT_EQ(Medals(frozen), (std::vector<uint32_t>{Goal::kRedLightFirstArrivalMedal}));
    EXPECT_EQ(Medals(free), (std::vector<uint32_t>{Goal::kRedLightNeverStuckMedal}));
}

TEST_F(GoalTest, TheGuardGoalTakesItsGuardsLookAndGoesHalfASecondAfterAnArrival)
{
    StatuePresentation presentation;
    IGoalStatuePresentation::SetCurrent(&presentation);
    Engine::SceneObject* parent = Engine::SceneObject::Create("Goals");
    // Takes sibling index 0, so the goal under test gets index 1.
    Engine::SceneObject::Create("Earlier")->GetTransform()->SetParent(parent->GetTransform(), false);
    Engine::SceneObject* object = Engine::SceneObject::Create("GuardGoal");
    // Kept inactive until parent, view and statue are in place, because the start reads the
    // sibling index.
    object->SetActive(false);
    object->GetTransform()->SetParent(parent->GetTransform(), false);
    object->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
    object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(77);
    auto* guardGoal = object->AddComponent<GoalKillCorvid>();
    Engine::SceneObject* statue = Engine::SceneObject::Create("Statue");
    statue->GetTransform()->SetParent(object->GetTransform(), false);
    guardGoal->god = statue->GetTransform();
    object->SetActive(true);
    Steps(1);
    EXPECT_EQ(guardGoal->Index(), 1);

    GearCharacter guard = Racer("Guard", Who::Bot, 601);
    guard.collider->GetSceneObject()->GetComponent<Engine::CapsuleCollider>()->SetRadius(0.5f);
    guardGoal->SetKillPlayer(nullptr);
    EXPECT_EQ(guardGoal->KillPlayer(), nullptr) << "none is ignored";
    // The guard is bound on a dedicated server too; SetGodSkin just skips the local look and tells
    // the clients.
    guardGoal->SetKillPlayer(guard.view);
    EXPECT_TRUE(presentation.copies.empty()) << "a dedicated server shows no look";
    As(RuntimeType::host);
    guardGoal->SetKillPlayer(guard.view);
    ASSERT_EQ(presentation.copies.size(), 1u);
    EXPECT_EQ(presentation.copies[0], std::make_pair(std::string("Statue"), std::string("Guard")));
    const auto* body = statue->GetComponent<Engine::CapsuleCollider>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->Radius(), 0.5f * GoalKillCorvid::kStatueRadiusScale);
    // The refused copy is still noted, which makes two entries, while the unknown id never reaches
    // the presentation and leaves it at two.
    presentation.answer = false;
    As(RuntimeType::client);
    guardGoal->RpcSetGodSkinClient(guard.view->ViewID());
    EXPECT_EQ(statue->GetComponents<Engine::CapsuleCollider>().size(), 1u)
        << "a guard without its model leaves the statue as it is";
    guardGoal->RpcSetGodSkinClient(999999);
    EXPECT_EQ(presentation.copies.size(), 2u) << "an unknown view changes nothing";

    As(RuntimeType::server);
    GearCharacter attacker = Racer("Attacker", Who::Bot, 602);
    Engine::Ref<Engine::SceneObject> held(object);
    guardGoal->Arrive(Character(attacker));
    // 20 frames of 0.02 s make 0.4 s, short of the 0.5 s delay; ten more make 0.6 s, past it.
    Frames(20, 0.02f);
    EXPECT_NE(held.Get(), nullptr) << "0.4 s after the arrival";
    Frames(10, 0.02f);
    EXPECT_EQ(held.Get(), nullptr) << "removed 0.5 s after it";
}

} // namespace
} // namespace Wobbly::Testing
