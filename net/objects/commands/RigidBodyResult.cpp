/*
 * Turns the eight items of a body's state into bits and back, copies them, and blends two states
 * into a third. RigidBodyResult only forwards to its items in a fixed order, and each item looks
 * at its own SyncState to decide whether it takes part. The bit position passes by reference
 * through all the calls, so an item starts where the one before it stopped. The flags themselves
 * are not sent, which is why reader and writer must be set up alike.
 */
#include "net/objects/commands/RigidBodyResult.h"

#include "engine/math/Mathf.h"
#include "net/objects/sync/ArraySerializeExt.h"

namespace Corvid::Network
{

using Compression::ArraySerializeExt;

namespace
{
bool Synced(uint8_t state)
{
    return (state & SyncStateBits::EnableSync) != 0;
}
bool Lerped(uint8_t state)
{
    return (state & SyncStateBits::EnableLerp) != 0;
}
void WriteVector(std::span<uint8_t> buffer, Engine::Vector3 v, int32_t& bitPos)
{
    ArraySerializeExt::WriteFloat(buffer, v.x, bitPos);
    ArraySerializeExt::WriteFloat(buffer, v.y, bitPos);
    ArraySerializeExt::WriteFloat(buffer, v.z, bitPos);
}
Engine::Vector3 ReadVector(std::span<const uint8_t> buffer, int32_t& bitPos)
{
    // Separate statements fix the read order as x, y, z, the order WriteVector used; arguments of
    // an ordinary call could be evaluated in another order.
    const float x = ArraySerializeExt::ReadFloat(buffer, bitPos);
    const float y = ArraySerializeExt::ReadFloat(buffer, bitPos);
    const float z = ArraySerializeExt::ReadFloat(buffer, bitPos);
    return {x, y, z};
}
Engine::Vector3 Blend(Engine::Vector3 from, Engine::Vector3 to, float t)
{
    // The ratio is clamped first because LerpUnclamped would run past the ends: from 0 to 2 with t
    // = 7 gives 2 here, not 14.
    return Engine::Vector3::LerpUnclamped(from, to, Engine::Mathf::Clamp01(t));
}
} // namespace

void Vector3Result::Serialize(std::span<uint8_t> buffer, int32_t& bitPos) const
{
    if (Synced(SyncState))
        WriteVector(buffer, Vector3, bitPos);
}

void Vector3Result::Deserialize(std::span<const uint8_t> buffer, int32_t& bitPos)
{
    // Without EnableSync the old value stays and bitPos does not move.
    if (Synced(SyncState))
        Vector3 = ReadVector(buffer, bitPos);
}

void Vector3Result::Smooth(const Vector3Result& fromObj, const Vector3Result& toObj, float t)
{
    // The flag is this object's own, not that of fromObj or toObj. Without EnableLerp both fromObj
    // and t are ignored.
    Vector3 = Lerped(SyncState) ? Blend(fromObj.Vector3, toObj.Vector3, t) : toObj.Vector3;
}

void Vector3TriggerResult::Serialize(std::span<uint8_t> buffer, int32_t& bitPos) const
{
    if (!Synced(SyncState))
        return;
    // Comparing squared lengths needs no square root; 1e-10 matches a length of 1e-5. A NaN
    // squared length compares false and so also travels as zero.
    const bool nonZero = Vector3.SqrMagnitude() >= kZeroSqrMagnitude;
    ArraySerializeExt::WriteBool(buffer, nonZero, bitPos);
    if (nonZero)
        WriteVector(buffer, Vector3, bitPos);
}

void Vector3TriggerResult::Deserialize(std::span<const uint8_t> buffer, int32_t& bitPos)
{
    if (!Synced(SyncState))
        return;
    // A 0 bit overwrites the vector, so a force from an earlier tick does not linger in a reused
    // object.
    Vector3 =
        ArraySerializeExt::ReadBool(buffer, bitPos) ? ReadVector(buffer, bitPos) : Engine::Vector3::Zero();
}

void Vector3TriggerResult::Smooth(const Vector3TriggerResult& fromObj, const Vector3TriggerResult& toObj,
                                  float t)
{
    Vector3 = Lerped(SyncState) ? Blend(fromObj.Vector3, toObj.Vector3, t) : toObj.Vector3;
}

void QuaternionResult::Serialize(std::span<uint8_t> buffer, int32_t& bitPos) const
{
    if (!Synced(SyncState))
        return;
    ArraySerializeExt::WriteFloat(buffer, Quaternion.x, bitPos);
    ArraySerializeExt::WriteFloat(buffer, Quaternion.y, bitPos);
    ArraySerializeExt::WriteFloat(buffer, Quaternion.z, bitPos);
    ArraySerializeExt::WriteFloat(buffer, Quaternion.w, bitPos);
}

void QuaternionResult::Deserialize(std::span<const uint8_t> buffer, int32_t& bitPos)
{
    if (!Synced(SyncState))
        return;
    // The order x, y, z, w must match Serialize; w comes last.
    const float x = ArraySerializeExt::ReadFloat(buffer, bitPos);
    const float y = ArraySerializeExt::ReadFloat(buffer, bitPos);
    const float z = ArraySerializeExt::ReadFloat(buffer, bitPos);
    const float w = ArraySerializeExt::ReadFloat(buffer, bitPos);
    Quaternion = {x, y, z, w};
}

void QuaternionResult::Smooth(const QuaternionResult& fromObj, const QuaternionResult& toObj, float t)
{
    // The ratio is handed to Lerp as it came. Halfway between no turn and 90 degrees about one
    // axis gives about 45 degrees.
    Quaternion = Lerped(SyncState) ? Engine::Quaternion::Lerp(fromObj.Quaternion, toObj.Quaternion, t)
                                   : toObj.Quaternion;
}

void RigidBodyResult::Serialize(std::span<uint8_t> buffer, int32_t& bitPos) const
{
    // This order is the wire format, and Acceleration goes before VelocityChange although the
    // class declares them the other way round. With every item synced, Rotation starts at bit 192
    // and the Force bit is bit 416.
    Position.Serialize(buffer, bitPos);
    Velocity.Serialize(buffer, bitPos);
    Rotation.Serialize(buffer, bitPos);
    AngularVelocity.Serialize(buffer, bitPos);
    Force.Serialize(buffer, bitPos);
    Impulse.Serialize(buffer, bitPos);
    Acceleration.Serialize(buffer, bitPos);
    VelocityChange.Serialize(buffer, bitPos);
}

void RigidBodyResult::Deserialize(std::span<const uint8_t> buffer, int32_t& bitPos)
{
    // Must mirror Serialize call for call: nothing in the stream marks where an item begins, so
    // one swapped or skipped item shifts all that follow.
    Position.Deserialize(buffer, bitPos);
    Velocity.Deserialize(buffer, bitPos);
    Rotation.Deserialize(buffer, bitPos);
    AngularVelocity.Deserialize(buffer, bitPos);
    Force.Deserialize(buffer, bitPos);
    Impulse.Deserialize(buffer, bitPos);
    Acceleration.Deserialize(buffer, bitPos);
    VelocityChange.Deserialize(buffer, bitPos);
}

void RigidBodyResult::CopyFrom(const RigidBodyResult& other)
{
    // Values only; each item's SyncState stays as it was. The order has no effect here, since no
    // buffer is involved.
    Position.CopyFrom(other.Position);
    Velocity.CopyFrom(other.Velocity);
    Rotation.CopyFrom(other.Rotation);
    AngularVelocity.CopyFrom(other.AngularVelocity);
    Force.CopyFrom(other.Force);
    Impulse.CopyFrom(other.Impulse);
    VelocityChange.CopyFrom(other.VelocityChange);
    Acceleration.CopyFrom(other.Acceleration);
}

void RigidBodyResult::Smooth(const RigidBodyResult& fromObj, const RigidBodyResult& toObj, float t)
{
    // Each item computes its result before storing it and reads only its own counterparts, so
    // fromObj or toObj may be this same object.
    Position.Smooth(fromObj.Position, toObj.Position, t);
    Velocity.Smooth(fromObj.Velocity, toObj.Velocity, t);
    Rotation.Smooth(fromObj.Rotation, toObj.Rotation, t);
    AngularVelocity.Smooth(fromObj.AngularVelocity, toObj.AngularVelocity, t);
    Force.Smooth(fromObj.Force, toObj.Force, t);
    Impulse.Smooth(fromObj.Impulse, toObj.Impulse, t);
    VelocityChange.Smooth(fromObj.VelocityChange, toObj.VelocityChange, t);
    Acceleration.Smooth(fromObj.Acceleration, toObj.Acceleration, t);
}

} // namespace Corvid::Network
