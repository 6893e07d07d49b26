// The race levels as the battle server plays them: the authored scenes loaded from the content folder
// with every part the game registers, the bot spawner filling the places with the bot template, and the
// bots running the path sections that the path switches hand out until the first of them are through
// the goal.
#include "bots/AIProvider.h"
#include "bots/BotComponents.h"
#include "bots/inputs/NpcCharacterInput.h"
#include "bots/navigation/JumpArea.h"
#include "bots/navigation/PathSection.h"
#include "bots/navigation/PathSwitcher.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipAnimation.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/Random.h"
#include "framework/loading/ResourceLoader.h"
#include "gear/core/ForceArea.h"
#include "gear/core/GearComponents.h"
#include "gear/hazards/HazardComponents.h"
#include "gear/modes/StartPointRegister.h"
#include "gear/modes/bump/BumpperGenerator.h"
#include "items/ItemBoxField.h"
#include "items/ItemComponents.h"
#include "items/PropBox.h"
#include "modes/race/CorvidGameFlowManager_Bump.h"
#include "modes/race/CorvidGameFlowManager_Fly.h"
#include "modes/race/RaceTestSupport.h"
#include "player/character/AvatarStandIns.h"
#include "player/character/CharacterComponents.h"
#include "player/character/Player_AI.h"
#include "player/respawn/ItemSlotAndRespawnComponents.h"
#include "player/respawn/ResetTrigger.h"
#include "player/respawn/SavePoint.h"
#include "player/respawn/SavePointGroup.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Wobbly::Testing
{
namespace
{

// The component type of its scene's level flow (the one that declares a flow type), empty without one.
std::string FlowClassOf(const std::string& sceneName)
{
    const nlohmann::json scene = nlohmann::json::parse(std::ifstream(
        std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content/scenes/" + sceneName + ".json"));
    for (const nlohmann::json& object : scene.at("objects"))
        for (const nlohmann::json& component : object.value("components", nlohmann::json::array()))
            if (component.contains("fields") && component["fields"].contains("FlowType"))
                return component.at("type").get<std::string>();
    return {};
}

class RaceLevelTest : public RaceFixture
{
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override
    {
        RaceFixture::SetUp();
        Engine::PhysicsLayers::LoadFile(Engine::PhysicsLayers::kDefaultPath);
        RegisterGearComponents();
        // The obstacle races place the moving hazards; their catapults and cannons carry animators.
        RegisterHazardComponents();
        Engine::ComponentRegistry::Register<Engine::Animator>("Animator");
        RegisterItemSlotAndRespawnComponents();
        Wobbly::Testing::RegisterCharacterTestComponents();
        RegisterBotComponents();
        RegisterItemComponents();
        // The floors course animates its tower tiles, crates and lights.
        Engine::ComponentRegistry::Register<Engine::Animator>("Animator");
        Engine::ComponentRegistry::Register<Engine::ClipAnimation>("ClipAnimation");
        // The battle reads its scenes, templates and tuning from the game's content folder.
        content =
            std::make_unique<Engine::AssetStore>(std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content");
        FrameWork::ResourceLoader::SetAssetStore(content.get());
        scenes = std::make_unique<Engine::SceneLoader>(*content);
        FrameWork::SceneLoaderManager::SetSceneLoader(scenes.get());
        world = std::make_unique<Engine::PhysicsWorld>();
    }
    void TearDown() override
    {
        RaceFixture::TearDown();
        world.reset();
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
    }

    // The battle on a dedicated server over the relax level of that id, its places filled by bots.
    void Play(uint16_t sceneId, const std::string& sceneName, uint16_t players, uint16_t winners)
    {
        config().relaxConfig.fixLevel = sceneId;
        config().relaxConfig.relaxLevels = {RelaxLevel(sceneId, sceneName, players, winners, false)};
        config().relaxConfig.aiNum = players;
        Battle(RuntimeType::server);
        controller->GetSceneObject()->AddComponent<AIProvider>();
    }

    template <class T> static std::vector<T*> All() { return Engine::Object::FindObjectsOfType<T>(true); }

    std::unique_ptr<Engine::AssetStore> content;
    std::unique_ptr<Engine::SceneLoader> scenes;
    std::unique_ptr<Engine::PhysicsWorld> world;
};

TEST_F(RaceLevelTest, EachConfiguredRaceLevelLoadsWithEveryPartOfACourse)
{
    const nlohmann::json server = nlohmann::json::parse(
        std::ifstream(std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content/config/server.json"));
    std::set<int32_t> sceneIds;
    std::set<int32_t> variantIds;
    size_t mostStartPoints = 0;
    for (const nlohmann::json& level : server.at("relaxConfig").at("relaxLevels"))
    {
        const std::string sceneName = level.at("sceneName").get<std::string>();
        SCOPED_TRACE(sceneName);
        // The levels of the other flows, and the red-light race (its doll watches an open course), have
        // tests of their own; the flight and shared-gait races are courses like the plain race's.
        const std::string flow = FlowClassOf(sceneName);
        if (flow == "CorvidGameFlowManager_Goal")
            sceneIds.insert(level.at("levelId").get<int32_t>());
        else if (flow == "CorvidGameFlowManager_Fly" || flow == "CorvidGameFlowManager_SameFrequency")
            variantIds.insert(level.at("levelId").get<int32_t>());
        else
            continue;
        LogRecorder errors(Engine::LogKind::Error);
        ASSERT_NE(scenes->LoadScene(sceneName), nullptr);
        const std::vector<CorvidGameFlowManager_Goal*> flows = All<CorvidGameFlowManager_Goal>();
        ASSERT_EQ(flows.size(), 1u);
        const CorvidGameFlowManager_Goal& race = *flows[0];
        ASSERT_NE(race.goal.Get(), nullptr);
        EXPECT_NE(race.startBorder.Get(), nullptr);
        EXPECT_GT(race.gameDuration, 0);

        // Start points, each a save point the characters of the intro stand on.
        size_t startPoints = 0;
        for (StartPointRegister* point : All<StartPointRegister>())
        {
            ++startPoints;
            EXPECT_NE(point->GetComponent<SavePoint>(), nullptr) << point->GetSceneObject()->GetName();
        }
        EXPECT_GE(startPoints, level.at("playerNum").get<size_t>()) << "a start point for every place";
        mostStartPoints = std::max(mostStartPoints, startPoints);
        // Save-point groups in course order, each with its points, and a reset volume below the course.
        std::set<int32_t> groupIndices;
        for (SavePointGroup* group : All<SavePointGroup>())
        {
            groupIndices.insert(group->index);
            EXPECT_NE(group->GetSavePoint(0), nullptr) << "group " << group->index;
        }
        EXPECT_GE(groupIndices.size(), 2u);
        EXPECT_FALSE(All<ResetTrigger>().empty());
        for (ResetTrigger* reset : All<ResetTrigger>())
            EXPECT_LT(reset->GetTransform()->Position().y, 0.0f) << "under the course";
        // Gear, path sections handed out by switches, and hint volumes.
        EXPECT_FALSE(All<ForceArea>().empty());
        EXPECT_GE(All<PathSwitcher>().size(), 2u);
        for (PathSwitcher* switcher : All<PathSwitcher>())
            EXPECT_FALSE(switcher->childrenPath.empty()) << switcher->GetSceneObject()->GetName();
        EXPECT_GE(All<PathSection>().size(), 2u);
        // A bot keeps steering onto its section's last waypoint, so each section a switch hands out ends
        // inside another switch or the goal: a bot thrown past the next switch walks back into it.
        const auto within = [](const Engine::SceneObject& volume, Engine::Vector3 point)
        {
            const auto* box = volume.GetComponent<Engine::BoxCollider>();
            if (box == nullptr)
                return false;
            const Engine::Vector3 local = volume.GetTransform()->InverseTransformPoint(point) - box->Center();
            return std::fabs(local.x) <= box->Size().x / 2 && std::fabs(local.z) <= box->Size().z / 2;
        };
        for (PathSwitcher* switcher : All<PathSwitcher>())
        {
            for (const Engine::Ref<PathSection>& ref : switcher->childrenPath)
            {
                PathSection* section = ref.Get();
                Engine::WaypointPath* path = section != nullptr ? section->getPath() : nullptr;
                if (path == nullptr || path->waypoints.empty())
                    continue;
                const Engine::Vector3 end = section->GetTransform()->Position() + path->waypoints.back().position;
                bool handedOn = within(*race.goal.Get()->GetSceneObject(), end);
                for (PathSwitcher* next : All<PathSwitcher>())
                    handedOn = handedOn || (next != switcher && within(*next->GetSceneObject(), end));
                EXPECT_TRUE(handedOn) << section->GetSceneObject()->GetName() << " ends at " << end.x << " "
                                      << end.z;
            }
        }
        EXPECT_FALSE(All<JumpArea>().empty());
        // The intro's timeline: hidden, and over before a dedicated server's count-down.
        ASSERT_TRUE(race.hasTimeline);
        const Engine::SceneObject* intro = race.timeLine.Get();
        ASSERT_NE(intro, nullptr);
        EXPECT_FALSE(intro->ActiveInHierarchy());
        const auto* player = intro->GetComponent<Engine::TimelinePlayer>();
        ASSERT_NE(player, nullptr);
        EXPECT_GT(player->Duration(), 1.0);
        EXPECT_LE(player->Duration(), CorvidGameFlowManager::kIntroSeconds + race.animationDuration);
        EXPECT_EQ(errors.Lines(), std::vector<std::string>{});
    }
    // The race scenes, among them the doors and floors courses and the hazard courses; one level takes 60
    // characters.
    EXPECT_EQ(sceneIds, (std::set<int32_t>{1, 2, 16, 17, 29, 30}));
    EXPECT_EQ(variantIds, (std::set<int32_t>{26, 27}));
    EXPECT_EQ(mostStartPoints, 60u);
}

// A race on a level with that many places through the goal.
struct PlayCase
{
    uint16_t sceneId;
    const char* sceneName;
    uint16_t players;
    uint16_t winners;
};

class RaceLevelPlayTest : public RaceLevelTest, public ::testing::WithParamInterface<PlayCase>
{
};

TEST_P(RaceLevelPlayTest, BotsFollowingThePathSectionsReachTheGoalAndTheFirstArrivalsWin)
{
    const PlayCase level = GetParam();
    // One seed: the bots' draws otherwise come from the clock, and a run could differ from the last.
    Engine::Random::SetSeed(20261228);
    Play(level.sceneId, level.sceneName, level.players, level.winners);
    ASSERT_TRUE(FramesUntil([this] { return Race() != nullptr && !controller->IsWaiting(); }, kStep, 5000));
    EXPECT_EQ(All<Player_AI>().size(), level.players) << "the spawner filled every place with a bot";
    std::vector<uint64_t> arrivals;
    const auto subscription =
        TheGoal()->onGoal.Add([&](PlayerBase& character) { arrivals.push_back(Uid(&character)); });
    ASSERT_TRUE(FramesUntil([this] { return Race()->State() == GameState::Gaming; }, kStep, 5000));
    for (Player_AI* bot : All<Player_AI>())
    {
        auto* input = bot->GetComponent<NpcCharacterInput>();
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->GetNpcState(), NpcState::FindPath);
        EXPECT_TRUE(input->HasPath()) << "handed a section at the start";
    }
    const int limit = static_cast<int>(static_cast<float>(Race()->gameDuration) / kStep) + 500;
    float endedAt = 0.0f;
    ASSERT_TRUE(FramesUntil(
        [&]
        {
            if (Race()->State() == GameState::Gaming)
                endedAt = Race()->GameTimeTick();
            return Race()->State() == GameState::Over;
        },
        kStep, limit));
    TheGoal()->onGoal.Remove(subscription);
    EXPECT_LT(endedAt, static_cast<float>(Race()->gameDuration))
        << "the places were taken before the clock ran out";
    EXPECT_EQ(Winners().size(), level.winners);
    ASSERT_GE(arrivals.size(), level.winners);
    EXPECT_EQ(Winners(), std::vector<uint64_t>(arrivals.begin(), arrivals.begin() + level.winners))
        << "the first arrivals win, in arrival order";
    EXPECT_EQ(Losers().size(), level.players - level.winners);
}

// The relax level as configured, and every place a winner: then every bot must make it to the goal.
INSTANTIATE_TEST_SUITE_P(RaceLevels, RaceLevelPlayTest,
                         ::testing::Values(PlayCase{1, "level_1_art", 20, 10},
                                           PlayCase{1, "level_1_art", 20, 20},
                                           PlayCase{2, "level_2_art", 60, 60},
                                           PlayCase{29, "Level_29_art", 12, 6},
                                           PlayCase{30, "Level_30_art", 12, 6},
                                           PlayCase{26, "Level_26_art", 12, 6},
                                           PlayCase{26, "Level_26_art", 12, 12},
                                           PlayCase{27, "Level_27_art", 12, 6},
                                           PlayCase{27, "Level_27_art", 12, 12}),
                         [](const ::testing::TestParamInfo<PlayCase>& info)
                         {
                             return std::string(info.param.sceneName) + "_" +
                                    std::to_string(info.param.winners) + "_of_" +
                                    std::to_string(info.param.players);
                         });

// The flight race as the battle server plays it with bots only: the box field beyond the pit shows two
// of its four count boxes a round, and a bot that runs through a count box hides it and gains no charges.
TEST_F(RaceLevelTest, OnTheFlightRaceTheFieldShowsTwoCountBoxesARoundAndBotsOnlyHideThem)
{
    Engine::Random::SetSeed(20261228);
    Play(26, "Level_26_art", 12, 6);
    const auto fly = [] { return dynamic_cast<CorvidGameFlowManager_Fly*>(CorvidGameFlowManager::instance); };
    ASSERT_TRUE(FramesUntil([&] { return fly() != nullptr && fly()->State() == GameState::Gaming; }, kStep, 5000));
    const std::vector<ItemBoxAddManager*> fields = All<ItemBoxAddManager>();
    ASSERT_EQ(fields.size(), 1u);
    ItemBoxAddManager& field = *fields[0];
    ASSERT_EQ(field.BoxCount(), 4u);
    const auto shown = [&]
    {
        size_t count = 0;
        for (size_t i = 0; i < field.BoxCount(); ++i)
            count += field.IsBoxEnabled(i) ? 1 : 0;
        return count;
    };
    std::vector<PropBoxBase*> nearRow;
    for (SetItemNum* box : All<SetItemNum>())
        if (box->GetTransform()->Position().z < 40.0f)
            nearRow.push_back(box);
    ASSERT_EQ(nearRow.size(), 4u);
    bool nearHidden = false;
    const auto watchNearRow = [&]
    {
        for (PropBoxBase* box : nearRow)
            nearHidden = nearHidden || !box->IsEnabled();
    };
    EXPECT_EQ(shown(), 0u) << "hidden before the first round";
    // The round starts 2 s into play; each chosen box then rises for 2.6 s.
    ASSERT_TRUE(FramesUntil(
        [&]
        {
            watchNearRow();
            return shown() > 0;
        },
        kStep, 300));
    EXPECT_EQ(shown(), 2u) << "two of the four a round";
    EXPECT_TRUE(FramesUntil(
        [&]
        {
            watchNearRow();
            return nearHidden;
        },
        kStep, 400))
        << "the bots run through the near row";
    for (Player_AI* bot : All<Player_AI>())
        EXPECT_EQ(fly()->GetItemNum(*bot), 0) << "bots gain no charges";
}

// The bumper arena as the battle server plays it: the bulls charge from the start of play, a bot that drops
// into the pit below the arena is out and then finished, and the generator's last wave ends the level with
// everyone listed.
TEST_F(RaceLevelTest, InTheBumperArenaABotInThePitIsOutAndTheLastWaveEndsTheLevel)
{
    constexpr uint16_t kPlaces = 6;
    // What the battle programs register beside the fixture's parts.
    Engine::ComponentRegistry::Register<Engine::Animator>("Animator");
    Engine::RegisterNavigationComponents();
    // The generator makes its aim points from the template in the process's own content folder.
    std::filesystem::create_directories(folder.Path() / "templates");
    std::filesystem::copy_file(
        std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content/templates/BumpAiPoint.json",
        folder.Path() / "templates" / "BumpAiPoint.json", std::filesystem::copy_options::overwrite_existing);
    LogRecorder errors(Engine::LogKind::Error);
    Engine::Random::SetSeed(20261228);
    Play(8, "Level_8_art", kPlaces, 1);
    const auto bump = []
    { return dynamic_cast<CorvidGameFlowManager_Bump*>(CorvidGameFlowManager::instance); };
    ASSERT_TRUE(
        FramesUntil([&] { return bump() != nullptr && bump()->State() == GameState::Gaming; }, kStep, 5000))
        << ::testing::PrintToString(errors.Lines());
    CorvidGameFlowManager_Bump& flow = *bump();
    ASSERT_NE(flow.BG.Get(), nullptr);
    EXPECT_TRUE(flow.BG.Get()->Running()) << "the waves start with play";
    ASSERT_NE(flow.startBorder.Get(), nullptr);
    EXPECT_FALSE(flow.startBorder.Get()->ActiveSelf());
    const std::vector<Player_AI*> bots = All<Player_AI>();
    ASSERT_EQ(bots.size(), kPlaces);
    Player_AI* dropped = bots.front();
    dropped->GetTransform()->SetPosition({-15.0f, -6.0f, 19.2f});
    ASSERT_TRUE(FramesUntil([&] { return !flow.InArena(Uid(dropped)); }, kStep, 200))
        << "the pit puts it out";
    EXPECT_EQ(Losers(), (std::vector<uint64_t>{Uid(dropped)}));
    // Falling on, it reaches the reset volume below, which takes it out of play.
    ASSERT_TRUE(FramesUntil([&] { return !dropped->GetSceneObject()->ActiveSelf(); }, kStep, 200));
    EXPECT_EQ(dropped->PlayerWrap()->State(), PlayerState::Finished);
    ASSERT_TRUE(FramesUntil([&] { return flow.State() == GameState::Over; }, kStep, 5000));
    EXPECT_EQ(Winners().size() + Losers().size(), static_cast<size_t>(kPlaces)) << "everyone listed once";
    // Those still in the arena rank first, then the fallen in the order they fell: the waves may push
    // others into the pit after the dropped bot.
    const std::vector<uint64_t> losers = Losers();
    const auto fallen =
        std::find_if(losers.begin(), losers.end(), [&](uint64_t uid) { return !flow.InArena(uid); });
    ASSERT_NE(fallen, losers.end());
    EXPECT_EQ(*fallen, Uid(dropped)) << "the fallen after those still in the arena";
    EXPECT_TRUE(std::none_of(fallen, losers.end(), [&](uint64_t uid) { return flow.InArena(uid); }));
    EXPECT_EQ(errors.Lines(), std::vector<std::string>{});
}

} // namespace
} // namespace Wobbly::Testing
