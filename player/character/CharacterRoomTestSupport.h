/*
 * Lets a test play a server and several phones in one process and look at the character on each of
 * them. A phone joins, one peer spawns the character and gets its view id, the harness is pumped
 * until the listed peers hold a started copy, and the copy is then fetched by that id. Work on a
 * peer's objects goes through that peer's Run, which makes it the current one. The physics world,
 * the match and the events are shared by all peers and live as long as the fixture.
 */
#pragma once
// Test support: the in-process room harness with the human character's template on every peer, each
// peer's objects in their own role, a physics world with a floor, a roster on the server and a
// recording authenticator.
#include "engine/assets/AssetStore.h"
#include "framework/config/AppConfig.h"
#include "framework/loading/ResourceLoader.h"
#include "net/objects/adaptor/CorvidNetworkAuthenticator.h"
#include "net/objects/adaptor/CorvidNetworkManager.h"
#include "net/objects/facade/FacadeHarnessTest.h"
#include "net/room/model/Player.h"
#include "net/room/model/Room.h"
#include "player/character/AvatarStandIns.h"
#include "player/character/CharacterTestSupport.h"
#include "player/roster/PlayerManager.h"

#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Wobbly::Testing
{

// Records a kick instead of carrying it out, so the participant stays and a test can check the
// code. Authentication messages are ignored; Keep and Forget let a test add or drop an
// authenticated participant directly, without any exchange of messages.
class RecordingAuthenticator : public Corvid::Network::CorvidNetworkAuthenticator
{
public:
    std::vector<Corvid::Network::AuthResult> kicks;

    void OnClientAuthenticate() override {}
    void OnMessageEvent(const Corvid::Network::CustomEvent&) override {}
    void KickUser(Corvid::Network::Player*, Corvid::Network::AuthResult code) override
    {
        kicks.push_back(code);
    }
    void Keep(Corvid::Network::Player& participant, uint64_t uid, std::string basicInfo,
              std::string deviceInfo)
    {
        KeepAuthenticated(participant, uid, {std::move(basicInfo), std::move(deviceInfo)});
    }
    void Forget(int32_t actorNr) { ForgetAuthenticated(actorNr); }
};

class CharacterRoomTest : public Corvid::Network::Testing::HarnessRoomTest
{
protected:
    void RegisterTemplates(Corvid::Network::Testing::NetworkPeerHarness& target) override
    {
        // The component names must be registered before the template that lists them is loaded.
        Wobbly::Testing::RegisterCharacterTestComponents();
        characterTemplate = Engine::AssetStore::Main().LoadTemplate(
            FrameWork::ResourceLoader::Resolve(kHumanCharacterTemplate));
        // ASSERT_NE only leaves this function and does not stop its caller, which has to look at
        // HasFatalFailure itself.
        ASSERT_NE(characterTemplate, nullptr);
        target.RegisterTemplate(kHumanCharacterTemplate, characterTemplate);
        target.AllowClientTemplate(kHumanCharacterTemplate);
    }

    void SetUp() override
    {
        HarnessRoomTest::SetUp();
        // A fatal failure in the base set-up does not unwind to here, so without this check the
        // code below would use a server that may not exist.
        if (HasFatalFailure())
            return;
        server->state.runtimeType = ServerRole();
        // The layers are loaded before the world and the floor are made.
        Engine::PhysicsLayers::LoadFile(Engine::PhysicsLayers::kDefaultPath);
        world = std::make_unique<Engine::PhysicsWorld>();
        MakeFloor();
        // The globals keep raw pointers to members of this fixture, so TearDown has to clear them
        // before the fixture is destroyed.
        ICharacterMatch::SetCurrent(&match);
        ICharacterEvents::SetCurrent(&events);
        // Created inside the server's Run so that the roster, the manager and the authenticator
        // belong to the server's peer.
        server->Run(
            [&]
            {
                Engine::SceneObject* controller = Engine::SceneObject::Create("GameFlowController");
                roster = controller->AddComponent<PlayerManager>();
                manager = controller->AddComponent<Corvid::Network::CorvidNetworkManager>();
                manager->Init();
                authenticator = controller->AddComponent<RecordingAuthenticator>();
                manager->authenticator = authenticator;
            });
        // A copy of the whole configuration, put back in TearDown, so a test may change settings
        // without affecting the next one.
        if (AppConfig* config = AppConfig::Instance())
            savedConfig = config->Config();
    }

    // Also runs when SetUp stopped early, hence the null check on the manager. The manager is
    // disposed while the harness still exists, and the physics world outlives both the harness and
    // the runtime reset.
    void TearDown() override
    {
        if (HasFailure())
            for (const std::string& line : log.Problems())
                std::cerr << "  log: " << line.substr(0, 300) << "\n";
        if (AppConfig* config = AppConfig::Instance())
            config->Config() = savedConfig;
        if (manager != nullptr)
            manager->Dispose();
        ICharacterMatch::SetCurrent(nullptr);
        ICharacterEvents::SetCurrent(nullptr);
        // This fixture installs no presentation itself; clearing it covers a test that did.
        ICharacterPresentation::SetCurrent(nullptr);
        harness.reset();
        // The role is a global, so it is set back to server whatever role a test or a derived
        // fixture left behind.
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
        Engine::Runtime::Reset();
        world.reset();
        HarnessRoomTest::TearDown();
    }

    // Override it to run the server peer in another role. SetUp reads it, and by then the object
    // is fully built, so the override takes effect.
    virtual RuntimeType ServerRole() const { return RuntimeType::server; }

    // Returns only after both sides agree: the phone reports that it is in the room, and the
    // server's room lists its actor number. These are EXPECT checks because ASSERT cannot be used
    // in a function that returns a value; on a timeout the peer is still returned and the test is
    // marked as failed.
    Corvid::Network::Testing::NetworkPeer& JoinPhone(const std::string& userId)
    {
        Corvid::Network::Testing::NetworkPeer& peer = harness->AddClient(userId);
        peer.state.runtimeType = RuntimeType::client;
        EXPECT_TRUE(harness->PumpUntil([&] { return peer.InRoom(); }));
        // And the server sees it in its room.
        EXPECT_TRUE(harness->PumpUntil(
            [&]
            {
                return server->Run(
                    [&] {
                        return Corvid::Network::CorvidNetwork::CurrentRoom()->GetPlayer(peer.ActorNumber()) !=
                               nullptr;
                    });
            }));
        return peer;
    }

    // The peer instantiates the human character; its view id.
    static int32_t Spawn(Corvid::Network::Testing::NetworkPeer& peer, Engine::Vector3 position)
    {
        return peer.Run(
            [&]
            {
                Engine::SceneObject* o = Corvid::Network::CorvidNetwork::Instantiate(
                    kHumanCharacterTemplate, position, Engine::Quaternion::Identity());
                // Zero means that the peer could not instantiate the character.
                return o != nullptr ? Corvid::Network::CorvidNetworkView::Get(*o)->ViewID() : 0;
            });
    }

    // Null both when the view has not reached this peer and when its object carries no Player.
    static Player* CopyOn(Corvid::Network::Testing::NetworkPeer& peer, int32_t viewId)
    {
        Corvid::Network::CorvidNetworkView* view = peer.View(viewId);
        return view != nullptr ? view->GetComponent<Player>() : nullptr;
    }

    bool PumpUntilCopies(int32_t viewId, std::initializer_list<Corvid::Network::Testing::NetworkPeer*> peers)
    {
        return harness->PumpUntil(
            [&]
            {
                for (auto* p : peers)
                {
                    Player* copy = CopyOn(*p, viewId);
                    // A copy exists for a while before it has started, so finding it is not
                    // enough.
                    if (copy == nullptr || !copy->Started())
                        return false;
                }
                return true;
            });
    }

    std::shared_ptr<const Engine::ObjectTemplate> characterTemplate;
    std::unique_ptr<Engine::PhysicsWorld> world;
    FakeMatch match;
    FakeEvents events;
    PlayerManager* roster = nullptr;
    Corvid::Network::CorvidNetworkManager* manager = nullptr;
    RecordingAuthenticator* authenticator = nullptr;
    AppConfigModel savedConfig;
};

} // namespace Wobbly::Testing
