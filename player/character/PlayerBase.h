#pragma once
// The networked character of every participant, human (`Player`) or bot (`Player_AI`). One copy exists
// in every process of the battle; the process role decides what each copy does, the server decides
// and the clients are told by remote calls. It ties together the walker, the animation driver, the
// ragdoll reached through the walker, the respawn behaviour and the roster record, and it is the
// character the walker raises its remote calls through (`IWalkerCharacter`).
//
// Attacks and hits, team colours and markers, visibility, finishing and status effects are parts of
// this class; the remote calls it receives are all listed in its table below (and in `Player`'s).
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/rendering/Renderer.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "match/common/GamePlayerInfoStruct.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "player/walker/WalkerHooks.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine
{
class Component;
class FieldVisitor;
class RagdollMaster;
class Rigidbody;
class SceneObject;
class Scene;
} // namespace Engine

namespace Corvid::Network
{
class CorvidNetworkView;
}

namespace Wobbly
{

class AdvancedWalkerController;
class AnimationControl;
class NamePanelText;
struct PlayerBasicInfo;
class PlayerWrapper;

// What events of the battle's event hub carry of a character, human or bot.
class IPlayer
{
public:
    virtual ~IPlayer() = default;
    virtual bool isLocalPlayer() = 0;
    virtual const std::shared_ptr<PlayerWrapper>& PlayerWrap() const = 0;
    virtual void SetTeamFlag(int32_t index) = 0;
    virtual void HideFlags() = 0;
};

// The walker's view of the character; its team-colour question is answered under another name, because
// the character's own `TeamColor` is the enumeration.
class WalkerCharacterLink : public IWalkerCharacter
{
public:
    int32_t TeamColor() const final { return TeamColorNumber(); }
    virtual int32_t TeamColorNumber() const = 0;
};

class PlayerBase : public Corvid::Network::NetworkBehaviorAdapter, public IPlayer, public WalkerCharacterLink
{
public:
    enum class TeamColor : int32_t
    {
        White = 1,
        Black = 2,
        Blue = 3,
        Purple = 4,
        Red = 5,
        Yellow = 6,
    };
    enum class CharacterSkinType : int32_t
    {
        Dinosaur = 0,
        Cloud = 1,
        Duck = 2,
        Fish = 3,
        Star = 4,
    };

    // World positions of the characters one attack hit; travels as the JSON text
    // {"bhsList":[{"x":..,"y":..,"z":..},..]}.
    struct BeHitterSet
    {
        std::vector<Engine::Vector3> bhsList;
        std::string ToText() const;
        // Never throws: the text arrives over the network. Nothing for a malformed text.
        static std::optional<BeHitterSet> FromText(std::string_view text);
    };

    using OnNewPlayerEnter = std::function<void(PlayerBase& character)>;
    using OnBeAttacked = std::function<void(PlayerBase& attacker)>;

    // Physics layers the attack triggers react to.
    static constexpr int32_t kPlayerLayer = 8;
    static constexpr int32_t kBreakableObstacleLayer = 26;

    PlayerBase();
    ~PlayerBase() override;

    // ---------------- virtual operations ----------------
    // The human character answers its participant's actor number, a bot its bot number.
    virtual int32_t GetPlayerNr() const { return -1; }
    void OnCreated() override;
    void OnDestroyed() override;
    virtual void BeJumpAttacked(PlayerBase& attacker, Engine::Vector3 knockBack);
    virtual void BeCommonAttacked(PlayerBase& attacker, AdvancedWalkerController& attackerWalker);
    virtual void BeCatchAttacked(PlayerBase& attacker, AdvancedWalkerController& attackerWalker);
    virtual void SetRagdollMaster();
    virtual void CreateAvatarOnServer() {}
    virtual void EnableSimulate(bool visible);
    void OnAttackPlayer(Engine::SceneObject& detected) override { (void)detected; }
    virtual void OnPlayerDead();
    virtual void OnPlayerDrop();
    virtual void OnPlayerBreakOccupy(PlayerBase& killer);
    void SetTeamFlag(int32_t index) override;
    void HideFlags() override;

    // ---------------- IPlayer, IWalkerCharacter ----------------
    bool isLocalPlayer() override { return NetworkBehaviorAdapter::isLocalPlayer(); }
    const std::shared_ptr<PlayerWrapper>& PlayerWrap() const override { return _playerWrap; }
    CharacterKind Kind() const override { return CharacterKind::None; }
    bool IsLocalPlayer() override { return isLocalPlayer(); }
    bool IsCommandEnabled() const override { return false; }
    bool IsBattleLocalPlayer() override;
    uint32_t RoleId() const override;
    int32_t TeamColorNumber() const override { return static_cast<int32_t>(_teamColor); }
    bool IsAttackLayer(int32_t layer) const override { return _attackLayer.count(layer) != 0; }
    // The walker's calls: relays, attacks, button art, effects.
    void Call(WalkerCall call, const WalkerCallArgs& args) override;

    // ---------------- accessors ----------------
    AdvancedWalkerController* GetController() const { return controller; }
    Engine::RagdollMaster* RagdollMaster() const;
    int32_t GetGroupId() const { return groupId; }
    GamePlayerInfoStruct ClientPlayerInfo() const;
    TeamColor TeamColorType() const { return _teamColor; }
    void SetTeamColorType(TeamColor color);
    CharacterSkinType GetCharacterSkinType() const { return characterSkinType; }
    void SetCharacterSkinType(CharacterSkinType type) { characterSkinType = type; }
    bool IsStuck() const { return isStuck; }
    void SetIsStuck(bool stuck) { isStuck = stuck; }
    static int32_t AttackMask();
    void SetPlayerAttackTriggerList(std::vector<Engine::Ref<Engine::SceneObject>> list);
    void SetPlayerCatchTriggerList(std::vector<Engine::Ref<Engine::SceneObject>> list);
    // The network view of this character (null before the object has one).
    Corvid::Network::CorvidNetworkView* View() const;
    int32_t ViewId() const;
    // The character on the object of a view id; null when the view or the character is missing.
    static PlayerBase* FindByViewId(int32_t viewId);

    static int AddOnNewPlayerEnter(OnNewPlayerEnter handler);
    static void RemoveOnNewPlayerEnter(int id);

    // ---------------- start position and control ----------------
    void SetStartPosition();
    void SetStartPosition(float delay);
    void InnerResetStartPosition();
    void SetPosition(Engine::Vector3 position, Engine::Quaternion rotation);
    void ResetCamera();
    void EnableControl(bool enable);
    void EnableCameraControl(bool enable);

    // ---------------- avatar and profiles ----------------
    void CreateAvatar();
    // Server: the profile to one participant.
    void TargetRpcSetPlayerInfo(Corvid::Network::Player* target,
                                const std::shared_ptr<PlayerBasicInfo>& info);
    void RpcSetPlayerInfoClient(const Corvid::Network::CustomObject& info);
    void TargetRpcSetPlayerInfoTarget(const Corvid::Network::CustomObject& info);
    void TargetRpcSetPosition(Engine::Vector3 position, Engine::Quaternion rotation);
    void OnPlayerEnteredRoom(Corvid::Network::Player* player) override;

    // ---------------- attacks and hits (server) ----------------
    void StartPlayerAttackDetect();
    void InteruptAttack();
    void GetElectricBuff();
    void LocalSpecialAttackDetect();
    void PushObject(const std::vector<Engine::Rigidbody*>& bodies);
    void RpcFlyPlayerBySeesaw(int32_t seesawViewId, float rotateSpeed);
    bool AttackWindowOpen() const;
    // Battle message on every client.
    void AttackedByCatch_All(int32_t victimViewId);
    void AttackedBySpecial_All(int32_t victimViewId);
    void BeAttackedByJump_All(int32_t attackerViewId);
    void RpcFlyPlayerBySeesawClient(int32_t seesawViewId, float rotateSpeed);

    // ---------------- relays (server side senders and client handlers) ----------------
    void RpconLoseBalance();
    void RpconRegainBalance();
    void RpconUpperBodyLoseBalance();
    void RpcSetAnimatorSpeed(float value);
    void RpcSetRagdollMasterEnable(bool enable);
    void RpcFrozen(bool enable);
    void RpcSetAttackSpeed(float value);
    void RpcOnAttack(Engine::Vector3 value);
    void RpcOnUserInput(bool hasInput);
    void RpcSetForceRun(bool forceRun);
    void RpcOnFirstJump();
    void RpcOnDoubleJump();
    void RpcOnLand(Engine::Vector3 value);
    void RpcOnAttackEnd(Engine::Vector3 value);
    void RpcOnAttackPush();
    void RpcOnThrow();
    void RpcSetInRagdollMode(bool mode);
    void RpcOnBlowState();
    void RpcSetTurnDegree(float degree);

    void RpconLoseBalanceClient();
    void RpconRegainBalanceClient();
    void RpconUpperBodyLoseBalanceClient();
    void RpcSetAnimatorSpeedClient(float value);
    void RpcSetRagdollMasterEnableClient(bool enable);
    void RpcFrozenClient(bool enable);
    void RpcSetAttackSpeedClient(float value);
    void RpcOnAttackClient(Engine::Vector3 value);
    void RpcOnUserInputClient(bool hasInput);
    void RpcSetForceRunClient(bool forceRun);
    void RpcOnFirstJumpClient();
    void RpcOnDoubleJumpClient();
    void RpcOnLandClient(Engine::Vector3 value);
    void RpcOnAttackEndClient(Engine::Vector3 value);
    void RpcOnAttackPushClient();
    void RpcOnThrowClient();
    void RpcSetInRagdollModeClient(bool mode);
    void RpcOnBlowStateClient();
    void RpcSetTurnDegreeClient(float degree);

    // ---------------- team colours, materials and markers ----------------
    void SetTeamColorOnClient(std::string_view colorName);
    int32_t GetSkinLayerByTeam();
    void GenerateMainArrow();
    void GenerateGroupArrow(std::string_view arrowName);
    void RpcGenerateGroupArrow(const std::string& arrowName, int32_t teamColor);
    void CacheMaterials();
    void AddMaterialCache(const std::string& name, const std::shared_ptr<Engine::Material>& material);
    void ResetMaterials();
    void SetMat(const std::string& materialName);
    void RpcSetMatClient(const std::string& materialName);
    // The colour travels as the colour custom type (an `Engine::Color`); another value leaves the light
    // white.
    void RpcAddPointLightToGhost(const Corvid::Network::CustomObject& color, float intensity, float range);
    void SetGroupId(int32_t id);
    void SetBattleTeamId(int32_t id);
    void RpcSetGroupID(int32_t id);
    void RpcSetBattleTeamId(int32_t id);
    void RPCSetGroupId(int32_t teamId, int32_t groupId);
    void RPCSetGroupConferenceId(const std::string& conferenceId);
    void ShowNamePanel();
    void HideNamePanel();
    void FillNamePanel(const std::string& name);
    void SetTeamNumber();
    void ShowTeamFlag(bool visible);
    void SetLobbyTeamNumber(int32_t number);

    // ---------------- visibility, finishing and status effects ----------------
    void SetVisible(bool visible);
    void RpcEnableSimulateClient(bool visible);
    void NotifySelfPlayerFinished(bool isElimination);
    void RpcSelfPlayerFinished(bool isElimination);
    void HitByInkBottle(float darkTime, float cleanTime);
    void CmdHitByInkBottleCmd(float darkTime, float cleanTime);
    void RpcHitByInkBottleClient(float darkTime, float cleanTime);
    void RecoverInkBuff();
    void ResetSkin();
    // Server: the medal window on the owner's phone. The medal record calls this.
    void PlayerGetMedal(const std::string& imageName, const std::string& medalDescription,
                        const std::string& baseMapAnimation);
    void RpcPlayerGetMedal(int32_t viewId, const std::string& imageName, const std::string& medalDescription,
                           const std::string& baseMapAnimation);
    void CharacterSetScale(float scale);
    void RpcCharacterSetScale(float scale);
    void RpcSetPlayerConfigStatus(int32_t status);
    void TargetRpcSetAttackType(int32_t attackType);
    void setAttackType(int32_t attackType);
    virtual void PlayerStuck();
    void CmdPlayerStuck();
    void OpenUnLtdShield(Corvid::Network::CorvidNetworkView* view);
    void CloseUnLtdShield();
    bool HasUnLtdShield() const;
    void CmdAccountPlayerPearl(int32_t playerNr, int32_t groupIndex);
    int32_t GetSaveGroupIndex() const;
    void ClientDeactiveObject(Engine::Scene* scene, int32_t loadMode);

    // ---------------- fields ----------------
    AdvancedWalkerController* controller = nullptr;
    AnimationControl* animationControl = nullptr;
    std::unordered_map<uint64_t, float> alreadyAttackedPlayer;
    std::string mainArrowTemplate;
    int32_t groupId = -1;
    std::string skinType;
    Engine::Ref<Engine::SceneObject> namePanelObj;
    Engine::Ref<NamePanelText> namePanelText;
    Engine::Ref<NamePanelText> teamNumberText;
    Engine::Ref<Engine::SceneObject> m_FlagSp;
    std::vector<Engine::Ref<Engine::SceneObject>> playerAttackTrigger;
    std::vector<Engine::Ref<Engine::SceneObject>> playerCatchTrigger;
    Engine::RoutineHandle attackTriggerRoutine;
    Engine::RoutineHandle playerVisibleRoutine;
    int32_t PlayerStartPointIndex = 0;
    TeamColor _teamColor = TeamColor::Black;
    bool selfPlayerFinished = false;
    bool inSlider = false;
    std::set<int32_t> _attackLayer;
    std::vector<OnBeAttacked> onBeJumpAttacked;
    std::vector<OnBeAttacked> onBeCommonAttacked;
    std::vector<OnBeAttacked> onBeCatchAttacked;
    CharacterSkinType characterSkinType = CharacterSkinType::Dinosaur;
    bool isStuck = false;
    int32_t FallToResetCount = 0;

    CORVID_RPC_CLASS(PlayerBase, NetworkBehaviorAdapter, CORVID_RPC(RpcSetPlayerInfoClient),
                     CORVID_RPC(TargetRpcSetPlayerInfoTarget), CORVID_RPC_SERVER_ONLY(TargetRpcSetPosition),
                     CORVID_RPC_SERVER_ONLY(AttackedByCatch_All),
                     CORVID_RPC_SERVER_ONLY(AttackedBySpecial_All),
                     CORVID_RPC_SERVER_ONLY(BeAttackedByJump_All), CORVID_RPC(RpcFlyPlayerBySeesawClient),
                     CORVID_RPC(RpconLoseBalanceClient), CORVID_RPC(RpconRegainBalanceClient),
                     CORVID_RPC(RpconUpperBodyLoseBalanceClient), CORVID_RPC(RpcSetAnimatorSpeedClient),
                     CORVID_RPC(RpcSetRagdollMasterEnableClient), CORVID_RPC(RpcFrozenClient),
                     CORVID_RPC(RpcSetAttackSpeedClient), CORVID_RPC(RpcOnAttackClient),
                     CORVID_RPC(RpcOnUserInputClient), CORVID_RPC(RpcSetForceRunClient),
                     CORVID_RPC(RpcOnFirstJumpClient), CORVID_RPC(RpcOnDoubleJumpClient),
                     CORVID_RPC(RpcOnLandClient), CORVID_RPC(RpcOnAttackEndClient),
                     CORVID_RPC(RpcOnAttackPushClient), CORVID_RPC(RpcOnThrowClient),
                     CORVID_RPC(RpcSetInRagdollModeClient), CORVID_RPC(RpcOnBlowStateClient),
                     CORVID_RPC(RpcSetTurnDegreeClient), CORVID_RPC_SERVER_ONLY(RpcGenerateGroupArrow),
                     CORVID_RPC(RpcSetMatClient), CORVID_RPC_SERVER_ONLY(RpcAddPointLightToGhost),
                     CORVID_RPC_SERVER_ONLY(RpcSetGroupID), CORVID_RPC_SERVER_ONLY(RpcSetBattleTeamId),
                     CORVID_RPC_SERVER_ONLY(RPCSetGroupId), CORVID_RPC_SERVER_ONLY(RPCSetGroupConferenceId),
                     CORVID_RPC(RpcEnableSimulateClient), CORVID_RPC_SERVER_ONLY(RpcSelfPlayerFinished),
                     CORVID_RPC(CmdHitByInkBottleCmd), CORVID_RPC(RpcHitByInkBottleClient),
                     CORVID_RPC_SERVER_ONLY(RpcPlayerGetMedal), CORVID_RPC_SERVER_ONLY(RpcCharacterSetScale),
                     CORVID_RPC_SERVER_ONLY(RpcSetPlayerConfigStatus),
                     CORVID_RPC_SERVER_ONLY(TargetRpcSetAttackType), CORVID_RPC(CmdPlayerStuck))

protected:
    // Who may run the relay's client handler on this copy.
    enum class SkipRule
    {
        None,
        Authority,
        Local,
        LocalUnlessRemote,
    };
    bool Skips(SkipRule rule);
    // The character's own id in the repeat guard: the uid, or the object's instance id without a record.
    uint64_t GuardKey() const;
    // Repeat guard of catch and special hits; true when the attempt counts.
    bool PassesRepeatGuard(PlayerBase& victim);
    void InnerEnableSimulate(bool visible);
    void ReceiveProfile(const Corvid::Network::CustomObject& info);
    void RaiseOnNewPlayerEnter();
    void RaiseAttackMessage(PlayerBase& attacker, PlayerBase& victim);
    void StopSharedRoutine(Engine::RoutineHandle& handle);
    Engine::Routine EnableAttackTriggerThenResume();
    Engine::Routine DoHitByInkBottle(float darkTime, float cleanTime);
    std::vector<Engine::SkinnedMeshRenderer*> SkinnedMeshes() const;

    std::shared_ptr<PlayerWrapper> _playerWrap;
    std::shared_ptr<std::map<std::string, std::shared_ptr<Engine::Material>>> _materialCaches;
    std::shared_ptr<std::map<std::string, std::string>> _textureCaches;
    Engine::Ref<Engine::SceneObject> _unLtdShield;
    std::vector<std::pair<Engine::Ref<Engine::SkinnedMeshRenderer>, std::shared_ptr<Engine::Material>>>
        savedMaterias;
    int sceneLoadedHandler = 0;
    int getUpListener = 0;
    bool attackWindowOpen = false;
    // Client commands refused on the server (values out of range, not the sender's, too fast).
    uint32_t refusedCommands = 0;

public:
    uint32_t RefusedCommands() const { return refusedCommands; }
    void Fields(Engine::FieldVisitor& f);
};

} // namespace Wobbly
