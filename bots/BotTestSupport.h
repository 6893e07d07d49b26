/*
 * Lets bot code run on a server without a battle: the doubles answer for the match, the level
 * flow, the controller and the character rules from plain fields that a test can change at will.
 * BotTest registers the first three before each test and unregisters them afterwards; a test that
 * needs the character rules registers that double itself. Bots are then made with MakeBot, given
 * ground with Floor and moved on with Steps.
 */
#pragma once
// Test support for the bots: doubles of the match layer the bots ask, and a server-role scene with a
// physics world, a floor, the roster and bot characters built the way the bot templates build them.
#include "bots/AIConfigData.h"
#include "bots/BotServices.h"
#include "bots/NpcBehaviour.h"
#include "bots/inputs/NpcCharacterInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "match/PlayerInfoGen.h"
#include "match/common/IGameFlowController.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/FacadeTestSupport.h"
#include "player/character/CharacterServices.h"
#include "player/character/Player_AI.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/Mover.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Wobbly::Testing
{

class FakeBotMatch : public IBotMatch
{
public:
    bool canAdd = true;
    bool lobby = false;
    uint16_t sceneId = 1;
    bool CanAddNewPlayer() const override { return canAdd; }
    bool IsLobbyServiceAvailable() const override { return lobby; }
    uint16_t SceneId() const override { return sceneId; }
};

class FakeBotLevel : public IBotLevel
{
public:
    // One separate asset per strength, holding the class's defaults, so a test can change one
    // strength's tuning and leave the others as they were.
    FakeBotLevel()
    {
        for (size_t i = 0; i < configs.size(); ++i)
            configs[i] = std::make_shared<AIConfigData>();
    }
    NPCType npcType = NPCType::Normal;
    std::array<std::shared_ptr<AIConfigData>, 3> configs;
    bool accelerated = false;
    bool directorHasBall = false;
    NPCType NpcInputType() const override { return npcType; }
    std::shared_ptr<const AIConfigData> AIConfig(AILevel level) const override
    {
        // Not range-checked: the level must be one of the three enum values. Setting an entry to
        // null plays a level that lists no asset for that strength.
        return configs[static_cast<size_t>(level)];
    }
    bool IsAccelerated() const override { return accelerated; }
    bool DirectorHasBall() const override { return directorHasBall; }
};

class FakeFlowController : public IGameFlowController
{
public:
    bool waiting = true;
    int notices = 0;
    bool IsWaiting() const override { return waiting; }
    void NotifyCurrentPlayers(int32_t, const PlayerWrapper&) override { ++notices; }
};

// A character other than a bot that records the hits it takes.
class TargetCharacter : public PlayerBase
{
public:
    int catches = 0;
    int commonHits = 0;
    // The two kinds of hit are counted apart and have no other effect, as the base class's
    // handling is not called.
    void BeCatchAttacked(PlayerBase&, AdvancedWalkerController&) override { ++catches; }
    void BeCommonAttacked(PlayerBase&, AdvancedWalkerController&) override { ++commonHits; }
};

// The level rules as characters ask them: everyone on one side when `sameSide`.
class FakeCharacterMatch : public ICharacterMatch
{
public:
    bool sameSide = false;
    float gameTime = 12.5f;
    PlayerBase* LocalPlayer() override { return nullptr; }
    void SetLocalPlayer(Player*) override {}
    void SpawnUi() override {}
    void InitLevelCamera() override {}
    GameMode CurrentGameMode() const override { return GameMode::Relax; }
    std::shared_ptr<PlayerBasicInfo> GenerateProfile(int32_t) override { return nullptr; }
    bool IsSameGroup(PlayerBase&, PlayerBase&) override { return sameSide; }
    float GameTime() const override { return gameTime; }
    void StartObserving() override {}
    void AccountPlayerPearl(int32_t, int32_t) override {}
    bool IsMatchedTicket(uint64_t, const std::string&) const override { return true; }
    void ReleaseMatchedTicket(uint64_t, const std::string&) override {}
    void SetGroupConferenceId(uint64_t) override {}
    bool IsTopPlayer(const PlayerBasicInfo&) const override { return false; }
    void UpdateGroupColor(uint64_t, int32_t) override {}
    void LogLeaveReason(const PlayerBasicInfo&, const std::string&) override {}
    void LogPlayerAttack(const PlayerBasicInfo&, const std::string&, bool) override {}
};

// The doubles are members, so their addresses stay valid for the whole test, and TearDown
// unregisters them before they are destroyed.
class BotTest : public Corvid::Network::Testing::FacadeProcessTest
{
protected:
    static constexpr float kStep = 0.02f;
    // The pivot height at which the default capsule rests on a floor at y = 0.
    static constexpr float kStandHeight = 0.75f;

    void SetUp() override
    {
        FacadeProcessTest::SetUp();
        Engine::PhysicsLayers::LoadFile(Engine::PhysicsLayers::kDefaultPath);
        // The role is a static shared by the whole process, so it is set for each test and put
        // back in TearDown in case a test switched it.
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
        world = std::make_unique<Engine::PhysicsWorld>();
        roster = Engine::SceneObject::Create("GameFlowController")->AddComponent<PlayerManager>();
        IBotMatch::SetCurrent(&match);
        IBotLevel::SetCurrent(&level);
        IGameFlowController::SetInstance(&controller);
        // These statics outlive a test. Resetting them and fixing the random seed keeps a run
        // repeatable whatever tests ran before it.
        NpcBehaviour::_npcLevelIndex = 0;
        PlayerInfoGen::Reset();
        Engine::Random::SetSeed(7);
    }
    void TearDown() override
    {
        IBotMatch::SetCurrent(nullptr);
        IBotLevel::SetCurrent(nullptr);
        IGameFlowController::SetInstance(nullptr);
        // SetUp registers none, but a test may have, and the pointer would outlive that test's
        // double.
        ICharacterMatch::SetCurrent(nullptr);
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
        // The engine runtime is reset while the physics world still exists, the reverse of SetUp,
        // where the world came before the scene's objects.
        Engine::Runtime::Reset();
        world.reset();
        FacadeProcessTest::TearDown();
    }

    static Engine::SceneObject* Box(Engine::Vector3 center, Engine::Vector3 size, const char* name = "Box")
    {
        Engine::SceneObject* o = Engine::SceneObject::Create(name);
        o->GetTransform()->SetPosition(center);
        o->AddComponent<Engine::BoxCollider>()->SetSize(size);
        return o;
    }
    // The box is 1 high and centred at -0.5, so its top face lies at y = 0, the height from which
    // kStandHeight is measured.
    static Engine::SceneObject* Floor() { return Box({0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f}, "Floor"); }

    // Plain pointers into the scene, owned by it and good only while the object lives. The input
    // stays null for a bot made without one.
    struct Bot
    {
        Engine::SceneObject* object = nullptr;
        Engine::CapsuleCollider* capsule = nullptr;
        Player_AI* character = nullptr;
        AdvancedWalkerController* walker = nullptr;
        NpcCharacterInput* input = nullptr;
    };

    // A bot character root as the templates list it; with an input when asked.
    static Bot MakeBot(Engine::Vector3 position, bool withInput = true)
    {
        Bot b;
        b.object = Engine::SceneObject::Create("Player_AI2");
        b.object->SetTag("Player");
        b.object->SetLayer(8);
        b.object->GetTransform()->SetPosition(position);
        b.object->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
        b.capsule = b.object->AddComponent<Engine::CapsuleCollider>();
        b.object->AddComponent<Mover>();
        b.character = b.object->AddComponent<Player_AI>();
        // Added before the walker and handed to it by hand below; a bot made without an input
        // leaves the walker's input unset.
        if (withInput)
            b.input = b.object->AddComponent<NpcCharacterInput>();
        b.walker = b.object->AddComponent<AdvancedWalkerController>();
        // The parts were added in code, so a link that a template would carry as a reference has
        // to be set here.
        b.character->controller = b.walker;
        if (b.input != nullptr)
            b.walker->SetInput(b.input);
        return b;
    }

    // Fifty steps of 0.02 seconds make one second of play.
    static void Steps(int count) { Frames(count, kStep); }

    FakeBotMatch match;
    FakeBotLevel level;
    FakeFlowController controller;
    PlayerManager* roster = nullptr;
    std::unique_ptr<Engine::PhysicsWorld> world;
};

} // namespace Wobbly::Testing
