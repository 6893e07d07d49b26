#pragma once
// What the character asks of the layers around it, as small interfaces: `player/` lies below the match
// flow, the event hub, the battle presentation, the items and the level gear, which register their part
// here when they exist (the integrator wires each one). Absent services skip their calls: a dedicated
// server has no presentation, a test may have no match.
//
// - ICharacterMatch: the battle controller, the level's rules, the match definition and the battle
//   event log.
// - ICharacterEvents: the battle's event hub (battle messages, the group's voice conference id).
// - ICharacterPresentation: the battle interface, the follow camera, the avatar builder, the effect
//   factory and the debug overlay of a phone or host.
// - ICharacterRespawn, ICharacterItemSlot, ICharacterGear: components on or beside the character.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "framework/config/AppConfigModel.h"
#include "match/common/GamePlayerInfoStruct.h"
#include "match/common/MatchEnums.h"
#include "player/walker/WalkerHooks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
class SceneObject;
class Transform;
} // namespace Engine

namespace Wobbly
{

class Player;
class PlayerBase;
struct PlayerBasicInfo;
class AdvancedWalkerController;

// Battle messages the character raises (their type numbers).
enum class CharacterMessageType : int32_t
{
    Attack = 1,
    BreakOccupy = 3,
    PlayerDead = 4,
    PlayerDrop = 5,
};

// One battle message of a character: a trigger player (the all-zero record when none), its targets,
// an effect value and the game time it happened at.
struct CharacterBattleMessage
{
    CharacterMessageType type = CharacterMessageType::Attack;
    GamePlayerInfoStruct trigger;
    std::vector<GamePlayerInfoStruct> targets;
    int32_t effectValue = 0;
    float triggerTime = 0.0f;
};

class ICharacterMatch
{
public:
    virtual ~ICharacterMatch() = default;

    // --- battle controller ---
    virtual PlayerBase* LocalPlayer() = 0;
    virtual void SetLocalPlayer(Player* player) = 0;
    virtual void SpawnUi() = 0;
    virtual void InitLevelCamera() = 0;
    virtual GameMode CurrentGameMode() const = 0;
    // The generated profile of a participant when the battle runs without the backend.
    virtual std::shared_ptr<PlayerBasicInfo> GenerateProfile(int32_t seed) = 0;
    // Server: a human's character starts with this profile; bots holding its nick name take new ones, so
    // that no two participants share a name.
    virtual void ClaimNickName(const PlayerBasicInfo& human) { (void)human; }

    // --- level rules ---
    // The group rule of the current level (false outside levels).
    virtual bool IsSameGroup(PlayerBase& a, PlayerBase& b) = 0;
    // The level flow's game clock (seconds).
    virtual float GameTime() const = 0;
    virtual void StartObserving() = 0;
    virtual void AccountPlayerPearl(int32_t playerNr, int32_t groupIndex) = 0;

    // --- match definition ---
    virtual bool IsMatchedTicket(uint64_t uid, const std::string& ticketId) const = 0;
    virtual void ReleaseMatchedTicket(uint64_t uid, const std::string& ticketId) = 0;
    virtual void SetGroupConferenceId(uint64_t conferenceId) = 0;
    // The configuration's top-player test (the horn effect of the avatar); the configuration's own test
    // unless the match decides otherwise.
    virtual bool IsTopPlayer(const PlayerBasicInfo& profile) const;
    // The process-wide player-information table's group colour of a uid.
    virtual void UpdateGroupColor(uint64_t uid, int32_t teamColor) = 0;

    // --- battle event log ---
    virtual void LogLeaveReason(const PlayerBasicInfo& profile, const std::string& positions) = 0;
    virtual void LogPlayerAttack(const PlayerBasicInfo& profile, const std::string& position, bool hit) = 0;

    static ICharacterMatch* Current();
    static void SetCurrent(ICharacterMatch* match);
};

class ICharacterEvents
{
public:
    virtual ~ICharacterEvents() = default;
    virtual bool HasBattleMessageListeners() const = 0;
    virtual void RaiseBattleMessage(const CharacterBattleMessage& message) = 0;
    virtual bool HasConferenceIdListeners() const = 0;
    virtual void RaiseGroupConferenceId(uint64_t conferenceId) = 0;

    static ICharacterEvents* Current();
    static void SetCurrent(ICharacterEvents* events);
};

class ICharacterPresentation
{
public:
    virtual ~ICharacterPresentation() = default;

    // --- battle interface ---
    virtual void SetAttackImg(const std::string& address) = 0;
    // The image names currently shown by the skill icons; empty without icon.
    virtual std::string GetAttackSkillNormalSprite() = 0;
    virtual std::string GetJumpSkillNormalSprite() = 0;
    virtual void SetAttackSkillSprite(const std::string& image) = 0;
    virtual void SetJumpSkillSprite(const std::string& image) = 0;
    virtual void SetAttackSkillIconVisible(bool visible) = 0;
    virtual void SetJumpSkillIconVisible(bool visible) = 0;
    virtual void SetJumpSpriteVisible(bool visible) = 0;
    virtual void JumpBtnCrossFadeAlpha(float alpha, float duration) = 0;
    virtual void PlayAttackBtnEffect(bool on) = 0;
    virtual void PlayJumpBtnEffect(bool on) = 0;
    virtual void ShowInkImage(bool visible) = 0;
    // The material that covers an inked avatar (the effect spawner's).
    virtual std::string InkSkinMaterial() = 0;
    virtual void CleanInkImage(float cleanTime) = 0;
    virtual void OpenMedalUI(const std::string& image, const std::string& name,
                             const std::string& baseMap) = 0;
    // An image by address; empty when the address holds none.
    virtual std::string LoadIconSp(const std::string& address) = 0;

    // --- camera, effects, sounds, debug overlay ---
    virtual void ResetCamera(Engine::Transform* target) = 0;
    virtual void SpawnEffect(const std::string& templateName, Engine::Vector3 position,
                             Engine::Quaternion rotation, Engine::Transform* parent) = 0;
    virtual void SpawnElectricShockEffect(PlayerBase& character, const std::string& roleTypeName) = 0;
    // One of the walker's effects of the character's effect spawner (the Spawn... and Destroy... calls).
    virtual void PlayWalkerEffect(PlayerBase& character, WalkerCall effect, const WalkerCallArgs& args) = 0;
    virtual void PlayBornSound(Engine::Transform* follow) = 0;
    virtual void SetDebugTimeText(const std::string& text) = 0;

    static ICharacterPresentation* Current();
    static void SetCurrent(ICharacterPresentation* presentation);
};

// The avatar builder among the character's children: builds the avatar from the role and the clothes
// (null: none), writes the skin name into `skinType`, and hands the walker its tuning, ragdoll and
// renderers and the hit area its set-up.
class IAvatarBuilder
{
public:
    virtual ~IAvatarBuilder() = default;
    virtual void GenerateCustomAvatar(uint32_t roleId, const std::vector<uint32_t>* clothes,
                                      std::string& skinType, bool isLocalPlayer) = 0;
    // Keeps a looked-up asset in the builder's list of cached assets (also one that was not found).
    virtual void AddCacheAsset(const std::string& name, bool found) = 0;
};

// The respawn behaviour on the character's object (found by the character).
class ICharacterRespawn
{
public:
    virtual ~ICharacterRespawn() = default;
    virtual void ResetPositionToStartOrSave() = 0;
    virtual void ClearSaveGroupAndRegenerate() = 0;
    virtual int32_t SaveGroupIndex() const = 0;
};

// The item slot on the character's object.
class ICharacterItemSlot
{
public:
    virtual ~ICharacterItemSlot() = default;
    virtual void EndAllItemEffects() = 0;
};

// Level gear the character relays to: the seesaw, breakable obstacles, the electric
// stone's list of shocked walkers, the ink area's list of inked walkers and the bot behaviour reset.
class ICharacterGear
{
public:
    virtual ~ICharacterGear() = default;
    // A breakable obstacle on the object, or the attackable gear the object belongs to, takes the
    // attack; false when there is none.
    virtual bool AttackBreakable(Engine::SceneObject& object, PlayerBase& attacker) = 0;
    // The server computes the attack from its own copy of the attacker; the sent speed is not used.
    virtual void AttackSeesaw(int32_t seesawViewId, float rotateSpeed, PlayerBase& attacker) = 0;
    virtual void FlyLocalPlayerBySeesaw(int32_t seesawViewId, float rotateSpeed) = 0;
    virtual bool IsShocked(const AdvancedWalkerController& walker) const = 0;
    virtual void AddShocked(AdvancedWalkerController& walker) = 0;
    virtual void RemoveShocked(AdvancedWalkerController& walker) = 0;
    virtual bool IsInked(const AdvancedWalkerController& walker) const = 0;
    virtual void AddInked(AdvancedWalkerController& walker) = 0;
    virtual void RemoveInked(AdvancedWalkerController& walker) = 0;
    // A bot's behaviour reset by the visible flag (nothing for humans).
    virtual void ResetBotBehaviour(PlayerBase& character, bool visible) = 0;

    static ICharacterGear* Current();
    static void SetCurrent(ICharacterGear* gear);
};

} // namespace Wobbly
