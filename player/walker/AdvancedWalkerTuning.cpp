// The walker's tuning from its tuning asset, movement statuses, and the factor lists through which
// items and gear slow a character down or speed it up without knowing of each other.
#include "engine/ragdoll/RagdollBehaviour.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "player/character/AnimationControl.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/TurnTowardControllerVelocity.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{

namespace
{
constexpr const char* kConfigMissing = "Load Payer Config Data Failed";

// Any runtime type other than client counts as a server here, so a host relays directly instead of
// sending a command to itself.
bool IsServerProcess()
{
    return Corvid::Network::NetworkBehaviorAdapter::RuntimeType != Wobbly::RuntimeType::client;
}
} // namespace

// Installs the asset and drops any status in effect back to Normal, which copies the asset's
// values into the walker's fields. Replacing curActiveConfig by itself would leave the fields on
// the previous asset's numbers.
void AdvancedWalkerController::SetupPlayerConfigData(std::shared_ptr<const PlayerConfigData> config)
{
    if (!config)
    {
        Engine::Log::Error(kConfigMissing);
        // The level's own asset stands in for a missing one. With no current level the config
        // stays null, and UpdatePlayerConfigStatus then logs again and leaves the tuning fields as
        // they were.
        if (const IWalkerLevel* level = IWalkerLevel::Current())
            config = level->FallbackPlayerConfigData();
    }
    curActiveConfig = std::move(config);
    UpdatePlayerConfigStatus(PlayerConfigStatus::Normal);
}

// Copies the base values from the asset first and then lays the overrides of one status on top.
// Because the base is restored on each call, statuses never mix: going from Ghost straight to
// Gravity brings enableAttack back to its base value before the gravity fields are replaced.
void AdvancedWalkerController::UpdatePlayerConfigStatus(PlayerConfigStatus status)
{
    const PlayerConfigData* c = curActiveConfig.get();
    // Returning here keeps both the tuning fields and curActiveStatus, so the recorded status
    // still matches the values in use.
    if (c == nullptr)
    {
        Engine::Log::Error(kConfigMissing);
        return;
    }
    speedUpAcc = c->speedUpAcc;
    speedCutAcc = c->speedCutAcc;
    startSpeed = c->startSpeed;
    moveSpeed = c->moveSpeed;
    dashSpeedUpAcc = c->dashSpeedUpAcc;
    dashSpeed = c->dashSpeed;
    dashExitDelay = c->dashExitDelay;
    startInputDelay = c->startInputDelay;
    inputDelay = c->startInputDelay;
    turnInputDelay = c->turnInputDelay;
    turnMinSpeed = c->turnMinSpeed;
    attackDashDistance = c->attackDashDistance;
    pauseBeforeAttack = c->pauseBeforeAttack;
    ghostPauseAttackAfterCD = c->ghostPauseAttackAfterCD;
    ghostAttackDashDistance = c->ghostAttackDashDistance;
    // Taken from the walker's own clampToRun setting, not from the asset.
    ClampToRun = clampToRun;
    // The turn speed is pushed to the turning component when the asset's amount differs from the
    // last one applied. A status change with the same asset therefore does not overwrite a turn
    // speed that something else has set on that component.
    if (std::fabs(c->turnSpeedAmount - turnSpeedAmount) > 0.0001f)
    {
        UpdateTurnSpeed(c->turnSpeedAmount);
        turnSpeedAmount = c->turnSpeedAmount;
    }
    firstJumpSpeed = c->firstJumpSpeed;
    firstJumpHoldSpeed = c->firstJumpHoldSpeed;
    doubleJumpSpeed = c->doubleJumpSpeed;
    gravity = c->gravity;
    gravityOnGround = c->gravityOnGround;
    airControl = c->airControl;
    timeInSkyCanJump = c->timeInSkyCanJump;
    jumpAttackDurationTime = c->jumpAttackDurationTime;
    jumpCalm = c->jumpCalm;
    jumpKeyHoldMaxTime = c->jumpKeyHoldMaxTime;
    jumpAttackDistance = c->jumpAttackDistance;
    jumpAttackFallingSpeed = c->jumpAttackFallingSpeed;
    jumpAttackPower = c->jumpAttackPower;
    jumpAttackRadius = c->jumpAttackRadius;
    jumpAttackCD = c->jumpAttackCD;
    pushPower = c->pushPower;
    pushAttackDuration = c->pushAttackDuration;
    ghostPushAttackStandDuration = c->ghostPushAttackStandDuration;
    enableAttack = c->enableAttack;
    enableDoubleJump = c->enableDoubleJump;
    enableAirAttack = c->enableAirAttack;
    enableSpeedUpRun = c->enableSpeedUpRun;
    if (Engine::RagdollBehaviour* behaviour = GetRagdollBehaviour())
    {
        behaviour->getUpDelay = c->ragdollGetUpDelay;
        behaviour->regainPinSpeed = c->ragdollGetUpSpeed;
    }
    // This has to follow the base copy, which would otherwise overwrite the overrides. A field
    // that a case does not mention keeps its base value; Slow, for instance, leaves the jump and
    // gravity fields alone.
    switch (status)
    {
    case PlayerConfigStatus::Normal:
        break;
    case PlayerConfigStatus::Ice:
        speedUpAcc = c->iceSpeedUpAcc;
        speedCutAcc = c->iceSpeedCutAcc;
        startSpeed = c->iceStartSpeed;
        moveSpeed = c->iceMoveSpeed;
        startInputDelay = c->iceStartInputDelay;
        turnInputDelay = c->iceTurnInputDelay;
        dashSpeed = c->iceDashSpeed;
        dashSpeedUpAcc = c->iceDashSpeedUpAcc;
        dashExitDelay = c->iceDashExitDelay;
        attackDashDistance = c->iceAttackDashDistance;
        break;
    case PlayerConfigStatus::Gravity:
        firstJumpSpeed = c->gravityFirstJumpSpeed;
        doubleJumpSpeed = c->gravityDoubleJumpSpeed;
        gravity = c->gravityGravity;
        gravityOnGround = c->gravityGravityOnGround;
        break;
    case PlayerConfigStatus::Slow:
        speedUpAcc = c->slowSpeedUpAcc;
        speedCutAcc = c->slowSpeedCutAcc;
        startSpeed = c->slowStartSpeed;
        moveSpeed = c->slowMoveSpeed;
        dashSpeed = c->slowDashSpeed;
        dashSpeedUpAcc = c->slowDashSpeedUpAcc;
        break;
    case PlayerConfigStatus::Elastic:
        firstJumpSpeed = c->elasticFirstJumpSpeed;
        doubleJumpSpeed = c->elasticDoubleJumpSpeed;
        gravity = c->elasticGravity;
        gravityOnGround = c->elasticGravityOnGround;
        airControl = c->elasticAirControl;
        break;
    case PlayerConfigStatus::Ghost:
        speedUpAcc = c->ghostSpeedUpAcc;
        speedCutAcc = c->ghostSpeedCutAcc;
        startSpeed = c->ghostStartSpeed;
        moveSpeed = c->ghostMoveSpeed;
        enableAttack = c->ghostEnableAttack;
        pauseBeforeAttack = c->ghostPauseBeforeAttack;
        pushAttackDuration = c->ghostPushAttackDuration;
        ghostPushAttackStandDuration = c->ghostPushAttackStandDuration;
        break;
    }
    curActiveStatus = status;
}

// Requests a status change that takes effect later, through a routine. The level state is checked
// at the time of the request: in an ending or finished level any status turns into Normal.
// UpdatePlayerConfigStatus is the immediate form and makes no such check.
void AdvancedWalkerController::StartApplyPlayerConfigStatus(PlayerConfigStatus status)
{
    if (const IWalkerLevel* level = IWalkerLevel::Current())
    {
        if (level->State() == GameState::Ending || level->State() == GameState::Over)
            status = PlayerConfigStatus::Normal;
    }
    // The latest request wins. Without this stop, an earlier routine still waiting for the ground
    // could finish beside the new one and apply its outdated status.
    StopModifyResume();
    speedModifyResume = StartRoutine(ApplyPlayerConfigStatus(status));
}

// The status is a by-value parameter, so the routine keeps its own copy while suspended.
Engine::Routine AdvancedWalkerController::ApplyPlayerConfigStatus(PlayerConfigStatus status)
{
    // Two end-of-frame waits come before the ground check, so even a standing character keeps its
    // old status until the second of them has passed.
    co_await Engine::WaitForEndOfFrame();
    co_await Engine::WaitForEndOfFrame();
    // A status never changes in mid-air.
    if (!IsGrounded())
        co_await Engine::WaitUntil([this] { return IsGrounded(); });
    UpdatePlayerConfigStatus(status);
}

void AdvancedWalkerController::StopModifyResume()
{
    if (speedModifyResume)
        StopRoutine(speedModifyResume);
    // Clearing the handle makes a repeated call do nothing.
    speedModifyResume = {};
}

// Factors of one direction do not stack: the largest above 1 is multiplied by the smallest below
// 1. So {1.6, 0.5} gives 0.8, {0.5, 0.7} gives 0.5 rather than 0.35, and an empty list gives 1.
// The order of the entries does not matter.
float AdvancedWalkerController::GetCalculateSpeedScale(const std::vector<float>& list)
{
    float strongestUp = 1.0f;
    float strongestDown = 1.0f;
    for (float x : list)
    {
        // A factor of exactly 1 matches neither branch. A negative one is raised to 0, so it stops
        // the character instead of reversing the sign of the result.
        if (x > strongestUp)
            strongestUp = x;
        else if (x < strongestDown)
            strongestDown = std::max(0.0f, x);
    }
    return strongestUp * strongestDown;
}

// Removes a single entry, so when two items applied 1.6 and one ends, the other's entry remains.
// The comparison is exact, so a caller must revoke the very value it applied; a value that is not
// in the list is ignored.
void AdvancedWalkerController::RemoveFactor(std::vector<float>& list, float factor)
{
    const auto it = std::find(list.begin(), list.end(), factor);
    if (it != list.end())
        list.erase(it);
}

// Each call adds an entry, duplicates included, and needs its own RevokeMovementScale with the
// same factor. The other three lists follow the same pairing.
void AdvancedWalkerController::ApplyMovementScale(float factor)
{
    movementScales.push_back(factor);
    CalculateMovementScale();
}

void AdvancedWalkerController::RevokeMovementScale(float factor)
{
    // The scale is rebuilt from the remaining entries rather than divided by the factor, so a
    // weaker factor hidden until now takes over and no rounding error builds up.
    RemoveFactor(movementScales, factor);
    CalculateMovementScale();
}

void AdvancedWalkerController::ApplySpeedUpScale(float factor)
{
    speedUpScales.push_back(factor);
    CalculateSpeedUpScale();
}

void AdvancedWalkerController::RevokeSpeedUpScale(float factor)
{
    RemoveFactor(speedUpScales, factor);
    CalculateSpeedUpScale();
}

void AdvancedWalkerController::ApplyJumpMovementScale(float factor)
{
    jumpMovementScales.push_back(factor);
    CalculateJumpMovementScale();
}

void AdvancedWalkerController::RevokeJumpMovementScale(float factor)
{
    RemoveFactor(jumpMovementScales, factor);
    CalculateJumpMovementScale();
}

void AdvancedWalkerController::ApplyAnimationSpeedScale(float factor)
{
    animationSpeedScales.push_back(factor);
    CalculateAnimationSpeedScale();
}

void AdvancedWalkerController::RevokeAnimationSpeedScale(float factor)
{
    RemoveFactor(animationSpeedScales, factor);
    CalculateAnimationSpeedScale();
}

void AdvancedWalkerController::CalculateMovementScale()
{
    movementScale = GetCalculateSpeedScale(movementScales);
}

void AdvancedWalkerController::CalculateSpeedUpScale()
{
    speedUpScale = GetCalculateSpeedScale(speedUpScales);
}

void AdvancedWalkerController::CalculateJumpMovementScale()
{
    jumpMovementScale = GetCalculateSpeedScale(jumpMovementScales);
}

void AdvancedWalkerController::CalculateAnimationSpeedScale()
{
    // Goes through the setter rather than a plain field, so a changed result also reaches the
    // animation and the network calls.
    SetAnimatorSpeed(GetCalculateSpeedScale(animationSpeedScales));
}

void AdvancedWalkerController::Reset()
{
    // The lists are emptied before the scales are recomputed, which brings these three back to 1.
    // An item that revokes its factor afterwards finds no entry, and the scale stays as it is.
    speedUpScales.clear();
    movementScales.clear();
    animationSpeedScales.clear();
    CalculateSpeedUpScale();
    CalculateMovementScale();
    CalculateAnimationSpeedScale();
    Raise(WalkerCall::DestroySpeedUpEffect);
}

void AdvancedWalkerController::SetAnimatorSpeed(float value)
{
    if (animationControl != nullptr)
        animationControl->SetAnimatorSpeed(value);
    if (std::fabs(value - animatorSpeedScale) > 0.01f)
    {
        WalkerCallArgs args;
        args.value = value;
        // A local human on a client sends a command, and on a server process relays at once. A bot
        // is relayed by the server process, and its copies on clients stay silent.
        if (IsLocalHuman())
            Raise(IsServerProcess() ? WalkerCall::RpcSetAnimatorSpeed : WalkerCall::CmdSetAnimatorSpeed,
                  args);
        else if (IsBot() && IsServerProcess())
            Raise(WalkerCall::RpcSetAnimatorSpeed, args);
    }
    // Stored after the comparison above, which needs the previous value.
    animatorSpeedScale = value;
}

// Unlike SetAnimatorSpeed this has no change test, so repeated calls with the same value are
// raised again. On a server process a human is relayed whether or not it is the local player; on a
// client just the local player sends the command.
void AdvancedWalkerController::SetForceRun(bool value)
{
    if (animationControl != nullptr)
        animationControl->SetForceRun(value);
    WalkerCallArgs args;
    args.flag = value;
    if (IsHuman())
    {
        if (IsServerProcess())
            Raise(WalkerCall::RpcSetForceRun, args);
        else if (selfPlayer->IsLocalPlayer())
            Raise(WalkerCall::CmdSetForceRun, args);
    }
    else if (IsBot() && IsServerProcess())
    {
        Raise(WalkerCall::RpcSetForceRun, args);
    }
}

// Looks for the turning component on the first child alone, so the model has to be child 0. The
// amount is scaled by 100: 12 in the asset becomes a turnSpeed of 1200. Without a child or the
// component the call does nothing.
void AdvancedWalkerController::UpdateTurnSpeed(float speed)
{
    Engine::Transform* own = GetTransform();
    if (own->ChildCount() == 0)
        return;
    if (auto* turner = own->GetChild(0)->GetSceneObject()->GetComponent<TurnTowardControllerVelocity>())
        turner->turnSpeed = speed * 100.0f;
}

} // namespace Wobbly
