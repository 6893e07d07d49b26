#pragma once
// The state of a human character after one tick: the walker's gates and state machines with their
// timers, the mover's time in the air and the body's state with the four force accumulators.
//
// Wire: IsBlockInput, IsPlayerOutOfControl (1 bit each); walkState, jumpState, doubleJumpState (4 bits
// each, unsigned); JumpStateTime, JumpCalmTimer (32-bit floats); JumpReachTop, EnableJumpCalm,
// IsAwcJump, IsAwcAttack (1 bit each); InSkyTime (32-bit float): 114 bits; then the rigid-body result
// (420 to 804 bits).
#include "net/objects/commands/ISerializableCommandItem.h"
#include "net/objects/commands/RigidBodyResult.h"

#include <cstdint>

namespace Wobbly
{

class PlayerCommandResult final : public Corvid::Network::ISerializableCommandItem<PlayerCommandResult>,
                                  public Corvid::Network::ISmooth<PlayerCommandResult>
{
public:
    static constexpr int32_t kOwnBits = 2 + 3 * 4 + 2 * 32 + 4 + 32;
    static constexpr int32_t kStateBits = 4;
    // A correction whose height differs from the local one by more than this applies at once.
    static constexpr float kSnapHeight = 10.0f;

    bool IsBlockInput = false;
    bool IsPlayerOutOfControl = false;
    int32_t walkState = 0;
    int32_t jumpState = 0;
    int32_t doubleJumpState = 0;
    float JumpStateTime = 0.0f;
    float JumpCalmTimer = 0.0f;
    bool JumpReachTop = false;
    bool EnableJumpCalm = false;
    bool IsAwcJump = false;
    bool IsAwcAttack = false;
    float InSkyTime = 0.0f;
    Corvid::Network::RigidBodyResult RigidBodyResult;

    void Serialize(std::span<uint8_t> buffer, int32_t& bitPos) const override;
    void Deserialize(std::span<const uint8_t> buffer, int32_t& bitPos) override;
    void CopyFrom(const PlayerCommandResult& other) override;
    void Smooth(const PlayerCommandResult& fromObj, const PlayerCommandResult& toObj, float t) override;
};

} // namespace Wobbly
