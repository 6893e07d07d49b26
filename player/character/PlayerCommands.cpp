// Player: the owner's commands and the server's handlers of them.
#include "player/character/Player.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "framework/text/StringFormat.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "player/character/CharacterArgs.h"
#include "player/character/CharacterServices.h"
#include "player/character/PlayerInternal.h"
#include "player/character/SpeedBallTarget.h"
#include "player/walker/AdvancedWalkerController.h"

#include <cmath>

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Engine::Vector3;

namespace
{
// Animator speeds and attack parameters a fair phone relays stay within this.
constexpr float kMaxAnimationValue = 10.0f;
// A gear the character touches lies within this of it.
constexpr float kMaxGearDistance = 15.0f;

// Every number other than that of CatchAttack becomes "SpecialAttack", so the sender always passes
// one of the two names CmdPushAttackCommand accepts.
const char* AttackTypeName(int32_t type)
{
    return type == static_cast<int32_t>(AdvancedWalkerController::AttackType::CatchAttack) ? "CatchAttack"
                                                                                           : "SpecialAttack";
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Commands of the owner (CommandRpc sends only from the view's controller or on a server)

void Player::CmdOnLoseBalance()
{
    // The methods of this group are the sending half. The handler of the same name plus "Command"
    // receives the call on the server, checks its values where it has any to check, and in most
    // cases relays it through an Rpc method.
    CommandRpc("CmdOnLoseBalanceCommand");
}
void Player::CmdOnRegainBalance()
{
    CommandRpc("CmdOnRegainBalanceCommand");
}
void Player::CmdOnUpperBodyLoseBalance()
{
    CommandRpc("CmdOnUpperBodyLoseBalanceCommand");
}
void Player::CmdSetAnimatorSpeed(float value)
{
    CommandRpc("CmdSetAnimatorSpeedCommand", Args(value));
}
void Player::CmdSetRagdollMasterEnable(bool enable)
{
    CommandRpc("CmdSetRagdollMasterEnableCommand", Args(enable));
}
void Player::CmdFrozen(bool enable)
{
    CommandRpc("CmdFrozenCommand", Args(enable));
}
void Player::CmdSetAttackSpeed(float value)
{
    CommandRpc("CmdSetAttackSpeedCommand", Args(value));
}
void Player::CmdOnJumpAttack()
{
    CommandRpc("CmdOnJumpAttackCommand");
}
void Player::CmdOnAttack(Vector3 value)
{
    CommandRpc("CmdOnAttackCommand", Args(value));
}
void Player::CmdOnUserInput(bool hasInput)
{
    CommandRpc("CmdOnUserInputCommand", Args(hasInput));
}
void Player::CmdSetForceRun(bool forceRun)
{
    CommandRpc("CmdSetForceRunCommand", Args(forceRun));
}
void Player::CmdOnFirstJump()
{
    CommandRpc("CmdOnFirstJumpCommand");
}
void Player::CmdOnDoubleJump()
{
    CommandRpc("CmdOnDoubleJumpCommand");
}
void Player::CmdOnLand(Vector3 value)
{
    CommandRpc("CmdOnLandCommand", Args(value));
}
void Player::CmdOnAttackEnd(Vector3 value)
{
    CommandRpc("CmdOnAttackEndCommand", Args(value));
}
void Player::CmdOnSpecialAttack()
{
    CommandRpc("CmdOnSpecialAttackCommand");
}
void Player::CmdOnJumpAttackEnd()
{
    // Authority is tested here as well, ahead of the sender check CommandRpc makes itself.
    if (hasAuthority())
        CommandRpc("CmdOnJumpAttackEndCommand");
}
void Player::CmdOnAttackPush()
{
    CommandRpc("CmdOnAttackPushCommand");
}
void Player::CmdOnThrow()
{
    CommandRpc("CmdOnThrowCommand");
}
void Player::CmdSetInRagdollMode(bool mode)
{
    CommandRpc("CmdSetInRagdollModeCommand", Args(mode));
}
void Player::CmdPushAttack(int32_t attackType)
{
    // The attack type travels as text and not as a number, so these names must match the strings
    // compared in CmdPushAttackCommand.
    CommandRpc("CmdPushAttackCommand", Args(std::string(AttackTypeName(attackType))));
}
void Player::CmdSpecialAttack()
{
    CommandRpc("CmdSpecialAttackCommand");
}
void Player::CmdJumpAttack()
{
    CommandRpc("CmdJumpAttackCommand");
}
void Player::CmdAttackSeesaw(int32_t seesawViewId, float rotateSpeed)
{
    CommandRpc("CmdAttackSeesawCommand", Args(seesawViewId, rotateSpeed));
}
void Player::CmdAttackSpeedBall(int32_t playerViewId, int32_t ballViewId, Vector3 gearPosition, Vector3 force)
{
    // The view id is sent along, but the server accepts it only if it equals that of the receiving
    // character.
    CommandRpc("CmdAttackSpeedBallCommand", Args(playerViewId, ballViewId, gearPosition, force));
}

void Player::PlayerStuck()
{
    // The flag limits this to one command: the first call sends and sets it, later calls return
    // here until something clears it.
    if (isStuck)
        return;
    CommandRpc("CmdPlayerStuck");
    isStuck = true;
}

// ---------------------------------------------------------------------------------------------
// Server handlers

bool Player::Refuse(const char* what)
{
    // The count and itself minus one share no bit only at powers of two: 4 & 3 is 0 and logs, 5 &
    // 4 is 4 and stays quiet. The constant false result lets a bool check return the refusal
    // directly, while void handlers discard it.
    ++refusedCommands;
    // At the 1st, 2nd, 4th ... refusal: a hostile phone cannot flood the log.
    if ((refusedCommands & (refusedCommands - 1)) == 0)
        Engine::Log::Warning(FrameWork::Format("Refused {0} from actor {1} on {2} ({3} so far)", what,
                                               GetPlayerNr(), GetName(), refusedCommands));
    return false;
}

// Admits an attack request only if enough time has passed since the last one admitted. Each kind
// of attack passes its own time, so a push does not delay a special attack.
bool Player::AttackRequestDue(double& last, float interval, const char* what)
{
    // The server simulates a command-driven character and decides its attacks itself.
    if (IsCommandEnabled())
        return Refuse(what);
    const double now = Engine::Time::TimeSinceStartAsDouble();
    // A negative time means nothing was admitted yet, so the first request passes. A refusal does
    // not move the time: with 0.2 seconds and a request admitted at 10.0, one at 10.1 is refused
    // and one at 10.3 still passes.
    if (last >= 0.0 && now - last < interval)
        return Refuse(what);
    last = now;
    return true;
}

void Player::CmdOnLoseBalanceCommand()
{
    RpconLoseBalance();
}
void Player::CmdOnRegainBalanceCommand()
{
    RpconRegainBalance();
}
void Player::CmdOnUpperBodyLoseBalanceCommand()
{
    RpconUpperBodyLoseBalance();
}
void Player::CmdSetAnimatorSpeedCommand(float value)
{
    // NaN would slip through both range comparisons, as each is false for it, hence the finite
    // test. Values from 0 to 10 inclusive are relayed.
    if (!std::isfinite(value) || value < 0.0f || value > kMaxAnimationValue)
        return (void)Refuse("CmdSetAnimatorSpeedCommand");
    RpcSetAnimatorSpeed(value);
}
void Player::CmdSetRagdollMasterEnableCommand(bool enable)
{
    RpcSetRagdollMasterEnable(enable);
}
void Player::CmdFrozenCommand(bool enable)
{
    RpcFrozen(enable);
}
void Player::CmdSetAttackSpeedCommand(float value)
{
    // Unlike the animator speed this one may be negative, so the range is -10 to 10.
    if (!std::isfinite(value) || value < -kMaxAnimationValue || value > kMaxAnimationValue)
        return (void)Refuse("CmdSetAttackSpeedCommand");
    RpcSetAttackSpeed(value);
}
void Player::CmdOnJumpAttackCommand()
{
    RpcOnJumpAttack();
}
void Player::CmdOnAttackCommand(Vector3 value)
{
    // A vector with a NaN or infinite part is stopped here, before it is relayed to the other
    // players.
    if (!PlayerInternal::Finite(value))
        return (void)Refuse("CmdOnAttackCommand");
    RpcOnAttack(value);
}
void Player::CmdOnUserInputCommand(bool hasInput)
{
    RpcOnUserInput(hasInput);
}
void Player::CmdSetForceRunCommand(bool forceRun)
{
    RpcSetForceRun(forceRun);
}
void Player::CmdOnFirstJumpCommand()
{
    // A command-driven character's jumps are relayed by the server's own simulation of it.
    if (!IsCommandEnabled())
        RpcOnFirstJump();
}
void Player::CmdOnDoubleJumpCommand()
{
    // The same rule as for the first jump: for a command-driven character the request is dropped
    // without counting as a refusal.
    if (!IsCommandEnabled())
        RpcOnDoubleJump();
}
void Player::CmdOnLandCommand(Vector3 value)
{
    if (!PlayerInternal::Finite(value))
        return (void)Refuse("CmdOnLandCommand");
    RpcOnLand(value);
}
void Player::CmdOnAttackEndCommand(Vector3 value)
{
    if (!PlayerInternal::Finite(value))
        return (void)Refuse("CmdOnAttackEndCommand");
    RpcOnAttackEnd(value);
}
void Player::CmdOnSpecialAttackCommand()
{
    RpcOnSpecialAttack();
}
void Player::CmdOnJumpAttackEndCommand()
{
    RpcOnJumpAttackEnd();
}
void Player::CmdOnAttackPushCommand()
{
    RpcOnAttackPush();
}
void Player::CmdOnThrowCommand()
{
    RpcOnThrow();
}
void Player::CmdSetInRagdollModeCommand(bool mode)
{
    RpcSetInRagdollMode(mode);
}

void Player::CmdPushAttackCommand(const std::string& attackType)
{
    // An unknown name is logged and dropped before the timing check, so it does not use up the
    // sender's next attack. Both known names lead to the same detection.
    if (attackType != "CatchAttack" && attackType != "SpecialAttack")
    {
        Engine::Log::Error(
            FrameWork::Format("Could not parse {0} to type AdvancedWalkerController.AttackType", attackType));
        return;
    }
    // The push duration doubles as the shortest gap between two requests; 0.2 seconds stands in
    // when there is no walker.
    const float window = controller != nullptr ? controller->pushAttackDuration : 0.2f;
    if (!AttackRequestDue(lastPushAttackRequest, window, "CmdPushAttackCommand"))
        return;
    StartPlayerAttackDetect();
}

void Player::CmdSpecialAttackCommand()
{
    const float window = controller != nullptr ? controller->pushAttackDuration : 0.2f;
    // Special attacks use the push duration too but keep their own time, so one may follow a push
    // immediately.
    if (!AttackRequestDue(lastSpecialAttackRequest, window, "CmdSpecialAttackCommand"))
        return;
    StartPlayerAttackDetect();
}

void Player::CmdJumpAttackCommand()
{
    // A fair phone lands one jump attack per cool-down; half of it leaves room for network jitter.
    const float interval = controller != nullptr ? controller->jumpAttackCD * 0.5f : 0.75f;
    // With a cool-down of 1.5 seconds requests must be at least 0.75 apart, which is also the gap
    // used without a walker.
    if (!AttackRequestDue(lastJumpAttackRequest, interval, "CmdJumpAttackCommand"))
        return;
    JumpAttackOnServer();
}

void Player::CmdAttackSeesawCommand(int32_t seesawViewId, float rotateSpeed)
{
    // A speed that is not finite counts as a refusal, while an unknown view id is dropped quietly
    // below.
    if (!std::isfinite(rotateSpeed))
        return (void)Refuse("CmdAttackSeesawCommand");
    if (CorvidNetwork::GetNetworkView(seesawViewId) == nullptr)
        return;
    if (ICharacterGear* gear = ICharacterGear::Current())
        gear->AttackSeesaw(seesawViewId, rotateSpeed, *this);
}

// The finite tests must precede the distance test, because a distance of NaN is never greater than
// the limit and would pass. The distance runs from the named gear position to the character's
// position on the server: 15 is accepted, 16 refused.
void Player::CmdAttackSpeedBallCommand(int32_t playerViewId, int32_t ballViewId, Vector3 gearPosition,
                                       Vector3 force)
{
    // A phone kicks only with its own character, and only a ball near it.
    if (playerViewId != ViewId() || !PlayerInternal::Finite(gearPosition) || !PlayerInternal::Finite(force) ||
        Vector3::Distance(gearPosition, GetTransform()->Position()) > kMaxGearDistance)
        return (void)Refuse("CmdAttackSpeedBallCommand");
    // A ball that no longer exists, or an object that is no kick target, ends the command quietly.
    // Only a target that turns the kick down counts as a refusal.
    Corvid::Network::CorvidNetworkView* ball = CorvidNetwork::GetNetworkView(ballViewId);
    if (ball == nullptr)
        return;
    // The kick is always this character's, whatever view id the phone named.
    if (ISpeedBallTarget* target = ball->GetSceneObject()->GetComponent<ISpeedBallTarget>())
        if (!target->KickFromCommand(*this, gearPosition, force))
            return (void)Refuse("CmdAttackSpeedBallCommand");
}

} // namespace Wobbly
