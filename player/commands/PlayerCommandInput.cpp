/*
 * Writes a tick's input into a bit buffer, reads it back and copies it between objects. The stream
 * carries no field names or tags, so Serialize and Deserialize must list the fields in the same
 * order and width. Both move the caller's bitPos along, which lets other items precede or follow
 * this one in the same buffer.
 */
#include "player/commands/PlayerCommandInput.h"

#include "net/objects/sync/ArraySerializeExt.h"

namespace Wobbly
{

using Corvid::Compression::ArraySerializeExt;

void PlayerCommandInput::Serialize(std::span<uint8_t> buffer, int32_t& bitPos) const
{
    for (const bool flag : {isJump, isJumping, isAttack, isAttacking})
        ArraySerializeExt::WriteBool(buffer, flag, bitPos);
    for (const float v :
         {horizontalMovementInput, verticalMovementInput, delayedInputForce.x, delayedInputForce.y,
          delayedInputForce.z, cameraQuat.x, cameraQuat.y, cameraQuat.z, cameraQuat.w})
        ArraySerializeExt::WriteFloat(buffer, v, bitPos);
}

void PlayerCommandInput::Deserialize(std::span<const uint8_t> buffer, int32_t& bitPos)
{
    // Pointers let the loop store into the members themselves; a list of values would only fill
    // copies.
    for (bool* flag : {&isJump, &isJumping, &isAttack, &isAttacking})
        *flag = ArraySerializeExt::ReadBool(buffer, bitPos);
    for (float* v :
         {&horizontalMovementInput, &verticalMovementInput, &delayedInputForce.x, &delayedInputForce.y,
          &delayedInputForce.z, &cameraQuat.x, &cameraQuat.y, &cameraQuat.z, &cameraQuat.w})
        *v = ArraySerializeExt::ReadFloat(buffer, bitPos);
}

// A field added to the class must be added here too, or the target keeps its old value.
void PlayerCommandInput::CopyFrom(const PlayerCommandInput& other)
{
    isJump = other.isJump;
    isJumping = other.isJumping;
    isAttack = other.isAttack;
    isAttacking = other.isAttacking;
    horizontalMovementInput = other.horizontalMovementInput;
    verticalMovementInput = other.verticalMovementInput;
    delayedInputForce = other.delayedInputForce;
    cameraQuat = other.cameraQuat;
}

} // namespace Wobbly
