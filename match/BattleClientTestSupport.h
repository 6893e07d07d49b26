#pragma once
// Test support of the battle controller's client side: the process is the phone (its battle object in
// role client, connecting over ENet on loopback like a phone process), and the in-process harness's
// server peer plays the battle server (or, without it, the process is a host): it publishes the match's room
// properties, answers the phone's authentication with a chosen code and sends the controller's calls from a
// view of the controller's id. Level scenes carry a timed level flow and start points that register with the
// phone's network manager.
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/loop/LogCapture.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/loading/ResourceLoader.h"
#include "match/AuthMessages.h"
#include "match/GameFlowTestSupport.h"
#include "net/objects/adaptor/CorvidNetworkAuthenticator.h"
#include "net/objects/facade/NetworkPeerHarness.h"
#include "net/objects/pools/DefaultPool.h"
#include "net/room/server/host/ClientManager.h"
#include "net/room/server/host/EmbeddedGameServer.h"
#include "player/character/AvatarStandIns.h"
#include "player/character/CharacterComponents.h"
#include "player/respawn/ItemSlotAndRespawnComponents.h"

#include <any>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace Wobbly::Testing
{

// A level's start point: registers its transform with the network manager when it is made, as the
// level's start-point markers do, so that the points are there when the scene's load completes.
class StartPointMarker : public Engine::Component
{
public:
    static constexpr const char* TypeName = "StartPointMarker";
    void OnCreated() override
    {
        if (Corvid::Network::CorvidNetworkManager* manager =
                Corvid::Network::CorvidNetworkManager::singleton())
            manager->RegisterStartPosition(GetTransform());
    }
};

// The server's half of the authentication, answering every request with `answer`.
class ScriptedServerAuthenticator : public Corvid::Network::CorvidNetworkAuthenticator
{
public:
    void OnClientAuthenticate() override {}
    void KickUser(Corvid::Network::Player*, Corvid::Network::AuthResult) override {}
    void OnMessageEvent(const Corvid::Network::CustomEvent& request) override
    {
        if (request.EventCode != Corvid::Network::EventCodeType::ClientAuthRequest)
            return;
        ++requests;
        pendingActor = request.senderActorNr;
        if (!hold)
            Answer();
    }
    // Answers the last request (on the server peer's state).
    void Answer()
    {
        AuthResponseMessage response;
        response.code = answer;
        response.message =
            answer == 0 ? AuthResponseMessage::SuccessMessage : AuthResponseMessage::FailureMessage;
        response.toPlayerAr = pendingActor;
        Corvid::Network::CustomEvent event;
        event.EventCode = Corvid::Network::EventCodeType::ServerAuthResponse;
        event.EventContent =
            Corvid::Network::Value(Corvid::Network::CustomObject{std::any(std::move(response))});
        event.RaiseEventOptions.TargetActors = {pendingActor};
        Corvid::Network::CorvidNetwork::RaiseEvent(event);
    }

    bool hold = false;
    int32_t pendingActor = -1;
    uint8_t answer = 0;
    int requests = 0;
};

class BattleClientFixture : public BattleFixture
{
protected:
    static constexpr float kFrame = 0.1f;

    void SetUp() override
    {
        BattleFixture::SetUp();
        // Templates and their assets come from the tree's content; level scenes from the scratch folder.
        const char* source = std::getenv("CORVID_SOURCE_DIR");
        _content =
            std::make_unique<Engine::AssetStore>(std::string(source != nullptr ? source : ".") + "/content");
        FrameWork::ResourceLoader::SetAssetStore(_content.get());
        FrameWork::ResourceLoader::ResetCatalog();
        Wobbly::Testing::RegisterCharacterTestComponents();
        RegisterItemSlotAndRespawnComponents();
        Engine::ComponentRegistry::Register<StartPointMarker>(StartPointMarker::TypeName);
        RegisterAuthMessageTypes();
        Engine::PhysicsLayers::LoadFile(Engine::PhysicsLayers::kDefaultPath);
        world = std::make_unique<Engine::PhysicsWorld>();
        config().machine_ip = "127.0.0.1";

        characterTemplate = CharacterWithRespawn();
        ASSERT_NE(characterTemplate, nullptr);
        // Three start points; the second carries a save point.
        WriteLevelWithStartPoints("timed_level", R"("gameDuration": 60)");
        if (!ScriptedServer())
            return;
        harness = std::make_unique<Corvid::Network::Testing::NetworkPeerHarness>(
            static_cast<uint16_t>(config().port));
        harness->RegisterTemplate(kHumanCharacterTemplate, characterTemplate);
        harness->AllowClientTemplate(kHumanCharacterTemplate);
        server = &harness->StartServer();
        server->state.runtimeType = RuntimeType::server;
        ASSERT_TRUE(PumpUntil([&] { return server->InRoom(); }));
        ASSERT_TRUE(harness->MarkServerPlayer());
        // The phone is this process: its room client drives the process's facade state.
        Corvid::Network::CorvidNetwork::StaticReset();
        server->Run(
            [&]
            {
                // The server's battle object lives across the level loads (one scene serves both peers).
                Engine::SceneObject* object = Engine::SceneObject::Create("ServerBattle");
                Engine::Object::KeepAcrossLoads(object);
                serverView = object->AddComponent<Corvid::Network::CorvidNetworkView>();
                serverView->SetViewID(GameFlowController::kNetworkViewID);
                serverAuthenticator = object->AddComponent<ScriptedServerAuthenticator>();
            });
    }

    // False: no server peer; the test's battle object is the server itself (a host).
    virtual bool ScriptedServer() const { return true; }

    void TearDown() override
    {
        if (HasFailure())
            for (const Engine::LogCapture::Line& line : log.Lines())
                if (line.kind != Engine::LogKind::Log || std::getenv("CORVID_TEST_VERBOSE") != nullptr)
                    std::cerr << "  log: " << line.text.substr(0, 300) << "\n";
        harness.reset();
        world.reset();
        BattleFixture::TearDown();
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        FrameWork::ResourceLoader::ResetCatalog();
    }

    // "Player4" with the respawn behaviour of a character that has one.
    static std::shared_ptr<const Engine::ObjectTemplate> CharacterWithRespawn()
    {
        const std::string path = FrameWork::ResourceLoader::Store().ContentFolder() + "/" +
                                 FrameWork::ResourceLoader::Resolve(kHumanCharacterTemplate);
        std::ifstream in(path);
        nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
        if (document.is_discarded())
            return nullptr;
        document["root"]["components"].push_back({{"type", "PlayerResetBehaviour"}, {"id", 99}});
        Engine::LoadErrors errors(kHumanCharacterTemplate);
        return Engine::ObjectTemplate::Parse(document, kHumanCharacterTemplate, errors);
    }

    // `extraObjects`: more scene objects, each a JSON object followed by a comma.
    void WriteLevelWithStartPoints(const std::string& sceneName, const std::string& flowFields,
                                   const std::string& extraObjects = "")
    {
        std::ofstream(folder.Path() / "scenes" / (sceneName + ".json"))
            << R"({"objects": [)" << extraObjects << R"({"name": "LevelFlow", "components": [)"
            << R"({"type": "CorvidNetworkView", "fields": {"viewIdField": 2}},)"
            << R"({"type": "TimedGameFlow", "fields": {)" << flowFields << R"(}}]},)"
            << R"({"name": "Start0", "transform": {"position": [1, 0, 2]}, "components": [{"type": "StartPointMarker"}]},)"
            << R"({"name": "Start1", "transform": {"position": [3, 0, 4]}, "components": [{"type": "StartPointMarker"},)"
            << R"({"type": "SavePoint"}]},)"
            << R"({"name": "Start2", "transform": {"position": [5, 0, 6]}, "components": [{"type": "StartPointMarker"}]}]})";
    }

    // The phone's battle object as a phone has it: network manager, authenticator, network start, view,
    // controller; no roster (a phone has none).
    GameFlowController* PhoneBattle()
    {
        AppConfig::Instance()->SetPlatform(RuntimeType::client);
        Engine::SceneObject* object = Engine::SceneObject::Create("GameFlowController");
        manager = object->AddComponent<Corvid::Network::CorvidNetworkManager>();
        phoneAuthenticator = object->AddComponent<CorvidLobbyUserAuthenticator>();
        manager->authenticator = phoneAuthenticator;
        start = object->AddComponent<NetworkStart>();
        object->AddComponent<Corvid::Network::CorvidNetworkView>();
        controller = object->AddComponent<GameFlowController>();
        UseTestCharacterTemplate();
        return controller;
    }
    // The controller installed the asset pool; the process instantiates the test's character template.
    void UseTestCharacterTemplate()
    {
        Corvid::Network::CorvidNetwork::SetTemplatePool(std::make_unique<Corvid::Network::DefaultPool>());
        Corvid::Network::CorvidNetwork::State().templatePool->RegisterTemplate(kHumanCharacterTemplate,
                                                                               characterTemplate);
    }

    // One engine frame, then the server peer's queued work.
    void Pump(float delta = kFrame)
    {
        Engine::Runtime::Get().Frame(delta);
        if (harness)
            for (auto& peer : harness->peers)
                peer->Drain();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    template <class F> bool PumpUntil(F condition, int limit = 3000, float delta = kFrame)
    {
        for (int i = 0; i < limit && !condition(); ++i)
            Pump(delta);
        return condition();
    }
    void PumpFor(float seconds)
    {
        const double end = Engine::Time::TimeSinceStartAsDouble() + seconds - 1e-6;
        PumpUntil([end] { return Engine::Time::TimeSinceStartAsDouble() >= end; });
    }

    // ---- what the server peer does ----

    // The match's room properties, as the server publishes them, with the backend's word.
    void PublishMatch(bool independent)
    {
        server->Run(
            [&]
            {
                GameModeController match;
                ASSERT_TRUE(match.Init(true));
                Corvid::Network::Utilities::Hashtable properties = match.GetCustomRoomProperties();
                properties.Set(Corvid::Network::Value(GameModeController::RoomKey::IsIndependent),
                               Corvid::Network::Value(independent));
                Corvid::Network::CorvidNetwork::CurrentRoom()->SetCustomProperties(properties, nullptr);
            });
    }
    void SendToPhones(std::string_view method, const Corvid::Network::Value& arguments = {},
                      Corvid::Network::RpcTarget target = Corvid::Network::RpcTarget::Others)
    {
        server->Run([&] { MatchCalls::Send(*serverView, method, target, arguments); });
    }
    void SendTo(int32_t actor, std::string_view method, const Corvid::Network::Value& arguments)
    {
        server->Run(
            [&]
            {
                Corvid::Network::Player* target =
                    Corvid::Network::CorvidNetwork::CurrentRoom()->GetPlayer(actor);
                ASSERT_NE(target, nullptr);
                MatchCalls::Send(*serverView, method, *target, arguments);
            });
    }
    // The phone's actor number once it is in the room; -1 before.
    static int32_t PhoneActor()
    {
        return Corvid::Network::CorvidNetwork::InRoom() ? Corvid::Network::CorvidNetwork::LocalActorNumber()
                                                        : -1;
    }
    bool ServerSees(int32_t actor)
    {
        return server->Run(
            [&] { return Corvid::Network::CorvidNetwork::CurrentRoom()->GetPlayer(actor) != nullptr; });
    }
    // The game server closes the phone's connection.
    void DropPhone()
    {
        const uint16_t id = Corvid::Network::CorvidNetwork::ID();
        auto connection = harness->Driver()->EmbeddedGameServer()->Clients().GetClient(id);
        ASSERT_NE(connection, nullptr);
        connection->Disconnect();
    }
    void SetRoomOpen(bool open)
    {
        server->Run([&] { Corvid::Network::CorvidNetwork::CurrentRoom()->SetIsOpen(open); });
    }

    Engine::LogCapture log;
    std::unique_ptr<Engine::PhysicsWorld> world;
    std::unique_ptr<Corvid::Network::Testing::NetworkPeerHarness> harness;
    std::shared_ptr<const Engine::ObjectTemplate> characterTemplate;
    Corvid::Network::Testing::NetworkPeer* server = nullptr;
    Corvid::Network::CorvidNetworkView* serverView = nullptr;
    ScriptedServerAuthenticator* serverAuthenticator = nullptr;
    CorvidLobbyUserAuthenticator* phoneAuthenticator = nullptr;

private:
    std::unique_ptr<Engine::AssetStore> _content;
};

} // namespace Wobbly::Testing
