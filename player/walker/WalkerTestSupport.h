/*
 * Gives walker tests a small world to run in and fakes that write down what the walker asks of its
 * surroundings. The fixture installs the fake presentation and a physics world, and its helpers
 * build floors and a character from real components plus the recording one. A test then moves the
 * joystick or sets the public fields, advances time with Steps, and checks the recorded calls,
 * sounds and positions. The current-hook pointers and the runtime type are global, so setup and
 * teardown must stay mirrored.
 */
#pragma once
// Test support for the walkers: a recording character, a fake presentation with a joystick, and a
// scene with a physics world, a floor and a character built the way character templates build it.
#include "engine/loop/EngineTest.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/services/Input.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "player/walker/Mover.h"
#include "player/walker/WalkerHooks.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Wobbly::Testing
{

// The character base as the walker sees it; records every call.
class RecordingCharacter : public Engine::Component, public IWalkerCharacter
{
public:
    // Holds its own copy of the arguments, so a record stays valid after the caller's arguments
    // are gone.
    struct Record
    {
        WalkerCall call;
        WalkerCallArgs args;
    };

    CharacterKind kind = CharacterKind::Human;
    bool localPlayer = true;
    bool commandEnabled = false;
    uint32_t roleId = 10;
    int32_t teamColor = 2;
    std::vector<Record> calls;
    // Borrowed pointers, in order of detection; a body that enters twice is listed twice.
    std::vector<Engine::SceneObject*> attacked;

    CharacterKind Kind() const override { return kind; }
    bool IsLocalPlayer() override { return localPlayer; }
    bool IsCommandEnabled() const override { return commandEnabled; }
    // A bot is never the battle's local player here, even with localPlayer left at true.
    bool IsBattleLocalPlayer() override { return localPlayer && kind == CharacterKind::Human; }
    uint32_t RoleId() const override { return roleId; }
    int32_t TeamColor() const override { return teamColor; }
    // Matches the layer MakeCharacter assigns (8), so one test character counts as a target for
    // another.
    bool IsAttackLayer(int32_t layer) const override { return layer == 8 || layer == 26; }
    void OnAttackPlayer(Engine::SceneObject& detected) override { attacked.push_back(&detected); }
    // Overriding this form hides the one-argument Call of the interface; to use that one, call
    // through an IWalkerCharacter reference.
    void Call(WalkerCall call, const WalkerCallArgs& args) override { calls.push_back({call, args}); }

    int Count(WalkerCall call) const
    {
        int n = 0;
        for (const Record& r : calls)
            n += r.call == call ? 1 : 0;
        return n;
    }
    // Searches from the newest record backwards and returns null if the call was never made. The
    // pointer leads into `calls`, so the next recorded call may invalidate it.
    const Record* Last(WalkerCall call) const
    {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        {
            if (it->call == call)
                return &*it;
        }
        return nullptr;
    }
};

class FakeJoystick : public IJoystick
{
public:
    float horizontal = 0.0f;
    float vertical = 0.0f;
    float Horizontal() const override { return horizontal; }
    float Vertical() const override { return vertical; }
    // No dead zone is applied: the raw forms return the same value as the plain ones, so even 0.01
    // reaches the walker.
    float GetHorizontalAxisRaw() const override { return horizontal; }
    float GetVerticalAxisRaw() const override { return vertical; }
};

// A phone's presentation: a joystick the test moves, and a record of sounds and interface calls.
class FakePresentation : public IWalkerPresentation
{
public:
    FakeJoystick joystick;
    bool followCamera = false;
    std::vector<std::string> sounds;
    std::vector<std::string> interfaceCalls;

    // With no camera transform, movement directions fall back to the character's own right and
    // forward axes.
    Engine::Transform* MainCameraTransform() override { return nullptr; }
    IJoystick* Joystick() override { return &joystick; }
    bool HasFollowCamera() override { return followCamera; }
    void SetCameraControllable(bool c) override { interfaceCalls.push_back(c ? "controllable" : "locked"); }
    void EnableFollowCamera() override { interfaceCalls.push_back("enableCamera"); }
    void FollowWithWorldUp() override { interfaceCalls.push_back("worldUp"); }
    void DeadZoneOut() override { interfaceCalls.push_back("deadZoneOut"); }
    void DeadZoneIn() override { interfaceCalls.push_back("deadZoneIn"); }
    // std::to_string prints six decimals, so 1.5 seconds is recorded as "attackCD 1.500000";
    // compare against that exact text.
    void SetAttackCD(float s) override { interfaceCalls.push_back("attackCD " + std::to_string(s)); }
    void PlayJumpAttackCD(float s) override { interfaceCalls.push_back("jumpCD " + std::to_string(s)); }
    void HideInkOverlay() override { interfaceCalls.push_back("hideInk"); }
    void PlaySound(WalkerSound sound, Engine::Transform*) override
    {
        // Recorded as the enum's number: WalkerSound::Collide becomes "2002". PlaySoundAt writes
        // the same form, so the list does not tell a followed sound from a placed one.
        sounds.push_back(std::to_string(static_cast<int>(sound)));
    }
    void PlaySoundAt(WalkerSound sound, Engine::Vector3) override
    {
        sounds.push_back(std::to_string(static_cast<int>(sound)));
    }
    void PlaySound(std::string_view name, Engine::Transform*) override { sounds.emplace_back(name); }
};

// Not installed by the fixture, which starts with no level; a test that needs one passes it to
// IWalkerLevel::SetCurrent, and teardown clears the pointer.
class FakeLevel : public IWalkerLevel
{
public:
    GameState state = GameState::Gaming;
    bool twoD = false;
    std::shared_ptr<const PlayerConfigData> fallback;
    std::vector<int32_t> vibrations;
    int32_t sceneId = 1;
    int collisions = 0;

    GameState State() const override { return state; }
    bool Is2DGame() const override { return twoD; }
    std::shared_ptr<const PlayerConfigData> FallbackPlayerConfigData() const override { return fallback; }
    void StartVibrations(int32_t type) override { vibrations.push_back(type); }
    int32_t SceneId() const override { return sceneId; }
    void AddNumOfCollision(IWalkerCharacter&) override { ++collisions; }
};

// A physics world with a floor whose top is at y = 0 and a walker character standing on it.
class WalkerTest : public Engine::EngineTest
{
protected:
    static constexpr float kStep = 0.02f;
    // The pivot height at which the default capsule (height 2, raised by a quarter) rests on y = 0.
    static constexpr float kStandHeight = 0.75f;

    void SetUp() override
    {
        EngineTest::SetUp();
        Engine::PhysicsLayers::LoadFile(Engine::PhysicsLayers::kDefaultPath);
        Engine::Input::Reset();
        // A static shared by the whole process; TearDown puts it back to server so that later
        // tests do not run as a client.
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = Wobbly::RuntimeType::client;
        IWalkerPresentation::SetCurrent(&presentation);
        IWalkerLevel::SetCurrent(nullptr);
        world = std::make_unique<Engine::PhysicsWorld>();
    }
    void TearDown() override
    {
        IWalkerPresentation::SetCurrent(nullptr);
        IWalkerLevel::SetCurrent(nullptr);
        Engine::Input::Reset();
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = Wobbly::RuntimeType::server;
        // Reset while the physics world still exists, so that components going away can still
        // reach it; the world itself goes next, before the base teardown.
        Engine::Runtime::Reset();
        world.reset();
        EngineTest::TearDown();
    }

    // A static box with its top face at `top`.
    static Engine::SceneObject* Box(Engine::Vector3 center, Engine::Vector3 size, const char* name = "Floor")
    {
        Engine::SceneObject* o = Engine::SceneObject::Create(name);
        o->GetTransform()->SetPosition(center);
        // Only a collider is added and no Rigidbody, which is what keeps the box in place.
        o->AddComponent<Engine::BoxCollider>()->SetSize(size);
        return o;
    }
    // The slab is 1 thick, so its centre sits 0.5 below `top`. With minX 0 and maxX 10 the centre
    // is at x = 5 and the width is 10; the depth is 100, centred on z = 0.
    static Engine::SceneObject* Floor(float top = 0.0f, float minX = -50.0f, float maxX = 50.0f)
    {
        return Box({(minX + maxX) * 0.5f, top - 0.5f, 0.0f}, {maxX - minX, 1.0f, 100.0f});
    }

    // Character root: body without engine gravity (the walker applies its own), capsule, mover,
    // keyboard input, the recording character and the walker, in the order templates list them.
    struct Character
    {
        Engine::SceneObject* object = nullptr;
        Engine::Rigidbody* body = nullptr;
        Mover* mover = nullptr;
        CharacterKeyboardInput* input = nullptr;
        RecordingCharacter* character = nullptr;
        AdvancedWalkerController* walker = nullptr;
        // Raised by the teleport hook that MakeCharacter installs.
        int teleports = 0;
    };

    // Returns plain pointers into the scene: freeing the struct does not destroy the scene object.
    std::unique_ptr<Character> MakeCharacter(Engine::Vector3 position,
                                             CharacterKind kind = CharacterKind::Human,
                                             bool localPlayer = true)
    {
        auto c = std::make_unique<Character>();
        c->object = Engine::SceneObject::Create("Player");
        c->object->SetLayer(8);
        c->object->GetTransform()->SetPosition(position);
        c->body = c->object->AddComponent<Engine::Rigidbody>();
        c->body->SetUseGravity(false);
        c->object->AddComponent<Engine::CapsuleCollider>();
        // Added and configured before the walker, which looks for its character when it is
        // created; a later place in the list would leave it without one.
        c->character = c->object->AddComponent<RecordingCharacter>();
        c->character->kind = kind;
        c->character->localPlayer = localPlayer;
        c->mover = c->object->AddComponent<Mover>();
        c->input = c->object->AddComponent<CharacterKeyboardInput>();
        c->walker = c->object->AddComponent<AdvancedWalkerController>();
        // The hook captures the heap address, which stays the same when the unique_ptr is moved to
        // the test. The struct must outlive any teleport of the walker.
        Character* raw = c.get();
        c->walker->SetTeleportHook([raw] { ++raw->teleports; });
        return c;
    }

    // Physics steps with one frame each (0.02 s).
    static void Steps(int count) { Frames(count, kStep); }

    FakePresentation presentation;
    std::unique_ptr<Engine::PhysicsWorld> world;
};

} // namespace Wobbly::Testing
