/*
 * Runs character code without a real match, event hub or battle interface. SetUp puts the three
 * fakes into the process-wide service slots, so character code that asks for Current() reaches
 * them; a test then builds characters with MakeCharacter, advances time with Steps and reads what
 * the fakes recorded. Answers such as the game mode or the clock are public fields that the test
 * sets beforehand. TearDown empties the slots again, because they outlive the fixture that owns
 * the fakes.
 */
#pragma once
// Test support for the characters: fakes of the services around a character, and a scene with a physics
// world, a floor and human characters built the way the "Player4" template builds them.
#include "engine/loop/EngineTest.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Input.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/FacadeTestSupport.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/AnimationControl.h"
#include "player/character/AvatarStandIns.h"
#include "player/character/CharacterAvatar.h"
#include "player/character/CharacterComponents.h"
#include "player/character/CharacterRendering.h"
#include "player/character/CharacterServices.h"
#include "player/character/Player.h"
#include "player/commands/AdvancedWalkerControllerCmd.h"
#include "player/commands/PlayerCommandController.h"
#include "player/commands/TurnTowardControllerVelocityCmd.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "player/walker/Mover.h"
#include "player/walker/TurnTowardControllerVelocity.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Wobbly::Testing
{

// Answers from its public fields and records the calls a test may want to check; the other
// overrides do nothing. IsTopPlayer and ClaimNickName are not overridden, so the first still asks
// ConfigManager and the second stays a no-op.
class FakeMatch : public ICharacterMatch
{
public:
    PlayerBase* localPlayer = nullptr;
    GameMode gameMode = GameMode::Relax;
    std::vector<std::pair<int32_t, int32_t>> groups; // (character instance id, group)
    // One answer for every uid and ticket; set it to false to play a participant whose ticket the
    // match does not know.
    bool matchedTickets = true;
    int observing = 0;
    // Stands still unless the test changes it: Steps does not advance this clock.
    float gameTime = 0.0f;
    std::vector<std::pair<uint64_t, int32_t>> groupColors;
    std::vector<std::string> leaveReasons;
    std::vector<std::pair<uint64_t, std::string>> releasedTickets;
    uint64_t conferenceId = 0;

    PlayerBase* LocalPlayer() override { return localPlayer; }
    // The conversion from Player to PlayerBase needs the full Player type, so Player.h must stay
    // included here.
    void SetLocalPlayer(Player* player) override { localPlayer = player; }
    void SpawnUi() override {}
    void InitLevelCamera() override {}
    GameMode CurrentGameMode() const override { return gameMode; }
    // Null stands for no generated profile; a test that needs one hands the character a profile
    // from MakeProfile.
    std::shared_ptr<PlayerBasicInfo> GenerateProfile(int32_t) override { return nullptr; }
    bool IsSameGroup(PlayerBase& a, PlayerBase& b) override
    {
        // The first check keeps two characters without a group from counting as allies: both give
        // -1, which would compare equal. Groups 0 and 0 match, 0 and 1 do not, -1 and -1 do not.
        return GroupOf(a) >= 0 && GroupOf(a) == GroupOf(b);
    }
    float GameTime() const override { return gameTime; }
    void StartObserving() override { ++observing; }
    void AccountPlayerPearl(int32_t, int32_t) override {}
    bool IsMatchedTicket(uint64_t, const std::string&) const override { return matchedTickets; }
    void ReleaseMatchedTicket(uint64_t uid, const std::string& ticket) override
    {
        releasedTickets.emplace_back(uid, ticket);
    }
    void SetGroupConferenceId(uint64_t id) override { conferenceId = id; }
    void UpdateGroupColor(uint64_t uid, int32_t color) override { groupColors.emplace_back(uid, color); }
    void LogLeaveReason(const PlayerBasicInfo&, const std::string& positions) override
    {
        leaveReasons.push_back(positions);
    }
    void LogPlayerAttack(const PlayerBasicInfo&, const std::string&, bool) override {}

    void SetGroup(PlayerBase& character, int32_t group)
    {
        // Appends without looking for an earlier entry. GroupOf stops at the first match, so the
        // group set first for a character is the one that counts.
        groups.emplace_back(character.GetInstanceId(), group);
    }
    int32_t GroupOf(PlayerBase& character) const
    {
        for (const auto& [id, group] : groups)
            if (id == character.GetInstanceId())
                return group;
        // No entry means no group; IsSameGroup relies on this being negative.
        return -1;
    }
};

// Keeps a copy of each battle message in the order raised. It reports listeners for battle
// messages, so code that asks before raising goes on to raise, and none for the conference id,
// whose raise is dropped.
class FakeEvents : public ICharacterEvents
{
public:
    std::vector<CharacterBattleMessage> messages;
    bool HasBattleMessageListeners() const override { return true; }
    void RaiseBattleMessage(const CharacterBattleMessage& message) override { messages.push_back(message); }
    bool HasConferenceIdListeners() const override { return false; }
    void RaiseGroupConferenceId(uint64_t) override {}
};

// A phone's presentation; records the effects of the walker and the interface calls.
class FakeCharacterPresentation : public ICharacterPresentation
{
public:
    std::vector<WalkerCall> effects;
    std::vector<std::string> calls;
    // Effects played while the network layer replays earlier ticks. A test can expect 0 here to
    // show that a replay does not repeat effects the player has already seen.
    int effectsWhileResimulating = 0;

    void SetAttackImg(const std::string& address) override { calls.push_back("attackImg " + address); }
    // Fixed names, whatever SetAttackSkillSprite or SetJumpSkillSprite was given before, since
    // those two keep nothing.
    std::string GetAttackSkillNormalSprite() override { return "attackNormal"; }
    std::string GetJumpSkillNormalSprite() override { return "jumpNormal"; }
    void SetAttackSkillSprite(const std::string&) override {}
    void SetJumpSkillSprite(const std::string&) override {}
    void SetAttackSkillIconVisible(bool) override {}
    void SetJumpSkillIconVisible(bool) override {}
    void SetJumpSpriteVisible(bool) override {}
    void JumpBtnCrossFadeAlpha(float, float) override {}
    void PlayAttackBtnEffect(bool) override {}
    void PlayJumpBtnEffect(bool) override {}
    // Recorded as text in the same list as the attack image and medal calls, so a test can also
    // check their order.
    void ShowInkImage(bool visible) override { calls.push_back(visible ? "ink on" : "ink off"); }
    std::string InkSkinMaterial() override { return "ink"; }
    void CleanInkImage(float) override {}
    void OpenMedalUI(const std::string& image, const std::string&, const std::string&) override
    {
        calls.push_back("medal " + image);
    }
    // Echoes the address, so a non-empty address always counts as found and the result shows which
    // one was asked for.
    std::string LoadIconSp(const std::string& address) override { return address; }
    void ResetCamera(Engine::Transform*) override {}
    void SpawnEffect(const std::string&, Engine::Vector3, Engine::Quaternion, Engine::Transform*) override {}
    void SpawnElectricShockEffect(PlayerBase&, const std::string&) override {}
    void PlayWalkerEffect(PlayerBase&, WalkerCall effect, const WalkerCallArgs&) override
    {
        effects.push_back(effect);
        // Checked at the moment of the call, since the replay state may have changed by the time
        // the test looks. The effect is listed in both cases; only the counter tells them apart.
        if (Corvid::Network::CorvidNetwork::IsResimulating())
            ++effectsWhileResimulating;
    }
    void PlayBornSound(Engine::Transform*) override {}
    void SetDebugTimeText(const std::string&) override {}
};

inline std::shared_ptr<PlayerBasicInfo> MakeProfile(uint64_t uid, const std::string& nick = "nick")
{
    // Each call makes a new record, so a test can change one profile without touching another.
    // Fields not set here keep the defaults of PlayerBasicInfo.
    auto p = std::make_shared<PlayerBasicInfo>();
    p->UID = uid;
    p->NickName = nick;
    p->RoleId = 10;
    p->State = PlayerState::Playing;
    return p;
}

// A static floor whose top is at `top`.
inline Engine::SceneObject* MakeFloor(float top = 0.0f)
{
    Engine::SceneObject* o = Engine::SceneObject::Create("Floor");
    // The box is 1 high and centred on the object, so the centre sits half a unit below the wanted
    // top: for top = 2 the centre is at 1.5 and the box spans 1 to 2.
    o->GetTransform()->SetPosition({0.0f, top - 0.5f, 0.0f});
    o->AddComponent<Engine::BoxCollider>()->SetSize({100.0f, 1.0f, 100.0f});
    return o;
}

// A physics world with a floor whose top is at y = 0, and the character services of the test.
class CharacterTest : public Corvid::Network::Testing::FacadeProcessTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, and TearDown ends with its counterpart, so everything here
        // lives inside the base's set-up.
        FacadeProcessTest::SetUp();
        Engine::PhysicsLayers::LoadFile(Engine::PhysicsLayers::kDefaultPath);
        Engine::Input::Reset();
        // Must run before a test creates characters from a template, which needs the component
        // types to be known.
        Wobbly::Testing::RegisterCharacterTestComponents();
        world = std::make_unique<Engine::PhysicsWorld>();
        // Only match, events and presentation are filled. The gear slot stays empty, so a test
        // that needs gear registers its own.
        ICharacterMatch::SetCurrent(&match);
        ICharacterEvents::SetCurrent(&events);
        ICharacterPresentation::SetCurrent(&presentation);
    }
    void TearDown() override
    {
        // The fakes are members of this fixture and die with it; a pointer left in a slot would
        // dangle in the next test. Emptying the slots before the runtime reset also means that
        // code run by the later steps finds no service.
        ICharacterMatch::SetCurrent(nullptr);
        ICharacterEvents::SetCurrent(nullptr);
        ICharacterPresentation::SetCurrent(nullptr);
        // SetUp never fills this slot, but a test may have, and its fake is gone as well once the
        // test ends.
        ICharacterGear::SetCurrent(nullptr);
        CharacterAssets::Clear();
        Engine::Input::Reset();
        // This is a static value shared by all tests in the process; a test that switched to a
        // client would otherwise pass that role on to the next one.
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
        Engine::Runtime::Reset();
        // Released only after the runtime reset, so the world still exists while the runtime is
        // being cleared.
        world.reset();
        FacadeProcessTest::TearDown();
    }

    static Engine::SceneObject* Floor(float top = 0.0f) { return MakeFloor(top); }

    // Shortcuts to the parts of one built character. The pointers own nothing and are valid only
    // while the scene object lives. `body` is the rigid body, `body_` the renderer of the avatar's
    // body, and `commands` stays null unless asked for.
    struct Character
    {
        Engine::SceneObject* object = nullptr;
        Corvid::Network::CorvidNetworkView* view = nullptr;
        Engine::Rigidbody* body = nullptr;
        CharacterKeyboardInput* input = nullptr;
        Player* player = nullptr;
        AdvancedWalkerControllerCmd* walker = nullptr;
        PlayerCommandController* commands = nullptr;
        Engine::SkinnedMeshRenderer* body_ = nullptr;
        Engine::SkinnedMeshRenderer* suit = nullptr;
    };

    // A human character in the order the template lists its parts; `mine` makes its view this
    // process's. Without `commands` it carries no predicted-command controller.
    Character MakeCharacter(Engine::Vector3 position, bool mine = true, bool commands = false,
                            const char* name = "Player4")
    {
        Character c;
        c.object = Engine::SceneObject::Create(name);
        // Kept inactive while parts and children are added, so that activation further down meets
        // a complete character instead of one that lacks the components added later.
        c.object->SetActive(false);
        c.object->SetLayer(8);
        // CollideWithOtherPlayer recognises another character by this tag.
        c.object->SetTag("Player");
        c.object->GetTransform()->SetPosition(position);
        c.view = c.object->AddComponent<Corvid::Network::CorvidNetworkView>();
        c.body = c.object->AddComponent<Engine::Rigidbody>();
        // The body gets no gravity from the physics engine and cannot be tipped over by contacts;
        // vertical motion is left to the character's own code.
        c.body->SetUseGravity(false);
        c.body->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
        c.object->AddComponent<Engine::CapsuleCollider>();
        c.object->AddComponent<Mover>();
        c.input = c.object->AddComponent<CharacterKeyboardInput>();
        c.player = c.object->AddComponent<Player>();
        c.walker = c.object->AddComponent<AdvancedWalkerControllerCmd>();
        c.object->AddComponent<AnimationControl>();
        if (commands)
            c.commands = c.object->AddComponent<PlayerCommandController>();
        Engine::SceneObject* model = Engine::SceneObject::Create("Model");
        // False keeps the local pose, so the model sits at the character's own position wherever
        // that was placed.
        model->GetTransform()->SetParent(c.object->GetTransform(), false);
        model->AddComponent<TurnTowardControllerVelocity>();
        // Starts disabled also when `commands` is true, which leaves TurnTowardControllerVelocity
        // as the enabled one of the two; a test of the command variant has to switch it on.
        model->AddComponent<TurnTowardControllerVelocityCmd>()->SetEnabled(false);
        model->AddComponent<CharacterAvatar>();
        c.body_ = Renderer(model, "dinosaur_lod1", "dinosaur_body");
        c.suit = Renderer(model, "dinosaur_suit", "dinosaur_suit");
        c.object->SetActive(true);
        // After activation: the view's own start-up takes an offline view for this process's.
        c.view->SetIsMine(mine);
        return c;
    }

    // Adds a child with its own renderer and material. The base texture's name derives from the
    // material: "dinosaur_body" gets "dinosaur_body_base", so a test can tell an original texture
    // from a replaced one.
    static Engine::SkinnedMeshRenderer* Renderer(Engine::SceneObject* parent, const char* name,
                                                 const char* material)
    {
        Engine::SceneObject* o = Engine::SceneObject::Create(name);
        o->GetTransform()->SetParent(parent->GetTransform(), false);
        auto* r = o->AddComponent<Engine::SkinnedMeshRenderer>();
        // A new material for each renderer, although it is set as the shared one: a texture
        // changed on one character does not show up on another.
        auto m = std::make_shared<Engine::Material>(material);
        m->SetTexture(CharacterAssets::kBaseMap, std::string(material) + "_base");
        r->SetSharedMaterial(m);
        return r;
    }

    static std::shared_ptr<PlayerBasicInfo> Profile(uint64_t uid, const std::string& nick = "nick")
    {
        return MakeProfile(uid, nick);
    }

    // Runs `count` frames of 0.02 seconds each, so Steps(50) covers one second.
    static void Steps(int count) { Frames(count, 0.02f); }

    FakeMatch match;
    FakeEvents events;
    FakeCharacterPresentation presentation;
    // Held by pointer so that SetUp and TearDown decide when the world exists, not the fixture's
    // constructor and destructor.
    std::unique_ptr<Engine::PhysicsWorld> world;
};

} // namespace Wobbly::Testing
