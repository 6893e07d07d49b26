#pragma once
// Test support: a level's gear between a battle server and phones of the in-process harness. The server
// holds the roster and a flow double that the level's gear reads as the level's flow; the authored level
// loads on every peer (the phones first, so that the server's copies are the ones the level's static
// instances name), the server starts the game, and scripted characters of the server join the roster.
#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneLoader.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Random.h"
#include "gear/core/GearRoomTestSupport.h"
#include "gear/core/RosterTestSupport.h"
#include "match/CorvidGameFlowManager.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "player/walker/Mover.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Wobbly::Testing
{

template <class FlowDouble> class GearLevelRoomFixture : public GearRoomFixture
{
protected:
    // The room of a server and `phoneCount` phones, each peer's state in its role (one engine frame
    // serves every peer: each peer's objects keep that peer's role), and on the server the roster and
    // the flow double in `state`. The fixture registers its components before this.
    void StartLevelRoom(int phoneCount, uint32_t seed, GameState state = GameState::Gaming,
                        bool withRoster = true)
    {
        Engine::Random::SetSeed(seed);
        StartRoom(phoneCount);
        server->state.runtimeType = RuntimeType::server;
        for (NetworkPeer* phone : phones)
            phone->state.runtimeType = RuntimeType::client;
        server->Run(
            [&]
            {
                if (withRoster)
                {
                    rosterObject = Engine::SceneObject::Create("Battle");
                    roster = rosterObject->AddComponent<PlayerManager>();
                }
                flowObject = Engine::SceneObject::Create("LevelFlow");
                flow = flowObject->AddComponent<FlowDouble>();
            });
        CorvidGameFlowManager::instance = flow;
        flow->Play(state);
    }
    void TearDown() override
    {
        CorvidGameFlowManager::instance = nullptr;
        GearRoomFixture::TearDown();
    }

    // The authored level on every phone, then on the server (one static instance serves the whole
    // in-process room: the server's, loaded last), then `steps` steps.
    void LoadLevel(const std::string& scene, int steps)
    {
        for (NetworkPeer* peer : phones)
            LoadOn(*peer, scene);
        LoadOn(*server, scene);
        Steps(steps);
    }
    void LoadOn(NetworkPeer& peer, const std::string& scene)
    {
        NetworkBehaviorAdapter::RuntimeType = RoleOf(peer);
        Engine::Scene* loaded =
            peer.Run([&] { return levels.LoadScene(scene, Engine::LoadSceneMode::Additive); });
        ASSERT_NE(loaded, nullptr) << scene;
        peer.Run([] { Engine::Runtime::Get().Frame(kFrame); });
        NetworkBehaviorAdapter::RuntimeType = serverRole;
    }
    void GameStart()
    {
        NetworkBehaviorAdapter::RuntimeType = serverRole;
        server->Run([] { GameEventAdapter::OnServerGameStart.Invoke(); });
        Step();
    }

    // A scripted character of the server in the team, off the floor, started in the roster as playing:
    // `addCharacter(object)` adds its character (a bot's or a human's); its view is the server's view
    // number `viewNumber`, its profile's user id `uid`.
    template <class AddCharacter>
    PlayerBase* ServerCharacter(const std::string& name, int32_t team, int32_t viewNumber, uint64_t uid,
                                bool bot, AddCharacter addCharacter)
    {
        return server->Run(
            [&]
            {
                Engine::SceneObject* object = Engine::SceneObject::Create(name);
                object->SetTag("Player");
                object->SetLayer(8);
                object->GetTransform()->SetPosition({100, 0, 100});
                auto* body = object->AddComponent<Engine::Rigidbody>();
                body->SetIsKinematic(true);
                body->SetUseGravity(false);
                object->AddComponent<Engine::CapsuleCollider>();
                object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(
                    server->ActorNumber() * Corvid::Network::CorvidNetwork::MAX_VIEW_IDS + viewNumber);
                PlayerBase* character = addCharacter(*object);
                object->AddComponent<Mover>();
                object->AddComponent<CharacterKeyboardInput>();
                object->AddComponent<AdvancedWalkerController>();
                object->AddComponent<CountingReset>()->selfPlayer = Engine::Ref<PlayerBase>(character);
                auto profile = std::make_shared<PlayerBasicInfo>();
                profile->UID = uid;
                profile->IsAI = bot;
                character->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
                character->PlayerWrap()->UpdatePlayerState(PlayerState::Playing);
                character->groupId = team;
                roster->OnScenePlayerStart(*character);
                return character;
            });
    }

    Engine::AssetStore levelStore{ContentRoot()};
    Engine::SceneLoader levels{levelStore};
    Engine::SceneObject* rosterObject = nullptr;
    Engine::SceneObject* flowObject = nullptr;
    PlayerManager* roster = nullptr;
    FlowDouble* flow = nullptr;
};

} // namespace Wobbly::Testing
