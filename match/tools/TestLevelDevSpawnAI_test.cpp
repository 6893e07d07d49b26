/*
 * Drives the spawner through a real battle controller and an offline room, with a template pool
 * that builds bots by a test function and records each request. The bots come without their input
 * component, so the test decides when a spawned bot becomes ready and can see the spawner stop
 * between markers. One test then follows the whole run: waiting for a local player, spawning in
 * marker order, state and path of each bot, restarting laps and the loss of a bot.
 */
#include "match/tools/TestLevelDevSpawnAI.h"

#include <gtest/gtest.h>

#include "bots/BotTestSupport.h"
#include "framework/config/AppConfig.h"
#include "match/GameFlowController.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/pools/INetworkTemplatePool.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/EnterRoomParams.h"

#include <functional>

namespace Wobbly
{
namespace
{

using Corvid::Network::CorvidNetwork;
using Engine::Vector3;

// Bot objects made by the test, by template name.
class MadePool : public Corvid::Network::INetworkTemplatePool
{
public:
    // Has to be set before the first Instantiate, since calling an empty std::function throws.
    std::function<Engine::SceneObject*(Vector3)> make;
    // One entry per request in the order of the calls, in step with `positions`; the test reads
    // its size as the number of spawns so far.
    std::vector<std::string> names;
    std::vector<Vector3> positions;
    Engine::SceneObject* Instantiate(const std::string& templateName, const Vector3& position,
                                     const Engine::Quaternion&) override
    {
        names.push_back(templateName);
        positions.push_back(position);
        return make(position);
    }
    void Destroy(Engine::SceneObject* object) override { Engine::Object::Destroy(object); }
    // Templates are ignored because `make` builds the objects whatever the name.
    void RegisterTemplate(const std::string&, std::shared_ptr<const Engine::ObjectTemplate>) override {}
};

// Holds the battle, the pool and the bots the pool made. `made` has the pool's bots in spawn
// order, without the local player's, which the test builds directly.
class SpawnAITest : public Testing::BotTest
{
protected:
    void SetUp() override
    {
        BotTest::SetUp();
        AppConfig::SetInstance(std::make_unique<AppConfig>());
        AppConfig::Instance()->IsTestOnly = true;
        // The controller sets up the process's template pool when it is created; the test's replaces it.
        battle = Engine::SceneObject::Create("Battle")->AddComponent<GameFlowController>();
        // Ownership passes to CorvidNetwork below; the raw pointer stays behind so that the test
        // can read the recorded calls.
        auto owned = std::make_unique<MadePool>();
        pool = owned.get();
        // The bot input comes a frame after the object, as the bot set-up adds it on the server.
        pool->make = [this](Vector3 position)
        {
            Bot bot = MakeBot(position, false);
            bot.object->AddComponent<Corvid::Network::CorvidNetworkView>();
            made.push_back(bot);
            return bot.object;
        };
        CorvidNetwork::SetTemplatePool(std::move(owned));
        // Offline mode is set before the room is created, so no server is needed for the spawner's
        // network instantiation.
        CorvidNetwork::SetOfflineMode(true);
        ASSERT_TRUE(CorvidNetwork::CreateRoom(Corvid::Network::EnterRoomParams{}));
    }
    void TearDown() override
    {
        Engine::Runtime::Reset();
        AppConfig::SetInstance(nullptr);
        BotTest::TearDown();
    }

    // Markers under one group, then the spawner naming the group.
    TestLevelDevSpawnAI* Spawner(const std::vector<std::pair<Vector3, float>>& markers)
    {
        Engine::SceneObject* group = Engine::SceneObject::Create("AiPos");
        // States alternate by marker index, so marker 0 gets FindPath and marker 1 gets Stop; the
        // test's expectations rely on this order.
        const NpcState states[] = {NpcState::FindPath, NpcState::Stop};
        for (size_t i = 0; i < markers.size(); ++i)
        {
            Engine::SceneObject* marker = Engine::SceneObject::Create("Marker");
            marker->GetTransform()->SetParent(group->GetTransform());
            marker->GetTransform()->SetPosition(markers[i].first);
            auto* state = marker->AddComponent<TestLevelDevAiState>();
            state->npcState = states[i % 2];
            state->radius = markers[i].second;
        }
        auto* spawner = Engine::SceneObject::Create("Spawner")->AddComponent<TestLevelDevSpawnAI>();
        // Set before the first step runs the spawner, which reads the group after its wait for the
        // local player.
        spawner->aiPosGroup = group->GetTransform();
        return spawner;
    }

    MadePool* pool = nullptr;
    std::vector<Bot> made;
    GameFlowController* battle = nullptr;
};

TEST_F(SpawnAITest, OneBotPerMarkerOnceTheBattleHasALocalPlayerEachCirclingItsMarker)
{
    const Vector3 first(0.0f, kStandHeight, 0.0f);
    const Vector3 second(20.0f, kStandHeight, 0.0f);
    Spawner({{first, 3.0f}, {second, 5.0f}});
    // Several steps without a local player, so that a spawner that did not wait would show up as a
    // recorded name.
    Steps(5);
    EXPECT_TRUE(pool->names.empty()) << "no local player yet";

    const Bot local = MakeBot({-20.0f, kStandHeight, 0.0f});
    battle->SetLocalPlayer(local.character);
    Steps(2);
    ASSERT_EQ(pool->names, std::vector<std::string>{"Player_AI2"});
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(pool->positions[0], first);
    // The first bot still has no input here, so further steps must not bring the second marker's
    // bot.
    Steps(5);
    EXPECT_EQ(pool->names.size(), 1u) << "the next marker waits for this bot's input";

    for (size_t i = 0; i < 2; ++i)
    {
        // Adding the input ends the spawner's wait for bot i. In the first round this also brings
        // made[1], which the second round uses; in the second round the count stays at two because
        // there is no third marker.
        NpcCharacterInput* input = made[i].object->AddComponent<NpcCharacterInput>();
        Steps(2);
        const Vector3 p = i == 0 ? first : second;
        const float r = i == 0 ? 3.0f : 5.0f;
        EXPECT_EQ(input->GetNpcState(), i == 0 ? NpcState::FindPath : NpcState::Stop);
        ASSERT_EQ(input->Path().size(), 5u);
        // Written out by hand rather than taken from CirclePoints, so that a wrong order or sign
        // there fails the test.
        const Vector3 expected[] = {p + Vector3(0, 0, r), p + Vector3(r, 0, 0), p + Vector3(0, 0, -r),
                                    p + Vector3(-r, 0, 0), p + Vector3(0, 0, r)};
        for (size_t k = 0; k < 5; ++k)
        {
            EXPECT_EQ(input->Path()[k].position, expected[k]) << k;
            EXPECT_EQ(input->Path()[k].roll, 0.0f);
        }
        ASSERT_EQ(made.size(), 2u) << "the next marker's bot follows at once";
    }
    EXPECT_EQ(pool->positions, (std::vector<Vector3>{first, second}));

    // At the last point the circle starts again, for ever.
    NpcCharacterInput* input = made[0].object->GetComponent<NpcCharacterInput>();
    // Three laps, because a single restart would also pass with a routine that resets the path
    // just once.
    for (int lap = 0; lap < 3; ++lap)
    {
        // Puts the bot at the last point without walking it there; the restart shows as a check
        // point below 4.
        input->setCurrentCheckPoint(TestLevelDevSpawnAI::kLastPoint);
        Steps(2);
        EXPECT_LT(input->CurrentCheckPoint(), TestLevelDevSpawnAI::kLastPoint) << "lap " << lap;
        EXPECT_EQ(input->Path().size(), 5u);
    }
    // A bot that goes ends its circle.
    Engine::Object::DestroyImmediate(made[0].object);
    // The circle's routine runs once more with its input gone and has to finish without touching
    // it.
    Steps(2);
}

} // namespace
} // namespace Wobbly
