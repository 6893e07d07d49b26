/*
 * Builds a small engine in one process for gear tests that need no room. GearTest::SetUp prepares
 * the process-wide state, MakeGear and MakeCharacter then place objects in it, and As picks the
 * role that later calls run under. Steps advances frames, or a test hands a gear a contact from
 * ContactWith directly. The recording gears turn the hooks they override into entries and counts
 * in their HookLog, which the test compares. TearDown resets the shared state again, since statics
 * outlive a fixture.
 */
#pragma once
// Test support for level gear: a fresh engine with a physics world, the layer table, tweens and a
// server participant (so that networked components start without a room), characters built the way
// character templates build them, and gear on both bases that record their hooks.
#include "engine/loop/EngineTest.h"
#include "engine/loop/LogCapture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/tween/Tweens.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/_CorvidGearBase.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Player.h"
#include "player/character/Player.h"
#include "player/character/Player_AI.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "player/walker/Mover.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Wobbly::Testing
{

// What a character is to the peer under test.
enum class Who
{
    Own,    // this peer's own player (its view is mine)
    Remote, // another peer's player
    Bot,    // a bot with its view
    Command // another peer's player whose movement the server simulates from its commands
};

// Raw pointers to one scene object and its components, filled by MakeCharacter; they own nothing
// and dangle once the object is destroyed. The Player or Player_AI component is not kept here, so
// a test fetches it from `object`.
struct GearCharacter
{
    Engine::SceneObject* object = nullptr;
    Engine::Rigidbody* body = nullptr;
    Engine::Collider* collider = nullptr;
    Corvid::Network::CorvidNetworkView* view = nullptr;
    AdvancedWalkerController* walker = nullptr;
};

// Counts and names of the hook calls of a gear, in order.
struct HookLog
{
    std::vector<std::string> calls;
    // Counts are keyed by object name, so two characters with the same name share one entry.
    // Movement and force calls stay out of `calls`, so an exact comparison of that list does not
    // depend on how many steps ran.
    std::map<std::string, int> movements;
    std::map<std::string, int> forces;

    void Add(const std::string& call) { calls.push_back(call); }
    void Add(const char* hook, const Engine::SceneObject& object)
    {
        // The entry is hook, colon, object name: SelfEnter on an object named "Bob" is logged as
        // "SelfEnter:Bob". Expected values in tests must match this text exactly.
        calls.push_back(std::string(hook) + ":" + object.GetName());
    }
};

// The overrides replace the base's hook bodies and do not call them, so a test sees which hooks
// the base reached, without the effects those bodies would have.
class RecordingGear : public CorvidGearBase
{
public:
    HookLog log;
    // The answer IsReadyToTrigger gives at every call; a test sets it to true to let the gear
    // trigger, and it stays true until the test clears it.
    bool wanted = false;
    // Counters rather than flags, so that a second initialisation shows as 2.
    int serverInits = 0;
    int clientInits = 0;

    void InitGearServer() override { ++serverInits; }
    void InitGearClient() override { ++clientInits; }
    bool IsReadyToTrigger(float) override { return wanted; }
    void AddMovementToChar(PlayerInfo& record, float) override
    {
        // Reads the name through the record's handle, so the character must still be alive when
        // the hook runs. Nothing is moved; the first call creates the entry and makes it 1.
        ++log.movements[record.character->GetName()];
    }
    void AddForceToChar(PlayerInfo& record, float) override { ++log.forces[record.character->GetName()]; }
    void CharacterEnter() override { log.Add("CharacterEnter"); }
    void CharacterExit() override { log.Add("CharacterExit"); }
    void SelfEnter(Engine::SceneObject& o) override { log.Add("SelfEnter", o); }
    void SelfExit(Engine::SceneObject& o) override { log.Add("SelfExit", o); }
    void OtherEnter(Engine::SceneObject& o) override { log.Add("OtherEnter", o); }
    void OtherStay(Engine::SceneObject& o) override { log.Add("OtherStay", o); }
    void OtherExit(Engine::SceneObject& o) override { log.Add("OtherExit", o); }
    void GearCollisionEnter(Engine::SceneObject& o) override { log.Add("GearCollisionEnter", o); }
    void GearCollisionExit(Engine::SceneObject& o) override { log.Add("GearCollisionExit", o); }
    void GearTriggerStay(Engine::SceneObject& o) override { log.Add("GearTriggerStay", o); }
    void OnPlayerEnterServer(PlayerBase& p) override { log.Add("OnPlayerEnterServer", *p.GetSceneObject()); }
    void OnPlayerExitServer(PlayerBase& p) override { log.Add("OnPlayerExitServer", *p.GetSceneObject()); }

    CORVID_RPC_CLASS(RecordingGear, CorvidGearBase)
};

class RecordingGear2 : public _CorvidGearBase
{
public:
    HookLog log;
    int serverInits = 0;
    int clientInits = 0;

    void InitGearServer() override { ++serverInits; }
    void InitGearClient() override { ++clientInits; }
    void CharacterEnter() override { log.Add("CharacterEnter"); }
    void CharacterExit() override { log.Add("CharacterExit"); }
    void SelfEnter(Engine::SceneObject& o) override { log.Add("SelfEnter", o); }
    void SelfStay(Engine::SceneObject& o) override { log.Add("SelfStay", o); }
    void SelfExit(Engine::SceneObject& o) override { log.Add("SelfExit", o); }
    // This hook receives the whole contact, not the object, so the name comes from the contact's
    // collider, which must be set; ContactWith sets it.
    void SelfStayOnServer(const Engine::Contact& c) override
    {
        log.Add("SelfStayOnServer", *c.collider->GetSceneObject());
    }
    // Unlike the other hooks of this class, this one and OtherPlayerExit still run the base's
    // body. The entry is added first, so hooks the base calls from there appear after it in the
    // log.
    void OtherPlayerEnter(Engine::SceneObject& o) override
    {
        log.Add("OtherPlayerEnter", o);
        _CorvidGearBase::OtherPlayerEnter(o);
    }
    void OtherPlayerStay(Engine::SceneObject& o) override { log.Add("OtherPlayerStay", o); }
    void OtherPlayerExit(Engine::SceneObject& o) override
    {
        log.Add("OtherPlayerExit", o);
        _CorvidGearBase::OtherPlayerExit(o);
    }
    void OtherEnter(Engine::SceneObject& o) override { log.Add("OtherEnter", o); }
    void OtherExit(Engine::SceneObject& o) override { log.Add("OtherExit", o); }
    void GearCollisionEnter(Engine::SceneObject& o) override { log.Add("GearCollisionEnter", o); }
    void GearCollisionExit(Engine::SceneObject& o) override { log.Add("GearCollisionExit", o); }

    CORVID_RPC_CLASS(RecordingGear2, _CorvidGearBase)
};

// A fresh engine and facade, a physics world, the layers, tweens and a known server participant.
class GearTest : public Engine::EngineTest
{
protected:
    static constexpr float kStep = 0.02f;

    // The server participant is set before a test can create any networked component. The log is
    // cleared last, so checks on it see only what the test itself caused.
    void SetUp() override
    {
        EngineTest::SetUp();
        Corvid::Network::CorvidNetwork::ResetProcessState();
        Engine::PhysicsLayers::LoadFile(Engine::PhysicsLayers::kDefaultPath);
        Engine::Tweens::Reset();
        Engine::Tweens::Init(false, true, Engine::TweenLogBehaviour::ErrorsOnly);
        world = std::make_unique<Engine::PhysicsWorld>();
        serverParticipant = std::make_shared<Corvid::Network::Player>("server0", 1, true);
        Corvid::Network::NetworkBehaviorAdapter::SetServerPlayer(serverParticipant);
        As(RuntimeType::server);
        log.Clear();
    }
    // The physics world is released only after the runtime reset, so that whatever the reset still
    // does to bodies and colliders finds a world. The role goes back to server because it is
    // static and would otherwise carry a client role into the next test.
    void TearDown() override
    {
        Corvid::Network::NetworkBehaviorAdapter::ClearServerPlayer();
        As(RuntimeType::server);
        Engine::Tweens::Reset();
        Engine::Runtime::Reset();
        world.reset();
        Engine::MainThreadQueue::Main().Clear();
        Corvid::Network::CorvidNetwork::ResetProcessState();
        EngineTest::TearDown();
    }

    // The role is shared by every object in the process, not held per gear: a test that switches
    // to client switches everything it has already built too.
    static void As(RuntimeType role) { Corvid::Network::NetworkBehaviorAdapter::RuntimeType = role; }
    // Physics steps with one frame each.
    static void Steps(int count) { Frames(count, kStep); }

    // A character tagged "Player" on layer 8 with body, capsule, input, character and walker.
    GearCharacter MakeCharacter(const std::string& name, Who who, Engine::Vector3 position = {})
    {
        GearCharacter c;
        c.object = Engine::SceneObject::Create(name);
        c.object->SetTag("Player");
        c.object->SetLayer(8);
        c.object->GetTransform()->SetPosition(position);
        c.body = c.object->AddComponent<Engine::Rigidbody>();
        // Without gravity and kinematic, the body stays where the test puts it, and forces do not
        // move it.
        c.body->SetUseGravity(false);
        c.body->SetIsKinematic(true);
        c.collider = c.object->AddComponent<Engine::CapsuleCollider>();
        c.view = c.object->AddComponent<Corvid::Network::CorvidNetworkView>();
        // Ids rise by one per character in a test: the first gets 1001, the second 1002, so no two
        // characters share a view id.
        c.view->SetViewID(nextViewId++);
        // Only Own makes the view mine; Remote, Bot and Command all leave it belonging to someone
        // else.
        c.view->SetIsMine(who == Who::Own);
        // A character carries either Player_AI or Player, never both. Among humans, Remote and
        // Command differ only in the command flag set below.
        if (who == Who::Bot)
        {
            c.object->AddComponent<Player_AI>();
        }
        else
        {
            Player* human = c.object->AddComponent<Player>();
            human->SetIsCommandEnabled(who == Who::Command);
        }
        c.object->AddComponent<Mover>();
        c.object->AddComponent<CharacterKeyboardInput>();
        // Added last, when the body, capsule, view, character, mover and input are already on the
        // object for it to find.
        c.walker = c.object->AddComponent<AdvancedWalkerController>();
        // Characters outlive the levels they play in.
        Engine::Object::KeepAcrossLoads(c.object);
        return c;
    }

    // A gear with a trigger box on its own object.
    template <class G> G* MakeGear(const std::string& name = "Gear", Engine::Vector3 position = {})
    {
        // The box is added before the gear, so the gear joins an object that already has its
        // collider. No view id is assigned here.
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        object->GetTransform()->SetPosition(position);
        Engine::BoxCollider* box = object->AddComponent<Engine::BoxCollider>();
        // As a trigger, the box reports overlaps and does not push characters away; collision
        // hooks are fed with ContactWith instead.
        box->SetIsTrigger(true);
        return object->AddComponent<G>();
    }

    // A contact of `other` as a gear's relay would receive it.
    static Engine::Contact ContactWith(const GearCharacter& other)
    {
        // One point at the character's position with its normal up, and contactCount matches the
        // single entry filled. The collider and body are raw pointers, so the contact must not
        // outlive the character.
        Engine::Contact contact;
        contact.collider = other.collider;
        contact.rigidbody = other.body;
        contact.contactCount = 1;
        contact.contacts[0].point = other.object->GetTransform()->Position();
        contact.contacts[0].normal = Engine::Vector3::Up();
        return contact;
    }

    std::unique_ptr<Engine::PhysicsWorld> world;
    std::shared_ptr<Corvid::Network::Player> serverParticipant;
    // Captures engine log lines; it is separate from the HookLog, also named `log`, inside each
    // recording gear.
    Engine::LogCapture log;
    int32_t nextViewId = 1001;
};

} // namespace Wobbly::Testing
