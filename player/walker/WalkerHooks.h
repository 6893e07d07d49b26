#pragma once
// What the walker, the animation driver and the attacks need from the layers around them, as small
// interfaces: `player/` lies below the match flow and the battle presentation, and the character
// base fills its part later.
//
// - IWalkerCharacter: the character base on the same object (found at creation). It answers the role
//   questions of its copy and carries out the remote calls and character services the walker raises.
// - IWalkerLevel: the current level's rule object (absent outside levels).
// - IWalkerPresentation: camera, battle interface, sounds and joystick of a phone or host (absent on a
//   dedicated server, where every call that needs it is skipped).
#include "engine/math/Vector3.h"
#include "match/common/MatchEnums.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Engine
{
class SceneObject;
class Transform;
} // namespace Engine

namespace Wobbly
{

class PlayerConfigData;

enum class CharacterKind : int32_t
{
    None = 0,
    Human = 1,
    Bot = 2,
};

// Remote calls and character services, by the name of the operation the character runs.
enum class WalkerCall : int32_t
{
    // Relays of walker events (Cmd...: the owning phone of a human; Rpc...: the server copy, bots).
    CmdOnFirstJump,
    RpcOnFirstJump,
    CmdOnDoubleJump,
    RpcOnDoubleJump,
    CmdOnUserInput,      // flag
    RpcOnUserInput,      // flag
    CmdFrozen,           // flag
    RpcFrozen,           // flag
    CmdSetAnimatorSpeed, // value
    RpcSetAnimatorSpeed, // value
    CmdSetForceRun,      // flag
    RpcSetForceRun,      // flag
    CmdOnUpperBodyLoseBalance,
    RpconUpperBodyLoseBalance,
    CmdSetRagdollMasterEnable, // flag
    RpcSetRagdollMasterEnable, // flag
    RpcOnBlowState,
    // Attacks.
    CmdPushAttack, // number: the attack type
    CmdSpecialAttack,
    CmdOnSpecialAttack,
    CmdJumpAttack,
    RpcOnAttackPushAI,
    RpcOnSpecialAttackAI,
    PushAttackAI, // number: the attack type
    SpecialAttackAI,
    JumpAttackAI,
    // Animation driver.
    CmdSetInRagdollMode, // flag
    RpcSetInRagdollMode, // flag
    CmdOnAttack,         // vector
    CmdOnAttackEnd,      // vector
    CmdSetAttackSpeed,   // value
    CmdOnJumpAttackEnd,
    CmdOnAttackPush,
    CmdOnThrow,
    // Character services.
    ResetSkin,
    SetAttackButtonToSpecial,
    SetAttackButtonToNormal,
    SetJumpButtonToSpecial,
    SetJumpButtonToNormal,
    SpawnImmuneAll,
    DestroyImmuneAll,
    DestroyIceCubeAll,
    LeaveElectricStone, // off the electric stone's hit list
                        // Effects of the character's effect spawner.
    SpawnFirstJumpEffect,
    SpawnSecondJumpEffect,
    SpawnBumpIntoEffect,    // vector: position
    SpawnBeAttackEffect,    // vector: position
    SpawnGhostAttackEffect, // flag
    SpawnJumpAttackEffect,
    SpawnMonsterHornEffect,
    DestroySpeedUpEffect,
};

struct WalkerCallArgs
{
    bool flag = false;
    float value = 0.0f;
    int32_t number = 0;
    Engine::Vector3 vector;
};

// Haptic pattern of a knock-down.
constexpr int32_t kLightImpactHaptic = 4;

// Sounds by their sound-type numbers.
enum class WalkerSound : int32_t
{
    FallAttack = 3,
    Born = 10,
    Walk_Grass = 23,
    Walk_Sticky = 24,
    Walk_Water = 25,
    Hit_Brutal = 49,
    Collide = 2002,
    Catch = 4021,
};

// The equipment prefix of a role in the role table ("dinosaur"), which names its sounds ("Attack_" +
// prefix); empty for a role the table lacks or when the table cannot be read.
std::string EquipmentPrefixOf(uint32_t roleId);

// Team colour White: the ghost of the hunt modes.
constexpr int32_t kTeamColorWhite = 1;

class IWalkerCharacter
{
public:
    virtual ~IWalkerCharacter() = default;

    virtual CharacterKind Kind() const = 0;
    virtual bool IsLocalPlayer() = 0;
    // The predicted-command controller steps this character.
    virtual bool IsCommandEnabled() const = 0;
    // The battle controller's local player is this character.
    virtual bool IsBattleLocalPlayer() = 0;
    // The role of the character (the roster record's, or the current role of this phone's user).
    virtual uint32_t RoleId() const = 0;
    virtual int32_t TeamColor() const = 0;
    // Attack hit areas: which layers count, and a body that entered one.
    virtual bool IsAttackLayer(int32_t layer) const = 0;
    virtual void OnAttackPlayer(Engine::SceneObject& detected) = 0;

    virtual void Call(WalkerCall call, const WalkerCallArgs& args) = 0;
    void Call(WalkerCall call) { Call(call, WalkerCallArgs{}); }
};

class IWalkerLevel
{
public:
    virtual ~IWalkerLevel() = default;

    virtual GameState State() const = 0;
    virtual bool Is2DGame() const = 0;
    // The level's movement tuning for characters whose own asset is missing; may be null.
    virtual std::shared_ptr<const PlayerConfigData> FallbackPlayerConfigData() const = 0;
    virtual void StartVibrations(int32_t hapticType) = 0;
    virtual int32_t SceneId() const = 0;
    // A character bumped into level gear (counted by the level that scores collisions).
    virtual void AddNumOfCollision(IWalkerCharacter& character) = 0;

    // The current level (null outside levels). Set by the level rules.
    static IWalkerLevel* Current();
    static void SetCurrent(IWalkerLevel* level);
};

// The on-screen joystick: axes -1..1; the raw forms read 0 within the dead zone.
class IJoystick
{
public:
    virtual ~IJoystick() = default;
    virtual float Horizontal() const = 0;
    virtual float Vertical() const = 0;
    virtual float GetHorizontalAxisRaw() const = 0;
    virtual float GetVerticalAxisRaw() const = 0;
};

class IWalkerPresentation
{
public:
    virtual ~IWalkerPresentation() = default;

    virtual Engine::Transform* MainCameraTransform() = 0;
    virtual IJoystick* Joystick() = 0;

    // The follow camera of the local player.
    virtual bool HasFollowCamera() = 0;
    virtual void SetCameraControllable(bool controllable) = 0;
    // Enables the virtual camera and has it update in the physics step.
    virtual void EnableFollowCamera() = 0;
    virtual void FollowWithWorldUp() = 0;
    virtual void DeadZoneOut() = 0;
    virtual void DeadZoneIn() = 0;

    // Battle interface.
    virtual void SetAttackCD(float seconds) = 0;
    virtual void PlayJumpAttackCD(float seconds) = 0;
    virtual void HideInkOverlay() = 0;

    virtual void PlaySound(WalkerSound sound, Engine::Transform* follow) = 0;
    virtual void PlaySoundAt(WalkerSound sound, Engine::Vector3 position) = 0;
    // A sound by its type name ("Attack_dinosaur"); an unknown name plays nothing.
    virtual void PlaySound(std::string_view soundTypeName, Engine::Transform* follow) = 0;

    // The presentation of this process (null on a dedicated server). Set by the battle interface.
    static IWalkerPresentation* Current();
    static void SetCurrent(IWalkerPresentation* presentation);
};

// A presentation without camera, interface or sound (headless phones, scripted drivers): only the
// camera transform and the joystick remain to give.
class HeadlessWalkerPresentation : public IWalkerPresentation
{
public:
    bool HasFollowCamera() override { return false; }
    void SetCameraControllable(bool) override {}
    void EnableFollowCamera() override {}
    void FollowWithWorldUp() override {}
    void DeadZoneOut() override {}
    void DeadZoneIn() override {}
    void SetAttackCD(float) override {}
    void PlayJumpAttackCD(float) override {}
    void HideInkOverlay() override {}
    void PlaySound(WalkerSound, Engine::Transform*) override {}
    void PlaySoundAt(WalkerSound, Engine::Vector3) override {}
    void PlaySound(std::string_view, Engine::Transform*) override {}
};

} // namespace Wobbly
