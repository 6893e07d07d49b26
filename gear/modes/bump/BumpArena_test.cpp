// The authored bumper arena and lane scene: the arena's two waves run between a battle server and a
// phone of the in-process harness and end the level through a flow double; the lane scene's volleys
// run on a server.
#include "gear/core/GearRoomTestSupport.h"
#include "gear/modes/bump/BumpTestSupport.h"
#include "gear/modes/bump/MinatairBumpper.h"
#include "modes/LevelSceneComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace Wobbly::Testing
{
namespace
{

constexpr int32_t kGenerator = 1190;
// View ids in the level run on in gate order: gate 0 has 1200 and gate 23 has 1223.
constexpr int32_t kFirstBull = 1200;

// Loads the same level on a server and one phone. The characters and the level flow exist on the
// server alone, and the tests call the generator there.
class BumpArenaTest : public GearRoomFixture
{
protected:
    void Start()
    {
        RegisterFloorTestComponents();
        RegisterBumpComponents();
        RegisterLevelSceneComponents();
        // The double is registered under the name the level uses, so the aim points built from the
        // level's template carry it. This and the other registrations come before any scene is
        // loaded, because the loader creates components by name.
        Engine::ComponentRegistry::Register<AimPointDouble>("AiPoint");
        // A fixed seed makes the random choices of the waves repeat from run to run.
        Engine::Random::SetSeed(8);
        StartRoom(1);
        server->state.runtimeType = RuntimeType::server;
        client->state.runtimeType = RuntimeType::client;
        server->Run(
            [&]
            {
                flow = Engine::SceneObject::Create("LevelFlow")->AddComponent<BumpFlowDouble>();
                // Characters standing in the arena, across the bulls' lanes.
                for (int i = 0; i < 6; ++i)
                    characters.push_back(
                        Bot("Bot" + std::to_string(i), {3.2f + 6.4f * i, 0.5f, 3.2f + 6.4f * i}));
            });
        CorvidGameFlowManager::instance = flow;
        flow->Play(GameState::Gaming);
    }
    void TearDown() override
    {
        // The global pointer is cleared first, so that nothing running during the base teardown
        // can reach a flow that is being destroyed.
        CorvidGameFlowManager::instance = nullptr;
        GearRoomFixture::TearDown();
    }
    Engine::SceneObject* Bot(const std::string& name, Engine::Vector3 at)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        object->SetTag("Player");
        object->SetLayer(8);
        object->GetTransform()->SetPosition(at);
        auto* body = object->AddComponent<Engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        object->AddComponent<Engine::CapsuleCollider>();
        // The id depends on how many characters are already stored, so each result must be added
        // to the list before the next call: the first gets offset 1, the sixth offset 6. Two calls
        // without that would share an id.
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(
            server->ActorNumber() * Corvid::Network::CorvidNetwork::MAX_VIEW_IDS + 1 +
            static_cast<int32_t>(characters.size()));
        object->AddComponent<Player_AI>();
        object->AddComponent<Mover>();
        object->AddComponent<CharacterKeyboardInput>();
        object->AddComponent<AdvancedWalkerController>();
        return object;
    }
    void LoadOn(NetworkPeer& peer, const char* scene)
    {
        // The role is a global shared by the peers of this process, so it is switched to the
        // loading peer's role and set back to the server's afterwards.
        NetworkBehaviorAdapter::RuntimeType = RoleOf(peer);
        ASSERT_NE(peer.Run([&] { return levels.LoadScene(scene, Engine::LoadSceneMode::Additive); }),
                  nullptr);
        NetworkBehaviorAdapter::RuntimeType = serverRole;
    }

    // The store is declared before the loader because members are built in this order and the
    // loader is built from the store.
    Engine::AssetStore levelStore{ContentRoot()};
    Engine::SceneLoader levels{levelStore};
    BumpFlowDouble* flow = nullptr;
    std::vector<Engine::SceneObject*> characters;
};

TEST_F(BumpArenaTest, TheArenaRunsTwoWavesAndEndsTheLevel)
{
    Start();
    LoadOn(*client, "Level_8_art");
    LoadOn(*server, "Level_8_art");
    Steps(2);
    BumpperGenerator* generator = On<BumpperGenerator>(server, kGenerator);
    ASSERT_NE(generator, nullptr);
    ASSERT_EQ(generator->CheckLevelData(), std::nullopt);
    for (int32_t gate = 0; gate < 24; ++gate)
    {
        Bumpper* bull = On<Bumpper>(server, kFirstBull + gate);
        ASSERT_NE(bull, nullptr);
        EXPECT_EQ(generator->bumppersInScene[static_cast<size_t>(gate)].Get(), bull) << "in gate order";
        EXPECT_EQ(bull->GetSceneObject()->GetName(), Bumpper::kBullName);
        EXPECT_NE(bull->alarmDoorAnimator.Get(), nullptr) << gate;
    }
    ASSERT_NE(BullWarningManager::instance, nullptr);
    EXPECT_EQ(BullWarningManager::instance->bullWarningList.size(), 36u);

    // Positions are kept from before the first wave, to tell later who was dragged.
    std::vector<Engine::Vector3> before;
    for (Engine::SceneObject* c : characters)
        before.push_back(c->GetTransform()->Position());
    NetworkBehaviorAdapter::RuntimeType = serverRole;
    ASSERT_TRUE(server->Run([&] { return generator->IniBumpperGenerator(); }));
    ASSERT_EQ(generator->availablePoints.size(), 36u);
    const Engine::Vector3 origin = generator->GetTransform()->Position();
    // The points are 6.4 apart, start 3.2 in from the corner and run six to a row. Index 7 is thus
    // the second point of the second row: 3.2 + 6.4 = 9.6 on both axes.
    EXPECT_EQ(generator->availablePoints[7]->GetTransform()->Position(),
              origin + Engine::Vector3(9.6f, 0, 9.6f));
    for (const auto& point : generator->availablePoints)
    {
        const AimPointDouble* aim = point->GetComponent<AimPointDouble>();
        ASSERT_NE(aim, nullptr);
        EXPECT_TRUE(aim->canUse) << "made usable again by the first launch";
        EXPECT_EQ(aim->score, 0);
    }
    EXPECT_EQ(generator->WaveCount(), 2);
    // Up to 3 steps of 4 s, a pause of 5 s and up to 5 steps of 3.5 s: 34.5 s of the server's frames,
    // however long the machine takes for them.
    ASSERT_TRUE(StepUntil([&] { return flow->State() == GameState::Ending; }, static_cast<int>(45.0f / kFrame)));
    // The flow hears of wave 0 alone. The end of the last wave shows as the Ending state and not
    // as another wave end.
    EXPECT_EQ(flow->waves, std::vector<int32_t>{0});
    EXPECT_FALSE(generator->Running());
    const size_t warnings = SentCalls(kGenerator, "RpcGenerateEffect");
    EXPECT_GE(warnings, 4u);
    // The phone played the warnings: bulls were shown and the ones at their target gates hidden.
    int hidden = 0;
    // These are the phone's copies of the bulls, so a hidden model proves that the warning calls
    // arrived and were played there.
    for (int32_t gate = 0; gate < 24; ++gate)
        hidden += On<Bumpper>(client, kFirstBull + gate)->bullModel->ActiveSelf() ? 0 : 1;
    EXPECT_GT(hidden, 0);
    int moved = 0;
    for (size_t i = 0; i < characters.size(); ++i)
        moved +=
            Engine::Vector3::Distance(characters[i]->GetTransform()->Position(), before[i]) > 1.0f ? 1 : 0;
    EXPECT_GT(moved, 0) << "the bulls dragged characters standing in their way";
}

// Adds nothing to the base fixture; it gives the lane scene a suite name of its own.
class BumpLaneSceneTest : public BumpTest
{
};

TEST_F(BumpLaneSceneTest, TheLaneSceneFiresVolleysFromTheGameStart)
{
    ASSERT_NE(Load("bump_lanes"), nullptr);
    Steps(1);
    auto* generator = Find<MinatairBumpperGenerator>("MinatairBumpperGenerator");
    ASSERT_NE(generator, nullptr);
    ASSERT_EQ(generator->LaneCount(), 4);
    std::vector<MinatairBumpper*> bulls;
    for (const auto& bull : generator->MinatairBumpperGroup)
        bulls.push_back(bull.Get());
    ASSERT_EQ(std::count(bulls.begin(), bulls.end(), nullptr), 0);
    // Gives the indices of the bulls that are away from their starting place at this moment. A
    // bull that has come home drops out again.
    auto running = [&]
    {
        std::set<size_t> out;
        for (size_t i = 0; i < bulls.size(); ++i)
            if (Engine::Vector3::Distance(RootOf(bulls[i]), bulls[i]->originPos) > 1e-3f)
                out.insert(i);
        return out;
    };
    Seconds(3.0f);
    EXPECT_TRUE(running().empty()) << "idle until the game starts";
    GameEventAdapter::OnServerGameStart.Invoke();
    Seconds(2.1f);
    const std::set<size_t> second = running();
    EXPECT_GE(second.size(), 1u);
    EXPECT_LE(second.size(), 2u);
    // With four lanes, indices 0 to 3 are the first row and 4 to 7 the second.
    for (size_t entry : second)
        EXPECT_GE(entry, 4u) << "second-row bulls first";
    Seconds(1.5f);
    // About 3.6 s after the start there is one bull on the way for each of the four lanes. If two
    // second-row bulls went first, two first-row bulls have joined them.
    EXPECT_EQ(running().size(), 4u) << "then the first-row bulls of the other lanes";
}

} // namespace
} // namespace Wobbly::Testing
