#pragma once
// The state of one rigid body after a tick, as a command result: position, velocity, rotation,
// angular velocity and what was added through the four force modes. Each item travels only while
// its own SyncState has EnableSync (both ends must agree) and blends only with EnableLerp.
//
// Wire: Position, Velocity (96 bits each), Rotation (128), AngularVelocity (96), then Force, Impulse,
// Acceleration, VelocityChange, each one bit and, when not zero, 96 bits: 420 to 804 bits.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "net/objects/commands/ISerializableCommandItem.h"

#include <cstdint>

namespace Corvid::Network
{

struct SyncStateBits
{
    static constexpr uint8_t EnableSync = 1;
    static constexpr uint8_t EnableLerp = 2;
    static constexpr uint8_t FullSync = 4;
    static constexpr uint8_t XSync = 8;
    static constexpr uint8_t YSync = 16;
    static constexpr uint8_t ZSync = 32;
    static constexpr uint8_t WSync = 64;
    static constexpr uint8_t Default = EnableSync | EnableLerp | FullSync;
};

class Vector3Result final : public ISerializableCommandItem<Vector3Result>, public ISmooth<Vector3Result>
{
public:
    Engine::Vector3 Vector3;
    uint8_t SyncState = SyncStateBits::Default;

    void Serialize(std::span<uint8_t> buffer, int32_t& bitPos) const override;
    void Deserialize(std::span<const uint8_t> buffer, int32_t& bitPos) override;
    void CopyFrom(const Vector3Result& other) override { Vector3 = other.Vector3; }
    void Smooth(const Vector3Result& fromObj, const Vector3Result& toObj, float t) override;
};

// A force-like vector: one bit says whether anything follows (a squared length under 1e-10 counts as
// zero and reads back as exactly zero).
class Vector3TriggerResult final : public ISerializableCommandItem<Vector3TriggerResult>,
                                   public ISmooth<Vector3TriggerResult>
{
public:
    static constexpr float kZeroSqrMagnitude = 1e-10f;

    Engine::Vector3 Vector3;
    uint8_t SyncState = SyncStateBits::Default;

    void Serialize(std::span<uint8_t> buffer, int32_t& bitPos) const override;
    void Deserialize(std::span<const uint8_t> buffer, int32_t& bitPos) override;
    void CopyFrom(const Vector3TriggerResult& other) override { Vector3 = other.Vector3; }
    void Smooth(const Vector3TriggerResult& fromObj, const Vector3TriggerResult& toObj, float t) override;
};

class QuaternionResult final : public ISerializableCommandItem<QuaternionResult>,
                               public ISmooth<QuaternionResult>
{
public:
    Engine::Quaternion Quaternion = Engine::Quaternion::Identity();
    uint8_t SyncState = SyncStateBits::Default;

    void Serialize(std::span<uint8_t> buffer, int32_t& bitPos) const override;
    // Read back as sent, not normalised.
    void Deserialize(std::span<const uint8_t> buffer, int32_t& bitPos) override;
    void CopyFrom(const QuaternionResult& other) override { Quaternion = other.Quaternion; }
    void Smooth(const QuaternionResult& fromObj, const QuaternionResult& toObj, float t) override;
};

class RigidBodyResult final : public ISerializableCommandItem<RigidBodyResult>,
                              public ISmooth<RigidBodyResult>
{
public:
    static constexpr uint8_t EnableSync = SyncStateBits::EnableSync;
    static constexpr uint8_t EnableLerp = SyncStateBits::EnableLerp;
    static constexpr uint8_t FullSync = SyncStateBits::FullSync;
    static constexpr uint8_t XSync = SyncStateBits::XSync;
    static constexpr uint8_t YSync = SyncStateBits::YSync;
    static constexpr uint8_t ZSync = SyncStateBits::ZSync;
    static constexpr uint8_t WSync = SyncStateBits::WSync;

    Vector3Result Position;
    Vector3Result Velocity;
    QuaternionResult Rotation;
    Vector3Result AngularVelocity;
    Vector3TriggerResult Force;
    Vector3TriggerResult Impulse;
    Vector3TriggerResult VelocityChange;
    Vector3TriggerResult Acceleration;

    void Serialize(std::span<uint8_t> buffer, int32_t& bitPos) const override;
    void Deserialize(std::span<const uint8_t> buffer, int32_t& bitPos) override;
    void CopyFrom(const RigidBodyResult& other) override;
    void Smooth(const RigidBodyResult& fromObj, const RigidBodyResult& toObj, float t) override;
};

} // namespace Corvid::Network
