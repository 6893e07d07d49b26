// The duck level as authored is wired for play: its gates hear their trigger volumes and stand on solid
// parts the bots can find, the duck cannon spawns the duck template along its paths, the ground is
// tagged "Path", and the level runs the duck flow with the tree-driven bots of its tree "Level_23".
#include "bots/BotComponents.h"
#include "bots/DuckTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/SceneLoader.h"
#include "engine/physics/Collider.h"
#include "framework/loading/ResourceLoader.h"
#include "gear/core/GearComponents.h"
#include "gear/core/LevelUtilities.h"
#include "gear/core/_CorvidGearTriggerArea.h"
#include "gear/hazards/Cannons.h"
#include "gear/hazards/HazardComponents.h"
#include "gear/modes/GearModesComponents.h"
#include "gear/modes/StartPointRegister.h"
#include "gear/modes/party/DuckGate.h"
#include "gear/modes/party/PartyComponents.h"
#include "modes/LevelSceneComponents.h"
#include "modes/team/CorvidGameFlowManager_Team.h"
#include "player/character/AvatarStandIns.h"
#include "player/character/CharacterComponents.h"
#include "player/walker/WalkerHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace Wobbly::Testing
{
namespace
{

// Runs the duck fixture on the level's real content: component types are registered first, then
// the resource loader is pointed at the source tree's assets, so that the scene a test loads is
// the authored one.
class DuckLevelTest : public DuckTest
{
protected:
    void SetUp() override
    {
        DuckTest::SetUp();
        RegisterGearComponents();
        Wobbly::Testing::RegisterCharacterTestComponents();
        RegisterBotComponents();
        RegisterGearModesComponents();
        RegisterLevelSceneComponents();
        RegisterHazardComponents();
        RegisterPartyComponents();
        Engine::ComponentRegistry::Register<Engine::Animator>("Animator");
        // The catalogue is reset whenever the store is switched, here and in TearDown, so that
        // addresses are not resolved from the one before.
        FrameWork::ResourceLoader::SetAssetStore(&content);
        FrameWork::ResourceLoader::ResetCatalog();
    }
    void TearDown() override
    {
        // The loader was given a plain pointer to a member of this fixture, so it is cleared
        // before the fixture goes.
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        FrameWork::ResourceLoader::ResetCatalog();
        DuckTest::TearDown();
    }
    // The true argument includes inactive objects, so parts that the level starts switched off are
    // found too.
    template <class T> static std::vector<T*> All() { return Engine::Object::FindObjectsOfType<T>(true); }

    // Declared before the scene loader, which is built from it. CORVID_SOURCE_DIR must be set when
    // the fixture is constructed, because the path is put together right then.
    Engine::AssetStore content{std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content"};
    Engine::SceneLoader scenes{content};
};

TEST_F(DuckLevelTest, TheDuckLevelIsWiredForPlay)
{
    ASSERT_NE(scenes.LoadScene("Level_23_art", Engine::LoadSceneMode::Additive), nullptr);
    // A load can log problems and still return a scene, so each logged error becomes a failure of
    // its own. ADD_FAILURE does not stop the test, so all of them are listed.
    for (const std::string& line : log.Lines(Engine::LogKind::Error))
        ADD_FAILURE() << line;

    const auto flows = All<CorvidGameFlowManager_Duck>();
    ASSERT_EQ(flows.size(), 1u);
    EXPECT_EQ(flows[0]->npcInputType, NPCType::Normal) << "the bots run the level's tree";
    EXPECT_EQ(flows[0]->teamPropertyAddresses.size(), 2u);

    const auto gates = All<DuckGate>();
    ASSERT_EQ(gates.size(), 2u);
    // A set, so two gates of the same team would leave one entry and fail the comparison with 1
    // and 2 below.
    std::set<int32_t> teams;
    for (DuckGate* gate : gates)
    {
        teams.insert(gate->teamId);
        bool relayed = false;
        // A gate may carry several relays; one that points at this very gate is enough.
        for (auto* relay : gate->GetSceneObject()->GetComponents<_CorvidGearTriggerArea>())
            relayed = relayed || relay->gear.Get() == gate;
        EXPECT_TRUE(relayed) << "the gate hears ducks entering its volume";
        bool solid = false;
        for (Engine::Collider* collider :
             gate->GetSceneObject()->GetComponentsInChildren<Engine::Collider>(true))
            solid = solid || !collider->IsTrigger();
        EXPECT_TRUE(solid) << "the gate search of the bots sees solid parts only";
    }
    EXPECT_EQ(teams, (std::set<int32_t>{1, 2}));
    // Start groups count from 0, while the gates' team ids count from 1.
    for (int32_t group : {0, 1})
        EXPECT_GE(StartPointRegister_Pearl::Group(group).size(), 4u) << group;

    const auto cannons = All<_DuckCannon>();
    ASSERT_EQ(cannons.size(), 1u);
    EXPECT_GE(cannons[0]->cannonPathArr.size(), 2u);
    EXPECT_GT(cannons[0]->Initial_Duck_Num, 0);
    // The cannon's gold score must lie above the threshold, or ducks fired as gold would look
    // plain.
    EXPECT_GT(cannons[0]->goldDuckScore, Duck_AI::kGoldAbove);
    const auto duck = content.LoadTemplate(FrameWork::ResourceLoader::Resolve(cannons[0]->kDuckTemplate));
    ASSERT_NE(duck, nullptr);
    Engine::SceneObject* made = duck->Instantiate({0, 1, 0}, Engine::Quaternion::Identity(), nullptr);
    auto* character = made->GetComponent<Duck_AI>();
    ASSERT_NE(character, nullptr);
    ASSERT_NE(character->Input(), nullptr);
    EXPECT_FALSE(character->Input()->Enabled()) << "the server's start enables it";
    EXPECT_NE(character->Input()->Warning(), nullptr);
    EXPECT_NE(character->Input()->JumpWarning(), nullptr);
    // Two separate volumes are needed; a single one in both places would still pass the null
    // checks above.
    EXPECT_NE(character->Input()->Warning(), character->Input()->JumpWarning());
    EXPECT_NE(character->GoldMaterial, nullptr);
    EXPECT_NE(made->GetComponent<NpcBehaviour>(), nullptr);

    bool path = false;
    // Both conditions must hold for the same collider: a tagged trigger beside an untagged solid
    // floor does not count.
    for (Engine::Collider* collider : All<Engine::Collider>())
        path = path || (collider->GetSceneObject()->CompareTag("Path") && !collider->IsTrigger());
    EXPECT_TRUE(path) << "walkable ground tagged Path";
    EXPECT_TRUE(content.Exists(FrameWork::ResourceLoader::Resolve(NpcBehaviour::TreeAddress(23))));
}

TEST_F(DuckLevelTest, TheCannonsFireClipRaisesItsShotHalfASecondInSoThatQueuedWavesLeave)
{
    ASSERT_NE(scenes.LoadScene("Level_23_art", Engine::LoadSceneMode::Additive), nullptr);
    const auto cannons = All<_DuckCannon>();
    ASSERT_EQ(cannons.size(), 1u);
    _DuckCannon& cannon = *cannons[0];
    const auto agents = All<CannonAnimationAgent>();
    ASSERT_EQ(agents.size(), 1u);
    EXPECT_EQ(agents[0]->duckCannon.Get(), &cannon);
    Engine::Animator* animator = agents[0]->GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr) << "the clip's events reach the agent beside the animator";
    ASSERT_NE(animator->Controller(), nullptr);
    // One frame lets the start-up calls run before the cannon's animator is read.
    Frames(1, kStep);
    ASSERT_EQ(cannon.animator.Get(), animator) << "the cannon plays its fire clip there";
    EXPECT_EQ(animator->GetCurrentStateName(0), "Idle");

    // The shot reaches the cannon only while a level flow runs.
    IWalkerLevel::SetCurrent(Flow(GameState::Gaming));
    // Both waves are queued in the same frame, so a single run of the clip has to send two.
    cannon.SpawnNormalDuck();
    cannon.SpawnGoldDuck();
    EXPECT_EQ(animator->GetCurrentStateName(0), "Fire");
    // The checks bracket the shot at half a second: 0.44 is before it, 0.44 + 0.1 = 0.54 just
    // after it, and another 0.5 makes 1.04, by when the clip has ended.
    Seconds(0.44f);
    EXPECT_EQ(cannon.duckEvent.size(), 2u) << "the waves wait for the shot frame";
    Seconds(0.1f);
    EXPECT_TRUE(cannon.duckEvent.empty()) << "the shot frame sent both queued waves";
    Seconds(0.5f);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Idle") << "back to rest at the clip's end";
    IWalkerLevel::SetCurrent(nullptr);
}

} // namespace
} // namespace Wobbly::Testing
