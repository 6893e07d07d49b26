#include "bots/AIProvider.h"

#include "bots/BotCharacter.h"
#include "bots/BotTestSupport.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "net/objects/adaptor/CorvidNetworkManager.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/pools/INetworkTemplatePool.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Room.h"
#include "player/roster/PlayerBasicInfo.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace Wobbly
{
namespace
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkManager;
using Engine::Vector3;

// Bot templates as their roots list them: a view, the bot character and its start-up.
class BotPool : public Corvid::Network::INetworkTemplatePool
{
public:
    std::vector<std::string> names;
    Engine::SceneObject* Instantiate(const std::string& templateName, const Vector3& position,
                                     const Engine::Quaternion& rotation) override
    {
        names.push_back(templateName);
        Engine::SceneObject* object = Engine::SceneObject::Create(templateName);
        object->SetActive(false);
        object->SetTag("Player");
        object->GetTransform()->SetPositionAndRotation(position, rotation);
        object->AddComponent<Corvid::Network::CorvidNetworkView>();
        object->AddComponent<Player_AI>();
        object->AddComponent<BotCharacter>();
        return object;
    }
    void Destroy(Engine::SceneObject* object) override { Engine::Object::Destroy(object); }
    void RegisterTemplate(const std::string&, std::shared_ptr<const Engine::ObjectTemplate>) override {}
};

std::shared_ptr<PlayerBasicInfo> Profile(uint64_t uid)
{
    auto profile = std::make_shared<PlayerBasicInfo>();
    profile->UID = uid;
    profile->IsAI = true;
    profile->State = PlayerState::Playing;
    return profile;
}

class AIProviderTest : public Testing::BotTest
{
protected:
    void SetUp() override
    {
        BotTest::SetUp();
        auto ownedPool = std::make_unique<BotPool>();
        pool = ownedPool.get();
        CorvidNetwork::SetTemplatePool(std::move(ownedPool));
        Engine::SceneObject* battle = roster->GetSceneObject();
        manager = battle->AddComponent<CorvidNetworkManager>();
        manager->Init();
        manager->playerSpawnMethod = Corvid::Network::PlayerSpawnMethod::RoundRobin;
        provider = battle->AddComponent<AIProvider>();
        for (float z : {0.0f, 2.0f, 4.0f, 6.0f})
        {
            Engine::SceneObject* point = Engine::SceneObject::Create("Start");
            point->GetTransform()->SetPosition({1.0f, 0.0f, z});
            manager->RegisterStartPosition(point->GetTransform());
        }
        EnterRoom();
    }
    void TearDown() override
    {
        Corvid::Network::NetworkBehaviorAdapter::ClearServerPlayer();
        manager->Dispose();
        BotTest::TearDown();
    }

    static void EnterRoom()
    {
        CorvidNetwork::SetOfflineMode(true);
        ASSERT_TRUE(CorvidNetwork::CreateRoom(Corvid::Network::EnterRoomParams{}));
        Corvid::Network::NetworkBehaviorAdapter::SetServerPlayer(
            CorvidNetwork::CurrentRoom()->GetPlayerShared(CorvidNetwork::LocalActorNumber()));
    }

    // Spawns and lets the bots start on the server.
    void Spawn(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(provider->SpawnAI());
        Steps(1);
    }

    std::vector<uint64_t> RosterUids() const
    {
        std::vector<uint64_t> uids;
        for (const PlayerManager::Entry& entry : roster->CachedPlayerDict())
            uids.push_back(entry.uid);
        return uids;
    }

    BotPool* pool = nullptr;
    CorvidNetworkManager* manager = nullptr;
    AIProvider* provider = nullptr;
};

TEST_F(AIProviderTest, ASpawnIsRefusedWithoutAFlowARoomAPlaceOrAStartPoint)
{
    const char* const cases[] = {"no level flow", "no room", "waiting over or room full",
                                 "no battle controller", "no start point"};
    for (int c = 0; c < 5; ++c)
    {
        SCOPED_TRACE(cases[c]);
        TearDown();
        SetUp();
        switch (c)
        {
        case 0:
            IBotLevel::SetCurrent(nullptr);
            break;
        case 1:
            CorvidNetwork::SetOfflineMode(false);
            break;
        case 2:
            match.canAdd = false;
            break;
        case 3:
            IBotMatch::SetCurrent(nullptr);
            break;
        default:
            manager->startPositions.clear();
            break;
        }
        EXPECT_FALSE(provider->SpawnAI());
        EXPECT_TRUE(pool->names.empty());
    }
}

TEST_F(AIProviderTest, ABotIsInstantiatedAtTheNextStartPointWithTheTemplateOfTheScene)
{
    ASSERT_TRUE(provider->SpawnAI());
    ASSERT_EQ(pool->names, std::vector<std::string>{"Player_AI2"});
    Engine::Scene* scene = Engine::Runtime::Get().Scenes().CreateScene("Level_Race_cmd2");
    Engine::Runtime::Get().Scenes().SetActiveScene(scene);
    ASSERT_TRUE(provider->SpawnAI());
    EXPECT_EQ(pool->names.back(), "Player_AI2Cmd");
    EXPECT_STREQ(AIProvider::BotTemplateFor("Level_cmd2x"), "Player_AI2");
    const std::vector<Player_AI*> bots = Engine::Object::FindObjectsOfType<Player_AI>();
    ASSERT_EQ(bots.size(), 2u);
    EXPECT_EQ(bots[0]->GetTransform()->Position(), Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(bots[1]->GetTransform()->Position(), Vector3(1.0f, 0.0f, 2.0f));
}

TEST_F(AIProviderTest, WithoutTheBackendEveryBotGetsAFreshGeneratedProfile)
{
    provider->SetAIInfoQueue({Profile(900)});
    Spawn(3);
    EXPECT_EQ(RosterUids(), (std::vector<uint64_t>{200, 201, 202}));
    EXPECT_EQ(roster->AiCount(), 3);
    EXPECT_EQ(provider->availableAIInfo.size(), 1u);
    for (const PlayerManager::Entry& entry : roster->CachedPlayerDict())
    {
        auto* bot = dynamic_cast<Player_AI*>(entry.wrapper->InnerPlayer());
        ASSERT_NE(bot, nullptr);
        EXPECT_EQ(bot->AINr, static_cast<int32_t>(entry.uid));
        EXPECT_EQ(bot->GetPlayerNr(), entry.nr);
        EXPECT_TRUE(entry.wrapper->IsAI());
        EXPECT_EQ(entry.wrapper->DeviceInfo(), nullptr);
    }
}

TEST_F(AIProviderTest, WithTheBackendBotsTakeTheQueuedProfilesInOrderThenGeneratedOnes)
{
    match.lobby = true;
    provider->SetAIInfoQueue({Profile(500), Profile(501)});
    Spawn(3);
    EXPECT_EQ(RosterUids(), (std::vector<uint64_t>{500, 501, 200}));
    EXPECT_TRUE(provider->availableAIInfo.empty());
}

TEST_F(AIProviderTest, ADuplicateUidOrALateStartRemovesTheBotAtOnceAndKeepsItsProfile)
{
    match.lobby = true;
    provider->SetAIInfoQueue({Profile(500), Profile(500)});
    Spawn(2);
    Steps(1);
    EXPECT_EQ(RosterUids(), std::vector<uint64_t>{500});
    ASSERT_EQ(provider->availableAIInfo.size(), 1u);
    EXPECT_EQ(provider->availableAIInfo.front()->UID, 500u);
    EXPECT_EQ(Engine::Object::FindObjectsOfType<Player_AI>().size(), 1u);

    controller.waiting = false;
    provider->availableAIInfo.clear();
    Spawn(1);
    Steps(1);
    EXPECT_EQ(RosterUids(), std::vector<uint64_t>{500});
    ASSERT_EQ(provider->availableAIInfo.size(), 1u);
    EXPECT_EQ(provider->availableAIInfo.front()->UID, 200u);
}

TEST_F(AIProviderTest, RemovalsInOneFrameEachTakeAnotherBotAndGiveTheirProfilesBack)
{
    EXPECT_FALSE(provider->DeSpawnOneAI());
    Spawn(3);
    ASSERT_EQ(roster->AiCount(), 3);
    roster->CachedPlayerDict()[0].wrapper->BasicInfo()->State = PlayerState::Finished;
    EXPECT_TRUE(provider->DeSpawnOneAI());
    EXPECT_TRUE(provider->DeSpawnOneAI());
    Steps(1);
    EXPECT_EQ(RosterUids(), std::vector<uint64_t>{202});
    ASSERT_EQ(provider->availableAIInfo.size(), 2u);
    EXPECT_EQ(provider->availableAIInfo[0]->UID, 200u);
    EXPECT_EQ(provider->availableAIInfo[0]->State, PlayerState::Playing);
    EXPECT_EQ(provider->availableAIInfo[1]->UID, 201u);

    // With the backend the returned profiles are taken again, in order.
    match.lobby = true;
    Spawn(1);
    EXPECT_EQ(RosterUids(), (std::vector<uint64_t>{202, 200}));
    provider->DeSpawnTargetAI(nullptr);
}

TEST_F(AIProviderTest, PeriodicSpawningRetriesARefusedSpawnAfterTheSameWait)
{
    match.canAdd = false;
    provider->GenAiPeriod(2, 1.0f);
    Frames(30, 0.05f);
    EXPECT_TRUE(pool->names.empty());
    match.canAdd = true;
    Frames(60, 0.05f);
    EXPECT_EQ(pool->names.size(), 2u);
    Frames(60, 0.05f);
    EXPECT_EQ(pool->names.size(), 2u);
}

TEST_F(AIProviderTest, TheSpawnerAnswersTheMatchsBotInterfaceWhileItLives)
{
    EXPECT_EQ(AIProvider::instance, provider);
    IAIProvider* bots = IAIProvider::Current();
    ASSERT_NE(bots, nullptr);
    bots->SetAvailableAIInfo({Profile(500)});
    ASSERT_EQ(provider->availableAIInfo.size(), 1u);
    match.lobby = true;
    bots->SpawnAI();
    Steps(1);
    EXPECT_EQ(RosterUids(), std::vector<uint64_t>{500});

    // The level flow's steering reaches the bot's input; the bulb level's FindPath also clears its stop.
    PlayerBase* bot = roster->CachedPlayerDict()[0].wrapper->InnerPlayer();
    auto* input = bot->GetSceneObject()->AddComponent<NpcCharacterInput>();
    bots->SetNpcState(*bot, NpcState::FindPath, false);
    EXPECT_EQ(input->GetNpcState(), NpcState::FindPath);
    input->stop = true;
    bots->SetNpcState(*bot, NpcState::FindPath, false);
    EXPECT_TRUE(input->stop);
    bots->SetNpcState(*bot, NpcState::FindPath, true);
    EXPECT_FALSE(input->stop);
    input->SetAILevel(AILevel::Weak);
    bots->Accelerate(*bot);
    EXPECT_EQ(input->GetAILevel(), AILevel::Strong);
    EXPECT_FALSE(input->fishing);

    EXPECT_TRUE(bots->DeSpawnOneAI());
    Engine::Object::DestroyImmediate(provider);
    EXPECT_EQ(AIProvider::instance, nullptr);
    EXPECT_EQ(IAIProvider::Current(), nullptr);
}

TEST_F(AIProviderTest, WithoutABattleOrALevelFlowTheBotsAskNobody)
{
    IBotMatch::SetCurrent(nullptr);
    IBotLevel::SetCurrent(nullptr);
    EXPECT_EQ(IBotMatch::Current(), nullptr);
    EXPECT_EQ(IBotLevel::Current(), nullptr);
    EXPECT_FALSE(provider->SpawnAI());
}

} // namespace
} // namespace Wobbly
