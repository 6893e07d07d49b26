/*
 * Packs a tick's result into a bit buffer, restores it, copies it and blends between two results.
 * The character's own fields come first and the nested body result last, each handled by its own
 * methods on the same bitPos. Reading must mirror writing exactly, since one field out of step
 * shifts all that follow.
 */
#include "player/commands/PlayerCommandResult.h"

#include "net/objects/sync/ArraySerializeExt.h"

#include <cmath>

namespace Wobbly
{

using Corvid::Compression::ArraySerializeExt;

void PlayerCommandResult::Serialize(std::span<uint8_t> buffer, int32_t& bitPos) const
{
    ArraySerializeExt::WriteBool(buffer, IsBlockInput, bitPos);
    ArraySerializeExt::WriteBool(buffer, IsPlayerOutOfControl, bitPos);
    // Four bits hold states 0 to 15. Going through uint32_t keeps a negative state from being
    // sign-extended to 64 bits.
    for (const int32_t state : {walkState, jumpState, doubleJumpState})
        ArraySerializeExt::Write(buffer, static_cast<uint64_t>(static_cast<uint32_t>(state)), bitPos,
                                 kStateBits);
    ArraySerializeExt::WriteFloat(buffer, JumpStateTime, bitPos);
    ArraySerializeExt::WriteFloat(buffer, JumpCalmTimer, bitPos);
    for (const bool flag : {JumpReachTop, EnableJumpCalm, IsAwcJump, IsAwcAttack})
        ArraySerializeExt::WriteBool(buffer, flag, bitPos);
    ArraySerializeExt::WriteFloat(buffer, InSkyTime, bitPos);
    RigidBodyResult.Serialize(buffer, bitPos);
}

void PlayerCommandResult::Deserialize(std::span<const uint8_t> buffer, int32_t& bitPos)
{
    IsBlockInput = ArraySerializeExt::ReadBool(buffer, bitPos);
    IsPlayerOutOfControl = ArraySerializeExt::ReadBool(buffer, bitPos);
    // Read back as unsigned, so a state never comes out negative here.
    for (int32_t* state : {&walkState, &jumpState, &doubleJumpState})
        *state = static_cast<int32_t>(ArraySerializeExt::Read(buffer, bitPos, kStateBits));
    JumpStateTime = ArraySerializeExt::ReadFloat(buffer, bitPos);
    JumpCalmTimer = ArraySerializeExt::ReadFloat(buffer, bitPos);
    for (bool* flag : {&JumpReachTop, &EnableJumpCalm, &IsAwcJump, &IsAwcAttack})
        *flag = ArraySerializeExt::ReadBool(buffer, bitPos);
    InSkyTime = ArraySerializeExt::ReadFloat(buffer, bitPos);
    // The body's size varies, so only bitPos tells where the next item starts.
    RigidBodyResult.Deserialize(buffer, bitPos);
}

void PlayerCommandResult::CopyFrom(const PlayerCommandResult& other)
{
    IsBlockInput = other.IsBlockInput;
    IsPlayerOutOfControl = other.IsPlayerOutOfControl;
    walkState = other.walkState;
    jumpState = other.jumpState;
    doubleJumpState = other.doubleJumpState;
    JumpStateTime = other.JumpStateTime;
    JumpCalmTimer = other.JumpCalmTimer;
    JumpReachTop = other.JumpReachTop;
    EnableJumpCalm = other.EnableJumpCalm;
    IsAwcJump = other.IsAwcJump;
    IsAwcAttack = other.IsAwcAttack;
    InSkyTime = other.InSkyTime;
    RigidBodyResult.CopyFrom(other.RigidBodyResult);
}

// Only the body is blended; flags, states and timers take toObj's values at once. Both arguments
// must be objects other than this one, because the copies below overwrite it before they are last
// read.
void PlayerCommandResult::Smooth(const PlayerCommandResult& fromObj, const PlayerCommandResult& toObj,
                                 float t)
{
    // Taken before CopyFrom replaces it: the snap test compares this object's previous height, not
    // fromObj's.
    const float height = RigidBodyResult.Position.Vector3.y;
    CopyFrom(toObj);
    RigidBodyResult.CopyFrom(fromObj.RigidBodyResult);
    // From height 0.75, a target at 12 differs by 11.25 and forces t to 1; a target at 10.75
    // differs by exactly 10 and keeps the caller's t.
    if (std::fabs(height - toObj.RigidBodyResult.Position.Vector3.y) > kSnapHeight)
        t = 1.0f;
    RigidBodyResult.Smooth(fromObj.RigidBodyResult, toObj.RigidBodyResult, t);
}

} // namespace Wobbly
