// The party levels as authored: each loads without errors and its gear is wired the way the modes
// need it (a doll that turns, the reset trigger's doll, the gates' plates, both bucket patterns and a
// relayed scoring area, the snow trail and a floor under the balls), and the networked templates the
// gear spawns load.
#include "bots/navigation/PathSection.h"
#include "bots/navigation/PathSwitcher.h"
#include "engine/animation/WaypointPath.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "gear/core/CorvidGearTriggerArea.h"
#include "gear/hazards/ThrowerComponents.h"
#include "gear/modes/GearModesComponents.h"
#include "gear/modes/StartPointRegister.h"
#include "gear/modes/party/BombCreatorLevel24.h"
#include "gear/modes/party/BombInLevel24.h"
#include "gear/modes/party/Cup.h"
#include "gear/modes/party/DuckGate.h"
#include "gear/modes/party/PartyTestSupport.h"
#include "gear/modes/party/PearlBucket.h"
#include "gear/modes/party/ScoringArea.h"
#include "gear/modes/party/SnowBall.h"
#include "gear/modes/party/SnowBuffer.h"
#include "modes/LevelSceneComponents.h"
#include "modes/race/CorvidGameFlowManager_WoodenMan.h"
#include "player/respawn/ItemSlotAndRespawnComponents.h"
#include "player/respawn/ResetTrigger.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

class PartyLevelsTest : public PartyTest
{
protected:
    void SetUp() override
    {
        PartyTest::SetUp();
        RegisterItemSlotAndRespawnComponents();
        RegisterGearModesComponents();
        RegisterLevelSceneComponents();
        RegisterThrowerComponents();
        // The bots' lanes of the race levels.
        Engine::ComponentRegistry::Register<PathSection>("PathSection");
        Engine::ComponentRegistry::Register<PathSwitcher>("PathSwitcher");
        Engine::ComponentRegistry::Register<Engine::WaypointPath>("WaypointPath");
    }
    Engine::Scene* LoadLevel(std::string_view name)
    {
        Engine::Scene* scene = levels.LoadScene(name);
        EXPECT_NE(scene, nullptr) << name;
        Steps(1);
        for (const std::string& line : log.Lines(Engine::LogKind::Error))
            ADD_FAILURE() << name << ": " << line;
        return scene;
    }
    template <class T> static std::vector<T*> All() { return Engine::Object::FindObjectsOfType<T>(true); }

    Engine::AssetStore levelStore{ContentRoot()};
    Engine::SceneLoader levels{levelStore};
};

TEST_F(PartyLevelsTest, TheRedLightLevelHasADollThatTurnsAndAResetTriggerThatReachesIt)
{
    LoadLevel("Level_32_art");
    const auto dolls = All<WoodenMan>();
    ASSERT_EQ(dolls.size(), 1u);
    ASSERT_NE(dolls[0]->rotateBehaviour.Get(), nullptr);
    EXPECT_EQ(dolls[0]->rotateBehaviour->wayPointList.size(), 5u);
    const auto resets = All<ResetTriggerForLevel32>();
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_EQ(dynamic_cast<IWoodenMan*>(resets[0]->woodenMan.Get()), static_cast<IWoodenMan*>(dolls[0]));
    EXPECT_EQ(All<StartPointRegister>().size(), 12u);
    const auto flows = All<CorvidGameFlowManager_WoodenMan>();
    ASSERT_EQ(flows.size(), 1u);
    auto companion = levelStore.LoadTemplate(flows[0]->UFOTemplate + ".json");
    ASSERT_NE(companion, nullptr) << flows[0]->UFOTemplate;
    EXPECT_EQ(companion->Root().name, "UFOLevel32");
    CallLog sent;
    GameStart();
    EXPECT_EQ(sent.Count("RPCInitWoodenmanRotation"), 1);
}

TEST_F(PartyLevelsTest, ThePassTheBombLevelHasItsCreatorAndALoadableBomb)
{
    LoadLevel("Level_24_art");
    const auto creators = All<BombCreatorLevel24>();
    ASSERT_EQ(creators.size(), 1u);
    EXPECT_EQ(creators[0]->WinnerNumber, 3);
    ASSERT_NE(creators[0]->BombMaterial, nullptr);
    auto bomb = levelStore.LoadTemplate("templates/" + creators[0]->BombTemplate + ".json");
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->Root().name, creators[0]->BombTemplate);
}

// The level's bomb hangs over its carrier's head; its pass volume is around the carrier's body, so a
// character that touches the carrier takes it over once the lock has run out, one a step away does not.
TEST_F(PartyLevelsTest, TheLevelBombPassesToACharacterTouchingItsCarrierButNotToOneAStepAway)
{
    // Beside the fixture's roster, which the characters join; bombs pass only while the level plays.
    Flow<SurviveFlowDouble>();
    ASSERT_NE(levels.LoadScene("Level_24_art", Engine::LoadSceneMode::Additive), nullptr);
    const BombCreatorLevel24* creator = All<BombCreatorLevel24>().at(0);
    struct Case
    {
        float apart;
        bool passes;
    };
    const Case cases[] = {{1.1f, true}, {1.5f, true}, {2.5f, false}};
    std::vector<BombInLevel24*> bombs;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Engine::Vector3 at(300.0f * static_cast<float>(i + 1), 0.0f, 0.0f);
        const int32_t nr = static_cast<int32_t>(2 * i + 1);
        Member("Carrier" + std::to_string(i), 0, nr, Who::Remote, at);
        Member("Other" + std::to_string(i), 0, nr + 1, Who::Remote,
               at + Engine::Vector3(cases[i].apart, 0, 0));
        Engine::SceneObject* bomb = levelStore.Instantiate("templates/" + creator->BombTemplate);
        ASSERT_NE(bomb, nullptr);
        bombs.push_back(bomb->GetComponent<BombInLevel24>());
        BombCreatorLevel24::bombCarriers.push_back(nr);
        bombs.back()->Init(nr, creator->OffsetForPlayer);
    }
    Steps(10);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(bombs[i]->ownerNrId, static_cast<int32_t>(2 * i + 1))
            << "locked at first: " << cases[i].apart;
    Seconds(bombs[0]->canGiveTimer + 0.2f);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(bombs[i]->ownerNrId, static_cast<int32_t>(2 * i + (cases[i].passes ? 2 : 1)))
            << cases[i].apart;
    BombCreatorLevel24::bombCarriers.clear();
}

TEST_F(PartyLevelsTest, TheDuckLevelHasTwoGatesWithPlatesAndAimPoints)
{
    LoadLevel("Level_23_art");
    const auto gates = All<DuckGate>();
    ASSERT_EQ(gates.size(), 2u);
    for (DuckGate* gate : gates)
    {
        EXPECT_NE(gate->_geWeiShow, nullptr);
        EXPECT_NE(gate->_baiWeiShow, gate->_geWeiShow);
        EXPECT_NE(gate->duckAimTransform.Get(), nullptr);
        EXPECT_NE(gate->doorAnimator.Get(), nullptr);
        EXPECT_NE(gate->goldChickenEffect.Get(), nullptr);
    }
    EXPECT_NE(gates[0]->teamId, gates[1]->teamId);
}

TEST_F(PartyLevelsTest, ThePearlLevelHasABucketOfEachPatternAndLoadableCupAndPearl)
{
    LoadLevel("Level_10_art");
    int linear = 0;
    int interval = 0;
    for (PearlBucket* bucket : All<PearlBucket>())
        (bucket->pearlState == PearlBucket::PearlState::PearlState_linear ? linear : interval) += 1;
    EXPECT_EQ(linear, 1);
    EXPECT_EQ(interval, 1);
    for (const char* name : {"Level10_Pearl", "Level10_Cup"})
        EXPECT_NE(levelStore.LoadTemplate(std::string("templates/") + name + ".json"), nullptr) << name;
    // A scoring area hears characters only through a trigger relay to it.
    const auto areas = All<ScoringArea>();
    ASSERT_FALSE(areas.empty());
    for (ScoringArea* area : areas)
    {
        const auto* relay = area->GetComponent<CorvidGearTriggerArea>();
        ASSERT_NE(relay, nullptr);
        EXPECT_EQ(relay->gear.Get(), area);
    }
}

TEST_F(PartyLevelsTest, TheSnowFieldHasItsTrailBufferAndALoadableSnowball)
{
    LoadLevel("Level_Snow_art");
    EXPECT_EQ(All<SnowBuffer>().size(), 1u);
    // The flow scatters the balls at one height over x -100..24, z -200..-90.5: they lie on the floor
    // there, within a character's reach.
    for (const Engine::Vector3 corner : {Engine::Vector3(-100, 0, -200), Engine::Vector3(24, 0, -200),
                                         Engine::Vector3(-100, 0, -90.5f), Engine::Vector3(24, 0, -90.5f)})
    {
        const Engine::Vector3 ball(corner.x, 9.0f, corner.z);
        Engine::RaycastHit hit;
        ASSERT_TRUE(Engine::Physics::Raycast(ball, Engine::Vector3::Down(), hit, 1.0f, 1 << 10))
            << corner.x << ", " << corner.z;
        EXPECT_NEAR(hit.distance, 0.5f, 0.01f) << "a ball rests on the floor";
    }
    auto ball = levelStore.LoadTemplate("templates/SnowBall.json");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->Root().name, "SnowBall");
}

} // namespace
} // namespace Wobbly::Testing
