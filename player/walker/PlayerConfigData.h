#pragma once
// The movement tuning of one character type: how it starts, runs, turns, dashes, jumps, falls and
// attacks in its normal state and in five surface or effect states, and the sound clips of its moves.
// A content asset "PlayerConfigData_<type>"; nothing writes it at run time.
#include "engine/assets/FieldVisitor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Wobbly
{

enum class PlayerConfigStatus : int32_t
{
    Normal = 0,
    Ice = 1,
    Gravity = 2,
    Slow = 3,
    Elastic = 4,
    Ghost = 5,
};

class PlayerConfigData
{
public:
    static constexpr std::string_view kAssetPrefix = "PlayerConfigData_";

    // The asset of a character type ("dinosaur", "smallDuck_ai"), by its address; null (error logged
    // by the store) when there is none.
    static std::shared_ptr<const PlayerConfigData> Load(std::string_view characterType);
    // The character type of a bone-rig name: the part before its first "_" ("dinosaur_Bones").
    static std::string CharacterTypeOfRig(std::string_view rigName);

    bool enableAttack = true;
    bool enableDoubleJump = true;
    bool enableAirAttack = true;
    bool enableSpeedUpRun = true;

    // Normal state.
    float ragdollGetUpDelay = 0.15f;
    float ragdollGetUpSpeed = 3.0f;
    float speedUpAcc = 30.0f;
    float speedCutAcc = 30.0f;
    float startSpeed = 3.0f;
    float moveSpeed = 5.0f;
    float startInputDelay = 0.6f;
    float turnInputDelay = 0.3f;
    float turnMinSpeed = 3.0f;
    float turnSpeedAmount = 12.0f;
    float dashSpeedUpAcc = 27.0f;
    float dashSpeed = 10.0f;
    float dashExitDelay = 0.5f;
    float inertiaPower = 3.0f;
    float inertiaMaxSpeed = 20.0f;
    float attackDashDistance = 50.0f;
    float pauseBeforeAttack = 0.1f;
    float firstJumpSpeed = 10.0f;
    float firstJumpHoldSpeed = 1.0f;
    float doubleJumpSpeed = 10.0f;
    float gravity = 10.0f;
    float gravityOnGround = 5.0f;
    float airControl = 0.4f;
    float timeInSkyCanJump = 0.5f;
    float jumpCalm = 0.1f;
    float jumpKeyHoldMaxTime = 0.15f;
    float attackDurationTime = 1.0f;
    float jumpAttackDurationTime = 0.8f;
    float jumpAttackCD = 1.5f;
    float jumpAttackDistance = 3.0f;
    float jumpAttackFallingSpeed = 2.0f;
    float jumpAttackPower = 10.0f;
    float jumpAttackRadius = 3.0f;
    float pushPower = 100.0f;
    float pushAttackDuration = 0.2f;

    // Ice.
    float iceSpeedUpAcc = 30.0f;
    float iceSpeedCutAcc = 30.0f;
    float iceStartSpeed = 3.0f;
    float iceMoveSpeed = 5.0f;
    float iceStartInputDelay = 0.6f;
    float iceTurnInputDelay = 0.3f;
    float iceTurnMinSpeed = 3.0f;
    float iceDashSpeedUpAcc = 27.0f;
    float iceDashSpeed = 10.0f;
    float iceDashExitDelay = 0.5f;
    float iceAttackDashDistance = 10.0f;

    // Slow.
    float slowSpeedUpAcc = 30.0f;
    float slowSpeedCutAcc = 30.0f;
    float slowStartSpeed = 3.0f;
    float slowMoveSpeed = 5.0f;
    float slowDashSpeedUpAcc = 27.0f;
    float slowDashSpeed = 10.0f;

    // Gravity.
    float gravityFirstJumpSpeed = 10.0f;
    float gravityDoubleJumpSpeed = 10.0f;
    float gravityGravity = 10.0f;
    float gravityGravityOnGround = 5.0f;

    // Elastic.
    float elasticFirstJumpSpeed = 10.0f;
    float elasticDoubleJumpSpeed = 10.0f;
    float elasticGravity = 10.0f;
    float elasticGravityOnGround = 5.0f;
    float elasticAirControl = 0.4f;

    // Ghost.
    float ghostSpeedUpAcc = 30.0f;
    float ghostSpeedCutAcc = 30.0f;
    float ghostStartSpeed = 3.0f;
    float ghostMoveSpeed = 5.0f;
    bool ghostEnableAttack = true;
    float ghostPushAttackDuration = 0.1f;
    float ghostPushAttackStandDuration = 0.7f;
    float ghostPauseBeforeAttack = 0.1f;
    float ghostPauseAttackAfterCD = 1.0f;
    float ghostAttackDashDistance = 60.0f;

    // Sound clips by address, each replacing the sound type of the same name (empty: unchanged).
    std::string Walk_Grass;
    std::string Walk_Sticky;
    std::string Walk_Water;
    std::string Walk_Ice;
    std::string Jump;
    std::string Jump_Shout;
    std::string Jump_Double;
    std::string Run;
    std::string Fall;
    std::string Attack;
    std::string Hit_Gentle;
    std::string Hit_Brutal;

    void Fields(Engine::FieldVisitor& f);
};

} // namespace Wobbly
