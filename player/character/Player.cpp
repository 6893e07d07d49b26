#include "player/character/Player.h"

#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

Player::Player() {}

Player::~Player() = default;

void Player::OnStartServer() {}

void Player::OnStartClient() {}

void Player::OnStartLocalPlayer() {}

void Player::OnCreated() {}

void Player::OnDestroyed() {}

int32_t Player::GetPlayerNr() const
{
    return 0;
}

void Player::CreateAvatarOnServer() {}

void Player::SetRagdollMaster() {}

void Player::SendPlayerInfoToTarget(Player& target)
{
    (void)target;
}

void Player::FillPlayerStartIndex(int32_t index)
{
    (void)index;
}

void Player::TargetRpcFillPlayerStartIndex(int32_t index)
{
    (void)index;
}

void Player::HandleSelfPlayerRagdollMasterSettings() {}

void Player::HandleClientRagdollMasterSettings() {}

void Player::SetRagdollMasterOnClient(bool remote, bool changeListeners)
{
    (void)remote;
    (void)changeListeners;
}

void Player::HandleUselessBehaviours() {}

void Player::SetAttackButtonToSpecial() {}

void Player::SetAttackButtonToNormal() {}

void Player::SetJumpButtonToSpecial() {}

void Player::SetJumpButtonToNormal() {}

std::string Player::ButtonSkinName(const std::string& skin)
{
    (void)skin;
    return {};
}

std::string Player::GetPosRecordString()
{
    return {};
}

void Player::OnAttackPlayer(Engine::SceneObject& detected)
{
    (void)detected;
}

void Player::BeAttackedByCatch(Engine::SceneObject& detected)
{
    (void)detected;
}

void Player::BeAttackedBySpecial(Engine::SceneObject& detected)
{
    (void)detected;
}

void Player::BeJumpAttacked(PlayerBase& attacker, Engine::Vector3 knockBack)
{
    (void)attacker;
    (void)knockBack;
}

void Player::BeCommonAttacked(PlayerBase& attacker, AdvancedWalkerController& attackerWalker)
{
    (void)attacker;
    (void)attackerWalker;
}

void Player::BeCatchAttacked(PlayerBase& attacker, AdvancedWalkerController& attackerWalker)
{
    (void)attacker;
    (void)attackerWalker;
}

void Player::JumpAttackOnServer() {}

void Player::TargetRpcPushPlayer(Corvid::Network::Player* participant)
{
    (void)participant;
}

void Player::TargetRpcPushPlayerWithPos(Corvid::Network::Player* participant, const std::string& hitText)
{
    (void)participant;
    (void)hitText;
}

void Player::TargetRpcBumpedIntoPlayer(Corvid::Network::Player* participant, const std::string& hitText)
{
    (void)participant;
    (void)hitText;
}

void Player::TargetRpcJumpAttack(Corvid::Network::Player* participant)
{
    (void)participant;
}

void Player::CmdOnLoseBalance() {}

void Player::CmdOnRegainBalance() {}

void Player::CmdOnUpperBodyLoseBalance() {}

void Player::CmdSetAnimatorSpeed(float value)
{
    (void)value;
}

void Player::CmdSetRagdollMasterEnable(bool enable)
{
    (void)enable;
}

void Player::CmdFrozen(bool enable)
{
    (void)enable;
}

void Player::CmdSetAttackSpeed(float value)
{
    (void)value;
}

void Player::CmdOnJumpAttack() {}

void Player::CmdOnAttack(Engine::Vector3 value)
{
    (void)value;
}

void Player::CmdOnUserInput(bool hasInput)
{
    (void)hasInput;
}

void Player::CmdSetForceRun(bool forceRun)
{
    (void)forceRun;
}

void Player::CmdOnFirstJump() {}

void Player::CmdOnDoubleJump() {}

void Player::CmdOnLand(Engine::Vector3 value)
{
    (void)value;
}

void Player::CmdOnAttackEnd(Engine::Vector3 value)
{
    (void)value;
}

void Player::CmdOnSpecialAttack() {}

void Player::CmdOnJumpAttackEnd() {}

void Player::CmdOnAttackPush() {}

void Player::CmdOnThrow() {}

void Player::CmdSetInRagdollMode(bool mode)
{
    (void)mode;
}

void Player::CmdPushAttack(int32_t attackType)
{
    (void)attackType;
}

void Player::CmdSpecialAttack() {}

void Player::CmdJumpAttack() {}

void Player::CmdAttackSeesaw(int32_t seesawViewId, float rotateSpeed)
{
    (void)seesawViewId;
    (void)rotateSpeed;
}

void Player::CmdAttackSpeedBall(int32_t playerViewId, int32_t ballViewId, Engine::Vector3 gearPosition,
                                Engine::Vector3 force)
{
    (void)playerViewId;
    (void)ballViewId;
    (void)gearPosition;
    (void)force;
}

void Player::PlayerStuck() {}

void Player::CmdOnLoseBalanceCommand() {}

void Player::CmdOnRegainBalanceCommand() {}

void Player::CmdOnUpperBodyLoseBalanceCommand() {}

void Player::CmdSetAnimatorSpeedCommand(float value)
{
    (void)value;
}

void Player::CmdSetRagdollMasterEnableCommand(bool enable)
{
    (void)enable;
}

void Player::CmdFrozenCommand(bool enable)
{
    (void)enable;
}

void Player::CmdSetAttackSpeedCommand(float value)
{
    (void)value;
}

void Player::CmdOnJumpAttackCommand() {}

void Player::CmdOnAttackCommand(Engine::Vector3 value)
{
    (void)value;
}

void Player::CmdOnUserInputCommand(bool hasInput)
{
    (void)hasInput;
}

void Player::CmdSetForceRunCommand(bool forceRun)
{
    (void)forceRun;
}

void Player::CmdOnFirstJumpCommand() {}

void Player::CmdOnDoubleJumpCommand() {}

void Player::CmdOnLandCommand(Engine::Vector3 value)
{
    (void)value;
}

void Player::CmdOnAttackEndCommand(Engine::Vector3 value)
{
    (void)value;
}

void Player::CmdOnSpecialAttackCommand() {}

void Player::CmdOnJumpAttackEndCommand() {}

void Player::CmdOnAttackPushCommand() {}

void Player::CmdOnThrowCommand() {}

void Player::CmdSetInRagdollModeCommand(bool mode)
{
    (void)mode;
}

void Player::CmdPushAttackCommand(const std::string& attackType)
{
    (void)attackType;
}

void Player::CmdSpecialAttackCommand() {}

void Player::CmdJumpAttackCommand() {}

void Player::CmdAttackSeesawCommand(int32_t seesawViewId, float rotateSpeed)
{
    (void)seesawViewId;
    (void)rotateSpeed;
}

void Player::CmdAttackSpeedBallCommand(int32_t playerViewId, int32_t ballViewId, Engine::Vector3 gearPosition,
                                       Engine::Vector3 force)
{
    (void)playerViewId;
    (void)ballViewId;
    (void)gearPosition;
    (void)force;
}

void Player::RpcOnJumpAttack() {}

void Player::RpcOnSpecialAttack() {}

void Player::RpcOnJumpAttackEnd() {}

void Player::RpcOnJumpAttackClient() {}

void Player::RpcOnSpecialAttackClient() {}

void Player::RpcOnJumpAttackEndClient() {}

void Player::TargetRpcPushPlayerTarget() {}

void Player::TargetRpcPushPlayerWithPosTarget(const std::string& hitText)
{
    (void)hitText;
}

void Player::TargetRpcBumpedIntoPlayerTarget(const std::string& hitText)
{
    (void)hitText;
}

void Player::TargetRpcJumpAttackTarget() {}

void Player::TargetRpcBePushedTarget(Engine::Vector3 attackerForward)
{
    (void)attackerForward;
}

void Player::TargetRpcBeJumpAttacked(Engine::Vector3 knockBack)
{
    (void)knockBack;
}

Engine::Routine Player::networkHeartbeatTest()
{
    return {};
}

void Player::CmdHeartbeatTime(int32_t frame, int32_t hour, int32_t minute, int32_t second,
                              int32_t millisecond)
{
    (void)frame;
    (void)hour;
    (void)minute;
    (void)second;
    (void)millisecond;
}

void Player::RpcHeartbeatTimeClient(int32_t frame, int32_t hour, int32_t minute, int32_t second,
                                    int32_t millisecond)
{
    (void)frame;
    (void)hour;
    (void)minute;
    (void)second;
    (void)millisecond;
}

std::string Player::HeartbeatText(int32_t frame, float frameDuration, int32_t hour, int32_t minute,
                                  int32_t second, int32_t millisecond)
{
    (void)frame;
    (void)frameDuration;
    (void)hour;
    (void)minute;
    (void)second;
    (void)millisecond;
    return {};
}

} // namespace Wobbly
