/*
 * Loads a character type's tuning values, derives that type from a rig's name, and lists the
 * values by name for the engine's field visitor. Code that has only a rig name calls
 * CharacterTypeOfRig first and passes the result to Load, which turns it into a resource address.
 * The data is handed out as const, so callers read the tuning but cannot change it through the
 * pointer.
 */
#include "player/walker/PlayerConfigData.h"

#include "framework/loading/ResourceLoader.h"

namespace Wobbly
{

// The type is appended to the prefix unchanged, so its spelling and case must match the resource's
// address exactly.
std::shared_ptr<const PlayerConfigData> PlayerConfigData::Load(std::string_view characterType)
{
    std::string address(kAssetPrefix);
    address += characterType;
    return FrameWork::ResourceLoader::Load<PlayerConfigData>(address);
}

// Keeps what stands before the first underscore: "Abc_Rig_2" gives "Abc". A name without an
// underscore is returned whole, and one that starts with an underscore gives an empty string. The
// result is a copy, so it may outlive the view passed in.
std::string PlayerConfigData::CharacterTypeOfRig(std::string_view rigName)
{
    const size_t underscore = rigName.find('_');
    return std::string(underscore == std::string_view::npos ? rigName : rigName.substr(0, underscore));
}

// Each key repeats its member's spelling. A new tuning value needs a line here as well as a
// member, or the visitor never sees it. The plain values come first, followed by sets whose prefix
// marks a variant of a plain value, as iceMoveSpeed is to moveSpeed.
void PlayerConfigData::Fields(Engine::FieldVisitor& f)
{
    f.Field("enableAttack", enableAttack);
    f.Field("enableDoubleJump", enableDoubleJump);
    f.Field("enableAirAttack", enableAirAttack);
    f.Field("enableSpeedUpRun", enableSpeedUpRun);
    f.Field("ragdollGetUpDelay", ragdollGetUpDelay);
    f.Field("ragdollGetUpSpeed", ragdollGetUpSpeed);
    f.Field("speedUpAcc", speedUpAcc);
    f.Field("speedCutAcc", speedCutAcc);
    f.Field("startSpeed", startSpeed);
    f.Field("moveSpeed", moveSpeed);
    f.Field("startInputDelay", startInputDelay);
    f.Field("turnInputDelay", turnInputDelay);
    f.Field("turnMinSpeed", turnMinSpeed);
    f.Field("turnSpeedAmount", turnSpeedAmount);
    f.Field("dashSpeedUpAcc", dashSpeedUpAcc);
    f.Field("dashSpeed", dashSpeed);
    f.Field("dashExitDelay", dashExitDelay);
    f.Field("inertiaPower", inertiaPower);
    f.Field("inertiaMaxSpeed", inertiaMaxSpeed);
    f.Field("attackDashDistance", attackDashDistance);
    f.Field("pauseBeforeAttack", pauseBeforeAttack);
    f.Field("firstJumpSpeed", firstJumpSpeed);
    f.Field("firstJumpHoldSpeed", firstJumpHoldSpeed);
    f.Field("doubleJumpSpeed", doubleJumpSpeed);
    f.Field("gravity", gravity);
    f.Field("gravityOnGround", gravityOnGround);
    f.Field("airControl", airControl);
    f.Field("timeInSkyCanJump", timeInSkyCanJump);
    f.Field("jumpCalm", jumpCalm);
    f.Field("jumpKeyHoldMaxTime", jumpKeyHoldMaxTime);
    f.Field("attackDurationTime", attackDurationTime);
    f.Field("jumpAttackDurationTime", jumpAttackDurationTime);
    f.Field("jumpAttackCD", jumpAttackCD);
    f.Field("jumpAttackDistance", jumpAttackDistance);
    f.Field("jumpAttackFallingSpeed", jumpAttackFallingSpeed);
    f.Field("jumpAttackPower", jumpAttackPower);
    f.Field("jumpAttackRadius", jumpAttackRadius);
    f.Field("pushPower", pushPower);
    f.Field("pushAttackDuration", pushAttackDuration);
    // The ice set covers running, turning and dashing only. It has no jump or gravity values, and
    // no counterpart to turnSpeedAmount.
    f.Field("iceSpeedUpAcc", iceSpeedUpAcc);
    f.Field("iceSpeedCutAcc", iceSpeedCutAcc);
    f.Field("iceStartSpeed", iceStartSpeed);
    f.Field("iceMoveSpeed", iceMoveSpeed);
    f.Field("iceStartInputDelay", iceStartInputDelay);
    f.Field("iceTurnInputDelay", iceTurnInputDelay);
    f.Field("iceTurnMinSpeed", iceTurnMinSpeed);
    f.Field("iceDashSpeedUpAcc", iceDashSpeedUpAcc);
    f.Field("iceDashSpeed", iceDashSpeed);
    f.Field("iceDashExitDelay", iceDashExitDelay);
    f.Field("iceAttackDashDistance", iceAttackDashDistance);
    // A smaller set than ice: acceleration, start, move and dash speeds, with no input delays,
    // turning or dash exit delay.
    f.Field("slowSpeedUpAcc", slowSpeedUpAcc);
    f.Field("slowSpeedCutAcc", slowSpeedCutAcc);
    f.Field("slowStartSpeed", slowStartSpeed);
    f.Field("slowMoveSpeed", slowMoveSpeed);
    f.Field("slowDashSpeedUpAcc", slowDashSpeedUpAcc);
    f.Field("slowDashSpeed", slowDashSpeed);
    // Here gravity is the prefix of the set, so gravityGravity is this set's counterpart to the
    // plain gravity, and gravityGravityOnGround to gravityOnGround.
    f.Field("gravityFirstJumpSpeed", gravityFirstJumpSpeed);
    f.Field("gravityDoubleJumpSpeed", gravityDoubleJumpSpeed);
    f.Field("gravityGravity", gravityGravity);
    f.Field("gravityGravityOnGround", gravityGravityOnGround);
    // Has the same four values as the set above, plus its own air control.
    f.Field("elasticFirstJumpSpeed", elasticFirstJumpSpeed);
    f.Field("elasticDoubleJumpSpeed", elasticDoubleJumpSpeed);
    f.Field("elasticGravity", elasticGravity);
    f.Field("elasticGravityOnGround", elasticGravityOnGround);
    f.Field("elasticAirControl", elasticAirControl);
    // Covers running and attacking, without jump, gravity or dash speed values.
    // ghostPushAttackStandDuration and ghostPauseAttackAfterCD have no plain counterpart, so there
    // is no plain value to compare them with.
    f.Field("ghostSpeedUpAcc", ghostSpeedUpAcc);
    f.Field("ghostSpeedCutAcc", ghostSpeedCutAcc);
    f.Field("ghostStartSpeed", ghostStartSpeed);
    f.Field("ghostMoveSpeed", ghostMoveSpeed);
    f.Field("ghostEnableAttack", ghostEnableAttack);
    f.Field("ghostPushAttackDuration", ghostPushAttackDuration);
    f.Field("ghostPushAttackStandDuration", ghostPushAttackStandDuration);
    f.Field("ghostPauseBeforeAttack", ghostPauseBeforeAttack);
    f.Field("ghostPauseAttackAfterCD", ghostPauseAttackAfterCD);
    f.Field("ghostAttackDashDistance", ghostAttackDashDistance);
    // The keys from here on are capitalised, and some contain underscores, just like their
    // members; Jump and Attack are separate from the jump and attack numbers above.
    f.Field("Walk_Grass", Walk_Grass);
    f.Field("Walk_Sticky", Walk_Sticky);
    f.Field("Walk_Water", Walk_Water);
    f.Field("Walk_Ice", Walk_Ice);
    f.Field("Jump", Jump);
    f.Field("Jump_Shout", Jump_Shout);
    f.Field("Jump_Double", Jump_Double);
    f.Field("Run", Run);
    f.Field("Fall", Fall);
    f.Field("Attack", Attack);
    f.Field("Hit_Gentle", Hit_Gentle);
    f.Field("Hit_Brutal", Hit_Brutal);
}

} // namespace Wobbly
