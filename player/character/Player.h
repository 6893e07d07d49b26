#pragma once
// The character of a human participant. Its owning phone instantiates it after authentication, so one
// copy exists on the server, one on the owner (the local player) and one on every other client. The
// server's start-up attaches and verifies the profile the authenticator kept and may refuse the
// participant; clients prepare their copies; the owner's copy becomes the local player. The owner
// sends the character's commands; while a predicted-command controller drives it
// (`IsCommandEnabled`) the server simulates its movement from the owner's inputs.
#include "net/objects/adaptor/CorvidNetworkAuthenticator.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/PlayerBase.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace Wobbly
{

struct UserDeviceInfo;

class Player : public PlayerBase
{
public:
    // Names of remote calls that any peer may send to everyone (the diagnostic heartbeat).
    static constexpr const char* kHeartbeatCall = "RpcHeartbeatTimeClient";
    // Positions kept by the dedicated server for the leave-reason record.
    static constexpr size_t kPositionRecordLength = 10;

    Player();
    ~Player() override;

    // ---------------- start-up by role ----------------
    void OnStartServer() override;
    void OnStartClient() override;
    void OnStartLocalPlayer() override;
    void OnCreated() override;
    void OnDestroyed() override;
    int32_t GetPlayerNr() const override;
    CharacterKind Kind() const override { return CharacterKind::Human; }
    void CreateAvatarOnServer() override;
    void SetRagdollMaster() override;
    void Call(WalkerCall call, const WalkerCallArgs& args) override;
    void Fields(Engine::FieldVisitor& f);

    bool IsCommandPlayer() const { return isCommandPlayer; }
    void SetIsCommandPlayer(bool value) { isCommandPlayer = value; }
    // True while a predicted-command controller drives this character (written by that controller).
    bool IsCommandEnabled() const override { return isCommandEnabled; }
    void SetIsCommandEnabled(bool value) { isCommandEnabled = value; }
    Corvid::Network::Player* BasePlayer() const { return basePlayer.lock().get(); }

    // Server: the profiles of everyone already playing, to the target's participant.
    void SendPlayerInfoToTarget(Player& target);
    // Server: the start point, to the owner only.
    void FillPlayerStartIndex(int32_t index);
    void TargetRpcFillPlayerStartIndex(int32_t index);

    void HandleSelfPlayerRagdollMasterSettings();
    void HandleClientRagdollMasterSettings();
    // Hands the ragdoll between the owner and the server; also called by the predicted-command walker.
    void SetRagdollMasterOnClient(bool remote, bool changeListeners);
    void HandleUselessBehaviours();

    // ---------------- button art of the local player ----------------
    void SetAttackButtonToSpecial();
    void SetAttackButtonToNormal();
    void SetJumpButtonToSpecial();
    void SetJumpButtonToNormal();
    // The button art name of a skin: "duckling" is "duck".
    static std::string ButtonSkinName(const std::string& skin);

    // The dedicated server's recorded positions, oldest first, each "(x, y, z)" with two decimals;
    // reading empties the record.
    std::string GetPosRecordString();
    const std::deque<Engine::Vector3>& PositionRecord() const { return posRecord; }

    // The character of a view id's component of the wanted type.
    template <class T> static bool TryGetViewComponent(int32_t viewId, T*& component);

    // ---------------- attacks ----------------
    void OnAttackPlayer(Engine::SceneObject& detected) override;
    void BeAttackedByCatch(Engine::SceneObject& detected);
    void BeAttackedBySpecial(Engine::SceneObject& detected);
    void BeJumpAttacked(PlayerBase& attacker, Engine::Vector3 knockBack) override;
    void BeCommonAttacked(PlayerBase& attacker, AdvancedWalkerController& attackerWalker) override;
    void BeCatchAttacked(PlayerBase& attacker, AdvancedWalkerController& attackerWalker) override;
    // The jump-attack test around this character (the server side of "CmdJumpAttackCommand").
    void JumpAttackOnServer();

    // Senders of the attacker and victim notices (server).
    void TargetRpcPushPlayer(Corvid::Network::Player* participant);
    void TargetRpcPushPlayerWithPos(Corvid::Network::Player* participant, const std::string& hitText);
    void TargetRpcBumpedIntoPlayer(Corvid::Network::Player* participant, const std::string& hitText);
    void TargetRpcJumpAttack(Corvid::Network::Player* participant);

    // ---------------- commands of the owner ----------------
    void CmdOnLoseBalance();
    void CmdOnRegainBalance();
    void CmdOnUpperBodyLoseBalance();
    void CmdSetAnimatorSpeed(float value);
    void CmdSetRagdollMasterEnable(bool enable);
    void CmdFrozen(bool enable);
    void CmdSetAttackSpeed(float value);
    void CmdOnJumpAttack();
    void CmdOnAttack(Engine::Vector3 value);
    void CmdOnUserInput(bool hasInput);
    void CmdSetForceRun(bool forceRun);
    void CmdOnFirstJump();
    void CmdOnDoubleJump();
    void CmdOnLand(Engine::Vector3 value);
    void CmdOnAttackEnd(Engine::Vector3 value);
    void CmdOnSpecialAttack();
    void CmdOnJumpAttackEnd();
    void CmdOnAttackPush();
    void CmdOnThrow();
    void CmdSetInRagdollMode(bool mode);
    void CmdPushAttack(int32_t attackType);
    void CmdSpecialAttack();
    void CmdJumpAttack();
    void CmdAttackSeesaw(int32_t seesawViewId, float rotateSpeed);
    void CmdAttackSpeedBall(int32_t playerViewId, int32_t ballViewId, Engine::Vector3 gearPosition,
                            Engine::Vector3 force);
    void PlayerStuck() override;

    // ---------------- server handlers ----------------
    void CmdOnLoseBalanceCommand();
    void CmdOnRegainBalanceCommand();
    void CmdOnUpperBodyLoseBalanceCommand();
    void CmdSetAnimatorSpeedCommand(float value);
    void CmdSetRagdollMasterEnableCommand(bool enable);
    void CmdFrozenCommand(bool enable);
    void CmdSetAttackSpeedCommand(float value);
    void CmdOnJumpAttackCommand();
    void CmdOnAttackCommand(Engine::Vector3 value);
    void CmdOnUserInputCommand(bool hasInput);
    void CmdSetForceRunCommand(bool forceRun);
    void CmdOnFirstJumpCommand();
    void CmdOnDoubleJumpCommand();
    void CmdOnLandCommand(Engine::Vector3 value);
    void CmdOnAttackEndCommand(Engine::Vector3 value);
    void CmdOnSpecialAttackCommand();
    void CmdOnJumpAttackEndCommand();
    void CmdOnAttackPushCommand();
    void CmdOnThrowCommand();
    void CmdSetInRagdollModeCommand(bool mode);
    void CmdPushAttackCommand(const std::string& attackType);
    void CmdSpecialAttackCommand();
    void CmdJumpAttackCommand();
    void CmdAttackSeesawCommand(int32_t seesawViewId, float rotateSpeed);
    void CmdAttackSpeedBallCommand(int32_t playerViewId, int32_t ballViewId, Engine::Vector3 gearPosition,
                                   Engine::Vector3 force);
    // Server: the game time of the last accepted attack request of any kind, -1 before the first.
    double LastAttackRequest() const
    {
        return std::max(lastPushAttackRequest, std::max(lastSpecialAttackRequest, lastJumpAttackRequest));
    }

    // ---------------- relays held by the human character ----------------
    void RpcOnJumpAttack();
    void RpcOnSpecialAttack();
    void RpcOnJumpAttackEnd();
    void RpcOnJumpAttackClient();
    void RpcOnSpecialAttackClient();
    void RpcOnJumpAttackEndClient();

    // ---------------- target calls ----------------
    void TargetRpcPushPlayerTarget();
    void TargetRpcPushPlayerWithPosTarget(const std::string& hitText);
    void TargetRpcBumpedIntoPlayerTarget(const std::string& hitText);
    void TargetRpcJumpAttackTarget();
    void TargetRpcBePushedTarget(Engine::Vector3 attackerForward);
    void TargetRpcBeJumpAttacked(Engine::Vector3 knockBack);

    // ---------------- diagnostic heartbeat ----------------
    Engine::Routine networkHeartbeatTest();
    void CmdHeartbeatTime(int32_t frame, int32_t hour, int32_t minute, int32_t second, int32_t millisecond);
    void RpcHeartbeatTimeClient(int32_t frame, int32_t hour, int32_t minute, int32_t second,
                                int32_t millisecond);
    static std::string HeartbeatText(int32_t frame, float frameDuration, int32_t hour, int32_t minute,
                                     int32_t second, int32_t millisecond);

    // ---------------- fields ----------------
    std::vector<Engine::Ref<Engine::Object>> LocalPlayerOnly;
    bool bNetworkDelayTest = false;
    bool isAttackButtonNormal = true;
    bool isJumpButtonNormal = true;
    std::string attackNormalSprite;
    std::string attackSpecialSprite;
    std::string jumpNormalSprite;
    std::string jumpSpecialSprite;
    int32_t gFrameCount = 0;

    CORVID_RPC_CLASS(Player, PlayerBase, CORVID_RPC(CmdOnLoseBalanceCommand),
                     CORVID_RPC(CmdOnRegainBalanceCommand), CORVID_RPC(CmdOnUpperBodyLoseBalanceCommand),
                     CORVID_RPC(CmdSetAnimatorSpeedCommand), CORVID_RPC(CmdSetRagdollMasterEnableCommand),
                     CORVID_RPC(CmdFrozenCommand), CORVID_RPC(CmdSetAttackSpeedCommand),
                     CORVID_RPC(CmdOnJumpAttackCommand), CORVID_RPC(CmdOnAttackCommand),
                     CORVID_RPC(CmdOnUserInputCommand), CORVID_RPC(CmdSetForceRunCommand),
                     CORVID_RPC(CmdOnFirstJumpCommand), CORVID_RPC(CmdOnDoubleJumpCommand),
                     CORVID_RPC(CmdOnLandCommand), CORVID_RPC(CmdOnAttackEndCommand),
                     CORVID_RPC(CmdOnSpecialAttackCommand), CORVID_RPC(CmdOnJumpAttackEndCommand),
                     CORVID_RPC(CmdOnAttackPushCommand), CORVID_RPC(CmdOnThrowCommand),
                     CORVID_RPC(CmdSetInRagdollModeCommand), CORVID_RPC(CmdPushAttackCommand),
                     CORVID_RPC(CmdSpecialAttackCommand), CORVID_RPC(CmdJumpAttackCommand),
                     CORVID_RPC(CmdAttackSeesawCommand), CORVID_RPC(CmdAttackSpeedBallCommand),
                     CORVID_RPC(RpcOnJumpAttackClient), CORVID_RPC(RpcOnSpecialAttackClient),
                     CORVID_RPC(RpcOnJumpAttackEndClient), CORVID_RPC(TargetRpcPushPlayerTarget),
                     CORVID_RPC(TargetRpcPushPlayerWithPosTarget),
                     CORVID_RPC(TargetRpcBumpedIntoPlayerTarget), CORVID_RPC(TargetRpcJumpAttackTarget),
                     CORVID_RPC(TargetRpcBePushedTarget), CORVID_RPC_SERVER_ONLY(TargetRpcBeJumpAttacked),
                     CORVID_RPC_SERVER_ONLY(TargetRpcFillPlayerStartIndex),
                     CORVID_RPC(RpcHeartbeatTimeClient))

private:
    // The server start-up's kick: refuses the participant with the code; the start-up ends.
    void Kick(Corvid::Network::AuthResult code);
    void ApplyBePushed(Engine::Vector3 attackerForward);
    void ApplyBeJumpAttacked(Engine::Vector3 knockBack);
    Engine::Routine RecordPlayerPosInLast10Sec();
    Engine::Routine ChangeAttackButton();
    Engine::Routine TriggerAttackBtnSpecialEffect();
    Engine::Routine TriggerJumpBtnSpecialEffect();
    // Counts and logs (at the 1st, 2nd, 4th ... time) a refused client command; false.
    bool Refuse(const char* what);
    // An attack request counts when the character is not command-driven and the last one is old enough.
    bool AttackRequestDue(double& last, float interval, const char* what);

    bool isCommandPlayer = false;
    bool isCommandEnabled = false;
    // The owner's room record goes when the phone leaves, possibly before this character: held weakly,
    // with its actor number kept for the roster's leave.
    std::weak_ptr<Corvid::Network::Player> basePlayer;
    int32_t basePlayerNr = -1;
    std::deque<Engine::Vector3> posRecord;
    Engine::RoutineHandle positionRecordRoutine;
    Engine::RoutineHandle attackButtonRoutine;
    int loseBalanceListener = 0;
    int regainBalanceListener = 0;
    // Server: time of the last accepted attack request of each kind, for the request cool-down.
    double lastPushAttackRequest = -1.0;
    double lastSpecialAttackRequest = -1.0;
    double lastJumpAttackRequest = -1.0;
};

template <class T> bool Player::TryGetViewComponent(int32_t viewId, T*& component)
{
    component = nullptr;
    Corvid::Network::CorvidNetworkView* view = Corvid::Network::CorvidNetwork::GetNetworkView(viewId);
    if (view == nullptr)
        return false;
    component = view->template GetComponent<T>();
    return component != nullptr;
}

} // namespace Wobbly
